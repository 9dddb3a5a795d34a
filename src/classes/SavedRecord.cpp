#include "classes/SavedRecord.hpp"

#include <algorithm>
#include <ctime>
#include <iostream>

#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "classes/tool/RecordField.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "runtime/LocalStore.hpp"

namespace classes {

LocalDate LocalDate::today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

rt::Json SavedRecord::defaultRecord() {
    using J = rt::Json;
    auto zeros = [](int n) { return J(std::vector<int>(size_t(n), 0)); };
    J r = J::object();
    r["dateArr"] = J::array();
    r["goldNum"] = 100;
    r["getBoss"] = 0;
    r["bossOutTime"] = 0;
    for (const auto& k : waterGame::kItemKinds)
        r[k.recordKey] = J(std::vector<int>(size_t(k.recordLength), k.firstRunCount));
    for (int t = 1; t <= 4; ++t) r["myGround" + std::to_string(t) + "FishArr"] = J::array();
    for (int t = 1; t <= 4; ++t) r["myGround" + std::to_string(t) + "GoodsArr"] = J::array();
    r["bossArr"] = J::array();
    r["fishEatTimeArr"] = zeros(4);
    r["ballNumArr"] = J::array();
    r["ballColorArr"] = J::array();
    r["ballShapeArr"] = J::array();
    r["ballGameTimes"] = zeros(4);
    for (int t = 1; t <= 4; ++t) r["testGame" + std::to_string(t) + "Arr"] = J::array();
    return r;
}

std::shared_ptr<const rt::LocalStore> SavedRecord::save(const std::string& store, long long now) {
    // Each second of this run's clock is added once, whichever save takes it;
    // with none to add (a first run's first save) the record keeps its form.
    if (const long long add = unsavedSeconds(now); add > 0) tool::ProgressLog::addSecondsInto(_data, add);
    if (_away) _owed = 0;
    else _secondsFolded = std::max(_secondsFolded, now);
    _justSaved.reset();
    auto s = std::make_shared<rt::LocalStore>(rt::LocalStore::open(store, _folder));
    s->set("myObj", _data);
    // The store reports a failed write on stderr; the reload that follows
    // every save must then keep what is in memory, or the gold and results
    // just won would vanish from the screen.
    if (s->flush()) {
        std::erase(_unsavedStores, store);
        _justSaved = std::move(s);
        return nullptr;
    }
    if (std::find(_unsavedStores.begin(), _unsavedStores.end(), store) == _unsavedStores.end())
        _unsavedStores.push_back(store);
    return s;
}

std::optional<long long> SavedRecord::load(const std::string& store) {
    if (std::find(_unsavedStores.begin(), _unsavedStores.end(), store) != _unsavedStores.end()) {
        std::erase(_unsavedStores, store);
        return _data.value("goldNum", 0LL); // the counter as a reload would set it
    }
    // Straight after a save the store holds what the file now holds.
    std::shared_ptr<rt::LocalStore> s = std::move(_justSaved);
    if (!s || s->name() != store) s = std::make_shared<rt::LocalStore>(rt::LocalStore::open(store, _folder));
    const rt::Json* rec = s->get("myObj");
    if (!rec || !rec->is_object()) return std::nullopt;
    const long long gold = tool::RecordField::gold(*rec);
    _data = *rec;
    return gold;
}

void SavedRecord::setFishHungry(rt::Json& fishList, bool value) {
    if (!fishList.is_array()) return;
    for (auto& f : fishList)
        if (f.is_object()) f["eatFoodsBool"] = value;
}

// A tank with a living fish, drawn at random; 0 when there is none.
int SavedRecord::tankForBoss() const {
    std::vector<int> tanks;
    for (int t = 1; t <= 4; ++t) {
        const auto key = "myGround" + std::to_string(t) + "FishArr";
        if (!_data.contains(key) || !_data[key].is_array()) continue;
        for (const auto& f : _data[key]) {
            if (!f.is_object()) continue; // "none" marks a freed slot
            if (!f.value("deadBool", false)) {
                tanks.push_back(t);
                break;
            }
        }
    }
    tool::ArrRandomMain::onRandomNum(tanks);
    return tanks.empty() ? 0 : tanks.front();
}

bool SavedRecord::startRun(const std::string& day) {
    if (_data.empty()) { // nothing stored: the first run
        _data = defaultRecord();
        _data["dateArr"].push_back(day);
        return true;
    }
    if (!_data["dateArr"].is_array()) {
        // Only the day list is damaged: the child's gold, fish and results
        // play on, and the days are counted again from today.
        std::cerr << "numberpond: the saved record's dateArr is missing or not a list; its days start again from today\n";
        _data["dateArr"] = rt::Json::array();
    }
    // A record saved by an older build may lack fields; those get their
    // first-run defaults and everything present is kept.
    const rt::Json defaults = defaultRecord();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!_data.contains(it.key())) _data[it.key()] = it.value();
    _data["dateArr"].push_back(day);
    _data["bossOutTime"] = 0;
    if (_data["getBoss"] == 0) _data["getBoss"] = tankForBoss();
    _data["fishEatTimeArr"] = rt::Json::array({0, 0, 0, 0});
    for (int t = 1; t <= 4; ++t) setFishHungry(_data["myGround" + std::to_string(t) + "FishArr"], false);
    _data["ballNumArr"] = rt::Json::array();
    _data["ballColorArr"] = rt::Json::array();
    _data["ballShapeArr"] = rt::Json::array();
    return false;
}

} // namespace classes
