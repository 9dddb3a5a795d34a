#pragma once
// The grown-ups' gate as a layer of the shell: it takes the keys and the
// focus while open, and gives the focus back where it was when it closes.
#include <functional>
#include <memory>

#include "classes/GateLock.hpp"
#include "classes/LayerStack.hpp"
#include "classes/ParentGateMain.hpp"

namespace classes {

class GateLayer {
public:
    // The shell's focus: where it is, and a way to move it (clearOld first
    // takes the marker off the old focus).
    struct Focus {
        std::function<rt::StageRef<>()> get;
        std::function<void(rt::DisplayObject*, bool clearOld)> set;
    };
    // clock: the play clock's seconds, which the gate's waits are counted in.
    GateLayer(rt::Container& root, rt::Runtime& rt, LayerStack& layers, Focus focus, std::function<long long()> clock)
        : _root(root), _rt(rt), _layers(layers), _focus(std::move(focus)), _lock(std::move(clock)) {}

    // Puts the gate over what is shown; passed runs once it is passed (the
    // gate is gone by then). One gate at a time.
    void open(std::function<void()> passed);
    void close();
    const std::shared_ptr<ParentGateMain>& clip() const { return _gateMc; }
    GateLock& lock() { return _lock; }
    const GateLock& lock() const { return _lock; }

private:
    rt::Container& _root;
    rt::Runtime& _rt;
    LayerStack& _layers;
    Focus _focus;
    std::shared_ptr<ParentGateMain> _gateMc;
    rt::StageRef<> _gateFrom; // the focus before the gate opened
    GateLock _lock;
};

} // namespace classes
