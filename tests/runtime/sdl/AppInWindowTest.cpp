// The whole app in a window (Xvfb when there is no display): the first
// frame's exit used for measuring start-up, and a script played in real
// time in the window, its exit code saying whether the game did what the
// script expected.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/RunCommand.hpp"
#include "support/XServer.hpp"

namespace {

namespace fs = std::filesystem;

support::XServer& xserver() {
    static support::XServer x;
    return x;
}

struct AppRun {
    int code = -1;
    std::string out, err;
};

class AppInWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xserver().start("1280x1024x24"); }
    static void TearDownTestSuite() { xserver().stop(); }

    fs::path dir;

    void SetUp() override {
        if (!xserver().why().empty()) GTEST_SKIP() << xserver().why();
        dir = fs::temp_directory_path() / ("numberpond-appwindow-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // The app in a window with the dummy sound device; a run that hangs is
    // stopped after a minute (its code then is not 0 or 1).
    AppRun run(const std::string& args) {
        // The family's settings are the test's own, never the machine's.
        std::string cmd = "XDG_CONFIG_HOME='" + (dir / "config").string() + "' SDL_AUDIODRIVER=dummy timeout 60 " + std::string(NP_BIN_DIR) + "/numberpond --assets '" +
                          (fs::path(NP_BIN_DIR) / "assets").string() + "' --data-dir '" + (dir / "data").string() +
                          "' " + args + " 2>'" + (dir / "err.txt").string() + "'";
        support::CommandRun c = support::runCommand(cmd);
        AppRun r;
        r.code = c.code;
        r.out = std::move(c.out);
        std::ifstream e(dir / "err.txt");
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }

    fs::path script(const std::string& name, const std::string& text) {
        fs::path f = dir / name;
        std::ofstream(f) << text;
        return f;
    }
};

TEST_F(AppInWindowTest, ExitsAfterTheFirstFrameSayingWhenItCame) {
    AppRun r = run("--exit-after-first-frame");
    ASSERT_EQ(r.code, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(^first frame ([0-9.]+) ms\n$)"))) << r.out;
    EXPECT_GT(std::stod(m[1]), 0);
}

// The sound device opens once the first frame is on screen, so its set-up
// does not hold the frame back: with a sound system that is not there, the
// report of it comes after the frame, and the game plays on silently.
TEST_F(AppInWindowTest, TheSoundDeviceOpensAfterTheFirstFrame) {
    std::string cmd = "XDG_CONFIG_HOME='" + (dir / "config").string() + "' SDL_AUDIODRIVER=none-here timeout 60 " +
                      std::string(NP_BIN_DIR) + "/numberpond --assets '" + (fs::path(NP_BIN_DIR) / "assets").string() +
                      "' --data-dir '" + (dir / "data").string() + "' --exit-after-first-frame 2>&1";
    support::CommandRun c = support::runCommand(cmd);
    ASSERT_EQ(c.code, 0) << c.out;
    EXPECT_TRUE(std::regex_match(c.out, std::regex(R"(first frame [0-9.]+ ms\naudio: no audio [^\n]*; playing silently\n)")))
        << c.out;
}

// The home menu's start button opens the colour picker, whose pick and
// go-on button open the shape picker; the expects hold only if the taps
// reached the game through the window's own loop.
TEST_F(AppInWindowTest, AScriptTapsThroughTheWindowAndEndsWithItsVerdict) {
    const std::string steps = "wait 3500\n"
                              "expect start_btn3 exists == true\n"
                              "tap start_btn3\n"
                              "expect colorMc exists == true\n"
                              "wait 4500\n"
                              "tap colorMc/btn5\n"
                              "expect colorMc/btn5 currentFrame == 41\n"
                              "tap colorMc/click_btn\n"
                              "expect shapeMc exists == true\n";
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* says; // in the error output; empty: nothing at all
    } cases[] = {
        {"holds", steps + "quit\n", 0, ""},
        {"runs-out", steps, 0, ""}, // the end of the script ends the app too
        {"fails", steps + "expect colorMc exists == true\nquit\n", 1, "fails.script:10: expect colorMc exists == true"},
        {"bad-line", "wait 3500\nfly start_btn3\n", 1, "bad-line.script:2: fly start_btn3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun r = run("--script '" + script(std::string(c.name) + ".script", c.text).string() + "'");
        EXPECT_EQ(r.code, c.code) << r.err;
        if (*c.says) EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        else EXPECT_EQ(r.err, "");
    }
}

// The settings a family left are read at start-up: the window's size and
// the sound; a flag wins for its run and is not remembered; a damaged file
// is reported, the defaults are used and the file is left as it was.
TEST_F(AppInWindowTest, TheRememberedSettingsAreReadAndAFlagWinsForItsRun) {
    fs::path file = dir / "config" / "numberpond" / "settings.json";
    fs::create_directories(file.parent_path());
    auto shotSize = [&](const fs::path& png) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        std::string size = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS
                               ? std::to_string(cairo_image_surface_get_width(s)) + "x" +
                                     std::to_string(cairo_image_surface_get_height(s))
                               : "no picture";
        cairo_surface_destroy(s);
        return size;
    };
    const std::string saved = R"({"fullscreen": false, "width": 800, "height": 600, "mute": true, "music": true})";
    struct Case {
        const char* name;
        std::string file, flags, sound;
        const char* size;
        const char* says; // on stderr; empty: nothing
    } cases[] = {
        {"as-left", saved, "", "expect-no-sound BgSound_LOBBY", "800x600", ""},
        {"flags-win", saved, "--unmute --size 640x480", "expect-sound BgSound_LOBBY", "640x480", ""},
        {"damaged", "{\"width\": 800,", "", "expect-sound BgSound_LOBBY", "1024x768", "settings.json: not JSON (line 1, column"},
        {"bad-value", R"({"width": 5, "height": 600, "mute": true})", "", "expect-no-sound BgSound_LOBBY", "1024x600",
         "\"width\" must be a whole number of pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file) << c.file;
        fs::path shot = dir / (std::string(c.name) + ".png");
        AppRun r = run(c.flags + " --script '" +
                       script(std::string(c.name) + ".script",
                              "wait 3300\n" + c.sound + "\nscreenshot " + shot.string() + "\nquit\n").string() + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(shotSize(shot), c.size);
        if (*c.says) EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        else EXPECT_EQ(r.err, "");
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file) << "a run that changed nothing writes nothing";
    }
}

} // namespace
