#pragma once
// The one way a screen writes its remote rows: controls named by their path
// under the screen, each row built by what it does, so that every row can
// say what it is (describe() in FocusMap.hpp) in a failure message.
//
//   KeyRows<Game3> r{screen, running, [](Game3& g) { return g._keyBool; }, "while stage 3 listens"};
//   r.move("queMc/mc1", RIGHT, "queMc/mc2");
//   r.tap("queMc/mc1", &Game3::onMcClickEvent, "onMcClickEvent");
#include <functional>
#include <string>

#include "classes/FocusMap.hpp"
#include "runtime/Event.hpp"

namespace classes {

template <class G> struct KeyRows {
    std::function<rt::DisplayObject*()> root;  // the controls are found by path under it
    std::function<G*()> owner;                 // whose handlers Enter calls; null: none now
    std::function<bool(G&)> live;              // every row's condition besides its own; null: always
    std::string liveText;                      // that condition in words, for describe()
    FocusMap rows;

    FocusRow::Control at(const std::string& path) const { return controlAt(root, path); }

    // The condition of a row: the owner there, live, and `also`.
    std::function<bool()> when(std::function<bool(G&)> also) const {
        return [owner = owner, live = live, also = std::move(also)] {
            G* g = owner ? owner() : nullptr;
            return g && (!live || live(*g)) && (!also || also(*g));
        };
    }

    // On key, from the control at `from` to the one at `to`.
    void move(const std::string& from, int key, const std::string& to, std::function<bool(G&)> also = nullptr,
              const std::string& alsoText = "") {
        add(moveRow(at(from), key, at(to)), from + " " + keyName(key) + " -> " + to, std::move(also), alsoText);
    }
    // On key, from the control at `from` to whatever `to` finds then.
    void moveTo(const std::string& from, int key, FocusRow::Control to, const std::string& toText,
                std::function<bool(G&)> also = nullptr, const std::string& alsoText = "") {
        add(moveRow(at(from), key, std::move(to)), from + " " + keyName(key) + " -> " + toText, std::move(also), alsoText);
    }
    // Enter as a tap: the control goes to the owner's _keyClickMc, then the
    // handler runs without an event.
    void tap(const std::string& on, void (G::*h)(rt::Event*), const std::string& hText,
             std::function<bool(G&)> also = nullptr, const std::string& alsoText = "") {
        act(on, rt::key::ENTER, hText, [h](G& g, rt::DisplayObject& focus) {
            g._keyClickMc = focus.shared_from_this();
            (g.*h)(nullptr);
        }, std::move(also), alsoText);
    }
    // Enter as a tap on the control (tapByKey): for screens whose handlers
    // read the tapped control from the event and listen only while they
    // take input.
    void click(const std::string& on, std::function<bool(G&)> also = nullptr, const std::string& alsoText = "",
               bool ends = false) {
        act(on, rt::key::ENTER, "a tap", [](G&, rt::DisplayObject& focus) { tapByKey(focus); }, std::move(also), alsoText,
            ends);
    }
    // On key, the owner's handler without an event.
    void call(const std::string& on, int key, void (G::*h)(rt::Event*), const std::string& hText,
              std::function<bool(G&)> also = nullptr, const std::string& alsoText = "", bool ends = false) {
        act(on, key, hText, [h](G& g, rt::DisplayObject&) { (g.*h)(nullptr); }, std::move(also), alsoText, ends);
    }
    // On key, fn with the owner and the focused control.
    void act(const std::string& on, int key, const std::string& fnText, std::function<void(G&, rt::DisplayObject&)> fn,
             std::function<bool(G&)> also = nullptr, const std::string& alsoText = "", bool ends = false) {
        actOn(at(on), on, key, fnText, std::move(fn), std::move(also), alsoText, ends);
    }
    // The same two from a control found when the key comes rather than by
    // path (an item swimming in a tank, whatever the focus is outside a
    // window): `fromText` says which.
    void moveFrom(FocusRow::Control from, const std::string& fromText, int key, FocusRow::Control to,
                  const std::string& toText, std::function<bool(G&)> also = nullptr, const std::string& alsoText = "") {
        add(moveRow(std::move(from), key, std::move(to)), fromText + " " + keyName(key) + " -> " + toText, std::move(also),
            alsoText);
    }
    void actOn(FocusRow::Control on, const std::string& onText, int key, const std::string& fnText,
               std::function<void(G&, rt::DisplayObject&)> fn, std::function<bool(G&)> also = nullptr,
               const std::string& alsoText = "", bool ends = false) {
        auto run = [owner = owner, fn = std::move(fn)](rt::DisplayObject& focus) {
            if (G* g = owner ? owner() : nullptr) fn(*g, focus);
        };
        FocusRow r = actRow(std::move(on), key, std::move(run));
        if (ends) r = r.ending();
        add(std::move(r), onText + " " + keyName(key) + ": " + fnText + (ends ? " (ends)" : ""), std::move(also), alsoText);
    }
    // The last row added goes on to `to` after its action (a path under
    // the root, or a control found elsewhere).
    void then(const std::string& to) { thenTo(at(to), to); }
    void thenTo(FocusRow::Control to, const std::string& toText) {
        rows.back() = rows.back().then(std::move(to));
        rows.back().label += " -> " + toText;
    }

private:
    void add(FocusRow r, std::string label, std::function<bool(G&)> also, const std::string& alsoText) {
        r = r.onlyWhen(when(std::move(also)));
        std::string cond = liveText;
        if (!alsoText.empty()) cond += (cond.empty() ? "" : ", ") + alsoText;
        r.label = std::move(label) + (cond.empty() ? "" : " " + cond);
        rows.push_back(std::move(r));
    }
};

} // namespace classes
