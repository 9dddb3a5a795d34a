// Drawing ahead in a window, on the real shell and games with the shipped
// assets: what the aquarium says its tanks show, a tank switch that finds
// its pictures drawn, and a whole run whose game is the same whether the
// window draws ahead or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "WaterWorld.hpp"
#include "app/Screens.hpp"
#include "classes/Classes.hpp"

using classes::ShownSoon;
using world::fishEntry;
using world::goodsEntry;
using world::WaterWorld;
using world::waterRecord;

namespace {

bool has(const std::vector<ShownSoon>& v, const ShownSoon& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The window's drawing ahead, once a frame, into a renderer of its own.
struct Ahead : rt::Owner {
    const classes::Main& shell;
    rt::Renderer r;
    app::DrawAhead ahead;
    Ahead(classes::Main& s, const rt::Library& lib, int w = 1024, int h = 768) : shell(s), r(w, h), ahead(r, lib) {
        app::useWindowCacheBudget(r);
        r.setLiveZoom(true);
        s.on(rt::ev::ENTER_FRAME, this, &Ahead::onFrame);
    }
    void onFrame(rt::Event*) { step(); }
    void step() {
        ahead.update(shell);
        // As long as it takes: the queue is emptied even on a slow machine.
        r.prepareUntil(std::chrono::steady_clock::now() + std::chrono::hours(1));
    }
};

TEST(WaterDrawAhead, TheTanksATapSwitchesToAreNamedWithWhatTheRecordPutsInThem) {
    rt::Json rec = waterRecord();
    rec["myGround1FishArr"] = {fishEntry(2, 0)};
    rec["myGround2FishArr"] = {fishEntry(3, 0), fishEntry(3, 1), fishEntry(5, 2, true)};
    rec["myGround3GoodsArr"] = {goodsEntry(17, 0), rt::Json("not an entry"), goodsEntry(99, 1)};
    WaterWorld a(rec);
    const auto soon = a.driver()->shownSoon();
    EXPECT_TRUE(has(soon, {"waterGame2"}));
    EXPECT_TRUE(has(soon, {"waterGame3"}));
    EXPECT_TRUE(has(soon, {"waterGame4"}));
    EXPECT_FALSE(has(soon, {"waterGame1"})) << "the tank on show";
    EXPECT_TRUE(has(soon, {"classes.waterGame.FishMain", 3, true})) << "a fish swims either way";
    EXPECT_TRUE(has(soon, {"classes.waterGame.FishMain", 5, true})) << "a dead fish is shown too";
    EXPECT_FALSE(has(soon, {"classes.waterGame.FishMain", 2, true})) << "tank 1's fish";
    EXPECT_TRUE(has(soon, {"classes.waterGame.GoodsMain", 17}));
    EXPECT_FALSE(has(soon, {"classes.waterGame.GoodsMain", 99})) << "not a decoration";
    EXPECT_EQ(std::count(soon.begin(), soon.end(), ShownSoon{"classes.waterGame.FishMain", 3, true}), 1);
    // After a switch to tank 2, tank 1 is one to come back to and tank 2 is not.
    a.run("tap tool_mc/background_mc2\nticks 1");
    const auto after = a.driver()->shownSoon();
    EXPECT_TRUE(has(after, {"waterGame1"}));
    EXPECT_TRUE(has(after, {"classes.waterGame.FishMain", 2, true}));
    EXPECT_FALSE(has(after, {"waterGame2"}));
}

TEST(WaterDrawAhead, ATankSwitchFindsItsBackdropAndFishDrawnAndLooksTheSame) {
    rt::Json rec = waterRecord();
    rec["myGround2FishArr"] = {fishEntry(3, 0), fishEntry(4, 1)};
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        WaterWorld a(rec);
        Ahead ahead(*a.w->main, a.w->rt.library(), w, h);
        rt::Renderer plain(w, h);
        ahead.r.render(a.w->rt.stage());
        plain.render(a.w->rt.stage());
        ahead.step(); // the aquarium on show: the other tanks drawn in its idle time
        a.run("tap tool_mc/background_mc2\nticks 1");
        ahead.r.render(a.w->rt.stage());
        plain.render(a.w->rt.stage());
        // The plain renderer draws the backdrop and both fish (each either
        // way it faces) from their sources; drawn ahead, only texts are left.
        EXPECT_GE(plain.stats().rasterized, ahead.r.stats().rasterized + 3);
        rt::Renderer fresh(w, h);
        fresh.render(a.w->rt.stage());
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) ASSERT_EQ(ahead.r.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
    }
}

// The draw-ahead asks the shell and the games what comes next on every
// frame; nothing it asks may change the game (a random number drawn, a
// record touched): the same run with and without it ends the same.
TEST(WaterDrawAhead, AWholeRunIsTheSameWhetherTheWindowDrawsAheadOrNot) {
    const std::string tour = "tap start_btn3\nwait 4500\ntap colorMc/btn1\ntap colorMc/btn5\ntap colorMc/click_btn\n"
                             "wait 4500\ntap shapeMc/btn2\ntap shapeMc/btn4\ntap shapeMc/click_btn\nwait 6000\n"
                             "expect ballGame exists == true\ntap getBack_btn\nwait 2000\ntap game_btn\nwait 2000\n"
                             "tap tool_mc/background_mc3\nwait 3000\nexpect waterGame exists == true\n"
                             "tap getBack_btn\nwait 1000";
    rt::Json rec = waterRecord();
    rec["myGround3FishArr"] = {fishEntry(3, 0)};
    rt::Json ends[2];
    double nextRandom[2];
    for (int drawing = 0; drawing < 2; ++drawing) {
        WaterWorld a(rec, false);
        classes::ballGame::registerGame(*a.w->games);
        std::unique_ptr<Ahead> ahead;
        if (drawing) ahead = std::make_unique<Ahead>(*a.w->main, a.w->rt.library());
        ASSERT_TRUE(a.run(tour)) << a.w->err.str();
        ends[drawing] = a.rec();
        nextRandom[drawing] = a.w->rt.random();
        if (drawing) {
            ahead->r.render(a.w->rt.stage());
            EXPECT_GT(ahead->r.stats().cacheEntries, ahead->r.stats().items) << "it drew ahead";
        }
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(nextRandom[0], nextRandom[1]);
}

} // namespace
