#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.hpp"
#include "classes/AddAnalyticsMain.hpp"
#include "classes/ControlOrientation.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/NavigateToUrlWeb.hpp"

using world::FixtureDriver;
using world::GameWorld;

namespace {

// Counts starts whose name begins with "BgSound": rfind with position 0 can match only at the
// front, and each true comparison adds 1. Effects such as clickSound are left out, so the result
// is the number of times background music was started or resumed.
size_t musicStarts(GameWorld& w) {
    size_t n = 0;
    for (auto& s : w.audio->log()) n += s.name.rfind("BgSound", 0) == 0;
    return n;
}

TEST(QuitDialog, BackDuringTheLogoFreezesItAndNoLetsItPlayOnWithoutMusic) {
    GameWorld w;
    w.run("wait 300\nkey back");
    int frozen = w.main->logo()->currentFrame();
    w.run(R"(
expect getOutMc exists == true
ticks 1
expect yes_btn filters == glow 0x00FF00 1 16 16 8 8
wait 3000
expect classes.LobbyMain exists == false
key right
expect no_btn filters == glow 0x00FF00 1 16 16 8 8
expect yes_btn filters == none
key enter
expect getOutMc exists == false
)");
    EXPECT_EQ(w.main->logo()->currentFrame(), frozen);
    EXPECT_EQ(musicStarts(w), 0u);
    w.run("wait 400\nexpect classes.LobbyMain exists == false\nwait 500\nexpect classes.LobbyMain exists == true");
    EXPECT_EQ(musicStarts(w), 1u);
}

TEST(QuitDialog, BackgroundAndForegroundDuringTheLogoEndTheLogoAndTakeTheDialog) {
    GameWorld w;
    w.run("wait 300\nkey back\nticks 1\nbackground\nforeground\nticks 1");
    w.run("expect getOutMc exists == false\nexpect LogoAnimationMc exists == false\nexpect classes.LobbyMain exists == true");
    EXPECT_FALSE(w.main->quitDialog());
}

TEST(QuitDialog, OverTheHomeMenuPausesTheMusicAndBackgroundForegroundPlaysItUnderTheDialog) {
    GameWorld w;
    w.toHome();
    w.run("key menu\nticks 1\nexpect getOutMc exists == true");
    EXPECT_FALSE(w.main->music()._bgSoundBool);
    w.run("background\nforeground\nexpect getOutMc exists == true");
    EXPECT_TRUE(w.main->music()._bgSoundBool);
    w.run("tap no_btn\nexpect getOutMc exists == false");
    EXPECT_TRUE(w.main->music()._bgSoundBool);
}

TEST(QuitDialog, BackCancelsThePlatformDefaultAndASecondBackLeavesOneDialog) {
    GameWorld w;
    w.toHome();
    // keyDown returns true when the key's default action was cancelled. Without that the platform
    // would handle Back itself, on the first press or on the second one over the open dialog.
    EXPECT_TRUE(w.rt.keyDown(rt::key::BACK));
    w.run("ticks 1");
    EXPECT_TRUE(w.rt.keyDown(rt::key::BACK));
    w.run("ticks 1");
    int dialogs = 0;
    // The children are counted by asset name because an existence check could not tell one dialog
    // from two.
    for (auto& c : w.main->children()) dialogs += c->assetName == "getOutMc";
    EXPECT_EQ(dialogs, 1);
    w.run("tap yes_btn");
    EXPECT_TRUE(w.rt.exitRequested());
}

TEST(QuitDialog, NoByEnterOverTheHomeMenuRestoresTheFocusByTheRule) {
    GameWorld w;
    w.toHome();
    // About panel shown: the focus comes back to its back button.
    w.run("key down\nkey enter\nexpect aboutOus_mc y == 0\nkey back\nticks 1\nkey right\nkey enter");
    w.run("expect getOutMc exists == false\nexpect aboutOus_mc/back_btn filters == glow 0x00FF00 1 16 16 8 8");
}

// No by touch with the focus on it: once the dialog is let go, the focus
// names nothing and pointer input touches nothing freed; the next key only
// puts the focus back on the home menu's first control.
TEST(QuitDialog, NoByTouchLeavesNoFocusOnTheGoneDialog) {
    GameWorld w;
    w.toHome();
    w.run("key back\nticks 1\nkey right\ntap no_btn\nticks 2");
    EXPECT_FALSE(w.main->focus());
    w.run("tapat 512 384\nmove 10 10");
    EXPECT_FALSE(w.main->focus());
    w.run("key enter\nticks 1\nexpect colorMc exists == false\nexpect start_btn1 filters == glow 0x00FF00 1 16 16 8 8");
    w.run("key right\nexpect start_btn2 filters == glow 0x00FF00 1 16 16 8 8\nexpect start_btn1 filters == none");
}

// A key whose focus names nothing shown: each way of getting there, the key
// it meets, and where the focus then shows; the key does nothing else.
TEST(Focus, AKeyOnAFocusThatNamesNothingOnlyBringsItBack) {
    const char* glow = "glow 0x00FF00 1 16 16 8 8";
    struct Case {
        const char* how;     // how the focus came to name nothing
        const char* key;
        const char* control; // where it shows afterwards
        const char* still;   // what the key must not have done
    };
    const Case cases[] = {
        {"key back\nticks 1\ntap no_btn", "enter", "start_btn1", "expect colorMc exists == false"},
        {"key back\nticks 1\ntap no_btn", "down", "start_btn1", "expect about_btn filters == none"},
        // The colour picker opened by Enter, its tick tapped: the picker and
        // its focus go, the shape picker comes.
        {"key enter\nwait 4000\ntap colorMc/btn1\ntap colorMc/click_btn\nexpect shapeMc exists == true", "right",
         "shapeMc/btn1", "expect shapeMc/btn2 filters == none"},
        {"key enter\nwait 4000\ntap colorMc/btn1\ntap colorMc/click_btn", "enter", "shapeMc/btn1",
         "expect shapeMc exists == true"},
        // The about panel shown by touch after the dialog was answered by touch.
        {"key back\nticks 1\ntap no_btn\ntap about_btn", "up", "aboutOus_mc/back_btn", "expect aboutOus_mc y == 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " / " + c.key);
        GameWorld w;
        w.toHome();
        w.run(c.how);
        w.run(std::string("ticks 2\nkey ") + c.key + "\nexpect " + c.control + " filters == " + glow + "\n" + c.still);
        EXPECT_TRUE(w.main->home()->ballShapeArr.empty()); // Enter chose nothing
        ASSERT_TRUE(w.main->focus());
        EXPECT_EQ(w.main->focus()->name, std::string(c.control).substr(std::string(c.control).rfind('/') + 1));
    }
}

// Over a screen without rows (the test game and the aquarium by default),
// the dialog takes Left, Right and Enter as over the home menu; No by Enter
// leaves no focus shown there.
TEST(QuitDialog, ItsButtonsTakeTheKeysOverAScreenWithoutRows) {
    for (const char* game : {"testGame", "waterGame"}) {
        SCOPED_TRACE(game);
        GameWorld w;
        w.toHome();
        w.main->onOpenGame(game);
        w.run("wait 100\nkey back\nticks 1\nexpect yes_btn filters == glow 0x00FF00 1 16 16 8 8");
        w.run("key right\nexpect no_btn filters == glow 0x00FF00 1 16 16 8 8\nexpect yes_btn filters == none");
        w.run("key left\nexpect yes_btn filters == glow 0x00FF00 1 16 16 8 8\nkey right\nkey enter");
        w.run("expect getOutMc exists == false");
        EXPECT_FALSE(w.rt.exitRequested());
        EXPECT_FALSE(w.main->focus());
        EXPECT_EQ(w.main->layers().describe(), "screen");
        EXPECT_EQ(w.main->gameName(), game);
        // Again, and Yes by Enter.
        w.run("key back\nticks 1\nkey enter");
        EXPECT_TRUE(w.rt.exitRequested());
    }
}

// The shell tells the game beneath each layer's opening and closing once;
// what a game does then is its own rule (the ball and test games pause, the
// aquarium runs on), tested with the real games.
TEST(Overlay, BackTellsTheGameBeneathOnceForEachGame) {
    GameWorld w;
    w.toHome();
    for (const char* game : {"ballGame", "testGame", "waterGame"}) {
        w.main->onOpenGame(game);
        auto* driver = FixtureDriver::last;
        ASSERT_TRUE(driver) << game;
        w.main->game(game)->dispatch("minuClick");
        w.run("wait 1000\nexpect minu currentLabel == getBtn\ntap minu/back_btn\nexpect minu exists == false");
        EXPECT_EQ(driver->calls, (std::vector<std::string>{"covered overlay", "uncovered overlay"})) << game;
        w.run("tap getBack_btn\nwait 100");
        // Leaving may free the driver: its calls are read from what it left.
        const auto& calls = FixtureDriver::last == driver ? driver->calls : FixtureDriver::goneCalls;
        ASSERT_FALSE(calls.empty()) << game;
        EXPECT_EQ(calls.back(), "leave") << game;
    }
}

// The quit dialog over the overlay over a game: the game is told of each
// in turn, and the dialog answers first.
TEST(Layers, TheQuitDialogOverTheOverlayCoversTheGameAndIsAnsweredFirst) {
    GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    auto* quiz = FixtureDriver::last;
    ASSERT_TRUE(quiz);
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\nkey back\nticks 1");
    EXPECT_EQ(w.main->layers().describe(), "screen < overlay < quit dialog");
    w.run("tap no_btn\ntap minu/back_btn\nexpect minu exists == false");
    EXPECT_EQ(quiz->calls, (std::vector<std::string>{"covered overlay", "covered quit dialog", "uncovered quit dialog",
                                                      "uncovered overlay"}));
    EXPECT_EQ(w.main->layers().describe(), "screen");
}

TEST(Overlay, AboutPanelSlidesOutAndBackAndOnlyItsControlsRespond) {
    GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\ntap minu/about_btn\nwait 1100\nexpect minu/aboutOus_mc y == 0");
    auto lobby = w.main->overlay()->childByName("lobby_btn");
    EXPECT_FALSE(lobby->hasListener(rt::ev::CLICK));
    w.run("tap aboutOus_mc/back_btn\nwait 500");
    EXPECT_FALSE(lobby->hasListener(rt::ev::CLICK)); // not before the slide ends
    w.run("wait 600\nexpect minu/aboutOus_mc y == -650");
    EXPECT_TRUE(lobby->hasListener(rt::ev::CLICK));
}

TEST(Overlay, HomeButtonLeavesEachGameAndQuitEndsTheApp) {
    GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    auto* quiz = FixtureDriver::last;
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\ntap minu/lobby_btn\nexpect classes.LobbyMain exists == true\nexpect testGame exists == false");
    EXPECT_EQ(quiz->calls, (std::vector<std::string>{"covered overlay", "leave"})); // nothing resumes it first
    w.run("wait 100\ntap game_btn");
    auto* fish = FixtureDriver::last;
    w.main->game("waterGame")->dispatch("minuClick");
    w.run("wait 1000\ntap minu/lobby_btn\nexpect classes.LobbyMain exists == true");
    EXPECT_EQ(fish->calls, (std::vector<std::string>{"covered overlay", "leave"}));
    EXPECT_FALSE(w.main->game("waterGame"));
    w.run("wait 100\ntap test_btn");
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\nkey back\nticks 1\nexpect getOutMc exists == true");
    EXPECT_GT(w.main->indexOf(w.main->quitDialog().get()), w.main->indexOf(w.main->overlay().get())); // the dialog lies over the overlay
    w.run("tap no_btn\ntap minu/quit_btn");
    EXPECT_TRUE(w.rt.exitRequested());
}

TEST(Links, ReviewAndMoreGames) {
    GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    w.main->game("testGame")->dispatch("minuClick");
    w.run("wait 1000\ntap minu/share_btn");
    ASSERT_EQ(w.rt.platform().links.size(), 1u);
    EXPECT_EQ(w.rt.platform().links[0],
              "itms-apps://apps.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=0000000000");
    w.run("tap minu/lobby_btn\nwait 100\ntap moreGame_btn\nexpect-sound clickSound");
    EXPECT_EQ(w.rt.platform().links.back(), w.main->settings().moreGamesUrl);
    EXPECT_EQ(w.rt.platform().links.back().substr(w.rt.platform().links.back().size() - 8), "#android");
}

TEST(Links, SettingsFileIsCheckedAndTheKeyNeverShown) {
    auto dir = world::tempDir("settings");
    auto f = dir / "deploy.json";
    std::ofstream(f) << R"J({"ANALYTICS_KEY":"secret-lower-case","SHARE_ID":"12; rm","REVIEW_LINK_HOST":"store.example.org","MORE_GAMES_URL":"javascript:alert(1)","STAGE_SCALE":"zoom"})J";
    std::string err;
    classes::DeploySettings got;
    EXPECT_FALSE(classes::DeploySettings::load(f.string(), got, &err));
    EXPECT_EQ(err.find("secret-lower-case"), std::string::npos) << err;
    EXPECT_NE(err.find("ANALYTICS_KEY"), std::string::npos);
    EXPECT_NE(err.find("SHARE_ID"), std::string::npos);
    EXPECT_NE(err.find("MORE_GAMES_URL"), std::string::npos);
    EXPECT_NE(err.find("STAGE_SCALE"), std::string::npos);
    EXPECT_EQ(got.stageScale, "stretch");
    EXPECT_EQ(got.reviewLinkHost, "store.example.org");
    EXPECT_EQ(got.shareId, classes::DeploySettings{}.shareId);
    std::filesystem::remove_all(dir);
}

TEST(Orientation, PortraitIsRefusedLandscapeSidesFollowAndOddOnesGoBack) {
    GameWorld w;
    // Both requests are refused in turn, so the stage still stands at rotatedRight after the
    // second.
    w.run("orient default\norient upsideDown");
    EXPECT_EQ(w.rt.stage().orientation(), "rotatedRight");
    w.run("orient rotatedLeft");
    EXPECT_EQ(w.rt.stage().orientation(), "rotatedLeft");
    // An orientation that ends up elsewhere without asking is set back.
    rt::Event changed;
    changed.type = rt::ev::ORIENTATION_CHANGE;
    changed.text = "unknown";
    // Sent straight to the stage, so no request comes before it that could be refused. The shell
    // has to answer the change itself, and the platform must be told as well as the stage.
    w.rt.stage().dispatch(changed);
    EXPECT_EQ(w.rt.stage().orientation(), "rotatedRight");
    EXPECT_EQ(w.rt.platform().orientation, "rotatedRight");
}

TEST(Analytics, NotSupportedOnThisDeviceSoNothingStarts) {
    struct Counting : rt::Platform {
        int started = 0;
        bool analyticsSupported() const override { return supported; }
        void startAnalytics(const std::string&) override { ++started; }
        bool supported = false;
    };
    auto p = std::make_shared<Counting>();
    {
        rt::Runtime rt;
        rt.setPlatform(p);
        classes::AddAnalyticsMain::onStartAddAnalytics(rt, "ABCDEFGHIJ0123456789");
        EXPECT_EQ(p->started, 0);
        p->supported = true;
        classes::AddAnalyticsMain::onStartAddAnalytics(rt, "ABCDEFGHIJ0123456789");
        EXPECT_EQ(p->started, 1);
    }
}

} // namespace

namespace {

TEST(Links, TheShippedSettingsAreWellFormed) {
    classes::DeploySettings got;
    std::string err;
    EXPECT_TRUE(classes::DeploySettings::load(NP_ASSET_DIR "/deploy.json", got, &err)) << err;
    EXPECT_EQ(got.reviewLinkHost, "apps.example.com");
}

} // namespace
