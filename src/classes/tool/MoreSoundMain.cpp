#include "classes/tool/MoreSoundMain.hpp"

#include <cmath>
#include <stdexcept>

namespace classes::tool {

static rt::Audio& audio() {
    auto* a = rt::Runtime::current().audio();
    if (!a) throw std::logic_error("no audio: the runtime has no sound system");
    return *a;
}

MoreSoundMain::~MoreSoundMain() { unwatch(); }

void MoreSoundMain::watch() {
    rt::SoundChannel* raw = _tgSoundChannel.get();
    _tgSoundChannel->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, "seq"),
                                 [this, raw](rt::Event*) { onComplete(raw); });
}

void MoreSoundMain::unwatch() {
    if (_tgSoundChannel) _tgSoundChannel->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "seq"));
}

void MoreSoundMain::startNext() {
    _tgSound = _soundArr.front();
    _soundArr.erase(_soundArr.begin());
    _tgSoundChannel = audio().play(_tgSound, 0);
    _tgSoundBool = true;
    _tgSoundIn = true;
    _tgSoundPosition = 0;
    watch();
}

void MoreSoundMain::onMakeTipsSound(std::vector<std::string>& list, std::function<void()> callback) {
    unwatch();
    _soundArr = std::move(list);
    list.clear();
    _fun = std::move(callback);
    nextOrFinish(); // an empty list is over at once
}

void MoreSoundMain::nextOrFinish() {
    if (!_soundArr.empty()) {
        startNext();
        return;
    }
    _tgSoundIn = false;
    if (_fun) {
        auto fn = _fun; // the call-back may start a new sequence
        fn();
    }
}

void MoreSoundMain::onComplete(rt::SoundChannel* c) {
    if (!_tgSoundChannel || _tgSoundChannel.get() != c) return;
    unwatch();
    nextOrFinish();
}

void MoreSoundMain::onStopTipsSound() {
    if (!_tgSoundBool) return;
    _tgSoundBool = false;
    if (_tgSoundChannel) {
        _tgSoundPosition = (long long)std::floor(_tgSoundChannel->position());
        _tgSoundChannel->stop();
        unwatch();
    }
}

void MoreSoundMain::onContinueTipsSound() {
    if (_tgSoundBool || _tgSound.empty()) return;
    _tgSoundBool = true;
    _tgSoundChannel = audio().play(_tgSound, double(_tgSoundPosition));
    watch();
}

} // namespace classes::tool
