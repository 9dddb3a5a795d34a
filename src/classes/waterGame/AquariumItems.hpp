#pragma once
// The aquarium's items, one row each, and its four kinds (the panel's tabs).
// The shop's tables and pages, the owned lists of a first-run record, the
// entry checks, the asset needs and the art generator's pictures all come
// from these rows; add an item here and nowhere else (see docs/game.md).
//
// Picture numbers are saved: a tank entry's jumpNum is one, and every item
// picture clip (slot, name, windows) shows an item at its number. A row's
// number never changes and a number once given is never given again.
// - Fish take 1 to FISHKINDS_NUM: a fish clip shows a species at its number
//   and the tank knows a fish clip by that many frames. Food holds the
//   number after them, so there is no number for another fish.
// - Any other new item takes nextFreePicture(): 24 (never given), then the
//   numbers above the highest row.
#include <array>
#include <cstddef>
#include <string_view>

#include "classes/StaticMassageMain.hpp"

namespace classes::waterGame {

// What a tap on an owned copy does.
enum class ItemUse {
    Fish,       // swims in the tank on show
    Food,       // feeds the tank's living fish
    Decoration, // stands on the tank's floor
    Treasure,   // stands on the floor as a decoration does, and comes to life when tapped
};

// What a placed treasure does when tapped (its clip life_mc plays the look
// of it; a move is the tank's).
enum class ItemLife {
    None,
    Sparkle, // sparkles twinkle over it
    Twinkle, // it glows and twinkles
    Gleam,   // a gleam runs over it
    Hop,     // it hops and settles
    Creep,   // it creeps a little way and stays there
    Roll,    // it rolls a little way and stays there
    Open,    // its lid opens and bubbles rise out
    Shine,   // rays shine out behind it
};

struct ItemKind {
    int tab;               // kindsNum: kinds_btn<tab>
    ItemUse use;
    const char* recordKey; // the owned copies in the record
    int recordLength;      // that list's length on a first run
    int firstRunCount;     // copies of each of its items owned on a first run
};

struct Item {
    int pic;         // picture number (saved; see above)
    int tab;         // its kind
    int price;       // gold a copy
    const char* art; // its picture in the asset library
    ItemLife life = ItemLife::None; // a treasure's
};

inline constexpr std::array<ItemKind, 4> kItemKinds{{
    {1, ItemUse::Fish, "myGet1Arr", 13, 0},
    {2, ItemUse::Food, "myGet2Arr", 1, 10},
    // One entry more than the kind has items: records in use have it.
    {3, ItemUse::Decoration, "myGet3Arr", 10, 0},
    {4, ItemUse::Treasure, "myGet4Arr", 14, 0},
}};

// In shop order within each kind.
inline constexpr std::array<Item, 37> kItems{{
    {1, 1, 5, "aqua.fish1"},    {2, 1, 6, "aqua.fish2"},    {3, 1, 5, "aqua.fish3"},
    {4, 1, 6, "aqua.fish4"},    {5, 1, 8, "aqua.fish5"},    {6, 1, 8, "aqua.fish6"},
    {7, 1, 6, "aqua.fish7"},    {8, 1, 6, "aqua.fish8"},    {9, 1, 5, "aqua.fish9"},
    {10, 1, 7, "aqua.fish10"},  {11, 1, 5, "aqua.fish11"},  {12, 1, 9, "aqua.fish12"},
    {13, 1, 8, "aqua.fish13"},
    {14, 2, 2, "aqua.item14"},
    {15, 3, 30, "aqua.deco15"}, {16, 3, 20, "aqua.deco16"}, {17, 3, 5, "aqua.deco17"},
    {18, 3, 25, "aqua.deco18"}, {19, 3, 50, "aqua.deco19"}, {20, 3, 20, "aqua.deco20"},
    {21, 3, 20, "aqua.deco21"}, {22, 3, 15, "aqua.deco22"}, {23, 3, 10, "aqua.deco23"},
    // Treasures: shells, stars, a pearl, a pebble, a snail, a marble, a chest, a crown.
    {25, 4, 3, "aqua.item25", ItemLife::Sparkle},  {26, 4, 3, "aqua.item26", ItemLife::Sparkle},
    {27, 4, 3, "aqua.item27", ItemLife::Sparkle},  {28, 4, 9, "aqua.item28", ItemLife::Twinkle},
    {29, 4, 9, "aqua.item29", ItemLife::Twinkle},  {30, 4, 9, "aqua.item30", ItemLife::Twinkle},
    {31, 4, 9, "aqua.item31", ItemLife::Twinkle},  {32, 4, 9, "aqua.item32", ItemLife::Twinkle},
    {33, 4, 10, "aqua.item33", ItemLife::Gleam},   {34, 4, 1, "aqua.item34", ItemLife::Hop},
    {35, 4, 4, "aqua.item35", ItemLife::Creep},    {36, 4, 2, "aqua.item36", ItemLife::Roll},
    {37, 4, 50, "aqua.item37", ItemLife::Open},    {38, 4, 50, "aqua.item38", ItemLife::Shine},
}};

namespace items {

// The kind's place in kItemKinds, or -1. Compile-time checks use this, not
// the pointer: the undefined-behaviour build's null checks on a pointer into
// the table make a constant expression of it fail to compile.
constexpr int kindIndex(int tab) {
    for (size_t k = 0; k < kItemKinds.size(); ++k)
        if (kItemKinds[k].tab == tab) return int(k);
    return -1;
}

constexpr const ItemKind* kindOf(int tab) {
    const int k = kindIndex(tab);
    return k < 0 ? nullptr : &kItemKinds[size_t(k)];
}

// The row of picture number pic, or null.
constexpr const Item* itemAt(int pic) {
    for (const auto& i : kItems)
        if (i.pic == pic) return &i;
    return nullptr;
}

constexpr int lastPicture() {
    int hi = 0;
    for (const auto& i : kItems) hi = i.pic > hi ? i.pic : hi;
    return hi;
}

// Each picture number's use, made once: the tick asks it of every entry.
// A number without an item reads as none.
inline constexpr auto kUseByPicture = [] {
    std::array<int, lastPicture() + 1> use{};
    for (const auto& i : kItems)
        if (const int k = kindIndex(i.tab); k >= 0) use[size_t(i.pic)] = int(kItemKinds[size_t(k)].use) + 1;
    return use;
}();

constexpr bool isUse(int pic, ItemUse use) {
    return pic >= 0 && size_t(pic) < kUseByPicture.size() && kUseByPicture[size_t(pic)] == int(use) + 1;
}

// Items of a kind, and the kind's pages of six slots.
constexpr int countOf(int tab) {
    int n = 0;
    for (const auto& i : kItems) n += i.tab == tab;
    return n;
}
constexpr int pagesOf(int tab) { return (countOf(tab) + 5) / 6; }

// The lowest and highest picture number of a use (0 when it has none).
constexpr int firstOf(ItemUse use) {
    int lo = 0;
    for (const auto& i : kItems)
        if (isUse(i.pic, use) && (lo == 0 || i.pic < lo)) lo = i.pic;
    return lo;
}
constexpr int lastOf(ItemUse use) {
    int hi = 0;
    for (const auto& i : kItems)
        if (isUse(i.pic, use) && i.pic > hi) hi = i.pic;
    return hi;
}
// 24 was never given to an item; after it, the numbers above the last.
constexpr int nextFreePicture() { return itemAt(24) ? lastPicture() + 1 : 24; }

// Items that stand on the tank's floor (decorations and treasures): the
// goods lists hold them and the decoration clip shows them.
constexpr bool onFloor(int pic) { return isUse(pic, ItemUse::Decoration) || isUse(pic, ItemUse::Treasure); }
constexpr int lastOnFloor() {
    const int d = lastOf(ItemUse::Decoration), t = lastOf(ItemUse::Treasure);
    return d > t ? d : t;
}

// A treasure's life (None for any other number).
constexpr ItemLife lifeOf(int pic) {
    const Item* i = isUse(pic, ItemUse::Treasure) ? itemAt(pic) : nullptr;
    return i ? i->life : ItemLife::None;
}

// The rules above, checked as the table is compiled.
constexpr bool wellFormed() {
    for (size_t a = 0; a < kItems.size(); ++a) {
        if (kItems[a].pic < 1 || kindIndex(kItems[a].tab) < 0 || kItems[a].price < 1) return false;
        for (size_t b = a + 1; b < kItems.size(); ++b)
            if (kItems[a].pic == kItems[b].pic) return false;
    }
    for (int pic = 1; pic <= StaticMassageMain::FISHKINDS_NUM; ++pic)
        if (!isUse(pic, ItemUse::Fish)) return false;
    if (lastOf(ItemUse::Fish) != StaticMassageMain::FISHKINDS_NUM) return false;
    for (const auto& k : kItemKinds)
        if (countOf(k.tab) > k.recordLength) return false;
    // Every treasure has a life, and only treasures.
    for (const auto& i : kItems)
        if ((i.life != ItemLife::None) != isUse(i.pic, ItemUse::Treasure)) return false;
    // Fish and food come before the floor items, whose entries are kept in
    // the other list by that.
    if (firstOf(ItemUse::Decoration) <= lastOf(ItemUse::Food) || firstOf(ItemUse::Treasure) <= lastOf(ItemUse::Food))
        return false;
    return true;
}
static_assert(wellFormed(), "an aquarium item row breaks the numbering rules");

} // namespace items

} // namespace classes::waterGame
