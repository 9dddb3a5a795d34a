// Runs every scenario under scripts/ against the real app binary, headless,
// with the shipped assets: a scenario is a folder of numbered scripts run in
// turn on one data folder (a restart between them), optionally starting
// from a saved record in store.json.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunCommand.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

std::vector<std::string> scenarios() {
    std::vector<std::string> v;
    if (!fs::is_directory(kScripts)) return v;
    for (auto& e : fs::directory_iterator(kScripts))
        if (e.is_directory()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

struct AppRun {
    int code;
    std::string output;
};

AppRun runApp(const std::string& args, const fs::path& cwd = fs::temp_directory_path()) {
    auto r = support::runCommand("cd '" + cwd.string() + "' && " + std::string(NP_BIN_DIR) + "/numberpond " + args +
                                 " 2>&1");
    return {r.code, r.out};
}

// A screenshot's pixels, read back from its PNG (0xRRGGBB).
class Png {
public:
    explicit Png(const fs::path& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {
        if (cairo_surface_status(s_) != CAIRO_STATUS_SUCCESS) return;
        px_ = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s_));
        stride_ = cairo_image_surface_get_stride(s_) / 4;
    }
    ~Png() { cairo_surface_destroy(s_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    bool ok() const { return px_ != nullptr; }
    int width() const { return ok() ? cairo_image_surface_get_width(s_) : 0; }
    int height() const { return ok() ? cairo_image_surface_get_height(s_) : 0; }
    uint32_t at(int x, int y) const { return px_[y * stride_ + x] & 0xFFFFFFu; }
    // The largest difference of one channel between two pixels.
    int step(int x0, int x1, int y) const {
        const uint32_t a = at(x0, y), b = at(x1, y);
        int d = 0;
        for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
        return d;
    }

private:
    cairo_surface_t* s_;
    const uint32_t* px_ = nullptr;
    int stride_ = 0;
};

// Screenshots a test reads back are taken in a folder of this run's own,
// so another copy of the suite on the same build cannot remove or rewrite
// them mid-check; at the end they replace the ones left for viewing.
class ShotsDir {
public:
    explicit ShotsDir(const std::string& name)
        : shown_(fs::path(NP_BIN_DIR) / "screenshots" / name),
          path_(shown_.parent_path() / ("." + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ShotsDir() {
        // Another run may publish at the same moment: either set will do.
        std::error_code ec;
        fs::remove_all(shown_, ec);
        fs::rename(path_, shown_, ec);
        if (ec) fs::remove_all(path_, ec);
    }
    ShotsDir(const ShotsDir&) = delete;
    ShotsDir& operator=(const ShotsDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path shown_, path_;
};

// The shipped assets with deploy.json set to fit the stage.
fs::path fittedAssets(const std::string& tag) {
    fs::path assets = fs::temp_directory_path() / ("numberpond-" + tag + "-assets-" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets);
    for (auto& e : fs::directory_iterator(fs::path(NP_BIN_DIR) / "assets"))
        if (e.path().filename() != "deploy.json") fs::create_symlink(e.path(), assets / e.path().filename());
    std::ofstream(assets / "deploy.json") << R"({"STAGE_SCALE": "fit"})";
    return assets;
}

// One play of a scenario's scripts in turn on one fresh data folder.
struct ScenarioRun {
    std::string name;     // screenshots and logs land in a folder of this name ("" for the scenario's own)
    std::string size;     // --size, or "" for the default (scripts named *hd* at 1920x1080)
    std::string deploy;   // the scenario's settings file for the run, or "" for deploy.json if any
};

// A scenario may hold a `runs` file: one run a line, "NAME SIZE DEPLOY"
// (SIZE `-` for the default), so a walk plays again at another size or
// under other settings without a copy of its scripts.
std::vector<ScenarioRun> runsOf(const fs::path& dir) {
    std::vector<ScenarioRun> runs;
    if (std::ifstream in(dir / "runs"); in) {
        for (std::string line; std::getline(in, line);) {
            std::istringstream ls(line);
            ScenarioRun r;
            if (!(ls >> r.name) || r.name[0] == '#') continue;
            ls >> r.size >> r.deploy;
            if (r.size == "-") r.size.clear();
            runs.push_back(r);
        }
    }
    if (runs.empty()) runs.push_back({});
    return runs;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Passes) {
    fs::path dir = kScripts / GetParam();
    for (const ScenarioRun& run : runsOf(dir)) {
        SCOPED_TRACE(run.name);
        fs::path data = fs::temp_directory_path() /
                        ("numberpond-scenario-" + GetParam() + "-" + run.name + "-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        if (fs::exists(dir / "store.json")) fs::copy_file(dir / "store.json", data / "test.json");
        fs::path shots = fs::path(NP_BIN_DIR) / "screenshots" / GetParam() / run.name;
        fs::create_directories(shots);
        // A scenario with its own deploy.json plays on the shipped assets with
        // those settings in place of the shipped ones.
        fs::path assets = fs::path(NP_BIN_DIR) / "assets";
        const fs::path deploy = dir / (run.deploy.empty() ? "deploy.json" : run.deploy);
        if (!run.deploy.empty()) {
            ASSERT_TRUE(fs::exists(deploy)) << deploy;
        }
        if (fs::exists(deploy)) {
            fs::path own = data.string() + "-assets";
            fs::remove_all(own);
            fs::create_directories(own);
            for (auto& e : fs::directory_iterator(assets))
                if (e.path().filename() != "deploy.json") fs::create_symlink(e.path(), own / e.path().filename());
            fs::copy_file(deploy, own / "deploy.json");
            assets = own;
        }
        // Command-line flags of the scenario's own (--mute, --kiosk, ...), one line.
        std::string flags;
        if (std::ifstream in(dir / "flags"); in) std::getline(in, flags);
        std::vector<fs::path> parts;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".script") parts.push_back(e.path());
        std::sort(parts.begin(), parts.end());
        ASSERT_FALSE(parts.empty()) << dir;
        for (auto& s : parts) {
            std::string size = !run.size.empty() ? " --size " + run.size
                               : s.stem().string().find("hd") != std::string::npos ? " --size 1920x1080"
                                                                                    : "";
            // Screenshots land in the build tree: the scripts name bare files.
            std::string args = "--headless --script " + s.string() + " --data-dir " + data.string() +
                               " --today 2026-03-07 --seed 3" + size + (flags.empty() ? "" : " " + flags);
            AppRun r = runApp("--assets " + assets.string() + " " + args, shots);
            std::ofstream(shots / (s.stem().string() + ".log")) << r.output;
            EXPECT_EQ(r.code, 0) << s.filename() << "\n" << r.output;
            if (r.code != 0) break;
        }
        fs::remove_all(data);
        if (assets != fs::path(NP_BIN_DIR) / "assets") fs::remove_all(assets);
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<std::string>& p) { std::string n = p.param; for (auto& c : n) if (!isalnum((unsigned char)c)) c = '_'; return n; });

// The command line itself: each bad argument is an exit 2 with a message
// naming it, never a silent run; a failed expectation exits 1.
TEST(CommandLine, BadOptionsAndFailedExpectationsExitNonZeroWithAClearMessage) {
    fs::path f = fs::temp_directory_path() / ("numberpond-cli-" + std::to_string(getpid()) + ".script");
    std::ofstream(f) << "wait 3000\nexpect start_btn1 currentFrame == 4\n";
    const std::string script = " --script " + f.string();
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--version", 0, "numberpond " NP_VERSION "\n"},
        {"--headless", 2, "--headless needs --script FILE"},
        {"--frobnicate", 2, "unknown option --frobnicate"},
        {"--headless --script " + fs::temp_directory_path().string(), 2, "is not a file"},
        {"--headless --script /nonexistent/x.script", 2, "/nonexistent/x.script does not exist"},
        {"--headless" + script + " --today 2027-02-31", 2, "no such day as 2027-02-31"},
        {"--headless" + script + " --today 2026-13-01", 2, "no such day as 2026-13-01"},
        {"--headless" + script + " --today 2026-3-7", 2, "--today takes YYYY-MM-DD"},
        {"--headless" + script + " --size 0x0", 2, "--size: each side from 16 to 8192 pixels, not 0x0"},
        {"--headless" + script + " --size 99999x99999", 2, "not 99999x99999"},
        {"--headless" + script + " --size 1024", 2, "--size takes WxH"},
        {"-v", 0, "numberpond " NP_VERSION "\n"},
        {"--help", 0, "--allow-screensaver"},
        // The seed is a whole number 0 to 2^64 - 1 in decimal digits, nothing else.
        {"--headless" + script + " --seed -1", 2, "--seed takes a whole number from 0 to 18446744073709551615"},
        {"--headless" + script + " --seed 18446744073709551616", 2, "not 18446744073709551616"},
        {"--headless" + script + " --seed 99999999999999999999999", 2, "not 99999999999999999999999"},
        {"--headless" + script + " --seed +5", 2, "not +5"},
        {"--headless" + script + " --seed 0x10", 2, "not 0x10"},
        {"--headless" + script + " --seed ' 7'", 2, "not  7"},
        {"--headless" + script + " --seed ''", 2, "--seed takes a whole number"},
        {"--headless" + script + " --seed", 2, "--seed needs a number"},
        {"--headless --monkey 0", 2, "--monkey takes a whole number of events from 1, not 0"},
        {"--headless --monkey -3", 2, "not -3"},
    };
    for (const auto& c : cases) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // An error is one line and a hint, never the whole usage.
        if (c.code == 2) {
            EXPECT_EQ(r.output.rfind("numberpond: ", 0), 0u) << r.output;
            EXPECT_EQ(r.output.substr(r.output.find('\n') + 1), "Try 'numberpond --help' for more.\n") << c.args;
        }
    }
    AppRun r = runApp("--headless" + script + " --today 2028-02-29 --size 1x1");
    EXPECT_NE(r.output.find("not 1x1"), std::string::npos) << "a leap day is a day: " << r.output;
    // The ends of the seed's range are seeds like any other.
    fs::path quit = fs::temp_directory_path() / ("numberpond-cli-quit-" + std::to_string(getpid()) + ".script");
    std::ofstream(quit) << "quit\n";
    for (const char* seed : {"0", "18446744073709551615", "00042"}) {
        r = runApp("--headless --script " + quit.string() + " --seed " + seed + " --data-dir " +
                   (fs::temp_directory_path() / ("numberpond-cli-seed-" + std::to_string(getpid()))).string());
        EXPECT_EQ(r.code, 0) << seed << "\n" << r.output;
    }
    fs::remove(quit);
    fs::remove_all(fs::temp_directory_path() / ("numberpond-cli-seed-" + std::to_string(getpid())));
    r = runApp("--headless" + script + " --today 2028-02-29 --size 1x1");
    EXPECT_NE(r.output.find("not 1x1"), std::string::npos) << "a leap day is a day: " << r.output;
    fs::path data = fs::temp_directory_path() / ("numberpond-cli-data-" + std::to_string(getpid()));
    // The shell's stand-in screens with the real sounds.
    fs::path assets = fs::temp_directory_path() / ("numberpond-cli-assets-" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::copy(NP_TEST_DATA "/shell", assets, fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(NP_BIN_DIR) / "assets" / "sounds", assets / "sounds");
    r = runApp("--headless --script " + f.string() + " --data-dir " + data.string() + " --assets " + assets.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find(":2: expect start_btn1 currentFrame == 4"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found currentFrame 1 on Clip \"start_btn1\""), std::string::npos) << r.output;
    r = runApp("--headless --script " + f.string() + " --assets /nonexistent-assets");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("nonexistent-assets"), std::string::npos) << r.output;
    fs::remove(f);
    fs::remove_all(data);
    fs::remove_all(assets);
}

// A short seeded monkey over the shipped game ends with no fault, and the
// same seed gives the same run.
TEST(Monkey, ASeededRunEndsCleanlyAndRepeats) {
    std::string out[2];
    for (int i = 0; i < 2; ++i) {
        fs::path data = fs::temp_directory_path() / ("numberpond-monkey-" + std::to_string(getpid()) + "-" + std::to_string(i));
        fs::remove_all(data);
        AppRun r = runApp("--assets " + (fs::path(NP_BIN_DIR) / "assets").string() +
                          " --headless --monkey 400 --seed 11 --today 2026-03-07 --data-dir " + data.string());
        fs::remove_all(data);
        EXPECT_EQ(r.code, 0) << r.output;
        out[i] = r.output;
    }
    EXPECT_NE(out[0].find("monkey: 400 events"), std::string::npos) << out[0];
    EXPECT_NE(out[0].find("classes.LobbyMain"), std::string::npos) << out[0];
    EXPECT_EQ(out[0], out[1]);
}

// A screen the monkey must never reach stops the run at the event that
// showed it, with the lines to replay; the home menu is reached at once.
TEST(Monkey, AScreenItMustNeverReachFailsTheRunAndNamesTheEvent) {
    fs::path data = fs::temp_directory_path() / ("numberpond-monkey-never-" + std::to_string(getpid()));
    fs::remove_all(data);
    AppRun r = runApp("--assets " + (fs::path(NP_BIN_DIR) / "assets").string() +
                      " --headless --monkey 400 --monkey-never classes.LobbyMain --seed 11 --today 2026-03-07 --data-dir " +
                      data.string());
    fs::remove_all(data);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("reached classes.LobbyMain; the last lines, to replay with --script:"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("monkey: 400 events"), std::string::npos) << r.output;
}

// The shipped assets with the stage fitted rather than stretched: the
// home menu scenario still passes (every tap lands), and a picture near the
// stage's edge is not repeated in the band.
TEST(StageFit, TheHomeMenuPlaysFittedAndItsScreenshotsShowTheBackdropInTheBands) {
    std::string id = std::to_string(getpid());
    fs::path assets = fittedAssets("fit");
    fs::path data = fs::temp_directory_path() / ("numberpond-fit-data-" + id);
    ShotsDir shotsDir("stage-fit");
    const fs::path& shots = shotsDir.path();
    for (const char* script : {"1.script", "2-hd.script"}) {
        SCOPED_TRACE(script);
        fs::remove_all(data);
        fs::create_directories(data);
        AppRun r = runApp("--headless --script " + (kScripts / "home-menu" / script).string() + " --data-dir " +
                              data.string() + " --today 2026-03-07 --seed 3 --size 1920x1080 --assets " + assets.string(),
                          shots);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("STAGE_SCALE"), std::string::npos) << r.output;
    }
    // The colour picker at 1920 x 1080: the sun near the left edge is shown
    // once; where a mirror of it would be, the band has the sky of that row.
    {
        Png shot(shots / "colour-picked-hd.png");
        ASSERT_EQ(shot.width(), 1920);
        const int sunY = int(66 * 1.40625), mirrorX = 240 - int(66 * 1.40625), sunX = 240 + int(66 * 1.40625);
        EXPECT_EQ(shot.at(mirrorX, sunY), shot.at(5, sunY));
        EXPECT_NE(shot.at(sunX, sunY), shot.at(5, sunY));
    }

    // A wrong value is named, the stage stretches as before and the run goes on.
    std::ofstream(assets / "deploy.json") << R"({"STAGE_SCALE": "zoom"})";
    fs::remove_all(data);
    fs::create_directories(data);
    fs::path f = assets / "shot.script";
    std::ofstream(f) << "wait 4000\nscreenshot stretched.png\n";
    AppRun r = runApp("--headless --script " + f.string() + " --data-dir " + data.string() + " --size 1920x1080 --assets " +
                          assets.string(),
                      shots);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("STAGE_SCALE"), std::string::npos) << r.output;
    fs::rename(shots / "stretched.png", shots / "stretched-by-a-wrong-value.png");
    fs::remove_all(data);
    fs::create_directories(data);
    r = runApp("--headless --script " + f.string() + " --data-dir " + data.string() + " --size 1920x1080 --assets " +
                   (fs::path(NP_BIN_DIR) / "assets").string(),
               shots);
    EXPECT_EQ(r.code, 0) << r.output;
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string wrong = bytes(shots / "stretched-by-a-wrong-value.png"), shipped = bytes(shots / "stretched.png");
    EXPECT_FALSE(shipped.empty());
    EXPECT_TRUE(wrong == shipped) << "a wrong STAGE_SCALE must leave the shipped stretch";
    fs::remove_all(data);
    fs::remove_all(assets);
}

// Every screen fitted to a 16:9 and a 21:9 screen: each band shows the
// screen's own scene beside the stage, never the stage mirrored (rows by its
// edge that are not one colour differ from the stage's reflected columns), it
// joins the stage without a seam (the colour step across the stage's edge is
// no larger than those within a few pixels of it, but where an outline
// happens to cross there), and nothing of the parents' view's cards and
// lettering is in the bands.
TEST(StageFit, EveryScreenShowsItsOwnSceneInTheBandsOfAWideScreen) {
    const fs::path tour = fs::path(__FILE__).parent_path() / "fit";
    fs::path assets = fittedAssets("fit-tour");
    fs::path data = fs::temp_directory_path() / ("numberpond-fit-tour-data-" + std::to_string(getpid()));
    std::vector<fs::path> scripts;
    for (auto& e : fs::directory_iterator(tour))
        if (e.path().extension() == ".script") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    ASSERT_EQ(scripts.size(), 4u);
    for (const char* size : {"1920x1080", "2560x1080"}) {
        SCOPED_TRACE(size);
        ShotsDir shotsDir(std::string("stage-fit-") + size);
        const fs::path& shots = shotsDir.path();
        for (const auto& script : scripts) {
            fs::remove_all(data);
            fs::create_directories(data);
            AppRun r = runApp("--headless --script " + script.string() + " --data-dir " + data.string() +
                                  " --today 2026-03-07 --seed 3 --size " + size + " --assets " + assets.string(),
                              shots);
            ASSERT_EQ(r.code, 0) << script.filename() << "\n" << r.output;
        }
        int screens = 0;
        for (auto& e : fs::directory_iterator(shots)) {
            if (e.path().extension() != ".png") continue;
            ++screens;
            const std::string name = e.path().filename().string();
            SCOPED_TRACE(name);
            Png shot(e.path());
            ASSERT_TRUE(shot.ok());
            const int w = shot.width(), h = shot.height();
            const int sw = int(std::lround(1024.0 * h / 768)), x0 = (w - sw) / 2, x1 = x0 + sw;
            ASSERT_GT(x0, 200);
            // Band column x - 1 - d against stage column x + d, and the same
            // on the right.
            struct Edge {
                const char* side;
                int band, stage, out; // first band column, first stage column, outward step
            } edges[] = {{"left", x0 - 1, x0, -1}, {"right", x1, x1 - 1, 1}};
            for (const Edge& g : edges) {
                SCOPED_TRACE(g.side);
                int mirrored = 0, seams = 0;
                for (int y = 0; y < h; ++y) {
                    bool same = true, plain = true;
                    for (int d = 0; d < 48; ++d) {
                        same = same && shot.at(g.band + g.out * d, y) == shot.at(g.stage - g.out * d, y);
                        plain = plain && shot.at(g.stage - g.out * d, y) == shot.at(g.stage, y);
                    }
                    if (same && !plain) ++mirrored;
                    int near = 0;
                    for (int k = 0; k < 8; ++k) {
                        near = std::max(near, shot.step(g.stage - g.out * k, g.stage - g.out * (k + 1), y));
                        near = std::max(near, shot.step(g.band + g.out * k, g.band + g.out * (k + 1), y));
                    }
                    if (shot.step(g.band, g.stage, y) > near + 2) ++seams;
                }
                EXPECT_EQ(mirrored, 0) << "rows where the band mirrors the stage";
                EXPECT_LE(seams, 4) << "rows with a step at the stage's edge";
            }
            if (name == "parents.png") {
                int darkest = 255;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; x = (x == x0 - 1 ? x1 : x + 1))
                        for (int sh : {0, 8, 16}) darkest = std::min(darkest, int((shot.at(x, y) >> sh) & 255));
                EXPECT_GT(darkest, 0xD0) << "dark lettering or card edges in the bands";
            }
        }
        EXPECT_EQ(screens, 17);
    }
    fs::remove_all(data);
    fs::remove_all(assets);
}

} // namespace

// A folder for the record that cannot be made: the game starts and plays,
// says why on stderr and once on screen, and the notice goes after a while.
TEST(SaveNotice, TheShippedGameTellsAFailedSaveOnScreenAndPlaysOn) {
    fs::path dir = fs::temp_directory_path() / ("numberpond-savefail-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";
    std::ofstream(dir / "s.script") << "wait 4000\n"
                                       "expect saveNotice_mc exists == true\n"
                                       "expect saveNotice_mc/text_txt text == \"Progress is not being saved: its folder cannot be made.\"\n"
                                       "tap test_btn\nwait 500\nexpect testGame exists == true\n"
                                       "wait 13000\nexpect saveNotice_mc exists == false\n";
    AppRun r = runApp("--headless --script " + (dir / "s.script").string() + " --data-dir " + (dir / "file" / "data").string() +
                      " --seed 3 --today 2026-03-07 --assets " + (fs::path(NP_BIN_DIR) / "assets").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Not a directory"), std::string::npos) << r.output;
    fs::remove_all(dir);
}
