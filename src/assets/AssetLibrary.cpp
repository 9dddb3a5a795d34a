/*
 * Turns a folder of clips and pictures into definitions in a runtime library, or throws with the
 * list of what is wrong. loadAssets runs the stages in order: readAssetFolder fills an AssetSet
 * from a cooked index or from source folders, checkAssetSet compares its entries with one another,
 * and addToLibrary registers them. The stages share one Problems list, so reading goes on past a
 * bad entry and the list is looked at before registering. findAssetDir is separate and picks the
 * folder a caller can pass to loadAssets.
 */
#include "assets/AssetLibrary.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "assets/Backdrop.hpp"
#include "assets/SoundLoader.hpp"
#include "runtime/Sound.hpp"

namespace assets {

namespace {

// Reads raw bytes, so line ends arrive as stored. An empty file counts as read: inserting nothing
// marks the string stream as failed, not `in`.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return bool(in) || in.eof();
}

std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> v;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return v;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ext) v.push_back(it->path());
    std::sort(v.begin(), v.end()); // the same order on every machine
    return v;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream ss(line);
    std::string t;
    while (ss >> t) w.push_back(t);
    return w;
}

// parseClips returns damaged clips too, and they go into the set like the others. Their names are
// then known to checkAssetSet, which would otherwise report placements of them as missing assets.
void readClipFile(const fs::path& file, AssetSet& set, Problems& problems) {
    std::string text;
    if (!readFile(file, text)) {
        problems.add({file.string(), 0}, "", "", "cannot read the clip file");
        return;
    }
    auto clips = parseClips(text, file.string(), problems);
    for (auto& c : clips) set.clips.push_back(std::move(c));
}

// A bad line is reported and skipped so that the lines after it are still read; a wrong header
// ends the reading.
void readIndex(const fs::path& dir, const fs::path& index, AssetSet& set, Problems& problems) {
    std::string text;
    std::string shown = index.string();
    if (!readFile(index, text)) {
        problems.add({shown, 0}, "", "", "cannot read the index");
        return;
    }
    std::istringstream in(text);
    std::string line;
    int ln = 0;
    while (std::getline(in, line)) {
        ++ln;
        auto w = words(line);
        if (ln == 1) {
            if (line != kIndexHeader) {
                problems.add({shown, 1}, "", "", std::string("not an asset index of this version (expected \"") + kIndexHeader + "\")");
                return;
            }
            continue;
        }
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "clips" && w.size() == 2) {
            fs::path f = dir / w[1];
            std::error_code ec;
            if (!fs::is_regular_file(f, ec)) {
                problems.add({shown, ln}, "", "clips", "the clip file " + f.string() + " is missing");
                continue;
            }
            readClipFile(f, set, problems);
        } else if (w[0] == "picture" && w.size() == 7) {
            PictureSource p;
            p.name = w[1];
            p.file = dir / w[2];
            p.pos = {shown, ln};
            // Holds W, H, OX and OY in that order: `picture a a.svg 40 30 -5 0` gives 40, 30, -5,
            // 0. A word must be a number to its last character, so `40px` fails. The size must be
            // above 0, while the origin may be negative.
            double v[4];
            bool ok = true;
            for (int i = 0; i < 4; ++i) {
                char* end = nullptr;
                v[i] = std::strtod(w[size_t(3 + i)].c_str(), &end);
                ok = ok && end && *end == '\0';
            }
            if (!ok || v[0] <= 0 || v[1] <= 0) {
                problems.add({shown, ln}, pictureSubject(p.name), "size", "width, height and origin must be numbers, the size above 0");
                continue;
            }
            p.info = {v[0], v[1], v[2], v[3]};
            std::error_code ec;
            if (!fs::is_regular_file(p.file, ec)) {
                problems.add({shown, ln}, pictureSubject(p.name), "file", "the picture file " + p.file.string() + " is missing");
                continue;
            }
            set.pictures.push_back(std::move(p));
        } else {
            problems.add({shown, ln}, "", w[0], "unknown index line (expected `clips FILE` or `picture NAME FILE W H OX OY`)");
        }
    }
    if (ln == 0) problems.add({shown, 0}, "", "", "the index is empty");
}

// "a/b/c.svg" below pictures/ -> "a.b.c"
std::string pictureName(const fs::path& rel) {
    std::string s = rel.generic_string();
    // Cuts off ".svg", which filesUnder guarantees by its extension filter. `a/b.svg` and
    // `a.b.svg` both become "a.b"; checkAssetSet reports such a pair as a name used twice.
    s.resize(s.size() - 4);
    std::replace(s.begin(), s.end(), '/', '.');
    return s;
}

} // namespace

// Appends to `set`, so several roots can be read into one. Each picture goes through cookSvg,
// whose measurements land in `info` and whose text lands in `cooked`.
void readSourceRoot(const fs::path& root, AssetSet& set, Problems& problems) {
    for (auto& f : filesUnder(root / "clips", ".clip")) {
        readClipFile(f, set, problems);
        set.clipFiles.push_back(f);
    }
    fs::path pics = root / "pictures";
    for (auto& f : filesUnder(pics, ".svg")) {
        PictureSource p;
        p.name = pictureName(fs::relative(f, pics));
        p.file = f;
        p.pos = {f.string(), 0};
        if (!validName(p.name)) {
            problems.add(p.pos, pictureSubject(p.name), "", "a picture's path uses letters, digits and _ . - only");
            continue;
        }
        std::string text;
        if (!readFile(f, text)) {
            problems.add(p.pos, pictureSubject(p.name), "", "cannot read the picture");
            continue;
        }
        SvgResult r = cookSvg(text);
        if (!r.ok) {
            problems.add({f.string(), r.line}, pictureSubject(p.name), "", r.why);
            // The name is kept so that checkAssetSet can stay silent about clips that place this
            // picture; the problem is already in the list.
            set.damagedPictures.push_back(p.name);
            continue;
        }
        p.info = r.info;
        p.cooked = std::move(r.cooked);
        set.pictures.push_back(std::move(p));
    }
}

AssetSet readAssetFolder(const fs::path& dir, Problems& problems) {
    AssetSet set;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.add({dir.string(), 0}, "", "", "the asset folder does not exist");
        return set;
    }
    fs::path index = dir / kIndexFile;
    // An index wins over source folders: a folder that has both is read through its index, and
    // files the index does not name are left alone.
    if (fs::exists(index, ec)) {
        readIndex(dir, index, set, problems);
    } else if (fs::is_directory(dir / "clips", ec) || fs::is_directory(dir / "pictures", ec)) {
        readSourceRoot(dir, set, problems);
    } else {
        problems.add({index.string(), 0}, "", "",
                     "missing: the asset folder has neither a cooked index nor clips/ and pictures/ (build target np_assets_cooked)");
    }
    return set;
}

// Works in passes that build on each other: names first, then placements, then nesting. A clip or
// picture whose name is taken is reported and left out of the maps, so the later passes see one
// definition per name. The maps point into `set`.
void checkAssetSet(const AssetSet& set, Problems& problems) {
    // Names: one library, one name for one thing.
    std::map<std::string, SourcePos> seen;
    std::map<std::string, const ClipSource*> clips;
    std::map<std::string, const PictureSource*> pictures;
    auto where = [](const SourcePos& p) { return p.line ? p.file + ":" + std::to_string(p.line) : p.file; };
    for (auto& c : set.clips) {
        // emplace leaves an existing entry as it is, so `it->second` is the place where the name
        // was first used. Clips and pictures share `seen`, so a picture cannot take a clip's name
        // either.
        auto [it, fresh] = seen.emplace(c.def->name, c.pos);
        if (!fresh) {
            problems.add(c.pos, clipSubject(c.def->name), "clip", "the name is already used at " + where(it->second));
            continue;
        }
        clips[c.def->name] = &c;
    }
    for (auto& p : set.pictures) {
        auto [it, fresh] = seen.emplace(p.name, p.pos);
        if (!fresh) {
            problems.add(p.pos, pictureSubject(p.name), "", "the name is already used at " + where(it->second));
            continue;
        }
        pictures[p.name] = &p;
    }
    // References: what a clip places exists and can start where it is asked to.
    for (auto& [name, c] : clips) {
        const auto& ps = c->def->placements;
        for (size_t i = 0; i < ps.size(); ++i) {
            const auto& pl = ps[i];
            if (pl.text) continue;
            SourcePos pos{c->pos.file, c->placementLines[i]};
            const std::string& field = c->placementFields[i];
            auto ci = clips.find(pl.asset);
            if (ci != clips.end()) {
                int total = ci->second->def->totalFrames;
                if (pl.startFrame > total)
                    problems.add(pos, clipSubject(name), field,
                                 "frame=" + std::to_string(pl.startFrame) + " but " + quote(pl.asset) + " has " + std::to_string(total) +
                                     " frames");
                continue;
            }
            if (std::find(set.damagedPictures.begin(), set.damagedPictures.end(), pl.asset) != set.damagedPictures.end())
                continue; // already reported where it is
            if (pictures.count(pl.asset)) {
                if (pl.startFrame > 0 || pl.playing)
                    problems.add(pos, clipSubject(name), field, quote(pl.asset) + " is a picture: it has no frames to start on or play");
                continue;
            }
            problems.add(pos, clipSubject(name), field, "asset " + quote(pl.asset) + " is not in the library");
        }
    }
    // A clip that holds itself, directly or further down, never finishes
    // being made; one that holds clips too deep would exhaust the stack
    // when it is made. Walked with a stack of our own for the same reason.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::map<std::string, int> height; // clips within, itself included
    struct Step {
        const std::string* name;
        size_t next; // the placement to look at next
    };
    // Depth-first walk. Step::name points at keys of `clips`, which stay in place because nothing
    // is inserted into that map any more. Clips already walked from an earlier root have state 2
    // and are not walked again.
    std::vector<Step> path;
    for (auto& [root, rc] : clips) {
        if (state[root] != 0) continue;
        state[root] = 1;
        path.push_back({&root, 0});
        while (!path.empty()) {
            Step& top = path.back();
            const ClipSource* c = clips[*top.name];
            const auto& ps = c->def->placements;
            if (top.next < ps.size()) {
                size_t i = top.next++;
                const auto& a = ps[i].asset;
                if (ps[i].text || !clips.count(a)) continue;
                // A placed clip that is still on the path closes a loop. With a holding b and b
                // holding a, the text becomes "a" > "b" > "a"; clips on the path before the loop
                // are left out of it.
                if (state[a] == 1) {
                    std::string loop;
                    auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return *s.name == a; });
                    for (auto it = from; it != path.end(); ++it) loop += quote(*it->name) + " > ";
                    problems.add({c->pos.file, c->placementLines[i]}, clipSubject(*top.name), c->placementFields[i],
                                 "the clip holds itself: " + loop + quote(a));
                } else if (state[a] == 0) {
                    state[a] = 1;
                    // May move the vector's elements, after which `top` dangles; the `continue`
                    // below leaves it unused until it is taken afresh.
                    path.push_back({&clips.find(a)->first, 0});
                }
                continue;
            }
            // By now each clip placed here is finished, or is on the path because of a loop and
            // skipped by the state test. A clip that holds no clips has height 1; if a holds b and
            // b holds c, they get 3, 2 and 1.
            int h = 1;
            for (const auto& pl : ps)
                if (!pl.text && state[pl.asset] == 2) h = std::max(h, height[pl.asset] + 1);
            height[*top.name] = h;
            state[*top.name] = 2;
            path.pop_back();
        }
    }
    // Said once, at the outermost clip of a chain that is too deep.
    std::set<std::string> insideDeep;
    // Collects the too-deep clips that sit directly in another too-deep clip. With a limit of L
    // and a chain of heights L+2, L+1, L, the clip of height L+1 is collected, so the loop after
    // this reports the one of height L+2 alone.
    for (auto& [n, c] : clips)
        if (height[n] > MAX_NESTING)
            for (const auto& pl : c->def->placements)
                if (!pl.text && height.count(pl.asset) && height[pl.asset] > MAX_NESTING) insideDeep.insert(pl.asset);
    for (auto& [n, c] : clips)
        if (height[n] > MAX_NESTING && !insideDeep.count(n))
            problems.add(c->pos, clipSubject(n), "",
                         "clips nest " + std::to_string(height[n]) + " deep inside it, more than " + std::to_string(MAX_NESTING));
}

// Expects a set that passed checkAssetSet: with two pictures of one name the later would replace
// the earlier in `defs`. The definitions point to the picture's file; the text in
// PictureSource::cooked is not used here.
void addToLibrary(const AssetSet& set, rt::Library& lib) {
    for (auto& c : set.clips) lib.addClip(c.def);
    std::map<std::string, std::shared_ptr<rt::PictureDef>> defs;
    for (auto& p : set.pictures) {
        auto d = std::make_shared<rt::PictureDef>();
        d->name = p.name;
        d->svgFile = p.file.string();
        d->width = p.info.width;
        d->height = p.info.height;
        d->originX = p.info.originX;
        d->originY = p.info.originY;
        defs[p.name] = d;
    }
    // A wide backdrop takes the scene beside the stage along.
    for (auto& [name, d] : defs) {
        // Both sides must be there, or the backdrop gets neither. `lobby.bg` is linked to
        // `lobby.bg.beyondLeft` and `lobby.bg.beyondRight`, which are also registered as pictures
        // under their own names.
        auto l = defs.find(name + std::string(BEYOND_LEFT)), r = defs.find(name + std::string(BEYOND_RIGHT));
        if (l != defs.end() && r != defs.end()) {
            d->beyondLeft = l->second;
            d->beyondRight = r->second;
        }
    }
    for (auto& [name, d] : defs) lib.addPicture(d);
}

LoadReport loadAssets(const fs::path& dir, rt::Library& lib, rt::Audio* audio) {
    Problems problems;
    AssetSet set = readAssetFolder(dir, problems);
    checkAssetSet(set, problems);
    if (!problems.empty()) throw AssetError(problems);
    LoadReport r;
    r.dir = dir;
    r.clips = set.clips.size();
    r.pictures = set.pictures.size();
    // Sounds first: a failure there must leave the library untouched too.
    std::error_code ec;
    if (audio && fs::is_directory(dir / "sounds", ec)) {
        try {
            r.sounds = loadSounds(*audio, dir);
            r.soundsLoaded = true;
        } catch (const std::runtime_error& e) {
            // The message may hold several lines; each becomes a problem of its own, without a
            // position.
            std::istringstream lines(e.what());
            std::string line;
            while (std::getline(lines, line))
                if (!line.empty()) problems.add({}, "", "", line);
            throw AssetError(problems);
        }
    }
    addToLibrary(set, lib);
    return r;
}

// Follows Linux's /proc/self/exe link, so the answer does not depend on how the program was
// started. If the link cannot be read, the working directory stands in.
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return fs::current_path(ec);
}

// Each source is tried while `dir` is still empty, so the first one that yields a folder name
// wins, even if that folder is missing. `how` remembers the source for the error at the end.
fs::path findAssetDir(const std::string& explicitDir, const std::vector<std::string>& args) {
    fs::path dir;
    std::string how;
    if (!explicitDir.empty()) {
        dir = explicitDir;
        how = "given";
    }
    for (size_t i = 0; dir.empty() && i < args.size(); ++i) {
        if (args[i] == "--assets") {
            if (i + 1 >= args.size()) throw AssetError(Problem{{}, "", "--assets", "needs a folder after it"});
            dir = args[i + 1];
            how = "from --assets";
        } else if (args[i].rfind("--assets=", 0) == 0) {
            dir = args[i].substr(9);
            how = "from --assets";
        }
    }
    if (dir.empty()) {
        if (const char* env = std::getenv("NUMBERPOND_ASSETS"); env && *env) {
            dir = env;
            how = "from NUMBERPOND_ASSETS";
        }
    }
    if (dir.empty()) {
        // The build tree keeps them next to the executable; an installed
        // game (bin/ or games/) at ../share/games/numberpond/assets from its
        // own folder, apart from share/numberpond, the child's record.
        fs::path installed = executableDir().parent_path() / "share" / "games" / "numberpond" / "assets";
        std::error_code ec;
        dir = executableDir() / "assets";
        how = "next to the executable";
        // The installed folder is taken if the one beside the executable is absent. For
        // /opt/np/bin/game that is /opt/np/share/games/numberpond/assets. With neither present
        // `dir` keeps the first choice, which the error below then names.
        if (!fs::is_directory(dir, ec) && fs::is_directory(installed, ec)) {
            dir = installed;
            how = "installed with the game";
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw AssetError(Problem{{dir.string(), 0}, "", "", "the asset folder (" + how + ") does not exist"});
    return dir;
}

} // namespace assets
