/*
 * Runs a quiz of three questions, each on its own frame of queMc, in which the child picks a card
 * and confirms it. onSetQuestion deals the cards and works out the winning number, and
 * onBeginQuestion speaks the cue. A pick waits in clickMc until onSureClickEvent judges it and
 * slides the result in. next_btn doubles as the state: hidden while a question is open, visible
 * once it is done, and answering() reads just that.
 */
#include "classes/testGame/Game2.hpp"

#include <algorithm>

#include "classes/testGame/TestGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"

namespace classes::testGame {

using rt::ev::CLICK;


rt::MovieClip& Game2::card(unsigned i) const { return clip("queMc/mc" + std::to_string(i)); }

std::string Game2::cue() const {
    return clip("queMc").currentFrame() == 2 ? "testGameSound2-2" : "testGameSound2-1";
}

bool Game2::answering() const { return !child("next_btn").visible; }

// frameArr points at the driver's own list, so shuffling it changes it there too, whereas numArr
// is a copy and leaves the driver's order alone.
void Game2::onStartGame(std::shared_ptr<rt::MovieClip> screen) {
    gameMc = std::move(screen);
    frameArr = &main->frameArr;
    numArr = main->numArr;
    wrongNum = 0;
    jumpBool = false;
    onSetQuestion();
    onBeginQuestion();
}

// queMc has to be on the question's frame already, since that frame picks the card count and the
// cards are looked up inside it. The first ansNum entries of numArr are dealt.
void Game2::onSetQuestion() {
    const int k = clip("queMc").currentFrame();
    ansNum = unsigned(gameArr[size_t(k - 1)]);
    tool::ArrRandomMain::onRandomNum(*frameArr);
    onShuffleNumbers(numArr, ansNum, tool::Practice::From::Front);
    clickMc.reset();
    ansArr.clear();
    for (unsigned i = 1; i <= ansNum; ++i) {
        rt::MovieClip& c = card(i);
        const int n = numArr[i - 1];
        c.buttonMode = true;
        c.childAs<rt::MovieClip>("num_mc")->gotoAndStop(n);
        c.field("getNum") = n;
        c.gotoAndStop((*frameArr)[pictureIndex(11)]);
        ansArr.push_back(n);
    }
    std::sort(ansArr.begin(), ansArr.end());
    // Needs the sorted list: cards 8, 3 and 5 make 3 the winner in question 2 and 8 in the others.
    winNum = k == 2 ? ansArr.front() : ansArr.back();
    child("next_btn").visible = false;
    rt::MovieClip& rw = clip("gameRW_mc");
    rw.y = -80;
    rw.gotoAndStop(1);
    clip("queNum_mc").stop();
}

void Game2::onBeginQuestion() { onSpeak(cue()); }

// Attaching and detaching must see the same ansNum, or a card would keep its listener. This is why
// onNextClickEvent unlistens before onSetQuestion changes it.
void Game2::onAddEvent(bool attach) {
    auto set = [&](rt::DisplayObject& o, void (Game2::*fn)(rt::Event*)) {
        attach ? o.on(CLICK, this, fn) : o.off(CLICK, this, fn);
    };
    for (unsigned i = 1; i <= ansNum; ++i) set(card(i), &Game2::onCardClickEvent);
    set(child("word_mc"), &Game2::onWordClickEvent);
    set(child("sure_btn"), &Game2::onSureClickEvent);
    set(child("next_btn"), &Game2::onNextClickEvent);
}

void Game2::onCardClickEvent(rt::Event* e) {
    auto* c = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!c || !answering()) return;
    for (unsigned i = 1; i <= ansNum; ++i) onUnglow(card(i));
    clickMc = std::static_pointer_cast<rt::MovieClip>(c->shared_from_this());
    onGlow(*c, 0xFF9900, 8, 15, 15);
    toSound.onMakeTipsSound("clickSound1");
}

void Game2::onWordClickEvent(rt::Event*) {
    if (answering()) onSpeak(cue());
}

void Game2::onSureClickEvent(rt::Event*) {
    if (!clickMc || !answering()) return;
    auto rw = clipPtr("gameRW_mc");
    if (clickMc->field("getNum").is_number_integer()) onCountAnswer(int(winNum), clickMc->field("getNum").get<int>());
    if (clickMc->field("getNum") != winNum) {
        rw->gotoAndStop(2);
        ++wrongNum;
    }
    // next_btn stays hidden until the slide ends, so answering() is still true here; the emptied
    // clickMc is what stops a second confirmation from counting.
    clickMc.reset();
    onUnlisten();
    jumpBool = true;
    onSlide(rw, 430, 2, [this] { onShowNext(clip("next_btn")); });
    toSound.onMakeTipsSound(rw->currentFrame() == 1 ? "getRW" : "wrongSound");
}

void Game2::onNextClickEvent(rt::Event*) {
    for (unsigned i = 1; i <= ansNum; ++i) onUnglow(card(i));
    onClickSound();
    onUnlisten();
    rt::MovieClip& que = clip("queMc");
    if (que.currentFrame() >= 3) {
        onHandBack();
        return;
    }
    clip("gameRW_mc").y = -80;
    // Both clips advance before onSetQuestion, which reads the new frame. From frame 3 there is no
    // next question, and the method has already returned.
    que.nextFrame();
    clip("queNum_mc").nextFrame();
    onSetQuestion();
    onBeginQuestion();
}

std::vector<assets::Need> Game2::assetNeeds() {
    using assets::Need;
    const std::string S = "testGame";
    std::vector<Need> n = {Need::child(S, "queMc").onFrame(3).clip().frames(3).atLeast(),
                           Need::child(S, "queNum_mc").onFrame(3).clip().frames(3).atLeast(),
                           Need::child(S, "word_mc").onFrame(3),
                           Need::child(S, "sure_btn").onFrame(3),
                           Need::child(S, "next_btn").onFrame(3).clip(),
                           Need::child(S, "next_btn/star_mc").onFrame(3).clip(),
                           Need::child(S, "clicksound").onFrame(3).clip().frames(2).atLeast(),
                           Need::child(S, "gameRW_mc").onFrame(3).clip().frames(2).atLeast(),
                           Need::sound("testGameSound2-1"),
                           Need::sound("testGameSound2-2"),
                           Need::sound("clickSound1"),
                           Need::sound("getRW"),
                           Need::sound("wrongSound")};
    // Question 1 has two cards and the others three, which has to agree with gameArr.
    for (int q = 1; q <= 3; ++q)
        for (int i = 1; i <= (q == 1 ? 2 : 3); ++i) {
            const std::string c = "queMc@" + std::to_string(q) + "/mc" + std::to_string(i);
            n.push_back(Need::child(S, c).onFrame(3).clip().frames(12).atLeast());
            n.push_back(Need::child(S, c + "/num_mc").onFrame(3).clip().frames(20).atLeast());
        }
    return n;
}

} // namespace classes::testGame
