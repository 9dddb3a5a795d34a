// np_assetcook --out DIR --root DIR [--gen NAME DIR]...
// Checks every clip and picture of the roots and writes the cooked folder;
// problems go to stderr as FILE:LINE: ... lines and the exit code is 1.
#include <cstring>
#include <filesystem>
#include <iostream>

#include "assets/Cook.hpp"

namespace fs = std::filesystem;

// Paths below the working folder are shown short, so that messages read
// assets/clips/lobby.clip:12 and editors can jump to them.
static fs::path shown(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::proximate(p, fs::current_path(), ec);
    if (ec || r.empty() || *r.begin() == "..") return p;
    return r;
}

int main(int argc, char** argv) {
    fs::path out;
    std::vector<assets::CookRoot> roots;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
            roots.push_back({shown(argv[++i]), ""});
        } else if (!std::strcmp(argv[i], "--gen") && i + 2 < argc) {
            std::string name = argv[++i];
            roots.push_back({shown(argv[++i]), name});
        } else {
            std::cerr << "usage: np_assetcook --out DIR --root DIR [--gen NAME DIR]...\n";
            return 2;
        }
    }
    if (out.empty() || roots.empty()) {
        std::cerr << "usage: np_assetcook --out DIR --root DIR [--gen NAME DIR]...\n";
        return 2;
    }
    assets::Problems problems;
    assets::CookReport report;
    if (!assets::cookAssets(roots, out, problems, &report)) {
        std::cerr << problems.text(200);
        std::cerr << "asset cook: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s")
                  << "; nothing was written\n";
        return 1;
    }
    std::cout << "asset cook: " << report.clips << " clips, " << report.pictures << " pictures\n";
    return 0;
}
