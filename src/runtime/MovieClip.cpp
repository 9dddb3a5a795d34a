/*
 * Keeps a clip's current frame, the children placed on it and the actions it triggers in step. The
 * goto methods and advance() go through enter(), which changes the frame number, lets sync()
 * remove and create children, settles followers and then calls runFrame(). Frame actions can call
 * enter() again, so frame_ may have moved on by the time an action returns. Frames count from 1;
 * sync() takes 0 as the old frame when there was none before.
 */
#include "runtime/MovieClip.hpp"

#include <stdexcept>

#include "runtime/Library.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Sound.hpp"
#include "runtime/TextField.hpp"

namespace rt {

// One definition shared by clips built without their own, so def_ is not null and the other
// methods read it unchecked.
static ClipDefPtr emptyDef() {
    static ClipDefPtr d = [] {
        auto c = std::make_shared<ClipDef>();
        c->name = "";
        c->labels.assign(1, "");
        return c;
    }();
    return d;
}

// Followers alive: while there are none, no frame change walks for them.
static int followersAlive = 0;

MovieClip::MovieClip(ClipDefPtr def) : def_(def ? std::move(def) : emptyDef()) {
    if (def_->follow > 0) ++followersAlive;
    playing_ = def_->autoplay;
    mouseChildren = def_->mouseChildren;
    buttonMode = def_->buttonMode;
    assetName = def_->name;
    // Frame 1's children exist for the constructor of a linked class; its
    // actions wait for enterFirstFrame, so the class sees them run.
    frame_ = 1;
    // Old frame 0 makes sync() build a child for each placement active on frame 1. frame_ is set
    // first because makeChild() reads it to place moving children.
    sync(0, 1);
    firstPending_ = true;
}

MovieClip::~MovieClip() {
    if (def_->follow > 0) --followersAlive;
}

// Climbs def_->follow parents to find the leader: 1 is the parent, 2 the grandparent. The follower
// stops on the leader's frame number, cut to its own length: with 5 frames under a leader on frame
// 8 it shows 5.
void MovieClip::settleFollowers(DisplayObject& o, int within) {
    if (followersAlive == 0) return;
    if (auto* mc = dynamic_cast<MovieClip*>(&o); mc && mc->def_->follow > 0) {
        DisplayObject* a = mc;
        for (int k = 0; k < mc->def_->follow && a; ++k) a = a->parent();
        if (auto* led = dynamic_cast<MovieClip*>(a)) mc->gotoAndStop(led->currentFrame());
    }
    if (within <= 0) return;
    if (auto* c = dynamic_cast<Container*>(&o)) {
        const auto kids = c->children(); // a frame action may remove one
        for (auto& k : kids) settleFollowers(*k, within - 1);
    }
}

void MovieClip::enterFirstFrame() {
    if (!firstPending_) return;
    firstPending_ = false;
    if (frame_ != 1) return; // the constructor went elsewhere already
    ObjPtr keep = parent() ? shared_from_this() : nullptr;
    ++gotoDepth_;
    runFrame(1);
    --gotoDepth_;
}

int MovieClip::frameFor(const std::string& label) const {
    int f = def_->frameOfLabel(label);
    if (f == 0)
        throw std::runtime_error("clip \"" + def_->name + "\" (instance \"" + name + "\") has no frame label \"" + label + "\"");
    return f;
}

static int clampFrame(int f, int total) { return f < 1 ? 1 : (f > total ? total : f); }

void MovieClip::gotoAndStop(int frame) {
    // Set before enter(), so a Play action on the target frame still wins. A jump to the current
    // frame changes only this flag.
    playing_ = false;
    enter(clampFrame(frame, totalFrames()));
}
void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    enter(clampFrame(frame, totalFrames()));
}
void MovieClip::gotoAndStop(const std::string& label) { gotoAndStop(frameFor(label)); }
void MovieClip::gotoAndPlay(const std::string& label) { gotoAndPlay(frameFor(label)); }
void MovieClip::nextFrame() { gotoAndStop(frame_ < totalFrames() ? frame_ + 1 : frame_); }
void MovieClip::prevFrame() { gotoAndStop(frame_ > 1 ? frame_ - 1 : 1); }

void MovieClip::advance() {
    if (!playing_ || totalFrames() <= 1) return;
    // With 5 frames, 4 gives 5 and 5 gives 1.
    enter(frame_ % totalFrames() + 1);
}

void MovieClip::enter(int frame) {
    if (frame == frame_) return; // staying on a frame runs nothing again
    // A jump made by a frame action nests one level deeper here; enterFirstFrame() counts as a
    // level too.
    if (++gotoDepth_ > 64) {
        --gotoDepth_;
        throw std::runtime_error("clip \"" + def_->name + "\": frame actions jump in an endless loop");
    }
    ObjPtr keep = parent() ? shared_from_this() : nullptr; // an action may remove us
    // Leaving frame 1 cancels its pending actions; a jump from frame 1 to itself has returned
    // above and leaves them pending.
    firstPending_ = false;
    int old = frame_;
    frame_ = frame;
    // Children change before the actions run, so frameEntered() finds the new frame's children in
    // place.
    sync(old, frame);
    if (followersAlive) settleFollowers(*this, ClipDef::MAX_FOLLOW);
    runFrame(frame);
    --gotoDepth_;
}

void MovieClip::runFrame(int frame) {
    auto it = def_->actions.find(frame);
    if (it != def_->actions.end()) {
        for (const auto& a : it->second) {
            if (frame_ != frame) break; // an earlier action jumped away
            switch (a.kind) {
            case FrameAction::Kind::Stop: playing_ = false; break;
            case FrameAction::Kind::Play: playing_ = true; break;
            case FrameAction::Kind::Remove:
                if (parent()) parent()->removeChild(this);
                break;
            case FrameAction::Kind::GotoAndStop:
                playing_ = false;
                enter(a.label.empty() ? clampFrame(a.frame, totalFrames()) : frameFor(a.label));
                break;
            case FrameAction::Kind::GotoAndPlay:
                playing_ = true;
                enter(a.label.empty() ? clampFrame(a.frame, totalFrames()) : frameFor(a.label));
                break;
            case FrameAction::Kind::PlaySound:
                // A runtime without sound (some tests) plays nothing.
                if (Runtime* rt = homeRuntime())
                    if (auto* audio = rt->audio()) audio->play(a.label);
                break;
            }
        }
    }
    // After a jump to another frame, the nested enter() has already reported that frame, and the
    // one left behind is not reported.
    if (frame_ == frame) frameEntered(frame);
}

void MovieClip::sync(int oldFrame, int newFrame) {
    const auto& ps = def_->placements;
    // Leaving children go first; code-added children are never touched.
    auto kids = children();
    for (auto& c : kids) {
        if (c->placementIndex < 0 || c->parent() != this) continue;
        if (!ps[size_t(c->placementIndex)].activeAt(newFrame)) removeChild(c.get());
    }
    for (size_t i = 0; i < ps.size(); ++i) {
        const Placement& p = ps[i];
        if (!p.activeAt(newFrame)) continue;
        ObjPtr existing;
        for (auto& c : children())
            if (c->placementIndex == int(i)) { existing = c; break; }
        if (existing) {
            // A surviving child is not rebuilt; only motion overwrites its position, scale and
            // alpha, including values set by code.
            if (!p.motion.empty()) applyMotion(*existing, p, newFrame);
            continue;
        }
        // For a placement active on frames 1 to 10, a child removed on frame 4 is not remade on 5,
        // but is when the clip comes back from frame 11 or later.
        if (oldFrame != 0 && p.activeAt(oldFrame)) continue; // removed by code: stays gone
        makeChild(p, int(i));
    }
}

// Needs at least one key, and keys in frame order. With keys at 1, 5 and 9, frame 7 takes a = 5, b
// = 9 and t = 0.5. Past 9 both are the last key, so its values hold.
void MovieClip::applyMotion(DisplayObject& c, const Placement& p, int f) {
    const auto& m = p.motion;
    const MotionKey* a = &m.front();
    const MotionKey* b = &m.front();
    for (const auto& k : m) {
        if (k.frame <= f) a = &k;
        if (k.frame >= f) { b = &k; break; }
        b = &k;
    }
    double t = (b->frame == a->frame) ? 0.0 : double(f - a->frame) / double(b->frame - a->frame);
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    auto lerp = [t](double u, double v) { return u + (v - u) * t; };
    c.x = lerp(a->x, b->x);
    c.y = lerp(a->y, b->y);
    c.scaleX = lerp(a->scaleX, b->scaleX);
    c.scaleY = lerp(a->scaleY, b->scaleY);
    c.alpha = lerp(a->alpha, b->alpha);
}

ObjPtr MovieClip::makeChild(const Placement& p, int index) {
    ObjPtr c;
    if (p.text) {
        c = std::make_shared<TextField>(*p.text);
    } else {
        Runtime* rt = homeRuntime();
        c = (rt ? *rt : Runtime::current()).library().create(p.asset);
    }
    c->name = p.name;
    c->placementIndex = index;
    c->x = p.x;
    c->y = p.y;
    c->scaleX = p.scaleX;
    c->scaleY = p.scaleY;
    c->alpha = p.alpha;
    c->visible = p.visible;
    c->mouseEnabled = p.mouseEnabled;
    if (auto* mc = dynamic_cast<MovieClip*>(c.get())) {
        // The jump stops the child, so p.playing is applied after it and also overrides what that
        // frame's actions chose.
        if (p.startFrame > 0) mc->gotoAndStop(p.startFrame);
        if (p.playing) *p.playing ? mc->play() : mc->stop();
    }
    if (!p.motion.empty()) applyMotion(*c, p, frame_);
    // Below the first timeline child that sits higher; code-added children stay on top.
    const auto& kids = children();
    // For index 2 among children with indexes 0, 3 and -1 (added by code), pos becomes 1, between
    // 0 and 3. For index 5 it becomes 2, still below the code-added child.
    size_t pos = 0;
    bool placed = false;
    for (size_t k = 0; k < kids.size(); ++k) {
        if (kids[k]->placementIndex > index) { pos = k; placed = true; break; }
        if (kids[k]->placementIndex >= 0) pos = k + 1;
    }
    (void)placed;
    addChildAt(c, pos);
    // Followers climb through parent(), so this has to come after addChildAt().
    settleFollowers(*c, ClipDef::MAX_FOLLOW);
    return c;
}

} // namespace rt
