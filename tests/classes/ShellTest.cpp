/*
 * Drives the whole app in a GameWorld through scripted taps, keys and waits, and checks what
 * surrounds the games: logo, home menu, stored record, music, gold counter, pickers, failed saves
 * and a relaunch. A typical test gets past the logo with toHome, then alternates scripts with
 * direct looks at main, the audio log or a separately opened store. Tests of a returning player
 * write a record through LocalStore first and pass the same directory to the world. LocalStore's
 * data directory and fault hook are static, so they outlast a single store: the directory is set
 * before open, and a hook is cleared before saves should work again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.hpp"
#include "classes/LobbyMain.hpp"
#include "runtime/LocalStore.hpp"

using world::GameWorld;

namespace {

// Keeps the log's order, so back() is the latest start of that sound and size() tells how often it
// was started. The list is empty when the sound was not played, and back() may not be called then.
std::vector<rt::SoundStart> startsOf(GameWorld& w, const std::string& name) {
    std::vector<rt::SoundStart> v;
    for (auto& s : w.audio->log())
        if (s.name == name) v.push_back(s);
    return v;
}

TEST(Shell, StartsWithTheLogoThenTheHomeMenuCounterClockAndMusic) {
    GameWorld w;
    // Each counter digit shows at frame digit + 1, so the first run's 100 gold gives frames 2, 1
    // and 1. The clock counts from the home menu, not from the app's start: 500 + 600 + 59000 ms
    // have passed by the last line, which would already read 0:01:00 if the logo were included.
    w.run(R"(
expect LogoAnimationMc exists == true
expect LogoAnimationMc width == 1024
expect LogoAnimationMc height == 768
expect classes.LobbyMain exists == false
wait 500
expect classes.LobbyMain exists == false
expect score exists == false
wait 600
expect LogoAnimationMc exists == false
expect classes.LobbyMain exists == true
expect start_btn1 filters == glow 0x00FF00 1 16 16 8 8
expect score x == 435
expect score y == 20
expect-sound BgSound_LOBBY
expect gold_mcH currentFrame == 2
expect gold_mcT currentFrame == 1
expect gold_mcO currentFrame == 1
wait 59000
expect time_txt text == 0:00:59
)");
    EXPECT_TRUE(w.rt.platform().keepAwake);
}

TEST(Shell, ForegroundDuringTheLogoCutsItShort) {
    GameWorld w;
    // The logo is gone within 1100 ms in the test above, so finding it after 2000 ms in the
    // background shows that it stands still there and does not merely run late.
    w.run("wait 200\nbackground\nwait 2000\nexpect LogoAnimationMc exists == true\nexpect classes.LobbyMain exists == false");
    auto logo = w.main->logo();
    ASSERT_TRUE(logo);
    int frozen = logo->currentFrame();
    EXPECT_LT(frozen, logo->totalFrames());
    w.run("foreground");
    EXPECT_EQ(logo->currentFrame(), logo->totalFrames()); // jumps to its last frame at once
    // Reaching the last frame does not remove the logo by itself; the home menu takes its place on
    // the tick that follows.
    EXPECT_TRUE(w.main->logo());
    w.run("ticks 1\nexpect LogoAnimationMc exists == false\nexpect classes.LobbyMain exists == true");
}

TEST(Shell, FirstRunRecordIsExactlyTheDefaultsSavedAtOnce) {
    GameWorld w({2026, 12, 25});
    w.toHome();
    // Written out, field by field in the stored order, so a wrong default shows.
    const rt::Json expect = rt::Json::parse(R"({
        "dateArr": ["2026-12-25"], "goldNum": 100, "getBoss": 0, "bossOutTime": 0,
        "myGet1Arr": [0,0,0,0,0,0,0,0,0,0,0,0,0], "myGet2Arr": [10], "myGet3Arr": [0,0,0,0,0,0,0,0,0,0],
        "myGet4Arr": [0,0,0,0,0,0,0,0,0,0,0,0,0,0],
        "myGround1FishArr": [], "myGround2FishArr": [], "myGround3FishArr": [], "myGround4FishArr": [],
        "myGround1GoodsArr": [], "myGround2GoodsArr": [], "myGround3GoodsArr": [], "myGround4GoodsArr": [],
        "bossArr": [], "fishEatTimeArr": [0,0,0,0], "ballNumArr": [], "ballColorArr": [], "ballShapeArr": [],
        "ballGameTimes": [0,0,0,0], "testGame1Arr": [], "testGame2Arr": [], "testGame3Arr": [], "testGame4Arr": []
    })");
    EXPECT_EQ(w.main->record(), expect);
    // The order of the keys is checked as well as their values: sorted by name, the list would
    // begin with ballColorArr and not with dateArr.
    std::vector<std::string> keys;
    for (auto it = w.main->record().begin(); it != w.main->record().end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), "dateArr");
    // Opened apart from main, and without any save asked for in this test, so the start itself
    // must have written the defaults.
    auto stored = rt::LocalStore::open("test");
    ASSERT_TRUE(stored.get("myObj"));
    EXPECT_EQ(*stored.get("myObj"), expect);
    w.run("expect-record /goldNum == 100\nexpect-record /myGet2Arr == [10]\nexpect gold_mcH currentFrame == 2");
}

TEST(Shell, DayTextHasNoLeadingZeros) {
    // One case has a one-digit month and day, one has two digits in both, and one mixes nothing
    // but March with the 7th of another year. The same form goes into dateArr, so a padded day
    // would not match the days already stored.
    struct Case {
        classes::LocalDate d;
        const char* text;
    } cases[] = {{{2027, 1, 1}, "2027-1-1"}, {{2026, 12, 25}, "2026-12-25"}, {{2026, 3, 7}, "2026-3-7"}};
    // The date is handed over when the world is built, so each case needs a world of its own.
    for (auto& c : cases) {
        GameWorld w(c.d);
        EXPECT_EQ(w.main->dayText(), c.text);
    }
}

TEST(Shell, ReturningRunBookkeeping) {
    auto dir = world::tempDir("returning");
    {
        // Has to come before open, which looks for the store in the current data directory.
        rt::LocalStore::setDataDir(dir);
        // Starting from the defaults leaves the fields set below as the sole differences from a
        // first run.
        rt::Json rec = classes::Main::defaultRecord();
        rec["dateArr"] = {"2026-3-6"};
        rec["goldNum"] = 250;
        rec["bossOutTime"] = 77;
        rec["fishEatTimeArr"] = {5, 6, 7, 8};
        rec["ballNumArr"] = {1, 2, 3, 4, 5};
        rec["ballColorArr"] = {2};
        rec["ballShapeArr"] = {1};
        // Tank 1 holds a dead fish and an empty slot, tank 2 a living fish behind an empty slot,
        // tank 3 nothing but an empty slot, tank 4 a living fish. That leaves 2 and 4 as the tanks
        // a boss may go to.
        rec["myGround1FishArr"] = {{{"kind", 3}, {"deadBool", true}, {"eatFoodsBool", true}}, "none"};
        rec["myGround2FishArr"] = {"none", {{"kind", 1}, {"deadBool", false}, {"eatFoodsBool", true}}};
        rec["myGround3FishArr"] = {"none"};
        rec["myGround4FishArr"] = {{{"kind", 5}, {"deadBool", false}, {"eatFoodsBool", true}}};
        rec["someOtherField"] = 1.5; // unknown fields stay as they were
        auto s = rt::LocalStore::open("test");
        s.set("myObj", rec);
        ASSERT_TRUE(s.flush());
    }
    std::ifstream before(dir / "test.json");
    std::string fileBefore((std::istreambuf_iterator<char>(before)), {});
    std::set<int> bosses;
    // All twelve runs start from the same file. Since nothing is saved on the way, dateArr has two
    // entries in the last run just as in the first; a save in between would make it grow.
    for (int run = 0; run < 12; ++run) {
        GameWorld w({2026, 3, 6}, dir);
        // Set before toHome so that each run draws the boss tank from its own fixed seed, which
        // makes the set of tanks found below the same whenever the test runs.
        w.rt.seed(uint64_t(run));
        w.toHome();
        auto& r = w.main->record();
        EXPECT_EQ(r["dateArr"], rt::Json::array({"2026-3-6", "2026-3-6"})); // the same day twice
        EXPECT_EQ(r["bossOutTime"], 0);
        EXPECT_EQ(r["fishEatTimeArr"], rt::Json::array({0, 0, 0, 0}));
        EXPECT_EQ(r["ballNumArr"], rt::Json::array());
        EXPECT_EQ(r["ballColorArr"], rt::Json::array());
        EXPECT_EQ(r["myGround1FishArr"][0]["eatFoodsBool"], false);
        // An empty slot is the plain text "none", not a record, so resetting eatFoodsBool has to
        // pass over it.
        EXPECT_EQ(r["myGround1FishArr"][1], "none");
        EXPECT_EQ(r["myGround2FishArr"][1]["eatFoodsBool"], false);
        EXPECT_EQ(r["myGround4FishArr"][0]["eatFoodsBool"], false);
        EXPECT_EQ(r["someOtherField"], 1.5);
        bosses.insert(r["getBoss"].get<int>());
        w.run("expect gold_mcH currentFrame == 3\nexpect gold_mcT currentFrame == 6");
    }
    // Equality of the sets asks for two things: no other tank was drawn, and both 2 and 4 turned
    // up within the twelve seeds.
    EXPECT_EQ(bosses, (std::set<int>{2, 4})); // never the tank of dead or freed fish
    std::ifstream after(dir / "test.json");
    std::string fileAfter((std::istreambuf_iterator<char>(after)), {});
    EXPECT_EQ(fileAfter, fileBefore); // nothing saved in this branch
    std::filesystem::remove_all(dir);
}

TEST(Shell, BossTankKeptWhenSetAndZeroWithoutLivingFish) {
    auto dir = world::tempDir("boss");
    rt::LocalStore::setDataDir(dir);
    rt::Json rec = classes::Main::defaultRecord();
    rec["dateArr"] = {"2026-3-6"};
    // Tank 3 has no fish in the default record. It is kept all the same, because a boss tank
    // already set is not drawn again.
    rec["getBoss"] = 3;
    auto s = rt::LocalStore::open("test");
    s.set("myObj", rec);
    s.flush();
    {
        GameWorld w({2026, 3, 7}, dir);
        w.toHome();
        EXPECT_EQ(w.main->record()["getBoss"], 3);
    }
    // The same fishless record without a boss tank: there is no tank to draw from, so the value
    // stays 0.
    rec["getBoss"] = 0;
    rt::LocalStore::setDataDir(dir);
    s = rt::LocalStore::open("test");
    s.set("myObj", rec);
    s.flush();
    {
        GameWorld w({2026, 3, 7}, dir);
        w.toHome();
        EXPECT_EQ(w.main->record()["getBoss"], 0);
    }
    std::filesystem::remove_all(dir);
}

// A record whose day list is damaged is a returning run: see
// DamagedRecordTest. Here an older record lacking fields gets their defaults.
TEST(Shell, AnOldRecordGetsMissingFields) {
    auto dir = world::tempDir("old");
    rt::LocalStore::setDataDir(dir);
    auto s = rt::LocalStore::open("test");
    // Two fields are enough to count as an older record. The 42 differs from the default of 100,
    // so the test would notice defaults laid over stored values.
    s.set("myObj", rt::Json{{"dateArr", {"2026-1-1"}}, {"goldNum", 42}});
    s.flush();
    {
        GameWorld w({2026, 3, 7}, dir);
        w.toHome();
        EXPECT_EQ(w.main->record()["goldNum"], 42);
        EXPECT_EQ(w.main->record()["myGet2Arr"], rt::Json::array({10}));
        EXPECT_EQ(w.main->record()["ballGameTimes"], rt::Json::array({0, 0, 0, 0}));
    }
    std::filesystem::remove_all(dir);
}

TEST(Shell, MusicSwitchStopsAndResumesFromThePosition) {
    GameWorld w;
    w.toHome();
    w.run("wait 3000\ntap sound_mc\nexpect sound_mc currentFrame == 2\nexpect-sound clickSound");
    EXPECT_FALSE(w.main->soundBool());
    EXPECT_FALSE(w.main->music()._bgSoundBool);
    // Read while the music is off, so it is the place where it stopped: about 3000 ms after the
    // home music began, with 100 ms of slack allowed.
    long long pos = w.main->music()._bgSoundPosition;
    EXPECT_GE(pos, 2900);
    // The five silent seconds must not count. The music goes on from pos, not from pos + 5000.
    w.run("wait 5000\ntap sound_mc\nexpect sound_mc currentFrame == 1\nexpect-sound BgSound_LOBBY");
    EXPECT_EQ(startsOf(w, "BgSound_LOBBY").back().fromMs, double(pos));
}

TEST(Shell, ReturningFromEveryGameRestartsTheHomeMusicFromItsBeginning) {
    GameWorld w;
    w.toHome();
    for (const char* game : {"test_btn", "game_btn"}) {
        w.run(std::string("wait 2000\ntap ") + game + "\nwait 500\ntap getBack_btn\nwait 100");
        auto starts = startsOf(w, "BgSound_LOBBY");
        EXPECT_EQ(starts.back().fromMs, 0) << game;
        // now() counts microseconds, so 100'000 is the 100 ms waited after the back button: the
        // music restarted at the tap itself, not some time later.
        EXPECT_EQ(starts.back().at, w.rt.now() - 100'000) << game;
        EXPECT_TRUE(w.main->home());
    }
    // The aquarium behind game_btn accounts for this single start; the game behind test_btn does
    // not play BgSound_W.
    EXPECT_EQ(startsOf(w, "BgSound_W").size(), 1u);
}

TEST(Shell, SoundOffThenAquariumStartsAndStopsItsMusicOnSwitchingOnFromTheStart) {
    GameWorld w;
    w.toHome();
    w.run("tap sound_mc\ntap game_btn\nwait 1000");
    // With the sound off the aquarium's music is still started once, which the log shows, but it
    // does not stay on. Its position remains 0, so switching the sound on plays it from the
    // beginning.
    auto starts = startsOf(w, "BgSound_W");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(w.main->music()._bgSoundBool);
    EXPECT_EQ(w.main->music()._bgSoundPosition, 0);
    w.main->onSoundEvent(); // the aquarium's own switch sends "soundClick"
    EXPECT_EQ(startsOf(w, "BgSound_W").back().fromMs, 0);
}

TEST(Shell, PickersBackButtonDoesNotTouchTheMusic) {
    GameWorld w;
    w.toHome();
    // A picker lies over the home menu without ending its music. Leaving a game adds a start to
    // the log; leaving a picker must leave the count as it is.
    size_t before = startsOf(w, "BgSound_LOBBY").size();
    w.run("tap start_btn2\nwait 8000\ntap getBack_btn\nwait 100\nexpect colorMc exists == false\nexpect start_btn1 filters == glow 0x00FF00 1 16 16 8 8");
    EXPECT_EQ(startsOf(w, "BgSound_LOBBY").size(), before);
    EXPECT_TRUE(w.main->music()._bgSoundBool);
}

// A stored goldNum of the wrong type or out of range reads as 0 wherever the
// shell shows it (start, back from a picker, into a game and back), and the
// stored value is left as it was.
TEST(Shell, HostileGoldReadsAsZeroAndNeverEndsTheGame) {
    struct Case {
        const char* what;
        rt::Json gold;
        int ones, tens; // the counter's digit frames (digit + 1)
    };
    // A value read as 0 shows frame 1 for both digits. The real number is cut, not rounded: 257.9
    // reads as 257, giving 7 + 1 = 8 and 5 + 1 = 6, where 258 would give 9 for the ones. The two
    // largest integers are whole numbers but still out of range.
    const Case cases[] = {
        {"text", "250", 1, 1},
        {"list", rt::Json::array({250}), 1, 1},
        {"record", rt::Json{{"n", 250}}, 1, 1},
        {"true", true, 1, 1},
        {"null", nullptr, 1, 1},
        {"negative", -5, 1, 1},
        {"1e19", 1e19, 1, 1},
        {"-1e19", -1e19, 1, 1},
        {"1.5e300", 1.5e300, 1, 1},
        {"largest unsigned", rt::Json(18446744073709551615ULL), 1, 1},
        {"largest signed", rt::Json(9223372036854775807LL), 1, 1},
        {"a real in range", 257.9, 8, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dir = world::tempDir("gold");
        rt::LocalStore::setDataDir(dir);
        rt::Json rec = classes::Main::defaultRecord();
        rec["dateArr"] = {"2026-3-6"};
        rec["goldNum"] = c.gold;
        auto s = rt::LocalStore::open("test");
        s.set("myObj", rec);
        ASSERT_TRUE(s.flush());
        {
            GameWorld w({2026, 3, 7}, dir);
            w.toHome();
            const std::string counter = "expect gold_mcO currentFrame == " + std::to_string(c.ones) +
                                        "\nexpect gold_mcT currentFrame == " + std::to_string(c.tens) + "\n";
            w.run(counter);
            // The counter is checked again after each way back to the home menu, since the shell
            // reads the stored gold anew at those points.
            w.run("tap start_btn1\nwait 4000\ntap colorMc/getBack_btn\nwait 100\nexpect colorMc exists == false\n" + counter);
            w.run("tap test_btn\nwait 100\nexpect testGame exists == true\n" + counter +
                  "tap getBack_btn\nwait 100\nexpect classes.LobbyMain exists == true\n" + counter);
            EXPECT_EQ(w.main->record()["goldNum"], c.gold);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(Shell, GoldCounterStaysOnTopAndPopUpsRunAndGo) {
    GameWorld w;
    w.toHome();
    w.run("tap test_btn");
    // The last child is drawn over the others. The game was added after the counter, so the
    // counter has to be moved back to the end.
    EXPECT_EQ(w.main->childAt(w.main->numChildren() - 1), w.main->goldCounter());
    w.main->onGoldMcEvent(112, true, "+ 12");
    w.run("expect addNum x == 585\nexpect addNum y == 20\nexpect addNum currentFrame == 2\nexpect num_txt text == \"+ 12\"\nexpect gold_mcH currentFrame == 2\nexpect gold_mcT currentFrame == 2\nexpect gold_mcO currentFrame == 3");
    // Too large for the counter, which stops at 9 in gold_mcK (frame 10); the number's own digit
    // there is 0 and would show frame 1. The call brings no pop-up of its own and leaves the first
    // one running: from frame 2, six ticks lead to frame 8.
    w.main->onGoldMcEvent(20000);
    // It rests on its hold frame a while, so the award can be read for over a second.
    w.run("expect gold_mcK currentFrame == 10\nticks 6\nexpect addNum currentFrame == 8\nwait 750\n"
          "expect addNum currentFrame == 8\nwait 100\nexpect addNum currentFrame > 8\nexpect addNum currentFrame < 20");
    // The pop-up is at frame 9 or later here, so twelve more ticks would carry it to 21 or beyond;
    // it has to remove itself by then.
    w.run("ticks 12\nexpect addNum exists == false");
}

TEST(Shell, BuildingTheFixtureBallGameFocusesItsFirstButtonAndCopiesThePicks) {
    GameWorld w;
    w.toHome();
    // The buttons are tapped in falling order, 5 then 2 and 6 then 1, yet the record lists the
    // picks in rising order, so it does not depend on the order of the taps. Shape button 6 is
    // stored as 31, not as its own number.
    w.run(R"(
tap start_btn3
wait 8000
tap colorMc/btn5
tap colorMc/btn2
tap colorMc/click_btn
wait 8000
tap shapeMc/btn6
tap shapeMc/btn1
tap shapeMc/click_btn
wait 1000
expect ballGame exists == true
expect classes.LobbyMain exists == false
expect ballGame/btn1 filters == glow 0x00FF00 1 16 16 8 8
expect-record /ballNumArr == [11,12,13,14,15]
expect-record /ballColorArr == [2,5]
expect-record /ballShapeArr == [1,31]
)");
    EXPECT_EQ(w.main->childAt(w.main->numChildren() - 1), w.main->goldCounter());
}

} // namespace

namespace {

TEST(Shell, AGameMissingFromTheBuildLeavesTheHomeMenuWorking) {
    GameWorld w;
    w.toHome();
    w.games->removeGame("ballGame"); // this world's registry only

    // The picks are carried through to the end because the missing game matters at the last tick
    // button, when it should open. Opening a picker once more shows that the home menu's buttons
    // still respond.
    w.run(R"(
tap start_btn1
wait 4000
tap colorMc/btn1
tap colorMc/click_btn
wait 4000
tap shapeMc/btn1
tap shapeMc/click_btn
wait 500
expect ballGame exists == false
expect shapeMc exists == false
expect start_btn1 filters == glow 0x00FF00 1 16 16 8 8
tap start_btn2
expect colorMc exists == true
)");
}

} // namespace

namespace {

// A game saves and at once reloads. When the write fails, the reload must
// not put the older stored record back over what the child just earned.
TEST(Shell, AFailedSaveKeepsWhatWasEarnedOnScreenAndInMemory) {
    GameWorld w;
    w.toHome();
    // Changes main's copy in memory; the store still holds the 100 gold of the first run.
    w.main->record()["goldNum"] = 150;
    w.main->record()["testGame1Arr"] = rt::Json::array({{{"gold", 50}}});
    // The hook is asked at each step of a write: an errno value makes that step fail, 0 lets it go
    // ahead. Here the file is opened but its content cannot be written.
    rt::LocalStore::setFaultHook([](rt::LocalStore::WriteStep s) { return s == rt::LocalStore::WriteStep::Write ? ENOSPC : 0; });
    testing::internal::CaptureStderr();
    w.main->onSaveMessage("test");
    w.main->onLoadMessage("test");
    std::string said = testing::internal::GetCapturedStderr();
    rt::LocalStore::setFaultHook({});
    EXPECT_NE(said.find("test"), std::string::npos) << said; // the store names what failed
    EXPECT_EQ(w.main->record()["goldNum"], 150);
    EXPECT_EQ(w.main->record()["testGame1Arr"].size(), 1u);
    w.run("expect gold_mcH currentFrame == 2\nexpect gold_mcT currentFrame == 6\nexpect gold_mcO currentFrame == 1");
    EXPECT_EQ((*rt::LocalStore::open("test").get("myObj"))["goldNum"], 100); // the old file, whole

    // The next save that works writes it all; later loads read the store again.
    w.main->onSaveMessage("test");
    // Set in memory and not saved, so the 150 expected below can come from nowhere but the store.
    // That proves both that the second save was written and that loading reads the store again.
    w.main->record()["goldNum"] = 1;
    w.main->onLoadMessage("test");
    EXPECT_EQ(w.main->record()["goldNum"], 150);
}

// A failed save is told to the grown-up on screen once a run, in plain
// words for what went wrong; the notice takes no taps, the game plays on
// beneath it, and it goes after a while. A later failure adds no second.
TEST(Shell, AFailedSaveIsToldOnScreenOnceInPlainWords) {
    // The message depends on the error: a full disk and a folder closed to writing have words of
    // their own, with EROFS and EACCES sharing one text, while other errors such as EIO are passed
    // on in the system's words.
    struct Case {
        rt::LocalStore::WriteStep step;
        int err;
        const char* says;
    } cases[] = {
        {rt::LocalStore::WriteStep::Write, ENOSPC, "Progress is not being saved: the disk is full."},
        {rt::LocalStore::WriteStep::Open, EROFS, "Progress is not being saved: its folder may not be written to."},
        {rt::LocalStore::WriteStep::Open, EACCES, "its folder may not be written to"},
        {rt::LocalStore::WriteStep::Rename, EIO, "the computer says: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The notice comes once per run, so each case needs a fresh world to see it again.
        GameWorld w;
        w.toHome();
        ASSERT_TRUE(w.run("expect saveNotice_mc exists == false"));
        // Holds c by reference, so it must be cleared before this pass of the loop ends.
        rt::LocalStore::setFaultHook([&](rt::LocalStore::WriteStep s) { return s == c.step ? c.err : 0; });
        testing::internal::CaptureStderr();
        w.main->onSaveMessage("test");
        w.main->onLoadMessage("test");
        // Ends the capture. Google Test allows one capture of stderr at a time, so this has to
        // happen before the next one begins.
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("test.json"), std::string::npos) << said; // stderr as before
        ASSERT_TRUE(w.run("expect saveNotice_mc exists == true\nexpect saveNotice_mc/text_txt text contains \"" +
                          std::string(c.says) + "\"\nexpect saveNotice_mc/where_txt text contains \"" +
                          w.dataDir.string() + "\"\nexpect saveNotice_mc mouseEnabled == false"));
        // Plays on: the home menu's buttons answer beneath it.
        ASSERT_TRUE(w.run("tap start_btn3\nexpect colorMc exists == true\ntap colorMc/getBack_btn\nwait 500"));
        // Once: the next failure shows no second notice.
        testing::internal::CaptureStderr();
        // The hook is still in place, so this save fails too. Its message on stderr is captured
        // and dropped.
        w.main->onSaveMessage("test");
        testing::internal::GetCapturedStderr();
        rt::LocalStore::setFaultHook({});
        int notices = 0;
        for (auto& child : w.main->children())
            if (child->name == "saveNotice_mc") ++notices;
        EXPECT_EQ(notices, 1);
        // Sets an upper limit on how long the notice stays, without fixing the exact moment it
        // goes.
        ASSERT_TRUE(w.run("wait 12500\nexpect saveNotice_mc exists == false"));
        // A save that works says nothing.
        w.main->onSaveMessage("test");
        ASSERT_TRUE(w.run("ticks 1\nexpect saveNotice_mc exists == false"));
    }
}

} // namespace

namespace {

// The world runs the app's own hooks: a screenshot is the stage drawn by the
// app's renderer, at the size the script asks.
TEST(Shell, ScreenshotsComeFromTheAppsOwnHook) {
    GameWorld w;
    w.toHome();
    auto file = (w.dataDir / "home.png").string();
    w.run("screenshot " + file);
    std::ifstream in(file, std::ios::binary);
    std::string head(8, '\0');
    ASSERT_TRUE(in.read(head.data(), 8)) << file;
    // The eight bytes every PNG file begins with. The read above already fails if the file is
    // shorter than that.
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(w.renderer->width(), 1024);
    // Something was drawn: the home menu's pixels are not all one colour.
    const uint32_t* px = w.renderer->pixels();
    bool varied = false;
    // Compares about 8100 samples with the first pixel and stops at the first difference. A step
    // of 97 shares no factor with the width of 1024, so the samples wander across the columns
    // instead of going down the same few.
    for (int i = 1; i < 1024 * 768 && !varied; i += 97) varied = px[i] != px[0];
    EXPECT_TRUE(varied);
}

// A shell started again in the same app (the monkey's relaunch after Yes)
// is the one whose record the scripts read, not the one released.
TEST(Shell, ScriptsReadTheRecordOfTheShellStartedAgain) {
    GameWorld w;
    w.toHome();
    // The stage and the world both hold the old shell, so it is taken off the stage and then let
    // go here before a new one is made on the same runtime and games.
    w.rt.stage().removeChild(w.main.get());
    w.main.reset();
    w.main = std::make_shared<classes::Main>(w.rt, w.games, classes::DeploySettings{}, classes::LocalDate{2026, 3, 8});
    w.rt.stage().addChild(w.main);
    // 1200 ms outlasts the logo. The first shell saved 2026-3-7, the new one adds its own day, so
    // a script still reading the old record would find one day instead of two.
    w.run("wait 1200\nexpect-record /dateArr == [\"2026-3-7\",\"2026-3-8\"]");
}

} // namespace

