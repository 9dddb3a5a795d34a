/*
 * Runs test scripts against a live app: each line is one command that sends input, advances
 * virtual time, prints state or checks an expectation. runText feeds the lines to runLine, which
 * splits a line into words and picks the handler by the first. Handlers that name an object
 * resolve its path with find, and the ones that touch it then ask tapPoint for a place where the
 * pointer really reaches it. A handler returns false when its command is malformed or its check
 * does not hold, and runText then stops and prints error_ with the source and line number.
 * Recorded state, sounds and screenshots come through hooks the caller may leave empty, so each is
 * tested before it is called.
 */
#include "runtime/headless/ScriptRunner.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "runtime/MovieClip.hpp"
#include "runtime/Picture.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace rt {

namespace {

// Keeps empty pieces: "a//b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one entry.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // No separator follows the last piece, so it has to be added after the loop.
    v.push_back(cur);
    return v;
}

// Splits on blanks; a double-quoted word keeps its blanks.
std::vector<std::string> words(const std::string& s) {
    // A quote counts only where a word begins: "a b" in quotes is one word, while x"a b" splits at
    // its blank. An empty pair of quotes still yields an empty word, so it counts as an argument.
    std::vector<std::string> v;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace((unsigned char)s[i])) ++i;
        // Without this stop, blanks at the end of a line would add an empty word and upset the
        // handlers' argument counts.
        if (i >= s.size()) break;
        std::string w;
        if (s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') w += s[i++];
            // Steps over the closing quote. When the quote is never closed, i ends one past the
            // size, which the i < s.size() tests tolerate.
            ++i;
        } else {
            while (i < s.size() && !std::isspace((unsigned char)s[i])) w += s[i++];
        }
        v.push_back(w);
    }
    return v;
}

// The text after the first n words, blanks trimmed and one pair of quotes taken off.
std::string restAfter(const std::string& s, int n, bool unquote = true) {
    // Works on the raw line because words() has already lost the blanks between words. The
    // skipping must follow the same quoting rules as words(), or the value would start at the
    // wrong place. For the line expect title text == Game over, skipping 4 words leaves Game over.
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < s.size() && std::isspace((unsigned char)s[i])) ++i;
        if (i < s.size() && s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') ++i;
            ++i;
        } else {
            while (i < s.size() && !std::isspace((unsigned char)s[i])) ++i;
        }
    }
    // An unclosed quote among the skipped words leaves i at size + 1, where substr would throw;
    // the min turns that into an empty rest.
    std::string r = s.substr(std::min(i, s.size()));
    // The carriage return is trimmed at the end because getline leaves it there in files with CRLF
    // line ends.
    size_t a = r.find_first_not_of(" \t"), b = r.find_last_not_of(" \t\r");
    if (a == std::string::npos) return "";
    r = r.substr(a, b - a + 1);
    // The size test keeps a single quote character from being taken as both the opening and the
    // closing one.
    if (unquote && r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
    return r;
}

// The whole text must be consumed: "12" passes and "12px" does not, since end then points at the
// p. strtod also accepts "inf" and "nan", which is why command arguments go through toNumberIn
// instead.
bool toNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Script numbers: finite and within [lo, hi], whole where asked. NaN,
// infinities and values past the range are errors, never casts.
bool toNumberIn(const std::string& s, double& v, double lo, double hi, bool whole) {
    // The isfinite test is needed beside the range test, because both comparisons are false for a
    // NaN and would let it through. v may be written even when the result is false, so callers use
    // it only after success.
    if (!toNumber(s, v) || !std::isfinite(v) || v < lo || v > hi) return false;
    return !whole || v == std::floor(v);
}

// Stage coordinates a script may point at, off the stage included.
constexpr double kMaxCoord = 1e6;
// One command advances at most a day of virtual time.
constexpr double kMaxWaitMs = 86400000;
// This is 2592000, which the error text of the ticks command spells out by hand; change both
// together. The same goes for the other two limits and their messages.
constexpr double kMaxTicks = 86400.0 * 30;

// Values within 1e-9 of a whole number print without a fraction, so 2.9999999999 becomes "3";
// others get ten significant digits, so 0.1 + 0.2 prints as 0.3. cmdExpect compares this text, so
// the rounding is part of what a script can see.
std::string fmtNum(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) {
        std::ostringstream o;
        o << (long long)std::llround(v);
        return o.str();
    }
    std::ostringstream o;
    o << std::setprecision(10) << v;
    return o.str();
}

// The first cast that succeeds decides, so a class deriving from another one in this list has to
// be tested before it. The isContainer test comes last to catch containers that none of the casts
// names.
const char* kindOf(const DisplayObject& o) {
    if (dynamic_cast<const Stage*>(&o)) return "Stage";
    if (dynamic_cast<const MovieClip*>(&o)) return "Clip";
    if (dynamic_cast<const TextField*>(&o)) return "Text";
    if (dynamic_cast<const Picture*>(&o)) return "Picture";
    if (dynamic_cast<const Shape*>(&o)) return "Shape";
    if (o.isContainer()) return "Container";
    return "Object";
}

// Either name will do, so one path may mix instance names and asset names from segment to segment.
bool segMatches(const DisplayObject& o, const std::string& seg) {
    return o.name == seg || o.assetName == seg;
}

// Puts a parent before its children and keeps the children in list order. find depends on this
// order when it lets the last match win.
void collect(const DisplayObject& o, std::vector<const DisplayObject*>& out) {
    out.push_back(&o);
    if (o.isContainer())
        for (auto& c : static_cast<const Container&>(o).children()) collect(*c, out);
}

// The tolerance is applied so that the operators agree: values within 1e-9 count as equal, and
// then neither < nor > holds. With a = 0.1 + 0.2 and b = 0.3, == and <= are true and < is false.
bool compareNum(double a, const std::string& op, double b) {
    const double eps = 1e-9;
    if (op == "==") return std::fabs(a - b) <= eps;
    if (op == "!=") return std::fabs(a - b) > eps;
    if (op == "<") return a < b - eps;
    if (op == "<=") return a <= b + eps;
    if (op == ">") return a > b + eps;
    if (op == ">=") return a >= b - eps;
    return false;
}

// Checked before any comparison, because the comparing functions answer false for an operator they
// don't know, and a misspelt one would read as an expectation that did not hold.
bool validOp(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "contains";
}

// On an array, contains looks for a whole equal element: ["ab","c"] contains "ab" but not "a". On
// two strings it looks for a part, so "ab" contains "a".
bool compareJson(const Json& found, const std::string& op, const Json& want) {
    if (op == "contains") {
        if (found.is_array()) {
            for (auto& e : found)
                if (e == want) return true;
            return false;
        }
        if (found.is_string() && want.is_string())
            return found.get<std::string>().find(want.get<std::string>()) != std::string::npos;
        return false;
    }
    // Only numbers at the top level get the tolerance; numbers inside arrays and objects are
    // compared exactly by the JSON library's own ==.
    if (found.is_number() && want.is_number()) return compareNum(found.get<double>(), op, want.get<double>());
    if (op == "==") return found == want;
    if (op == "!=") return found != want;
    // Texts are ordered character by character, not by numeric value, so "10" < "9" is true. Mixed
    // kinds have no order, and the four ordering operators fail on them.
    if (found.is_string() && want.is_string()) {
        auto a = found.get<std::string>(), b = want.get<std::string>();
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
    }
    return false;
}

// Text that is valid JSON takes its JSON type: 5 becomes a number and true a boolean, while hello
// does not parse and stays a text.
Json parseValue(const std::string& s) {
    try {
        return Json::parse(s);
    } catch (...) {
        return Json(s); // a bare word stands for a text
    }
}

} // namespace

ScriptRunner::ScriptRunner(Runtime& rt, ScriptHooks hooks, std::ostream& out, std::ostream& err)
    : rt_(rt), hooks_(std::move(hooks)), out_(out), err_(err) {}

namespace {
// One name of a path, and whether it must be the direct child of the name
// before it ("a>b") rather than anywhere inside it ("a/b").
struct Seg {
    std::string name;
    bool direct = false;
};

// "a/b>c" gives a, b and c, with direct set on c only. The flag starts again as false after each
// slash, so the first name of every slash part may sit at any depth.
std::vector<Seg> pathSegs(const std::string& path) {
    std::vector<Seg> segs;
    for (const auto& part : split(path, '/')) {
        bool direct = false;
        for (const auto& n : split(part, '>')) {
            segs.push_back({n, direct});
            direct = true;
        }
    }
    return segs;
}

// Segments 0..k found up the chain from o's parent, in order.
bool chainMatches(const DisplayObject& o, const std::vector<Seg>& segs, int k) {
    // Nothing is left to find. This ends the recursion and also settles one-name paths, for which
    // find passes k = -1.
    if (k < 0) return true;
    if (std::none_of(segs.begin(), segs.end(), [](const Seg& g) { return g.direct; })) {
        // Gaps only: the nearest match of each name is always as good as any.
        for (const DisplayObject* p = o.parent(); p && k >= 0; p = p->parent())
            if (segMatches(*p, segs[size_t(k)].name)) --k;
        return k < 0;
    }
    // o is the object already matched to segment k + 1, so that segment's flag says whether
    // segment k must be o's own parent.
    const bool direct = segs[size_t(k) + 1].direct;
    // A match further up is tried when the nearest one fails. For "a>b/c", with c inside a b that
    // is not in a, and that b inside another b directly under a, the inner b matches by name but
    // its parent does not; the walk goes on and succeeds at the outer b.
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (segMatches(*p, segs[size_t(k)].name) && chainMatches(*p, segs, k - 1)) return true;
        if (direct) break;
    }
    return false;
}
} // namespace

ObjPtr ScriptRunner::find(const std::string& path) const {
    const auto segs = pathSegs(path);
    if (segs.empty()) return nullptr;
    std::vector<const DisplayObject*> all;
    collect(rt_.stage(), all);
    // Hidden and off-stage matches are kept as a second choice, so a script can still check
    // visible == false on an object. A visible match wins even when a hidden one is painted later.
    const DisplayObject* best = nullptr;
    const DisplayObject* bestVisible = nullptr;
    for (const DisplayObject* o : all) {
        // The last name is compared first because it is cheap and saves the walk up the parents
        // for objects that cannot match.
        if (!segMatches(*o, segs.back().name)) continue;
        if (!chainMatches(*o, segs, int(segs.size()) - 2)) continue;
        best = o; // later in painting order is higher on screen
        // Visible: shown, and at least partly inside the stage's area.
        if (o->visibleOnStage() && o->stageBounds().intersects({0, 0, Stage::WIDTH, Stage::HEIGHT})) bestVisible = o;
    }
    const DisplayObject* r = bestVisible ? bestVisible : best;
    // The shared pointer keeps the object alive for the caller even if a command makes the app
    // take it off the stage. The const_cast is needed because the tree is collected through const
    // references.
    return r ? const_cast<DisplayObject*>(r)->shared_from_this() : nullptr;
}

bool ScriptRunner::needObj(const std::string& path, ObjPtr& o) {
    o = find(path);
    if (!o) return fail("\"" + path + "\" names nothing on the stage");
    return true;
}

// The chain is built from the inside out by putting each parent in front, and stops before the
// root, which has no parent. A clip "ok" with asset OkButton in dialog in menu reads: Clip "ok"
// (OkButton) in menu/dialog. A parent with neither name shows as "?".
std::string ScriptRunner::describe(const DisplayObject& o) {
    std::ostringstream s;
    s << kindOf(o) << " \"" << o.name << "\"";
    if (!o.assetName.empty() && o.assetName != o.name) s << " (" << o.assetName << ")";
    std::string chain;
    for (const DisplayObject* p = o.parent(); p && p->parent(); p = p->parent()) {
        std::string n = p->name.empty() ? p->assetName : p->name;
        chain = (n.empty() ? "?" : n) + (chain.empty() ? "" : "/" + chain);
    }
    if (!chain.empty()) s << " in " << chain;
    return s.str();
}

// False means the property name is unknown. A known property that the object's kind lacks gets a
// plain default instead: a shape reports currentFrame 1, an empty text and 0 children.
bool ScriptRunner::readProp(const DisplayObject& o, const std::string& prop, std::string& out) {
    auto* mc = dynamic_cast<const MovieClip*>(&o);
    if (prop == "x") out = fmtNum(o.x);
    else if (prop == "y") out = fmtNum(o.y);
    else if (prop == "scaleX") out = fmtNum(o.scaleX);
    else if (prop == "scaleY") out = fmtNum(o.scaleY);
    else if (prop == "alpha") out = fmtNum(o.alpha);
    else if (prop == "width") out = fmtNum(o.width());
    else if (prop == "height") out = fmtNum(o.height());
    else if (prop == "visible") out = o.visible ? "true" : "false";
    else if (prop == "mouseEnabled") out = o.mouseEnabled ? "true" : "false";
    else if (prop == "mouseChildren") out = (o.isContainer() && static_cast<const Container&>(o).mouseChildren) ? "true" : "false";
    else if (prop == "buttonMode") out = o.buttonMode ? "true" : "false";
    else if (prop == "name") out = o.name;
    else if (prop == "currentFrame") out = mc ? std::to_string(mc->currentFrame()) : "1";
    else if (prop == "totalFrames") out = mc ? std::to_string(mc->totalFrames()) : "1";
    else if (prop == "currentLabel") out = mc ? mc->currentLabel() : "";
    else if (prop == "playing") out = (mc && mc->isPlaying()) ? "true" : "false";
    else if (prop == "numChildren") out = std::to_string(o.isContainer() ? static_cast<const Container&>(o).numChildren() : 0);
    else if (prop == "text") {
        auto* t = dynamic_cast<const TextField*>(&o);
        out = t ? t->text() : "";
    } else if (prop == "filters") {
        if (o.filters().empty()) out = "none";
        else {
            out.clear();
            for (auto& f : o.filters()) out += (out.empty() ? "" : ", ") + f.describe();
        }
    } else if (prop.rfind("field:", 0) == 0) {
        // The 6 is the length of "field:". The value is written out as JSON, so a text shows its
        // quotes; cmdExpect uses this form for its message and compares the field's JSON value
        // itself.
        const Json* f = o.findField(prop.substr(6));
        out = f ? f->dump() : "undefined";
    } else {
        return false;
    }
    return true;
}

// Prints one line per object, parents first, indented two blanks per level. Scale, alpha,
// visibility and mouse state appear only when they differ from the default, so their absence means
// 1, 1, shown and enabled.
std::string ScriptRunner::dumpTree(const DisplayObject& root) const {
    std::ostringstream s;
    // A std::function rather than a plain lambda, because walk has to call itself by name.
    std::function<void(const DisplayObject&, int)> walk = [&](const DisplayObject& o, int depth) {
        s << std::string(size_t(depth) * 2, ' ') << kindOf(o) << " " << (o.name.empty() ? "-" : o.name);
        if (!o.assetName.empty() && o.assetName != o.name) s << " [" << o.assetName << "]";
        if (auto* mc = dynamic_cast<const MovieClip*>(&o)) {
            s << " frame " << mc->currentFrame() << "/" << mc->totalFrames();
            if (!mc->currentLabel().empty()) s << " \"" << mc->currentLabel() << "\"";
            if (mc->isPlaying()) s << " playing";
        }
        if (auto* t = dynamic_cast<const TextField*>(&o)) s << " text \"" << t->text() << "\"";
        s << " at " << fmtNum(o.x) << "," << fmtNum(o.y);
        if (o.scaleX != 1 || o.scaleY != 1) s << " scale " << fmtNum(o.scaleX) << "," << fmtNum(o.scaleY);
        if (o.alpha != 1) s << " alpha " << fmtNum(o.alpha);
        if (!o.visible) s << " hidden";
        if (!o.mouseEnabled) s << " no-mouse";
        if (!o.filters().empty()) s << " {" << o.filters().front().describe() << "}";
        if (!o.fields().empty()) s << " fields " << o.fields().dump();
        s << "\n";
        if (o.isContainer())
            for (auto& c : static_cast<const Container&>(o).children()) walk(*c, depth + 1);
    };
    walk(root, 0);
    return s.str();
}

// Gives a point in stage coordinates where a tap really arrives at o. p is set only on success and
// why only on failure.
bool ScriptRunner::tapPoint(const DisplayObject& o, Point& p, std::string& why) const {
    Rect b = o.stageBounds();
    if (!o.visibleOnStage()) {
        why = describe(o) + " is not shown";
        return false;
    }
    if (b.empty()) {
        why = describe(o) + " has no size";
        return false;
    }
    // A finger can only touch the screen.
    double l = std::max(b.x, 0.0), t = std::max(b.y, 0.0);
    // Clipping comes before the centre is taken, so the aim is the middle of the part on screen:
    // bounds from x = -20 to 40 become 0 to 40, with the centre at 20 instead of 10.
    double r = std::min(b.right(), Stage::WIDTH), btm = std::min(b.bottom(), Stage::HEIGHT);
    if (r <= l || btm <= t) {
        why = describe(o) + " is off the screen";
        return false;
    }
    b = {l, t, r - l, btm - t};
    auto& st = rt_.stage();
    // Asks the stage's own hit test, so something lying over o counts as in the way. A hit on a
    // descendant of o counts as reaching o.
    auto reaches = [&](double px, double py) {
        DisplayObject* hit = st.hitTarget(px, py);
        if (hit == &o || o.isAncestorOf(hit)) return true;
        // A container that takes its children's input stands for them.
        if (hit->isAncestorOf(&o) && !static_cast<Container*>(hit)->mouseChildren) return st.drawnAt(o, px, py);
        return false;
    };
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // When the centre works, the grid scan below is skipped.
    if (reaches(cx, cy)) {
        p = {cx, cy};
        return true;
    }
    // The nearest point that reaches it, on a fine grid over its bounds:
    // only points where it is drawn can (a cheap test of its own pictures),
    // tried nearest first so the first that reaches is the answer.
    const int n = 48;
    // d is the squared distance from the centre, enough for ordering without a root; i and j are
    // the grid indices from which the point is worked out again later.
    struct Cand {
        double d;
        int i, j;
    };
    std::vector<Cand> cands;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            // Samples the middle of each of 49 by 49 cells, so no point falls on the very edge.
            // For a width of 98 the offsets are 1, 3, 5 and so on up to 97.
            double px = b.x + b.w * (i + 0.5) / (n + 1), py = b.y + b.h * (j + 0.5) / (n + 1);
            if (st.drawnAt(o, px, py)) cands.push_back({(px - cx) * (px - cx) + (py - cy) * (py - cy), i, j});
        }
    // Ties go to the earlier grid point, as a scan in grid order would.
    std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& c) {
        // No two candidates share both i and j, so the order is total and std::sort, which is not
        // stable, still gives the same result each time. A replayed script depends on that to tap
        // the same point.
        return a.d != c.d ? a.d < c.d : a.i != c.i ? a.i < c.i : a.j < c.j;
    });
    bool found = false;
    for (const Cand& c : cands) {
        // Must stay the same formula as in the grid loop, or the point tried would not be the one
        // that was checked with drawnAt and sorted.
        double px = b.x + b.w * (c.i + 0.5) / (n + 1), py = b.y + b.h * (c.j + 0.5) / (n + 1);
        if (reaches(px, py)) {
            p = {px, py};
            found = true;
            break;
        }
    }
    if (!found) {
        // Asks again at the centre so that the message can name the object that takes the tap
        // there.
        DisplayObject* hit = st.hitTarget(cx, cy);
        why = describe(o) + " cannot be reached by a tap: at its centre (" + fmtNum(cx) + ", " + fmtNum(cy) +
              ") the tap goes to " + describe(*hit);
    }
    return found;
}

bool ScriptRunner::cmdTap(const std::vector<std::string>& a, bool pressOnly) {
    if (a.size() != 2) return fail(a[0] + " takes one PATH");
    ObjPtr o;
    if (!needObj(a[1], o)) return false;
    Point p;
    std::string why;
    if (!tapPoint(*o, p, why)) return fail(why);
    // The point is fixed before the press, so the release lands in the same place even if the
    // press moves or removes the object. For press the pointer stays down until a later command
    // lifts it.
    rt_.stage().pointerDown(p.x, p.y);
    if (!pressOnly) rt_.stage().pointerUp(p.x, p.y);
    return true;
}

bool ScriptRunner::cmdDrag(const std::vector<std::string>& a) {
    double tx, ty;
    if (a.size() != 4 || !toNumberIn(a[2], tx, -kMaxCoord, kMaxCoord, false) ||
        !toNumberIn(a[3], ty, -kMaxCoord, kMaxCoord, false))
        return fail("drag takes PATH X Y (numbers from -1000000 to 1000000)");
    ObjPtr o;
    if (!needObj(a[1], o)) return false;
    Point p;
    std::string why;
    if (!tapPoint(*o, p, why)) return fail(why);
    auto& st = rt_.stage();
    st.pointerDown(p.x, p.y);
    // The move is spread over 8 steps with one tick before each, so the app runs while the pointer
    // is under way. From x = 100 to 180 the moves go to 110, 120 and on to 180, and the release
    // follows at the target with no further tick.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        rt_.runTicks(1);
        st.pointerMove(p.x + (tx - p.x) * i / steps, p.y + (ty - p.y) * i / steps);
    }
    st.pointerUp(tx, ty);
    return true;
}

bool ScriptRunner::cmdKey(const std::vector<std::string>& a) {
    if (a.size() != 2) return fail("key takes one name or code");
    static const std::map<std::string, int> names = {{"left", key::LEFT}, {"right", key::RIGHT}, {"up", key::UP},
                                                     {"down", key::DOWN}, {"enter", key::ENTER}, {"back", key::BACK},
                                                     {"menu", key::MENU}, {"space", key::SPACE},
                                                     {"backspace", key::BACKSPACE}};
    // Names are tried before numbers; anything else must be a whole code that fits an int, which
    // keeps the cast below exact.
    auto it = names.find(a[1]);
    double code;
    if (it != names.end()) code = it->second;
    else if (!toNumberIn(a[1], code, 0, 2147483647, true))
        return fail("unknown key \"" + a[1] +
                    "\" (left right up down enter back menu space backspace or a whole code from 0 to 2147483647)");
    rt_.keyDown(int(code));
    return true;
}

bool ScriptRunner::cmdExpect(const std::vector<std::string>& a, const std::string& line) {
    // A missing VALUE is a mistake in the script, never a pass.
    if (a.size() < 5) return fail("expect takes PATH PROP OP VALUE");
    const std::string& path = a[1];
    const std::string& prop = a[2];
    const std::string& op = a[3];
    if (!validOp(op)) return fail("unknown operator \"" + op + "\"");
    // Taken from the raw line rather than a[4], so a value of several words keeps its blanks.
    std::string want = restAfter(line, 4);
    // Uses find and not needObj, since finding nothing is a valid answer for exists. The other
    // properties report the missing object further down.
    ObjPtr o = find(path);
    if (prop == "exists") {
        bool w = want == "true";
        if (want != "true" && want != "false") return fail("exists takes true or false");
        bool found = o != nullptr;
        bool ok = (op == "==") ? found == w : (op == "!=" ? found != w : false);
        if (!ok) return fail(std::string("found ") + (found ? "true: " + describe(*o) : "false"));
        return true;
    }
    if (!o) return fail("\"" + path + "\" names nothing on the stage");
    std::string found;
    if (!readProp(*o, prop, found)) return fail("unknown property \"" + prop + "\"");
    bool ok;
    // Fields are compared as JSON, so their type counts. A field that isn't there fails under
    // every operator, != included, unlike a missing place in expect-record.
    if (prop.rfind("field:", 0) == 0) {
        const Json* f = o->findField(prop.substr(6));
        ok = f && compareJson(*f, op, parseValue(want));
    } else {
        // When both sides read as numbers they are compared as numbers, so a found "3" equals a
        // wanted 3.0; otherwise both are treated as text.
        double fv, wv;
        if (toNumber(found, fv) && toNumber(want, wv)) ok = compareNum(fv, op, wv);
        else if (op == "contains") ok = found.find(want) != std::string::npos;
        else ok = compareJson(Json(found), op, Json(want));
    }
    if (!ok) return fail("found " + prop + " " + found + " on " + describe(*o));
    return true;
}

bool ScriptRunner::cmdExpectRecord(const std::vector<std::string>& a, const std::string& line) {
    if (a.size() < 4) return fail("expect-record takes JSON-POINTER OP VALUE");
    if (!hooks_.record) return fail("expect-record: this run has no saved record");
    if (!validOp(a[2])) return fail("unknown operator \"" + a[2] + "\"");
    Json rec = hooks_.record();
    Json want;
    std::string wt = restAfter(line, 3, false); // JSON keeps its quotes
    try {
        want = Json::parse(wt);
    } catch (const std::exception&) {
        return fail("expect-record: the value " + wt + " is not JSON");
    }
    Json found;
    try {
        found = rec.at(Json::json_pointer(a[1]));
    } catch (const std::exception&) {
        // A place that is missing from the record counts as different from any value, so != passes
        // and the other operators fail.
        if (a[2] == "!=" ) return true;
        return fail("the record has nothing at " + a[1]);
    }
    if (!compareJson(found, a[2], want)) return fail("found " + found.dump() + " at " + a[1]);
    return true;
}

bool ScriptRunner::cmdExpectNoRecord(const std::vector<std::string>& a) {
    if (a.size() != 2) return fail("expect-no-record takes one JSON-POINTER");
    if (!hooks_.record) return fail("expect-no-record: this run has no saved record");
    // The pointer is parsed on its own first, so a malformed one, such as a/b without the leading
    // slash, is reported as a mistake and not taken as proof that nothing is there.
    Json::json_pointer ptr;
    try {
        ptr = Json::json_pointer(a[1]);
    } catch (const std::exception&) {
        return fail("expect-no-record: " + a[1] + " is not a JSON pointer");
    }
    const Json rec = hooks_.record();
    bool there = false;
    try {
        there = rec.contains(ptr);
    } catch (const std::exception&) {
        there = false; // an index that is no number names nothing
    }
    // A key that holds null still counts as present. The value comes from the same copy of the
    // record that contains looked at, so the two agree.
    if (there) return fail("the record has " + rec.at(ptr).dump() + " at " + a[1]);
    return true;
}

// expect-sound and expect-no-sound: both look at what started since the
// last sound check, and both count as one.
bool ScriptRunner::cmdExpectSound(const std::vector<std::string>& a) {
    const bool want = a[0] == "expect-sound";
    if (a.size() != 2) return fail(a[0] + " takes one NAME");
    if (!hooks_.soundLog) return fail(a[0] + ": this run has no sound log");
    auto log = hooks_.soundLog();
    bool seen = false;
    std::string since;
    for (size_t i = soundsSeen_; i < log.size(); ++i) {
        if (log[i].name == a[1]) seen = true;
        since += (since.empty() ? "" : ", ") + log[i].name;
    }
    // Moves on whether the check passes or fails. If a and b started together, expect-sound a uses
    // up both, and a following expect-sound b fails unless b has started again. A malformed
    // command returns earlier and uses up nothing.
    soundsSeen_ = log.size();
    if (want && !seen)
        return fail("no \"" + a[1] + "\" started since the last sound check; started: " + (since.empty() ? "nothing" : since));
    if (!want && seen) return fail("\"" + a[1] + "\" started since the last sound check; started: " + since);
    return true;
}

// Handles the four commands runLine sends here. The last part has no test of its own name, so a
// new command routed here needs its branch above it, or it would be treated as expect-analytics.
// Links are looked up in the whole list, not just those since the last check as with sounds.
bool ScriptRunner::cmdExpectPlatform(const std::vector<std::string>& a) {
    const Platform& p = rt_.platform();
    const std::string& c = a[0];
    if (c == "expect-link") {
        if (a.size() != 2) return fail("expect-link takes one URL");
        if (std::find(p.links.begin(), p.links.end(), a[1]) != p.links.end()) return true;
        std::string asked;
        for (auto& l : p.links) asked += (asked.empty() ? "" : ", ") + l;
        return fail("the game did not ask to open " + a[1] + "; it asked for: " + (asked.empty() ? "nothing" : asked));
    }
    if (c == "expect-no-link") {
        if (a.size() != 2) return fail("expect-no-link takes one URL");
        if (std::find(p.links.begin(), p.links.end(), a[1]) == p.links.end()) return true;
        return fail("the game asked to open " + a[1]);
    }
    if (c == "expect-orientation") {
        if (a.size() != 2) return fail("expect-orientation takes one VALUE");
        if (p.orientation == a[1]) return true;
        return fail("the orientation the game set is " + (p.orientation.empty() ? std::string("none") : p.orientation));
    }
    // expect-analytics
    if (a.size() != 2 || (a[1] != "started" && a[1] != "not-started"))
        return fail("expect-analytics takes started or not-started");
    bool want = a[1] == "started";
    if (p.analyticsStarted == want) return true;
    return fail(std::string("analytics was ") + (p.analyticsStarted ? "started" : "not started"));
}

bool ScriptRunner::runLine(const std::string& raw) {
    // Clears the last failure so that its text cannot show up beside a later line.
    error_.clear();
    std::string line = raw;
    if (auto h = line.find_first_not_of(" \t"); h == std::string::npos || line[h] == '#') return true;
    auto a = words(line);
    // A line holding only a carriage return passes the test above but yields no words, and a[0]
    // needs at least one.
    if (a.empty()) return true;
    const std::string& c = a[0];
    double n, m;
    if (c == "tap") return cmdTap(a, false);
    if (c == "press") return cmdTap(a, true);
    if (c == "release") {
        // Lifts the pointer where it last was, so a press, some moves and a release make up a drag
        // by hand.
        rt_.stage().pointerUp(rt_.stage().pointer().x, rt_.stage().pointer().y);
        return true;
    }
    if (c == "move" || c == "tapat" || c == "pressat") {
        if (a.size() != 3 || !toNumberIn(a[1], n, -kMaxCoord, kMaxCoord, false) ||
            !toNumberIn(a[2], m, -kMaxCoord, kMaxCoord, false))
            return fail(c + " takes X Y (numbers from -1000000 to 1000000)");
        // pressat and tapat share the press, and only tapat lifts the pointer again. These take
        // the coordinates as given, with no search for an object or a reachable point.
        if (c == "move") rt_.stage().pointerMove(n, m);
        else rt_.stage().pointerDown(n, m);
        if (c == "tapat") rt_.stage().pointerUp(n, m);
        return true;
    }
    if (c == "drag") return cmdDrag(a);
    if (c == "key") return cmdKey(a);
    if (c == "type") { // a word's letters as a keyboard sends them
        if (a.size() != 2) return fail("type takes one word of letters A to Z");
        // The whole word is checked before the first key goes out, so a bad character fails the
        // line without part of it having been typed.
        for (char ch : a[1])
            if (!std::isalpha((unsigned char)ch) || (unsigned char)ch > 127) return fail("type takes one word of letters A to Z");
        // Relies on the letter codes following one another from key::A: c is sent as key::A + 2,
        // and upper and lower case give the same code.
        for (char ch : a[1]) rt_.keyDown(key::A + (std::toupper((unsigned char)ch) - 'A'));
        return true;
    }
    if (c == "wait") {
        if (a.size() != 2 || !toNumberIn(a[1], n, 0, kMaxWaitMs, false))
            return fail("wait takes milliseconds, from 0 to 86400000");
        // Milliseconds become whole microseconds, rounded to the nearest: wait 16.6667 advances by
        // 16667.
        rt_.advanceBy(Us(std::llround(n * 1000)));
        return true;
    }
    if (c == "ticks") {
        if (a.size() != 2 || !toNumberIn(a[1], n, 0, kMaxTicks, true))
            return fail("ticks takes a whole count, from 0 to 2592000");
        rt_.runTicks(uint64_t(n));
        return true;
    }
    if (c == "background") { rt_.deactivate(); return true; }
    if (c == "foreground") { rt_.activate(); return true; }
    if (c == "orient") {
        static const std::vector<std::string> ok = {"rotatedLeft", "rotatedRight", "default", "upsideDown", "unknown"};
        if (a.size() != 2 || std::find(ok.begin(), ok.end(), a[1]) == ok.end())
            return fail("orient takes rotatedLeft, rotatedRight, default, upsideDown or unknown");
        rt_.stage().deviceTurned(a[1]);
        return true;
    }
    if (c == "screenshot") {
        if (a.size() != 2) return fail("screenshot takes a FILE");
        if (!hooks_.screenshot) return fail("screenshot: this build cannot draw frames yet");
        // The hook answers with an empty text on success and otherwise with the reason, which
        // becomes the failure message.
        std::string e = hooks_.screenshot(a[1], outW_, outH_);
        if (!e.empty()) return fail(e);
        return true;
    }
    if (c == "dump") {
        ObjPtr o = rt_.stagePtr();
        if (a.size() >= 2 && !needObj(a[1], o)) return false;
        out_ << dumpTree(*o);
        return true;
    }
    if (c == "expect") return cmdExpect(a, line);
    if (c == "expect-record") return cmdExpectRecord(a, line);
    if (c == "expect-no-record") return cmdExpectNoRecord(a);
    if (c == "expect-sound" || c == "expect-no-sound") return cmdExpectSound(a);
    if (c == "expect-link" || c == "expect-no-link" || c == "expect-orientation" || c == "expect-analytics") return cmdExpectPlatform(a);
    if (c == "links") {
        if (a.size() != 1) return fail("links takes nothing");
        for (auto& l : rt_.platform().links) out_ << l << "\n";
        return true;
    }
    if (c == "sounds") {
        if (!hooks_.soundLog) return fail("sounds: this run has no sound log");
        // The start time is divided by 1e6 to give seconds, so 1500000 prints as 1.500s. Listing
        // the sounds leaves soundsSeen_ alone and does not count as a sound check.
        for (auto& s : hooks_.soundLog())
            out_ << std::fixed << std::setprecision(3) << double(s.at) / 1e6 << "s " << s.name << " from " << fmtNum(s.fromMs) << " ms\n";
        return true;
    }
    if (c == "record") {
        if (!hooks_.record) return fail("record: this run has no saved record");
        out_ << hooks_.record().dump(2) << "\n";
        return true;
    }
    if (c == "quit") {
        quit_ = true;
        return true;
    }
    // An unknown command fails the script, so a misspelt check cannot pass unnoticed.
    return fail("unknown command \"" + c + "\"");
}

bool ScriptRunner::runText(const std::string& text, const std::string& source) {
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        bool ok;
        // An exception thrown by the app while a command runs becomes an ordinary failure,
        // reported with the line that set it off.
        try {
            ok = runLine(line);
        } catch (const std::exception& e) {
            ok = fail(std::string("the app failed: ") + e.what());
        }
        // Tested before quit and exit, so a line that fails and also makes the app exit is still
        // reported as a failure.
        if (!ok) {
            err_ << source << ":" << no << ": " << line << "\n  " << error_ << "\n";
            return false;
        }
        if (quit_) break;
        // An app that asks to exit ends the script early but successfully: the remaining lines are
        // not run, and the printed note tells where it stopped.
        if (rt_.exitRequested()) {
            out_ << source << ":" << no << ": the app exited\n";
            break;
        }
    }
    return true;
}

// The file is read whole before the first command runs, and its path serves as the source name in
// failure messages. An empty file has no lines to fail and so succeeds.
bool ScriptRunner::runFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        err_ << "cannot read the script " << path << "\n";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return runText(ss.str(), path);
}

} // namespace rt
