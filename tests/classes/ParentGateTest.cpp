// The grown-ups' gate, on the shipped home menu and gate: wrong tries only
// reset it, the right digits open what it guards, the remote can do all of
// it, and the outward links go through it only when the deployment asks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "GameWorld.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/GateLock.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/Main.hpp"
#include "classes/ParentGateMain.hpp"
#include "runtime/LocalStore.hpp"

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
    int digitOf(int n, int i) { return std::to_string(n)[size_t(i)] - '0'; }
    int otherDigit(int d) { return (d + 3) % 10; }
    void enter(int n) {
        for (int i = 0; i < ParentGateMain::DIGITS; ++i) tapDigit(digitOf(n, i));
    }
    // The number asked with its last digit wrong.
    void enterWrong() {
        const int n = gate()->targetNum;
        for (int i = 0; i + 1 < ParentGateMain::DIGITS; ++i) tapDigit(digitOf(n, i));
        tapDigit(otherDigit(n % 10));
    }
    void openFromAbout() { w.run("tap about_btn\ntap aboutOus_mc/parents_btn\nexpect gate_mc exists == true"); }
    void openMoreGames() { w.run("tap moreGame_btn"); }
};

TEST(GateWords, NumbersAreWrittenAsAGrownUpReadsThem) {
    const std::pair<int, const char*> cases[] = {
        {21, "twenty-one"}, {40, "forty"}, {47, "forty-seven"}, {99, "ninety-nine"}, {13, "thirteen"}, {0, "zero"},
        {1000, "one thousand"}, {2005, "two thousand and five"}, {3040, "three thousand and forty"},
        {4700, "four thousand seven hundred"}, {5612, "five thousand six hundred and twelve"},
        {9999, "nine thousand nine hundred and ninety-nine"}, {1101, "one thousand one hundred and one"}};
    for (auto& [n, words] : cases) EXPECT_EQ(ParentGateMain::numberWords(n), words) << n;
}

// Every wrong try, on any digit, leaves the gate shut and asks a new number
// on keys in a new order; only the click sounds, the same for all.
TEST_F(Gate, WrongTriesOnlyResetTheTask) {
    w.main->deploySettings().parentalGate = true;
    openMoreGames();
    ASSERT_TRUE(gate());
    for (int wrongAt : {0, ParentGateMain::DIGITS - 1}) {
        SCOPED_TRACE(wrongAt);
        const int asked = gate()->targetNum;
        const std::vector<int> order = gate()->placeArr;
        const size_t sounds = w.audio->log().size();
        for (int i = 0; i < ParentGateMain::DIGITS; ++i) {
            tapDigit(i == wrongAt ? otherDigit(digitOf(asked, i)) : digitOf(asked, i));
            if (i == 0) {
                EXPECT_EQ(gate()->entered.size(), 1u) << "a first digit shows, right or wrong";
            }
        }
        ASSERT_TRUE(gate()) << "a wrong try opened the gate";
        EXPECT_TRUE(links().empty());
        EXPECT_NE(gate()->targetNum, asked);
        EXPECT_NE(gate()->placeArr, order);
        EXPECT_EQ(gate()->entered, "");
        w.run("expect gate_mc/slot_txt1 text == \"\"\nexpect gate_mc/word_txt text == " +
              ParentGateMain::numberWords(gate()->targetNum));
        const auto& log = w.audio->log();
        ASSERT_EQ(log.size(), sounds + size_t(ParentGateMain::DIGITS));
        for (size_t i = sounds; i < log.size(); ++i) EXPECT_EQ(log[i].name, "clickSound");
    }
}

// Three wrong tries in a row shut the gate with a friendly line, for a wait
// of play-clock time that grows with each shutting and outlives a restart;
// the wait over, the gate asks again, and a pass starts the count afresh.
TEST_F(Gate, ThreeWrongTriesShutItForAWaitThatGrows) {
    openFromAbout();
    const long long waits[] = {30, 120, 300, 300};
    for (long long wait : waits) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(gate());
        for (int t = 0; t < classes::GateLock::TRIES; ++t) {
            ASSERT_FALSE(gate()->shut());
            enterWrong();
        }
        ASSERT_TRUE(gate()->shut());
        w.run("expect gate_mc/word_txt text == \"Ask a grown-up to help.\"\nexpect-sound gateSound\n"
              "expect gate_mc/num_btn0 visible == false\nexpect gate_mc/slot_txt1 text == \"\"");
        EXPECT_EQ(focus(), "back_btn");
        // Hidden keys take nothing, even by the remote's Enter.
        gate()->_keyClickMc = gate()->childByName("num_btn" + std::to_string(digitOf(gate()->targetNum, 0)));
        gate()->onKeyClickEvent();
        EXPECT_EQ(gate()->entered, "");
        // Closed and opened again within the wait: still shut.
        w.run("tap gate_mc/back_btn\nwait " + std::to_string((wait - 2) * 1000));
        w.run("tap aboutOus_mc/parents_btn");
        ASSERT_TRUE(gate()->shut()) << "opened again before the wait was over";
        w.run("tap gate_mc/back_btn\nwait 3000\ntap aboutOus_mc/parents_btn");
        ASSERT_FALSE(gate()->shut()) << "still shut after the wait";
    }
    enter(gate()->targetNum);
    EXPECT_FALSE(gate());
    w.run("expect parentsView exists == true");
    EXPECT_EQ(w.main->gateLock().timesShut(), 0);
    EXPECT_EQ(w.main->gateLock().wrongInRow(), 0);
}

// The wait is kept beside the records: a new run of the app on the same
// data folder finds the gate still shut for what was left of it.
TEST(GateLockStore, TheWaitOutlivesARestartAndADamagedStoreOpensNothingWrongly) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("np-gatelock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    rt::LocalStore::setDataDir(dir);
    long long now = 0;
    {
        classes::GateLock lock([&] { return now; });
        lock.load();
        EXPECT_FALSE(lock.locked());
        EXPECT_FALSE(lock.onWrong());
        EXPECT_FALSE(lock.onWrong());
        EXPECT_TRUE(lock.onWrong());
        EXPECT_EQ(lock.waitLeft(), 30);
        for (now = 1; now <= 12; ++now) lock.onSecond(); // written at most ten seconds behind
    }
    now = 0; // the next run's clock starts again
    struct Case {
        const char* what;
        std::string file; // empty: the store as the last run left it
        long long left;
    };
    const Case cases[] = {
        {"as left", "", 20},
        {"a wait past the longest", R"({"lock":{"wrongInRow":0,"timesShut":1,"waitLeft":1e300}})", 0},
        {"a negative wait", R"({"lock":{"wrongInRow":0,"timesShut":1,"waitLeft":-5}})", 0},
        {"wrong tries as text", R"({"lock":{"wrongInRow":"2","timesShut":1,"waitLeft":60}})", 60},
        {"not JSON", "{lock", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) {
            for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
            std::ofstream(dir / "gate.json") << c.file;
        }
        classes::GateLock lock([&] { return now; });
        lock.load();
        EXPECT_EQ(lock.waitLeft(), c.left);
        EXPECT_LE(lock.wrongInRow(), classes::GateLock::TRIES - 1);
    }
    rt::LocalStore::setDataDir({});
    fs::remove_all(dir);
}

// Keys pressed at random: over five thousand seeded tries on the real
// gate (its lockout left out), a pass comes far rarer than once in a
// thousand tries.
TEST_F(Gate, RandomKeysPassFarLessThanOnceInAThousandTries) {
    openFromAbout();
    ParentGateMain& g = *gate();
    int passes = 0;
    bool passed = false;
    auto reopen = [&] {
        passed = false;
        g.onOpen(w.rt, [&] { ++passes, passed = true; }, [] {});
    };
    g.onAddEvent(false);
    reopen();
    std::mt19937 keys(20270102);
    const int tries = 5000;
    for (int t = 0; t < tries; ++t) {
        for (int i = 0; i < ParentGateMain::DIGITS; ++i) {
            g._keyClickMc = g.childByName("num_btn" + std::to_string(keys() % 10));
            g.onKeyClickEvent();
        }
        if (passed) reopen();
    }
    // Once in a thousand would be five passes here; once in ten thousand, none or one.
    EXPECT_LE(passes, 2) << passes << " passes in " << tries << " tries";
}

// The number and the order of the keys change from one opening to the next.
TEST_F(Gate, TheTaskIsNotTheSameEveryTime) {
    std::set<int> numbers;
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 8; ++i) {
        openFromAbout();
        ASSERT_TRUE(gate());
        EXPECT_GE(gate()->targetNum, ParentGateMain::LOW);
        EXPECT_EQ(std::to_string(gate()->targetNum).size(), size_t(ParentGateMain::DIGITS));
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
    enter(gate()->targetNum);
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
    enter(gate()->targetNum);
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
    for (int i = 0; i < ParentGateMain::DIGITS; ++i) {
        walkTo(digitOf(asked, i));
        w.run("key enter");
        if (i + 1 == ParentGateMain::DIGITS) break;
        ASSERT_TRUE(gate());
        EXPECT_EQ(focus(), "num_btn" + std::to_string(gate()->placeArr[size_t(at)])) << "the focus keeps its place";
    }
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
        const int n = gate()->targetNum;
        for (int i = 0; i + 1 < ParentGateMain::DIGITS; ++i) tapDigit(digitOf(n, i));
        EXPECT_FALSE(w.rt.exitRequested()) << "three digits are not the pass";
        tapDigit(n % 10);
        EXPECT_TRUE(w.rt.exitRequested());
    }
    w.main->deploySettings().kiosk = false;
    w.rt.clearExitRequest();
    w.main->onCloseWindow();
    EXPECT_FALSE(gate());
    EXPECT_TRUE(w.rt.exitRequested());
}
