#pragma once
// The ball game's driver: runs the five stages on frames 1 to 5 of the
// "ballGame" screen, tallies every question's tries and gold, pays a gold
// piece at each stage's end and shows the win screen on frame 6. It also
// serves the screen's sound, menu and back buttons and pauses the stage.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/Screen.hpp"
#include "classes/ballGame/BallStage.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/TextField.hpp"

#include "classes/Shell.hpp"

namespace classes::ballGame {

struct BallStages;
struct BallStageRow;

class BallGameMain : public Screen, public StageHost {
public:
    BallGameMain(Shell& main, std::shared_ptr<rt::MovieClip> mc);
    ~BallGameMain() override;

    void stopGame();
    void startGame();
    void onDeleEvent();

    // Leaving tears the game down.
    void onLeave() override { onDeleEvent(); }
    // The remote's rows: the shared controls, the win screen's, and each
    // stage's own (BallStageRow::keys).
    FocusMap keyRows() override;
    // The first control of the frame shown.
    rt::DisplayObject* firstControl() override;
    std::vector<std::string> focusWords(const rt::DisplayObject& control) override;
    // The numeral 1-20 a control of the screen shows, or 0.
    static int numeralOn(const rt::DisplayObject& control, const rt::DisplayObject& screen);
    bool speaking() const override;
    // Down from the top row: the first control, or where the stage shown
    // sends it (the ordering stage: the row in play).
    rt::DisplayObject* firstControlBelowTopRow();

    // What a stage uses.
    rt::Runtime& runtime() const override { return mainMc.runtime(); }
    const std::vector<int>& stageKinds() const override { return kindArr; }
    const std::vector<int>& stageColours() const override { return colorArr; }
    const std::vector<int>& stageNumbers() const override { return numArr; }
    unsigned stageWinGold() const override { return winGold; }
    void onGetGold() override;
    void onAddClickBallGame() override;
    void onGetGameFilters() override;
    void onNextBtn() override;
    void onCountAnswer(int asked, int chosen) override;
    void onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from) override;

    void onNextGame();
    void onWinGame();

    // Handlers; the shell calls the first and the last without an event.
    void onSoundClickEvent(rt::Event* e = nullptr);
    void onLobbyMinuClickEvent(rt::Event* e = nullptr);
    void onGetBackLobbyEvent(rt::Event* e = nullptr);

    // The stage running now (null on the win screen or for a stage missing
    // from the build), and the stage at a place in the run (from 1) while
    // it runs.
    BallStage* runningStage() const;
    BallStage* stage(int place) const;
    // The stages of a run, and the screen's frame after the last of them.
    int stageCount() const;
    int winFrame() const;

    using StageFactory = std::function<std::unique_ptr<BallStage>(BallGameMain&)>;

    // The win screen's tally rows; the gold of stages past them counts in
    // the total only.
    static constexpr int kTallyRows = 5;
    // What the driver relies on in the screen, with its stages on these frames.
    static std::vector<assets::Need> assetNeeds(const std::vector<int>& stageFrames);

    Shell& mainMc;
    std::shared_ptr<rt::MovieClip> gameMc;
    // Copies: the shell's record is replaced at every save.
    std::vector<int> numArr, colorArr, kindArr;
    unsigned winGold = 4;
    // The place in the run of the stage shown (from 1); one past the last
    // on the win screen.
    int gameContent = 0;
    // By place in the run: tries and gold.
    std::vector<unsigned> wrongArr, goldArr;
    // The win screen's fanfare and praise.
    tool::MoreSoundMain toWinSound;

private:
    const BallStages* _stages;
    std::vector<std::unique_ptr<BallStage>> _live; // by place; only the running one is kept
    bool _deleted = false;

    const BallStageRow* rowAt(int place) const;
    const BallStageRow* rowShown() const; // the stage whose frame is shown

    void onStartStage(int k);
    void listen();
    // Every layer over the game and the background pause it, until the
    // last of them lets go.
    bool pausedBy(Layer) const override { return true; }
    bool pausedInBackground() const override { return true; }
    void onPause() override { stopGame(); }
    void onResume() override { startGame(); }
    void onSave();
    void onAddGold(long long amount, bool popup, const std::string& text = "");
    rt::TextField* text(const std::string& name) const;
};


} // namespace classes::ballGame
