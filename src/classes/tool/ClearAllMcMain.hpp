#pragma once
#include "runtime/DisplayObject.hpp"

namespace classes::tool {

class ClearAllMcMain {
public:
    // Stops and removes the container's children, deepest first, topmost
    // first. Listeners are left to their owners.
    static void onClearAllMc(rt::Container& container, bool flag = true);
};

} // namespace classes::tool
