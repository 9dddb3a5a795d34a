/*
 * Plays queued cues in turn: each completion event drops its watch and takes the next name, and an
 * exhausted queue runs the callback. Starting a new list unwatches the current playback first, so
 * its end cannot advance the new queue.
 */
#include "classes/tool/MoreSoundMain.hpp"

namespace classes::tool {

MoreSoundMain::~MoreSoundMain() { unwatchCue(_tgSoundChannel); }

void MoreSoundMain::watchCue(const rt::ChannelPtr& c) {
    // The raw pointer serves only as an identity that onComplete compares with the current
    // channel, so a late event from an older playback is ignored.
    rt::SoundChannel* raw = c.get();
    c->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, "seq"),
                   [this, raw](rt::Event*) { onComplete(raw); });
}

void MoreSoundMain::unwatchCue(const rt::ChannelPtr& c) {
    if (c) c->removeListener(rt::ev::SOUND_COMPLETE, rt::HandlerKey::tag(this, "seq"));
}

void MoreSoundMain::startNext() {
    std::string next = _soundArr.front();
    _soundArr.erase(_soundArr.begin());
    _tgSoundIn = true;
    _tgSoundPosition = 0;
    playCue(next, 0);
}

void MoreSoundMain::onMakeTipsSound(std::vector<std::string>& list, std::function<void()> callback) {
    unwatchCue(_tgSoundChannel);
    _soundArr = std::move(list);
    list.clear();
    _fun = std::move(callback);
    nextOrFinish(); // an empty list is over at once
}

void MoreSoundMain::onCutTipsSound() {
    onStopTipsSound();
    unwatchCue(_tgSoundChannel);
    _soundArr.clear();
    _fun = nullptr;
    _tgSound.clear();
    _tgSoundIn = false;
}

void MoreSoundMain::nextOrFinish() {
    if (!_soundArr.empty()) {
        startNext();
        return;
    }
    // Lowered before the callback, which may start another list.
    _tgSoundIn = false;
    runCallback();
}

void MoreSoundMain::onComplete(rt::SoundChannel* c) {
    if (!_tgSoundChannel || _tgSoundChannel.get() != c) return;
    unwatchCue(_tgSoundChannel);
    nextOrFinish();
}

} // namespace classes::tool
