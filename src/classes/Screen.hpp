#pragma once
// What the shell shows at the bottom of its layers: the logo, the home menu
// or a game. The shell makes a game's screen with the game's factory
// (GameRegistry), and from then on reaches it only through these calls and
// the named events its asset sends. Every call does nothing unless the
// screen's own rules ask for it there.
#include <memory>
#include <string>
#include <vector>

#include "classes/FocusMap.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes {

class Shell;

// The layers the shell opens over a screen, bottom to top.
enum class Layer { Overlay, Gate, QuitDialog };
const char* layerName(Layer l);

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

class Screen : public rt::Owner {
public:
    ~Screen() override = default;

    // A layer opens over the screen, or closes. The screen pauses for the
    // layers it names in pausedBy and goes on when the last of its holds
    // (those layers and the background) is let go.
    virtual void covered(Layer by);
    virtual void uncovered(Layer by);
    // The app goes to the background or comes back; by default the screen
    // holds a pause meanwhile when pausedInBackground says so.
    virtual void onBackground();
    virtual void onForeground();
    // The shell is about to take the screen down (after "backLobby" or the
    // overlay's home button): the last call the screen gets.
    virtual void onLeave() {}

    // The remote's rows of this screen, asked once right after it is made;
    // none means arrows and Enter do nothing here (and the quit dialog over
    // it is answered by touch) unless takesKeys says otherwise.
    virtual FocusMap keyRows() { return {}; }
    virtual bool takesKeys() const { return false; }
    // The focus after the quit dialog's No by Enter, and after the screen
    // sends "getNextGame": the first control of what is shown.
    virtual rt::DisplayObject* firstControl() { return nullptr; }
    // The game's own words for the numeral 1-20 this control shows (a number
    // button, a ball with its numeral showing), or none: what the focus says
    // when the deployment turns SPEAK_ON_FOCUS on.
    virtual std::vector<std::string> focusWords(const rt::DisplayObject&) { return {}; }
    // The screen is speaking (an instruction, a number, praise) or paused
    // mid-sentence: the focus then says nothing.
    virtual bool speaking() const { return false; }
    // What the screen may show next without a new screen (another tank),
    // asked once a frame; only a window draws it ahead.
    virtual std::vector<ShownSoon> shownSoon() const { return {}; }

    // Something holds the screen paused.
    bool held() const { return _holds != 0; }

protected:
    enum Hold : unsigned { OverlayHold = 1, GateHold = 2, QuitDialogHold = 4, BackgroundHold = 8 };
    static Hold holdOf(Layer l);
    // The layers this screen pauses under; none by default (it runs on).
    virtual bool pausedBy(Layer) const { return false; }
    virtual bool pausedInBackground() const { return false; }
    // The first hold taken and the last let go.
    virtual void onPause() {}
    virtual void onResume() {}
    // A hold the screen takes itself (a hold it has already does nothing).
    void hold(Hold h);
    void release(Hold h);
    // No hold is taken or let go any more: the screen is going.
    void endHolds() { _holdsEnded = true; }

private:
    unsigned _holds = 0;
    bool _holdsEnded = false;
};

} // namespace classes
