// A simulated child on the real counting and largest-and-smallest stages:
// it answers 7 wrong half the time and takes 6 for 9 and 9 for 6. With
// practice on, those numbers come up far more often, and every question is
// still one the stage allows; with it off, the stages draw as they always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "BallStageFixture.hpp"
#include "classes/ballGame/Game.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/ProgressLog.hpp"

namespace {

using classes::ballGame::BallStage;
using classes::ballGame::Game;
using classes::ballGame::Game2;
using classes::ballGame::Game3;
using classes::tool::Practice;
using classes::tool::ProgressLog;

// Counts and draws against a record, as the ball game's driver does.
struct RecordHost : ballfx::Host {
    rt::Json record = rt::Json::parse(R"({"dateArr":["2026-3-7"]})");
    void onCountAnswer(int asked, int chosen) override {
        ballfx::Host::onCountAnswer(asked, chosen);
        ProgressLog::countInto(record, asked, chosen);
        Practice::countInto(record, asked, chosen);
    }
    void onShuffleNumbers(std::vector<int>& list, size_t k, Practice::From from) override {
        Practice::shuffle(record, list, k, from);
    }
};

const std::vector<int> kRange{6, 7, 8, 9, 10};

struct Child {
    ballfx::World w{ballfx::cooked(), "ballGame", 1, 2024};
    std::unique_ptr<ballfx::Host> host;
    std::unique_ptr<BallStage> stage;
    std::vector<std::vector<int>> questions; // the numbers each question showed
    std::map<int, int> shown;                // how often each number was shown
    std::vector<size_t> sevenMissed;         // the questions where 7 was answered wrong
    int sevens = 0;

    explicit Child(std::unique_ptr<ballfx::Host> h) : host(std::move(h)) { host->numbers = kRange; }

    // The first wrong answer the child gives for the number asked, or 0 for none.
    int slip(int asked) {
        if (asked == 7) return ++sevens % 2 ? 8 : 0;
        if (asked == 6) return 9;
        if (asked == 9) return 6;
        return 0;
    }
    template <class G> G& start(int frame) {
        stage.reset();
        w.screen->gotoAndStop(frame);
        w.clip("queMc")->gotoAndStop(1);
        auto g = std::make_unique<G>(*host);
        G& ref = *g;
        stage = std::move(g);
        host->stage = stage.get();
        ref.onStartGame(w.screen);
        return ref;
    }
    void tap(const std::string& path) {
        w.tap(path);
        w.quiet();
        w.untilInput(*stage);
    }
    void note(std::vector<int> q) {
        for (int n : q) ++shown[n];
        questions.push_back(std::move(q));
    }
    std::string button(int n) const {
        for (int b = 1; b <= 5; ++b)
            if (w.clip("btn" + std::to_string(b))->currentFrame() == n) return "btn" + std::to_string(b);
        return "";
    }

    // Three counting questions: each a different number of the range, with
    // that many balls on show.
    void counting() {
        Game& g = start<Game>(1);
        std::set<int> asked;
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(w.untilInput(g));
            const int n = g.ansNum;
            int balls = 0;
            for (int i = 1; i <= 10; ++i) balls += w.at("queMc/mc" + std::to_string(i))->visible;
            ASSERT_EQ(balls, n) << "balls on show";
            ASSERT_TRUE(std::count(kRange.begin(), kRange.end(), n));
            ASSERT_TRUE(asked.insert(n).second) << n << " asked twice in one stage";
            note({n});
            if (int wrong = slip(n)) {
                if (n == 7) sevenMissed.push_back(questions.size() - 1);
                tap(button(wrong));
            }
            tap(button(n));
        }
        ASSERT_EQ(host->ends, 1);
        host->ends = 0;
    }

    // Three questions of the larger of two, the smallest and the largest of three.
    void largestAndSmallest() {
        Game3& g = start<Game3>(3);
        const int items[] = {2, 3, 3};
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(w.untilInput(g));
            ASSERT_EQ(g.ansNum, items[q]);
            std::vector<int> nums;
            std::map<int, int> at;
            for (int i = 1; i <= g.ansNum; ++i) {
                const int n = w.clip("queMc/mc" + std::to_string(i) + "/num_mc")->currentFrame();
                nums.push_back(n);
                at[n] = i;
                ASSERT_TRUE(std::count(kRange.begin(), kRange.end(), n)) << n;
            }
            ASSERT_EQ(at.size(), nums.size()) << "different numbers";
            ASSERT_EQ(g.winNum, q == 1 ? at.begin()->first : at.rbegin()->first);
            note(nums);
            const int wrong = slip(g.winNum);
            if (wrong && at.count(wrong)) {
                if (g.winNum == 7) sevenMissed.push_back(questions.size() - 1);
                tap("queMc/mc" + std::to_string(at[wrong]));
            }
            tap("queMc/mc" + std::to_string(at[g.winNum]));
        }
        ASSERT_EQ(host->ends, 1);
        host->ends = 0;
    }

    // 200 questions, the two stages in turn.
    void play() {
        while (questions.size() < 200) {
            counting();
            if (::testing::Test::HasFatalFailure()) return;
            largestAndSmallest();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST(PracticeRounds, TheNumbersTheChildFindsHardComeUpAtLeastTwiceAsOften) {
    auto host = std::make_unique<RecordHost>();
    Practice::setOn(host->record, true);
    Child c(std::move(host));
    c.play();
    for (int hard : {6, 7, 9})
        for (int easy : {8, 10}) EXPECT_GE(c.shown[hard], 2 * c.shown[easy]) << hard << " against " << easy;
    // The easy ones never drop out.
    EXPECT_GT(c.shown[8], 0);
    EXPECT_GT(c.shown[10], 0);
}

// After each wrong answer to 7, how many questions until 7 is shown again
// (none when the run ends first).
std::vector<size_t> gapsAfterMisses(const Child& c) {
    std::vector<size_t> gaps;
    for (size_t at : c.sevenMissed)
        for (size_t q = at + 1; q < c.questions.size(); ++q)
            if (std::count(c.questions[q].begin(), c.questions[q].end(), 7)) {
                gaps.push_back(q - at);
                break;
            }
    return gaps;
}

// A number answered wrong comes back within the next few questions: with
// practice on, after nine in ten of the misses 7 is shown again within
// three questions, sooner on the whole than the same child meets it off.
TEST(PracticeRounds, AMissedNumberComesBackWithinAFewQuestions) {
    double mean[2] = {0, 0};
    for (int on = 0; on < 2; ++on) {
        auto host = std::make_unique<RecordHost>();
        if (on) Practice::setOn(host->record, true);
        Child c(std::move(host));
        c.play();
        const auto gaps = gapsAfterMisses(c);
        ASSERT_GE(gaps.size(), 10u) << "the child missed 7 often enough";
        size_t soon = 0;
        for (size_t g : gaps) {
            soon += g <= 3;
            mean[on] += double(g) / double(gaps.size());
        }
        if (on) {
            EXPECT_GE(soon * 10, gaps.size() * 9) << soon << " of " << gaps.size();
        }
    }
    EXPECT_LT(mean[1], mean[0]);
}

// The questions one child meets, played to the end (one runtime at a time).
std::vector<std::vector<int>> playedWith(std::unique_ptr<ballfx::Host> host, rt::Json* record = nullptr) {
    Child c(std::move(host));
    c.play();
    if (record) *record = static_cast<RecordHost&>(*c.host).record;
    return c.questions;
}

TEST(PracticeRounds, OffTheStagesDrawAsTheyAlwaysDid) {
    // The same child, the same seed: a record whose switch was never set,
    // one switched off, and a driver that knows nothing of practice.
    const auto plain = playedWith(std::make_unique<ballfx::Host>());
    ASSERT_GE(plain.size(), 200u);
    rt::Json never;
    EXPECT_EQ(playedWith(std::make_unique<RecordHost>(), &never), plain);
    EXPECT_FALSE(never.contains(Practice::FIELD)) << "nothing written while the switch was never set";
    auto off = std::make_unique<RecordHost>();
    Practice::setOn(off->record, false);
    EXPECT_EQ(playedWith(std::move(off)), plain);
}

// The pairing stage with 10 wrong every time and the rest mastered: 10 is
// in every question's pairs, each question pairs different numbers of the
// range, and its groups are the same numbers as its numerals.
TEST(PracticeRounds, ThePairingStagePairsTheHardNumberInEveryQuestion) {
    auto host = std::make_unique<RecordHost>();
    host->record["progressLog"] = rt::Json::parse(
        R"({"numbers":{"6":{"right":9,"wrong":0},"7":{"right":9,"wrong":0},"8":{"right":9,"wrong":0},"9":{"right":9,"wrong":0},"10":{"right":0,"wrong":9}}})");
    host->record["practice"] = rt::Json::parse(
        R"({"on":true,"answers":40,"numbers":{"6":{"streak":9,"last":40},"7":{"streak":9,"last":40},"8":{"streak":9,"last":40},"9":{"streak":9,"last":40}}})");
    Child c(std::move(host));
    Game2& g = c.start<Game2>(2);
    for (int q = 0; q < 3; ++q) {
        ASSERT_TRUE(c.w.untilInput(g));
        const int pairs = q + 2;
        ASSERT_EQ(g.ansNum, pairs);
        std::set<int> up, down;
        std::map<int, int> lowerOf;
        for (int i = 1; i <= pairs; ++i) {
            const int n = c.w.clip("queMc/up_mc" + std::to_string(i) + "/num_mc")->currentFrame();
            const int m = c.w.clip("queMc/down_mc" + std::to_string(i) + "/num_mc")->currentFrame() - 20;
            EXPECT_TRUE(std::count(kRange.begin(), kRange.end(), n)) << n;
            up.insert(n);
            down.insert(m);
            lowerOf[m] = i;
        }
        EXPECT_EQ(up.size(), size_t(pairs)) << "different numbers";
        EXPECT_EQ(up, down) << "the groups are the numerals' numbers";
        EXPECT_TRUE(up.count(10)) << "question " << q + 1;
        for (int i = 1; i <= pairs; ++i) {
            const int n = c.w.clip("queMc/up_mc" + std::to_string(i) + "/num_mc")->currentFrame();
            c.tap("queMc/up_mc" + std::to_string(i));
            c.tap("queMc/down_mc" + std::to_string(lowerOf[n]));
        }
    }
    EXPECT_EQ(c.host->ends, 1);
}

} // namespace
