// The remote's focus speaking the numeral it lands on (SPEAK_ON_FOCUS), in
// the real shell and ball game on the shipped assets, by the remote's keys.
#include <gtest/gtest.h>

#include <regex>

#include "BallWorld.hpp"
#include "classes/DeploySettings.hpp"

namespace {

struct Case {
    const char* what;
    bool on;
    int first; // the range's first number: the buttons show it and the four after
    const char* keys;
    std::vector<std::string> spoken; // the number words started, in order
};

const std::string kGlow = " filters == glow 0x00FF00 1 16 16 8 8";

const Case kCases[] = {
    {"the button landed on", true, 6, "key right\nwait 2000", {"7sound"}},
    {"a teen number is one word", true, 11, "key right\nwait 2500", {"12sound"}},
    {"each move speaks anew", true, 6, "key right\nwait 2000\nkey right\nwait 2000\nkey left\nwait 2000",
     {"7sound", "8sound", "7sound"}},
    {"cut short by the next move", true, 11, "key right\nkey right\nwait 2500", {"12sound", "13sound"}},
    {"cut short by Back", true, 11, "key right\nkey back\nwait 2500", {"12sound"}},
    {"no numeral on the back button", true, 6, "key up\nwait 1500", {}},
    {"Enter moves nothing and the stage speaks for itself", true, 6, "key enter\nwait 3000", {"6sound"}},
    {"off: as before", false, 11, "key right\nwait 2500\nkey right\nkey up\nkey down\nwait 2500", {}},
};

std::vector<std::string> numberWords(const std::vector<std::string>& sounds) {
    static const std::regex word("[0-9]+sound");
    std::vector<std::string> v;
    for (const auto& s : sounds)
        if (std::regex_match(s, word)) v.push_back(s);
    return v;
}

void toInput(world::BallWorld& w) {
    for (int t = 0; t < 300 && !(w.driver().runningStage() && w.driver().runningStage()->_keyBool); ++t) w.run("wait 100");
    ASSERT_TRUE(w.driver().runningStage()->_keyBool);
}

TEST(SpeakOnFocus, TheNumeralLandedOnIsSpokenInTheGamesWords) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        world::BallWorld w;
        w.main->deploySettings().speakOnFocus = c.on;
        w.startBall(c.first);
        toInput(w);
        ASSERT_TRUE(w.run("expect btn1" + kGlow));
        w.newSounds();
        w.run(c.keys);
        EXPECT_EQ(numberWords(w.newSounds()), c.spoken);
    }
}

// The next move stops the number being said: only one ever sounds.
TEST(SpeakOnFocus, TheNextMoveStopsTheNumberBeingSaid) {
    world::BallWorld w;
    w.main->deploySettings().speakOnFocus = true;
    w.startBall(11);
    toInput(w);
    const size_t before = w.audio->playingCount();
    w.run("key right");
    EXPECT_EQ(w.audio->playingCount(), before + 1);
    w.run("key right");
    EXPECT_EQ(w.audio->playingCount(), before + 1) << "the first number still sounds";
}

// A question started by touch while a number is said stops the number.
TEST(SpeakOnFocus, TheGameStartingToSpeakStopsTheNumber) {
    world::BallWorld w;
    w.main->deploySettings().speakOnFocus = true;
    w.startBall(11);
    toInput(w);
    w.newSounds();
    const size_t before = w.audio->playingCount();
    w.run("key right");
    ASSERT_EQ(w.audio->playingCount(), before + 1);
    w.run("tap ballGame/word_mc\nticks 1");
    EXPECT_EQ(w.audio->playingCount(), before + 1) << "twelve still sounds under the question";
    w.run("wait 4000");
    const auto heard = w.newSounds();
    EXPECT_EQ(numberWords(heard), std::vector<std::string>{"12sound"});
    EXPECT_NE(std::find(heard.begin(), heard.end(), "queSound1-2"), heard.end());
}

// The child replays the question by touch, then comes down onto the numbers
// while it plays: nothing is said over it, nor after it on the same landing.
TEST(SpeakOnFocus, SilentWhileTheGameSpeaks) {
    world::BallWorld w;
    w.main->deploySettings().speakOnFocus = true;
    w.startBall(6);
    toInput(w);
    w.run("key up\nexpect getBack_btn" + kGlow);
    w.newSounds();
    w.run("tap ballGame/word_mc\nwait 300\nkey down\nexpect btn1" + kGlow + "\nwait 8000");
    const auto heard = w.newSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "queSound1-1"), heard.end());
    EXPECT_EQ(numberWords(heard), std::vector<std::string>{});
    // Once the question is over the next landing speaks again.
    w.run("key right\nwait 2000");
    EXPECT_EQ(numberWords(w.newSounds()), std::vector<std::string>{"7sound"});
}

} // namespace
