// numberpond: the command line, the backend, the game.
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ctime>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Screens.hpp"
#include "assets/AssetLibrary.hpp"
#include "classes/AppHooks.hpp"
#include "classes/Classes.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/Monkey.hpp"
#include "runtime/headless/ScriptRunner.hpp"
#include "runtime/sdl/SdlAudio.hpp"
#include "runtime/sdl/Window.hpp"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main() runs, so the first-frame time counts option
// parsing and asset loading as well as the window's own start.
const Clock::time_point started = Clock::now();

const char* kUsage = R"(usage: numberpond [--version] [--help]
       numberpond [--fullscreen | --windowed] [--assets DIR] [--data-dir DIR] [--seed N]
                  [--size WxH] [--exit-after-first-frame] [--script FILE]
       numberpond --headless --script FILE [--data-dir DIR] [--seed N] [--today YYYY-MM-DD]
                  [--size WxH] [--assets DIR]
       numberpond --headless --monkey N [--data-dir DIR] [--seed N] [--today YYYY-MM-DD] [--assets DIR]
)";

// What parse() hands to run(). An empty string means the option was not given; seeded is kept
// apart because seed already holds 1, so its value alone cannot tell a given --seed 1 from the
// default.
struct Options {
    bool headless = false, fullscreen = false, exitAfterFirstFrame = false;
    std::string script, dataDir, assets, today;
    uint64_t monkey = 0; // events; 0: no monkey
    bool seeded = false;
    uint64_t seed = 1;
    int w = 1024, h = 768;
};

// Both ends are allowed: 16x16 and 8192x8192 pass, 15x768 does not.
constexpr int kMinSide = 16, kMaxSide = 8192;

// A day of the calendar: month 1-12, day within the month, leap years kept.
bool realDate(const std::string& ymd) {
    // The caller must have matched NNNN-NN-NN first: the fixed positions and std::stoi rely on it.
    // For 2024-02-29 the year divides by 4 and not by 100, so February's 28 grows to 29 and the
    // day passes; for 1900-02-29 it stays 28 and the day is refused.
    int y = std::stoi(ymd.substr(0, 4)), m = std::stoi(ymd.substr(5, 2)), d = std::stoi(ymd.substr(8, 2));
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Leaves with status 2, so a wrong command line can be told from a run that failed, which gives 1.
// It does not return, so the checks in parse() need no else branch.
[[noreturn]] void usage(const std::string& why) {
    std::cerr << "numberpond: " << why << "\n" << kUsage;
    std::exit(2);
}

// Options are read left to right and a later one overrides an earlier one: --fullscreen --windowed
// ends windowed. Checks that involve two options wait until the loop is over, so their order on
// the line does not matter.
Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    for (size_t i = 0; i < a.size(); ++i) {
        // Takes the next word as the option's value and moves i on to it, so the loop does not
        // read that word as an option of its own. Call it once per option.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= a.size()) usage(a[i] + " needs " + what);
            return a[++i];
        };
        const std::string& s = a[i];
        if (s == "--headless") o.headless = true;
        else if (s == "--fullscreen") o.fullscreen = true;
        else if (s == "--windowed") o.fullscreen = false;
        else if (s == "--exit-after-first-frame") o.exitAfterFirstFrame = true;
        else if (s == "--script") {
            o.script = value("a FILE");
            std::error_code ec;
            // Looked at here so that a mistyped name ends as a usage error before the runtime, the
            // assets or a window are set up.
            if (!std::filesystem::is_regular_file(o.script, ec)) usage("--script needs a script file, and " + o.script +
                                                                   (std::filesystem::exists(o.script, ec) ? " is not a file" : " does not exist"));
        } else if (s == "--monkey") {
            std::string v = value("a number of events");
            char* end = nullptr;
            o.monkey = std::strtoull(v.c_str(), &end, 10);
            // strtoull stops at the first character it cannot use, so for 500x end points at the x
            // and the word is refused. 0 is refused too, since a count of 0 stands for no monkey.
            if (v.empty() || *end || o.monkey == 0) usage("--monkey takes a whole number of events, not " + v);
        }
        else if (s == "--data-dir") o.dataDir = value("a DIR");
        else if (s == "--assets") o.assets = value("a DIR");
        else if (s == "--today") {
            o.today = value("a date YYYY-MM-DD");
            if (!std::regex_match(o.today, std::regex(R"(\d{4}-\d{2}-\d{2})"))) usage("--today takes YYYY-MM-DD, not " + o.today);
            if (!realDate(o.today)) usage("--today: there is no such day as " + o.today);
        } else if (s == "--seed") {
            std::string v = value("a number");
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end) usage("--seed takes a whole number, not " + v);
            o.seeded = true;
        } else if (s == "--size") {
            std::string v = value("WxH");
            std::smatch m;
            // At most five digits a side keeps std::stoi from overflowing; 99999 gets this far and
            // is then turned down by the range check.
            if (!std::regex_match(v, m, std::regex(R"((\d{1,5})x(\d{1,5}))"))) usage("--size takes WxH, not " + v);
            o.w = std::stoi(m[1]);
            o.h = std::stoi(m[2]);
            // Beyond this a frame no longer fits the drawing library (or memory).
            if (o.w < kMinSide || o.h < kMinSide || o.w > kMaxSide || o.h > kMaxSide)
                usage("--size: each side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels, not " + v);
        } else if (s == "--version") {
            std::cout << "numberpond " << NP_VERSION << "\n";
            std::exit(0);
        } else if (s == "--help" || s == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            usage("unknown option " + s);
        }
    }
    // The two sides are equal when neither a script nor a monkey was given and also when both
    // were, so a headless run has exactly one of them.
    if (o.headless && o.script.empty() == (o.monkey == 0)) usage("--headless needs --script FILE or --monkey N");
    if (o.monkey && !o.headless) usage("--monkey runs headless: add --headless");
    return o;
}

// No text means the current day. Other text is cut at fixed positions unchecked, so it must have
// passed the --today checks in parse().
classes::LocalDate dateOf(const std::string& s) {
    if (s.empty()) return classes::LocalDate::today();
    classes::LocalDate d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2))};
    return d;
}

int run(const Options& o) {
    rt::Runtime rt;
    // A given seed wins. Without one a headless run starts from 1, so that it can be repeated, and
    // a window run from the clock.
    rt.seed(o.seeded ? o.seed : (o.headless ? 1 : uint64_t(std::time(nullptr))));
    if (!o.dataDir.empty()) rt::LocalStore::setDataDir(o.dataDir);

    std::shared_ptr<rt::Audio> audio;
    if (o.headless) audio = rt::HeadlessAudio::install(rt);
    else audio = rt::SdlAudio::install(rt, std::cerr);

    // Missing or faulty assets throw from these two calls, and main() prints the message and
    // returns 1. Bad deployment settings just below are only reported, and the run goes on.
    auto dir = assets::findAssetDir(o.assets);
    assets::loadAssets(dir, rt.library(), audio.get());
    std::string settingsError;
    if (!classes::DeploySettings::load((dir / "deploy.json").string(), &settingsError))
        std::cerr << "numberpond: " << settingsError << "\n";
    auto games = std::make_shared<classes::GameRegistry>(rt.library());
    classes::registerClasses(*games);

    auto rendererPtr = classes::makeAppRenderer(rt, o.w, o.h);
    rt::Renderer& renderer = *rendererPtr;

    auto shell = std::make_shared<classes::Main>(games, dateOf(o.today));
    rt.stage().addChild(shell);

    if (o.headless) {
        rt::ScriptHooks hooks = classes::appScriptHooks(shell, *audio, rt, renderer);
        rt::ScriptRunner runner(rt, hooks, std::cout, std::cerr);
        runner.setOutputSize(o.w, o.h);
        if (o.monkey) {
            // The quit dialog's Yes ends a child's session; the monkey starts the app again.
            auto relaunch = [&] {
                // The order matters: the old shell is taken off the stage while the pointer still
                // holds it, and tweens are stopped before the new shell is made, so that none runs
                // on from the old session and none of the new one's is stopped. The game registry
                // is kept.
                rt.clearExitRequest();
                rt.stage().removeChild(shell.get());
                shell.reset();
                rt.tweens().stopAll();
                shell = std::make_shared<classes::Main>(games, dateOf(o.today));
                rt.stage().addChild(shell);
            };
            // The monkey gets its seed separately from the runtime; with --seed 7 both start from
            // 7, without it both from 1.
            rt::Monkey monkey(rt, runner, relaunch, o.seeded ? o.seed : 1);
            return monkey.run(o.monkey, std::cout, std::cerr) ? 0 : 1;
        }
        return runner.runFile(o.script) ? 0 : 1;
    }

    renderer.setCacheBudget(app::WINDOW_CACHE_BUDGET, true);
#ifdef __GLIBC__
    // Rasters come and go in the window: big blocks are mapped and handed
    // back when freed rather than kept in a heap that only grows, and the
    // audio thread shares the heap instead of holding one of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    renderer.setLiveZoom(true);
    // Lives outside the frame callbacks because they hold it by reference and it remembers between
    // frames what it last queued.
    app::DrawAhead ahead(renderer, rt.library());
    rt::sdl::WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    wo.w = o.w;
    wo.h = o.h;
    if (o.exitAfterFirstFrame)
        wo.onFirstFrame = [&] { // for measuring start-up
            std::cout << "first frame " << std::chrono::duration<double, std::milli>(Clock::now() - started).count()
                      << " ms" << std::endl;
            rt.exit();
        };
    // The window's close button leaves as the quit dialog's Yes does.
    // A script in the window plays in real time: wait and ticks let the
    // window run on; screenshots are drawn apart from the window's frame.
    std::unique_ptr<rt::Renderer> shots;
    // Declared after shots so that it is destroyed first: its hooks are made with a reference to
    // that renderer.
    std::unique_ptr<rt::ScriptRunner> runner;
    std::vector<std::string> lines;
    size_t next = 0;
    // Lines run only once the clock reaches this; 0 lets the first ones run at the first frame.
    rt::Us resumeAt = 0;
    bool failed = false;
    if (!o.script.empty()) {
        // The whole script is read before the window opens, so an unreadable one ends the run
        // without showing anything.
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "numberpond: cannot read the script " << o.script << "\n";
            return 1;
        }
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        // Sized by each screenshot: until one is taken it holds no frame.
        shots = std::make_unique<rt::Renderer>(1, 1);
        shots->setStageScale(renderer.stageScale());
        runner = std::make_unique<rt::ScriptRunner>(rt, classes::appScriptHooks(shell, *audio, rt, *shots), std::cout,
                                                    std::cerr);
        runner->setOutputSize(o.w, o.h);
        wo.eachFrame = [&] {
            ahead.update(*shell);
            // Runs as many lines as are due within one frame and stops at a wait, at the end or
            // once an exit is requested, so nothing after a failed line or a quit is played.
            while (!rt.exitRequested() && next < lines.size() && rt.now() >= resumeAt) {
                const std::string& line = lines[next++];
                std::istringstream words(line);
                std::string cmd;
                double n = 0;
                words >> cmd;
                // A wait or ticks without a usable count is not taken here and goes to the runner
                // like other lines. The upper limit keeps the conversions below from huge values.
                if ((cmd == "wait" || cmd == "ticks") && (words >> n) && n >= 0 && n < 1e9) {
                    // wait 250 sets the time 250000 units of rt::Us from now; ticks 30 sets it to
                    // the moment of the tick 30 after the current one. A fraction of a tick is
                    // dropped.
                    resumeAt = cmd == "wait" ? rt.now() + rt::Us(n * 1000) : rt::Runtime::tickTime(rt.ticks() + uint64_t(n));
                } else if (!runner->runLine(line)) {
                    // next has already moved past the line, so it serves as the line number
                    // counted from 1.
                    std::cerr << o.script << ":" << next << ": " << line << "\n  " << runner->lastError() << "\n";
                    failed = true;
                    rt.exit();
                } else if (runner->quit()) {
                    rt.exit();
                }
            }
            // The time is tested as well, so a wait on the last line is played out before the
            // window closes.
            if (next == lines.size() && rt.now() >= resumeAt) rt.exit();
        };
    }
    // With a script the callback is already set and draws ahead itself; this one is for ordinary
    // play.
    if (!wo.eachFrame) wo.eachFrame = [&] { ahead.update(*shell); };
    std::string err = rt::sdl::runWindow(rt, renderer, wo, [&] { shell->onCloseMcYesClickEvent(); });
    if (!err.empty()) {
        std::cerr << "numberpond: " << err << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace

// parse() ends the process itself on a bad command line; what run() throws becomes one message and
// status 1.
int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "numberpond: " << e.what() << "\n";
        return 1;
    }
}
