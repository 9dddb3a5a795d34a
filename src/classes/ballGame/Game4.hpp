#pragma once
// Stage 4: three balls bear three numbers in a row, the middle one shown; the
// child picks the missing neighbours on the number buttons.
#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallStage.hpp"

namespace classes::ballGame {

class Game4 : public BallStage {
public:
    explicit Game4(StageHost& main);
    // What the stage relies on in the screen's frame 4 and the library.
    static std::vector<assets::Need> assetNeeds();
    // The remote's rows of this stage on the ball screen; they apply while
    // running() gives the stage (it runs) and it takes input.
    static FocusMap keyRows(std::function<rt::MovieClip*()> screen, std::function<Game4*()> running);

    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override;
    void onBtnClickEvent(rt::Event* e = nullptr);
    void onMcClickEvent(rt::Event* e = nullptr);
    bool onJudge() const;

    std::vector<int> btnArr;
    std::vector<int> getArr{0, 1, 2};
    int ansNum = 3;
    rt::MovieClip* clickMc = nullptr;

protected:
    void onControls(bool attach) override;
    std::string questionSound() const override { return "queSound4"; }
    void onNextGame() override;

private:
    void onGetArray();
    void onGameInti();
    void onGameNum();
    void onGetWrong();
    void onClearButtons();
};

} // namespace classes::ballGame
