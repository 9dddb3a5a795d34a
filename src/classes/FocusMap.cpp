/*
 * Builds key rows and runs a key press against them. The builder methods each return a changed
 * copy, so chaining leaves the row it started from as it was. pressKey asks findRow for the first
 * row that fits, runs its action and then moves the focus, with the marker taken off before and
 * put back after.
 */
#include "classes/FocusMap.hpp"

#include "runtime/Event.hpp"

namespace classes {

FocusRow FocusRow::onlyWhen(std::function<bool()> c) const {
    FocusRow r = *this;
    r.when = std::move(c);
    return r;
}

FocusRow FocusRow::then(Control next) const {
    FocusRow r = *this;
    r.to = std::move(next);
    return r;
}

FocusRow FocusRow::ending() const {
    FocusRow r = *this;
    r.ends = true;
    return r;
}

FocusRow moveRow(FocusRow::Control from, int key, FocusRow::Control to) {
    FocusRow r;
    r.control = std::move(from);
    r.key = key;
    r.to = std::move(to);
    return r;
}

FocusRow actRow(FocusRow::Control from, int key, std::function<void(rt::DisplayObject&)> act) {
    FocusRow r;
    r.control = std::move(from);
    r.key = key;
    r.act = std::move(act);
    return r;
}

const FocusRow* findRow(const FocusMap& rows, const rt::DisplayObject* focus, int key) {
    if (!focus) return nullptr;
    for (const auto& r : rows) {
        // The key is compared first, so controls are looked up only for rows of this key. A row
        // without a control is skipped, since calling an empty std::function throws.
        if (r.key != key || !r.control) continue;
        if (r.control() != focus) continue;
        if (r.when && !r.when()) continue;
        return &r;
    }
    return nullptr;
}

std::string keyName(int key) {
    using namespace rt::key;
    switch (key) {
    case LEFT: return "Left";
    case RIGHT: return "Right";
    case UP: return "Up";
    case DOWN: return "Down";
    case ENTER: return "Enter";
    }
    return "key " + std::to_string(key);
}

std::string describe(const FocusRow& row) {
    // An unnamed row for LEFT prints as "(a row without a name) Left".
    return row.label.empty() ? "(a row without a name) " + keyName(row.key) : row.label;
}

std::string describe(const FocusMap& rows) {
    std::string s;
    for (const auto& r : rows) s += describe(r) + "\n";
    return s;
}

std::optional<FocusRow> pressKey(const FocusMap& rows, rt::StageRef<>& focus, int key, const FocusMarker& marker) {
    if (focus && marker.off) marker.off(*focus);
    const FocusRow* found = findRow(rows, focus.get(), key);
    if (!found) {
        // The marker came off before the search, so a key with no row has to put it back.
        if (focus && marker.on) marker.on(*focus);
        return std::nullopt;
    }
    FocusRow r = *found; // the row's own screen may go during its action
    if (auto at = focus.lock(); r.act && at) r.act(*at);
    // The target is looked up only after the action has run, so it can be a control the action has
    // just made. A null result leaves the focus alone.
    if (!r.ends && r.to)
        if (rt::DisplayObject* next = r.to()) focus = next->shared_from_this();
    if (!r.ends && focus && marker.on) marker.on(*focus);
    return r;
}

bool tapByKey(rt::DisplayObject& control) {
    if (!control.visible || !control.mouseEnabled) return false;
    auto keep = control.shared_from_this(); // a listener may take it down
    rt::Event e;
    e.type = rt::ev::CLICK;
    e.bubbles = true;
    e.target = &control;
    control.dispatch(e);
    return true;
}

FocusRow::Control controlAt(std::function<rt::DisplayObject*()> root, std::string path) {
    // The lambda owns root and path, so it can be called long after controlAt has returned.
    return [root = std::move(root), path = std::move(path)]() -> rt::DisplayObject* {
        rt::DisplayObject* r = root();
        return r ? childPath(r, path) : nullptr;
    };
}

} // namespace classes
