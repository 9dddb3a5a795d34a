// numberpond: the command line, the backend, the game.
#include <malloc.h>

#include <cairo.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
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
#include "runtime/ClockAudio.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/UserSettings.hpp"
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

const char* kUsage = R"(usage: numberpond [--fullscreen | --windowed] [--size WxH] [--mute] [--no-music]
                  [--kiosk] [--hide-cursor] [--allow-screensaver]
                  [--assets DIR] [--data-dir DIR] [--seed N]
                  [--script FILE] [--exit-after-first-frame]
       numberpond --headless --script FILE [--data-dir DIR] [--seed N] [--today YYYY-MM-DD]
                  [--size WxH] [--assets DIR] [--mute] [--no-music] [--kiosk]
       numberpond --headless --monkey N [--monkey-never SCREEN] [--data-dir DIR] [--seed N]
                  [--today YYYY-MM-DD] [--assets DIR]
       numberpond -v | --version | -h | --help

  --fullscreen, --windowed  start fullscreen or in a window (F11 toggles; remembered)
  --size WxH                the window's size, or the screenshots' headless (16 to 8192 a side)
  --mute, --unmute          no sound at all / sound as the settings say
  --no-music, --music       speech and effects only (the music switch starts off) / music too
  --kiosk                   a child cannot leave: Back, Menu, the quit buttons, the
                            window's close button and the links out go through the
                            grown-ups' gate (and F11 stays as it is)
  --hide-cursor             no mouse pointer over the game (touch screens)
  --allow-screensaver       let the screen saver start while playing
  --assets DIR              the cooked assets (default: beside the game, or installed)
  --data-dir DIR            where the child's progress is kept
  --seed N                  fixes every random choice (0 to 18446744073709551615)
  --today YYYY-MM-DD        the day the game takes for today
  --script FILE             play a script of taps, keys and checks (see the manual)
  --monkey N                N random events against the game (headless)
  --monkey-never SCREEN     the monkey fails if it ever shows SCREEN (e.g. parentsView)
  --exit-after-first-frame  print the time to the first frame on screen and exit

Settings the window remembers live in $XDG_CONFIG_HOME/numberpond/settings.json
(else ~/.config/numberpond/settings.json); a flag wins for that run.
)";

struct Options {
    bool headless = false, exitAfterFirstFrame = false;
    std::string script, dataDir, assets, today;
    uint64_t monkey = 0; // events; 0: no monkey
    std::string monkeyNever;
    bool seeded = false;
    uint64_t seed = 1;
    int w = 1024, h = 768;
    // A flag given wins over the remembered setting for this run.
    std::optional<bool> fullscreen, mute, music;
    bool sized = false;
    bool kiosk = false, hideCursor = false, allowScreensaver = false;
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

// One line saying what is wrong, and where to read more.
[[noreturn]] void usage(const std::string& why) {
    std::cerr << "numberpond: " << why << "\nTry 'numberpond --help' for more.\n";
    std::exit(2);
}

// A whole number in decimal digits only (no sign, no spaces), within max.
bool wholeNumber(const std::string& v, uint64_t max, uint64_t& out) {
    if (v.empty() || v.size() > 20 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long n = std::strtoull(v.c_str(), nullptr, 10);
    if (errno == ERANGE || n > max) return false;
    out = n;
    return true;
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    for (size_t i = 0; i < a.size(); ++i) {
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= a.size()) usage(a[i] + " needs " + what);
            return a[++i];
        };
        const std::string& s = a[i];
        if (s == "--headless") o.headless = true;
        else if (s == "--fullscreen") o.fullscreen = true;
        else if (s == "--windowed") o.fullscreen = false;
        else if (s == "--mute") o.mute = true;
        else if (s == "--unmute") o.mute = false;
        else if (s == "--no-music") o.music = false;
        else if (s == "--music") o.music = true;
        else if (s == "--kiosk") o.kiosk = true;
        else if (s == "--hide-cursor") o.hideCursor = true;
        else if (s == "--allow-screensaver") o.allowScreensaver = true;
        else if (s == "--exit-after-first-frame") o.exitAfterFirstFrame = true;
        else if (s == "--script") {
            o.script = value("a FILE");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(o.script, ec)) usage("--script needs a script file, and " + o.script +
                                                                   (std::filesystem::exists(o.script, ec) ? " is not a file" : " does not exist"));
        } else if (s == "--monkey") {
            std::string v = value("a number of events");
            if (!wholeNumber(v, UINT64_MAX, o.monkey) || o.monkey == 0)
                usage("--monkey takes a whole number of events from 1, not " + v);
        } else if (s == "--monkey-never") o.monkeyNever = value("a SCREEN");
        else if (s == "--data-dir") o.dataDir = value("a DIR");
        else if (s == "--assets") o.assets = value("a DIR");
        else if (s == "--today") {
            o.today = value("a date YYYY-MM-DD");
            if (!std::regex_match(o.today, std::regex(R"(\d{4}-\d{2}-\d{2})"))) usage("--today takes YYYY-MM-DD, not " + o.today);
            if (!realDate(o.today)) usage("--today: there is no such day as " + o.today);
        } else if (s == "--seed") {
            std::string v = value("a number");
            if (!wholeNumber(v, UINT64_MAX, o.seed))
                usage("--seed takes a whole number from 0 to 18446744073709551615 in decimal digits, not " + v);
            o.seeded = true;
        } else if (s == "--size") {
            std::string v = value("WxH");
            std::smatch m;
            if (!std::regex_match(v, m, std::regex(R"((\d{1,5})x(\d{1,5}))"))) usage("--size takes WxH, not " + v);
            o.w = std::stoi(m[1]);
            o.h = std::stoi(m[2]);
            o.sized = true;
            // Beyond this a frame no longer fits the drawing library (or memory).
            if (o.w < kMinSide || o.h < kMinSide || o.w > kMaxSide || o.h > kMaxSide)
                usage("--size: each side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels, not " + v);
        } else if (s == "--version" || s == "-v") {
            std::cout << "numberpond " << NP_VERSION << "\n";
            std::exit(0);
        } else if (s == "--help" || s == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            usage("unknown option " + s);
        }
    }
    if (o.headless && o.script.empty() == (o.monkey == 0)) usage("--headless needs --script FILE or --monkey N");
    if (o.monkey && !o.headless) usage("--monkey runs headless: add --headless");
    if (!o.monkeyNever.empty() && !o.monkey) usage("--monkey-never goes with --monkey N");
    return o;
}

// The window's icon from the cooked assets, straight ARGB rows (SDL's
// surfaces take alpha unmultiplied). Empty when there is none.
std::vector<uint32_t> loadIcon(const std::filesystem::path& file, int& size) {
    std::vector<uint32_t> px;
    size = 0;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_width(s) == cairo_image_surface_get_height(s)) {
        size = cairo_image_surface_get_width(s);
        int stride = cairo_image_surface_get_stride(s) / 4;
        auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        px.resize(size_t(size) * size_t(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint32_t p = data[y * stride + x], a = p >> 24;
                auto un = [&](int shift) { return a ? std::min<uint32_t>(255, (((p >> shift) & 255) * 255 + a / 2) / a) : 0; };
                px[size_t(y) * size_t(size) + size_t(x)] = a << 24 | un(16) << 16 | un(8) << 8 | un(0);
            }
    }
    cairo_surface_destroy(s);
    return px;
}

// No text means the current day. Other text is cut at fixed positions unchecked, so it must have
// passed the --today checks in parse().
classes::LocalDate dateOf(const std::string& s) {
    if (s.empty()) return classes::LocalDate::today();
    classes::LocalDate d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2))};
    return d;
}

int run(const Options& o) {
    // Before anything is opened: a window run where nothing can be shown
    // says so first, with the headless way to use instead.
    if (!o.headless) {
        std::string err = rt::sdl::checkDisplay();
        if (!err.empty()) {
            std::cerr << "numberpond: " << err << "\n";
            return 1;
        }
    }
    rt::Runtime rt;
    rt.seed(o.seeded ? o.seed : (o.headless ? 1 : uint64_t(std::time(nullptr))));
    if (!o.dataDir.empty()) rt::LocalStore::setDataDir(o.dataDir);

    // A window run starts as the family left it; a headless run is the
    // script's world alone and reads no settings of the machine's.
    rt::UserSettings settings;
    bool settingsWritable = false;
    std::filesystem::path settingsFile;
    if (!o.headless) {
        settingsFile = rt::UserSettings::defaultFile();
        std::string problem;
        settings = rt::UserSettings::load(settingsFile, problem, &settingsWritable);
        if (!problem.empty()) {
            std::istringstream lines(problem);
            for (std::string l; std::getline(lines, l);) std::cerr << "numberpond: " << l << "\n";
        }
    }
    const bool mute = o.mute.value_or(settings.mute);
    const bool music = o.music.value_or(settings.music);
    const bool fullscreen = o.fullscreen.value_or(settings.fullscreen);
    const int w = o.sized || o.headless ? o.w : settings.width, h = o.sized || o.headless ? o.h : settings.height;

    std::shared_ptr<rt::Audio> audio;
    // A window opens its sound device once the first frame is on screen
    // (the device's set-up would delay it); until then a silent clock holds
    // the sounds. Nothing plays under the logo's first frame.
    std::shared_ptr<rt::ClockAudio> standIn;
    if (o.headless) {
        auto a = rt::HeadlessAudio::install(rt);
        a->setMuted(mute);
        audio = a;
    } else if (mute) {
        // No device is opened at all; lines still take their time.
        auto a = rt::ClockAudio::install(rt);
        a->setMuted(true);
        audio = a;
    } else {
        standIn = rt::ClockAudio::install(rt);
        audio = standIn;
    }
    bool deviceOpened = false;
    auto openAudio = [&] {
        if (!standIn || deviceOpened) return;
        deviceOpened = true;
        audio = rt::SdlAudio::install(rt, std::cerr);
        // The stand-in stays: what it started ends on its clock.
        if (auto* base = dynamic_cast<rt::AudioBase*>(audio.get())) base->takeOver(*standIn);
    };

    auto dir = assets::findAssetDir(o.assets);
    assets::loadAssets(dir, rt.library(), audio.get());
    std::string settingsError;
    classes::DeploySettings deploy;
    if (!classes::DeploySettings::load((dir / "deploy.json").string(), deploy, &settingsError))
        std::cerr << "numberpond: " << settingsError << "\n";
    if (o.kiosk) deploy.kiosk = true;
    auto games = std::make_shared<classes::GameRegistry>(rt.library());
    classes::registerClasses(*games);

    auto rendererPtr = classes::makeAppRenderer(rt, w, h, deploy);
    rt::Renderer& renderer = *rendererPtr;

    // Without music the music switch starts off; a tap on it plays music
    // as it always did.
    auto newShell = [&] {
        auto m = std::make_shared<classes::Main>(rt, games, deploy, dateOf(o.today));
        if (!music) m->startWithMusicOff();
        return m;
    };
    auto shell = newShell();
    rt.stage().addChild(shell);

    if (o.headless) {
        rt::ScriptHooks hooks = classes::appScriptHooks(shell, rt, renderer);
        rt::ScriptRunner runner(rt, hooks, std::cout, std::cerr);
        runner.setOutputSize(o.w, o.h);
        if (o.monkey) {
            // The quit dialog's Yes ends a child's session; the monkey starts the app again.
            auto relaunch = [&] {
                rt.clearExitRequest();
                rt.stage().removeChild(shell.get());
                shell.reset();
                rt.tweens().stopAll();
                shell = newShell();
                rt.stage().addChild(shell);
            };
            rt::Monkey monkey(rt, runner, relaunch, o.seeded ? o.seed : 1);
            if (!o.monkeyNever.empty()) monkey.neverShow(o.monkeyNever);
            return monkey.run(o.monkey, std::cout, std::cerr) ? 0 : 1;
        }
        return runner.runFile(o.script) ? 0 : 1;
    }

    app::useWindowCacheBudget(renderer);
#ifdef __GLIBC__
    // Rasters come and go in the window: big blocks are mapped and handed
    // back when freed rather than kept in a heap that only grows, and the
    // audio thread shares the heap instead of holding one of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    // What rasters left free inside the heap goes back to the system once a
    // second (a quarter of a millisecond, a little over one at most).
    Clock::time_point givenBack = Clock::now();
    auto giveBack = [&] {
#ifdef __GLIBC__
        if (Clock::now() - givenBack < std::chrono::seconds(1)) return;
        givenBack = Clock::now();
        malloc_trim(0);
#endif
    };
    renderer.setLiveZoom(true);
    renderer.setHoldUntilDrawn(true);
    app::DrawAhead ahead(renderer, rt.library());
    rt::sdl::WindowOptions wo;
    wo.fullscreen = fullscreen;
    wo.w = w;
    wo.h = h;
    wo.appClass = NP_APP_ID;
    wo.icon = loadIcon(dir / "icon.png", wo.iconSize);
    wo.hideCursor = o.hideCursor;
    // Out of fullscreen a child could reach the rest of the desktop.
    wo.fullscreenKey = !deploy.kiosk;
    wo.allowScreensaver = o.allowScreensaver;
    // What the family changes in the window is remembered: only what they
    // changed, so a flag of this run is not written as a setting. Written
    // once a resize has settled, and at the end.
    struct Shown {
        bool fullscreen;
        int w, h;
    } shown{fullscreen, w, h};
    std::optional<Clock::time_point> changed;
    auto saveSettings = [&] {
        changed.reset();
        std::string err;
        if (settingsWritable && !settings.save(settingsFile, err))
            std::cerr << "numberpond: the settings were not saved: " << err << "\n";
    };
    wo.onWindowChange = [&](bool fs, int ww, int wh) {
        if (fs != shown.fullscreen) settings.fullscreen = fs;
        if (ww != shown.w || wh != shown.h) {
            settings.width = std::clamp(ww, kMinSide, kMaxSide);
            settings.height = std::clamp(wh, kMinSide, kMaxSide);
        }
        shown = {fs, ww, wh};
        changed = Clock::now();
    };
    auto settle = [&] {
        if (changed && Clock::now() - *changed > std::chrono::milliseconds(500)) saveSettings();
    };
    wo.onFirstFrame = [&] {
        if (o.exitAfterFirstFrame) { // for measuring start-up
            std::cout << "first frame " << std::chrono::duration<double, std::milli>(Clock::now() - started).count()
                      << " ms" << std::endl;
            rt.exit();
        }
        openAudio();
    };
    // The window's close button leaves as the quit dialog's Yes does.
    // A script in the window plays in real time: wait and ticks let the
    // window run on; screenshots are drawn apart from the window's frame.
    std::unique_ptr<rt::Renderer> shots;
    std::unique_ptr<rt::ScriptRunner> runner;
    std::vector<std::string> lines;
    size_t next = 0;
    rt::Us resumeAt = 0;
    bool failed = false;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "numberpond: cannot read the script " << o.script << "\n";
            return 1;
        }
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        // Sized by each screenshot: until one is taken it holds no frame.
        shots = std::make_unique<rt::Renderer>(1, 1);
        shots->setStageScale(renderer.stageScale());
        runner = std::make_unique<rt::ScriptRunner>(rt, classes::appScriptHooks(shell, rt, *shots), std::cout,
                                                    std::cerr);
        runner->setOutputSize(w, h);
        wo.eachFrame = [&] {
            ahead.update(*shell);
            settle();
            giveBack();
            while (!rt.exitRequested() && next < lines.size() && rt.now() >= resumeAt) {
                const std::string& line = lines[next++];
                std::istringstream words(line);
                std::string cmd;
                double n = 0;
                words >> cmd;
                if ((cmd == "wait" || cmd == "ticks") && (words >> n) && n >= 0 && n < 1e9) {
                    resumeAt = cmd == "wait" ? rt.now() + rt::Us(n * 1000) : rt::Runtime::tickTime(rt.ticks() + uint64_t(n));
                } else if (!runner->runLine(line)) {
                    std::cerr << o.script << ":" << next << ": " << line << "\n  " << runner->lastError() << "\n";
                    failed = true;
                    rt.exit();
                } else if (runner->quit()) {
                    rt.exit();
                }
            }
            if (next == lines.size() && rt.now() >= resumeAt) rt.exit();
        };
    }
    if (!wo.eachFrame)
        wo.eachFrame = [&] {
            ahead.update(*shell);
            settle();
            giveBack();
        };
    std::string err = rt::sdl::runWindow(rt, renderer, wo, [&] { shell->onCloseWindow(); });
    if (changed) saveSettings();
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
