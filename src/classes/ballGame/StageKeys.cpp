// The remote's rows of stages 2 to 5: arrows between the balls and the
// number buttons of the frame shown, Enter as a tap on the focused control.
// Every row applies only while its stage runs and takes input.
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"
#include <algorithm>

#include "runtime/Event.hpp"

namespace classes::ballGame {

namespace {

using Control = FocusRow::Control;
using namespace rt::key;

// Gathers the focus rows of one stage. Screen and stage are kept as callbacks that are asked again
// whenever a row is tested or used, so no row holds a pointer to a stage that may have ended.
template <class G> struct Rows {
    std::function<rt::MovieClip*()> screen;
    std::function<G*()> running;
    int frame;
    FocusMap rows;

    // The callback is copied into the lambda because the Rows object is a local of keyRows and is
    // gone by the time the finished map is used; capturing this would dangle.
    Control at(const std::string& path) const {
        auto s = screen;
        return controlAt([s]() -> rt::DisplayObject* { return s(); }, path);
    }
    // The tests run from left to right: the stage and the screen must exist before their members
    // are read, and `also` comes last because it receives the stage by reference. Leaving `also`
    // out adds no condition.
    std::function<bool()> live(std::function<bool(G&)> also = nullptr) const {
        auto s = screen;
        auto r = running;
        const int f = frame;
        return [s, r, f, also] {
            G* g = r();
            rt::MovieClip* m = s();
            return g && m && m->currentFrame() == f && g->_keyBool && (!also || also(*g));
        };
    }
    // Enter: the control goes to _keyClickMc and the handler runs without an event.
    std::function<void(rt::DisplayObject&)> tap(void (G::*h)(rt::Event*)) const {
        // The control is stored before the handler is called, since the handler gets a null event
        // and cannot learn from it what was pressed. A stage that has ended turns the press into
        // nothing.
        auto r = running;
        return [r, h](rt::DisplayObject& focus) {
            if (G* g = r()) {
                g->_keyClickMc = focus.shared_from_this();
                (g->*h)(nullptr);
            }
        };
    }
    void move(const std::string& from, int key, const std::string& to, std::function<bool(G&)> also = nullptr) {
        rows.push_back(moveRow(at(from), key, at(to)).onlyWhen(live(also)));
    }
    // Takes no extra condition. A stage whose Enter must also depend on the question pushes its
    // own row, as Game2 does.
    void enter(const std::string& on, void (G::*h)(rt::Event*)) {
        rows.push_back(actRow(at(on), ENTER, tap(h)).onlyWhen(live()));
    }
};

std::string k(const std::string& name, int n) { return name + std::to_string(n); }

// The items of the question on show: 2, 3, 4 pairs or 2, 3, 3 balls.
int shownCount(rt::MovieClip* screen, const std::vector<int>& counts) {
    // The frame of queMc, counted from 1, picks the entry: with counts {2, 3, 4}, frame 2 gives 3,
    // and a frame past the end, say 7, gives the last, 4. A missing queMc counts as frame 1. The
    // list must not be empty, or clamp gets an upper bound below its lower one.
    auto* que = dynamic_cast<rt::MovieClip*>(screen ? childPath(screen, "queMc") : nullptr);
    const int f = que ? que->currentFrame() : 1;
    return counts[size_t(std::clamp(f, 1, int(counts.size())) - 1)];
}

} // namespace

FocusMap Game2::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game2*()> running) {
    Rows<Game2> r{std::move(screen), std::move(running), 2, {}};
    // The copy is taken from r because the parameter was moved into it on the line above.
    auto pairs = [s = r.screen](Game2& g) { return shownCount(s(), g.gameArr); };
    for (int n = 1; n <= 4; ++n) {
        // With 3 pairs on show, item 3 passes `within` but not `more`, so it can be left by Left
        // but Right ends there; item 4 passes neither, so none of its rows apply.
        auto within = [n, pairs](Game2& g) { return n <= pairs(g); };
        auto more = [n, pairs](Game2& g) { return n < pairs(g); };
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            if (n >= 2) r.move(k(row, n), LEFT, k(row, n - 1), within);
            r.move(k(row, n), RIGHT, k(row, n + 1), more);
        }
        r.move(k("queMc/up_mc", n), UP, "getBack_btn", within);
        r.move(k("queMc/up_mc", n), DOWN, k("queMc/down_mc", n), within);
        r.move(k("queMc/down_mc", n), UP, k("queMc/up_mc", n), within);
        // A matched item stops taking the pointer; Enter then only marks it.
        auto tapIfLive = [run = r.running](void (Game2::*h)(rt::Event*)) {
            return [run, h](rt::DisplayObject& focus) {
                Game2* g = run();
                if (!g) return;
                g->_keyClickMc = focus.shared_from_this();
                auto* c = dynamic_cast<rt::Container*>(&focus);
                // mouseChildren tells whether the item still takes the pointer. A focus that is
                // not a container fails the cast and is only marked as well.
                if (c && c->mouseChildren) (g->*h)(nullptr);
            };
        };
        r.rows.push_back(actRow(r.at(k("queMc/up_mc", n)), ENTER, tapIfLive(&Game2::onUpClickEvent)).onlyWhen(r.live(within)));
        r.rows.push_back(actRow(r.at(k("queMc/down_mc", n)), ENTER, tapIfLive(&Game2::onDownClickEvent)).onlyWhen(r.live(within)));
    }
    return r.rows;
}

FocusMap Game3::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game3*()> running) {
    Rows<Game3> r{std::move(screen), std::move(running), 3, {}};
    auto balls = [s = r.screen](Game3& g) { return shownCount(s(), g.gameArr); };
    for (int n = 1; n <= 3; ++n) {
        auto within = [n, balls](Game3& g) { return n <= balls(g); };
        if (n >= 2) r.move(k("queMc/mc", n), LEFT, k("queMc/mc", n - 1), within);
        r.move(k("queMc/mc", n), RIGHT, k("queMc/mc", n + 1), [n, balls](Game3& g) { return n < balls(g); });
        r.move(k("queMc/mc", n), UP, "getBack_btn", within);
        r.enter(k("queMc/mc", n), &Game3::onMcClickEvent);
    }
    return r.rows;
}

FocusMap Game4::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game4*()> running) {
    Rows<Game4> r{std::move(screen), std::move(running), 4, {}};
    // Both tables are read at n - 1 and fit five buttons under three balls. They agree on the way
    // back: Down from mc2 goes to btn3, and Up from btn3 returns to mc2. Change them together to
    // keep that.
    static const int below[] = {1, 3, 4};    // Down from mc1, mc2, mc3
    static const int above[] = {1, 1, 2, 3, 3}; // Up from btn1 ... btn5
    for (int n = 1; n <= 3; ++n) {
        if (n >= 2) r.move(k("queMc/mc", n), LEFT, k("queMc/mc", n - 1));
        if (n <= 2) r.move(k("queMc/mc", n), RIGHT, k("queMc/mc", n + 1));
        r.move(k("queMc/mc", n), UP, "getBack_btn");
        r.move(k("queMc/mc", n), DOWN, k("btn", below[n - 1]));
        r.enter(k("queMc/mc", n), &Game4::onMcClickEvent);
    }
    for (int n = 1; n <= 5; ++n) {
        if (n >= 2) r.move(k("btn", n), LEFT, k("btn", n - 1));
        if (n <= 4) r.move(k("btn", n), RIGHT, k("btn", n + 1));
        r.move(k("btn", n), UP, k("queMc/mc", above[n - 1]));
        r.enter(k("btn", n), &Game4::onBtnClickEvent);
    }
    return r.rows;
}

FocusMap Game5::keyRows(std::function<rt::MovieClip*()> screen, std::function<Game5*()> running) {
    Rows<Game5> r{std::move(screen), std::move(running), 5, {}};
    // The first ball of the lower row stands for the whole row; if it is missing, the row counts
    // as hidden. The screen needs no test here, because live() has checked it before this is
    // asked.
    auto lowerShown = [s = r.screen](Game5&) {
        auto* d = childPath(s(), "queMc/down_mc1");
        return d && d->visible;
    };
    for (int n = 1; n <= 5; ++n) {
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            if (n >= 2) r.move(k(row, n), LEFT, k(row, n - 1));
            if (n <= 4) r.move(k(row, n), RIGHT, k(row, n + 1));
            // The two rows do not lead to each other: Up from either goes to the back button, and
            // Down goes to the number button of the same position.
            r.move(k(row, n), UP, "getBack_btn");
            r.move(k(row, n), DOWN, k("btn", n));
            r.enter(k(row, n), &Game5::onMcClickEvent);
        }
        if (n >= 2) r.move(k("btn", n), LEFT, k("btn", n - 1));
        if (n <= 4) r.move(k("btn", n), RIGHT, k("btn", n + 1));
        // Two rows share this control and key under opposite conditions, so just one of them
        // applies. From btn3, Up reaches up_mc3 while the lower row is hidden and down_mc3 once it
        // is visible.
        r.move(k("btn", n), UP, k("queMc/up_mc", n), [lowerShown](Game5& g) { return !lowerShown(g); });
        r.move(k("btn", n), UP, k("queMc/down_mc", n), lowerShown);
        r.enter(k("btn", n), &Game5::onBtnClickEvent);
    }
    return r.rows;
}

} // namespace classes::ballGame
