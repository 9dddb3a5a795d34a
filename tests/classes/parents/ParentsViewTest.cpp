// The parents' view: how a number's tile is coloured, how the time played
// reads, how the quiz results become the plot, and the view on the shipped
// screen opened through the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "../GameWorld.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/parents/ParentsMain.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

using classes::parents::ParentsMain;

namespace {

TEST(ParentsTiles, ATileIsColouredByTheShareOfRightAnswers) {
    struct Case {
        long long right, wrong;
        int frame;
    };
    const Case cases[] = {{0, 0, 1}, {0, 1, 2}, {4, 5, 2}, {1, 1, 3}, {7, 3, 3}, {8, 2, 4}, {5, 0, 4}, {79, 21, 3}};
    for (const Case& c : cases) {
        classes::tool::NumberTally t;
        t.right = c.right;
        t.wrong = c.wrong;
        EXPECT_EQ(ParentsMain::tileFrame(t), c.frame) << c.right << " right, " << c.wrong << " wrong";
    }
}

TEST(ParentsTime, TheTimePlayedReadsAtAGlance) {
    const std::pair<long long, const char*> cases[] = {{0, "none yet"},      {-5, "none yet"},      {59, "under a minute"},
                                                       {60, "1 min"},         {3599, "59 min"},      {3600, "1 h 00 min"},
                                                       {5025, "1 h 23 min"}, {360000, "100 h 00 min"}};
    for (auto& [s, text] : cases) EXPECT_EQ(ParentsMain::timeText(s), text) << s;
}

rt::Json result(const char* day, double gold) { return {{"dateNum", day}, {"timeNum", 100}, {"scoreNum", gold}}; }

// Days in calendar order (not text order), the best run of each range on
// each day, damaged entries skipped one by one, and a round top.
TEST(ParentsPlot, TheQuizResultsBecomeTheBestGoldOfEachDay) {
    rt::Json rec = {{"testGame1Arr", {result("2026-9-30", 40), result("2026-10-2", 30), result("2026-10-2", 75),
                                      "none", {{"dateNum", 7}}, result("2026-13-1", 99), result("soon", 99),
                                      {{"dateNum", "2026-10-3"}, {"scoreNum", "lots"}}}},
                    {"testGame2Arr", {result("2026-10-02", 20)}},
                    {"testGame3Arr", "not a list"},
                    {"testGame4Arr", {result("2026-10-3", 131)}}};
    auto p = ParentsMain::quizPlot(rec);
    ASSERT_EQ(p.days, (std::vector<std::string>{"30 Sep", "2 Oct", "3 Oct"}));
    using S = std::vector<std::pair<size_t, double>>;
    EXPECT_EQ(p.series[0], (S{{0, 40}, {1, 75}}));
    EXPECT_EQ(p.series[1], (S{{1, 20}}));
    EXPECT_TRUE(p.series[2].empty());
    EXPECT_EQ(p.series[3], (S{{2, 131}}));
    EXPECT_EQ(p.top, 150);
}

TEST(ParentsPlot, OnlyTheLastDaysAreShownAndNothingIsAnEmptyPlot) {
    rt::Json list = rt::Json::array();
    for (int d = 1; d <= 14; ++d) list.push_back(result(("2026-3-" + std::to_string(d)).c_str(), d));
    auto p = ParentsMain::quizPlot({{"testGame1Arr", list}}, 10);
    ASSERT_EQ(p.days.size(), 10u);
    EXPECT_EQ(p.days.front(), "5 Mar");
    EXPECT_EQ(p.series[0].front(), (std::pair<size_t, double>{0, 5}));
    EXPECT_EQ(p.top, 15);
    for (const rt::Json& empty : {rt::Json::object(), rt::Json(), rt::Json{{"testGame1Arr", rt::Json::array()}}}) {
        auto none = ParentsMain::quizPlot(empty);
        EXPECT_TRUE(none.days.empty());
        EXPECT_EQ(none.top, 0);
    }
}

// Through the gate from the about panel on the shipped screens, onto a
// record with counts: the tiles, the pairs and the plot's lines are there,
// and back leaves for the home menu.
// WCAG contrast of two sRGB colours.
double contrast(unsigned a, unsigned b) {
    auto lum = [](unsigned rgb) {
        double c[3];
        for (int i = 0; i < 3; ++i) {
            const double v = double((rgb >> (16 - 8 * i)) & 0xFF) / 255;
            c[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The fill of tile picture f, read from the cooked picture.
unsigned tileFill(int f) {
    std::ifstream in(std::string(NP_ASSET_DIR) + "/pictures/parents.tile" + std::to_string(f) + ".svg");
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t at = svg.find("fill=\"#");
    return at == std::string::npos ? 0 : unsigned(std::stoul(svg.substr(at + 7, 6), nullptr, 16));
}

TEST(ParentsView, OpensThroughTheGateAndShowsTheRecord) {
    world::GameWorld w{{2026, 3, 7}, {}, NP_ASSET_DIR};
    w.run("wait 4000");
    classes::tool::ProgressLog log;
    for (int i = 0; i < 3; ++i) log.countRight(3);
    log.countWrong(9, 6);
    log.countWrong(9, 6);
    log.countRight(9);
    log.countWrong(12, 0);
    log.addSeconds(600);
    log.write(w.main->record());
    w.main->record()["testGame2Arr"] = {result("2026-3-6", 50), result("2026-3-7", 80)};
    w.run("wait 120000"); // two minutes of this run, not saved yet, count as played
    w.run("tap about_btn\ntap aboutOus_mc/parents_btn");
    ASSERT_TRUE(w.main->gate());
    EXPECT_FALSE(w.main->game("parentsView")) << "the view opened before the gate was passed";
    const int asked = w.main->gate()->targetNum;
    for (char d : std::to_string(asked)) w.run(std::string("tap gate_mc/num_btn") + d);
    auto view = w.main->game("parentsView");
    ASSERT_TRUE(view);
    w.run(R"(
expect num_mc3 currentFrame == 4
expect num_mc3/count_txt text == "3 of 3"
expect num_mc9 currentFrame == 2
expect num_mc9/count_txt text == "1 of 3"
expect num_mc12 currentFrame == 2
expect num_mc1 currentFrame == 1
expect pair_txt1 text == "6 for 9"
expect pairNum_txt1 text == "2 times"
expect pair_txt2 text == ""
expect pairsEmpty_txt text == ""
expect played_txt text == "Time played: 12 min"
expect plotFirst_txt text == "6 Mar"
expect plotLast_txt text == "7 Mar"
expect plotEmpty_txt text == ""
expect back_btn filters == glow 0x00FF00 1 16 16 8 8
)");
    // What is written on a tile reads at 4.5:1 or better against its fill.
    for (int n : {1, 3, 9}) {
        auto tile = view->childAs<rt::MovieClip>("num_mc" + std::to_string(n));
        ASSERT_TRUE(tile);
        const unsigned fill = tileFill(tile->currentFrame());
        for (const char* f : {"num_txt", "count_txt"})
            EXPECT_GE(contrast(tile->childAs<rt::TextField>(f)->format().color, fill), 4.5)
                << "tile " << n << " (frame " << tile->currentFrame() << "): " << f;
    }
    auto plot = view->childAs<rt::Container>("plot_mc");
    ASSERT_TRUE(plot);
    size_t lines = 0;
    for (auto& c : plot->children())
        if (auto s = std::dynamic_pointer_cast<rt::Shape>(c)) lines += s->lines().size();
    EXPECT_GT(lines, 3u);
    w.run("key down\nkey enter\nwait 200\nexpect parentsView exists == false\nexpect classes.LobbyMain exists == true");
}

} // namespace

namespace {

// A damaged record (the counts and the result lists of the wrong types)
// opens as the empty view, never a crash, and leaves the record as it was.
TEST(ParentsView, WithOneDayItsLabelStandsUnderItsDot) {
    world::GameWorld w{{2026, 3, 7}, {}, NP_ASSET_DIR};
    w.run("wait 4000");
    w.main->record()["testGame1Arr"] = {result("2026-3-7", 80)};
    w.main->onOpenGame("parentsView");
    auto view = w.main->game("parentsView");
    ASSERT_TRUE(view);
    auto label = view->childAs<rt::TextField>("plotFirst_txt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "7 Mar");
    const rt::Rect b = label->stageBounds();
    EXPECT_NEAR(b.x + b.w / 2, (ParentsMain::PLOT_LEFT + ParentsMain::PLOT_RIGHT) / 2, 1);
    EXPECT_EQ(label->format().align, rt::TextDef::Align::Center);
}

TEST(ParentsView, ADamagedRecordShowsTheEmptyView) {
    world::GameWorld w{{2026, 3, 7}, {}, NP_ASSET_DIR};
    w.run("wait 4000");
    w.main->record()["progressLog"] = {{"numbers", {{"9", "lots"}, {"x", {{"right", 3}}}}}, {"secondsPlayed", "long"}};
    w.main->record()["testGame1Arr"] = 7;
    w.main->record()["testGame2Arr"] = {nullptr, {{"dateNum", "2026-2-30x"}, {"scoreNum", 5}}};
    const rt::Json before = w.main->record();
    w.main->onOpenGame("parentsView");
    ASSERT_TRUE(w.main->game("parentsView"));
    w.run(R"(
expect num_mc9 currentFrame == 1
expect pair_txt1 text == ""
expect pairsEmpty_txt text contains Nothing counted yet
expect plotEmpty_txt text contains No quiz played yet
)");
    EXPECT_EQ(w.main->record(), before);
}

} // namespace

namespace {

TEST(ParentsPractice, ARowReadsTheLastDaysNewestLast) {
    using D = classes::tool::Practice::DayTally;
    const std::vector<D> days = {{"2026-3-1", 0, 2}, {"2026-3-2", 1, 2}, {"2026-3-4", 2, 1}, {"2026-3-6", 3, 1}, {"2026-3-7", 4, 0}};
    EXPECT_EQ(ParentsMain::daysText(days),
              "2 Mar: 1 of 3  \u00b7  4 Mar: 2 of 3  \u00b7  6 Mar: 3 of 4  \u00b7  7 Mar: 4 of 4  \u2014  more right");
    EXPECT_EQ(ParentsMain::daysText({{"someday", 1, 0}}), "someday: 1 of 1") << "a day not written as a date shows as it is";
    EXPECT_EQ(ParentsMain::daysText({}), "");
    // How it moved, the newest day against the oldest shown (1 of 3 is 0.33).
    const std::pair<std::vector<D>, const char*> trends[] = {
        {{{"2026-3-1", 3, 0}, {"2026-3-2", 1, 2}}, "fewer right"},
        {{{"2026-3-1", 1, 2}, {"2026-3-2", 2, 4}}, "about the same"},
        {{{"2026-3-1", 1, 2}, {"2026-3-2", 1, 1}}, "more right"},
        {{{"2026-3-1", 2, 2}, {"2026-3-2", 0, 9}, {"2026-3-3", 4, 4}}, "about the same"},
    };
    for (const auto& [d, word] : trends) {
        const std::string t = ParentsMain::daysText(d);
        EXPECT_EQ(t.substr(t.size() - std::string(word).size()), word) << t;
    }
}

// The switch is off and absent at first; a tap turns it on, saves it and
// shows what is practised over the plot (7 often wrong, 9 half the time, 8
// given for 7 three times; 6 was given for 9 but never asked itself); a new run reads it back, and a
// tap turns it off again.
TEST(ParentsPractice, TheSwitchIsSavedAndReadBack) {
    const auto dir = world::tempDir("practice");
    {
        world::GameWorld w{{2026, 3, 7}, dir, NP_ASSET_DIR};
        w.run("wait 4000");
        w.main->record()["progressLog"] = rt::Json::parse(
            R"({"numbers":{"7":{"right":1,"wrong":3,"chosen":{"8":3}},"8":{"right":5,"wrong":0},"9":{"right":2,"wrong":2,"chosen":{"6":2}}}})");
        w.main->record()["practice"] =
            rt::Json::parse(R"({"days":[{"day":"2026-3-5","numbers":{"7":{"right":1,"wrong":2}}},{"day":"2026-3-7","numbers":{"7":{"right":3,"wrong":1}}}]})");
        w.main->onOpenGame("parentsView");
        ASSERT_TRUE(w.main->game("parentsView"));
        ASSERT_TRUE(w.run(R"(
expect practice_btn currentFrame == 1
expect practice_mc visible == false
expect plot_mc visible == true
tap practice_btn
expect practice_btn currentFrame == 2
expect practice_mc visible == true
expect plot_mc visible == false
expect-record /practice/on == true
expect practice_mc/practiceNum_txt1 text == "7"
expect practice_mc/practiceDays_txt1 text == "5 Mar: 1 of 3  ·  7 Mar: 3 of 4  —  more right"
expect practice_mc/practiceNum_txt2 text == "9"
expect practice_mc/practiceDays_txt2 text == "not asked since practice began"
expect practice_mc/practiceNum_txt3 text == "8"
expect practice_mc/practiceNum_txt4 text == ""
expect practice_mc/practiceDays_txt4 text == ""
expect practice_mc/practiceEmpty_txt text == ""
)")) << w.err.str();
    }
    world::GameWorld w{{2026, 3, 8}, dir, NP_ASSET_DIR};
    w.run("wait 4000");
    EXPECT_TRUE(classes::tool::Practice::isOn(w.main->record()));
    w.main->onOpenGame("parentsView");
    ASSERT_TRUE(w.run("expect practice_btn currentFrame == 2\nkey right\nkey right\nkey enter\nexpect practice_btn currentFrame == 1\n"
                      "expect practice_mc visible == false\nexpect-record /practice/on == false"))
        << w.err.str();
    EXPECT_EQ(w.main->record()["practice"]["days"].size(), 2u) << "the days stay while the switch is off";
    std::filesystem::remove_all(dir);
}

TEST(ParentsPractice, NothingHardYetSaysSo) {
    world::GameWorld w{{2026, 3, 7}, {}, NP_ASSET_DIR};
    w.run("wait 4000");
    w.main->record()["progressLog"] = rt::Json::parse(R"({"numbers":{"8":{"right":5,"wrong":0}}})");
    classes::tool::Practice::setOn(w.main->record(), true);
    w.main->onOpenGame("parentsView");
    ASSERT_TRUE(w.run("expect practice_mc visible == true\nexpect practice_mc/practiceNum_txt1 text == \"\"\n"
                      "expect practice_mc/practiceEmpty_txt text contains Nothing hard to practise yet"))
        << w.err.str();
}

} // namespace
