// Each of the first screens' assets drawn on its own, at both output sizes:
// it must show something, and the frames land where people can look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace fs = std::filesystem;

namespace {

// One asset to draw, the frame to show it on and its place on the stage.
struct Shot {
    const char* asset;
    const char* frame; // "last", a label, or a number
    double x, y;
};

// Empty, but TEST_P needs a fixture class of this name to supply GetParam.
class RenderAssets : public ::testing::TestWithParam<Shot> {};

TEST_P(RenderAssets, ShowsSomethingAtBothSizes) {
    const Shot& s = GetParam();
    if (!fs::exists(fs::path(NP_ASSET_DIR) / "library.txt")) GTEST_SKIP() << "assets not cooked";
    rt::Runtime rt;
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    auto mc = rt.library().createAs<rt::MovieClip>(s.asset);
    mc->x = s.x;
    mc->y = s.y;
    rt.stage().addChild(mc);
    std::string f = s.frame;
    // The word last is tried first, then a leading digit means a frame number, and the rest is
    // taken as a label. A label starting with a digit would thus be read as a number.
    if (f == "last") mc->gotoAndStop(mc->totalFrames());
    else if (std::isdigit((unsigned char)f[0])) mc->gotoAndStop(std::stoi(f));
    else mc->gotoAndStop(f);
    fs::path out = fs::path(NP_BIN_DIR) / "screenshots" / "assets";
    fs::create_directories(out);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        rt::Renderer r(w, h);
        // White is what the count below treats as not drawn, so the two values have to agree.
        r.setBackground(0xFFFFFF);
        r.render(rt.stage());
        std::set<uint32_t> colours;
        long drawn = 0;
        // Looking at every second pixel both ways takes a quarter of them: 512 x 384 samples at
        // the smaller size.
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                uint32_t p = r.pixel(x, y) & 0xFFFFFF;
                colours.insert(p);
                drawn += p != 0xFFFFFF;
            }
        // White is in the set too, so the asset has to add at least eight colours of its own,
        // which a flat block of one colour would not.
        EXPECT_GT(colours.size(), 8u) << s.asset << " at " << w << "x" << h;
        // Counts samples, not pixels: more than 400 samples stand for roughly 1600 pixels that are
        // not white.
        EXPECT_GT(drawn, 400) << s.asset << " at " << w << "x" << h;
        std::string name = std::string(s.asset) + (w == 1024 ? "" : "-hd") + ".png";
        EXPECT_EQ(r.writePng((out / name).string()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(FirstScreens, RenderAssets,
                         ::testing::Values(Shot{"LogoAnimationMc", "last", 0, 0}, Shot{"classes.LobbyMain", "1", 0, 0},
                                           Shot{"colorMc", "1", 0, 0}, Shot{"shapeMc", "1", 0, 0},
                                           Shot{"score", "1", 435, 20}, Shot{"addNum", "2", 585, 20},
                                           Shot{"minu", "getBtn", 0, 0}, Shot{"getOutMc", "last", 0, 0}),
                         [](const ::testing::TestParamInfo<Shot>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so classes.LobbyMain becomes classes_LobbyMain. Names must
                             // still differ after the change.
                             std::string n = p.param.asset;
                             for (auto& c : n)
                                 if (!std::isalnum((unsigned char)c)) c = '_';
                             return n;
                         });

} // namespace

#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace {

// Pictures, text, lines and the focus glow together, as the ball game will
// show them: the frames are for looking at; the probes check the parts.
TEST(RenderAssets, ATestSceneWithPicturesTextLinesAndTheFocusGlow) {
    if (!fs::exists(fs::path(NP_ASSET_DIR) / "library.txt")) GTEST_SKIP() << "assets not cooked";
    rt::Runtime rt;
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    auto& st = rt.stage();
    st.addChild(rt.library().create("colorMc"));
    auto looks = std::make_shared<rt::Container>();
    st.addChild(looks);
    for (int i = 0; i < 3; ++i) {
        auto b = rt.library().createAs<rt::MovieClip>("ballLook");
        // Gives frames 1, 8 and 15, placed at x 250, 510 and 770.
        b->gotoAndStop(1 + i * 7);
        b->x = 250 + i * 260;
        b->y = 620;
        // The third look is mirrored, the case the error handler below watches for.
        b->scaleX = i == 2 ? -1 : 1;
        looks->addChild(b);
    }
    auto lines = std::make_shared<rt::Shape>();
    lines->lineStyle(8, 0x2936AA);
    lines->moveTo(250, 620);
    lines->lineTo(510, 620);
    lines->lineStyle(8, 0xF8051B);
    lines->moveTo(510, 620);
    lines->lineTo(770, 480);
    st.addChild(lines);
    rt::TextDef td;
    td.size = 40;
    td.bold = true;
    td.width = 400;
    td.height = 60;
    td.align = rt::TextDef::Align::Center;
    td.color = 0x5A3A10;
    auto text = std::make_shared<rt::TextField>(td);
    text->setText("1 2 3 4 5");
    // The field is 400 wide, so its middle is at 312 + 200 = 512, the centre of the 1024-wide
    // stage.
    text->x = 312;
    text->y = 700;
    st.addChild(text);
    rt::GlowFilter g{0x00FF00, 1, 16, 16, 8, 8, false, false};
    looks->childAt(0)->setFilters({g});
    fs::path out = fs::path(NP_BIN_DIR) / "screenshots" / "assets";
    fs::create_directories(out);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        rt::Renderer r(w, h);
        std::vector<std::string> problems; // a mirrored picture once failed to draw here
        r.setErrorHandler([&](const std::string& m) { problems.push_back(m); });
        r.render(st);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Turns stage coordinates into output pixels, scaling each axis separately: at 1920x1080,
        // 380,620 becomes 712,871.
        auto at = [&](double sx, double sy) { return r.pixel(int(sx * w / 1024), int(sy * h / 768)); };
        // The blue line between the first two looks, and green glow beside the first.
        uint32_t line = at(380, 620);
        // The line colour 0x2936AA has blue 170 and red 41, a gap of 129. Asking for more than 60
        // leaves room for blending, while a grey or white pixel has no gap and fails.
        EXPECT_GT(line & 0xFF, ((line >> 16) & 0xFF) + 60) << w;
        rt::Rect b = looks->childAt(0)->stageBounds();
        uint32_t halo = at(b.x - 4, b.y + b.h / 2);
        EXPECT_GT((halo >> 8) & 0xFF, 200u) << w;
        EXPECT_EQ(r.writePng((out / (w == 1024 ? "test-scene.png" : "test-scene-hd.png")).string()), "");
    }
}

} // namespace
