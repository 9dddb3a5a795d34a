/*
 * Plays the quiz test in which the numbers before and after a given middle number are placed in
 * two boxes. Each placement takes two taps, a number button and then an outer box, and a sparkle
 * blocks input until it ends. With both boxes filled, sure_btn brings the verdict and next_btn
 * counts the answer and moves on. The helpers place and next wrap these two sequences with their
 * waits, and the tests check the rows, the inert taps, a pause and the driver's totals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QuizWorld.hpp"

using qw::QuizWorld;

namespace {

const char* kSelectGlow = "glow 0xFF0000 1 8 15 15 1";

// The middle box is filled by the question itself, so its frame is the number whose neighbours are
// wanted.
int middle(QuizWorld& w) { return w.frame("queMc/mc2/num_mc"); }

// Select the button showing n, put it in box i and let the sparkle finish.
void place(QuizWorld& w, int n, int box) {
    // The button has to come first, since a box takes nothing without a selection. The 700 ms
    // outlast the sparkle; without them clickBool would still be false and the next tap would be
    // lost.
    w.run("tap " + w.btnOf(n) + "\ntap queMc/mc" + std::to_string(box) + "\nwait 700");
}

// Needs both outer boxes filled, as submit does nothing otherwise. It serves right and wrong rows
// alike, since next_btn appears after either verdict.
void next(QuizWorld& w) {
    w.run("tap sure_btn");
    w.untilVerdict();
    w.run("tap next_btn");
}

TEST(Test3, EachMiddleIsTheSecondThirdOrFourthNumberOnceAndNeighboursAreRight) {
    for (int range = 1; range <= 4; ++range) {
        QuizWorld w(3, range);
        // The first number of the range: range 1 gives 1, range 2 gives 6 and range 4 gives 16.
        const int lo = 5 * range - 4;
        std::vector<int> middles;
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("range " + std::to_string(range) + ", question " + std::to_string(k));
            ASSERT_TRUE(w.untilListening());
            w.run("expect queMc currentFrame == " + std::to_string(k) + "\nexpect queNum_mc currentFrame == " +
                  std::to_string(k) +
                  "\nexpect queMc/mc1/num_mc visible == false\nexpect queMc/mc3/num_mc visible == false"
                  "\nexpect queMc/mc2/num_mc visible == true\nexpect next_btn visible == false");
            const int m = middle(w);
            middles.push_back(m);
            // Every number of the range is on a button, so both neighbours are.
            std::vector<int> btns;
            for (int i = 1; i <= 5; ++i) btns.push_back(w.frame("btn" + std::to_string(i)));
            std::sort(btns.begin(), btns.end());
            EXPECT_EQ(btns, (std::vector<int>{lo, lo + 1, lo + 2, lo + 3, lo + 4}));
            // The middle is never the first or last number of its range, so both neighbours have a
            // button: in 6 to 10 a middle of 7 takes 6 and 8.
            place(w, m - 1, 1);
            place(w, m + 1, 3);
            EXPECT_TRUE(w.g3().rowRight());
            // Drops the clicks of the placements, leaving only what the submit, the verdict and
            // Next play.
            w.forgetSounds();
            next(w);
            auto s = w.newSounds();
            EXPECT_NE(std::find(s.begin(), s.end(), "getRW"), s.end());
        }
        std::sort(middles.begin(), middles.end());
        // The order of the middles is not fixed, so they are sorted first; equality then means
        // each of the three came up exactly once. For range 2 they are 7, 8 and 9.
        EXPECT_EQ(middles, (std::vector<int>{lo + 1, lo + 2, lo + 3}));
        w.run("ticks 1\nexpect testGame currentFrame == 5");
        EXPECT_EQ(w.driver()->rightArr[2], 3);
        EXPECT_EQ(w.driver()->wrongArr[2], 0);
        EXPECT_EQ(w.driver()->goldArr[2], 30);
    }
}

TEST(Test3, TheSameNumberInBothBoxesIsWrongAndCountedOnceWhenNextIsTapped) {
    QuizWorld w(3, 2);
    ASSERT_TRUE(w.untilListening());
    const int m = middle(w);
    place(w, m - 1, 1);
    // A number can be placed twice, as its button stays usable. With a middle of 7 the row reads
    // 6, 7, 6: the left box is right, but the row as a whole is wrong.
    place(w, m - 1, 3);
    w.forgetSounds();
    w.run("tap sure_btn");
    w.untilVerdict();
    w.run("expect gameRW_mc currentFrame == 2\nexpect gameRW_mc y == 430\nexpect next_btn visible == true");
    auto s = w.newSounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "wrongSound"), s.end());
    EXPECT_EQ(w.g3().wrongNum, 0u); // counted on Next, not on the verdict
    // The extra submit after the verdict must not count the row again, so wrongNum is 1 and not 2.
    w.run("tap sure_btn\ntap next_btn");
    EXPECT_EQ(w.g3().wrongNum, 1u);
    // Next hides at once, and right rows after it add nothing.
    w.run("expect next_btn visible == false");
    ASSERT_TRUE(w.untilListening());
    w.run("expect gameRW_mc y == -80\nexpect gameRW_mc currentFrame == 1");
    const int m2 = middle(w);
    place(w, m2 - 1, 1);
    place(w, m2 + 1, 3);
    next(w);
    EXPECT_EQ(w.g3().wrongNum, 1u);
    ASSERT_TRUE(w.untilListening());
    const int m3 = middle(w);
    // Both neighbours are there but swapped: a middle of 8 gives 9, 8, 7, which is wrong because
    // the order counts.
    place(w, m3 + 1, 1);
    place(w, m3 - 1, 3);
    next(w);
    w.run("ticks 1");
    // Of the three rows only the second was right, which makes one right, two wrong and 10 gold.
    EXPECT_EQ(w.driver()->rightArr[2], 1);
    EXPECT_EQ(w.driver()->wrongArr[2], 2);
    EXPECT_EQ(w.driver()->goldArr[2], 10);
}

TEST(Test3, TheMiddleBoxFilledBoxesAndUnselectedTapsAreInert) {
    QuizWorld w(3);
    ASSERT_TRUE(w.untilListening());
    const int m = middle(w);
    // No button selected: a box takes nothing.
    w.run("tap queMc/mc1\nexpect queMc/mc1/num_mc visible == false\nexpect star_mc currentFrame == 1");
    // The middle box never takes a number.
    w.run("tap " + w.btnOf(m - 1) + "\nexpect " + w.btnOf(m - 1) + " filters == " + kSelectGlow);
    // The tap leaves the middle number and the sparkle untouched, and the selection survives it,
    // so the next tap on mc1 can still place m - 1.
    w.run("tap queMc/mc2\nexpect queMc/mc2/num_mc currentFrame == " + std::to_string(m) +
          "\nexpect star_mc currentFrame == 1");
    EXPECT_TRUE(w.q()->clickBool);
    // A placement sparkles over the box and needs a new selection after.
    w.run("tap queMc/mc1\nexpect star_mc x == 312\nexpect star_mc y == 230\nexpect star_mc playing == true");
    EXPECT_FALSE(w.q()->clickBool);
    w.run("wait 700\nexpect star_mc currentFrame == 1\nexpect " + w.btnOf(m - 1) + " filters == none");
    EXPECT_FALSE(w.g3().clickMc);
    // A filled box cannot be changed.
    w.run("tap " + w.btnOf(m + 1) + "\ntap queMc/mc1\nexpect queMc/mc1/num_mc currentFrame == " + std::to_string(m - 1));
    // Submit with a box still empty does nothing.
    w.run("tap sure_btn\nwait 500\nexpect gameRW_mc y == -80");
    // No button is tapped again here: the selection of m + 1 outlived both the refused box and the
    // refused submit.
    w.run("tap queMc/mc3\nwait 700\nexpect queMc/mc3/num_mc currentFrame == " + std::to_string(m + 1));
    // Both filled: a number button only clicks.
    w.forgetSounds();
    // With no empty box left there is nowhere to put a number, so the button makes its sound but
    // is not selected.
    w.run("tap btn1\nexpect btn1 filters == none");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1"}));
    EXPECT_FALSE(w.g3().clickMc);
    // Clear empties both outer boxes and keeps the middle.
    w.run("tap clear_btn\nexpect queMc/mc1/num_mc visible == false\nexpect queMc/mc3/num_mc visible == false"
          "\nexpect queMc/mc2/num_mc visible == true");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1"}));
    // After the verdict, clear and replay are inert too.
    place(w, m - 1, 1);
    place(w, m + 1, 3);
    w.run("tap sure_btn");
    w.untilVerdict();
    w.forgetSounds();
    w.run("tap clear_btn\ntap word_mc\nexpect queMc/mc1/num_mc visible == true");
    EXPECT_TRUE(w.newSounds().empty());
}

TEST(Test3, APauseDuringTheSparkleFreezesItAndTheResumeFinishesIt) {
    QuizWorld w(3);
    ASSERT_TRUE(w.untilListening());
    const int m = middle(w);
    const std::string b = w.btnOf(m + 1);
    // Four ticks put the sparkle partway through before the pause. The check that its frame is
    // past 1 makes sure that a started sparkle is being frozen, not one at rest.
    w.run("tap " + b + "\ntap queMc/mc3\nticks 4\nbackground");
    const int frozen = w.frame("star_mc");
    EXPECT_GT(frozen, 1);
    // 3000 ms is far longer than the sparkle needs, so the same frame afterwards means that it
    // stood still.
    w.run("wait 3000\nexpect star_mc currentFrame == " + std::to_string(frozen) + "\nexpect star_mc playing == false");
    EXPECT_FALSE(w.q()->clickBool);
    // Taps while paused reach nothing.
    w.run("tap " + w.btnOf(m - 1) + "\nexpect " + w.btnOf(m - 1) + " filters == none");
    // Finishing the sparkle is what clears the selected button's glow and opens input again, so
    // both are checked only after the resumed sparkle is back on frame 1.
    w.run("foreground\nwait 700\nexpect star_mc currentFrame == 1\nexpect " + b + " filters == none");
    EXPECT_TRUE(w.q()->clickBool);
    w.run("tap " + w.btnOf(m - 1) + "\nexpect " + w.btnOf(m - 1) + " filters == " + kSelectGlow);
}

} // namespace
