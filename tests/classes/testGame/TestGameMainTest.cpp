#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/TextField.hpp"

using tgw::Plan;
using tgw::StandIn;
using tgw::TestWorld;

namespace {

TEST(TestGameDriver, TimeBonusByTheSecondsARunTook) {
    TestWorld w;
    w.enter();
    // A run of exactly the full-bonus time still earns the full bonus.
    const std::pair<long long, long long> table[] = {{0, 100},   {119, 100}, {120, 100}, {121, 95}, {150, 95},
                                                     {151, 90},  {660, 10},  {661, 5},   {690, 5},  {691, 0},
                                                     {3600, 0}};
    for (auto [t, bonus] : table) EXPECT_EQ(w.driver()->onTimeGold(t), bonus) << t << " s";
}

TEST(TestGameDriver, IntroStartsWithSoundStateAndTheQuietPanelAway) {
    TestWorld w;
    w.run("wait 4000\ntap sound_mc\ntap test_btn");
    w.run("expect testGame/sound_mc currentFrame == 2\nexpect messageMc x == -510");
    auto* d = w.driver();
    ASSERT_TRUE(d);
    // Paging has values before the panel first opens.
    EXPECT_EQ(d->pageNum, 1);
    EXPECT_EQ(d->maxNum, 1);
    EXPECT_TRUE(d->messageArr.is_array() && d->messageArr.empty());
    EXPECT_EQ(d->frameArr.size(), 12u);
    std::vector<int> sorted = d->frameArr;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The sound switch flips and tells the shell.
    w.run("tap testGame/sound_mc\nexpect testGame/sound_mc currentFrame == 1");
    EXPECT_TRUE(w.main->soundBool());
}

// A whole run through the factory: four quizzes in order, each on its own
// frame, each dropped by the next tick; then the results, paid and saved.
TEST(TestGameDriver, AWholeRunOfStandInsPaysSavesAndShowsTheResults) {
    auto dir = world::tempDir("testrun");
    std::vector<int> asked;
    Plan p;
    p.wrong[0] = 1; p.gold[0] = 16;
    p.wrong[1] = 0; p.gold[1] = 30;
    p.wrong[2] = 2; p.gold[2] = 10;
    p.wrong[3] = 1; p.gold[3] = 10;
    {
        TestWorld w(tgw::quizzes(p, &asked), {2026, 3, 7}, dir);
        w.enter();
        // The record's last start-up day is the one the entry carries.
        w.main->record()["dateArr"].push_back("2026-3-8");
        int destroyedBefore = StandIn::destroyed;
        w.run("tap start_btn2\nexpect testGame currentFrame == 2\nexpect-sound clickSound2");
        EXPECT_EQ(w.driver()->numArr, (std::vector<int>{6, 7, 8, 9, 10}));
        // The intro's own controls let go with the run; the every-frame ones stay.
        w.run("wait 130010");
        for (int t = 1; t <= 4; ++t) {
            StandIn* q = w.quiz(t);
            ASSERT_TRUE(q);
            EXPECT_EQ(q->frameAtStart, t + 1);
            EXPECT_EQ(w.driver()->gameContent, unsigned(t));
            q->finish();
            EXPECT_EQ(StandIn::destroyed, destroyedBefore + t - 1); // kept to the end of its tick
            w.run("ticks 1");
            EXPECT_EQ(StandIn::destroyed, destroyedBefore + t);
        }
        EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4}));
        w.run(R"(
expect testGame currentFrame == 6
expect right_txt1 text == 4
expect wrong_txt1 text == 1
expect right_txt2 text == 3
expect wrong_txt2 text == 0
expect right_txt3 text == 1
expect wrong_txt3 text == 2
expect right_txt4 text == 1
expect wrong_txt4 text == 1
expect getGold_txt text == 66
expect useTime_txt text == 130
expect timeGold_txt text == 95
expect allGold_txt text == 161
expect-record /goldNum == 261
expect-record /testGame2Arr == [{"dateNum":"2026-3-8","timeNum":130,"scoreNum":161}]
expect-record /testGame1Arr == []
expect addNum/mc/num_txt text == + 161
expect gold_mcH currentFrame == 3
expect gold_mcT currentFrame == 7
expect gold_mcO currentFrame == 2
)");
        // The results as a child sees them, kept for looking at.
        auto shots = std::filesystem::path(NP_BIN_DIR) / "screenshots" / "test-game-results";
        std::filesystem::create_directories(shots);
        for (auto [wd, ht, name] : {std::tuple{1024, 768, "results.png"}, std::tuple{1920, 1080, "results-hd.png"}}) {
            rt::Renderer r(wd, ht);
            r.render(w.rt.stage());
            EXPECT_EQ(r.writePng((shots / name).string()), "");
        }
        // Showing the results stopped the clock.
        w.run("wait 5000\nexpect useTime_txt text == 130");
        EXPECT_EQ(w.driver()->toGameTime->allTimes, 130);
        w.run("tap testGame/back_btn\nexpect classes.LobbyMain exists == true");
    }
    // On disk: a restart finds the entry and the gold.
    TestWorld again(tgw::quizzes({}), {2026, 3, 9}, dir);
    again.run("wait 4000");
    EXPECT_EQ(again.main->record()["goldNum"], 261);
    ASSERT_EQ(again.main->record()["testGame2Arr"].size(), 1u);
    EXPECT_EQ(again.main->record()["testGame2Arr"][0]["dateNum"], "2026-3-8");
    std::filesystem::remove_all(dir);
}

TEST(TestGameDriver, PayingStopsAt9999ButThePopUpShowsTheWholeAward) {
    struct Case {
        long long before, after;
    } cases[] = {{100, 300}, {9799, 9999}, {9879, 9999}, {9950, 9999}};
    for (auto c : cases) {
        TestWorld w;
        w.enter();
        w.main->record()["goldNum"] = c.before;
        w.standInRun(4, 100); // all right, under the full-bonus time: 100 + 100
        w.run("expect allGold_txt text == 200\nexpect addNum/mc/num_txt text == + 200");
        EXPECT_EQ(w.main->record()["goldNum"], c.after) << c.before;
        EXPECT_EQ(w.main->record()["testGame4Arr"].back()["scoreNum"], 200);
        auto stored = rt::LocalStore::open("test");
        EXPECT_EQ((*stored.get("myObj"))["goldNum"], c.after);
    }
}

TEST(TestGameDriver, LeavingBeforeTheResultsSavesAndPaysNothing) {
    for (const char* leave : {"tap testGame/getBack_btn", "tap testGame/menu_btn\nwait 1000\ntap minu/lobby_btn"}) {
        TestWorld w;
        w.enter();
        auto before = rt::LocalStore::open("test").get("myObj") ? *rt::LocalStore::open("test").get("myObj") : rt::Json();
        w.run("tap start_btn1\nwait 3000");
        ASSERT_TRUE(w.quiz(1));
        w.quiz(1)->finish();
        w.run("ticks 1");
        w.run(leave);
        w.run("ticks 2\nexpect classes.LobbyMain exists == true\nexpect testGame exists == false");
        EXPECT_FALSE(w.main->driver()) << leave;
        EXPECT_EQ(*rt::LocalStore::open("test").get("myObj"), before) << leave;
        EXPECT_EQ(w.main->record()["goldNum"], 100) << leave;
        EXPECT_EQ(w.main->record()["testGame1Arr"], rt::Json::array()) << leave;
        // Nothing of the game answers the application's notifications any more.
        w.run("background\nforeground\nticks 2");
    }
}

rt::Json entries(int n) {
    rt::Json a = rt::Json::array();
    for (int i = 1; i <= n; ++i) a.push_back({{"dateNum", "2026-1-" + std::to_string(i)}, {"timeNum", 100 + i}, {"scoreNum", 150 + i}});
    return a;
}

std::string row(TestWorld& w, int r) {
    const std::string s = std::to_string(r);
    return w.text("messageMc/num_txt" + s) + "|" + w.text("messageMc/date_txt" + s) + "|" +
           w.text("messageMc/times_txt" + s) + "|" + w.text("messageMc/score_txt" + s);
}

TEST(TestGameDriver, ResultsPanelPagesThroughTheSavedResults) {
    struct Case {
        int saved;
        int maxNum;
        std::vector<std::vector<std::string>> pages; // rows per page
    };
    const std::string blank = "|||";
    const Case cases[] = {
        {0, 1, {{blank, blank, blank, blank}}},
        {4, 2, {{"1|1 Jan|1:41|151", "2|2 Jan|1:42|152", "3|3 Jan|1:43|153", "4|4 Jan|1:44|154"}, {blank, blank, blank, blank}}},
        {5, 2, {{"1|1 Jan|1:41|151", "2|2 Jan|1:42|152", "3|3 Jan|1:43|153", "4|4 Jan|1:44|154"},
                {"5|5 Jan|1:45|155", blank, blank, blank}}},
        {8, 3, {{"1|1 Jan|1:41|151", "2|2 Jan|1:42|152", "3|3 Jan|1:43|153", "4|4 Jan|1:44|154"},
                {"5|5 Jan|1:45|155", "6|6 Jan|1:46|156", "7|7 Jan|1:47|157", "8|8 Jan|1:48|158"},
                {blank, blank, blank, blank}}},
    };
    for (const auto& c : cases) {
        TestWorld w;
        w.enter();
        w.main->record()["testGame3Arr"] = entries(c.saved);
        w.main->record()["testGame1Arr"] = entries(2);
        w.run("tap massage_btn3\nexpect-sound clickSound2\nwait 300");
        // While it slides, nothing answers: not the panel, not the intro.
        w.run(std::string(c.maxNum > 1 ? "tap messageMc/right_btn\n" : "") +
              "tap massage_btn1\ntap start_btn1\nexpect testGame currentFrame == 1");
        EXPECT_EQ(w.driver()->pageNum, 1) << c.saved;
        w.run("wait 800\nexpect messageMc x == 510\nexpect messageMc/title_mc currentFrame == 3");
        EXPECT_EQ(w.driver()->maxNum, c.maxNum);
        auto arrows = [&] {
            return std::string(w.sr->find("messageMc/left_btn")->visible ? "<" : "-") + (w.sr->find("messageMc/right_btn")->visible ? ">" : "-");
        };
        for (size_t page = 0; page < c.pages.size(); ++page) {
            for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(w, r), c.pages[page][size_t(r - 1)]) << c.saved << " page " << page + 1;
            // An arrow shows only where it leads: none before the first page or past the last.
            EXPECT_EQ(arrows(), std::string(page > 0 ? "<" : "-") + (page + 1 < c.pages.size() ? ">" : "-")) << c.saved;
            if (page + 1 < c.pages.size()) w.run("tap messageMc/right_btn");
        }
        EXPECT_EQ(w.driver()->pageNum, c.maxNum);
        for (int i = 1; i < c.maxNum; ++i) w.run("tap messageMc/left_btn\nexpect-sound clickSound2");
        EXPECT_EQ(w.driver()->pageNum, 1);
        EXPECT_EQ(arrows(), c.maxNum > 1 ? "->" : "--");
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(w, r), c.pages[0][size_t(r - 1)]);
        // Another range's button refills the open panel.
        w.run("tap massage_btn1\nwait 1100\nexpect messageMc/title_mc currentFrame == 1");
        EXPECT_EQ(row(w, 2), "2|2 Jan|1:42|152");
        EXPECT_EQ(row(w, 3), blank);
        // Closing slides it away; the intro answers again afterwards.
        w.run("tap messageMc/back_btn\nwait 300\ntap start_btn1\nexpect testGame currentFrame == 1\nwait 800\nexpect messageMc x == -510");
        w.run("tap start_btn1\nexpect testGame currentFrame == 2");
    }
}

TEST(TestGameDriver, HandEditedResultsShowBlankFieldsAndNeverCrash) {
    TestWorld w;
    w.enter();
    w.main->record()["testGame2Arr"] = rt::Json::parse(
        R"([{"dateNum": 5, "timeNum": "slow", "scoreNum": 12.5}, "none", {"dateNum": "2026-2-2", "timeNum": -3, "scoreNum": 1e300},)"
        R"( 7, {"timeNum": null, "scoreNum": 18446744073709551615}])");
    w.main->record()["testGame4Arr"] = "not a list";
    w.run("tap massage_btn2\nwait 1100");
    EXPECT_EQ(row(w, 1), "1|||12"); // a real by its whole part
    EXPECT_EQ(row(w, 2), "2|||");
    EXPECT_EQ(row(w, 3), "3|2 Feb||");
    EXPECT_EQ(row(w, 4), "4|||");
    w.run("tap messageMc/right_btn");
    EXPECT_EQ(row(w, 1), "5|||"); // more than its cell holds
    w.run("tap massage_btn4\nwait 1100");
    EXPECT_EQ(row(w, 1), "|||");
    // A run on that range still appends its entry, to a fresh list.
    w.run("tap messageMc/back_btn\nwait 1100");
    w.standInRun(4, 10);
    ASSERT_TRUE(w.main->record()["testGame4Arr"].is_array());
    EXPECT_EQ(w.main->record()["testGame4Arr"].size(), 1u);
}

// The overlay and the background each hold a pause; the quiz and the clock
// stop at the first hold and go on at the last release, once.
TEST(TestGameDriver, PausesNestAndTheClockResumesExactlyOnce) {
    TestWorld w;
    w.enter();
    w.run("tap start_btn1\nwait 5010");
    StandIn* q = w.quiz(1);
    ASSERT_TRUE(q);
    auto& clock = *w.driver()->toGameTime;
    EXPECT_EQ(clock.allTimes, 5);
    w.run("tap testGame/menu_btn\nwait 3000\nexpect minu exists == true");
    EXPECT_EQ(clock.allTimes, 5);
    EXPECT_EQ(q->stops, 1);
    w.run("background\nwait 3000\nforeground\nwait 3000");
    EXPECT_EQ(clock.allTimes, 5); // the overlay still holds it
    EXPECT_EQ(q->stops, 1);
    EXPECT_EQ(q->plays, 0);
    w.run("tap minu/back_btn\nwait 4010");
    EXPECT_EQ(q->plays, 1);
    EXPECT_EQ(clock.allTimes, 9);
    // The other order: background first, then the menu, then both released.
    w.run("background\ntap testGame/menu_btn\nwait 2000\ntap minu/back_btn\nwait 2000");
    EXPECT_EQ(clock.allTimes, 9);
    EXPECT_EQ(q->plays, 1);
    w.run("foreground\nwait 1010");
    EXPECT_EQ(q->plays, 2);
    EXPECT_EQ(clock.allTimes, 10);
    // The quit dialog pauses nothing of the test game.
    w.run("key back\nwait 3000\nexpect getOutMc exists == true");
    EXPECT_EQ(clock.allTimes, 13);
    EXPECT_EQ(q->stops, 2);
    w.run("tap getOutMc/no_btn");
}

TEST(TestGameDriver, AClockStoppedByTheLastQuizStaysStoppedThroughPauses) {
    TestWorld w;
    w.enter();
    w.run("tap start_btn3\nwait 2000");
    for (int t = 1; t <= 3; ++t) {
        w.quiz(t)->finish();
        w.run("ticks 1");
    }
    w.run("wait 3000");
    w.driver()->toGameTime->onStopTime(); // test 4's second verdict
    long long at = w.driver()->toGameTime->allTimes;
    w.run("background\nwait 5000\nforeground\ntap testGame/menu_btn\nwait 1000\ntap minu/back_btn\nwait 5000");
    EXPECT_EQ(w.driver()->toGameTime->allTimes, at);
    w.quiz(4)->finish();
    w.run("ticks 1\nexpect useTime_txt text == " + std::to_string(at));
    // On the results frame too.
    w.run("background\nwait 5000\nforeground\nwait 5000\nexpect useTime_txt text == " + std::to_string(at));
    EXPECT_EQ(w.driver()->toGameTime->allTimes, at);
}

TEST(TestGameDriver, PausingDuringThePanelSlideHoldsOnlyItsOwnTween) {
    TestWorld w;
    w.enter();
    w.run("tap massage_btn1\nwait 300\nbackground");
    double x = w.sr->find("messageMc")->x;
    w.run("wait 3000");
    EXPECT_EQ(w.sr->find("messageMc")->x, x);
    w.run("foreground\nwait 1000\nexpect messageMc x == 510");
}

// Touch only: the remote's arrows and Enter do nothing here; Back and Menu
// still ask whether to leave, and the clock runs on beneath the question.
TEST(TestGameDriver, ArrowsAndEnterDoNothingWhileBackAndMenuOpenTheQuitDialog) {
    TestWorld w;
    w.enter();
    w.run("key right\nkey down\nkey enter\nkey left\nkey up\nkey enter\nwait 1000");
    w.run("expect testGame currentFrame == 1\nexpect messageMc x == -510\nexpect getOutMc exists == false");
    w.run("tap start_btn2\nwait 3010\nkey enter\nkey down\nexpect testGame currentFrame == 2");
    w.run("key menu\nwait 2000\nexpect getOutMc exists == true");
    EXPECT_EQ(w.driver()->toGameTime->allTimes, 5);
    w.run("tap getOutMc/no_btn\nwait 1000\nexpect getOutMc exists == false\nkey back\nwait 500\nexpect getOutMc exists == true");
}

} // namespace
