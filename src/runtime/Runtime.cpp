/*
 * Drives app time forward: advanceTo walks the clock to a target, at each step running the
 * earliest due timer or scheduler call, or else the next tick. A tick advances the clips on the
 * stage, then calls the per-tick listeners, steps the tweens, runs the afterTick hook and lastly
 * lets go of parked objects. Timers and schedulers are held as bare pointers, so they must be
 * taken off their lists before they die. An exit request ends the walk between two calls.
 */
#include "runtime/Runtime.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/MovieClip.hpp"
#include "runtime/Timer.hpp"

namespace rt {

static Runtime* g_current = nullptr;

Runtime::Runtime() : stage_(std::make_shared<Stage>()), tweens_(*this), platform_(std::make_shared<Platform>()) {
    // Runtimes nest: the destructor puts this one back, so they must be destroyed in reverse order
    // of creation.
    previous_ = g_current;
    g_current = this;
    // Made before this runtime was current.
    stage_->bindRuntime(*this);
    app_.bindRuntime(*this);
}

Runtime::~Runtime() {
    releasePending(); // while the runtime they may call into still stands
    // Objects may outlive the runtime in tests; they must not call into it.
    stage_->removeChildren();
    tickList_.clear();
    g_current = previous_;
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no runtime: make an rt::Runtime first");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

double Runtime::random() {
    // The top 53 bits times 2^-53 fill a double exactly, so the largest result is 1 - 2^-53 and
    // never 1.
    return double(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

void Runtime::startStream(const std::string& name) {
    // FNV-1a, then a splitmix64 finish: the same on every platform.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ull;
    // The count goes up before use, so a first start mixes in 1 and a second 2. seed() clears the
    // counts, which makes the same seed replay the same streams.
    uint64_t z = seed_ ^ h ^ (++streamStarts_[name] * 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    rng_.seed(z ^ (z >> 31));
}

void Runtime::setAudio(std::shared_ptr<Audio> a) { audio_ = std::move(a); }

void Runtime::registerTick(EventDispatcher* d, std::shared_ptr<EventDispatcher::Listener> l) {
    tickList_.push_back({d->lifeToken(), d, std::move(l)});
}

void Runtime::addScheduler(Scheduler* s) {
    if (std::find(schedulers_.begin(), schedulers_.end(), s) == schedulers_.end()) schedulers_.push_back(s);
}
void Runtime::removeScheduler(Scheduler* s) { std::erase(schedulers_, s); }

void Runtime::timerStarted(Timer* t) {
    // A restarted timer is dropped first, so it is never listed twice.
    timerStopped(t);
    timers_.push_back(t);
}
void Runtime::timerStopped(Timer* t) { std::erase(timers_, t); }

// Runs the single earliest call due at or before limit; false if none.
bool Runtime::runOneDue(Us limit) {
    Timer* bestT = nullptr;
    for (Timer* t : timers_)
        if (t->dueUs() <= limit &&
            (!bestT || t->dueUs() < bestT->dueUs() || (t->dueUs() == bestT->dueUs() && t->order() < bestT->order())))
            bestT = t;
    Scheduler* bestS = nullptr;
    Us bestSDue = 0;
    for (Scheduler* s : schedulers_) {
        auto d = s->nextDue();
        if (d && *d <= limit && (!bestS || *d < bestSDue)) {
            bestS = s;
            bestSDue = *d;
        }
    }
    if (!bestT && !bestS) return false;
    // At equal times the timer goes before the scheduler.
    if (bestT && (!bestS || bestT->dueUs() <= bestSDue)) {
        // A call that is already overdue must not turn the clock back.
        now_ = std::max(now_, bestT->dueUs());
        bestT->fire();
    } else {
        now_ = std::max(now_, bestSDue);
        bestS->runDue(now_);
    }
    return true;
}

void Runtime::advanceTo(Us t) {
    while (!exitRequested_) {
        // Worked out from the tick number, so rounding never adds up: ticks 1, 2 and 3 fall at
        // 33333, 66666 and 100000.
        Us nextTick = tickTime(ticks_ + 1);
        Us limit = std::min(t, nextTick);
        // One call at a time, then everything is looked up again, since a call may start or stop
        // others.
        if (runOneDue(limit)) continue;
        if (nextTick > t) break;
        now_ = nextTick;
        tick();
    }
    // advanceTo(50000) from 0 runs tick 1 at 33333 and ends here at 50000.
    if (now_ < t) now_ = t;
}

void Runtime::tick() {
    ++ticks_;
    advanceClips();
    runTickListeners();
    tweens_.step(int64_t(ticks_));
    if (afterTick) afterTick();
    releasePending();
}

void Runtime::releaseAtTickEnd(std::shared_ptr<void> obj) {
    if (obj) released_.push_back(std::move(obj));
}

void Runtime::releasePending() {
    // A destructor may let go of more; those go in the same pass.
    while (!released_.empty()) {
        // Moved out first, so that a destructor calling releaseAtTickEnd adds to released_ and not
        // to the batch being destroyed.
        auto batch = std::move(released_);
        released_.clear();
        batch.clear();
    }
}

static void collectClips(DisplayObject* o, std::vector<std::shared_ptr<MovieClip>>& out) {
    if (!o->isContainer()) return;
    if (auto* mc = dynamic_cast<MovieClip*>(o))
        out.push_back(std::static_pointer_cast<MovieClip>(mc->shared_from_this()));
    for (auto& c : static_cast<Container*>(o)->children()) collectClips(c.get(), out);
}

void Runtime::advanceClips() {
    // Parents before children; clips born during this pass wait a tick.
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectClips(stage_.get(), clips);
    // An earlier clip may have taken this one off the stage; the shared pointer keeps it valid to
    // ask.
    for (auto& mc : clips)
        if (mc->stage() == stage_.get()) mc->advance();
}

void Runtime::runTickListeners() {
    std::erase_if(tickList_, [](const TickRec& r) {
        return r.dispatcherLife.expired() || !r.listener->active || !r.listener->owner.alive();
    });
    // Handlers may register more listeners, which would upset a loop over the list itself; new
    // ones wait for the next tick.
    auto snap = tickList_;
    for (auto& r : snap) {
        // Checked again because a handler earlier in this pass may have ended this listener or its
        // dispatcher.
        if (r.dispatcherLife.expired() || !r.listener->active || !r.listener->owner.alive()) continue;
        Event e;
        e.type = ev::ENTER_FRAME;
        auto* obj = dynamic_cast<DisplayObject*>(r.dispatcher);
        // Holds a display object through its own handler, even if that handler drops the last
        // other reference.
        ObjPtr keep = obj ? obj->shared_from_this() : nullptr;
        e.target = obj;
        e.currentTarget = obj;
        Handler fn = r.listener->fn;
        fn(&e);
        if (exitRequested_) return;
    }
}

void Runtime::activate() { app_.dispatch(ev::ACTIVATE); }
void Runtime::deactivate() { app_.dispatch(ev::DEACTIVATE); }

bool Runtime::keyDown(int code) {
    Event e;
    e.type = ev::KEY_DOWN;
    e.keyCode = code;
    e.cancelable = true;
    app_.dispatch(e);
    return e.isDefaultPrevented();
}

void Runtime::exit() {
    // Set before the platform is told, so advanceTo stops once the running call returns.
    exitRequested_ = true;
    platform_->exitApp();
}

} // namespace rt
