#pragma once
// Scratch asset folders for the asset library's tests.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace afx {

namespace fs = std::filesystem;

// The hand-made test assets under tests/data/assets.
inline fs::path fixtureDir() { return fs::path(NP_TEST_DATA) / "assets"; }

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder that is gone when the test ends.
struct TempDir {
    fs::path path;
    TempDir() {
        static std::atomic<int> n{0};
        path = fs::temp_directory_path() / ("np-assets-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path write(const std::string& rel, const std::string& text) const {
        fs::path p = path / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A copy of the fixture assets to change.
    void copyFixture() const { fs::copy(fixtureDir(), path, fs::copy_options::recursive | fs::copy_options::overwrite_existing); }
};

// A plain vector picture of w x h around its top left corner.
inline std::string svgBox(double w, double h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"#88CC88\"/></svg>\n";
}

} // namespace afx
