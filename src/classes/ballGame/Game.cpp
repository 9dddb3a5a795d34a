/*
 * Plays the counting stage: it shows a number of balls and takes the answer from five numbered
 * buttons. onGetArray() draws the number, onGameInti() lays out the screen and onGameNum() opens
 * input; onStartGame() puts the opening before that last step, while onNextGame() repeats all
 * three directly. A right answer leads to onNextGame() by itself, a third wrong one by way of the
 * next button. ansArr shrinks by one per question and so also decides when the stage ends.
 */
#include "classes/KeyRows.hpp"
#include "classes/ballGame/Game.hpp"

#include "classes/ballGame/BallGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;
using tool::ArrRandomMain;

std::vector<assets::Need> Game::assetNeeds() {
    using assets::Need;
    const std::string B = "ballGame";
    std::vector<Need> n = {
        Need::child(B, "queNum_mc").onFrame(1).clip().frames(3).atLeast(),
        Need::child(B, "title_mc").clip().frames(2).atLeast(),
        Need::child(B, "queMc").clip().frames(2).atLeast(),
        Need::child(B, "clicksound").clip().frames(2).atLeast(),
    };
    for (int i = 1; i <= 10; ++i) {
        // A ball's frames are its looks, up to 36; num_mc holds numerals on 1 to 20 and groups on
        // 21 to 40.
        n.push_back(Need::child(B, "queMc/mc" + std::to_string(i)).clip().frames(36).atLeast());
        n.push_back(Need::child(B, "queMc/mc" + std::to_string(i) + "/num_mc").clip().frames(40).atLeast());
    }
    for (int i = 1; i <= 5; ++i) {
        n.push_back(Need::child(B, "btn" + std::to_string(i)).clip().frames(20).atLeast());
        n.push_back(Need::child(B, "btn" + std::to_string(i) + "/back_mc"));
    }
    n.push_back(Need::asset("ballGame.que1").clip().frames(2).atLeast());
    n.push_back(Need::child("ballGame.que1", "mc").onFrame(2).clip().frames(36).atLeast());
    n.push_back(Need::child("ballGame.que1", "mc/num_mc").onFrame(2).clip().frames(40).atLeast());
    for (const char* s : {"queSound1-1", "queSound1-2", "wrongSound1", "doSound3-1", "right1", "right2", "right3", "right4",
                          "clickSound"})
        n.push_back(Need::sound(s));
    for (int v = 1; v <= 20; ++v) n.push_back(Need::sound(std::to_string(v) + "sound"));
    return n;
}

Game::Game(StageHost& main) : BallStage(main) {}

void Game::onStartGame(std::shared_ptr<rt::MovieClip> mc) {
    _gameMc = std::move(mc);
    gameArr.clear();
    for (int i = 1; i <= 10; ++i) gameArr.push_back(i);
    ansArr = numArr;
    wrongNum = 0;
    soundArr.clear();
    onGetArray();
    onGameInti();
    onOpening([this] { onGameNum(); });
}

void Game::onGetArray() {
    ArrRandomMain::onRandomNum(gameArr);
    // Practice is told Back because the answer is taken from the end of the list. Popping it keeps
    // that entry from being asked again in this stage.
    _main.onShuffleNumbers(ansArr, 1, tool::Practice::From::Back);
    if (!ansArr.empty()) {
        ansNum = ansArr.back();
        ansArr.pop_back();
    }
    onGetFrameArr();
}

void Game::onGameInti() {
    _keyBool = false;
    auto* q = que();
    if (q && spreadOut()) {
        q->gotoAndStop(1);
        // All ten are hidden first, then the first ansNum places of the shuffled gameArr are
        // shown: for 3 and an order starting 7, 2, 9, the balls mc7, mc2 and mc9 appear.
        for (int i = 1; i <= 10; ++i) {
            auto* ball = item("mc" + std::to_string(i));
            if (!ball) continue;
            onShowLook(*ball);
            if (auto* n = numOf(ball)) n->visible = false;
            ball->visible = false;
        }
        for (int p = 0; p < ansNum && p < int(gameArr.size()); ++p)
            if (auto* ball = item("mc" + std::to_string(gameArr[size_t(p)]))) ball->visible = true;
    } else if (q) {
        q->gotoAndStop(2);
        if (auto* group = item("mc")) {
            group->gotoAndStop(frameArr.empty() ? 1 : frameArr.front());
            if (auto* n = numOf(group)) {
                n->visible = true;
                // Group frames sit 20 above their number, so 13 is shown by frame 33.
                n->gotoAndStop(ansNum + 20);
            }
        }
    }
    for (int p = 1; p <= 5; ++p)
        if (auto* b = button(p)) {
            // Buttons follow numArr's own order. The frame doubles as the button's value, which
            // onBtnClickEvent() reads back as the answer.
            if (p <= int(numArr.size())) b->gotoAndStop(numArr[size_t(p - 1)]);
            b->buttonMode = true;
        }
    if (auto* t = clip("title_mc")) t->gotoAndStop(spreadOut() ? 1 : 2);
    if (auto* n = clip("queNum_mc")) n->stop();
    onBoysRest();
    onHideNext();
}

// The title's frame picks the sound, so the title must be set before the question is spoken: frame
// 2 gives queSound1-2.
std::string Game::questionSound() const {
    auto* t = clip("title_mc");
    return "queSound1-" + std::to_string(t ? t->currentFrame() : 1);
}

void Game::onGameNum() {
    if (auto* b = clip("backwards_mc")) b->gotoAndStop(1);
    if (auto* t = clip("title_mc")) t->gotoAndStop(spreadOut() ? 1 : 2);
    // With five numbers, four are left at the first question, so the instruction is spoken there
    // and later questions take input straight away.
    if (ansArr.size() == 4) toSound.onMakeTipsSound(questionSound(), [this] { onAddEvent(true); });
    else onAddEvent(true);
}

void Game::onControls(bool attach) {
    for (int p = 1; p <= 5; ++p)
        if (auto* b = button(p)) attach ? b->on(CLICK, this, &Game::onBtnClickEvent) : b->off(CLICK, this, &Game::onBtnClickEvent);
}

void Game::onFilter() {
    for (int p = 1; p <= 5; ++p)
        if (auto* b = button(p)) noGlow(childClip(b, "back_mc"));
}

void Game::onBtnClickEvent(rt::Event* e) {
    auto* b = dynamic_cast<rt::MovieClip*>(control(e));
    // The remote can call this with no event, so the input flag and the button itself are checked
    // here as well.
    if (!_keyBool || !b) return;
    bool isButton = false;
    for (int p = 1; p <= 5; ++p) isButton = isButton || button(p) == b;
    if (!isButton) return;
    onAddEvent(false);
    // Marks the question as answered; onAddEvent(true) sets it again if the child gets another
    // try.
    clickBool = false;
    _main.onCountAnswer(ansNum, b->currentFrame());
    onClickSound();
    glow(childClip(b, "back_mc"), 0xFF0000, 10, 12, 12);
    std::vector<std::string> list = spokenNumber(b->currentFrame());
    if (b->currentFrame() == ansNum) {
        markRight(childClip(b, "back_mc"));
        list.push_back(praiseSound());
        toMoreSound.onMakeTipsSound(list, [this] { onNextGame(); });
        onBoys("right");
        return;
    }
    onBoys("wrong");
    markWrong(childClip(b, "back_mc"));
    ++wrongNum;
    // The first two misses allow another try. The third gives the answer: for 7, the cues are
    // cleared, "7sound" is spoken and then the next button is offered.
    if (wrongNum < 3) {
        list.push_back("wrongSound1");
        toMoreSound.onMakeTipsSound(list, [this] { onAddEvent(true); });
        return;
    }
    list.push_back("doSound3-1");
    toMoreSound.onMakeTipsSound(list, [this] {
        onFilter();
        soundArr.clear();
        // Counts up to ansNum and takes the last entry as the answer, so ansNum must be at least 1
        // for back() to be valid.
        for (int n = 1; n <= ansNum; ++n) soundArr.push_back(n);
        const int answer = soundArr.back();
        soundArr.pop_back();
        speak(answer, [this] { onOfferNext(); });
    });
}

void Game::onNextGame() {
    onFilter();
    onBoysRest();
    onStopItemsMc();
    // Comes before wrongNum is reset, because the stage's gold is worked out from it.
    _main.onGetGold();
    // With five numbers the questions leave 4, 3 and 2, so the stage ends after the third.
    if (ansArr.size() <= 2) {
        _main.onAddClickBallGame();
        return;
    }
    wrongNum = 0;
    soundArr.clear();
    onGetArray();
    onGameInti();
    onGameNum();
    _main.onGetGameFilters();
    if (auto* n = clip("queNum_mc")) n->nextFrame();
}

// btnN: Left and Right along the row, Up to the back button, Enter taps.
FocusMap Game::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game*()> running) {
    using namespace rt::key;
    // The stage is there only while it runs.
    KeyRows<Game> r{[screen]() -> rt::DisplayObject* { return screen(); }, std::move(running),
                    [](Game& g) { return g._keyBool; }, "while stage 1 listens", {}};
    for (int n = 1; n <= 5; ++n) {
        const std::string b = "btn" + std::to_string(n);
        // The row doesn't wrap: btn1 gets no Left move and btn5 no Right.
        if (n >= 2) r.move(b, LEFT, "btn" + std::to_string(n - 1));
        if (n <= 4) r.move(b, RIGHT, "btn" + std::to_string(n + 1));
        r.move(b, UP, "getBack_btn");
        r.tap(b, &Game::onBtnClickEvent, "onBtnClickEvent");
    }
    return r.rows;
}

} // namespace classes::ballGame
