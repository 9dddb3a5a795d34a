// Ball stage 4 on the real screen: the numbers before and after.
#include "classes/ballGame/Game4.hpp"

#include <set>

#include "BallStageFixture.hpp"

namespace {

using ballfx::praiseAsWord;
using classes::ballGame::Game4;

// Holds the world, host and stage, with helpers that find buttons by the number they show instead
// of by position. g is declared last and so is destroyed first.
class Stage4 : public ::testing::Test {
protected:
    ballfx::World w{ballfx::cooked(), "ballGame", 4};
    ballfx::Host host;
    std::unique_ptr<Game4> g;

    // Returns with input on and the sound log empty, so a test sees only the results of its own
    // taps. A failed ASSERT leaves this function but not the test that called it.
    void start(std::vector<int> range = {1, 2, 3, 4, 5}) {
        host.numbers = range;
        g = std::make_unique<Game4>(host);
        host.stage = g.get();
        g->onStartGame(w.screen);
        ASSERT_TRUE(w.untilInput(*g));
        w.sounds();
    }
    std::string mc(int i) const { return "queMc/mc" + std::to_string(i); }
    // Returns the clip rather than its number, because the tests also look at visibility and
    // filters. The frame holds the number even while the numeral is hidden, which is how a test
    // learns the answers.
    rt::MovieClip* num(int i) const { return w.clip(mc(i) + "/num_mc"); }
    std::string button(int n) const {
        for (int b = 1; b <= 5; ++b)
            if (w.clip("btn" + std::to_string(b))->currentFrame() == n) return "btn" + std::to_string(b);
        return "";
    }
    std::string heard() { return praiseAsWord(w.spoken()); }
    // Waits after the tap because input is off while the chosen number is spoken; a ball tapped
    // straight away would not be answered.
    void choose(int n) {
        w.tap(button(n));
        w.quiet();
    }
    bool glowing(const std::string& b) const { return !w.clip(b + "/back_mc")->filters().empty(); }
};

// Five numbers in a row hold three runs of three: from 6 to 10 these are 6-7-8, 7-8-9 and 8-9-10.
// Three questions must therefore use each start once, and a repeat would leave the set short.
TEST_F(Stage4, ThreeQuestionsUseEachRunOfThreeNumbersOnce) {
    start({6, 7, 8, 9, 10});
    std::set<int> firsts;
    for (int q = 1; q <= 3; ++q) {
        ASSERT_TRUE(w.untilInput(*g));
        const int a = num(1)->currentFrame(), b = num(2)->currentFrame(), c = num(3)->currentFrame();
        EXPECT_EQ(b, a + 1);
        EXPECT_EQ(c, a + 2);
        // The middle numeral is given; the two outer ones are what the child has to fill in.
        EXPECT_FALSE(num(1)->visible);
        EXPECT_TRUE(num(2)->visible);
        EXPECT_FALSE(num(3)->visible);
        firsts.insert(a);
        // Collected in a set because the order on the buttons does not matter here. Five distinct
        // values also show that no number appears twice.
        std::set<int> onButtons;
        for (int k = 1; k <= 5; ++k) onButtons.insert(w.clip("btn" + std::to_string(k))->currentFrame());
        EXPECT_EQ(onButtons, (std::set<int>{6, 7, 8, 9, 10}));
        // a and c were read before any tap. Filling ball 3 completes the question, and after that
        // the clips belong to the next one.
        choose(a);
        w.tap(mc(1));
        w.quiet();
        choose(c);
        w.tap(mc(3));
        w.quiet();
    }
    EXPECT_EQ(firsts, (std::set<int>{6, 7, 8}));
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{4, 4, 4}));
}

TEST_F(Stage4, ABallTakesANumberOnlyWhenOneIsChosenAndItsNumeralIsHidden) {
    start();
    const int a = num(1)->currentFrame(), c = num(3)->currentFrame();
    w.tap(mc(1)); // nothing chosen
    EXPECT_EQ(heard(), "");
    EXPECT_FALSE(num(1)->visible);
    // With c still chosen, the tap on the middle ball below must be ignored, not counted as wrong:
    // its numeral is already on show.
    w.tap(button(c));
    EXPECT_TRUE(glowing(button(c)));
    EXPECT_FALSE(g->_keyBool) << "input waits while the number is spoken";
    w.quiet();
    EXPECT_EQ(heard(), std::to_string(c) + "sound");
    w.tap(mc(2)); // the middle one shows already
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(g->wrongNum, 0u);
    // The buttons never run out: choose again, then fill the first ball.
    choose(a);
    EXPECT_FALSE(glowing(button(c)));
    EXPECT_TRUE(glowing(button(a)));
    // Removes the spoken number of the choice, so that the praise stands alone in the next check.
    w.sounds();
    w.tap(mc(1));
    EXPECT_TRUE(num(1)->visible);
    w.quiet();
    EXPECT_EQ(heard(), "praise");
    EXPECT_FALSE(glowing(button(a))) << "the choice is dropped";
    w.tap(mc(3)); // nothing chosen now
    EXPECT_FALSE(num(3)->visible);
    EXPECT_EQ(g->wrongNum, 0u);
}

TEST_F(Stage4, OneWrongTryCostsAGoldPieceAndAnotherTry) {
    start();
    const int a = num(1)->currentFrame(), c = num(3)->currentFrame();
    choose(c);
    // c belongs on the third ball, so this is a wrong try although the number is part of the run.
    w.tap(mc(1)); // 4 on the first ball of 2, 3, 4
    w.quiet();
    EXPECT_EQ(heard(), std::to_string(c) + "sound wrongSound3");
    EXPECT_EQ(g->wrongNum, 1u);
    EXPECT_FALSE(glowing(button(c)));
    EXPECT_FALSE(num(1)->visible);
    choose(a);
    w.tap(mc(1));
    w.quiet();
    choose(c);
    w.tap(mc(3));
    w.quiet();
    // Both balls share one tally: a single wrong try on the first gives one entry of 3 gold and 2
    // tries for the whole question.
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{3}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{2}));
}

TEST_F(Stage4, TheThirdWrongTryShowsAllThreeNumeralsInRedUntilTheNextQuestion) {
    start();
    const int c = num(3)->currentFrame();
    for (int t = 0; t < 3; ++t) {
        // The number must be chosen again each round, because a wrong try drops the choice.
        // Without it the ball tap would do nothing and wrongNum would stay at 1.
        choose(c);
        w.tap(mc(1));
        w.quiet();
    }
    const std::string n = std::to_string(c) + "sound";
    EXPECT_EQ(heard(), n + " wrongSound3 " + n + " wrongSound3 " + n + " doSound2 doSound4-2");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(num(i)->visible);
        // ASSERT, not EXPECT: the next line indexes the first filter, which must exist.
        ASSERT_EQ(num(i)->filters().size(), 1u);
        EXPECT_EQ(num(i)->filters()[0].color, 0xFF0000u);
    }
    for (int b = 1; b <= 5; ++b) EXPECT_FALSE(glowing("btn" + std::to_string(b)));
    EXPECT_TRUE(w.at("next_btn")->visible);
    w.tap(mc(1));
    EXPECT_EQ(g->wrongNum, 3u) << "nothing more to answer";
    w.tap("next_btn");
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{1}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{4}));
    // Moving on shows the second question, clears the red from all three numerals and hides the
    // first one again.
    EXPECT_EQ(w.clip("queMc")->currentFrame(), 2);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(num(i)->filters().empty());
    EXPECT_FALSE(num(1)->visible);
}

TEST_F(Stage4, TheStarLandsOnTheFilledBallWhereverTheQuestionAreaStands) {
    // The question area is shifted and enlarged before the stage starts. A star placed with the
    // ball's local coordinates would now miss it, while one converted through the stage still
    // lands on its centre.
    auto* que = w.clip("queMc");
    que->x = -60;
    que->y = 25;
    que->scaleX = que->scaleY = 1.1;
    start();
    choose(num(3)->currentFrame());
    const rt::Rect ball = w.at(mc(3))->stageBounds(); // before its tick badge widens it
    w.tap(mc(3));
    // Both positions are in stage coordinates: the star's own origin against the centre of the
    // ball's bounds, with one unit allowed for rounding. It is read right after the tap, before
    // any sound has run.
    const rt::Point star = w.at("star_mc")->localToGlobal({0, 0});
    EXPECT_NEAR(star.x, ball.x + ball.w / 2, 1);
    EXPECT_NEAR(star.y, ball.y + ball.h / 2, 1);
    EXPECT_EQ(w.clip("star_mc")->currentFrame(), 2);
}

} // namespace
