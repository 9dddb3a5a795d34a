/*
 * Asks for a four-digit number, shown in words, to be tapped out on digit keys whose places are
 * shuffled. onOpen must come first: it sets rt_, which onNewTask draws from, and starts the
 * listening that the handlers check. Taps and the remote's Enter meet in onKeyClickEvent, which
 * gathers digits in entered and at the fourth either reports a pass or draws a new task and may
 * shut the gate. placeArr and places_ keep the drawn keys and the remote's walk in step.
 */
#include "classes/ParentGateMain.hpp"

#include <cmath>

#include "classes/GateLock.hpp"
#include "classes/KeyRows.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"

namespace classes {

using rt::ev::CLICK;

static std::string key(int d) { return "num_btn" + std::to_string(d); }

ParentGateMain::ParentGateMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {
    name = "gate_mc";
    for (int d = 0; d < KEYS; ++d) {
        auto k = childAs<rt::Container>(key(d));
        // Read before any shuffle has moved a key: places_[p] is the fixed spot of place p, and
        // onNewTask only deals the digits out to these spots.
        places_.push_back({k->x, k->y});
        k->buttonMode = true;
        if (auto t = k->childAs<rt::TextField>("num_txt")) t->setText(std::to_string(d));
    }
    childByName("back_btn")->buttonMode = true;
}

ParentGateMain::~ParentGateMain() = default;

void ParentGateMain::onOpen(rt::Runtime& rt, std::function<void()> passed, std::function<void()> closed,
                            GateLock* lock) {
    rt_ = &rt;
    onNewTask();
    passed_ = std::move(passed);
    closed_ = std::move(closed);
    lock_ = lock;
    onAddEvent(true);
    // A locked gate still draws its task and attaches its listeners; showShut then covers the
    // task, and the back control goes on answering.
    if (lock_ && lock_->locked()) showShut();
}

void ParentGateMain::onAddEvent(bool attach) {
    // The handlers check this flag too, since the remote calls them directly and taking the
    // listeners off would not stop it.
    listening_ = attach;
    for (int d = 0; d < KEYS; ++d) {
        auto k = childByName(key(d));
        attach ? k->on(CLICK, this, &ParentGateMain::onKeyClickEvent) : k->off(CLICK, this, &ParentGateMain::onKeyClickEvent);
    }
    auto back = childByName("back_btn");
    attach ? back->on(CLICK, this, &ParentGateMain::onBackClickEvent) : back->off(CLICK, this, &ParentGateMain::onBackClickEvent);
}

std::string ParentGateMain::numberWords(int n) {
    static const char* ones[] = {"zero",    "one",     "two",       "three",    "four",     "five",    "six",
                                 "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
    static const char* tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 9999) return std::to_string(n);
    if (n < 20) return ones[n];
    if (n < 100) return std::string(tens[n / 10]) + (n % 10 ? std::string("-") + ones[n % 10] : "");
    // Thousands and hundreds as an English reader says them, with "and"
    // before the last two digits: "two thousand and five".
    std::string s;
    auto add = [&s](const std::string& w) { s += (s.empty() ? "" : " ") + w; };
    if (n >= 1000) add(std::string(ones[n / 1000]) + " thousand");
    // 4712 / 100 is 47, and 47 % 10 leaves the 7 for "seven hundred"; for 2005 this is 0 and the
    // word is left out.
    if (n / 100 % 10) add(std::string(ones[n / 100 % 10]) + " hundred");
    if (n % 100) add("and " + numberWords(n % 100));
    return s;
}

void ParentGateMain::onNewTask() {
    auto& rnd = *rt_;
    const int span = HIGH - LOW + 1;
    int n = LOW + int(std::floor(rnd.random() * span));
    // The step from the old offset is 1 to span - 1, so modulo span it cannot land on the old
    // number. With n at 9999 and a second draw of 0.5, (8999 + 1 + 4499) % 9000 is 4499, which
    // gives 5499.
    if (n == targetNum) // never the same number twice running
        n = LOW + (n - LOW + 1 + int(std::floor(rnd.random() * (span - 1)))) % span;
    targetNum = n;
    placeArr.clear();
    for (int d = 0; d < KEYS; ++d) placeArr.push_back(d);
    tool::ArrRandomMain::onRandomNum(placeArr);
    for (int p = 0; p < KEYS; ++p) {
        auto k = childByName(key(placeArr[size_t(p)]));
        k->x = places_[size_t(p)].first;
        k->y = places_[size_t(p)].second;
    }
    childAs<rt::TextField>("word_txt")->setText(numberWords(targetNum));
    entered.clear();
    showEntered();
}

void ParentGateMain::showEntered() {
    for (int i = 1; i <= DIGITS; ++i)
        childAs<rt::TextField>("slot_txt" + std::to_string(i))
            ->setText(entered.size() >= size_t(i) ? entered.substr(size_t(i - 1), 1) : "");
}

void ParentGateMain::onKeyClickEvent(rt::Event* e) {
    rt::DisplayObject* k = e ? e->currentTarget : _keyClickMc.get();
    if (!listening_ || shut_ || !k || k->name.rfind("num_btn", 0) != 0) return;
    // The same click for every key, right or wrong: no sound tells the answer.
    toSound.onMakeTipsSound("clickSound");
    entered += k->name.substr(7);
    showEntered();
    if (entered.size() < size_t(DIGITS)) return;
    // Comparing as text works because the target lies between 1000 and 9999 and so has exactly
    // four digits with no leading zero.
    if (entered == std::to_string(targetNum)) {
        if (lock_) lock_->onPassed();
        // Listening stops before the callback, so a second tap cannot pass twice; keep holds the
        // gate alive should the callback drop its last owner.
        onAddEvent(false);
        auto keep = shared_from_this();
        if (passed_) passed_();
        return;
    }
    // The new task comes before the lock is asked, since onNewTask writes the words and slots that
    // showShut must replace.
    onNewTask();
    if (lock_ && lock_->onWrong()) showShut();
}

// Shut: the task and its keys go, the friendly line shows and is said; only
// the back control is left. The next opening after the wait asks again.
void ParentGateMain::showShut() {
    // Nothing in this class sets shut_ back, so a gate once shut stays shut and asking again takes
    // a new object.
    shut_ = true;
    auto words = childAs<rt::TextField>("word_txt");
    words->setText(LOCKED_WORDS);
    words->y = 330; // the middle of the emptied card
    for (int d = 0; d < KEYS; ++d) childByName(key(d))->visible = false;
    for (int i = 1; i <= DIGITS; ++i) {
        childByName("slot_mc" + std::to_string(i))->visible = false;
        childAs<rt::TextField>("slot_txt" + std::to_string(i))->setText("");
    }
    childByName("task_txt")->visible = false;
    toSound.onMakeTipsSound("gateSound");
    if (onShut) onShut();
}

void ParentGateMain::onBackClickEvent(rt::Event*) {
    if (!listening_) return;
    toSound.onMakeTipsSound("clickSound");
    onAddEvent(false);
    auto keep = shared_from_this();
    if (closed_) closed_();
}

// Places run from 0 to 9, the first five in the top row. The size test covers a call made before
// onNewTask has filled placeArr.
rt::DisplayObject* ParentGateMain::keyAtPlace(int place) {
    // A gate that has stopped listening (passed or closed) offers no keys.
    if (!listening_ || shut_ || place < 0 || place >= KEYS || placeArr.size() != size_t(KEYS)) return nullptr;
    return childByName(key(placeArr[size_t(place)])).get();
}

rt::DisplayObject* ParentGateMain::firstControl() {
    if (shut_) return listening_ ? childByName("back_btn").get() : nullptr;
    return keyAtPlace(0);
}

FocusMap ParentGateMain::keyRows() {
    using namespace rt::key;
    // The rows hold the gate weakly, so a kept map does not keep it alive; once it is gone, self
    // gives null and the lookups give none.
    std::weak_ptr<ParentGateMain> weak = std::static_pointer_cast<ParentGateMain>(shared_from_this());
    auto self = [weak]() -> ParentGateMain* { return weak.lock().get(); };
    KeyRows<ParentGateMain> r{[self]() -> rt::DisplayObject* { return self(); }, self, nullptr, "", {}};
    // The keys by the place they stand at, whichever digit is there now.
    auto at = [self](int p) -> FocusRow::Control {
        return [self, p]() -> rt::DisplayObject* {
            auto* g = self();
            return g ? g->keyAtPlace(p) : nullptr;
        };
    };
    auto place = [](int p) { return "the key at place " + std::to_string(p); };
    FocusRow::Control back = [self]() -> rt::DisplayObject* {
        auto* g = self();
        return g && g->listening_ ? g->childByName("back_btn").get() : nullptr;
    };
    for (int p = 0; p < KEYS; ++p) {
        // Place 7 is column 2 of row 1: Left goes to 6, Right to 8 and Up to 2. The ends of a row
        // get no move past them, and the bottom row gets no Down.
        const int col = p % ROW, row = p / ROW;
        if (col > 0) r.moveFrom(at(p), place(p), LEFT, at(p - 1), place(p - 1));
        if (col < ROW - 1) r.moveFrom(at(p), place(p), RIGHT, at(p + 1), place(p + 1));
        if (row == 0) r.moveFrom(at(p), place(p), UP, back, "back_btn");
        else r.moveFrom(at(p), place(p), UP, at(p - ROW), place(p - ROW));
        if (row == 0) r.moveFrom(at(p), place(p), DOWN, at(p + ROW), place(p + ROW));
        // The keys move after a wrong try; the focus stays on the place.
        r.actOn(at(p), place(p), ENTER, "onKeyClickEvent", [](ParentGateMain& g, rt::DisplayObject& focus) {
            g._keyClickMc = focus.shared_from_this();
            g.onKeyClickEvent();
        });
        r.thenTo(at(p), place(p));
    }
    r.moveFrom(back, "back_btn", DOWN, at(0), place(0));
    r.moveFrom(back, "back_btn", RIGHT, at(0), place(0));
    r.actOn(back, "back_btn", ENTER, "onBackClickEvent", [](ParentGateMain& g, rt::DisplayObject&) { g.onBackClickEvent(); },
            nullptr, "", true);
    return r.rows;
}

// Names the clips and sounds the methods above look up, so a new lookup there needs its entry
// here.
std::vector<assets::Need> ParentGateMain::assetNeeds() {
    using assets::Need;
    const std::string G = "classes.ParentGateMain";
    std::vector<Need> n = {Need::asset(G).clip().linkedClass(), Need::child(G, "back_btn"),
                           Need::child(G, "word_txt").textField(), Need::child(G, "task_txt").textField(),
                           Need::sound("clickSound"), Need::sound("gateSound")};
    for (int i = 1; i <= DIGITS; ++i) {
        n.push_back(Need::child(G, "slot_txt" + std::to_string(i)).textField());
        n.push_back(Need::child(G, "slot_mc" + std::to_string(i)));
    }
    for (int d = 0; d < KEYS; ++d) n.push_back(Need::child(G, key(d) + "/num_txt").textField());
    return n;
}

} // namespace classes
