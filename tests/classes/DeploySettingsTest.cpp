#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.hpp"
#include "classes/DeploySettings.hpp"
#include "support/RunCommand.hpp"

namespace {

using classes::DeploySettings;

// Loads the text as deploy.json over the defaults; the settings are put back.
struct Loaded {
    bool ok;
    std::string error;
    // A copy taken before the shared settings are restored, so it still shows what the text
    // produced.
    DeploySettings got;
};
Loaded load(const std::string& text) {
    auto dir = world::tempDir("settings");
    auto f = dir / "deploy.json";
    std::ofstream(f, std::ios::binary) << text;
    Loaded r;
    r.ok = DeploySettings::load(f.string(), r.got, &r.error);
    std::filesystem::remove_all(dir);
    return r;
}

// A well-formed key of 20 different characters. The tests cut it up or extend it to make malformed
// ones.
const std::string kKey = "QZ7XK2M9P4W8R1T6Y3V5";

// Broken inside, or just after, the key's value: the message names the
// place and the setting, and never a character of what was read.
TEST(DeploySettings, BrokenFilesNameThePlaceAndNeverTheTextRead) {
    struct Case {
        const char* what;
        std::string text;
        std::string line; // "line N" the message must give
    };
    const Case cases[] = {
        {"unterminated key", "{\n  \"ANALYTICS_KEY\": \"" + kKey, "line 2"},
        {"junk after the key", "{\n  \"ANALYTICS_KEY\": \"" + kKey + "\" x\n}", "line 2"},
        {"control character in the key", "{\n\n  \"ANALYTICS_KEY\": \"" + kKey.substr(0, 10) + "\x01" + kKey.substr(10) + "\"}", "line 3"},
        {"bad escape in the key", "{\"ANALYTICS_KEY\": \"" + kKey + "\\q\"}", "line 1"},
        {"missing comma", "{\"ANALYTICS_KEY\": \"" + kKey + "\"\n\"SHARE_ID\": \"1\"}", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded r = load(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("ANALYTICS_KEY"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.line), std::string::npos) << r.error;
        // Looks for each run of four characters, 17 in all for this key, so even a short excerpt
        // in the message is caught.
        for (size_t i = 0; i + 4 <= kKey.size(); ++i)
            ASSERT_EQ(r.error.find(kKey.substr(i, 4)), std::string::npos) << r.error;
        // The key must stay unset even when its own value was complete and the fault came after
        // it.
        EXPECT_EQ(r.got.analyticsKey, "");
    }
}

// Each setting's form; a value of the wrong form (of any length or type) is
// named without its text and its default stays.
TEST(DeploySettings, FormsAreCheckedWithoutEchoingAndLongValuesAreRefusedQuickly) {
    struct Case {
        const char* setting;
        std::string value; // JSON text
        bool good;
    };
    const std::string huge(50 * 1024, 'a');
    const Case cases[] = {
        {"ANALYTICS_KEY", "\"" + kKey + "\"", true},
        {"ANALYTICS_KEY", "\"\"", true},
        {"ANALYTICS_KEY", "\"" + kKey.substr(1) + "a\"", false},
        {"ANALYTICS_KEY", "\"" + kKey + "Q\"", false},
        {"ANALYTICS_KEY", "12345678901234567890", false},
        {"MORE_GAMES_URL", "\"https://www.example.com/numberpond/more-games#android\"", true},
        {"MORE_GAMES_URL", "\"http://games.example.org:8080/a/b?x=1&y=2#android\"", true},
        {"MORE_GAMES_URL", "\"https://www.example.com/more-games\"", false},
        {"MORE_GAMES_URL", "\"javascript:alert(1)#android\"", false},
        {"MORE_GAMES_URL", "\"https://-bad.example.com/#android\"", false},
        {"MORE_GAMES_URL", "\"https://a..b/#android\"", false},
        {"MORE_GAMES_URL", "\"https://a.b/x y#android\"", false},
        {"MORE_GAMES_URL", "\"https://a.b:99999999/#android\"", false},
        {"MORE_GAMES_URL", "\"https://a.b/" + huge + "#android\"", false},
        {"REVIEW_LINK_HOST", "\"store.example.org\"", true},
        {"REVIEW_LINK_HOST", "\"store.example.org/evil\"", false},
        {"REVIEW_LINK_HOST", "\"" + huge + "\"", false},
        {"REVIEW_LINK_HOST", "[\"a.b\"]", false},
        {"SHARE_ID", "\"1234567890\"", true},
        {"SHARE_ID", "\"12; rm\"", false},
        {"SHARE_ID", "\"" + std::string(50 * 1024, '1') + "\"", false},
        {"SHARE_ID", "{\"nested\": {\"deeper\": 1}}", false},
        {"STAGE_SCALE", "\"fit\"", true},
        {"STAGE_SCALE", "\"zoom\"", false},
        {"PARENTAL_GATE", "\"on\"", true},
        {"PARENTAL_GATE", "false", true},
        {"PARENTAL_GATE", "\"yes\"", false},
        {"PARENTAL_GATE", "1", false},
        {"PARENTAL_GATE", "[true]", false},
        {"SPEAK_ON_FOCUS", "\"on\"", true},
        {"SPEAK_ON_FOCUS", "true", true},
        {"SPEAK_ON_FOCUS", "\"loud\"", false},
        {"SPEAK_ON_FOCUS", "0", false},
        {"KIOSK", "\"on\"", true},
        {"KIOSK", "false", true},
        {"KIOSK", "\"locked\"", false},
        {"KIOSK", "1", false},
        {"REMOTE_EVERYWHERE", "\"on\"", true},
        {"REMOTE_EVERYWHERE", "\"all\"", false},
        {"FOCUS_MARKER", "\"after-key\"", true},
        {"FOCUS_MARKER", "\"always\"", true},
        {"FOCUS_MARKER", "\"never\"", false},
        {"FOCUS_MARKER", "true", false},
    };
    const DeploySettings defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " = " + c.value.substr(0, 60));
        Loaded r = load("{\n  \"" + std::string(c.setting) + "\": " + c.value + "\n}");
        EXPECT_EQ(r.ok, c.good) << r.error;
        if (c.good) {
            EXPECT_TRUE(r.error.empty()) << r.error;
            continue;
        }
        EXPECT_NE(r.error.find(c.setting), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;
        EXPECT_LT(r.error.size(), 300u) << "the value was echoed";
        EXPECT_EQ(r.got.analyticsKey, defaults.analyticsKey);
        EXPECT_EQ(r.got.moreGamesUrl, defaults.moreGamesUrl);
        EXPECT_EQ(r.got.reviewLinkHost, defaults.reviewLinkHost);
        EXPECT_EQ(r.got.shareId, defaults.shareId);
        EXPECT_EQ(r.got.stageScale, defaults.stageScale);
        EXPECT_EQ(r.got.focusMarker, defaults.focusMarker);
        // A gate setting not understood closes the gate; nothing else turns on.
        EXPECT_EQ(r.got.parentalGate, std::string(c.setting) == "PARENTAL_GATE") << r.error;
        EXPECT_EQ(r.got.speakOnFocus, defaults.speakOnFocus);
        // Kiosk mode asked for but not understood stays locked.
        EXPECT_EQ(r.got.kiosk, std::string(c.setting) == "KIOSK") << r.error;
    }
}

// The gate fails closed: a gate setting the game does not understand, or a
// file that is there but does not read as settings, keeps the outward links
// behind the gate; the message says so and echoes nothing read.
TEST(DeploySettings, TheGateFailsClosed) {
    struct Case {
        const char* what;
        std::string text;
        bool gate;
    } const cases[] = {
        {"gate \"ON\"", "{\"PARENTAL_GATE\": \"ON\"}", true},
        {"gate \"yes\"", "{\"PARENTAL_GATE\": \"yes\"}", true},
        {"gate 1", "{\"PARENTAL_GATE\": 1}", true},
        {"gate 0", "{\"PARENTAL_GATE\": 0}", true},
        {"gate null", "{\"PARENTAL_GATE\": null}", true},
        {"gate off, then not understood", "{\"PARENTAL_GATE\": \"off\", \"PARENTAL_GATE\": \"of\"}", true},
        {"gate off, file broken later", "{\"PARENTAL_GATE\": \"off\",\n \"SHARE_ID\": \"1\" x}", true},
        {"gate off, other value bad", "{\"PARENTAL_GATE\": \"off\", \"SHARE_ID\": \"x\"}", false},
        {"unterminated", "{\"SHARE_ID\": \"1\"", true},
        {"trailing comma", "{\"SHARE_ID\": \"1\",}", true},
        {"empty file", "", true},
        {"a list", "[\"PARENTAL_GATE\", \"off\"]", true},
        {"a text", "\"off\"", true},
        {"speak not understood", "{\"SPEAK_ON_FOCUS\": \"ON\"}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded r = load(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.got.parentalGate, c.gate) << r.error;
        EXPECT_FALSE(r.got.speakOnFocus);
        if (c.gate) {
            EXPECT_NE(r.error.find("gate"), std::string::npos) << r.error;
        }
    }
    // A settings file that is there but cannot be read at all.
    auto dir = world::tempDir("settings");
    std::filesystem::create_directory(dir / "deploy.json");
    std::string error;
    DeploySettings unreadable;
    EXPECT_FALSE(DeploySettings::load((dir / "deploy.json").string(), unreadable, &error));
    EXPECT_TRUE(unreadable.parentalGate) << error;
    // None at all: the defaults, the gate off.
    error.clear();
    DeploySettings none;
    EXPECT_TRUE(DeploySettings::load((dir / "none.json").string(), none, &error));
    EXPECT_FALSE(none.parentalGate) << error;
    std::filesystem::remove_all(dir);
}

// A parse error names the setting it stands in or after only when that is
// one of the game's settings: a key pasted where a name goes is not printed.
TEST(DeploySettings, AParseErrorNamesOnlyKnownSettings) {
    const std::string cases[] = {
        "{\"" + kKey + "\": \"on\" x}",
        "{\"" + kKey + "\" \"on\"}",
        "{\"SHARE_ID\": \"1\", \"" + kKey + "\"",
        "{\"" + kKey + "\": {\"a\": [1,}}",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        Loaded r = load(text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("line 1"), std::string::npos) << r.error;
        for (size_t i = 0; i + 4 <= kKey.size(); ++i)
            ASSERT_EQ(r.error.find(kKey.substr(i, 4)), std::string::npos) << r.error;
    }
    EXPECT_NE(load("{\"SHARE_ID\": \"1\" x}").error.find("SHARE_ID"), std::string::npos);
}

// Each switch is off unless a deployment turns it on, in either spelling,
// and one switch never turns on the other.
TEST(DeploySettings, TheSwitchesAreOffByDefaultAndTurnOnEitherWay) {
    const std::pair<std::string, bool DeploySettings::*> switches[] = {{"PARENTAL_GATE", &DeploySettings::parentalGate},
                                                                      {"SPEAK_ON_FOCUS", &DeploySettings::speakOnFocus},
                                                                      {"REMOTE_EVERYWHERE", &DeploySettings::remoteEverywhere}};
    for (const auto& [name, flag] : switches) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DeploySettings().*flag);
        EXPECT_FALSE(load("{}").got.*flag);
        EXPECT_TRUE(load("{\"" + name + "\": \"on\"}").got.*flag);
        EXPECT_TRUE(load("{\"" + name + "\": true}").got.*flag);
        EXPECT_FALSE(load("{\"" + name + "\": \"off\"}").got.*flag);
        EXPECT_FALSE(load("{\"" + name + "\": false}").got.*flag);
        for (const auto& [other, otherFlag] : switches)
            if (other != name) {
                EXPECT_FALSE(load("{\"" + name + "\": \"on\"}").got.*otherFlag);
            }
    }
}

TEST(DeploySettings, WholeFileShapes) {
    // A list and a string are valid JSON but hold no named settings, so they are refused, as is an
    // empty file.
    EXPECT_FALSE(load("[1, 2]").ok);
    EXPECT_FALSE(load("\"text\"").ok);
    EXPECT_FALSE(load("").ok);
    // Deep nesting under an unknown name is ignored, not recursed into.
    Loaded deep = load("{\"OTHER\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"SHARE_ID\": \"42\"}");
    // The setting after the 100000 nested brackets must still be read, so the unknown value has to
    // be passed over to its true end.
    EXPECT_TRUE(deep.ok) << deep.error;
    EXPECT_EQ(deep.got.shareId, "42");
    // The last of a repeated setting counts, as for any JSON object.
    EXPECT_EQ(load("{\"SHARE_ID\": \"1\", \"SHARE_ID\": \"2\"}").got.shareId, "2");
}

// The build's check of the shipped file: what the game would refuse, or a
// file that is missing, stops the build; the shipped file itself passes.
TEST(DeploySettings, TheBuildRefusesAShippedFileTheGameWouldRefuse) {
    auto dir = world::tempDir("settings-check");
    auto check = [&](const std::string* text) {
        auto f = dir / "deploy.json";
        std::filesystem::remove(f);
        if (text) std::ofstream(f, std::ios::binary) << *text;
        return support::runCommand(std::string(NP_BIN_DIR) + "/np_settingscheck '" + f.string() + "' 2>&1");
    };
    const std::string good = "{\"SHARE_ID\": \"42\", \"PARENTAL_GATE\": \"on\"}";
    EXPECT_EQ(check(&good).code, 0) << check(&good).out;
    for (const std::string bad : {"{\"SHARE_ID\": \"42\",}", "", "[]", "{\"PARENTAL_GATE\": \"yes\"}", "{\"SHARE_ID\": 42}"}) {
        SCOPED_TRACE(bad);
        auto r = check(&bad);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find("deploy.json"), std::string::npos) << r.out;
    }
    EXPECT_EQ(check(nullptr).code, 1);
    auto shipped = support::runCommand(std::string(NP_BIN_DIR) + "/np_settingscheck '" + NP_ASSET_DIR + "/deploy.json' 2>&1");
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    std::filesystem::remove_all(dir);
}

} // namespace
