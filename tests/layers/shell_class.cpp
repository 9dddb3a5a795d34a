// A ball game file reaching for the shell's own class: must not build.
#include "classes/Main.hpp"

int npProbeShellClass() { return 0; }
