/*
 * Opens and closes the overlay, the quit dialog and the gate over the current screen, and passes
 * the remote's keys to the rows the stack gives. Each opening gets a clip from the layer's own
 * object first, then puts it on the stack with its key mode. Steps meant for a grown-up travel as
 * callbacks, handed to the gate or run at once as the settings say.
 */
#include "classes/ShellLayers.hpp"

#include "classes/NavigateToUrlWeb.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

ShellLayers::ShellLayers(rt::Container& root, rt::Runtime& rt, tool::SoundsHandler& sound, const DeploySettings& settings,
                         RemoteFocus& focus, std::function<long long()> clock, Hooks hooks)
    : _rt(rt), _sound(sound), _settings(settings), _focus(focus), _hooks(std::move(hooks)), _stack(root),
      _overlay(root, rt, sound,
               {[this] { closeOverlay(true); },
                [this] {
                    askedByGrownUp([this] { NavigateToUrlWeb::onEvaluateThisApp(_rt, _settings.reviewLinkHost, _settings.shareId); });
                },
                [this] {
                    // With false the focus is not put back into the screen, which is about to be
                    // left.
                    closeOverlay(false);
                    if (_hooks.home) _hooks.home();
                },
                [this] { leave([this] { _rt.exit(); }); },
                [this] {
                    if (_settings.remoteEverywhere) _focus.set(_overlay.firstControl(), true);
                }}),
      _quit(root, rt, {[this] { _focus.set(_quit.yes(), true); }, [this] { _rt.exit(); }, [this] { onQuitNo(); }}),
      _gate(root, rt, _stack, {[this] { return _focus.ref(); }, [this](rt::DisplayObject* c, bool clearOld) { _focus.set(c, clearOld); }},
            std::move(clock)) {}

void ShellLayers::setScreen(Screen* screen, std::shared_ptr<rt::Container> clip, FocusMap rows) {
    _stack.setScreen(screen, std::move(clip), std::move(rows));
}

void ShellLayers::screenLeaving() {
    // The stack drops the screen before the overlay and gate close. An open quit dialog stays,
    // since the next screen may be built under it.
    _stack.setScreen(nullptr, nullptr, {});
    if (_overlay.clip()) closeOverlay(false);
    _gate.close();
}

void ShellLayers::forgetQuit() {
    if (!_quit.clip()) return;
    _quit.forget();
    _stack.close(Layer::QuitDialog, false);
}

void ShellLayers::openOverlay() {
    _sound.onMakeTipsSound("clickSound");
    auto clip = _overlay.open();
    if (!clip) return;
    // With the remote everywhere the overlay takes the keys for its own
    // buttons; else they act on the screen beneath, as they always did.
    if (!_settings.remoteEverywhere) return _stack.open(Layer::Overlay, clip, LayerStack::Keys::Pass);
    // Noted before the overlay takes the keys, so that closeOverlay can put the focus back.
    _overlayFrom = _focus.ref();
    _stack.open(Layer::Overlay, clip, LayerStack::Keys::Take, _overlay.keyRows());
}

void ShellLayers::closeOverlay(bool tellScreen) {
    // Read before the close below, because it depends on the overlay still having its clip.
    const bool byRemote = _settings.remoteEverywhere && _overlay.clip();
    _overlay.close();
    _stack.close(Layer::Overlay, tellScreen);
    auto from = _overlayFrom.lock();
    _overlayFrom = {};
    // Back in the game, the focus is where it was before the menu.
    if (!byRemote || !tellScreen) return;
    // The control may have been destroyed or taken off show meanwhile; then the first control
    // shown gets the focus.
    if (from && _stack.shows(from.get())) _focus.set(from.get(), true);
    else _focus.set(firstControlShown(), true);
}

void ShellLayers::openQuit() {
    auto clip = _quit.open();
    if (!clip) return;
    _sound.onStopBgSound();
    _stack.open(Layer::QuitDialog, clip, LayerStack::Keys::Add, _quit.keyRows([this] { _focus.set(firstControlShown(), false); }));
}

void ShellLayers::onQuitNo() {
    _quit.close();
    if (_hooks.musicOnAfterNo && _hooks.musicOnAfterNo()) _sound.onContinueBgSound();
    _stack.close(Layer::QuitDialog);
}

void ShellLayers::onBackKey() {
    auto quit = [this] {
        openQuit();
        _sound.onStopBgSound();
    };
    // In kiosk mode the gate comes before the dialog, but a back key with the dialog already open
    // skips it.
    if (_settings.kiosk && !_quit.clip()) _gate.open(quit);
    else quit();
}

void ShellLayers::leave(std::function<void()> leave) {
    if (_settings.kiosk) _gate.open(std::move(leave));
    else leave();
}

void ShellLayers::openLink(const std::string& url) {
    // The url is captured by value because the gate may run this after the caller's string is
    // gone.
    askedByGrownUp([this, url] { NavigateToUrlWeb::onOpenUrl(_rt, url); });
}

void ShellLayers::askedByGrownUp(std::function<void()> then) {
    // Kiosk mode asks the gate even with parentalGate off.
    if (_settings.parentalGate || _settings.kiosk) _gate.open(std::move(then));
    else then();
}

rt::DisplayObject* ShellLayers::firstControlShown() {
    if (_gate.clip()) return _gate.clip()->firstControl();
    // An overlay without a first control falls through to the screen's; an open gate's answer is
    // final, even null.
    if (_settings.remoteEverywhere && _overlay.clip())
        if (rt::DisplayObject* c = _overlay.firstControl()) return c;
    return _stack.screen() ? _stack.screen()->firstControl() : nullptr;
}

void ShellLayers::onKey(int code, Screen* speaker) {
    const std::optional<FocusMap> rows = _stack.keyRows();
    if (!rows) return;
    if (!_stack.shows(_focus.get())) {
        // A focus on nothing shown (its control taken down, or none placed
        // here): the key only brings the focus back, where it can be seen.
        if (rt::DisplayObject* first = firstControlShown()) {
            _focus.cutWords();
            _focus.set(first, true);
            return;
        }
    }
    // Reached also when nothing shown can take the focus. Under an open layer no speaker is
    // passed, so the covered screen has no part in the press.
    _focus.press(*rows, code, _stack.anyOpen() ? nullptr : speaker);
}

} // namespace classes
