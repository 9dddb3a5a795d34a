#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "DrawFixture.hpp"
#include "Fixture.hpp"
#include "runtime/Glow.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/PictureCache.hpp"
#include "runtime/Raster.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"
#include "runtime/headless/Frames.hpp"

using namespace rt;
using dfx::hex;
using dfx::near;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, BLACK = 0x000000;

class RenderTest : public ::testing::Test {
protected:
    Runtime rt;
    Stage& st = rt.stage();
    Renderer r;

    uint32_t at(int x, int y) const { return r.pixel(x, y); }
    void frame() { r.render(st); }
};

TEST_F(RenderTest, StretchedStageMapsCornersAndCentreToTheOutputs) {
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#808080")));
    struct Mark {
        double x, y;
        const char* fill;
        uint32_t rgb;
    } marks[] = {{0, 0, "#ff0000", RED},      {1008, 0, "#00ff00", GREEN}, {0, 752, "#0000ff", BLUE},
                 {1008, 752, "#ffff00", 0xFFFF00}, {504, 376, "#ff00ff", 0xFF00FF}};
    for (auto& m : marks) st.addChild(dfx::pic(dfx::rect(m.fill, 16, 16, m.fill), m.x, m.y));
    struct Size {
        int w, h;
    } sizes[] = {{1024, 768}, {1920, 1080}, {800, 600}, {1280, 400}, {333, 777}};
    for (auto s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        r.setOutputSize(s.w, s.h);
        frame();
        EXPECT_TRUE(near(at(0, 0), RED)) << hex(at(0, 0));
        EXPECT_TRUE(near(at(s.w - 1, 0), GREEN)) << hex(at(s.w - 1, 0));
        EXPECT_TRUE(near(at(0, s.h - 1), BLUE)) << hex(at(0, s.h - 1));
        EXPECT_TRUE(near(at(s.w - 1, s.h - 1), 0xFFFF00)) << hex(at(s.w - 1, s.h - 1));
        EXPECT_TRUE(near(at(s.w / 2, s.h / 2), 0xFF00FF)) << hex(at(s.w / 2, s.h / 2));
        // The marks are stretched with the stage, not drawn at their own size.
        double sx = s.w / 1024.0, sy = s.h / 768.0;
        int gx = int(24 * sx), gy = int(24 * sy);
        EXPECT_TRUE(near(at(gx, gy), 0x808080)) << hex(at(gx, gy));
        EXPECT_TRUE(near(at(int(8 * sx), int(8 * sy)), RED));
    }
}

// Width and height in output pixels of what is near the colour around (cx, cy).
static std::pair<int, int> extentOf(const Renderer& r, int cx, int cy, uint32_t colour) {
    int l = cx, rr = cx, t = cy, b = cy;
    while (l > 0 && near(r.pixel(l - 1, cy), colour, 40)) --l;
    while (rr < r.width() - 1 && near(r.pixel(rr + 1, cy), colour, 40)) ++rr;
    while (t > 0 && near(r.pixel(cx, t - 1), colour, 40)) --t;
    while (b < r.height() - 1 && near(r.pixel(cx, b + 1), colour, 40)) ++b;
    return {rr - l + 1, b - t + 1};
}

TEST_F(RenderTest, FittedStageKeepsBallsRoundAndFillsTheBandsFromTheMirroredBackdrop) {
    // A backdrop whose left and right edges differ, a ball, and two objects
    // hanging off the stage that must not show in the bands.
    st.addChild(dfx::pic(dfx::svg("bg", 1024, 768,
                                  "<defs><linearGradient id='g'><stop offset='0' stop-color='#e08040'/>"
                                  "<stop offset='1' stop-color='#4080e0'/></linearGradient></defs>"
                                  "<rect width='1024' height='768' fill='url(#g)'/>")));
    st.addChild(dfx::pic(dfx::svg("ball", 160, 160, "<circle cx='80' cy='80' r='80' fill='#ff0000'/>"), 432, 304));
    st.addChild(dfx::pic(dfx::rect("offLeft", 150, 100, "#00ff00"), -200, 300));
    st.addChild(dfx::pic(dfx::rect("offRight", 150, 100, "#00ff00"), 1050, 300));

    r.setOutputSize(1920, 1080);
    frame(); // stretched: the ball is an oval as wide as the screen is wide
    auto [sw, sh] = extentOf(r, 960, 540, RED);
    EXPECT_NEAR(double(sw) / sh, (1920 / 1024.0) / (1080 / 768.0), 0.02) << sw << " x " << sh;

    r.setStageScale(StageScale::Fit);
    EXPECT_EQ(r.stageScale(), StageScale::Fit);
    EXPECT_EQ(r.transform().stageRect, (PixelRect{240, 0, 1440, 1080}));
    frame();
    auto [w, h] = extentOf(r, 960, 540, RED);
    EXPECT_NEAR(w, h, 1) << w << " x " << h;
    EXPECT_NEAR(w, 160 * 1.40625, 2);
    for (int y : {10, 540, 1070}) {
        SCOPED_TRACE(y);
        // Each band is the backdrop mirrored about the stage's edge next to it.
        for (int d : {0, 50, 239}) {
            EXPECT_EQ(r.pixel(239 - d, y), r.pixel(240 + d, y)) << d;
            EXPECT_EQ(r.pixel(1680 + d, y), r.pixel(1679 - d, y)) << d;
        }
        EXPECT_TRUE(near(r.pixel(239, y), 0xE08040, 8)) << hex(r.pixel(239, y));
        EXPECT_TRUE(near(r.pixel(1680, y), 0x4080E0, 8)) << hex(r.pixel(1680, y));
    }
    // The stage's own pixels are those of a 1440 x 1080 output, shifted.
    Renderer alone(1440, 1080);
    alone.render(st);
    for (auto [x, y] : {std::pair{0, 0}, {720, 540}, {1439, 1079}, {300, 400}})
        EXPECT_EQ(r.pixel(240 + x, y), alone.pixel(x, y)) << x << "," << y;

    // A veil over the whole stage (behind a dialog) dims the bands too.
    uint32_t before = r.pixel(100, 540);
    auto veil = dfx::pic(dfx::svg("veil", 1024, 768, "<rect width='1024' height='768' fill='#000' fill-opacity='0.5'/>"));
    st.addChild(veil);
    frame();
    EXPECT_EQ(r.pixel(100, 540), r.pixel(379, 540));
    EXPECT_LT(dfx::rgb(r.pixel(100, 540)).r, dfx::rgb(before).r - 60) << hex(r.pixel(100, 540));
    st.removeChild(veil.get());

    // Without a backdrop covering the stage, the bands show the background.
    st.removeChildAt(0);
    r.setBackground(0xFFF4D8);
    frame();
    EXPECT_TRUE(near(r.pixel(100, 540), 0xFFF4D8)) << hex(r.pixel(100, 540));
    EXPECT_TRUE(near(r.pixel(1800, 500), 0xFFF4D8)) << hex(r.pixel(1800, 500));

    // A screen taller than the stage: the bands are above and below.
    st.addChildAt(dfx::pic(dfx::svg("bg2", 1024, 768,
                                    "<defs><linearGradient id='v' x2='0' y2='1'><stop offset='0' stop-color='#e08040'/>"
                                    "<stop offset='1' stop-color='#4080e0'/></linearGradient></defs>"
                                    "<rect width='1024' height='768' fill='url(#v)'/>")), 0);
    r.setOutputSize(1024, 1024);
    frame();
    EXPECT_EQ(r.transform().stageRect, (PixelRect{0, 128, 1024, 768}));
    for (int d : {0, 60, 127}) {
        EXPECT_EQ(r.pixel(100, 127 - d), r.pixel(100, 128 + d)) << d;
        EXPECT_EQ(r.pixel(900, 896 + d), r.pixel(900, 895 - d)) << d;
    }
    // And back to stretching: the whole output is the stage again.
    r.setStageScale(StageScale::Stretch);
    frame();
    EXPECT_EQ(r.transform().stageRect, (PixelRect{0, 0, 1024, 1024}));
    EXPECT_TRUE(near(r.pixel(512, 2), 0xE08040, 8)) << hex(r.pixel(512, 2));
}

// A backdrop drawn on past the stage's sides: a fitted stage's bands show
// that scene, not a mirror of the stage, joined to it without a step; a
// screen wider still shows the scene mirrored about its own outer edge; the
// scene is drawn ahead with the backdrop. Stretched, nothing of it shows.
TEST_F(RenderTest, AWideBackdropFillsTheBandsWithTheSceneBesideTheStage) {
    // One scene from x -448 to 1472: a ramp of red across it, a dark post in
    // each side's scene near the stage and a light one inside the stage.
    auto part = [](const std::string& name, double x, double w) {
        auto p = std::make_shared<PictureDef>();
        p->name = name;
        p->width = w;
        p->height = 768;
        p->originX = -x;
        auto n = [](double v) { return std::to_string(v); };
        p->svgData = "<svg xmlns='http://www.w3.org/2000/svg' width='" + n(w) + "' height='768' viewBox='" + n(x) + " 0 " +
                     n(w) + " 768'><defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='-448' x2='1472'>"
                     "<stop offset='0' stop-color='#200000'/><stop offset='1' stop-color='#ff0000'/></linearGradient></defs>"
                     "<rect x='-448' width='1920' height='768' fill='url(#g)'/>"
                     "<rect x='-100' width='20' height='768' fill='#0000ff'/><rect x='1100' width='20' height='768' fill='#0000ff'/>"
                     "<rect x='80' width='20' height='768' fill='#00ff00'/><rect x='924' width='20' height='768' fill='#00ff00'/></svg>";
        return p;
    };
    auto bg = part("bg", 0, 1024);
    bg->beyondLeft = part("bg.beyondLeft", -448, 448);
    bg->beyondRight = part("bg.beyondRight", 1024, 448);
    auto& lib = rt.library();
    lib.addPicture(bg);
    st.addChild(dfx::pic(bg));
    auto blue = [](uint32_t c) { return (c & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0x40; };
    auto green = [](uint32_t c) { return ((c >> 8) & 0xFF) > 0xC0; };
    auto red = [](uint32_t c) { return int((c >> 16) & 0xFF); };

    r.setOutputSize(1920, 1080);
    frame();
    EXPECT_EQ(red(at(0, 540)), red(at(1, 540))) << "stretched, the stage's own edge fills the screen's";
    EXPECT_FALSE(blue(at(30, 540)));

    r.setStageScale(StageScale::Fit);
    const double s = 1080 / 768.0;
    for (int y : {0, 540, 1079}) {
        SCOPED_TRACE(y);
        // The posts beside the stage, where the scene has them; none where a
        // mirror of the stage's posts would be.
        frame();
        EXPECT_TRUE(blue(at(240 - int(90 * s), y))) << hex(at(240 - int(90 * s), y));
        EXPECT_TRUE(blue(at(1680 + int(86 * s), y))) << hex(at(1680 + int(86 * s), y));
        EXPECT_FALSE(green(at(240 - int(90 * s), y)));
        EXPECT_FALSE(green(at(1680 + int(90 * s), y)));
        // The ramp runs on across each edge by the step of one pixel.
        for (int x : {239, 1679}) EXPECT_NEAR(red(at(x + 1, y)) - red(at(x, y)), red(at(x + 2, y)) - red(at(x + 1, y)), 1) << x;
        EXPECT_LT(red(at(20, y)), red(at(220, y)));
    }

    // 3840 x 1080: each band is 853 units, the scene 448; past it the scene
    // comes again mirrored about its outer edge.
    r.setOutputSize(3840, 1080);
    frame();
    const int edge = 1200 - int(448 * s); // the scene's outer edge on the left
    for (int d : {3, 40, 200}) {
        EXPECT_NEAR(red(at(edge - d, 300)), red(at(edge + d - 1, 300)), 2) << d;
        EXPECT_NEAR(red(at(3840 - 1 - edge + d, 300)), red(at(3840 - edge - d, 300)), 2) << d;
    }
    EXPECT_TRUE(blue(at(edge - int(358 * s), 300))) << "the mirrored post";

    // Drawn ahead: the stage's picture and the scene on both sides (with
    // their mirrors at this width) are found drawn by the first frame.
    Renderer ahead(3840, 1080);
    ahead.setStageScale(StageScale::Fit);
    ahead.prepare(lib, "bg");
    EXPECT_EQ(ahead.preparing(), 5u);
    EXPECT_FALSE(ahead.prepareUntil(std::chrono::steady_clock::now() + std::chrono::hours(1)));
    ahead.render(st);
    EXPECT_EQ(ahead.stats().rasterized, 0u);
    for (int x = 0; x < 3840; x += 11) ASSERT_EQ(ahead.pixel(x, 300), r.pixel(x, 300)) << x;
}

// What is marked to be drawn past the stage (a panel sliding off its side)
// runs on into the band, its children too; all else is cut at the edge.
TEST_F(RenderTest, OnlyWhatIsMarkedPastTheStageShowsInTheBands) {
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#f0e0c0")));
    auto panel = std::make_shared<Container>();
    panel->x = -300;
    panel->addChild(dfx::pic(dfx::rect("panel", 400, 300, "#2060d0")));
    panel->addChild(dfx::pic(dfx::rect("knob", 40, 40, "#ff0000"), 220, 100));
    auto loose = dfx::pic(dfx::rect("loose", 400, 100, "#00ff00"), 800, 500);
    st.addChild(panel);
    st.addChild(loose);
    r.setOutputSize(1920, 1080);
    r.setStageScale(StageScale::Fit);
    const double s = 1080 / 768.0;
    auto px = [&](double x, double y) { return at(240 + int(x * s), int(y * s)); };
    for (bool past : {false, true}) {
        SCOPED_TRACE(past);
        panel->pastStage = past;
        frame();
        EXPECT_TRUE(near(px(20, 50), 0x2060D0)) << "inside the stage it is drawn either way";
        EXPECT_EQ(near(px(-100, 50), 0x2060D0), past) << hex(px(-100, 50));
        EXPECT_EQ(near(px(-60, 120), 0xFF0000), past) << hex(px(-60, 120));
        EXPECT_FALSE(near(px(1100, 520), 0x00FF00)) << hex(px(1100, 520));
    }
    r.setStageScale(StageScale::Stretch);
    frame();
    EXPECT_TRUE(near(at(0, 10), 0x2060D0)) << "stretched, the stage is the screen";
}

TEST_F(RenderTest, MirroredPictureShowsItsRightSideOnTheLeft) {
    auto halves = dfx::svg("halves", 100, 50, "<rect width='50' height='50' fill='#ff0000'/><rect x='50' width='50' height='50' fill='#0000ff'/>");
    auto plain = dfx::pic(halves, 100, 100);
    auto mirrored = dfx::pic(halves, 400, 200); // scaleX -1 draws it leftwards of x
    mirrored->scaleX = -1;
    st.addChild(plain);
    st.addChild(mirrored);
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        r.setOutputSize(s.first, s.second);
        frame();
        double sx = s.first / 1024.0, sy = s.second / 768.0;
        auto px = [&](double x, double y) { return at(int(x * sx), int(y * sy)); };
        EXPECT_TRUE(near(px(105, 125), RED));
        EXPECT_TRUE(near(px(195, 125), BLUE));
        EXPECT_TRUE(near(px(305, 225), BLUE)) << hex(px(305, 225));
        EXPECT_TRUE(near(px(395, 225), RED)) << hex(px(395, 225));
        EXPECT_TRUE(near(px(405, 225), WHITE)); // nothing right of its x
    }
}

TEST_F(RenderTest, AlphaMultipliesDownTheTree) {
    struct Case {
        double group, child;
        int greenBlue; // of a red square over white
    } cases[] = {{1, 1, 0}, {1, 0.5, 128}, {0.5, 1, 128}, {0.5, 0.5, 191}, {0, 1, 255}, {0.25, 0.0, 255}};
    auto group = std::make_shared<Container>();
    auto sq = dfx::pic(dfx::rect("red", 100, 100, "#ff0000"), 100, 100);
    group->addChild(sq);
    st.addChild(group);
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " x " + std::to_string(c.child));
        group->alpha = c.group;
        sq->alpha = c.child;
        frame();
        auto p = dfx::rgb(at(150, 150));
        EXPECT_NEAR(p.r, 255, 2);
        EXPECT_NEAR(p.g, c.greenBlue, 2);
        EXPECT_NEAR(p.b, c.greenBlue, 2);
    }
}

TEST_F(RenderTest, InvisibleBranchDrawsNothing) {
    auto branch = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    inner->addChild(dfx::pic(dfx::rect("red", 100, 100, "#ff0000"), 100, 100));
    branch->addChild(inner);
    st.addChild(branch);
    frame();
    EXPECT_TRUE(near(at(150, 150), RED));
    branch->visible = false;
    frame();
    EXPECT_TRUE(near(at(150, 150), WHITE)) << hex(at(150, 150));
    branch->visible = true;
    inner->visible = false;
    frame();
    EXPECT_TRUE(near(at(150, 150), WHITE)) << hex(at(150, 150));
}

// A position far past any output (read from a damaged record, say) draws
// nothing and leaves the rest of the frame alone; brought back, it draws
// where it belongs. Positions beyond +-2^31 are in the table for the
// undefined-behaviour check of the sanitizer build.
TEST_F(RenderTest, PositionsFarOffTheStageDrawNothingAndBreakNothing) {
    st.addChild(dfx::pic(dfx::rect("blue", 50, 50, "#0000ff"), 500, 500));
    auto holder = std::make_shared<Container>();
    auto red = dfx::pic(dfx::rect("red", 100, 100, "#ff0000"), 0, 0);
    holder->addChild(red);
    st.addChild(holder);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double far[] = {3e9, -3e9, 2147483648.0, -2147483649.0, 4294967396.0, 1e300, -1e300, inf, -inf, nan};
    for (double v : far)
        for (bool onX : {true, false}) {
            SCOPED_TRACE(std::to_string(v) + (onX ? " on x" : " on y"));
            (onX ? red->x : red->y) = v;
            frame();
            for (auto [x, y] : {std::pair{50, 50}, std::pair{0, 0}, std::pair{1023, 767}, std::pair{1023, 0}, std::pair{0, 767}})
                EXPECT_TRUE(near(at(x, y), WHITE)) << x << "," << y << " " << hex(at(x, y));
            EXPECT_TRUE(near(at(525, 525), BLUE));
            (onX ? red->x : red->y) = 0;
        }
    // Far off, with its parent as far the other way: on the stage after all.
    holder->x = -3e9;
    red->x = 3e9 + 200;
    frame();
    EXPECT_TRUE(near(at(250, 50), RED)) << hex(at(250, 50));
    EXPECT_TRUE(near(at(50, 50), WHITE)) << hex(at(50, 50));
}

TEST_F(RenderTest, LinesHaveTheirThicknessAndColour) {
    auto sh = std::make_shared<Shape>();
    sh->lineStyle(10, RED);
    sh->moveTo(100, 200);
    sh->lineTo(500, 200);
    sh->lineStyle(4, BLUE);
    sh->moveTo(300, 300);
    sh->lineTo(300, 500);
    st.addChild(sh);
    frame();
    EXPECT_TRUE(near(at(300, 200), RED));
    EXPECT_TRUE(near(at(300, 196), RED));
    EXPECT_TRUE(near(at(300, 203), RED));
    EXPECT_TRUE(near(at(300, 208), WHITE));
    EXPECT_TRUE(near(at(300, 400), BLUE));
    EXPECT_TRUE(near(at(303, 400), WHITE));
    EXPECT_TRUE(near(at(300, 600), WHITE));
    sh->clear();
    frame();
    EXPECT_TRUE(near(at(300, 200), WHITE));
}

// The blitter on every kind of pixel (and lengths that leave a remainder
// past its four-pixel steps) against source-over worked out in floats.
TEST(Blit, IsSourceOverForEveryAlpha) {
    std::mt19937 rng(11);
    for (unsigned alpha : {255u, 200u, 100u, 1u}) {
        Raster src(37, 9);
        for (int i = 0; i < 37 * 9; ++i) {
            unsigned a = (i % 5 == 0) ? 0 : (i % 5 == 1) ? 255 : rng() % 256;
            auto c = [&] { return a ? unsigned(rng() % (a + 1)) : 0u; };
            src.data()[i] = (a << 24) | (c() << 16) | (c() << 8) | c();
        }
        src.seal();
        std::vector<uint32_t> dst(40 * 12), before;
        for (auto& p : dst) p = 0xFF000000u | (rng() & 0xFFFFFF);
        before = dst;
        blit(dst.data(), 40, {0, 0, 40, 12}, src, 2, 1, alpha);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t want = before[size_t(y * 40 + x)];
                if (x >= 2 && x < 39 && y >= 1 && y < 10) {
                    uint32_t sp = src.at(x - 2, y - 1);
                    double k = alpha / 255.0, sa = (sp >> 24) / 255.0 * k;
                    want = 0xFF000000u;
                    for (int sh : {16, 8, 0}) {
                        double v = ((sp >> sh) & 255) * k + ((before[size_t(y * 40 + x)] >> sh) & 255) * (1 - sa);
                        want |= uint32_t(std::lround(v)) << sh;
                    }
                }
                auto a = dfx::rgb(dst[size_t(y * 40 + x)]), b = dfx::rgb(want);
                ASSERT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 1)
                    << "alpha " << alpha << " at " << x << "," << y << ": " << hex(dst[size_t(y * 40 + x)]) << " vs " << hex(want);
                ASSERT_EQ(a.a, 255);
            }
    }
}

// Flat art keeps its rows as runs of one value. Packed, a raster must blit
// exactly as its pixels do, at every alpha, clipped anywhere, and read the
// same pixel by pixel; a raster that would not shrink by half keeps them.
constexpr uint32_t premul(unsigned a, unsigned r, unsigned g, unsigned b) {
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

TEST(Blit, APackedRasterBlitsAndReadsExactlyAsItsPixels) {
    constexpr int W = 61, H = 23;
    struct Kind {
        const char* what;
        uint32_t (*px)(int x, int y);
    };
    const Kind kinds[] = {
        {"a backdrop shaded down", [](int, int y) { return 0xFF000000u | uint32_t(40 + 7 * y) << 16 | 0x3060u; }},
        {"a veil", [](int, int) { return premul(140, 43, 29, 14); }},
        {"a disc with a soft rim on clear",
         [](int x, int y) {
             int d2 = (x - 30) * (x - 30) + (y - 11) * (y - 11);
             return d2 < 64 ? 0xFFD04020u : d2 < 100 ? premul(unsigned(255 - 2 * d2), 208, 64, 32) : 0u;
         }},
        {"bands, single pixels at the edges, a clear row",
         [](int x, int y) {
             if (y == 5) return 0u;
             if (x == 0 || x == W - 1) return 0xFF00FF00u;
             return x < 20 ? 0xFF2060D0u : x < 45 ? premul(90, 255, 255, 255) : 0u;
         }},
    };
    struct Clip {
        PixelRect rect;
        int dx, dy;
    } clips[] = {{{0, 0, 80, 40}, 5, 4}, {{13, 7, 29, 9}, 5, 4}, {{0, 0, 80, 40}, -9, -3}, {{22, 0, 1, 40}, 5, 4}};
    std::mt19937 rng(5);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        Raster plain(W, H), packed(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) plain.data()[y * W + x] = packed.data()[y * W + x] = k.px(x, y);
        plain.seal();
        packed.seal();
        ASSERT_TRUE(packed.pack());
        EXPECT_LE(packed.bytes() * 2, plain.bytes());
        EXPECT_EQ(packed.fullyOpaque(), plain.fullyOpaque());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(packed.at(x, y), plain.at(x, y)) << x << "," << y;
        std::vector<uint32_t> laidOut;
        packed.unpackInto(laidOut);
        EXPECT_TRUE(std::equal(laidOut.begin(), laidOut.end(), plain.data()));
        for (unsigned alpha : {255u, 177u, 1u})
            for (const Clip& c : clips) {
                std::vector<uint32_t> a(80 * 40), b;
                for (auto& p : a) p = 0xFF000000u | (rng() & 0xFFFFFF);
                b = a;
                blit(a.data(), 80, c.rect, plain, c.dx, c.dy, alpha);
                blit(b.data(), 80, c.rect, packed, c.dx, c.dy, alpha);
                ASSERT_EQ(a, b) << "alpha " << alpha << ", clip at " << c.rect.x << "," << c.rect.y;
            }
    }
    Raster noisy(W, H);
    for (int i = 0; i < W * H; ++i) noisy.data()[i] = 0xFF000000u | (rng() & 0xFFFFFF);
    noisy.seal();
    const uint32_t corner = noisy.at(W - 1, H - 1);
    EXPECT_FALSE(noisy.pack());
    EXPECT_FALSE(noisy.packed());
    EXPECT_EQ(noisy.at(W - 1, H - 1), corner);
}

// ---- incremental frames ----

// Random edits of a small scene; after every frame the incremental picture
// must equal a full repaint of the same tree.
TEST_F(RenderTest, RepaintingOnlyWhatChangedGivesTheSamePixelsAsAFullRepaint) {
    std::vector<PictureDefPtr> defs = {
        dfx::rect("a", 120, 80, "#d04020"),
        dfx::svg("b", 100, 100, "<circle cx='50' cy='50' r='48' fill='#2060d0' fill-opacity='0.7'/>"),
        dfx::svg("c", 150, 60, "<rect rx='20' width='150' height='60' fill='#30a050'/>", 75, 30),
    };
    std::mt19937 rng(7);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto layer = std::make_shared<Container>();
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#f0e0c0")));
    st.addChild(layer);
    std::vector<ObjPtr> objs;
    for (int i = 0; i < 12; ++i) {
        auto p = dfx::pic(defs[size_t(i) % defs.size()], uni(0, 900), uni(0, 700));
        objs.push_back(p);
        layer->addChild(p);
    }
    auto tf = std::make_shared<TextField>(TextDef{"Andika", 40, 0x102030, TextDef::Align::Center, true, 200, 60, "7"});
    tf->x = 400;
    tf->y = 300;
    layer->addChild(tf);
    objs.push_back(tf);
    // Stretched, then fitted with bands (objects wander into them and the
    // backdrop comes and goes).
    for (StageScale mode : {StageScale::Stretch, StageScale::Fit}) {
    SCOPED_TRACE(mode == StageScale::Fit ? "fit" : "stretch");
    const int W = mode == StageScale::Fit ? 1000 : 800, H = mode == StageScale::Fit ? 500 : 600;
    Renderer full(W, H);
    full.setStageScale(mode);
    r.setStageScale(mode);
    r.setOutputSize(W, H);
    for (int f = 0; f < 60; ++f) {
        for (int k = 0; k < 3; ++k) {
            auto& o = objs[size_t(rng() % objs.size())];
            switch (rng() % 7) {
            case 0: o->x += uni(-30, 30); o->y += uni(-30, 30); break;
            case 1: layer->setChildIndex(o.get(), rng() % layer->numChildren()); break;
            case 2: o->alpha = uni(0, 1); break;
            case 3: o->visible = !o->visible; break;
            case 4: o->scaleX = -o->scaleX; break;
            case 5: tf->setText(std::to_string(rng() % 100)); break;
            case 6:
                if (o->parent()) layer->removeChild(o.get());
                else layer->addChildAt(o, rng() % (layer->numChildren() + 1));
                break;
            }
        }
        if (f % 10 == 9) st.childAt(0)->visible = !st.childAt(0)->visible;
        r.render(st);
        full.repaintAll();
        full.render(st);
        int diffs = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (r.pixel(x, y) != full.pixel(x, y) && ++diffs == 1)
                    ADD_FAILURE() << "frame " << f << " differs first at " << x << "," << y << ": " << hex(r.pixel(x, y))
                                  << " vs " << hex(full.pixel(x, y));
        if (diffs) break;
    }
    }
}

// A shoal moving at once over the upper half (its bands repainted whole)
// and one fish alone below (repainted in pieces): every frame must equal a
// full repaint, and nothing may change outside the damage reported.
TEST_F(RenderTest, ManyMoversRepaintWholeBandsWithTheSamePixelsAndHonestDamage) {
    struct Case {
        const char* name;
        StageScale mode;
        bool backdrop;
        int w, h;
    };
    const Case cases[] = {
        {"stretched over a backdrop", StageScale::Stretch, true, 900, 700},
        {"stretched over the background colour", StageScale::Stretch, false, 900, 700},
        {"fitted, the bands mirroring the backdrop", StageScale::Fit, true, 1100, 600},
    };
    std::vector<PictureDefPtr> defs = {
        dfx::svg("fish", 90, 60, "<ellipse cx='45' cy='30' rx='44' ry='28' fill='#e08020' stroke='#603010' stroke-width='3'/>", 45, 30),
        dfx::svg("glass", 70, 70, "<circle cx='35' cy='35' r='34' fill='#2060d0' fill-opacity='0.5'/>", 35, 35),
        dfx::rect("block", 60, 40, "#30a050"),
    };
    auto sky = dfx::svg("sky", 1024, 768,
                        "<defs><linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='#80c0f0'/>"
                        "<stop offset='1' stop-color='#104060'/></linearGradient></defs>"
                        "<rect width='1024' height='768' fill='url(#g)'/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime run;
        Stage& s = run.stage();
        if (c.backdrop) s.addChild(dfx::pic(sky));
        std::mt19937 rng(11);
        auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        std::vector<ObjPtr> shoal;
        for (int i = 0; i < 60; ++i) {
            auto p = dfx::pic(defs[size_t(i) % defs.size()], uni(-40, 1060), uni(0, 330));
            p->alpha = i % 5 == 0 ? 0.6 : 1.0;
            if (i % 4 == 1) p->scaleX = -1;
            s.addChild(p);
            shoal.push_back(p);
        }
        auto lone = dfx::pic(defs[0], 500, 650);
        s.addChild(lone);
        Renderer inc(c.w, c.h), full(c.w, c.h);
        inc.setStageScale(c.mode);
        full.setStageScale(c.mode);
        inc.render(s);
        std::vector<uint32_t> before(inc.pixels(), inc.pixels() + size_t(c.w) * size_t(c.h));
        bool wholeBand = false, piece = false;
        for (int f = 0; f < 12; ++f) {
            for (auto& o : shoal) {
                o->x += uni(-25, 25);
                o->y = std::clamp(o->y + uni(-10, 10), 0.0, 330.0);
            }
            lone->x += 7;
            if (f == 6) s.setChildIndex(lone.get(), 1); // under the shoal now
            inc.render(s);
            full.repaintAll();
            full.render(s);
            std::vector<uint8_t> inDamage(size_t(c.w) * size_t(c.h), 0);
            for (const PixelRect& d : inc.damage()) {
                wholeBand |= d.x == 0 && d.w == c.w;
                piece |= d.w < c.w / 2;
                for (int y = d.y; y < d.bottom(); ++y)
                    for (int x = d.x; x < d.right(); ++x) inDamage[size_t(y) * size_t(c.w) + size_t(x)] = 1;
            }
            int wrong = 0, hidden = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const size_t k = size_t(y) * size_t(c.w) + size_t(x);
                    if (inc.pixel(x, y) != full.pixel(x, y) && ++wrong == 1)
                        ADD_FAILURE() << "frame " << f << " differs from a full repaint first at " << x << "," << y
                                      << ": " << hex(inc.pixel(x, y)) << " vs " << hex(full.pixel(x, y));
                    if (!inDamage[k] && inc.pixel(x, y) != before[k] && ++hidden == 1)
                        ADD_FAILURE() << "frame " << f << " changed " << x << "," << y << " outside its damage";
                }
            if (wrong || hidden) break;
            before.assign(inc.pixels(), inc.pixels() + before.size());
        }
        EXPECT_TRUE(wholeBand) << "the shoal's bands are repainted across the whole width";
        EXPECT_TRUE(piece) << "the lone fish's band is repainted in pieces";
    }
}

// The compositor against Cairo drawing the same pictures one over another.
TEST_F(RenderTest, CompositingMatchesPaintingEachPictureInTurn) {
    std::mt19937 rng(3);
    auto uni = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(ref);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const char* shapes[] = {
        "<rect width='W' height='H' fill='#c04030'/>",
        "<circle cx='CX' cy='CY' r='R' fill='#3070c0' fill-opacity='0.6'/>",
        "<ellipse cx='CX' cy='CY' rx='RX' ry='R' fill='#40a040' stroke='#204020' stroke-width='6'/>",
        "<rect x='4' y='4' width='WIN' height='HIN' rx='20' fill='#e0c020' fill-opacity='0.85'/>",
    };
    for (int i = 0; i < 40; ++i) {
        int w = uni(60, 300), hh = uni(60, 300);
        std::string body = shapes[i % 4];
        auto put = [&](const std::string& k, int v) {
            for (size_t p; (p = body.find(k)) != std::string::npos;) body.replace(p, k.size(), std::to_string(v));
        };
        put("WIN", w - 8);
        put("HIN", hh - 8);
        put("RX", w / 2 - 4);
        put("CX", w / 2);
        put("CY", hh / 2);
        put("R", std::min(w, hh) / 2 - 4);
        put("W", w);
        put("H", hh);
        auto def = dfx::svg("p" + std::to_string(i), w, hh, body);
        auto p = dfx::pic(def, uni(-50, 950), uni(-50, 700));
        p->alpha = i % 3 == 0 ? 0.5 : 1.0;
        st.addChild(p);
        GError* err = nullptr;
        RsvgHandle* hd = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(def->svgData.data()), def->svgData.size(), &err);
        ASSERT_NE(hd, nullptr);
        cairo_save(cr);
        cairo_translate(cr, p->x, p->y);
        cairo_push_group(cr);
        RsvgRectangle vp{0, 0, double(w), double(hh)};
        rsvg_handle_render_document(hd, cr, &vp, nullptr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p->alpha);
        cairo_restore(cr);
        g_object_unref(hd);
    }
    cairo_surface_flush(ref);
    frame();
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ref));
    int stride = cairo_image_surface_get_stride(ref) / 4, worst = 0;
    long off = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            auto a = dfx::rgb(at(x, y)), b = dfx::rgb(px[y * stride + x]);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            off += d > 3;
        }
    // Rounding apart, the same; a few antialiased edge pixels may differ more
    // (Cairo rasterizes a stroke into a small image and a large one alike,
    // but not to the last bit).
    EXPECT_LE(off, 1024 * 768 / 10000);
    EXPECT_LE(worst, 16);
    cairo_destroy(cr);
    cairo_surface_destroy(ref);
}

TEST_F(RenderTest, SteadyFramesRepaintAndRasterizeNothing) {
    auto bg = dfx::pic(dfx::rect("bg", 1024, 768, "#f0e0c0"));
    auto a = dfx::pic(dfx::rect("a", 100, 100, "#d04020"), 100, 100);
    st.addChild(bg);
    st.addChild(a);
    frame();
    EXPECT_EQ(r.stats().rasterized, 2u);
    frame();
    EXPECT_EQ(r.stats().repainted, 0);
    EXPECT_EQ(r.stats().rasterized, 0u);
    EXPECT_TRUE(r.damage().empty());
    a->x += 10; // a move repaints about the old and new places only
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    EXPECT_GE(r.stats().repainted, 100 * 100);
    EXPECT_LE(r.stats().repainted, 4 * 100 * 100); // whole tiles around it, not the screen
    a->scaleX = a->scaleY = 1.5; // a new scale is drawn afresh, sharp
    frame();
    EXPECT_EQ(r.stats().rasterized, 1u);
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    r.setOutputSize(1920, 1080); // a new window size draws everything at it
    frame();
    EXPECT_EQ(r.stats().rasterized, 2u);
    EXPECT_EQ(r.stats().repainted, 1920LL * 1080);
}

TEST_F(RenderTest, MirroredCopiesAreCachedLikeAnyOther) {
    auto def = dfx::rect("a", 100, 100, "#d04020");
    auto a = dfx::pic(def, 100, 100), b = dfx::pic(def, 400, 100);
    st.addChild(a);
    st.addChild(b);
    frame();
    EXPECT_EQ(r.stats().rasterized, 1u); // both show one raster
    b->scaleX = -1;
    frame();
    EXPECT_EQ(r.stats().rasterized, 1u); // the mirrored copy
    b->scaleX = 1;
    frame();
    b->scaleX = -1;
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u); // both kept
}

TEST_F(RenderTest, EvictionKeepsWhatTheFrameUsesAndDropsTheRest) {
    r.setCacheBudget(1); // everything not in the frame must go
    auto a = dfx::pic(dfx::rect("a", 200, 200, "#d04020"), 100, 100);
    auto b = dfx::pic(dfx::rect("b", 200, 200, "#2040d0"), 500, 100);
    st.addChild(a);
    frame();
    size_t one = r.stats().cacheBytes;
    EXPECT_GT(one, 0u);
    st.removeChild(a.get());
    st.addChild(b);
    frame();
    EXPECT_EQ(r.stats().cacheEntries, 1u);
    EXPECT_EQ(r.stats().cacheBytes, one);
    EXPECT_TRUE(near(at(600, 200), 0x2040D0));
    EXPECT_TRUE(near(at(200, 200), WHITE));
    frame(); // still drawn although over the budget
    EXPECT_EQ(r.stats().rasterized, 0u);
}

TEST_F(RenderTest, AZoomIsDrawnAtEachScaleWithoutKeepingEveryOne) {
    auto def = dfx::rect("a", 100, 100, "#d04020");
    auto a = dfx::pic(def, 100, 100);
    st.addChild(a);
    st.addChild(dfx::pic(dfx::rect("b", 50, 50, "#2040d0"), 600, 100));
    frame();
    for (int i = 1; i <= 30; ++i) {
        a->scaleX = a->scaleY = 1 + i * 0.05;
        frame();
        EXPECT_EQ(r.stats().rasterized, 1u) << "scale " << a->scaleX; // sharp at every scale
    }
    EXPECT_LE(r.stats().cacheEntries, 2u + 1 + 3); // in use, and a few spare scales
    EXPECT_TRUE(near(at(100 + 249, 100 + 249), 0xD04020));
    EXPECT_TRUE(near(at(100 + 251, 100 + 251), WHITE));
}

// A pulse loops through the same few scales: after its second turn it is
// found drawn, however many scales the loop has.
TEST_F(RenderTest, ALoopingPulseIsDrawnFromItsSourceOnlyInItsFirstTurns) {
    auto a = dfx::pic(dfx::rect("a", 100, 100, "#d04020"), 100, 100);
    st.addChild(a);
    frame();
    size_t drawn[3] = {0, 0, 0};
    for (int turn = 0; turn < 3; ++turn)
        for (int i = 0; i < 15; ++i) {
            a->scaleX = a->scaleY = 1 + 0.01 * (i < 8 ? i : 15 - i);
            frame();
            drawn[turn] += r.stats().rasterized;
        }
    EXPECT_GE(drawn[0], 7u); // each scale of the loop but the resting one
    EXPECT_LE(drawn[0] + drawn[1], 2u * 8);
    EXPECT_EQ(drawn[2], 0u);
    EXPECT_TRUE(near(at(100 + 99, 100 + 99), 0xD04020));
    a->scaleX = a->scaleY = 1.07;
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    EXPECT_TRUE(near(at(100 + 106, 100 + 106), 0xD04020));
    EXPECT_TRUE(near(at(100 + 108, 100 + 108), WHITE));
}

// ---- text ----

// A screen's pictures drawn ahead (nested clips, their scales, a mirrored
// one, later frames too) are found drawn by the frame that first shows it.
TEST_F(RenderTest, PicturesPreparedAheadAreFoundDrawnByTheFirstFrameThatShowsThem) {
    auto& lib = rt.library();
    lib.addPicture(dfx::rect("bg.pic", 1024, 768, "#f0e0c0"));
    lib.addPicture(dfx::svg("ball.pic", 100, 100, "<circle cx='50' cy='50' r='48' fill='#2060d0'/>"));
    lib.addPicture(dfx::svg("fish.pic", 120, 60, "<ellipse cx='60' cy='30' rx='58' ry='28' fill='#f0a020'/>"));
    auto inner = fx::clip("ballClip", 1, false);
    fx::place(*inner, "", "ball.pic", 1, 1);
    lib.addClip(inner);
    auto screen = fx::clip("screen", 3, false);
    fx::place(*screen, "", "bg.pic", 1, 3);
    auto& big = fx::place(*screen, "big", "ballClip", 1, 3, 100, 100);
    big.scaleX = big.scaleY = 2;
    auto& fish = fx::place(*screen, "fish", "fish.pic", 1, 1, 600, 300);
    fish.scaleX = -1.5;
    fish.scaleY = 1.5;
    fx::place(*screen, "later", "ballClip", 3, 3, 700, 500); // shown on frame 3 only
    lib.addClip(screen);

    r.setOutputSize(1920, 1080);
    r.setStageScale(StageScale::Fit);
    r.prepare(lib, "screen");
    EXPECT_EQ(r.preparing(), 5u); // the background and its mirror for the bands, the ball at 2 and at 1, the fish
    EXPECT_TRUE(r.prepareUntil(std::chrono::steady_clock::now() - std::chrono::seconds(1))); // no time: nothing
    EXPECT_EQ(r.preparing(), 5u);
    EXPECT_FALSE(r.prepareUntil(std::chrono::steady_clock::now() + std::chrono::hours(1)));
    EXPECT_EQ(r.preparing(), 0u);

    auto shown = lib.createAs<MovieClip>("screen");
    st.addChild(shown);
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    shown->gotoAndStop(3);
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    Renderer fresh(1920, 1080);
    fresh.setStageScale(StageScale::Fit);
    fresh.render(st);
    EXPECT_GT(fresh.stats().rasterized, 0u);
    for (int y = 0; y < 1080; y += 7)
        for (int x = 0; x < 1920; x += 7) ASSERT_EQ(r.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
}

// Drawing one frame ahead: the frame's own pictures, a nested clip that
// plays on all its frames, one that stops (or is placed on a frame) only on
// the frame it starts at; nothing of the screen's other frames.
TEST_F(RenderTest, DrawingOneFrameAheadTakesWhatThatFrameShowsFirst) {
    auto& lib = rt.library();
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g"})
        lib.addPicture(dfx::svg(std::string(n) + ".pic", 40, 40, "<rect width='40' height='40' fill='#2060d0'/>"));
    auto loop = fx::clip("loop", 2); // plays
    fx::place(*loop, "", "a.pic", 1, 1);
    fx::place(*loop, "", "b.pic", 2, 2);
    lib.addClip(loop);
    auto still = fx::clip("still", 2, false); // stops on its first frame
    fx::place(*still, "", "c.pic", 1, 1);
    fx::place(*still, "", "d.pic", 2, 2);
    lib.addClip(still);
    auto screen = fx::clip("screen", 2, false);
    fx::place(*screen, "", "loop", 1, 1);
    fx::place(*screen, "", "still", 1, 1);
    fx::place(*screen, "", "still", 1, 1, 100).startFrame = 2; // placed on frame 2: stays there
    fx::place(*screen, "", "e.pic", 1, 2, 200);
    fx::place(*screen, "", "f.pic", 2, 2, 300); // the screen's frame 2 only
    lib.addClip(screen);
    r.prepare(lib, "screen", 1, 1, 1);
    EXPECT_EQ(r.preparing(), 5u); // a, b, c, d (placed on its frame 2), e
    r.cancelPrepare();
    EXPECT_EQ(r.preparing(), 0u);
    r.prepare(lib, "screen");
    EXPECT_EQ(r.preparing(), 6u); // every frame: f too
}

// Drawing ahead makes room by evicting the screen that was left, never what
// the last frame showed or what is queued; when that is not enough the rest
// of the queue waits. Over the budget a frame evicts the least likely of
// what was queued first.
TEST_F(RenderTest, DrawingAheadEvictsTheScreenLeftNotWhatIsShownOrQueued) {
    auto& lib = rt.library();
    for (const char* n : {"left", "shown", "next1", "next2", "next3"})
        lib.addPicture(dfx::shaded(std::string(n) + ".pic", 512, 512)); // 1 MB each at 1024 x 768
    const size_t MB = size_t(1) << 20, raster = 512 * 512 * 4;
    r.setCacheBudget(3 * MB + MB / 2); // drawing ahead stops at 95 %: three rasters
    auto left = dfx::pic(lib.picture("left.pic"));
    st.addChild(left);
    frame();
    st.removeChild(left.get());
    st.addChild(dfx::pic(lib.picture("shown.pic")));
    frame();
    EXPECT_EQ(r.stats().cacheBytes / raster, 2u); // the screen left is still there
    r.prepare(lib, "next1.pic");
    r.prepare(lib, "next2.pic");
    r.prepare(lib, "next3.pic");
    auto forever = std::chrono::steady_clock::now() + std::chrono::hours(1);
    EXPECT_TRUE(r.prepareUntil(forever)) << "no room for the third";
    EXPECT_EQ(r.preparing(), 1u);
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    EXPECT_EQ(r.stats().cacheBytes / raster, 3u); // shown, next1, next2: the screen left went
    // The child goes on: next2 is shown beside what was shown; over the
    // budget, the frame evicts nothing it shows, and next1 stays queued.
    r.setCacheBudget(2 * MB + MB / 2);
    st.addChild(dfx::pic(lib.picture("next2.pic"), 600));
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    EXPECT_EQ(r.stats().cacheBytes / raster, 2u); // next1, the least shown, went
    EXPECT_TRUE(r.prepareUntil(forever));
    EXPECT_EQ(r.stats().cacheBytes / raster, 2u);
}

// What comes next changes as the child goes on: the likeliest picture of
// the new queue takes the room of one further down it, never of one before
// it; what the last queue held is left alone for a second or so (a screen
// being built may change what comes next for a tick), then goes first.
TEST_F(RenderTest, DrawingAheadMakesRoomFromTheLeastLikelyAndSparesTheQueueJustReplaced) {
    auto& lib = rt.library();
    for (const char* n : {"a", "b", "c", "x", "y"})
        lib.addPicture(dfx::shaded(std::string(n) + ".pic", 512, 512)); // 1 MB each at 1024 x 768
    const size_t MB = size_t(1) << 20, raster = 512 * 512 * 4;
    const auto forever = [] { return std::chrono::steady_clock::now() + std::chrono::hours(1); };
    r.setCacheBudget(3 * MB + MB / 2); // three rasters drawn ahead at most
    for (const char* n : {"a.pic", "b.pic", "c.pic"}) r.prepare(lib, n);
    EXPECT_FALSE(r.prepareUntil(forever()));
    frame();
    frame(); // what is drawn ahead counts as shown by the frame it was drawn after
    EXPECT_EQ(r.stats().cacheBytes / raster, 3u);

    // Same queue, a new likeliest: x takes the room of c, the least likely.
    r.cancelPrepare();
    for (const char* n : {"x.pic", "a.pic", "b.pic", "c.pic"}) r.prepare(lib, n);
    EXPECT_TRUE(r.prepareUntil(forever())) << "c waits";
    frame();
    st.addChild(dfx::pic(lib.picture("x.pic")));
    st.addChild(dfx::pic(lib.picture("a.pic"), 512));
    st.addChild(dfx::pic(lib.picture("b.pic"), 0, 256));
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u) << "x, a and b were drawn ahead";
    st.removeChildren();

    // A queue of y alone: a, b and x are spared while the queue they were in is fresh.
    frame();
    r.cancelPrepare();
    r.prepare(lib, "y.pic");
    EXPECT_TRUE(r.prepareUntil(forever()));
    frame();
    EXPECT_EQ(r.stats().cacheBytes / raster, 3u);
    for (int f = 0; f < 31; ++f) frame();
    EXPECT_FALSE(r.prepareUntil(forever())) << "a second later, y takes the room";
    st.addChild(dfx::pic(lib.picture("y.pic")));
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
}

// A picture is drawn once whether the worker drawing ahead had finished it,
// was drawing it, had it queued or had not been given it when the frame
// needed it, and the frame is the same as one drawn from scratch.
TEST_F(RenderTest, AFrameTakesAPictureFromTheWorkerDrawingAheadAndNeverDrawsItTwice) {
    auto& lib = rt.library();
    lib.addPicture(dfx::svg("big.pic", 1024, 768,
                            "<defs><radialGradient id='g'><stop offset='0' stop-color='#f0e0c0'/>"
                            "<stop offset='1' stop-color='#2060d0'/></radialGradient></defs>"
                            "<rect width='1024' height='768' fill='url(#g)'/>"
                            "<circle cx='512' cy='384' r='300' fill='#d04020' fill-opacity='0.5'/>"));
    lib.addPicture(dfx::svg("small.pic", 100, 100, "<circle cx='50' cy='50' r='48' fill='#2060d0'/>"));
    Renderer exact(1920, 1080);
    auto bg = dfx::pic(lib.picture("big.pic"));
    auto ball = dfx::pic(lib.picture("small.pic"), 300, 200);
    st.addChild(bg);
    st.addChild(ball);
    exact.render(st);
    for (int wait : {-1000, 0, 50, 500, 2000, 10000000}) { // microseconds of idle time before the frame
        SCOPED_TRACE(wait);
        Renderer w(1920, 1080);
        w.setLiveZoom(true);
        w.prepare(lib, "big.pic");
        w.prepare(lib, "small.pic");
        const uint64_t before = w.rasterizations();
        w.prepareUntil(std::chrono::steady_clock::now() + std::chrono::microseconds(wait));
        w.render(st);
        EXPECT_EQ(w.rasterizations() - before, 2u) << "each picture drawn once";
        w.render(st);
        EXPECT_EQ(w.rasterizations() - before, 2u) << "and not again when the worker hands back late";
        for (int y = 0; y < 1080; y += 5)
            for (int x = 0; x < 1920; x += 5) ASSERT_EQ(w.pixel(x, y), exact.pixel(x, y)) << x << "," << y;
    }
}

// A backdrop drawn ahead (on the worker) is packed as one the frame draws:
// the same few bytes, the same pixels, at both sizes.
TEST_F(RenderTest, ABackdropDrawnAheadIsPackedAsOneTheFrameDraws) {
    auto& lib = rt.library();
    lib.addPicture(dfx::svg("sky.pic", 1024, 768,
                            "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
                            "stop-color='#ffd7a6'/><stop offset='1' stop-color='#48aee0'/></linearGradient></defs>"
                            "<rect width='1024' height='768' fill='url(#g)'/><circle cx='700' cy='200' r='90' "
                            "fill='#fff6c8'/>"));
    st.addChild(dfx::pic(lib.picture("sky.pic")));
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.first) + "x" + std::to_string(s.second));
        Renderer byFrame(s.first, s.second), ahead(s.first, s.second);
        byFrame.render(st);
        ahead.prepare(lib, "sky.pic");
        while (ahead.prepareUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10))) {}
        const uint64_t drawn = ahead.rasterizations();
        ahead.render(st);
        EXPECT_EQ(ahead.rasterizations(), drawn) << "the frame found it drawn";
        const size_t raw = size_t(s.first) * size_t(s.second) * 4;
        EXPECT_LT(byFrame.stats().cacheBytes * 10, raw);
        EXPECT_EQ(ahead.stats().cacheBytes, byFrame.stats().cacheBytes);
        for (int y = 0; y < s.second; y += 3)
            for (int x = 0; x < s.first; x += 3) ASSERT_EQ(ahead.pixel(x, y), byFrame.pixel(x, y)) << x << "," << y;
    }
}

// The window's budget: what the frame shows always stays, whatever it
// takes, and besides it only so many bytes of what the screen before left,
// at any output size (a raster there is bigger, so fewer are kept).
TEST_F(RenderTest, ABudgetBeyondWhatIsShownKeepsTheScreenAndSoManyBytesMore) {
    auto& lib = rt.library();
    std::vector<std::shared_ptr<Picture>> pics;
    for (int i = 0; i < 4; ++i) {
        lib.addPicture(dfx::shaded("p" + std::to_string(i), 256, 256));
        pics.push_back(dfx::pic(lib.picture("p" + std::to_string(i)), 260.0 * i, 0));
    }
    const size_t beyond = 600 << 10;
    r.setCacheBudgetBeyondShown(beyond);
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.first) + "x" + std::to_string(s.second));
        r.setOutputSize(s.first, s.second);
        r.dropCaches();
        for (auto& p : pics) st.addChild(p);
        frame();
        const size_t one = r.stats().shownBytes / 4;
        ASSERT_GT(one, beyond / 4);
        EXPECT_EQ(r.stats().cacheBytes, 4 * one) << "a screen's own pictures all stay";
        for (size_t i = 1; i < pics.size(); ++i) st.removeChild(pics[i].get());
        frame();
        EXPECT_EQ(r.stats().shownBytes, one);
        EXPECT_EQ(r.stats().cacheBytes, one + beyond / one * one);
        st.removeChildren();
    }
}

// In a window, a frame whose new pictures would take long to draw is held
// back: the last frame stays on show and nothing is repainted while the
// worker draws them first, and a later frame shows the change whole,
// exactly as drawn from scratch. A small change is drawn in its own frame,
// and with no idle time at all a change shows within a few frames.
TEST_F(RenderTest, AWindowHoldsAFrameBackUntilItsNewPicturesAreDrawnAndNeverShowsItHalfDrawn) {
    auto& lib = rt.library();
    auto big = [&](const std::string& name, const char* colour) {
        lib.addPicture(dfx::svg(name, 1024, 768,
                                std::string("<defs><radialGradient id='g'><stop offset='0' stop-color='#f0e0c0'/>"
                                            "<stop offset='1' stop-color='") + colour +
                                    "'/></radialGradient></defs><rect width='1024' height='768' fill='url(#g)'/>"));
    };
    big("old.pic", "#208040");
    big("new.pic", "#2060d0");
    big("next.pic", "#d04020");
    lib.addPicture(dfx::svg("ball.pic", 100, 100, "<circle cx='50' cy='50' r='48' fill='#2060d0'/>"));
    const int W = 1920, H = 1080;
    auto same = [&](const Renderer& a, const Renderer& b) {
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    };
    Renderer w(W, H);
    w.setLiveZoom(true);
    w.setHoldUntilDrawn(true);
    st.addChild(dfx::pic(lib.picture("old.pic")));
    w.render(st);
    EXPECT_FALSE(w.held()) << "nothing on show yet: drawn at once";

    auto ball = dfx::pic(lib.picture("ball.pic"), 100, 100);
    st.addChild(ball);
    w.render(st);
    EXPECT_FALSE(w.held()) << "a small picture is drawn in its frame";
    EXPECT_EQ(w.stats().rasterized, 1u);
    Renderer before(W, H);
    before.render(st);
    ASSERT_TRUE(same(w, before));

    st.removeChildren();
    st.addChild(dfx::pic(lib.picture("new.pic")));
    st.addChild(ball);
    w.render(st);
    EXPECT_TRUE(w.held());
    EXPECT_TRUE(w.damage().empty());
    EXPECT_EQ(w.stats().repainted, 0);
    EXPECT_TRUE(same(w, before)) << "the last frame stays on show";
    w.prepareUntil(std::chrono::steady_clock::now() + std::chrono::hours(1));
    w.render(st);
    EXPECT_FALSE(w.held());
    EXPECT_EQ(w.stats().rasterized, 0u) << "the worker drew it";
    Renderer exact(W, H);
    exact.render(st);
    EXPECT_TRUE(same(w, exact));

    // No idle time: held a few frames at most, then whole.
    st.removeChildren();
    st.addChild(dfx::pic(lib.picture("next.pic")));
    int frames = 0;
    do {
        w.render(st);
        ++frames;
    } while (w.held() && frames < 20);
    EXPECT_LE(frames, 7);
    Renderer next(W, H);
    next.render(st);
    EXPECT_TRUE(same(w, next));
}

// While a picture's scale changes from frame to frame (a pulse) it is
// resampled from its last raster, close to the real thing; once the scale
// holds it is drawn afresh and its pixels are exactly those of a frame
// drawn from scratch. Screenshots (live zoom off) always draw exactly.
TEST_F(RenderTest, APulsingPictureIsResampledWhileItZoomsAndExactOnceItRests) {
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#f0e0c0")));
    auto ball = dfx::pic(dfx::svg("ball", 150, 150, "<circle cx='75' cy='75' r='72' fill='#d04020' stroke='#802010' stroke-width='4'/>", 75, 75), 512, 384);
    st.addChild(ball);
    for (bool live : {true, false}) {
        SCOPED_TRACE(live ? "live zoom" : "exact");
        Renderer w(1024, 768);
        w.setLiveZoom(live);
        ball->scaleX = ball->scaleY = 1;
        w.render(st);
        size_t drawn = 0;
        for (int f = 1; f <= 12; ++f) {
            ball->scaleX = ball->scaleY = 1 + 0.04 * f;
            w.render(st);
            drawn += w.stats().rasterized;
            Renderer exact(1024, 768);
            exact.render(st);
            // Near the real thing: the edge moved, the middle and the outline colours are there.
            EXPECT_EQ(w.pixel(512, 384), exact.pixel(512, 384)) << f;
            int edge = int(512 + 74 * ball->scaleX);
            EXPECT_TRUE(near(w.pixel(edge - 1, 384), 0x802010, 60)) << f << " " << hex(w.pixel(edge - 1, 384));
            EXPECT_TRUE(near(w.pixel(edge + 3, 384), 0xF0E0C0, 8)) << f << " " << hex(w.pixel(edge + 3, 384));
        }
        EXPECT_EQ(drawn, live ? 0u : 12u);
        w.render(st); // the scale holds: drawn from the source at rest
        EXPECT_EQ(w.stats().rasterized, live ? 1u : 0u);
        Renderer exact(1024, 768);
        exact.render(st);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) ASSERT_EQ(w.pixel(x, y), exact.pixel(x, y)) << x << "," << y;
    }
}

// A resampled raster's runs are derived from its base's, not read from its
// pixels: nothing drawn may lie outside them and a run copied as opaque must
// be opaque throughout, at any zoom, for shapes with holes, off-centre
// origins, mirrored, and pictures whose edge is opaque to the raster's border.
TEST_F(RenderTest, AResampledRastersRunsHoldEveryDrawnPixelAndCopyOnlyOpaqueOnes) {
    struct Case {
        const char* name;
        PictureDefPtr def;
        double base, to, mirror;
        bool filled = true; // mostly opaque: mostly copied
    } cases[] = {
        {"ring, growing", dfx::svg("ring", 150, 150, "<circle cx='75' cy='75' r='55' fill='none' stroke='#2060d0' stroke-width='30'/>", 75, 75), 1, 1.37, 1},
        {"ring, shrinking", dfx::svg("ring2", 150, 150, "<circle cx='75' cy='75' r='55' fill='none' stroke='#2060d0' stroke-width='30'/>", 75, 75), 1.2, 0.61, 1},
        {"square to the border, off-centre origin", dfx::rect("sq", 120, 80, "#30a040"), 1, 1.93, 1},
        {"soft blob, mirrored", dfx::svg("blob", 200, 100, "<defs><radialGradient id='g'><stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#f00' stop-opacity='0'/></radialGradient></defs><ellipse cx='100' cy='50' rx='98' ry='48' fill='url(#g)'/><rect x='20' y='40' width='160' height='20' fill='#400'/>", 30, 10), 1.1, 1.26, -1, false},
        {"thin stripes", dfx::svg("stripes", 160, 160, "<path d='M0 0h160v6H0zM0 40h160v3H0zM0 90h160v40H0z' fill='#222'/><circle cx='80' cy='80' r='30' fill='#fc0' fill-opacity='0.5'/>"), 1, 1.013, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureCache cache;
        const double bsx = c.base * c.mirror, bsy = c.base, sx = c.to * c.mirror, sy = c.to;
        auto base = cache.picture(c.def, bsx, bsy);
        ASSERT_TRUE(base);
        auto got = cache.resampled(*c.def, *base, bsx, bsy, sx, sy);
        ASSERT_TRUE(got);
        long drawn = 0, copied = 0;
        for (int y = 0; y < got->height(); ++y) {
            int x = 0;
            for (const Raster::Span* s = got->rowBegin(y); s != got->rowEnd(y); ++s) {
                ASSERT_GE(s->x, x) << "runs in order, apart";
                for (; x < s->x; ++x) ASSERT_EQ(got->at(x, y) >> 24, 0u) << x << "," << y << " drawn outside the runs";
                for (; x < s->x + s->len; ++x) {
                    if (s->opaque) {
                        ASSERT_EQ(got->at(x, y) >> 24, 255u) << x << "," << y << " copied but not opaque";
                    }
                    drawn += (got->at(x, y) >> 24) != 0;
                    copied += s->opaque;
                }
            }
            for (; x < got->width(); ++x) ASSERT_EQ(got->at(x, y) >> 24, 0u) << x << "," << y << " drawn after the last run";
        }
        EXPECT_GT(drawn, 0);
        // Filled shapes are mostly copied, not blended pixel by pixel.
        if (c.filled) {
            EXPECT_GT(copied, drawn / 2);
        }
    }
}

TEST_F(RenderTest, TextUsesAndikaWhichIsReallyInstalled) {
    TextDef f;
    f.font = "Andika";
    EXPECT_EQ(textFontFamily(f, "12 ten"), "Andika");
    f.bold = true;
    EXPECT_EQ(textFontFamily(f, "20"), "Andika");
    f.font = "No Such Typeface Here";
    EXPECT_NE(textFontFamily(f, "12"), "No Such Typeface Here"); // fallback is silent: hence the check above
}

TEST_F(RenderTest, TextIsAlignedInItsBoxAndBoldIsHeavier) {
    auto tf = std::make_shared<TextField>(TextDef{"Andika", 60, BLACK, TextDef::Align::Left, false, 600, 100, "8"});
    tf->x = 200;
    tf->y = 200;
    st.addChild(tf);
    auto measure = [&](double& meanX, long& ink) {
        frame();
        double sum = 0;
        ink = 0;
        for (int y = 200; y < 300; ++y)
            for (int x = 200; x < 800; ++x)
                if (dfx::rgb(at(x, y)).r < 128) {
                    sum += x;
                    ++ink;
                }
        meanX = ink ? sum / double(ink) : -1;
    };
    double left, centre, right;
    long inkRegular, inkBold, ink;
    measure(left, inkRegular);
    auto f = tf->format();
    f.align = TextDef::Align::Center;
    tf->setFormat(f);
    measure(centre, ink);
    f.align = TextDef::Align::Right;
    tf->setFormat(f);
    measure(right, ink);
    f.bold = true;
    tf->setFormat(f);
    measure(right, inkBold);
    ASSERT_GT(inkRegular, 100);
    EXPECT_LT(left, 260);
    EXPECT_NEAR(centre, 500, 15);
    EXPECT_GT(right, 740);
    EXPECT_GT(inkBold, inkRegular * 11 / 10);
}

// Stretched unevenly, text keeps its layout: glyphs neither overlap nor
// drift apart, the ink just widens with the stage.
TEST_F(RenderTest, TextStretchesWithTheStageAndKeepsItsLayout) {
    auto tf = std::make_shared<TextField>(TextDef{"Andika", 48, BLACK, TextDef::Align::Left, true, 400, 70, "00:05 125"});
    tf->x = 100;
    tf->y = 100;
    st.addChild(tf);
    auto inkBox = [&](int& x0, int& x1, int& y0, int& y1) {
        frame();
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                if (dfx::rgb(at(x, y)).r < 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
    };
    int a0, a1, b0, b1, c0, c1, d0, d1;
    inkBox(a0, a1, b0, b1);
    r.setOutputSize(1920, 1080);
    inkBox(c0, c1, d0, d1);
    double wx = double(c1 - c0) / (a1 - a0), hy = double(d1 - d0) / (b1 - b0);
    EXPECT_NEAR(wx, 1920.0 / 1024, 0.04);
    EXPECT_NEAR(hy, 1080.0 / 768, 0.04);
    EXPECT_NEAR(c0, a0 * 1920.0 / 1024, 3);
}

TEST_F(RenderTest, TextIsRedrawnOnlyWhenItChanges) {
    auto tf = std::make_shared<TextField>(TextDef{"Andika", 30, BLACK, TextDef::Align::Left, false, 200, 40, "42"});
    st.addChild(tf);
    frame();
    EXPECT_EQ(r.stats().rasterized, 1u);
    tf->setText("42");
    tf->x = 300; // moving reuses the picture
    frame();
    EXPECT_EQ(r.stats().rasterized, 0u);
    tf->setText("43");
    frame();
    EXPECT_EQ(r.stats().rasterized, 1u);
}

// ---- glow ----

class GlowTest : public RenderTest {
protected:
    std::shared_ptr<Container> box = std::make_shared<Container>();
    void SetUp() override {
        box->addChild(dfx::pic(dfx::rect("black", 100, 100, "#000000")));
        box->x = 400;
        box->y = 300;
        st.addChild(box);
    }
    static GlowFilter focus() { return {0x00FF00, 1, 16, 16, 8, 8, false, false}; }
    bool greenish(uint32_t p) {
        auto c = dfx::rgb(p);
        return c.g > 200 && c.r < 120 && c.b < 120;
    }
};

TEST_F(GlowTest, FocusGlowIsAGreenHaloHuggingTheOutline) {
    box->setFilters({focus()});
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.first));
        r.setOutputSize(s.first, s.second);
        frame();
        double sx = s.first / 1024.0, sy = s.second / 768.0;
        auto px = [&](double x, double y) { return at(int(x * sx), int(y * sy)); };
        EXPECT_TRUE(near(px(450, 350), BLACK)); // the object itself stays on top
        // Close outside the outline on every side: green.
        EXPECT_TRUE(greenish(px(397, 350))) << hex(px(397, 350));
        EXPECT_TRUE(greenish(px(503, 350))) << hex(px(503, 350));
        EXPECT_TRUE(greenish(px(450, 297))) << hex(px(450, 297));
        EXPECT_TRUE(greenish(px(450, 403))) << hex(px(450, 403));
        // Fading outwards, gone well away from it.
        auto mid = dfx::rgb(px(389, 350)), far = dfx::rgb(px(370, 350));
        EXPECT_GT(mid.r, dfx::rgb(px(397, 350)).r);
        EXPECT_TRUE(near(far.r * 65536u + far.g * 256u + far.b, WHITE, 8)) << hex(px(370, 350));
        // Rounded at the corners: the diagonal reaches less far than the sides.
        EXPECT_GT(dfx::rgb(px(393, 293)).r, dfx::rgb(px(393, 350)).r);
    }
}

TEST_F(GlowTest, KnockedOutGlowLeavesNothingInside) {
    auto g = focus();
    g.knockout = true;
    box->setFilters({g});
    frame();
    EXPECT_TRUE(near(at(450, 350), WHITE)) << hex(at(450, 350));
    EXPECT_TRUE(near(at(410, 310), WHITE)) << hex(at(410, 310));
    EXPECT_TRUE(greenish(at(397, 350))) << hex(at(397, 350));
}

TEST_F(GlowTest, InnerGlowStaysInside) {
    auto g = focus();
    g.inner = true;
    box->setFilters({g});
    frame();
    EXPECT_TRUE(greenish(at(402, 350))) << hex(at(402, 350));
    EXPECT_TRUE(near(at(450, 350), BLACK)) << hex(at(450, 350));
    EXPECT_TRUE(near(at(397, 350), WHITE)) << hex(at(397, 350));
}

TEST_F(GlowTest, SelectionGlowsTakeTheirColourAndAlpha) {
    box->setFilters({{0xFF0000, 1, 10, 12, 12, 1, false, false}});
    frame();
    auto red = dfx::rgb(at(397, 350));
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 80);
    box->setFilters({{0x00FF00, 0.5, 12, 12, 7, 1, false, false}});
    frame();
    auto half = dfx::rgb(at(398, 350)); // half-strength green over white
    EXPECT_NEAR(half.r, 128, 12);
    EXPECT_EQ(half.g, 255);
}

TEST_F(GlowTest, GlowIsRecomposedOnlyWhenTheObjectsPixelsOrTheFilterChange) {
    auto inner = std::make_shared<MovieClip>();
    inner->addChild(dfx::pic(dfx::rect("small", 20, 20, "#0000ff")));
    box->addChild(inner);
    box->setFilters({focus()});
    frame();
    EXPECT_EQ(r.stats().composites, 1u);
    box->x += 50; // its own place is not its pixels
    box->alpha = 0.8;
    frame();
    EXPECT_EQ(r.stats().composites, 0u);
    EXPECT_TRUE(greenish(at(447, 350))) << hex(at(447, 350));
    inner->x = 40; // a child moving is
    frame();
    EXPECT_EQ(r.stats().composites, 1u);
    inner->visible = false;
    frame();
    EXPECT_EQ(r.stats().composites, 1u);
    auto g = focus();
    g.color = 0xFF0000;
    box->setFilters({g});
    frame();
    EXPECT_EQ(r.stats().composites, 1u);
    box->setFilters({});
    frame();
    EXPECT_TRUE(near(at(447, 350), WHITE)) << hex(at(447, 350));
}

// The spread of a blurred point, measured on the plane itself.
TEST(GlowBlur, MorePassesKeepTheSpreadOfOneBox) {
    auto spread = [](double blur, int q, double& mass) {
        int n = 161;
        std::vector<uint16_t> p(size_t(n) * size_t(n), 0);
        p[size_t(80 * n + 80)] = 65535;
        auto w = glowPassWidths(blur, q);
        boxBlur(p, n, n, w, w);
        double m = 0, vx = 0, vy = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double v = p[size_t(y * n + x)];
                m += v;
                vx += v * (x - 80) * (x - 80);
                vy += v * (y - 80) * (y - 80);
            }
        mass = m / 65535;
        EXPECT_NEAR(vx, vy, vx * 0.01);
        return vx / m;
    };
    for (double blur : {6.0, 12.0, 16.0, 30.0}) {
        double mass1, massQ;
        double one = spread(blur, 1, mass1);
        EXPECT_NEAR(one, (blur * blur - 1) / 12, blur * blur / 12 * 0.1) << blur; // about a box of that width
        for (int q : {2, 3, 8}) {
            double many = spread(blur, q, massQ);
            EXPECT_NEAR(many, one, one * 0.05) << "blur " << blur << " quality " << q;
        }
        EXPECT_NEAR(mass1, 1, 0.05);
        EXPECT_NEAR(massQ, 1, 0.05);
    }
    EXPECT_EQ(glowPassWidths(0, 3), (std::vector<double>{1, 1, 1})); // no blur
}

// ---- hit tests and sources ----

TEST_F(RenderTest, TapOnATransparentCornerReachesTheObjectBeneath) {
    auto& lib = rt.library();
    lib.addPicture(dfx::rect("square.pic", 200, 200, "#806040"));
    lib.addPicture(dfx::svg("ball.pic", 200, 200, "<circle cx='100' cy='100' r='100' fill='#e03030'/>"));
    for (auto n : {"square", "ball"}) {
        auto d = fx::clip(n, 1, false);
        fx::place(*d, "", std::string(n) + ".pic", 1, 1);
        lib.addClip(d);
    }
    auto under = lib.create("square");
    auto ball = lib.create("ball");
    under->x = ball->x = 100;
    under->y = ball->y = 100;
    st.addChild(under);
    st.addChild(ball);
    EXPECT_EQ(st.hitTarget(110, 110), ball.get()); // bounds alone cover the corner
    st.setPixelProbe(r.pixelProbe());
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        r.setOutputSize(s.first, s.second);
        frame();
        EXPECT_EQ(st.hitTarget(110, 110), under.get());
        EXPECT_EQ(st.hitTarget(200, 200), ball.get());
        EXPECT_EQ(st.hitTarget(200, 102), ball.get()); // just inside the top of the circle
        EXPECT_EQ(st.hitTarget(310, 310), &st);
    }
    ball->scaleX = -1; // a mirrored ball is tested in its own coordinates
    ball->x = 300;
    EXPECT_EQ(st.hitTarget(290, 110), under.get());
    EXPECT_EQ(st.hitTarget(200, 200), ball.get());
}

// The window asks for the hand cursor every frame; with the pointer at
// rest that must read the rasters on show, not draw the pictures again
// at a scale nobody sees (buttons are mostly shown scaled).
TEST_F(RenderTest, RestingPointerOverAButtonDrawsNothingAfterTheFirstFrame) {
    auto& lib = rt.library();
    lib.addPicture(dfx::svg("knob.pic", 200, 200, "<circle cx='100' cy='100' r='100' fill='#30a030'/>"));
    auto d = fx::clip("knob", 1, false);
    fx::place(*d, "", "knob.pic", 1, 1);
    lib.addClip(d);
    auto panel = std::make_shared<Container>();
    panel->scaleX = panel->scaleY = 1.5;
    st.addChild(panel);
    st.setPixelProbe(r.pixelProbe());
    struct Case {
        const char* what;
        double scaleX, scaleY;
        int w, h;
    } cases[] = {{"shrunk", 0.4, 0.4, 1024, 768},      {"shrunk", 0.4, 0.4, 1920, 1080},
                 {"mirrored", -0.7, 0.7, 1024, 768},   {"mirrored", -0.7, 0.7, 1920, 1080},
                 {"stretched", 1.3, 0.6, 1920, 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        panel->removeChildren();
        auto knob = lib.create("knob");
        knob->buttonMode = true;
        knob->scaleX = c.scaleX;
        knob->scaleY = c.scaleY;
        knob->x = 200;
        knob->y = 100;
        panel->addChild(knob);
        r.setOutputSize(c.w, c.h);
        frame();
        // The knob's centre and its bounding box's corner, in stage units.
        double half = 100 * 1.5, cx = 1.5 * 200 + half * c.scaleX, cy = 1.5 * 100 + half * c.scaleY;
        double ex = 1.5 * 200 + 0.04 * 200 * 1.5 * c.scaleX, ey = 1.5 * 100 + 0.04 * 200 * 1.5 * c.scaleY;
        const uint64_t before = r.rasterizations();
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(st.handCursorAt(cx, cy));
            EXPECT_FALSE(st.handCursorAt(ex, ey)); // outside the circle, inside its box
            frame();
        }
        EXPECT_EQ(r.rasterizations(), before);
    }
}

// A window opens under the pointer: the hit test then comes before the
// first frame, and what it draws must be what that frame shows, not a copy
// drawn again (the first frame's backdrop is the biggest picture there is).
TEST_F(RenderTest, PointerOverAScreenNotYetShownDrawsEachPictureOnce) {
    auto bg = dfx::rect("bg.pic", 1024, 768, "#406080");
    auto knob = dfx::svg("knob.pic", 200, 200, "<circle cx='100' cy='100' r='100' fill='#30a030'/>");
    for (auto s : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.first) + "x" + std::to_string(s.second));
        st.removeChildren();
        auto back = std::make_shared<Container>();
        back->addChild(dfx::pic(bg, 0, 0));
        st.addChild(back);
        auto k = dfx::pic(knob, 300, 200);
        k->scaleX = k->scaleY = 0.75;
        auto holder = std::make_shared<Container>();
        holder->buttonMode = true;
        holder->addChild(k);
        st.addChild(holder);
        Renderer fresh(s.first, s.second);
        st.setPixelProbe(fresh.pixelProbe());
        EXPECT_TRUE(st.handCursorAt(375, 275));   // the knob's centre
        EXPECT_FALSE(st.handCursorAt(305, 205));  // its box's corner: the backdrop
        EXPECT_EQ(st.hitTarget(305, 205), back.get());
        const uint64_t tested = fresh.rasterizations();
        EXPECT_EQ(tested, 2u);
        fresh.render(st);
        EXPECT_EQ(fresh.rasterizations(), tested) << "the frame drew again what the hit tests drew";
        EXPECT_EQ(fresh.stats().items, 2u);
        st.setPixelProbe(nullptr);
    }
}

TEST_F(RenderTest, BadPictureSourcesAreReportedOnceByName) {
    std::vector<std::string> errors;
    r.setErrorHandler([&](const std::string& e) { errors.push_back(e); });
    auto broken = std::make_shared<PictureDef>();
    broken->name = "fish3";
    broken->width = broken->height = 100;
    broken->svgData = "<svg xmlns='http://www.w3.org/2000/svg'><rect width=";
    auto missing = std::make_shared<PictureDef>(*broken);
    missing->name = "fish4";
    missing->svgData.clear();
    missing->svgFile = "no/such/fish4.svg";
    st.addChild(dfx::pic(broken, 0, 0));
    st.addChild(dfx::pic(missing, 200, 0));
    frame();
    frame();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"fish3\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"fish4\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("no/such/fish4.svg"), std::string::npos) << errors[1];
    EXPECT_TRUE(near(at(50, 50), WHITE));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheStretchedStage) {
    st.addChild(dfx::pic(dfx::rect("bg", 1024, 768, "#2080c0")));
    st.addChild(dfx::pic(dfx::rect("mark", 512, 384, "#ffcc00")));
    auto hook = screenshotHook(st);
    std::string file = ::testing::TempDir() + "render-shot.png";
    ASSERT_EQ(hook(file, 1920, 1080), "");
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 1920);
    EXPECT_EQ(cairo_image_surface_get_height(s), 1080);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s) / 4;
    EXPECT_TRUE(near(px[100 * stride + 100], 0xFFCC00));
    EXPECT_TRUE(near(px[539 * stride + 958], 0xFFCC00));
    EXPECT_TRUE(near(px[541 * stride + 962], 0x2080C0));
    cairo_surface_destroy(s);
    std::remove(file.c_str());
    EXPECT_NE(hook("no/such/dir/x.png", 1024, 768), "");
}

} // namespace
