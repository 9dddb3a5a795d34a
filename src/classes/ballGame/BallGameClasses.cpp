#include "classes/ballGame/BallGameClasses.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/Game.hpp"

namespace classes::ballGame {

void registerBallGame(rt::Library&) {
    ScreenRegistry::add("ballGame", [](Main& main, std::shared_ptr<rt::MovieClip> mc) {
        return std::make_unique<BallGameMain>(main, std::move(mc));
    });
    auto& stages = BallGameMain::stageFactories();
    stages[1] = [](BallGameMain& d) { return std::make_unique<Game>(d); };
}

std::vector<assets::Need> assetNeeds() { return assets::neededBy("BallGameMain", BallGameMain::assetNeeds()); }

} // namespace classes::ballGame
