#include "classes/ballGame/BallGameClasses.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/ballGame/BallStage.hpp"
#include "classes/ballGame/BallStages.hpp"
#include "classes/ballGame/Game.hpp"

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
    auto& stages = games.part<BallStages>();
    stages.rows = shippedStages();
    std::vector<int> frames;
    for (const auto& row : stages.rows) frames.push_back(row.frame);
    std::vector<assets::Need> needs = assets::neededBy("BallGameMain", BallGameMain::assetNeeds(frames));
    for (size_t k = 0; k < stages.rows.size(); ++k) {
        auto part = assets::neededBy("stage " + std::to_string(k + 1), stages.rows[k].needs);
        needs.insert(needs.end(), part.begin(), part.end());
    }
    games.addGame("ballGame", std::move(s), std::move(needs));
}

} // namespace classes::ballGame
