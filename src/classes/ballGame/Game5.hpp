#pragma once
// Stage 5: five numbers in order in the upper row, the direction chosen by
// the child's first placements, then the lower row the other way.
#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallStage.hpp"

namespace classes::ballGame {

class Game5 : public BallStage {
public:
    explicit Game5(StageHost& main);
    // What the stage relies on in the screen's frame 5 and the library.
    static std::vector<assets::Need> assetNeeds();
    // The remote's rows of this stage on the ball screen; they apply while
    // running() gives the stage (it runs) and it takes input.
    static FocusMap keyRows(std::function<rt::MovieClip*()> screen, std::function<Game5*()> running);
    // Down from the screen's top row: the row in play.
    static std::string firstBelowTopRow(rt::MovieClip& screen);

    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override;
    void onBtnClickEvent(rt::Event* e = nullptr);
    void onMcClickEvent(rt::Event* e = nullptr);
    bool onJudge() const;

    std::vector<int> gameArr;
    int ansNum = 5;
    bool downBool = false;
    std::vector<int> ansArr;   // the order the row wants; empty while open
    std::vector<int> wrongArr; // the order shown after a third wrong try
    rt::MovieClip* clickMc = nullptr;

    // Whether a first placement of rank r on ball s is taken while the
    // direction is open, and the direction it fixes (0: still open,
    // 1: ascending, -1: descending).
    static bool openPlacement(int rank, int ball, int& direction);

protected:
    void onControls(bool attach) override;
    std::string questionSound() const override { return "queSound5-1"; }
    void onNextGame() override;

private:
    std::string rowName() const { return downBool ? "down_mc" : "up_mc"; }
    void onShowOrder(); // the row's cue: which way it goes
    void onGetWrong();
    void onClearButtons();
    void onRowDone();
};

} // namespace classes::ballGame
