// The saved record (store "test", slot myObj) and the gold counter.
#include "classes/Main.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "classes/tool/RecordField.hpp"
#include "classes/tool/ScoreMain.hpp"
#include "runtime/LocalStore.hpp"

#include <algorithm>
#include <iostream>
#include "runtime/TextField.hpp"

namespace classes {

using tool::AddClipMain;

rt::Json Main::defaultRecord() {
    using J = rt::Json;
    auto zeros = [](int n) { return J(std::vector<int>(size_t(n), 0)); };
    J r = J::object();
    r["dateArr"] = J::array();
    r["goldNum"] = 100;
    r["getBoss"] = 0;
    r["bossOutTime"] = 0;
    r["myGet1Arr"] = zeros(13);
    r["myGet2Arr"] = J::array({10});
    r["myGet3Arr"] = zeros(10);
    r["myGet4Arr"] = zeros(14);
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

std::string Main::dayText() const {
    return std::to_string(dateMc.year) + "-" + std::to_string(dateMc.month) + "-" + std::to_string(dateMc.day);
}

void Main::onSaveMessage(const std::string& store) {
    // Each second of this run's clock is added once, whichever save takes it;
    // with none to add (a first run's first save) the record keeps its form.
    const long long now = toGameTime.allTimes;
    if (now > _secondsFolded) tool::ProgressLog::addSecondsInto(_messageMc, now - _secondsFolded);
    _secondsFolded = std::max(_secondsFolded, now);
    _justSaved.reset();
    auto s = std::make_shared<rt::LocalStore>(rt::LocalStore::open(store));
    s->set("myObj", _messageMc);
    // The store reports a failed write on stderr; the reload that follows
    // every save must then keep what is in memory, or the gold and results
    // just won would vanish from the screen.
    if (s->flush()) {
        std::erase(_unsavedStores, store);
        _justSaved = std::move(s);
    } else if (std::find(_unsavedStores.begin(), _unsavedStores.end(), store) == _unsavedStores.end()) {
        _unsavedStores.push_back(store);
    }
}

void Main::onLoadMessage(const std::string& store) {
    if (std::find(_unsavedStores.begin(), _unsavedStores.end(), store) != _unsavedStores.end()) {
        std::erase(_unsavedStores, store);
        onGoldMcEvent(_messageMc.value("goldNum", 0LL)); // the counter as a reload would set it
        return;
    }
    // Straight after a save the store holds what the file now holds.
    std::shared_ptr<rt::LocalStore> s = std::move(_justSaved);
    if (!s || s->name() != store) s = std::make_shared<rt::LocalStore>(rt::LocalStore::open(store));
    const rt::Json* rec = s->get("myObj");
    if (!rec || !rec->is_object()) return;
    onGoldMcEvent(tool::RecordField::gold(*rec));
    _messageMc = *rec;
}

void Main::onGetAllFishHungry(rt::Json& fishList, bool value) {
    if (!fishList.is_array()) return;
    for (auto& f : fishList)
        if (f.is_object()) f["eatFoodsBool"] = value;
}

int Main::onGroundGetFish() {
    std::vector<int> tanks;
    for (int t = 1; t <= 4; ++t) {
        const auto key = "myGround" + std::to_string(t) + "FishArr";
        if (!_messageMc.contains(key) || !_messageMc[key].is_array()) continue;
        for (const auto& f : _messageMc[key]) {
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

std::optional<HomePicks> Main::homePicks() const {
    if (!_lobbyMc) return std::nullopt;
    return HomePicks{_lobbyMc->ballNumArr, _lobbyMc->ballColorArr, _lobbyMc->ballShapeArr};
}

void Main::onInit() {
    onLoadMessage("test");
    onGetMassageFun();
}

void Main::onGetMassageFun() {
    std::string day = dayText();
    if (_messageMc.empty()) { // nothing stored: the first run
        _messageMc = defaultRecord();
        _messageMc["dateArr"].push_back(day);
        onSaveMessage("test");
        onLoadMessage("test");
        return;
    }
    if (!_messageMc["dateArr"].is_array()) {
        // Only the day list is damaged: the child's gold, fish and results
        // play on, and the days are counted again from today.
        std::cerr << "numberpond: the saved record's dateArr is missing or not a list; its days start again from today\n";
        _messageMc["dateArr"] = rt::Json::array();
    }
    // A record saved by an older build may lack fields; those get their
    // first-run defaults and everything present is kept.
    const rt::Json defaults = defaultRecord();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!_messageMc.contains(it.key())) _messageMc[it.key()] = it.value();
    _messageMc["dateArr"].push_back(day);
    _messageMc["bossOutTime"] = 0;
    if (_messageMc["getBoss"] == 0) _messageMc["getBoss"] = onGroundGetFish();
    _messageMc["fishEatTimeArr"] = rt::Json::array({0, 0, 0, 0});
    for (int t = 1; t <= 4; ++t) onGetAllFishHungry(_messageMc["myGround" + std::to_string(t) + "FishArr"], false);
    _messageMc["ballNumArr"] = rt::Json::array();
    _messageMc["ballColorArr"] = rt::Json::array();
    _messageMc["ballShapeArr"] = rt::Json::array();
}

// ---------------------------------------------------------------- gold counter

void Main::onGoldMcEvent(long long amount, bool popup, const std::string& text) {
    if (!_goldMc) {
        _goldMc = AddClipMain::sceneLoadHandler(*this, "score", 435, 20);
        toGameTime.onShowTime(_goldMc);
        toGameTime.onStartTime();
    } else {
        bringToTop(_goldMc.get());
        if (_gateMc) bringToTop(_gateMc.get()); // the gate stays over everything it covers
        if (_gateMc && _closeMc) bringToTop(_closeMc.get());
    }
    if (popup) {
        auto pop = AddClipMain::sceneLoadHandler(*this, "addNum", _goldMc->x + 150, _goldMc->y);
        if (auto mc = pop->childAs<rt::Container>("mc"))
            if (auto t = mc->childAs<rt::TextField>("num_txt")) t->setText(text);
        pop->gotoAndPlay(2);
    }
    long long shown = amount > 9999 ? 9999 : amount < 0 ? 0 : amount;
    auto digit = [this](const char* n) { return _goldMc->childAs<rt::MovieClip>(n).get(); };
    tool::ScoreMain::onGetScoreNumber(shown, digit("gold_mcO"), digit("gold_mcT"), digit("gold_mcH"), digit("gold_mcK"));
}

} // namespace classes

