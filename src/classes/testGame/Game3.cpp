/*
 * Runs three fill-the-neighbours questions, one for each of the first three frames of queMc. A
 * number button is selected first and then an empty outer box takes its number, with clicks off
 * while the sparkle plays. Whether a number clip is visible is the record of a box being filled,
 * and the frame it stands on is its value. Sure judges the row once both outer boxes are filled,
 * and Next adds the verdict to wrongNum before moving on.
 */
#include "classes/testGame/Game3.hpp"


#include "classes/testGame/TestGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"

namespace classes::testGame {

using rt::ev::CLICK;
using Target = tool::PlayToFrame::Target;


rt::MovieClip& Game3::box(int i) const { return clip("queMc/mc" + std::to_string(i)); }
rt::MovieClip& Game3::btn(int i) const { return clip("btn" + std::to_string(i)); }

// The middle box is left out because onSetQuestion always shows its number.
bool Game3::anyEmpty() const { return !num(1).visible || !num(3).visible; }
bool Game3::answering() const { return !child("next_btn").visible; }

// Compares frames, which equal the numbers shown: 3, 4, 5 passes, while 5, 4, 3 and 3, 4, 6 fail.
bool Game3::rowRight() const {
    return num(1).currentFrame() == num(2).currentFrame() - 1 && num(2).currentFrame() == num(3).currentFrame() - 1;
}

void Game3::onStartGame(std::shared_ptr<rt::MovieClip> screen) {
    gameMc = std::move(screen);
    // One middle is used up per question, so the list is refilled here and lasts exactly three
    // questions.
    getArr = {1, 2, 3};
    frameArr = &main->frameArr;
    numArr = main->numArr;
    btnArr = main->numArr;
    wrongNum = 0;
    jumpBool = false;
    onSetQuestion();
    onSpeak("testGameSound3");
}

void Game3::onSetQuestion() {
    tool::ArrRandomMain::onRandomNum(btnArr);
    tool::ArrRandomMain::onRandomNum(*frameArr);
    tool::ArrRandomMain::onRandomNum(getArr);
    ansNum = 3;
    clickMc.reset();
    wrongBool = false;
    // Counted from zero, so the middle is the second, third or fourth number
    // and both its neighbours are among the buttons.
    const int s = getArr.back();
    // Removing the index keeps a middle from being asked twice in one run. With a range of 3 to 7
    // and s = 2 the middle is 5, and 4 and 6 are the answers.
    getArr.pop_back();
    for (int i = 1; i <= 3; ++i) {
        rt::MovieClip& b = box(i);
        onUnglow(b);
        b.buttonMode = true;
        num(i).gotoAndStop(numArr[size_t(s)]);
        b.gotoAndStop((*frameArr)[pictureIndex(11)]);
        // The outer number clips also stand on the middle number for now, but stay hidden until
        // the child places something.
        num(i).visible = i == 2;
    }
    for (int i = 1; i <= 5; ++i) {
        btn(i).gotoAndStop(btnArr[size_t(i - 1)]);
        btn(i).buttonMode = true;
    }
    child("next_btn").visible = false;
    rt::MovieClip& rw = clip("gameRW_mc");
    rw.y = -80;
    rw.gotoAndStop(1);
    clip("queNum_mc").stop();
}

// box() searches the frame queMc is showing, so listeners have to be removed before queMc moves to
// another question.
void Game3::onAddEvent(bool attach) {
    auto set = [&](rt::DisplayObject& o, void (Game3::*fn)(rt::Event*)) {
        attach ? o.on(CLICK, this, fn) : o.off(CLICK, this, fn);
    };
    for (int i = 1; i <= 5; ++i) set(btn(i), &Game3::onBtnClickEvent);
    for (int i = 1; i <= 3; ++i) set(box(i), &Game3::onBoxClickEvent);
    set(child("word_mc"), &Game3::onWordClickEvent);
    set(child("clear_btn"), &Game3::onClearClickEvent);
    set(child("sure_btn"), &Game3::onSureClickEvent);
    set(child("next_btn"), &Game3::onNextClickEvent);
}

void Game3::onUnglowButtons() {
    for (int i = 1; i <= 5; ++i) onUnglow(btn(i));
}

void Game3::onBtnClickEvent(rt::Event* e) {
    auto* b = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    // Once both outer boxes are filled no button can be selected, which also covers the time after
    // Sure. The click sound plays either way.
    if (b && anyEmpty()) {
        onUnglowButtons();
        clickMc = std::static_pointer_cast<rt::MovieClip>(b->shared_from_this());
        onGlow(*b, 0xFF0000, 8, 15, 15);
        // The number travels on the button itself, and onBoxClickEvent reads it back through
        // clickMc.
        b->field("getNum") = b->currentFrame();
    }
    toSound.onMakeTipsSound("clickSound1");
}

void Game3::onBoxClickEvent(rt::Event* e) {
    auto* b = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!b || !clickMc) return;
    auto n = b->childAs<rt::MovieClip>("num_mc");
    // A filled box refuses a new number, so the child must use Clear to change it. The middle box
    // is refused by the same test.
    if (n->visible) return;
    // No click may get in until onAfterPlace, because clickMc stays set while the sparkle plays
    // and a second box could otherwise take the same number.
    onUnlisten();
    auto star = clipPtr("star_mc");
    // The box sits inside queMc but the sparkle lies directly on the screen, so the box's origin
    // goes through global coordinates into the screen's own.
    const rt::Point p = gameMc->globalToLocal(b->localToGlobal({0, 0}));
    star->x = p.x;
    star->y = p.y;
    // The watch ends on frame 1, so the sparkle has to start from another frame.
    star->gotoAndStop(2);
    onWatch(star, Target::toFrame(1), [this] { onAfterPlace(); });
    n->visible = true;
    n->gotoAndStop(clickMc->field("getNum").get<int>());
}

void Game3::onAfterPlace() {
    onUnglowButtons();
    clickMc.reset();
    onListen();
}

void Game3::onClearClickEvent(rt::Event*) {
    if (!answering()) return;
    onUnglowButtons();
    clickMc.reset();
    // Just the outer numbers are hidden; the middle one is the question itself.
    num(1).visible = false;
    num(3).visible = false;
    child("next_btn").visible = false;
    toSound.onMakeTipsSound("clickSound1");
}

void Game3::onWordClickEvent(rt::Event*) {
    if (answering()) onSpeak("testGameSound3");
}

void Game3::onSureClickEvent(rt::Event*) {
    if (anyEmpty() || !answering()) return;
    auto rw = clipPtr("gameRW_mc");
    // Each outer box is asked for the middle number's neighbour on its side.
    onCountAnswer(num(2).currentFrame() - 1, num(1).currentFrame());
    // Each box is reported on its own, but the row gets a single verdict. With 4 in the middle and
    // 3 and 6 placed, the driver hears 3 for 3 and 6 for 5, and the row counts as one wrong
    // answer.
    onCountAnswer(num(2).currentFrame() + 1, num(3).currentFrame());
    wrongBool = !rowRight();
    if (wrongBool) rw->gotoAndStop(2);
    onUnlisten();
    jumpBool = true;
    onSlide(rw, 430, 2, [this] { onShowNext(clip("next_btn")); });
    toSound.onMakeTipsSound(rw->currentFrame() == 1 ? "getRW" : "wrongSound");
}

void Game3::onNextClickEvent(rt::Event*) {
    onUnlisten();
    onClickSound();
    // onHandBack asks the driver for the gold, so the last row's verdict must be in wrongNum
    // before that call.
    if (wrongBool) ++wrongNum;
    wrongBool = false;
    rt::MovieClip& que = clip("queMc");
    if (que.currentFrame() >= 3) {
        clip("next_btn/star_mc").gotoAndStop(1);
        onHandBack();
        return;
    }
    // The frame changes before onSetQuestion, which fills whichever boxes are on show.
    que.nextFrame();
    onSetQuestion();
    clip("queNum_mc").nextFrame();
    onSpeak("testGameSound3");
}

std::vector<assets::Need> Game3::assetNeeds() {
    using assets::Need;
    const std::string S = "testGame";
    std::vector<Need> n = {Need::child(S, "queMc").onFrame(4).clip().frames(3).atLeast(),
                           Need::child(S, "queNum_mc").onFrame(4).clip().frames(3).atLeast(),
                           Need::child(S, "star_mc").onFrame(4).clip().frames(2).atLeast(),
                           Need::child(S, "word_mc").onFrame(4),
                           Need::child(S, "clear_btn").onFrame(4),
                           Need::child(S, "sure_btn").onFrame(4),
                           Need::child(S, "next_btn").onFrame(4).clip(),
                           Need::child(S, "next_btn/star_mc").onFrame(4).clip(),
                           Need::child(S, "clicksound").onFrame(4).clip().frames(2).atLeast(),
                           Need::child(S, "gameRW_mc").onFrame(4).clip().frames(2).atLeast(),
                           Need::sound("testGameSound3"),
                           Need::sound("clickSound1"),
                           Need::sound("getRW"),
                           Need::sound("wrongSound")};
    for (int q = 1; q <= 3; ++q)
        for (int i = 1; i <= 3; ++i) {
            // The part after @ is the frame of queMc, so the three boxes are required on each of
            // its three question frames.
            const std::string c = "queMc@" + std::to_string(q) + "/mc" + std::to_string(i);
            n.push_back(Need::child(S, c).onFrame(4).clip().frames(12).atLeast());
            n.push_back(Need::child(S, c + "/num_mc").onFrame(4).clip().frames(20).atLeast());
        }
    for (int i = 1; i <= 5; ++i) n.push_back(Need::child(S, "btn" + std::to_string(i)).onFrame(4).clip().frames(20).atLeast());
    return n;
}

} // namespace classes::testGame
