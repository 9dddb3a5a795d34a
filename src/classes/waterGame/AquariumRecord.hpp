#pragma once
// The aquarium's reads and writes of the saved record, in one place. The
// record comes from disk, from older builds and from people editing it:
// every field the aquarium uses is read here, and a field that is missing,
// of another type or out of range reads as its default.
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace classes {
class Shell;
}

namespace classes::waterGame {

class AquariumRecord {
public:
    explicit AquariumRecord(Shell& shell) : shell_(shell) {}

    // The whole record, made an object when it is not one.
    rt::Json& json() const;

    // Tank n's list (1-4) of fish or of decorations; null when absent or
    // not a list.
    const rt::Json* groundArr(int n, bool fish) const { return groundArrIn(json(), n, fish); }
    static const rt::Json* groundArrIn(const rt::Json& record, int n, bool fish);
    // The same list for writing, made a list when it is not one.
    rt::Json& groundArrForWrite(int n, bool fish);

    // The owned copies of kind k (1-4), padded to the kind's items with
    // every entry a whole count.
    rt::Json& ownedArr(int k);
    long long owned(int k, size_t i) const;

    long long gold() const;
    void setGold(long long g) { json()["goldNum"] = g; }

    // The play clock in seconds, and as a stamp (at least 1: 0 means never).
    long long clockNow() const;
    long long clockStamp() const;

    // Tank n (1-4) is hungry: never fed in this run, or fed HUNGRY_TIME ago.
    bool isHungry(int n) const;
    void setEatTime(int n, long long t);

    // The tank the boss is due in or is in, 1 to 4; 0 for none (or damaged).
    long long bossTank() const;
    void setBossTank(long long t) { json()["getBoss"] = t; }
    // When the last boss left (a play-clock stamp), 0 for never.
    long long bossOutTime() const;
    void setBossOutTime(long long t) { json()["bossOutTime"] = t; }
    // The boss now in a tank: the last of bossArr, or null.
    const rt::Json* bossEntry() const;
    void pushBossEntry(rt::Json entry);
    void replaceBossEntry(rt::Json entry);
    void popBossEntry();
    // A boss entry's fields: its look (2 or 3), and the slot of the fish
    // it holds (-1 for none; a held fish is saved with its place).
    static int bossLookOf(const rt::Json& entry);
    static bool bossHoldsFish(const rt::Json& entry);
    static long long bossFishOf(const rt::Json& entry);

    // A tank entry's fields.
    // The picture number, or -1.
    static int jumpOf(const rt::Json& e);
    // A slot number (fishMcArrSet, goodsArrSet, ...), 0 or more.
    static int slotOf(const rt::Json& e, const char* key);
    static bool deadOf(const rt::Json& e);
    // A number field, or the fallback.
    static double numField(const rt::Json& e, const char* key, double fallback);
    // A saved place on the stage (0 to hi), else the fallback.
    static double placeField(const rt::Json& e, const char* key, double fallback, double hi);
    // Entries the tank shows: a record with the picture number of a fish,
    // or of a decoration or a treasure (the goods lists hold both). Any
    // other entry (a later build's) is kept as it is and counts for nothing.
    static bool isFishEntry(const rt::Json& e);
    static bool isGoodsEntry(const rt::Json& e);
    // Those of a tank list the tank places: its entries of the kind, the
    // first ten (a tank's limit); any beyond stay in the record untouched.
    static std::vector<const rt::Json*> placedIn(const rt::Json& arr, bool fish);
    // Saved places, read onto the stage, else where a new item starts: a
    // dead fish's x (deadX), a decoration's x and y (thisX, thisY).
    static double deadXOf(const rt::Json& e);
    static double goodsXOf(const rt::Json& e);
    static double goodsYOf(const rt::Json& e);

    // Counting over a tank list: kind 1 counts fish entries, 3 goods
    // entries (decorations and treasures), 0 either.
    static unsigned countIn(const rt::Json& arr, int kind = 0);
    static bool allFishDead(const rt::Json& arr);
    static bool anyAliveFish(const rt::Json& arr);
    // A living fish in tank n, or in any tank for n == 0.
    bool aliveFishIn(int n) const;

private:
    Shell& shell_;
};

} // namespace classes::waterGame
