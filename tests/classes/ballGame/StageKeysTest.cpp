// The remote's rows of stages 2 to 5: where each arrow goes from each
// control, what Enter does, and that nothing moves while input is off.
#include <gtest/gtest.h>

#include "BallStageFixture.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace {

using namespace classes::ballGame;
using namespace rt::key;

// The stage's rows pressed through the shell's own dispatch.
struct Remote {
    // The constructor of KeyStage fills these rows from the stage's own keyRows, and pressKey gets
    // them together with the focus. A row that moves the focus changes the member below, which is
    // what walk compares after each key.
    classes::FocusMap rows;
    rt::StageRef<> focus;
    // True when a row took the key; a failure lists the rows with what each is.
    bool press(int key) { return classes::pressKey(rows, focus, key, {}).has_value(); }
};

// One stage running in a test world, driven by keys alone. The rows keep lambdas that capture
// this, so the object must stay where it was built. Members are destroyed in reverse order, so the
// rows go first, then the stage, and only then the host and the world it was started in.
template <class G> struct KeyStage {
    ballfx::World w;
    ballfx::Host host;
    std::unique_ptr<G> g;
    Remote remote;
    // The range is handed to the host before the stage is constructed from it. Stage five passes 6
    // to 10, and its test then looks for button frames 6 to 10.
    KeyStage(int frame, std::vector<int> range = {1, 2, 3, 4, 5}) : w(ballfx::cooked(), "ballGame", frame) {
        host.numbers = std::move(range);
        g = std::make_unique<G>(host);
        host.stage = g.get();
        // The rows ask for the screen and the stage through these lambdas at the time of use, so
        // they hold no pointer of their own.
        remote.rows = G::keyRows([this] { return w.screen.get(); }, [this] { return g.get(); });
        g->onStartGame(w.screen);
        // ASSERT cannot be used in a constructor, so a stage that never starts to listen is
        // reported here and the test still runs on.
        EXPECT_TRUE(w.untilInput(*g));
    }
    // Puts the focus on a clip directly, with no key pressed. The path must exist on the current
    // frame, because the result is dereferenced unchecked.
    void focusOn(const std::string& path) { remote.focus = w.at(path)->shared_from_this(); }
    // Each step: from the focus, a key, where the focus is then.
    void walk(std::vector<std::pair<int, std::string>> steps, const std::string& what) {
        // Steps are chained: each starts where the last one really ended, so one wrong move can
        // make the later ones fail too. The result of press is ignored, so a key that should do
        // nothing is written with the path it starts from.
        for (const auto& [key, to] : steps) {
            remote.press(key);
            EXPECT_EQ(remote.focus.get(), w.at(to)) << what << ": expected " << to << " (" << classes::keyName(key)
                                                    << ")\nthe rows:\n" << classes::describe(remote.rows);
        }
    }
};

TEST(StageKeys, StageTwoMovesWithinThePairsOfTheQuestionOnShow) {
    KeyStage<Game2> s(2);
    s.focusOn("queMc/up_mc1");
    // RIGHT stops at the second column and LEFT at the first, while UP and DOWN keep the column.
    // UP from the top row leaves the question for getBack_btn.
    s.walk({{RIGHT, "queMc/up_mc2"}, {RIGHT, "queMc/up_mc2"}, {DOWN, "queMc/down_mc2"}, {RIGHT, "queMc/down_mc2"},
            {LEFT, "queMc/down_mc1"}, {LEFT, "queMc/down_mc1"}, {DOWN, "queMc/down_mc1"}, {UP, "queMc/up_mc1"},
            {UP, "getBack_btn"}},
           "two pairs");
    // Enter on a numeral selects it and speaks it; meanwhile the arrows rest.
    s.focusOn("queMc/up_mc1");
    s.w.sounds();
    EXPECT_TRUE(s.remote.press(ENTER));
    EXPECT_EQ(s.g->clickMc, s.w.at("queMc/up_mc1"));
    // With _keyBool false no row takes a key, so the RIGHT below returns false and the focus stays
    // on the numeral.
    EXPECT_FALSE(s.g->_keyBool);
    EXPECT_FALSE(s.remote.press(RIGHT)) << "no row while input is off";
    EXPECT_EQ(s.remote.focus.get(), s.w.at("queMc/up_mc1"));
    s.w.quiet();
    // Its group by the remote: a right pair, the items then take nothing.
    const int up = s.w.clip("queMc/up_mc1/num_mc")->currentFrame();
    // A lower numeral's frame is its partner's plus 20, so an upper one on frame 3 pairs with a
    // lower one on frame 23. With only two pairs, if down_mc1 is not the partner, down_mc2 is.
    const std::string down = s.w.clip("queMc/down_mc1/num_mc")->currentFrame() == up + 20 ? "queMc/down_mc1" : "queMc/down_mc2";
    s.focusOn(down);
    s.remote.press(ENTER);
    s.w.quiet();
    EXPECT_EQ(s.g->score, 1);
    s.focusOn("queMc/up_mc1");
    s.w.sounds();
    EXPECT_TRUE(s.remote.press(ENTER)) << "Enter on a matched item is taken ...";
    // _keyClickMc shows that the row ran and noted the item, while the null clickMc below shows
    // that the item was not selected.
    EXPECT_EQ(s.g->_keyClickMc.get(), s.w.at("queMc/up_mc1"));
    EXPECT_EQ(s.g->clickMc, nullptr) << "... and does nothing more";
    EXPECT_TRUE(s.w.spoken().empty());
}

TEST(StageKeys, StageTwoWithFourPairsReachesTheFourth) {
    KeyStage<Game2> s(2);
    auto* que = s.w.clip("queMc");
    // The question with four pairs is set up by hand instead of being played up to. The game is
    // stopped first, then the picture and ansNum are changed to agree with each other, and only
    // then is play resumed.
    s.g->onStopGame();
    que->gotoAndStop(3);
    s.g->ansNum = 4;
    s.g->onPlayGame();
    s.g->onAddEvent(true);
    s.focusOn("queMc/up_mc2");
    s.walk({{RIGHT, "queMc/up_mc3"}, {RIGHT, "queMc/up_mc4"}, {RIGHT, "queMc/up_mc4"}, {DOWN, "queMc/down_mc4"}}, "four pairs");
}

TEST(StageKeys, StageThreeHasTwoBallsFirstThenThree) {
    KeyStage<Game3> s(3);
    s.focusOn("queMc/mc1");
    // The keys are walked on the first question, where RIGHT stops at mc2 and DOWN has nowhere to
    // go.
    s.walk({{LEFT, "queMc/mc1"}, {RIGHT, "queMc/mc2"}, {RIGHT, "queMc/mc2"}, {DOWN, "queMc/mc2"}, {UP, "getBack_btn"}}, "two balls");
    s.focusOn("queMc/mc2");
    s.remote.press(ENTER);
    EXPECT_EQ(s.g->clickMc, s.w.at("queMc/mc2"));
}

TEST(StageKeys, StageFourGoesDownAndUpUnevenly) {
    KeyStage<Game4> s(4);
    // Five buttons lie under three balls, so the two directions do not mirror each other. From
    // mc2, DOWN gives btn3 and UP returns to mc2, but from btn5, UP gives mc3 and DOWN then gives
    // btn4.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"queMc/mc1", DOWN, "btn1"}, {"queMc/mc2", DOWN, "btn3"},      {"queMc/mc3", DOWN, "btn4"},
        {"btn1", UP, "queMc/mc1"},   {"btn2", UP, "queMc/mc1"},        {"btn3", UP, "queMc/mc2"},
        {"btn4", UP, "queMc/mc3"},   {"btn5", UP, "queMc/mc3"},        {"queMc/mc3", RIGHT, "queMc/mc3"},
        {"queMc/mc1", UP, "getBack_btn"}, {"btn5", RIGHT, "btn5"},     {"btn1", LEFT, "btn1"},
        {"btn2", LEFT, "btn1"},      {"queMc/mc2", LEFT, "queMc/mc1"}, {"btn1", DOWN, "btn1"},
    };
    for (const auto& [from, key, to] : cases) {
        // The focus is set anew for each case, so no case depends on where the one before it
        // ended.
        s.focusOn(from);
        s.walk({{key, to}}, from);
    }
    // Enter chooses a number, then fills a ball, as taps do.
    const int a = s.w.clip("queMc/mc1/num_mc")->currentFrame();
    // The button wanted is the one whose frame equals the frame of the first ball's number clip.
    for (int b = 1; b <= 5; ++b)
        if (s.w.clip("btn" + std::to_string(b))->currentFrame() == a) s.focusOn("btn" + std::to_string(b));
    s.remote.press(ENTER);
    EXPECT_FALSE(s.remote.press(UP)) << "input off while the number is spoken";
    // Input is off until the number has been spoken, so the ball can take its Enter only after
    // this.
    s.w.quiet();
    s.focusOn("queMc/mc1");
    s.remote.press(ENTER);
    EXPECT_TRUE(s.w.clip("queMc/mc1/num_mc")->visible);
}

TEST(StageKeys, StageFiveUpFromAButtonGoesToTheRowInPlay) {
    KeyStage<Game5> s(5, {6, 7, 8, 9, 10});
    s.focusOn("btn3");
    s.walk({{UP, "queMc/up_mc3"}, {RIGHT, "queMc/up_mc4"}, {DOWN, "btn4"}, {RIGHT, "btn5"}, {RIGHT, "btn5"}, {UP, "queMc/up_mc5"},
            {RIGHT, "queMc/up_mc5"}, {UP, "getBack_btn"}},
           "upper row");
    // Fill the upper row by the remote, ascending.
    for (int n = 1; n <= 5; ++n) {
        // The range starts at 6, so the nth number is on frame 5 + n: n = 1 looks for frame 6 and
        // fills up_mc1, n = 5 looks for frame 10 and fills up_mc5.
        for (int b = 1; b <= 5; ++b)
            if (s.w.clip("btn" + std::to_string(b))->currentFrame() == 5 + n) s.focusOn("btn" + std::to_string(b));
        s.remote.press(ENTER);
        s.w.quiet();
        s.focusOn("queMc/up_mc" + std::to_string(n));
        s.remote.press(ENTER);
    }
    ASSERT_TRUE(s.w.untilInput(*s.g));
    // downBool decides which row UP leads to. If it were still false, the walk below would be
    // testing the upper row again, so the test stops here.
    ASSERT_TRUE(s.g->downBool);
    s.focusOn("btn3");
    // From the lower row UP goes straight to getBack_btn and does not pass through the upper row,
    // which is already filled.
    s.walk({{UP, "queMc/down_mc3"}, {LEFT, "queMc/down_mc2"}, {UP, "getBack_btn"}}, "lower row");
    s.focusOn("queMc/down_mc4");
    s.walk({{DOWN, "btn4"}}, "lower row");
}

} // namespace

namespace {

// Each row says what it is, so a failure can list the rows it ran against.
TEST(StageKeys, EveryRowOfEveryStageSaysWhatItIs) {
    // Getters that give null are enough here, because the rows are built and described but never
    // pressed.
    auto screen = [] { return static_cast<rt::MovieClip*>(nullptr); };
    const std::vector<std::pair<std::string, classes::FocusMap>> stages = {
        {"2", Game2::keyRows(screen, [] { return static_cast<Game2*>(nullptr); })},
        {"3", Game3::keyRows(screen, [] { return static_cast<Game3*>(nullptr); })},
        {"4", Game4::keyRows(screen, [] { return static_cast<Game4*>(nullptr); })},
        {"5", Game5::keyRows(screen, [] { return static_cast<Game5*>(nullptr); })},
    };
    for (const auto& [n, rows] : stages) {
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(rows.empty()) << n;
        for (const auto& r : rows) {
            const std::string d = classes::describe(r);
            EXPECT_NE(d.find(classes::keyName(r.key)), std::string::npos) << d;
            EXPECT_NE(d.find("while stage " + n + " listens"), std::string::npos) << d;
        }
    }
    // A row built from null arguments has no name to give, so the fallback text stands in front of
    // the key's name.
    EXPECT_EQ(classes::describe(classes::moveRow(nullptr, rt::key::LEFT, nullptr)), "(a row without a name) Left");
}

} // namespace
