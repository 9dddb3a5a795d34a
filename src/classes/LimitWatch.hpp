#pragma once
// The daily play limit as the shell keeps it: when the limit is reached,
// the screen shown rests as its kind says (at once, after the game's next
// save and a moment to see it, or not at all), and a run back from the
// background past the limit finds the rest.
#include <functional>
#include <memory>
#include <string>

#include "classes/GameRegistry.hpp"
#include "classes/PlayLimit.hpp"
#include "runtime/Owner.hpp"
#include "runtime/Timer.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class LimitWatch : public rt::Owner {
public:
    using AtLimit = GameScreen::AtLimit;
    // What the child sees of a finished stage or quiz run before the rest.
    static constexpr double REST_AFTER_SAVE_MS = 4000;

    // day: the day the seconds count toward; rest: shows the resting screen.
    LimitWatch(rt::Runtime& rt, std::function<std::string()> day, std::function<void()> rest);

    void load() { _limit.load(); }
    void save() { _limit.save(); }
    const PlayLimit& limit() const { return _limit; }
    bool reached() const { return _limit.reached(); }
    // A grown-up's choice; one made again as the grown-up leaves the
    // parents' view takes back a rest that was waiting for a save.
    void setMinutes(int minutes);

    // A second of the play clock, and how the screen shown meets the limit.
    void onSecond(AtLimit shown);
    // The game shown saved what it finished.
    void onSaved(bool gameShown);
    // Back from the background: whether the child is to rest now.
    bool restsOnForeground(AtLimit shown) const { return _due || (shown != AtLimit::Never && _limit.reached()); }
    // The rest is shown (or the screen went): nothing is waiting any more.
    void resting();

private:
    rt::Runtime& _rt;
    PlayLimit _limit;
    std::function<void()> _rest;
    bool _due = false;                    // reached; the game finishes what it shows
    std::unique_ptr<rt::Timer> _restSoon; // after the game's save
    void onRestTimer(rt::Event*);
};

} // namespace classes
