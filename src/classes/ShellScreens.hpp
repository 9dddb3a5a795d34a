#pragma once
// The shell's own screens, of the same kind as the games': the logo, run to
// its last frame, and the home menu around its LobbyMain clip.
#include <functional>
#include <memory>

#include "classes/LobbyMain.hpp"
#include "classes/KeyRows.hpp"
#include "classes/Screen.hpp"
#include "classes/Shell.hpp"
#include "classes/tool/PlayToFrame.hpp"

namespace classes {

class LogoScreen : public Screen {
public:
    // ended runs once the logo shows its last frame.
    LogoScreen(std::shared_ptr<rt::MovieClip> logo, std::function<void()> ended);
    // Only the quit dialog's rows apply over it.
    bool takesKeys() const override { return true; }
    // Away, the logo stops; back, it is cut short and ends at the next tick.
    void onBackground() override;
    void onForeground() override;
    void onLeave() override;

protected:
    bool pausedBy(Layer l) const override { return l == Layer::QuitDialog; }
    void onPause() override;
    void onResume() override;

private:
    std::shared_ptr<rt::MovieClip> _logoMc;
    std::function<void()> _ended;
    tool::PlayToFrame toFrame;
    void watch();
};

class HomeScreen : public Screen {
public:
    explicit HomeScreen(std::shared_ptr<LobbyMain> lobby) : _lobby(std::move(lobby)) {}
    const std::shared_ptr<LobbyMain>& lobby() const { return _lobby; }
    // The home menu as it first was (its pickers gone too when asked);
    // the control the focus goes to then.
    static rt::DisplayObject* backHome(LobbyMain& lobby, bool dropPickers);
    FocusMap keyRows() override { return _lobby->keyRows(); }
    rt::DisplayObject* firstControl() override { return _lobby->focusAfterQuitRefused(); }
    void onLeave() override { _lobby->onTakeDown(); }

protected:
    // Its spoken instruction waits under the quit dialog.
    bool pausedBy(Layer l) const override { return l == Layer::QuitDialog; }
    void onPause() override { _lobby->stopGame(); }
    void onResume() override { _lobby->startGame(); }

private:
    std::shared_ptr<LobbyMain> _lobby;
};

} // namespace classes

namespace classes {

// The day's play is over: a sleeping fish, soft music, one spoken line.
// Its only control, the grown-ups' button, sends "parentsClick" (the gate,
// then the parents' view).
class RestScreen : public Screen {
public:
    explicit RestScreen(std::shared_ptr<rt::MovieClip> clip);
    FocusMap keyRows() override;
    rt::DisplayObject* firstControl() override;
    void onLeave() override;
    void onGrownUpClickEvent(rt::Event* e = nullptr);
    std::shared_ptr<rt::DisplayObject> _keyClickMc;

private:
    std::shared_ptr<rt::MovieClip> _restMc;
};

} // namespace classes

namespace classes {

// Who plays: the children's pictures as big buttons (child_btn1 ... in the
// order the children were added), one row up to four, two rows beyond.
// A tap, or Enter on the remote's focus, picks that child.
class PickerScreen : public Screen {
public:
    static constexpr int MOST = 8;
    PickerScreen(std::shared_ptr<rt::MovieClip> clip, std::vector<ChildCard> children, std::function<void(int)> picked);
    FocusMap keyRows() override;
    rt::DisplayObject* firstControl() override;
    void onLeave() override;
    void onPickClickEvent(rt::Event* e = nullptr);
    // Where button i (0-based) of n stands.
    static rt::Point place(size_t i, size_t n);
    std::shared_ptr<rt::DisplayObject> _keyClickMc;

private:
    std::shared_ptr<rt::MovieClip> _pickMc;
    std::vector<ChildCard> _children;
    std::function<void(int)> _picked;
};

} // namespace classes
