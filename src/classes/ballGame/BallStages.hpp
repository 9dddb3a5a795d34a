#pragma once
// The ball game's stages in the order a run plays them. The driver walks
// this list: a run is as long as the list, the win screen follows the last
// stage's frame. A new stage is one file (its class) and one row in
// BallStages.cpp (docs/game.md).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallGameMain.hpp"

namespace classes::ballGame {

struct BallStageRow {
    int frame = 0;            // the screen's frame it plays on
    std::string firstControl; // where the focus starts: a path under the screen
    // Where Down from the top row goes, when not to the first control.
    std::function<std::string(rt::MovieClip& screen)> belowTopRow;
    BallGameMain::StageFactory make; // null: the frame shows the shared controls only
    // Its remote rows, given its place in the run (from 1); asked once as
    // the screen is built, each holding only while the stage runs.
    std::function<FocusMap(BallGameMain&, int place)> keys;
    std::vector<assets::Need> needs;
};

// The row of stage class S: made from the driver, with S::assetNeeds(),
// S::keyRows(screen, running) and, if it has one, S::firstBelowTopRow.
template <class S> BallStageRow stageRow(int frame, std::string firstControl) {
    BallStageRow r;
    r.frame = frame;
    r.firstControl = std::move(firstControl);
    r.make = [](BallGameMain& d) { return std::make_unique<S>(d); };
    r.keys = [](BallGameMain& d, int place) {
        return S::keyRows([&d] { return d.gameMc.get(); }, [&d, place] { return dynamic_cast<S*>(d.stage(place)); });
    };
    r.needs = S::assetNeeds();
    if constexpr (requires(rt::MovieClip& m) { S::firstBelowTopRow(m); }) r.belowTopRow = &S::firstBelowTopRow;
    return r;
}

// The stages the build has, kept in the game registry (part<BallStages>())
// by registerGame(); a test may put stand-ins in.
struct BallStages {
    std::vector<BallStageRow> rows;
};

// The run as it ships.
std::vector<BallStageRow> shippedStages();

} // namespace classes::ballGame
