// Ball stage 5 on the real screen: two rows in order, the second the other way.
#include "classes/ballGame/Game5.hpp"

#include <algorithm>

#include "BallStageFixture.hpp"

namespace {

using ballfx::praiseAsWord;
using classes::ballGame::Game5;

// openPlacement() needs no stage object, so the rule for the first placements can be checked as a
// plain table.
TEST(Stage5Direction, FirstPlacementsWhileTheDirectionIsOpen) {
    struct Case {
        int rank, ball;
        bool accepted;
        int direction; // 1 ascending, -1 descending, 0 still open
    };
    // Rank r fits ball r in an ascending row and ball 6 - r in a descending one. Rank 2 is taken
    // on ball 2 (ascending) and on ball 4 (descending) but refused on 1 and 3. Rank 3 gives ball 3
    // both ways, so it is accepted there and settles nothing.
    const Case cases[] = {
        {3, 3, true, 0},   {2, 2, true, 1},   {4, 4, true, 1},   {2, 4, true, -1}, {4, 2, true, -1},
        {1, 1, true, 1},   {5, 5, true, 1},   {1, 5, true, -1},  {5, 1, true, -1}, {3, 2, false, 0},
        {3, 1, false, 0},  {2, 1, false, 0},  {2, 3, false, 0},  {1, 2, false, 0}, {5, 4, false, 0},
        {4, 5, false, 0},  {1, 3, false, 0},
    };
    for (const Case& c : cases) {
        // 7 is not a direction, so an accepted placement that forgot to write its result would
        // show up. After a refusal the value is not looked at.
        int direction = 7;
        EXPECT_EQ(Game5::openPlacement(c.rank, c.ball, direction), c.accepted) << c.rank << " on " << c.ball;
        if (c.accepted) {
            EXPECT_EQ(direction, c.direction) << c.rank << " on " << c.ball;
        }
    }
}

// Sets up the two-row stage. The ball helpers follow g->downBool, so the same calls address the
// upper row first and the lower row once the stage has switched over.
class Stage5 : public ::testing::Test {
protected:
    ballfx::World w{ballfx::cooked(), "ballGame", 5};
    ballfx::Host host;
    std::unique_ptr<Game5> g;

    void start(std::vector<int> range = {6, 7, 8, 9, 10}) {
        host.numbers = range;
        g = std::make_unique<Game5>(host);
        host.stage = g.get();
        g->onStartGame(w.screen);
        ASSERT_TRUE(w.untilInput(*g));
        w.sounds();
    }
    // Picks the row in play at the time of the call. num(), place() and row() all build on it, so
    // a path kept from before the switch would still name the upper row.
    std::string ball(int s) const { return std::string(g->downBool ? "queMc/down_mc" : "queMc/up_mc") + std::to_string(s); }
    rt::MovieClip* num(int s) const { return w.clip(ball(s) + "/num_mc"); }
    std::string button(int n) const {
        for (int b = 1; b <= 5; ++b)
            if (w.clip("btn" + std::to_string(b))->currentFrame() == n) return "btn" + std::to_string(b);
        return "";
    }
    std::string heard() { return praiseAsWord(w.spoken()); }
    // One full turn: choose a number, let it be spoken, put it on ball s, let the answer finish.
    // If this completes the upper row, it returns with the lower one in play.
    void place(int n, int s) {
        w.tap(button(n));
        w.quiet();
        w.tap(ball(s));
        w.quiet();
    }
    // The row as seen on screen, with 0 for a ball whose numeral is hidden. The hidden clip's
    // frame is left out on purpose.
    std::vector<int> row() const {
        std::vector<int> r;
        for (int s = 1; s <= 5; ++s) r.push_back(num(s)->visible ? num(s)->currentFrame() : 0);
        return r;
    }
};

TEST_F(Stage5, TheMiddleLeavesTheDirectionOpenAndTheNextPlacementFixesIt) {
    start();
    // The row's cue shows which way it goes: small to big while it is open.
    auto cue = [&](const char* which) { return w.clip(std::string("queMc/") + which); };
    EXPECT_EQ(cue("upOrder_mc")->currentFrame(), 1);
    EXPECT_FALSE(cue("downOrder_mc")->visible);
    // 8 is the middle of 6 to 10 and fits ball 3 in either direction, so ansArr stays empty
    // afterwards.
    place(8, 3);
    EXPECT_EQ(row(), (std::vector<int>{0, 0, 8, 0, 0}));
    EXPECT_TRUE(g->ansArr.empty());
    EXPECT_EQ(cue("upOrder_mc")->currentFrame(), 1);
    EXPECT_TRUE(g->_keyBool) << "an accepted placement keeps input on";
    // 9 has rank 4, and 6 - 4 = 2, so ball 2 makes the row descending and ansArr is filled from 10
    // down to 6.
    place(9, 2);
    EXPECT_EQ(g->ansArr, (std::vector<int>{10, 9, 8, 7, 6}));
    EXPECT_EQ(cue("upOrder_mc")->currentFrame(), 2) << "set big to small, the cue turns";
    w.sounds();
    place(7, 1); // ball 1 wants 10 now
    EXPECT_EQ(heard(), "7sound wrongSound3");
    EXPECT_EQ(g->wrongNum, 1u);
    EXPECT_EQ(row(), (std::vector<int>{0, 9, 8, 0, 0})) << "placed numerals stay";
    place(10, 1);
    place(7, 4);
    // Only the last placement is to be heard below: its number, the praise and the lower row's
    // question.
    w.sounds();
    place(6, 5);
    EXPECT_EQ(heard(), "6sound praise queSound5-2");
    EXPECT_TRUE(g->downBool);
    EXPECT_EQ(g->ansArr, (std::vector<int>{6, 7, 8, 9, 10})) << "descending above, ascending below";
    EXPECT_TRUE(w.at("queMc/down_mc1")->visible);
    EXPECT_TRUE(cue("downOrder_mc")->visible);
    EXPECT_EQ(cue("downOrder_mc")->currentFrame(), 1);
    EXPECT_EQ(cue("upOrder_mc")->currentFrame(), 2) << "the finished row keeps its own";
    // Each row is tallied as a question of its own: one wrong try in the upper row gives 3 gold.
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{3}));
    EXPECT_EQ(host.filters, 1);
}

TEST_F(Stage5, WrongFirstPlacementsAndAnAscendingUpperRow) {
    start();
    place(8, 2); // rank 3 off the middle
    EXPECT_EQ(g->wrongNum, 1u);
    place(7, 1); // rank 2 on the edge
    EXPECT_EQ(g->wrongNum, 2u);
    EXPECT_EQ(row(), (std::vector<int>{0, 0, 0, 0, 0}));
    // 6 has rank 1, so ball 1 fixes the row as ascending. The two refusals before it left the
    // direction open.
    place(6, 1);
    EXPECT_EQ(g->ansArr, (std::vector<int>{6, 7, 8, 9, 10}));
    // Fills the rest in ascending order: 7 on ball 2 up to 10 on ball 5.
    for (int s = 2; s <= 5; ++s) place(5 + s, s);
    ASSERT_TRUE(g->downBool);
    EXPECT_EQ(g->ansArr, (std::vector<int>{10, 9, 8, 7, 6}));
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{2}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{3}));
    // The lower row the other way, to the hand-over.
    for (int s = 1; s <= 5; ++s) place(11 - s, s);
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{2, 4}));
}

TEST_F(Stage5, ABallWithNothingChosenOnlyClicks) {
    start();
    w.tap(ball(1));
    // Read straight after the tap, while the click clip is still on its second frame.
    EXPECT_EQ(w.clip("clicksound")->currentFrame(), 2);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(g->wrongNum, 0u);
    EXPECT_FALSE(num(1)->visible);
}

TEST_F(Stage5, AThirdWrongTryWithTheDirectionOpenShowsItAscendingAndGoesOnWithoutTheNextButton) {
    start();
    // 6 has rank 1 and fits only an end of the row, so ball 3 refuses it each time and the
    // direction is never settled.
    for (int t = 0; t < 3; ++t) place(6, 3);
    EXPECT_EQ(heard(), "6sound wrongSound3 6sound wrongSound3 6sound doSound2 doSound4-2 queSound5-2");
    EXPECT_EQ(host.nextBtns, 0);
    EXPECT_FALSE(w.at("next_btn")->visible);
    ASSERT_TRUE(g->downBool);
    // row() reads the row that downBool names. It is switched back for a moment to look at the
    // finished upper row, and must be restored before place() is used again.
    g->downBool = false;
    EXPECT_EQ(row(), (std::vector<int>{6, 7, 8, 9, 10})) << "the upper row shown ascending";
    g->downBool = true;
    EXPECT_EQ(g->ansArr, (std::vector<int>{10, 9, 8, 7, 6}));
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{1}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{4}));
    // The lower row's third wrong try offers the next button, which hands over.
    for (int t = 0; t < 3; ++t) place(6, 1);
    EXPECT_EQ(row(), (std::vector<int>{10, 9, 8, 7, 6}));
    EXPECT_TRUE(w.at("next_btn")->visible);
    EXPECT_EQ(host.ends, 0);
    w.tap("next_btn");
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{1, 1}));
}

// The lower row is introduced with queSound5-2, but the word button still replays queSound5-1
// there.
TEST_F(Stage5, TheWordButtonReplaysTheFirstQuestionInBothRows) {
    start();
    w.tap("word_mc");
    w.quiet();
    EXPECT_EQ(heard(), "queSound5-1");
    place(6, 1);
    for (int s = 2; s <= 5; ++s) place(5 + s, s);
    ASSERT_TRUE(g->downBool);
    w.sounds();
    w.tap("word_mc");
    w.quiet();
    EXPECT_EQ(heard(), "queSound5-1");
}

TEST_F(Stage5, OnlyTheRowInPlayTakesTaps) {
    start();
    place(6, 1);
    for (int s = 2; s <= 5; ++s) place(5 + s, s);
    ASSERT_TRUE(g->downBool);
    w.tap(button(10));
    w.quiet();
    // The tapped ball is also set as the key target by hand, so that the refusal does not depend
    // on that field still pointing elsewhere.
    g->_keyClickMc = w.at("queMc/up_mc1")->self(); // the done row cannot be filled again
    const unsigned before = g->wrongNum;
    w.tap("queMc/up_mc1");
    EXPECT_EQ(g->wrongNum, before);
    // The ignored tap must not use up the choice: the 10 picked before it still goes on the lower
    // row's first ball.
    w.tap("queMc/down_mc1");
    EXPECT_TRUE(num(1)->visible);
    EXPECT_EQ(num(1)->currentFrame(), 10);
}

} // namespace
