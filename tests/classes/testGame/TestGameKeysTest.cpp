// The test game by the remote with REMOTE_EVERYWHERE on, through the shell's
// real dispatch: for each screen, from where the focus starts, a walk of
// keys and where the focus ends; and what Enter does there, as a tap would.
#include <gtest/gtest.h>

#include <sstream>

#include "QuizWorld.hpp"

namespace {

using qw::QuizWorld;
using tgw::TestWorld;

const char* kGlow = "glow 0x00FF00 1 16 16 8 8";

// "right down wait enter": each word a key, "wait" the panel's slide.
void press(world::GameWorld& w, const std::string& keys) {
    std::istringstream in(keys);
    std::string script;
    for (std::string k; in >> k;) script += k == "wait" ? "wait 1100\n" : "key " + k + "\n";
    w.run(script);
}

// The focus as a path under the screen ("messageMc/back_btn"), or why not.
std::string focusPath(world::GameWorld& w) {
    const rt::DisplayObject* f = w.main->focus();
    auto screen = w.main->game("testGame");
    if (!f) return "<no focus>";
    std::string path;
    for (const rt::DisplayObject* o = f; o; o = o->parent()) {
        if (o == screen.get()) return path;
        path = o->name + (path.empty() ? "" : "/" + path);
    }
    return "<not on the test game: " + path + ">";
}

struct Walk {
    const char* keys;
    const char* focus;
};

// Each walk in a fresh world of the kind make() builds.
template <class Make> void walkAll(const std::vector<Walk>& walks, Make make) {
    for (const Walk& c : walks) {
        SCOPED_TRACE(std::string("keys: ") + c.keys);
        auto w = make();
        press(*w, c.keys);
        EXPECT_EQ(focusPath(*w), c.focus) << w->main->layers().describe();
        w->run(std::string("expect ") + c.focus + " filters == " + kGlow);
    }
}

std::unique_ptr<TestWorld> intro() {
    auto w = std::make_unique<TestWorld>();
    w->main->deploySettings().remoteEverywhere = true;
    w->enter();
    return w;
}

TEST(TestGameKeys, TheIntroTheTopRowAndThePanelByArrows) {
    walkAll({{"", "start_btn1"},
             {"left", "start_btn1"},
             {"right right right right", "start_btn4"},
             {"down", "massage_btn1"},
             {"right right down up", "start_btn3"},
             {"right down left", "massage_btn1"},
             {"up", "getBack_btn"},
             {"up right right right", "menu_btn"},
             {"up right right left", "sound_mc"},
             {"up right down", "start_btn1"},
             // The trophy opens its results on the panel; the keys wait while it slides.
             {"down enter left wait", "messageMc/back_btn"},
             {"right right down enter wait enter wait", "massage_btn3"},
             // With one page no arrow shows, and none is reached.
             {"down enter wait down left", "messageMc/back_btn"}},
            intro);
}

TEST(TestGameKeys, ATileStartsTheRunWithTheFocusOnTheFirstQuizsFirstCard) {
    auto w = intro();
    press(*w, "right enter");
    w->run("expect testGame currentFrame == 2");
    EXPECT_EQ(w->driver()->numArr, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(focusPath(*w), "queMc/up_mc1");
}

// Nine saved runs make three pages; an arrow that hides at the end of the
// pages hands the focus to what is left.
TEST(TestGameKeys, ThePanelPagesByEnterAndTheFocusLeavesAnArrowThatHides) {
    auto w = intro();
    rt::Json runs = rt::Json::array();
    for (int i = 0; i < 9; ++i) runs.push_back({{"dateNum", "2026-3-7"}, {"timeNum", 90}, {"scoreNum", 100 + i}});
    w->main->record()["testGame1Arr"] = runs;
    auto* d = w->driver();
    press(*w, "down enter wait down");
    EXPECT_EQ(focusPath(*w), "messageMc/right_btn");
    press(*w, "enter");
    EXPECT_EQ(d->pageNum, 2);
    EXPECT_EQ(focusPath(*w), "messageMc/right_btn");
    press(*w, "left");
    EXPECT_EQ(focusPath(*w), "messageMc/left_btn");
    press(*w, "enter");
    EXPECT_EQ(d->pageNum, 1);
    EXPECT_EQ(focusPath(*w), "messageMc/right_btn");
    press(*w, "enter enter");
    EXPECT_EQ(d->pageNum, 3);
    EXPECT_EQ(focusPath(*w), "messageMc/left_btn");
    w->run(std::string("expect messageMc/left_btn filters == ") + kGlow);
    press(*w, "up enter wait");
    EXPECT_EQ(focusPath(*w), "massage_btn1");
    w->run("expect messageMc x == -510");
}

TEST(TestGameKeys, TheTopRowSwitchesTheSoundOpensTheMenuAndGoesHome) {
    auto w = intro();
    press(*w, "up right enter");
    EXPECT_FALSE(w->main->soundBool());
    w->run("expect sound_mc currentFrame == 2");
    press(*w, "right enter");
    w->run("ticks 12");
    EXPECT_TRUE(w->main->overlay());
    w->run("tap minu/back_btn\nticks 2");
    press(*w, "left left enter");
    w->run("ticks 2\nexpect classes.LobbyMain exists == true");
    ASSERT_TRUE(w->main->focus());
    EXPECT_EQ(w->main->focus()->name, "start_btn1");
}

TEST(TestGameKeys, TheResultsHomeButtonTakesTheFocusAndEnter) {
    auto w = std::make_unique<TestWorld>();
    w->main->deploySettings().remoteEverywhere = true;
    w->enter();
    w->standInRun(1, 60);
    w->run("expect testGame currentFrame == 6");
    EXPECT_EQ(focusPath(*w), "back_btn");
    press(*w, "up");
    EXPECT_EQ(focusPath(*w), "getBack_btn");
    press(*w, "down");
    EXPECT_EQ(focusPath(*w), "back_btn");
    press(*w, "enter");
    w->run("ticks 2\nexpect classes.LobbyMain exists == true");
}

// The quit dialog refused by Enter gives the focus to the first control of
// what is shown: the panel's close while it is out, a quiz's first card.
TEST(TestGameKeys, NoByEnterOnTheQuitDialogComesBackToTheFirstControlShown) {
    auto w = intro();
    press(*w, "down enter wait back");
    w->run("ticks 1");
    press(*w, "right enter");
    EXPECT_EQ(focusPath(*w), "messageMc/back_btn");
    press(*w, "enter wait up enter");
    w->run("expect testGame currentFrame == 2");
    press(*w, "back");
    w->run("ticks 1");
    press(*w, "right enter");
    EXPECT_EQ(focusPath(*w), "queMc/up_mc1");
}

// Without the setting the test game is touch only: no focus is placed on it
// and No by Enter on the quit dialog leaves none there either.
TEST(TestGameKeys, OffTheTestGamePlacesNoFocusAndTheKeysMoveNothing) {
    TestWorld w;
    w.enter();
    EXPECT_EQ(focusPath(w)[0], '<') << focusPath(w);
    press(w, "right down enter");
    w.run("expect testGame currentFrame == 1\nexpect messageMc x == -510");
    w.run("key back\nticks 1\nkey right\nkey enter\nexpect getOutMc exists == false");
    EXPECT_EQ(focusPath(w)[0], '<') << focusPath(w);
    EXPECT_EQ(w.main->layers().describe(), "screen");
}

// ---------------------------------------------------------------- the quizzes

auto quiz(int t) {
    return [t] {
        auto w = std::make_unique<QuizWorld>(t, 1, nullptr, 7, true);
        EXPECT_TRUE(w->untilListening());
        return w;
    };
}

TEST(TestGameKeys, Quiz1CardsRowsAndTheBottomRow) {
    walkAll({{"", "queMc/up_mc1"},
             {"left", "queMc/up_mc1"},
             {"right right right right right", "queMc/up_mc5"},
             {"down", "queMc/down_mc1"},
             {"right right down", "queMc/down_mc3"},
             {"down up", "queMc/up_mc1"},
             {"up", "getBack_btn"},
             {"up down", "queMc/up_mc1"},
             {"down down", "word_mc"},
             {"right down down", "clear_btn"},
             {"right right right right down down", "sure_btn"},
             // The next button is hidden until the verdict: Right stops at sure.
             {"down down right right right", "sure_btn"},
             {"down down right right up", "queMc/down_mc3"}},
            quiz(1));
}

// Keys wait while a quiz is not listening (its countdown, its instruction).
TEST(TestGameKeys, AQuizsRowsWaitUntilItListens) {
    QuizWorld w(1, 1, nullptr, 7, true);
    ASSERT_FALSE(w.q()->clickBool);
    press(w, "right down enter");
    EXPECT_EQ(focusPath(w), "queMc/up_mc1");
    EXPECT_FALSE(w.g().clickMc);
    ASSERT_TRUE(w.untilListening());
    press(w, "right");
    EXPECT_EQ(focusPath(w), "queMc/up_mc2");
}

// Enter joins cards as taps do; a joined card takes no taps, nor Enter.
TEST(TestGameKeys, Quiz1EnterJoinsCardsAndAJoinedCardTakesNoMore) {
    QuizWorld w(1, 1, nullptr, 7, true);
    ASSERT_TRUE(w.untilListening());
    press(w, "enter");
    ASSERT_TRUE(w.g().clickMc);
    EXPECT_EQ(w.g().clickMc->name, "up_mc1");
    press(w, "down enter");
    EXPECT_EQ(w.g().score, 1u);
    press(w, "enter up enter");
    EXPECT_EQ(w.g().score, 1u);
    EXPECT_FALSE(w.g().clickMc);
    EXPECT_FALSE(w.g().downMc);
}

TEST(TestGameKeys, Quiz2PicksKeepTheirGlowAndNextLeadsToTheNextQuestion) {
    QuizWorld w(2, 1, nullptr, 7, true);
    ASSERT_TRUE(w.untilListening());
    EXPECT_EQ(focusPath(w), "queMc/mc1");
    press(w, "right right"); // two cards on the first question
    EXPECT_EQ(focusPath(w), "queMc/mc2");
    press(w, "enter left");
    auto mc2 = w.sr->find("queMc/mc2");
    ASSERT_EQ(mc2->filters().size(), 1u);
    EXPECT_EQ(mc2->filters()[0].color, 0xFF9900u);
    press(w, "down enter");
    w.untilVerdict();
    EXPECT_EQ(focusPath(w), "next_btn");
    press(w, "up");
    EXPECT_EQ(focusPath(w), "queMc/mc2"); // the last card of the question
    press(w, "down right enter");
    w.run("expect queMc currentFrame == 2");
    EXPECT_EQ(focusPath(w), "queMc/mc1");
    ASSERT_TRUE(w.untilListening());
    press(w, "right right");
    EXPECT_EQ(focusPath(w), "queMc/mc3");
}

// After a verdict the quiz takes no answers: the quit dialog refused by
// Enter gives the focus back to the next button on show, not to a card.
void refuseQuitDialog(world::GameWorld& w) {
    press(w, "back");
    w.run("ticks 1");
    press(w, "right enter");
    w.run("expect getOutMc exists == false");
}

TEST(TestGameKeys, NoByEnterAfterAVerdictComesBackToItsNextButton) {
    {
        QuizWorld w(2, 1, nullptr, 7, true);
        ASSERT_TRUE(w.untilListening());
        press(w, "right enter down enter");
        w.untilVerdict();
        refuseQuitDialog(w);
        EXPECT_EQ(focusPath(w), "next_btn");
        w.run(std::string("expect next_btn filters == ") + kGlow + "\nexpect queMc/mc1 filters == none");
        press(w, "enter");
        w.run("expect queMc currentFrame == 2");
        EXPECT_EQ(focusPath(w), "queMc/mc1");
    }
    {
        QuizWorld w(4, 1, nullptr, 7, true);
        ASSERT_TRUE(w.untilListening());
        auto fill = [&w](bool second, const std::vector<int>& nums) {
            for (size_t i = 0; i < nums.size(); ++i)
                w.run("tap " + w.btnOf(nums[i]) + "\ntap queMc/" + (second ? "down_mc" : "up_mc") + std::to_string(i + 1));
        };
        fill(false, {1, 2, 3, 4, 5});
        w.run("tap sure_btn");
        w.untilVerdict();
        refuseQuitDialog(w);
        EXPECT_EQ(focusPath(w), "next_btn");
        press(w, "enter");
        ASSERT_TRUE(w.untilListening());
        fill(true, {5, 4, 3, 2, 1});
        w.run("tap sure_btn");
        w.untilVerdict();
        refuseQuitDialog(w);
        EXPECT_EQ(focusPath(w), "next_btn2");
        press(w, "enter");
        w.run("expect testGame currentFrame == 6");
    }
}

TEST(TestGameKeys, Quiz3PassesOverTheGivenBoxAndPlacesANumberByEnter) {
    walkAll({{"", "btn1"},
             {"up", "queMc/mc1"},
             {"up right", "queMc/mc3"},
             {"up right left", "queMc/mc1"},
             {"right right right up", "queMc/mc3"},
             {"up down", "btn2"},
             {"up right down", "btn4"},
             {"up up", "getBack_btn"},
             {"right right right right down", "sure_btn"},
             {"down right", "clear_btn"}},
            quiz(3));
    QuizWorld w(3, 1, nullptr, 7, true);
    ASSERT_TRUE(w.untilListening());
    const int middle = w.frame("queMc/mc2/num_mc");
    const int b = std::stoi(w.btnOf(middle - 1).substr(3));
    for (int i = 1; i < b; ++i) press(w, "right");
    press(w, b <= 3 ? "enter up enter" : "enter up left enter");
    w.run("wait 1500\nexpect queMc/mc1/num_mc visible == true\nexpect queMc/mc1/num_mc currentFrame == " +
          std::to_string(middle - 1));
}

// The buttons lead up to the row of boxes on show; each half's own next
// button takes the focus as its verdict shows.
TEST(TestGameKeys, Quiz4UpGoesToTheRowOnShowAndEachHalfsNextTakesTheFocus) {
    QuizWorld w(4, 1, nullptr, 7, true);
    ASSERT_TRUE(w.untilListening());
    press(w, "right right up");
    EXPECT_EQ(focusPath(w), "queMc/up_mc3");
    auto fill = [&w](bool second, const std::vector<int>& nums) {
        for (size_t i = 0; i < nums.size(); ++i)
            w.run("tap " + w.btnOf(nums[i]) + "\ntap queMc/" + (second ? "down_mc" : "up_mc") + std::to_string(i + 1));
    };
    fill(false, {1, 2, 3, 4, 5});
    w.run("tap sure_btn");
    w.untilVerdict();
    EXPECT_EQ(focusPath(w), "next_btn");
    press(w, "enter");
    EXPECT_EQ(focusPath(w), "btn1");
    ASSERT_TRUE(w.untilListening());
    press(w, "right right up");
    EXPECT_EQ(focusPath(w), "queMc/down_mc3");
    fill(true, {5, 4, 3, 2, 1});
    w.run("tap sure_btn");
    w.untilVerdict();
    EXPECT_EQ(focusPath(w), "next_btn2");
    press(w, "left");
    EXPECT_EQ(focusPath(w), "sure_btn");
    press(w, "right enter");
    w.run("expect testGame currentFrame == 6");
    EXPECT_EQ(focusPath(w), "back_btn");
}

} // namespace
