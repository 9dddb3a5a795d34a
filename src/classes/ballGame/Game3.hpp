#pragma once
// Stage 3: the larger of two, then the smallest and the largest of three.
#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallStage.hpp"

namespace classes::ballGame {

class Game3 : public BallStage {
public:
    explicit Game3(StageHost& main);
    // What the stage relies on in the screen's frame 3 and the library.
    static std::vector<assets::Need> assetNeeds();
    // The remote's rows of this stage on the ball screen; they apply while
    // running() gives the stage (it runs) and it takes input.
    static FocusMap keyRows(std::function<rt::MovieClip*()> screen, std::function<Game3*()> running);

    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override;
    void onMcClickEvent(rt::Event* e = nullptr);

    std::vector<int> gameArr{2, 3, 3};
    int ansNum = 0;
    std::vector<int> ansArr;
    int winNum = 0;
    rt::MovieClip* clickMc = nullptr;

protected:
    void onControls(bool attach) override;
    std::string questionSound() const override;
    void onNextGame() override;

private:
    void onGetArray();
    void onGameInti();
    void onGameNum();
    void onGetWrong();
    void onClearGlows();
};

} // namespace classes::ballGame
