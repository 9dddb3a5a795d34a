#pragma once
// Sums any number of playbacks into one stereo stream. Not thread-safe on
// its own: the device backend calls it under the device's lock.
//
// The mixer counts the frames it has produced (its clock). A playback may
// be given a clock frame to begin at, and ends can be reported ahead of
// time (lookahead): the device backend reports an end early enough that a
// playback started from the end handler (looping music, the next line of a
// sequence) is queued to begin exactly at the frame where the old one ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Sound.hpp"

namespace rt {

class Mixer {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2; // output is interleaved stereo
    // Gain changes, resumes from the middle of a sound and stops glide over
    // this many frames (about 6 ms) instead of clicking.
    static constexpr int RAMP_FRAMES = 256;
    // The sum passes unchanged up to this level and is bent smoothly
    // towards 1 above it, so overlapping sounds never hard-clip.
    static constexpr float KNEE = 0.75f;
    // While a spoken line sounds, music plays this much softer (-6 dB: the
    // cooked music sits 5.5 LU under the voice, so 11.5 LU while ducked).
    // It dips over about 50 ms and comes back over about half a second.
    static constexpr float DUCK = 0.5f;
    static constexpr int DUCK_ATTACK_FRAMES = 2205;
    static constexpr int DUCK_RELEASE_FRAMES = 22050;

    using Id = uint64_t;
    struct End {
        Id id;
        uint64_t frame; // clock frame at which its last sample has been played
    };

    Mixer();

    // Sound data must be at RATE. The playback begins at clock frame `at`
    // (now, if that has passed). A start past the end ends at once. A
    // compressed sound is decoded as it plays, a little ahead, in mix();
    // its stream is opened and sought here. Where it cannot be decoded it
    // plays silence for its length, so its end still comes on time.
    Id start(SoundDataPtr s, double fromMs, double volume, uint64_t at = 0);
    // Fades the playback out; it is never reported as ended.
    void stop(Id id);
    void setVolume(Id id, double volume);
    // Frames of the sound played so far, as ms from its start; none once it
    // has been stopped or has finished sounding.
    std::optional<double> positionMs(Id id) const;

    // Ends are reported once the end lies at most this many frames ahead.
    void setLookahead(uint64_t frames) { lookahead_ = frames; }

    // Writes `frames` stereo frames (overwrites out).
    void mix(float* out, size_t frames);
    // Ends reported since the last call, in the order they happen.
    std::vector<End> takeEnded();
    bool anyEnded() const { return !ended_.empty(); }
    size_t voiceCount() const { return voices_.size(); }
    uint64_t clock() const { return clock_; }
    // The gain music plays at now: 1, or down to DUCK under speech.
    float duck() const { return duck_; }

    static float limit(float x);

private:
    struct Voice {
        Id id;
        SoundDataPtr data;
        size_t pos;      // next frame of the sound
        uint64_t at;     // clock frame at which frame `pos` plays
        float gain;      // applied now
        float target;    // gain being ramped to
        bool stopping;   // fading out to removal, never reported
        bool reported;   // its end has been reported
        size_t released = 0; // frames of a mapped sound handed back to the system
        // A compressed sound: its stream and the frames decoded ahead.
        std::unique_ptr<SoundStream> stream;
        std::unique_ptr<float[]> buf;
        size_t bufFrom = 0, bufFrames = 0;
    };
    static constexpr size_t STREAM_AHEAD = 2048; // frames decoded at a time
    std::vector<Voice> voices_;
    std::vector<End> ended_;
    uint64_t clock_ = 0;
    uint64_t lookahead_ = 0;
    Id next_ = 1;
    float duck_ = 1.f;

    Voice* find(Id id);
    const Voice* find(Id id) const;
    void mixChunk(float* acc, size_t n);
    void releasePlayed(Voice& v);
    void decodeAhead(Voice& v);
    template <class Sample>
    size_t mixVoice(Voice& v, const Sample* src, size_t srcFrom, size_t srcEnd, float unit, float duck0,
                    float duckStep, float* acc, size_t i, size_t n);
    void reportEnds();
};

} // namespace rt
