/*
 * Runs a stage in which one tap picks the largest or the smallest number shown. onGameInti writes
 * each item's number to its getNum field and works out winNum, and onMcClickEvent compares the
 * two. Input goes off at each accepted tap and comes back from a sound callback, either after a
 * wrong try or with the next question. The frame of queMc selects the amount of numbers, the
 * spoken question and whether the smallest or the largest wins, so these three must be read from
 * the same frame.
 */
#include "classes/ballGame/Game3.hpp"

#include <algorithm>

#include "classes/tool/ArrRandomMain.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

namespace {
constexpr uint32_t kSelect = 0x00FF00;
}

Game3::Game3(StageHost& main) : BallStage(main) {}

std::vector<assets::Need> Game3::assetNeeds() {
    using assets::Need;
    auto n = sharedNeeds(3);
    n.push_back(Need::child("ballGame", "queNum_mc").onFrame(3).clip().frames(3).atLeast());
    n.push_back(Need::child("ballGame", "queMc").onFrame(3).frames(3).atLeast());
    for (const char* item : {"mc1", "mc2"})
        n.push_back(Need::child("ballGame", std::string("queMc/") + item + "/num_mc").onFrame(3).frames(20).atLeast());
    // The first question has only two items, so mc3 need not be on every frame.
    n.push_back(Need::child("ballGame", "queMc/mc3/num_mc").anyFrame());
    n.push_back(Need::child("ballGame", "star_mc").onFrame(3).clip().playsThrough(2, 1));
    for (const char* s : {"queSound3-1", "queSound3-2", "wrongSound3", "doSound3-1"}) n.push_back(Need::sound(s));
    return n;
}


void Game3::onStartGame(std::shared_ptr<rt::MovieClip> mc) {
    _gameMc = std::move(mc);
    wrongNum = 0;
    onGetArray();
    onGameInti();
    onOpening([this] { onGameNum(); });
}

// Must agree with the choice of winNum in onGameInti: frame 2 is the one that wants the smallest.
std::string Game3::questionSound() const {
    return que() && que()->currentFrame() == 2 ? "queSound3-2" : "queSound3-1";
}

void Game3::onGetArray() {
    const int q = que() ? que()->currentFrame() : 1;
    ansNum = gameArr[size_t(std::clamp(q, 1, 3) - 1)];
    _main.onShuffleNumbers(numArr, size_t(ansNum), tool::Practice::From::Front);
    onGetFrameArr();
}

void Game3::onGameInti() {
    clickMc = nullptr;
    _keyBool = false;
    ansArr.clear();
    for (int i = 1; i <= ansNum && i <= int(numArr.size()); ++i) {
        const int n = numArr[size_t(i - 1)];
        ansArr.push_back(n);
        auto* m = item("mc" + std::to_string(i));
        // The number is already in ansArr at this point, so a missing item still counts when
        // winNum is chosen.
        if (!m) continue;
        m->buttonMode = true;
        noGlow(numOf(m));
        if (auto* num = numOf(m)) num->gotoAndStop(n);
        // The click handler judges by this field and ignores an item that lacks it.
        m->field("getNum") = n;
        onShowLook(*m);
    }
    std::sort(ansArr.begin(), ansArr.end());
    const int q = que() ? que()->currentFrame() : 1;
    // After sorting, the smallest is in front and the largest at the back. From {4, 9, 6}, frame 2
    // wants 4 and the other frames want 9. An empty list gives 0.
    winNum = ansArr.empty() ? 0 : (q == 2 ? ansArr.front() : ansArr.back());
    onBoysRest();
    onHideNext();
    if (auto* n = clip("queNum_mc")) n->stop();
}

void Game3::onGameNum() {
    if (auto* b = clip("backwards_mc")) b->gotoAndStop(1);
    toSound.onMakeTipsSound(questionSound(), [this] { onAddEvent(true); });
}

void Game3::onControls(bool attach) {
    for (int i = 1; i <= ansNum; ++i)
        if (auto* m = item("mc" + std::to_string(i)))
            attach ? m->on(CLICK, this, &Game3::onMcClickEvent) : m->off(CLICK, this, &Game3::onMcClickEvent);
}

// Goes over all three places whatever ansNum is, so it does not depend on the size of the
// question.
void Game3::onClearGlows() {
    for (int i = 1; i <= 3; ++i) noGlow(numOf(item("mc" + std::to_string(i))));
}

void Game3::onMcClickEvent(rt::Event* e) {
    auto* m = dynamic_cast<rt::MovieClip*>(control(e));
    if (!m || !_keyBool || !m->hasField("getNum")) return;
    clickMc = m;
    glow(numOf(m), kSelect, 12, 12, 7);
    const int n = m->field("getNum").get<int>();
    auto list = spokenNumber(n);
    // Switched off before either branch, so no second tap can be judged while the number is
    // spoken.
    onAddEvent(false);
    _main.onCountAnswer(winNum, n);
    if (n == winNum) {
        markRight(numOf(m));
        clickBool = false;
        list.push_back(praiseSound());
        toMoreSound.onMakeTipsSound(list, [this] { onNextGame(); });
        onBoys("right");
        onPlayStar(clip("star_mc"));
        return;
    }
    markWrong(numOf(m));
    // The tapped number is heard to its end before onGetWrong counts the miss.
    toMoreSound.onMakeTipsSound(list, [this] { onGetWrong(); });
}

void Game3::onGetWrong() {
    clickBool = false;
    onBoys("wrong");
    ++wrongNum;
    // Two misses let the child try again with input back on. The third shows the answer and leaves
    // input off.
    if (wrongNum < 3) {
        toSound.onMakeTipsSound("wrongSound3", [this] {
            clickMc = nullptr;
            onBoysRest();
            onClearGlows();
            onAddEvent(true);
        });
        return;
    }
    toSound.onMakeTipsSound("doSound3-1", [this] {
        onClearGlows();
        for (int i = 1; i <= ansNum; ++i)
            if (auto* m = item("mc" + std::to_string(i)); m && m->field("getNum") == winNum) {
                glow(numOf(m), kSelect, 12, 12, 7);
                markRight(numOf(m));
            }
        // The answer keeps its glow until the next question clears it.
        speak(winNum, [this] { onOfferNext(); });
    });
}

// One right answer completes a question here, so every call either moves to the next frame or,
// from frame 3, ends the stage.
void Game3::onNextGame() {
    onClearGlows();
    clickMc = nullptr;
    onBoysRest();
    onStopItemsMc();
    _main.onGetGold();
    auto* q = que();
    if (!q || q->currentFrame() >= 3) {
        _main.onAddClickBallGame();
        return;
    }
    wrongNum = 0;
    // The frame has to change first: onGetArray takes the amount from it and onGameInti the rule
    // for winNum.
    q->nextFrame();
    _main.onGetGameFilters();
    onGetArray();
    onGameInti();
    if (auto* n = clip("queNum_mc")) n->nextFrame();
    onGameNum();
}

} // namespace classes::ballGame
