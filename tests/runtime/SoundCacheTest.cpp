// Short compressed sounds are decoded on their first play and kept within a
// budget, least recently played out first; music and uncompressed sounds go
// to the mixer as they are.
#include <gtest/gtest.h>

#include "runtime/SoundCache.hpp"
#include "runtime/SoundStreamFakes.hpp"

namespace {

constexpr size_t kBytesPerFrame = sizeof(float); // mono floats

TEST(SoundCache, AShortSoundIsDecodedOnceOnItsFirstPlay) {
    rt::SoundCache cache;
    auto [s, src] = fx::packed("right1", 4000);
    EXPECT_EQ(src->opened, 0); // nothing before it plays
    auto first = cache.forPlay(s);
    auto again = cache.forPlay(s);
    EXPECT_EQ(src->opened, 1);
    EXPECT_EQ(first, again);
    ASSERT_EQ(first->samples.size(), 4000u);
    EXPECT_EQ(first->source, nullptr);
    EXPECT_EQ(first->name, "right1");
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(first->samples[i], fx::FakeSource::at(i, 0)) << i;
    EXPECT_EQ(cache.bytes(), 4000 * kBytesPerFrame);
}

TEST(SoundCache, MusicAndUncompressedSoundsPassAsTheyAre) {
    rt::SoundCache cache;
    auto [music, src] = fx::packed("BgSound_W", rt::SoundCache::STREAM_FRAMES + 1, 2);
    EXPECT_EQ(cache.forPlay(music), music);
    EXPECT_EQ(src->opened, 0); // the mixer streams it
    auto plain = std::make_shared<rt::SoundData>();
    plain->name = "tick";
    plain->samples.assign(100, 0.1f);
    EXPECT_EQ(cache.forPlay(plain), plain);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(SoundCache, TheLeastRecentlyPlayedMakeRoomAndAPlaybackKeepsItsOwn) {
    rt::SoundCache cache(3000 * kBytesPerFrame);
    auto [a, srcA] = fx::packed("a", 1000);
    auto [b, srcB] = fx::packed("b", 1000);
    auto [c, srcC] = fx::packed("c", 1500);
    cache.forPlay(a);
    auto playingB = cache.forPlay(b);
    cache.forPlay(a); // a was played last: b goes first
    cache.forPlay(c);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_LE(cache.bytes(), 3000 * kBytesPerFrame);
    cache.forPlay(a);
    cache.forPlay(c);
    EXPECT_EQ(srcA->opened, 1);
    EXPECT_EQ(srcC->opened, 1);
    ASSERT_EQ(playingB->samples.size(), 1000u); // still whole for the playback that holds it
    EXPECT_EQ(playingB->samples[999], fx::FakeSource::at(999, 0));
    cache.forPlay(b);
    EXPECT_EQ(srcB->opened, 2); // decoded again
}

TEST(SoundCache, ASoundLargerThanTheBudgetIsPlayedButNotKept) {
    rt::SoundCache cache(1000 * kBytesPerFrame);
    auto [small, srcSmall] = fx::packed("small", 500);
    auto [big, srcBig] = fx::packed("big", 2000);
    cache.forPlay(small);
    auto played = cache.forPlay(big);
    EXPECT_EQ(played->samples.size(), 2000u);
    EXPECT_EQ(cache.count(), 1u); // the small one stays
    EXPECT_EQ(cache.bytes(), 500 * kBytesPerFrame);
}

TEST(SoundCache, ASoundThatCannotBeDecodedGoesToTheMixerAsItIs) {
    rt::SoundCache cache;
    auto [s, src] = fx::packed("broken", 1000);
    src->damagedAt = 400;
    EXPECT_EQ(cache.forPlay(s), s); // the mixer plays what decodes and silence after it
    EXPECT_EQ(cache.count(), 0u);
}

} // namespace
