/*
 * Tries an app with random input. run asks nextEvent for one event at a time, as lines of the
 * runner's script language, and plays them through the ScriptRunner while it keeps the latest
 * lines as a trail. After each event noteScreens records which named objects are on the stage. A
 * failing line, an exception or reaching the screen in never_ ends the run and prints the trail;
 * an exit of the app only leads to a relaunch.
 */
#include "runtime/headless/Monkey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/Runtime.hpp"

namespace rt {

namespace {

// Objects a child can act on: visible on the stage and listening for the
// pointer (the bubbling of input makes their subtrees reachable too).
void tappables(DisplayObject& o, std::vector<DisplayObject*>& out) {
    // A hidden object hides its whole subtree, so its children are not searched.
    if (!o.visible) return;
    for (const char* t : {"click", "mouseDown", "mouseUp"})
        if (o.hasListener(t)) {
            // Added once however many of the three it listens for, so that each object is equally
            // likely to be picked.
            out.push_back(&o);
            break;
        }
    if (auto* c = dynamic_cast<Container*>(&o))
        for (auto& k : c->children()) tappables(*k, out);
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

} // namespace

Monkey::Monkey(Runtime& rt, ScriptRunner& runner, std::function<void()> relaunch, uint64_t seed)
    : rt_(rt), runner_(runner), relaunch_(std::move(relaunch)), rng_(seed) {}

double Monkey::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
// n must be at least 1: with 0 the upper bound wraps to the largest size_t.
size_t Monkey::pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

// A point inside something that listens, preferring one where a tap
// reaches it; false when nothing on the stage listens.
bool Monkey::tapTarget(Point& p) {
    std::vector<DisplayObject*> found;
    tappables(rt_.stage(), found);
    if (found.empty()) return false;
    DisplayObject* o = found[pick(found.size())];
    Rect b = o->stageBounds();
    // Nothing to aim at; the caller falls back to a point anywhere.
    if (b.w <= 0 || b.h <= 0) return false;
    for (int tries = 0; tries < 3; ++tries) {
        p = {uniform(b.x, b.x + b.w), uniform(b.y, b.y + b.h)};
        // A hit on a descendant counts too, since its input bubbles up to o.
        DisplayObject* hit = rt_.stage().hitTarget(p.x, p.y);
        if (hit == o || o->isAncestorOf(hit)) return true;
    }
    return true; // covered: the tap goes to whatever lies on top, as a child's would
}

// One roll from 0 to 100 is held against rising limits, so each kind's share is the gap to the
// limit before it: 38 percent taps, 45 - 38 = 7 taps anywhere, and so on to the last 3 for
// orientation. Moving a limit changes the shares on both sides of it.
std::vector<std::string> Monkey::nextEvent() {
    Point p;
    const double roll = uniform(0, 100);
    auto at = [](Point q) { return num(q.x) + " " + num(q.y); };
    // Reaches 20 units past each edge, to try points off the stage too.
    auto anywhere = [&] { return Point{uniform(-20, Stage::WIDTH + 20), uniform(-20, Stage::HEIGHT + 20)}; };
    if (roll < 38) {
        kinds_["tap"]++;
        if (tapTarget(p)) return {"tapat " + at(p)};
        return {"tapat " + at(anywhere())};
    }
    if (roll < 45) {
        kinds_["tap anywhere"]++;
        return {"tapat " + at(anywhere())};
    }
    if (roll < 53) {
        kinds_["drag"]++;
        Point from = tapTarget(p) ? p : anywhere();
        std::vector<std::string> lines = {"pressat " + at(from)};
        Point to = anywhere();
        // One to six moves, with a tick before each so that the app runs in between. From (0, 0)
        // to (100, 40) in 4 steps, the first move is to (25, 10) and the last is exactly the end
        // point.
        const int steps = 1 + int(pick(6));
        for (int i = 1; i <= steps; ++i) {
            lines.push_back("ticks 1");
            lines.push_back("move " + at({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
        }
        lines.push_back("release");
        return lines;
    }
    if (roll < 56) {
        kinds_["move"]++;
        return {"move " + at(anywhere())};
    }
    if (roll < 72) {
        kinds_["arrow or enter"]++;
        // "enter" stands twice, which gives it two chances in six.
        static const char* keys[] = {"left", "right", "up", "down", "enter", "enter"};
        return {std::string("key ") + keys[pick(6)]};
    }
    if (roll < 74) {
        kinds_["back or menu"]++;
        return {pick(2) ? "key back" : "key menu"};
    }
    if (roll < 76) {
        kinds_["other key"]++;
        return {"key " + std::to_string(pick(300))};
    }
    if (roll < 94) {
        kinds_["wait"]++;
        // Mostly short, sometimes long enough for a spoken line or a clock.
        return {pick(5) ? "ticks " + std::to_string(1 + pick(20)) : "wait " + std::to_string(500 + pick(4000))};
    }
    if (roll < 97) {
        kinds_["lifecycle"]++;
        // A third of these are a full trip to the background and back. The others send one half
        // alone, so the app may stay in the background over later events or get a foreground it
        // did not expect.
        if (pick(3) == 0) return {"background", "ticks " + std::to_string(pick(30)), "foreground"};
        return {pick(2) ? "background" : "foreground"};
    }
    kinds_["orientation"]++;
    static const char* sides[] = {"rotatedLeft", "rotatedRight", "default", "upsideDown", "unknown"};
    return {std::string("orient ") + sides[pick(5)]};
}

// Two levels under the app's root: its screens and dialogs, and what they
// open inside themselves (pickers, panels, stages).
void Monkey::noteScreens() {
    for (auto& top : rt_.stage().children())
        if (auto* c = dynamic_cast<Container*>(top.get()))
            for (auto& k : c->children()) {
                // Deeper objects are stored as "parent/child", and never_ has to match a stored
                // name exactly.
                if (!k->assetName.empty()) screens_.insert(k->assetName);
                if (auto* kc = dynamic_cast<Container*>(k.get()))
                    for (auto& g : kc->children())
                        if (!g->assetName.empty() && g->assetName.find('.') == std::string::npos)
                            screens_.insert(k->assetName + "/" + g->assetName);
            }
}

bool Monkey::run(uint64_t n, std::ostream& out, std::ostream& err) {
    const size_t keep = 40;
    for (uint64_t i = 0; i < n; ++i) {
        std::vector<std::string> lines = nextEvent();
        ++events_;
        for (const auto& line : lines) {
            trail_.push_back(line);
            // Counts lines, not events, so the trail may begin in the middle of a drag.
            if (trail_.size() > keep) trail_.pop_front();
            bool ok;
            try {
                ok = runner_.runLine(line);
            } catch (const std::exception& e) {
                // An exception is treated like a failed line, so the trail is still printed.
                ok = false;
                err << "the app failed: " << e.what() << "\n";
            }
            if (!ok) {
                if (!runner_.lastError().empty()) err << runner_.lastError() << "\n";
                err << "monkey: event " << events_ << " failed; the last lines, to replay with --script:\n";
                for (auto& t : trail_) err << t << "\n";
                return false;
            }
            if (rt_.exitRequested()) {
                ++relaunches_;
                trail_.push_back("# the app exited and was started again");
                // rt_ and runner_ are used again afterwards, so the restart has to happen within
                // them, and an exit request left standing would cause another relaunch after the
                // next line.
                relaunch_();
                // The rest of the event was meant for the app that exited; a drag's remaining
                // moves and release are dropped.
                break;
            }
        }
        // Looks once per event, so a screen that opens and closes within one is not seen.
        noteScreens();
        if (!never_.empty() && screens_.count(never_)) {
            err << "monkey: event " << events_ << " reached " << never_ << "; the last lines, to replay with --script:\n";
            for (auto& t : trail_) err << t << "\n";
            return false;
        }
    }
    out << "monkey: " << events_ << " events, " << relaunches_ << " relaunches\n";
    for (auto& [k, c] : kinds_) out << "  " << k << ": " << c << "\n";
    out << "  seen:";
    for (auto& s : screens_) out << " " << s;
    out << "\n";
    return true;
}

} // namespace rt
