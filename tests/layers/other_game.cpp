// A ball game file reaching into the test game: must not build.
#include "classes/ballGame/BallGameMain.hpp"
#include "classes/testGame/TestGameMain.hpp"

int npProbeOtherGame() { return 0; }
