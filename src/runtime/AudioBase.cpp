/*
 * Keeps the decoded sounds by name and the log of started playbacks for the audio backends.
 * addSound refuses what cannot be played and brings the rest to the mixer's rate, so play only has
 * to find the sound, limit its start and pass it to the backend's startPlayback.
 */
#include "runtime/AudioBase.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/Mixer.hpp"
#include "runtime/Wav.hpp"

namespace rt {

void AudioBase::addSound(SoundDataPtr s) {
    if (!s) throw std::invalid_argument("addSound: no sound data");
    if (s->name.empty()) throw std::invalid_argument("addSound: a sound needs a name");
    if (s->channels != 1 && s->channels != 2)
        throw std::invalid_argument("addSound: \"" + s->name + "\" has " + std::to_string(s->channels) +
                                    " channels; only mono and stereo are played");
    if (s->rate <= 0) throw std::invalid_argument("addSound: \"" + s->name + "\" has no sample rate");
    if (s->rate != Mixer::RATE) s = std::make_shared<SoundData>(resample(*s, Mixer::RATE));
    sounds_[s->name] = std::move(s);
}

SoundDataPtr AudioBase::sound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

ChannelPtr AudioBase::play(const std::string& name, double startMs, double volume) {
    auto s = sound(name);
    if (!s) throw std::invalid_argument("play: no sound is registered as \"" + name + "\"");
    // A start past the end is pulled back to it: 5000 on a sound of 3000 ms becomes 3000.
    double from = startMs > 0 ? std::min(startMs, s->durationMs()) : 0.0; // NaN starts at 0
    if (!muted_) log_.push_back({name, from, logTime()});
    return startPlayback(s, from, volume);
}

void AudioBase::takeOver(const AudioBase& earlier) {
    // A sound already registered here wins over the earlier one of the same name. The earlier log
    // goes in front, which keeps its starts ahead of this backend's own.
    for (const auto& [name, s] : earlier.sounds_) sounds_.try_emplace(name, s);
    log_.insert(log_.begin(), earlier.log_.begin(), earlier.log_.end());
    muted_ = earlier.muted_;
}

std::function<std::vector<SoundStart>()> soundLogHook(std::weak_ptr<const Audio> audio) {
    return [audio = std::move(audio)] {
        auto a = audio.lock();
        return a ? a->log() : std::vector<SoundStart>{};
    };
}

} // namespace rt
