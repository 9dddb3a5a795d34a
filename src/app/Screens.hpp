#pragma once
// The screens the shell builds (by their registered names), in the order a
// child usually meets them. The window draws their pictures ahead, in the
// idle time between frames (the logo's three seconds first), so that a
// screen's first frame finds them drawn.
#include <string>
#include <vector>

#include "runtime/Library.hpp"
#include "runtime/Renderer.hpp"

namespace app {

// The window's picture cache: what screens show is drawn again rather than
// kept (a screen's own pictures are never evicted while it shows them).
constexpr size_t WINDOW_CACHE_BUDGET = size_t(32) << 20;

inline const std::vector<std::string>& screenAssets() {
    static const std::vector<std::string> names = {"classes.LobbyMain", "score",    "colorMc",  "shapeMc",
                                                   "ballGame",          "testGame", "waterGame"};
    return names;
}

inline void prepareScreens(rt::Renderer& renderer, const rt::Library& library) {
    for (const auto& n : screenAssets())
        if (library.has(n)) renderer.prepare(library, n);
}

} // namespace app
