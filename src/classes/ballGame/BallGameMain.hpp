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
    // stage's own (BallStages::keys).
    FocusMap keyRows() override;
    // The first control of the frame shown.
    rt::DisplayObject* firstControl() override;
    std::vector<std::string> focusWords(const rt::DisplayObject& control) override;
    // The numeral 1-20 a control of the screen shows, or 0.
    static int numeralOn(const rt::DisplayObject& control, const rt::DisplayObject& screen);
    bool speaking() const override;
    // The same, but on frame 5 the row in play (Down from the top row).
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
    // from the build).
    BallStage* runningStage() const;

    using StageFactory = std::function<std::unique_ptr<BallStage>(BallGameMain&)>;
    using StageKeys = std::function<FocusMap(BallGameMain&)>;

    // For stage rows: stage k runs (stage 1: gameContent is 1; stages 2-5:
    // the screen shows frame k) and takes input.
    bool stageListens(int k) const;
    static std::vector<assets::Need> assetNeeds();

    Shell& mainMc;
    std::shared_ptr<rt::MovieClip> gameMc;
    // Copies: the shell's record is replaced at every save.
    std::vector<int> numArr, colorArr, kindArr;
    unsigned winGold = 4;
    int gameContent = 0;
    std::unique_ptr<BallStage> toGame, toGame2, toGame3, toGame4, toGame5;
    std::array<unsigned, 5> wrongArr{}, goldArr{};
    // The win screen's fanfare and praise.
    tool::MoreSoundMain toWinSound;

    std::unique_ptr<BallStage>& slot(int k);

private:
    const BallStages* _stages;
    bool _deleted = false;

    void onStartStage(int k);
    void onAddEvent(bool attach);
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

// The stages the build has, kept in the game registry (part<BallStages>())
// by registerGame(). Stage k (1-5) is made by makers[k]; a missing entry
// leaves its frame with the shared controls only. keys[k] gives its remote
// rows, asked once as the screen is built; each row should hold only while
// stageListens(k) (KeyRows.hpp: the form every screen's rows take).
struct BallStages {
    std::map<int, BallGameMain::StageFactory> makers;
    std::map<int, BallGameMain::StageKeys> keys;
};

} // namespace classes::ballGame
