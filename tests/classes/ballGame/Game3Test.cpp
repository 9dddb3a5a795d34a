// Ball stage 3 on the real screen: the larger, the smallest, the largest.
#include "classes/ballGame/Game3.hpp"

#include <algorithm>

#include "BallStageFixture.hpp"

namespace {

using ballfx::praiseAsWord;
using classes::ballGame::Game3;

// Gives each test its own screen, host and stage. The stage is built in start() rather than here,
// so a test can pick its number range first. Members are destroyed in reverse order, so g goes
// before the host it was built with and before the world whose screen it was started on.
class Stage3 : public ::testing::Test {
protected:
    ballfx::World w{ballfx::cooked(), "ballGame", 3};
    ballfx::Host host;
    std::unique_ptr<Game3> g;

    // The range is stored before the stage is built, and host.stage is set before onStartGame()
    // runs. The host gets a plain pointer; g keeps ownership.
    void start(std::vector<int> range) {
        host.numbers = range;
        g = std::make_unique<Game3>(host);
        host.stage = g.get();
        g->onStartGame(w.screen);
    }
    std::string mc(int i) const { return "queMc/mc" + std::to_string(i); }
    // The numeral clip's frame is the number it shows: on frame 12 the ball reads 12. That makes
    // the result directly comparable with winNum and usable in say().
    int num(int i) const { return w.clip(mc(i) + "/num_mc")->currentFrame(); }
    // Balls count from 1, so 0 means that no ball in play shows n. The search stops at ansNum, the
    // number of balls this question uses.
    int itemWith(int n) const {
        for (int i = 1; i <= g->ansNum; ++i)
            if (num(i) == n) return i;
        return 0;
    }
    int wrongItem() const {
        for (int i = 1; i <= g->ansNum; ++i)
            if (num(i) != g->winNum) return i;
        return 0;
    }
    // Reading uses up the log: a second call returns only what was spoken since the first. Praise
    // is reduced to one fixed word, so the expected strings need not know which praise was played.
    std::string heard() { return praiseAsWord(w.spoken()); }
    static std::string say(int n) { return std::to_string(n) + "sound"; }
};

TEST_F(Stage3, EachQuestionAsksItsOwnWayAndAcceptsOnlyTheRightBall) {
    start({11, 12, 13, 14, 15});
    struct Q {
        int items;
        const char* sound;
        bool largest;
    };
    // The expected order is the larger of two, the smallest of three, then the largest of three.
    // The balls all come from the range 11 to 15.
    const Q qs[] = {{2, "queSound3-1", true}, {3, "queSound3-2", false}, {3, "queSound3-1", true}};
    for (int q = 0; q < 3; ++q) {
        ASSERT_TRUE(w.untilInput(*g));
        // Only the first question's sound is read here. The later ones follow the praise in the
        // same list, so the last check of the previous round has already consumed them.
        if (q == 0) {
            EXPECT_EQ(heard(), qs[q].sound);
        }
        ASSERT_EQ(g->ansNum, qs[q].items);
        std::vector<int> shown;
        for (int i = 1; i <= g->ansNum; ++i) shown.push_back(num(i));
        // Sorting puts equal numbers side by side for adjacent_find and leaves the smallest in
        // front and the largest at the back, where the winNum check picks them up.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "different numbers";
        EXPECT_EQ(g->winNum, qs[q].largest ? shown.back() : shown.front());
        // A wrong ball: its number, then the try again.
        const int bad = wrongItem();
        w.tap(mc(bad));
        // The glow is checked between the tap and quiet(), because it is gone again once the
        // sounds have ended.
        EXPECT_EQ(w.clip(mc(bad) + "/num_mc")->filters().size(), 1u);
        w.quiet();
        EXPECT_EQ(heard(), say(num(bad)) + " wrongSound3");
        EXPECT_TRUE(w.clip(mc(bad) + "/num_mc")->filters().empty());
        // The right one: its number and the praise, then the next question.
        const int win = g->winNum;
        // win is a copy because quiet() runs on into the next question, where winNum is a
        // different draw, while the final check still needs the old number.
        w.tap(mc(itemWith(win)));
        EXPECT_EQ(w.clip("star_mc")->currentFrame(), 2);
        w.quiet();
        // The next question asks again with its own sound.
        EXPECT_EQ(heard(), say(win) + " praise" + (q < 2 ? std::string(" ") + qs[q + 1].sound : ""));
    }
    EXPECT_EQ(host.ends, 1);
    // One wrong try per question gives 2 tries and 3 gold. Across these stages the tally is wrong
    // tries plus one, and gold is 5 minus that.
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{3, 3, 3}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{2, 2, 2}));
    EXPECT_EQ(host.filters, 2);
}

TEST_F(Stage3, TheThirdWrongTryShowsTheRightBallUntilTheNextQuestion) {
    start({6, 7, 8, 9, 10});
    ASSERT_TRUE(w.untilInput(*g));
    // Drops the question's own sound so that it cannot be mistaken for a reaction to a tap.
    w.sounds();
    const int bad = wrongItem(), right = itemWith(g->winNum);
    for (int t = 0; t < 2; ++t) {
        w.tap(mc(bad));
        w.quiet();
    }
    // The log has to be empty here, or the first loop below would stop at once on an older sound.
    w.sounds();
    w.tap(mc(bad)); // the same ball again counts again
    // These loops step tick by tick instead of calling quiet(), to stop in the middle of the list:
    // the right ball already glows but the next button is still hidden. The 600 tick limit turns a
    // missing sound or glow into a failed check instead of an endless loop.
    for (int i = 0; i < 600 && w.spoken().empty(); ++i) w.ticks(1); // its number
    for (int i = 0; i < 600 && w.clip(mc(right) + "/num_mc")->filters().empty(); ++i) w.ticks(1);
    EXPECT_EQ(g->wrongNum, 3u);
    EXPECT_EQ(w.clip(mc(right) + "/num_mc")->filters().size(), 1u) << "the right ball glows while it is spoken";
    EXPECT_FALSE(w.at("next_btn")->visible);
    w.quiet();
    EXPECT_EQ(w.clip(mc(right) + "/num_mc")->filters().size(), 1u) << "the answer still glows beside the next button";
    EXPECT_TRUE(w.at(mc(right) + "/answerMark_mc")) << "and wears its tick";
    EXPECT_FALSE(w.at(mc(bad) + "/answerMark_mc")) << "the wrong pick's cue has gone";
    EXPECT_TRUE(w.at("next_btn")->visible);
    EXPECT_EQ(host.nextBtns, 1);
    w.tap("next_btn");
    EXPECT_TRUE(w.clip(mc(right) + "/num_mc")->filters().empty());
    // The question is tallied once the next button is tapped: three wrong tries count as 4 and
    // leave 1 gold.
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{1}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{4}));
    EXPECT_EQ(w.clip("queMc")->currentFrame(), 2);
    EXPECT_EQ(g->wrongNum, 0u);
}

// Two wrong tries each give the tapped number and the try again. The third replaces the try again
// with the lead-in and the right number. With 2 tapped and 5 right, the list ends "2sound
// doSound3-1 5sound".
TEST_F(Stage3, TheWrongTryAndLeadInSoundsInOrder) {
    start({1, 2, 3, 4, 5});
    ASSERT_TRUE(w.untilInput(*g));
    w.sounds();
    const int bad = wrongItem();
    const int win = g->winNum;
    for (int t = 0; t < 3; ++t) {
        w.tap(mc(bad));
        w.quiet();
    }
    const std::string b = say(num(bad));
    EXPECT_EQ(heard(), b + " wrongSound3 " + b + " wrongSound3 " + b + " doSound3-1 " + say(win));
}

} // namespace
