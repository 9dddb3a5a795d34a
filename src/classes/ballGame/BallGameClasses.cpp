#include "classes/ballGame/BallGameClasses.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/Game.hpp"

namespace classes::ballGame {

void registerGame(GameRegistry& games) {
    GameScreen s;
    s.firstFocus = "btn1";
    s.events = {"soundClick", "minuClick", "backLobby", "getNextGame", "getNextBtn"};
    s.takesPicks = true;
    s.makeDriver = [](Main& main, std::shared_ptr<rt::MovieClip> mc) {
        return std::make_unique<BallGameMain>(main, std::move(mc));
    };
    games.addGame("ballGame", std::move(s), BallGameMain::assetNeeds());
    auto& stages = BallGameMain::stageFactories();
    stages[1] = [](BallGameMain& d) { return std::make_unique<Game>(d); };
    BallGameMain::stageKeys()[1] = &Game::keyRows;
}

} // namespace classes::ballGame
