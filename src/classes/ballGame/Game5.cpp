/*
 * Runs a two-row ordering stage: the player picks a number button, then taps the ball that should
 * hold it. The pick is kept in clickMc and judged by onMcClickEvent, through openPlacement while
 * ansArr is empty and against ansArr afterwards. A full row goes to onRowDone and a mistake to
 * onGetWrong; once the upper row is finished either way, onNextGame opens the lower row in the
 * opposite order. downBool says which row is in play, and rowName, onJudge and the listeners all
 * follow it.
 */
#include "classes/ballGame/Game5.hpp"

#include <algorithm>

#include "classes/tool/ArrRandomMain.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

namespace {
constexpr uint32_t kRed = 0xFF0000;
}

Game5::Game5(StageHost& main) : BallStage(main) {}

std::vector<assets::Need> Game5::assetNeeds() {
    using assets::Need;
    // A number's value doubles as its frame, both in the balls' num_mc and in the buttons, so
    // these clips need a frame for each value in use.
    auto n = sharedNeeds(5);
    n.push_back(Need::child("ballGame", "queNum_mc").onFrame(5).clip().frames(2).atLeast());
    for (int s = 1; s <= 5; ++s) {
        const std::string k = std::to_string(s);
        n.push_back(Need::child("ballGame", "queMc/up_mc" + k + "/num_mc").onFrame(5).frames(20).atLeast());
        n.push_back(Need::child("ballGame", "queMc/down_mc" + k + "/num_mc").onFrame(5).frames(20).atLeast());
        n.push_back(Need::child("ballGame", "btn" + k).onFrame(5).clip().frames(20).atLeast());
        n.push_back(Need::child("ballGame", "btn" + k + "/back_mc").onFrame(5));
    }
    for (const char* cue : {"queMc/upOrder_mc", "queMc/downOrder_mc"})
        n.push_back(Need::child("ballGame", cue).onFrame(5).clip().frames(2).atLeast());
    n.push_back(Need::child("ballGame", "star_mc").onFrame(5).clip().playsThrough(2, 1));
    n.push_back(Need::child("ballGame", "clicksound").onFrame(5).clip().frames(2).atLeast());
    for (const char* s : {"queSound5-1", "queSound5-2", "wrongSound3", "doSound2", "doSound4-2"}) n.push_back(Need::sound(s));
    return n;
}


// Each pair holds a ball and its mirror place. Rank 2 on ball 2 gives 1, rank 2 on ball 4 gives
// -1, and rank 2 on ball 1 is refused because neither order puts it there. Rank 3 belongs on ball
// 3 both ways, so it settles nothing. Rank 0, a number not found in numArr, fits no pair.
bool Game5::openPlacement(int r, int s, int& direction) {
    direction = 0;
    auto pair = [](int v, int a, int b) { return v == a || v == b; };
    if (r == 3 && s == 3) return true;
    const bool inner = pair(r, 2, 4) && pair(s, 2, 4), outer = pair(r, 1, 5) && pair(s, 1, 5);
    if (!inner && !outer) return false;
    direction = r == s ? 1 : -1;
    return true;
}

void Game5::onStartGame(std::shared_ptr<rt::MovieClip> mc) {
    _gameMc = std::move(mc);
    // Only this copy goes to onRandomNum. numArr must keep its ascending order, since the ranks
    // and ansArr are built from it.
    gameArr = numArr;
    ansArr.clear();
    wrongArr.clear();
    wrongNum = 0;
    downBool = false;
    tool::ArrRandomMain::onRandomNum(gameArr);
    ansNum = 5;
    onGetFrameArr();
    clickMc = nullptr;
    _keyBool = false;
    for (int s = 1; s <= 5; ++s) {
        const std::string k = std::to_string(s);
        for (const char* row : {"up_mc", "down_mc"})
            if (auto* m = item(row + k)) {
                m->buttonMode = true;
                if (auto* num = numOf(m)) num->visible = false;
                onShowLook(*m);
            }
        if (auto* d = item("down_mc" + k)) d->visible = false;
        if (auto* b = clip("btn" + k)) {
            if (size_t(s) <= gameArr.size()) b->gotoAndStop(gameArr[size_t(s - 1)]);
            b->buttonMode = true;
        }
    }
    if (auto* n = clip("queNum_mc")) n->stop();
    onShowOrder();
    onBoysRest();
    onHideNext();
    onOpening([this] { toSound.onMakeTipsSound("queSound5-1", [this] { onAddEvent(true); }); });
}

// The row is looked up through downBool, so listeners have to be detached before downBool changes;
// afterwards this would address the other row's balls.
void Game5::onControls(bool attach) {
    for (int s = 1; s <= 5; ++s) {
        const std::string k = std::to_string(s);
        if (auto* b = clip("btn" + k))
            attach ? b->on(CLICK, this, &Game5::onBtnClickEvent) : b->off(CLICK, this, &Game5::onBtnClickEvent);
        if (auto* m = item(rowName() + k))
            attach ? m->on(CLICK, this, &Game5::onMcClickEvent) : m->off(CLICK, this, &Game5::onMcClickEvent);
    }
}

void Game5::onClearButtons() {
    for (int s = 1; s <= 5; ++s) noGlow(childClip(clip("btn" + std::to_string(s)), "back_mc"));
}

// Visibility alone is enough to call the row complete, because onMcClickEvent shows a number only
// once it has been accepted. A ball that is not found does not hold the row back.
bool Game5::onJudge() const {
    for (int s = 1; s <= 5; ++s) {
        auto* num = numOf(item(rowName() + std::to_string(s)));
        if (num && !num->visible) return false;
    }
    return true;
}

void Game5::onBtnClickEvent(rt::Event* e) {
    auto* b = dynamic_cast<rt::MovieClip*>(control(e));
    if (!b || !_keyBool) return;
    onClearButtons();
    clickMc = b;
    glow(childClip(b, "back_mc"), kRed, 10, 12, 12);
    // The button's frame is its number, as set in onStartGame. With numArr 3, 5, 8, 12, 17, frame
    // 8 gives getNum 8 and nameNum 3.
    const int n = b->currentFrame();
    b->field("getNum") = n;
    auto rank = std::find(numArr.begin(), numArr.end(), n);
    b->field("nameNum") = rank == numArr.end() ? 0 : int(rank - numArr.begin()) + 1;
    // Input closes while the number is spoken and opens again in the callback, so a ball cannot be
    // tapped in between.
    onAddEvent(false);
    speak(n, [this] { onAddEvent(true); });
}

void Game5::onMcClickEvent(rt::Event* e) {
    auto* m = dynamic_cast<rt::MovieClip*>(control(e));
    if (!m || !_keyBool || m->name.empty()) return;
    onClickSound();
    auto* num = numOf(m);
    if (!clickMc || !num || num->visible) return;
    // The ball's place is the last character of its name: up_mc4 gives 4. This holds for single
    // digits only.
    const int s = m->name.back() - '0';
    const int c = clickMc->field("getNum").get<int>(), r = clickMc->field("nameNum").get<int>();
    if (ansArr.empty()) {
        int direction = 0;
        if (!openPlacement(r, s, direction)) {
            // Either order is still open: the ball is counted as the
            // ascending order wants it, as a third wrong try shows it.
            if (s >= 1 && size_t(s) <= numArr.size()) _main.onCountAnswer(numArr[size_t(s - 1)], c);
            markWrong(num);
            onGetWrong();
            return;
        }
        _main.onCountAnswer(c, c);
        num->gotoAndStop(c);
        num->visible = true;
        markRight(num);
        // The first placement off the middle fixes the order, and later taps take the path below.
        // onJudge is not needed here, as at most the middle ball and this one are filled.
        if (direction != 0) {
            ansArr = numArr;
            if (direction < 0) std::reverse(ansArr.begin(), ansArr.end());
            onShowOrder();
        }
        return;
    }
    // The answer is counted before it is judged, so wrong tries are recorded too, with the wanted
    // number first and the picked one second.
    if (s >= 1 && size_t(s) <= ansArr.size()) _main.onCountAnswer(ansArr[size_t(s - 1)], c);
    if (s < 1 || size_t(s) > ansArr.size() || ansArr[size_t(s - 1)] != c) {
        markWrong(num);
        onGetWrong();
        return;
    }
    num->gotoAndStop(c);
    num->visible = true;
    markRight(num);
    if (onJudge()) onRowDone();
}

void Game5::onRowDone() {
    onAddEvent(false);
    clickBool = false;
    if (auto* star = clip("star_mc")) {
        moveTo(*star, *_gameMc, 512, 384);
        onPlayStar(star);
    }
    onBoys("right");
    toSound.onMakeTipsSound(praiseSound(), [this] { onNextGame(); });
}

// wrongNum runs over the whole row and is cleared only by onNextGame or a new start. The first two
// mistakes drop the pick and reopen input; the third fills in the answer.
void Game5::onGetWrong() {
    onAddEvent(false);
    clickBool = false;
    onBoys("wrong");
    ++wrongNum;
    if (wrongNum < 3) {
        toSound.onMakeTipsSound("wrongSound3", [this] {
            clickMc = nullptr;
            onBoysRest();
            onClearButtons();
            // The wrong pick's cue goes; the balls placed keep their ticks.
            for (int s = 1; s <= 5; ++s)
                if (auto* n = numOf(item(rowName() + std::to_string(s))); n && !n->visible) noGlow(n);
            onAddEvent(true);
        });
        return;
    }
    if (ansArr.empty()) ansArr = numArr; // still open: shown ascending
    wrongArr = ansArr;
    onClearButtons();
    toSound.onMakeTipsSound("doSound2", [this] {
        for (int s = 1; s <= 5; ++s)
            if (auto* num = numOf(item(rowName() + std::to_string(s))); num && size_t(s) <= wrongArr.size()) {
                num->gotoAndStop(wrongArr[size_t(s - 1)]);
                num->visible = true;
            }
        toSound.onMakeTipsSound("doSound4-2", [this] {
            // After the upper row the stage moves on by itself; after the lower one it offers the
            // next step instead.
            if (!downBool) {
                onNextGame();
                return;
            }
            onClearButtons();
            onOfferNext();
        });
    });
}

void Game5::onNextGame() {
    _main.onGetGold();
    onClearButtons();
    clickMc = nullptr;
    wrongNum = 0;
    onBoysRest();
    onStopItemsMc();
    // On the second call both rows are finished, so the stage ends here and the lower row is not
    // set up again.
    if (downBool) {
        _main.onAddClickBallGame();
        return;
    }
    if (auto* n = clip("queNum_mc")) n->nextFrame();
    downBool = true;
    _main.onGetGameFilters();
    for (int s = 1; s <= 5; ++s) {
        const std::string k = std::to_string(s);
        noGlow(numOf(item("up_mc" + k)));
        if (auto* d = item("down_mc" + k)) {
            d->visible = true;
            if (auto* num = numOf(d)) num->visible = false;
        }
    }
    // The old direction must be read before ansArr is overwritten. An upper row of 17, 12, 8, 5, 3
    // starts with the largest, so the lower row wants 3 first; an ascending upper row makes the
    // lower one start at 17.
    const int largest = numArr.empty() ? 0 : *std::max_element(numArr.begin(), numArr.end());
    const bool upperWentDown = !ansArr.empty() && ansArr.front() == largest;
    ansArr = numArr;
    if (!upperWentDown) std::reverse(ansArr.begin(), ansArr.end());
    onShowOrder();
    toSound.onMakeTipsSound("queSound5-2", [this] { onAddEvent(true); });
}

void Game5::onShowOrder() {
    // Small to big until the upper row is set the other way; the lower row's
    // cue appears with its balls, showing the way it must go.
    auto* que = this->que();
    auto* cue = childClip(que, downBool ? "downOrder_mc" : "upOrder_mc");
    if (!cue) return;
    cue->visible = true;
    cue->gotoAndStop(!ansArr.empty() && ansArr.front() > ansArr.back() ? 2 : 1);
    if (!downBool)
        if (auto* lower = childClip(que, "downOrder_mc")) lower->visible = false;
}

} // namespace classes::ballGame
