#pragma once
// The window: the composed frame on screen, input mapped onto the stage
// and the runtime's keys, the lifecycle, and a real-time loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace rt::sdl {

// How a frame reaches the screen: copied into the window's own surface and
// only the changed rectangles sent (X11: shared-memory images, no GL), or
// uploaded into a streaming texture and presented by an SDL renderer
// (the GPU path; where the system gives no window surface). Auto takes the
// surface on X11 and the texture elsewhere.
enum class PresentPath { Auto, Surface, Texture };

// Idle time between frames draws pictures ahead for the screens to come
// (Renderer::prepare), but starts nothing this close to the next tick: a
// large picture takes a few ms to draw.
constexpr Us IDLE_WORK_MARGIN = 12000;

struct WindowOptions {
    PresentPath present = PresentPath::Auto;
    bool fullscreen = false;
    int w = 1024, h = 768; // window size when not fullscreen
    std::string title = "numberpond";
    // The window's class on X11 (the desktop entry's StartupWMClass) and
    // its app id on Wayland; empty leaves SDL's own.
    std::string appClass;
    // The window's icon: straight (not premultiplied) ARGB rows; none when empty.
    std::vector<uint32_t> icon;
    int iconSize = 0;
    // The fullscreen key toggles fullscreen (not in kiosk mode).
    bool fullscreenKey = true;
    // Touch screens: no pointer is drawn over the stage.
    bool hideCursor = false;
    // The screen saver may start even while the app asks to keep awake.
    bool allowScreensaver = false;
    // Called when the window goes to or from fullscreen, or its size in a
    // window changes (w x h in window units, as WindowOptions takes them).
    std::function<void(bool fullscreen, int w, int h)> onWindowChange;
    // Called once, right after the first frame is on screen.
    std::function<void()> onFirstFrame;
    // Called on every turn of the loop, after input, before the clock moves.
    std::function<void()> eachFrame;
};

// Runs the app in a window until the runtime asks to exit. The close
// button calls onClose (the app's own exit path; without one the runtime
// exits). Returns "" at a normal end, else an error text (no display, ...).
std::string runWindow(Runtime& runtime, Renderer& renderer, const WindowOptions& options,
                      std::function<void()> onClose);

// Whether a window can be shown at all: "" when a display is there (the
// video system is then started for the window to come), else the text
// runWindow would give. Lets the app say so before it opens anything else.
std::string checkDisplay();

// The parts runWindow is made of.
class Window {
public:
    // Null with the reason in error when no window can be opened.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting event: input to the stage and keys to the
    // runtime, the close button to onClose. The app goes to the background
    // when the window is minimised or hidden (or the system sends it
    // there), not when it only loses the keyboard focus.
    void pump(Runtime& runtime, const std::function<void()>& onClose);
    // Sizes the renderer to the window's pixels, draws the stage, shows it.
    void draw(Runtime& runtime, Renderer& renderer);
    // Shows what the renderer last drew: what it repainted, or everything
    // when the window was resized or uncovered.
    void present(const Renderer& renderer);
    PresentPath presentPath() const;
    // Blocks until an event arrives or ms pass.
    void wait(int ms);

    void setFullscreen(bool on);
    // Asks for a new size in a window, as a family dragging its edge would.
    void resize(int w, int h);
    bool fullscreen() const { return fullscreen_; }
    int pixelWidth() const;  // the drawable size in pixels
    int pixelHeight() const;
    bool handCursor() const { return hand_; }
    bool cursorShown() const; // as the system has it

    // What the window shows now, read back from the display (ARGB rows).
    std::vector<uint32_t> readPixels(int& w, int& h) const;

    // Events as the system would deliver them, for tests and demos. Keys,
    // buttons and axes go by their SDL names ("Left", "Keypad Enter", "AC Back";
    // "a", "dpup", "start") or a key by "#" and its USB usage ("#118");
    // pointers in window coordinates.
    enum class Press { Move, Down, Up };
    void injectKey(const std::string& keyName, bool repeat = false);
    void injectButton(const std::string& buttonName);
    // A gamepad axis by its SDL name ("leftx", "lefty"), -32768 to 32767.
    void injectAxis(const std::string& axisName, int value);
    void injectPointer(Press p, int x, int y);
    void injectFinger(Press p, float nx, float ny, int finger = 0);
    void injectFocus(bool gained);
    void injectMinimized(bool minimized);
    void injectHidden(bool hidden);
    void injectClose();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d_;
    bool fullscreen_ = false;
    bool hand_ = false;
    bool active_ = true;
    bool minimized_ = false, hidden_ = false, appAway_ = false;
    bool hideCursor_ = false, fullscreenKey_ = true;
    int windowedW_ = 0, windowedH_ = 0;
    std::function<void(bool, int, int)> onChange_;
    bool pointerInside_ = false;
    double pointerX_ = 0, pointerY_ = 0;
    long long touchFinger_ = -1;

    void pointer(Runtime& rt, Press p, double sx, double sy);
    void updateCursor(Runtime& rt);
    void setActive(Runtime& rt, bool on);
    void updateActive(Runtime& rt);
    void windowChanged();
};

} // namespace rt::sdl
