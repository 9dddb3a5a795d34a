#pragma once
// The saved record (store "test", slot myObj) as the shell keeps it: the
// first-run defaults, the start-of-run bookkeeping, and saves and loads
// that never lose what is in memory when a write fails.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace rt {
class LocalStore;
}

namespace classes {

// A day of the local calendar, as the record writes days ("2026-3-7").
struct LocalDate {
    int year = 1970, month = 1, day = 1;
    static LocalDate today();
    std::string text() const {
        return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    }
};

class SavedRecord {
public:
    static rt::Json defaultRecord();

    rt::Json& data() { return _data; }
    const rt::Json& data() const { return _data; }

    // Writes the record, folding in the play clock's seconds not yet saved.
    // The store when the write failed (to tell the grown-up why), else null.
    std::shared_ptr<const rt::LocalStore> save(const std::string& store, long long clockNow);
    // Reads the store back into the record; the gold to show, or none when
    // the store held no record. After a failed write the record in memory
    // is kept and its own gold is shown.
    std::optional<long long> load(const std::string& store);
    long long unsavedSeconds(long long clockNow) const {
        if (_away) return _owed;
        return clockNow > _secondsFolded ? clockNow - _secondsFolded : 0;
    }
    // Another child plays from now: the clock's seconds stop being this
    // record's until it plays again (those not yet saved wait for its save).
    void leave(long long clockNow) {
        if (!_away) _owed = unsavedSeconds(clockNow);
        _away = true;
    }
    void comeBack(long long clockNow) {
        if (_away) _secondsFolded = clockNow - _owed;
        _away = false;
    }

    // The start-of-run steps on the loaded record, for the day given. True
    // when the record was made anew and must be saved (and loaded) now.
    bool startRun(const std::string& day);

    static void setFishHungry(rt::Json& fishList, bool value);

    // The folder of the data folder the record's stores are in (empty: the
    // data folder itself), and the play clock's second its time starts from.
    explicit SavedRecord(std::string folder = "", long long clockNow = 0)
        : _folder(std::move(folder)), _secondsFolded(clockNow) {}
    const std::string& folder() const { return _folder; }
    // The record's file has moved to another folder; what is in memory stays.
    void moveTo(std::string folder) {
        _folder = std::move(folder);
        _justSaved.reset();
    }

private:
    std::string _folder;
    rt::Json _data = rt::Json::object();
    // Stores whose last write failed: the next load keeps the record in memory.
    std::vector<std::string> _unsavedStores;
    // The store a save just wrote, for the reload that follows it: a save
    // reads the file once, not twice.
    std::shared_ptr<rt::LocalStore> _justSaved;
    // The play clock's seconds already folded into the record's time played.
    long long _secondsFolded;
    bool _away = false;
    long long _owed = 0; // seconds played and not yet saved, while away

    int tankForBoss() const;
};

} // namespace classes
