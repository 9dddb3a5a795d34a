#include "runtime/Event.hpp"

#include <algorithm>

#include "runtime/Runtime.hpp"

namespace rt {

EventDispatcher::EventDispatcher() {
    if (Runtime::exists()) bindRuntime(Runtime::current());
}

void EventDispatcher::bindRuntime(Runtime& rt) {
    rt_ = &rt;
    rtLife_ = rt.lifeToken();
}

Runtime* EventDispatcher::homeRuntime() const { return rt_ && !rtLife_.expired() ? rt_ : nullptr; }

EventDispatcher::~EventDispatcher() {
    for (auto& l : listeners_) l->active = false;
}

void EventDispatcher::addListener(const std::string& type, const Owner* owner, HandlerKey key, Handler h) {
    // A destroyed owner's listener is no duplicate: a new owner made at the
    // same address must still be heard.
    for (auto& l : listeners_)
        if (l->active && l->type == type && l->key == key && l->owner.alive()) return;
    auto l = std::make_shared<Listener>();
    l->type = type;
    l->owner = OwnerRef(owner);
    l->key = key;
    l->fn = std::move(h);
    listeners_.push_back(l);
    if (type == ev::ENTER_FRAME) {
        if (!rt_) bindRuntime(Runtime::current()); // made before any runtime
        if (Runtime* rt = homeRuntime()) rt->registerTick(this, l);
    }
}

void EventDispatcher::removeListener(const std::string& type, const HandlerKey& key) {
    for (auto& l : listeners_) {
        if (l->active && l->type == type && l->key == key) {
            l->active = false;
            needsPrune_ = true;
        }
    }
    if (dispatchDepth_ == 0) prune();
}

void EventDispatcher::offAll(const Owner* owner) {
    for (auto& l : listeners_) {
        if (l->active && l->owner.get() == owner) {
            l->active = false;
            needsPrune_ = true;
        }
    }
    if (dispatchDepth_ == 0) prune();
}

void EventDispatcher::prune() {
    if (!needsPrune_) return;
    std::erase_if(listeners_, [](const auto& l) { return !l->active || !l->owner.alive(); });
    needsPrune_ = false;
}

bool EventDispatcher::hasListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

size_t EventDispatcher::listenerCount(const std::string& type) const {
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [&](const auto& l) { return l->active && l->type == type && l->owner.alive(); });
}

void EventDispatcher::callListeners(Event& e) {
    // A snapshot: listeners attached during this dispatch wait for the next;
    // those detached during it are skipped through their active flag.
    std::vector<std::shared_ptr<Listener>> snap;
    for (auto& l : listeners_)
        if (l->active && l->type == e.type) snap.push_back(l);
    if (snap.empty()) return;
    std::weak_ptr<void> self = lifeToken(); // a listener may destroy this dispatcher
    ++dispatchDepth_;
    for (auto& l : snap) {
        if (!l->active) continue;
        if (!l->owner.alive()) { l->active = false; needsPrune_ = true; continue; }
        Handler fn = l->fn; // the listener may detach (and free) itself
        fn(&e);
        if (self.expired()) return;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) prune();
}

void EventDispatcher::dispatch(Event& e) {
    callListeners(e);
}

} // namespace rt
