#include "runtime/SoundCache.hpp"

#include <algorithm>
#include <exception>

#include "runtime/SoundFile.hpp"

namespace rt {

namespace {
size_t sizeOf(const SoundData& d) { return d.samples.size() * sizeof(float); }
} // namespace

SoundDataPtr SoundCache::forPlay(const SoundDataPtr& s) {
    if (!s || !s->source || s->frames() > STREAM_FRAMES) return s;
    ++tick_;
    for (auto& k : kept_)
        if (k.from == s) {
            k.used = tick_;
            return k.decoded;
        }
    SoundDataPtr decoded;
    try {
        decoded = std::make_shared<SoundData>(decodeWhole(*s));
    } catch (const std::exception&) {
        return s; // the mixer tries it as a stream, and plays silence where that fails too
    }
    const size_t size = sizeOf(*decoded);
    if (size > budget_) return decoded; // played, not kept, and nothing else pushed out for it
    // The least recently played make room.
    while (bytes_ + size > budget_) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(), [](auto& a, auto& b) { return a.used < b.used; });
        bytes_ -= sizeOf(*oldest->decoded);
        kept_.erase(oldest);
    }
    kept_.push_back({s, decoded, tick_});
    bytes_ += size;
    return decoded;
}

} // namespace rt
