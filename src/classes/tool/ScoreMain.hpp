#pragma once
#include "runtime/MovieClip.hpp"

namespace classes::tool {

class ScoreMain {
public:
    // Shows a number of up to four digits on digit clips (frame d + 1 shows d);
    // a clip may be left out (null). Five digits or more change nothing.
    static void onGetScoreNumber(long long num, rt::MovieClip* ones = nullptr, rt::MovieClip* tens = nullptr,
                                 rt::MovieClip* hundreds = nullptr, rt::MovieClip* thousands = nullptr);
};

} // namespace classes::tool
