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

struct Shot {
    const char* asset;
    const char* frame; // "last", a label, or a number
    double x, y;
};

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
    if (f == "last") mc->gotoAndStop(mc->totalFrames());
    else if (std::isdigit((unsigned char)f[0])) mc->gotoAndStop(std::stoi(f));
    else mc->gotoAndStop(f);
    fs::path out = fs::path(NP_BIN_DIR) / "screenshots" / "assets";
    fs::create_directories(out);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        rt::Renderer r(w, h);
        r.setBackground(0xFFFFFF);
        r.render(rt.stage());
        std::set<uint32_t> colours;
        long drawn = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                uint32_t p = r.pixel(x, y) & 0xFFFFFF;
                colours.insert(p);
                drawn += p != 0xFFFFFF;
            }
        EXPECT_GT(colours.size(), 8u) << s.asset << " at " << w << "x" << h;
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
                             std::string n = p.param.asset;
                             for (auto& c : n)
                                 if (!std::isalnum((unsigned char)c)) c = '_';
                             return n;
                         });

} // namespace
