/*
 * Counts seconds of play per day against a limit in minutes and keeps both in a local store. load
 * fills minutes_ and days_, onSecond adds to the entry that today() finds or makes, and save
 * writes both back. The day is asked from day_ at each use, so a change of date moves the count to
 * another entry with no reset step.
 */
#include "classes/PlayLimit.hpp"

#include <algorithm>
#include <iostream>

#include "runtime/LocalStore.hpp"

namespace classes {

void PlayLimit::load() {
    minutes_ = 0;
    days_.clear();
    unsaved_ = 0;
    auto store = rt::LocalStore::open(STORE);
    const auto* s = store.get("limit");
    if (!s || !s->is_object()) return;
    if (auto it = s->find("minutes"); it != s->end() && it->is_number_integer()) {
        const long long m = it->get<long long>();
        if (std::find(std::begin(CHOICES), std::end(CHOICES), m) != std::end(CHOICES)) minutes_ = int(m);
    }
    auto it = s->find("days");
    if (it == s->end() || !it->is_array()) return;
    for (const auto& d : *it) {
        if (!d.is_object() || !d.contains("day") || !d["day"].is_string()) continue;
        long long secs = 0;
        // The range is tested before the cast, because casting a double too large for long long is
        // undefined; a negative count stays 0.
        if (auto v = d.find("seconds"); v != d.end() && v->is_number() && v->get<double>() >= 0 && v->get<double>() < 9e15)
            secs = (long long)v->get<double>();
        const std::string name = d["day"].get<std::string>();
        auto same = std::find_if(days_.begin(), days_.end(), [&](const Day& x) { return x.day == name; });
        if (same != days_.end()) same->seconds = std::max(same->seconds, secs);
        else days_.push_back({name, secs});
    }
}

// The reference lasts only until days_ next grows or is trimmed, as both can move its entries.
PlayLimit::Day& PlayLimit::today() {
    const std::string d = day_();
    auto it = std::find_if(days_.begin(), days_.end(), [&](const Day& x) { return x.day == d; });
    if (it != days_.end()) return *it;
    days_.push_back({d, 0});
    // Only the oldest days go; the days a clock set back could return to are the recent ones.
    if (days_.size() > DAYS_KEPT) days_.erase(days_.begin(), days_.end() - DAYS_KEPT);
    return days_.back();
}

long long PlayLimit::secondsToday() const {
    const std::string d = day_();
    for (const auto& x : days_)
        if (x.day == d) return x.seconds;
    return 0;
}

bool PlayLimit::setMinutes(int m) {
    if (std::find(std::begin(CHOICES), std::end(CHOICES), m) == std::end(CHOICES)) return false;
    minutes_ = m;
    save();
    return true;
}

int PlayLimit::nextChoice() const {
    const auto* it = std::find(std::begin(CHOICES), std::end(CHOICES), minutes_);
    return it == std::end(CHOICES) || it + 1 == std::end(CHOICES) ? CHOICES[0] : *(it + 1);
}

bool PlayLimit::onSecond() {
    // Comparing before and after gives true on the crossing alone: with 15 minutes, when 899
    // becomes 900.
    const bool before = reached();
    ++today().seconds;
    const bool now = reached();
    // At most nine counted seconds wait in memory while writes succeed; the crossing itself is
    // saved at once.
    if (++unsaved_ >= WRITE_EVERY || (now && !before)) save();
    return now && !before;
}

void PlayLimit::save() {
    // Reset even if the write then fails, so the next regular try comes ten seconds later and not
    // every second.
    unsaved_ = 0;
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const auto& d : days_) days.push_back({{"day", d.day}, {"seconds", d.seconds}});
    auto store = rt::LocalStore::open(STORE);
    try {
        store.set("limit", {{"minutes", minutes_}, {"days", std::move(days)}});
    } catch (const std::exception& e) {
        std::cerr << "numberpond: the play limit could not be kept: " << e.what() << "\n";
        return;
    }
    store.flush(); // a failure is reported by the store; the count stays in memory
}

} // namespace classes
