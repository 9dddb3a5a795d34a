#pragma once
// Named events. A listener is identified by its owner and its handler:
// attaching the same pair twice keeps one listener.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Owner.hpp"

namespace rt {

class DisplayObject;
class Runtime;

namespace ev {
inline const std::string CLICK = "click";
inline const std::string MOUSE_DOWN = "mouseDown";
inline const std::string MOUSE_UP = "mouseUp";
inline const std::string MOUSE_MOVE = "mouseMove";
inline const std::string ROLL_OUT = "rollOut";      // the pointer left the object's subtree
inline const std::string ENTER_FRAME = "enterFrame"; // the per-frame tick
inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
inline const std::string ACTIVATE = "activate";     // foreground
inline const std::string DEACTIVATE = "deactivate"; // background
inline const std::string KEY_DOWN = "keyDown";
inline const std::string ORIENTATION_CHANGING = "orientationChanging";
inline const std::string ORIENTATION_CHANGE = "orientationChange";
inline const std::string TIMER = "timer";
inline const std::string TIMER_COMPLETE = "timerComplete";
inline const std::string SOUND_COMPLETE = "soundComplete";
} // namespace ev

namespace key {
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, ENTER = 13;
constexpr int BACK = 16777238;  // the platform's Back key
constexpr int MENU = 16777234;  // the platform's Menu key
// A keyboard's letters (A to Z, whatever the case typed), space and
// backspace, for a name a grown-up types.
constexpr int BACKSPACE = 8, SPACE = 32, A = 65, Z = 90;
} // namespace key

struct Event {
    std::string type;
    DisplayObject* target = nullptr;        // object the event is about
    DisplayObject* currentTarget = nullptr; // object whose listener runs now
    bool bubbles = false;
    bool cancelable = false;
    double stageX = 0, stageY = 0;          // pointer events, stage units
    int keyCode = 0;                        // key events
    std::string text;                       // orientation names and the like

    void preventDefault() { if (cancelable) defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }

private:
    bool defaultPrevented_ = false;
    bool stopped_ = false;
};

// Identity of a handler: its owner plus the bytes of its member-function
// pointer (or a caller-chosen tag for plain functions).
struct HandlerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 24> bytes{};
    bool operator==(const HandlerKey& o) const { return owner == o.owner && bytes == o.bytes; }

    template <class O, class F>
    static HandlerKey of(const O* owner, F fn) {
        static_assert(sizeof(F) <= 24, "handler pointer too large");
        HandlerKey k;
        k.owner = owner;
        std::memcpy(k.bytes.data(), &fn, sizeof(F));
        return k;
    }
    static HandlerKey tag(const void* owner, const std::string& t) {
        HandlerKey k;
        k.owner = owner;
        std::hash<std::string> h;
        size_t v = h(t);
        std::memcpy(k.bytes.data(), &v, sizeof v);
        k.bytes[23] = 0xA5; // never equal to a member-pointer key of the same bytes
        return k;
    }
};

using Handler = std::function<void(Event*)>;

class EventDispatcher : public Owner {
public:
    EventDispatcher(); // belongs to the runtime current at its making, if any
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // obj->on(ev::CLICK, this, &Me::onSomethingClickEvent)
    template <class O>
    void on(const std::string& type, O* owner, void (O::*fn)(Event*)) {
        addListener(type, owner, HandlerKey::of(owner, fn), [owner, fn](Event* e) { (owner->*fn)(e); });
    }
    template <class O>
    void off(const std::string& type, O* owner, void (O::*fn)(Event*)) {
        removeListener(type, HandlerKey::of(owner, fn));
    }

    void addListener(const std::string& type, const Owner* owner, HandlerKey key, Handler h);
    void removeListener(const std::string& type, const HandlerKey& key);
    // Every listener owner attached here, of every type, at once; one
    // detached during a dispatch is skipped as off() would skip it.
    void offAll(const Owner* owner);
    bool hasListener(const std::string& type) const;
    size_t listenerCount(const std::string& type) const;

    // Calls this object's own listeners for e.type, in attach order.
    void callListeners(Event& e);
    // Sends e from this object (no bubbling here; display objects bubble).
    virtual void dispatch(Event& e);
    void dispatch(const std::string& type) { Event e; e.type = type; dispatch(e); }

    // The runtime this object was made in (null when made before any, or
    // once that runtime is gone); per-tick listeners register there.
    Runtime* homeRuntime() const;
    void bindRuntime(Runtime& rt);

    struct Listener {
        std::string type;
        OwnerRef owner;
        HandlerKey key;
        Handler fn;
        bool active = true;
    };

private:
    std::vector<std::shared_ptr<Listener>> listeners_;
    Runtime* rt_ = nullptr;
    std::weak_ptr<void> rtLife_;
    int dispatchDepth_ = 0;
    bool needsPrune_ = false;
    void prune();
};

} // namespace rt
