#include "classes/tool/DayText.hpp"

namespace classes::tool {

std::string dayText(const std::string& saved) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int v[3] = {0, 0, 0}, k = 0, digits = 0;
    for (char c : saved) {
        if (c == '-') {
            if (digits == 0 || ++k > 2) return saved;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 4) return saved;
            v[k] = v[k] * 10 + (c - '0');
        } else {
            return saved;
        }
    }
    if (k != 2 || digits == 0 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31) return saved;
    return std::to_string(v[2]) + " " + months[v[1] - 1];
}

std::string minutesText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

} // namespace classes::tool
