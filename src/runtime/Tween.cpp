/*
 * Moves x, y or alpha of display objects from their present value to a target over a number of
 * ticks. to() adds a tween to list_, step() advances the unpaused ones, and pausing stores the
 * tick so that resuming can shift the start by the length of the pause. Stopped, replaced and
 * finished tweens are only marked dead; step() erases them at its end.
 */
#include "runtime/Tween.hpp"

#include <cmath>
#include <numbers>

#include "runtime/Runtime.hpp"

namespace rt {

double ease(Ease e, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::QuadOut: return -t * (t - 2);
    case Ease::ElasticOut: {
        // amplitude 1, period 0.3 of the duration
        const double p = 0.3, s = p / 4;
        // s is a quarter period, so at t = 0 the sine is -1 and the curve starts from 0.
        return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / p) + 1;
    }
    }
    return t;
}

static double& propRef(DisplayObject& o, TweenProp p) {
    switch (p) {
    case TweenProp::X: return o.x;
    case TweenProp::Y: return o.y;
    case TweenProp::Alpha: return o.alpha;
    }
    return o.x;
}

void Tweens::to(const ObjPtr& obj, TweenProp prop, double value, double seconds, Ease e, const Owner* owner,
                std::function<void()> onComplete) {
    for (auto& t : list_)
        if (!t->dead && t->prop == prop && t->obj.lock() == obj) t->dead = true;
    auto t = std::make_shared<T>();
    t->obj = obj;
    t->prop = prop;
    t->from = propRef(*obj, prop);
    t->to = value;
    t->startTick = tickNow();
    // At 30 ticks a second, 0.5 s would give 15000.
    t->durMilliTicks = std::llround(seconds * Runtime::FPS * 1000) ; // in thousandths of a tick
    t->ease = e;
    t->owner = OwnerRef(owner);
    // Tells a tween that never had an owner from one whose owner is gone: only the latter loses
    // its completion call.
    t->hasOwner = owner != nullptr;
    t->done = std::move(onComplete);
    list_.push_back(t);
}

void Tweens::pauseAll() {
    int64_t now = tickNow();
    for (auto& t : list_)
        if (!t->dead && t->pausedAtTick < 0) t->pausedAtTick = now;
}

void Tweens::resumeAll() {
    int64_t now = tickNow();
    for (auto& t : list_)
        if (!t->dead && t->pausedAtTick >= 0) {
            t->startTick += now - t->pausedAtTick;
            t->pausedAtTick = -1;
        }
}

void Tweens::pauseOf(const Owner* owner) {
    int64_t now = tickNow();
    for (auto& t : list_)
        if (!t->dead && t->pausedAtTick < 0 && t->hasOwner && t->owner.get() == owner) t->pausedAtTick = now;
}

void Tweens::resumeOf(const Owner* owner) {
    int64_t now = tickNow();
    for (auto& t : list_)
        if (!t->dead && t->pausedAtTick >= 0 && t->hasOwner && t->owner.get() == owner) {
            t->startTick += now - t->pausedAtTick;
            t->pausedAtTick = -1;
        }
}

void Tweens::stopAll() {
    // Paused tweens are spared and can still be resumed.
    for (auto& t : list_)
        if (t->pausedAtTick < 0) t->dead = true;
}

void Tweens::killOf(const DisplayObject* obj) {
    for (auto& t : list_)
        if (t->obj.lock().get() == obj) t->dead = true;
}

size_t Tweens::running() const {
    size_t n = 0;
    for (auto& t : list_)
        if (!t->dead && t->pausedAtTick < 0 && !t->obj.expired()) ++n;
    return n;
}

int64_t Tweens::tickNow() const { return int64_t(rt_.ticks()); }

void Tweens::step(int64_t nowTick) {
    nowTick_ = nowTick;
    // Completion callbacks may call to() and grow list_, which would invalidate a loop over it;
    // tweens added that way first move on the next step.
    auto snap = list_;
    for (auto& t : snap) {
        if (t->dead || t->pausedAtTick >= 0) continue;
        ObjPtr o = t->obj.lock();
        if (!o) { t->dead = true; continue; }
        // Three ticks into a duration of 15000 give 3 * 1000 / 15000 = 0.2; a duration of 0 or
        // less finishes at once.
        double f = t->durMilliTicks <= 0 ? 1.0 : double(nowTick - t->startTick) * 1000.0 / double(t->durMilliTicks);
        if (f >= 1) f = 1;
        propRef(*o, t->prop) = t->from + (t->to - t->from) * ease(t->ease, f);
        if (f >= 1) {
            t->dead = true;
            if (t->done && (!t->hasOwner || t->owner.alive())) {
                auto fn = t->done;
                fn();
            }
        }
    }
    std::erase_if(list_, [](const auto& t) { return t->dead; });
}

} // namespace rt
