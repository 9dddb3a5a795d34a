// Leaving a screen takes every listener it attached: on the screen's clip,
// still held here after the shell has let it go, nothing answers a tap or
// counts frames for the screen, its stages or its rooms, whatever state it
// was left in.
#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/ballGame/BallGameMain.hpp"
#include "classes/testGame/TestGameMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"

namespace {

// Every object beneath root, itself too, with its path: taken while it is
// shown, since leaving clears the screen's children off it.
using Tree = std::vector<std::pair<std::string, std::shared_ptr<rt::DisplayObject>>>;
Tree treeOf(const std::shared_ptr<rt::DisplayObject>& root, const std::string& at = "") {
    const std::string own = root->name.empty() ? root->assetName : root->name;
    Tree v{{at.empty() ? own : at + "/" + own, root}};
    if (auto* c = dynamic_cast<const rt::Container*>(root.get()))
        for (const auto& k : c->children()) {
            auto more = treeOf(k, v.front().first);
            v.insert(v.end(), more.begin(), more.end());
        }
    return v;
}

// The paths still heard for type.
std::vector<std::string> heard(const Tree& tree, const std::string& type) {
    std::vector<std::string> v;
    for (const auto& [path, o] : tree)
        if (o->hasListener(type)) v.push_back(path);
    return v;
}

// The real games on the shipped assets.
struct RealWorld : world::GameWorld {
    RealWorld() : GameWorld({2026, 3, 7}, {}, NP_ASSET_DIR) {
        classes::ballGame::registerGame(*games);
        classes::testGame::registerGame(*games);
        classes::waterGame::registerGame(*games);
        run("wait 4000\nexpect classes.LobbyMain exists == true");
    }
};

struct Case {
    const char* screen;
    const char* play; // script lines played before leaving
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.screen << " after \"" << c.play << "\""; }

class TearDown : public ::testing::TestWithParam<Case> {};

TEST_P(TearDown, TheScreenLeftHearsNothingOfItsOwn) {
    RealWorld w;
    auto& home = *w.main->home();
    home.ballNumArr = {1, 2, 3, 4, 5};
    home.ballColorArr = {1};
    home.ballShapeArr = {1};
    w.main->onOpenGame(GetParam().screen);
    auto clip = w.main->gameScreen();
    ASSERT_TRUE(clip) << GetParam().screen;
    w.run(GetParam().play);
    ASSERT_EQ(w.main->gameScreen(), clip) << "still on " << GetParam().screen;
    const Tree tree = treeOf(clip);
    ASSERT_FALSE(heard(tree, rt::ev::CLICK).empty()) << "the screen listens while shown";
    w.main->onBackLobby();
    ASSERT_TRUE(w.main->home());
    // Before the tick ends the driver and its parts are still alive: what
    // they left attached would still be heard.
    EXPECT_EQ(heard(tree, rt::ev::CLICK), std::vector<std::string>{});
    EXPECT_EQ(heard(tree, rt::ev::ENTER_FRAME), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TearDown,
                         ::testing::Values(Case{"ballGame", "wait 3000"}, Case{"testGame", "wait 500"},
                                           Case{"testGame", "wait 500\ntap start_btn2\nwait 3000"},
                                           Case{"waterGame", "wait 500\ntap tool_mc/click_mc\nwait 1500"},
                                           Case{"parentsView", "wait 500"}),
                         [](const auto& p) { return std::string(p.param.screen) + std::to_string(p.index); });

// The home menu taken down with a picker open: neither the menu nor the
// picker answers any more.
TEST(TearDown, TheHomeMenuLeftWithItsPickerOpenHearsNothing) {
    RealWorld w;
    auto lobby = w.main->home();
    w.run("tap start_btn1\nwait 3000\nexpect colorMc exists == true");
    std::shared_ptr<rt::DisplayObject> picker;
    for (const auto& c : lobby->children())
        if (c->assetName == "colorMc") picker = c;
    ASSERT_TRUE(picker);
    for (int t = 0; t < 20 && heard(treeOf(picker), rt::ev::CLICK).empty(); ++t) w.run("wait 500");
    ASSERT_FALSE(heard(treeOf(picker), rt::ev::CLICK).empty()) << "the picker listens once its words are said";
    const Tree tree = treeOf(lobby);
    w.main->onOpenGame("parentsView");
    ASSERT_FALSE(w.main->home());
    EXPECT_EQ(heard(tree, rt::ev::CLICK), std::vector<std::string>{});
}

// The layers go the same way: the overlay taken down with its about panel
// out (the game beneath leaving by itself, as the aquarium does when the app
// is sent away), and the quit dialog answered No.
TEST(TearDown, TheLayersTakenDownHearNothing) {
    world::GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\ntap minu/about_btn\nwait 1100\nexpect minu/aboutOus_mc y == 0");
    const Tree overlay = treeOf(w.main->overlay());
    ASSERT_FALSE(heard(overlay, rt::ev::CLICK).empty());
    w.main->gameScreen()->dispatch("backLobby");
    ASSERT_FALSE(w.main->overlay());
    EXPECT_EQ(heard(overlay, rt::ev::CLICK), std::vector<std::string>{});

    w.run("key back\nticks 1\nexpect getOutMc exists == true");
    const Tree quit = treeOf(w.main->quitDialog());
    ASSERT_FALSE(heard(quit, rt::ev::CLICK).empty());
    w.run("tap no_btn\nexpect getOutMc exists == false");
    EXPECT_EQ(heard(quit, rt::ev::CLICK), std::vector<std::string>{});
}

} // namespace
