// The fourth tab's treasures as a child meets them: bought, placed in the
// tank on show, tapped to life, moved, found again after a tank switch and a
// restart, and thrown away; and their saved entries read from records that
// are older, damaged or from a later build.
#include <gtest/gtest.h>

#include <cmath>

#include "WaterWorld.hpp"
#include "classes/waterGame/AquariumItems.hpp"

namespace {

using namespace world;
using classes::waterGame::GoodsMain;
using classes::waterGame::ItemLife;
using classes::waterGame::ItemUse;
using classes::waterGame::kItems;
namespace items = classes::waterGame::items;

std::string num(double v) { return std::to_string(v); }

// The one floor item in the tank (each case places one).
GoodsMain* onlyGoods(WaterWorld& a) {
    auto g = a.inTank<GoodsMain>();
    return g.size() == 1 ? g[0] : nullptr;
}

int lifeFrame(GoodsMain& g) {
    auto life = g.childAs<rt::MovieClip>("life_mc");
    return life ? life->currentFrame() : -1;
}

// A press and release on the item where it shows, through hit testing.
std::string tapOn(GoodsMain& g) {
    const rt::Rect b = g.stageBounds();
    return "tapat " + num(b.x + b.w / 2) + " " + num(b.y + b.h * 0.6);
}

// Every treasure, one at a time, the whole way a child takes it.
TEST(WaterTreasure, EachIsBoughtPlacedTappedMovedKeptAndThrownAway) {
    int i = 0; // its place in the tab
    for (const auto& item : kItems) {
        if (!items::isUse(item.pic, ItemUse::Treasure)) continue;
        SCOPED_TRACE("treasure " + std::to_string(item.pic));
        const int page = i / 6 + 1, slot = i % 6 + 1;
        WaterWorld a(waterRecord(200));
        // Bought in the shop.
        std::string open = "tap tool_mc/kinds_btn4\n";
        for (int p = 1; p < page; ++p) open += "tap tool_mc/right_btn\n";
        a.run(open + "tap tool_mc/goods_mc" + std::to_string(slot) + "\ntap right_mc\ntap buy_btn\nwait 300");
        ASSERT_EQ(a.rec()["myGet4Arr"][size_t(i)], 1);
        EXPECT_EQ(a.rec()["goldNum"], 200 - item.price);
        // Placed from the owned copies: it falls to the floor at x 750.
        a.run("tap tool_mc/minu_mc2\ntap tool_mc/goods_mc" + std::to_string(slot) + "\nexpect-sound addGoodsSound\nwait 6000");
        EXPECT_EQ(a.rec()["myGet4Arr"][size_t(i)], 0);
        EXPECT_EQ(a.counter("goodsNum_mc"), "1");
        GoodsMain* g = onlyGoods(a);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->currentFrame(), item.pic);
        EXPECT_EQ(g->x, 750);
        EXPECT_GE(g->y, 680);
        EXPECT_LT(g->y, 748);
        const rt::Json entry = a.stored()["myGround1GoodsArr"][0];
        EXPECT_EQ(entry["jumpNum"], item.pic);
        EXPECT_EQ(entry["kindsNum"], 4);
        EXPECT_EQ(entry["goodsArrSet"], i);
        EXPECT_EQ(entry["goodsMcArrSet"], 0);
        EXPECT_EQ(entry["thisX"], g->x);
        EXPECT_EQ(entry["thisY"], g->y);
        EXPECT_EQ(lifeFrame(*g), 1) << "at rest until tapped";
        // Tapped: its life plays, with its sound; a snail or a marble moves on
        // a little and that place is saved.
        const double x0 = g->x, y0 = g->y;
        a.run(tapOn(*g) + "\nticks 3");
        EXPECT_GT(lifeFrame(*g), 1);
        const bool shines = item.life == ItemLife::Sparkle || item.life == ItemLife::Twinkle ||
                            item.life == ItemLife::Gleam || item.life == ItemLife::Shine;
        a.run(shines ? "expect-sound sparkleSound" : "expect-sound addGoodsSound");
        a.run("wait 2500");
        EXPECT_EQ(lifeFrame(*g), 1) << "back at rest";
        EXPECT_EQ(g->y, y0);
        if (item.life == ItemLife::Creep || item.life == ItemLife::Roll) {
            EXPECT_NEAR(std::abs(g->x - x0), item.life == ItemLife::Creep ? 36 : 64, 0.01);
        } else {
            EXPECT_EQ(g->x, x0);
        }
        EXPECT_EQ(a.stored()["myGround1GoodsArr"][0]["thisX"], g->x);
        // Moved along the floor: a drag is no tap, and the place is saved.
        const rt::Rect b = g->stageBounds();
        a.run("pressat " + num(b.x + b.w / 2) + " " + num(b.y + b.h * 0.6) + "\nmove " + num(b.x + b.w / 2 - 100) + " " +
              num(b.y + b.h * 0.6 + 10) + "\nmove " + num(b.x + b.w / 2 - 150) + " " + num(b.y + b.h * 0.6 + 10) +
              "\nrelease\nticks 2");
        EXPECT_EQ(lifeFrame(*g), 1) << "a drag set off its life";
        const double x1 = g->x, y1 = g->y;
        EXPECT_LT(x1, x0 - 100);
        EXPECT_EQ(a.stored()["myGround1GoodsArr"][0]["thisX"], x1);
        EXPECT_EQ(a.stored()["myGround1GoodsArr"][0]["thisY"], y1);
        // Found where it was after switching tanks away and back, and after a restart.
        a.run("tap tool_mc/background_mc3\nwait 300");
        EXPECT_EQ(onlyGoods(a), nullptr);
        a.run("tap tool_mc/background_mc1\nwait 300");
        for (int run = 0; run < 2; ++run) {
            g = onlyGoods(a);
            ASSERT_TRUE(g) << run;
            EXPECT_EQ(g->currentFrame(), item.pic) << run;
            EXPECT_EQ(g->x, x1) << run;
            EXPECT_EQ(g->y, y1) << run;
            EXPECT_EQ(lifeFrame(*g), 1) << run;
            if (run == 0) a.start();
        }
        // Tapped again after the restart, it comes to life as before.
        a.run(tapOn(*g) + "\nticks 3");
        EXPECT_GT(lifeFrame(*g), 1);
        a.run("wait 2500");
        // Thrown away through the trash, with the same question.
        const rt::Rect c = g->stageBounds();
        a.run("pressat " + num(c.x + c.w / 2) + " " + num(c.y + c.h * 0.6) + "\nmove 900 690\nmove 934 690\nrelease\n"
              "expect classes.waterGame.WaterGameWindowMain currentLabel == deleBuyMc\n"
              "expect classes.waterGame.WaterGameWindowMain>mc currentFrame == " +
              std::to_string(item.pic) + "\ntap yes_btn\nwait 300");
        EXPECT_EQ(onlyGoods(a), nullptr);
        EXPECT_EQ(a.stored()["myGround1GoodsArr"][0], "none");
        EXPECT_EQ(a.counter("goodsNum_mc"), "0");
        ++i;
    }
    EXPECT_EQ(i, items::countOf(4));
}

// By the remote (REMOTE_EVERYWHERE on): Enter picks a treasure up and Enter
// sets it down; set down where it was taken, that is a tap and it comes to
// life; carried along by an arrow first, it is only moved.
TEST(WaterTreasure, ByTheRemoteEnterTwiceIsATapAndACarryIsAMove) {
    rt::Json r = waterRecord();
    r["myGround1GoodsArr"] = {goodsEntry(37, 0, 650, 720)};
    r["myGround1GoodsArr"][0]["kindsNum"] = 4;
    r["myGround1GoodsArr"][0]["goodsArrSet"] = 12;
    WaterWorld a(r, false);
    a.w->main->deploySettings().remoteEverywhere = true;
    a.run("tap game_btn\nticks 1\nexpect waterGame exists == true");
    GoodsMain* chest = onlyGoods(a);
    ASSERT_TRUE(chest);
    a.w->main->setFocus(chest);
    a.run("key enter\nkey enter\nticks 3\nexpect-sound addGoodsSound");
    EXPECT_GT(lifeFrame(*chest), 1);
    EXPECT_EQ(chest->x, 650);
    a.run("wait 2500\nkey enter\nkey right\nkey enter\nticks 3");
    EXPECT_EQ(lifeFrame(*chest), 1);
    EXPECT_GT(chest->x, 650);
    EXPECT_EQ(a.stored()["myGround1GoodsArr"][0]["thisX"], chest->x);
}

// Treasures stand on the floor with the decorations: they share a tank's
// ten places, and the eleventh thing is refused with the notice.
TEST(WaterTreasure, TreasuresAndDecorationsShareATanksTenPlaces) {
    rt::Json r = waterRecord();
    r["myGet4Arr"][13] = 2;
    for (size_t k = 0; k < 9; ++k) r["myGround1GoodsArr"].push_back(goodsEntry(15 + int(k), k, 100.0 + 90 * k, 720));
    WaterWorld a(r);
    a.run("tap tool_mc/kinds_btn4\ntap tool_mc/minu_mc2\ntap tool_mc/right_btn\ntap tool_mc/right_btn\n"
          "tap tool_mc/goods_mc2\nwait 6000\nexpect tool_mc/goodsNum_mc/num_txt text == 10\n"
          "tap tool_mc/goods_mc2\nexpect classes.waterGame.WaterGameWindowMain currentLabel == goodsMas");
    EXPECT_EQ(a.rec()["myGet4Arr"][13], 1);
    EXPECT_EQ(a.rec()["myGround1GoodsArr"].size(), 10u);
}

// A record from before treasures could be placed: owned counts of the
// fourth kind and goods lists of decorations only. It opens as it always
// did: the counts stand, the decorations lie where they were, nothing else.
TEST(WaterTreasure, AnOlderRecordWithTreasureCountsAndNonePlacedReadsAsBefore) {
    rt::Json r = waterRecord(40);
    r["myGet4Arr"] = {3, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 7};
    r["myGround1GoodsArr"] = {goodsEntry(15, 0, 300, 700), goodsEntry(20, 1, 600, 730)};
    r["myGround2GoodsArr"] = rt::Json::array();
    WaterWorld a(r);
    auto goods = a.inTank<GoodsMain>();
    ASSERT_EQ(goods.size(), 2u);
    for (auto* g : goods) EXPECT_TRUE(g->currentFrame() == 15 || g->currentFrame() == 20);
    a.run("tap tool_mc/kinds_btn4\ntap tool_mc/minu_mc2\nexpect tool_mc/goods_mc1/txt text == 3\n"
          "expect tool_mc/goods_mc3/txt text == 1\ntap tool_mc/right_btn\nexpect tool_mc/goods_mc3/txt text == 2\n"
          "tap tool_mc/right_btn\nexpect tool_mc/goods_mc1/txt text == 1\nexpect tool_mc/goods_mc2/txt text == 7\n"
          "expect tool_mc/goodsNum_mc/num_txt text == 2");
    // Nothing is written until the child does something: the record is as it was.
    rt::Json want = r;
    rt::Json got = a.stored();
    EXPECT_EQ(got["myGet4Arr"], want["myGet4Arr"]);
    EXPECT_EQ(got["myGround1GoodsArr"], want["myGround1GoodsArr"]);
    EXPECT_EQ(got["goldNum"], 40);
}

// Saved treasure entries read from damaged records: a place off the stage
// or not a number lies where a new one lands; a picture number that is not
// a treasure's, or not a whole number, shows nothing; every entry, shown or
// not, stays in the record as it was (a later build's included) until the
// child moves that very treasure.
TEST(WaterTreasure, DamagedAndUnknownEntriesAreReadSafelyAndKept) {
    struct Case {
        const char* what;
        rt::Json entry;
        int shows;         // the frame shown, 0 for none
        double x, y;       // where it lies
    };
    auto t = [](rt::Json e) {
        rt::Json base = {{"jumpNum", 38}, {"goodsMcArrSet", 0}, {"kindsNum", 4}, {"goodsArrSet", 13}, {"thisX", 400},
                         {"thisY", 720}};
        for (auto& [k, v] : e.items()) {
            if (v.is_null() && k != "jumpNum") base.erase(k);
            else base[k] = v;
        }
        return base;
    };
    const Case cases[] = {
        {"whole", t({}), 38, 400, 720},
        {"x far right", t({{"thisX", 1100}}), 38, 750, 720},
        {"x left of the stage", t({{"thisX", -50}}), 38, 750, 720},
        {"x huge", t({{"thisX", 1e9}}), 38, 750, 720},
        {"y below the stage", t({{"thisY", 5000}}), 38, 400, 700},
        {"places as text", t({{"thisX", "400"}, {"thisY", "720"}}), 38, 750, 700},
        {"no place", t({{"thisX", nullptr}, {"thisY", nullptr}}), 38, 750, 700},
        {"its kind written wrong", t({{"kindsNum", 3}, {"goodsArrSet", 99}}), 38, 400, 720},
        {"its slot negative", t({{"goodsMcArrSet", -4}}), 38, 400, 720},
        {"picture as text", t({{"jumpNum", "38"}}), 0, 0, 0},
        {"picture as a real", t({{"jumpNum", 38.5}}), 0, 0, 0},
        {"picture 24, never an item", t({{"jumpNum", 24}}), 0, 0, 0},
        {"a later build's item", t({{"jumpNum", 39}, {"kindsNum", 5}, {"sparkle", true}}), 0, 0, 0},
        {"picture missing", t({{"jumpNum", nullptr}}), 0, 0, 0},
        {"not an object", rt::Json::array({38, 400, 720}), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Json r = waterRecord();
        r["myGround1GoodsArr"] = {c.entry, goodsEntry(16, 1, 200, 710)};
        WaterWorld a(r);
        GoodsMain* treasure = nullptr;
        for (auto* g : a.inTank<GoodsMain>())
            if (g->currentFrame() != 16) treasure = g;
        if (c.shows == 0) {
            EXPECT_EQ(treasure, nullptr);
            a.run("expect tool_mc/goodsNum_mc/num_txt text == 1");
        } else {
            ASSERT_TRUE(treasure);
            EXPECT_EQ(treasure->currentFrame(), c.shows);
            EXPECT_EQ(treasure->x, c.x);
            EXPECT_EQ(treasure->y, c.y);
            a.run("expect tool_mc/goodsNum_mc/num_txt text == 2");
        }
        // A save by another way (a purchase) keeps both entries as they were.
        a.run("tap tool_mc/kinds_btn2\ntap tool_mc/goods_mc1\ntap right_mc\ntap buy_btn\nwait 300");
        const rt::Json saved = a.stored()["myGround1GoodsArr"];
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(saved[0], c.entry);
    }
}

} // namespace
