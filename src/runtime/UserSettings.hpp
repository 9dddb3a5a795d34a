#pragma once
// What a family sets for this computer rather than for the child: the
// window (fullscreen or its size) and the sound. One small JSON file in the
// XDG config folder, read at start-up and written when a setting changes;
// the child's record never holds these.
#include <filesystem>
#include <string>

namespace rt {

struct UserSettings {
    bool fullscreen = false;
    int width = 1024, height = 768; // the window's size when not fullscreen
    bool mute = false;              // no sound at all
    bool music = true;              // false: speech and effects only

    static constexpr int MIN_SIDE = 16, MAX_SIDE = 8192;

    // $XDG_CONFIG_HOME/numberpond/settings.json, else ~/.config/numberpond/settings.json.
    static std::filesystem::path defaultFile();

    // Reads the file. A missing file gives the defaults and no message. A
    // file that is not a JSON object gives every default; a setting of the
    // wrong form keeps its default; either way `problem` says what and where
    // (never the text read). Unknown keys are ignored. `writable` is false
    // when the file is there but could not be read as settings at all: it is
    // then left for the family to mend, never written over.
    static UserSettings load(const std::filesystem::path& file, std::string& problem, bool* writable = nullptr);
    static UserSettings parse(const std::string& text, const std::string& file, std::string& problem,
                              bool* writable = nullptr);

    // Writes the file whole (a temporary file renamed over it), making its
    // folder; on failure returns false with the reason in `error`.
    bool save(const std::filesystem::path& file, std::string& error) const;
    std::string text() const;

    bool operator==(const UserSettings&) const = default;
};

} // namespace rt
