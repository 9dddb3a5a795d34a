/*
 * Keeps track of the control the remote stands on, draws the marker on it and says its words when
 * an arrow moves there. The shell calls press with the rows of the current screen, while onKey and
 * onTouch listen on their own and keep _keyUsed, which decides whether the marker shows in the
 * after-key setting. Speech started by press is watched on each frame by onWordsTick until it ends
 * or is cut.
 */
#include "classes/RemoteFocus.hpp"

#include <algorithm>

namespace classes {

namespace {

// The marker is known again by equality with a fresh copy of this glow, so the values must be the
// same on each call or markOff would not find what markOn added.
rt::GlowFilter focusGlow() {
    rt::GlowFilter g;
    g.color = 0x00FF00;
    g.alpha = 1;
    g.blurX = g.blurY = 16;
    g.strength = 8;
    g.quality = 8;
    return g;
}

bool isKeyOfRows(int code) {
    using namespace rt::key;
    return code == LEFT || code == RIGHT || code == UP || code == DOWN || code == ENTER;
}

} // namespace

RemoteFocus::RemoteFocus(rt::EventDispatcher& ticks, rt::EventDispatcher& keys, rt::EventDispatcher& touches,
                         const DeploySettings& settings)
    : _ticks(ticks), _settings(settings) {
    keys.on(rt::ev::KEY_DOWN, this, &RemoteFocus::onKey);
    touches.on(rt::ev::MOUSE_DOWN, this, &RemoteFocus::onTouch);
}

void RemoteFocus::markOn(rt::DisplayObject& c) {
    auto f = c.filters();
    if (std::find(f.begin(), f.end(), focusGlow()) != f.end()) return;
    f.push_back(focusGlow());
    c.setFilters(std::move(f));
}

void RemoteFocus::markOff(rt::DisplayObject& c) {
    auto f = c.filters();
    auto end = std::remove(f.begin(), f.end(), focusGlow());
    if (end == f.end()) return;
    f.erase(end, f.end());
    c.setFilters(std::move(f));
}

bool RemoteFocus::markerShown() const { return _settings.focusMarker != "after-key" || _keyUsed; }

void RemoteFocus::clear() {
    // Only the marker goes; the focus itself stays, so the next key goes on from the same control.
    if (_miBtnMc) markOff(*_miBtnMc);
}

void RemoteFocus::set(rt::DisplayObject* control, bool clearOld) {
    if (clearOld) clear();
    // With no control the focus stays where it was, though its marker may already be off.
    if (!control) return;
    _miBtnMc = control->shared_from_this();
    if (markerShown()) markOn(*_miBtnMc);
}

void RemoteFocus::press(const FocusMap& rows, int code, Screen* speaker) {
    using namespace rt::key;
    cutWords();
    const auto before = _miBtnMc.lock();
    pressKey(rows, _miBtnMc, code, {[this](rt::DisplayObject& c) {
                                        if (markerShown()) markOn(c);
                                    },
                                    [](rt::DisplayObject& c) { markOff(c); }});
    if (!speaker || (code != LEFT && code != RIGHT && code != UP && code != DOWN)) return;
    rt::DisplayObject* now = _miBtnMc.get();
    // Silent when the key moved nothing, for instance at the end of a row, or when the screen is
    // already talking.
    if (!now || now == before.get() || speaker->speaking()) return;
    auto words = speaker->focusWords(*now);
    if (words.empty()) return;
    _speaker = speaker;
    toFocusSound.onMakeTipsSound(words, [this] { _ticks.off(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick); });
    _ticks.on(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick);
}

// Heard before or after the shell runs the key: either way the focus it
// leaves is marked.
void RemoteFocus::onKey(rt::Event* e) {
    if (!e || !isKeyOfRows(e->keyCode) || _keyUsed) return;
    _keyUsed = true;
    if (_miBtnMc) markOn(*_miBtnMc);
}

// A child who touches sees no marker until the remote is used again.
void RemoteFocus::onTouch(rt::Event*) {
    if (_settings.focusMarker != "after-key" || !_keyUsed) return;
    _keyUsed = false;
    clear();
}

void RemoteFocus::cutWords() {
    _ticks.off(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick);
    toFocusSound.onCutTipsSound();
    _speaker = nullptr;
}

void RemoteFocus::onWordsTick(rt::Event*) {
    // Also covers words that are no longer playing; cutWords then takes this listener off, so no
    // tick is spent in silence.
    if (!toFocusSound._tgSoundIn || !_speaker || _speaker->speaking()) cutWords();
}

} // namespace classes
