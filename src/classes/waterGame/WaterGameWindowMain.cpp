/*
 * Runs one pop-up window from its opening to its answer. onAddMessage notes the label on show,
 * attaches that label's listeners and starts its spoken line. In a "sell" window the arrow buttons
 * change openNum, the texts follow it, and buying leaves the amounts on the screen clip before
 * "buyClick" is sent. Answers are dispatched from the window itself, and every close goes through
 * onClose, which undoes the listeners, sounds and timer. buyMaxNum and goldMaxNum are only read
 * here, so the opener has to fill them.
 */
#include "classes/waterGame/WaterGameWindowMain.hpp"

#include "classes/tool/ClearAllMcMain.hpp"
#include "runtime/TextField.hpp"

namespace classes::waterGame {

namespace {
// A text read as a whole number; anything else is 0.
long long numberOf(const rt::TextField* t) {
    if (!t) return 0;
    try {
        size_t used = 0;
        long long v = std::stoll(t->text(), &used);
        // The whole text must be used up and the value be above zero: "12" gives 12, while "12x"
        // and "-5" give 0.
        return used == t->text().size() && v > 0 ? v : 0;
    } catch (...) {
        // stoll throws on a text that holds no number, such as an empty one, and on a number too
        // large for long long.
        return 0;
    }
}
} // namespace

// "needBuy" gives "needBuySound", while "sell" is not listed and gives "". "lissGold" names the
// panel inside the sell window, which onBuyClickEvent voices.
std::string WaterGameWindowMain::voiceOf(const std::string& label) {
    for (const char* l : {"needBuy", "fishMas", "goodsMas", "noFood", "deleBuyMc", "lissGold"})
        if (label == l) return label + "Sound";
    return "";
}

WaterGameWindowMain::WaterGameWindowMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) { stop(); }

WaterGameWindowMain::~WaterGameWindowMain() = default;

rt::MovieClip* WaterGameWindowMain::clip(const char* n) const {
    return dynamic_cast<rt::MovieClip*>(childByName(n).get());
}
rt::TextField* WaterGameWindowMain::text(const char* n) const {
    return dynamic_cast<rt::TextField*>(childByName(n).get());
}

void WaterGameWindowMain::onAddMessage(std::shared_ptr<rt::MovieClip> gameMc, std::shared_ptr<rt::MovieClip> window) {
    _gameMc = std::move(gameMc);
    _window = std::move(window);
    // Kept because onAddEvent must detach by the same label it attached by. The window has to be
    // on its frame before this call.
    _label = currentLabel();
    onAddEvent(true);
    if (auto line = voiceOf(_label); !line.empty()) toVoice.onMakeTipsSound(line);
    if (_label == "sell") {
        if (auto* hand = clip("hand_mc")) hand->gotoAndPlay(2);
        if (auto* t = text("num_txt")) t->setText("0");
        if (auto* t = text("all_txt")) t->setText("0");
    }
}

void WaterGameWindowMain::onAddEvent(bool attach) {
    auto listen = [&](const char* n, const std::string& ev, void (WaterGameWindowMain::*fn)(rt::Event*)) {
        auto c = childByName(n);
        if (!c) return;
        attach ? c->on(ev, this, fn) : c->off(ev, this, fn);
    };
    if (_label == "sell") {
        listen("left_mc", rt::ev::MOUSE_DOWN, &WaterGameWindowMain::onChangeNumEvent);
        listen("right_mc", rt::ev::MOUSE_DOWN, &WaterGameWindowMain::onChangeNumEvent);
        listen("left_mc", rt::ev::ROLL_OUT, &WaterGameWindowMain::onNoChangeNumEvent);
        listen("right_mc", rt::ev::ROLL_OUT, &WaterGameWindowMain::onNoChangeNumEvent);
        // Heard on the whole window and not only on the arrows, so a hold also ends when the
        // button is released elsewhere on it.
        attach ? on(rt::ev::MOUSE_UP, this, &WaterGameWindowMain::onNoChangeNumEvent)
               : off(rt::ev::MOUSE_UP, this, &WaterGameWindowMain::onNoChangeNumEvent);
        listen("buy_btn", rt::ev::CLICK, &WaterGameWindowMain::onBuyClickEvent);
        listen("back_btn", rt::ev::CLICK, &WaterGameWindowMain::onWindowBackClickEvent);
        listen("visi_mc", rt::ev::CLICK, &WaterGameWindowMain::onWindowBackClickEvent);
        // These listeners are attached only while the panel shows, so a window closed with the
        // panel open has to drop them too.
        if (!attach) onListenLissGold(false);
    } else if (_label == "deleBuyMc") {
        listen("yes_btn", rt::ev::CLICK, &WaterGameWindowMain::onYesClickEvent);
        listen("no_btn", rt::ev::CLICK, &WaterGameWindowMain::onNoClickEvent);
        listen("visi_mc", rt::ev::CLICK, &WaterGameWindowMain::onNoClickEvent);
    } else {
        listen("click_btn", rt::ev::CLICK, &WaterGameWindowMain::onWindowBackClickEvent);
        listen("visi_mc", rt::ev::CLICK, &WaterGameWindowMain::onWindowBackClickEvent);
    }
}

void WaterGameWindowMain::onListenLissGold(bool attach) {
    auto panel = childAs<rt::Container>("lissGold_mc");
    if (!panel) return;
    for (const char* n : {"back_btn", "visi_mc"})
        if (auto c = panel->childByName(n))
            attach ? c->on(rt::ev::CLICK, this, &WaterGameWindowMain::onLissGoldBackEvent)
                   : c->off(rt::ev::CLICK, this, &WaterGameWindowMain::onLissGoldBackEvent);
}

void WaterGameWindowMain::onStopTimer() {
    if (!timer) return;
    timer->stop();
    timer.reset();
}

void WaterGameWindowMain::onShowNum() {
    if (auto* t = text("num_txt")) t->setText(std::to_string(openNum));
    if (auto* t = text("all_txt")) t->setText(std::to_string(numberOf(text("gold_txt")) * (long long)openNum));
}

void WaterGameWindowMain::onChangeNumEvent(rt::Event* e) {
    // A new press ends a hold still running.
    onStopTimer();
    if (auto* hand = clip("hand_mc")) hand->gotoAndPlay(2);
    const auto* button = e ? e->currentTarget : nullptr;
    const bool left = button && button->name == "left_mc";
    bool stepped = false;
    if (left && openNum > 0) {
        changeNum = -1;
        --openNum;
        stepped = true;
    } else if (!left && button && openNum < buyMaxNum) {
        changeNum = 1;
        ++openNum;
        stepped = true;
    }
    if (stepped) onShowNum();
    // The press has already made one step; the repeat waits a second, then onStartChange swaps in
    // a 100 ms timer without a limit. Holding the right arrow for about 1.5 seconds from 0 gives 1
    // at once and about five more steps, so 6 if buyMaxNum allows it.
    timer = std::make_unique<rt::Timer>(1000, 1);
    timer->on(rt::ev::TIMER, this, &WaterGameWindowMain::onStartChange);
    timer->start();
    toSound.onMakeTipsSound("clickSound");
}

void WaterGameWindowMain::onStartChange(rt::Event*) {
    if (auto* hand = clip("hand_mc")) hand->stop();
    onStopTimer();
    timer = std::make_unique<rt::Timer>(100, 0);
    timer->on(rt::ev::TIMER, this, &WaterGameWindowMain::onChangingNum);
    timer->start();
}

void WaterGameWindowMain::onChangingNum(rt::Event*) {
    // Steps only strictly between the ends, so the count stops at 0 or buyMaxNum and the unsigned
    // value cannot wrap below 0. At an end this does nothing: only the first step in
    // onChangeNumEvent can leave it.
    if (openNum > 0 && openNum < buyMaxNum) {
        openNum = unsigned(int(openNum) + changeNum);
        onShowNum();
    }
}

void WaterGameWindowMain::onNoChangeNumEvent(rt::Event*) {
    if (auto* hand = clip("hand_mc")) hand->gotoAndPlay(2);
    onStopTimer();
}

void WaterGameWindowMain::onBuyClickEvent(rt::Event*) {
    auto* all = text("all_txt");
    if (!all || all->text() == "0") return;
    const long long total = numberOf(all);
    if (total < goldMaxNum) {
        if (auto* hand = clip("hand_mc")) hand->stop();
        if (_gameMc) {
            // Filled in before "buyClick" goes out, so its listeners can read them. At a price of
            // 30 and a count of 4, useNum is 120 and buyNum is 4.
            _gameMc->field("useNum") = total;
            _gameMc->field("buyNum") = numberOf(text("num_txt"));
        }
        dispatch("buyClick");
        onWindowBackClickEvent();
        return;
    }
    if (auto* hand = clip("hand_mc")) hand->stop();
    if (auto panel = childByName("lissGold_mc")) {
        panel->visible = true;
        onListenLissGold(true);
        toVoice.onMakeTipsSound(voiceOf("lissGold"));
    }
}

void WaterGameWindowMain::onLissGoldBackEvent(rt::Event*) {
    onListenLissGold(false);
    if (toVoice._tgSoundIn) toVoice.onStopTipsSound();
    if (auto panel = childByName("lissGold_mc")) panel->visible = false;
    if (auto* hand = clip("hand_mc")) hand->gotoAndPlay(2);
}

void WaterGameWindowMain::onYesClickEvent(rt::Event*) {
    dispatch("deleMc");
    onWindowBackClickEvent();
}

void WaterGameWindowMain::onNoClickEvent(rt::Event*) {
    // The backdrop leads here as well, so a tap beside the question counts as no.
    dispatch("noDele");
    onWindowBackClickEvent();
}

void WaterGameWindowMain::onWindowBackClickEvent(rt::Event*) { onClose(true); }

void WaterGameWindowMain::onCloseQuiet() { onClose(false); }

void WaterGameWindowMain::onClose(bool withSound) {
    // A window already off the screen is left alone, so a listener that closes it while an answer
    // is being sent does no harm to the close that follows.
    if (!isOpen()) return;
    onAddEvent(false);
    // Stopped before the click below is started, which would otherwise be cut off by it.
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
    if (toVoice._tgSoundIn) toVoice.onStopTipsSound(); // the line ends with its window
    if (withSound) toSound.onMakeTipsSound("clickSound");
    onStopTimer();
    tool::ClearAllMcMain::onClearAllMc(*this);
    if (parent()) parent()->removeChild(this);
    _gameMc.reset();
}

} // namespace classes::waterGame
