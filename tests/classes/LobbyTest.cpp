/*
 * Drives the home menu and its two pickers through scripts of taps, keys, waits and expectations,
 * then checks what a script cannot say directly on the LobbyMain and shell objects. A round runs
 * from a range button to the colour picker, then the shape picker, then the ball game, and the
 * chosen numbers, colours and shapes gather in LobbyMain's arrays on the way. A picker ignores
 * input until its spoken introduction ends, so tests that choose something must wait first. The
 * later tests repeat the key walks with the remoteEverywhere setting on and off, in a new world
 * for each case.
 */
#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "classes/LobbyMain.hpp"

using world::GameWorld;

namespace {

// The filter text expected on the control that holds the focus; a control the focus has left must
// read "none" instead.
const char* kGlow = "glow 0x00FF00 1 16 16 8 8";

// Each test gets its own GameWorld, already brought to the home menu, so choices, sounds and focus
// do not carry over from one test to the next.
struct Lobby : ::testing::Test {
    GameWorld w;
    classes::LobbyMain& L() { return *w.main->home(); }
    void SetUp() override { w.toHome(); }
    // Waits through the click and a picker's spoken introduction.
    void waitIntro() { w.run("wait 4000"); }
    // Gives the bare name without its parent. Buttons in both pickers share names such as btn1, so
    // tests that must know which picker has the focus compare pointers instead.
    std::string focus() { return w.main->focus() ? w.main->focus()->name : "none"; }
};

// The range buttons rest two frames apart: start_btn1 to start_btn4 stand on frames 1, 3, 5 and 7.
TEST_F(Lobby, StartShowsTheRangeFramesAndHidesThePanels) {
    w.run(R"(
expect start_btn1 currentFrame == 1
expect start_btn2 currentFrame == 3
expect start_btn3 currentFrame == 5
expect start_btn4 currentFrame == 7
expect start_btn1 playing == false
expect start_btn2 buttonMode == true
expect test_btn buttonMode == true
expect quit_mc visible == false
expect share_btn visible == false
expect sound_mc currentFrame == 1
)");
}

// The frame is read only after a game has been opened and left again, so the switch must get its
// state from something that outlasts the visit to the game.
TEST_F(Lobby, SoundOffShowsTheSwitchOffOnTheNextHomeMenu) {
    w.run("tap sound_mc\ntap test_btn\nwait 100\ntap getBack_btn\nwait 100\nexpect sound_mc currentFrame == 2");
}

// Taps go in descending order, 5 then 2, to show that the list follows the buttons and not the
// taps. Colour button n rests on frame n, but shape button n rests on frame 6(n-1)+1, so btn6
// rests on 31. A chosen button stands 36 frames further on: colour 5 on 41, shape 6 on 67.
TEST_F(Lobby, PicksAreListedInButtonOrder) {
    w.run("tap start_btn3\nexpect colorMc exists == true\nexpect colorMc/btn1 currentFrame == 1\nexpect colorMc/btn6 currentFrame == 6");
    waitIntro();
    w.run("expect-sound startSound2\nexpect word_mc y == 186.6\ntap colorMc/btn5\ntap colorMc/btn2\nexpect colorMc/btn5 currentFrame == 41\ntap colorMc/click_btn");
    EXPECT_EQ(L().ballColorArr, (std::vector<int>{2, 5}));
    w.run("expect colorMc exists == false\nexpect shapeMc/btn2 currentFrame == 7\nexpect shapeMc/btn6 currentFrame == 31");
    waitIntro();
    w.run("expect-sound startSound3\ntap shapeMc/btn6\ntap shapeMc/btn1\nexpect shapeMc/btn6 currentFrame == 67\ntap shapeMc/click_btn");
    // Shapes are listed by resting frame, not by button number: btn1 gives 1 and btn6 gives 31.
    EXPECT_EQ(L().ballShapeArr, (std::vector<int>{1, 31}));
    EXPECT_EQ(L().ballNumArr, (std::vector<int>{11, 12, 13, 14, 15}));
    // Confirming empties the member at once, while the clip itself can still be found on the
    // stage; the two must not be taken for the same thing.
    EXPECT_FALSE(L()._shapeMc);
    w.run("expect shapeMc exists == true\nwait 500\nexpect ballGame exists == true");
}

TEST_F(Lobby, ChoosingTwiceUnchoosesAndConfirmingNothingIsIgnored) {
    w.run("tap start_btn1");
    waitIntro();
    w.run("tap colorMc/btn3\ntap colorMc/btn3\nexpect colorMc/btn3 currentFrame == 3");
    // Counted after the two choosing taps, so that only a sound from the confirm button could
    // change the size.
    size_t sounds = w.audio->log().size();
    w.run("tap colorMc/click_btn\nexpect colorMc exists == true\nexpect shapeMc exists == false");
    EXPECT_EQ(w.audio->log().size(), sounds); // silently
    // Still true, so the refused confirm leaves the picker taking input.
    EXPECT_TRUE(L()._colorBool);
}

TEST_F(Lobby, TapsDuringTheSpokenInstructionDoNothing) {
    w.run("tap start_btn2\nwait 1000\ntap colorMc/btn1\ntap colorMc/getBack_btn\nexpect colorMc/btn1 currentFrame == 1\nexpect colorMc exists == true");
    // This flag stays false while the introduction is spoken and is true once the picker takes
    // choices.
    EXPECT_FALSE(L()._colorBool);
    // The home controls are off while a picker is open (and under it).
    EXPECT_FALSE(L().childByName("test_btn")->hasListener(rt::ev::CLICK));
    EXPECT_FALSE(L().childByName("moreGame_btn")->hasListener(rt::ev::CLICK));
}

// Only time in the foreground counts. The introduction has had 1000 ms before the pause and 1000
// ms after it when the first tap is ignored; 2500 ms later the same tap chooses btn1, moving it
// from frame 1 to 37. Had the 10000 ms in the background counted, the first tap would have worked.
TEST_F(Lobby, BackgroundDuringTheInstructionPausesItAndThePickerWaitsForItsEnd) {
    w.run("tap start_btn1\nwait 1000\nbackground\nwait 10000\nforeground");
    EXPECT_FALSE(L()._colorBool);
    auto& log = w.audio->log();
    ASSERT_EQ(log.back().name, "startSound2");
    EXPECT_GT(log.back().fromMs, 0); // resumed where it paused
    w.run("wait 1000\ntap colorMc/btn1\nexpect colorMc/btn1 currentFrame == 1");
    w.run("wait 2500\ntap colorMc/btn1\nexpect colorMc/btn1 currentFrame == 37");
}

TEST_F(Lobby, BackFromTheShapePickerResets) {
    w.run("tap start_btn4");
    waitIntro();
    w.run("tap colorMc/btn1\ntap colorMc/click_btn");
    waitIntro();
    w.run("tap shapeMc/getBack_btn\nwait 100\nexpect shapeMc exists == false\nexpect colorMc exists == false\nexpect-sound clickSound");
    EXPECT_TRUE(L().ballNumArr.empty());
    EXPECT_TRUE(L().ballColorArr.empty());
    EXPECT_TRUE(L().ballShapeArr.empty());
    EXPECT_EQ(focus(), "start_btn1");
    w.run("tap start_btn2\nexpect colorMc exists == true"); // the home controls work again
}

TEST_F(Lobby, QuitPanelNoHidesItAndYesEndsTheApp) {
    w.run("tap quit_btn\nexpect quit_mc visible == true\ntap no_btn\nexpect quit_mc visible == false");
    EXPECT_FALSE(w.rt.exitRequested());
    w.run("tap quit_btn\ntap quit_mc/yes_btn");
    EXPECT_TRUE(w.rt.exitRequested());
}

TEST_F(Lobby, AboutPanelOpensAndClosesAtOnce) {
    w.run("tap about_btn\nexpect aboutOus_mc y == 0\ntap aboutOus_mc/back_btn\nexpect aboutOus_mc y == -768");
}

// The fourth Right has nowhere to go and must not wrap round. Down from sound_mc lands on
// start_btn1, although Up was pressed on start_btn4: the way back is fixed and not remembered.
TEST_F(Lobby, ArrowsAlongTheRangeButtonsStopAtTheEnds) {
    EXPECT_EQ(focus(), "start_btn1");
    w.run("key left");
    EXPECT_EQ(focus(), "start_btn1");
    w.run("key right\nkey right\nkey right\nkey right");
    EXPECT_EQ(focus(), "start_btn4");
    w.run(std::string("expect start_btn4 filters == ") + kGlow + "\nexpect start_btn3 filters == none");
    w.run("key up");
    EXPECT_EQ(focus(), "sound_mc");
    w.run("key down");
    EXPECT_EQ(focus(), "start_btn1");
}

// The third range fills ballNumArr with 11 to 15 as soon as the picker opens, before any colour is
// chosen.
TEST_F(Lobby, EnterOnARangeOpensThePickerWithArrowsDeadUntilTheIntroductionEnds) {
    w.run("key right\nkey right\nkey enter\nexpect colorMc exists == true");
    EXPECT_EQ(L().ballNumArr, (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(focus(), "btn1");
    w.run(std::string("expect colorMc/btn1 filters == ") + kGlow + "\nkey right\nkey down");
    EXPECT_EQ(w.main->focus(), L()._colorMc->childByName("btn1").get());
    waitIntro();
    w.run("key right");
    EXPECT_EQ(w.main->focus(), L()._colorMc->childByName("btn2").get());
    w.run("key right"); // nothing right of btn2
    EXPECT_EQ(w.main->focus(), L()._colorMc->childByName("btn2").get());
    w.run("key enter\nexpect colorMc/btn2 currentFrame == 38");
}

// After the refused confirm, Up returns to a colour button, Enter chooses it, and the second
// confirm then opens the shape picker with the focus on its own btn1.
TEST_F(Lobby, EnterOnConfirmWithNoColourKeepsTheFocusThere) {
    w.run("key enter");
    waitIntro();
    w.run("key down\nkey enter\nexpect shapeMc exists == false");
    EXPECT_EQ(w.main->focus(), L()._colorMc->childByName("click_btn").get());
    w.run("key up\nkey enter\nkey down\nkey enter\nexpect shapeMc exists == true");
    EXPECT_EQ(w.main->focus(), L()._shapeMc->childByName("btn1").get());
}

// The panel is shown and hidden by its y, 0 or -768, and not by its visible flag. Opening moves
// the focus to the panel's back button, so the same key closes it again.
TEST_F(Lobby, AboutPanelByEnterTwice) {
    w.run("key down\nkey enter\nexpect aboutOus_mc y == 0");
    EXPECT_EQ(w.main->focus(), L().childAs<rt::Container>("aboutOus_mc")->childByName("back_btn").get());
    w.run("key enter\nexpect aboutOus_mc y == -768");
    EXPECT_EQ(focus(), "about_btn");
}

TEST_F(Lobby, BackFromThePickerByKeysEndsOnTheFirstRangeButton) {
    w.run("key enter");
    waitIntro();
    w.run("key up\nkey enter\nwait 100\nexpect colorMc exists == false");
    EXPECT_EQ(focus(), "start_btn1");
    w.run(std::string("expect start_btn1 filters == ") + kGlow);
}

// A picker opened by touch leaves the focus on a range button; Enter there
// must not open a second picker over the first (its back would leave one
// behind over a dead home menu).
TEST_F(Lobby, EnterOnARangeUnderAPickerOpenedByTouchOpensNoSecondPicker) {
    w.run("tap start_btn3");
    waitIntro();
    EXPECT_EQ(focus(), "start_btn1");
    w.run("key right\nkey enter\nkey enter");
    size_t pickers = 0;
    // Counts children by asset name, because looking one up by name could not show that there are
    // two.
    for (auto& c : L().children()) pickers += c->assetName == "colorMc";
    EXPECT_EQ(pickers, 1u);
    // Still the numbers of start_btn3; if Enter on start_btn2 had got through, they would be 6 to
    // 10.
    EXPECT_EQ(L().ballNumArr, (std::vector<int>{11, 12, 13, 14, 15}));
    w.run("tap colorMc/getBack_btn\nwait 100\nexpect colorMc exists == false\ntap start_btn2\nexpect colorMc exists == true");
    EXPECT_EQ(L().ballNumArr, (std::vector<int>{6, 7, 8, 9, 10}));
}

} // namespace

namespace {

// The home menu's rows with the remote everywhere: from the first range
// button, a walk of keys and the control each key lands on (or the game it
// opens), through the shell's real dispatch.
TEST(LobbyEverywhere, EveryButtonOfTheHomeMenuIsReachedAndPressedByKeys) {
    struct Case {
        const char* keys;  // pressed in turn from start_btn1
        const char* focus; // where the focus ends; empty: a game opened
        // Compared in every case, so an empty string requires that no game is open.
        const char* game;  // the game shown afterwards, if any
    };
    const Case cases[] = {
        {"down", "test_btn", ""},
        {"down right", "about_btn", ""},
        {"down right right", "game_btn", ""},
        {"down right right up", "start_btn4", ""},
        {"right right right down", "game_btn", ""},
        {"down up", "start_btn1", ""},
        {"up right", "quit_btn", ""},
        {"up right right", "moreGame_btn", ""},
        {"up right right down", "start_btn4", ""},
        {"up right down", "start_btn1", ""},
        {"up right enter", "no_btn", ""},
        {"up right enter left", "yes_btn", ""},
        {"up right enter enter", "quit_btn", ""},
        {"down enter", "", "testGame"},
        {"down right right enter", "", "waterGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GameWorld w;
        // Set before toHome, so the home menu is reached with the setting already in force.
        w.main->deploySettings().remoteEverywhere = true;
        w.toHome();
        std::string keys = c.keys, script;
        // Turns "down right" into one key line per word. The last word has no space after it, so
        // end is set to the length; left at npos, end + 1 would wrap to 0 and the loop would start
        // over without end. Words must be parted by single spaces.
        for (size_t at = 0; at < keys.size();) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            script += "key " + keys.substr(at, end - at) + "\n";
            at = end + 1;
        }
        w.run(script + "ticks 2");
        EXPECT_EQ(w.main->gameName(), c.game);
        if (*c.focus) {
            ASSERT_TRUE(w.main->focus());
            EXPECT_EQ(w.main->focus()->name, c.focus);
            w.run(std::string("expect ") + c.focus + " filters == " + kGlow);
        }
    }
}

// With the setting off, Down from the range buttons goes to about_btn, and Left and Right do
// nothing there or on sound_mc. In the picker, three Rights stop at btn2; with it on, they run
// through btn3 to btn4.
TEST(LobbyEverywhere, OffTheGamesButtonsTakeNoKeysAndThePickersOnlyTwo) {
    {
        GameWorld off;
        off.toHome();
        off.run("key down\nkey left\nkey right");
        EXPECT_EQ(off.main->focus()->name, "about_btn");
        off.run("key up\nkey up\nkey right");
        EXPECT_EQ(off.main->focus()->name, "sound_mc");
    }
    for (bool everywhere : {false, true}) {
        GameWorld w;
        w.main->deploySettings().remoteEverywhere = everywhere;
        w.toHome();
        w.run("key enter\nexpect colorMc exists == true\nwait 4000\nkey right\nkey right\nkey right\nkey enter");
        EXPECT_EQ(w.main->focus()->name, everywhere ? "btn4" : "btn2");
        w.run(everywhere ? "expect colorMc/btn4 currentFrame == 40" : "expect colorMc/btn2 currentFrame == 38");
    }
}

} // namespace

namespace {

// With the remote everywhere the pickers' six buttons are the grid a child
// sees (three over three, the tick to the right of the lower row); off,
// Down from the first two goes to the tick as it always did.
TEST(LobbyEverywhere, ThePickersSixButtonsAreAGridOfThreeOverThree) {
    struct Case {
        bool everywhere;
        const char* keys; // from the colour picker's btn1, its introduction over
        const char* focus;
    };
    // Right runs on from the end of the upper row to the lower one, so three Rights from btn1 end
    // on btn4. From btn4, three more pass btn5 and btn6 and reach the tick, and Left from there
    // returns to btn6.
    const Case cases[] = {
        {true, "down", "btn4"},
        {true, "right down", "btn5"},
        {true, "down up", "btn1"},
        {true, "right right down up", "btn3"},
        {true, "down down", "click_btn"},
        {true, "down right right right", "click_btn"},
        {true, "down right right right left", "btn6"},
        {true, "right right up", "getBack_btn"},
        {true, "right right right", "btn4"},
        {false, "down", "click_btn"},
        {false, "right down", "click_btn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.everywhere ? "everywhere: " : "off: ") + c.keys);
        GameWorld w;
        w.main->deploySettings().remoteEverywhere = c.everywhere;
        w.toHome();
        // The wait must come before the walk: arrows pressed during the introduction are dropped,
        // and the focus would stay on btn1.
        w.run("key enter\nexpect colorMc exists == true\nwait 4000");
        std::string keys = c.keys, script;
        for (size_t at = 0; at < keys.size();) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            script += "key " + keys.substr(at, end - at) + "\n";
            at = end + 1;
        }
        w.run(script);
        ASSERT_TRUE(w.main->focus());
        EXPECT_EQ(w.main->focus()->name, c.focus);
        w.run(std::string("expect colorMc/") + c.focus + " filters == " + kGlow);
    }
}

} // namespace
