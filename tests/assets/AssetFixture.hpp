#pragma once
// Scratch asset folders for the asset library's tests.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "runtime/Sound.hpp"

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

// A mono 16-bit WAV of `ms` milliseconds of a soft tone at 44.1 kHz.
inline std::string wavBytes(int ms) {
    const uint32_t rate = 44100, n = rate * uint32_t(ms) / 1000, data = n * 2;
    std::string b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { b += char(v & 0xFF); b += char(v >> 8); };
    b += "RIFF";
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(data);
    for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t((i % 100) * 40 - 2000)));
    return b;
}

// Sounds by name, nothing played: enough for loading and contract checks.
struct NamesOnlyAudio : rt::Audio {
    std::map<std::string, rt::SoundDataPtr> sounds;
    std::vector<rt::SoundStart> none;
    void addSound(rt::SoundDataPtr s) override { sounds[s->name] = s; }
    rt::SoundDataPtr sound(const std::string& n) const override {
        auto it = sounds.find(n);
        return it == sounds.end() ? nullptr : it->second;
    }
    rt::ChannelPtr play(const std::string& n, double, double) override { throw std::runtime_error("not here: " + n); }
    const std::vector<rt::SoundStart>& log() const override { return none; }
    size_t playingCount() const override { return 0; }
    std::optional<rt::Us> nextDue() const override { return std::nullopt; }
    void runDue(rt::Us) override {}
};

} // namespace afx
