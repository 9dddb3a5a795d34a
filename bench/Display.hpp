#pragma once
// A display for the window benchmarks, started once for the run.
#include "../tests/support/XServer.hpp"

namespace bench {

struct Display {
    // Empty when a display is there; else why there is none.
    static const std::string& ensure() {
        static support::XServer x;
        static const std::string why = x.start("1920x1080x24");
        return why;
    }
};

} // namespace bench
