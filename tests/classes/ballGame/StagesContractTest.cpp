// Stages 2 to 5 against the shipped library: everything their code and
// waits rely on is there.
#include <gtest/gtest.h>

#include "BallStageFixture.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace {

TEST(BallStagesContract, TheShippedLibraryHoldsWhatStagesTwoToFiveNeed) {
    ballfx::World w{ballfx::cooked(), "ballGame", 1};
    using namespace classes::ballGame;
    for (auto& needs : {assets::neededBy("Game2", Game2::assetNeeds()), assets::neededBy("Game3", Game3::assetNeeds()),
                        assets::neededBy("Game4", Game4::assetNeeds()), assets::neededBy("Game5", Game5::assetNeeds())}) {
        EXPECT_GT(needs.size(), 10u);
        for (const auto& gap : assets::checkNeeds(needs, w.rt.library(), w.audio.get())) ADD_FAILURE() << gap;
    }
}

} // namespace
