/*
 * Plays one question in two halves on the same screen: the upper row is filled in ascending order,
 * then the lower one in descending order. downBool tells which half is on and picks the row, the
 * wanted numbers, the cue and the next button. Each half begins with a spoken cue and listens once
 * it ends; a number button is tapped to select it, then a box to place it. Sure judges a full row
 * and slides in the verdict, after which Next opens the second half or hands the quiz back.
 */
#include "classes/testGame/Game4.hpp"

#include <algorithm>

#include "classes/testGame/TestGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"

namespace classes::testGame {

using rt::ev::CLICK;


rt::MovieClip& Game4::box(bool second, int i) const {
    return clip(std::string(second ? "queMc/down_mc" : "queMc/up_mc") + std::to_string(i));
}
rt::MovieClip& Game4::btn(int i) const { return clip("btn" + std::to_string(i)); }

// A visible next button means the verdict of this half is in. While the verdict still slides both
// are hidden, so it is the detached listeners that hold taps off then.
bool Game4::answering() const { return !child("next_btn").visible && !child("next_btn2").visible; }

bool Game4::rowFilled() const {
    for (int i = 1; i <= 5; ++i)
        if (!num(downBool, i).visible) return false;
    return true;
}

// A number clip's frame is the number it shows, so frames compare straight with the wanted list.
// With the range 1 to 5 the first box needs frame 1 in the first half and frame 5 in the second.
bool Game4::rowRight() const {
    const std::vector<int>& want = downBool ? wrongArr : ansArr;
    for (int i = 1; i <= 5; ++i)
        if (num(downBool, i).currentFrame() != want[size_t(i - 1)]) return false;
    return true;
}

void Game4::onStartGame(std::shared_ptr<rt::MovieClip> screen) {
    gameMc = std::move(screen);
    frameArr = &main->frameArr;
    numArr = main->numArr;
    gameArr = main->numArr;
    wrongNum = 0;
    downBool = false;
    jumpBool = false;
    ansNum = 5;
    tool::ArrRandomMain::onRandomNum(*frameArr);
    tool::ArrRandomMain::onRandomNum(gameArr);
    ansArr = numArr;
    std::sort(ansArr.begin(), ansArr.end());
    // Reverses numArr as it stands, not the sorted ansArr, so the descending row relies on the
    // driver's range being ascending. The range also needs at least five numbers, as the first
    // five are indexed unchecked here and in rowRight.
    wrongArr.assign(numArr.rbegin(), numArr.rend());
    clickMc.reset();
    for (int i = 1; i <= 5; ++i) {
        for (bool second : {false, true}) {
            rt::MovieClip& b = box(second, i);
            b.buttonMode = true;
            num(second, i).visible = false;
            b.gotoAndStop((*frameArr)[pictureIndex(11)]);
        }
        box(true, i).visible = false;
        btn(i).gotoAndStop(gameArr[size_t(i - 1)]);
        btn(i).buttonMode = true;
    }
    // No two boxes of a row alike: the draws stay as they are, and a box
    // that repeats a picture already in its row takes the next unused one
    // of the shuffled list.
    for (bool second : {false, true}) {
        // Starts empty for each row, so the two rows may share pictures. With draws 4, 4, 7 and a
        // list that begins 4, 7, 2, the second box takes 7, and the third, now a repeat itself,
        // takes 2.
        std::vector<int> used;
        for (int i = 1; i <= 5; ++i) {
            rt::MovieClip& b = box(second, i);
            int f = b.currentFrame();
            auto taken = [&](int g) { return std::find(used.begin(), used.end(), g) != used.end(); };
            if (taken(f))
                for (int g : *frameArr)
                    if (!taken(g)) {
                        f = g;
                        break;
                    }
            b.gotoAndStop(f);
            used.push_back(f);
        }
    }
    clip("queNum_mc").stop();
    child("next_btn").visible = false;
    child("next_btn2").visible = false;
    rt::MovieClip& rw = clip("gameRW_mc");
    rw.y = -80;
    rw.gotoAndStop(1);
    onSpeak(cue());
}

void Game4::onAddEvent(bool attach) {
    // One list serves both directions, so what is attached is also detached. Both rows are in it
    // at once; onBoxClickEvent turns away taps on the row not on show.
    auto set = [&](rt::DisplayObject& o, void (Game4::*fn)(rt::Event*)) {
        attach ? o.on(CLICK, this, fn) : o.off(CLICK, this, fn);
    };
    for (int i = 1; i <= 5; ++i) {
        set(btn(i), &Game4::onBtnClickEvent);
        set(box(false, i), &Game4::onBoxClickEvent);
        set(box(true, i), &Game4::onBoxClickEvent);
    }
    set(child("word_mc"), &Game4::onWordClickEvent);
    set(child("clear_btn"), &Game4::onClearClickEvent);
    set(child("sure_btn"), &Game4::onSureClickEvent);
    set(child("next_btn"), &Game4::onNextClickEvent);
    set(child("next_btn2"), &Game4::onNextClickEvent);
}

void Game4::onUnglowButtons() {
    for (int i = 1; i <= 5; ++i) onUnglow(btn(i));
}

void Game4::onBtnClickEvent(rt::Event* e) {
    auto* b = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (b && answering()) {
        onUnglowButtons();
        clickMc = std::static_pointer_cast<rt::MovieClip>(b->shared_from_this());
        onGlow(*b, 0xFF0000, 8, 15, 15);
        // The button's frame is its number, kept on the clip until onBoxClickEvent puts it into a
        // box.
        b->field("getNum") = b->currentFrame();
    }
    toSound.onMakeTipsSound("clickSound1");
}

void Game4::onBoxClickEvent(rt::Event* e) {
    auto* b = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    // Only the row on show takes numbers.
    if (!b || b->name.rfind(downBool ? "down_mc" : "up_mc", 0) != 0) return;
    // Placing ends the selection but does not use up the button: a number can go into two boxes,
    // and a filled box takes a new number over the old one.
    if (answering() && clickMc) {
        auto n = b->childAs<rt::MovieClip>("num_mc");
        n->visible = true;
        n->gotoAndStop(clickMc->field("getNum").get<int>());
        onUnglowButtons();
        clickMc.reset();
    }
    toSound.onMakeTipsSound("clickSound1");
}

void Game4::onClearClickEvent(rt::Event*) {
    if (!answering()) return;
    toSound.onMakeTipsSound("clickSound1");
    onUnglowButtons();
    clickMc.reset();
    for (int i = 1; i <= 5; ++i)
        for (bool second : {false, true}) num(second, i).visible = false;
}

void Game4::onWordClickEvent(rt::Event*) {
    if (answering()) onSpeak(cue());
}

void Game4::onSureClickEvent(rt::Event*) {
    if (!answering() || !rowFilled()) return;
    auto rw = clipPtr("gameRW_mc");
    const std::vector<int>& want = downBool ? wrongArr : ansArr;
    // Counts each box on its own, while wrongNum grows by one at most for the row. With 1 to 5
    // wanted and 1, 3, 2, 4, 5 placed, two of the five answers count as wrong but 10 gold is lost
    // once.
    for (int i = 1; i <= 5; ++i) onCountAnswer(want[size_t(i - 1)], num(downBool, i).currentFrame());
    if (!rowRight()) {
        ++wrongNum;
        rw->gotoAndStop(2);
    }
    // Taps must stop while the verdict slides: answering() is still true, and a second Sure would
    // count the row again.
    onUnlisten();
    jumpBool = true;
    onSlide(rw, 430, 2, [this] { onShowHalfNext(); });
    toSound.onMakeTipsSound(rw->currentFrame() == 1 ? "getRW" : "wrongSound");
}

void Game4::onShowHalfNext() {
    jumpBool = false;
    if (!downBool) {
        onShowNext(clip("next_btn"));
        return;
    }
    // The run's duration ends here, not when the child gets round to Next.
    if (main && main->toGameTime) main->toGameTime->onStopTime();
    onShowNext(clip("next_btn2"));
}

void Game4::onNextClickEvent(rt::Event* e) {
    // Only the next button of the half on show moves on.
    const std::string own = downBool ? "next_btn2" : "next_btn";
    if (e && e->currentTarget && e->currentTarget->name != own) return;
    if (!child(own).visible) return;
    onClickSound();
    onUnglowButtons();
    clickMc.reset();
    clip("queNum_mc").nextFrame();
    if (!downBool) {
        downBool = true;
        for (int i = 1; i <= 5; ++i) {
            box(false, i).visible = false;
            box(true, i).visible = true;
        }
        // Hiding the button makes answering() true again for the second row.
        child("next_btn").visible = false;
        rt::MovieClip& rw = clip("gameRW_mc");
        rw.y = -80;
        rw.gotoAndStop(1);
        onSpeak(cue());
        return;
    }
    // Comes before the hand-back, which lets go of the screen that detaching looks the controls up
    // on.
    onUnlisten();
    onHandBack();
}

std::vector<assets::Need> Game4::assetNeeds() {
    using assets::Need;
    const std::string S = "testGame";
    std::vector<Need> n = {Need::child(S, "queMc").onFrame(5).clip(),
                           Need::child(S, "queNum_mc").onFrame(5).clip().frames(2).atLeast(),
                           Need::child(S, "word_mc").onFrame(5),
                           Need::child(S, "clear_btn").onFrame(5),
                           Need::child(S, "sure_btn").onFrame(5),
                           Need::child(S, "next_btn").onFrame(5).clip(),
                           Need::child(S, "next_btn/star_mc").onFrame(5).clip(),
                           Need::child(S, "next_btn2").onFrame(5).clip(),
                           Need::child(S, "next_btn2/star_mc").onFrame(5).clip(),
                           Need::child(S, "clicksound").onFrame(5).clip().frames(2).atLeast(),
                           Need::child(S, "gameRW_mc").onFrame(5).clip().frames(2).atLeast(),
                           Need::sound("testGameSound4-1"),
                           Need::sound("testGameSound4-2"),
                           Need::sound("clickSound1"),
                           Need::sound("getRW"),
                           Need::sound("wrongSound")};
    for (int i = 1; i <= 5; ++i) {
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            const std::string b = row + std::to_string(i);
            // The twelve frames match the indices 0 to 11 that pictureIndex(11) can draw. The
            // twenty on the number clips and buttons cover numbers up to 20, as a number is shown
            // by its own frame.
            n.push_back(Need::child(S, b).onFrame(5).clip().frames(12).atLeast());
            n.push_back(Need::child(S, b + "/num_mc").onFrame(5).clip().frames(20).atLeast());
        }
        n.push_back(Need::child(S, "btn" + std::to_string(i)).onFrame(5).clip().frames(20).atLeast());
    }
    return n;
}

} // namespace classes::testGame
