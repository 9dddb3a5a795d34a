// The window backend under a real X server (Xvfb when there is no display).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "../DrawFixture.hpp"
#include "../Fixture.hpp"
#include "support/XServer.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"
#include "runtime/sdl/Window.hpp"
#include "runtime/sdl/WindowPlatform.hpp"

using namespace rt;
using rt::sdl::Window;

namespace {

// The server is a function-local static, so it is built on the first call and shared by the suite
// hooks and the tests. An empty why() is what the tests take as a usable display; otherwise its
// text becomes the skip message.
support::XServer& xserver() {
    static support::XServer x;
    return x;
}

// Tests call openWindow() first and return at once if it gives false, then inject input and call
// pump() before looking at the result. The server is started once for the suite, while the runtime
// and window are new for each test. As win is declared after rt, it is destroyed before it.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xserver().start("1280x1024x24"); }
    static void TearDownTestSuite() { xserver().stop(); }

    Runtime rt;
    std::unique_ptr<Window> win;

    // False (and the test skipped) when there is no display to open it on.
    bool openWindow(int w = 1024, int h = 768, sdl::PresentPath path = sdl::PresentPath::Auto) {
        if (!xserver().why().empty()) {
            skip(xserver().why());
            return false;
        }
        std::string err;
        sdl::WindowOptions o;
        o.w = w;
        o.h = h;
        o.present = path;
        // Closes the window of an earlier call before opening the next. The assignment alone would
        // destroy the old one only after the new one had been opened.
        win.reset();
        win = Window::open(o, err);
        if (!win) {
            skip("no window under this display: " + err);
            return false;
        }
        // What the display says about a new window (shown, focused) comes
        // first; the test's own events follow.
        for (int i = 0; i < 5; ++i) {
            win->wait(20);
            win->pump(rt, nullptr);
        }
        return true;
    }
    // GTEST_SKIP contains a return, so it needs a void function and cannot stand in openWindow(),
    // which returns bool. It leaves only this helper, which is why callers must still return
    // themselves.
    static void skip(const std::string& why) { GTEST_SKIP() << why; }
    void pump() { win->pump(rt, nullptr); }
};

// By either present path, the window shows what a headless frame shows,
// after the first frame and after a change that sends only its rectangles.
TEST_F(WindowTest, TheWindowShowsTheSamePixelsAsAHeadlessFrame) {
    // The scene mixes a gradient, a filtered clip, a mirrored picture, centred text and a stroked
    // line, so a present path that mishandles one kind of drawing shows up in the comparison.
    Stage& st = rt.stage();
    st.addChild(dfx::pic(dfx::svg("bg", 1024, 768,
                                  "<defs><linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='#9fd8f0'/>"
                                  "<stop offset='1' stop-color='#fff1c8'/></linearGradient></defs>"
                                  "<rect width='1024' height='768' fill='url(#g)'/>")));
    auto ball = std::make_shared<MovieClip>();
    ball->addChild(dfx::pic(dfx::svg("ball", 160, 160, "<circle cx='80' cy='80' r='76' fill='#e04a3a' stroke='#902010' stroke-width='4'/>")));
    ball->x = 200;
    ball->y = 200;
    ball->setFilters({{0x00FF00, 1, 16, 16, 8, 8, false, false}});
    st.addChild(ball);
    auto mirrored = dfx::pic(dfx::svg("fish", 200, 100, "<ellipse cx='80' cy='50' rx='78' ry='40' fill='#f0a020'/><path d='M150 50 L198 10 L198 90 Z' fill='#d08010'/>"), 800, 400);
    // A negative scale makes the picture extend to the left of its x instead of to the right.
    mirrored->scaleX = -1;
    st.addChild(mirrored);
    auto tf = std::make_shared<TextField>(TextDef{"Andika", 48, 0x203040, TextDef::Align::Center, true, 300, 70, "12 + 3"});
    // 362 is (1024 - 300) / 2, which centres the 300-wide field on the stage.
    tf->x = 362;
    tf->y = 600;
    st.addChild(tf);
    auto line = std::make_shared<Shape>();
    line->lineStyle(6, 0x3050C0);
    line->moveTo(100, 500);
    line->lineTo(900, 560);
    st.addChild(line);

    // Reads the window back and renders the same stage in a fresh renderer of the size the window
    // really has. The fresh renderer has no earlier frame to reuse, so anything stale left in the
    // window by a partial update counts as a difference. The last check samples the ball's centre:
    // with x at 200 that is stage point (280, 280), and after the move to 520 it is (600, 280).
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        int w = 0, h = 0;
        auto px = win->readPixels(w, h);
        // An ASSERT here leaves only the lambda, so the test goes on with its next step after a
        // failure.
        ASSERT_EQ(size_t(w) * size_t(h), px.size());
        ASSERT_GT(w, 0);
        Renderer headless(w, h);
        headless.render(st);
        long off = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto a = dfx::rgb(px[size_t(y) * size_t(w) + size_t(x)]), b = dfx::rgb(headless.pixel(x, y));
                // The difference of a pixel is that of its worst colour channel, so an error in
                // one channel is not averaged away.
                int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                if (d > 2) ++off;
            }
        // Two limits work together: no pixel may be off by more than 8 levels, and at most one in
        // a thousand by more than 2. For 1024 x 768 that allows 786 pixels.
        EXPECT_LE(worst, 8);
        EXPECT_LE(off, long(w) * h / 1000) << "pixels off by more than 2 levels";
        // And the scene is really there (not two blank frames agreeing).
        EXPECT_TRUE(dfx::near(headless.pixel(int(w * (ball->x + 80) / 1024), int(h * 280 / 768)), 0xE04A3A, 4));
    };
    for (auto path : {sdl::PresentPath::Surface, sdl::PresentPath::Texture}) {
        SCOPED_TRACE(path == sdl::PresentPath::Surface ? "window surface" : "texture");
        // The previous pass left the ball at 520, so it goes back for the first frame of this
        // path.
        ball->x = 200;
        if (!openWindow(1024, 768, path)) return;
        if (win->presentPath() != path) continue; // this system has no window surface
        // One renderer serves both draws of a pass. The second draw can send only what changed
        // because this renderer has already drawn the first frame.
        Renderer shown;
        win->draw(rt, shown);
        compare("first frame");
        // The move changes two areas: the place the ball leaves and the one it enters. If only the
        // new one were sent, the old ball would stay in the window and fail the comparison.
        ball->x = 520;
        tf->setText("7 + 8");
        win->draw(rt, shown);
        compare("after a change");
    }
}

TEST_F(WindowTest, KeyboardRemoteAndGamepadKeysReachTheRuntime) {
    if (!openWindow()) return;
    struct Log : Owner {
        std::vector<int> codes;
    } log;
    rt.app().addListener(ev::KEY_DOWN, &log, HandlerKey::tag(&log, "k"), [&](Event* e) { log.codes.push_back(e->keyCode); });
    struct Case {
        bool button;
        const char* name;
        int code;
    } cases[] = {
        {false, "Left", 37},           {false, "Up", 38},          {false, "Right", 39},
        {false, "Down", 40},           {false, "Return", 13},      {false, "Keypad Enter", 13},
        {false, "Escape", key::BACK},  {false, "AC Back", key::BACK}, {false, "#118", key::MENU}, // Menu
        {false, "#101", key::MENU}, // Application (the PC menu key) {true, "dpleft", 37},   {true, "dpup", 38},
        {true, "dpright", 39},         {true, "dpdown", 40},       {true, "a", 13},
        {true, "b", key::BACK},        {true, "start", key::MENU},
        // A keyboard's letters, space and backspace, for a name typed.
        {false, "A", key::A},          {false, "Z", key::Z},       {false, "Space", key::SPACE},
        {false, "Backspace", key::BACKSPACE},
    };
    for (const auto& c : cases) {
        log.codes.clear();
        if (c.button) win->injectButton(c.name);
        else win->injectKey(c.name);
        pump();
        EXPECT_EQ(log.codes, std::vector<int>{c.code}) << c.name;
    }
    log.codes.clear();
    win->injectKey("Left", true); // held arrows walk on
    win->injectKey("Return", true); // a held Enter does not press again
    win->injectKey("Tab"); // not one the game reads
    pump();
    EXPECT_EQ(log.codes, std::vector<int>{37});
    log.codes.clear();
    bool was = win->fullscreen();
    win->injectKey("F11");
    pump();
    EXPECT_NE(win->fullscreen(), was);
    EXPECT_TRUE(log.codes.empty());
    win->injectKey("F11");
    pump();
    EXPECT_EQ(win->fullscreen(), was);
}

// The left stick walks as the D-pad does: once past the dead zone, again
// while held (the first wait longer), nothing from a stick at rest a little
// off centre; the way it leans most wins.
TEST_F(WindowTest, TheLeftStickSendsTheArrowsAsTheDPadDoes) {
    if (!openWindow()) return;
    struct Log : Owner {
        std::vector<int> codes;
    } log;
    rt.app().addListener(ev::KEY_DOWN, &log, HandlerKey::tag(&log, "k"), [&](Event* e) { log.codes.push_back(e->keyCode); });
    auto step = [&](std::vector<std::pair<const char*, int>> axes, Us wait) {
        log.codes.clear();
        rt.advanceBy(wait);
        for (auto [axis, v] : axes) win->injectAxis(axis, v);
        pump();
        return log.codes;
    };
    using V = std::vector<int>;
    EXPECT_EQ(step({{"leftx", 9000}, {"lefty", -6000}}, 0), V{}) << "drift at rest";
    EXPECT_EQ(step({{"leftx", 30000}}, 0), V{key::RIGHT});
    EXPECT_EQ(step({}, 300000), V{}) << "not yet: the first wait is longer";
    EXPECT_EQ(step({}, 200000), V{key::RIGHT});
    EXPECT_EQ(step({}, 100000), V{});
    EXPECT_EQ(step({}, 100000), V{key::RIGHT});
    EXPECT_EQ(step({{"leftx", 12000}}, 0), V{}) << "eased back a little: still held, no new press";
    EXPECT_EQ(step({{"leftx", 2000}}, 0), V{});
    EXPECT_EQ(step({}, 1000000), V{}) << "at rest nothing repeats";
    EXPECT_EQ(step({{"lefty", -20000}, {"leftx", 25000}}, 0), (V{key::UP, key::RIGHT}));
    EXPECT_EQ(step({{"lefty", 32767}, {"leftx", 0}}, 0), (V{key::DOWN})) << "pushed further the other way";
    EXPECT_EQ(step({{"rightx", 32767}, {"lefty", 0}}, 0), V{}) << "the right stick moves nothing";
}

TEST_F(WindowTest, PointerAndTouchArePlacedInStageUnits) {
    if (!openWindow(800, 600)) return; // the stage fills whatever size the window has
    Stage& st = rt.stage();
    // The button covers stage x 462 to 562 and y 334 to 434, so its centre is the stage's centre,
    // (512, 384).
    fx::button(rt.library(), "btn", 100, 100);
    auto b = rt.library().create("btn");
    b->x = 462;
    b->y = 334;
    b->buttonMode = true;
    st.addChild(b);
    fx::Probe clicks;
    b->addListener(ev::CLICK, &clicks, HandlerKey::tag(&clicks, "c"), [&](Event* e) { clicks.onEvent(e); });
    // The window is 800 wide for a stage of 1024, a factor of 1.28 on both axes: 400 becomes 512
    // and 300 becomes 384.
    win->injectPointer(Window::Press::Move, 400, 300);
    pump();
    EXPECT_DOUBLE_EQ(st.pointer().x, 512);
    EXPECT_DOUBLE_EQ(st.pointer().y, 384);
    EXPECT_TRUE(win->handCursor()); // over an object that asks for it
    win->injectPointer(Window::Press::Down, 400, 300);
    // The release is one pixel away from the press, at about (513.3, 385.3) on the stage. That is
    // still on the button, so it counts as a click.
    win->injectPointer(Window::Press::Up, 401, 301);
    pump();
    EXPECT_EQ(clicks.calls, 1);
    // This is stage point (128, 128), off the button, so the hand cursor must go away again.
    win->injectPointer(Window::Press::Move, 100, 100);
    pump();
    EXPECT_FALSE(win->handCursor());
    // A finger: normalized to the window; a second finger is ignored.
    win->injectFinger(Window::Press::Down, 0.5f, 0.5f, 1);
    // If the second finger were followed, the pointer would jump to about (102, 77), and the
    // checks below would find it away from the centre.
    win->injectFinger(Window::Press::Down, 0.1f, 0.1f, 2);
    win->injectFinger(Window::Press::Up, 0.5f, 0.5f, 1);
    pump();
    EXPECT_EQ(clicks.calls, 2);
    EXPECT_NEAR(st.pointer().x, 512, 0.01);
    EXPECT_NEAR(st.pointer().y, 384, 0.01);
    // A finger that never went down moves. Had it been followed, the pointer would be at (256,
    // 576).
    win->injectFinger(Window::Press::Move, 0.25f, 0.75f, 7);
    pump();
    EXPECT_NEAR(st.pointer().x, 512, 0.01); // no finger down: nothing moves
}

TEST_F(WindowTest, AFittedStageTakesTapsThroughTheSameTransformAndNoneInTheBands) {
    if (!openWindow(1280, 720)) return;
    Stage& st = rt.stage();
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#9fd8f0")));
    fx::button(rt.library(), "btn", 100, 100);
    auto b = rt.library().create("btn");
    b->x = 462;
    b->y = 334;
    st.addChild(b);
    // A control reaching into where the left band would be.
    auto edge = rt.library().create("btn");
    // The button is 100 wide and doubled, so it hangs over the stage's left edge by 150 units and
    // keeps 50 on the stage.
    edge->x = -150;
    edge->y = 334;
    edge->scaleX = 2; // -150 to 50
    st.addChild(edge);
    fx::Probe clicks, edgeClicks;
    b->addListener(ev::CLICK, &clicks, HandlerKey::tag(&clicks, "c"), [&](Event* e) { clicks.onEvent(e); });
    edge->addListener(ev::CLICK, &edgeClicks, HandlerKey::tag(&edgeClicks, "c"), [&](Event* e) { edgeClicks.onEvent(e); });
    Renderer shown;
    shown.setStageScale(StageScale::Fit);
    // The fit is set on the renderer, and pump() is never given that renderer. This draw is what
    // brings the two together, so it must come before the taps; the transform read below is also
    // the one of this frame.
    win->draw(rt, shown);
    int w = win->pixelWidth(), h = win->pixelHeight();
    if (w * 3 == h * 4) GTEST_SKIP() << "the window came out 4:3 (" << w << " x " << h << "): no bands to test";
    const StageTransform& xf = shown.transform();
    // Requires bands at the sides. A window narrower than 4:3 would have them above and below, and
    // the points chosen below would make no sense.
    ASSERT_GT(xf.stageRect.x, 0) << w << " x " << h;
    // Window points for stage points (the window may have been given
    // another size than asked for).
    auto at = [&](double sx, double sy) { return std::pair{int(std::lround(sx * xf.sx + xf.tx)), int(std::lround(sy * xf.sy + xf.ty))}; };
    // At 1280 x 720 the scale is 720 / 768 = 0.9375, the stage is 960 wide and each band 160. The
    // stage's centre then lies at window point (640, 360).
    auto [cx, cy] = at(512, 384);
    win->injectPointer(Window::Press::Down, cx, cy);
    win->injectPointer(Window::Press::Up, cx, cy);
    pump();
    EXPECT_EQ(clicks.calls, 1);
    // Window points are whole pixels, and half a pixel is about 0.53 stage units at that scale,
    // hence the tolerance of 1.
    EXPECT_NEAR(st.pointer().x, 512, 1);
    EXPECT_NEAR(st.pointer().y, 384, 1);
    // In the band, over where the edge control reaches: nothing.
    int bx = xf.stageRect.x / 2;
    // At 1280 x 720 bx is 80, which is stage x -85.3. That lies within the edge control's -150 to
    // 50, so hit testing alone would give it a click.
    win->injectPointer(Window::Press::Down, bx, cy);
    win->injectPointer(Window::Press::Up, bx, cy);
    pump();
    // The pointer does follow into the band, with a negative stage x; only the tap is withheld.
    EXPECT_LT(st.pointer().x, 0);
    EXPECT_EQ(edgeClicks.calls, 0);
    EXPECT_EQ(clicks.calls, 1);
    // Its part on the stage still takes a tap; so does a finger.
    auto [ex, ey] = at(20, 384);
    win->injectPointer(Window::Press::Down, ex, ey);
    win->injectPointer(Window::Press::Up, ex, ey);
    // Fingers are given as fractions of the window, so the pixel positions are divided by its
    // size. Finger 3 taps the centre button and finger 4 the band; each is lifted before the next
    // goes down, so neither is ignored as a second finger.
    win->injectFinger(Window::Press::Down, float(cx) / w, float(cy) / h, 3);
    win->injectFinger(Window::Press::Up, float(cx) / w, float(cy) / h, 3);
    win->injectFinger(Window::Press::Down, float(bx) / w, float(cy) / h, 4);
    win->injectFinger(Window::Press::Up, float(bx) / w, float(cy) / h, 4);
    pump();
    // The edge control has one click, from the mouse at stage x 20. The centre button has two,
    // from the mouse and finger 3; the band tap added none.
    EXPECT_EQ(edgeClicks.calls, 1);
    EXPECT_EQ(clicks.calls, 2);
    // And the window shows what a headless frame of that size shows.
    int rw = 0, rh = 0;
    auto px = win->readPixels(rw, rh);
    ASSERT_EQ(size_t(rw) * size_t(rh), px.size());
    Renderer headless(rw, rh);
    headless.setStageScale(StageScale::Fit);
    headless.render(st);
    // The samples are one point in the left band, one near the top right corner and the window's
    // centre.
    for (auto [x, y] : {std::pair{2, rh / 2}, {rw - 3, 10}, {rw / 2, rh / 2}}) {
        auto a = dfx::rgb(px[size_t(y) * size_t(rw) + size_t(x)]), c = dfx::rgb(headless.pixel(x, y));
        EXPECT_LE(std::max({std::abs(a.r - c.r), std::abs(a.g - c.g), std::abs(a.b - c.b)}), 2) << x << "," << y;
    }
    // The band must have the backdrop's colour. Without this, two frames with equally black bands
    // would agree and pass.
    EXPECT_TRUE(dfx::near(headless.pixel(2, rh / 2), 0x9FD8F0, 3)) << dfx::hex(headless.pixel(2, rh / 2));
}

// A parent clicking another window takes only the focus: the game plays
// on. Minimised or hidden, it goes to the background, once, and comes
// back when shown again.
TEST_F(WindowTest, FocusLossPlaysOnWhileMinimisingOrHidingGoesToTheBackground) {
    if (!openWindow()) return;
    struct Log : Owner {
        std::string seen;
    } log;
    rt.app().addListener(ev::ACTIVATE, &log, HandlerKey::tag(&log, "a"), [&](Event*) { log.seen += "+"; });
    rt.app().addListener(ev::DEACTIVATE, &log, HandlerKey::tag(&log, "d"), [&](Event*) { log.seen += "-"; });
    struct Step {
        const char* what;
        std::function<void()> inject;
        const char* seen; // what the app was told, all along
    } steps[] = {
        {"focus lost", [&] { win->injectFocus(false); }, ""},
        {"focus back", [&] { win->injectFocus(true); }, ""},
        {"focus lost, then minimised", [&] { win->injectFocus(false); win->injectMinimized(true); }, "-"},
        {"restored", [&] { win->injectMinimized(false); }, "-+"},
        {"focus lost, restored", [&] { win->injectFocus(false); }, "-+"},
        {"minimised again", [&] { win->injectMinimized(true); }, "-+-"},
        {"clicked in the task bar: focus and restore", [&] { win->injectFocus(true); win->injectMinimized(false); }, "-+-+"},
        {"hidden", [&] { win->injectHidden(true); }, "-+-+-"},
        {"hidden and minimised", [&] { win->injectMinimized(true); }, "-+-+-"},
        {"restored but still hidden", [&] { win->injectMinimized(false); }, "-+-+-"},
        {"shown", [&] { win->injectHidden(false); }, "-+-+-+"},
    };
    for (const auto& st : steps) {
        st.inject();
        pump();
        EXPECT_EQ(log.seen, st.seen) << st.what;
    }
}

// Going fullscreen and resizing the window are told to the app (to be
// remembered), with the size the window has when not fullscreen.
TEST_F(WindowTest, FullscreenAndResizingAreToldWithTheWindowedSize) {
    if (!xserver().why().empty()) GTEST_SKIP() << xserver().why();
    std::vector<std::string> told;
    sdl::WindowOptions o;
    o.w = 800;
    o.h = 600;
    o.onWindowChange = [&](bool fs, int w, int h) {
        told.push_back((fs ? "full " : "window ") + std::to_string(w) + "x" + std::to_string(h));
    };
    std::string err;
    win = Window::open(o, err);
    if (!win) GTEST_SKIP() << err;
    for (int i = 0; i < 5; ++i) {
        win->wait(20);
        pump();
    }
    told.clear(); // what the display did with the new window
    win->setFullscreen(true);
    ASSERT_EQ(told, std::vector<std::string>{"full 800x600"});
    for (int i = 0; i < 5; ++i) {
        win->wait(20);
        pump();
    }
    win->setFullscreen(false);
    win->setFullscreen(false); // no change, nothing told
    for (int i = 0; i < 10; ++i) {
        win->wait(20);
        pump();
    }
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[1], "window 800x600");
    told.clear();
    win->resize(640, 480);
    for (int i = 0; i < 10 && told.empty(); ++i) {
        win->wait(20);
        pump();
    }
    EXPECT_EQ(told, std::vector<std::string>{"window 640x480"});
}

// The desktop finds the window's launcher by its class and shows its icon.
TEST_F(WindowTest, TheWindowCarriesTheClassOfItsDesktopEntryAndAnIcon) {
    if (!xserver().why().empty()) GTEST_SKIP() << xserver().why();
    if (system("command -v xprop >/dev/null && command -v xwininfo >/dev/null") != 0) GTEST_SKIP() << "no xprop";
    sdl::WindowOptions o;
    o.title = "numberpond-class-test";
    o.appClass = "org.numberpond.ClassTest";
    o.iconSize = 16;
    o.icon.assign(16 * 16, 0xFF2080C0u);
    std::string err;
    win = Window::open(o, err);
    if (!win) GTEST_SKIP() << err;
    for (int i = 0; i < 5; ++i) {
        win->wait(20);
        pump();
    }
    auto out = [](const std::string& cmd) {
        std::string text;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
            pclose(p);
        }
        return text;
    };
    std::string id = out("xwininfo -root -tree | grep '\"numberpond-class-test\"' | head -1 | awk '{print $1}'");
    while (!id.empty() && isspace((unsigned char)id.back())) id.pop_back();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(out("xprop -id " + id + " WM_CLASS").find("\"org.numberpond.ClassTest\""), std::string::npos);
    std::string icon = out("xprop -id " + id + " _NET_WM_ICON | head -c 200");
    EXPECT_NE(icon.find("Icon (16 x 16)"), std::string::npos) << icon;
}

// The screen stays awake while the game asks, unless the family lets the
// screen saver start; a touch screen can have no pointer drawn.
TEST_F(WindowTest, TheScreenSaverAndThePointerAreTheFamilysToChoose) {
    if (!openWindow()) return;
    EXPECT_TRUE(win->cursorShown());
    sdl::WindowPlatform p;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool saverMayStart;
    } steps[] = {
        {"the game keeps awake", [&] { p.setKeepAwake(true); }, false},
        {"the family allows the screen saver", [&] { p.allowScreensaver(true); }, true},
        {"asked again to keep awake", [&] { p.setKeepAwake(true); }, true},
        {"not allowed any more", [&] { p.allowScreensaver(false); }, false},
        {"the game lets go", [&] { p.setKeepAwake(false); }, true},
    };
    for (const auto& st : steps) {
        st.act();
        EXPECT_EQ(sdl::WindowPlatform::screensaverEnabled(), st.saverMayStart) << st.what;
    }
    sdl::WindowOptions o;
    o.hideCursor = true;
    std::string err;
    win.reset();
    win = Window::open(o, err);
    ASSERT_TRUE(win) << err;
    EXPECT_FALSE(win->cursorShown());
    win.reset();
}

TEST_F(WindowTest, CloseButtonTakesTheAppsExitPath) {
    if (!openWindow()) return;
    int closes = 0;
    win->injectClose();
    // With a close callback the window only calls it and requests no exit. With a null callback,
    // as below, it requests the exit from the runtime itself.
    win->pump(rt, [&] { ++closes; });
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(rt.exitRequested()); // the app decides
    win->injectClose();
    win->pump(rt, nullptr);
    EXPECT_TRUE(rt.exitRequested());
}

TEST_F(WindowTest, LoopRunsTheClockInRealTimeUntilTheAppExits) {
    // openWindow() is not used here because runWindow() opens a window of its own; only the
    // display is checked beforehand.
    if (!xserver().why().empty()) GTEST_SKIP() << xserver().why();
    // The request must be carried over to the platform that runWindow() installs, which is checked
    // after the loop.
    rt.setKeepAwake(true); // asked before the window exists
    rt.stage().addChild(dfx::pic(dfx::rect("r", 100, 100, "#ff0000")));
    int ticks = 0;
    // The hook ends the loop from inside the fourth tick. The count must then be exactly 4, so no
    // further tick may run after the exit request.
    rt.afterTick = [&] {
        if (++ticks == 4) rt.exit();
    };
    Renderer r;
    // Taken before the window opens, so opening time counts too. The lower bound is 4 * 1000 / 30
    // = 133 ms in whole numbers, less 5 for slack.
    auto t0 = std::chrono::steady_clock::now();
    std::string err = sdl::runWindow(rt, r, {}, nullptr);
    if (err.find("cannot open a window") == 0) GTEST_SKIP() << err;
    ASSERT_EQ(err, "");
    EXPECT_EQ(rt.ticks(), 4u);
    EXPECT_EQ(rt.platform().name(), "window");
    EXPECT_TRUE(rt.platform().keepAwake);
    // Four ticks of a 30-a-second clock cannot pass in less real time.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(4 * 1000 / 30 - 5));
    EXPECT_TRUE(rt.afterTick != nullptr); // the app's hook is given back
}

TEST(WindowNoDisplay, SaysSoAndNamesTheHeadlessOptions) {
    // The values are copied into strings because a pointer from getenv may no longer be valid once
    // the environment is changed. An empty optional means the variable was not set.
    std::optional<std::string> display, wayland, driver;
    if (const char* d = std::getenv("DISPLAY")) display = d;
    if (const char* d = std::getenv("WAYLAND_DISPLAY")) wayland = d;
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) driver = d;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming the driver keeps SDL from falling back to another one that could open without
    // DISPLAY.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string err;
    auto w = Window::open({}, err);
    // The environment is put back before the first ASSERT, which would return and leave later
    // tests without their display.
    if (display) setenv("DISPLAY", display->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(w, nullptr);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless --script FILE"), std::string::npos) << err;
}

// SDL's drivers that show nothing are refused, with the headless way named.
TEST(WindowNoDisplay, DriversThatShowNothingAreRefused) {
    std::optional<std::string> driver;
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) driver = d;
    // The checks in this loop are EXPECTs, so a failure still reaches the lines after it that
    // restore the driver.
    for (const char* unseen : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", unseen, 1);
        std::string err;
        auto w = Window::open({}, err);
        EXPECT_EQ(w, nullptr) << unseen;
        if (err.find("not available") != std::string::npos) continue; // this SDL lacks it: refused all the same
        EXPECT_NE(err.find(std::string("\"") + unseen + "\" is available, which shows nothing"), std::string::npos) << err;
        EXPECT_NE(err.find("--headless --script FILE"), std::string::npos) << err;
    }
    if (driver) setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowPlatform, LinksGoToTheOpenerAsOneArgumentNeverThroughAShell) {
    // "touch" as the opener: the file it makes is named by the whole link;
    // a shell would have touched "a" and run "c".
    std::string dir = ::testing::TempDir() + "np-links-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    std::string link = dir + "/a b;c";
    sdl::WindowPlatform p("touch");
    p.openLink(link);
    bool made = false;
    // The opener's file may appear only after openLink() has returned, so it is polled for up to
    // 100 times 20 ms, about two seconds.
    for (int i = 0; i < 100 && !made; ++i) {
        made = std::ifstream(link).good();
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(made);
    EXPECT_FALSE(std::ifstream(dir + "/a").good());
    // The platform also records the link, unchanged and exactly once.
    EXPECT_EQ(p.links, std::vector<std::string>{link});
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(link.c_str());
    rmdir(dir.c_str());
}

} // namespace
