/*
 * Plays the quiz's fourth stage by script: five boxes are filled with numbers in ascending order,
 * then a second row in descending order. A number is placed by tapping its button and then a box,
 * and sure_btn judges the row once all five boxes are full. The first verdict leads through
 * next_btn to the second row, and the second through next_btn2 to the next stage, whether the rows
 * were right or wrong. The stage counts wrong rows, and the driver keeps the results at index 3
 * and runs the clock. Each half has to be waited for with untilListening before it is filled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QuizWorld.hpp"

using qw::QuizWorld;

namespace {

// Marks the number button that is selected; it goes back to none once a box takes the number or
// the row is cleared.
const char* kSelectGlow = "glow 0xFF0000 1 8 15 15 1";

// Boxes count from 1 to 5 in both rows; the flag picks the row of the second half.
std::string box(bool second, int i) { return std::string(second ? "queMc/down_mc" : "queMc/up_mc") + std::to_string(i); }

// Fills a row from left to right with these numbers.
void fill(QuizWorld& w, bool second, const std::vector<int>& nums) {
    // Every box needs its own pair of taps, because placing a number also drops the selection. A
    // list shorter than five leaves the boxes on the right as they were.
    for (size_t i = 0; i < nums.size(); ++i) w.run("tap " + w.btnOf(nums[i]) + "\ntap " + box(second, int(i + 1)));
}

// The right answer of the first half: up(6) is 6, 7, 8, 9, 10.
std::vector<int> up(int lo) { return {lo, lo + 1, lo + 2, lo + 3, lo + 4}; }
// The right answer of the second half: down(6) is 10, 9, 8, 7, 6.
std::vector<int> down(int lo) { return {lo + 4, lo + 3, lo + 2, lo + 1, lo}; }

TEST(Test4, UpThenDownOrTheirMistakesPayByRightHalvesAndEndTheRun) {
    struct Case {
        int range;
        bool firstRight, secondRight;
        long long gold;
    } cases[] = {{4, true, true, 20}, {1, false, true, 10}, {2, true, false, 10}, {3, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.range));
        QuizWorld w(4, c.range);
        // The lowest number of the range: range 1 starts at 1 and range 4 at 16.
        const int lo = 5 * c.range - 4;
        auto cues = w.newSounds();
        EXPECT_NE(std::find(cues.begin(), cues.end(), "testGameSound4-1"), cues.end());
        w.run("expect queNum_mc currentFrame == 1\nexpect next_btn visible == false\nexpect next_btn2 visible == false"
              "\nexpect gameRW_mc y == -80");
        for (int i = 1; i <= 5; ++i)
            w.run("expect " + box(false, i) + " visible == true\nexpect " + box(true, i) + " visible == false\nexpect " +
                  box(false, i) + "/num_mc visible == false");
        EXPECT_EQ(w.g4().ansArr, up(lo));
        // Despite its name, wrongArr holds the descending row, which is the right answer of the
        // second half.
        EXPECT_EQ(w.g4().wrongArr, down(lo));
        ASSERT_TRUE(w.untilListening());
        // A wrong row: two numbers swapped.
        auto first = up(lo);
        // Swapping the second and fourth turns 1, 2, 3, 4, 5 into 1, 4, 3, 2, 5, so all five
        // numbers are used and only the order is wrong.
        if (!c.firstRight) std::swap(first[1], first[3]);
        fill(w, false, first);
        w.forgetSounds();
        w.run("tap sure_btn");
        // The mistake is already counted when submit is tapped, before the verdict has finished
        // sliding in.
        EXPECT_EQ(w.g4().wrongNum, c.firstRight ? 0u : 1u); // counted on the verdict
        w.untilVerdict();
        auto s = w.newSounds();
        EXPECT_NE(std::find(s.begin(), s.end(), c.firstRight ? "getRW" : "wrongSound"), s.end());
        w.run("expect gameRW_mc currentFrame == " + std::string(c.firstRight ? "1" : "2") +
              "\nexpect next_btn visible == true\nexpect next_btn2 visible == false");
        // Next leads on even after a wrong row. It also puts the verdict away, so the second half
        // starts from the same state as the first.
        w.run("tap next_btn\nexpect next_btn visible == false\nexpect gameRW_mc y == -80\nexpect gameRW_mc currentFrame == 1"
              "\nexpect queNum_mc currentFrame == 2");
        EXPECT_EQ(w.newSounds().back(), "testGameSound4-2");
        for (int i = 1; i <= 5; ++i)
            w.run("expect " + box(false, i) + " visible == false\nexpect " + box(true, i) + " visible == true\nexpect " +
                  box(true, i) + "/num_mc visible == false");
        ASSERT_TRUE(w.untilListening());
        auto second = down(lo);
        // The ascending row, right in the first half, is a mistake in this one.
        if (!c.secondRight) second = up(lo);
        fill(w, true, second);
        w.run("tap sure_btn");
        w.untilVerdict();
        // The second verdict brings up next_btn2 in place of next_btn, and that button ends the
        // stage.
        w.run("expect next_btn2 visible == true\nexpect next_btn visible == false\nexpect next_btn2/star_mc playing == true");
        w.run("tap next_btn2\nticks 1\nexpect testGame currentFrame == 6");
        // Each wrong half adds one. With the first wrong and the second right this is 1, so the
        // driver shows one right, one wrong and 10 gold.
        const unsigned wrong = unsigned(!c.firstRight) + unsigned(!c.secondRight);
        EXPECT_EQ(w.driver()->rightArr[3], int(2 - wrong));
        EXPECT_EQ(w.driver()->wrongArr[3], int(wrong));
        EXPECT_EQ(w.driver()->goldArr[3], c.gold);
    }
}

TEST(Test4, NoTwoBoxesOfARowLookAlike) {
    // Each box draws its picture on its own; over many seeds some draw the
    // same one, and the row must still show five different boxes.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // The seed also chooses the range, cycling through 1 to 4: seed 4 gives range 1 and seed 5
        // gives range 2.
        QuizWorld w(4, 1 + int(seed % 4), nullptr, seed);
        // The second row is hidden at this point, but its boxes already have their pictures, so
        // both rows can be checked without playing.
        for (bool second : {false, true}) {
            std::vector<int> frames;
            for (int i = 1; i <= 5; ++i) frames.push_back(w.mc(box(second, i)).currentFrame());
            std::vector<int> sorted = frames;
            std::sort(sorted.begin(), sorted.end());
            // Sorting puts equal frames side by side: 2, 5, 5, 7, 9 would be caught at the 5s. The
            // unsorted list is kept for the message, where the position shows which boxes clash.
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
                << "seed " << seed << (second ? ", second row" : ", first row") << ": " << ::testing::PrintToString(frames);
        }
    }
}

TEST(Test4, ABoxTakesTheLatestNumberAndTheSameNumberTwiceIsWrong) {
    QuizWorld w(4);
    ASSERT_TRUE(w.untilListening());
    w.run("tap " + w.btnOf(4) + "\nexpect " + w.btnOf(4) + " filters == " + kSelectGlow);
    // The box takes the number and the button loses its glow, so one selection fills one box.
    w.run("tap " + box(false, 1) + "\nexpect " + box(false, 1) + "/num_mc currentFrame == 4\nexpect " + w.btnOf(4) +
          " filters == none");
    EXPECT_TRUE(w.q()->clickBool); // no sparkle, no pause in listening
    // A box with a number takes a new one.
    w.run("tap " + w.btnOf(1) + "\ntap " + box(false, 1) + "\nexpect " + box(false, 1) + "/num_mc currentFrame == 1");
    // A box tapped with nothing selected only clicks.
    w.forgetSounds();
    w.run("tap " + box(false, 2) + "\nexpect " + box(false, 2) + "/num_mc visible == false");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1"}));
    // Submit with a box empty does nothing.
    fill(w, false, {1, 2, 3, 4});
    // Box 1 was overwritten and boxes 2 to 4 filled, but box 5 is still empty, so submit starts no
    // verdict and counts no mistake.
    w.run("tap sure_btn\nwait 500\nexpect gameRW_mc y == -80");
    EXPECT_EQ(w.g4().wrongNum, 0u);
    // A button can be used again after its number was placed. The row is now 1, 2, 3, 4, 4: full,
    // so it can be submitted, but wrong.
    w.run("tap " + w.btnOf(4) + "\ntap " + box(false, 5));
    EXPECT_FALSE(w.g4().rowRight());
    w.run("tap sure_btn");
    w.untilVerdict();
    w.run("expect gameRW_mc currentFrame == 2");
    EXPECT_EQ(w.g4().wrongNum, 1u);
}

TEST(Test4, ClearInTheSecondHalfEmptiesItsRowAndAfterAVerdictOnlyItsNextActs) {
    QuizWorld w(4);
    ASSERT_TRUE(w.untilListening());
    fill(w, false, up(1));
    w.run("tap sure_btn");
    w.untilVerdict();
    // After the verdict: buttons and boxes only click; clear, replay and
    // sure do nothing.
    w.forgetSounds();
    w.run("tap btn2\ntap " + box(false, 2) + "\ntap clear_btn\ntap word_mc\ntap sure_btn\nwait 500");
    // The two clicks come from btn2 and the box; clear, replay and submit add none.
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1", "clickSound1"}));
    w.run("expect btn2 filters == none\nexpect " + box(false, 2) + "/num_mc currentFrame == 2\nexpect " + box(false, 2) +
          "/num_mc visible == true\nexpect gameRW_mc y == 430");
    EXPECT_FALSE(w.g4().clickMc);
    // The switch to the second row belongs to next_btn, not to the verdict.
    EXPECT_FALSE(w.g4().downBool);
    w.run("tap next_btn");
    ASSERT_TRUE(w.untilListening());
    fill(w, true, {5, 4, 3});
    // A number is selected but not yet placed, so clear has to drop the selection as well as empty
    // the three filled boxes.
    w.run("tap " + w.btnOf(2) + "\ntap clear_btn");
    EXPECT_FALSE(w.g4().clickMc);
    for (int i = 1; i <= 5; ++i)
        w.run("expect " + box(true, i) + "/num_mc visible == false\nexpect " + box(false, i) + " visible == false\nexpect btn" +
              std::to_string(i) + " filters == none");
    // A cleared row takes numbers again and can be submitted as usual.
    fill(w, true, down(1));
    w.run("tap sure_btn");
    w.untilVerdict();
    w.forgetSounds();
    w.run("tap btn3\ntap clear_btn\ntap word_mc\nexpect " + box(true, 3) + "/num_mc visible == true");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"clickSound1"}));
    EXPECT_EQ(w.driver()->gameContent, 4u);
    w.run("tap next_btn2\nticks 1");
    // Only next_btn2 moves the driver on, from 4 to 5; the verdict alone left it at 4.
    EXPECT_EQ(w.driver()->gameContent, 5u);
}

TEST(Test4, TheClockStopsAtTheSecondVerdictNotAtNext) {
    QuizWorld w(4);
    // A reference, so each later read of allTimes gives the running value and not a copy.
    auto& clock = *w.driver()->toGameTime;
    ASSERT_TRUE(w.untilListening());
    fill(w, false, up(1));
    w.run("tap sure_btn");
    w.untilVerdict();
    w.run("tap next_btn");
    ASSERT_TRUE(w.untilListening());
    fill(w, true, down(1));
    const long long before = clock.allTimes;
    w.run("wait 3000");
    // This shows that the clock still runs in the second half; without it, a clock stopped too
    // early would pass the check at the end.
    EXPECT_GE(clock.allTimes, before + 2); // still running while the child answers
    w.run("tap sure_btn");
    w.untilVerdict();
    const long long atVerdict = clock.allTimes;
    // A clock that ran on until Next would have grown during this long wait.
    w.run("wait 20000\ntap next_btn2\nticks 1");
    EXPECT_EQ(clock.allTimes, atVerdict);
    w.run("expect useTime_txt text == " + std::to_string(atVerdict));
}

} // namespace
