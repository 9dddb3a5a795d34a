/*
 * Parses the text of clip files into clip definitions, line by line. parseClips hands each line to
 * a Parser, which splits it into words and passes it to the method for its first word; that method
 * adds to the one clip being read, `cur_`. What depends on the whole clip, such as its frame count
 * or a label given further down, waits until close(), which runs at the next `clip` line and at
 * finish(). Problems are collected and do not stop the reading, and a damaged clip is still
 * returned.
 */
#include "assets/ClipFormat.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace assets {

namespace {

struct Tok {
    std::string s;
    bool quoted = false;
};

// Splits a line into words; a word that starts with `#` begins a comment
// (so `color=#FFAA00` is a word, not a comment).
bool tokenize(const std::string& line, std::vector<Tok>& out, std::string& why) {
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        // A carriage return counts as a space, so files with CRLF line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Tok t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= n) break;
                    char e = line[i++];
                    if (e == 'n') t.s += '\n';
                    else if (e == '"' || e == '\\') t.s += e;
                    else {
                        why = std::string("unknown escape \\") + e + " in quoted text (use \\n, \\\" or \\\\)";
                        return false;
                    }
                } else {
                    t.s += d;
                }
            }
            if (!closed) {
                why = "quoted text is not closed";
                return false;
            }
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                why = "a space must follow the closing quote";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                // Quotes are taken only at the start of a word, so a property value cannot hold
                // spaces: `font="A B"` is refused here.
                if (line[i] == '"') {
                    why = "a quote inside a word";
                    return false;
                }
                t.s += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Takes digits alone, without sign or spaces. Nine digits at most reach atoi, and 999999999 still
// fits a 32-bit int, so the conversion cannot overflow. `v` keeps its value on failure.
bool parseInt(const std::string& s, int& v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::atoi(s.c_str());
    return true;
}

bool parseNum(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would make good
    // input fail. The tests below refuse trailing characters (`3px`), overflow (`1e999`) and the
    // `inf` and `nan` that strtod accepts.
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(v);
}

// Takes exactly six hex digits after `#` or `0x`; `#FFAA00` and `0xFFAA00` both give 0xFFAA00,
// with red in the highest of the three bytes.
bool parseColor(const std::string& s, unsigned& v) {
    std::string hex;
    if (s.size() == 7 && s[0] == '#') hex = s.substr(1);
    else if (s.size() == 8 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) hex = s.substr(2);
    else return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = unsigned(std::strtoul(hex.c_str(), nullptr, 16));
    return true;
}

bool isNumber(const std::string& s) {
    int v;
    return parseInt(s, v);
}

// Frame spans as written: N, N-M, N-last, all.
struct Span {
    int from = 1, to = 1;
    // Set for `N-last` and `all`. The clip's length may be given further down, so close() puts in
    // the last frame, and `to` is ignored.
    bool toLast = false;
};

bool parseSpan(const std::string& s, Span& sp) {
    if (s == "all") {
        sp = {1, 0, true};
        return true;
    }
    // `5-8` gives 5 and 8, `5-last` gives 5 and sets toLast, and `0-3` fails since frames count
    // from 1. `8-5` passes here; close() reports it once the span is resolved.
    auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!parseInt(s, sp.from) || sp.from < 1) return false;
        sp.to = sp.from;
        return true;
    }
    if (!parseInt(s.substr(0, dash), sp.from) || sp.from < 1) return false;
    std::string b = s.substr(dash + 1);
    if (b == "last") {
        sp.toLast = true;
        return true;
    }
    return parseInt(b, sp.to) && sp.to >= 1;
}

std::string spanText(int from, int to) { return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to); }

// The properties a statement takes.
enum PropSet : unsigned {
    P_POS = 1,      // x y scale scaleX scaleY alpha
    P_CHILD = 2,    // hidden nomouse
    P_CLIP = 4,     // frame= playing stopped
    P_TEXT = 8,     // w h font size color align bold
    // Kept apart from P_CHILD so that a flip-book can take `nomouse` while `hidden` stays unknown
    // to it.
    P_MOUSE = 16,   // nomouse only
};

struct Props {
    rt::Placement pl;
    rt::TextDef text;
    bool has[6] = {}; // x y scaleX scaleY alpha, for keys that carry values
    bool playing = false, stopped = false;
};

enum { HX, HY, HSX, HSY, HA };

// Applies `key=value` words and flags; reports the first bad one.
bool applyProps(const std::vector<Tok>& toks, size_t begin, size_t end, unsigned allowed, Props& p, std::string& why) {
    // Works from left to right, so a later word replaces an earlier one: `scale=2 scaleX=3` ends
    // with scaleX 3 and scaleY 2. On a bad word `p` keeps what was set before it, and the callers
    // then throw it away.
    for (size_t i = begin; i < end; ++i) {
        const Tok& t = toks[i];
        if (t.quoted) {
            why = "quoted text is only for a text field's initial text";
            return false;
        }
        // Splits at the first `=`; a word without one is a flag. `x=` is no flag but has an empty
        // value, which the number tests refuse.
        auto eq = t.s.find('=');
        std::string key = eq == std::string::npos ? t.s : t.s.substr(0, eq);
        std::string val = eq == std::string::npos ? "" : t.s.substr(eq + 1);
        bool flag = eq == std::string::npos;
        auto num = [&](double& dst, int hasIdx = -1) {
            if (flag || !parseNum(val, dst)) {
                why = key + ": " + quote(val) + " is not a number";
                if (flag) why = key + " needs a value (" + key + "=...)";
                return false;
            }
            if (hasIdx >= 0) p.has[hasIdx] = true;
            return true;
        };
        bool ok = true;
        if ((allowed & P_POS) && (key == "x" || key == "y" || key == "scale" || key == "scaleX" || key == "scaleY" || key == "alpha")) {
            double v = 0;
            if (!num(v)) return false;
            if (key == "x") p.pl.x = v, p.has[HX] = true;
            else if (key == "y") p.pl.y = v, p.has[HY] = true;
            else if (key == "scale") p.pl.scaleX = p.pl.scaleY = v, p.has[HSX] = p.has[HSY] = true;
            else if (key == "scaleX") p.pl.scaleX = v, p.has[HSX] = true;
            else if (key == "scaleY") p.pl.scaleY = v, p.has[HSY] = true;
            else {
                if (v < 0 || v > 1) {
                    why = "alpha: " + val + " is outside 0 to 1";
                    return false;
                }
                p.pl.alpha = v, p.has[HA] = true;
            }
        } else if ((allowed & P_CHILD) && flag && key == "hidden") {
            p.pl.visible = false;
        } else if ((allowed & (P_CHILD | P_MOUSE)) && flag && key == "nomouse") {
            p.pl.mouseEnabled = false;
        } else if ((allowed & P_CLIP) && key == "frame" && !flag) {
            int f = 0;
            // Whether the placed clip has this frame is left to checkAssetSet, since that clip may
            // be in another file.
            if (!parseInt(val, f) || f < 1) {
                why = "frame: " + quote(val) + " is not a frame number (1 or more)";
                return false;
            }
            p.pl.startFrame = f;
        } else if ((allowed & P_CLIP) && flag && (key == "playing" || key == "stopped")) {
            (key == "playing" ? p.playing : p.stopped) = true;
            if (p.playing && p.stopped) {
                why = "playing and stopped contradict each other";
                return false;
            }
            p.pl.playing = p.playing;
        } else if ((allowed & P_TEXT) && (key == "w" || key == "h" || key == "size") && !flag) {
            double v = 0;
            if (!num(v)) return false;
            if (v <= 0) {
                why = key + ": " + val + " must be more than 0";
                return false;
            }
            (key == "w" ? p.text.width : key == "h" ? p.text.height : p.text.size) = v;
        } else if ((allowed & P_TEXT) && key == "font" && !flag) {
            if (val.empty()) {
                why = "font: the family name is empty";
                return false;
            }
            p.text.font = val;
        } else if ((allowed & P_TEXT) && key == "color" && !flag) {
            if (!parseColor(val, p.text.color)) {
                why = "color: " + quote(val) + " is not #RRGGBB";
                return false;
            }
        } else if ((allowed & P_TEXT) && key == "align" && !flag) {
            if (val == "left") p.text.align = rt::TextDef::Align::Left;
            else if (val == "center") p.text.align = rt::TextDef::Align::Center;
            else if (val == "right") p.text.align = rt::TextDef::Align::Right;
            else {
                why = "align: " + quote(val) + " is not left, center or right";
                return false;
            }
        } else if ((allowed & P_TEXT) && flag && key == "bold") {
            p.text.bold = true;
        } else {
            // Reached by misspelt keys, by keys the statement does not allow, and by flags written
            // with a value or the reverse, such as `bold=yes` or a bare `font`.
            ok = false;
        }
        if (!ok) {
            why = "unknown property " + quote(t.s);
            return false;
        }
    }
    return true;
}

// The target stays text until close(), since the label it names may be given on a later line.
struct RawAction {
    int frame;
    rt::FrameAction act;
    std::string target; // for the gotos, as written
    int line;
};

struct PendingKey {
    rt::MotionKey key;
    int line;
};

// One clip while its statements are read; checked as a whole at its end.
struct Pending {
    ClipSource src;
    std::string subject;
    int framesLine = 0;
    bool framesSet = false;
    int flipCount = 0, flipLine = 0;
    size_t flipBegin = 0; // its placements: flipBegin .. flipBegin + flipCount
    // `spans` and `keys` have one entry for each placement of the definition, at the same index;
    // addPlacement keeps them in step.
    std::vector<Span> spans;
    std::vector<std::vector<PendingKey>> keys;
    // The same labels are held twice: here in order with their lines, to find a name, and in
    // labelAt by frame, to find two labels on one frame.
    std::vector<std::pair<std::string, int>> labels; // name, line (by frame below)
    std::map<int, std::pair<std::string, int>> labelAt;
    std::vector<RawAction> actions;
};

class Parser {
public:
    Parser(const std::string& file, Problems& pr) : file_(file), pr_(pr) {}

    // Must be called in file order, since the clip being read and the child that keys belong to
    // carry over from line to line.
    void line(int ln, const std::string& text) {
        ln_ = ln;
        std::vector<Tok> t;
        std::string why;
        if (!tokenize(text, t, why)) return bad("", why);
        if (t.empty()) return;
        const std::string& kw = t[0].s;
        if (t[0].quoted) return bad("", "a line starts with a statement, not with quoted text");
        if (kw == "clip") return doClip(t);
        if (!cur_) return bad(kw, "comes before any `clip NAME` line");
        if (kw == "frames") return doFrames(t);
        if (kw == "label") return doLabel(t);
        if (kw == "at") return doAt(t);
        if (kw == "place") return doPlace(t, false);
        if (kw == "text") return doPlace(t, true);
        if (kw == "key") return doKey(t);
        if (kw == "flipbook") return doFlipbook(t);
        if (kw == "autoplay" || kw == "mouseChildren" || kw == "buttonMode") return doFlag(t);
        if (kw == "follow") return doFollow(t);
        bad(kw, "unknown statement (see docs/assets.md)");
    }

    // The last clip has no following `clip` line to close it. The clips are moved out, so this is
    // called once, at the end.
    std::vector<ClipSource> finish() {
        close();
        return std::move(out_);
    }

private:
    std::string file_;
    Problems& pr_;
    int ln_ = 0;
    std::unique_ptr<Pending> cur_;
    std::vector<ClipSource> out_;
    // It is -1 while there is none, as after a `clip` line, a flip-book or a `place` line that
    // failed.
    int lastPlacement_ = -1; // the child `key` lines attach to

    void bad(const std::string& field, const std::string& detail) { badAt(ln_, field, detail); }
    void badAt(int line, const std::string& field, const std::string& detail) {
        pr_.add({file_, line}, cur_ ? cur_->subject : "", field, detail);
        if (cur_) cur_->src.damaged = true;
    }

    void doClip(const std::vector<Tok>& t) {
        // Closes the previous clip first, which also empties `cur_`. If this line is malformed,
        // the statements after it are then reported as coming before a clip and do not land in the
        // previous one.
        close();
        if (t.size() != 2 || t[1].quoted) {
            pr_.add({file_, ln_}, "", "clip", "write `clip NAME`");
            return;
        }
        // A bad name is reported but the clip is begun all the same, so that its statements are
        // still checked.
        if (!validName(t[1].s)) {
            pr_.add({file_, ln_}, clipSubject(t[1].s), "clip", "the name may use only letters, digits and _ . -");
        }
        cur_ = std::make_unique<Pending>();
        cur_->src.def = std::make_shared<rt::ClipDef>();
        cur_->src.def->name = t[1].s;
        cur_->src.pos = {file_, ln_};
        cur_->subject = clipSubject(t[1].s);
        lastPlacement_ = -1;
    }

    void doFrames(const std::vector<Tok>& t) {
        int n = 0;
        if (t.size() != 2 || !parseInt(t[1].s, n) || n < 1) return bad("frames", "write `frames N` with N 1 or more");
        if (n > MAX_FRAMES)
            return bad("frames", std::to_string(n) + " frames is more than a clip may have (" + std::to_string(MAX_FRAMES) + ")");
        if (cur_->framesSet) return bad("frames", "the clip's frames are already given on line " + std::to_string(cur_->framesLine));
        // A second `frames` line is refused above, so the first one holds. The line may stand
        // anywhere in the clip, as nothing is measured against the length before close().
        cur_->src.def->totalFrames = n;
        cur_->framesSet = true;
        cur_->framesLine = ln_;
    }

    void doFollow(const std::vector<Tok>& t) {
        int n = 0;
        if (t.size() != 2 || !parseInt(t[1].s, n) || n < 1 || n > rt::ClipDef::MAX_FOLLOW)
            return bad("follow", "write `follow N` with N from 1 to " + std::to_string(rt::ClipDef::MAX_FOLLOW));
        cur_->src.def->follow = n;
    }

    void doLabel(const std::vector<Tok>& t) {
        int f = 0;
        if (t.size() != 3 || !parseInt(t[1].s, f) || f < 1) return bad("label", "write `label FRAME NAME`");
        std::string field = "label " + quote(t[2].s);
        // A plain number would be ambiguous: close() reads a goto target made of digits as a
        // frame, so a label called 12 could never be reached.
        if (!validName(t[2].s) || isNumber(t[2].s)) return bad(field, "a label uses letters, digits and _ . - and is not a plain number");
        auto& p = *cur_;
        for (auto& [name, line] : p.labels)
            if (name == t[2].s) return bad(field, "the label is already given on line " + std::to_string(line));
        if (p.labelAt.count(f))
            return bad(field, "frame " + std::to_string(f) + " already has the label " + quote(p.labelAt[f].first) + " (line " +
                                  std::to_string(p.labelAt[f].second) + ")");
        p.labels.push_back({t[2].s, ln_});
        p.labelAt[f] = {t[2].s, ln_};
    }

    void doAt(const std::vector<Tok>& t) {
        int f = 0;
        if (t.size() < 3 || !parseInt(t[1].s, f) || f < 1) return bad("at", "write `at FRAME ACTION`");
        const std::string& a = t[2].s;
        std::string field = "at " + t[1].s + " " + a;
        RawAction ra{f, {}, "", ln_};
        using K = rt::FrameAction::Kind;
        if (a == "stop" || a == "play" || a == "remove") {
            if (t.size() != 3) return bad(field, "takes nothing after it");
            ra.act.kind = a == "stop" ? K::Stop : a == "play" ? K::Play : K::Remove;
        } else if (a == "gotoAndStop" || a == "gotoAndPlay") {
            if (t.size() != 4 || t[3].quoted) return bad(field, "write `at FRAME " + a + " TARGET` (a frame number or a label)");
            ra.act.kind = a == "gotoAndStop" ? K::GotoAndStop : K::GotoAndPlay;
            ra.target = t[3].s;
        } else if (a == "sound") {
            if (t.size() != 4 || t[3].quoted || !validName(t[3].s)) return bad(field, "write `at FRAME sound NAME` (a registered sound)");
            ra.act.kind = K::PlaySound;
            ra.act.label = t[3].s;
        } else {
            return bad("at " + t[1].s, "unknown action " + quote(a) + " (stop, play, remove, gotoAndStop, gotoAndPlay, sound)");
        }
        cur_->actions.push_back(ra);
    }

    // The one place that adds a placement. It extends the five parallel lists together, so that
    // index i means the same child in each; adding to one of them elsewhere would shift lines,
    // spans and keys onto the wrong child.
    void addPlacement(rt::Placement pl, Span sp, const std::string& field) {
        auto& p = *cur_;
        p.src.def->placements.push_back(std::move(pl));
        p.src.placementLines.push_back(ln_);
        p.src.placementFields.push_back(field);
        p.spans.push_back(sp);
        p.keys.emplace_back();
    }

    void doPlace(const std::vector<Tok>& t, bool isText) {
        const char* kw = isText ? "text" : "place";
        // The count of words before the properties: `text FRAMES NAME` is 3, `place FRAMES NAME
        // ASSET` is 4.
        size_t fixed = isText ? 3 : 4;
        if (t.size() < fixed || t[1].quoted || t[2].quoted || (!isText && t[3].quoted)) {
            lastPlacement_ = -1;
            return bad(kw, isText ? "write `text FRAMES NAME [properties] [\"TEXT\"]`" : "write `place FRAMES NAME ASSET [properties]`");
        }
        std::string name = t[2].s == "-" ? "" : t[2].s;
        std::string field = std::string(kw) + " " + (name.empty() ? (isText ? std::string("-") : "- " + quote(t[3].s)) : quote(name));
        // Cleared before the checks, so that after a bad line its `key` lines are refused and do
        // not move the child before it.
        lastPlacement_ = -1;
        if (!name.empty() && !validName(name)) return bad(field, "an instance name uses letters, digits and _ . -");
        Span sp;
        if (!parseSpan(t[1].s, sp)) return bad(field, quote(t[1].s) + " is not a frame span (N, N-M, N-last or all)");
        Props pr;
        size_t end = t.size();
        // The initial text is taken from the last word alone; a quoted word among the properties
        // reaches applyProps, which refuses it.
        if (isText && end > fixed - 1 && t.back().quoted) {
            pr.text.text = t.back().s;
            --end;
        }
        std::string why;
        unsigned allowed = isText ? (P_POS | P_CHILD | P_TEXT) : (P_POS | P_CHILD | P_CLIP);
        if (!applyProps(t, fixed, end, allowed, pr, why)) return bad(field, why);
        rt::Placement pl = pr.pl;
        pl.name = name;
        if (isText) pl.text = std::make_shared<rt::TextDef>(pr.text);
        else {
            pl.asset = t[3].s;
            if (!validName(pl.asset)) return bad(field, "the asset name " + quote(pl.asset) + " uses letters, digits and _ . -");
        }
        addPlacement(std::move(pl), sp, field);
        lastPlacement_ = int(cur_->src.def->placements.size()) - 1;
    }

    void doKey(const std::vector<Tok>& t) {
        int f = 0;
        if (t.size() < 2 || !parseInt(t[1].s, f) || f < 1) return bad("key", "write `key FRAME [x= y= scale= scaleX= scaleY= alpha=]`");
        if (lastPlacement_ < 0) return bad("key " + t[1].s, "a key follows the `place` or `text` line of the child it moves");
        auto& p = *cur_;
        const std::string& owner = p.src.placementFields[size_t(lastPlacement_)];
        std::string field = "key " + t[1].s + " of " + owner;
        auto& keys = p.keys[size_t(lastPlacement_)];
        const rt::Placement& pl = p.src.def->placements[size_t(lastPlacement_)];
        Props pr;
        // Values a key leaves out are the previous key's, or the child's own.
        rt::MotionKey base{f, pl.x, pl.y, pl.scaleX, pl.scaleY, pl.alpha};
        // After `place 1-9 a b x=10 y=20`, `key 5 x=50` gives 50, 20 and a following `key 9 y=0`
        // gives 50, 0. The base goes into `pr` first, and applyProps overwrites just what the line
        // names.
        if (!keys.empty()) base = keys.back().key, base.frame = f;
        pr.pl.x = base.x, pr.pl.y = base.y, pr.pl.scaleX = base.scaleX, pr.pl.scaleY = base.scaleY, pr.pl.alpha = base.alpha;
        std::string why;
        if (!applyProps(t, 2, t.size(), P_POS, pr, why)) return bad(field, why);
        // Strictly increasing, so the keys of a child are in frame order and no frame has two.
        if (!keys.empty() && f <= keys.back().key.frame)
            return bad(field, "key frames must increase (the key before is on frame " + std::to_string(keys.back().key.frame) + ")");
        keys.push_back({{f, pr.pl.x, pr.pl.y, pr.pl.scaleX, pr.pl.scaleY, pr.pl.alpha}, ln_});
    }

    void doFlipbook(const std::vector<Tok>& t) {
        // A flip-book can add several children at once, so a `key` line after it has no single
        // child to belong to.
        lastPlacement_ = -1;
        auto& p = *cur_;
        if (p.flipLine) return bad("flipbook", "the clip already has a flip-book on line " + std::to_string(p.flipLine));
        std::vector<Tok> props;
        std::vector<std::string> pics;
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i].quoted) return bad("flipbook", "quoted text is only for a text field's initial text");
            // Words with `=` and `nomouse` are properties, wherever they stand; the others name
            // pictures, singly or as a run. `flipbook walk{1..3} x=5` places walk1, walk2 and
            // walk3 on frames 1 to 3, each at x 5.
            if (t[i].s.find('=') != std::string::npos || t[i].s == "nomouse") {
                props.push_back(t[i]);
                continue;
            }
            std::string why;
            if (!expandRange(t[i].s, pics, why)) return bad("flipbook", why);
        }
        if (pics.empty()) return bad("flipbook", "names no pictures");
        Props pr;
        std::string why;
        if (!applyProps(props, 0, props.size(), P_POS | P_MOUSE, pr, why)) return bad("flipbook", why);
        int frame = 1;
        for (auto& name : pics) {
            if (!validName(name)) return bad("flipbook", "the asset name " + quote(name) + " uses letters, digits and _ . -");
            rt::Placement pl = pr.pl;
            pl.asset = name;
            addPlacement(std::move(pl), Span{frame, frame, false}, "flipbook frame " + std::to_string(frame) + " " + quote(name));
            ++frame;
        }
        p.flipCount = int(pics.size());
        p.flipLine = ln_;
        // The pictures are the last placements added: with 2 children placed before and 3
        // pictures, 5 - 3 gives index 2 as the first.
        p.flipBegin = p.src.def->placements.size() - pics.size();
    }

    void doFlag(const std::vector<Tok>& t) {
        const std::string& kw = t[0].s;
        if (t.size() != 2 || (t[1].s != "yes" && t[1].s != "no")) return bad(kw, "write `" + kw + " yes` or `" + kw + " no`");
        bool v = t[1].s == "yes";
        auto& d = *cur_->src.def;
        (kw == "autoplay" ? d.autoplay : kw == "mouseChildren" ? d.mouseChildren : d.buttonMode) = v;
    }

    // The clip as a whole: frames, spans, labels, targets, keys, names.
    void close() {
        if (!cur_) return;
        auto& p = *cur_;
        auto& d = *p.src.def;
        // Without a `frames` line the flip-book sets the length, one frame a picture; without
        // either, the definition keeps the length it was made with.
        if (!p.framesSet && p.flipCount > 0) d.totalFrames = p.flipCount;
        int total = d.totalFrames;
        if (p.framesSet && p.flipCount > total)
            badAt(p.framesLine, "frames",
                  std::to_string(total) + " frames, but the flip-book on line " + std::to_string(p.flipLine) + " has " +
                      std::to_string(p.flipCount) + " pictures");
        auto past = [&](int f) { return "frame " + std::to_string(f) + " is past the clip's last frame (" + std::to_string(total) + ")"; };

        // One slot for each frame, empty where there is no label. Frame f is at index f - 1, so a
        // label on frame 1 goes to labels[0].
        d.labels.assign(size_t(total), "");
        for (auto& [f, lab] : p.labelAt) {
            if (f > total) badAt(lab.second, "label " + quote(lab.first), past(f));
            else d.labels[size_t(f) - 1] = lab.first;
        }
        for (auto& ra : p.actions) {
            std::string field = "at " + std::to_string(ra.frame) + " " +
                                (ra.act.kind == rt::FrameAction::Kind::Stop     ? "stop"
                                 : ra.act.kind == rt::FrameAction::Kind::Play   ? "play"
                                 : ra.act.kind == rt::FrameAction::Kind::Remove ? "remove"
                                 : ra.act.kind == rt::FrameAction::Kind::GotoAndStop ? "gotoAndStop"
                                 : ra.act.kind == rt::FrameAction::Kind::GotoAndPlay ? "gotoAndPlay"
                                                                                     : "sound");
            if (ra.frame > total) {
                badAt(ra.line, field, past(ra.frame));
                continue;
            }
            // Set for the two gotos alone. Digits are checked as a frame number and stored in
            // act.frame; other text must be one of this clip's labels, wherever it was given, and
            // is stored in act.label.
            if (!ra.target.empty()) {
                int tf = 0;
                if (parseInt(ra.target, tf)) {
                    if (tf < 1 || tf > total) {
                        badAt(ra.line, field, "target " + past(tf));
                        continue;
                    }
                    ra.act.frame = tf;
                } else {
                    bool found = false;
                    for (auto& [name, line] : p.labels) found = found || name == ra.target;
                    if (!found) {
                        badAt(ra.line, field, "no label " + quote(ra.target) + " in this clip");
                        continue;
                    }
                    ra.act.label = ra.target;
                }
            }
            // Actions of one frame keep the order in which they were written.
            d.actions[ra.frame].push_back(ra.act);
        }
        for (size_t i = 0; i < d.placements.size(); ++i) {
            auto& pl = d.placements[i];
            Span sp = p.spans[i];
            int line = p.src.placementLines[i];
            const std::string& field = p.src.placementFields[i];
            pl.from = sp.from;
            pl.to = sp.toLast ? total : sp.to;
            if (pl.from > pl.to) {
                badAt(line, field, "the span " + spanText(pl.from, pl.to) + " ends before it starts");
                pl.to = pl.from;
            }
            // A flip-book longer than the clip was reported above at `frames`. With 5 pictures on
            // 3 frames, the pictures on 4 and 5 would each be reported again without this test.
            bool flipTooLong = p.flipCount > total && i >= p.flipBegin && i < p.flipBegin + size_t(p.flipCount);
            if (pl.to > total) {
                if (!flipTooLong) badAt(line, field, past(pl.to)); // said once, at `frames`
                pl.to = std::max(pl.from, total);
            }
            for (auto& k : p.keys[i]) {
                // The keys were held back until now because the span may end at `last`. Those
                // outside it are reported and not passed on to the motion.
                if (k.key.frame < pl.from || k.key.frame > pl.to) {
                    badAt(k.line, "key " + std::to_string(k.key.frame) + " of " + field,
                          "outside the child's frames " + spanText(pl.from, pl.to));
                    continue;
                }
                pl.motion.push_back(k.key);
            }
        }
        // The game finds children by name: one name, one child per frame.
        for (size_t i = 0; i < d.placements.size(); ++i) {
            const auto& a = d.placements[i];
            if (a.name.empty()) continue;
            for (size_t j = 0; j < i; ++j) {
                const auto& b = d.placements[j];
                // Two spans overlap if each starts no later than the other ends: 1-5 and 5-9 share
                // frame 5, while 1-4 and 5-9 do not, so those two may use one name.
                if (b.name == a.name && a.from <= b.to && b.from <= a.to) {
                    badAt(p.src.placementLines[i], p.src.placementFields[i],
                          "another child of this name is on frames " + spanText(b.from, b.to) + " (line " +
                              std::to_string(p.src.placementLines[j]) + ")");
                    break;
                }
            }
        }
        // A damaged clip is handed on as well, so clips that place it do not find it missing.
        out_.push_back(std::move(p.src));
        cur_.reset();
    }
};

} // namespace

// The cast matters: std::isalnum is undefined for negative values, which plain char can have for
// bytes above 127. An empty name is invalid too.
bool validName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

// Replaces the leftmost run with its numbers and calls itself on each result, which takes care of
// further runs: `a{1..2}b{1..2}` gives a1b1, a1b2, a2b1, a2b2. A word without braces is added as
// it is. On failure `out` may already hold some names.
bool expandRange(const std::string& word, std::vector<std::string>& out, std::string& why) {
    auto open = word.find('{');
    if (open == std::string::npos) {
        if (word.find('}') != std::string::npos) {
            why = quote(word) + ": a } without {";
            return false;
        }
        out.push_back(word);
        return true;
    }
    auto close = word.find('}', open);
    auto dots = word.find("..", open);
    int a = 0, b = 0;
    if (close == std::string::npos || dots == std::string::npos || dots > close || !parseInt(word.substr(open + 1, dots - open - 1), a) ||
        !parseInt(word.substr(dots + 2, close - dots - 2), b)) {
        why = quote(word) + ": write a run as {A..B} with whole numbers";
        return false;
    }
    if (a > b) {
        why = quote(word) + ": the run {" + std::to_string(a) + ".." + std::to_string(b) + "} counts down";
        return false;
    }
    // Tested before expanding, with the names gathered so far counted in: the run {1..40} has 39 +
    // 1 names, added to out.size(). This keeps a huge run from being built.
    if (size_t(b - a) + 1 + out.size() > size_t(MAX_FRAMES)) {
        why = quote(word) + ": the run {" + std::to_string(a) + ".." + std::to_string(b) + "} names more than " +
              std::to_string(MAX_FRAMES) + " pictures";
        return false;
    }
    std::string first = word.substr(open + 1, dots - open - 1);
    // A leading zero in the first number asks for padding to its width: {08..11} gives 08, 09, 10,
    // 11, and {8..11} gives 8, 9, 10, 11.
    size_t pad = (first.size() > 1 && first[0] == '0') ? first.size() : 0;
    std::string head = word.substr(0, open), tail = word.substr(close + 1);
    for (int i = a; i <= b; ++i) {
        std::string n = std::to_string(i);
        while (n.size() < pad) n = "0" + n;
        if (!expandRange(head + n + tail, out, why)) return false;
    }
    return true;
}

std::vector<ClipSource> parseClips(const std::string& text, const std::string& shownFile, Problems& problems) {
    Parser p(shownFile, problems);
    size_t start = 0;
    int ln = 0;
    // `<=` still takes the empty line after a final line end, which the parser ignores. A last
    // line without a line end runs to the end of the text.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        ++ln;
        p.line(ln, text.substr(start, nl - start));
        start = nl + 1;
    }
    return p.finish();
}

} // namespace assets
