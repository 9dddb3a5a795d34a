// The family's settings file: read, written, and damaged files that give
// the defaults with a message naming the file and the setting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/UserSettings.hpp"

namespace fs = std::filesystem;
using rt::UserSettings;

namespace {

// The process id and the running test's name make the folder distinct, so tests run in parallel
// don't share files. Build it only inside a test body: outside one, current_test_info() is null.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("numberpond-settings-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        // A folder left under the same name would put an old settings file where a test counts on
        // none.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // This also runs when a failed ASSERT returns from the test early.
    ~TempDir() { fs::remove_all(path); }
};

// A file that cannot be opened reads as an empty string, so a search in the result then fails.
std::string readAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(UserSettings, WrittenThenReadGivesTheSameAndAMissingFileTheDefaults) {
    TempDir t;
    // Neither folder below the temporary one exists yet, so the save has to make both.
    fs::path f = t.path / "deeper" / "numberpond" / "settings.json";
    std::string problem;
    // Starts at the opposite of the expected value, so the check shows that load set it.
    bool writable = false;
    EXPECT_EQ(UserSettings::load(f, problem, &writable), UserSettings{});
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(writable);

    UserSettings s;
    // Width, height and mute differ from their defaults (1024, 768, false), so a load that fell
    // back to the defaults would not compare equal.
    s.fullscreen = true;
    s.width = 800;
    s.height = 600;
    s.mute = true;
    s.music = false;
    std::string err;
    ASSERT_TRUE(s.save(f, err)) << err;
    EXPECT_EQ(UserSettings::load(f, problem, &writable), s);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(fs::exists(f.string() + ".tmp"));
    // A family may edit it by hand: it is plain, one setting a line.
    EXPECT_NE(readAll(f).find("\"width\": 800"), std::string::npos) << readAll(f);

    // Written over whole, never appended to.
    s.width = 1280;
    ASSERT_TRUE(s.save(f, err)) << err;
    EXPECT_EQ(UserSettings::load(f, problem).width, 1280);
}

// Text that is not a JSON object gives all defaults and clears writable. A bad value inside a
// valid object resets only that setting and leaves writable true: width 8 becomes 1024 while mute
// stays true.
TEST(UserSettings, DamagedFilesGiveDefaultsAndSayWhatAndWhere) {
    struct Case {
        const char* text;
        const char* says; // "" for no message
        bool writable;
        int width;
        bool mute;
    } cases[] = {
        {R"({"width": 800, "mute": true, "later": 1})", "", true, 800, true}, // unknown keys are someone else's
        {"{\"width\": 800,\n \"mute\": tru}", "not JSON (line 2, column", false, 1024, false},
        {"", "not JSON (line 1, column 1)", false, 1024, false},
        {"[1, 2]", "not a JSON object", false, 1024, false},
        {R"({"width": 8, "mute": true})", "\"width\" must be a whole number of pixels from 16 to 8192", true, 1024, true},
        {R"({"width": 99999999999999999999, "mute": true})", "\"width\" must be", true, 1024, true},
        {R"({"width": 800.5, "mute": true})", "\"width\" must be", true, 1024, true},
        {R"({"width": "800", "mute": "yes"})", "\"mute\" must be true or false", true, 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        bool writable = !c.writable;
        UserSettings s = UserSettings::parse(c.text, "F.json", problem, &writable);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.mute, c.mute);
        // No case sets a height, so the default must come through each time.
        EXPECT_EQ(s.height, 768);
        EXPECT_EQ(writable, c.writable);
        if (*c.says) {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
            // Searching back from position 0 can match only at the start, so this checks the
            // prefix.
            EXPECT_EQ(problem.rfind("settings F.json: ", 0), 0u) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
    }
    // Both bad values are named, each on a line of its own.
    std::string problem;
    UserSettings::parse(R"({"width": "800", "mute": "yes"})", "F.json", problem);
    EXPECT_NE(problem.find("\"width\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("\n"), std::string::npos) << problem;
}

TEST(UserSettings, AFolderInThePlaceOfTheFileIsReportedAndAFailedWriteSaysWhy) {
    TempDir t;
    fs::path f = t.path / "settings.json";
    // Puts a folder at the file's own path, so the path exists but holds no file.
    fs::create_directories(f);
    std::string problem;
    bool writable = true;
    EXPECT_EQ(UserSettings::load(f, problem, &writable), UserSettings{});
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    EXPECT_FALSE(writable);

    // The folder cannot be made where a file stands.
    std::ofstream(t.path / "plain") << "x";
    std::string err;
    EXPECT_FALSE(UserSettings{}.save(t.path / "plain" / "settings.json", err));
    EXPECT_NE(err.find("cannot make the folder"), std::string::npos) << err;
}

TEST(UserSettings, TheFileLivesInTheXdgConfigFolderElseUnderHome) {
    // The values are copied because a later setenv may invalidate the pointers getenv returned.
    std::string xdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(UserSettings::defaultFile(), fs::path("/cfg/numberpond/settings.json"));
    // A relative value counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(UserSettings::defaultFile(), fs::path("/home/kid/.config/numberpond/settings.json"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserSettings::defaultFile(), fs::path("/home/kid/.config/numberpond/settings.json"));
    // The environment belongs to the whole process, so later tests would see these values. The
    // checks above are EXPECT, not ASSERT, so a failure still reaches this restoring.
    if (xdg.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    if (home.empty()) unsetenv("HOME");
    else setenv("HOME", home.c_str(), 1);
}
