/*
 * Fills the audio system from the `sounds` folder of an asset directory, all or nothing. With an
 * `index.tsv` present, its rows give each sound's name, file, expected duration and kind; without
 * one, the .ogg and .wav files found directly in the folder are used under their stems. Both ways
 * lead to one decoding loop, and sounds are handed over only after it ends without a problem.
 * Problems are gathered into a list first, so that one exception can report many of them.
 */
#include "assets/SoundLoader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "runtime/SoundFile.hpp"

namespace fs = std::filesystem;

namespace assets {

namespace {

// The index rounds durations to whole ms; more than that is a stale cook.
constexpr double kDurationSlackMs = 1.0;

// Empty columns are kept, so "a\t\tb" gives three and an empty line gives one; the column count
// check relies on this.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cols;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        cols.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cols;
}

// The number must run to the end of the text: "1200" and "12.5" pass, "1200ms" and "-1" do not.
// The classic locale keeps '.' as the decimal point whatever the global locale is.
bool parseMs(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out) && out >= 0;
}

// Judges the path by its text alone, so "a/../b.ogg" is refused although it leads back inside.
// Absolute paths must go because `dir / file` would drop `dir` for them.
bool insideFolder(const std::string& file) {
    fs::path p(file);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Lists at most 30 problems: 42 of them give 30 lines and "... and 12 more".
[[noreturn]] void fail(const std::vector<std::string>& problems) {
    std::string text;
    const size_t shown = std::min<size_t>(problems.size(), 30);
    for (size_t i = 0; i < shown; ++i) text += problems[i] + "\n";
    if (problems.size() > shown) text += "... and " + std::to_string(problems.size() - shown) + " more\n";
    throw std::runtime_error(text);
}

} // namespace

std::vector<SoundEntry> readSoundIndex(const fs::path& index) {
    std::ifstream in(index);
    if (!in) throw std::runtime_error(index.string() + ": cannot open the sound index");
    std::vector<SoundEntry> out;
    std::vector<std::string> problems;
    std::map<std::string, int> seen;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Takes off the '\r' of CRLF line ends, which would otherwise stick to the kind column and
        // make it unknown.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = index.string() + ":" + std::to_string(lineNo) + ": ";
        auto cols = splitTabs(line);
        if (cols.size() != 4) {
            problems.push_back(where + "expected name, file, duration in ms and kind separated by tabs, found " +
                               std::to_string(cols.size()) + " column" + (cols.size() == 1 ? "" : "s"));
            continue;
        }
        SoundEntry e{cols[0], cols[1], 0, cols[3], lineNo};
        const std::string subject = where + "sound " + inQuotes(e.name) + ": ";
        bool ok = true;
        auto bad = [&](const std::string& what) {
            problems.push_back(subject + what);
            ok = false;
        };
        if (e.name.empty()) bad("the name is empty");
        if (e.file.empty()) bad("the file is empty");
        else if (!insideFolder(e.file)) bad("file " + inQuotes(e.file) + " is outside the sounds folder");
        if (!parseMs(cols[2], e.durationMs)) bad("duration " + inQuotes(cols[2]) + " is not a number of ms");
        if (e.kind != "speech" && e.kind != "music" && e.kind != "effect")
            bad("kind " + inQuotes(e.kind) + " is not speech, music or effect");
        // `seen` holds accepted rows only, so the line named here is that of the first good row
        // with this name.
        if (auto it = seen.find(e.name); it != seen.end() && !e.name.empty())
            bad("also listed on line " + std::to_string(it->second));
        if (!ok) continue;
        // Has to come before the move below, which may leave `e.name` empty.
        seen[e.name] = lineNo;
        out.push_back(std::move(e));
    }
    if (in.bad()) problems.push_back(index.string() + ": read error");
    if (!problems.empty()) fail(problems);
    return out;
}

size_t loadSounds(rt::Audio& audio, const fs::path& assetDir) {
    const fs::path dir = assetDir / "sounds";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error(dir.string() + ": no sounds folder in the asset folder");

    std::vector<SoundEntry> entries;
    const fs::path index = dir / "index.tsv";
    const bool indexed = fs::exists(index, ec);
    if (indexed) {
        entries = readSoundIndex(index);
    } else {
        for (auto& f : fs::directory_iterator(dir, ec))
            if (f.is_regular_file() && (f.path().extension() == ".ogg" || f.path().extension() == ".wav"))
                entries.push_back({f.path().stem().string(), f.path().filename().string(), 0, "", 0});
        if (ec) throw std::runtime_error(dir.string() + ": cannot list the folder (" + ec.message() + ")");
        // Directory iteration has no fixed order; sorting makes the loading order repeatable.
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    }

    std::vector<rt::SoundDataPtr> decoded;
    std::vector<std::string> problems;
    for (auto& e : entries) {
        const fs::path file = dir / e.file;
        const std::string from =
            indexed ? " (listed as " + inQuotes(e.name) + " on line " + std::to_string(e.line) + " of " + index.string() + ")" : "";
        if (!fs::is_regular_file(file, ec)) {
            problems.push_back(file.string() + ": missing" + from);
            continue;
        }
        try {
            auto s = rt::loadSound(file, e.name);
            // With 1200 in the index, a sound of 1200.4 ms passes and one of 1201.5 ms is
            // reported. Unindexed entries carry a duration of 0, hence the `indexed` test.
            if (indexed && std::abs(s->durationMs() - e.durationMs) > kDurationSlackMs) {
                std::ostringstream msg;
                msg << file.string() << ": lasts " << std::lround(s->durationMs()) << " ms but the index says "
                    << e.durationMs << " ms" << from << "; cook the sounds again";
                problems.push_back(msg.str());
                continue;
            }
            // "effect" and the empty kind of an unindexed file keep whatever kind `loadSound` set.
            if (e.kind == "speech" || e.kind == "music") {
                auto kinded = std::make_shared<rt::SoundData>(*s); // a packed sound copies only its header
                kinded->kind = e.kind == "speech" ? rt::SoundKind::speech : rt::SoundKind::music;
                s = std::move(kinded);
            }
            decoded.push_back(std::move(s));
        } catch (const std::exception& ex) {
            problems.push_back(ex.what() + from);
        }
    }
    // Throws before the first `addSound`, so a failed load leaves `audio` as it was.
    if (!problems.empty()) fail(problems);
    for (auto& s : decoded) audio.addSound(s);
    return decoded.size();
}

} // namespace assets
