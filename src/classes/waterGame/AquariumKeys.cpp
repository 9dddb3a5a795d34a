/*
 * Makes the aquarium playable with arrows and Enter, by building a table of rows that say, for a
 * control and a key, where the focus goes or what is done. keyRows gathers three groups: the open
 * window's buttons, what lies in the tank, and the top bar with the tool panel. Most targets are
 * looked up when the key comes, since slots, arrows, fish and windows come and go. The focus
 * itself belongs to the shell; the state kept here is the control that had it before a window
 * opened, stored by intoWindow and used up by outOfWindow.
 */
#include "classes/waterGame/AquariumKeys.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "classes/DeploySettings.hpp"
#include "classes/KeyRows.hpp"
#include "classes/Shell.hpp"
#include "classes/waterGame/BossMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"
#include "runtime/Event.hpp"

namespace classes::waterGame {

namespace {

using namespace rt::key;
using Rows = KeyRows<AquariumKeys>;
using Control = FocusRow::Control;

// A tap's click on `on`, for the handlers that read the control tapped
// from their event.
template <class R> void clickOn(R& room, void (R::*h)(rt::Event*), rt::DisplayObject& on) {
    // The event lives on the stack for this one call. Both target fields name the control, so a
    // handler that tells buttons apart by either one finds it.
    rt::Event e;
    e.type = rt::ev::CLICK;
    e.target = e.currentTarget = &on;
    (room.*h)(&e);
}

// A clip counts as its own descendant. A null clip gives false.
bool isDescendant(const rt::DisplayObject* c, const rt::DisplayObject* of) {
    for (; c; c = c->parent())
        if (c == of) return true;
    return false;
}

// Shown, and every parent up to the screen shown too.
bool onScreen(const rt::DisplayObject* c, const rt::DisplayObject* screen) {
    // A clip taken off the display list fails too: its chain of parents ends without meeting the
    // screen.
    for (; c; c = c->parent()) {
        if (!c->visible) return false;
        if (c == screen) return true;
    }
    return false;
}

// Stage coordinates, so that tank children and coins, which have different parents, can be
// compared. A box at x 100, 40 wide, has its centre at 120.
rt::Point centreOf(const rt::DisplayObject& o) {
    const rt::Rect b = o.stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// Null unless the panel is visible. The answer decides which rows work in the purchase window: the
// window's own or the panel's single button.
rt::MovieClip* lissGold(WaterGameWindowMain* w) {
    auto* p = w ? dynamic_cast<rt::MovieClip*>(w->childByName("lissGold_mc").get()) : nullptr;
    return p && p->visible ? p : nullptr;
}

} // namespace

bool AquariumKeys::everywhere() const { return d_.mainMc.settings().remoteEverywhere; }

// A window clip that is still held but closed counts as no window.
WaterGameWindowMain* AquariumKeys::window() const {
    auto& w = d_.shop._windowMc;
    return w && w->isOpen() ? w.get() : nullptr;
}

// The not-enough-gold panel is asked about first, because it lies over a window whose label would
// otherwise choose a button beneath it. Labels not named here start on click_btn.
rt::DisplayObject* AquariumKeys::windowFirst() const {
    WaterGameWindowMain* w = window();
    if (!w) return nullptr;
    if (auto* p = lissGold(w)) return p->childByName("back_btn").get();
    const std::string label = w->currentLabel();
    // The delete window starts on No: a slip of Enter keeps the item.
    const char* first = label == "sell" ? "right_mc" : label == "deleBuyMc" ? "no_btn" : "click_btn";
    return w->childByName(first).get();
}

// While the not-enough-gold panel shows, the window's own buttons count as outside. A focus left
// on buy_btn is then treated as stray and brought to the panel.
bool AquariumKeys::inWindow(const rt::DisplayObject* c) const {
    WaterGameWindowMain* w = window();
    if (auto* p = lissGold(w)) return isDescendant(c, p);
    return w && isDescendant(c, w);
}

// True for the panel's handle as well, so callers that mean just the controls that slide away must
// leave it out themselves.
bool AquariumKeys::inPanel(const rt::DisplayObject* c) const { return isDescendant(c, d_.panel.toolMc.get()); }

// Tank items are direct children of addMc. Coins lie on the screen itself, above the panel, and
// are looked up through the boss's list.
bool AquariumKeys::inTank(const rt::DisplayObject* c) const {
    if (!c) return false;
    auto* add = d_.gameMc->childByName("addMc").get();
    if (add && c->parent() == add) return true;
    for (auto* coin : d_.boss.coins())
        if (coin == c) return true;
    return false;
}

// Slid out far enough for its controls to be seen; shut or shutting otherwise.
bool AquariumKeys::panelOut() const { return d_.panel.toolMc->x > -100; }

// Minus infinity with the panel shut, so callers can compare or clamp against the edge without a
// special case: any x lies to the right of it.
double AquariumKeys::panelEdge() const {
    if (panelOut())
        if (auto* handle = d_.panel.tool("click_mc")) return handle->stageBounds().right();
    return -std::numeric_limits<double>::infinity();
}

// Looks for the fish or decoration picked up by key and returns the first one found, or null. One
// held by a pointer doesn't count unless keyCarried says so.
rt::MovieClip* AquariumKeys::carried() const {
    auto* add = d_.gameMc->childByName("addMc").get();
    auto* tank = dynamic_cast<rt::Container*>(add);
    if (!tank) return nullptr;
    for (auto& c : tank->children()) {
        if (auto* f = dynamic_cast<FishMain*>(c.get()); f && f->keyCarried()) return f;
        if (auto* g = dynamic_cast<GoodsMain*>(c.get()); g && g->keyCarried()) return g;
    }
    return nullptr;
}

std::vector<rt::DisplayObject*> AquariumKeys::tankItems() const {
    std::vector<rt::DisplayObject*> v;
    auto* tank = dynamic_cast<rt::Container*>(d_.gameMc->childByName("addMc").get());
    if (!tank) return v;
    // What the open panel covers cannot be seen, so the focus skips it.
    const double hidden = panelEdge();
    // A carried fish stays in the list even when canBeTaken would refuse it. A boss on frame 1 or
    // without life left is passed over, as is a decoration marked deleBool.
    for (auto& c : tank->children()) {
        rt::DisplayObject* o = c.get();
        bool takes = false;
        if (auto* f = dynamic_cast<FishMain*>(o)) takes = f->canBeTaken() || f->keyCarried();
        else if (auto* g = dynamic_cast<GoodsMain*>(o)) takes = !g->deleBool;
        else if (auto* b = dynamic_cast<BossMain*>(o)) takes = b->currentFrame() != 1 && b->lifeNum > 0;
        if (!takes || !o->visible) continue;
        // Not yet in the water (a decoration falling in) or hidden by the panel.
        const rt::Point at = centreOf(*o);
        // The centre decides. With the panel's edge at 400, an item centred on 390 is skipped
        // although part of it may show, and one centred on 410 is kept.
        if (at.x >= hidden && at.y >= 0 && at.y <= rt::Stage::HEIGHT) v.push_back(o);
    }
    // Coins lie over the panel, so none is hidden.
    for (auto* coin : d_.boss.coins())
        if (coin->visible) v.push_back(coin);
    return v;
}

// Left and Right walk the items in one line, ordered by where they stand
// across (then down, then in drawing order), so every item is on the way
// however close they lie. Up and Down take the nearest within a quarter
// turn, with what lies off to the side counting double.
rt::DisplayObject* AquariumKeys::nearestItem(const rt::DisplayObject& from, int key) const {
    const std::vector<rt::DisplayObject*> items = tankItems();
    auto place = [&](const rt::DisplayObject* o) {
        const rt::Point c = centreOf(*o);
        const auto at = std::find(items.begin(), items.end(), o);
        // Tuples compare by x, then y, then place in the list, so two items on the same spot still
        // have an order and both can be reached. A starting control outside the list, such as the
        // handle, gets -1 and comes before items at the same point.
        return std::tuple<double, double, long>{c.x, c.y, at == items.end() ? -1 : long(at - items.begin())};
    };
    const auto p = place(&from);
    rt::DisplayObject* best = nullptr;
    if (key == LEFT || key == RIGHT) {
        std::tuple<double, double, long> bestAt;
        for (rt::DisplayObject* o : items) {
            const auto q = place(o);
            // Drops the start itself and what lies behind it; the closest of the rest wins. With
            // items at (200, 300), (200, 450) and (350, 100), Right visits them in that order and
            // Left goes back the same way.
            if (key == RIGHT ? q <= p : q >= p) continue;
            if (!best || (key == RIGHT ? q < bestAt : q > bestAt)) {
                best = o;
                bestAt = q;
            }
        }
        return best;
    }
    const double px = std::get<0>(p), py = std::get<1>(p);
    double bestCost = std::numeric_limits<double>::infinity();
    for (rt::DisplayObject* o : items) {
        if (o == &from) continue;
        const rt::Point q = centreOf(*o);
        const double along = key == UP ? py - q.y : q.y - py, aside = std::fabs(q.x - px);
        // Skips what isn't at least one pixel further that way, and what lies more than 45 degrees
        // to either side.
        if (along < 1 || aside > along) continue;
        // Going Down from (400, 300), an item at (400, 420) costs 120 and one at (440, 360) costs
        // 60 + 2 * 40 = 140, so the one straight below wins although it is further off. On a tie
        // the earlier in the list stays.
        const double cost = along + 2 * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = o;
        }
    }
    return best;
}

// The order matters: an open window covers the rest, and an item being carried must keep the focus
// so the arrows go on moving it. After these comes the first slot of an open panel, then the
// handle, which stays in reach with the panel shut.
rt::DisplayObject* AquariumKeys::firstControl() {
    if (!everywhere()) return nullptr;
    if (auto* w = windowFirst()) return w;
    if (auto* c = carried()) return c;
    if (panelOut())
        if (auto* slot = d_.panel.tool("goods_mc1"); slot && slot->visible) return slot;
    return d_.panel.tool("click_mc");
}

rt::DisplayObject* AquariumKeys::intoWindow() {
    rt::DisplayObject* first = windowFirst();
    if (!first) return nullptr;
    rt::DisplayObject* f = d_.mainMc.focus();
    // Stored only when the focus comes from outside, so a second call from within the window keeps
    // the way back. The pointer is weak because the item may be deleted before the window closes.
    if (f && !inWindow(f)) _beforeWindow = f->weak_from_this();
    return first;
}

rt::DisplayObject* AquariumKeys::outOfWindow() {
    // The action may have left a window up, as when buying raises the not-enough-gold panel. The
    // focus then goes to its first button and the remembered control is kept for later.
    if (window()) return windowFirst();
    auto back = _beforeWindow.lock();
    _beforeWindow.reset();
    // onScreen looks at visible flags and not at positions, so a control in a panel that has slid
    // away needs the extra test. If the old control fails, firstControl decides.
    if (back && onScreen(back.get(), d_.gameMc.get()) && !(inPanel(back.get()) && !panelOut())) return back.get();
    return firstControl();
}

// AquariumBoss::onDeleBoss calls this after the boss is gone, with the focus noted beforehand. A
// focus that stood elsewhere is left where it is.
void AquariumKeys::onCoinDropped(bool bossFocused, rt::DisplayObject& coin) {
    if (everywhere() && bossFocused) d_.mainMc.setFocus(&coin, false);
}

// With the setting off the map is empty and no key is answered from here. The rows capture this
// object, so they must not outlive it.
FocusMap AquariumKeys::keyRows() {
    FocusMap rows;
    if (!everywhere()) return rows;
    addWindowRows(rows);
    addTankRows(rows);
    addPanelRows(rows);
    return rows;
}

// The windows: each answers its own buttons; a focus left outside the open
// window (a window opened by a tap) comes into it at the first key.
void AquariumKeys::addWindowRows(FocusMap& rows) {
    auto self = [this] { return this; };
    auto win = [this]() -> rt::DisplayObject* { return window(); };
    auto labelled = [](std::vector<std::string> labels) {
        // The labels are copied into the inner function, which outlives this call. It answers
        // false while the not-enough-gold panel is up, so the purchase buttons beneath it don't
        // react.
        return [labels](AquariumKeys& k) {
            WaterGameWindowMain* w = k.window();
            if (!w || lissGold(w)) return false;
            for (const auto& l : labels)
                if (w->currentLabel() == l) return true;
            return false;
        };
    };
    auto out = [this] { return outOfWindow(); };
    const std::string back = "where the focus was before the window";

    // The buttons are linked as back_btn on top, left_mc and right_mc side by side, and buy_btn
    // below. Up from buy_btn returns to right_mc, the control the window starts on.
    Rows sell{win, self, labelled({"sell"}), "in the purchase window", {}};
    sell.move("back_btn", RIGHT, "left_mc");
    sell.move("back_btn", DOWN, "left_mc");
    sell.move("left_mc", LEFT, "back_btn");
    sell.move("left_mc", UP, "back_btn");
    sell.move("left_mc", RIGHT, "right_mc");
    sell.move("left_mc", DOWN, "buy_btn");
    sell.move("right_mc", LEFT, "left_mc");
    sell.move("right_mc", UP, "back_btn");
    sell.move("right_mc", DOWN, "buy_btn");
    sell.move("buy_btn", UP, "right_mc");
    sell.move("buy_btn", LEFT, "left_mc");
    // One step a press, as a tap and its release; a held key repeats it.
    auto step = [](AquariumKeys& k, rt::DisplayObject& button) {
        if (WaterGameWindowMain* w = k.window()) {
            // The change event begins a step that repeats while held. The call after it ends the
            // hold at once, so a press doesn't leave the count running.
            clickOn(*w, &WaterGameWindowMain::onChangeNumEvent, button);
            w->onNoChangeNumEvent();
        }
    };
    sell.act("left_mc", ENTER, "one fewer (onChangeNumEvent, then the hold ends)", step);
    sell.act("right_mc", ENTER, "one more (onChangeNumEvent, then the hold ends)", step);
    sell.act("buy_btn", ENTER, "onBuyClickEvent",
             [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onBuyClickEvent(); });
    // Buying can end in two ways, and outOfWindow tells them apart by whether a window is still
    // open.
    sell.thenTo(out, "the not-enough-gold panel's back_btn, or " + back);
    sell.act("back_btn", ENTER, "onWindowBackClickEvent",
             [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onWindowBackClickEvent(); });
    sell.thenTo(out, back);

    Rows poor{win, self, [](AquariumKeys& k) { return lissGold(k.window()) != nullptr; },
              "over the not-enough-gold panel", {}};
    poor.act("lissGold_mc/back_btn", ENTER, "onLissGoldBackEvent",
             [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onLissGoldBackEvent(); });
    // The focus goes to left_mc and not to the window's usual first control, so the next Enter
    // lowers the count.
    poor.then("left_mc");

    Rows say{win, self, labelled({"needBuy", "fishMas", "goodsMas", "noFood"}), "in a window that says why not", {}};
    say.act("click_btn", ENTER, "onWindowBackClickEvent",
            [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onWindowBackClickEvent(); });
    say.thenTo(out, back);

    Rows dele{win, self, labelled({"deleBuyMc"}), "in the delete window", {}};
    dele.move("yes_btn", RIGHT, "no_btn");
    dele.move("no_btn", LEFT, "yes_btn");
    dele.act("yes_btn", ENTER, "onYesClickEvent", [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onYesClickEvent(); });
    // Yes and No share the same way out. After Yes the remembered item is gone and firstControl
    // takes over; after No it is still on screen and gets the focus back.
    dele.thenTo(out, "the first control (the item is gone)");
    dele.act("no_btn", ENTER, "onNoClickEvent", [](AquariumKeys& k, rt::DisplayObject&) { k.window()->onNoClickEvent(); });
    dele.thenTo(out, "the item, back in the water");

    Rows outside{win, self, [](AquariumKeys& k) { return k.window() != nullptr; }, "while a window is open", {}};
    // With no focus at all this gives null, so there is nothing to match.
    Control stray = [this]() -> rt::DisplayObject* {
        rt::DisplayObject* f = d_.mainMc.focus();
        return window() && !inWindow(f) ? f : nullptr;
    };
    // Enter is among these keys, so pressing it on a control behind the window brings the focus in
    // and doesn't act on that control. intoWindow also remembers the stray control for the way
    // back.
    for (int key : {LEFT, RIGHT, UP, DOWN, ENTER})
        outside.moveFrom(stray, "a control outside the window", key, [this] { return intoWindow(); },
                         "the window's first control");

    for (Rows* r : {&sell, &poor, &say, &dele, &outside}) rows.insert(rows.end(), r->rows.begin(), r->rows.end());
}

// What lies in the tank: the arrows go to the nearest item that way (past
// the last one, to the panel's handle or the top bar); Enter picks up a
// fish or a decoration, taps the boss, takes a coin. What is carried moves
// with the arrows until Enter sets it down.
void AquariumKeys::addTankRows(FocusMap& rows) {
    auto self = [this] { return this; };
    auto screen = [this]() -> rt::DisplayObject* { return d_.gameMc.get(); };
    auto noWindow = [](AquariumKeys& k) { return !k.window(); };
    Rows tank{screen, self, noWindow, "with no window open", {}};

    Control held = [this]() -> rt::DisplayObject* { return carried(); };
    for (int key : {LEFT, RIGHT, UP, DOWN}) {
        // One axis a key: Left gives (-STEP, 0) and Down gives (0, STEP).
        const double dx = key == LEFT ? -STEP : key == RIGHT ? STEP : 0, dy = key == UP ? -STEP : key == DOWN ? STEP : 0;
        tank.actOn(held, "the item carried", key,
                   "moves it " + std::to_string(int(STEP)) + " that way, never under the open panel",
                   [dx, dy](AquariumKeys& k, rt::DisplayObject& item) {
                       // Under the open panel it could not be seen, nor its marker.
                       double ddx = dx;
                       // Limits a move to the left so that the centre stops at the panel's edge.
                       // If the edge is 10 to the left and the step larger, the item moves 10. If
                       // its centre is already past the edge, the outer min makes the move 0 and
                       // doesn't push it back. With the panel shut the edge is minus infinity and
                       // the full step stands.
                       if (const double edge = k.panelEdge(); dx < 0)
                           ddx = std::min(0.0, std::max(dx, edge - centreOf(item).x));
                       if (auto* f = dynamic_cast<FishMain*>(&item)) f->onKeyMove(ddx, dy);
                       else if (auto* g = dynamic_cast<GoodsMain*>(&item)) g->onKeyMove(ddx, dy);
                   });
    }
    tank.actOn(held, "the item carried", ENTER, "sets it down (on the trash zone: the delete window)",
               [](AquariumKeys&, rt::DisplayObject& item) {
                   if (auto* f = dynamic_cast<FishMain*>(&item)) f->onKeyPut();
                   else if (auto* g = dynamic_cast<GoodsMain*>(&item)) g->onKeyPut();
               });
    // The focus is still on the item when the delete window opens, so intoWindow stores the item,
    // and No can lead back to it. When no window opened it returns null.
    tank.thenTo([this] { return intoWindow(); }, "the delete window's first control, if it opened");

    // Anything in the tank, whether the arrows may land on it or not (a fish
    // that swam under the panel still gets away).
    auto focusIn = [this](auto pick) -> Control {
        return [this, pick]() -> rt::DisplayObject* {
            rt::DisplayObject* f = d_.mainMc.focus();
            // inTank turns down a null focus, so pick always receives a control.
            return inTank(f) && pick(f) ? f : nullptr;
        };
    };
    Control item = focusIn([](rt::DisplayObject*) { return true; });
    auto topBar = [this](rt::DisplayObject* from) -> rt::DisplayObject* {
        const double x = from ? centreOf(*from).x : 0;
        // Chooses the button roughly above the item: a centre at 90 goes to getBack_btn, 300 to
        // sound_mc and 700 to minu_btn.
        const char* n = x < 130 ? "getBack_btn" : x < 560 ? "sound_mc" : "minu_btn";
        return d_.gameMc->childByName(n).get();
    };
    auto handle = [this]() -> rt::DisplayObject* { return d_.panel.tool("click_mc"); };
    for (int key : {LEFT, RIGHT, UP, DOWN}) {
        std::string past = key == LEFT ? ", past the last: the panel's handle" : key == UP ? ", past the last: the top bar" : "";
        tank.moveFrom(item, "an item in the tank", key,
                      [this, key, topBar, handle]() -> rt::DisplayObject* {
                          rt::DisplayObject* f = d_.mainMc.focus();
                          if (!f) return nullptr;
                          // Other items come first. Past the last one, Left and Up lead out of the
                          // tank, while Right and Down have no target.
                          if (rt::DisplayObject* next = nearestItem(*f, key)) return next;
                          if (key == LEFT) return handle();
                          if (key == UP) return topBar(f);
                          return nullptr;
                      },
                      std::string(key == LEFT || key == RIGHT ? "the next item that way" : "the nearest item that way") + past);
    }
    // The test that picks the control has already proved its type, which is what permits the
    // static_cast in the action. The three rows after this one work the same way.
    tank.actOn(focusIn([](rt::DisplayObject* o) { return dynamic_cast<FishMain*>(o) != nullptr; }), "a fish", ENTER,
               "picks it up (when a press would)", [](AquariumKeys&, rt::DisplayObject& o) {
                   static_cast<FishMain&>(o).onKeyCatch();
               });
    tank.actOn(focusIn([](rt::DisplayObject* o) { return dynamic_cast<GoodsMain*>(o) != nullptr; }), "a decoration",
               ENTER, "picks it up", [](AquariumKeys&, rt::DisplayObject& o) { static_cast<GoodsMain&>(o).onKeyCatch(); });
    // No follow-up target is given here. If the tap beats the boss, onDeleBoss hands the focus to
    // the coin through onCoinDropped.
    tank.actOn(focusIn([](rt::DisplayObject* o) { return dynamic_cast<BossMain*>(o) != nullptr; }), "the boss", ENTER,
               "onBitBossEvent", [](AquariumKeys&, rt::DisplayObject& o) { static_cast<BossMain&>(o).onBitBossEvent(); });
    tank.actOn(focusIn([](rt::DisplayObject* o) { return dynamic_cast<GoldMain*>(o) != nullptr; }), "a coin", ENTER,
               "onGoldClickEvent", [](AquariumKeys&, rt::DisplayObject& o) { static_cast<GoldMain&>(o).onGoldClickEvent(); });
    tank.thenTo([this] { return firstControl(); }, "the first control (the coin is gone)");

    rows.insert(rows.end(), tank.rows.begin(), tank.rows.end());
}

// The top bar, the tool panel's rows as they stand (thumbnails, kind tabs,
// modes, the slots of the page, the page arrows) and its handle, which is
// on the stage open or shut.
void AquariumKeys::addPanelRows(FocusMap& rows) {
    auto self = [this] { return this; };
    auto screen = [this]() -> rt::DisplayObject* { return d_.gameMc.get(); };
    auto noWindow = [](AquariumKeys& k) { return !k.window(); };
    auto out = [](AquariumKeys& k) { return !k.window() && k.panelOut(); };
    // Two sets, because the top bar and the handle can be used with the panel out or shut, while
    // the other panel controls need it out.
    Rows bar{screen, self, noWindow, "with no window open", {}};
    Rows panel{screen, self, out, "with the panel out and no window open", {}};
    const std::string shut = "with the panel shut";

    // The first of these shown (a slot the page leaves empty is hidden).
    auto firstShown = [this](std::vector<std::string> paths) -> Control {
        // The paths are tried in order when the key comes, since turning a page changes which
        // slots show. The list is copied because the function outlives this call. With none
        // visible it returns null.
        return [this, paths]() -> rt::DisplayObject* {
            for (const auto& p : paths)
                if (auto* c = childPath(d_.gameMc.get(), p); c && c->visible) return c;
            return nullptr;
        };
    };
    auto shownText = [](const std::vector<std::string>& paths) {
        // Turns the same list into the row's wording, for example "tool_mc/left_btn, else
        // tool_mc/right_btn". moveShown passes one list to both, so the text and the behaviour
        // can't drift apart.
        std::string s;
        for (const auto& p : paths) s += (s.empty() ? "" : ", else ") + p;
        return s;
    };
    auto moveShown = [&](Rows& r, const std::string& from, int key, std::vector<std::string> to) {
        r.moveTo(from, key, firstShown(to), shownText(to));
    };
    auto tp = [](const std::string& n) { return "tool_mc/" + n; };
    auto num = [](const std::string& n, int i) { return n + std::to_string(i); };
    const std::string handle = tp("click_mc");

    // A panel control out of sight (the panel shut, or a slot or an arrow
    // the page now hides, after a tap): the key only brings the focus back
    // to what can be seen, and never acts on what cannot.
    Control hidden = [this]() -> rt::DisplayObject* {
        rt::DisplayObject* f = d_.mainMc.focus();
        // The handle is left out because it stays on the stage with the panel shut and keeps its
        // own rows.
        if (!inPanel(f) || f == d_.panel.tool("click_mc")) return nullptr;
        return !panelOut() || !onScreen(f, d_.gameMc.get()) ? f : nullptr;
    };
    Control seen = [this]() -> rt::DisplayObject* {
        return panelOut() ? d_.panel.tool("goods_mc1") : d_.panel.tool("click_mc");
    };
    for (int key : {LEFT, RIGHT, UP, DOWN, ENTER})
        bar.moveFrom(hidden, "a panel control out of sight", key, seen,
                     tp("goods_mc1") + " with the panel out, else " + handle);

    // The top bar.
    bar.move("getBack_btn", RIGHT, "sound_mc");
    bar.move("sound_mc", LEFT, "getBack_btn");
    bar.move("sound_mc", RIGHT, "minu_btn");
    bar.move("minu_btn", LEFT, "sound_mc");
    // The path is copied into the function under the same name: the loop's pair is gone once the
    // loop ends, while the function runs at a later key press.
    for (const auto& [from, below] : {std::pair<std::string, std::string>{"getBack_btn", "background_mc1"}, {"sound_mc", "background_mc2"}}) {
        bar.moveTo(from, DOWN, [this, below = tp(below)]() -> rt::DisplayObject* {
            return childPath(d_.gameMc.get(), panelOut() ? below : "tool_mc/click_mc");
        }, tp(below) + " with the panel out, else " + handle);
    }
    bar.moveTo("minu_btn", DOWN, [this]() -> rt::DisplayObject* {
        auto* menu = d_.gameMc->childByName("minu_btn").get();
        // Measured from the button, so an item has to lie within 45 degrees of straight below it.
        // Otherwise the handle is the way down.
        rt::DisplayObject* next = menu ? nearestItem(*menu, DOWN) : nullptr;
        return next ? next : d_.panel.tool("click_mc");
    }, "the nearest item below, else " + handle);
    // The shell's "backLobby" places the home menu's focus.
    bar.act("getBack_btn", ENTER, "onGetBackLobbyEvent",
            [](AquariumKeys& k, rt::DisplayObject&) { k.d_.onGetBackLobbyEvent(); }, nullptr, "", true);
    bar.act("sound_mc", ENTER, "onSoundClickEvent", [](AquariumKeys& k, rt::DisplayObject&) { k.d_.onSoundClickEvent(); });
    bar.act("minu_btn", ENTER, "onLobbyMinuClickEvent",
            [](AquariumKeys& k, rt::DisplayObject&) { k.d_.onLobbyMinuClickEvent(); });

    // The handle.
    bar.act("tool_mc/click_mc", ENTER, "onToolOutClickEvent",
            [](AquariumKeys& k, rt::DisplayObject&) { k.d_.panel.onToolOutClickEvent(); });
    bar.moveTo(handle, RIGHT, [this]() -> rt::DisplayObject* {
        auto* h = d_.panel.tool("click_mc");
        // The handle isn't a tank item, but nearestItem needs only its position. Null means
        // nothing lies to the right of it.
        return h ? nearestItem(*h, RIGHT) : nullptr;
    }, "the first item to its right");
    // Goes to the last slot showing in the upper row: on a page with two items, goods_mc3 is
    // hidden and goods_mc2 gets the focus.
    moveShown(panel, handle, LEFT, {tp("goods_mc3"), tp("goods_mc2"), tp("goods_mc1")});
    panel.move(handle, UP, tp("minu_mc2"));
    // The counterpart of the row above: the same key on the same control, split by whether the
    // panel is out.
    bar.move(handle, UP, "getBack_btn", [](AquariumKeys& k) { return !k.panelOut(); }, shut);

    // Thumbnails and kind tabs: two rows of four.
    for (int n = 1; n <= 4; ++n) {
        const std::string g = tp(num("background_mc", n)), t = tp(num("kinds_btn", n));
        // Both rows of four are built in one pass, and an empty up marks the tab row. For n = 2,
        // background_mc2 goes up to sound_mc and down to kinds_btn2, while kinds_btn2 goes up to
        // background_mc2 and down to minu_mc1. The fourth of each row leads right to the handle.
        for (const auto& [row, other, up] : {std::tuple{std::string("background_mc"), t, std::string(n == 1 ? "getBack_btn" : "sound_mc")},
                                             std::tuple{std::string("kinds_btn"), g, std::string()}}) {
            const std::string at = tp(num(row, n));
            if (n >= 2) panel.move(at, LEFT, tp(num(row, n - 1)));
            panel.move(at, RIGHT, n <= 3 ? tp(num(row, n + 1)) : handle);
            if (!up.empty()) {
                panel.move(at, UP, up);
                panel.move(at, DOWN, other);
            } else {
                panel.move(at, UP, other);
                panel.move(at, DOWN, tp(n <= 2 ? "minu_mc1" : "minu_mc2"));
            }
        }
        // The control is passed along because one handler serves all four thumbnails and has to
        // learn which was pressed; the tabs below work the same way.
        panel.act(g, ENTER, "onBackGroundClickEvent",
                  [](AquariumKeys& k, rt::DisplayObject& c) { clickOn(k.d_.panel, &ToolPanel::onBackGroundClickEvent, c); });
        panel.act(t, ENTER, "onKindsClickEvent",
                  [](AquariumKeys& k, rt::DisplayObject& c) { clickOn(k.d_.panel, &ToolPanel::onKindsClickEvent, c); });
    }

    // The two modes.
    panel.move(tp("minu_mc1"), RIGHT, tp("minu_mc2"));
    panel.move(tp("minu_mc2"), LEFT, tp("minu_mc1"));
    panel.move(tp("minu_mc2"), RIGHT, handle);
    // Each mode leads up to the first of the two tabs that lead down to it: tabs 1 and 2 belong to
    // minu_mc1, tabs 3 and 4 to minu_mc2.
    panel.move(tp("minu_mc1"), UP, tp("kinds_btn1"));
    panel.move(tp("minu_mc2"), UP, tp("kinds_btn3"));
    moveShown(panel, tp("minu_mc1"), DOWN, {tp("goods_mc1")});
    moveShown(panel, tp("minu_mc2"), DOWN, {tp("goods_mc3"), tp("goods_mc2"), tp("goods_mc1")});
    for (const char* m : {"minu_mc1", "minu_mc2"})
        panel.act(tp(m), ENTER, "onMinuClickEvent",
                  [](AquariumKeys& k, rt::DisplayObject& c) { clickOn(k.d_.panel, &ToolPanel::onMinuClickEvent, c); });

    // The slots, three above three, and the page arrows under them.
    const std::string L = tp("left_btn"), R = tp("right_btn");
    for (int n = 1; n <= 6; ++n) {
        const std::string s = tp(num("goods_mc", n));
        const bool top = n <= 3;
        // Columns run from 1 to 3 in both rows: slot 5 gives (5 - 1) % 3 + 1 = 2, and slot 6 gives
        // 3.
        const int col = (n - 1) % 3 + 1;
        if (col >= 2) panel.move(s, LEFT, tp(num("goods_mc", n - 1)));
        // On a page with four items, Right from goods_mc4 finds goods_mc5 hidden and goes to the
        // handle.
        if (col <= 2) moveShown(panel, s, RIGHT, {tp(num("goods_mc", n + 1)), handle});
        else panel.move(s, RIGHT, handle);
        if (top) {
            panel.move(s, UP, tp(col <= 2 ? "minu_mc1" : "minu_mc2"));
            std::vector<std::string> below;
            // Tries the slot straight below, then those to its left, then the page arrows. From
            // goods_mc2 the order is goods_mc5, goods_mc4, left_btn, right_btn, so a short lower
            // row is still entered. The third column tries the right arrow before the left.
            for (int b = n + 3; b >= 4; --b) below.push_back(tp(num("goods_mc", b)));
            for (const auto& a : col == 3 ? std::vector<std::string>{R, L} : std::vector<std::string>{L, R}) below.push_back(a);
            moveShown(panel, s, DOWN, below);
        } else {
            panel.move(s, UP, tp(num("goods_mc", n - 3)));
            moveShown(panel, s, DOWN, col == 3 ? std::vector<std::string>{R, L} : std::vector<std::string>{L, R});
        }
        panel.act(s, ENTER, "onGoodsClickEvent", [](AquariumKeys& k, rt::DisplayObject& c) {
            clickOn(k.d_.shop, &AquariumShop::onGoodsClickEvent, c);
        });
        // Enter on a slot may use the item or open a window. If one opened, intoWindow remembers
        // this slot, and closing the window returns to it.
        panel.thenTo([this] { return intoWindow(); }, "the window's first control, if one opened");
    }
    moveShown(panel, L, RIGHT, {R, handle});
    moveShown(panel, R, LEFT, {L});
    panel.move(R, RIGHT, handle);
    // The left arrow leads up to the start of the lowest row in use, the right arrow to the last
    // slot shown: with four items on the page both reach goods_mc4.
    moveShown(panel, L, UP, {tp("goods_mc4"), tp("goods_mc1")});
    moveShown(panel, R, UP, {tp("goods_mc6"), tp("goods_mc5"), tp("goods_mc4"), tp("goods_mc3"), tp("goods_mc2"), tp("goods_mc1")});
    // A page turned to its end hides its arrow: the focus goes to the other.
    panel.act(L, ENTER, "onLeftClickEvent", [](AquariumKeys& k, rt::DisplayObject&) { k.d_.panel.onLeftClickEvent(); });
    // The arrow pressed comes first in its own list, so the focus stays on it for the next page as
    // long as it shows. When both arrows are hidden, the first slot takes over.
    panel.thenTo(firstShown({L, R, tp("goods_mc1")}), shownText({L, R, tp("goods_mc1")}));
    panel.act(R, ENTER, "onRightClickEvent", [](AquariumKeys& k, rt::DisplayObject&) { k.d_.panel.onRightClickEvent(); });
    panel.thenTo(firstShown({R, L, tp("goods_mc1")}), shownText({R, L, tp("goods_mc1")}));

    // bar and panel are local builders, so their rows are copied into the caller's map before they
    // go.
    rows.insert(rows.end(), bar.rows.begin(), bar.rows.end());
    rows.insert(rows.end(), panel.rows.begin(), panel.rows.end());
}

} // namespace classes::waterGame
