#pragma once
// The build step that turns asset sources into the cooked folder the app loads.
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetError.hpp"

namespace assets {

struct CookRoot {
    std::filesystem::path dir; // holds clips/ and pictures/
    std::string family;        // empty for hand-made sources; a generator's name otherwise
};

struct CookReport {
    size_t clips = 0, pictures = 0;
};

// Reads every root, checks each file and the whole library (as the loader
// does, plus a parse of each picture by librsvg when `rsvgCheck`), and writes
// `out`: clips/, pictures/ and the index. With any problem nothing is
// written and an old index is removed, so a broken library is never loaded.
bool cookAssets(const std::vector<CookRoot>& roots, const std::filesystem::path& out, Problems& problems,
                CookReport* report = nullptr, bool rsvgCheck = true);

} // namespace assets
