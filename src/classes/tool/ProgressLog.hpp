#pragma once
// What the child answered, per number 1 to 20, and the time played: one
// top-level field of the saved record, read and written whole. The field
// comes from disk like the rest of the record, so anything damaged or of
// another type reads as empty (entry by entry), never as an exception.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace classes::tool {

struct NumberTally {
    long long right = 0, wrong = 0;
    std::map<int, long long> chosen; // for wrong answers that were a number: which number, how often
};

class ProgressLog {
public:
    static constexpr const char* FIELD = "progressLog";
    static constexpr int LOW = 1, HIGH = 20;

    static ProgressLog read(const rt::Json& record); // never throws
    void write(rt::Json& record) const;              // writes the field, keeping members it does not know

    void countRight(int asked);            // numbers outside 1..20 are ignored
    void countWrong(int asked, int chosen); // chosen 0: the wrong answer was not a number
    const NumberTally& number(int n) const; // 1..20 (others: an empty tally)

    struct Pair {
        int asked, chosen;
        long long times;
    };
    // Most often first; ties by asked, then chosen.
    std::vector<Pair> confusedPairs(std::size_t most) const;

    long long secondsPlayed() const { return seconds_; }
    void addSeconds(long long s);
    bool empty() const; // nothing counted and no time

    static bool inRange(int n) { return n >= LOW && n <= HIGH; }
    // A record key "1" to "20" written plainly as its number; 0 for anything else.
    static int keyNumber(const std::string& key);
    // One answer counted straight into a record: right when chosen is the
    // asked number. A record with nothing to count is left as it is.
    static void countInto(rt::Json& record, int asked, int chosen);
    // Play seconds folded into a record; none leaves it as it is.
    static void addSecondsInto(rt::Json& record, long long s);

private:
    NumberTally tallies_[HIGH - LOW + 1];
    long long seconds_ = 0;
};

} // namespace classes::tool
