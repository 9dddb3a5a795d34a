// Practising what is hard: the weights a record gives, the spacing, the
// draws (the game's own while the switch is off, draw for draw), and the
// field read back and kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "runtime/Runtime.hpp"

using classes::tool::ArrRandomMain;
using classes::tool::Practice;
using classes::tool::ProgressLog;
using rt::Json;
using From = Practice::From;

namespace {

Json record(const char* log, const char* practice) {
    Json r = Json::parse(R"({"goldNum":120,"dateArr":["2026-3-6","2026-3-7"]})");
    if (log) r[ProgressLog::FIELD] = Json::parse(log);
    if (practice) r[Practice::FIELD] = Json::parse(practice);
    return r;
}

struct WeightCase {
    const char* what;
    const char* log;      // progressLog
    const char* practice; // the practice field
    int number;
    double weight;
};

// 1 + 6 x (wrong + given for another) / (asked + given for another), eased
// by rights in a row, times 3 once due.
const WeightCase kWeights[] = {
    {"never asked", R"({"numbers":{}})", R"({"on":true})", 7, 6},
    {"no log at all", nullptr, nullptr, 7, 6},
    {"always right", R"({"numbers":{"7":{"right":4,"wrong":0}}})", nullptr, 7, 1},
    {"wrong half the time", R"({"numbers":{"7":{"right":2,"wrong":2,"chosen":{"8":1}}}})", nullptr, 7, 4},
    {"always wrong", R"({"numbers":{"7":{"right":0,"wrong":3}}})", nullptr, 7, 7},
    {"given for another number", R"({"numbers":{"6":{"right":4,"wrong":0},"9":{"right":3,"wrong":2,"chosen":{"6":2}}}})",
     nullptr, 6, 3},
    {"taken for another, the asked side", R"({"numbers":{"9":{"right":3,"wrong":2,"chosen":{"6":2}}}})", nullptr, 9, 3.4},
    {"three right in a row halves", R"({"numbers":{"7":{"right":4,"wrong":0}}})",
     R"({"on":true,"answers":10,"numbers":{"7":{"streak":3,"last":10}}})", 7, 0.5},
    {"a long run of rights stops at the floor", R"({"numbers":{"7":{"right":40,"wrong":0}}})",
     R"({"on":true,"answers":10,"numbers":{"7":{"streak":40,"last":10}}})", 7, 0.25},
    {"a hard number eases as rights follow", R"({"numbers":{"7":{"right":4,"wrong":4}}})",
     R"({"on":true,"answers":10,"numbers":{"7":{"streak":4,"last":10}}})", 7, 1},
    {"wrong one answer ago: not yet due", R"({"numbers":{"7":{"right":2,"wrong":2}}})",
     R"({"on":true,"answers":11,"numbers":{"7":{"streak":0,"last":10}}})", 7, 4},
    {"wrong two answers ago: due", R"({"numbers":{"7":{"right":2,"wrong":2}}})",
     R"({"on":true,"answers":12,"numbers":{"7":{"streak":0,"last":10}}})", 7, 12},
    {"two rights in a row: due after eight", R"({"numbers":{"7":{"right":4,"wrong":0}}})",
     R"({"on":true,"answers":17,"numbers":{"7":{"streak":2,"last":10}}})", 7, 1},
    {"two rights in a row, eight answers on", R"({"numbers":{"7":{"right":4,"wrong":0}}})",
     R"({"on":true,"answers":18,"numbers":{"7":{"streak":2,"last":10}}})", 7, 3},
    {"mastered and due: the floor, thrice", R"({"numbers":{"7":{"right":9,"wrong":0}}})",
     R"({"on":true,"answers":200,"numbers":{"7":{"streak":9,"last":10}}})", 7, 0.75},
    {"a damaged log: unasked, whatever the spacing says", R"("lots")",
     R"({"on":true,"answers":12,"numbers":{"7":{"streak":0,"last":10}}})", 7, 6},
    {"damaged spacing reads as none", R"({"numbers":{"7":{"right":2,"wrong":2}}})",
     R"({"on":true,"answers":"x","numbers":{"7":{"streak":-3,"last":"y"}}})", 7, 4},
    {"a last answer past the clock is none", R"({"numbers":{"7":{"right":2,"wrong":2}}})",
     R"({"on":true,"answers":5,"numbers":{"7":{"streak":0,"last":90}}})", 7, 4},
};

TEST(Practice, ProgressLogsGiveTheirWeights) {
    for (const auto& c : kWeights) {
        const Practice p = Practice::read(record(c.log, c.practice));
        EXPECT_DOUBLE_EQ(p.weight(c.number), c.weight) << c.what;
    }
}

TEST(Practice, GapsGrowWithRightsInARow) {
    const std::pair<long long, long long> gaps[] = {{0, 2}, {1, 4}, {2, 8}, {3, 16}, {4, 32}, {5, 64}, {6, 64}, {1000000, 64}};
    for (auto [streak, gap] : gaps) EXPECT_EQ(Practice::gap(streak), gap) << streak;
}

TEST(Practice, TheSwitchIsAbsentUntilSetAndKeepsTheRestOfTheField) {
    Json r = record(nullptr, nullptr);
    EXPECT_FALSE(Practice::isOn(r));
    EXPECT_FALSE(r.contains(Practice::FIELD));
    Practice::setOn(r, true);
    EXPECT_TRUE(Practice::isOn(r));
    Practice::countInto(r, 7, 8);
    const Json spacing = r[Practice::FIELD]["numbers"];
    Practice::setOn(r, false);
    EXPECT_FALSE(Practice::isOn(r));
    EXPECT_EQ(r[Practice::FIELD]["numbers"], spacing);
    EXPECT_EQ(r["goldNum"], 120);
    // Written as anything but true, the switch is off.
    for (const char* v : {R"({"on":"yes"})", R"({"on":1})", R"([true])", R"(true)", R"({})"})
        EXPECT_FALSE(Practice::isOn(record(nullptr, v))) << v;
}

TEST(Practice, AnswersMoveTheSpacingAndTodaysTallyOnlyWhileOn) {
    Json off = record(nullptr, nullptr);
    Practice::countInto(off, 7, 8);
    EXPECT_FALSE(off.contains(Practice::FIELD));

    Json r = record(nullptr, R"({"on":true})");
    Practice::countInto(r, 7, 8);  // wrong
    Practice::countInto(r, 8, 8);  // right
    Practice::countInto(r, 7, 7);  // right
    Practice::countInto(r, 21, 3); // no number of the game: nothing
    Practice p = Practice::read(r);
    EXPECT_EQ(p.clock(), 3);
    EXPECT_EQ(p.spacing(7).streak, 1);
    EXPECT_EQ(p.spacing(7).last, 3);
    EXPECT_EQ(p.spacing(8).streak, 1);
    EXPECT_EQ(p.spacing(8).last, 2);
    ASSERT_EQ(p.days(7).size(), 1u);
    EXPECT_EQ(p.days(7)[0].day, "2026-3-7");
    EXPECT_EQ(p.days(7)[0].right, 1);
    EXPECT_EQ(p.days(7)[0].wrong, 1);
    Practice::countInto(r, 7, 6);
    EXPECT_EQ(Practice::read(r).spacing(7).streak, 0);

    // A later build's member of the field is kept.
    Json later = record(nullptr, R"({"on":true,"goal":{"n":7}})");
    Practice::countInto(later, 7, 7);
    EXPECT_EQ(later[Practice::FIELD]["goal"], Json::parse(R"({"n":7})"));
}

TEST(Practice, KeepsTheLastSevenDays) {
    Json r = record(nullptr, R"({"on":true})");
    for (int d = 1; d <= 9; ++d) {
        r["dateArr"].push_back("2026-3-" + std::to_string(d + 10));
        Practice::countInto(r, 7, d % 2 ? 7 : 8);
    }
    const auto days = Practice::read(r).days(7);
    ASSERT_EQ(days.size(), Practice::DAYS);
    EXPECT_EQ(days.front().day, "2026-3-13");
    EXPECT_EQ(days.back().day, "2026-3-19");
    EXPECT_EQ(days.back().right, 1);
    EXPECT_EQ(r[Practice::FIELD]["days"].size(), Practice::DAYS);
}

TEST(Practice, PractisedNumbersAreTheHeavyOnesHeaviestFirst) {
    const Practice p = Practice::read(record(
        R"({"numbers":{"6":{"right":1,"wrong":3,"chosen":{"9":3}},"7":{"right":3,"wrong":1},"8":{"right":5,"wrong":0},"9":{"right":2,"wrong":1,"chosen":{"6":1}}}})",
        R"({"on":true})"));
    // 6: 1 + 6 x 4/5; 9: 1 + 6 x 4/6; 7: 1 + 6 x 1/4; 8 right every time; 10 never asked.
    EXPECT_EQ(p.practised(5), (std::vector<int>{6, 9, 7}));
    EXPECT_EQ(p.practised(2), (std::vector<int>{6, 9}));
    EXPECT_TRUE(Practice::read(record(nullptr, nullptr)).practised(5).empty());
}

// The records under which the draws are the game's own, draw for draw.
const char* const kPlainRecords[][2] = {
    {R"({"numbers":{"7":{"right":0,"wrong":5}}})", nullptr},                  // never switched on
    {R"({"numbers":{"7":{"right":0,"wrong":5}}})", R"({"on":false})"},        // switched off
    {R"({"numbers":{"7":{"right":0,"wrong":5}}})", R"({"on":"true"})"},       // not a switch
    {R"("damaged")", R"({"on":true,"answers":3,"numbers":{"7":{"last":1}}})"}, // on, a damaged log
    {R"({"numbers":{"7":[1,2],"x":{"right":3}}})", R"({"on":true})"},         // on, damaged entries
    {nullptr, R"({"on":true})"},                                              // on, nothing counted
    {R"({"numbers":{"6":{"right":3,"wrong":0},"7":{"right":3,"wrong":0},"8":{"right":3,"wrong":0},"9":{"right":3,"wrong":0},"10":{"right":3,"wrong":0}}})",
     R"({"on":true})"}, // on, every number alike
};

TEST(Practice, PlainRecordsDrawExactlyAsTheGameDoes) {
    rt::Runtime rt;
    for (const auto& rec : kPlainRecords) {
        const Json r = record(rec[0], rec[1]);
        for (uint64_t seed = 1; seed <= 40; ++seed)
            for (auto [k, from] : {std::pair{size_t(1), From::Back}, {size_t(2), From::Front}, {size_t(4), From::Front}}) {
                std::vector<int> mine{6, 7, 8, 9, 10}, game = mine;
                rt.seed(seed);
                Practice::shuffle(r, mine, k, from);
                const double nextMine = rt.random();
                rt.seed(seed);
                ArrRandomMain::onRandomNum(game);
                EXPECT_EQ(mine, game) << (rec[1] ? rec[1] : "-") << " seed " << seed;
                EXPECT_EQ(nextMine, rt.random()) << "the same number of draws";
            }
    }
}

// Every question stays one the game allows: the list is the same numbers in
// another order, so what the stage takes is k different numbers of the range.
TEST(Practice, WeightedDrawsKeepTheNumbersAndTakeThemWhereTheStageDoes) {
    rt::Runtime rt;
    rt.seed(5);
    const Json r = record(R"({"numbers":{"7":{"right":0,"wrong":6},"8":{"right":6,"wrong":0}}})", R"({"on":true})");
    const Practice p = Practice::read(r);
    int sevenFront = 0, sevenBack = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> front{6, 7, 8, 9, 10}, back = front;
        p.draw(front, 1, From::Front);
        p.draw(back, 1, From::Back);
        for (auto* v : {&front, &back}) {
            std::vector<int> sorted = *v;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<int>{6, 7, 8, 9, 10}));
        }
        sevenFront += front.front() == 7;
        sevenBack += back.back() == 7;
    }
    // 7 weighs 7 against 1 for 8 and 6 for each number never asked: 7/26.
    EXPECT_NEAR(sevenFront, 2000 * 7.0 / 26, 4 * std::sqrt(2000 * 0.27 * 0.73));
    EXPECT_NEAR(sevenBack, 2000 * 7.0 / 26, 4 * std::sqrt(2000 * 0.27 * 0.73));
}

TEST(Practice, ConfusedPairsComeTogether) {
    rt::Runtime rt;
    rt.seed(11);
    // Everything asked and equally hard; 6 and 9 mixed up with each other.
    const Json r = record(
        R"({"numbers":{"6":{"right":2,"wrong":2,"chosen":{"9":2}},"7":{"right":2,"wrong":2,"chosen":{"8":2}},"8":{"right":2,"wrong":2,"chosen":{"7":2}},"9":{"right":2,"wrong":2,"chosen":{"6":2}},"10":{"right":2,"wrong":2,"chosen":{"21":2}}}})",
        R"({"on":true})");
    const Practice p = Practice::read(r);
    EXPECT_TRUE(p.confused(6, 9));
    EXPECT_TRUE(p.confused(9, 6));
    EXPECT_FALSE(p.confused(6, 7));
    int together = 0, apart = 0;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v{6, 7, 8, 9, 10};
        p.draw(v, 2, From::Front);
        const std::set<int> q{v[0], v[1]};
        ASSERT_EQ(q.size(), 2u);
        together += q == std::set<int>{6, 9};
        apart += q == std::set<int>{6, 10};
    }
    // Once 6 is drawn, 9 weighs three times more than the others (and the
    // other way round), 10 a little less than the rest to begin with.
    EXPECT_GT(together, 2 * apart);
}

} // namespace
