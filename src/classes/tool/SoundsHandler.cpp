#include "classes/tool/SoundsHandler.hpp"

#include <algorithm>
#include <cmath>

namespace classes::tool {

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

void SoundsHandler::watchCue(const rt::ChannelPtr& c) {
    rt::SoundChannel* raw = c.get();
    c->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, "tg"), [this, raw](rt::Event*) { onTgComplete(raw); });
    _watched.push_back(c);
}

void SoundsHandler::unwatchCue(const rt::ChannelPtr& c) {
    if (!c) return;
    c->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "tg"));
    std::erase(_watched, c);
}

void SoundsHandler::onMakeTipsSound(const std::string& name, std::function<void()> callback) {
    _tgSoundIn = true;
    _tgSoundPosition = 0;
    _fun = std::move(callback); // replaces any earlier one
    playCue(name, 0);
}

void SoundsHandler::onTgComplete(rt::SoundChannel* c) {
    // The ended playback and the current one leave the watched set; the
    // current call-back runs.
    for (auto& w : _watched)
        if (w.get() == c) {
            unwatchCue(rt::ChannelPtr(w));
            break;
        }
    unwatchCue(_tgSoundChannel);
    _tgSoundIn = false;
    runCallback();
}

} // namespace classes::tool
