#include "classes/Classes.hpp"

#include "classes/LobbyMain.hpp"
#include "classes/Main.hpp"
#include "classes/addNum.hpp"
#include "classes/ballGame/BallGameClasses.hpp"
#include "classes/testGame/Game.hpp"
#include "classes/testGame/TestGameMain.hpp"

namespace classes {

void registerClasses(rt::Library& lib) {
    lib.addClass<LobbyMain>("classes.LobbyMain");
    lib.addClass<addNum>("addNum");
    testGame::registerTestGame();
    ballGame::registerBallGame(lib);
}

} // namespace classes

namespace classes {

std::vector<assets::Need> assetNeeds() {
    std::vector<assets::Need> all;
    for (auto& part : {assets::neededBy("Main", Main::assetNeeds()), assets::neededBy("LobbyMain", LobbyMain::assetNeeds()),
                       assets::neededBy("TestGameMain", testGame::TestGameMain::assetNeeds()),
                       assets::neededBy("Game", testGame::Game::assetNeeds()), ballGame::assetNeeds()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace classes
