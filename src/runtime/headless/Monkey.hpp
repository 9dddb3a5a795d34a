#pragma once
// A seeded monkey: random taps, drags, keys, waits, lifecycle and
// orientation events against whatever is on the stage. It finds what to
// tap by looking for objects that listen for the pointer, so every screen
// is covered as it is, with nothing written per screen. Each event is run
// as a script line (or several), and the last ones are printed when a run
// fails, ready to replay with --script.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "runtime/headless/ScriptRunner.hpp"

namespace rt {

class Monkey {
public:
    // relaunch: the app asked to exit; start it again (its saved record stays).
    Monkey(Runtime& rt, ScriptRunner& runner, std::function<void()> relaunch, uint64_t seed);

    // Runs n events; false at the first one that fails (reported on err).
    bool run(uint64_t n, std::ostream& out, std::ostream& err);

    uint64_t events() const { return events_; }
    const std::map<std::string, uint64_t>& kinds() const { return kinds_; }
    // The asset names seen under the app's root: screens and dialogs, and
    // SCREEN/ASSET for what they hold.
    const std::set<std::string>& screensSeen() const { return screens_; }
    uint64_t relaunches() const { return relaunches_; }
    // A screen the run must never reach (an asset name as screensSeen gives
    // it): the run fails at the first event that shows it.
    void neverShow(std::string name) { never_ = std::move(name); }

private:
    Runtime& rt_;
    ScriptRunner& runner_;
    std::function<void()> relaunch_;
    std::mt19937_64 rng_;
    uint64_t events_ = 0, relaunches_ = 0;
    std::map<std::string, uint64_t> kinds_;
    std::set<std::string> screens_;
    std::deque<std::string> trail_;
    std::string never_;

    double uniform(double lo, double hi);
    size_t pick(size_t n);
    bool tapTarget(Point& p);
    std::vector<std::string> nextEvent();
    void noteScreens();
};

} // namespace rt
