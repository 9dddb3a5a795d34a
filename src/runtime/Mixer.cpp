#include "runtime/Mixer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

namespace {
constexpr float kStep = 1.0f / Mixer::RAMP_FRAMES;
constexpr size_t kChunk = 256;

float cleanVolume(double v) { return v > 0 ? float(v) : 0.f; } // NaN and negatives are silence
} // namespace

Mixer::Mixer() {
    voices_.reserve(64);
    ended_.reserve(64); // the device callback should not allocate in the common case
}

Mixer::Voice* Mixer::find(Id id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::find(Id id) const { return const_cast<Mixer*>(this)->find(id); }

Mixer::Id Mixer::start(SoundDataPtr s, double fromMs, double volume, uint64_t at) {
    Id id = next_++;
    size_t frames = s ? s->frames() : 0;
    double f = fromMs > 0 ? fromMs * RATE / 1000.0 : 0.0;
    size_t pos = f >= double(frames) ? frames : size_t(std::llround(f));
    float g = cleanVolume(volume);
    std::unique_ptr<SoundStream> stream;
    std::unique_ptr<float[]> buf;
    if (s && s->source && pos < frames) {
        stream = s->source->open();
        if (stream && pos > 0 && !stream->seek(pos)) stream.reset();
        buf = std::make_unique<float[]>(STREAM_AHEAD * size_t(s->channels));
    }
    // A start from the beginning keeps its attack; a resume fades in.
    voices_.push_back({id, std::move(s), pos, std::max(at, clock_), pos == 0 ? g : 0.f, g, false, false, 0,
                       std::move(stream), std::move(buf), pos, 0});
    reportEnds(); // a start with nothing left to play ends at once
    return id;
}

void Mixer::stop(Id id) {
    if (Voice* v = find(id)) {
        v->stopping = true;
        v->target = 0;
        if (v->at > clock_) v->gain = 0; // not begun yet: nothing to fade
    }
    std::erase_if(ended_, [id](const End& e) { return e.id == id; });
}

void Mixer::setVolume(Id id, double volume) {
    if (Voice* v = find(id); v && !v->stopping) {
        v->target = cleanVolume(volume);
        if (v->at > clock_ && v->pos == 0) v->gain = v->target; // not begun: no glide needed
    }
}

std::optional<double> Mixer::positionMs(Id id) const {
    const Voice* v = find(id);
    if (!v || v->stopping) return std::nullopt;
    return double(v->pos) * 1000.0 / RATE;
}

float Mixer::limit(float x) {
    float a = std::abs(x);
    if (a <= KNEE) return x;
    // u / (1 + u) leaves the knee with slope 1 and nears 1 slowly, so even
    // a pile of loud sounds keeps some shape instead of flattening.
    float u = (a - KNEE) / (1 - KNEE);
    float y = std::min(KNEE + (1 - KNEE) * (u / (1 + u)), 0.99999994f);
    return x < 0 ? -y : y;
}

// Adds the voice from output frame i of the chunk on, reading frames
// [srcFrom, srcEnd) of the sound from src; returns where it stopped.
template <class Sample>
size_t Mixer::mixVoice(Voice& v, const Sample* src, size_t srcFrom, size_t srcEnd, float unit, float duck0,
                       float duckStep, float* acc, size_t i, size_t n) {
    // Locals, not the voice's fields: the sums written to acc cannot then
    // alias them, and the loop keeps them in registers.
    const size_t ch = size_t(v.data->channels);
    const bool stereo = ch > 1;
    const Sample* f = src + (v.pos - srcFrom) * ch;
    size_t pos = v.pos;
    float gain = v.gain;
    const float target = v.target;
    const bool stopping = v.stopping;
    for (; i < n && pos < srcEnd; ++i, ++pos, f += ch) {
        if (gain != target) {
            float diff = target - gain;
            gain = std::abs(diff) <= kStep ? target : gain + (diff > 0 ? kStep : -kStep);
            if (stopping && gain == 0) break;
        }
        float g = gain * unit * (duck0 + duckStep * float(i));
        float l = float(f[0]), r = stereo ? float(f[1]) : l;
        acc[i * 2] += l * g;
        acc[i * 2 + 1] += r * g;
    }
    v.pos = pos;
    v.gain = gain;
    return i;
}

// The next frames of a compressed sound from its stream. What the stream
// cannot give (damaged data, or no stream at all) is silence.
void Mixer::decodeAhead(Voice& v) {
    const size_t ch = size_t(v.data->channels);
    const size_t want = std::min(STREAM_AHEAD, v.data->frames() - v.pos);
    size_t got = 0;
    while (v.stream && got < want) {
        size_t k = v.stream->read(v.buf.get() + got * ch, want - got);
        if (k == 0) v.stream.reset();
        got += k;
    }
    std::fill(v.buf.get() + got * ch, v.buf.get() + want * ch, 0.f);
    v.bufFrom = v.pos;
    v.bufFrames = want;
}

// A long mapped sound (the music) gives back the pages it has played, a
// megabyte at a time, so that it never holds more than a little of itself;
// they are read again from the file if it plays them again.
void Mixer::releasePlayed(Voice& v) {
    constexpr size_t STEP = size_t(1) << 20;
    const SoundData& d = *v.data;
    const size_t frameBytes = sizeof(int16_t) * size_t(d.channels);
    if (!d.keep || (v.pos - std::min(v.pos, v.released)) * frameBytes < 2 * STEP) return;
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    auto base = reinterpret_cast<uintptr_t>(d.pcm16);
    uintptr_t from = (base + v.released * frameBytes + page - 1) / page * page;
    uintptr_t to = (base + (v.pos * frameBytes - STEP)) / page * page; // a margin behind the play position
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    v.released = v.pos - STEP / frameBytes;
}

void Mixer::mixChunk(float* acc, size_t n) {
    std::fill(acc, acc + n * CHANNELS, 0.f);
    bool speaking = false;
    for (const auto& v : voices_)
        speaking = speaking || (v.data->kind == SoundKind::speech && !v.stopping && v.at < clock_ + n &&
                                v.pos < v.data->frames());
    // The music's gain moves towards its target in a straight line across the chunk.
    const float from = duck_;
    const float rate = speaking ? (1 - DUCK) / DUCK_ATTACK_FRAMES : (1 - DUCK) / DUCK_RELEASE_FRAMES;
    const float to = speaking ? std::max(DUCK, from - rate * float(n)) : std::min(1.f, from + rate * float(n));
    const float step = (to - from) / float(n);
    duck_ = to;
    for (auto& v : voices_) {
        if (v.at >= clock_ + n) continue;
        const SoundData& d = *v.data;
        const bool music = d.kind == SoundKind::music;
        const float d0 = music ? from + step : 1.f, ds = music ? step : 0.f;
        size_t i = v.at > clock_ ? size_t(v.at - clock_) : 0;
        const size_t total = d.frames();
        if (v.buf) {
            while (i < n && v.pos < total) {
                if (v.pos >= v.bufFrom + v.bufFrames) decodeAhead(v);
                const size_t end = v.bufFrom + v.bufFrames;
                i = mixVoice(v, v.buf.get(), v.bufFrom, end, 1.0f, d0, ds, acc, i, n);
                if (i < n && v.pos < end) break; // faded out by a stop
            }
        } else if (d.pcm16) {
            i = mixVoice(v, d.pcm16, 0, total, 1.0f / 32768, d0, ds, acc, i, n);
            releasePlayed(v);
        } else i = mixVoice(v, d.samples.data(), 0, total, 1.0f, d0, ds, acc, i, n);
        v.at = clock_ + i;
    }
    clock_ += n;
    std::erase_if(voices_, [](const Voice& v) {
        bool done = v.pos >= v.data->frames();
        return (v.stopping && (v.gain == 0 || done)) || (v.reported && done);
    });
}

void Mixer::reportEnds() {
    size_t first = ended_.size();
    for (auto& v : voices_) {
        if (v.stopping || v.reported) continue;
        uint64_t end = v.at + (v.data->frames() - v.pos);
        if (end <= clock_ + lookahead_) {
            v.reported = true;
            ended_.push_back({v.id, end});
        }
    }
    // Voices are in start order; a stable insertion sort keeps it for ends
    // on the same frame and, unlike std::stable_sort, never allocates.
    for (size_t k = first + 1; k < ended_.size(); ++k)
        for (size_t j = k; j > first && ended_[j].frame < ended_[j - 1].frame; --j) std::swap(ended_[j], ended_[j - 1]);
}

void Mixer::mix(float* out, size_t frames) {
    float acc[kChunk * CHANNELS];
    for (size_t done = 0; done < frames;) {
        size_t n = std::min(kChunk, frames - done);
        mixChunk(acc, n);
        for (size_t i = 0; i < n * CHANNELS; ++i) out[done * CHANNELS + i] = limit(acc[i]);
        done += n;
        reportEnds();
    }
}

std::vector<Mixer::End> Mixer::takeEnded() {
    std::vector<End> r;
    r.swap(ended_);
    ended_.reserve(64);
    return r;
}

} // namespace rt
