/*
 * Keeps a tree of placed objects: containers own their children, and children point back with a
 * plain parent pointer. Stage lookup, coordinate conversion and event bubbling climb those
 * pointers, while bounds and stage notices travel down through the children. When a child is added
 * or removed, the links are changed and the stage has dropped its references before listeners hear
 * of it, so a handler sees the finished state.
 */
#include "runtime/DisplayObject.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "runtime/Stage.hpp"

namespace rt {

static uint64_t g_serial = 0;

DisplayObject::DisplayObject() : serial_(++g_serial) {}
DisplayObject::~DisplayObject() = default;

const Json* DisplayObject::findField(const std::string& key) const {
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &*it;
}

void DisplayObject::setFilters(std::vector<GlowFilter> f) {
    if (f == filters_) return;
    filters_ = std::move(f);
    ++filterVersion_;
}

void DisplayObject::touchContent() { ++contentVersion_; }

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The top of the chain need not be a Stage; in a loose tree the cast gives null.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

// Climbs from the object, composing the placements on the way, and stops before applying that of
// space, since the result is in its coordinates. With null it runs through the root, whose own
// placement is included.
Xform DisplayObject::xformTo(const DisplayObject* space) const {
    Xform m = localXform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        if (p == space) return m;
        m = m.then(p->localXform());
    }
    if (!space) return m;
    // space is not an ancestor: go through the root.
    Xform s = space->xformTo(nullptr);
    // Undoes the placement of space: with m.sx 2, m.tx 50, s.sx 4 and s.tx 10 the result has scale
    // 0.5 and offset 10. A zero scale is taken as 1 to avoid dividing by zero.
    double sx = s.sx == 0 ? 1 : s.sx, sy = s.sy == 0 ? 1 : s.sy;
    return {m.sx / sx, m.sy / sy, (m.tx - s.tx) / sx, (m.ty - s.ty) / sy};
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
    if (space == this) return localBounds();
    return xformTo(space).apply(localBounds());
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return stageBounds().intersects(other.stageBounds());
}

Point DisplayObject::localToGlobal(Point p) const { return xformTo(nullptr).apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return xformTo(nullptr).invert(p); }

double DisplayObject::width() const { return localBounds().w * std::fabs(scaleX); }
double DisplayObject::height() const { return localBounds().h * std::fabs(scaleY); }

void DisplayObject::setWidth(double w) {
    double lw = localBounds().w;
    if (lw <= 0) return;
    // Keeps a mirrored object mirrored: with a local width of 50 and scaleX -1, asking for 100
    // gives -2. A scale of 0 counts as positive.
    scaleX = std::copysign(w / lw, scaleX == 0 ? 1.0 : scaleX);
}
void DisplayObject::setHeight(double h) {
    double lh = localBounds().h;
    if (lh <= 0) return;
    scaleY = std::copysign(h / lh, scaleY == 0 ? 1.0 : scaleY);
}

bool DisplayObject::isAncestorOf(const DisplayObject* o) const {
    for (const DisplayObject* p = o ? o->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool DisplayObject::visibleOnStage() const {
    const DisplayObject* o = this;
    for (; o->parent_; o = o->parent_)
        if (!o->visible) return false;
    return o->visible && dynamic_cast<const Stage*>(o) != nullptr;
}

void DisplayObject::offAllInTree(const Owner* owner) {
    offAll(owner);
    if (isContainer())
        for (const auto& c : static_cast<Container*>(this)->children()) c->offAllInTree(owner);
}

void DisplayObject::dispatch(Event& e) {
    // Keep the whole chain alive while listeners run: a handler may remove
    // or drop any of these objects.
    std::vector<ObjPtr> chain;
    chain.push_back(shared_from_this());
    if (e.bubbles)
        for (DisplayObject* p = parent_; p; p = p->parent_) chain.push_back(p->shared_from_this());
    if (!e.target) e.target = this;
    for (auto& o : chain) {
        e.currentTarget = o.get();
        o->callListeners(e);
        if (e.propagationStopped()) break;
    }
}

void DisplayObject::onStageChanged(bool added) {
    // Counted before the event goes out, so a StageRef taken earlier already reads empty inside
    // the removal listeners.
    if (!added) ++stageExits_;
    Event e;
    e.type = added ? ev::ADDED_TO_STAGE : ev::REMOVED_FROM_STAGE;
    e.target = this;
    dispatch(e);
}

// ---- Container ----

// Children kept alive elsewhere must not point at a freed parent.
Container::~Container() {
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

// Cuts c loose; when it was on the stage, the stage forgets every pointer,
// press and drag reference into it before anyone hears of the removal.
void Container::detach(DisplayObject& c, Stage* from) {
    // c must be a child here, since an index of -1 would point before the start. The caller has to
    // hold its own pointer to c, as erasing may drop the last other one.
    children_.erase(children_.begin() + indexOf(&c));
    c.parent_ = nullptr;
    if (from) from->forgetSubtree(c, *this);
}

DisplayObject* childPath(DisplayObject* root, const std::string& path) {
    DisplayObject* cur = root;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto* c = dynamic_cast<Container*>(cur);
        cur = c ? c->childByName(part).get() : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

ObjPtr Container::childByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int Container::indexOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return int(i);
    return -1;
}

bool Container::contains(const DisplayObject* c) const {
    return c == this || isAncestorOf(c);
}

DisplayObject* Container::addChild(const ObjPtr& c) { return addChildAt(c, SIZE_MAX); }

DisplayObject* Container::addChildAt(const ObjPtr& c, size_t index) {
    if (!c) throw std::invalid_argument("addChild: null child");
    if (c.get() == this || (c->isContainer() && static_cast<Container*>(c.get())->contains(this)))
        throw std::invalid_argument("addChild: a container cannot hold itself or its ancestor");
    // c may refer to the very slot in the old parent's list that detach erases, so the code below
    // inserts this copy.
    ObjPtr keep = c;
    Stage* oldStage = c->stage();
    bool wasOnStage = oldStage != nullptr;
    bool nowOnStage = stage() != nullptr;
    // A move within the stage passes null, so the stage is not told to forget the child, and no
    // stage event follows.
    if (c->parent_) c->parent_->detach(*c, wasOnStage && !nowOnStage ? oldStage : nullptr);
    // Clamped after the detach, which shortens this list if the child was already here: moving A
    // to 2 in A, B, C leaves B, C and puts A last.
    if (index > children_.size()) index = children_.size();
    children_.insert(children_.begin() + long(index), keep);
    keep->parent_ = this;
    if (nowOnStage != wasOnStage) keep->onStageChanged(nowOnStage);
    return keep.get();
}

ObjPtr Container::removeChild(DisplayObject* c) {
    int i = indexOf(c);
    if (i < 0) return nullptr;
    return removeChildAt(size_t(i));
}

ObjPtr Container::removeChildAt(size_t index) {
    if (index >= children_.size()) return nullptr;
    ObjPtr c = children_[index];
    // Read before detach, which clears parent_ and with it the way up to the stage.
    Stage* st = c->stage();
    detach(*c, st);
    if (st) c->onStageChanged(false);
    return c;
}

// The list is checked afresh each round, so children added by a removal listener are taken out
// too.
void Container::removeChildren() {
    while (!children_.empty()) removeChildAt(children_.size() - 1);
}

void Container::setChildIndex(DisplayObject* c, size_t index) {
    int i = indexOf(c);
    if (i < 0) return;
    ObjPtr keep = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    if (index > children_.size()) index = children_.size();
    children_.insert(children_.begin() + long(index), keep);
}

Rect Container::localBounds() const {
    Rect r;
    for (auto& c : children_) {
        if (!c->visible) continue;
        Rect b = c->localXform().apply(c->localBounds());
        r = r.united(b);
    }
    return r;
}

void Container::onStageChanged(bool added) {
    DisplayObject::onStageChanged(added);
    // Listeners may change the child list, so the walk uses a copy and passes over children that
    // have since left this parent.
    auto snap = children_;
    for (auto& c : snap)
        if (c->parent_ == this) c->onStageChanged(added);
}

} // namespace rt
