// Cost of the sound path: one device callback of the mixer with several
// playbacks, and decoding a spoken line at start-up (with and without
// resampling).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "runtime/Mixer.hpp"
#include "runtime/Wav.hpp"

namespace {

rt::SoundDataPtr tone(int channels, double seconds) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = "tone";
    s->channels = channels;
    size_t frames = size_t(seconds * 44100);
    for (size_t i = 0; i < frames * size_t(channels); ++i) s->samples.push_back(0.3f * float(std::sin(0.01 * double(i))));
    return s;
}

// One 1024-frame callback with N playbacks, half of them stereo music.
void BM_MixCallback(benchmark::State& state) {
    rt::Mixer m;
    auto mono = tone(1, 60), stereo = tone(2, 60);
    const size_t n = size_t(state.range(0));
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        while (m.voiceCount() < n) m.start(m.voiceCount() % 2 ? stereo : mono, 0, 0.5); // keep N sounding
        m.takeEnded();
        m.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(4)->Arg(16);

// The same with the stereo half as music and the mono half as speech, so the
// music is dipping under the voice in every callback.
void BM_MixCallbackMusicUnderSpeech(benchmark::State& state) {
    rt::Mixer m;
    auto mono = std::const_pointer_cast<rt::SoundData>(tone(1, 60)), stereo = std::const_pointer_cast<rt::SoundData>(tone(2, 60));
    mono->kind = rt::SoundKind::speech;
    stereo->kind = rt::SoundKind::music;
    const size_t n = size_t(state.range(0));
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        while (m.voiceCount() < n) m.start(m.voiceCount() % 2 ? rt::SoundDataPtr(stereo) : rt::SoundDataPtr(mono), 0, 0.5);
        m.takeEnded();
        m.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_MixCallbackMusicUnderSpeech)->Arg(2)->Arg(4)->Arg(16);

std::vector<uint8_t> wav16(int rate, double seconds) {
    size_t frames = size_t(seconds * rate);
    std::vector<uint8_t> b(44 + frames * 2);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int k = 0; k < n; ++k) b[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    std::memcpy(b.data(), "RIFF", 4);
    put(4, uint32_t(b.size() - 8), 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, uint32_t(rate), 4);
    put(28, uint32_t(rate * 2), 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(b.data() + 36, "data", 4);
    put(40, uint32_t(frames * 2), 4);
    for (size_t i = 0; i < frames; ++i) put(44 + 2 * i, uint16_t(int16_t(8000 * std::sin(0.05 * double(i)))), 2);
    return b;
}

// A three-second spoken line, as cooked (44100) and as a speech engine writes it (16000).
void BM_DecodeLine(benchmark::State& state) {
    auto bytes = wav16(int(state.range(0)), 3.0);
    for (auto _ : state) {
        auto s = rt::decodeWav(bytes.data(), bytes.size(), "line", "line.wav");
        benchmark::DoNotOptimize(s.samples.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeLine)->Arg(44100)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
