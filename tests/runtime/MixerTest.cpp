// The mixer: sums, volume, start positions, stops, ends and the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/Mixer.hpp"
#include "runtime/SoundStreamFakes.hpp"

namespace {

using rt::Mixer;

// These tests drive a mixer directly, with no audio device, by starting synthetic sounds, pulling
// blocks of output and checking the samples and playback state. Constant sounds make levels and
// sums predictable, while a ramp reveals which source frame is heard. Each block pulled also
// advances the mixer's clock, so successive pulls within a test continue one timeline, and
// positions, ends and queued starts are all measured against it. Every test builds its own mixer,
// so no state passes between them.
rt::SoundDataPtr constant(const char* name, size_t frames, float l, float r = NAN) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = name;
    // NAN as the right level means mono, since any real number, 0 included, is a valid level for a
    // second channel.
    s->channels = std::isnan(r) ? 1 : 2;
    for (size_t i = 0; i < frames; ++i) {
        s->samples.push_back(l);
        if (s->channels == 2) s->samples.push_back(r);
    }
    return s;
}

// Sample i of the sound is i / 100000: a ramp shows which frame is played.
rt::SoundDataPtr ramp(size_t frames) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = "ramp";
    for (size_t i = 0; i < frames; ++i) s->samples.push_back(float(i) / 100000.f);
    return s;
}

// Output is interleaved stereo, so frame i sits at out[2 * i] and out[2 * i + 1]. The 99 filler
// makes a test fail if mix adds to the buffer or leaves part of it unwritten.
std::vector<float> run(Mixer& m, size_t frames) {
    std::vector<float> out(frames * 2, 99.f);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, OverlappingPlaybacksSumWithTheirVolumes) {
    Mixer m;
    m.start(constant("a", 1000, 0.2f), 0, 1.0);
    m.start(constant("b", 1000, 0.3f, -0.4f), 0, 0.5);
    auto out = run(m, 600);
    for (size_t i = 0; i < 600; ++i) {
        // The mono sound reaches both sides at 0.2. The stereo one is halved to 0.15 left and -0.2
        // right, so the right side cancels out.
        ASSERT_FLOAT_EQ(out[2 * i], 0.2f + 0.15f) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], 0.2f - 0.2f) << i;
    }
}

TEST(Mixer, SilenceWhenNothingPlays) {
    Mixer m;
    auto out = run(m, 300);
    for (float x : out) ASSERT_EQ(x, 0.f);
}

TEST(Mixer, StartFromAPositionPlaysFromThatFrameAndReportsIt) {
    Mixer m;
    auto id = m.start(ramp(44100), 100.0, 1.0); // frame 4410
    EXPECT_DOUBLE_EQ(*m.positionMs(id), 100.0);
    auto out = run(m, 1000);
    // The resume fades in; past the ramp it plays the source frame for frame.
    for (size_t i = Mixer::RAMP_FRAMES; i < 1000; ++i) ASSERT_FLOAT_EQ(out[2 * i], float(4410 + i) / 100000.f) << i;
    // Unfaded, the first sample would be 4410 / 100000 = 0.0441, so a value below 0.001 proves the
    // fade-in.
    EXPECT_LT(std::abs(out[0]), 0.001f);
    EXPECT_DOUBLE_EQ(*m.positionMs(id), (4410 + 1000) * 1000.0 / 44100);
}

TEST(Mixer, PositionCarriesTheFractionOfAMillisecond) {
    Mixer m;
    auto id = m.start(ramp(44100), 0, 1.0);
    // 1323 frames are exactly 30 ms at 44100 Hz; the other 100 add about 2.27 ms, which rounding
    // to whole milliseconds would lose.
    run(m, 441 * 3 + 100);
    EXPECT_NEAR(*m.positionMs(id), 30.0 + 100.0 / 44.1, 1e-9);
}

TEST(Mixer, VolumeChangesGlideInsteadOfJumping) {
    Mixer m;
    auto id = m.start(constant("a", 5000, 0.5f), 0, 1.0);
    run(m, 100);
    m.setVolume(id, 0.0);
    auto out = run(m, 1000);
    float prev = 0.5f;
    for (size_t i = 0; i < 1000; ++i) {
        // A full glide from 0.5 to 0 over RAMP_FRAMES may drop by at most this much per frame;
        // 1e-6 absorbs float rounding.
        ASSERT_LE(prev - out[2 * i], 0.5f / Mixer::RAMP_FRAMES + 1e-6f) << i;
        prev = out[2 * i];
    }
    EXPECT_EQ(out[2 * 999], 0.f);
}

TEST(Mixer, StopFadesOutAndIsNeverReportedAsAnEnd) {
    Mixer m;
    auto id = m.start(constant("a", 600, 0.5f), 0, 1.0);
    run(m, 100);
    m.stop(id);
    // The id loses its position at once, although the voice still sounds while it fades.
    EXPECT_FALSE(m.positionMs(id));
    auto out = run(m, 2000); // well past where it would have ended
    EXPECT_GT(out[0], 0.49f);
    EXPECT_EQ(out[2 * (Mixer::RAMP_FRAMES + 1)], 0.f);
    EXPECT_FALSE(m.anyEnded());
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, StopTakesBackAnEndAlreadyFound) {
    Mixer m;
    auto id = m.start(constant("a", 50, 0.5f), 0, 1.0);
    run(m, 100);
    ASSERT_TRUE(m.anyEnded());
    // The end was found but not yet collected, so stopping the id must remove it from the pending
    // list.
    m.stop(id);
    EXPECT_TRUE(m.takeEnded().empty());
}

TEST(Mixer, EndsAreReportedInTheOrderTheyHappenWithTheirFrames) {
    Mixer m;
    auto longer = m.start(constant("long", 700, 0.1f), 0, 1.0);
    auto shorter = m.start(constant("short", 300, 0.1f), 0, 1.0);
    auto tied = m.start(constant("tied", 700, 0.1f), 0, 1.0);
    run(m, 200);
    EXPECT_FALSE(m.anyEnded());
    // Both end frames, 300 and 700, fall inside this one block, so the order cannot come from
    // separate mix calls.
    run(m, 1000);
    auto ends = m.takeEnded();
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].id, shorter);
    EXPECT_EQ(ends[0].frame, 300u);
    EXPECT_EQ(ends[1].id, longer); // same frame as tied: start order
    EXPECT_EQ(ends[2].id, tied);
    EXPECT_EQ(ends[2].frame, 700u);
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_TRUE(m.takeEnded().empty());
}

TEST(Mixer, StartPastTheEndEndsAtOnce) {
    Mixer m;
    // 441 frames last 10 ms, so 500 ms lies far past the end. The end is available before anything
    // is mixed.
    auto id = m.start(constant("a", 441, 0.5f), 500.0, 1.0);
    auto ends = m.takeEnded();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].id, id);
    auto out = run(m, 10);
    EXPECT_EQ(out[0], 0.f);
}

// What the device backend relies on for looping music: the end is known
// ahead, and the next playback queued at its frame continues without a gap.
TEST(Mixer, AQueuedStartFollowsAnEndSeamlessly) {
    Mixer m;
    m.setLookahead(600);
    m.start(constant("a", 1000, 0.1f), 0, 1.0);
    run(m, 300);
    // At frame 300 the end is still 700 frames away, beyond the lookahead of 600.
    EXPECT_FALSE(m.anyEnded());
    run(m, 200); // 500 frames mixed: the end at 1000 is within 600
    auto ends = m.takeEnded();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].frame, 1000u);
    auto next = m.start(constant("b", 1000, 0.2f), 0, 1.0, ends[0].frame);
    EXPECT_DOUBLE_EQ(*m.positionMs(next), 0.0);
    auto out = run(m, 1000); // frames 500 to 1499
    // This block starts at frame 500, so index 499 is frame 999, the last of the old sound, and
    // index 500 is frame 1000, the first of the new.
    EXPECT_FLOAT_EQ(out[2 * 499], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * 500], 0.2f);
    EXPECT_DOUBLE_EQ(*m.positionMs(next), 500 * 1000.0 / 44100);
    EXPECT_EQ(m.clock(), 1500u);
}

TEST(Mixer, AQueuedStartStoppedBeforeItBeginsIsNeverHeard) {
    Mixer m;
    auto id = m.start(constant("b", 1000, 0.2f), 0, 1.0, 500);
    m.stop(id);
    auto out = run(m, 1000);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0.f) << i;
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_FALSE(m.anyEnded());
}

TEST(Mixer, AQueuedStartWhoseFrameHasPassedBeginsAtOnce) {
    Mixer m;
    run(m, 1000);
    // The clock already stands at 1000, so start frame 10 is in the past.
    m.start(constant("b", 100, 0.2f), 0, 1.0, 10);
    auto out = run(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
}

TEST(Mixer, LimiterPassesQuietSumsAndBendsLoudOnesBelowOne) {
    for (float x : {0.f, 0.1f, -0.5f, Mixer::KNEE, -Mixer::KNEE}) EXPECT_EQ(Mixer::limit(x), x);
    float prev = Mixer::limit(Mixer::KNEE);
    // The range reaches 8, the sum of eight full-scale voices.
    for (float x = Mixer::KNEE + 0.01f; x < 8.f; x += 0.01f) {
        float y = Mixer::limit(x);
        ASSERT_GT(y, prev) << x; // monotonic: louder stays louder
        ASSERT_LT(y, 1.f) << x;
        ASSERT_EQ(Mixer::limit(-x), -y);
        prev = y;
    }
    // No kink at the knee: the slope there is still about 1.
    EXPECT_NEAR((Mixer::limit(Mixer::KNEE + 1e-3f) - Mixer::KNEE) / 1e-3f, 1.0f, 0.01f);
}

TEST(Mixer, ManyLoudPlaybacksNeverClip) {
    Mixer m;
    // Eight voices sum to 7.2 on the left and -7.2 on the right, testing both signs of the
    // limiter.
    for (int i = 0; i < 8; ++i) m.start(constant("a", 500, 0.9f, -0.9f), 0, 1.0);
    auto out = run(m, 400);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_LT(std::abs(out[i]), 1.f) << i;
    EXPECT_GT(out[0], 0.99f);
}

rt::SoundDataPtr kinded(rt::SoundKind kind, size_t frames, float l, float r = NAN) {
    auto s = std::const_pointer_cast<rt::SoundData>(constant("k", frames, l, r));
    s->kind = kind;
    return s;
}

// Music under a line of speech: it dips smoothly while the line sounds and
// comes back after it; an effect or other music leaves it alone.
TEST(Mixer, MusicDipsWhileALineIsSpoken) {
    const size_t start = 4410, len = 8820, total = 60000;
    const float music = 0.2f, other = 0.3f;
    for (auto kind : {rt::SoundKind::speech, rt::SoundKind::effect, rt::SoundKind::music}) {
        SCOPED_TRACE(int(kind));
        const bool ducks = kind == rt::SoundKind::speech;
        Mixer m;
        m.start(kinded(rt::SoundKind::music, total, music, music), 0, 1.0);
        m.start(kinded(kind, len, other), 0, 1.0, start);
        auto out = run(m, total);
        std::vector<float> bed(total); // the music's part of the left channel
        for (size_t i = 0; i < total; ++i) bed[i] = out[2 * i] - (i >= start && i < start + len ? other : 0.f);
        EXPECT_FLOAT_EQ(bed[start - 257], music) << "before the line (the mixer looks one 256-frame chunk ahead)";
        const size_t dipped = start + Mixer::DUCK_ATTACK_FRAMES + 256;
        EXPECT_NEAR(bed[dipped], ducks ? music * Mixer::DUCK : music, 1e-4) << "in the line";
        EXPECT_NEAR(bed[start + len - 1], ducks ? music * Mixer::DUCK : music, 1e-4) << "at its end";
        EXPECT_NEAR(bed[start + len + Mixer::DUCK_RELEASE_FRAMES + 256], music, 1e-4) << "back after it";
        EXPECT_GT(bed[start + len + Mixer::DUCK_RELEASE_FRAMES / 4], ducks ? music * Mixer::DUCK : music - 1e-4)
            << "on its way back";
        const float steepest = music * (1 - Mixer::DUCK) / Mixer::DUCK_ATTACK_FRAMES * 1.01f;
        for (size_t i = 1; i < total; ++i) ASSERT_LE(std::abs(bed[i] - bed[i - 1]), steepest) << "a step at " << i;
    }
}

// A compressed sound plays as its decoded samples would, frame for frame,
// across the mixer's chunks and its own read-ahead, from the start, from a
// position and queued at a frame.
TEST(Mixer, ACompressedSoundPlaysFrameForFrameAsItsDecodedSamples) {
    auto [packedSound, src] = fx::packed("music", 20000, 2);
    auto decoded = std::make_shared<rt::SoundData>();
    decoded->name = "music";
    decoded->channels = 2;
    for (size_t i = 0; i < 20000; ++i)
        for (int c = 0; c < 2; ++c) decoded->samples.push_back(fx::FakeSource::at(i, c));
    struct Start {
        double fromMs;
        uint64_t at;
    };
    for (Start st : {Start{0, 0}, Start{100, 0}, Start{0, 777}, Start{250.5, 3000}}) {
        SCOPED_TRACE(testing::Message() << "from " << st.fromMs << " ms at frame " << st.at);
        Mixer a, b;
        a.start(packedSound, st.fromMs, 0.8, st.at);
        b.start(decoded, st.fromMs, 0.8, st.at);
        for (size_t n : {1000, 1, 4097, 333, 20000}) { // callbacks of any size
            auto x = run(a, n), y = run(b, n);
            for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x[i], y[i]) << i;
        }
        EXPECT_EQ(a.takeEnded().size(), 1u);
        EXPECT_EQ(a.voiceCount(), 0u);
    }
}

// Data that cannot be decoded (damaged after the start, or no stream at
// all) is silence; the playback still lasts its length, so the game's
// next step comes when it would have.
TEST(Mixer, UndecodableDataPlaysAsSilenceAndEndsOnTime) {
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "damaged at frame 3000" : "no stream");
        auto [s, src] = fx::packed("line", 10000);
        src->damagedAt = 3000;
        src->opens = opens;
        Mixer m;
        auto id = m.start(s, 0, 1.0);
        auto out = run(m, 9000);
        EXPECT_FALSE(m.anyEnded());
        if (opens) {
            EXPECT_FLOAT_EQ(out[2 * 2999], fx::FakeSource::at(2999, 0));
        }
        for (size_t i = 3000; i < 9000; ++i) ASSERT_EQ(out[2 * i], 0.f) << i;
        EXPECT_NEAR(*m.positionMs(id), 9000 * 1000.0 / 44100, 1e-9);
        run(m, 2000);
        auto ends = m.takeEnded();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].frame, 10000u);
    }
}

TEST(Mixer, EveryPlaybackOfACompressedSoundHasAStreamOfItsOwn) {
    auto [s, src] = fx::packed("music", 50000);
    Mixer m;
    m.start(s, 0, 0.5);
    m.start(s, 500.0, 0.5, 100); // the same sound a little later, from elsewhere
    EXPECT_EQ(src->opened, 2);
    auto out = run(m, 2000);
    const size_t i = 1500; // both playing, past the resume's fade-in
    EXPECT_NEAR(out[2 * i], 0.5f * (fx::FakeSource::at(i, 0) + fx::FakeSource::at(22050 + i - 100, 0)), 1e-6);
}

} // namespace
