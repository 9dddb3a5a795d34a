/*
 * Runs a stage in which three balls carry neighbouring entries of numArr and the outer two are
 * hidden. The child first taps a button, which becomes clickMc, then the ball it belongs to, and
 * the getNum fields of the two are compared. The visible flag of a ball's num_mc doubles as its
 * filled state: onMcClickEvent skips filled balls and onJudge ends the question when none is
 * hidden. A right answer leads to onNextGame, which either reopens input for the other ball or
 * sets up the next question.
 */
#include "classes/ballGame/Game4.hpp"

#include <algorithm>

#include "classes/tool/ArrRandomMain.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

namespace {
constexpr uint32_t kRed = 0xFF0000;
}

Game4::Game4(StageHost& main) : BallStage(main) {}

std::vector<assets::Need> Game4::assetNeeds() {
    using assets::Need;
    auto n = sharedNeeds(4);
    n.push_back(Need::child("ballGame", "queNum_mc").onFrame(4).clip().frames(3).atLeast());
    n.push_back(Need::child("ballGame", "queMc").onFrame(4).frames(3).atLeast());
    for (int i = 1; i <= 3; ++i)
        n.push_back(Need::child("ballGame", "queMc/mc" + std::to_string(i) + "/num_mc").onFrame(4).frames(20).atLeast());
    for (int b = 1; b <= 5; ++b) {
        n.push_back(Need::child("ballGame", "btn" + std::to_string(b)).onFrame(4).clip().frames(20).atLeast());
        n.push_back(Need::child("ballGame", "btn" + std::to_string(b) + "/back_mc").onFrame(4));
    }
    n.push_back(Need::child("ballGame", "star_mc").onFrame(4).clip().playsThrough(2, 1));
    for (const char* s : {"queSound4", "wrongSound3", "doSound2", "doSound4-2"}) n.push_back(Need::sound(s));
    return n;
}


void Game4::onStartGame(std::shared_ptr<rt::MovieClip> mc) {
    _gameMc = std::move(mc);
    // Each entry is a start offset into numArr and is used up by one question, so the list has to
    // be refilled on every start.
    getArr = {0, 1, 2};
    btnArr = numArr;
    wrongNum = 0;
    onGetArray();
    onGameInti();
    onOpening([this] { onGameNum(); });
}

// The buttons are reshuffled for each question, and so are the offsets still left. numArr itself
// keeps its order, since the balls take their row from it.
void Game4::onGetArray() {
    tool::ArrRandomMain::onRandomNum(btnArr);
    tool::ArrRandomMain::onRandomNum(getArr);
    ansNum = 3;
    onGetFrameArr();
}

void Game4::onGameInti() {
    clickMc = nullptr;
    _keyBool = false;
    int k = 0;
    if (!getArr.empty()) {
        // Taking the offset off the list keeps it from coming up twice in the stage.
        k = getArr.back();
        getArr.pop_back();
    }
    for (int i = 1; i <= 3; ++i) {
        auto* m = item("mc" + std::to_string(i));
        if (!m) continue;
        noGlow(numOf(m));
        m->buttonMode = true;
        // With numArr {1, 2, 3, 4, 5} and k = 1, the balls get entries 1 to 3, which are 2, 3 and
        // 4, and only the 3 is shown. Past the end of numArr the number is k + i.
        const size_t at = size_t(k + i - 1);
        const int n = at < numArr.size() ? numArr[at] : k + i;
        if (auto* num = numOf(m)) {
            num->gotoAndStop(n);
            num->visible = i == 2;
        }
        m->field("getNum") = n;
        onShowLook(*m);
    }
    for (int i = 1; i <= 5; ++i)
        if (auto* b = clip("btn" + std::to_string(i))) {
            // A button's frame is its number, and onBtnClickEvent reads it back from there. With
            // fewer numbers than buttons, the remaining buttons keep their frame.
            if (size_t(i) <= btnArr.size()) b->gotoAndStop(btnArr[size_t(i - 1)]);
            b->buttonMode = true;
        }
    onBoysRest();
    onHideNext();
    if (auto* n = clip("queNum_mc")) n->stop();
}

void Game4::onGameNum() {
    if (auto* b = clip("backwards_mc")) b->gotoAndStop(1);
    if (que() && que()->currentFrame() == 1) toSound.onMakeTipsSound("queSound4", [this] { onAddEvent(true); });
    else onAddEvent(true);
}

void Game4::onControls(bool attach) {
    for (int i = 1; i <= 5; ++i)
        if (auto* b = clip("btn" + std::to_string(i)))
            attach ? b->on(CLICK, this, &Game4::onBtnClickEvent) : b->off(CLICK, this, &Game4::onBtnClickEvent);
    for (int i = 1; i <= 3; ++i)
        if (auto* m = item("mc" + std::to_string(i)))
            attach ? m->on(CLICK, this, &Game4::onMcClickEvent) : m->off(CLICK, this, &Game4::onMcClickEvent);
}

void Game4::onClearButtons() {
    for (int i = 1; i <= 5; ++i) noGlow(childClip(clip("btn" + std::to_string(i)), "back_mc"));
}

// A ball without a num_mc counts as filled, so it can't hold up the question.
bool Game4::onJudge() const {
    for (int i = 1; i <= 3; ++i) {
        auto* num = numOf(item("mc" + std::to_string(i)));
        if (num && !num->visible) return false;
    }
    return true;
}

// Only chooses a number, nothing is judged yet. The other buttons lose their glow first, so just
// the current choice is lit, and input pauses while the number is spoken.
void Game4::onBtnClickEvent(rt::Event* e) {
    auto* b = dynamic_cast<rt::MovieClip*>(control(e));
    if (!b || !_keyBool) return;
    onClearButtons();
    clickMc = b;
    glow(childClip(b, "back_mc"), kRed, 10, 12, 12);
    b->field("getNum") = b->currentFrame();
    onAddEvent(false);
    speak(b->currentFrame(), [this] { onAddEvent(true); });
}

void Game4::onMcClickEvent(rt::Event* e) {
    auto* m = dynamic_cast<rt::MovieClip*>(control(e));
    // A ball tapped before any button is chosen has nothing to be compared with.
    if (!m || !_keyBool || !clickMc) return;
    auto* num = numOf(m);
    if (!num || num->visible) return;
    // A field that holds no whole number is reported as 0; the comparison below uses the raw
    // fields.
    auto whole = [](const rt::Json& v) { return v.is_number_integer() ? v.get<int>() : 0; };
    _main.onCountAnswer(whole(m->field("getNum")), whole(clickMc->field("getNum")));
    if (clickMc->field("getNum") == m->field("getNum")) {
        onAddEvent(false);
        clickBool = false;
        toSound.onMakeTipsSound(praiseSound(), [this] { onNextGame(); });
        onBoys("right");
        if (auto* star = clip("star_mc")) {
            moveTo(*star, *m, 0, 0);
            onPlayStar(star);
        }
        // onNextGame asks onJudge about this flag, so it marks the ball as filled as well as
        // showing the number.
        num->visible = true;
        markRight(num);
        return;
    }
    markWrong(num);
    onGetWrong();
}

void Game4::onGetWrong() {
    onAddEvent(false);
    clickBool = false;
    onBoys("wrong");
    ++wrongNum;
    // wrongNum is not reset between the two hidden balls, so three misses across both bring up the
    // answer.
    if (wrongNum < 3) {
        toSound.onMakeTipsSound("wrongSound3", [this] {
            clickMc = nullptr;
            onBoysRest();
            onClearButtons();
            // The wrong pick's cue goes; the balls filled keep their ticks.
            for (int i = 1; i <= 3; ++i)
                if (auto* n = numOf(item("mc" + std::to_string(i))); n && !n->visible) noGlow(n);
            onAddEvent(true);
        });
        return;
    }
    onClearButtons();
    // The numbers appear after the first sound and the offer to go on after the second. As every
    // number is visible by then, onJudge is true and the next onNextGame leaves this question.
    toSound.onMakeTipsSound("doSound2", [this] {
        for (int i = 1; i <= 3; ++i)
            if (auto* num = numOf(item("mc" + std::to_string(i)))) {
                num->visible = true;
                glow(num, kRed, 10, 12, 12);
                markRight(num);
            }
        toSound.onMakeTipsSound("doSound4-2", [this] {
            onClearButtons();
            onOfferNext();
        });
    });
}

void Game4::onNextGame() {
    onClearButtons();
    clickMc = nullptr;
    onBoysRest();
    onStopItemsMc();
    // With two balls hidden, the first right answer stops here and reopens input; the second
    // passes on to the gold.
    if (!onJudge()) {
        onAddEvent(true);
        return;
    }
    auto* q = que();
    _main.onGetGold();
    if (!q || q->currentFrame() >= 3) {
        _main.onAddClickBallGame();
        return;
    }
    wrongNum = 0;
    // queMc moves on first, so that onGameInti sets up the balls of the new frame.
    q->nextFrame();
    _main.onGetGameFilters();
    onGetArray();
    onGameInti();
    if (auto* n = clip("queNum_mc")) n->nextFrame();
    onGameNum();
}

} // namespace classes::ballGame
