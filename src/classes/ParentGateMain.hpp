#pragma once
// The grown-ups' gate: a four-digit number written in words, to be entered
// on ten shuffled digit keys. A child who cannot read gets through by chance
// once in ten thousand tries, and three wrong tries in a row shut the gate
// for a while (GateLock); every wrong try brings a new number and a new
// order of keys, with no sign of which digit was wrong. It guards the
// parents' view and, when a deployment asks for it, the outward links.
#include <functional>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class GateLock;

class ParentGateMain : public rt::MovieClip {
public:
    static constexpr int LOW = 1000, HIGH = 9999, DIGITS = 4;
    static constexpr int KEYS = 10, ROW = 5;
    static constexpr const char* LOCKED_WORDS = "Ask a grown-up to help.";

    explicit ParentGateMain(rt::ClipDefPtr def);
    ~ParentGateMain() override;

    // The first number is drawn and listening starts here; passed runs once
    // the number is entered right, closed when the back control is used
    // (the shell takes the gate down). lock, when given, counts the wrong
    // tries and may keep the gate shut.
    void onOpen(rt::Runtime& rt, std::function<void()> passed, std::function<void()> closed,
                GateLock* lock = nullptr);
    void onAddEvent(bool attach);
    // A fresh number, the keys shuffled, nothing entered.
    void onNewTask();
    // Handlers; called without an event they act on _keyClickMc.
    void onKeyClickEvent(rt::Event* e = nullptr);
    void onBackClickEvent(rt::Event* e = nullptr);

    // The remote: the arrows walk the keys as they stand, up from the top
    // row reaches the back control; Enter taps.
    FocusMap keyRows();
    rt::DisplayObject* firstControl();
    rt::DisplayObject* keyAtPlace(int place);

    static std::string numberWords(int n); // 0..9999: "four thousand seven hundred and twelve"
    static std::vector<assets::Need> assetNeeds();

    int targetNum = 0;
    std::string entered;
    std::vector<int> placeArr; // placeArr[p]: the digit whose key stands at place p
    std::shared_ptr<rt::DisplayObject> _keyClickMc;
    std::function<void()> onShut; // the gate has just shut: its keys are gone
    tool::SoundsHandler toSound;

private:
    std::vector<std::pair<double, double>> places_; // where the asset put the keys
    std::function<void()> passed_, closed_;
    rt::Runtime* rt_ = nullptr;
    GateLock* lock_ = nullptr;
    bool listening_ = false;
    bool shut_ = false; // showing the friendly line instead of the task
    void showEntered();
    void showShut();

public:
    bool shut() const { return shut_; }
};

} // namespace classes
