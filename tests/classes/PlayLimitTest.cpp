// The daily play limit: the seconds each day counts, kept through restarts
// and a clock set back; the shell finishing what is on screen, then the
// resting screen that only the grown-ups' gate leaves.
#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "classes/Main.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/PlayLimit.hpp"
#include "runtime/LocalStore.hpp"

using classes::PlayLimit;
using world::GameWorld;

namespace {

struct Store : ::testing::Test {
    std::filesystem::path dir = world::tempDir("limit");
    std::string day = "2026-3-7";
    void SetUp() override { rt::LocalStore::setDataDir(dir); }
    void TearDown() override {
        rt::LocalStore::setDataDir({});
        std::filesystem::remove_all(dir);
    }
    PlayLimit fresh() {
        PlayLimit l([this] { return day; });
        l.load();
        return l;
    }
};

TEST_F(Store, EachDayKeepsItsSecondsThroughMidnightRestartsAndAClockSetBack) {
    PlayLimit limit = fresh();
    ASSERT_TRUE(limit.setMinutes(15));
    struct Step {
        const char* day;
        int play;       // seconds played on that day in this step
        bool restart;   // saved and read again before playing
        long long today;
        bool reached;
    } steps[] = {
        {"2026-3-7", 899, false, 899, false}, // under
        {"2026-3-7", 1, false, 900, true},    // at
        {"2026-3-7", 60, false, 960, true},   // over
        {"2026-3-8", 0, false, 0, false},     // past midnight: a new day from nothing
        {"2026-3-8", 300, true, 300, false},
        {"2026-3-8", 600, true, 900, true},
        {"2026-3-7", 0, true, 960, true},     // the clock set back: the day seen keeps its count
        {"2026-3-8", 0, true, 900, true},
    };
    for (const auto& s : steps) {
        day = s.day;
        if (s.restart) {
            limit.save();
            limit = fresh();
        }
        for (int i = 0; i < s.play; ++i) limit.onSecond();
        EXPECT_EQ(limit.secondsToday(), s.today) << s.day << " +" << s.play;
        EXPECT_EQ(limit.reached(), s.reached) << s.day << " +" << s.play;
        EXPECT_EQ(limit.minutes(), 15);
    }
}

TEST_F(Store, AKilledRunLosesAtMostAFewSecondsAndTheSecondOfTheLimitIsWrittenAtOnce) {
    {
        PlayLimit limit = fresh();
        limit.setMinutes(15);
        for (int i = 0; i < 305; ++i) limit.onSecond();
    } // no save: the app was killed
    PlayLimit back = fresh();
    EXPECT_GE(back.secondsToday(), 305 - PlayLimit::WRITE_EVERY);
    EXPECT_LE(back.secondsToday(), 305);
    while (!back.onSecond()) {
    }
    EXPECT_EQ(fresh().secondsToday(), 900); // reached, and saved that very second
    EXPECT_TRUE(fresh().reached());
}

TEST_F(Store, OnlyTheOfferedChoicesAreTakenAndADamagedStoreReadsAsOff) {
    PlayLimit limit = fresh();
    EXPECT_EQ(limit.minutes(), 0);
    EXPECT_FALSE(limit.reached());
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(limit.minutes());
        limit.setMinutes(limit.nextChoice());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 15, 30, 45, 60, 0}));
    for (int bad : {20, -15, 1000}) {
        EXPECT_FALSE(limit.setMinutes(bad)) << bad;
        EXPECT_EQ(limit.minutes(), 15) << bad;
    }
    auto store = rt::LocalStore::open(PlayLimit::STORE);
    store.set("limit", {{"minutes", 20},
                        {"days", {{{"day", "2026-3-6"}, {"seconds", 50}}, {{"day", "2026-3-7"}, {"seconds", -4}}, 7,
                                  {{"day", 3}}}}});
    store.flush();
    PlayLimit damaged = fresh();
    EXPECT_EQ(damaged.minutes(), 0); // no such choice: off
    EXPECT_EQ(damaged.secondsToday(), 0);
    day = "2026-3-6";
    EXPECT_EQ(damaged.secondsToday(), 50); // the good day beside the damaged ones is kept
}

// The shell with the shipped screens (the games are stand-ins).
struct Limit : ::testing::Test {
    std::filesystem::path dir = world::tempDir("limit-shell");
    std::unique_ptr<GameWorld> w;
    void SetUp() override { start({2026, 3, 7}); }
    void TearDown() override {
        w.reset();
        std::filesystem::remove_all(dir);
    }
    void start(classes::LocalDate d) {
        w.reset();
        w = std::make_unique<GameWorld>(d, dir, NP_ASSET_DIR);
        w->run("wait 4000");
    }
    void passGate() {
        ASSERT_TRUE(w->main->gate());
        const std::string n = std::to_string(w->main->gate()->targetNum);
        for (char c : n) ASSERT_TRUE(w->run(std::string("tap gate_mc/num_btn") + c));
    }
    bool shows(const char* screen) { return w->run(std::string("expect ") + screen + " exists == true"); }
};

TEST_F(Limit, SetInTheParentsViewItRestsTheHomeMenuAndOnlyTheGateLeaves) {
    w->run("tap about_btn\ntap aboutOus_mc/parents_btn");
    passGate();
    w->run(R"(
expect limit_btn/limit_txt text == "Play a day: no limit"
tap limit_btn
expect limit_btn/limit_txt text == "Play a day: 15 min"
tap back_btn
wait 300
expect classes.LobbyMain exists == true
wait 880000
expect classes.LobbyMain exists == true
wait 20000
expect restingMc exists == true
expect classes.LobbyMain exists == false
expect score visible == false
expect-sound restSound
tapat 512 440
tapat 200 200
key back
wait 1500
tap getOutMc/no_btn
wait 60000
expect restingMc exists == true
tap grownup_btn
expect gate_mc exists == true
tap gate_mc/back_btn
wait 100
expect restingMc exists == true
tap grownup_btn
)");
    passGate();
    bool lullaby = false;
    for (auto& s : w->audio->log()) lullaby |= s.name == "BgSound_REST";
    EXPECT_TRUE(lullaby);
    w->run(R"(
expect parentsView exists == true
expect limit_btn/limit_txt text == "Play a day: 15 min"
tap limit_btn
expect limit_btn/limit_txt text == "Play a day: 30 min"
tap back_btn
wait 300
expect classes.LobbyMain exists == true
expect score visible == true
)");
    EXPECT_EQ(w->main->playLimit(), 30);
}

TEST_F(Limit, AGameFinishesWhatIsOnScreenTheAquariumRestsAtOnce) {
    struct Case {
        const char* game;
        bool waitsForSave;
    } cases[] = {{"ballGame", true}, {"testGame", true}, {"waterGame", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        std::filesystem::remove_all(dir);
        start({2026, 3, 7});
        w->main->setPlayLimit(15);
        w->main->onOpenGame(c.game);
        ASSERT_TRUE(shows(c.game));
        w->run("wait 960000");
        if (c.waitsForSave) {
            EXPECT_TRUE(shows(c.game)); // mid-question: never cut off
            w->main->onSaveMessage("test"); // the stage or the quiz run ends
            w->run("wait 3000");
            EXPECT_TRUE(shows(c.game)); // the child sees what was finished
            w->run("wait 1500");
        }
        EXPECT_TRUE(shows("restingMc"));
    }
}

TEST_F(Limit, TheRestHoldsThroughTheBackgroundARestartAndADateSetBack) {
    w->main->setPlayLimit(15);
    w->main->onOpenGame("ballGame");
    w->run("wait 960000\nbackground\nwait 1000\nforeground\nwait 100");
    EXPECT_TRUE(shows("restingMc")); // away mid-stage past the limit: back, the rest
    start({2026, 3, 7});
    EXPECT_TRUE(shows("restingMc")); // the same day after a restart
    start({2026, 3, 8});
    EXPECT_TRUE(shows("classes.LobbyMain")); // tomorrow plays again
    start({2026, 3, 7});
    EXPECT_TRUE(shows("restingMc")); // a day already seen keeps its count
    w->run("background\nwait 5000\nforeground\nwait 100");
    EXPECT_TRUE(shows("restingMc"));
}

} // namespace
