// Stages 2 to 5 against the shipped library: everything their code and
// waits rely on is there.
#include <gtest/gtest.h>

#include <algorithm>

#include "BallStageFixture.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace {

TEST(BallStagesContract, TheShippedLibraryHoldsWhatStagesTwoToFiveNeed) {
    ballfx::World w{ballfx::cooked(), "ballGame", 1};
    using namespace classes::ballGame;
    // Each stage states its own needs, and all four lists are checked against the library and
    // audio of a single world.
    for (auto& needs : {assets::neededBy("Game2", Game2::assetNeeds()), assets::neededBy("Game3", Game3::assetNeeds()),
                        assets::neededBy("Game4", Game4::assetNeeds()), assets::neededBy("Game5", Game5::assetNeeds())}) {
        // Guards against a test that passes for nothing: an empty or very short list of needs
        // would leave no gaps to report.
        EXPECT_GT(needs.size(), 10u);
        // ADD_FAILURE does not stop the test, so one run names every gap found in the four stages
        // rather than just the first.
        for (const auto& gap : assets::checkNeeds(needs, w.rt.library(), w.audio.get())) ADD_FAILURE() << gap;
    }
}

} // namespace

namespace {

using namespace classes::ballGame;

// The numerals a stage's first question puts on its balls and buttons.
std::vector<int> shownNumbers(ballfx::World& w, const std::vector<std::string>& paths) {
    std::vector<int> v;
    // A path with no clip is left out rather than reported here; the result is then too short, and
    // the size check in inRange catches it.
    for (const auto& p : paths)
        if (auto* m = w.clip(p)) v.push_back(m->currentFrame());
    return v;
}

// Starts a stage and runs it until its first question takes input. The host keeps a plain pointer
// to the stage and the stage is built on the host, so callers declare the world and host first and
// the returned stage last, which makes the stage go first.
template <class G> std::unique_ptr<G> started(ballfx::World& w, ballfx::Host& host, std::vector<int> range) {
    host.numbers = std::move(range);
    auto g = std::make_unique<G>(host);
    host.stage = g.get();
    g->onStartGame(w.screen);
    EXPECT_TRUE(w.untilInput(*g));
    return g;
}

TEST(BallStagesRanges, EveryStageAsksAValidQuestionInEveryRange) {
    // The four starts give 1 to 5, 6 to 10, 11 to 15 and 16 to 20. Each stage gets a new world and
    // host per range, so no question inherits state from another.
    for (int first : {1, 6, 11, 16}) {
        std::vector<int> range;
        for (int i = 0; i < 5; ++i) range.push_back(first + i);
        // A valid set has exactly n numbers, all within the five of the range, and no repeats.
        // Repeats are found as equal neighbours in a sorted copy: 6, 9, 6 becomes 6, 6, 9.
        auto inRange = [&](const std::vector<int>& v, size_t n) {
            EXPECT_EQ(v.size(), n) << "range from " << first;
            for (int x : v) EXPECT_TRUE(x >= first && x < first + 5) << x << " in the range from " << first;
            std::vector<int> s = v;
            std::sort(s.begin(), s.end());
            EXPECT_EQ(std::adjacent_find(s.begin(), s.end()), s.end()) << "range from " << first;
        };
        {
            ballfx::World w{ballfx::cooked(), "ballGame", 2};
            ballfx::Host host;
            auto g = started<Game2>(w, host, range);
            inRange(shownNumbers(w, {"queMc/up_mc1/num_mc", "queMc/up_mc2/num_mc"}), 2);
            auto groups = shownNumbers(w, {"queMc/down_mc1/num_mc", "queMc/down_mc2/num_mc"});
            // The lower groups use frames 20 above their number, so frame 27 is brought back to 7
            // before the same range check applies.
            for (int& x : groups) x -= 20;
            inRange(groups, 2);
        }
        {
            ballfx::World w{ballfx::cooked(), "ballGame", 3};
            ballfx::Host host;
            auto g = started<Game3>(w, host, range);
            inRange(shownNumbers(w, {"queMc/mc1/num_mc", "queMc/mc2/num_mc"}), 2);
        }
        {
            ballfx::World w{ballfx::cooked(), "ballGame", 4};
            ballfx::Host host;
            auto g = started<Game4>(w, host, range);
            inRange(shownNumbers(w, {"queMc/mc1/num_mc", "queMc/mc2/num_mc", "queMc/mc3/num_mc"}), 3);
            // Five distinct numbers from a range of five means that the whole range is on the
            // buttons, in whatever order.
            inRange(shownNumbers(w, {"btn1", "btn2", "btn3", "btn4", "btn5"}), 5);
        }
        {
            ballfx::World w{ballfx::cooked(), "ballGame", 5};
            ballfx::Host host;
            auto g = started<Game5>(w, host, range);
            inRange(shownNumbers(w, {"btn1", "btn2", "btn3", "btn4", "btn5"}), 5);
        }
    }
}

} // namespace
