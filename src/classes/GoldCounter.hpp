#pragma once
// The gold counter ("score", at most 9999 shown) with the play clock in it,
// made the first time it is shown and kept over everything but the layers.
#include <functional>
#include <memory>
#include <string>

#include "classes/tool/GameTimeMain.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {

class GoldCounter {
public:
    explicit GoldCounter(rt::Container& root) : _root(root) {}
    // Shows amount; popup adds the rising text beside it. The first call
    // makes the counter and starts the play clock, never stopped after.
    void show(long long amount, bool popup, const std::string& text);
    const std::shared_ptr<rt::MovieClip>& clip() const { return _goldMc; }
    long long seconds() const { return toGameTime.allTimes; }
    // Runs after each second the play clock counts.
    void onSecond(std::function<void()> f) { toGameTime.onSecond = std::move(f); }

private:
    rt::Container& _root;
    std::shared_ptr<rt::MovieClip> _goldMc;
    tool::GameTimeMain toGameTime;
};

} // namespace classes
