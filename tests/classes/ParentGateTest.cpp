// The grown-ups' gate, on the shipped home menu and gate: wrong tries only
// reset it, the right digits open what it guards, the remote can do all of
// it, and the outward links go through it only when the deployment asks.
#include <gtest/gtest.h>

#include <set>

#include "GameWorld.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/ParentGateMain.hpp"

using world::GameWorld;
using classes::ParentGateMain;

namespace {

const char* kMore = "https://www.example.com/numberpond/more-games#android";
const char* kReview =
    "itms-apps://apps.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=0000000000";

struct Gate : ::testing::Test {
    GameWorld w{{2026, 3, 7}, {}, NP_ASSET_DIR};
    void SetUp() override { w.run("wait 4000\nexpect classes.LobbyMain exists == true"); }

    ParentGateMain* gate() { return w.main->gate().get(); }
    std::string focus() { return w.main->focus() ? w.main->focus()->name : "none"; }
    const std::vector<std::string>& links() { return w.rt.platform().links; }
    void tapDigit(int d) { ASSERT_TRUE(w.run("tap gate_mc/num_btn" + std::to_string(d))); }
    // The two digits of the number asked, each other than the right one.
    int otherDigit(int d) { return (d + 3) % 10; }
    void openFromAbout() { w.run("tap about_btn\ntap aboutOus_mc/parents_btn\nexpect gate_mc exists == true"); }
    void openMoreGames() { w.run("tap moreGame_btn"); }
};

TEST(GateWords, NumbersAreWrittenAsAGrownUpReadsThem) {
    const std::pair<int, const char*> cases[] = {{21, "twenty-one"}, {40, "forty"},  {47, "forty-seven"},
                                                 {99, "ninety-nine"}, {13, "thirteen"}, {0, "zero"}};
    for (auto& [n, words] : cases) EXPECT_EQ(ParentGateMain::numberWords(n), words) << n;
}

// Every wrong try, on either digit, leaves the gate shut and asks a new
// number on keys in a new order; only the click sounds, the same for all.
TEST_F(Gate, WrongTriesOnlyResetTheTask) {
    w.main->deploySettings().parentalGate = true;
    openMoreGames();
    ASSERT_TRUE(gate());
    struct Try {
        const char* what;
        bool firstRight;
    };
    for (const Try& t : {Try{"first digit wrong", false}, Try{"second digit wrong", true}, Try{"first digit wrong", false}}) {
        SCOPED_TRACE(t.what);
        const int asked = gate()->targetNum;
        const std::vector<int> order = gate()->placeArr;
        const size_t sounds = w.audio->log().size();
        tapDigit(t.firstRight ? asked / 10 : otherDigit(asked / 10));
        EXPECT_EQ(gate()->entered.size(), 1u) << "a first digit shows, right or wrong";
        tapDigit(otherDigit(asked % 10));
        ASSERT_TRUE(gate()) << "a wrong try opened the gate";
        EXPECT_TRUE(links().empty());
        EXPECT_NE(gate()->targetNum, asked);
        EXPECT_NE(gate()->placeArr, order);
        EXPECT_EQ(gate()->entered, "");
        w.run("expect gate_mc/slot_txt1 text == \"\"\nexpect gate_mc/word_txt text == " +
              ParentGateMain::numberWords(gate()->targetNum));
        const auto& log = w.audio->log();
        ASSERT_EQ(log.size(), sounds + 2);
        for (size_t i = sounds; i < log.size(); ++i) EXPECT_EQ(log[i].name, "clickSound");
    }
}

// The number and the order of the keys change from one opening to the next.
TEST_F(Gate, TheTaskIsNotTheSameEveryTime) {
    std::set<int> numbers;
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 8; ++i) {
        openFromAbout();
        ASSERT_TRUE(gate());
        EXPECT_GE(gate()->targetNum, ParentGateMain::LOW);
        EXPECT_LE(gate()->targetNum, ParentGateMain::HIGH);
        numbers.insert(gate()->targetNum);
        orders.insert(gate()->placeArr);
        w.run("tap gate_mc/back_btn\nexpect gate_mc exists == false\ntap aboutOus_mc/back_btn");
    }
    EXPECT_GE(numbers.size(), 6u);
    EXPECT_GE(orders.size(), 6u);
}

// PARENTAL_GATE on: both links wait for the gate; the right digits open the
// link, and the focus goes back where it was.
TEST_F(Gate, WithTheSettingOnTheLinksOpenOnlyThroughTheGate) {
    w.main->deploySettings().parentalGate = true;
    openMoreGames();
    ASSERT_TRUE(gate());
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[0]));
    const int asked = gate()->targetNum;
    tapDigit(asked / 10);
    tapDigit(asked % 10);
    EXPECT_FALSE(gate());
    ASSERT_EQ(links(), std::vector<std::string>{kMore});
    w.run("wait 100\nexpect gate_mc exists == false\nexpect start_btn1 filters == glow 0x00FF00 1 16 16 8 8");

    // The store review link from the in-game menu, over whatever is shown.
    w.main->onMinuEvent();
    w.run("wait 1000\ntap minu/share_btn");
    ASSERT_TRUE(gate());
    EXPECT_EQ(links().size(), 1u);
    w.run("tap gate_mc/back_btn\nwait 100\nexpect gate_mc exists == false");
    EXPECT_EQ(links().size(), 1u) << "the back control opened the link";
    w.run("tap minu/share_btn");
    ASSERT_TRUE(gate());
    const int again = gate()->targetNum;
    tapDigit(again / 10);
    tapDigit(again % 10);
    EXPECT_EQ(links(), (std::vector<std::string>{kMore, kReview}));
}

// Off (the default): both links open at once, no gate, as they always did.
TEST_F(Gate, WithTheSettingOffTheLinksOpenAtOnce) {
    w.main->deploySettings().parentalGate = false;
    openMoreGames();
    EXPECT_FALSE(gate());
    EXPECT_EQ(links(), std::vector<std::string>{kMore});
    w.main->onMinuEvent();
    w.run("wait 1000\ntap minu/share_btn\nexpect-sound clickSound");
    EXPECT_FALSE(gate());
    EXPECT_EQ(links(), (std::vector<std::string>{kMore, kReview}));
}

// The remote alone: the about panel's parents button, then arrows to each
// digit where the keys stand and Enter; Up from the top row reaches the
// back control, which closes the gate and gives the focus back.
TEST_F(Gate, TheRemoteCanOpenWalkAndPassTheGate) {
    w.main->deploySettings().parentalGate = true;
    w.run("key down\nkey enter\nexpect aboutOus_mc y == 0\nkey down");
    EXPECT_EQ(focus(), "parents_btn");
    w.run("key up");
    EXPECT_EQ(focus(), "back_btn");
    w.run("key right");
    EXPECT_EQ(focus(), "parents_btn");
    w.run("key enter");
    ASSERT_TRUE(gate());
    EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[0]));

    w.run("key up");
    EXPECT_EQ(focus(), "back_btn");
    w.run("key enter\nwait 100\nexpect gate_mc exists == false");
    EXPECT_EQ(focus(), "parents_btn");

    // Through the gate by keys: the arrows walk from place 0 to each
    // digit's place.
    w.run("key enter");
    ASSERT_TRUE(gate());
    int at = 0;
    auto walkTo = [&](int digit) {
        int to = 0;
        while (gate()->placeArr[size_t(to)] != digit) ++to;
        std::string keys;
        for (; at % 5 < to % 5; ++at) keys += "key right\n";
        for (; at % 5 > to % 5; --at) keys += "key left\n";
        if (at < to - 4) keys += "key down\n", at += 5;
        if (at > to + 4) keys += "key up\n", at -= 5;
        w.run(keys);
        EXPECT_EQ(focus(), "num_btn" + std::to_string(digit));
    };
    const int asked = gate()->targetNum;
    walkTo(asked / 10);
    w.run("key enter");
    ASSERT_TRUE(gate());
    EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[size_t(at)])) << "the focus keeps its place";
    walkTo(asked % 10);
    w.run("key enter");
    EXPECT_FALSE(gate());
    EXPECT_TRUE(links().empty());
    w.run("expect parentsView exists == true\nexpect back_btn filters == glow 0x00FF00 1 16 16 8 8");
}

// The Back key over the gate asks to leave as everywhere; No gives the
// focus back to the gate, which still takes the keys.
TEST_F(Gate, TheBackKeyOpensTheQuitDialogOverTheGate) {
    openFromAbout();
    ASSERT_TRUE(gate());
    w.run("key back\nwait 100\nexpect getOutMc exists == true");
    EXPECT_EQ(focus(), "yes_btn");
    w.run("key right\nkey enter\nwait 100\nexpect getOutMc exists == false");
    ASSERT_TRUE(gate());
    EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[0]));
    w.run("key right");
    EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[1]));
}

} // namespace

// Kiosk mode: the window's close button, like every way out, opens the
// gate; its back control keeps the game running, and only the right digits
// end it. Without kiosk mode the close button ends the game at once.
TEST_F(Gate, InKioskModeTheWindowsCloseButtonEndsTheGameOnlyPastTheGate) {
    {
        w.main->deploySettings().kiosk = true;
        w.main->onCloseWindow();
        ASSERT_TRUE(gate());
        EXPECT_FALSE(w.rt.exitRequested());
        ASSERT_TRUE(w.run("tap gate_mc/back_btn\nwait 100\nexpect gate_mc exists == false"));
        EXPECT_FALSE(w.rt.exitRequested());
        w.main->onCloseWindow();
        ASSERT_TRUE(gate());
        int n = gate()->targetNum;
        tapDigit(n / 10);
        EXPECT_FALSE(w.rt.exitRequested()) << "one digit is not the pass";
        tapDigit(n % 10);
        EXPECT_TRUE(w.rt.exitRequested());
    }
    w.main->deploySettings().kiosk = false;
    w.rt.clearExitRequest();
    w.main->onCloseWindow();
    EXPECT_FALSE(gate());
    EXPECT_TRUE(w.rt.exitRequested());
}
