/*
 * Carries the waiting a quiz does between taps: a spoken cue, a watched animation or a verdict
 * slide runs, and its callback moves the quiz on. clickBool, jumpBool and the watch fields record
 * what is under way, so that a pause can halt it and a resume can pick it up from the same state.
 * Screen parts are looked up by path at each use, and a missing one throws.
 */
#include "classes/testGame/QuizMain.hpp"

#include <cmath>
#include <stdexcept>

#include "classes/testGame/TestGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/FiltersMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Tween.hpp"

namespace classes::testGame {

QuizMain::QuizMain(TestGameMain& driver) : main(&driver), _rt(driver.runtime()) {}

// The runtime may be going already (the quiz released with it).
QuizMain::~QuizMain() {
    // Tweens left paused would otherwise wait for an owner that is gone.
    if (rt::Runtime::exists()) rt::Runtime::current().tweens().resumeOf(this);
}

// Detaches through onAddEvent rather than onUnlisten, so clickBool still tells onPlayGame whether
// to attach again. A quiz paused in the middle of a cue has it false and stays deaf on resume
// until onListen runs.
void QuizMain::onStopGame() {
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
    if (gameMc) onAddEvent(false);
    if (_watchMc && !_watchFrozen) {
        toFrame.onStopMcEnter(*_watchMc);
        _watchFrozen = true;
    }
    if (jumpBool) _rt.tweens().pauseOf(this);
}

void QuizMain::onPlayGame() {
    if (toSound._tgSoundIn) toSound.onContinueTipsSound();
    if (clickBool && gameMc) onAddEvent(true);
    if (_watchMc && _watchFrozen) {
        _watchFrozen = false;
        // Starts the watch again towards the stored target; the quiz's own callback has waited in
        // _watchFun meanwhile.
        toFrame.onFrame(*_watchMc, _watchTarget, [this] { onWatchDone(); });
    }
    if (jumpBool) _rt.tweens().resumeOf(this);
}

void QuizMain::onListen() {
    clickBool = true;
    onAddEvent(true);
}

void QuizMain::onUnlisten() {
    clickBool = false;
    onAddEvent(false);
}

void QuizMain::onSpeak(const std::string& cue) {
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
    onUnlisten();
    toSound.onMakeTipsSound(cue, [this] { onListen(); });
}

void QuizMain::onWatch(const std::shared_ptr<rt::MovieClip>& mc, const tool::PlayToFrame::Target& target,
                       std::function<void()> then) {
    _watchMc = mc;
    _watchTarget = target;
    _watchFun = std::move(then);
    _watchFrozen = false;
    toFrame.onFrame(*mc, target, [this] { onWatchDone(); });
}

void QuizMain::onWatchDone() {
    // The callback is taken out and the watch cleared before the call, so a callback that begins
    // another onWatch does not have its new state wiped.
    auto fn = std::move(_watchFun);
    _watchFun = nullptr;
    _watchMc.reset();
    if (fn) fn();
}

void QuizMain::onSlide(const rt::ObjPtr& obj, double y, double seconds, std::function<void()> then) {
    // Passing this as the owner is what lets pauseOf, resumeOf and the destructor find the tween.
    _rt.tweens().to(obj, rt::TweenProp::Y, y, seconds, rt::Ease::ElasticOut, this, std::move(then));
}

void QuizMain::onShowNext(rt::MovieClip& nextBtn) {
    jumpBool = false;
    nextBtn.visible = true;
    if (auto star = nextBtn.childAs<rt::MovieClip>("star_mc")) star->play();
    onListen();
    // By the remote the verdict is read; what follows is Next.
    if (main && main->everywhere()) main->mainMc->setFocus(&nextBtn, true);
}

void QuizMain::onClickSound() {
    if (auto c = gameMc ? gameMc->childAs<rt::MovieClip>("clicksound") : nullptr) c->gotoAndPlay(2);
}

void QuizMain::onGlow(rt::DisplayObject& obj, unsigned colour, double blurX, double blurY, double strength) {
    tool::FiltersMain::toFilterGlede(obj, colour, 1, blurX, blurY, strength);
}

void QuizMain::onUnglow(rt::DisplayObject& obj) { obj.setFilters({}); }

// The driver is called while main and the screen are still set, the gold before the move to the
// next quiz. A second call finds main null and does nothing.
void QuizMain::onHandBack() {
    TestGameMain* d = main;
    if (!d) return;
    d->onGetGold();
    d->onNextGame(); // the driver keeps this quiz alive to the end of the tick
    main = nullptr;
    gameMc.reset();
}

void QuizMain::onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from) {
    if (main) main->onShuffleNumbers(list, k, from);
    else tool::ArrRandomMain::onRandomNum(list);
}

void QuizMain::onCountAnswer(int asked, int chosen) {
    if (main) main->onCountAnswer(asked, chosen);
}

// Walks the path one name at a time: "queMc/up_mc1" finds queMc on the screen, then up_mc1 inside
// it. A missing name, a parent that is no container or a released screen ends in the throw.
rt::DisplayObject& QuizMain::child(const std::string& path) const {
    rt::DisplayObject* cur = gameMc.get();
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        auto* c = dynamic_cast<rt::Container*>(cur);
        cur = c ? c->childByName(path.substr(start, slash == std::string::npos ? slash : slash - start)).get() : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!cur)
        throw std::runtime_error("testGame: the screen has no \"" + path + "\" on frame " +
                                 std::to_string(gameMc ? gameMc->currentFrame() : 0));
    return *cur;
}

rt::MovieClip& QuizMain::clip(const std::string& path) const {
    auto* c = dynamic_cast<rt::MovieClip*>(&child(path));
    if (!c) throw std::runtime_error("testGame: \"" + path + "\" is not a clip");
    return *c;
}

std::shared_ptr<rt::MovieClip> QuizMain::clipPtr(const std::string& path) const {
    return std::static_pointer_cast<rt::MovieClip>(clip(path).shared_from_this());
}

size_t QuizMain::pictureIndex(int last) const {
    return size_t(std::floor(_rt.random() * last + 0.5));
}

} // namespace classes::testGame
