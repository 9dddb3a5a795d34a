// Ball stage 2 on the real screen: numerals joined to their groups by lines.
#include "classes/ballGame/Game2.hpp"

#include "BallStageFixture.hpp"
#include "runtime/Shape.hpp"
#include "runtime/Stage.hpp"

namespace {

using ballfx::praiseAsWord;
using classes::ballGame::Game2;

// Plays stage 2 on the real screen, where a question is solved by pairing every numeral above with
// its group below. The tests call start first, find partners through the frames the items show,
// and tap them by hit testing or call the handlers as the remote does. Results are read from the
// stage's selections and line layer, from the sound log and from the counters in Host. Waiting for
// quiet between taps matters, since a spoken numeral or praise has to end before the next step.
class Stage2 : public ::testing::Test {
protected:
    ballfx::World w{ballfx::cooked(), "ballGame", 2};
    ballfx::Host host;
    std::unique_ptr<Game2> g;

    // The stage is made here and not in a SetUp, so that each test can set the range before the
    // stage reads it. The sounds of the opening are dropped, and the test hears only its own.
    void start(std::vector<int> range = {1, 2, 3, 4, 5}) {
        host.numbers = range;
        g = std::make_unique<Game2>(host);
        host.stage = g.get();
        g->onStartGame(w.screen);
        ASSERT_TRUE(w.untilInput(*g));
        w.sounds();
    }
    int pairs() const { return g->ansNum; }
    std::string up(int i) const { return "queMc/up_mc" + std::to_string(i); }
    int numeral(int i) const { return w.clip(up(i) + "/num_mc")->currentFrame(); }
    // The lower item that carries upper item i's number as a group.
    std::string downFor(int i) const {
        for (int j = 1; j <= pairs(); ++j) {
            const std::string d = "queMc/down_mc" + std::to_string(j);
            // Group frames lie 20 above the numerals: numeral 6 belongs to the group on frame 26.
            if (w.clip(d + "/num_mc")->currentFrame() == numeral(i) + 20) return d;
        }
        return "";
    }
    // Returns the first group that does not fit. The smallest question has two pairs, so there is
    // one to find.
    std::string wrongDownFor(int i) const {
        for (int j = 1; j <= pairs(); ++j) {
            const std::string d = "queMc/down_mc" + std::to_string(j);
            if (d != downFor(i)) return d;
        }
        return "";
    }
    // The layer is null when the stage has none, which counts as no lines.
    size_t lines() const { return g->addMc ? g->addMc->numChildren() : 0; }
    // Reading uses the sounds up: the next call returns only what started after this one.
    std::string heard() { return praiseAsWord(w.spoken()); }
    void matchAll() {
        // The count is copied because the last match brings in the next question, whose larger
        // count would keep the loop going.
        const int n = pairs();
        for (int i = 1; i <= n; ++i) {
            w.tap(up(i));
            w.quiet();
            w.tap(downFor(i));
            w.quiet();
        }
    }
};

TEST_F(Stage2, TheQuestionsHaveTwoThreeAndFourPairsOfTheRangesNumbers) {
    start({6, 7, 8, 9, 10});
    for (int q = 1; q <= 3; ++q) {
        EXPECT_EQ(w.clip("queMc")->currentFrame(), q);
        // Question 1 has two pairs, question 2 three and question 3 four.
        ASSERT_EQ(pairs(), q + 1);
        for (int i = 1; i <= pairs(); ++i) {
            EXPECT_GE(numeral(i), 6);
            EXPECT_LE(numeral(i), 10);
            EXPECT_NE(downFor(i), "") << "every numeral has its group below";
        }
        matchAll();
    }
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{4, 4, 4}));
    // Asked for between questions only, so three questions make two calls.
    EXPECT_EQ(host.filters, 2);
    EXPECT_FALSE(g->addMc) << "the line layer goes with the stage";
}

TEST_F(Stage2, EitherTapOrderMakesAPairWithItsOwnSounds) {
    start({16, 17, 18, 19, 20});
    // Group first, then the numeral: the numeral is spoken, then the praise.
    w.tap(downFor(1));
    // Besides checking the silence, this moves the sound mark, so the next check starts at the
    // numeral.
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(w.clip(downFor(1) + "/num_mc")->filters().size(), 1u) << "the chosen group glows";
    w.tap(up(1));
    const int n1 = numeral(1);
    const std::string first = std::to_string(n1) + "sound";
    w.quiet();
    EXPECT_EQ(heard(), first + " praise");
    EXPECT_EQ(lines(), 1u);
    EXPECT_FALSE(w.at(up(1))->mouseEnabled) << "a matched item takes no more taps";
    // Numeral first: it is spoken at once; on the group only the praise.
    w.tap(up(2));
    // Takes the numeral's sound out of the log, which leaves the praise alone for the check after
    // the group.
    EXPECT_NE(heard(), "");
    w.quiet();
    w.tap(downFor(2));
    w.quiet();
    EXPECT_EQ(heard(), "praise");
    EXPECT_EQ(lines(), 0u) << "the question is done: its layer went, the next one is empty";
    EXPECT_EQ(host.goldOf, (std::vector<unsigned>{4}));
    EXPECT_EQ(host.triesOf, (std::vector<unsigned>{1}));
}

TEST_F(Stage2, AWrongPairSpeaksTheNumeralThenTheTryAgainAndDropsBothSelections) {
    start();
    w.tap(wrongDownFor(1));
    w.tap(up(1));
    w.quiet();
    // The group was chosen in silence, so the numeral is spoken first and the verdict waits for
    // its end.
    EXPECT_EQ(heard(), std::to_string(numeral(1)) + "sound wrongSound2");
    EXPECT_EQ(g->wrongNum, 1u);
    EXPECT_EQ(g->clickMc, nullptr);
    EXPECT_EQ(g->downMc, nullptr);
    EXPECT_TRUE(g->_keyBool);
    EXPECT_EQ(lines(), 0u);
    // Numeral first then a wrong group: the try again follows at once.
    w.tap(up(1));
    w.quiet();
    // The numeral has been spoken and is dropped here, so only the reply to the wrong group is
    // left to hear.
    w.sounds();
    w.tap(wrongDownFor(1));
    w.quiet();
    EXPECT_EQ(heard(), "wrongSound2");
    EXPECT_EQ(g->wrongNum, 2u);
}

TEST_F(Stage2, AMatchedItemIgnoresTapsAndTheRemote) {
    start();
    w.tap(up(1));
    w.quiet();
    w.tap(downFor(1));
    w.quiet();
    w.sounds();
    ASSERT_EQ(pairs(), 2);
    // Not the last pair: the same question goes on.
    w.tap(up(1));
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(g->clickMc, nullptr);
    // The remote sets the chosen item and calls the handler itself, past hit testing. Switching
    // off the mouse does not stop it, so the handler has to refuse a matched item on its own.
    g->_keyClickMc = w.at(up(1))->self();
    g->onUpClickEvent();
    EXPECT_EQ(g->clickMc, nullptr);
    EXPECT_FALSE(dynamic_cast<rt::Container*>(w.at(up(1)))->mouseChildren);
}

TEST_F(Stage2, TheThirdWrongTryRedrawsEveryPairOneByOne) {
    start({11, 12, 13, 14, 15});
    matchAll();
    matchAll(); // questions 1 and 2, on to the four pairs
    ASSERT_EQ(pairs(), 4);
    w.tap(up(1));
    w.quiet();
    w.tap(downFor(1));
    w.quiet();
    w.tap(up(2));
    w.quiet();
    w.tap(downFor(2));
    w.quiet();
    ASSERT_EQ(lines(), 2u);
    // Two wrong tries only; the third comes after the log is cleared, so the sounds of the answer
    // display can be compared whole.
    for (int t = 0; t < 2; ++t) {
        w.tap(wrongDownFor(3));
        w.tap(up(3));
        w.quiet();
    }
    w.sounds();
    w.tap(wrongDownFor(3));
    w.tap(up(3));
    // The old lines vanish and the four pairs come again one by one.
    std::vector<size_t> seen{lines()};
    // Notes the number of lines whenever it changes from one tick to the next. The two old lines
    // go and the first new one comes within the same tick, so the list runs 2, 1, 2, 3, 4 with no
    // 0 in it.
    for (int i = 0; i < 2000 && !w.at("next_btn")->visible; ++i) {
        w.ticks(1);
        if (seen.back() != lines()) seen.push_back(lines());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{2, 1, 2, 3, 4}));
    // The third wrong try speaks its numeral and then doSound2, and after that the numeral of each
    // pair as its line is drawn, including the pairs matched before.
    std::string expect = std::to_string(numeral(3)) + "sound doSound2";
    for (int i = 1; i <= 4; ++i) expect += " " + std::to_string(numeral(i)) + "sound";
    EXPECT_EQ(heard(), expect);
    EXPECT_EQ(host.nextBtns, 1);
    // After a shown answer the stage waits for the next button, so it ends only on the tap below.
    EXPECT_EQ(host.ends, 0);
    w.tap("next_btn");
    EXPECT_EQ(host.ends, 1);
    // Three wrong tries leave 4 - 3 = 1 gold, and the question counts as 4 tries.
    EXPECT_EQ(host.goldOf.back(), 1u);
    EXPECT_EQ(host.triesOf.back(), 4u);
}

// How long the answer display waits between pairs: one word a number in the
// small ranges, two in the large ones.
double pairPause(std::vector<int> range) {
    ballfx::World w{ballfx::cooked(), "ballGame", 2};
    ballfx::Host host;
    host.numbers = range;
    Game2 g{host};
    host.stage = &g;
    g.onStartGame(w.screen);
    w.untilInput(g);
    for (int t = 0; t < 3; ++t) {
        // Works as the remote does, by setting the chosen item and calling the handler. Three
        // wrong pairs bring on the answer display.
        g._keyClickMc = w.at("queMc/down_mc1")->self();
        g.onDownClickEvent();
        // The numeral that does not belong to down_mc1.
        const int group = w.clip("queMc/down_mc1/num_mc")->currentFrame() - 20;
        // If up_mc1 shows the number of this group, up_mc2 is the wrong partner, otherwise up_mc1
        // is.
        const std::string u = w.clip("queMc/up_mc1/num_mc")->currentFrame() == group ? "queMc/up_mc2" : "queMc/up_mc1";
        g._keyClickMc = w.at(u)->self();
        g.onUpClickEvent();
        w.quiet();
    }
    while (w.audio->playingCount() == 0 && g.getArr.size() == 2) w.ticks(1);
    // getArr holds the pairs still to be shown. The clock starts when it falls from two to one, as
    // the first line appears, and stops when the next button shows.
    for (int i = 0; i < 2000 && g.getArr.size() == 1; ++i) w.ticks(1);
    const rt::Us t0 = w.rt.now();
    for (int i = 0; i < 2000 && !g.getArr.empty(); ++i) w.ticks(1);
    for (int i = 0; i < 2000 && !w.at("next_btn")->visible; ++i) w.ticks(1);
    return double(w.rt.now() - t0) / 1000.0;
}

TEST(Stage2Pacing, LargeRangesWaitLongerBetweenShownPairsAndEveryWaitOutlastsItsNumber) {
    const double small = pairPause({1, 2, 3, 4, 5}), large = pairPause({16, 17, 18, 19, 20});
    // The first check compares the two paces; the other two set a floor for each, so they fail
    // even if both become too short together.
    EXPECT_GT(large, small + 500);
    EXPECT_GT(small, 700) << "\"seven\" must fit";
    EXPECT_GT(large, 1300) << "\"ten\" \"seven\" must fit";
}

TEST_F(Stage2, LinesJoinTheItemsWhereverTheQuestionAreaStandsAndNeverTakeATap) {
    // Moved and shrunk, as a screen of another shape might place it.
    auto* que = w.clip("queMc");
    // Placed before the start, so the stage has to work out its lines for an area that is both
    // moved and scaled.
    que->x = 40;
    que->y = -30;
    que->scaleX = que->scaleY = 0.9;
    start();
    w.tap(up(1));
    w.quiet();
    w.tap(downFor(1));
    ASSERT_EQ(lines(), 1u);
    auto* line = dynamic_cast<rt::Shape*>(g->addMc->childAt(0).get());
    ASSERT_TRUE(line);
    const auto& l = line->lines().at(0);
    // The ends are stored in the layer's own coordinates and the items' bounds in the stage's, so
    // the ends are converted before they are compared.
    const rt::Point a = g->addMc->localToGlobal({l.x1, l.y1}), b = g->addMc->localToGlobal({l.x2, l.y2});
    const rt::Rect u = w.at(up(1))->stageBounds(), d = w.at(downFor(1))->stageBounds();
    EXPECT_NEAR(a.x, u.x + u.w / 2, 1);
    EXPECT_NEAR(a.y, u.y + u.h, 1) << "just below the upper item";
    EXPECT_NEAR(b.x, d.x + d.w / 2, 1);
    EXPECT_NEAR(b.y, d.y, 1) << "just above the lower item";
    EXPECT_FALSE(g->addMc->mouseEnabled);
    // A tap on the line's middle reaches what lies beneath it, not the layer.
    rt::DisplayObject* hit = w.rt.stage().hitTarget((a.x + b.x) / 2, (a.y + b.y) / 2);
    EXPECT_FALSE(hit == g->addMc.get() || g->addMc->isAncestorOf(hit));
}

TEST_F(Stage2, PauseDuringTheAnswerDisplayHoldsItsPace) {
    start();
    for (int t = 0; t < 3; ++t) {
        w.tap(wrongDownFor(1));
        w.tap(up(1));
        w.quiet();
    }
    // With two pairs in the question, one left in getArr means the first line is drawn and the
    // wait for the second has begun.
    for (int i = 0; i < 400 && g->getArr.size() != 1; ++i) w.ticks(1);
    ASSERT_EQ(g->getArr.size(), 1u);
    // Three ticks put the pause inside that wait. timeMc runs along with it, so its frame shows
    // whether the wait stands still for the 5 s.
    w.ticks(3);
    g->onStopGame();
    const int at = w.clip("timeMc")->currentFrame();
    w.ms(5000);
    EXPECT_EQ(w.clip("timeMc")->currentFrame(), at);
    EXPECT_EQ(lines(), 1u);
    g->onPlayGame();
    for (int i = 0; i < 400 && !w.at("next_btn")->visible; ++i) w.ticks(1);
    EXPECT_EQ(lines(), 2u);
    EXPECT_TRUE(w.at("next_btn")->visible);
}

} // namespace
