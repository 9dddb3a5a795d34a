/*
 * Plays the quiz's second stage by script, where the child picks the card with the largest or
 * smallest number and submits it. Each question runs the same way: wait until the stage listens,
 * read the numbers off the cards, tap a card and sure_btn, wait for the verdict, then tap
 * next_btn. Taps made before the stage listens are ignored, so the order matters. The stage keeps
 * the current pick and a running count of mistakes, and after the third question the driver holds
 * the totals at index 1. The other tests cover changed picks, replay of the instruction and a
 * pause during the verdict.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "QuizWorld.hpp"

using qw::QuizWorld;

namespace {

// Compared as text with the filters of a picked card; a card that is not picked reads "none".
const char* kPickGlow = "glow 0xFF9900 1 8 15 15 1";

// The cards of the question on show, with their numbers as the child sees
// them (the card's num_mc frame).
std::vector<int> shown(QuizWorld& w, int cards) {
    // The result is in card order, so the number of mc1 is at index 0. The count must fit the
    // question: the first has no mc3.
    std::vector<int> v;
    for (int i = 1; i <= cards; ++i) v.push_back(w.frame("queMc/mc" + std::to_string(i) + "/num_mc"));
    return v;
}

// Turns a number back into a card's path: with {5, 3} on show, 3 gives queMc/mc2. A number that is
// not on show would give the path one past the last card, so callers pass only numbers taken from
// the cards.
std::string cardWith(QuizWorld& w, int cards, int n) {
    auto v = shown(w, cards);
    auto it = std::find(v.begin(), v.end(), n);
    return "queMc/mc" + std::to_string(it - v.begin() + 1);
}

TEST(Test2, ThreeQuestionsAskLargestSmallestLargestOfDistinctNumbers) {
    struct Ask {
        int cards;
        const char* cue;
        bool largest;
    } asks[] = {{2, "testGameSound2-1", true}, {3, "testGameSound2-2", false}, {3, "testGameSound2-1", true}};
    for (int range : {1, 3}) {
        QuizWorld w(2, range);
        // Each range covers five numbers: range 1 is 1 to 5 and range 3 is 11 to 15.
        const int lo = range == 1 ? 1 : 11;
        for (int k = 0; k < 3; ++k) {
            const Ask& a = asks[k];
            SCOPED_TRACE("range " + std::to_string(range) + ", question " + std::to_string(k + 1));
            auto cues = w.newSounds();
            EXPECT_NE(std::find(cues.begin(), cues.end(), a.cue), cues.end());
            w.run("expect queMc currentFrame == " + std::to_string(k + 1) +
                  "\nexpect queNum_mc currentFrame == " + std::to_string(k + 1) +
                  "\nexpect queMc/mc3 exists == " + (a.cards == 3 ? "true" : "false") +
                  "\nexpect next_btn visible == false\nexpect gameRW_mc y == -80\nexpect gameRW_mc currentFrame == 1");
            ASSERT_TRUE(w.untilListening());
            auto v = shown(w, a.cards);
            // A set drops repeats, so {3, 5, 3} would leave two numbers against three cards and
            // fail.
            EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), v.size()) << "a number shown twice";
            for (int n : v) EXPECT_TRUE(n >= lo && n < lo + 5) << n;
            for (int i = 1; i <= a.cards; ++i) {
                auto& c = w.mc("queMc/mc" + std::to_string(i));
                // The number stored on the card must be the one drawn on it, or the child would be
                // judged on a number not seen.
                EXPECT_EQ(c.field("getNum"), v[size_t(i - 1)]);
                EXPECT_TRUE(c.currentFrame() >= 1 && c.currentFrame() <= 12);
                EXPECT_TRUE(c.buttonMode);
            }
            // Worked out from the pictures and only then compared with winNum, so a wrong winNum
            // cannot confirm itself. For {12, 15, 11} the largest is 15 and the smallest 11.
            const int want = a.largest ? *std::max_element(v.begin(), v.end()) : *std::min_element(v.begin(), v.end());
            EXPECT_EQ(w.g2().winNum, want);
            w.run("tap " + cardWith(w, a.cards, want) + "\ntap sure_btn");
            w.untilVerdict();
            w.run("expect gameRW_mc currentFrame == 1\nexpect gameRW_mc y == 430\nexpect next_btn visible == true"
                  "\nexpect next_btn/star_mc playing == true");
            auto s = w.newSounds();
            EXPECT_NE(std::find(s.begin(), s.end(), "getRW"), s.end());
            w.run("tap next_btn");
        }
        // The driver needs one more tick after the last Next to drop this stage and bring in the
        // third.
        w.run("ticks 1\nexpect testGame currentFrame == 4");
        EXPECT_EQ(w.driver()->rightArr[1], 3);
        EXPECT_EQ(w.driver()->wrongArr[1], 0);
        // Three right answers pay 30, ten for each.
        EXPECT_EQ(w.driver()->goldArr[1], 30);
        EXPECT_FALSE(w.driver()->quiz(2));
        EXPECT_TRUE(w.driver()->quiz(3));
    }
}

TEST(Test2, OnlyThePickAtSubmitCountsAndSubmitWithoutAPickDoesNothing) {
    QuizWorld w(2);
    ASSERT_TRUE(w.untilListening());
    w.forgetSounds();
    // With no pick, submit makes no sound, starts no verdict and counts no mistake.
    w.run("tap sure_btn\nwait 500\nexpect gameRW_mc y == -80\nexpect next_btn visible == false");
    EXPECT_TRUE(w.newSounds().empty());
    auto v = shown(w, 2);
    const int big = std::max(v[0], v[1]), small = std::min(v[0], v[1]);
    const std::string wrong = cardWith(w, 2, small), right = cardWith(w, 2, big);
    w.run("tap " + wrong + "\nexpect " + wrong + " filters == " + kPickGlow);
    // A second pick replaces the first: the glow moves over and the earlier card goes back to
    // none.
    w.run("tap " + right + "\nexpect " + right + " filters == " + kPickGlow + "\nexpect " + wrong + " filters == none");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1", "clickSound1"}));
    w.run("tap sure_btn");
    // Submit drops the pick at once, though the card keeps its glow until Next.
    EXPECT_FALSE(w.g2().clickMc);
    EXPECT_FALSE(w.q()->clickBool); // the verdict is sliding
    w.untilVerdict();
    w.run("expect gameRW_mc currentFrame == 1");
    EXPECT_EQ(w.g2().wrongNum, 0u);
    // After the verdict only Next acts: picks, replay and submit are inert.
    w.forgetSounds();
    w.run("tap " + wrong + "\ntap word_mc\ntap sure_btn\nexpect " + wrong + " filters == none\nexpect " + right +
          " filters == " + kPickGlow);
    EXPECT_TRUE(w.newSounds().empty());
    EXPECT_EQ(w.g2().wrongNum, 0u);
    w.run("tap next_btn\nexpect queMc currentFrame == 2\nexpect " + right + " filters == none\nexpect gameRW_mc y == -80");
}

TEST(Test2, AllWrongPaysNothingAndTheDriverRecordsThreeWrong) {
    QuizWorld w(2, 2);
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(w.untilListening());
        const int cards = k == 1 ? 2 : 3;
        auto v = shown(w, cards);
        const int want = w.g2().winNum;
        // The search cannot come up empty: the numbers are distinct, so at least one card differs
        // from winNum.
        const int other = *std::find_if(v.begin(), v.end(), [&](int n) { return n != want; });
        w.forgetSounds();
        w.run("tap " + cardWith(w, cards, other) + "\ntap sure_btn");
        w.untilVerdict();
        w.run("expect gameRW_mc currentFrame == 2\nexpect next_btn visible == true");
        auto s = w.newSounds();
        EXPECT_NE(std::find(s.begin(), s.end(), "wrongSound"), s.end());
        // The count carries over from question to question, reaching 3 at the last one.
        EXPECT_EQ(w.g2().wrongNum, unsigned(k));
        w.run("tap next_btn");
    }
    w.run("ticks 1");
    EXPECT_EQ(w.driver()->rightArr[1], 0);
    EXPECT_EQ(w.driver()->wrongArr[1], 3);
    EXPECT_EQ(w.driver()->goldArr[1], 0);
}

TEST(Test2, TapsDuringTheInstructionDoNothingAndReplaySpeaksAgain) {
    QuizWorld w(2);
    // The instruction is still being spoken here, so neither the card nor submit reacts.
    w.run("wait 300\ntap queMc/mc1\ntap sure_btn\nexpect queMc/mc1 filters == none");
    EXPECT_FALSE(w.g2().clickMc);
    ASSERT_TRUE(w.untilListening());
    w.forgetSounds();
    w.run("tap word_mc");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"testGameSound2-1"}));
    // Replaying the instruction turns listening off again, so the same card is ignored now and
    // glows only after the next wait.
    EXPECT_FALSE(w.q()->clickBool);
    w.run("tap queMc/mc1\nexpect queMc/mc1 filters == none");
    ASSERT_TRUE(w.untilListening());
    w.run("tap queMc/mc1\nexpect queMc/mc1 filters == " + std::string(kPickGlow));
}

} // namespace

namespace {

TEST(Test2, APauseDuringTheVerdictSlideHoldsItAndListensOnlyAfterNextShows) {
    QuizWorld w(2);
    ASSERT_TRUE(w.untilListening());
    // Which card is right does not matter, since only the slide is examined. The app goes to the
    // background while the verdict is still on its way.
    w.run("tap queMc/mc1\ntap sure_btn\nwait 500\nbackground");
    const double y = w.mc("gameRW_mc").y;
    w.run("wait 4000\nexpect next_btn visible == false");
    // An exact match is meant: a slide that moved at all in the background would change y.
    EXPECT_EQ(w.mc("gameRW_mc").y, y);
    EXPECT_FALSE(w.q()->clickBool);
    // Coming back does not reopen the question. The other card stays inert until the rest of the
    // slide has run and Next is showing.
    w.run("foreground\ntap queMc/mc2\nexpect queMc/mc2 filters == none\nexpect next_btn visible == false");
    w.run("wait 1600\nexpect gameRW_mc y == 430\nexpect next_btn visible == true");
    EXPECT_TRUE(w.q()->clickBool);
    w.run("tap next_btn\nexpect queMc currentFrame == 2");
}

} // namespace
