// What each ball stage counts for the record when the child answers: the
// number the question wants and the number the child gave, by real taps on
// the real screen.
#include <gtest/gtest.h>

#include "BallStageFixture.hpp"
#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/Game.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace {

using namespace classes::ballGame;
using Answers = std::vector<std::pair<int, int>>;

template <class G> struct Counted {
    ballfx::World w;
    ballfx::Host host;
    std::unique_ptr<G> g;
    explicit Counted(int frame, std::vector<int> range = {6, 7, 8, 9, 10}) : w(ballfx::cooked(), "ballGame", frame) {
        host.numbers = std::move(range);
        g = std::make_unique<G>(host);
        host.stage = g.get();
        g->onStartGame(w.screen);
        EXPECT_TRUE(w.untilInput(*g));
    }
    int numeral(const std::string& item) const { return w.clip(item + "/num_mc")->currentFrame(); }
    std::string button(int n) const {
        for (int b = 1; b <= 5; ++b)
            if (w.clip("btn" + std::to_string(b))->currentFrame() == n) return "btn" + std::to_string(b);
        return "";
    }
    void tap(const std::string& path) {
        w.tap(path);
        w.quiet();
        EXPECT_TRUE(w.untilInput(*g));
    }
};

TEST(StageCounts, CountingAsksHowManyBallsAndTakesTheNumeralTapped) {
    Counted<Game> s(1);
    const int n = s.g->ansNum, other = n == 6 ? 7 : 6;
    s.tap(s.button(other));
    s.w.tap(s.button(n));
    EXPECT_EQ(s.host.answers, (Answers{{n, other}, {n, n}}));
}

TEST(StageCounts, MatchingAsksForTheItemTappedFirst) {
    Counted<Game2> s(2);
    const int up1 = s.numeral("queMc/up_mc1"), up2 = s.numeral("queMc/up_mc2");
    auto lowerFor = [&](int n) {
        for (int j = 1; j <= 2; ++j)
            if (s.numeral("queMc/down_mc" + std::to_string(j)) == n + 20) return "queMc/down_mc" + std::to_string(j);
        return std::string();
    };
    // A numeral, then the other group: the numeral asked, the group's count taken for it.
    s.tap("queMc/up_mc1");
    s.tap(lowerFor(up2));
    // A group, then the other numeral: the group's count asked, the numeral taken.
    s.tap(lowerFor(up2));
    s.tap("queMc/up_mc1");
    // A right pair.
    s.tap("queMc/up_mc1");
    s.w.tap(lowerFor(up1));
    EXPECT_EQ(s.host.answers, (Answers{{up1, up2}, {up2, up1}, {up1, up1}}));
}

TEST(StageCounts, LargestAndSmallestAskTheRightNumberAndTakeTheOneTapped) {
    Counted<Game3> s(3);
    const int win = s.g->winNum;
    const std::string right = s.numeral("queMc/mc1") == win ? "queMc/mc1" : "queMc/mc2";
    const std::string wrong = right == "queMc/mc1" ? "queMc/mc2" : "queMc/mc1";
    const int taken = s.numeral(wrong);
    s.tap(wrong);
    s.tap(wrong);
    s.w.tap(right);
    EXPECT_EQ(s.host.answers, (Answers{{win, taken}, {win, taken}, {win, win}}));
}

TEST(StageCounts, NeighboursAskTheBallsOwnNumberAndTakeTheNumberChosen) {
    Counted<Game4> s(4);
    const int a = s.numeral("queMc/mc1"), c = s.numeral("queMc/mc3");
    s.tap("queMc/mc1"); // no number chosen yet: no answer
    s.tap("queMc/mc2"); // the middle ball takes nothing
    EXPECT_TRUE(s.host.answers.empty());
    s.tap(s.button(c));
    s.tap("queMc/mc1");
    s.tap(s.button(a));
    s.w.tap("queMc/mc1");
    EXPECT_EQ(s.host.answers, (Answers{{a, c}, {a, a}}));
}

// Range 6 to 10. While the row's order is open a ball is counted as the
// ascending order wants it; once fixed, as the order fixed wants it.
TEST(StageCounts, OrderingAsksWhatTheBallWantsInTheOrderOfTheRow) {
    Counted<Game5> s(5);
    auto place = [&](int n, int ball) {
        s.tap(s.button(n));
        s.tap("queMc/up_mc" + std::to_string(ball));
    };
    place(6, 3);  // open: ball 3 wants 8 either way
    place(8, 2);  // open: ball 2 wants 7 ascending
    place(8, 3);  // accepted, still open
    place(9, 2);  // accepted: descending from here
    place(10, 1); // right
    place(6, 4);  // ball 4 wants 7: the third wrong try shows the row
    place(7, 4);  // nothing more is taken
    EXPECT_EQ(s.host.answers, (Answers{{8, 6}, {7, 8}, {8, 8}, {9, 9}, {10, 10}, {7, 6}}));
}

// What the remote's focus would speak: a numeral showing on a number button
// or a ball, never a group to count or a numeral still hidden.
TEST(StageCounts, OnlyANumeralOnShowIsOneToSpeak) {
    Counted<Game4> s(4);
    const rt::DisplayObject& screen = *s.w.screen;
    const int b = s.numeral("queMc/mc2");
    EXPECT_EQ(BallGameMain::numeralOn(*s.w.at("queMc/mc2"), screen), b);
    EXPECT_EQ(BallGameMain::numeralOn(*s.w.at("queMc/mc1"), screen), 0) << "hidden";
    EXPECT_EQ(BallGameMain::numeralOn(*s.w.at("btn3"), screen), s.w.clip("btn3")->currentFrame());
    for (const char* none : {"word_mc", "next_btn", "getBack_btn", "sound_mc", "queMc"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(BallGameMain::numeralOn(*s.w.at(none), screen), 0);
    }
    Counted<Game2> m(2);
    for (int i = 1; i <= 2; ++i) {
        const std::string up = "queMc/up_mc" + std::to_string(i), down = "queMc/down_mc" + std::to_string(i);
        EXPECT_EQ(BallGameMain::numeralOn(*m.w.at(up), *m.w.screen), m.numeral(up));
        EXPECT_EQ(BallGameMain::numeralOn(*m.w.at(down), *m.w.screen), 0) << "a group is to count";
    }
}

} // namespace
