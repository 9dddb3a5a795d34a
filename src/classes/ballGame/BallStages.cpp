#include "classes/ballGame/BallStages.hpp"

#include "classes/ballGame/Game.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace classes::ballGame {

std::vector<BallStageRow> shippedStages() {
    return {
        stageRow<Game>(1, "btn1"),          // counting
        stageRow<Game2>(2, "queMc/up_mc1"), // numerals to groups
        stageRow<Game3>(3, "queMc/mc1"),    // the largest and the smallest
        stageRow<Game4>(4, "queMc/mc1"),    // neighbours
        stageRow<Game5>(5, "btn1"),         // five numbers in order
    };
}

} // namespace classes::ballGame
