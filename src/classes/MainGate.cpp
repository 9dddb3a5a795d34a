// The grown-ups' gate as a layer of the shell: it guards the parents' view
// always, and the outward links when the deployment turns PARENTAL_GATE on.
#include "classes/DeploySettings.hpp"
#include "classes/Main.hpp"
#include "classes/NavigateToUrlWeb.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

void Main::onParentsEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    onOpenGate([this] { onOpenGame("parentsView"); });
}

void Main::onOpenLink(const std::string& url) {
    if (!DeploySettings::get().parentalGate) {
        NavigateToUrlWeb::onOpenUrl(url);
        return;
    }
    onOpenGate([url] { NavigateToUrlWeb::onOpenUrl(url); });
}

void Main::onOpenGate(std::function<void()> passed) {
    if (_gateMc) return; // one gate at a time
    _gateMc = std::dynamic_pointer_cast<ParentGateMain>(tool::AddClipMain::sceneLoadHandler(*this, "classes.ParentGateMain"));
    if (!_gateMc) throw std::runtime_error("asset \"classes.ParentGateMain\" is not the gate class");
    _gateFrom = _miBtnMc;
    _gateKeys = _gateMc->keyRows();
    _gateMc->onOpen(
        [this, passed = std::move(passed)] {
            onCloseGate();
            if (passed) passed();
        },
        [this] { onCloseGate(); });
    setFocus(_gateMc->firstControl(), true);
}

void Main::onCloseGate() {
    if (!_gateMc) return;
    _gateMc->onAddEvent(false);
    removeChild(_gateMc.get());
    runtime().releaseAtTickEnd(std::move(_gateMc));
    _gateMc.reset();
    _gateKeys.clear();
    clearFocus();
    if (auto from = _gateFrom.lock()) setFocus(from.get(), false);
    _gateFrom = {};
}

} // namespace classes
