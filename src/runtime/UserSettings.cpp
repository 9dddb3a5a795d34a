/*
 * Finds, reads and writes the JSON file behind UserSettings. load turns the file into text for
 * parse, which starts from the defaults and overwrites only the settings that have the right form.
 * save goes the other way: text builds the JSON, which is written beside the target and renamed
 * over it. save does not look at writable, so a caller has to heed it before saving.
 */
#include "runtime/UserSettings.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace rt {

fs::path UserSettings::defaultFile() {
    // Relative values are to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "numberpond" / "settings.json";
    fs::path home;
    // An unset or empty HOME falls back to the password database, then to the current folder.
    if (const char* h = std::getenv("HOME"); h && h[0]) home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    else home = fs::current_path();
    return home / ".config" / "numberpond" / "settings.json";
}

UserSettings UserSettings::parse(const std::string& text, const std::string& file, std::string& problem, bool* writable) {
    UserSettings s;
    problem.clear();
    if (writable) *writable = true;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset, as a line and column of the text.
        size_t at = std::min<size_t>(e.byte ? e.byte - 1 : 0, text.size());
        size_t line = 1, col = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        problem = "settings " + file + ": not JSON (line " + std::to_string(line) + ", column " + std::to_string(col) +
                  "); every default is used and the file is left as it is";
        if (writable) *writable = false;
        return s;
    }
    if (!j.is_object()) {
        problem = "settings " + file + ": not a JSON object; every default is used and the file is left as it is";
        if (writable) *writable = false;
        return s;
    }
    // Appends, so that several wrong settings are all reported. writable stays true here: the file
    // did read as settings.
    auto bad = [&](const char* key, const char* form) {
        if (!problem.empty()) problem += "\n";
        problem += "settings " + file + ": \"" + key + "\" must be " + form + "; its default is used";
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else bad(key, "true or false");
    };
    auto side = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // An unsigned value is cut to 2^30 before the cast, so 2^64 - 1 cannot wrap to a negative
        // number and still lies above MAX_SIDE. 800.0 is a float and is refused.
        if (it->is_number_integer() || it->is_number_unsigned()) {
            long long v = it->is_number_unsigned() ? (long long)std::min<uint64_t>(it->get<uint64_t>(), 1u << 30)
                                                   : it->get<long long>();
            if (v >= MIN_SIDE && v <= MAX_SIDE) {
                out = int(v);
                return;
            }
        }
        bad(key, "a whole number of pixels from 16 to 8192");
    };
    flag("fullscreen", s.fullscreen);
    side("width", s.width);
    side("height", s.height);
    flag("mute", s.mute);
    flag("music", s.music);
    return s;
}

UserSettings UserSettings::load(const fs::path& file, std::string& problem, bool* writable) {
    problem.clear();
    if (writable) *writable = true;
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    // Never block on a FIFO or read a device by mistake.
    if (!fs::is_regular_file(file, ec)) {
        problem = "settings " + file.string() + ": not a regular file; every default is used";
        if (writable) *writable = false;
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // An empty file reads as nothing: that is damage, not an error here.
        if (in && fs::file_size(file, ec) == 0) return parse("", file.string(), problem, writable);
        problem = "settings " + file.string() + ": cannot be read (" + std::strerror(errno) + "); every default is used";
        if (writable) *writable = false;
        return {};
    }
    return parse(text.str(), file.string(), problem, writable);
}

std::string UserSettings::text() const {
    // Keeps the keys in the order they are added; plain json would sort them.
    nlohmann::ordered_json j;
    j["fullscreen"] = fullscreen;
    j["width"] = width;
    j["height"] = height;
    j["mute"] = mute;
    j["music"] = music;
    return j.dump(2) + "\n";
}

bool UserSettings::save(const fs::path& file, std::string& error) const {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + " (" + ec.message() + ")";
        return false;
    }
    // In the same folder, so the rename stays on one file system and replaces the old settings in
    // one step.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text();
        // Brings out buffered write errors, such as a full disk, before the test.
        out.flush();
        if (!out) {
            // Taken first, as closing and removing may change errno.
            int err = errno;
            out.close();
            fs::remove(tmp, ec);
            error = "cannot write " + tmp.string() + " (" + std::strerror(err) + ")";
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + " (" + ec.message() + ")";
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace rt
