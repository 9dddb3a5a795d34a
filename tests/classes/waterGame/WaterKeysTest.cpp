// The aquarium by the remote with REMOTE_EVERYWHERE on: each key pressed
// through the shell's own dispatch (the script's `key`), on the real
// aquarium and the shipped assets. A failure lists the rows as they read.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "WaterWorld.hpp"
#include "classes/waterGame/BossMain.hpp"

using world::fishEntry;
using world::goodsEntry;
using world::waterRecord;

namespace {

using namespace classes::waterGame;

// Three decorations at fixed places: one under the open panel, two beyond it.
rt::Json floorRecord(long long gold = 100) {
    rt::Json r = waterRecord(gold);
    r["myGround1GoodsArr"] = {goodsEntry(15, 0, 300, 720), goodsEntry(16, 1, 650, 720), goodsEntry(17, 2, 850, 700)};
    return r;
}

struct Keys : world::WaterWorld {
    explicit Keys(const rt::Json& rec, bool everywhere = true) : WaterWorld(rec, false) {
        w->main->deploySettings().remoteEverywhere = everywhere;
        run("tap game_btn\nticks 1\nexpect waterGame exists == true");
    }
    // A control by name: a path under the screen, "win/NAME" in the open
    // window, or "deco1".."deco3", "fish", "boss", "coin" in the tank.
    rt::DisplayObject* at(const std::string& name) {
        if (name.rfind("win/", 0) == 0) return window() ? classes::childPath(window(), name.substr(4)) : nullptr;
        if (name.rfind("deco", 0) == 0) { // by its entry: the floor's depth sort reorders the clips
            for (auto* g : inTank<GoodsMain>())
                if (g->allArrSetNum == name.back() - '1') return g;
            return nullptr;
        }
        if (name == "fish") return inTank<FishMain>().empty() ? nullptr : inTank<FishMain>()[0];
        if (name == "boss") return inTank<BossMain>().empty() ? nullptr : inTank<BossMain>()[0];
        if (name == "coin") { // it lies over the panel, on the screen itself
            for (auto& c : screen().children())
                if (auto* coin = dynamic_cast<GoldMain*>(c.get())) return coin;
            return nullptr;
        }
        return classes::childPath(&screen(), name);
    }
    rt::DisplayObject* focus() { return w->main->focus(); }
    void focusOn(const std::string& name) {
        ASSERT_NE(at(name), nullptr) << name;
        w->main->setFocus(at(name));
    }
    void press(const std::string& key) { run("key " + key); }
    std::string rows() { return classes::describe(driver()->keyRows()); }
    bool marked(rt::DisplayObject* c) { return c && !c->filters().empty(); }
};

// From a control, a key: where the focus is then ("" : it stays).
struct Move {
    const char* from;
    const char* key;
    const char* to;
};

// What the focus is on, by the names at() takes.
std::string nameOf(Keys& k, rt::DisplayObject* o) {
    if (!o) return "nothing";
    for (const char* n : {"deco1", "deco2", "deco3", "fish", "boss", "coin"})
        if (k.at(n) == o) return n;
    return o->name.empty() ? o->assetName : o->name;
}

void walk(Keys& k, const std::vector<Move>& table, const std::string& state) {
    bool listed = false; // the rows once, at the first failure
    for (const Move& m : table) {
        k.focusOn(m.from);
        k.press(m.key);
        const std::string to = *m.to ? m.to : m.from;
        const bool ok = k.focus() == k.at(to);
        EXPECT_TRUE(ok) << state << ": " << m.from << " " << m.key << " should reach " << to << ", reached "
                        << nameOf(k, k.focus()) << (listed ? "" : "\nthe rows:\n" + k.rows());
        listed |= !ok;
        EXPECT_TRUE(k.marked(k.focus())) << state << ": the marker is where the focus is, after " << m.from << " "
                                         << m.key;
    }
}

TEST(WaterKeys, ThePanelOutOnTheFishTabWalksItsRowsAsTheyStand) {
    Keys k(floorRecord());
    walk(k,
         {
             // The top bar, and down into the panel.
             {"getBack_btn", "right", "sound_mc"},
             {"sound_mc", "right", "minu_btn"},
             {"minu_btn", "left", "sound_mc"},
             {"getBack_btn", "left", ""},
             {"getBack_btn", "down", "tool_mc/background_mc1"},
             {"sound_mc", "down", "tool_mc/background_mc2"},
             {"minu_btn", "down", "deco3"},
             // Thumbnails over tabs over the two modes.
             {"tool_mc/background_mc1", "left", ""},
             {"tool_mc/background_mc1", "up", "getBack_btn"},
             {"tool_mc/background_mc3", "up", "sound_mc"},
             {"tool_mc/background_mc4", "right", "tool_mc/click_mc"},
             {"tool_mc/background_mc2", "down", "tool_mc/kinds_btn2"},
             {"tool_mc/kinds_btn2", "up", "tool_mc/background_mc2"},
             {"tool_mc/kinds_btn2", "down", "tool_mc/minu_mc1"},
             {"tool_mc/kinds_btn3", "down", "tool_mc/minu_mc2"},
             {"tool_mc/kinds_btn4", "right", "tool_mc/click_mc"},
             {"tool_mc/minu_mc1", "right", "tool_mc/minu_mc2"},
             {"tool_mc/minu_mc2", "up", "tool_mc/kinds_btn3"},
             {"tool_mc/minu_mc2", "right", "tool_mc/click_mc"},
             {"tool_mc/minu_mc1", "down", "tool_mc/goods_mc1"},
             {"tool_mc/minu_mc2", "down", "tool_mc/goods_mc3"},
             // Six slots; the first page shows no left arrow.
             {"tool_mc/goods_mc1", "left", ""},
             {"tool_mc/goods_mc1", "right", "tool_mc/goods_mc2"},
             {"tool_mc/goods_mc3", "right", "tool_mc/click_mc"},
             {"tool_mc/goods_mc2", "up", "tool_mc/minu_mc1"},
             {"tool_mc/goods_mc3", "up", "tool_mc/minu_mc2"},
             {"tool_mc/goods_mc1", "down", "tool_mc/goods_mc4"},
             {"tool_mc/goods_mc5", "up", "tool_mc/goods_mc2"},
             {"tool_mc/goods_mc4", "down", "tool_mc/right_btn"},
             {"tool_mc/goods_mc6", "down", "tool_mc/right_btn"},
             {"tool_mc/goods_mc6", "right", "tool_mc/click_mc"},
             {"tool_mc/right_btn", "up", "tool_mc/goods_mc6"},
             {"tool_mc/right_btn", "left", ""},
             {"tool_mc/right_btn", "right", "tool_mc/click_mc"},
             // The handle, and the tank beyond it: what the panel hides is skipped.
             {"tool_mc/click_mc", "left", "tool_mc/goods_mc3"},
             {"tool_mc/click_mc", "up", "tool_mc/minu_mc2"},
             {"tool_mc/click_mc", "right", "deco2"},
             {"deco2", "right", "deco3"},
             {"deco3", "right", ""},
             {"deco3", "left", "deco2"},
             {"deco2", "left", "tool_mc/click_mc"},
             {"deco2", "down", ""},
             {"deco2", "up", "minu_btn"},
         },
         "panel out, fish tab, page 1");
}

// Every item in the tank can be reached by the arrows from the handle,
// however the items lie: close on the floor, in a column, scattered.
TEST(WaterKeys, EveryItemInTheTankIsOnTheArrowsWay) {
    struct Layout {
        const char* what;
        std::vector<std::pair<double, double>> places;
    };
    std::vector<Layout> layouts = {
        // Between two others, lower: passed over by the nearest-first rule.
        {"one low between two close", {{500, 700}, {550, 747}, {560, 700}}},
        {"three in a column", {{750, 690}, {750, 720}, {750, 745}}},
        {"two on one spot", {{640, 700}, {640, 700}, {900, 730}}},
    };
    std::mt19937 draw(20270102);
    for (int n = 0; n < 12; ++n) {
        Layout l{"scattered", {}};
        std::uniform_real_distribution<double> x(140, 1000), y(680, 748);
        for (int i = 0; i < 3 + n % 6; ++i) l.places.push_back({x(draw), y(draw)});
        layouts.push_back(l);
    }
    for (const Layout& l : layouts) {
        rt::Json r = waterRecord();
        r["myGround1GoodsArr"] = rt::Json::array();
        // One picture for all, so that where they are set is where they stand.
        for (size_t i = 0; i < l.places.size(); ++i)
            r["myGround1GoodsArr"].push_back(goodsEntry(17, i, l.places[i].first, l.places[i].second));
        Keys k(r);
        k.focusOn("tool_mc/click_mc");
        k.press("enter");
        k.run("wait 1200");
        std::set<rt::DisplayObject*> seen{k.at("tool_mc/click_mc")};
        std::vector<rt::DisplayObject*> todo{k.at("tool_mc/click_mc")};
        while (!todo.empty()) {
            rt::DisplayObject* at = todo.back();
            todo.pop_back();
            if (!k.driver()->keys.inTank(at) && at != k.at("tool_mc/click_mc")) continue; // the walk stays in the tank
            for (const char* key : {"left", "right", "up", "down"}) {
                k.w->main->setFocus(at);
                k.press(key);
                if (seen.insert(k.focus()).second) todo.push_back(k.focus());
            }
        }
        for (auto* item : k.driver()->keys.tankItems())
            EXPECT_TRUE(seen.count(item)) << l.what << ": an item at " << item->x << ", " << item->y
                                          << " is never reached\nthe rows:\n" << k.rows();
    }
}

TEST(WaterKeys, AShortPageAndThePanelShutLeadPastWhatIsHidden) {
    Keys k(floorRecord());
    // The food tab: one slot and no page arrows.
    k.focusOn("tool_mc/kinds_btn2");
    k.press("enter");
    ASSERT_FALSE(k.at("tool_mc/goods_mc2")->visible);
    walk(k,
         {
             {"tool_mc/goods_mc1", "right", "tool_mc/click_mc"},
             {"tool_mc/goods_mc1", "down", ""},
             {"tool_mc/minu_mc2", "down", "tool_mc/goods_mc1"},
         },
         "food tab");
    // The last page of the fish: the right arrow goes, so the focus moves to the left one.
    k.focusOn("tool_mc/kinds_btn1");
    k.press("enter");
    k.focusOn("tool_mc/right_btn");
    k.press("enter");
    EXPECT_EQ(k.focus(), k.at("tool_mc/right_btn")) << "page 2 of 3 keeps both arrows";
    k.press("enter");
    EXPECT_FALSE(k.at("tool_mc/right_btn")->visible);
    EXPECT_EQ(k.focus(), k.at("tool_mc/left_btn")) << k.rows();
    walk(k, {{"tool_mc/goods_mc1", "right", "tool_mc/click_mc"}, {"tool_mc/goods_mc1", "down", "tool_mc/left_btn"},
             {"tool_mc/left_btn", "up", "tool_mc/goods_mc1"}, {"tool_mc/left_btn", "right", "tool_mc/click_mc"}},
         "fish tab, page 3: one fish");
    // Shut: every panel control sends the focus to the handle, the handle up
    // to the top bar, and the decoration it hid can be reached.
    k.focusOn("tool_mc/click_mc");
    k.press("enter");
    k.run("wait 1200");
    walk(k,
         {
             {"tool_mc/goods_mc1", "right", "tool_mc/click_mc"},
             {"tool_mc/kinds_btn3", "enter", "tool_mc/click_mc"},
             {"tool_mc/click_mc", "up", "getBack_btn"},
             {"tool_mc/click_mc", "left", ""},
             {"getBack_btn", "down", "tool_mc/click_mc"},
             {"tool_mc/click_mc", "right", "deco1"},
             {"deco1", "left", "tool_mc/click_mc"},
             {"deco1", "up", "sound_mc"},
         },
         "panel shut");
    EXPECT_EQ(k.driver()->panel.kind(), 1) << "Enter on a hidden tab only brought the focus back";
}

TEST(WaterKeys, ASlotATapHidFromUnderTheFocusIsNeverActedOn) {
    Keys k(floorRecord(500));
    // The decorations' second page by touch: three slots left, the focus on
    // a hidden one that still names an item of the first page.
    k.run("tap tool_mc/kinds_btn3");
    k.focusOn("tool_mc/goods_mc5");
    k.run("tap tool_mc/right_btn");
    ASSERT_FALSE(k.at("tool_mc/goods_mc5")->visible);
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr) << "no purchase window for an item the page no longer shows";
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
    k.focusOn("tool_mc/goods_mc5");
    k.press("left");
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
}

TEST(WaterKeys, EnterOnThePanelsControlsDoesWhatATapDoes) {
    rt::Json r = floorRecord();
    r["myGround2FishArr"] = {fishEntry(3, 0)};
    Keys k(r);
    k.focusOn("tool_mc/kinds_btn3");
    k.press("enter");
    EXPECT_EQ(k.driver()->panel.kind(), 3);
    EXPECT_EQ(k.focus(), k.at("tool_mc/kinds_btn3"));
    k.focusOn("tool_mc/minu_mc2");
    k.press("enter");
    EXPECT_EQ(k.driver()->panel.toolMc->field("massageStr"), "get");
    k.focusOn("tool_mc/background_mc2");
    k.press("enter");
    EXPECT_EQ(k.driver()->tank.groundNum(), 2);
    EXPECT_EQ(k.inTank<FishMain>().size(), 1u);
    EXPECT_EQ(k.focus(), k.at("tool_mc/background_mc2"));
    k.focusOn("sound_mc");
    k.press("enter");
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(k.at("sound_mc"))->currentFrame(), 2);
    k.focusOn("tool_mc/click_mc");
    k.press("enter");
    k.run("wait 1200");
    EXPECT_LT(k.tool().x, -400);
    EXPECT_TRUE(k.marked(k.at("tool_mc/click_mc"))) << "the handle keeps its marker as it slides";
    k.press("enter");
    k.run("wait 1200");
    EXPECT_GT(k.tool().x, 0);
    // Back leaves for the home menu, where the shell places the focus.
    k.focusOn("getBack_btn");
    k.press("enter");
    EXPECT_EQ(k.w->main->driver(), nullptr);
    k.run("expect start_btn1 filters == glow 0x00FF00 1 16 16 8 8");
}

TEST(WaterKeys, ThePurchaseWindowCountsBuysAndGivesTheFocusBack) {
    Keys k(floorRecord(13));
    k.focusOn("tool_mc/goods_mc1"); // goldfish, 5 gold
    k.press("enter");
    ASSERT_NE(k.window(), nullptr);
    EXPECT_EQ(k.window()->currentLabel(), "sell");
    EXPECT_EQ(k.focus(), k.at("win/right_mc"));
    walk(k,
         {
             {"win/right_mc", "left", "win/left_mc"},
             {"win/right_mc", "up", "win/back_btn"},
             {"win/left_mc", "down", "win/buy_btn"},
             {"win/buy_btn", "up", "win/right_mc"},
             {"win/back_btn", "right", "win/left_mc"},
             // The panel beneath takes no key: a focus left there comes in.
             {"tool_mc/goods_mc2", "right", "win/right_mc"},
             {"deco2", "enter", "win/right_mc"},
         },
         "purchase window");
    EXPECT_EQ(k.window()->openNum, 0u) << "moving the focus steps nothing";
    // One step a press, and no hold left running.
    k.focusOn("win/right_mc");
    k.press("enter");
    k.press("enter");
    k.press("enter");
    EXPECT_EQ(k.windowText("num_txt"), "3");
    EXPECT_EQ(k.windowText("all_txt"), "15");
    EXPECT_EQ(k.window()->timer, nullptr);
    k.run("wait 3000");
    EXPECT_EQ(k.windowText("num_txt"), "3");
    // 15 of 13 gold: the notice takes the keys until its own back.
    k.focusOn("win/buy_btn");
    k.press("enter");
    EXPECT_TRUE(k.at("win/lissGold_mc")->visible);
    EXPECT_EQ(k.focus(), k.at("win/lissGold_mc/back_btn"));
    k.press("right");
    EXPECT_EQ(k.focus(), k.at("win/lissGold_mc/back_btn"));
    k.focusOn("win/buy_btn");
    k.press("enter");
    EXPECT_EQ(k.focus(), k.at("win/lissGold_mc/back_btn")) << "a key behind the notice only comes back to it";
    k.press("enter");
    EXPECT_FALSE(k.at("win/lissGold_mc")->visible);
    EXPECT_EQ(k.focus(), k.at("win/left_mc"));
    k.press("enter");
    EXPECT_EQ(k.windowText("num_txt"), "2");
    k.press("down");
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.rec()["goldNum"], 3);
    EXPECT_EQ(k.stored()["myGet1Arr"][0], 2);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1")) << "back on the slot that opened the window";
    // Back closes without buying.
    k.press("enter");
    k.press("enter");
    k.focusOn("win/back_btn");
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.rec()["goldNum"], 3);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
}

TEST(WaterKeys, OwnedItemsArePlacedAndFedByEnterAndTheWindowsThatSayWhyNotCloseByIt) {
    rt::Json r = floorRecord();
    r["myGet1Arr"][1] = 2; // two clownfish
    r["myGet2Arr"][0] = 1;
    Keys k(r);
    k.focusOn("tool_mc/minu_mc2");
    k.press("enter");
    // None owned: the window says so, and Enter closes it.
    k.focusOn("tool_mc/goods_mc1");
    k.press("enter");
    ASSERT_NE(k.window(), nullptr);
    EXPECT_EQ(k.window()->currentLabel(), "needBuy");
    EXPECT_EQ(k.focus(), k.at("win/click_btn"));
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
    // A clownfish goes into the tank; the focus stays for the other.
    k.focusOn("tool_mc/goods_mc2");
    k.press("enter");
    EXPECT_EQ(k.rec()["myGet1Arr"][1], 1);
    EXPECT_EQ(k.rec()["myGround1FishArr"].size(), 1u);
    EXPECT_EQ(k.inTank<FishMain>().size(), 1u);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc2"));
    k.press("enter");
    EXPECT_EQ(k.stored()["myGround1FishArr"].size(), 2u);
    // One unit of food for two: "noFood", closed by Enter.
    k.focusOn("tool_mc/kinds_btn2");
    k.press("enter");
    k.focusOn("tool_mc/goods_mc1");
    k.press("enter");
    ASSERT_NE(k.window(), nullptr);
    EXPECT_EQ(k.window()->currentLabel(), "noFood");
    k.press("enter");
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
    // With food, Enter feeds.
    k.rec()["myGet2Arr"][0] = 3;
    k.press("enter");
    EXPECT_EQ(k.stored()["myGet2Arr"][0], 1);
    EXPECT_NE(k.rec()["fishEatTimeArr"][0], 0);
}

TEST(WaterKeys, ACarriedFishMovesWithTheArrowsAndIsSetDownByEnter) {
    rt::Json r = floorRecord();
    r["myGround1FishArr"] = {fishEntry(4, 0)};
    Keys k(r);
    k.run("ticks 2");
    auto* fish = k.inTank<FishMain>()[0];
    fish->x = 600;
    fish->y = 300;
    k.focusOn("fish");
    k.press("enter");
    EXPECT_TRUE(fish->keyCarried());
    EXPECT_EQ(k.driver()->keys.carried(), fish);
    k.press("right");
    k.press("right");
    k.press("down");
    EXPECT_DOUBLE_EQ(fish->x, 600 + 2 * AquariumKeys::STEP);
    EXPECT_DOUBLE_EQ(fish->y, 300 + AquariumKeys::STEP);
    EXPECT_EQ(k.focus(), fish) << "the focus goes with what it carries";
    k.run("ticks 30");
    EXPECT_DOUBLE_EQ(fish->x, 680) << "held, it does not swim";
    // Carried to the stage's edge it stops there.
    for (int i = 0; i < 20; ++i) k.press("right");
    EXPECT_LE(fish->stageBounds().right(), rt::Stage::WIDTH + 0.5);
    fish->x = 680;
    k.press("enter");
    EXPECT_FALSE(fish->keyCarried());
    EXPECT_FALSE(fish->catchBool);
    k.run("ticks 30");
    EXPECT_NE(fish->x, 680) << "set down, it swims again";
    EXPECT_EQ(k.focus(), fish);
    EXPECT_TRUE(k.marked(fish)) << "the marker swims with it";
    // Arrows now move the focus, not the fish.
    const double x = fish->x;
    k.press("right");
    EXPECT_NE(k.focus(), fish);
    EXPECT_NEAR(fish->x, x, 3);
}

TEST(WaterKeys, ACarriedItemStopsAtTheOpenPanelAndGoesPastItOnceShut) {
    Keys k(floorRecord());
    auto* deco = k.at("deco2");
    auto* handle = k.at("tool_mc/click_mc");
    k.focusOn("deco2");
    k.press("enter");
    for (int i = 0; i < 8; ++i) k.press("left");
    const rt::Rect b = deco->stageBounds();
    EXPECT_NEAR(b.x + b.w / 2, handle->stageBounds().right(), 0.5) << "it stops at the panel's edge, in sight";
    EXPECT_TRUE(k.marked(deco));
    // Set down there it is still in the arrows' way.
    k.press("enter");
    k.press("right");
    k.press("left");
    EXPECT_EQ(k.focus(), deco);
    // With the panel shut it goes on to the stage's side.
    k.focusOn("tool_mc/click_mc");
    k.press("enter");
    k.run("wait 1200");
    k.focusOn("deco2");
    k.press("enter");
    for (int i = 0; i < 20; ++i) k.press("left");
    EXPECT_NEAR(deco->stageBounds().x, 0, 0.5);
}

TEST(WaterKeys, TheBossCatchingACarriedFishEndsTheCarry) {
    rt::Json r = floorRecord();
    r["myGround1FishArr"] = {fishEntry(4, 0)};
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}};
    Keys k(r);
    auto* fish = k.inTank<FishMain>()[0];
    auto* boss = k.inTank<BossMain>()[0];
    k.focusOn("fish");
    k.press("enter");
    ASSERT_TRUE(fish->keyCarried());
    fish->x = boss->x;
    fish->y = boss->y;
    k.run("ticks 2");
    ASSERT_EQ(boss->getFish(), fish);
    ASSERT_TRUE(boss->catchBool);
    EXPECT_FALSE(fish->keyCarried());
    EXPECT_EQ(k.driver()->keys.carried(), nullptr);
    const double x = fish->x;
    k.press("enter");
    k.press("left");
    EXPECT_DOUBLE_EQ(fish->x, x) << "a held fish cannot be taken from the boss by keys";
}

TEST(WaterKeys, OnTheTrashZoneTheDeleteWindowStartsOnNoAndYesThrowsTheItemAway) {
    rt::Json r = floorRecord();
    r["myGround1FishArr"] = {fishEntry(4, 0, true, 700)}; // a dead fish on the floor
    Keys k(r);
    k.run("ticks 2");
    auto* fish = k.inTank<FishMain>()[0];
    k.focusOn("fish");
    k.press("enter");
    ASSERT_TRUE(fish->keyCarried());
    // Up from the floor, and set down there: it sinks back, its place saved.
    for (int i = 0; i < 5; ++i) k.press("up");
    k.press("left");
    k.press("enter");
    EXPECT_DOUBLE_EQ(k.stored()["myGround1FishArr"][0]["deadX"].get<double>(), 660);
    k.run("wait 2000");
    EXPECT_NEAR(fish->y, fish->floorY(), 5);
    // Onto the trash zone.
    k.press("enter");
    auto* trash = k.at("dele_mc");
    fish->x = trash->x;
    fish->y = trash->y - 20;
    k.press("enter");
    ASSERT_NE(k.window(), nullptr);
    EXPECT_EQ(k.window()->currentLabel(), "deleBuyMc");
    EXPECT_EQ(k.focus(), k.at("win/no_btn"));
    walk(k, {{"win/no_btn", "left", "win/yes_btn"}, {"win/yes_btn", "right", "win/no_btn"},
             {"win/yes_btn", "up", ""}},
         "delete window");
    // No: back in the water, the focus on it; again, and Yes.
    k.focusOn("win/no_btn");
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.focus(), fish);
    EXPECT_FALSE(fish->deleBool);
    k.press("enter");
    k.press("enter");
    ASSERT_NE(k.window(), nullptr) << "still on the trash zone";
    k.press("left");
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_TRUE(k.inTank<FishMain>().empty());
    EXPECT_EQ(k.stored()["myGround1FishArr"][0], "none");
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1")) << "the item gone, the focus starts again on the panel";
}

TEST(WaterKeys, ADecorationLetGoHighFallsToTheFloorAndReportsItsPlace) {
    Keys k(floorRecord());
    auto* deco = dynamic_cast<GoodsMain*>(k.at("deco3"));
    k.focusOn("deco3");
    k.press("enter");
    for (int i = 0; i < 4; ++i) k.press("up");
    k.press("left");
    EXPECT_DOUBLE_EQ(deco->y, 700 - 4 * AquariumKeys::STEP);
    k.press("enter");
    k.run("wait 2000");
    EXPECT_GE(deco->y, 680);
    EXPECT_LT(deco->y, 748);
    EXPECT_DOUBLE_EQ(k.stored()["myGround1GoodsArr"][2]["thisX"].get<double>(), 810);
    EXPECT_DOUBLE_EQ(k.stored()["myGround1GoodsArr"][2]["thisY"].get<double>(), deco->y);
}

TEST(WaterKeys, EnterTapsTheBossAndItsCoinTakesTheFocus) {
    rt::Json r = floorRecord(40);
    r["myGround1FishArr"] = {fishEntry(4, 0)};
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}};
    Keys k(r);
    auto* boss = k.inTank<BossMain>()[0];
    k.focusOn("boss");
    for (int t = 1; t <= 50; ++t) {
        k.press("enter");
        EXPECT_EQ(boss->lifeNum, 50 - t) << "tap " << t;
        k.run(t % 5 == 0 ? "wait 1500" : "ticks 1");
        if (t < 50) {
            EXPECT_EQ(k.focus(), boss) << "the marker goes with the boss after tap " << t;
        }
    }
    k.run("wait 2500");
    ASSERT_TRUE(k.inTank<BossMain>().empty());
    ASSERT_NE(k.at("coin"), nullptr);
    EXPECT_EQ(k.focus(), k.at("coin"));
    k.press("enter");
    EXPECT_EQ(k.rec()["goldNum"], 45);
    EXPECT_EQ(k.at("coin"), nullptr);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
}

TEST(WaterKeys, AWaitingBossIsSkippedAndAFocusLostWithItsItemComesBackFirst) {
    rt::Json r = floorRecord();
    r["myGround1FishArr"] = {fishEntry(4, 0)};
    r["getBoss"] = 1; // due: it waits 250 ticks first
    Keys k(r);
    auto* boss = k.inTank<BossMain>()[0];
    ASSERT_EQ(boss->currentFrame(), 1);
    for (auto* o : k.driver()->keys.tankItems()) EXPECT_NE(o, boss);
    // A focus on a decoration taken away by a tank switch: the next key
    // only puts the focus on the panel's first slot.
    k.focusOn("deco2");
    rt::Event e;
    e.currentTarget = k.at("tool_mc/background_mc2");
    k.driver()->panel.onBackGroundClickEvent(&e);
    k.press("right");
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
    EXPECT_EQ(k.driver()->tank.groundNum(), 2);
}

TEST(WaterKeys, AWindowOpenedByATapTakesTheFirstKey) {
    Keys k(floorRecord());
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1")) << "the focus is placed as the aquarium opens";
    k.run("tap tool_mc/goods_mc2");
    ASSERT_NE(k.window(), nullptr);
    k.press("down");
    EXPECT_EQ(k.focus(), k.at("win/right_mc"));
    EXPECT_EQ(k.window()->openNum, 0u);
    k.press("up");
    k.press("enter");
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1")) << "back where the focus was before the window";
}

TEST(WaterKeys, WithTheSettingOffTheAquariumTakesNoKeys) {
    rt::Json r = floorRecord();
    r["myGround1FishArr"] = {fishEntry(4, 0)};
    Keys k(r, false);
    EXPECT_TRUE(k.driver()->keyRows().empty());
    EXPECT_EQ(k.driver()->firstControl(), nullptr);
    EXPECT_FALSE(k.marked(k.at("tool_mc/goods_mc1")));
    k.w->main->setFocus(k.at("tool_mc/goods_mc1"));
    for (const char* key : {"right", "down", "enter"}) k.press(key);
    EXPECT_EQ(k.focus(), k.at("tool_mc/goods_mc1"));
    EXPECT_EQ(k.window(), nullptr);
    k.w->main->setFocus(k.at("fish"));
    k.press("enter");
    EXPECT_FALSE(k.inTank<FishMain>()[0]->keyCarried());
}

} // namespace
