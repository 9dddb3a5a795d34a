#pragma once
// Typed, defensive reads of the saved record's fields. The record comes
// from disk, from older builds and from people editing it: a field that is
// missing, of another type or out of range reads as the caller's default,
// never as an exception or undefined behaviour.
#include <string>

#include "runtime/DisplayObject.hpp"

namespace classes::tool {

class RecordField {
public:
    // The largest whole number a JSON real still holds exactly.
    static constexpr long long MAX_WHOLE = 9007199254740991LL;

    // A whole number in [lo, hi]; a finite real in range counts by its
    // whole part. Anything else is `def`.
    static long long whole(const rt::Json& v, long long def, long long lo = 0, long long hi = MAX_WHOLE);
    static long long whole(const rt::Json& rec, const std::string& key, long long def, long long lo = 0,
                           long long hi = MAX_WHOLE);

    // goldNum as the gold counter shows it: 0 unless a whole number 0 or more.
    static long long gold(const rt::Json& rec) { return whole(rec, "goldNum", 0); }
};

} // namespace classes::tool
