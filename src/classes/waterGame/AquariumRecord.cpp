/*
 * Reads and writes the saved record so that damaged or missing fields turn into usable values.
 * Reads look keys up with find and fall back to a default, while writes go through json()[key],
 * which creates the key, and first turn a value of the wrong type into a list. Entries are sorted
 * into fish and goods by the picture number from jumpOf, and the placing and counting functions
 * build on that. The references and pointers handed out point into the live record, so they must
 * not be kept across a change to the list they came from.
 */
#include "classes/waterGame/AquariumRecord.hpp"

#include <algorithm>

#include "classes/Shell.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Stage.hpp"

namespace classes::waterGame {

using tool::RecordField;
using SM = StaticMassageMain;

namespace {
// A count or a clock second: a whole number 0 or more, else 0.
long long numAt(const rt::Json* arr, size_t i) {
    // A null, a non-list and an index past the end all give 0, so callers can pass what they found
    // unchecked.
    if (!arr || !arr->is_array() || i >= arr->size()) return 0;
    return RecordField::whole((*arr)[i], 0);
}

// Only a number stored as an integer counts: 5 gives 5, but 5.0 or "5" gives -1, the same as a
// missing key.
int intField(const rt::Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_number_integer() ? it->get<int>() : -1;
}
} // namespace

// Although const, this can change the record: anything but an object is replaced by an empty one,
// because looking up a text key for writing throws on a list or a number.
rt::Json& AquariumRecord::json() const {
    if (!shell_.record().is_object()) shell_.record() = rt::Json::object();
    return shell_.record();
}

const rt::Json* AquariumRecord::groundArrIn(const rt::Json& rec, int n, bool fish) {
    // Read on every tick: the keys are made once.
    static const std::string keys[2][4] = {
        {"myGround1GoodsArr", "myGround2GoodsArr", "myGround3GoodsArr", "myGround4GoodsArr"},
        {"myGround1FishArr", "myGround2FishArr", "myGround3FishArr", "myGround4FishArr"}};
    // The range test must come before the table lookup, which n - 1 indexes directly. The bool
    // picks the row, so n = 2 with fish true reads myGround2FishArr.
    if (n < 1 || n > 4 || !rec.is_object()) return nullptr;
    auto it = rec.find(keys[fish][n - 1]);
    return it != rec.end() && it->is_array() ? &*it : nullptr;
}

// The number goes into the key as it is, so n must be 1 to 4. The spelling has to match the table
// in groundArrIn, or what is written here would not be read back.
rt::Json& AquariumRecord::groundArrForWrite(int n, bool fish) {
    rt::Json& arr = json()["myGround" + std::to_string(n) + (fish ? "FishArr" : "GoodsArr")];
    if (!arr.is_array()) arr = rt::Json::array();
    return arr;
}

namespace {
// A kind without a table row falls back to kind 4's list, for reading and writing alike.
const char* ownedKey(int k) {
    const ItemKind* kind = items::kindOf(k);
    return kind ? kind->recordKey : items::kindOf(4)->recordKey;
}
} // namespace

rt::Json& AquariumRecord::ownedArr(int k) {
    const size_t length = size_t(items::countOf(k));
    rt::Json& arr = json()[ownedKey(k)];
    if (!arr.is_array()) arr = rt::Json::array();
    // An older or hand-made record may be short or hold other things: every
    // item of the kind has a whole count.
    while (arr.size() < length) arr.push_back(0);
    // For a kind of four items, [2, "x"] is first padded to [2, "x", 0, 0] and then becomes [2, 0,
    // 0, 0]. A longer list keeps its length, and its extra entries are put right too.
    for (size_t i = 0; i < arr.size(); ++i)
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < 0) arr[i] = numAt(&arr, i);
    return arr;
}

long long AquariumRecord::owned(int k, size_t i) const {
    const rt::Json& rec = json();
    auto it = rec.find(ownedKey(k));
    return it == rec.end() ? 0 : numAt(&*it, i);
}

long long AquariumRecord::gold() const { return RecordField::gold(json()); }

long long AquariumRecord::clockNow() const { return shell_.playSeconds(); }
long long AquariumRecord::clockStamp() const { return std::max(1LL, clockNow()); }

// A missing or damaged time reads as 0 and so means hungry. A tank fed at second 100 turns hungry
// exactly at 100 + HUNGRY_TIME.
bool AquariumRecord::isHungry(int n) const {
    const rt::Json& rec = json();
    auto it = rec.find("fishEatTimeArr");
    const long long fed = it == rec.end() ? 0 : numAt(&*it, size_t(n - 1));
    return fed == 0 || clockNow() - fed >= SM::HUNGRY_TIME;
}

// Takes n from 1 to 4. Padding with 0 leaves the other tanks as never fed: n = 3 on an empty list
// gives [0, 0, t, 0]. Pass a clockStamp value, since a plain 0 would read as never fed.
void AquariumRecord::setEatTime(int n, long long t) {
    rt::Json& arr = json()["fishEatTimeArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    while (arr.size() < 4) arr.push_back(0);
    arr[size_t(n - 1)] = t;
}

long long AquariumRecord::bossTank() const { return RecordField::whole(json(), "getBoss", 0, 0, 4); }

long long AquariumRecord::bossOutTime() const { return RecordField::whole(json(), "bossOutTime", 0); }

const rt::Json* AquariumRecord::bossEntry() const {
    const rt::Json& rec = json();
    auto it = rec.find("bossArr");
    return it != rec.end() && it->is_array() && !it->empty() ? &it->back() : nullptr;
}

void AquariumRecord::pushBossEntry(rt::Json entry) {
    rt::Json& arr = json()["bossArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    arr.push_back(std::move(entry));
}

// Only the last entry is swapped, and earlier ones stay. With an empty list there is nothing to
// erase, and this acts like pushBossEntry.
void AquariumRecord::replaceBossEntry(rt::Json entry) {
    rt::Json& arr = json()["bossArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    if (!arr.empty()) arr.erase(arr.size() - 1);
    arr.push_back(std::move(entry));
}

void AquariumRecord::popBossEntry() {
    rt::Json& arr = json()["bossArr"];
    if (arr.is_array() && !arr.empty()) arr.erase(arr.size() - 1);
}

int AquariumRecord::bossLookOf(const rt::Json& entry) { return int(RecordField::whole(entry, "jumpNum", 2, 2, 3)); }

// Tests only that the key is there, whatever its value. A text in fishMassage counts as a held
// fish here, while bossFishOf gives -1 for it.
bool AquariumRecord::bossHoldsFish(const rt::Json& entry) {
    return entry.is_object() && entry.contains("fishMassage");
}

long long AquariumRecord::bossFishOf(const rt::Json& entry) { return RecordField::whole(entry, "fishMassage", -1); }

int AquariumRecord::jumpOf(const rt::Json& e) { return e.is_object() ? intField(e, "jumpNum") : -1; }

// A missing slot comes back as 0, so callers can't tell it from a real slot 0.
int AquariumRecord::slotOf(const rt::Json& e, const char* key) {
    return e.is_object() ? std::max(0, intField(e, key)) : 0;
}

bool AquariumRecord::deadOf(const rt::Json& e) {
    auto it = e.find("deadBool");
    return it != e.end() && it->is_boolean() && it->get<bool>();
}

double AquariumRecord::numField(const rt::Json& e, const char* key, double fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}

// Both ends are allowed, and a value outside is replaced by the fallback instead of being moved to
// the nearest edge: a thisX of -5 becomes 750, not 0.
double AquariumRecord::placeField(const rt::Json& e, const char* key, double fallback, double hi) {
    const double v = numField(e, key, fallback);
    return v >= 0 && v <= hi ? v : fallback;
}

std::vector<const rt::Json*> AquariumRecord::placedIn(const rt::Json& arr, bool fish) {
    std::vector<const rt::Json*> v;
    if (!arr.is_array()) return v;
    const size_t limit = size_t(fish ? SM::FISHMAX_NUM : SM::GOODSMAX_NUM);
    for (const auto& e : arr) {
        // The limit counts matching entries, not positions. With a limit of ten, one unknown entry
        // followed by eleven fish places the fish at indexes 1 to 10.
        if (v.size() == limit) break;
        if (fish ? isFishEntry(e) : isGoodsEntry(e)) v.push_back(&e);
    }
    return v;
}

double AquariumRecord::deadXOf(const rt::Json& e) { return placeField(e, "deadX", 512, rt::Stage::WIDTH); }
double AquariumRecord::goodsXOf(const rt::Json& e) { return placeField(e, "thisX", 750, rt::Stage::WIDTH); }
double AquariumRecord::goodsYOf(const rt::Json& e) { return placeField(e, "thisY", 700, rt::Stage::HEIGHT); }

bool AquariumRecord::isFishEntry(const rt::Json& e) {
    return items::isUse(jumpOf(e), ItemUse::Fish);
}

bool AquariumRecord::isGoodsEntry(const rt::Json& e) { return items::onFloor(jumpOf(e)); }

// For two fish and one decoration, kind 1 gives 2, kind 3 gives 1 and kind 0 gives 3. Unlike
// placedIn, this has no limit, so entries beyond the tank's ten count as well.
unsigned AquariumRecord::countIn(const rt::Json& arr, int kind) {
    unsigned n = 0;
    if (arr.is_array())
        for (const auto& e : arr) n += (kind != 3 && isFishEntry(e)) || (kind != 1 && isGoodsEntry(e));
    return n;
}

// Also true for a list without fish, as 0 equals 0. That is why anyAliveFish checks the fish count
// first.
bool AquariumRecord::allFishDead(const rt::Json& arr) {
    unsigned dead = 0;
    if (arr.is_array())
        for (const auto& e : arr) dead += isFishEntry(e) && deadOf(e);
    return dead == countIn(arr, 1);
}

bool AquariumRecord::anyAliveFish(const rt::Json& arr) { return countIn(arr, 1) != 0 && !allFishDead(arr); }

// For 0 it calls itself with 1 to 4, so it goes just one level deep and stops at the first tank
// with a living fish. An absent list counts as an empty one.
bool AquariumRecord::aliveFishIn(int n) const {
    static const rt::Json empty = rt::Json::array();
    if (n != 0) {
        const rt::Json* a = groundArr(n, true);
        return anyAliveFish(a ? *a : empty);
    }
    for (int t = 1; t <= 4; ++t)
        if (aliveFishIn(t)) return true;
    return false;
}

} // namespace classes::waterGame
