#pragma once
// Practising what is hard, a switch of the parents' view. Off (and absent)
// the games draw their numbers exactly as they always did. On, the numbers
// of a question are drawn within the child's range with weights from the
// saved record: the answer counts (progressLog) and a little spacing state
// of its own (the "practice" field), kept while the switch is on. The rule
// is written down in docs/record.md.
#include <cstddef>
#include <string>
#include <vector>

#include "classes/tool/ProgressLog.hpp"
#include "runtime/DisplayObject.hpp"

namespace classes::tool {

class Practice {
public:
    static constexpr const char* FIELD = "practice";

    // The weights (see weight()).
    static constexpr double UNASKED = 6;  // a number never asked comes first
    static constexpr double TROUBLE = 6;  // added in full when every answer went wrong
    static constexpr double FLOOR = 0.25; // a mastered number never drops out
    static constexpr double DUE = 3;      // a number whose gap has run out
    static constexpr double PAIR = 3;     // a number confused with one already in the question
    static constexpr int EASING_FROM = 3; // rights in a row from which the weight halves per right
    static constexpr long long LONGEST_GAP = 64;
    static constexpr size_t DAYS = 7;     // days of tallies kept for the parents' view

    // Where a stage takes the numbers it asks from the list it shuffles.
    enum class From { Front, Back };

    struct Spacing {
        long long streak = 0; // rights in a row since the last wrong
        long long last = -1;  // the answer clock when last answered; -1: not since the switch went on
    };
    struct DayTally {
        std::string day; // as the record's dateArr writes it
        long long right = 0, wrong = 0;
    };

    static bool isOn(const rt::Json& record);
    // Sets the switch, keeping what the field holds besides.
    static void setOn(rt::Json& record, bool on);

    static Practice read(const rt::Json& record); // never throws

    // A number's weight; 1 is a number answered right every time, not yet
    // due and not yet mastered.
    double weight(int n) const;
    // Answers after which a number is due again: 2 after a wrong answer,
    // then 4, 8, 16 ... as rights follow in a row, at most LONGEST_GAP.
    static long long gap(long long streak);
    bool due(int n) const;
    // Either was given for the other at least once.
    bool confused(int a, int b) const;

    // Reorders the list so that the k entries the stage takes (the first k
    // or the last k) are drawn by weight without repeats, confused partners
    // of those already drawn weighing PAIR times more; then the drawn ones
    // are shuffled among themselves, so no place favours the heaviest. With
    // every weight equal and no confused pair, it is exactly the game's own
    // shuffle, draw for draw.
    void draw(std::vector<int>& list, size_t k, From from) const;
    // The game's own shuffle while the switch is off; draw() while it is on.
    static void shuffle(const rt::Json& record, std::vector<int>& list, size_t k, From from);

    // One answer into the spacing state and today's tally; nothing while
    // the switch is off.
    static void countInto(rt::Json& record, int asked, int chosen);

    // The numbers being practised now: asked, weighing at least twice the
    // lightest asked number and more than 1, heaviest first.
    std::vector<int> practised(size_t most) const;
    // The number's tallies over the kept days, oldest first (days without
    // an answer to it left out).
    std::vector<DayTally> days(int n) const;

    const ProgressLog& log() const { return log_; }
    const Spacing& spacing(int n) const;
    long long clock() const { return clock_; }
    bool on() const { return on_; }

private:
    struct Day {
        std::string day;
        long long right[ProgressLog::HIGH - ProgressLog::LOW + 1] = {};
        long long wrong[ProgressLog::HIGH - ProgressLog::LOW + 1] = {};
    };
    bool on_ = false;
    long long clock_ = 0; // answers counted since the switch first went on
    ProgressLog log_;
    Spacing spacing_[ProgressLog::HIGH - ProgressLog::LOW + 1];
    std::vector<Day> days_; // oldest first, at most DAYS
    void write(rt::Json& record) const;
};

} // namespace classes::tool
