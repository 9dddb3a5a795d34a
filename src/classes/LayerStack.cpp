/*
 * Keeps the open layers sorted by their Layer value, lowest first, over one screen. Opening,
 * closing or changing the screen recomputes which clips take the pointer, and keyRows works out
 * from the same order whose rows answer a key.
 */
#include "classes/LayerStack.hpp"

#include <algorithm>

namespace classes {

void LayerStack::setScreen(Screen* screen, std::shared_ptr<rt::Container> clip, FocusMap rows) {
    _screen = screen;
    _screenClip = std::move(clip);
    _screenRows = std::move(rows);
    // A new screen may arrive under layers that are already open, so it is told of each one.
    if (_screen)
        for (const auto& e : _layers) _screen->covered(e.layer);
    blockBeneathTop();
}

const LayerStack::Entry* LayerStack::find(Layer layer) const {
    for (const auto& e : _layers)
        if (e.layer == layer) return &e;
    return nullptr;
}

void LayerStack::open(Layer layer, std::shared_ptr<rt::Container> clip, Keys keys, FocusMap rows) {
    if (isOpen(layer)) return;
    // Finds the first higher layer and inserts before it: with layers 1 and 3 open, 2 goes between
    // them.
    auto at = std::find_if(_layers.begin(), _layers.end(), [layer](const Entry& e) { return e.layer > layer; });
    _layers.insert(at, Entry{layer, std::move(clip), keys, std::move(rows)});
    restack();
    blockBeneathTop();
    if (_screen) _screen->covered(layer);
}

void LayerStack::close(Layer layer, bool tellScreen) {
    auto it = std::find_if(_layers.begin(), _layers.end(), [layer](const Entry& e) { return e.layer == layer; });
    if (it == _layers.end()) return;
    _layers.erase(it);
    blockBeneathTop();
    if (tellScreen && _screen) _screen->uncovered(layer);
}

bool LayerStack::covered(Layer layer) const {
    return std::any_of(_layers.begin(), _layers.end(), [layer](const Entry& e) { return e.layer > layer; });
}

std::optional<FocusMap> LayerStack::keyRows() const {
    FocusMap added;
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        // Walking from the top down and inserting at the front leaves lower layers' rows first.
        // With A taking the keys and B and C adding above it, the result is A, B, C, and findRow
        // prefers the earlier row.
        if (it->keys == Keys::Add) added.insert(added.begin(), it->rows.begin(), it->rows.end());
        if (it->keys != Keys::Take) continue;
        FocusMap rows = it->rows;
        rows.insert(rows.end(), added.begin(), added.end());
        return rows;
    }
    // An open dialog answers keys even over a screen that takes none.
    if (!_screen || (_screenRows.empty() && !_screen->takesKeys()))
        return added.empty() ? std::nullopt : std::optional<FocusMap>(added);
    FocusMap rows = _screenRows;
    rows.insert(rows.end(), added.begin(), added.end());
    return rows;
}

bool LayerStack::shows(const rt::DisplayObject* control) const {
    for (const rt::DisplayObject* o = control; o; o = o->parent()) {
        if (o == _screenClip.get()) return true;
        for (const auto& e : _layers)
            if (o == e.clip.get()) return true;
    }
    return false;
}

void LayerStack::restack() {
    // Raising the clips from lowest to highest leaves the highest on top.
    for (const auto& e : _layers)
        if (e.clip && e.clip->parent() == &_root) _root.bringToTop(e.clip.get());
}

void LayerStack::blockBeneathTop() {
    // The old values go back before anything is blocked again. Otherwise a clip still blocked
    // would have false saved as its own setting and would never take the pointer again.
    for (auto& [obj, was] : _blocked)
        if (auto o = obj.lock()) o->mouseChildren = was;
    _blocked.clear();
    if (_layers.empty()) return;
    auto block = [this](const std::shared_ptr<rt::Container>& o) {
        if (!o) return;
        _blocked.emplace_back(o, o->mouseChildren);
        o->mouseChildren = false;
    };
    block(_screenClip);
    // Stops short of the last entry: with three layers open, 0 and 1 are blocked and 2 stays live.
    for (size_t i = 0; i + 1 < _layers.size(); ++i) block(_layers[i].clip);
}

std::string LayerStack::describe() const {
    std::string s = _screen ? "screen" : "no screen";
    for (const auto& e : _layers) s += std::string(" < ") + layerName(e.layer);
    return s;
}

} // namespace classes

