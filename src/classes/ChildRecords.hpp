#pragma once
// Whose record the shell holds: the child who plays, or the one the parents'
// view looks at for a while. Each child's record, once read in a run, stays
// in memory with what it has not saved yet, so switching children loses
// nothing and runs a child's start-of-run steps once a run.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "classes/Family.hpp"
#include "classes/SavedRecord.hpp"

namespace classes {

class ChildRecords {
public:
    // clock: the play clock's seconds, which each record's time played counts.
    explicit ChildRecords(std::function<long long()> clock) : _clock(std::move(clock)) {}

    void load() { _family.load(); }
    const Family& family() const { return _family; }
    // The record shown: an empty one until a child is chosen.
    SavedRecord& record();
    const SavedRecord& record() const;
    int current() const { return _current; }
    int playing() const { return _playing; }
    // The child who plays from now; true the first time in this run (the
    // shell then loads the record and runs the start-of-run steps).
    bool play(int id);
    // The record of that child is shown for a while; the clock's seconds
    // stay the playing child's.
    void view(int id);
    // Back to the child who plays; false when that child is gone.
    bool backToPlaying();

    // Changes to the family, kept at once; a record that moves is followed.
    int add(int picture, const std::string& name);
    bool rename(int id, const std::string& name) { return _family.rename(id, name); }
    bool setPicture(int id, int picture) { return _family.setPicture(id, picture); }
    bool remove(int id);

private:
    std::function<long long()> _clock;
    Family _family;
    std::map<int, SavedRecord> _records;
    std::set<int> _started;
    int _current = 0, _playing = 0;
    SavedRecord _none;
    SavedRecord& at(int id);
};

} // namespace classes
