/*
 * Turns a saved day and a count of seconds into short screen text; dayText() relies on parseDay()
 * to accept or refuse the string before it picks a month name.
 */
#include "classes/tool/DayText.hpp"

namespace classes::tool {

bool parseDay(const std::string& saved, int& year, int& month, int& day) {
    int v[3] = {0, 0, 0}, k = 0, digits = 0;
    for (char c : saved) {
        if (c == '-') {
            // Digits must stand before each dash, so "2026--7" fails, and refusing a third dash
            // keeps k inside v.
            if (digits == 0 || ++k > 2) return false;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 4) return false;
            v[k] = v[k] * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (k != 2 || digits == 0 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31) return false;
    year = v[0], month = v[1], day = v[2];
    return true;
}

std::string dayText(const std::string& saved) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int y, m, d;
    if (!parseDay(saved, y, m, d)) return saved;
    return std::to_string(d) + " " + months[m - 1];
}

std::string minutesText(long long seconds) {
    if (seconds < 0) seconds = 0;
    // 95 seconds give 1 minute and s = 35, so "1:35".
    const long long s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

} // namespace classes::tool
