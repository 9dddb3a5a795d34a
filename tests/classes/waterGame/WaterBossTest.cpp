// Hunger, the boss fish, its coin and the bubbles, on the real aquarium.
#include <gtest/gtest.h>

#include "WaterWorld.hpp"
#include "classes/waterGame/BossMain.hpp"

using classes::waterGame::BallMain;
using classes::waterGame::BossMain;
using classes::waterGame::FishMain;
using classes::waterGame::GoldMain;
using world::fishEntry;
using world::WaterWorld;
using world::waterRecord;

namespace {

TEST(WaterHunger, FedAtASecondTheTankTurnsHungry180SecondsLaterNotBefore) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    r["myGet2Arr"] = {9};
    WaterWorld a(r, false);
    a.rec()["getBoss"] = 0; // no boss in this one
    a.run("tap game_btn\nwait 3000\ntap tool_mc/kinds_btn2\ntap tool_mc/minu_mc2\ntap tool_mc/goods_mc1\nwait 4000");
    const long long fed = a.rec()["fishEatTimeArr"][0].get<long long>();
    EXPECT_GT(fed, 1);
    auto* fish = a.inTank<FishMain>()[0];
    EXPECT_FALSE(fish->childByName("hungry_mc")->visible);
    const long long now = a.w->main->playSeconds();
    a.run("wait " + std::to_string((fed + 179 - now) * 1000) + "\nticks 1");
    EXPECT_FALSE(a.driver()->isHungry(1));
    EXPECT_FALSE(a.tool().childAs<rt::Container>("background_mc1")->childByName("hungry_mc")->visible);
    a.run("wait 1000\nticks 1");
    EXPECT_TRUE(a.driver()->isHungry(1));
    EXPECT_TRUE(fish->childByName("hungry_mc")->visible);
    EXPECT_TRUE(a.tool().childAs<rt::Container>("background_mc1")->childByName("hungry_mc")->visible);
}

TEST(WaterBoss, AnEmptyAquariumGetsNoneAndTheFirstFishStartsTheClock) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][0] = 1;
    WaterWorld a(r);
    // More than twice the 180 seconds a boss takes, so its absence is due to the empty tanks and
    // not to a short wait.
    a.run("wait 400000");
    EXPECT_TRUE(a.inTank<BossMain>().empty());
    EXPECT_EQ(a.rec()["getBoss"], 0);
    a.run("tap tool_mc/minu_mc2\ntap tool_mc/goods_mc1");
    // Placing the first fish stamps bossOutTime with the current play second, which is past 300
    // after the long wait. The boss is due 180 seconds later: none after 178, one after 181.
    const long long t0 = a.rec()["bossOutTime"].get<long long>();
    EXPECT_GT(t0, 300);
    a.run("wait 178000");
    EXPECT_TRUE(a.inTank<BossMain>().empty());
    a.run("wait 3000");
    ASSERT_EQ(a.inTank<BossMain>().size(), 1u);
    EXPECT_EQ(a.rec()["getBoss"], 1);
    EXPECT_EQ(a.inTank<BossMain>()[0]->currentFrame(), 1); // waiting
}

TEST(WaterBoss, ABossDueInAnotherTankWaitsForItThenComesOutAfter250Ticks) {
    rt::Json r = waterRecord();
    // getBoss holds the number of the tank the boss is due in. Tank 1 is shown first, so only the
    // thumbnail of tank 3 announces it.
    r["getBoss"] = 3;
    r["myGround3FishArr"] = {fishEntry(5, 0)};
    WaterWorld a(r);
    a.run("expect tool_mc/background_mc3/boss_mc visible == true\nwait 5000");
    EXPECT_TRUE(a.inTank<BossMain>().empty());
    a.run("tap tool_mc/background_mc3");
    ASSERT_EQ(a.inTank<BossMain>().size(), 1u);
    auto* boss = a.inTank<BossMain>()[0];
    EXPECT_EQ(boss->currentFrame(), 1);
    a.run("tap classes.waterGame.BossMain");
    EXPECT_EQ(boss->lifeNum, 50); // waiting: taps do nothing
    // Two ticks more than the 250 of the wait. The five seconds spent in tank 1 did not bring the
    // boss out: it was still on frame 1 when its tank was opened.
    a.run("ticks 252");
    EXPECT_GE(boss->currentFrame(), 2);
    EXPECT_EQ(boss->childAs<rt::MovieClip>("life_mc")->currentFrame(), 1); // full life
    EXPECT_EQ(a.rec()["bossArr"].size(), 1u);
}

// From a restored boss (out at once): every fifth tap jumps, taps in the jump
// are ignored, the fiftieth beats it, and its coin pays five and saves.
TEST(WaterBoss, FiftyTapsBeatTheBossAndItsCoinPaysFive) {
    rt::Json r = waterRecord(9997);
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}};
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    WaterWorld a(r);
    ASSERT_EQ(a.inTank<BossMain>().size(), 1u);
    auto boss = std::static_pointer_cast<BossMain>(a.inTank<BossMain>()[0]->shared_from_this());
    EXPECT_GE(boss->currentFrame(), 2);
    a.run("tap tool_mc/click_mc\nwait 1100"); // the panel in: the whole tank is open
    for (int round = 0; round < 10; ++round) {
        for (int t = 0; t < 5; ++t) {
            if (boss->parent()) a.run("tap classes.waterGame.BossMain");
            if (t < 4) a.run("ticks 1"); // off the "bit" frame again
        }
        if (round < 9) {
            EXPECT_TRUE(boss->jumpBool) << round;
            a.run("tap classes.waterGame.BossMain");
            EXPECT_EQ(boss->lifeNum, 45 - 5 * round) << "a tap in the jump counted";
            a.run("wait 1500");
        }
    }
    EXPECT_EQ(boss->lifeNum, 0);
    a.run("wait 1500");
    EXPECT_TRUE(a.inTank<BossMain>().empty());
    EXPECT_EQ(a.rec()["getBoss"], 0);
    EXPECT_TRUE(a.rec()["bossArr"].empty());
    ASSERT_EQ(a.coins().size(), 1u);
    a.run("wait 5000\ntap classes.waterGame.GoldMain\nexpect-sound buySound");
    EXPECT_EQ(a.rec()["goldNum"], 9999); // the cap holds
    EXPECT_EQ(a.stored()["goldNum"], 9999);
    EXPECT_TRUE(a.coins().empty());
}

// A coin lands where a child sees it, also where the open tool panel lies,
// and a tap where it shows takes it; one left lying goes with the tank.
TEST(WaterBoss, ACoinUnderTheOpenPanelShowsAndIsTakenWhereItLies) {
    rt::Json r = waterRecord(100);
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    WaterWorld a(r);
    ASSERT_GE(a.tool().x, 0) << "the panel starts out";
    auto* d = a.driver();
    ASSERT_TRUE(d);
    long long gold = 100;
    for (double x : {120.0, 300.0, 420.0, 700.0}) {
        d->boss.onAddBossGold();
        auto coins = a.coins();
        ASSERT_EQ(coins.size(), 1u) << x;
        coins[0]->x = x;
        a.run("wait 5000");
        EXPECT_GE(coins[0]->y, 700) << x;
        const rt::Rect b = coins[0]->stageBounds();
        a.run("tapat " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2));
        EXPECT_TRUE(a.coins().empty()) << "a tap on the coin at x " << x << " reached something else";
        EXPECT_EQ(a.rec()["goldNum"], gold += 5) << x;
    }
    d->boss.onAddBossGold();
    a.run("wait 5000\ntap tool_mc/background_mc2\nticks 1");
    EXPECT_TRUE(a.coins().empty());
    EXPECT_EQ(a.rec()["goldNum"], gold);
}

TEST(WaterBoss, AFishHeldTenSecondsDiesWhereItWasCaughtAndTheTankTurnsHungry) {
    rt::Json r = waterRecord();
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 3}, {"inGroundNum", 1}}};
    r["myGround1FishArr"] = {fishEntry(2, 0)};
    r["myGet2Arr"] = {5};
    WaterWorld a(r);
    a.run("wait 2000\ntap tool_mc/kinds_btn2\ntap tool_mc/minu_mc2\ntap tool_mc/goods_mc1\nwait 3000");
    EXPECT_NE(a.rec()["fishEatTimeArr"][0], 0);
    auto* boss = a.inTank<BossMain>()[0];
    auto* fish = a.inTank<FishMain>()[0];
    boss->x = fish->x;
    boss->y = fish->y;
    a.run("ticks 2");
    ASSERT_TRUE(boss->catchBool);
    EXPECT_TRUE(a.stored()["bossArr"][0].contains("fishMassage"));
    const double caughtX = fish->x;
    a.run("wait 10100");
    EXPECT_TRUE(fish->isDead());
    EXPECT_EQ(a.rec()["myGround1FishArr"][0]["deadBool"], true);
    EXPECT_EQ(a.rec()["myGround1FishArr"][0]["deadX"], caughtX);
    EXPECT_EQ(a.rec()["fishEatTimeArr"][0], 0);
    EXPECT_EQ(a.stored()["myGround1FishArr"][0]["deadBool"], true);
    a.run("wait 3000");
    // It lies on the floor with its whole body in sight.
    EXPECT_LT(fish->y, 740);
    EXPECT_LE(fish->childByName("dead_mc")->stageBounds().bottom(), rt::Stage::HEIGHT);
    // It stays dead after a restart.
    a.start();
    auto fishes = a.inTank<FishMain>();
    ASSERT_EQ(fishes.size(), 1u);
    EXPECT_TRUE(fishes[0]->isDead());
}

TEST(WaterBoss, LeavingATankKeepsTheBossWithALivingFishAndRemovesItWhenAllAreDead) {
    rt::Json r = waterRecord();
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}};
    r["myGround1FishArr"] = {fishEntry(2, 0), fishEntry(3, 1)};
    WaterWorld a(r);
    auto* boss = a.inTank<BossMain>()[0];
    auto* fish = a.inTank<FishMain>()[0];
    boss->x = fish->x;
    boss->y = fish->y;
    a.run("ticks 2\ntap tool_mc/background_mc2\nticks 2\ntap tool_mc/background_mc1\nticks 2");
    EXPECT_EQ(a.rec()["getBoss"], 1);
    ASSERT_EQ(a.inTank<BossMain>().size(), 1u);
    EXPECT_GE(a.inTank<BossMain>()[0]->currentFrame(), 2); // back, out at once
    EXPECT_EQ(a.inTank<BossMain>()[0]->lifeNum, 50);
    // All dead: leaving removes it and restarts its clock.
    for (auto& e : a.rec()["myGround1FishArr"]) e["deadBool"] = true;
    a.run("tap tool_mc/background_mc2\nticks 1");
    EXPECT_EQ(a.rec()["getBoss"], 0);
    EXPECT_TRUE(a.rec()["bossArr"].empty());
    EXPECT_EQ(a.rec()["bossOutTime"], a.w->main->playSeconds() == 0 ? 1 : a.w->main->playSeconds());
}

// A damaged getBoss names no tank (a real in range names the tank of its
// whole part): every tank can be shown and the boss comes only where it names.
TEST(WaterBoss, ADamagedBossTankNamesNoTankAndNothingBreaks) {
    const struct {
        rt::Json getBoss;
        // 0 stands for no tank. 2.5 gives tank 2, while the text "2" gives none, since only a
        // number counts.
        int tank;
    } cases[] = {{7, 0}, {2.5, 2}, {-1, 0}, {1e300, 0}, {"2", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.getBoss.dump());
        rt::Json r = waterRecord();
        r["getBoss"] = c.getBoss;
        // Each tank gets a fish, since an empty aquarium has no boss anyway and would hide a wrong
        // result.
        for (int t = 1; t <= 4; ++t) r["myGround" + std::to_string(t) + "FishArr"] = {fishEntry(t, 0)};
        WaterWorld a(r);
        for (int t = 1; t <= 4; ++t) {
            const std::string thumb = "tool_mc/background_mc" + std::to_string(t);
            EXPECT_TRUE(a.run("expect " + thumb + "/boss_mc visible == " + (t == c.tank ? "true" : "false")));
            a.run("tap " + thumb + "\nticks 2");
            EXPECT_EQ(a.inTank<BossMain>().size(), t == c.tank ? 1u : 0u) << "tank " << t;
        }
    }
}

// A damaged boss entry: its look falls back to the first, a place off the
// stage to where a boss starts, and a fish index that names no fish moves none.
TEST(WaterBoss, ADamagedBossEntryIsRestoredOnTheStage) {
    rt::Json r = waterRecord();
    r["getBoss"] = 1;
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    r["bossArr"] = {{{"jumpNum", 9}, {"inGroundNum", 1}, {"bossX", 1e300}, {"bossY", -5}, {"fishX", 1e300},
                     {"fishY", "x"}, {"fishMassage", 1e300}}};
    WaterWorld a(r);
    ASSERT_EQ(a.inTank<BossMain>().size(), 1u);
    auto* boss = a.inTank<BossMain>()[0];
    EXPECT_EQ(boss->currentFrame(), 2);
    EXPECT_NEAR(boss->x, 800, 10);
    EXPECT_NEAR(boss->y, 350, 10);
    auto* fish = a.inTank<FishMain>()[0];
    EXPECT_LT(fish->x, 1024);
    EXPECT_LT(fish->y, 768);
}

// Owned counts that are not whole numbers 0 or more read as none.
TEST(WaterStock, DamagedCountsReadAsNone) {
    rt::Json r = waterRecord();
    // Slot 2 shows 2 for 2.5, its whole part. The huge, negative, text and null values show 0, and
    // 4 stays 4.
    r["myGet1Arr"] = {1e300, 2.5, -3, "x", nullptr, 4};
    WaterWorld a(r);
    a.run("tap tool_mc/minu_mc2");
    const char* want[] = {"0", "2", "0", "0", "0", "4"};
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(a.slotText(s), want[s - 1]) << "slot " << s;
}

TEST(WaterBubbles, AboutOneStartsInThirtyTicksAndNoneTakesTaps) {
    WaterWorld a(waterRecord());
    std::vector<std::shared_ptr<rt::DisplayObject>> seen; // held, so no address comes round again
    // One look per tick, so that a bubble is noted while it is in the tank. 600 ticks at one in
    // thirty give 20; the wide bounds allow for chance.
    for (int i = 0; i < 600; ++i) {
        a.run("ticks 1");
        for (auto* b : a.inTank<BallMain>()) {
            EXPECT_FALSE(b->mouseEnabled);
            if (std::find(seen.begin(), seen.end(), b->shared_from_this()) == seen.end()) seen.push_back(b->shared_from_this());
        }
    }
    EXPECT_GT(seen.size(), 8u);  // about 20 expected
    EXPECT_LT(seen.size(), 40u);
}

} // namespace

// The boss's body and life bar stay below the top bar's buttons and gold
// counter: hunting a fish held up high it waits beneath, and its jumps land
// below the bar, so taps on it never reach the back or menu buttons.
TEST(WaterBoss, TheBossKeepsBelowTheTopBarHuntingAndJumping) {
    rt::Json r = waterRecord();
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}};
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    WaterWorld a(r);
    auto bosses = a.inTank<BossMain>();
    auto fish = a.inTank<FishMain>();
    ASSERT_EQ(bosses.size(), 1u);
    ASSERT_EQ(fish.size(), 1u);
    auto boss = std::static_pointer_cast<BossMain>(bosses[0]->shared_from_this()); // held: a boss may leave
    // The fish held still just under the bar.
    fish[0]->x = 500;
    fish[0]->y = FishMain::topY;
    fish[0]->catchBool = true;
    double top = rt::Stage::HEIGHT;
    for (int t = 0; t < 600; ++t) {
        a.run("ticks 1");
        top = std::min(top, boss->stageBounds().y);
    }
    EXPECT_GE(top, BossMain::barBottom - 0.01) << "hunting";
    EXPECT_LT(top, BossMain::barBottom + 20) << "it came up as far as it may";
    ASSERT_TRUE(boss->parent()) << "it caught the fish and left";
    ASSERT_FALSE(boss->catchBool) << "it reached the fish above it";
    // Forty jumps, each landing where the draws put it or lower.
    fish[0]->catchBool = false;
    for (int j = 0; j < 40; ++j) {
        ASSERT_TRUE(boss->parent()) << "jump " << j;
        boss->onBossJump();
        a.run("wait 300");
        EXPECT_GE(boss->stageBounds().y, BossMain::barBottom - 0.01) << "jump " << j;
        a.run("wait 1200");
    }
}
