/*
 * Makes the counter clip on first use, then sets its four digit clips on each call.
 */
#include "classes/GoldCounter.hpp"

#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ScoreMain.hpp"
#include "runtime/TextField.hpp"

namespace classes {

using tool::AddClipMain;

void GoldCounter::show(long long amount, bool popup, const std::string& text) {
    if (!_goldMc) {
        _goldMc = AddClipMain::sceneLoadHandler(_root, "score", 435, 20);
        toGameTime.onShowTime(_goldMc);
        toGameTime.onStartTime();
    } else {
        // Clips added since the last call may lie over the counter, so it is raised again.
        _root.bringToTop(_goldMc.get());
    }
    if (popup) {
        auto pop = AddClipMain::sceneLoadHandler(_root, "addNum", _goldMc->x + 150, _goldMc->y);
        if (auto mc = pop->childAs<rt::Container>("mc"))
            if (auto t = mc->childAs<rt::TextField>("num_txt")) t->setText(text);
        pop->gotoAndPlay(2);
    }
    // Four digits are all there is room for: 12345 shows as 9999 and -5 as 0.
    long long shown = amount > 9999 ? 9999 : amount < 0 ? 0 : amount;
    auto digit = [this](const char* n) { return _goldMc->childAs<rt::MovieClip>(n).get(); };
    tool::ScoreMain::onGetScoreNumber(shown, digit("gold_mcO"), digit("gold_mcT"), digit("gold_mcH"), digit("gold_mcK"));
}

} // namespace classes
