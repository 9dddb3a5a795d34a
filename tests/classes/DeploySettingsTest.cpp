/*
 * Checks how deployment settings are read from JSON: which values are accepted, what stays at its
 * default and what an error message may say. Each test hands its text to load(), which writes it
 * to a temporary file, reads it over fresh defaults and returns the outcome as a Loaded. The
 * settings live in one object shared by the whole process, so load() saves that object first and
 * puts it back at the end. The tests therefore look at the returned copy and not at the shared
 * object, and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/StaticMassageMain.hpp"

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
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before it is read.
    std::ofstream(f, std::ios::binary) << text;
    const DeploySettings saved = DeploySettings::get();
    // Starts from defaults, so a value left from before cannot pass for one that was read from the
    // text. The copy above must be taken first.
    DeploySettings::get() = DeploySettings();
    Loaded r;
    r.ok = DeploySettings::load(f.string(), &r.error);
    r.got = DeploySettings::get();
    DeploySettings::get() = saved;
    // This static is separate from the settings object, so the assignment above does not restore
    // it.
    classes::StaticMassageMain::SHARE_ID = saved.shareId;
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
    // Long enough that a slow form check would show in the running time and an echoed value in the
    // length of the message.
    const std::string huge(50 * 1024, 'a');
    // The two malformed string keys each break one rule: the first keeps the length of 20 but ends
    // in a lower-case letter, the second is one character too long. Among the URLs, the accepted
    // ones end in #android, and one case differs mainly by lacking it.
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
        // Compares all the settings with their defaults, not just the one under test, so a refused
        // value cannot end up in another field.
        EXPECT_EQ(r.got.analyticsKey, defaults.analyticsKey);
        EXPECT_EQ(r.got.moreGamesUrl, defaults.moreGamesUrl);
        EXPECT_EQ(r.got.reviewLinkHost, defaults.reviewLinkHost);
        EXPECT_EQ(r.got.shareId, defaults.shareId);
        EXPECT_EQ(r.got.stageScale, defaults.stageScale);
        EXPECT_EQ(r.got.parentalGate, defaults.parentalGate);
        EXPECT_EQ(r.got.speakOnFocus, defaults.speakOnFocus);
    }
}

// Each switch is off unless a deployment turns it on, in either spelling,
// and one switch never turns on the other.
TEST(DeploySettings, TheSwitchesAreOffByDefaultAndTurnOnEitherWay) {
    // Pointers to members let one loop test both switches: .*flag reads whichever field the row
    // names.
    const std::pair<std::string, bool DeploySettings::*> switches[] = {{"PARENTAL_GATE", &DeploySettings::parentalGate},
                                                                      {"SPEAK_ON_FOCUS", &DeploySettings::speakOnFocus}};
    for (const auto& [name, flag] : switches) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DeploySettings().*flag);
        EXPECT_FALSE(load("{}").got.*flag);
        EXPECT_TRUE(load("{\"" + name + "\": \"on\"}").got.*flag);
        EXPECT_TRUE(load("{\"" + name + "\": true}").got.*flag);
        EXPECT_FALSE(load("{\"" + name + "\": \"off\"}").got.*flag);
        // Spelling is exact: "ON" in capitals leaves the switch off.
        EXPECT_FALSE(load("{\"" + name + "\": \"ON\"}").got.*flag);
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

} // namespace
