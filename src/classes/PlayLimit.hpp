#pragma once
// The daily play limit a grown-up sets in the parents' view: off, or a
// number of minutes a day. Each second of the play clock counts toward the
// day the shell takes for today. The choice and the seconds of each day seen
// are kept in a store of their own beside the records, so a restart keeps
// them, and a day already seen keeps its count when the date goes back.
#include <functional>
#include <string>
#include <vector>

namespace classes {

class PlayLimit {
public:
    static constexpr int CHOICES[] = {0, 15, 30, 45, 60}; // minutes a day; 0 is off
    static constexpr const char* STORE = "limit";
    static constexpr long long WRITE_EVERY = 10;
    static constexpr size_t DAYS_KEPT = 62;

    // day: the day the seconds count toward, as the record writes days.
    explicit PlayLimit(std::function<std::string()> day) : day_(std::move(day)) {}

    // Reads the store; a damaged or missing one reads as off with nothing
    // counted, a damaged day's count as nothing.
    void load();
    int minutes() const { return minutes_; }
    // One of CHOICES, saved at once; any other value is refused.
    bool setMinutes(int m);
    // The choice after the current one, round to off again.
    int nextChoice() const;
    long long secondsToday() const;
    // Off never reaches; else today's seconds are at or past the limit.
    bool reached() const { return minutes_ > 0 && secondsToday() >= minutes_ * 60LL; }
    // Once a second from the play clock; true on the second the limit is reached.
    bool onSecond();
    void save();

private:
    struct Day {
        std::string day;
        long long seconds = 0;
    };
    std::function<std::string()> day_;
    int minutes_ = 0;
    std::vector<Day> days_; // in the order first seen, the latest last
    long long unsaved_ = 0;
    Day& today();
};

} // namespace classes
