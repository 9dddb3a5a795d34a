/*
 * Spreads a number's decimal digits over separate clips, ones first.
 */
#include "classes/tool/ScoreMain.hpp"

#include <string>

namespace classes::tool {

void ScoreMain::onGetScoreNumber(long long num, rt::MovieClip* ones, rt::MovieClip* tens, rt::MovieClip* hundreds,
                                 rt::MovieClip* thousands) {
    if (num < 0) num = 0; // gold is never negative; a sign is not a digit
    std::string s = std::to_string(num);
    size_t k = s.size();
    if (k > 4) return;
    rt::MovieClip* clips[4] = {ones, tens, hundreds, thousands};
    for (size_t i = 0; i < 4; ++i) {
        if (!clips[i]) continue;
        // Digits are read from the right: 47 sends ones to frame 8 and tens to frame 5, and unused
        // places to frame 1, shown as 0.
        int frame = i < k ? (s[k - 1 - i] - '0') + 1 : 1;
        clips[i]->gotoAndStop(frame);
    }
}

} // namespace classes::tool
