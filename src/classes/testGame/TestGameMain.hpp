#pragma once
// The test game's driver: the intro with its results panel, a run of four
// quizzes against the driver's own play clock, and the results, which pay
// gold for right answers and for speed and are saved with the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/Screen.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/testGame/InterfaceMain.hpp"
#include "classes/tool/GameTimeMain.hpp"
#include "classes/tool/MoreSoundMain.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

#include "classes/Shell.hpp"

namespace classes::testGame {

class TestGameMain : public Screen {
public:
    // Makes quiz `test` (from 1, quizzes() by default) for a run; null for
    // one this build lacks.
    using QuizFactory = std::function<std::unique_ptr<InterfaceMain>(int test, TestGameMain& driver)>;
    static QuizFactory defaultQuizzes();

    TestGameMain(Shell& shell, std::shared_ptr<rt::MovieClip> screen, QuizFactory quizzes = defaultQuizzes());
    ~TestGameMain() override;

    rt::Runtime& runtime() const { return mainMc->runtime(); }
    // Called by the quizzes.
    void onStartTime();
    void onGetGold();
    void onNextGame();
    // One answer to a question whose answer is a number, into the record.
    void onCountAnswer(int asked, int chosen);
    // Shuffles numbers of which a quiz takes k (practice may weigh them).
    void onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from);

    // Pause and resume: the in-game menu holds one pause, the background
    // another; the quiz and clock stop at the first hold and go on at the last
    // release. The quit dialog pauses nothing.
    void stopGame() { hold(OverlayHold); }
    void startGame() { release(OverlayHold); }
    void onLobbyMinuClickEvent(rt::Event* e = nullptr);
    void onGetBackLobby();
    void onDeleEvent();

    void onLeave() override { onDeleEvent(); }

    // REMOTE_EVERYWHERE: the intro, the results panel, each quiz's controls
    // and the top row by the remote (TestGameKeys.cpp); without it the
    // screen takes touch only and places no focus.
    bool everywhere() const;
    FocusMap keyRows() override;
    rt::DisplayObject* firstControl() override;
    // The focus onto the first control of what is shown, with the remote everywhere.
    void placeFocus();

    // The time bonus of a run of t whole seconds.
    long long onTimeGold(long long t) const;

    static std::vector<assets::Need> assetNeeds();

    Shell* mainMc;
    std::shared_ptr<rt::MovieClip> gameMc;
    unsigned gameContent = 0; // 0 intro, then the quiz running (from 1), then one past the last: results
    // The quiz at its place in the run (from 1) while it runs, else null.
    InterfaceMain* quiz(int test) const;
    // The quizzes of a run, and the results' frame after the last of them.
    int quizCount() const;
    int resultsFrame() const;
    // The results' rows of right and wrong answers; quizzes past them count
    // in the gold only.
    static constexpr int kResultRows = 4;
    std::unique_ptr<tool::GameTimeMain> toGameTime; // made when test 1's countdown ends
    std::vector<int> numArr;                        // the range, ascending
    std::vector<int> frameArr;                      // picture frames 1-12, shuffled once
    // By quiz.
    std::vector<int> rightArr, wrongArr;
    std::vector<long long> goldArr;
    unsigned getGoldSecond = 120; // a run this long or shorter earns the full bonus
    unsigned loseSecond = 30;     // each further span this long lowers it one step
    bool jumpBool = false;        // the results panel is sliding
    tool::SoundsHandler toSound;
    tool::MoreSoundMain toWinSound; // the results' fanfare and praise

    // The results panel's paging.
    int pageNum = 1, maxNum = 1;
    rt::Json messageArr = rt::Json::array();

private:
    QuizFactory _quizzes;
    std::vector<std::unique_ptr<InterfaceMain>> _live; // by place; only the running one is kept
    bool _clockWasRunning = false;
    bool _deleted = false;

    void onAddEvent(bool attach);     // the intro's controls
    void onAddGameEvent(bool attach); // sound, menu and back, on every frame
    bool pausedBy(Layer l) const override { return l == Layer::Overlay; }
    bool pausedInBackground() const override { return true; }
    void onPause() override;
    void onResume() override;
    InterfaceMain* running() const;
    std::unique_ptr<InterfaceMain>* runningSlot();
    void startQuiz(int test);
    void onShowResults();
    void fillRows();
    rt::MovieClip* clip(const std::string& name) const;
    rt::Container& panel() const;

    void onStartClickEvent(rt::Event* e);
    void onMassageClickEvent(rt::Event* e);
    void onMessageBackClickEvent(rt::Event* e);
    void onLeftClickEvent(rt::Event* e);
    void onRightClickEvent(rt::Event* e);
    void onSoundClickEvent(rt::Event* e);
    void onGetBackClickEvent(rt::Event* e);
};

// Registers the test game's screen, driver and asset needs with the app.
void registerGame(GameRegistry& games);

} // namespace classes::testGame
