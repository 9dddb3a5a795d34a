/*
 * Opens the SDL window, turns SDL's events into key, pointer and activity calls on the runtime,
 * and copies the renderer's pixels to the screen. The loop at the end ties these together: pump
 * the event queue, advance the runtime's clock to real time, draw if a tick ran, then sleep until
 * the next tick or event. Frames travel one of two ways, fixed when the window opens: straight
 * into the window surface, or through a streaming texture. Either way just the damaged rectangles
 * are copied unless the target is new or stale. The inject functions push made-up events into the
 * same SDL queue, so they pass through the same pump as real input.
 */
#include "runtime/sdl/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "runtime/sdl/StickArrows.hpp"
#include "runtime/sdl/WindowPlatform.hpp"

namespace rt::sdl {

namespace {

// Keyboard and remote keys to the codes the game reads; 0 for others.
int keyCode(SDL_Keycode k) {
    switch (k) {
    case SDLK_LEFT: return key::LEFT;
    case SDLK_UP: return key::UP;
    case SDLK_RIGHT: return key::RIGHT;
    case SDLK_DOWN: return key::DOWN;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
    case SDLK_SELECT: return key::ENTER;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return key::BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION: return key::MENU;
    case SDLK_BACKSPACE: return key::BACKSPACE;
    case SDLK_SPACE: return key::SPACE;
    // SDL gives letters their character codes, so the offset from SDLK_a carries over: SDLK_c is 2
    // past it and becomes key::A + 2.
    default: return k >= SDLK_a && k <= SDLK_z ? key::A + int(k - SDLK_a) : 0;
    }
}

// Pad buttons share the codes of the keyboard, so the game handles one set of keys. A result of 0
// makes the pump drop the press.
int buttonCode(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return key::LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return key::UP;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return key::RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return key::DOWN;
    case SDL_CONTROLLER_BUTTON_A: return key::ENTER;
    case SDL_CONTROLLER_BUTTON_B: return key::BACK;
    case SDL_CONTROLLER_BUTTON_START: return key::MENU;
    default: return 0;
    }
}

// Relies on the four arrow codes being consecutive, with LEFT the lowest and DOWN the highest.
bool isArrow(int code) { return code >= key::LEFT && code <= key::DOWN; }

// Drivers that put a window on a screen someone sees.
bool realDisplayDriver(const char* driver) {
    // SDL returns null here when no video driver is running.
    if (!driver) return false;
    std::string d = driver;
    // The cast matters: tolower is undefined for a negative char.
    for (auto& c : d) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* real : {"x11", "wayland", "kmsdrm", "cocoa", "windows", "winrt", "android", "uikit", "rpi", "vivante", "directfb"})
        if (d == real) return true;
    // Whatever is not listed, such as SDL's dummy or offscreen driver, counts as showing nothing.
    return false;
}

std::string noDisplayText(const char* sdlError) {
    std::string s = "cannot open a window: ";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set. One usable variable, X11's or Wayland's,
    // is enough to switch to the other wording.
    if ((!display || !*display) && (!wayland || !*wayland)) s += "there is no display to open it on (DISPLAY is not set)";
    else s += "the display would not open";
    // SDL's reason goes in brackets when there is one; after initVideo has cleared the error there
    // is none, and the brackets are left out.
    if (sdlError && *sdlError) s += std::string(" (") + sdlError + ")";
    s += ". To run without a window: numberpond --headless --script FILE [--size WxH]";
    return s;
}

} // namespace

// Owns the SDL objects behind a Window. It is created once the video system is up, so an early
// return from Window::open after that point cleans up through the destructor.
struct Window::Impl {
    SDL_Window* window = nullptr;
    PresentPath path = PresentPath::Texture;
    bool surfaceFresh = true; // the window surface must be filled whole
    std::vector<SDL_Rect> rects;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    // Set when the texture has just been created and holds no frame yet; the damage list alone
    // would leave the rest of it undefined.
    bool textureFresh = false; // must be uploaded whole
    // Read on the texture path: the texture is shown again even when nothing in it changed, as
    // after an expose. The surface path goes by surfaceFresh instead.
    bool needPresent = true;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    // Keyed by joystick instance id, which stays the same while the pad is connected and is what
    // axis and removal events carry. A device index can shift as pads come and go.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_JoystickID, StickArrows> sticks; // each pad's left stick

    // Order matters: the texture goes before its renderer, the renderer before its window, and the
    // subsystems last. The flags match those passed to initVideo in Window::open.
    ~Impl() {
        for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (arrow) SDL_FreeCursor(arrow);
        if (hand) SDL_FreeCursor(hand);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    Uint32 windowId() const { return SDL_GetWindowID(window); }

    // Size in real pixels, which on a high-DPI screen is larger than the window's size in its own
    // units. Both values stay 0 if SDL cannot tell.
    void outputSize(int& w, int& h) const {
        w = h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        else SDL_GetWindowSizeInPixels(window, &w, &h);
    }

    StageScale scale = StageScale::Stretch; // as the renderer last drew

    // Window coordinates to stage units, through the transform the frame
    // is drawn with (a point in a band beside a fitted stage lies outside
    // the stage).
    void toStage(double x, double y, double& sx, double& sy) const {
        // The sizes are held at 1 or more so that the division below cannot be by zero. With a
        // window 800 units wide and 1600 pixels across, x = 100 becomes pixel 200 before the stage
        // transform is undone.
        int w = 1, h = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &w, &h);
        outputSize(pw, ph);
        w = std::max(1, w);
        h = std::max(1, h);
        Point p = stageTransform(scale, pw, ph).toStage(x * std::max(1, pw) / w, y * std::max(1, ph) / h);
        sx = p.x;
        sy = p.y;
    }
};

// Before the video system starts.
static void videoHints() {
    // Remote and Back keys come to us rather than closing the activity; the
    // screen saver is ours to stop, only while the app asks to keep awake.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // With these two off, SDL does not make mouse events out of touches or touches out of mouse
    // events, so one press does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window surface on X11 is a shared-memory image of its own, not a
    // GL texture: no GL stack is loaded for pixels the CPU has composed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Starts the video system. Where no Wayland display can be reached (no
// runtime folder to find its socket in), Wayland is not tried: its library
// would print an error of its own before ours.
static int initVideo(Uint32 flags) {
    // A driver named in the environment is respected: SDL then starts in its usual way, whatever
    // the Wayland variables say.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An absolute WAYLAND_DISPLAY is a full socket path and needs no runtime folder. With no
    // XDG_RUNTIME_DIR, "wayland-0" rules Wayland out, while "/tmp/wayland-0" does not.
    bool noWayland = (!runtimeDir || !*runtimeDir) && (!wayland || wayland[0] != '/');
    if ((chosen && *chosen) || !noWayland) return SDL_InitSubSystem(flags);
    // Stays negative until a driver starts. The drivers are tried in order, so X11 is preferred to
    // drawing straight on the console's screen.
    int r = -1;
    for (const char* driver : {"x11", "kmsdrm"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        r = SDL_InitSubSystem(flags);
        if (r == 0) break;
    }
    // Removes the forced choice again, so that a later start of the video system is not tied to
    // the last driver tried here.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (r != 0) SDL_ClearError(); // "x11 not available" says less than ours
    return r;
}

// Applies the same tests as Window::open without making a window. An empty text means that a real
// display driver started; otherwise the text is the message to show the user.
std::string checkDisplay() {
    videoHints();
    if (initVideo(SDL_INIT_VIDEO) != 0) return noDisplayText(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!realDisplayDriver(driver)) {
        std::string why = std::string("only the video driver \"") + (driver ? driver : "none") + "\" is available, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return noDisplayText(why.c_str());
    }
    return "";
}

// Returns null with the reason in error when no visible window can be had. The hints and class
// variables must be set before initVideo, because SDL reads them as the video system starts.
std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    videoHints();
    // The class the desktop entry names, so that docks group the window
    // with its launcher; a class set in the environment wins.
    if (!o.appClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", o.appClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appClass.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
    if (initVideo(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = noDisplayText(SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!realDisplayDriver(driver)) {
        // SDL falls back to drivers that draw nowhere; the game would run
        // on unseen, saving as it goes.
        std::string why = std::string("only the video driver \"") + (driver ? driver : "none") + "\" is available, which shows nothing";
        // No Impl exists yet to do this, so the subsystems are shut down by hand. Past the
        // make_unique below, the Impl destructor takes that over.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        error = noDisplayText(why.c_str());
        return nullptr;
    }
    auto d = std::make_unique<Impl>();
    // An explicit choice wins. Auto means the plain surface on X11, where the framebuffer hint
    // keeps GL out, and a texture with other drivers.
    d->path = o.present != PresentPath::Auto ? o.present
              : (driver && std::string(driver) == "x11") ? PresentPath::Surface
                                                           : PresentPath::Texture;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The size is held to at least 64 by 48, so a request for 10 by 10 opens at 64 by 48.
    d->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(64, o.w),
                                 std::max(48, o.h), flags);
    if (!d->window) {
        error = noDisplayText(SDL_GetError());
        return nullptr;
    }
    // SDL does not allow a window surface and a renderer on the same window. The renderer is
    // therefore created only on the texture path, which is also the fallback when no surface can
    // be had.
    if (d->path == PresentPath::Surface && !SDL_GetWindowSurface(d->window)) d->path = PresentPath::Texture;
    if (d->path == PresentPath::Texture) {
        // No vsync: the loop presents once per tick and sleeps in between.
        d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED);
        // Software rendering is slower but still shows the game where no accelerated renderer
        // exists.
        if (!d->renderer) d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        if (!d->renderer) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return nullptr;
        }
    }
    // An icon whose pixel count does not fit its stated size is skipped, since SDL would read past
    // the end: a size of 64 needs exactly 4096 pixels. The surface only borrows the pixels, hence
    // the const_cast, and SDL keeps its own copy for the window.
    if (o.iconSize > 0 && o.icon.size() == size_t(o.iconSize) * size_t(o.iconSize)) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(o.icon.data()), o.iconSize, o.iconSize,
                                                               32, o.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            SDL_SetWindowIcon(d->window, icon);
            SDL_FreeSurface(icon);
        }
    }
    SDL_ShowCursor(o.hideCursor ? SDL_DISABLE : SDL_ENABLE);
    d->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    d->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (auto* c = SDL_GameControllerOpen(i)) d->controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    auto w = std::unique_ptr<Window>(new Window(std::move(d)));
    // The fields are filled in directly rather than through setFullscreen, so opening the window
    // does not itself report a change.
    w->fullscreen_ = o.fullscreen;
    w->hideCursor_ = o.hideCursor;
    w->fullscreenKey_ = o.fullscreenKey;
    // The same limits as for the window itself; otherwise a first size event could look like a
    // change made by the user.
    w->windowedW_ = std::max(64, o.w);
    w->windowedH_ = std::max(48, o.h);
    w->onChange_ = o.onWindowChange;
    return w;
}

Window::Window(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to destroy it.
Window::~Window() = default;

int Window::pixelWidth() const {
    int w = 0, h = 0;
    d_->outputSize(w, h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    d_->outputSize(w, h);
    return h;
}

PresentPath Window::presentPath() const { return d_->path; }

// The flag follows only when SDL accepts the switch. The app hears of it only if the state really
// differs from before.
void Window::setFullscreen(bool on) {
    bool was = fullscreen_;
    if (SDL_SetWindowFullscreen(d_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    d_->needPresent = true;
    if (fullscreen_ != was) windowChanged();
}

bool Window::cursorShown() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// Only asks for the size. The remembered windowed size changes when SDL's size event comes through
// the pump.
void Window::resize(int w, int h) { SDL_SetWindowSize(d_->window, w, h); }

// Passes the last windowed size even while full screen, so the app can store the size to go back
// to.
void Window::windowChanged() {
    if (onChange_) onChange_(fullscreen_, windowedW_, windowedH_);
}

// Passes on changes only: several events may give the same state in a row, and the runtime gets
// one activate or deactivate for each real switch.
void Window::setActive(Runtime& rt, bool on) {
    if (on == active_) return;
    active_ = on;
    if (on) rt.activate();
    else rt.deactivate();
}

// Out of sight is the background; a window behind another one, or one
// that only lost the keyboard to another window, plays on.
void Window::updateActive(Runtime& rt) { setActive(rt, !minimized_ && !hidden_ && !appAway_); }

// Remembers the position as well, so that updateCursor can test it again later when the pointer
// has not moved.
void Window::pointer(Runtime& rt, Press p, double sx, double sy) {
    pointerX_ = sx;
    pointerY_ = sy;
    Stage& st = rt.stage();
    switch (p) {
    case Press::Move: st.pointerMove(sx, sy); break;
    case Press::Down: st.pointerDown(sx, sy); break;
    case Press::Up: st.pointerUp(sx, sy); break;
    }
}

// Also called after each drawn frame, because an object can move under a pointer that stands
// still. SDL's cursor is set only when the shape changes.
void Window::updateCursor(Runtime& rt) {
    if (!pointerInside_ || hideCursor_) return;
    bool h = rt.stage().handCursorAt(pointerX_, pointerY_);
    if (h != hand_ || !SDL_GetCursor()) SDL_SetCursor(h ? d_->hand : d_->arrow);
    hand_ = h;
}

// Empties SDL's queue, then lets held sticks repeat. Closing asks onClose when there is one, which
// then decides whether the app ends; without one the runtime exits at once.
void Window::pump(Runtime& rt, const std::function<void()>& onClose) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (onClose) onClose();
            else rt.exit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                if (onClose) onClose();
                else rt.exit();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                updateActive(rt);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                hidden_ = true;
                updateActive(rt);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: // a focused window is on screen
                minimized_ = false;
                updateActive(rt);
                break;
            case SDL_WINDOWEVENT_SHOWN:
                hidden_ = false;
                updateActive(rt);
                break;
            case SDL_WINDOWEVENT_ENTER: pointerInside_ = true; break;
            case SDL_WINDOWEVENT_LEAVE:
                pointerInside_ = false;
                // Matches the arrow set on the next line, so that updateCursor sees a change if
                // the pointer comes back over something clickable.
                hand_ = false;
                SDL_SetCursor(d_->arrow);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Only a size taken while windowed is remembered. SDL's own flags are checked
                // along with fullscreen_, so a full-screen or minimised size does not replace the
                // one to return to.
                if (!fullscreen_ && !(SDL_GetWindowFlags(d_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))) {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(d_->window, &w, &h);
                    if (w > 0 && h > 0 && (w != windowedW_ || h != windowedH_)) {
                        windowedW_ = w;
                        windowedH_ = h;
                        windowChanged();
                    }
                }
                // A new size also makes the picture on screen stale, so it goes on to the expose
                // handling.
                [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
                // One flag for each way of presenting: the texture still holds the frame and just
                // needs showing again, while the window surface has to be filled whole. Both take
                // effect at the next draw.
                d_->needPresent = true;
                d_->surfaceFresh = true;
                break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Kept apart from minimized_ and hidden_, so coming back to the foreground does not
            // wake a window that is still out of sight for another reason.
            appAway_ = true;
            updateActive(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            appAway_ = false;
            updateActive(rt);
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            // F11 stops here even when the full-screen key is turned off, and repeats are ignored
            // so that holding it does not flip back and forth.
            if (k == SDLK_F11) {
                if (!e.key.repeat && fullscreenKey_) setFullscreen(!fullscreen_);
                break;
            }
            int code = keyCode(k);
            // Holding an arrow walks on; other keys act once per press.
            if (code && (!e.key.repeat || isArrow(code))) rt.keyDown(code);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (int code = buttonCode(e.cbutton.button)) rt.keyDown(code);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                auto axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? StickArrows::Axis::X : StickArrows::Axis::Y;
                // The first motion of a pad creates its entry. An arrow comes back only when the
                // lean changes: x = 20000 sends RIGHT, 18000 sends nothing, and 9000 lets go
                // without a key.
                if (int code = d_->sticks[e.caxis.which].move(axis, e.caxis.value, rt.now())) rt.keyDown(code);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, unlike in the removal event, where it is the instance
            // id. The map key is therefore looked up from the opened pad.
            if (SDL_IsGameController(e.cdevice.which))
                if (auto* c = SDL_GameControllerOpen(e.cdevice.which))
                    d_->controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = d_->controllers.find(e.cdevice.which);
            if (it != d_->controllers.end()) {
                SDL_GameControllerClose(it->second);
                d_->controllers.erase(it);
                // A pad unplugged with its stick pushed over sends no return to the middle; a
                // leftover entry would go on repeating its arrow.
                d_->sticks.erase(e.cdevice.which);
            }
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Motion and button events keep which at the same place, so reading it through
            // e.motion serves all three types.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers come on their own
            double sx, sy;
            if (e.type == SDL_MOUSEMOTION) {
                d_->toStage(e.motion.x, e.motion.y, sx, sy);
                pointerInside_ = true;
                pointer(rt, Press::Move, sx, sy);
            } else {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                d_->toStage(e.button.x, e.button.y, sx, sy);
                pointerInside_ = true;
                pointer(rt, e.type == SDL_MOUSEBUTTONDOWN ? Press::Down : Press::Up, sx, sy);
            }
            updateCursor(rt);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One hand at a time: the first finger down drives the pointer.
            long long id = (long long)e.tfinger.fingerId;
            // While one finger is down, others are ignored: if finger 7 presses and then finger 8,
            // both the moves and the lift of 8 are dropped until 7 has lifted.
            if (e.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = id;
            if (id != touchFinger_) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(d_->window, &ww, &wh);
            double sx, sy;
            // SDL gives finger positions as fractions of the window, while toStage expects window
            // units: 0.5 across an 800 wide window is 400.
            d_->toStage(double(e.tfinger.x) * ww, double(e.tfinger.y) * wh, sx, sy);
            if (e.type == SDL_FINGERDOWN) pointer(rt, Press::Down, sx, sy);
            else if (e.type == SDL_FINGERMOTION) pointer(rt, Press::Move, sx, sy);
            else {
                pointer(rt, Press::Up, sx, sy);
                touchFinger_ = -1;
            }
            break;
        }
        default: break;
        }
        // Once exit is requested, the events still queued are left unread.
        if (rt.exitRequested()) break;
    }
    // A stick held over: its arrow again, as a held key repeats.
    for (auto& [id, stick] : d_->sticks)
        if (int code = stick.tick(rt.now())) rt.keyDown(code);
}

void Window::draw(Runtime& rt, Renderer& r) {
    // The order counts: the renderer needs the size before it draws, and the scale is kept so that
    // toStage maps the pointer through the frame on screen.
    int w = pixelWidth(), h = pixelHeight();
    if (w <= 0 || h <= 0) return; // minimised
    r.setOutputSize(w, h);
    d_->scale = r.stageScale();
    r.render(rt.stage());
    present(r);
    updateCursor(rt);
}

// Copies the renderer's frame to the window. The damage list is used only when the target already
// holds the previous frame; a fresh target gets every pixel.
void Window::present(const Renderer& r) {
    Impl& d = *d_;
    const int w = r.width(), h = r.height();
    if (d.path == PresentPath::Surface) {
        SDL_Surface* s = SDL_GetWindowSurface(d.window); // made anew after a resize
        if (!s || s->w != w || s->h != h) {
            d.surfaceFresh = true;
            return; // the size changes under us: the next frame has it
        }
        d.rects.clear();
        if (d.surfaceFresh) d.rects.push_back({0, 0, w, h});
        else
            for (const PixelRect& p : r.damage()) d.rects.push_back({p.x, p.y, p.w, p.h});
        // Nothing was repainted and the surface is intact, so the window keeps what it shows.
        if (d.rects.empty()) return;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        // Both formats are 32 bits with red, green and blue in the same places and differ only in
        // the top byte, so rows can be copied as they are.
        const bool same = s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888;
        for (const SDL_Rect& rc : d.rects) {
            // The source counts in pixels and the surface in bytes, with a pitch that may include
            // padding. In a frame 1024 wide, a rectangle at (10, 2) starts at source pixel 2 *
            // 1024 + 10 = 2058.
            const uint32_t* src = r.pixels() + size_t(rc.y) * size_t(w) + size_t(rc.x);
            auto* dst = static_cast<uint8_t*>(s->pixels) + size_t(rc.y) * size_t(s->pitch) + size_t(rc.x) * s->format->BytesPerPixel;
            if (same) {
                for (int y = 0; y < rc.h; ++y)
                    std::memcpy(dst + size_t(y) * size_t(s->pitch), src + size_t(y) * size_t(w), size_t(rc.w) * 4);
            } else {
                SDL_ConvertPixels(rc.w, rc.h, SDL_PIXELFORMAT_ARGB8888, src, w * 4, s->format->format, dst, s->pitch);
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        SDL_UpdateWindowSurfaceRects(d.window, d.rects.data(), int(d.rects.size()));
        d.surfaceFresh = false;
        d.needPresent = false;
        return;
    }
    // A texture cannot be resized, so a new size means a new one. If creating it fails, the null
    // pointer brings the next draw back here to try again.
    if (!d.texture || d.texW != w || d.texH != h) {
        if (d.texture) SDL_DestroyTexture(d.texture);
        d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        d.texW = w;
        d.texH = h;
        d.textureFresh = true;
    }
    if (!d.texture) return;
    // Only what the compositor repainted travels to the texture.
    if (d.textureFresh) {
        SDL_UpdateTexture(d.texture, nullptr, r.pixels(), w * 4);
        d.textureFresh = false;
        d.needPresent = true;
    } else {
        for (const PixelRect& p : r.damage()) {
            SDL_Rect rc{p.x, p.y, p.w, p.h};
            // The pitch is that of the whole frame, not of the rectangle, because the rows of a
            // rectangle lie a full frame width apart.
            SDL_UpdateTexture(d.texture, &rc, r.pixels() + size_t(p.y) * size_t(w) + size_t(p.x), w * 4);
            d.needPresent = true;
        }
    }
    // With no damage and no expose nothing is presented, and the last frame stays on screen.
    if (d.needPresent) {
        SDL_RenderClear(d.renderer);
        SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
        SDL_RenderPresent(d.renderer);
        d.needPresent = false;
    }
}

// With no event to fill in, SDL leaves the one that ended the wait in the queue for the pump. At
// least 1 ms is asked for, as a timeout of 0 would return at once.
void Window::wait(int ms) { SDL_WaitEventTimeout(nullptr, std::max(1, ms)); }

// Returns the shown frame as ARGB, with its size in w and h. The result is empty when the window
// has no size or reading fails, and all zeros when no texture has been made yet.
std::vector<uint32_t> Window::readPixels(int& w, int& h) const {
    w = pixelWidth();
    h = pixelHeight();
    std::vector<uint32_t> px(size_t(std::max(0, w)) * size_t(std::max(0, h)));
    if (px.empty()) return px;
    if (d_->path == PresentPath::Surface) {
        SDL_Surface* s = SDL_GetWindowSurface(d_->window);
        if (!s || s->w != w || s->h != h ||
            SDL_ConvertPixels(w, h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
            px.clear();
        return px;
    }
    if (!d_->texture) return px;
    // The back buffer is undefined after a present: draw the frame again.
    SDL_RenderClear(d_->renderer);
    SDL_RenderCopy(d_->renderer, d_->texture, nullptr, nullptr);
    if (SDL_RenderReadPixels(d_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
    // The redraw went to the back buffer without being presented, so the next draw has to present
    // even if nothing changed.
    d_->needPresent = true;
    return px;
}

// ---- injected events ----

void Window::injectKey(const std::string& keyName, bool repeat) {
    // Takes a key name that SDL knows, or "#" and a scancode number: "#40" means scancode 40. A
    // name SDL cannot resolve ends as a code that keyCode turns into 0, and the pump ignores it.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = d_->windowId();
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    if (keyName.size() > 1 && keyName[0] == '#') { // by scancode: two keys may share a name
        e.key.keysym.scancode = SDL_Scancode(std::atoi(keyName.c_str() + 1));
        e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(e.key.keysym.scancode);
    } else {
        e.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    }
    if (e.key.keysym.sym == SDLK_UNKNOWN) { // a key this keyboard map lacks
        e.key.keysym.scancode = SDL_GetScancodeFromName(keyName.c_str());
        e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(e.key.keysym.scancode);
    }
    SDL_PushEvent(&e);
}

void Window::injectButton(const std::string& buttonName) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.state = SDL_PRESSED;
    // An unknown name gives SDL's invalid value -1, stored as 255, for which buttonCode returns 0.
    e.cbutton.button = Uint8(SDL_GameControllerGetButtonFromString(buttonName.c_str()));
    SDL_PushEvent(&e);
}

void Window::injectAxis(const std::string& axisName, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(SDL_GameControllerGetAxisFromString(axisName.c_str()));
    // Held to the range of a 16-bit axis, so 40000 becomes 32767 rather than wrapping to a
    // negative value. A stick pushed this way goes on repeating until a value near 0 is injected.
    e.caxis.value = Sint16(std::clamp(value, -32768, 32767));
    SDL_PushEvent(&e);
}

// Takes window units, as a real mouse event does. The zeroed which is not SDL's touch id, so the
// pump does not filter the event out.
void Window::injectPointer(Press p, int x, int y) {
    SDL_Event e{};
    if (p == Press::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = d_->windowId();
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = p == Press::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = d_->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = p == Press::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Here nx and ny are fractions of the window from 0 to 1, as SDL reports touches. A move or lift
// is heeded only for the finger whose press came first.
void Window::injectFinger(Press p, float nx, float ny, int finger) {
    SDL_Event e{};
    e.type = p == Press::Down ? SDL_FINGERDOWN : p == Press::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.fingerId = finger;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = d_->windowId();
    SDL_PushEvent(&e);
}

// Only queues the notice; the real window does not change. The pump reacts as if the system had
// reported it.
static void pushWindowEvent(Uint32 id, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = Uint8(what);
    SDL_PushEvent(&e);
}

void Window::injectFocus(bool gained) {
    // The pump has no case for lost focus, so that event leaves the app playing; gained focus
    // clears the minimised state.
    pushWindowEvent(d_->windowId(), gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void Window::injectMinimized(bool minimized) {
    pushWindowEvent(d_->windowId(), minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

void Window::injectHidden(bool hidden) {
    pushWindowEvent(d_->windowId(), hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN);
}

void Window::injectClose() { pushWindowEvent(d_->windowId(), SDL_WINDOWEVENT_CLOSE); }

// ---- the loop ----

std::string runWindow(Runtime& runtime, Renderer& renderer, const WindowOptions& options,
                      std::function<void()> onClose) {
    // Returns the reason when no window opens, and an empty text once the loop has ended.
    std::string error;
    auto win = Window::open(options, error);
    if (!win) return error;

    // The window's platform, unless the app installed one: it takes over
    // what was asked before (keep awake, orientation).
    if (auto* wp = dynamic_cast<WindowPlatform*>(&runtime.platform())) {
        wp->apply();
    } else {
        auto p = std::make_shared<WindowPlatform>();
        // Must come before setPlatform, after which runtime.platform() is already the new one and
        // the old settings could not be read from it.
        p->adopt(runtime.platform());
        runtime.setPlatform(p);
        p->apply();
    }
    // Looked up again because the branch above may have just installed the platform.
    if (auto* wp = dynamic_cast<WindowPlatform*>(&runtime.platform())) {
        wp->allowScreensaver(options.allowScreensaver);
    }

    // Starts out true so that a first frame is drawn even before any tick has run.
    bool dirty = true, firstShown = false;
    auto before = runtime.afterTick;
    // The earlier hook still runs first. This one refers to local variables, so it has to be taken
    // off before the function returns, which the Restore object sees to.
    runtime.afterTick = [&] {
        if (before) before();
        dirty = true;
    };
    struct Restore { // even when a handler throws
        Runtime& rt;
        std::function<void()>& saved;
        ~Restore() { rt.afterTick = saved; }
    } restore{runtime, before};

    // Real time drives the clock. After a long stall (a suspended device,
    // a debugger) the clock catches up at most this much at once rather
    // than running every missed tick in a burst.
    constexpr Us MAX_CATCH_UP = 250000;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Us base = runtime.now();
    while (!runtime.exitRequested()) {
        win->pump(runtime, onClose);
        if (options.eachFrame) options.eachFrame();
        // A closed window or the app's eachFrame may have asked to exit; no more ticks are run
        // then.
        if (runtime.exitRequested()) break;
        Us real = Us((SDL_GetPerformanceCounter() - start) * 1000000ull / freq);
        Us target = base + real;
        if (target - runtime.now() > MAX_CATCH_UP) {
            // Moves the base back by the surplus, so the lost time is dropped for good rather than
            // made up later. If the clock is 2000000 behind, base drops by 1750000 and the target
            // ends up exactly 250000 ahead.
            base -= target - runtime.now() - MAX_CATCH_UP;
            target = base + real;
        }
        runtime.advanceTo(target);
        if (runtime.exitRequested()) break;
        // However many ticks advanceTo ran, they lead to one draw, of the latest state.
        if (dirty) {
            win->draw(runtime, renderer);
            dirty = false;
            if (!firstShown && options.onFirstFrame) options.onFirstFrame();
            firstShown = true;
        }
        Us next = Runtime::tickTime(runtime.ticks() + 1);
        auto appNow = [&] { return base + Us((SDL_GetPerformanceCounter() - start) * 1000000ull / freq); };
        // Idle time draws pictures ahead for the screens to come, leaving
        // a margin before the next tick.
        if (renderer.preparing() && next - appNow() > IDLE_WORK_MARGIN)
            renderer.prepareUntil(std::chrono::steady_clock::now() +
                                  std::chrono::microseconds(next - appNow() - IDLE_WORK_MARGIN));
        // A frame held back for its pictures is shown as soon as they are drawn.
        if (renderer.held() && !renderer.drawingAhead()) {
            win->draw(runtime, renderer);
            continue;
        }
        // Rounds up to whole milliseconds so as not to wake just before the tick: 1500
        // microseconds left gives 2 ms. A tick already due gives 0, which wait raises to 1. Input
        // ends the wait early.
        win->wait(int(std::max<Us>(0, next - appNow() + 999) / 1000));
    }
    return "";
}

} // namespace rt::sdl
