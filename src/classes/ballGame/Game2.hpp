#pragma once
// Stage 2: numerals above, the same numbers as groups below; the child joins
// each pair by tapping one of each, and a line is drawn between them.
#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallStage.hpp"

namespace classes::ballGame {

class Game2 : public BallStage {
public:
    explicit Game2(StageHost& main);
    // What the stage relies on in the screen's frame 2 and the library.
    static std::vector<assets::Need> assetNeeds();
    // The remote's rows of this stage on the ball screen; they apply while
    // running() gives the stage (it runs) and it takes input.
    static FocusMap keyRows(std::function<rt::MovieClip*()> screen, std::function<Game2*()> running);
    ~Game2() override;

    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override;
    void onUpClickEvent(rt::Event* e = nullptr);
    void onDownClickEvent(rt::Event* e = nullptr);
    void onLoseGame();

    std::vector<int> gameArr{2, 3, 4};
    int ansNum = 0;
    std::vector<int> ansArr;
    int score = 0;
    rt::MovieClip* clickMc = nullptr; // the selected upper item
    rt::MovieClip* downMc = nullptr;  // the selected lower item
    std::shared_ptr<rt::MovieClip> addMc;

    struct Pair {
        rt::MovieClip *up, *down;
        int num;
    };
    std::vector<Pair> getArr;

protected:
    void onControls(bool attach) override;
    std::string questionSound() const override { return "queSound2"; }
    void onNextGame() override;
    void beforeNextStep() override { score = ansNum - 1; }
    void onStopWaits() override;
    void onPlayWaits() override;

private:
    void onGetArray();
    void onGameInti();
    void onGameNum();
    void onGetWrong();
    void onWrongLineSound();
    void onAddLine(rt::MovieClip& up, rt::MovieClip& down);
    void onNewLayer();
    void onDropLayer();
    void onClearGlows();
    void onSelect(rt::MovieClip* item, bool upper);
    void onMatched(rt::MovieClip& up, rt::MovieClip& down);
    bool _timeWait = false;
};

} // namespace classes::ballGame
