#include "classes/tool/SoundsHandler.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace classes::tool {

static rt::Audio& audio() {
    auto* a = rt::Runtime::current().audio();
    if (!a) throw std::logic_error("no audio: the runtime has no sound system");
    return *a;
}

SoundsHandler::~SoundsHandler() {
    // A handler that goes away takes its playbacks' watches with it.
    unwatchBg();
    for (auto& c : _watched) c->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "tg"));
}

void SoundsHandler::watchBg() {
    if (!_bgSoundChannel) return;
    rt::SoundChannel* c = _bgSoundChannel.get();
    _bgSoundChannel->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, "bg"),
                                 [this, c](rt::Event*) { onBgComplete(c); });
}

void SoundsHandler::unwatchBg() {
    if (_bgSoundChannel) _bgSoundChannel->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "bg"));
}

void SoundsHandler::startBg(double fromMs) {
    _bgSoundChannel = audio().play(_bgSound, fromMs, _volSound);
    watchBg();
}

void SoundsHandler::onPlayBgSound(const std::string& name) {
    _bgSound = name;
    _bgSoundBool = true;
    _bgSoundPosition = 0;
    startBg(0);
}

void SoundsHandler::onBgComplete(rt::SoundChannel* c) {
    if (!_bgSoundChannel || _bgSoundChannel.get() != c) {
        // A playback that is no longer the current one only stops being watched.
        return;
    }
    unwatchBg();
    startBg(0); // the music loops for ever, from its beginning
}

void SoundsHandler::onStopBgSound() {
    if (!_bgSoundBool) return;
    _bgSoundBool = false;
    _bgSoundPosition = _bgSoundChannel ? (long long)std::floor(_bgSoundChannel->position()) : 0;
    if (_bgSoundChannel) {
        _bgSoundChannel->stop();
        unwatchBg();
    }
}

void SoundsHandler::onContinueBgSound() {
    if (_bgSoundBool || _bgSound.empty()) return;
    _bgSoundBool = true;
    startBg(double(_bgSoundPosition));
}

void SoundsHandler::watchTg(const rt::ChannelPtr& c) {
    rt::SoundChannel* raw = c.get();
    c->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, "tg"), [this, raw](rt::Event*) { onTgComplete(raw); });
    _watched.push_back(c);
}

void SoundsHandler::unwatchTg(const rt::ChannelPtr& c) {
    if (!c) return;
    c->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "tg"));
    std::erase(_watched, c);
}

void SoundsHandler::onMakeTipsSound(const std::string& name, std::function<void()> callback) {
    _tgSound = name;
    _tgSoundChannel = audio().play(name, 0);
    _tgSoundBool = true;
    _tgSoundIn = true;
    _tgSoundPosition = 0;
    _fun = std::move(callback);
    watchTg(_tgSoundChannel);
}

void SoundsHandler::onTgComplete(rt::SoundChannel* c) {
    // The ended playback and the current one leave the watched set; the
    // current call-back runs.
    for (auto& w : _watched)
        if (w.get() == c) {
            unwatchTg(rt::ChannelPtr(w));
            break;
        }
    unwatchTg(_tgSoundChannel);
    _tgSoundIn = false;
    if (_fun) {
        auto fn = _fun;
        fn();
    }
}

void SoundsHandler::onStopTipsSound() {
    if (!_tgSoundBool) return;
    _tgSoundBool = false;
    if (_tgSoundChannel) {
        _tgSoundPosition = (long long)std::floor(_tgSoundChannel->position());
        _tgSoundChannel->stop();
        unwatchTg(_tgSoundChannel);
    }
}

void SoundsHandler::onContinueTipsSound() {
    // A cue that was never started has nothing to resume.
    if (_tgSoundBool || _tgSound.empty()) return;
    _tgSoundBool = true;
    _tgSoundChannel = audio().play(_tgSound, double(_tgSoundPosition));
    watchTg(_tgSoundChannel);
}

} // namespace classes::tool
