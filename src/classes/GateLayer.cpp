/*
 * Puts the parents' gate on the layer stack and moves the focus into it. open remembers the old
 * focus before it changes anything, and close undoes the steps and restores that focus if its
 * control still exists.
 */
#include "classes/GateLayer.hpp"

#include "classes/tool/AddClipMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

void GateLayer::open(std::function<void()> passed) {
    if (_gateMc) return;
    _gateMc = std::dynamic_pointer_cast<ParentGateMain>(tool::AddClipMain::sceneLoadHandler(_root, "classes.ParentGateMain"));
    if (!_gateMc) throw std::runtime_error("asset \"classes.ParentGateMain\" is not the gate class");
    _gateFrom = _focus.get();
    _layers.open(Layer::Gate, _gateMc, LayerStack::Keys::Take, _gateMc->keyRows());
    _gateMc->onShut = [this] {
        if (_gateMc) _focus.set(_gateMc->firstControl(), true);
    };
    _gateMc->onOpen(
        _rt,
        [this, passed = std::move(passed)] {
            close();
            if (passed) passed();
        },
        [this] { close(); }, &_lock);
    _focus.set(_gateMc->firstControl(), true);
}

void GateLayer::close() {
    if (!_gateMc) return;
    _gateMc->onAddEvent(false);
    _root.removeChild(_gateMc.get());
    // close can be called from the gate's own callbacks, so the clip is handed to the runtime
    // until the tick ends instead of being destroyed while its code runs.
    _rt.releaseAtTickEnd(std::move(_gateMc));
    _gateMc.reset();
    // Taken down under the quit dialog (its screen left): the dialog keeps
    // the focus it holds.
    const bool underDialog = _layers.covered(Layer::Gate);
    _layers.close(Layer::Gate);
    if (!underDialog) {
        _focus.set(nullptr, true);
        if (auto from = _gateFrom.lock()) _focus.set(from.get(), false);
    }
    _gateFrom = {};
}

} // namespace classes
