#pragma once
// The layers over the screen shown and how they are wired: the overlay and
// its buttons, the grown-ups' gate and what waits behind it (the parental
// gate's links, kiosk mode's ways out), the quit dialog, and the keys,
// which go to the top layer that takes them.
#include <functional>
#include <memory>
#include <string>

#include "classes/DeploySettings.hpp"
#include "classes/GateLayer.hpp"
#include "classes/LayerStack.hpp"
#include "classes/MenuOverlay.hpp"
#include "classes/QuitDialog.hpp"
#include "classes/RemoteFocus.hpp"
#include "classes/tool/SoundsHandler.hpp"

namespace classes {

class ShellLayers {
public:
    // What the layers leave to the shell: the overlay's home button (the
    // game shown goes), and whether the music comes back after the quit
    // dialog's No.
    struct Hooks {
        std::function<void()> home;
        std::function<bool()> musicOnAfterNo;
    };
    // clock: the play clock's seconds, which the gate's waits are counted in.
    ShellLayers(rt::Container& root, rt::Runtime& rt, tool::SoundsHandler& sound, const DeploySettings& settings,
                RemoteFocus& focus, std::function<long long()> clock, Hooks hooks);

    // The screen shown at the bottom, with its rows; it is covered at once
    // by the layers open.
    void setScreen(Screen* screen, std::shared_ptr<rt::Container> clip, FocusMap rows);
    // The screen goes, and the layers that belong to it (the overlay, the
    // gate) with it; the quit dialog stays.
    void screenLeaving();
    // Everything on the root was cleared, a quit dialog with it.
    void forgetQuit();

    void openOverlay();
    void openQuit();
    // The Back and Menu keys: the quit dialog; in kiosk mode the gate
    // first, and a key while the gate is up leaves it there.
    void onBackKey();
    void openGate(std::function<void()> passed) { _gate.open(std::move(passed)); }
    // Leaving the app: at once, or in kiosk mode once the gate is passed.
    void leave(std::function<void()> leave);
    // A link out: behind the gate with the parental gate or in kiosk mode.
    void openLink(const std::string& url);

    // One key on the rows of what takes the keys; speaker, when no layer is
    // open, says the numeral an arrow lands on.
    void onKey(int code, Screen* speaker);
    // The first control of the gate when it is open, else of the overlay
    // when it takes the keys, else of the screen.
    rt::DisplayObject* firstControlShown();
    // The layers back over everything put on the root since.
    void restack() { _stack.restack(); }

    const LayerStack& stack() const { return _stack; }
    const std::shared_ptr<rt::MovieClip>& overlay() const { return _overlay.clip(); }
    const std::shared_ptr<rt::MovieClip>& quitDialog() const { return _quit.clip(); }
    const std::shared_ptr<ParentGateMain>& gate() const { return _gate.clip(); }
    GateLock& gateLock() { return _gate.lock(); }
    const GateLock& gateLock() const { return _gate.lock(); }

private:
    rt::Runtime& _rt;
    tool::SoundsHandler& _sound;
    const DeploySettings& _settings;
    RemoteFocus& _focus;
    Hooks _hooks;
    LayerStack _stack;
    MenuOverlay _overlay;
    QuitDialog _quit;
    GateLayer _gate;
    rt::StageRef<> _overlayFrom; // the focus before the overlay took the keys

    void closeOverlay(bool tellScreen);
    void onQuitNo();
    // The gate first with the parental gate or in kiosk mode.
    void askedByGrownUp(std::function<void()> then);
};

} // namespace classes
