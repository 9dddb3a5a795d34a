#include "classes/GateLock.hpp"

#include <algorithm>
#include <iostream>

#include "runtime/LocalStore.hpp"

namespace classes {

GateLock::GateLock(std::function<long long()> clock) : clock_(std::move(clock)) {}

void GateLock::load() {
    wrong_ = shut_ = 0;
    until_ = savedLeft_ = 0;
    auto store = rt::LocalStore::open(STORE);
    const auto* s = store.get("lock");
    if (!s || !s->is_object()) return;
    // Every field is read on its own and kept in range: a damaged one
    // counts as nothing, and a wait never grows past the longest.
    auto whole = [&](const char* k, long long hi) -> long long {
        auto it = s->find(k);
        if (it == s->end() || !it->is_number()) return 0;
        const double v = it->get<double>();
        return v >= 0 && v <= double(hi) ? (long long)v : 0;
    };
    wrong_ = int(whole("wrongInRow", TRIES - 1));
    shut_ = int(whole("timesShut", 1000));
    savedLeft_ = whole("waitLeft", WAITS[std::size(WAITS) - 1]);
    until_ = clock_() + savedLeft_;
}

long long GateLock::waitLeft() const { return std::max(0LL, until_ - clock_()); }

void GateLock::save() {
    auto store = rt::LocalStore::open(STORE);
    savedLeft_ = waitLeft();
    try {
        store.set("lock", {{"wrongInRow", wrong_}, {"timesShut", shut_}, {"waitLeft", savedLeft_}});
    } catch (const std::exception& e) {
        std::cerr << "numberpond: the gate's wait could not be kept: " << e.what() << "\n";
        return;
    }
    store.flush(); // a failure is reported by the store; the gate stays as it is in memory
}

bool GateLock::onWrong() {
    if (locked()) return true;
    if (++wrong_ < TRIES) {
        save();
        return false;
    }
    wrong_ = 0;
    until_ = clock_() + WAITS[std::min<size_t>(size_t(shut_), std::size(WAITS) - 1)];
    ++shut_;
    save();
    return true;
}

void GateLock::onPassed() {
    wrong_ = shut_ = 0;
    until_ = clock_();
    save();
}

void GateLock::onSecond() {
    const long long left = waitLeft();
    if (left == savedLeft_) return;
    if (left == 0 || savedLeft_ - left >= WRITE_EVERY) save();
}

} // namespace classes
