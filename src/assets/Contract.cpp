/*
 * Turns the game's declared needs into a list of readable gaps in the asset library. Code builds
 * needs by chaining calls that return changed copies, and two helpers derive more from the
 * library's own frame actions and text fields. The checker answers sound and font needs directly.
 * For the others it resolves the asset, follows the path one level at a time with the frames each
 * level may show, and tests what lies at the end. Each check returns an empty string for success
 * or the first reason for failure, which passes up the recursion unchanged.
 */
#include "assets/Contract.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "runtime/Sound.hpp"

namespace assets {

Need Need::asset(std::string name) {
    Need n;
    n.kind = Kind::Asset;
    n.name = std::move(name);
    return n;
}
Need Need::child(std::string asset, std::string path) {
    Need n;
    n.kind = Kind::Child;
    n.name = std::move(asset);
    n.path = std::move(path);
    return n;
}
Need Need::sound(std::string name) {
    Need n;
    n.kind = Kind::Sound;
    n.name = std::move(name);
    return n;
}
Need Need::font(std::string family) {
    Need n;
    n.kind = Kind::Font;
    n.name = std::move(family);
    return n;
}

// Every modifier works on a copy and returns it, so the need it is called on stays as it was. A
// call whose result is dropped has no effect.
#define NEED_WITH(body) \
    Need c = *this;     \
    body;               \
    return c

// The four calls that choose a frame share `at`, so the last one in a chain decides.
Need Need::onFrame(int f) const { NEED_WITH(c.at = At::Frame; c.atFrame = f); }
Need Need::onLabel(std::string l) const { NEED_WITH(c.at = At::Label; c.atLabel = std::move(l)); }
Need Need::onLastFrame() const { NEED_WITH(c.at = At::LastFrame); }
Need Need::anyFrame() const { NEED_WITH(c.at = At::Any); }
Need Need::frames(int n) const { NEED_WITH(c.frameCount = n); }
// Sets only a flag, which target() reads once frames() has given a count above 0. The two calls
// may come in either order.
Need Need::atLeast() const { NEED_WITH(c.frameCountAtLeast = true); }
// Labels add up over repeated calls, and all of them must exist; the other modifiers overwrite
// what was set before.
Need Need::label(std::string l) const { NEED_WITH(c.labels.push_back(std::move(l))); }
Need Need::clip() const { NEED_WITH(c.is = Is::Clip); }
Need Need::textField() const { NEED_WITH(c.is = Is::Text); }
Need Need::picture() const { NEED_WITH(c.is = Is::Picture); }
Need Need::linkedClass() const { NEED_WITH(c.classLinked = true); }
Need Need::by(std::string w) const { NEED_WITH(c.who = std::move(w)); }
Need Need::playsThrough(int from, int to) const { NEED_WITH(c.playFrom = from; c.playTo = to); }

#undef NEED_WITH

// A name already given with by() is kept, so a list can mix needs of its own with needs attributed
// elsewhere.
std::vector<Need> neededBy(const std::string& who, std::vector<Need> needs) {
    for (auto& n : needs)
        if (n.who.empty()) n.who = who;
    return needs;
}

std::vector<Need> librarySoundNeeds(const rt::Library& lib) {
    // The set merges repeated uses, so a sound started from many frames is one need and at most
    // one gap, and it gives the needs a sorted order.
    std::set<std::string> sounds;
    for (auto& name : lib.clipNames())
        for (auto& [f, acts] : lib.clip(name)->actions)
            for (auto& a : acts)
                if (a.kind == rt::FrameAction::Kind::PlaySound) sounds.insert(a.label);
    std::vector<Need> v;
    for (auto& s : sounds) v.push_back(Need::sound(s).by("the library's frame actions"));
    return v;
}

std::vector<Need> libraryFontNeeds(const rt::Library& lib) {
    std::set<std::string> fonts;
    for (auto& name : lib.clipNames())
        for (auto& p : lib.clip(name)->placements)
            if (p.text) fonts.insert(p.text->font);
    std::vector<Need> v;
    for (auto& f : fonts) v.push_back(Need::font(f).by("the library's text fields"));
    return v;
}

// The first call lists the installed families and later calls only search that list, so a font
// installed while the program runs is not noticed. If fontconfig gives no list, every family
// counts as not installed.
bool fontInstalled(const std::string& family) {
    static std::mutex m;
    static std::set<std::string> families;
    static bool listed = false;
    auto lower = [](std::string s) {
        for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Held during the listing as well as the search, so that threads calling at once neither list
    // twice nor read a half-filled set.
    std::lock_guard<std::mutex> lock(m);
    if (!listed) {
        // A configuration of our own, freed at once: the families are all we keep.
        FcConfig* cfg = FcInitLoadConfigAndFonts();
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = cfg && pat && os ? FcFontList(cfg, pat, os) : nullptr;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* name = nullptr;
            // One font can carry several family names, for instance in different languages, so
            // each index is tried until there is no match. The string belongs to the pattern and
            // must be copied before the font set is destroyed.
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
                families.insert(lower(reinterpret_cast<const char*>(name)));
        }
        if (set) FcFontSetDestroy(set);
        if (os) FcObjectSetDestroy(os);
        if (pat) FcPatternDestroy(pat);
        if (cfg) FcConfigDestroy(cfg);
        listed = true;
    }
    return families.count(lower(family)) > 0;
}

namespace {

// Empty parts are dropped, so "a//b" and "/a/b/" both give a and b, and an empty path gives no
// parts at all, which check() takes to mean the asset itself.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> v;
    size_t s = 0;
    // For "a/b" `s` goes 0, 2, 4 and the loop ends as 4 passes the size 3. The last part needs no
    // slash after it because `e` falls back to the size.
    while (s <= path.size()) {
        size_t e = path.find('/', s);
        if (e == std::string::npos) e = path.size();
        if (e > s) v.push_back(path.substr(s, e - s));
        s = e + 1;
    }
    return v;
}

// A path level is a name, optionally with the frame (number or label) that
// level is looked at on: "queMc@3".
std::string nameOf(const std::string& seg) { return seg.substr(0, seg.find('@')); }
// A name without '@' and one ending in '@' both give "", and step() then picks the frame itself.
std::string frameAt(const std::string& seg) {
    size_t k = seg.find('@');
    return k == std::string::npos ? "" : seg.substr(k + 1);
}

// The frame a fresh instance shows once the actions of `f` have run.
int settle(const rt::ClipDef& d, int f) {
    // Frames may send to each other in a circle; after 64 jumps the frame reached by then is
    // taken.
    for (int hops = 0; hops < 64; ++hops) {
        auto it = d.actions.find(f);
        if (it == d.actions.end()) return f;
        int next = f;
        for (auto& a : it->second) {
            // Only the first goto of a frame counts, and stop, play and remove do not change which
            // frame is shown here.
            if (a.kind != rt::FrameAction::Kind::GotoAndStop && a.kind != rt::FrameAction::Kind::GotoAndPlay) continue;
            // A label wins over a number. Numbers are pulled into the clip, so frame 12 of a clip
            // with 10 frames becomes 10; this needs totalFrames to be at least 1.
            next = a.label.empty() ? std::clamp(a.frame, 1, d.totalFrames) : d.frameOfLabel(a.label);
            break;
        }
        // A goto to the frame itself, or to a label the clip lacks (0), leaves the clip where it
        // is.
        if (next == f || next == 0) return f;
        f = next;
    }
    return f;
}

// Follows a clip played from `from` tick by tick, with its frame actions;
// "" when it comes to `to`, else where it stops or goes away.
std::string playsTo(const rt::ClipDef& d, int from, int to) {
    if (to <= 0) to = d.totalFrames;
    if (from < 1 || from > d.totalFrames) return "has no frame " + std::to_string(from) + " to play from";
    int f = from;
    // The next frame depends only on the present one, so a walk that has not met `to` within
    // totalFrames steps is going round in a circle. The bound lies well above that and also ends
    // the search for a `to` beyond the clip.
    for (int steps = 0; steps < 4 * d.totalFrames + 8; ++steps) {
        bool playing = true;
        for (int hops = 0; hops < 64; ++hops) { // the actions of the frame entered, gotos included
            auto it = d.actions.find(f);
            if (it == d.actions.end()) break;
            int next = f;
            for (auto& a : it->second) {
                using K = rt::FrameAction::Kind;
                // Removal fails the need even on frame `to` itself, since this comes before the
                // arrival test.
                if (a.kind == K::Remove) return "removes itself on frame " + std::to_string(f) + " before frame " + std::to_string(to);
                if (a.kind == K::Stop) playing = false;
                if (a.kind == K::Play) playing = true;
                if (a.kind == K::GotoAndStop || a.kind == K::GotoAndPlay) {
                    next = a.label.empty() ? std::clamp(a.frame, 1, d.totalFrames) : d.frameOfLabel(a.label);
                    playing = a.kind == K::GotoAndPlay;
                    // A goto leaves the frame, so actions listed after it do not run. Whether the
                    // clip plays on is set by the kind of goto, then possibly changed by the
                    // actions of the frame it lands on.
                    break;
                }
            }
            if (next == f || next == 0) break;
            f = next;
        }
        // Tested before `playing`, so a stop on `to` still counts as arriving. It comes after the
        // gotos, so a frame that sends the clip elsewhere is not reached.
        if (f == to) return "";
        if (!playing) return "stops on frame " + std::to_string(f) + " before frame " + std::to_string(to);
        // Wraps past the end: with 10 frames, 9 gives 10 and 10 gives 1. Played from 8 to 2 the
        // clip passes 8, 9, 10, 1, 2.
        f = f % d.totalFrames + 1;
    }
    return "never comes to frame " + std::to_string(to);
}

// `fs` must not be empty and must be ascending without holes, since only its ends are printed. A
// clip with a single frame is reported by number instead of as "any frame".
std::string framesText(const std::vector<int>& fs, const rt::ClipDef& d) {
    if (fs.size() == size_t(d.totalFrames) && fs.size() > 1) return "on any frame";
    if (fs.size() == 1) {
        std::string s = "on frame " + std::to_string(fs[0]);
        if (!d.labelAt(fs[0]).empty()) s += " (\"" + d.labelAt(fs[0]) + "\")";
        return s;
    }
    return "on frames " + std::to_string(fs.front()) + "-" + std::to_string(fs.back());
}

// What the end of a path turned out to be. For a text field `asset` is empty and the placement
// tells what it is.
struct Found {
    const rt::Placement* placement = nullptr; // null for the asset itself
    std::string asset;                        // the clip or picture at the end of the path
};

// Keeps a reference to the library and a pointer to the audio without owning them, so both must
// outlive it.
class Checker {
public:
    Checker(const rt::Library& lib, const rt::Audio* audio) : lib_(lib), audio_(audio) {}

    // "" when the need is met, else the gap without the "needed by" part.
    std::string check(const Need& n) {
        switch (n.kind) {
        case Need::Kind::Sound:
            if (!audio_) return "sound \"" + n.name + "\": no sounds are loaded to check it against";
            return audio_->sound(n.name) ? "" : "sound \"" + n.name + "\" is not in the library";
        case Need::Kind::Font:
            return fontInstalled(n.name) ? "" : "font \"" + n.name + "\" is not installed";
        case Need::Kind::Asset:
        case Need::Kind::Child: break;
        }
        // Asked before any clip() call, so that a null clip below can be read as a picture and not
        // as a missing asset.
        if (!lib_.has(n.name)) return n.name + ": not in the library";
        if (n.classLinked) {
            if (!lib_.clip(n.name)) return n.name + ": is a picture, a class needs a clip";
            if (!lib_.hasClass(n.name)) return n.name + ": no class is registered for it";
        }
        auto segs = split(n.path);
        Found f;
        f.asset = n.name;
        std::string where = n.name;
        // The path decides here, not the kind. Without one, the frame chosen by onFrame() and its
        // like is not looked at; labels of the asset itself are demanded with label().
        if (!segs.empty()) {
            auto def = lib_.clip(n.name);
            if (!def) return n.name + ": is a picture, it has no children";
            std::vector<int> frames;
            std::string why = rootFrames(n, *def, frames);
            if (!why.empty()) return why;
            return walk(n, where, *def, frames, segs, 0, f); // checks the end of the path too
        }
        return target(n, where, f);
    }

private:
    const rt::Library& lib_;
    const rt::Audio* audio_;

    // Fills `out` with the frames on which the first level of the path is searched, or returns why
    // there are none.
    std::string rootFrames(const Need& n, const rt::ClipDef& d, std::vector<int>& out) {
        switch (n.at) {
        case Need::At::Frame:
            if (n.atFrame < 1 || n.atFrame > d.totalFrames)
                return n.name + ": has " + std::to_string(d.totalFrames) + " frames, no frame " + std::to_string(n.atFrame);
            out = {n.atFrame};
            break;
        case Need::At::Label: {
            int f = d.frameOfLabel(n.atLabel);
            if (!f) return n.name + ": no label \"" + n.atLabel + "\"";
            out = {f};
            break;
        }
        case Need::At::LastFrame: out = {d.totalFrames}; break;
        case Need::At::Any:
            for (int f = 1; f <= d.totalFrames; ++f) out.push_back(f);
            break;
        }
        return "";
    }

    // Finds the children called segs[i] that are present on at least one of `frames` and tries
    // each in turn through step(), which calls back here for the next level.
    std::string walk(const Need& n, const std::string& where, const rt::ClipDef& d, const std::vector<int>& frames,
                     const std::vector<std::string>& segs, size_t i, Found& out) {
        std::vector<const rt::Placement*> cands;
        const std::string name = nameOf(segs[i]);
        for (auto& p : d.placements) {
            if (p.name != name) continue;
            for (int f : frames)
                if (p.activeAt(f)) {
                    cands.push_back(&p);
                    // A placement active on several of the frames is still one candidate.
                    break;
                }
        }
        if (cands.empty()) return where + ": no child \"" + name + "\" " + framesText(frames, d);
        std::string first;
        // Several placements may share a name, for instance at different times. One that satisfies
        // the whole rest of the path and its requirements is enough; if all fail, the first one's
        // reason is reported.
        for (auto* p : cands) {
            std::string why = step(n, where + "/" + name, *p, segs, i, out);
            if (why.empty()) return "";
            if (first.empty()) first = why;
        }
        return first;
    }

    std::string step(const Need& n, const std::string& here, const rt::Placement& p, const std::vector<std::string>& segs, size_t i,
                     Found& out) {
        // The end of the path is tested here, inside the candidate loop, so that a child with the
        // right name but the wrong frame count can give way to another of that name.
        if (i + 1 == segs.size()) {
            if (!frameAt(segs[i]).empty()) return here + ": a frame after the last name of a path names nothing";
            out.placement = &p;
            out.asset = p.text ? "" : p.asset;
            // With requirements on the end of the path, this candidate must meet them.
            return target(n, here, out);
        }
        if (p.text) return here + ": is a text field, it has no children";
        auto def = lib_.clip(p.asset);
        if (!def) return here + ": is the picture \"" + p.asset + "\", it has no children";
        std::vector<int> frames;
        const std::string at = frameAt(segs[i]);
        if (!at.empty()) {
            // The path names the frame of this level: "queMc@3/up_mc4".
            bool number = std::all_of(at.begin(), at.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            // A text of digits only is always a frame number, so "@3" never finds a label called
            // "3". An unknown label gives 0 and fails the range test below.
            int f = number ? std::stoi(at) : def->frameOfLabel(at);
            if (f < 1 || f > def->totalFrames)
                return here + ": no frame " + (number ? at : "labelled \"" + at + "\"") + " (it has " +
                       std::to_string(def->totalFrames) + ")";
            frames = {f};
        } else if (n.at == Need::At::Any) {
            // anyFrame() holds for every level of the path, except where a level names its own
            // frame.
            for (int f = 1; f <= def->totalFrames; ++f) frames.push_back(f);
        } else {
            // A start frame past the end is cut to the last one, 9 in a clip of 4 becoming 4, and
            // one of 0 or less means frame 1. The gotos there then decide what is really shown.
            frames = {settle(*def, p.startFrame > 0 ? std::min(p.startFrame, def->totalFrames) : 1)};
        }
        return walk(n, here + (at.empty() ? "" : "@" + at), *def, frames, segs, i + 1, out);
    }

    // The kind is tested first, so a wrong kind is reported as such before any count or label.
    std::string target(const Need& n, const std::string& where, const Found& f) {
        bool isText = f.placement && f.placement->text;
        auto def = isText ? nullptr : lib_.clip(f.asset);
        // Whatever is neither a text field nor a clip counts as a picture.
        bool isPicture = !isText && !def;
        switch (n.is) {
        case Need::Is::Text:
            if (!isText) return where + ": is not a text field";
            break;
        case Need::Is::Clip:
            if (!def) return where + (isText ? ": is a text field, not a clip" : ": is a picture, not a clip");
            break;
        case Need::Is::Picture:
            if (!isPicture) return where + ": is not a picture";
            break;
        case Need::Is::Anything: break;
        }
        // Also guards the code below, which uses `def` without asking again.
        if ((n.frameCount > 0 || !n.labels.empty()) && !def)
            return where + (isText ? ": is a text field" : ": is a picture") + ", it has no frames or labels";
        if (n.frameCount > 0) {
            int t = def->totalFrames;
            // With frames(8) a clip of 10 fails, and with atLeast() added it passes.
            bool ok = n.frameCountAtLeast ? t >= n.frameCount : t == n.frameCount;
            if (!ok)
                return where + ": " + std::to_string(t) + (t == 1 ? " frame" : " frames") + ", needs " +
                       (n.frameCountAtLeast ? "at least " : "") + std::to_string(n.frameCount);
        }
        for (auto& l : n.labels)
            if (!def->frameOfLabel(l)) return where + ": no label \"" + l + "\"";
        if (n.playFrom > 0) {
            // Needed again because a need may ask for playing alone, without a frame count or
            // labels.
            if (!def) return where + ": is not a clip, it cannot be played";
            std::string why = playsTo(*def, n.playFrom, n.playTo);
            if (!why.empty()) return where + ": played from frame " + std::to_string(n.playFrom) + ", " + why;
        }
        return "";
    }
};

} // namespace

// Gaps keep the order of the needs. Each need yields at most one, its first, so a second fault in
// it shows only after the first is mended.
std::vector<std::string> checkNeeds(const std::vector<Need>& needs, const rt::Library& lib, const rt::Audio* audio) {
    Checker c(lib, audio);
    std::vector<std::string> gaps;
    for (auto& n : needs) {
        std::string why = c.check(n);
        if (why.empty()) continue;
        if (!n.who.empty()) why += " (needed by " + n.who + ")";
        gaps.push_back(std::move(why));
    }
    return gaps;
}

} // namespace assets
