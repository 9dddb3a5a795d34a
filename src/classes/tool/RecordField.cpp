/*
 * Turns a JSON value into a whole number within bounds, or the caller's default, with one branch
 * for each numeric storage type.
 */
#include "classes/tool/RecordField.hpp"

#include <cmath>
#include <cstdint>

namespace classes::tool {

long long RecordField::whole(const rt::Json& v, long long def, long long lo, long long hi) {
    switch (v.type()) {
    case rt::Json::value_t::number_integer: {
        const std::int64_t n = v.get<std::int64_t>();
        return n >= lo && n <= hi ? n : def;
    }
    case rt::Json::value_t::number_unsigned: {
        const std::uint64_t n = v.get<std::uint64_t>();
        // The signs are tested first because a negative bound cast to unsigned would become a huge
        // number.
        return hi >= 0 && n <= std::uint64_t(hi) && (lo <= 0 || n >= std::uint64_t(lo)) ? (long long)n : def;
    }
    case rt::Json::value_t::number_float: {
        // Truncation comes before the range test: with lo 0, -0.5 counts as 0 and -1.5 gives def.
        const double d = std::trunc(v.get<double>());
        // Compared as reals first: only a value known to be in range is cast.
        return std::isfinite(d) && d >= double(lo) && d <= double(hi) ? (long long)d : def;
    }
    default: return def;
    }
}

long long RecordField::whole(const rt::Json& rec, const std::string& key, long long def, long long lo, long long hi) {
    if (!rec.is_object()) return def;
    auto it = rec.find(key);
    return it == rec.end() ? def : whole(*it, def, lo, hi);
}

} // namespace classes::tool
