#pragma once
// How often the grown-ups' gate has been tried wrong, and how long it stays
// shut. Three wrong tries in a row shut it for a wait that grows with each
// shutting; a passed gate starts again from nothing. The wait is counted in
// the play clock's seconds and kept in a store of its own beside the
// records, so neither a restart nor another child's record clears it.
#include <functional>
#include <string>

namespace classes {

class GateLock {
public:
    static constexpr int TRIES = 3;
    static constexpr long long WAITS[] = {30, 120, 300}; // the last one repeats
    static constexpr const char* STORE = "gate";

    // clock: the play clock's seconds in this run.
    explicit GateLock(std::function<long long()> clock);

    // Reads the store; a damaged or missing one reads as an open gate
    // with no wrong tries, reported by the store.
    void load();

    // Seconds the gate stays shut from now; 0 when it is open.
    long long waitLeft() const;
    bool locked() const { return waitLeft() > 0; }
    int wrongInRow() const { return wrong_; }
    int timesShut() const { return shut_; }

    // A wrong try; true when it shut the gate.
    bool onWrong();
    void onPassed();
    // Once a second from the play clock, so that the saved wait follows
    // the clock (at most WRITE_EVERY seconds behind, never ahead) and ends.
    void onSecond();
    // Writes the wait as it stands now (the app is going to the background).
    void save();

    static constexpr long long WRITE_EVERY = 10;

private:
    std::function<long long()> clock_;
    int wrong_ = 0, shut_ = 0;
    long long until_ = 0;     // play-clock second the wait ends
    long long savedLeft_ = 0; // the wait as last written
};

} // namespace classes
