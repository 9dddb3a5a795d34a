/*
 * Runs a matching question in which each of five upper cards is joined to a lower one and the
 * whole is then submitted. onStartGame deals the numbers and starts the count-down, and only after
 * it are taps let in. The first tap is kept in clickMc or downMc, depending on its row; a tap in
 * the other row draws the line, and onConnect completes the pair. score counts connections, right
 * or wrong, while wrongArr and joinArr keep what the submission needs. Clearing sets all of this
 * back, and the next button removes the lines and hands back.
 */
#include "classes/testGame/Game.hpp"

#include <algorithm>
#include <cmath>

#include "classes/testGame/TestGameMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"

namespace classes::testGame {

using rt::ev::CLICK;
using Target = tool::PlayToFrame::Target;

namespace {

// 0 stands for a card without a number clip.
int numFrame(rt::MovieClip& card) {
    auto n = card.childAs<rt::MovieClip>("num_mc");
    return n ? n->currentFrame() : 0;
}

// Reads the last character only, so "down_mc3" gives 3. This holds while a row has fewer than ten
// cards.
int indexOf(const rt::DisplayObject& card) { return card.name.empty() ? 0 : card.name.back() - '0'; }

void takesTaps(rt::MovieClip& card, bool on) {
    card.mouseEnabled = on;
    card.mouseChildren = on;
}

} // namespace

rt::MovieClip& Game::up(int k) const { return clip("queMc/up_mc" + std::to_string(k)); }
rt::MovieClip& Game::down(int k) const { return clip("queMc/down_mc" + std::to_string(k)); }

void Game::onStartGame(std::shared_ptr<rt::MovieClip> screen) {
    gameMc = std::move(screen);
    numArr = main->numArr;
    frameArr = {1, 2, 3, 4, 5};
    tool::ArrRandomMain::onRandomNum(frameArr);
    score = 0;
    wrongNum = 0;
    wrongArr.clear();
    clickMc.reset();
    downMc.reset();
    jumpBool = false;
    ansArr = {1, 2, 3, 4, 5};
    // The shuffled order says which lower card belongs to upper card k: if ansArr starts with 3,
    // down_mc3 is the partner of up_mc1.
    tool::ArrRandomMain::onRandomNum(ansArr);
    for (int k = 1; k <= 5; ++k) {
        rt::MovieClip& u = up(k);
        rt::MovieClip& d = down(ansArr[size_t(k - 1)]);
        u.buttonMode = d.buttonMode = true;
        u.childAs<rt::MovieClip>("num_mc")->gotoAndStop(numArr[size_t(k - 1)]);
        // The lower row's picture of a number lies 20 frames after the upper row's, so 7 sits on
        // frame 7 above and on 27 below. The answer checks and joinArr rely on the same distance.
        d.childAs<rt::MovieClip>("num_mc")->gotoAndStop(numArr[size_t(k - 1)] + 20);
        u.gotoAndStop(frameArr[pictureIndex(4)]);
        d.gotoAndStop(frameArr[pictureIndex(4)]);
    }
    onAddLines();
    child("next_btn").visible = false;
    auto count = clipPtr("backwards_mc");
    count->gotoAndStop(2);
    onWatch(count, Target::toFrame(count->totalFrames()), [this] { onCountDone(); });
}

void Game::onCountDone() {
    clip("backwards_mc").gotoAndStop(1);
    // Listening is left to the sound's callback, while the clock on the next line is started
    // without waiting for it.
    toSound.onMakeTipsSound("testGameSound1", [this] { onListen(); });
    main->onStartTime();
}

// A fresh, empty line layer on top of the screen. It takes no taps, so a
// line crossing a control never hides it.
void Game::onAddLines() {
    addMc = tool::AddClipMain::sceneLoadHandler(*gameMc, "add_mc");
    addMc->mouseEnabled = false;
    addMc->mouseChildren = false;
}

// One list serves both attaching and detaching, so a control added here is covered both ways.
void Game::onAddEvent(bool attach) {
    auto set = [&](rt::DisplayObject& o, void (Game::*fn)(rt::Event*)) {
        attach ? o.on(CLICK, this, fn) : o.off(CLICK, this, fn);
    };
    for (int k = 1; k <= 5; ++k) {
        set(up(k), &Game::onUpClickEvent);
        set(down(k), &Game::onDownClickEvent);
    }
    set(child("word_mc"), &Game::onWordClickEvent);
    set(child("clear_btn"), &Game::onClearClickEvent);
    set(child("sure_btn"), &Game::onSureClickEvent);
    set(child("next_btn"), &Game::onNextClickEvent);
}

void Game::onUpClickEvent(rt::Event* e) {
    auto* u = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!u) return;
    toSound.onMakeTipsSound("clickSound1");
    // Without a lower card waiting, the tap only chooses. The whole row loses its glow first, so
    // tapping another upper card moves the choice instead of adding to it.
    if (!downMc) {
        for (int k = 1; k <= 5; ++k) onUnglow(up(k));
        clickMc = std::static_pointer_cast<rt::MovieClip>(u->shared_from_this());
        onGlowCard(*u);
        return;
    }
    onGlowCard(*u);
    onUnlisten();
    // The local copy keeps the card alive and the reference valid, because onConnect resets downMc
    // while it is still using the card.
    auto d = downMc;
    onDrawLine(*u, *d);
    // A wrong pair is still joined and only noted. The lower card's position is what gets stored,
    // here and in onDownClickEvent, so the marks mean the same whichever row was tapped first.
    if (numFrame(*d) != numFrame(*u) + 20) {
        ++wrongNum;
        wrongArr.push_back(indexOf(*d));
    }
    onConnect(*u, *d);
}

void Game::onDownClickEvent(rt::Event* e) {
    auto* d = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!d) return;
    toSound.onMakeTipsSound("clickSound1");
    // The mirror of onUpClickEvent: a lower card tapped first waits in downMc until an upper one
    // follows.
    if (!clickMc) {
        for (int k = 1; k <= 5; ++k) onUnglow(down(k));
        downMc = std::static_pointer_cast<rt::MovieClip>(d->shared_from_this());
        onGlowCard(*d);
        return;
    }
    onGlowCard(*d);
    onUnlisten();
    auto u = clickMc;
    onDrawLine(*u, *d);
    if (numFrame(*u) != numFrame(*d) - 20) {
        ++wrongNum;
        wrongArr.push_back(indexOf(*d));
    }
    onConnect(*u, *d);
}

// From just below the upper card to just above the lower one, placed in
// the line layer's own coordinates.
void Game::onDrawLine(rt::MovieClip& u, rt::MovieClip& d) {
    auto* que = u.parent();
    // A card's x and y are in its parent's space, so the conversion starts from the parent and not
    // from the card.
    rt::Point a = addMc->globalToLocal(que->localToGlobal({u.x, u.y + 50}));
    rt::Point b = addMc->globalToLocal(d.parent()->localToGlobal({d.x, d.y - 50}));
    auto line = std::make_shared<rt::Shape>();
    line->mouseEnabled = false;
    line->lineStyle(8, 0xFF7E24);
    line->moveTo(a.x, a.y);
    line->lineTo(b.x, b.y);
    addMc->addChild(line);
}

void Game::onConnect(rt::MovieClip& u, rt::MovieClip& d) {
    ++score;
    // Stored as plain numbers with the 20 taken off: upper frame 7 joined to lower frame 28
    // becomes (7, 8).
    joinArr.emplace_back(numFrame(u), numFrame(d) - 20);
    for (int k = 1; k <= 5; ++k) {
        onUnglow(up(k));
        onUnglow(down(k));
    }
    // Joined cards take no more taps, so no card is joined twice and score cannot pass 5 before a
    // clear.
    takesTaps(u, false);
    takesTaps(d, false);
    clickMc.reset();
    downMc.reset();
    // Taps are let in again only after both choices are reset; otherwise the next tap would be
    // paired with a card already joined.
    onListen();
}

void Game::onClearClickEvent(rt::Event*) {
    if (child("next_btn").visible) return;
    toSound.onMakeTipsSound("clickSound1");
    if (addMc) {
        tool::ClearAllMcMain::onClearAllMc(*addMc);
        // The old layer has to leave before onAddLines below puts a new one into addMc, or its
        // lines would stay on the screen with nothing pointing to them.
        if (addMc->parent()) addMc->parent()->removeChild(addMc.get());
    }
    wrongNum = 0;
    score = 0;
    wrongArr.clear();
    joinArr.clear();
    clickMc.reset();
    downMc.reset();
    for (int k = 1; k <= 5; ++k)
        for (rt::MovieClip* c : {&up(k), &down(k)}) {
            onUnglow(*c);
            // Gives back the taps that onConnect took from the joined cards.
            takesTaps(*c, true);
        }
    child("next_btn").visible = false;
    onAddLines();
}

void Game::onWordClickEvent(rt::Event*) {
    if (child("next_btn").visible) return;
    onSpeak("testGameSound1");
}

void Game::onSureClickEvent(rt::Event*) {
    // Submitting needs all five connections. Once the first mark has left its place at -60 or the
    // next button shows, a further press does nothing.
    if (score != 5 || clip("gameRW_mc1").y != -60 || child("next_btn").visible) return;
    for (int k = 1; k <= 5; ++k) {
        bool wrong = std::find(wrongArr.begin(), wrongArr.end(), k) != wrongArr.end();
        // Only positions noted in wrongArr change to frame 2; the other marks keep the frame they
        // are on.
        if (wrong) clip("gameRW_mc" + std::to_string(k)).gotoAndStop(2);
    }
    for (int k = 1; k <= 5; ++k) {
        auto mark = clipPtr("gameRW_mc" + std::to_string(k));
        std::function<void()> then;
        // The value passed to onSlide grows from 0.5 to 2.5 with k, and only the fifth mark
        // carries the step that brings up the next button.
        if (k == 5) then = [this] { onShowNext(clip("next_btn")); };
        onSlide(mark, 520, 0.5 * k, then);
    }
    // What was submitted counts, not the connections a clear took back.
    for (const auto& [upper, lower] : joinArr) onCountAnswer(upper, lower);
    onUnlisten();
    jumpBool = true;
    toSound.onMakeTipsSound("getRW");
}

void Game::onNextClickEvent(rt::Event*) {
    onClickSound();
    onUnlisten();
    auto& que = dynamic_cast<rt::Container&>(child("queMc"));
    for (auto& c : que.children()) {
        onUnglow(*c);
        // Children without an inner mc clip are passed over.
        if (auto* card = dynamic_cast<rt::Container*>(c.get()))
            if (auto anim = card->childAs<rt::MovieClip>("mc")) anim->stop();
    }
    if (addMc) {
        tool::ClearAllMcMain::onClearAllMc(*addMc);
        if (addMc->parent()) addMc->parent()->removeChild(addMc.get());
        // Unlike a clear, no new line layer follows, so the pointer is dropped before handing
        // back.
        addMc.reset();
    }
    onHandBack();
}

} // namespace classes::testGame

namespace classes::testGame {

std::vector<assets::Need> Game::assetNeeds() {
    using assets::Need;
    const std::string S = "testGame";
    std::vector<Need> n = {Need::child(S, "backwards_mc").onFrame(2).clip(),
                           Need::child(S, "queMc").onFrame(2),
                           Need::child(S, "word_mc").onFrame(2),
                           Need::child(S, "clear_btn").onFrame(2),
                           Need::child(S, "sure_btn").onFrame(2),
                           Need::child(S, "next_btn").onFrame(2).clip(),
                           Need::child(S, "next_btn/star_mc").onFrame(2).clip(),
                           Need::child(S, "clicksound").onFrame(2).clip().frames(2).atLeast(),
                           Need::child(S, "time_mc/time_txt").onFrame(2).textField(),
                           Need::asset("add_mc").clip(),
                           Need::sound("testGameSound1"),
                           Need::sound("clickSound1"),
                           Need::sound("getRW")};
    for (int k = 1; k <= 5; ++k) {
        for (const char* row : {"up_mc", "down_mc"}) {
            const std::string card = std::string("queMc/") + row + std::to_string(k);
            n.push_back(Need::child(S, card).onFrame(2).clip().frames(5).atLeast());
            // Lower cards show number + 20, so numbers up to 20 need 40 frames.
            n.push_back(Need::child(S, card + "/num_mc").onFrame(2).clip().frames(40).atLeast());
        }
        n.push_back(Need::child(S, "gameRW_mc" + std::to_string(k)).onFrame(2).clip().frames(2).atLeast());
    }
    return n;
}

} // namespace classes::testGame
