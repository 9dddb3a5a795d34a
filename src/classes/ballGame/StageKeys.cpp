// The remote's rows of stages 2 to 5: arrows between the balls and the
// number buttons of the frame shown, Enter as a tap on the focused control.
// Every row applies only while its stage runs and takes input.
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"
#include <algorithm>

#include "classes/KeyRows.hpp"
#include "runtime/Event.hpp"

namespace classes::ballGame {

namespace {

using namespace rt::key;

// A stage's rows hold while the screen shows its frame and it takes input.
template <class G> KeyRows<G> stageRows(std::function<rt::MovieClip*()> screen, std::function<G*()> running, int frame) {
    // The frame check matters because stages share one screen: a stage's rows apply only on its
    // own frame. A null screen makes the condition false. The callbacks are held by value, so the
    // rows can outlive this call.
    return KeyRows<G>{[screen]() -> rt::DisplayObject* { return screen(); }, std::move(running),
                      [screen, frame](G& g) {
                          rt::MovieClip* m = screen();
                          return m && m->currentFrame() == frame && g._keyBool;
                      },
                      "while stage " + std::to_string(frame) + " listens",
                      {}};
}

std::string k(const std::string& name, int n) { return name + std::to_string(n); }

// The items of the question on show: 2, 3, 4 pairs or 2, 3, 3 balls.
int shownCount(rt::MovieClip* screen, const std::vector<int>& counts) {
    // The clip's frame picks the entry, counted from 1 and held within the list: with counts 2, 3,
    // 4, frame 2 gives 3 and frame 5 still gives 4. Without a clip the first entry is used. counts
    // must not be empty.
    auto* que = dynamic_cast<rt::MovieClip*>(screen ? childPath(screen, "queMc") : nullptr);
    const int f = que ? que->currentFrame() : 1;
    return counts[size_t(std::clamp(f, 1, int(counts.size())) - 1)];
}

} // namespace

FocusMap Game2::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game2*()> running) {
    auto r = stageRows<Game2>(screen, std::move(running), 2);
    auto pairs = [screen](Game2& g) { return shownCount(screen(), g.gameArr); };
    for (int n = 1; n <= 4; ++n) {
        // The count is read again on each call, so the same rows serve every question. With 3
        // pairs, item 3 passes within but not more: Left works from it, while Right would lead to
        // an item not in the question.
        auto within = [n, pairs](Game2& g) { return n <= pairs(g); };
        auto more = [n, pairs](Game2& g) { return n < pairs(g); };
        const std::string shown = "with " + std::to_string(n) + " pairs or more", further = "with more than " + std::to_string(n) + " pairs";
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            if (n >= 2) r.move(k(row, n), LEFT, k(row, n - 1), within, shown);
            r.move(k(row, n), RIGHT, k(row, n + 1), more, further);
        }
        r.move(k("queMc/up_mc", n), UP, "getBack_btn", within, shown);
        r.move(k("queMc/up_mc", n), DOWN, k("queMc/down_mc", n), within, shown);
        r.move(k("queMc/down_mc", n), UP, k("queMc/up_mc", n), within, shown);
        // A matched item stops taking the pointer; Enter then only marks it.
        auto tapIfLive = [](void (Game2::*h)(rt::Event*)) {
            // The handler gets no event from a key, so the focused control is first left in
            // _keyClickMc for it to find. That assignment happens even when mouseChildren is off
            // and the handler is skipped.
            return [h](Game2& g, rt::DisplayObject& focus) {
                g._keyClickMc = focus.shared_from_this();
                auto* c = dynamic_cast<rt::Container*>(&focus);
                if (c && c->mouseChildren) (g.*h)(nullptr);
            };
        };
        r.act(k("queMc/up_mc", n), ENTER, "onUpClickEvent unless matched", tapIfLive(&Game2::onUpClickEvent), within, shown);
        r.act(k("queMc/down_mc", n), ENTER, "onDownClickEvent unless matched", tapIfLive(&Game2::onDownClickEvent), within, shown);
    }
    return r.rows;
}

FocusMap Game3::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game3*()> running) {
    auto r = stageRows<Game3>(screen, std::move(running), 3);
    auto balls = [screen](Game3& g) { return shownCount(screen(), g.gameArr); };
    for (int n = 1; n <= 3; ++n) {
        // As in stage 2, a move is allowed only between balls of the current question; with 2
        // balls, Right stops at ball 2.
        auto within = [n, balls](Game3& g) { return n <= balls(g); };
        const std::string shown = "with " + std::to_string(n) + " balls or more";
        if (n >= 2) r.move(k("queMc/mc", n), LEFT, k("queMc/mc", n - 1), within, shown);
        r.move(k("queMc/mc", n), RIGHT, k("queMc/mc", n + 1), [n, balls](Game3& g) { return n < balls(g); },
               "with more than " + std::to_string(n) + " balls");
        r.move(k("queMc/mc", n), UP, "getBack_btn", within, shown);
        r.tap(k("queMc/mc", n), &Game3::onMcClickEvent, "onMcClickEvent");
    }
    return r.rows;
}

FocusMap Game4::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game4*()> running) {
    auto r = stageRows<Game4>(std::move(screen), std::move(running), 4);
    // Three balls stand over five buttons, so the two tables map one row to the other. Down from
    // mc3 lands on btn4, and Up from btn4 or btn5 returns to mc3. They must be changed together,
    // so that Down and then Up leads back to the same ball.
    static const int below[] = {1, 3, 4};    // Down from mc1, mc2, mc3
    static const int above[] = {1, 1, 2, 3, 3}; // Up from btn1 ... btn5
    for (int n = 1; n <= 3; ++n) {
        if (n >= 2) r.move(k("queMc/mc", n), LEFT, k("queMc/mc", n - 1));
        if (n <= 2) r.move(k("queMc/mc", n), RIGHT, k("queMc/mc", n + 1));
        r.move(k("queMc/mc", n), UP, "getBack_btn");
        r.move(k("queMc/mc", n), DOWN, k("btn", below[n - 1]));
        r.tap(k("queMc/mc", n), &Game4::onMcClickEvent, "onMcClickEvent");
    }
    for (int n = 1; n <= 5; ++n) {
        if (n >= 2) r.move(k("btn", n), LEFT, k("btn", n - 1));
        if (n <= 4) r.move(k("btn", n), RIGHT, k("btn", n + 1));
        r.move(k("btn", n), UP, k("queMc/mc", above[n - 1]));
        r.tap(k("btn", n), &Game4::onBtnClickEvent, "onBtnClickEvent");
    }
    return r.rows;
}

// The lower row's first ball serves as the sign of which row is in play: Game5::onStartGame hides
// it and onNextGame shows it. If it is not found, the upper row is taken.
std::string Game5::firstBelowTopRow(rt::MovieClip& screen) {
    auto* down1 = childPath(&screen, "queMc/down_mc1");
    return down1 && down1->visible ? "queMc/down_mc1" : "queMc/up_mc1";
}

FocusMap Game5::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game5*()> running) {
    auto r = stageRows<Game5>(screen, std::move(running), 5);
    // This asks the screen instead of downBool, the same test as in firstBelowTopRow, so both ways
    // into the balls agree on the row.
    auto lowerShown = [screen](Game5&) {
        auto* d = childPath(screen(), "queMc/down_mc1");
        return d && d->visible;
    };
    for (int n = 1; n <= 5; ++n) {
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            if (n >= 2) r.move(k(row, n), LEFT, k(row, n - 1));
            if (n <= 4) r.move(k(row, n), RIGHT, k(row, n + 1));
            // Both rows lead straight to the back button, so Up from the lower row passes over the
            // finished upper one.
            r.move(k(row, n), UP, "getBack_btn");
            r.move(k(row, n), DOWN, k("btn", n));
            // Upper balls keep their tap after their row is done. It places nothing, since their
            // numbers are visible by then and onMcClickEvent returns on a visible number.
            r.tap(k(row, n), &Game5::onMcClickEvent, "onMcClickEvent");
        }
        if (n >= 2) r.move(k("btn", n), LEFT, k("btn", n - 1));
        if (n <= 4) r.move(k("btn", n), RIGHT, k("btn", n + 1));
        // Up from a button has two rows with opposite conditions, so exactly one of them holds at
        // a time. A change to one condition needs the same change in the other.
        r.move(k("btn", n), UP, k("queMc/up_mc", n), [lowerShown](Game5& g) { return !lowerShown(g); },
               "while the second row is hidden");
        r.move(k("btn", n), UP, k("queMc/down_mc", n), lowerShown, "while the second row shows");
        r.tap(k("btn", n), &Game5::onBtnClickEvent, "onBtnClickEvent");
    }
    return r.rows;
}

} // namespace classes::ballGame
