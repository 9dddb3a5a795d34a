// The item table as the child meets it: the shop's tabs, pages, pictures and
// prices, and which saved entries a tank shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "WaterWorld.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/AquariumRecord.hpp"

namespace {

using namespace world;
using classes::waterGame::AquariumRecord;
using classes::waterGame::kItems;

// Every tab, page by page: each slot shows its item's picture, name and
// price in the table's order, the rest of the last page is hidden, and the
// right arrow goes at the last page.
TEST(WaterItems, EveryTabShowsItsItemsInOrderWithTheirPricesPageByPage) {
    WaterWorld a(waterRecord());
    const int pages[] = {3, 1, 2, 3}; // the tabs' page counts as the child sees them
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        std::vector<const classes::waterGame::Item*> rows;
        for (const auto& item : kItems)
            if (item.tab == tab) rows.push_back(&item);
        a.run("tap tool_mc/kinds_btn" + std::to_string(tab));
        for (int page = 1; page <= pages[tab - 1]; ++page) {
            for (int s = 1; s <= 6; ++s) {
                const size_t i = size_t(s - 1 + 6 * (page - 1));
                SCOPED_TRACE("page " + std::to_string(page) + " slot " + std::to_string(s));
                ASSERT_EQ(a.slot(s).visible, i < rows.size());
                if (i >= rows.size()) continue;
                EXPECT_EQ(a.slot(s).childAs<rt::MovieClip>("mc")->currentFrame(), rows[i]->pic);
                EXPECT_EQ(a.slot(s).childAs<rt::MovieClip>("name_mc")->currentFrame(), rows[i]->pic);
                EXPECT_EQ(a.slotText(s), std::to_string(rows[i]->price));
            }
            const bool last = page == pages[tab - 1];
            EXPECT_EQ(a.tool().childByName("right_btn")->visible, !last);
            if (!last) a.run("tap tool_mc/right_btn");
        }
        EXPECT_GT(rows.size(), 6 * size_t(pages[tab - 1] - 1)) << "no empty last page";
    }
    // A few prices as the shop has always had them.
    a.run("tap tool_mc/kinds_btn3\nexpect tool_mc/goods_mc5/txt text == 50\n"
          "tap tool_mc/kinds_btn2\nexpect tool_mc/goods_mc1/txt text == 2");
}

// A tank shows an entry as a fish, or on the floor as a decoration or a
// treasure, only by the picture number of an item of that use; food,
// numbers no item has and anything that is not a whole number show nothing.
TEST(WaterItems, EntriesShowByThePictureNumberOfTheirUse) {
    struct Case {
        rt::Json jump;
        bool fish, goods;
    };
    const Case cases[] = {
        {1, true, false},   {13, true, false},  {14, false, false}, {15, false, true}, {23, false, true},
        {24, false, false}, {25, false, true},  {38, false, true},  {39, false, false}, {0, false, false},
        {-1, false, false}, {1.0, false, false}, {"1", false, false}, {nullptr, false, false},
    };
    for (const auto& c : cases) {
        const rt::Json e = {{"jumpNum", c.jump}};
        EXPECT_EQ(AquariumRecord::isFishEntry(e), c.fish) << c.jump.dump();
        EXPECT_EQ(AquariumRecord::isGoodsEntry(e), c.goods) << c.jump.dump();
    }
    EXPECT_FALSE(AquariumRecord::isFishEntry("none"));
    EXPECT_FALSE(AquariumRecord::isFishEntry(rt::Json::object()));
    EXPECT_FALSE(AquariumRecord::isGoodsEntry(rt::Json::array({15})));
}

// The same rule in the real tank: of a mixed saved list only the fish and
// the decorations come on show, and the counters count them alone.
TEST(WaterItems, ATankBuildsOnlyTheEntriesOfItsUse) {
    rt::Json r = waterRecord();
    r["myGround1FishArr"] = {fishEntry(3, 0), fishEntry(14, 1), fishEntry(25, 2), "none", fishEntry(13, 4)};
    r["myGround1GoodsArr"] = {goodsEntry(16, 0), goodsEntry(13, 1), goodsEntry(24, 2), goodsEntry(23, 3)};
    WaterWorld a(r);
    std::vector<int> fish, goods;
    for (auto* f : a.inTank<classes::waterGame::FishMain>()) fish.push_back(f->currentFrame());
    for (auto* g : a.inTank<classes::waterGame::GoodsMain>()) goods.push_back(g->currentFrame());
    // Decorations are re-sorted by depth: compare as sets.
    std::sort(fish.begin(), fish.end());
    std::sort(goods.begin(), goods.end());
    EXPECT_EQ(fish, (std::vector<int>{3, 13}));
    EXPECT_EQ(goods, (std::vector<int>{16, 23}));
    a.run("expect tool_mc/fishNum_mc/num_txt text == 2\nexpect tool_mc/goodsNum_mc/num_txt text == 2");
}

} // namespace
