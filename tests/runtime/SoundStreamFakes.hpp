#pragma once
// A compressed sound without a codec: frame i of channel c is
// (i + 1000 c) / 1e6, its streams counted, and optionally damaged after
// some frames (the stream then gives nothing more) or unopenable.
#include <algorithm>
#include <memory>
#include <string>

#include "runtime/Sound.hpp"

namespace fx {

struct FakeSource : rt::SoundSource {
    size_t frames = 0;
    int channels = 1;
    size_t damagedAt = SIZE_MAX;
    bool opens = true;
    mutable int opened = 0;

    static float at(size_t i, int c) { return float(i + 1000 * size_t(c)) / 1e6f; }

    struct Stream : rt::SoundStream {
        const FakeSource* src;
        size_t pos = 0;
        explicit Stream(const FakeSource* s) : src(s) {}
        size_t read(float* out, size_t n) override {
            size_t end = std::min(src->frames, src->damagedAt);
            size_t k = std::min(n, end - std::min(end, pos));
            for (size_t i = 0; i < k; ++i)
                for (int c = 0; c < src->channels; ++c) out[i * size_t(src->channels) + size_t(c)] = at(pos + i, c);
            pos += k;
            return k;
        }
        bool seek(size_t f) override {
            pos = f;
            return f <= src->frames;
        }
    };
    std::unique_ptr<rt::SoundStream> open() const override {
        ++opened;
        return opens ? std::make_unique<Stream>(this) : nullptr;
    }
};

// A sound held as the fake source, and the source to inspect.
inline std::pair<rt::SoundDataPtr, std::shared_ptr<FakeSource>> packed(const std::string& name, size_t frames,
                                                                       int channels = 1) {
    auto src = std::make_shared<FakeSource>();
    src->frames = frames;
    src->channels = channels;
    auto s = std::make_shared<rt::SoundData>();
    s->name = name;
    s->channels = channels;
    s->frameCount = frames;
    s->source = src;
    return {s, src};
}

} // namespace fx
