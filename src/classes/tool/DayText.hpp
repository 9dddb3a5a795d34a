#pragma once
// Dates and times as a grown-up reads them on the game's screens, one form
// everywhere: "7 Mar" for a saved day, "1:35" for a run's seconds.
#include <string>

namespace classes::tool {

// A saved day ("2026-3-7", or zero-padded) read as year, month and day;
// false for anything else.
bool parseDay(const std::string& saved, int& year, int& month, int& day);

// A saved day ("2026-3-7", year-month-day without zeros) as "7 Mar"; text
// that is not such a day comes back as it is.
std::string dayText(const std::string& saved);

// Whole seconds as minutes and seconds, "0:05", "1:35", "13:02".
std::string minutesText(long long seconds);

} // namespace classes::tool
