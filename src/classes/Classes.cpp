#include "classes/Classes.hpp"

#include "classes/LobbyMain.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/addNum.hpp"

namespace classes {

void registerClasses(GameRegistry& games) {
    games.addClass<LobbyMain>("classes.LobbyMain");
    games.addClass<addNum>("addNum");
    games.addClass<ParentGateMain>("classes.ParentGateMain");
    games.addNeeds("Main", shellAssetNeeds());
    games.addNeeds("LobbyMain", LobbyMain::assetNeeds());
    games.addNeeds("ParentGateMain", ParentGateMain::assetNeeds());

    // One line a game; keep a comment line between them so that games
    // landing at the same time do not touch each other's line.
    ballGame::registerGame(games);
    // (ball game above, test game below)
    testGame::registerGame(games);
    // (test game above, aquarium below)
    waterGame::registerGame(games);
    // (aquarium above, parents' view below)
    parents::registerGame(games);
}

} // namespace classes
