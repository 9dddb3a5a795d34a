#pragma once
// The shell's layers: the screen at the bottom, then the overlay, the gate
// and the quit dialog, each at most once and always in that order. The top
// layer takes the touches (nothing beneath it answers a tap) and the keys
// as far as its rows go; the screen is told as each layer opens and closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/FocusMap.hpp"
#include "classes/Screen.hpp"
#include "runtime/DisplayObject.hpp"

namespace classes {

class LayerStack {
public:
    // What a layer does with the keys: leaves them to what lies beneath
    // (the overlay), adds its rows to theirs (the quit dialog), or takes
    // them (the gate).
    enum class Keys { Pass, Add, Take };

    explicit LayerStack(rt::Container& root) : _root(root) {}

    // The screen at the bottom with its clip and rows (null: none). It is
    // covered at once by the layers open.
    void setScreen(Screen* screen, std::shared_ptr<rt::Container> clip, FocusMap rows);
    Screen* screen() const { return _screen; }

    // A layer opens on top of those below it in the order; the screen is
    // told covered(by).
    void open(Layer layer, std::shared_ptr<rt::Container> clip, Keys keys, FocusMap rows = {});
    // It closes; the screen is told uncovered(by) unless it is leaving.
    void close(Layer layer, bool tellScreen = true);
    bool isOpen(Layer layer) const { return find(layer) != nullptr; }
    bool anyOpen() const { return !_layers.empty(); }
    // Another layer is open above this one.
    bool covered(Layer layer) const;

    // The rows a key runs against: those of the topmost layer or screen
    // that takes keys, with the rows the layers above it add; none when the
    // screen at the bottom takes no keys.
    std::optional<FocusMap> keyRows() const;

    // Whether the control is part of the screen or of an open layer (a
    // focus elsewhere names nothing the keys can reach).
    bool shows(const rt::DisplayObject* control) const;

    // Brings the open layers over everything else of the root, in order
    // (after something new was put on top, such as the gold counter).
    void restack();

    // "screen < overlay < quit dialog": the stack as it stands, for messages.
    std::string describe() const;

private:
    struct Entry {
        Layer layer;
        std::shared_ptr<rt::Container> clip;
        Keys keys;
        FocusMap rows;
    };
    rt::Container& _root;
    Screen* _screen = nullptr;
    std::shared_ptr<rt::Container> _screenClip;
    FocusMap _screenRows;
    std::vector<Entry> _layers; // bottom first
    // What the top layer keeps from touches, with the flags it had.
    std::vector<std::pair<std::weak_ptr<rt::Container>, bool>> _blocked;

    const Entry* find(Layer layer) const;
    void blockBeneathTop();
};

} // namespace classes
