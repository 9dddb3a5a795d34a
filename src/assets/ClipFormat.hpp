#pragma once
// The clip definition format (docs/assets.md): one statement a line.
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetError.hpp"
#include "runtime/ClipDef.hpp"

namespace assets {

// A parsed clip and where each of its parts was written, so that checks
// made later against the whole library can still point at a line.
struct ClipSource {
    std::shared_ptr<rt::ClipDef> def;
    SourcePos pos;                    // the `clip` line
    std::vector<int> placementLines;  // parallel to def->placements
    std::vector<std::string> placementFields; // how messages name each placement
    bool damaged = false;             // some statement of it was rejected
};

// Parses one file. Every problem goes to `problems`; a clip with problems is
// still returned (marked damaged) so that clips placing it do not report it
// missing as well.
std::vector<ClipSource> parseClips(const std::string& text, const std::string& shownFile, Problems& problems);

// Limits that keep a slip of the keyboard from asking for gigabytes: a
// clip's frames (over five minutes at 30 a second), the pictures one
// flip-book names, and how deep clips may hold clips.
constexpr int MAX_FRAMES = 10000;
constexpr int MAX_NESTING = 64;

// "ball{1..3}.on" -> ball1.on ball2.on ball3.on; a word without braces is
// itself. False (with the reason) when the braces are malformed or `out`
// would hold more than MAX_FRAMES names.
bool expandRange(const std::string& word, std::vector<std::string>& out, std::string& why);

bool validName(const std::string& s);

} // namespace assets
