// Aquarium records damaged or inflated by hand, through the real shell and
// aquarium: saved places are read onto the stage (else where a new item
// starts), and a tank places at most its ten of each list, leaving every
// entry of the record as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "WaterWorld.hpp"

namespace {

using namespace world;
using classes::waterGame::FishMain;
using classes::waterGame::GoodsMain;

TEST(WaterDamagedRecord, SavedPlacesAreReadOntoTheStageElseWhereANewItemStarts) {
    struct Case {
        const char* what;
        rt::Json x, y; // a dead fish's deadX and a decoration's thisX; the decoration's thisY
        double wantX, wantGoodsX, wantGoodsY; // wantGoodsX -1: at a side, moved wholly onto the stage
    } const cases[] = {
        {"on the stage", 300.5, 720, 300.5, 300.5, 720},
        {"the left and top edges", 0, 0, 0, -1, 0},
        {"the right and bottom edges", 1024, 768, 1024, -1, 768},
        {"just past the edges", 1024.5, 768.5, 512, 750, 700},
        {"just before the edges", -0.5, -0.5, 512, 750, 700},
        {"off the stage", -5000, -5000, 512, 750, 700},
        {"let go past the right side (1100)", 1100, 1100, 512, 750, 700},
        {"let go past the left side (-50)", -50, -50, 512, 750, 700},
        {"1e9", 1e9, 1e9, 512, 750, 700},
        {"past 2^31", 2147483648.0, 2147483648.0, 512, 750, 700},
        {"3e9 either way", 3e9, -3e9, 512, 750, 700},
        {"past any whole number", 1e300, -1e300, 512, 750, 700},
        {"a whole past 2^63", rt::Json::parse("18446744073709551615"), rt::Json::parse("-9223372036854775808"), 512, 750, 700},
        {"not a number", "left", nullptr, 512, 750, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Json r = waterRecord();
        rt::Json dead = fishEntry(2, 0, true);
        dead["deadX"] = c.x;
        rt::Json goods = goodsEntry(19, 0);
        goods["thisX"] = c.x;
        goods["thisY"] = c.y;
        r["myGround1FishArr"] = {dead};
        r["myGround1GoodsArr"] = {goods};
        WaterWorld a(r);
        a.w->renderer->render(a.w->rt.stage()); // far-off places reach the renderer too
        auto fish = a.inTank<FishMain>();
        auto deco = a.inTank<GoodsMain>();
        ASSERT_EQ(fish.size(), 1u);
        ASSERT_EQ(deco.size(), 1u);
        EXPECT_EQ(fish[0]->x, c.wantX);
        if (c.wantGoodsX >= 0) {
            EXPECT_EQ(deco[0]->x, c.wantGoodsX);
        } else {
            const rt::Rect b = deco[0]->stageBounds();
            EXPECT_TRUE(b.x >= 0 && b.right() <= rt::Stage::WIDTH) << b.x << " to " << b.right();
        }
        EXPECT_EQ(deco[0]->y, c.wantGoodsY);
        for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(fish[0]), static_cast<rt::DisplayObject*>(deco[0])}) {
            const rt::Rect b = o->stageBounds();
            EXPECT_TRUE(o->visibleOnStage());
            EXPECT_TRUE(b.right() > 0 && b.x < rt::Stage::WIDTH && b.bottom() > 0 && b.y < rt::Stage::HEIGHT)
                << b.x << "," << b.y << " " << b.w << "x" << b.h;
        }
        // The record keeps what it had until the child moves the item.
        EXPECT_EQ(a.rec()["myGround1FishArr"][0]["deadX"], c.x);
        EXPECT_EQ(a.rec()["myGround1GoodsArr"][0], goods);
    }
}

// Ten thousand fish and decorations in one tank: ten of each are placed, the
// tank counts as full, and a save elsewhere leaves every entry as it was.
TEST(WaterDamagedRecord, ATankPlacesAtMostItsTenAndKeepsTheRestOfItsLists) {
    rt::Json r = waterRecord();
    r["myGet1Arr"][1] = 2;
    rt::Json fish = rt::Json::array(), goods = rt::Json::array();
    for (size_t i = 0; i < 10000; ++i) {
        fish.push_back(fishEntry(int(i % 13) + 1, i, i % 3 == 0, double(i % 1000)));
        goods.push_back(goodsEntry(int(i % 9) + 15, i, double(i % 1000), 700));
    }
    r["myGround1FishArr"] = fish;
    r["myGround1GoodsArr"] = goods;
    WaterWorld a(r);
    auto placed = a.inTank<FishMain>();
    ASSERT_EQ(placed.size(), 10u);
    // The first ten entries (dead ones are drawn in front, so in another order).
    std::vector<int> at;
    for (auto* f : placed) at.push_back(f->allArrSetNum);
    std::sort(at.begin(), at.end());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], int(i));
    EXPECT_EQ(a.inTank<GoodsMain>().size(), 10u);
    // Full: buying another is refused with the notice.
    a.run("tap tool_mc/minu_mc2\ntap tool_mc/goods_mc2\n"
          "expect classes.waterGame.WaterGameWindowMain currentLabel == fishMas\ntap visi_mc\nwait 500");
    EXPECT_EQ(a.counter("fishNum_mc"), "10000");
    EXPECT_EQ(a.rec()["myGround1FishArr"].size(), 10000u);
    // A fish placed in tank 2 saves the record.
    a.run("tap tool_mc/background_mc2\nwait 500\ntap tool_mc/goods_mc2\nexpect-sound addGoodsSound");
    const rt::Json saved = a.stored();
    for (auto& f : fish) f["eatFoodsBool"] = false; // a returning run's start marks every fish hungry
    EXPECT_EQ(saved["myGround2FishArr"].size(), 1u);
    EXPECT_TRUE(saved["myGround1FishArr"] == fish); // (not printed: ten thousand entries)
    EXPECT_TRUE(saved["myGround1GoodsArr"] == goods);
    // Back in the full tank: ten again, and a few seconds of swimming.
    a.run("tap tool_mc/background_mc1\nwait 5000");
    EXPECT_EQ(a.inTank<FishMain>().size(), 10u);
}

} // namespace

// An entry whose own place field names another entry (a hand-edited or
// damaged record): moving or throwing away its item changes that item's
// entry, never the one the field names.
TEST(WaterDamagedRecord, AnEntryNamingAnotherPlaceIsStillTheOneMovedAndThrownAway) {
    rt::Json r = waterRecord();
    rt::Json treasure = {{"jumpNum", 38}, {"goodsMcArrSet", 0}, {"kindsNum", 4}, {"goodsArrSet", 13},
                         {"thisX", 450}, {"thisY", 720}};
    r["myGround1GoodsArr"] = {goodsEntry(16, 0, 200, 710), treasure};
    r["myGround1FishArr"] = {fishEntry(1, 0), fishEntry(2, 0, true, 700)};
    WaterWorld a(r);
    const rt::Json deco = a.rec()["myGround1GoodsArr"][0];
    const rt::Json living = a.rec()["myGround1FishArr"][0];
    GoodsMain* crown = nullptr;
    for (auto* g : a.inTank<GoodsMain>())
        if (g->currentFrame() == 38) crown = g;
    ASSERT_TRUE(crown);
    FishMain* dead = nullptr;
    for (auto* f : a.inTank<FishMain>())
        if (f->isDead()) dead = f;
    ASSERT_TRUE(dead);
    // Both moved along the floor.
    const rt::Rect c = crown->stageBounds();
    a.run("pressat " + std::to_string(c.x + c.w / 2) + " " + std::to_string(c.y + c.h * 0.6) +
          "\nmove 600 700\nmove 620 700\nrelease\nticks 2");
    const rt::Rect d = dead->stageBounds();
    a.run("pressat " + std::to_string(d.x + d.w / 2) + " " + std::to_string(d.y + d.h / 2) +
          "\nmove 800 700\nmove 820 700\nrelease\nticks 2");
    rt::Json saved = a.stored();
    EXPECT_EQ(saved["myGround1GoodsArr"][0], deco);
    EXPECT_EQ(saved["myGround1GoodsArr"][1]["thisX"], crown->x);
    EXPECT_NE(crown->x, 450);
    EXPECT_EQ(saved["myGround1FishArr"][0], living);
    EXPECT_EQ(saved["myGround1FishArr"][1]["deadX"], dead->x);
    EXPECT_NE(dead->x, 700);
    // The crown thrown away frees its own entry.
    const rt::Rect e = crown->stageBounds();
    a.run("pressat " + std::to_string(e.x + e.w / 2) + " " + std::to_string(e.y + e.h * 0.6) +
          "\nmove 900 690\nmove 934 690\nrelease\ntap yes_btn\nwait 300");
    saved = a.stored();
    EXPECT_EQ(saved["myGround1GoodsArr"][1], "none");
    EXPECT_EQ(saved["myGround1GoodsArr"][0], deco);
}
