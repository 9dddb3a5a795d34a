// The in-game menu by the remote with REMOTE_EVERYWHERE on, through the
// shell's real dispatch: it takes the keys once its buttons answer, the
// focus starts on play and goes back where it was when the menu closes.
#include "GameWorld.hpp"

#include <sstream>

namespace {

using world::FixtureDriver;
using world::GameWorld;

const char* kGlow = "glow 0x00FF00 1 16 16 8 8";

void press(GameWorld& w, const std::string& keys) {
    std::istringstream in(keys);
    std::string script;
    for (std::string k; in >> k;) script += k == "wait" ? "wait 1100\n" : "key " + k + "\n";
    w.run(script);
}

// The fixture test game with its back button focused, the menu open and ready.
void menuOver(GameWorld& w, bool everywhere) {
    w.main->deploySettings().remoteEverywhere = everywhere;
    w.toHome();
    w.run("tap test_btn");
    w.main->setFocus(w.main->gameScreen()->childByName("getBack_btn").get());
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\nexpect minu currentLabel == getBtn");
}

std::string focusName(GameWorld& w) {
    const rt::DisplayObject* f = w.main->focus();
    if (!f) return "<none>";
    std::string n = f->name;
    if (f->parent() && f->parent()->name == "aboutOus_mc") n = "aboutOus_mc/" + n;
    return n;
}

TEST(OverlayKeys, PlayAboveTheRowOfHomeAboutRateAndQuitAndTheAboutPanelsBack) {
    struct Walk {
        const char* keys;
        const char* focus;
    };
    const Walk walks[] = {{"", "back_btn"},
                          {"left right up", "back_btn"},
                          {"down", "about_btn"},
                          {"down left left", "lobby_btn"},
                          {"down right right right", "quit_btn"},
                          {"down right up", "back_btn"},
                          // The keys wait while the panel slides; its back returns to about.
                          {"down enter left wait", "aboutOus_mc/back_btn"},
                          {"down enter wait enter right wait", "about_btn"}};
    for (const Walk& c : walks) {
        SCOPED_TRACE(std::string("keys: ") + c.keys);
        GameWorld w;
        menuOver(w, true);
        press(w, c.keys);
        EXPECT_EQ(focusName(w), c.focus);
        w.run(std::string("expect ") + c.focus + " filters == " + kGlow);
        EXPECT_TRUE(w.main->overlay());
    }
}

TEST(OverlayKeys, PlayByEnterGivesTheFocusBackAndHomeByEnterPlacesTheHomeMenus) {
    GameWorld w;
    menuOver(w, true);
    auto* game = FixtureDriver::last;
    press(w, "enter");
    EXPECT_FALSE(w.main->overlay());
    EXPECT_EQ(game->calls, (std::vector<std::string>{"covered overlay", "uncovered overlay"}));
    EXPECT_EQ(focusName(w), "getBack_btn");
    w.run(std::string("expect getBack_btn filters == ") + kGlow + "\nexpect minu/back_btn exists == false");
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000");
    press(w, "down left enter");
    w.run("ticks 2\nexpect classes.LobbyMain exists == true");
    EXPECT_EQ(focusName(w), "start_btn1");
}

// The quit dialog over the menu: refused by Enter, the focus is back on play.
TEST(OverlayKeys, TheQuitDialogOverTheMenuGivesTheFocusBackToPlay) {
    GameWorld w;
    menuOver(w, true);
    press(w, "down back");
    w.run("ticks 1\nexpect getOutMc exists == true");
    EXPECT_EQ(focusName(w), "yes_btn");
    press(w, "right enter");
    EXPECT_EQ(w.main->layers().describe(), "screen < overlay");
    EXPECT_EQ(focusName(w), "back_btn");
    w.run(std::string("expect minu/back_btn filters == ") + kGlow);
    press(w, "down right right right enter");
    EXPECT_TRUE(w.rt.exitRequested());
}

// Off, the menu has no keys of its own: they act on the game beneath as
// they always did, and the focus stays where it was.
TEST(OverlayKeys, OffTheMenuPassesTheKeysToTheGameBeneath) {
    GameWorld w;
    menuOver(w, false);
    EXPECT_EQ(focusName(w), "getBack_btn");
    press(w, "down enter");
    EXPECT_TRUE(w.main->overlay());
    EXPECT_EQ(focusName(w), "getBack_btn");
    w.run("expect minu/back_btn filters == none\nexpect minu/about_btn filters == none");
}

} // namespace
