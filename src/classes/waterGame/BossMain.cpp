/*
 * Runs the boss as a small state machine, along with the coin and the bubbles, which are simple
 * clips moved by their own frame tick. Frame 1 is the boss's waiting state; on any other frame the
 * tick hunts the fish in getFishMc until the hit areas meet. A catch stops the tick and starts
 * eatTimer, and then either the timer kills the fish or a fifth tap frees it. Both ways lead back
 * to onInit, directly or after a jump, which clears the flags and picks a new target. Changes are
 * reported by events: getFish, bitBoss, killFish and deleBoss.
 */
#include "classes/waterGame/BossMain.hpp"

#include <algorithm>
#include <cmath>

#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

namespace {
rt::Runtime& runtime() { return rt::Runtime::current(); }
using Target = tool::PlayToFrame::Target;

rt::MovieClip* clipOf(const rt::Container& c, const char* n) {
    return dynamic_cast<rt::MovieClip*>(c.childByName(n).get());
}
} // namespace

// ---------------------------------------------------------------- the boss

BossMain::BossMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) { stop(); }

// The jump tweens carry callbacks that capture this, so they must end with the boss. The exists
// check covers destruction after the runtime has gone.
BossMain::~BossMain() {
    if (rt::Runtime::exists()) runtime().tweens().killOf(this);
}

FishMain* BossMain::getFish() const { return getFishMc.lock().get(); }

rt::MovieClip* BossMain::body() const { return clipOf(*this, "boss_mc"); }

// Any value but 3 becomes 2, so frameNum can't be 1, the frame that means waiting.
void BossMain::onGetNum(int frame) {
    frameNum = frame == 3 ? 3 : 2;
    lifeNum = StaticMassageMain::BOSS_LIFE;
}

void BossMain::onAddBoosWait() {
    gotoAndStop(1);
    onInit();
}

void BossMain::onAddBossOut() {
    gotoAndStop(frameNum);
    onInit();
}

// The bar moves forward as life drops: in a clip of 51 frames, 50 lives show frame 1 and 45 show
// frame 6. The max keeps a shorter clip from being sent below frame 1.
void BossMain::onShowLife() {
    if (auto* life = clipOf(*this, "life_mc")) life->gotoAndStop(std::max(1, life->totalFrames() - lifeNum));
}

void BossMain::onInit() {
    catchBool = jumpBool = false;
    getFishMc.reset();
    if (currentFrame() != 1) {
        if (auto* b = body()) b->gotoAndStop("wait");
        onShowLife();
    }
    onFindFish();
    onAddEvent(true);
}

void BossMain::onTick(bool attach) {
    _ticking = attach;
    attach ? on(rt::ev::ENTER_FRAME, this, &BossMain::onBossMoveEvent)
           : off(rt::ev::ENTER_FRAME, this, &BossMain::onBossMoveEvent);
}

// The timer is made on the first attach and reused, but attaching doesn't start it; only a catch
// does.
void BossMain::onAddEvent(bool attach) {
    if (!attach && jumpBool) runtime().tweens().killOf(this);
    onTick(attach);
    attach ? on(rt::ev::MOUSE_DOWN, this, &BossMain::onBitBossEvent) : off(rt::ev::MOUSE_DOWN, this, &BossMain::onBitBossEvent);
    if (attach) {
        if (!eatTimer) eatTimer = std::make_unique<rt::Timer>(StaticMassageMain::EATFISH_TIME * 1000.0, 1);
        eatTimer->on(rt::ev::TIMER, this, &BossMain::onFishDeadEvent);
    } else if (eatTimer) {
        eatTimer->off(rt::ev::TIMER, this, &BossMain::onFishDeadEvent);
        eatTimer->stop();
    }
}

// Takes the first match in the tank's child order, not the nearest. A fish still dropping in can
// be chosen, though the move tick won't catch it until its jumpBool clears. The weak pointer lets
// a removed fish vanish without a dangling target.
void BossMain::onFindFish() {
    getFishMc.reset();
    auto* tank = parent();
    if (!tank) return;
    for (auto& c : tank->children()) {
        auto fish = std::dynamic_pointer_cast<FishMain>(c);
        if (fish && !fish->deleBool && !fish->isDead()) {
            getFishMc = fish;
            return;
        }
    }
}

// Each tick moves the boss, tests for a catch, or counts the wait. The target is checked again
// first, since the fish may have been put on the trash zone or removed since the last tick.
void BossMain::onBossMoveEvent(rt::Event*) {
    const bool out = currentFrame() != 1;
    if (!catchBool && out) {
        FishMain* fish = getFish();
        if (fish && fish->deleBool) getFishMc.reset();
        if (!getFish()) onFindFish();
        fish = getFish();
        double a;
        if (fish) {
            a = std::atan2(fish->y - y, fish->x - x);
            x += 3 * std::cos(a);
            y += 3 * std::sin(a);
        } else {
            // With nothing to hunt it drifts to the centre and leaves once within 10 of it on both
            // axes. From x 600 at y 384, 40 ticks bring it to 520, which is near enough.
            a = std::atan2(384 - y, 512 - x);
            x += 2 * std::cos(a);
            y += 1.5 * std::sin(a);
            if (std::fabs(x - 512) < 10 && std::fabs(y - 384) < 10) {
                onTick(false);
                onDeleBoss();
                return;
            }
        }
        y = underBar(y); // a fish high up is hunted from below the bar
        const double face = std::cos(a) < 0 ? -1 : 1;
        scaleX = face;
        // The bar is a child, so the same factor cancels the boss's flip (-1 times -1 is 1) and
        // the bar keeps facing one way.
        if (auto life = childByName("life_mc")) life->scaleX = face;
    }
    FishMain* fish = getFish();
    if (out && fish && !fish->jumpBool && !fish->deleBool && !jumpBool && !catchBool) {
        auto mine = childByName("hit_mc"), theirs = fish->childByName("hit_mc");
        if (mine && theirs && mine->hitTestObject(*theirs)) {
            // The fish must lose its own tick and listeners, and any drag in progress, or it could
            // still be moved while held.
            fish->onAddEvent(false);
            if (runtime().stage().dragged() == fish) runtime().stage().stopDrag();
            fish->mouseEnabled = false;
            fish->mouseChildren = false;
            if (auto* ball = clipOf(*fish, "ball_mc")) {
                ball->visible = true;
                ball->gotoAndPlay(2);
            }
            fish->catchBool = true;
            // The min keeps the index valid in a small tank: with 2 children the boss goes to
            // index 1.
            if (auto* tank = parent()) tank->setChildIndex(this, std::min<size_t>(2, tank->numChildren() - 1));
            catchBool = true;
            onTick(false);
            if (eatTimer) {
                // The reset gives each catch the full time, whatever an earlier catch had used up.
                eatTimer->reset();
                eatTimer->start();
            }
            dispatch("getFish");
            return;
        }
    }
    if (!out) {
        // Ticks 1 to 250 raise the counter to setTime, and the next one brings the boss out. The
        // target found by onInit during the wait is kept.
        if (comeOutTime != setTime) ++comeOutTime;
        else {
            gotoAndStop(frameNum);
            if (auto* b = body()) b->gotoAndStop("wait");
            onShowLife();
            toVoice.onMakeTipsSound("bossSound");
        }
    }
}

// bitBoss goes out whenever there was a target, held or only hunted. The timer stops here so that
// it can't kill a fish already freed.
void BossMain::onLetGo() {
    auto fish = getFishMc.lock();
    if (fish && catchBool) {
        // Only the fish it holds gets its input back.
        fish->onAddEvent(true);
        if (auto* ball = clipOf(*fish, "ball_mc")) {
            ball->visible = false;
            ball->gotoAndStop(1);
        }
        fish->mouseEnabled = true;
        fish->mouseChildren = true;
        fish->catchBool = false;
    }
    const bool had = fish != nullptr;
    getFishMc.reset();
    catchBool = false;
    if (eatTimer) eatTimer->stop();
    if (had) dispatch("bitBoss");
}

// Taps during the wait, a jump or the "bit" animation don't count. From 50 lives, taps to 49, 48,
// 47 and 46 play "bit", and the one to 45 frees the fish and starts a jump. 0 also divides by 5,
// so the last tap comes through the same branch.
void BossMain::onBitBossEvent(rt::Event*) {
    auto* b = body();
    if (currentFrame() == 1 || jumpBool || lifeNum <= 0 || !b || b->currentLabel() == "bit") return;
    --lifeNum;
    onShowLife();
    if (lifeNum % 5 == 0) {
        onTick(false);
        onLetGo();
        if (lifeNum > 0) {
            toSound.onMakeTipsSound("hitBossSound");
            onBossJump();
        } else {
            b->gotoAndStop("dead");
            if (auto* mc = clipOf(*b, "mc")) {
                mc->gotoAndPlay(2);
                toFrame.onFrame(*mc, Target::toFrame(1), [this] { onDeleBoss(); });
            }
            toSound.onMakeTipsSound("killBossSound");
        }
        return;
    }
    b->gotoAndPlay("bit");
    toSound.onMakeTipsSound("hitBossSound");
}

// From x 300 a random 0.5 lands at 918, from x 700 at 106. jumpBool stays set until onInit, which
// blocks taps meanwhile. Only the Y tween has a callback, so onBitMovie runs once per jump.
void BossMain::onBossJump() {
    jumpBool = true;
    const double r = runtime().random(); // to the far side of the tank
    const double tx = x < 512 ? r * 212 + 812 : r * 212;
    const double ty = underBar(runtime().random() * 400 + 200);
    runtime().tweens().to(self(), rt::TweenProp::X, tx, 0.2, rt::Ease::QuadOut, this);
    runtime().tweens().to(self(), rt::TweenProp::Y, ty, 0.2, rt::Ease::QuadOut, this, [this] { onBitMovie(); });
}

// y grows downward, so the larger value is the lower place. With the origin 80 below the top of
// the body, the limit is 210: a wish for 150 becomes 210, and 400 stays.
double BossMain::underBar(double wantY) const {
    const double above = y - stageBounds().y; // from its origin up to its top
    return std::max(wantY, barBottom + above);
}

void BossMain::onBitMovie() {
    if (lifeNum <= 0) return;
    auto* b = body();
    if (!b) return;
    b->gotoAndStop("bit");
    if (auto* mc = clipOf(*b, "mc")) {
        mc->gotoAndPlay(2);
        toFrame.onFrame(*mc, Target::toFrame(1), [this] { onInit(); });
    } else {
        // Without the inner clip no end of animation would arrive, and the boss would stay in its
        // jump state.
        onInit();
    }
}

// Hiding "mc" is what makes the fish dead for isDead, so it must come before onInit, whose search
// would otherwise pick the same fish again. By the time killFish is sent, getFishMc already holds
// the next target or nothing.
void BossMain::onFishDeadEvent(rt::Event*) {
    auto fish = getFishMc.lock();
    if (!catchBool || !fish) return;
    if (auto m = fish->childByName("mc")) m->visible = false;
    if (auto d = fish->childByName("dead_mc")) d->visible = true;
    if (auto* ball = clipOf(*fish, "ball_mc")) {
        ball->visible = false;
        ball->gotoAndStop(1);
    }
    if (auto* h = clipOf(*fish, "hungry_mc")) {
        h->visible = false;
        h->gotoAndStop(1);
    }
    fish->catchBool = false;
    fish->mouseEnabled = true;
    fish->mouseChildren = true;
    fish->onAddEvent(true);
    onInit();
    dispatch("killFish");
}

void BossMain::onDeleBoss() {
    onDeleThisEvent();
    dispatch("deleBoss");
}

// _released makes a second call harmless to the cleanup. The inner clip's frame watch has to stop
// before removeChildren, since body() finds it by name among the children.
void BossMain::onDeleThisEvent() {
    if (_released) return;
    _released = true;
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
    if (toVoice._tgSoundIn) toVoice.onStopTipsSound();
    runtime().tweens().killOf(this);
    jumpBool = false;
    if (auto fish = getFishMc.lock())
        if (auto* ball = clipOf(*fish, "ball_mc")) ball->gotoAndStop(1);
    getFishMc.reset();
    onTick(false);
    off(rt::ev::MOUSE_DOWN, this, &BossMain::onBitBossEvent);
    if (eatTimer) {
        eatTimer->off(rt::ev::TIMER, this, &BossMain::onFishDeadEvent);
        eatTimer->stop();
        eatTimer.reset();
    }
    if (auto* b = body())
        if (auto* mc = clipOf(*b, "mc")) toFrame.onStopMcEnter(*mc);
    for (auto& c : std::vector<rt::ObjPtr>(children()))
        if (auto* m = dynamic_cast<rt::MovieClip*>(c.get())) m->stop();
    removeChildren();
}

// ---------------------------------------------------------------- the coin

GoldMain::GoldMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) { buttonMode = true; }

void GoldMain::onAddEvent(bool attach) {
    if (attach) {
        on(rt::ev::ENTER_FRAME, this, &GoldMain::onGoldMoveEvent);
        on(rt::ev::CLICK, this, &GoldMain::onGoldClickEvent);
    } else {
        off(rt::ev::ENTER_FRAME, this, &GoldMain::onGoldMoveEvent);
        off(rt::ev::CLICK, this, &GoldMain::onGoldClickEvent);
    }
}

void GoldMain::onDeleThisEvent() { onAddEvent(false); }

// The coin can pass downLine by less than one step: from y 95 it comes to rest at 701.
void GoldMain::onGoldMoveEvent(rt::Event*) {
    if (y < downLine) y += speedY;
}

// getGold is sent while the coin is still in its parent. Removal comes last because it may release
// the last reference to the coin.
void GoldMain::onGoldClickEvent(rt::Event*) {
    dispatch("getGold");
    onAddEvent(false);
    if (parent()) parent()->removeChild(this);
}

// ---------------------------------------------------------------- bubbles

BallMain::BallMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {}

void BallMain::onStart() {
    // Rounds to the nearest frame: with 5 frames, a random 0 gives 1 and 0.99 gives 5. The first
    // and last frames come up half as often as the others.
    frameNum = int(std::floor(runtime().random() * (totalFrames() - 1) + 1 + 0.5));
    gotoAndStop(std::max(1, std::min(totalFrames(), frameNum)));
    mouseEnabled = false;
    mouseChildren = false;
    onAddEvent(true);
}

void BallMain::onAddEvent(bool attach) {
    attach ? on(rt::ev::ENTER_FRAME, this, &BallMain::onBallMoveEvent)
           : off(rt::ev::ENTER_FRAME, this, &BallMain::onBallMoveEvent);
}

void BallMain::onDeleThisEvent() { onAddEvent(false); }

// From y 768, 273 ticks of 3 bring it to -51, and the next tick removes it. As with the coin,
// removal is the last step.
void BallMain::onBallMoveEvent(rt::Event*) {
    if (y > -50) {
        y -= speedY;
        return;
    }
    onAddEvent(false);
    for (auto& c : children())
        if (auto* m = dynamic_cast<rt::MovieClip*>(c.get())) m->stop();
    if (parent()) parent()->removeChild(this);
}

} // namespace classes::waterGame
