/*
 * Builds rows of the remote's key table and finds the one that answers a key press. Each modifier
 * changes and returns a copy, so calls chain from moveRow or actRow and the row they start from
 * stays as it was.
 */
#include "classes/FocusMap.hpp"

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

// Table order decides: when two rows fit the same control and key, the earlier one whose condition
// holds wins.
const FocusRow* findRow(const FocusMap& rows, const rt::DisplayObject* focus, int key) {
    if (!focus) return nullptr;
    for (const auto& r : rows) {
        if (r.key != key || !r.control) continue;
        if (r.control() != focus) continue;
        if (r.when && !r.when()) continue;
        return &r;
    }
    return nullptr;
}

// A null root gives null, which findRow matches with no focus.
FocusRow::Control controlAt(std::function<rt::DisplayObject*()> root, std::string path) {
    return [root = std::move(root), path = std::move(path)]() -> rt::DisplayObject* {
        rt::DisplayObject* r = root();
        return r ? childPath(r, path) : nullptr;
    };
}

} // namespace classes
