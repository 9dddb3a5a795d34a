/*
 * Plays the first quiz through simulated taps, waits and pauses, then checks both the screen and
 * the quiz's own counters. A fixture starts a run and, unless told otherwise, waits until the
 * cards listen; the tests then join cards by looking up partners in ansArr, so they hold for
 * whatever order the lower row was dealt in. Later steps depend on earlier ones: five connections
 * come before a submit counts, the marks drop before Next shows, and Next hands the result to the
 * driver, which drops the quiz on the following tick.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "runtime/Shape.hpp"

using classes::testGame::Game;
using tgw::Plan;
using tgw::TestWorld;

namespace {

Plan real() {
    Plan p;
    p.realTest1 = true;
    return p;
}

// Test 1 on range n, listening after the countdown and the instruction.
struct Test1 {
    TestWorld w{tgw::quizzes(real())};
    // With toListening false the constructor returns while the countdown still runs, for tests
    // about the countdown itself. Otherwise 2600 ms carries it past the countdown, where the
    // instruction must have sounded, and 4000 ms more outlasts the instruction; taps on cards
    // before that are ignored.
    explicit Test1(int range = 1, bool toListening = true) {
        w.enter();
        w.run("tap start_btn" + std::to_string(range));
        if (toListening) w.run("wait 2600\nexpect-sound testGameSound1\nwait 4000");
    }
    Game& game() { return dynamic_cast<Game&>(*w.driver()->quiz(1)); }
    // Card names count from 1, ansArr from 0. With ansArr {3,1,5,2,4}, the partner of up_mc1 is
    // down_mc3, while downNotFor(2) reads ansArr[2] and gives down_mc5, the partner of upper card
    // 3. For k = 5 the remainder wraps to index 0, so the result still differs from the right
    // partner.
    std::string up(int k) { return "queMc/up_mc" + std::to_string(k); }
    // The lower card carrying upper card k's number.
    std::string downFor(int k) { return "queMc/down_mc" + std::to_string(game().ansArr[size_t(k - 1)]); }
    // Some lower card carrying another number.
    std::string downNotFor(int k) { return "queMc/down_mc" + std::to_string(game().ansArr[size_t(k % 5)]); }
    // The line layer may not exist yet, which counts as no lines.
    size_t lines() { return game().addMc ? game().addMc->numChildren() : 0; }
};

TEST(TestGameTest1, CardsShowTheRangeAboveAndTheSameNumbersAsGroupsBelow) {
    Test1 t(3);
    auto& g = t.game();
    for (int k = 1; k <= 5; ++k) {
        // Range 3 covers 11 to 15, so upper card 1 shows frame 11. The group picture of the same
        // number sits 20 frames later, at 31.
        t.w.run("expect " + t.up(k) + "/num_mc currentFrame == " + std::to_string(10 + k));
        t.w.run("expect " + t.downFor(k) + "/num_mc currentFrame == " + std::to_string(30 + k));
        for (const std::string& c : {t.up(k), t.downFor(k)}) {
            auto* card = dynamic_cast<rt::MovieClip*>(t.w.sr->find(c).get());
            EXPECT_GE(card->currentFrame(), 1);
            EXPECT_LE(card->currentFrame(), 5);
            EXPECT_TRUE(card->buttonMode);
        }
    }
    // Sorts a copy, since downFor() needs the dealt order. The sorted values prove that each lower
    // card is the partner of exactly one upper card.
    std::vector<int> a = g.ansArr;
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5}));
    t.w.run("expect next_btn visible == false\nexpect backwards_mc currentFrame == 1");
}

TEST(TestGameTest1, ConnectionsInEitherOrderDrawLinesAndTheCardsGoQuiet) {
    Test1 t;
    auto& g = t.game();
    // Upper first, lower second.
    t.w.run("tap " + t.up(1) + "\nexpect " + t.up(1) + " filters == glow 0xFF9900 1 8 8 8 1\nexpect-sound clickSound1");
    t.w.run("tap " + t.downFor(1));
    EXPECT_EQ(g.score, 1u);
    EXPECT_EQ(g.wrongNum, 0u);
    ASSERT_EQ(t.lines(), 1u);
    // The line runs from under the upper card to over the lower one, in the layer's coordinates.
    auto* line = dynamic_cast<rt::Shape*>(g.addMc->childAt(0).get());
    ASSERT_TRUE(line);
    auto u = t.w.sr->find(t.up(1)), d = t.w.sr->find(t.downFor(1));
    // A card's x and y are in its parent's space, so the point goes through the parent to global
    // and then into the layer. The 50 is the distance from the card's centre line to the end of
    // the connection.
    rt::Point a = g.addMc->globalToLocal(u->parent()->localToGlobal({u->x, u->y + 50}));
    rt::Point b = g.addMc->globalToLocal(d->parent()->localToGlobal({d->x, d->y - 50}));
    EXPECT_EQ(line->lines()[0].x1, a.x);
    EXPECT_EQ(line->lines()[0].y1, a.y);
    EXPECT_EQ(line->lines()[0].x2, b.x);
    EXPECT_EQ(line->lines()[0].y2, b.y);
    EXPECT_EQ(line->lines()[0].thickness, 8);
    EXPECT_EQ(line->lines()[0].color, 0xFF7E24u);
    t.w.run("expect " + t.up(1) + " filters == none\nexpect " + t.up(1) + " mouseEnabled == false");
    // A connected card ignores further taps.
    t.w.tapOver(t.downFor(1));
    EXPECT_EQ(g.score, 1u);
    // No lower card is left selected either, so the ignored tap cannot become half of a later
    // connection.
    EXPECT_FALSE(g.downMc);
    // Lower first, upper second, and wrong.
    t.w.run("tap " + t.downNotFor(2) + "\ntap " + t.up(2));
    // score counts connections, right or wrong; wrongNum counts the wrong ones among them.
    EXPECT_EQ(g.score, 2u);
    EXPECT_EQ(g.wrongNum, 1u);
    // The entry is the lower card's position, not the upper card's. That is what later decides
    // which mark shows as wrong.
    EXPECT_EQ(g.wrongArr, (std::vector<int>{g.ansArr[2 % 5]}));
    EXPECT_EQ(t.lines(), 2u);
    // The line layer never takes a tap.
    EXPECT_FALSE(g.addMc->mouseEnabled);
    EXPECT_FALSE(g.addMc->mouseChildren);
}

TEST(TestGameTest1, ASecondTapInOneRowMovesTheSelection) {
    Test1 t;
    auto& g = t.game();
    t.w.run("tap " + t.up(1) + "\ntap " + t.up(3));
    t.w.run("expect " + t.up(1) + " filters == none\nexpect " + t.up(3) + " filters == glow 0xFF9900 1 8 8 8 1");
    t.w.run("tap " + t.downFor(3));
    EXPECT_EQ(g.score, 1u);
    EXPECT_EQ(g.wrongNum, 0u);
    // The card that lost the selection stays free to be joined later.
    t.w.run("expect " + t.up(1) + " mouseEnabled == true\nexpect " + t.up(3) + " mouseEnabled == false");
    // The same in the lower row.
    t.w.run("tap " + t.downFor(2) + "\ntap " + t.downFor(4) + "\ntap " + t.up(4));
    EXPECT_EQ(g.score, 2u);
    EXPECT_EQ(g.wrongNum, 0u);
}

TEST(TestGameTest1, SubmitNeedsFiveConnectionsAndMarksTheWrongLowerCards) {
    Test1 t;
    auto& g = t.game();
    // Upper 1 to the card of 2 and upper 2 to the card of 1: two wrong.
    t.w.run("tap " + t.up(1) + "\ntap " + t.downFor(2) + "\ntap " + t.up(2) + "\ntap " + t.downFor(1));
    // Stops at four connections, so the first submit below must leave the marks above the screen
    // and Next hidden.
    for (int k = 3; k <= 4; ++k) t.w.run("tap " + t.up(k) + "\ntap " + t.downFor(k));
    t.w.run("tap sure_btn\nwait 3000\nexpect gameRW_mc1 y == -60\nexpect next_btn visible == false");
    t.w.run("tap " + t.up(5) + "\ntap " + t.downFor(5));
    EXPECT_EQ(g.score, 5u);
    EXPECT_EQ(g.wrongNum, 2u);
    t.w.run("tap sure_btn\nexpect-sound getRW\nwait 600\nexpect gameRW_mc1 y == 520");
    for (int k = 1; k <= 5; ++k) {
        // Marks belong to lower positions. With ansArr {3,1,5,2,4}, swapping the partners of upper
        // 1 and 2 makes marks 3 and 1 show frame 2, and the others frame 1.
        bool wrong = k == g.ansArr[0] || k == g.ansArr[1];
        t.w.run("expect gameRW_mc" + std::to_string(k) + " currentFrame == " + (wrong ? "2" : "1"));
    }
    // While the marks drop nothing answers.
    t.w.run("tap clear_btn\ntap word_mc");
    EXPECT_EQ(g.score, 5u);
    t.w.run("wait 2000\nexpect gameRW_mc5 y == 520\nexpect next_btn visible == true\nexpect next_btn/star_mc playing == true");
    // After the verdict only Next acts.
    t.w.run("tap clear_btn\ntap sure_btn");
    EXPECT_EQ(g.score, 5u);
    // Two wrong leave three right, paid 12; five right pay 20, so each right card is worth 4.
    EXPECT_EQ(g.onGetGold(), 12);
    t.w.run("tap next_btn\nexpect-sound clickSound2\nexpect clicksound currentFrame == 2\nexpect clicksound playing == true");
    EXPECT_EQ(t.w.driver()->rightArr[0], 3);
    EXPECT_EQ(t.w.driver()->wrongArr[0], 2);
    EXPECT_EQ(t.w.driver()->goldArr[0], 12);
    // The driver moves on within the tap, but the quiz lives until the next tick. From that tick
    // on, g refers to a destroyed object and must not be used.
    EXPECT_EQ(t.w.driver()->gameContent, 2u);
    t.w.run("ticks 1\nexpect testGame currentFrame == 3");
    EXPECT_FALSE(t.w.driver()->quiz(1));
}

TEST(TestGameTest1, AllRightPays20AndClearStartsOver) {
    Test1 t;
    auto& g = t.game();
    // Three connections, one wrong, then clear.
    t.w.run("tap " + t.up(1) + "\ntap " + t.downFor(4));
    t.w.run("tap " + t.up(2) + "\ntap " + t.downFor(2) + "\ntap " + t.up(3) + "\ntap " + t.downFor(3));
    EXPECT_EQ(g.wrongNum, 1u);
    t.w.run("tap clear_btn\nexpect-sound clickSound1");
    EXPECT_EQ(g.score, 0u);
    EXPECT_EQ(g.wrongNum, 0u);
    EXPECT_TRUE(g.wrongArr.empty());
    EXPECT_EQ(t.lines(), 0u);
    // Covers the joined cards, which had stopped taking taps, as well as the untouched ones.
    for (int k = 1; k <= 5; ++k) t.w.run("expect " + t.up(k) + " mouseEnabled == true\nexpect " + t.downFor(k) + " mouseEnabled == true");
    for (int k = 1; k <= 5; ++k) t.w.run("tap " + t.downFor(k) + "\ntap " + t.up(k));
    EXPECT_EQ(t.lines(), 5u);
    t.w.run("tap sure_btn\nwait 2600");
    for (int k = 1; k <= 5; ++k) t.w.run("expect gameRW_mc" + std::to_string(k) + " currentFrame == 1");
    EXPECT_EQ(g.onGetGold(), 20);
    t.w.run("tap next_btn");
    EXPECT_EQ(t.w.driver()->rightArr[0], 5);
    EXPECT_EQ(t.w.driver()->goldArr[0], 20);
}

TEST(TestGameTest1, TheClockStartsWhenTheCountdownEndsAndWaitsThroughABackground) {
    Test1 t(1, false);
    t.w.run("wait 1000\nbackground");
    auto* count = dynamic_cast<rt::MovieClip*>(t.w.sr->find("backwards_mc").get());
    int frozen = count->currentFrame();
    // Shows that the countdown had begun, so an unchanged frame later means it was held rather
    // than not started.
    EXPECT_GT(frozen, 1);
    t.w.run("wait 10000");
    EXPECT_EQ(count->currentFrame(), frozen);
    EXPECT_FALSE(t.w.driver()->toGameTime); // no clock yet
    t.w.run("foreground\nwait 1000");
    // The countdown has now run 2000 ms in all, because the 10000 ms in the background do not
    // count. The next 700 ms bring it to its end.
    EXPECT_FALSE(t.w.driver()->toGameTime);
    t.w.run("wait 700\nexpect backwards_mc currentFrame == 1\nexpect-sound testGameSound1");
    ASSERT_TRUE(t.w.driver()->toGameTime);
    t.w.run("wait 3010");
    // The extra 10 ms in the wait put the check just past the third second, away from the
    // boundary.
    EXPECT_EQ(t.w.driver()->toGameTime->allTimes, 3);
    t.w.run("expect time_mc/time_txt text == 0:00:03");
    // Cards wait for the end of the instruction.
    t.w.run("tap " + t.up(1));
    EXPECT_FALSE(t.game().clickMc);
    t.w.run("wait 1000\ntap " + t.up(1));
    EXPECT_TRUE(t.game().clickMc);
}

TEST(TestGameTest1, APauseWhileTheMarksDropWakesNothingBeforeNext) {
    Test1 t;
    for (int k = 1; k <= 5; ++k) t.w.run("tap " + t.up(k) + "\ntap " + t.downFor(k));
    t.w.run("tap sure_btn\nwait 500\nbackground");
    // Read after the pause has begun, so any later movement would show as a difference.
    double y5 = t.w.sr->find("gameRW_mc5")->y;
    t.w.run("wait 4000");
    EXPECT_EQ(t.w.sr->find("gameRW_mc5")->y, y5); // the slide is held
    t.w.run("foreground\ntap word_mc\ntap clear_btn");
    // Coming back to the foreground must not make the quiz listen again: a working clear button
    // would have reset the score to 0.
    EXPECT_EQ(t.game().score, 5u);
    t.w.run("expect next_btn visible == false\nwait 2200\nexpect next_btn visible == true\nexpect gameRW_mc5 y == 520");
    // The menu holds the instruction's replay where it was.
    t.w.run("tap testGame/menu_btn\nwait 1000\ntap minu/back_btn\ntap next_btn\nticks 1\nexpect testGame currentFrame == 3");
}

TEST(TestGameTest1, ReplayingTheInstructionSilencesTheCardsUntilItEnds) {
    Test1 t;
    t.w.run("tap word_mc\nexpect-sound testGameSound1\ntap " + t.up(1));
    EXPECT_FALSE(t.game().clickMc);
    EXPECT_FALSE(t.game().clickBool);
    // A pause during the replay holds it; the resumed line ends and listening comes back.
    t.w.run("wait 1000\ntap testGame/menu_btn\nwait 8000\ntap minu/back_btn\nwait 1000");
    // The replay has run about 2000 ms, not counting the 8000 ms under the menu. Had the menu not
    // held it, it would have ended by now and clickBool would be true.
    EXPECT_FALSE(t.game().clickBool);
    t.w.run("wait 2000\ntap " + t.up(1));
    EXPECT_TRUE(t.game().clickMc);
}

} // namespace
