// Builds as a ball game file: its own folder, the shell's interface and the toolkit.
#include "classes/Shell.hpp"
#include "classes/ballGame/BallGameMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"

int npProbeOwnGame() { return 0; }
