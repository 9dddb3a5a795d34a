#include "classes/ballGame/BallGameClasses.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/BallStage.hpp"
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
    s.makeDriver = [](Shell& main, std::shared_ptr<rt::MovieClip> mc) {
        return std::make_unique<BallGameMain>(main, std::move(mc));
    };
    // Stage 1 opens with its medal over a veil, counting balls in the
    // looks picked (before the shapes are picked, every shape in the colours
    // picked) or, for the larger numbers, shows a group card in one of them
    // with its numeral; the number buttons show the range.
    s.shownFirst = [](const Shell& shell) {
        std::vector<ShownSoon> v;
        const std::optional<HomePicks> picks = shell.homePicks();
        if (!picks) return v;
        const std::vector<int>& nums = picks->numbers;
        const bool balls = Game::spreadOut(nums);
        v.push_back({"ballGame.title1", balls ? 1 : 2});
        for (int n : nums)
            if (n >= 1 && n <= 20) {
                v.push_back({"ballNumBtn", n});
                if (!balls) v.push_back({"ballNum", n + 20, false, 2.5});
            }
        std::vector<int> shapes = picks->shapes;
        if (shapes.empty()) shapes = {1, 7, 13, 19, 25, 31};
        for (int look : BallStage::looksOf(shapes, picks->colours))
            if (look >= 1 && look <= 36)
                v.push_back(balls ? ShownSoon{"ballItem", look, false, 0.92} : ShownSoon{"ballGame.groupBall", look});
        v.push_back({"ballGame.opening1"}); // its veil last: one big picture, quick to draw for its size
        return v;
    };
    std::vector<assets::Need> needs;
    for (auto& part : {assets::neededBy("BallGameMain", BallGameMain::assetNeeds()), assets::neededBy("Game2", Game2::assetNeeds()),
                       assets::neededBy("Game3", Game3::assetNeeds()), assets::neededBy("Game4", Game4::assetNeeds()),
                       assets::neededBy("Game5", Game5::assetNeeds())})
        needs.insert(needs.end(), part.begin(), part.end());
    games.addGame("ballGame", std::move(s), std::move(needs));
    auto& stages = games.part<BallStages>();
    stages.makers[1] = [](BallGameMain& d) { return std::make_unique<Game>(d); };
    stages.makers[2] = [](BallGameMain& d) { return std::make_unique<Game2>(d); };
    stages.makers[3] = [](BallGameMain& d) { return std::make_unique<Game3>(d); };
    stages.makers[4] = [](BallGameMain& d) { return std::make_unique<Game4>(d); };
    stages.makers[5] = [](BallGameMain& d) { return std::make_unique<Game5>(d); };
    stages.keys[1] = &Game::keyRows;
    auto screen = [](BallGameMain& d) { return [&d] { return d.gameMc.get(); }; };
    stages.keys[2] = [screen](BallGameMain& d) {
        return Game2::keyRows(screen(d), [&d] { return dynamic_cast<Game2*>(d.toGame2.get()); });
    };
    stages.keys[3] = [screen](BallGameMain& d) {
        return Game3::keyRows(screen(d), [&d] { return dynamic_cast<Game3*>(d.toGame3.get()); });
    };
    stages.keys[4] = [screen](BallGameMain& d) {
        return Game4::keyRows(screen(d), [&d] { return dynamic_cast<Game4*>(d.toGame4.get()); });
    };
    stages.keys[5] = [screen](BallGameMain& d) {
        return Game5::keyRows(screen(d), [&d] { return dynamic_cast<Game5*>(d.toGame5.get()); });
    };
}

} // namespace classes::ballGame
