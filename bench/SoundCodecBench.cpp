// What the packed sounds cost: decoding a second of the cooked music as a
// playback does (Ogg Vorbis, the form they ship in) against Opus at the same
// bit rate, a spoken line's start, the device callback while the music
// streams, and the size of the asset folder a download carries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "runtime/Mixer.hpp"
#include "runtime/SoundFile.hpp"

#ifdef NP_BENCH_OPUS
#include <opus/opusenc.h>
#include <opus/opusfile.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path kMusic = fs::path(NP_ASSET_DIR) / "sounds" / "BgSound_W.ogg";

rt::SoundDataPtr cookedMusic(benchmark::State& state) {
    if (!fs::exists(kMusic)) {
        state.SkipWithError("no cooked music: build np_sounds first");
        return nullptr;
    }
    return rt::loadSound(kMusic, "BgSound_W");
}

// The whole 40 s track through a playback's stream, 2048 frames at a time.
void BM_DecodeMusicVorbis(benchmark::State& state) {
    auto s = cookedMusic(state);
    if (!s) return;
    std::vector<float> buf(2048 * 2);
    for (auto _ : state) {
        auto stream = s->source->open();
        size_t frames = 0;
        for (size_t n; (n = stream->read(buf.data(), 2048)) > 0;) frames += n;
        benchmark::DoNotOptimize(frames);
    }
    const double seconds = s->durationMs() / 1000;
    state.counters["per_s_of_music"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["kbit_per_s"] = double(fs::file_size(kMusic)) * 8 / seconds / 1000;
}
BENCHMARK(BM_DecodeMusicVorbis)->Unit(benchmark::kMillisecond);

#ifdef NP_BENCH_OPUS
// The same music as Opus at the Vorbis file's bit rate (Opus is at least as
// good as Vorbis at an equal rate). Opus decodes at 48 kHz only: the figure
// leaves out the resampling to the mixer's 44100 Hz it would also need.
void BM_DecodeMusicOpus(benchmark::State& state) {
    auto s = cookedMusic(state);
    if (!s) return;
    static std::vector<unsigned char> opus;
    const double seconds = s->durationMs() / 1000;
    const int bitrate = int(double(fs::file_size(kMusic)) * 8 / seconds);
    if (opus.empty()) {
        rt::SoundData pcm = rt::decodeWhole(*s);
        OpusEncCallbacks cb{[](void* user, const unsigned char* p, opus_int32 n) {
                                auto* o = static_cast<std::vector<unsigned char>*>(user);
                                o->insert(o->end(), p, p + n);
                                return 0;
                            },
                            [](void*) { return 0; }};
        OggOpusComments* comments = ope_comments_create();
        int err = 0;
        OggOpusEnc* enc = ope_encoder_create_callbacks(&cb, &opus, comments, pcm.rate, pcm.channels, 0, &err);
        ope_encoder_ctl(enc, OPUS_SET_BITRATE(bitrate));
        ope_encoder_write_float(enc, pcm.samples.data(), int(pcm.frames()));
        ope_encoder_drain(enc);
        ope_encoder_destroy(enc);
        ope_comments_destroy(comments);
    }
    std::vector<float> buf(5760 * 2);
    for (auto _ : state) {
        int err = 0;
        OggOpusFile* f = op_open_memory(opus.data(), opus.size(), &err);
        size_t frames = 0;
        for (int n; (n = op_read_float(f, buf.data(), int(buf.size()), nullptr)) > 0;) frames += size_t(n);
        op_free(f);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["per_s_of_music"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["kbit_per_s"] = double(opus.size()) * 8 / seconds / 1000;
}
BENCHMARK(BM_DecodeMusicOpus)->Unit(benchmark::kMillisecond);
#endif

// The start of the longest spoken line (3.9 s) and the callback that plays
// its first frames: its stream opened on the game's thread (under the
// device's lock), the first 2048 frames decoded in the callback.
void BM_StartLongestLine(benchmark::State& state) {
    const fs::path file = fs::path(NP_ASSET_DIR) / "sounds" / "queSound4.ogg";
    if (!fs::exists(file)) {
        state.SkipWithError("no cooked lines: build np_sounds first");
        return;
    }
    auto s = rt::loadSound(file, "queSound4");
    rt::Mixer m;
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        auto id = m.start(s, 0, 1.0);
        m.mix(out.data(), 1024);
        m.stop(id);
        m.mix(out.data(), 1024); // faded out and gone
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_StartLongestLine)->Unit(benchmark::kMicrosecond);

// One 1024-frame device callback while the cooked music plays: the stream
// decodes ahead in it, a 2048-frame read every other callback.
void BM_MixCallbackCookedMusic(benchmark::State& state) {
    auto s = cookedMusic(state);
    if (!s) return;
    rt::Mixer m;
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        if (m.voiceCount() == 0) m.start(s, 0, 0.5);
        m.takeEnded();
        m.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_MixCallbackCookedMusic);

// Not a timing: the bytes of the cooked asset folder, all of it and its
// sounds, as counters.
void BM_AssetFolderSize(benchmark::State& state) {
    const fs::path dir = NP_ASSET_DIR;
    double all = 0, sounds = 0;
    for (auto _ : state) {
        all = sounds = 0;
        for (auto& f : fs::recursive_directory_iterator(dir)) {
            if (!f.is_regular_file()) continue;
            all += double(f.file_size());
            if (f.path().parent_path().filename() == "sounds") sounds += double(f.file_size());
        }
    }
    state.counters["MB_all"] = all / 1e6;
    state.counters["MB_sounds"] = sounds / 1e6;
}
BENCHMARK(BM_AssetFolderSize)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
