#pragma once
// What the shell knows of a game: its driver. The shell builds the screen
// asset, hands it with itself to the driver's factory (GameRegistry), and
// from then on reaches the game only through these hooks and the named
// events the screen sends. Every hook does nothing unless the game's own
// rules ask for it there.
#include <memory>
#include <string>
#include <vector>

#include "classes/FocusMap.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes {

class Shell;

// A frame of a clip (0: every frame) that may soon be on show at a scale;
// mirrored: also flipped left to right (a fish swimming either way). A
// window draws its pictures ahead, in idle time.
struct ShownSoon {
    std::string asset;
    int frame = 0;
    bool mirrored = false;
    double scale = 1;
    bool operator==(const ShownSoon&) const = default;
};

class GameDriver : public rt::Owner {
public:
    ~GameDriver() override = default;

    // The quit dialog opens over the game (Back or Menu key) ...
    virtual void onQuitDialogOpened() {}
    // ... and the child answers No.
    virtual void onQuitDialogClosed() {}
    // The overlay's back button or backdrop closes the overlay.
    virtual void onOverlayClosed() {}
    // The overlay's home button. Return true when the game went home
    // itself (sent "backLobby", which the shell handled at once); false
    // and the shell takes the screen down and builds the home menu.
    virtual bool onOverlayHome() { return false; }
    // The app goes to the background or comes back. The shell calls these;
    // a driver need not listen for the notifications itself.
    virtual void onBackground() {}
    virtual void onForeground() {}
    // The shell is about to take the screen down (after "backLobby" or the
    // overlay's home button): the last call the driver gets.
    virtual void onLeave() {}

    // The remote's rows of this screen, asked once right after the driver is
    // made; none means arrows and Enter do nothing here (and the quit
    // dialog over this screen is answered by touch).
    virtual FocusMap keyRows() { return {}; }
    // The focus after the quit dialog's No by Enter, and after the screen
    // sends "getNextGame": the first control of what is shown.
    virtual rt::DisplayObject* firstControl() { return nullptr; }
    // The game's own words for the numeral 1-20 this control shows (a number
    // button, a ball with its numeral showing), or none: what the focus says
    // when the deployment turns SPEAK_ON_FOCUS on.
    virtual std::vector<std::string> focusWords(const rt::DisplayObject&) { return {}; }
    // The game is speaking (an instruction, a number, praise) or paused
    // mid-sentence: the focus then says nothing.
    virtual bool speaking() const { return false; }
    // What the game may show next without a new screen (another tank),
    // asked once a frame; only a window draws it ahead.
    virtual std::vector<ShownSoon> shownSoon() const { return {}; }
};

} // namespace classes
