// Every screen's controls as a child meets them: each at least 80 x 80
// units, 12 units or more from every other control on show and from the
// characters beside them, and inside the 24-unit margin. One row a screen
// state; the rows set the state up the way the game shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"

namespace {

namespace fs = std::filesystem;

// With the 1024 x 768 stage the test uses, the margin leaves x from 24 to 1000 and y from 24 to
// 744 for a control's box.
constexpr double kTarget = 80, kGap = 12, kMargin = 24;

using Paths = std::vector<std::string>;

// Paths start at the screen's own clip. The setup runs once, after the screen is on the stage and
// before any box is measured, so the boxes are those of the state it leaves.
struct ScreenState {
    const char* name;
    const char* asset;
    std::function<void(rt::MovieClip&)> setup; // may be empty
    Paths controls;
    Paths keepClear; // drawn beside the controls, never over them (the characters)
};

// Both ends count: numbered("btn", 1, 5) gives btn1 to btn5. A from above to gives an empty list.
Paths numbered(const std::string& prefix, int from, int to) {
    Paths p;
    for (int i = from; i <= to; ++i) p.push_back(prefix + std::to_string(i));
    return p;
}
// Keeps the order and any repeats. A path given twice in one row would be compared with itself and
// fail, since a box overlaps itself.
Paths join(std::vector<Paths> parts) {
    Paths all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A slash in a path steps into a child, as in "quit_mc/yes_btn". The test checks the result for
// null before it measures.
rt::DisplayObject* at(rt::DisplayObject& root, const std::string& path) { return rt::childPath(&root, path); }
// Null also when the path leads to something that is not a MovieClip, because of the dynamic_cast.
rt::MovieClip* clipAt(rt::DisplayObject& root, const std::string& path) {
    return dynamic_cast<rt::MovieClip*>(at(root, path));
}
// A missing path is passed over here without a word. The rows that call this also list the same
// button among their controls, so the test still reports it.
void show(rt::DisplayObject& root, const std::string& path) {
    if (auto* o = at(root, path)) o->visible = true;
}

const Paths kBallTop = {"getBack_btn", "sound_mc", "menu_btn"};
const Paths kKids = {"boy_mc1", "boy_mc2"};

// A row's setup changes only the clip made for that row. The same asset can therefore appear in
// several rows, each with another frame, pose or panel position.
std::vector<ScreenState> screens() {
    return {
        {"home menu", "classes.LobbyMain", nullptr,
         join({numbered("start_btn", 1, 4), {"test_btn", "game_btn", "sound_mc", "about_btn", "quit_btn", "moreGame_btn"}}),
         {}},
        {"about panel", "classes.LobbyMain", [](rt::MovieClip& s) { at(s, "aboutOus_mc")->y = 0; },
         {"aboutOus_mc/back_btn", "aboutOus_mc/parents_btn"}, {}},
        {"home quit panel", "classes.LobbyMain", nullptr, {"quit_mc/yes_btn", "quit_mc/no_btn"}, {}},
        {"colour picker", "colorMc", nullptr, join({numbered("btn", 1, 6), {"click_btn", "getBack_btn"}}), {}},
        {"shape picker", "shapeMc", nullptr, join({numbered("btn", 1, 6), {"click_btn", "getBack_btn"}}), {}},
        {"in-game menu", "minu", [](rt::MovieClip& s) { s.gotoAndStop("getBtn"); },
         {"back_btn", "share_btn", "about_btn", "lobby_btn", "quit_btn"}, {}},
        {"grown-ups' gate", "classes.ParentGateMain", nullptr, join({{"back_btn"}, numbered("num_btn", 0, 9)}), {}},
        {"parents' view", "parentsView", nullptr, {"back_btn"}, {}},
        {"quit dialog", "getOutMc", [](rt::MovieClip& s) { s.gotoAndStop(s.totalFrames()); }, {"yes_btn", "no_btn"}, {}},
        {"ball stage 1", "ballGame", [](rt::MovieClip& s) { show(s, "next_btn"); },
         join({kBallTop, {"word_mc", "next_btn"}, numbered("btn", 1, 5)}), kKids},
        {"ball stage 1, the children reacting", "ballGame",
         [](rt::MovieClip& s) {
             // The reactions are posed because a pose can change a character's box, and the
             // buttons must keep their 12 units from that box too.
             clipAt(s, "boy_mc1")->gotoAndStop("wrong");
             clipAt(s, "boy_mc2")->gotoAndStop("right");
         },
         numbered("btn", 1, 5), kKids},
        {"ball stage 4, the children shrugging", "ballGame",
         [](rt::MovieClip& s) {
             // The frame is set first, so the paths below are looked up among the children as they
             // stand on frame 4.
             s.gotoAndStop(4);
             for (const char* k : {"boy_mc1", "boy_mc2"}) clipAt(s, k)->gotoAndStop("wrong");
         },
         numbered("btn", 1, 5), kKids},
        {"ball stage 5, the children cheering", "ballGame",
         [](rt::MovieClip& s) {
             s.gotoAndStop(5);
             for (const char* k : {"boy_mc1", "boy_mc2"}) clipAt(s, k)->gotoAndStop("right");
         },
         numbered("btn", 1, 5), kKids},
        {"ball win screen", "ballGame", [](rt::MovieClip& s) { s.gotoAndStop(6); }, join({kBallTop, {"back_btn"}}), {}},
        {"test game intro", "testGame", nullptr,
         join({kBallTop, numbered("start_btn", 1, 4), numbered("massage_btn", 1, 4)}), {}},
        {"test game results panel", "testGame", [](rt::MovieClip& s) { at(s, "messageMc")->x = 510; },
         join({kBallTop, {"messageMc/left_btn", "messageMc/right_btn", "messageMc/back_btn"}}), {}},
        {"test 1", "testGame",
         [](rt::MovieClip& s) {
             // Frame before button, as above: next_btn is looked up once the clip is on frame 2.
             s.gotoAndStop(2);
             show(s, "next_btn");
         },
         join({kBallTop, numbered("queMc/up_mc", 1, 5), numbered("queMc/down_mc", 1, 5),
               {"word_mc", "clear_btn", "sure_btn", "next_btn"}}),
         {}},
        {"test game results", "testGame", [](rt::MovieClip& s) { s.gotoAndStop(6); }, join({kBallTop, {"back_btn"}}), {}},
        {"aquarium with its tool panel out", "waterGame", nullptr,
         join({{"getBack_btn", "sound_mc", "minu_btn"}, numbered("tool_mc/background_mc", 1, 4),
               numbered("tool_mc/kinds_btn", 1, 4), numbered("tool_mc/minu_mc", 1, 2), numbered("tool_mc/goods_mc", 1, 6),
               {"tool_mc/left_btn", "tool_mc/right_btn", "tool_mc/click_mc"}}),
         {}},
        {"purchase window", "classes.waterGame.WaterGameWindowMain", [](rt::MovieClip& s) { s.gotoAndStop("sell"); },
         {"back_btn", "left_mc", "right_mc", "buy_btn"}, {}},
        {"take-it-out window", "classes.waterGame.WaterGameWindowMain",
         [](rt::MovieClip& s) { s.gotoAndStop("deleBuyMc"); }, {"yes_btn", "no_btn"}, {}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ScreenState. Without it a failing row would be printed as raw bytes.
void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

// GoogleTest builds a new fixture for each row, so each screen gets its own Runtime and no pose or
// frame carries over from another row.
class ScreenLayout : public ::testing::TestWithParam<ScreenState> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a build without cooked assets
        // reports skipped rows and not missing controls.
        if (!fs::exists(fs::path(NP_ASSET_DIR) / "library.txt")) GTEST_SKIP() << "assets not cooked";
        assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    }
    rt::Runtime rt;
};

// The distance between two boxes along the axis that parts them (0 or less
// when they overlap).
double gapBetween(const rt::Rect& a, const rt::Rect& b) {
    // At most one of the two differences is positive, the one measured from the nearer edges. For
    // a spanning x 100 to 180 and b 200 to 280 they are 200 - 180 = 20 and 100 - 280 = -180, so dx
    // is 20.
    const double dx = std::max(b.x - a.right(), a.x - b.right());
    const double dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    // The larger axis counts, not the diagonal: boxes 20 apart in x and 5 in y are 20 apart, and
    // boxes level with each other in y are judged by x alone. The result is negative only when
    // they overlap on both axes.
    return std::max(dx, dy);
}

TEST_P(ScreenLayout, ControlsAreBigApartAndClearOfTheCharacters) {
    const ScreenState& s = GetParam();
    auto screen = rt.library().createAs<rt::MovieClip>(s.asset);
    ASSERT_TRUE(screen) << s.asset;
    // The screen joins the stage before anything is measured, as the boxes below are compared in
    // stage coordinates.
    rt.stage().addChild(screen);
    // Rows with nullptr hold an empty std::function, and calling one would throw
    // std::bad_function_call.
    if (s.setup) s.setup(*screen);
    std::vector<std::pair<std::string, rt::Rect>> controls, others;
    for (const auto& p : s.controls) {
        rt::DisplayObject* o = at(*screen, p);
        // An assertion that ends the row, since the next line dereferences o. The size and margin
        // checks below let the row go on, so one run lists every control that breaks them.
        ASSERT_TRUE(o) << s.name << ": no " << p;
        const rt::Rect b = o->stageBounds();
        EXPECT_GE(b.w, kTarget) << s.name << ": " << p;
        EXPECT_GE(b.h, kTarget) << s.name << ": " << p;
        // The limits themselves pass: a control 80 wide at x 920 ends at 1000 and is accepted, at
        // 921 it is not.
        EXPECT_TRUE(b.x >= kMargin && b.y >= kMargin && b.right() <= 1024 - kMargin && b.y + b.h <= 768 - kMargin)
            << s.name << ": " << p << " reaches into the margin (" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
        controls.push_back({p, b});
    }
    // The characters are measured for the gap check only; their own size and place in the margin
    // are not tested.
    for (const auto& p : s.keepClear) {
        rt::DisplayObject* o = at(*screen, p);
        ASSERT_TRUE(o) << s.name << ": no " << p;
        others.push_back({p, o->stageBounds()});
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_GE(gapBetween(controls[i].second, controls[j].second), kGap)
                << s.name << ": " << controls[i].first << " and " << controls[j].first;
        // Controls are held against characters, but characters not against each other, so the two
        // children may overlap.
        for (const auto& [name, box] : others)
            EXPECT_GE(gapBetween(controls[i].second, box), kGap) << s.name << ": " << controls[i].first << " and " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayout, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<ScreenState>& p) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique. "parents' view" becomes "parents__view",
                             // so two rows must differ in more than punctuation.
                             std::string n = p.param.name;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
