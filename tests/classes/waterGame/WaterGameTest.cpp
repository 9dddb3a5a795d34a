// The aquarium driven as a child would: taps through real hit testing on the
// shipped assets, virtual time, the saved record checked in memory and on disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "WaterWorld.hpp"
#include "classes/food.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

using world::fishEntry;
using world::goodsEntry;
using world::WaterWorld;
using world::waterRecord;

namespace {

// ---------------------------------------------------------------- the shop

TEST(WaterShop, ATotalEqualToTheGoldIsRefusedAndOneLessIsBought) {
    WaterWorld a(waterRecord(100));
    // 20 goldfish at 5 cost 100, all the gold: refused with the notice.
    a.run("tap tool_mc/goods_mc1\nexpect classes.waterGame.WaterGameWindowMain currentLabel == sell");
    a.window()->openNum = 19;
    a.window()->buyMaxNum = 99;
    a.run("tap right_mc\nrelease\nexpect all_txt text == 100\ntap buy_btn\nexpect lissGold_mc visible == true");
    EXPECT_EQ(a.rec()["goldNum"], 100);
    EXPECT_EQ(a.rec()["myGet1Arr"][0], 0);
    // Its own backdrop hides it; one fewer is bought and saved.
    a.run("tap lissGold_mc/visi_mc\nexpect lissGold_mc visible == false\ntap left_mc\nrelease\n"
          "expect all_txt text == 95\ntap buy_btn\nexpect classes.waterGame.WaterGameWindowMain exists == false\n"
          "expect-sound buySound");
    EXPECT_EQ(a.rec()["goldNum"], 5);
    EXPECT_EQ(a.rec()["myGet1Arr"][0], 19);
    EXPECT_EQ(a.stored()["goldNum"], 5);
    EXPECT_EQ(a.stored()["myGet1Arr"][0], 19);
    EXPECT_EQ(a.driver()->panel.getArr(1)[0], 19); // the owned copies follow the save
}

TEST(WaterShop, HoldingStepsOnceThenEveryTenthOfASecondAfterASecondAndStopsAtTheLimits) {
    rt::Json r = waterRecord(9000);
    r["myGet1Arr"][0] = 80; // at most 19 more
    WaterWorld a(r);
    a.run("tap tool_mc/goods_mc1\npress right_mc");
    EXPECT_EQ(a.windowText("num_txt"), "1");
    a.run("wait 990");
    // The press itself makes the first step, and nothing more comes for a second. At 1100 ms the
    // count is 2, 500 ms later five more make 7, and 7 goldfish at 5 cost 35.
    EXPECT_EQ(a.windowText("num_txt"), "1");
    a.run("wait 110"); // the repeat starts at 1000 ms, its first step 100 ms later
    EXPECT_EQ(a.windowText("num_txt"), "2");
    a.run("wait 500");
    EXPECT_EQ(a.windowText("num_txt"), "7");
    EXPECT_EQ(a.windowText("all_txt"), "35");
    // Thirty more steps would fit in this time and give 37; the stock of 80 leaves room for 19.
    a.run("wait 3000");
    EXPECT_EQ(a.windowText("num_txt"), "19"); // 99 owned at most
    a.run("release\nwait 2000");
    EXPECT_EQ(a.window()->timer, nullptr);
    // Holding "fewer" runs down to 0 and no further.
    a.run("press left_mc\nwait 4000");
    // A hold of 4000 ms has time for 31 steps, one at the press and 30 after the first second, so
    // only the lower limit can stop the count from 19 at 0.
    EXPECT_EQ(a.windowText("num_txt"), "0");
    EXPECT_EQ(a.windowText("all_txt"), "0");
    // The pointer leaving the button ends the hold too.
    a.run("press right_mc\nmove 512 700\nwait 3000");
    EXPECT_EQ(a.windowText("num_txt"), "1");
    EXPECT_EQ(a.window()->timer, nullptr);
}

TEST(WaterShop, ANewPressEndsTheHoldBeforeStartingItsOwn) {
    WaterWorld a(waterRecord(9000));
    auto* win = (a.run("tap tool_mc/goods_mc1"), a.window());
    ASSERT_TRUE(win);
    // Two presses without a release between (a second finger): one hold only.
    win->childByName("right_mc")->dispatch(rt::ev::MOUSE_DOWN);
    rt::Event e;
    e.type = rt::ev::MOUSE_DOWN;
    e.bubbles = true;
    win->childByName("right_mc")->dispatch(e);
    win->childByName("right_mc")->dispatch(e);
    a.run("wait 1500");
    // Three steps, then one hold's five: three holds would have made 18.
    EXPECT_EQ(a.windowText("num_txt"), "8");
}

TEST(WaterShop, ACountAtOrAbove99CannotBeRaised) {
    // At 99 the room left is 0 and at 150 it would be -51; in both cases the count has to stay at
    // 0 and must not go negative.
    for (long long have : {99LL, 150LL}) {
        rt::Json r = waterRecord(500);
        r["myGet1Arr"][2] = have;
        WaterWorld a(r);
        a.run("tap tool_mc/goods_mc3\npress right_mc\nwait 3000\nrelease");
        EXPECT_EQ(a.windowText("num_txt"), "0") << have;
        EXPECT_EQ(a.windowText("have_txt"), std::to_string(have)) << have;
        a.run("tap buy_btn\nexpect lissGold_mc visible == false");
        EXPECT_EQ(a.rec()["goldNum"], 500);
    }
}

TEST(WaterShop, BuyingRechecksTheGoldAndTheItemAtTheMomentOfBuying) {
    WaterWorld a(waterRecord(100));
    a.run("tap tool_mc/goods_mc2\ntap right_mc\nrelease\ntap right_mc\nrelease");
    // Gold fell while the window was open: the purchase is refused.
    a.rec()["goldNum"] = 12;
    // Two clownfish at 6 cost 12. That was fine with 100 gold, but now the total equals the gold,
    // which is refused.
    a.run("tap buy_btn");
    EXPECT_EQ(a.rec()["goldNum"], 12);
    EXPECT_EQ(a.rec()["myGet1Arr"][1], 0);
    // A total that is not the item's price is refused too.
    a.run("tap tool_mc/goods_mc2\ntap right_mc\nrelease");
    // One clownfish at 6 is within the 12 gold, so only the check of the item can refuse this. The
    // event is sent straight to the window to reach that check without the button.
    a.screen().field("kindsNum") = 99;
    a.window()->dispatch("buyClick");
    EXPECT_EQ(a.rec()["goldNum"], 12);
}

TEST(WaterShop, WindowsCoverTheStageAreOnTopAndSlotTapsWaitWhileOneIsOpen) {
    WaterWorld a(waterRecord(100));
    a.run("tap tool_mc/goods_mc1");
    auto* win = a.window();
    ASSERT_TRUE(win);
    EXPECT_EQ(a.screen().children().back().get(), win);
    // The backdrop must reach all four stage edges, or a tap beside it would get to the panel
    // underneath.
    const rt::Rect b = win->childByName("visi_mc")->stageBounds();
    EXPECT_LE(b.x, 0);
    EXPECT_LE(b.y, 0);
    EXPECT_GE(b.right(), 1024);
    EXPECT_GE(b.y + b.h, 768);
    // A tap on the panel reaches the backdrop, which closes the window.
    a.run("tapat 100 720\nexpect classes.waterGame.WaterGameWindowMain exists == false");
    // A slot tap that gets through anyway opens nothing more.
    a.run("tap tool_mc/goods_mc1");
    const size_t kids = a.screen().numChildren();
    // The backdrop would catch a real tap, so the click is sent to the slot itself. An unchanged
    // child count shows that no second window was added.
    a.slot(2).dispatch(rt::ev::CLICK);
    EXPECT_EQ(a.screen().numChildren(), kids);
}

// ---------------------------------------------------------------- placing, feeding, limits

TEST(WaterTank, PlacingAFishAppendsItsEntryAndItDropsIn) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][1] = 2;
    // Two deleted places at the front. They must not be filled again: an entry's place in the list
    // is also the number its clip keeps in allArrSetNum, so the new fish goes to index 2.
    r["myGround1FishArr"] = {"none", "none"};
    WaterWorld a(r);
    a.run("tap tool_mc/minu_mc2\nexpect tool_mc/goods_mc2 currentFrame == 2\ntap tool_mc/goods_mc2\n"
          "expect-sound addGoodsSound");
    auto& arr = a.rec()["myGround1FishArr"];
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr[2], fishEntry(2, 2));
    EXPECT_EQ(a.rec()["myGet1Arr"][1], 1);
    EXPECT_EQ(a.slotText(2), "1");
    // The counter leaves out the "none" entries: three in the list, one fish.
    EXPECT_EQ(a.counter("fishNum_mc"), "1");
    // Placed before the play clock's first second: fed and boss clock at 1, not 0.
    EXPECT_EQ(a.rec()["fishEatTimeArr"][0], 1);
    EXPECT_EQ(a.rec()["bossOutTime"], 1);
    EXPECT_EQ(a.stored()["myGround1FishArr"], arr);
    auto fish = a.inTank<classes::waterGame::FishMain>();
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_EQ(fish[0]->currentFrame(), 2);
    EXPECT_EQ(fish[0]->allArrSetNum, 2);
    EXPECT_TRUE(fish[0]->jumpBool);
    // jumpBool is set while the fish drops in; a little over a second later the drop has ended and
    // the fish is at 190 or lower down.
    a.run("wait 1100");
    EXPECT_FALSE(fish[0]->jumpBool);
    EXPECT_GE(fish[0]->y, 190);
}

TEST(WaterTank, PlacingADecorationAndItsPlaceAreSaved) {
    rt::Json r = waterRecord();
    r["myGet3Arr"][4] = 1;
    WaterWorld a(r);
    a.run("tap tool_mc/kinds_btn3\ntap tool_mc/minu_mc2\ntap tool_mc/goods_mc5");
    auto& e = a.rec()["myGround1GoodsArr"][0];
    // The fifth slot of the third tab is picture 19, as the numbers run on through the tabs
    // instead of starting again at 1.
    EXPECT_EQ(e["jumpNum"], 19);
    EXPECT_EQ(e["goodsMcArrSet"], 0);
    EXPECT_EQ(e["thisX"], 750);
    // thisY is the place where the item will come to rest, saved at the tap, and not where it is
    // while falling. Six seconds later the clip must lie exactly there, or a restart would show it
    // elsewhere.
    const double floor = e["thisY"].get<double>();
    EXPECT_GE(floor, 680);
    EXPECT_LT(floor, 748);
    a.run("wait 6000");
    auto goods = a.inTank<classes::waterGame::GoodsMain>();
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0]->y, floor);
    EXPECT_EQ(a.stored()["myGround1GoodsArr"][0]["thisY"], floor);
    EXPECT_EQ(a.counter("goodsNum_mc"), "1");
}

// Let go by the stage's side, a decoration stays wholly on the stage (a
// fitted stage would cut it at its edge), as near the side as it fits; one
// saved across either side is put back wholly on the stage.
TEST(WaterTank, ADecorationIsKeptWhollyOnTheStageAtItsSides) {
    rt::Json r = waterRecord();
    r["myGet3Arr"][4] = 1;
    WaterWorld a(r);
    a.run("tap tool_mc/kinds_btn3\ntap tool_mc/minu_mc2\ntap tool_mc/goods_mc5\nwait 6000");
    auto goods = a.inTank<classes::waterGame::GoodsMain>();
    ASSERT_EQ(goods.size(), 1u);
    // Picked up just above its foot, carried to the right and let go.
    const std::string foot = std::to_string(goods[0]->x) + " " + std::to_string(goods[0]->y - 8);
    a.run("pressat " + foot + "\nticks 1\nmove 900 700\nticks 1\nmove 1021 700\nticks 1\nrelease");
    rt::Rect b = goods[0]->stageBounds();
    EXPECT_GT(b.w, 40);
    EXPECT_LE(b.right(), 1024);
    EXPECT_GT(b.right(), 1023);
    rt::Json saved = a.stored();
    EXPECT_EQ(saved["myGround1GoodsArr"][0]["thisX"], goods[0]->x);
    for (double x : {0.0, 1024.0}) {
        SCOPED_TRACE(x);
        saved["myGround1GoodsArr"][0]["thisX"] = x;
        a.w.reset();
        a.store(saved);
        a.start();
        goods = a.inTank<classes::waterGame::GoodsMain>();
        ASSERT_EQ(goods.size(), 1u);
        b = goods[0]->stageBounds();
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.right(), 1024);
        EXPECT_LT(std::min(b.x, 1024 - b.right()), 1);
    }
}

TEST(WaterTank, FeedingUsesOneUnitPerLivingFishAndTheFoodGoesAway) {
    rt::Json r = waterRecord();
    r["myGet2Arr"] = {5};
    r["myGround1FishArr"] = {fishEntry(1, 0), fishEntry(2, 1), fishEntry(3, 2, true), "none", fishEntry(4, 4),
                             fishEntry(5, 5, true)};
    WaterWorld a(r);
    a.run("tap tool_mc/kinds_btn2\ntap tool_mc/minu_mc2\ntap tool_mc/goods_mc1\nexpect food exists == true");
    EXPECT_EQ(a.rec()["myGet2Arr"][0], 2);
    EXPECT_EQ(a.slotText(1), "2");
    EXPECT_EQ(a.rec()["fishEatTimeArr"][0], 1);
    for (auto& e : a.rec()["myGround1FishArr"]) {
        if (e.is_object()) {
            EXPECT_EQ(e["eatFoodsBool"], true);
        }
    }
    EXPECT_EQ(a.stored()["myGet2Arr"][0], 2);
    // The flakes fall below the top bar all the way, never behind the gold
    // counter or the buttons.
    std::shared_ptr<rt::DisplayObject> food; // held: it removes itself at its end
    for (auto& c : a.tank().children())
        if (dynamic_cast<classes::food*>(c.get())) food = c;
    ASSERT_TRUE(food);
    double top = rt::Stage::HEIGHT;
    for (int t = 0; t < 80 && food->parent(); ++t) {
        top = std::min(top, food->stageBounds().y);
        a.run("ticks 1");
    }
    EXPECT_GE(top, classes::waterGame::FishMain::topY);
    // The fish eat, their hunger signs go, and the food clip removes itself.
    a.run("wait 4000\nexpect food exists == false");
    for (auto* f : a.inTank<classes::waterGame::FishMain>()) EXPECT_FALSE(f->childByName("hungry_mc")->visible);
    // With 2 units for 3 living fish: "noFood", nothing used.
    a.run("tap tool_mc/goods_mc1\nexpect classes.waterGame.WaterGameWindowMain currentLabel == noFood\n"
          "tap click_btn\nexpect classes.waterGame.WaterGameWindowMain exists == false");
    EXPECT_EQ(a.rec()["myGet2Arr"][0], 2);
}

TEST(WaterTank, TheLimitsAndTheirNotices) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][0] = 3;
    r["myGet2Arr"] = {4};
    r["myGet3Arr"][0] = 3;
    for (size_t i = 0; i < 10; ++i) r["myGround1FishArr"].push_back(fishEntry(1, i, true)); // ten, all dead
    // The pictures run from 15 to 23 and begin again at 15 for the tenth. Places go from 500 to
    // 860 in steps of 40, away from the panel on the left.
    for (size_t i = 0; i < 10; ++i) r["myGround1GoodsArr"].push_back(goodsEntry(15 + int(i % 9), i, 500 + 40 * i, 700));
    WaterWorld a(r);
    EXPECT_EQ(a.counter("fishNum_mc"), "10");
    a.run("tap tool_mc/minu_mc2\ntap tool_mc/goods_mc1\nexpect classes.waterGame.WaterGameWindowMain currentLabel == fishMas\n"
          "tap visi_mc");
    EXPECT_EQ(a.rec()["myGet1Arr"][0], 3);
    a.run("tap tool_mc/kinds_btn3\ntap tool_mc/goods_mc1\n"
          "expect classes.waterGame.WaterGameWindowMain currentLabel == goodsMas\ntap click_btn");
    EXPECT_EQ(a.rec()["myGet3Arr"][0], 3);
    // A tank of only dead fish: the food tap sounds and does nothing else.
    a.run("sounds\ntap tool_mc/kinds_btn2\ntap tool_mc/goods_mc1\nexpect-sound addGoodsSound\n"
          "expect classes.waterGame.WaterGameWindowMain exists == false\nexpect food exists == false");
    // No living fish means no units needed, so the stock stays at 4 and there is no "noFood"
    // notice either.
    EXPECT_EQ(a.rec()["myGet2Arr"][0], 4);
    // Nothing owned: "needBuy" with the item's picture.
    a.run("tap tool_mc/kinds_btn4\ntap tool_mc/goods_mc3\n"
          "expect classes.waterGame.WaterGameWindowMain currentLabel == needBuy\n"
          "expect classes.waterGame.WaterGameWindowMain/mc currentFrame == 27\ntap click_btn");
}

// Each notice says its words as it opens, for a child who cannot read them,
// and falls silent when it is closed before the end.
TEST(WaterTank, ANoticeSpeaksItsWordsUntilItCloses) {
    rt::Json r = waterRecord();
    r["goldNum"] = 5;
    WaterWorld a(r);
    a.run("wait 500");
    const size_t quiet = a.w->audio->playingCount();
    const struct {
        const char* what;
        const char* open;  // taps that open the notice
        const char* close; // the tap that closes it early
        const char* line;
        const char* after; // what is left open afterwards, closed
    } cases[] = {
        {"nothing owned", "tap tool_mc/minu_mc2\ntap tool_mc/kinds_btn4\ntap tool_mc/goods_mc1", "tap click_btn",
         "needBuySound", ""},
        {"not enough gold", "tap tool_mc/minu_mc1\ntap tool_mc/kinds_btn1\ntap tool_mc/goods_mc1\n"
                            "tap classes.waterGame.WaterGameWindowMain/right_mc\nrelease\n"
                            "tap classes.waterGame.WaterGameWindowMain/right_mc\nrelease\n"
                            "tap classes.waterGame.WaterGameWindowMain/buy_btn",
         "tap lissGold_mc/back_btn", "lissGoldSound", "tap classes.waterGame.WaterGameWindowMain/back_btn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& log = a.w->audio->log();
        const size_t from = log.size();
        ASSERT_TRUE(a.run(c.open));
        EXPECT_EQ(std::count_if(log.begin() + long(from), log.end(), [&](const rt::SoundStart& s) { return s.name == c.line; }),
                  1);
        ASSERT_TRUE(a.run(std::string(c.close) + "\nwait 300"));
        EXPECT_EQ(a.w->audio->playingCount(), quiet) << "the line goes on after its notice closed";
        ASSERT_TRUE(a.run(std::string(c.after) + "\nwait 300"));
    }
}

// ---------------------------------------------------------------- deleting

TEST(WaterTank, DeletingLeavesNoneInPlaceAndTheNextEntryTakesTheLength) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][0] = 1;
    r["myGround1FishArr"] = {fishEntry(3, 0), fishEntry(4, 1, true, 600)};
    WaterWorld a(r);
    auto fish = a.inTank<classes::waterGame::FishMain>();
    ASSERT_EQ(fish.size(), 2u);
    auto* dead = fish[1];
    ASSERT_TRUE(dead->isDead());
    // The dead one, dropped on the trash zone: its delete window shows a dead fish.
    auto& st = a.w->rt.stage();
    st.pointerDown(dead->x, dead->y - 4);
    a.run("ticks 1");
    st.pointerMove(934, 664);
    a.run("ticks 1");
    st.pointerUp(934, 664);
    ASSERT_TRUE(a.window());
    a.run("expect classes.waterGame.WaterGameWindowMain currentLabel == deleBuyMc\nexpect dele_mc currentFrame == 2");
    EXPECT_EQ(a.window()->childAs<rt::MovieClip>("mc")->currentFrame(),
              a.window()->childAs<rt::MovieClip>("mc")->totalFrames());
    a.run("tap yes_btn\nexpect dele_mc currentFrame == 1");
    ASSERT_EQ(a.rec()["myGround1FishArr"].size(), 2u);
    EXPECT_EQ(a.rec()["myGround1FishArr"][1], "none");
    EXPECT_EQ(a.counter("fishNum_mc"), "1");
    EXPECT_EQ(a.inTank<classes::waterGame::FishMain>().size(), 1u);
    EXPECT_EQ(a.stored()["myGround1FishArr"][1], "none");
    // Nothing comes back to the stock; the next fish is at position 2.
    a.run("tap tool_mc/minu_mc2\ntap tool_mc/goods_mc1");
    EXPECT_EQ(a.rec()["myGround1FishArr"].size(), 3u);
    EXPECT_EQ(a.rec()["myGround1FishArr"][2]["fishMcArrSet"], 2);
}

TEST(WaterTank, ADeclinedDeletionLeavesTheItemAndItCanBeDroppedAgain) {
    rt::Json r = waterRecord();
    r["myGround1GoodsArr"] = {goodsEntry(16, 0, 600, 700)};
    WaterWorld a(r);
    a.run("drag classes.waterGame.GoodsMain 934 690\nexpect classes.waterGame.WaterGameWindowMain currentLabel == deleBuyMc\n"
          "expect classes.waterGame.WaterGameWindowMain/mc currentFrame == 16\nexpect-sound deleGoodsSound\n"
          "tap no_btn\nexpect-sound clickSound3\nexpect dele_mc currentFrame == 1");
    // Declining changes nothing in the record or the tank, and the trash zone goes back to frame
    // 1. The same item must then open the window a second time.
    EXPECT_EQ(a.rec()["myGround1GoodsArr"][0]["jumpNum"], 16);
    EXPECT_EQ(a.inTank<classes::waterGame::GoodsMain>().size(), 1u);
    a.run("wait 500\ndrag classes.waterGame.GoodsMain 934 690\n"
          "expect classes.waterGame.WaterGameWindowMain currentLabel == deleBuyMc\ntap yes_btn");
    EXPECT_EQ(a.rec()["myGround1GoodsArr"][0], "none");
    EXPECT_EQ(a.counter("goodsNum_mc"), "0");
}

TEST(WaterTank, ATankOfOnlyNoneShowsZeroAndNothing) {
    rt::Json r = waterRecord();
    r["myGround2FishArr"] = {"none", "none", "none"};
    r["myGround2GoodsArr"] = {"none"};
    WaterWorld a(r);
    a.run("tap tool_mc/background_mc2\nexpect tool_mc/background_mc2/get_mc visible == false\n"
          "expect tool_mc/background_mc1/get_mc visible == true\nexpect waterGame2 exists == true");
    EXPECT_EQ(a.counter("fishNum_mc"), "0");
    EXPECT_EQ(a.counter("goodsNum_mc"), "0");
    EXPECT_EQ(a.tank().numChildren(), 1u); // the background alone
}

// ---------------------------------------------------------------- the panel

TEST(WaterPanel, TabsPagesAndModes) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][7] = 4;
    WaterWorld a(r);
    a.run("expect tool_mc/left_btn visible == false\nexpect tool_mc/right_btn visible == true\n"
          "tap tool_mc/right_btn\nexpect tool_mc/left_btn visible == true");
    // The picture's frame is the item's number. With six slots to a page, slot 2 of page 2 is 6 +
    // 2 = 8, and slot 1 of page 3 is 12 + 1 = 13, the last fish, so slot 2 is hidden there.
    auto picture = [&](int n) { return a.slot(n).childAs<rt::MovieClip>("mc")->currentFrame(); };
    EXPECT_EQ(picture(2), 8);
    a.run("tap tool_mc/minu_mc2\nexpect tool_mc/goods_mc2 currentFrame == 2\nexpect tool_mc/goods_mc2/txt text == 4\n"
          "tap tool_mc/right_btn\nexpect tool_mc/right_btn visible == false\nexpect tool_mc/goods_mc2 visible == false");
    EXPECT_EQ(picture(1), 13);
    // One long script, as the state carries over: changing the tab goes back to the first page but
    // keeps the mode, and minu_mc1 then turns the slot text from the owned count to the price, 5
    // for a goldfish.
    a.run(
          // the food tab has one page: no arrows, one slot; the mode stays
          "tap tool_mc/kinds_btn2\nexpect tool_mc/left_btn visible == false\nexpect tool_mc/right_btn visible == false\n"
          "expect tool_mc/goods_mc1 currentFrame == 2\nexpect tool_mc/goods_mc2 visible == false\n"
          "expect tool_mc/kinds_btn2 currentFrame == 2\nexpect tool_mc/kinds_btn1 currentFrame == 1\n"
          // back to the fish: page 1 again
          "tap tool_mc/kinds_btn1\nexpect tool_mc/goods_mc6 visible == true\n"
          "tap tool_mc/minu_mc1\nexpect tool_mc/goods_mc1/txt text == 5\nexpect tool_mc/minu_mc1 currentFrame == 1");
    EXPECT_EQ(picture(1), 1);
}

TEST(WaterPanel, TheHandleSlidesThePanelInAndOut) {
    // The panel rests at 10 when out and at -415 when in. The third tap comes while it is still at
    // a negative x on the way out, and it goes on to 10 instead of turning back.
    WaterWorld a(waterRecord());
    // A tap during a slide slides again from where the panel is, by the same test.
    a.run("expect tool_mc x == 10\ntap tool_mc/click_mc\nwait 1100\nexpect tool_mc x == -415\n"
          "tap tool_mc/click_mc\nwait 500\nexpect tool_mc x < 0\ntap tool_mc/click_mc\nwait 1100\nexpect tool_mc x == 10");
}

// Each control at least 80 x 80, inside the 24-unit margin and apart; with
// the panel in, its controls are wholly off the stage except the handle.
TEST(WaterPanel, ControlsAreBigInsideTheMarginsAndApartWithThePanelOutAndIn) {
    WaterWorld a(waterRecord());
    // Measured on the stage, so scaling and parents are included. The limits 1000 and 744 are the
    // stage of 1024 x 768 less the margin of 24 on the right and at the bottom.
    auto check = [&](const std::vector<rt::DisplayObject*>& objs, const std::string& what) {
        for (size_t i = 0; i < objs.size(); ++i) {
            ASSERT_TRUE(objs[i]) << what << " " << i;
            const rt::Rect b = objs[i]->stageBounds();
            EXPECT_GE(b.w, 80) << what << ": " << objs[i]->name;
            EXPECT_GE(b.h, 80) << what << ": " << objs[i]->name;
            EXPECT_GE(b.x, 24) << what << ": " << objs[i]->name;
            EXPECT_GE(b.y, 24) << what << ": " << objs[i]->name;
            EXPECT_LE(b.right(), 1000) << what << ": " << objs[i]->name;
            EXPECT_LE(b.y + b.h, 744) << what << ": " << objs[i]->name;
            // Comparing with the earlier ones only tests each pair once. Two boxes are apart if
            // one ends before or where the other begins on either axis, so touching edges pass.
            for (size_t j = 0; j < i; ++j) {
                const rt::Rect o = objs[j]->stageBounds();
                EXPECT_TRUE(b.right() <= o.x || o.right() <= b.x || b.y + b.h <= o.y || o.y + o.h <= b.y)
                    << what << ": " << objs[i]->name << " and " << objs[j]->name << " overlap";
            }
        }
    };
    auto& t = a.tool();
    std::vector<rt::DisplayObject*> panel;
    for (const char* n : {"background_mc1", "background_mc2", "background_mc3", "background_mc4", "kinds_btn1",
                          "kinds_btn2", "kinds_btn3", "kinds_btn4", "minu_mc1", "minu_mc2", "goods_mc1", "goods_mc2",
                          "goods_mc3", "goods_mc4", "goods_mc5", "goods_mc6", "left_btn", "right_btn"})
        panel.push_back(t.childByName(n).get());
    // The handle is listed with the screen's own buttons, since it belongs to the panel but must
    // stay usable when the panel is in.
    std::vector<rt::DisplayObject*> screen = {a.screen().childByName("getBack_btn").get(),
                                              a.screen().childByName("sound_mc").get(),
                                              a.screen().childByName("minu_btn").get(), t.childByName("click_mc").get()};
    std::vector<rt::DisplayObject*> out = panel;
    out.insert(out.end(), screen.begin(), screen.end());
    check(out, "panel out");
    a.run("tap tool_mc/click_mc\nwait 1100");
    check(screen, "panel in");
    for (auto* o : panel) EXPECT_LE(o->stageBounds().right(), 0) << "panel in: " << o->name << " still shows";

    // The windows' controls.
    struct W {
        const char* label;
        std::vector<const char*> controls;
    };
    for (const W& w : {W{"sell", {"back_btn", "left_mc", "right_mc", "buy_btn"}}, W{"needBuy", {"click_btn"}},
                       W{"fishMas", {"click_btn"}}, W{"goodsMas", {"click_btn"}}, W{"noFood", {"click_btn"}},
                       W{"deleBuyMc", {"yes_btn", "no_btn"}}}) {
        // Windows are made from the library and added directly, so no record has to be set up for
        // each label. They need a place on the stage for stageBounds to mean anything.
        auto win = a.w->rt.library().createAs<rt::MovieClip>("classes.waterGame.WaterGameWindowMain");
        a.screen().addChild(win);
        win->gotoAndStop(w.label);
        std::vector<rt::DisplayObject*> c;
        for (auto* n : w.controls) c.push_back(win->childByName(n).get());
        check(c, w.label);
        if (std::string(w.label) == "sell") {
            // The notice lies over the window, so its button is checked alone and not against
            // those it covers.
            auto liss = win->childAs<rt::Container>("lissGold_mc");
            check({liss->childByName("back_btn").get()}, "not enough gold");
        }
        a.screen().removeChild(win.get());
    }
}

TEST(WaterPanel, ThumbnailsSwitchTanksAndTheCurrentOneRebuildsNothing) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    r["myGround3FishArr"] = {fishEntry(5, 0), fishEntry(6, 1, true, 200)};
    r["myGround3GoodsArr"] = {goodsEntry(20, 0, 300, 690)};
    WaterWorld a(r);
    auto* first = a.inTank<classes::waterGame::FishMain>()[0];
    a.run("sounds\ntap tool_mc/background_mc1\nexpect-sound clickSound");
    EXPECT_EQ(a.inTank<classes::waterGame::FishMain>()[0], first);
    a.run("tap tool_mc/background_mc3\nexpect waterGame3 exists == true\nexpect waterGame1 exists == false");
    EXPECT_EQ(a.counter("fishNum_mc"), "2");
    EXPECT_EQ(a.counter("goodsNum_mc"), "1");
    auto fish = a.inTank<classes::waterGame::FishMain>();
    ASSERT_EQ(fish.size(), 2u);
    auto* dead = fish[1];
    EXPECT_TRUE(dead->isDead());
    EXPECT_EQ(dead->x, 200);
    EXPECT_LT(dead->y, 740);
    EXPECT_LE(dead->childByName("dead_mc")->stageBounds().bottom(), rt::Stage::HEIGHT);
    a.run("ticks 1\nexpect tool_mc/background_mc3/dead_mc visible == true\n"
          "expect tool_mc/background_mc3/fish_mc visible == true\nexpect tool_mc/background_mc1/fish_mc visible == true\n"
          "expect tool_mc/background_mc2/fish_mc visible == false\nexpect tool_mc/background_mc1/hungry_mc visible == true");
    // Nothing is saved by switching.
    EXPECT_EQ(a.stored()["bossOutTime"], r["bossOutTime"]);
}

// ---------------------------------------------------------------- records

TEST(WaterRecord, HandMadeRecordsWithHolesMissingFieldsAndOutOfRangeNumbersOpen) {
    rt::Json r = waterRecord();
    r.erase("myGet3Arr");
    r["myGet1Arr"] = {2, "x", nullptr};   // short and odd
    r["myGet4Arr"] = "none";                // not a list
    r.erase("fishEatTimeArr");
    // Of the seven entries two are fish: the one from fishEntry and the last, which has just a
    // kind. 0 and 44 name no fish, and null, "none" and 7 are no entries at all.
    r["myGround1FishArr"] = {nullptr, fishEntry(1, 1), "none", {{"jumpNum", 0}}, {{"jumpNum", 44}}, 7,
                             {{"jumpNum", 2}}}; // a hole, strays, an entry with nothing else
    // Picture 3 is a fish and "castle" is no number, so the decoration 22 is the one that shows.
    r["myGround1GoodsArr"] = {{{"jumpNum", 3}}, goodsEntry(22, 1), {{"jumpNum", "castle"}}};
    r["myGround2FishArr"] = "lots";
    r["bossArr"] = {7};
    r["getBoss"] = 1;
    WaterWorld a(r);
    EXPECT_EQ(a.inTank<classes::waterGame::FishMain>().size(), 2u);
    EXPECT_EQ(a.inTank<classes::waterGame::GoodsMain>().size(), 1u);
    EXPECT_EQ(a.counter("fishNum_mc"), "2");
    EXPECT_EQ(a.counter("goodsNum_mc"), "1");
    // The owned lists are made whole; the copies show them.
    EXPECT_EQ(a.rec()["myGet1Arr"].size(), 13u);
    EXPECT_EQ(a.rec()["myGet1Arr"][1], 0);
    EXPECT_GE(a.rec()["myGet3Arr"].size(), 9u);
    EXPECT_EQ(a.rec()["myGet4Arr"].size(), 14u);
    a.run("tap tool_mc/minu_mc2\nexpect tool_mc/goods_mc1/txt text == 2\ntap tool_mc/kinds_btn4\n"
          "expect tool_mc/goods_mc1/txt text == 0\ntap tool_mc/background_mc2\nexpect waterGame2 exists == true\n"
          "tap tool_mc/background_mc1\nticks 5");
    // Placing into a tank whose list held strays appends at its length.
    a.run("tap tool_mc/kinds_btn1\ntap tool_mc/goods_mc1");
    auto& arr = a.rec()["myGround1FishArr"];
    // Seven old entries and the new one. The strays and the hole are left in place, so that each
    // fish keeps its index.
    EXPECT_EQ(arr.size(), 8u);
    EXPECT_EQ(arr[7]["fishMcArrSet"], 7);
    EXPECT_EQ(arr[0], nullptr);
    EXPECT_EQ(a.rec()["fishEatTimeArr"].size(), 4u);
}

TEST(WaterRecord, EverythingPlacedIsThereAfterARestart) {
    rt::Json r = waterRecord(300);
    WaterWorld a(r);
    // Buy two clownfish and a coral, place them, then restart.
    a.run("tap tool_mc/goods_mc2\ntap right_mc\nrelease\ntap right_mc\nrelease\ntap buy_btn\n"
          "tap tool_mc/kinds_btn3\ntap tool_mc/goods_mc2\ntap right_mc\nrelease\ntap buy_btn\n"
          "tap tool_mc/minu_mc2\ntap tool_mc/goods_mc2\ntap tool_mc/kinds_btn1\ntap tool_mc/goods_mc2\n"
          "tap tool_mc/background_mc4\ntap tool_mc/goods_mc2\nwait 6000");
    // Two clownfish at 6 and one coral at 20 leave 268. One clownfish and the coral go into tank
    // 1, the other clownfish into tank 4.
    EXPECT_EQ(a.rec()["goldNum"], 300 - 12 - 20);
    // From here on what is seen comes from the saved record, so a purchase or a placing that was
    // not saved would show.
    a.start();
    EXPECT_EQ(a.rec()["goldNum"], 268);
    EXPECT_EQ(a.inTank<classes::waterGame::FishMain>().size(), 1u);
    EXPECT_EQ(a.inTank<classes::waterGame::GoodsMain>().size(), 1u);
    a.run("tap tool_mc/background_mc4");
    EXPECT_EQ(a.inTank<classes::waterGame::FishMain>().size(), 1u);
    EXPECT_EQ(a.rec()["myGet1Arr"][1], 0);
}

// ---------------------------------------------------------------- leaving

TEST(WaterLeave, BackAndTheOverlaysHomeButtonLeaveNothingRunning) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    WaterWorld a(r);
    a.run("tap getBack_btn\nexpect classes.LobbyMain exists == true\nexpect waterGame exists == false\nwait 100");
    EXPECT_EQ(a.w->main->driver(), nullptr);
    a.run("tap game_btn\ntap minu_btn\nwait 600\ntap minu/lobby_btn\nexpect classes.LobbyMain exists == true\n"
          "expect waterGame exists == false\nwait 100");
    EXPECT_EQ(a.w->main->driver(), nullptr);
    EXPECT_EQ(a.w->rt.tweens().running(), 0u);
}

TEST(WaterLeave, GoingToTheBackgroundWithAWindowAndItsHoldOpen) {
    WaterWorld a(waterRecord(900));
    a.run("tap tool_mc/goods_mc1\npress right_mc\nwait 1500");
    auto win = std::static_pointer_cast<classes::waterGame::WaterGameWindowMain>(a.window()->shared_from_this());
    a.run("background\nwait 100\nexpect classes.LobbyMain exists == true\nexpect waterGame exists == false");
    // The window went quietly: no answer, no hold left.
    EXPECT_EQ(win->timer, nullptr);
    EXPECT_FALSE(win->isOpen());
    EXPECT_EQ(a.rec()["goldNum"], 900);
    // No music while the app is away; it comes back with the foreground.
    EXPECT_FALSE(a.w->main->music()._bgSoundBool);
    a.run("wait 3000\nforeground\nwait 100");
    EXPECT_TRUE(a.w->main->music()._bgSoundBool);
    EXPECT_EQ(a.w->main->music()._bgSound, "BgSound_LOBBY");
}

// The aquarium runs on beneath the overlay and the quit dialog: its fish
// swim on while either is open.
TEST(WaterLeave, TheTankSwimsOnUnderTheOverlayAndTheQuitDialog) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0)};
    WaterWorld a(r);
    auto fishes = a.inTank<classes::waterGame::FishMain>();
    ASSERT_EQ(fishes.size(), 1u);
    auto* fish = fishes[0];
    auto moves = [&](const std::string& open) {
        a.run(open);
        const double x = fish->x, y = fish->y;
        a.run("wait 2000");
        return fish->x != x || fish->y != y;
    };
    EXPECT_TRUE(moves("wait 1")) << "with nothing over it";
    EXPECT_TRUE(moves("tap minu_btn\nwait 600\nexpect minu exists == true")) << "under the overlay";
    a.run("tap minu/back_btn");
    EXPECT_TRUE(moves("key back\nticks 1\nexpect getOutMc exists == true")) << "under the quit dialog";
    a.run("tap no_btn\nexpect getOutMc exists == false");
}

} // namespace

// Swimming fish keep clear of the top bar's buttons and gold counter once
// they have reached their first spot, so a child's tap there reaches the bar.
TEST(WaterTank, LivingFishKeepBelowTheTopBar) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0), fishEntry(3, 1), fishEntry(5, 2), fishEntry(8, 3)};
    WaterWorld a(r);
    auto fish = a.inTank<classes::waterGame::FishMain>();
    ASSERT_EQ(fish.size(), 4u);
    a.run("wait 15000");
    double highest = rt::Stage::HEIGHT;
    for (int step = 0; step < 300; ++step) {
        a.run("ticks 6");
        for (auto* f : fish) highest = std::min(highest, f->y);
    }
    EXPECT_GE(highest, classes::waterGame::FishMain::topY - 4);
}

// Dead fish lie in front of the decorations, however these are restored,
// moved or settled, so a child can always find one and throw it away.
TEST(WaterTank, DeadFishLieInFrontOfTheDecorations) {
    using classes::waterGame::FishMain;
    using classes::waterGame::GoodsMain;
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(1, 0, true, 500), fishEntry(2, 1), fishEntry(3, 2, true, 300)};
    r["myGround1GoodsArr"] = {goodsEntry(15, 0, 500, 745), goodsEntry(18, 1, 300, 700), goodsEntry(19, 2, 520, 760)};
    WaterWorld a(r);
    auto inFront = [&](const char* when) {
        int goods = -1;
        std::vector<int> dead;
        const auto& kids = a.tank().children();
        for (size_t i = 0; i < kids.size(); ++i) {
            if (dynamic_cast<GoodsMain*>(kids[i].get())) goods = int(i);
            if (auto* f = dynamic_cast<FishMain*>(kids[i].get()); f && f->isDead()) dead.push_back(int(i));
        }
        ASSERT_EQ(dead.size(), 2u) << when;
        for (int d : dead) EXPECT_GT(d, goods) << when;
    };
    inFront("restored");
    // A decoration carried over a dead fish and set down on the floor.
    auto goods = a.inTank<GoodsMain>();
    ASSERT_EQ(goods.size(), 3u);
    const rt::Rect b = goods[0]->stageBounds();
    a.run("pressat " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2) +
          "\nmove 320 700\nmove 310 710\nrelease\nticks 2");
    inFront("set down");
    // One dropped high falls and lands on the floor.
    const rt::Rect c = a.inTank<GoodsMain>()[1]->stageBounds();
    a.run("pressat " + std::to_string(c.x + c.w / 2) + " " + std::to_string(c.y + c.h / 2) +
          "\nmove 500 400\nmove 505 300\nrelease\nwait 3000");
    inFront("landed");
    a.start();
    inFront("after a restart");
}
