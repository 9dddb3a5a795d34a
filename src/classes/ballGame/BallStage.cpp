/*
 * Runs the machinery that a ball stage's questions share, while the derived stage supplies the
 * answer controls, the question's sound and the step to the next question. A question begins when
 * onOpening() calls back; onAddEvent() then turns input on and off around answers and speech.
 * After a failed question onOfferNext() shows the button, and onNextClickEvent() halts what is
 * running before it calls the stage's onNextGame(). onStopGame() and onPlayGame() are a pair: the
 * first records what was active in _inputAtPause, _pausedClips and _openingRun, and the second
 * restores just that.
 */
#include "classes/ballGame/BallStage.hpp"

#include <cmath>

#include "classes/FocusMap.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/FiltersMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

// The lists are copied, so a stage's numbers and looks stay put even if the driver replaces its
// own.
BallStage::BallStage(StageHost& main) : _main(main) {
    numArr = main.stageNumbers();
    kindArr = main.stageKinds();
    colorArr = main.stageColours();
}

BallStage::~BallStage() = default;

// Each wrong try costs one gold piece, down to a minimum of 1: with 4 to win, no mistakes give 4,
// three give 1, and so do ten. The test comes before the subtraction because both values are
// unsigned and would wrap below zero.
unsigned BallStage::onGetGold() const {
    const unsigned win = _main.stageWinGold();
    return wrongNum >= win ? 1 : win - wrongNum;
}

// Gives null for a null parent, a parent that holds no children, a missing child or one that isn't
// a MovieClip, so callers can chain lookups and test once at the end.
rt::MovieClip* BallStage::childClip(rt::DisplayObject* parent, const std::string& name) {
    auto* box = dynamic_cast<rt::Container*>(parent);
    return box ? dynamic_cast<rt::MovieClip*>(box->childByName(name).get()) : nullptr;
}

// Looks the path up afresh on each call and hands out a borrowed pointer, null when nothing fits.
rt::MovieClip* BallStage::clip(const std::string& path) const {
    return dynamic_cast<rt::MovieClip*>(childPath(_gameMc.get(), path));
}

std::vector<assets::Need> BallStage::sharedNeeds(int frame) {
    using assets::Need;
    std::vector<Need> n = {
        // The opening is waited for until its last frame.
        Need::child("ballGame", "backwards_mc").onFrame(frame).clip().frames(2).atLeast().playsThrough(2),
        Need::child("ballGame", "boy_mc1").onFrame(frame).clip().label("right").label("wrong"),
        Need::child("ballGame", "boy_mc2").onFrame(frame).clip().label("right").label("wrong"),
        Need::child("ballGame", "next_btn/star_mc").onFrame(frame).clip(),
        Need::child("ballGame", "word_mc").onFrame(frame),
        Need::child("ballGame", "queNum_mc").onFrame(frame).clip(),
        Need::child("ballGame", "queMc").onFrame(frame).clip(),
    };
    for (int v = 1; v <= 20; ++v) n.push_back(Need::sound(std::to_string(v) + "sound"));
    for (int k = 1; k <= 4; ++k) n.push_back(Need::sound("right" + std::to_string(k)));
    return n;
}

// A look is a frame number, kind + colour - 1: kinds {1, 5} with colours {1, 3} give 1, 3, 5, 7.
std::vector<int> BallStage::looksOf(const std::vector<int>& kinds, const std::vector<int>& colours) {
    std::vector<int> looks;
    for (int k : kinds)
        for (int c : colours) looks.push_back(k + c - 1);
    return looks;
}

std::vector<int> BallStage::lookList(const std::vector<int>& kinds, const std::vector<int>& colours) {
    std::vector<int> looks = looksOf(kinds, colours);
    tool::ArrRandomMain::onRandomNum(looks);
    return looks;
}

void BallStage::onGetFrameArr() { frameArr = lookList(kindArr, colorArr); }

int BallStage::onDrawLook() const {
    // A run always has a shape and a colour; a list left empty by a damaged
    // record still draws a look rather than reading past the end.
    if (frameArr.empty()) return 1;
    const double r = _main.runtime().random();
    // Rounds to the nearest index, so the two ends come up half as often as the rest: of three
    // looks, r below 0.25 gives index 0, below 0.75 index 1, and above that index 2.
    size_t i = size_t(std::floor(r * double(frameArr.size() - 1) + 0.5));
    if (i >= frameArr.size()) i = frameArr.size() - 1;
    const int look = frameArr[i];
    // A look outside frames 1 to 36 falls back to frame 1.
    return look >= 1 && look <= 36 ? look : 1;
}

void BallStage::onShowLook(rt::MovieClip& item) const { item.gotoAndStop(onDrawLook()); }

std::vector<std::string> BallStage::spokenNumber(int v) {
    // A group frame (21-40) shows the number v - 20; every number 1-20 is one word.
    const int n = v > 20 ? v - 20 : v;
    return {std::to_string(n) + "sound"};
}

bool BallStage::speaking() const {
    const bool single = toSound._tgSoundChannel && toSound._tgSoundChannel->playing();
    return single || toMoreSound.playing() || toMoreSound._tgSoundIn; // a list is in progress between its sounds too
}

// Rounding r * 3 gives 0 to 3, hence right1 to right4; r = 0.5 gives right3. The first and last
// are half as likely as the middle two.
std::string BallStage::praiseSound() const {
    const double r = _main.runtime().random();
    return "right" + std::to_string(1 + int(std::floor(r * 3 + 0.5)));
}

void BallStage::speak(int v, std::function<void()> then) {
    auto list = spokenNumber(v);
    if (list.size() == 1) toSound.onMakeTipsSound(list[0], std::move(then));
    else toMoreSound.onMakeTipsSound(list, std::move(then));
}

void BallStage::onClickSound() {
    if (auto* c = clip("clicksound")) c->gotoAndPlay(2); // the clip sounds the click itself
}

void BallStage::glow(rt::DisplayObject* o, uint32_t colour, double blurX, double blurY, double strength) {
    if (o) tool::FiltersMain::toFilterGlede(*o, colour, 1, blurX, blurY, strength, 1);
}

namespace {

constexpr const char* kMark = "answerMark_mc";

// The control's badge, made on first use, at its top right corner.
rt::MovieClip* badgeOn(rt::DisplayObject* glowed, int frame) {
    // The badge hangs on the parent, not on the glowing child, and the name given below is how
    // later calls and noGlow() find it again.
    auto* control = glowed ? dynamic_cast<rt::Container*>(glowed->parent()) : nullptr;
    if (!control || !rt::Runtime::exists()) return nullptr;
    auto mark = std::dynamic_pointer_cast<rt::MovieClip>(control->childByName(kMark));
    if (!mark) {
        auto& lib = rt::Runtime::current().library();
        if (!lib.clip("answerMark")) return nullptr;
        mark = lib.createAs<rt::MovieClip>("answerMark");
        if (!mark) return nullptr;
        mark->name = kMark;
        // The badge takes no mouse input, so a tap on it can't make it the target in place of the
        // control.
        mark->mouseEnabled = false;
        mark->mouseChildren = false;
        // Measured in the control's own coordinates: a glowing child at (0, 0) sized 100 by 50
        // puts the badge at (84, 8).
        const rt::Rect b = glowed->boundsIn(control);
        mark->x = b.x + b.w * 0.84;
        mark->y = b.y + b.h * 0.16;
        mark->scaleX = mark->scaleY = 0.7;
        control->addChild(mark);
    }
    mark->gotoAndStop(frame);
    return mark.get();
}

} // namespace

// Drops every filter on the object, not just a glow, and takes the badge off its parent.
void BallStage::noGlow(rt::DisplayObject* o) {
    if (!o) return;
    o->setFilters({});
    if (auto* control = dynamic_cast<rt::Container*>(o->parent()))
        if (auto mark = control->childByName(kMark)) control->removeChild(mark.get());
}

void BallStage::markRight(rt::DisplayObject* glowed) { badgeOn(glowed, 1); }

void BallStage::markWrong(rt::DisplayObject* glowed) {
    if (!badgeOn(glowed, 2)) return;
    // A short shake of the control, back to where it stood before any shake.
    auto control = glowed->parent()->shared_from_this();
    // emplace keeps an entry that is already there, so a second shake begun mid-swing still
    // returns to the first resting x instead of the displaced one.
    const double home = shakeHome_.emplace(control.get(), control->x).first->second;
    onShake(control, home, 0);
}

// Each finished tween starts the next step. A control resting at x = 100 goes to 109, 91, 106, 96
// and back to 100, after which its entry in shakeHome_ is erased. The weak pointer lets the
// control disappear between steps.
void BallStage::onShake(std::weak_ptr<rt::DisplayObject> weak, double home, size_t i) {
    static constexpr double kOffsets[] = {9, -9, 6, -4, 0};
    auto c = weak.lock();
    if (!c || !rt::Runtime::exists()) return;
    if (i >= std::size(kOffsets)) {
        shakeHome_.erase(c.get());
        return;
    }
    _main.runtime().tweens().to(c, rt::TweenProp::X, home + kOffsets[i], 0.06, rt::Ease::Linear, this,
                                       [this, weak, home, i] { onShake(weak, home, i + 1); });
}

// Goes through global coordinates because the two objects may have different parents; without a
// parent the global point is used as it is.
void BallStage::moveTo(rt::DisplayObject& o, const rt::DisplayObject& space, double x, double y) {
    const rt::Point g = space.localToGlobal({x, y});
    const rt::Point p = o.parent() ? o.parent()->globalToLocal(g) : g;
    o.x = p.x;
    o.y = p.y;
}

// A character that lacks the label is left as it stands.
void BallStage::onBoys(const std::string& label) {
    for (const char* b : {"boy_mc1", "boy_mc2"})
        if (auto* boy = clip(b); boy && boy->def().frameOfLabel(label)) boy->gotoAndPlay(label);
}

void BallStage::onBoysRest() {
    for (const char* b : {"boy_mc1", "boy_mc2"})
        if (auto* boy = clip(b)) boy->gotoAndStop(1);
}

void BallStage::onPlayStar(rt::MovieClip* star) {
    if (star) star->gotoAndPlay(2);
}

void BallStage::onStopItemsMc() {
    auto* q = que();
    if (!q) return;
    for (const auto& c : q->children())
        if (auto* a = childClip(c.get(), "mc")) a->stop();
}

// Turning input off leaves clickBool alone: a stage clears it itself once an answer is taken, and
// onPlayGame() reads it before restoring input. onInputOn() comes last, when the flags and
// listeners are already in place.
void BallStage::onAddEvent(bool on) {
    auto* word = clip("word_mc");
    if (on) {
        _keyBool = true;
        clickBool = true;
        if (word) word->on(CLICK, this, &BallStage::onWordSoundEvent);
        onControls(true);
        onInputOn();
    } else {
        _keyBool = false;
        if (word) word->off(CLICK, this, &BallStage::onWordSoundEvent);
        onControls(false);
    }
}

// Input stays off while the question is spoken, so a second tap can't start it again or answer
// over it.
void BallStage::onWordSoundEvent(rt::Event*) {
    onAddEvent(false);
    toSound.onMakeTipsSound(questionSound(), [this] { onAddEvent(true); });
}

void BallStage::onOpening(std::function<void()> then) {
    auto* back = clip("backwards_mc");
    _openingEnd = std::move(then);
    auto end = [this] {
        // Cleared before the callback, so that a pause during the question takes the ordinary path
        // in onStopGame().
        _openingRun = false;
        if (auto* b = clip("backwards_mc")) b->gotoAndStop(1);
        if (_openingEnd) {
            // The copy keeps the function alive while it runs, even if the call itself replaces
            // _openingEnd.
            auto fn = _openingEnd;
            fn();
        }
    };
    if (!back || back->totalFrames() < 2) { // nothing to play: the question begins
        end();
        return;
    }
    _openingRun = true;
    toFrame.onFrame(*back, tool::PlayToFrame::Target::toFrame(back->totalFrames()), end);
}

void BallStage::listenNext(bool attach) {
    // Recorded even when the button is missing; onNextClickEvent() relies on this flag, not on the
    // listener.
    _nextListening = attach;
    if (auto* next = clip("next_btn"))
        attach ? next->on(CLICK, this, &BallStage::onNextClickEvent) : next->off(CLICK, this, &BallStage::onNextClickEvent);
}

void BallStage::onOfferNext() {
    _main.onNextBtn();
    if (auto* next = clip("next_btn")) {
        next->visible = true;
        if (auto* star = childClip(next, "star_mc")) star->play();
    }
    listenNext(true);
}

void BallStage::onHideNext() {
    if (auto* next = clip("next_btn")) next->visible = false;
}

void BallStage::onNextClickEvent(rt::Event*) {
    auto* next = clip("next_btn");
    if (!next || !_nextListening) return; // only the button on offer goes on (the remote calls without a tap)
    // Comes first so that a repeated press is ignored.
    listenNext(false);
    if (auto* star = childClip(next, "star_mc")) star->gotoAndStop(1);
    beforeNextStep();
    // Used here to silence sounds, waits and input from the old question. The pause state is then
    // wiped by hand: with _paused left true, the next real pause would return at once.
    onStopGame();
    _paused = false;
    _pausedClips.clear();
    onNextGame();
}

void BallStage::onStopGame() {
    // Layers can overlap, and a second pause would overwrite _inputAtPause with false.
    if (_paused) return;
    _paused = true;
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
    if (toMoreSound._tgSoundIn) toMoreSound.onStopTipsSound();
    // During the opening the question hasn't begun, so there is no input, reaction or wait to
    // hold.
    if (_openingRun) {
        if (auto* b = clip("backwards_mc")) toFrame.onStopMcEnter(*b);
        return;
    }
    // Must be read before onAddEvent(false) clears _keyBool.
    _inputAtPause = _keyBool;
    onAddEvent(false);
    // Only what was moving starts again on resume: a reaction that has run
    // to its end stays where it rests.
    _pausedClips.clear();
    for (const char* c : {"star_mc", "boy_mc1", "boy_mc2"})
        if (auto* m = clip(c); m && m->isPlaying() && m->currentFrame() != 1) {
            m->stop();
            _pausedClips.push_back(std::static_pointer_cast<rt::MovieClip>(m->self()));
        }
    onStopWaits();
    // Also blocks the remote, since onNextClickEvent() checks the same flag.
    if (auto* next = clip("next_btn"); next && next->visible) listenNext(false);
}

void BallStage::onPlayGame() {
    if (!_paused) return;
    _paused = false;
    toSound.onContinueTipsSound();
    toMoreSound.onContinueTipsSound();
    if (_openingRun) {
        if (auto* b = clip("backwards_mc")) {
            // The wait is set up anew with the completion function kept from before the pause, so
            // the opening still leads into the question.
            auto end = toFrame._completeFun;
            toFrame.onFrame(*b, tool::PlayToFrame::Target::toFrame(b->totalFrames()), end);
        }
        return;
    }
    // Input returns only if it was on: a number being spoken at the pause
    // turns it on itself when it ends.
    if (clickBool && _inputAtPause) onAddEvent(true);
    for (auto& w : _pausedClips)
        if (auto m = w.lock()) m->play();
    _pausedClips.clear();
    onPlayWaits();
    if (auto* next = clip("next_btn"); next && next->visible) listenNext(true);
}

} // namespace classes::ballGame
