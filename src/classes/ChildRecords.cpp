/*
 * Keeps a SavedRecord per child, made on first use, with one id for the child who plays and one
 * for the child whose record is shown. play() sets both, while view() moves only the second and
 * backToPlaying() returns it. With no record for the current id, record() gives _none.
 */
#include "classes/ChildRecords.hpp"

namespace classes {

SavedRecord& ChildRecords::record() {
    auto it = _records.find(_current);
    return it == _records.end() ? _none : it->second;
}

const SavedRecord& ChildRecords::record() const {
    auto it = _records.find(_current);
    return it == _records.end() ? _none : it->second;
}

SavedRecord& ChildRecords::at(int id) {
    const Child* c = _family.child(id);
    auto [it, fresh] = _records.try_emplace(id, c ? c->folder() : std::string(), _clock());
    if (fresh) it->second.leave(_clock()); // nothing of the clock is its own yet
    return it->second;
}

bool ChildRecords::play(int id) {
    if (_playing != 0 && _playing != id && _records.count(_playing)) _records.at(_playing).leave(_clock());
    at(id).comeBack(_clock());
    _current = _playing = id;
    // True on the child's first play, and again after remove() has forgotten the child.
    return _started.insert(id).second;
}

void ChildRecords::view(int id) {
    if (!_family.child(id)) return;
    const bool fresh = !_records.count(id);
    SavedRecord& r = at(id);
    // A record already held is not loaded again, which keeps its present state.
    if (fresh) r.load(Family::RECORD);
    _current = id;
}

bool ChildRecords::backToPlaying() {
    if (!_family.child(_playing)) return false;
    _current = _playing;
    return true;
}

int ChildRecords::add(int picture, const std::string& name) {
    const int id = _family.add(picture, name, SavedRecord::defaultRecord());
    if (!id) return 0;
    // The first child's record may have moved into its folder just now.
    for (auto& [child, rec] : _records)
        if (const Child* c = _family.child(child); c && rec.folder() != c->folder()) rec.moveTo(c->folder());
    return id;
}

bool ChildRecords::remove(int id) {
    // An id the family no longer knows still has its leftovers erased.
    if (!_family.remove(id) && _family.child(id)) return false;
    _records.erase(id);
    _started.erase(id);
    if (_current == id) _current = _family.child(_playing) ? _playing : _family.children().front().id;
    return true;
}

} // namespace classes
