#include "classes/ballGame/BallGameClasses.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/Game.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace classes::ballGame {

void registerGame(GameRegistry& games) {
    GameScreen s;
    s.firstFocus = "btn1";
    s.events = {"soundClick", "minuClick", "backLobby", "getNextGame", "getNextBtn"};
    s.takesPicks = true;
    s.makeDriver = [](Main& main, std::shared_ptr<rt::MovieClip> mc) {
        return std::make_unique<BallGameMain>(main, std::move(mc));
    };
    std::vector<assets::Need> needs;
    for (auto& part : {assets::neededBy("BallGameMain", BallGameMain::assetNeeds()), assets::neededBy("Game2", Game2::assetNeeds()),
                       assets::neededBy("Game3", Game3::assetNeeds()), assets::neededBy("Game4", Game4::assetNeeds()),
                       assets::neededBy("Game5", Game5::assetNeeds())})
        needs.insert(needs.end(), part.begin(), part.end());
    games.addGame("ballGame", std::move(s), std::move(needs));
    auto& stages = BallGameMain::stageFactories();
    stages[1] = [](BallGameMain& d) { return std::make_unique<Game>(d); };
    stages[2] = [](BallGameMain& d) { return std::make_unique<Game2>(d); };
    stages[3] = [](BallGameMain& d) { return std::make_unique<Game3>(d); };
    stages[4] = [](BallGameMain& d) { return std::make_unique<Game4>(d); };
    stages[5] = [](BallGameMain& d) { return std::make_unique<Game5>(d); };
    BallGameMain::stageKeys()[1] = &Game::keyRows;
}

} // namespace classes::ballGame
