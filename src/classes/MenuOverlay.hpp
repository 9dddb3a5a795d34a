#pragma once
// The in-game menu overlay ("minu"): back to the game, the store review
// link, the about panel, the home menu and quitting. The shell opens it on
// "minuClick" and says what each button leads to.
#include <functional>
#include <memory>

#include "classes/FocusMap.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class MenuOverlay : public rt::Owner {
public:
    struct Actions {
        std::function<void()> back, share, home, quit;
        std::function<void()> ready; // its buttons answer now (the remote's focus may come)
    };
    MenuOverlay(rt::Container& root, rt::Runtime& rt, tool::SoundsHandler& sound, Actions actions);

    // Puts "minu" on top; its buttons answer once it shows its "getBtn" frame.
    std::shared_ptr<rt::MovieClip> open();
    // Takes it down, its buttons detached.
    void close();
    const std::shared_ptr<rt::MovieClip>& clip() const { return _minuMc; }

    void onAddMinuBtnEvent(bool attach = true);
    void onMinuBackClickEvent(rt::Event* e = nullptr);
    void onMinuShareClickEvent(rt::Event* e = nullptr);
    void onMinuAboutClickEvent(rt::Event* e = nullptr);
    void onDeleAboutOusEvent(rt::Event* e = nullptr);
    void onMinuLobbyClickEvent(rt::Event* e = nullptr);
    void onQuitClickEvent(rt::Event* e = nullptr);

    // The remote's rows, with REMOTE_EVERYWHERE: play above the row of
    // home, about, rate and quit, and the about panel's back while it is
    // out; each holds while its buttons answer.
    FocusMap keyRows();
    // Play, or the about panel's back while the panel is out; none before
    // the buttons answer.
    rt::DisplayObject* firstControl() const;

private:
    rt::Container& _root;
    rt::Runtime& _rt;
    tool::SoundsHandler& _sound;
    Actions _actions;
    tool::PlayToFrame toFrame;
    std::shared_ptr<rt::MovieClip> _minuMc;
    bool _listening = false; // its own buttons answer
    bool _aboutOut = false;  // the about panel is down, or on its way
};

} // namespace classes
