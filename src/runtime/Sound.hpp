#pragma once
// Sounds by registered name; any number of playbacks mixed.
// A playback's end is delivered on the runtime's thread, between ticks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.hpp"
#include "runtime/Runtime.hpp"

namespace rt {

// What a sound is decides how it mixes: music dips while a line is spoken.
enum class SoundKind { effect, speech, music };

// Samples decoded as they are needed: a compressed sound's playback reads
// through one of these, a little ahead of what it plays.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Up to `frames` interleaved frames into out; fewer only at the end or
    // where the data is damaged (0: nothing more can be read).
    virtual size_t read(float* out, size_t frames) = 0;
    // To the exact frame; false when the data does not allow it.
    virtual bool seek(size_t frame) = 0;
};

// A compressed sound's bytes; each playback opens its own stream.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual std::unique_ptr<SoundStream> open() const = 0; // null when it cannot be read
};

struct SoundData {
    std::string name;
    SoundKind kind = SoundKind::effect;
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved, -1..1
    // Or the sound file's own 16-bit samples (interleaved), kept alive by
    // `keep`: read where they lie as they play, never decoded whole.
    const int16_t* pcm16 = nullptr;
    // Or a compressed file, decoded as it plays.
    std::shared_ptr<const SoundSource> source;
    size_t frameCount = 0; // of pcm16 or source
    std::shared_ptr<const void> keep;
    bool packed() const { return pcm16 || source; }
    size_t frames() const { return packed() ? frameCount : channels ? samples.size() / size_t(channels) : 0; }
    double durationMs() const { return rate ? double(frames()) * 1000.0 / rate : 0; }
};
using SoundDataPtr = std::shared_ptr<const SoundData>;

struct SoundStart {
    std::string name;
    double fromMs = 0;
    Us at = 0; // app time the playback started
};

// One playback. Sends ev::SOUND_COMPLETE when it plays to its end; a
// stopped playback sends nothing.
class SoundChannel : public EventDispatcher {
public:
    virtual double position() const = 0; // ms from the sound's start, with fraction
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual void setVolume(double v) = 0;
    virtual double volume() const = 0;
    virtual const std::string& soundName() const = 0;
};
using ChannelPtr = std::shared_ptr<SoundChannel>;

class Audio : public Scheduler {
public:
    ~Audio() override = default;
    virtual void addSound(SoundDataPtr s) = 0;
    virtual SoundDataPtr sound(const std::string& name) const = 0; // null when unknown
    // Starts a playback; an unknown name throws with the name in the message.
    virtual ChannelPtr play(const std::string& name, double startMs = 0, double volume = 1) = 0;
    virtual const std::vector<SoundStart>& log() const = 0;
    virtual size_t playingCount() const = 0;
};

} // namespace rt
