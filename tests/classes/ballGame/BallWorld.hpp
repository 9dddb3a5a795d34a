#pragma once
// The real shell and ball game on the shipped assets, reached from the home
// menu as a child reaches it.
#include "../GameWorld.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/ballGame/BallGameClasses.hpp"
#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/BallStages.hpp"
#include "classes/ballGame/Game.hpp"

namespace world {

struct BallWorld : GameWorld {
    explicit BallWorld(std::filesystem::path dir = {}) : GameWorld({2026, 3, 7}, std::move(dir), NP_ASSET_DIR) {
        classes::ballGame::registerGame(*games); // over the shell tests' stand-in
        run("wait 4000\nexpect classes.LobbyMain exists == true");
    }
    // The home menu's pickers made: range first, colours, shapes, then the game.
    void startBall(int first, std::vector<int> colours = {1}, std::vector<int> shapes = {1}) {
        auto& lobby = *main->home();
        lobby.ballNumArr.clear();
        for (int i = 0; i < 5; ++i) lobby.ballNumArr.push_back(first + i);
        lobby.ballColorArr = std::move(colours);
        lobby.ballShapeArr = std::move(shapes);
        main->onOpenGame("ballGame");
        ASSERT_TRUE(main->driver());
    }
    // This world's stage table: a test may put stand-in stages in.
    classes::ballGame::BallStages& stages() { return games->part<classes::ballGame::BallStages>(); }
    classes::ballGame::BallGameMain& driver() { return dynamic_cast<classes::ballGame::BallGameMain&>(*main->driver()); }
    classes::ballGame::Game& game() { return dynamic_cast<classes::ballGame::Game&>(*driver().stage(1)); }
    long long gold() { return main->record()["goldNum"].get<long long>(); }
    rt::Json stored() {
        auto s = rt::LocalStore::open("test");
        const rt::Json* r = s.get("myObj");
        return r ? *r : rt::Json();
    }
    // Sounds started since the last call, in order; clicks left out.
    std::vector<std::string> newSounds() {
        std::vector<std::string> v;
        const auto& log = audio->log();
        for (size_t i = seen_; i < log.size(); ++i)
            if (log[i].name != "clickSound") v.push_back(log[i].name);
        seen_ = log.size();
        return v;
    }

private:
    size_t seen_ = 0;
};

} // namespace world
