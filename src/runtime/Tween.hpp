#pragma once
// Animate x, y or alpha of an object to a value over seconds with an ease.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace rt {

enum class Ease { QuadOut, ElasticOut, Linear };
enum class TweenProp { X, Y, Alpha };

double ease(Ease e, double t); // t in [0, 1] -> progress (elastic overshoots)

class Runtime;

// Belongs to one runtime and counts in its ticks.
class Tweens {
public:
    explicit Tweens(Runtime& rt) : rt_(rt) {}

    // A new tween of the same object and property replaces the old one.
    void to(const ObjPtr& obj, TweenProp prop, double value, double seconds, Ease e = Ease::QuadOut,
            const Owner* owner = nullptr, std::function<void()> onComplete = nullptr);
    void pauseAll();
    void resumeAll();
    void stopAll();                 // without completing
    // The same, for the tweens one owner started (a game pausing only its own).
    void pauseOf(const Owner* owner);
    void resumeOf(const Owner* owner);
    void killOf(const DisplayObject* obj);
    size_t running() const;
    void step(int64_t tick);              // once per tick, after the tick listeners

private:
    struct T {
        std::weak_ptr<DisplayObject> obj;
        TweenProp prop;
        double from, to;
        int64_t startTick = 0;
        int64_t durMilliTicks = 0;  // thousandths of a tick
        int64_t pausedAtTick = -1;  // -1 while running
        Ease ease;
        OwnerRef owner;
        bool hasOwner;
        std::function<void()> done;
        bool dead = false;
    };
    Runtime& rt_;
    std::vector<std::shared_ptr<T>> list_;
    int64_t nowTick_ = 0;
    int64_t tickNow() const;
    friend class Runtime;
};

} // namespace rt
