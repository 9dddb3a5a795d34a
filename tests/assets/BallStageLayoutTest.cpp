// The ball game's stages 2 to 5 as a child sees them: every target big
// enough, apart from the others and inside the safe margins, and the
// topmost thing under its own middle at both window sizes (nothing above it,
// a line layer or a star burst, swallows the tap). The frames are written
// out for looking at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Stage.hpp"

namespace {

namespace fs = std::filesystem;

rt::DisplayObject* at(rt::DisplayObject& root, const std::string& path) {
    return rt::childPath(&root, path);
}

// One state of a stage: the screen's frame, its queMc's frame, what a child
// taps there, and which balls show a group instead of a numeral.
struct StageState {
    const char* name;
    int frame, queFrame;
    std::vector<std::string> targets;
};

std::vector<std::string> row(const std::string& prefix, int n) {
    std::vector<std::string> r;
    for (int i = 1; i <= n; ++i) r.push_back(prefix + std::to_string(i));
    return r;
}
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<std::string> kTopControls = {"getBack_btn", "sound_mc", "menu_btn"};

std::vector<StageState> states() {
    return {
        {"stage2-two-pairs", 2, 1, join({row("queMc/up_mc", 2), row("queMc/down_mc", 2), kTopControls})},
        {"stage2-three-pairs", 2, 2, join({row("queMc/up_mc", 3), row("queMc/down_mc", 3), kTopControls})},
        {"stage2-four-pairs", 2, 3, join({row("queMc/up_mc", 4), row("queMc/down_mc", 4), kTopControls})},
        {"stage3-two", 3, 1, join({row("queMc/mc", 2), kTopControls})},
        {"stage3-three", 3, 2, join({row("queMc/mc", 3), kTopControls})},
        {"stage4", 4, 1, join({row("queMc/mc", 3), row("btn", 5), kTopControls})},
        {"stage5", 5, 1, join({row("queMc/up_mc", 5), row("queMc/down_mc", 5), row("btn", 5), kTopControls})},
    };
}

class BallStageLayout : public ::testing::TestWithParam<StageState> {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(NP_ASSET_DIR) / "library.txt")) GTEST_SKIP() << "assets not cooked";
        assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
        screen = rt.library().createAs<rt::MovieClip>("ballGame");
        ASSERT_TRUE(screen);
        rt.stage().addChild(screen);
        const StageState& s = GetParam();
        screen->gotoAndStop(s.frame);
        auto* que = dynamic_cast<rt::MovieClip*>(at(*screen, "queMc"));
        ASSERT_TRUE(que) << s.name;
        que->gotoAndStop(s.queFrame);
        // The fullest picture of every ball: the widest look, numerals up to
        // 20 above and twenty counting balls below.
        for (const auto& t : s.targets) {
            auto* item = dynamic_cast<rt::MovieClip*>(at(*screen, t));
            if (!item || t.rfind("queMc/", 0) != 0) continue;
            item->gotoAndStop(19); // a star: the widest shape
            if (auto* num = dynamic_cast<rt::MovieClip*>(at(*item, "num_mc")))
                num->gotoAndStop(t.find("down_mc") != std::string::npos && s.frame == 2 ? 40 : 18);
        }
        for (int b = 1; b <= 5; ++b)
            if (auto* btn = dynamic_cast<rt::MovieClip*>(at(*screen, "btn" + std::to_string(b)))) btn->gotoAndStop(15 + b);
        // Stage 5's lower row shows once the upper one is done.
    }

    rt::Runtime rt;
    std::shared_ptr<rt::MovieClip> screen;
};

TEST_P(BallStageLayout, TargetsAreBigApartInsideTheMarginsAndOnTop) {
    const StageState& s = GetParam();
    std::vector<std::pair<std::string, rt::Rect>> boxes;
    for (const auto& t : s.targets) {
        rt::DisplayObject* o = at(*screen, t);
        ASSERT_TRUE(o) << s.name << ": no " << t;
        const rt::Rect b = o->stageBounds();
        EXPECT_GE(b.w, 80) << s.name << ": " << t;
        EXPECT_GE(b.h, 80) << s.name << ": " << t;
        EXPECT_GE(b.x, 24) << s.name << ": " << t << " is in the left margin";
        EXPECT_GE(b.y, 24) << s.name << ": " << t << " is in the top margin";
        EXPECT_LE(b.right(), 1024 - 24) << s.name << ": " << t << " is in the right margin";
        EXPECT_LE(b.y + b.h, 768 - 24) << s.name << ": " << t << " is in the bottom margin";
        boxes.push_back({t, b});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const rt::Rect &a = boxes[i].second, &b = boxes[j].second;
            const bool apart = a.right() <= b.x || b.right() <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << s.name << ": " << boxes[i].first << " and " << boxes[j].first << " overlap";
        }

    fs::path out = fs::path(NP_BIN_DIR) / "screenshots" / "assets";
    fs::create_directories(out);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        rt::Renderer r(w, h);
        r.render(rt.stage());
        rt.stage().setPixelProbe(r.pixelProbe());
        for (const auto& [t, b] : boxes) {
            rt::DisplayObject* o = at(*screen, t);
            rt::DisplayObject* hit = rt.stage().hitTarget(b.x + b.w / 2, b.y + b.h / 2);
            EXPECT_TRUE(hit && (hit == o || o->isAncestorOf(hit)))
                << s.name << " at " << w << "x" << h << ": a tap on the middle of " << t << " reaches "
                << (hit ? (hit->name.empty() ? hit->assetName : hit->name) : "nothing");
        }
        rt.stage().setPixelProbe(nullptr);
        EXPECT_EQ(r.writePng((out / (std::string(s.name) + (w == 1024 ? "" : "-hd") + ".png")).string()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Stages2To5, BallStageLayout, ::testing::ValuesIn(states()),
                         [](const ::testing::TestParamInfo<StageState>& p) {
                             std::string n = p.param.name;
                             for (auto& c : n)
                                 if (!std::isalnum((unsigned char)c)) c = '_';
                             return n;
                         });

} // namespace
