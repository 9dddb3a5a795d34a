/*
 * Turns raw pointer positions into a target in the display tree and into events sent to it. Each
 * pointer call stores the position, hit-tests from the topmost child down, sends roll-outs to what
 * the pointer left, and then dispatches the move, press or release. The over, pressed and dragged
 * objects are held as weak references, so the stage keeps none of them alive, and forgetSubtree
 * clears them when part of the tree leaves. Orientation changes are kept and announced here too.
 */
#include "runtime/Stage.hpp"

#include <vector>

#include "runtime/Picture.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace rt {

Stage::Stage() { name = "stage"; }

bool Stage::leafDrawn(const DisplayObject* o, Point p) {
    Point l = o->globalToLocal(p);
    if (auto* pic = dynamic_cast<const Picture*>(o)) {
        if (!o->localBounds().contains(l.x, l.y)) return false;
        // Without a probe the picture's whole box counts as drawn; with one, its transparent
        // pixels let the pointer through.
        return probe_ ? probe_->opaqueAtShown(*pic, l.x, l.y) : true;
    }
    if (auto* sh = dynamic_cast<const Shape*>(o)) return sh->strokeHit(l.x, l.y);
    return o->localBounds().contains(l.x, l.y);
}

// Looks at visibility only; mouseEnabled and mouseChildren play no part in whether something is
// drawn.
bool Stage::anyDrawn(const DisplayObject* o, Point p) {
    if (!o->visible) return false;
    if (!o->isContainer()) return leafDrawn(o, p);
    auto* c = static_cast<const Container*>(o);
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
        if (anyDrawn(it->get(), p)) return true;
    return false;
}

bool Stage::drawnAt(const DisplayObject& o, double sx, double sy) { return anyDrawn(&o, {sx, sy}); }

// The topmost object taking input at p within o, or null where o is
// transparent to the pointer there.
DisplayObject* Stage::find(DisplayObject* o, Point p) {
    if (!o->visible) return nullptr;
    auto* c = dynamic_cast<Container*>(o);
    if (!c) return nullptr;
    // With mouseChildren off the container answers for its whole subtree, nested containers
    // included, and is never searched further.
    if (!c->mouseChildren) return (c->mouseEnabled && anyDrawn(c, p)) ? c : nullptr;
    auto kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* k = it->get();
        if (!k->visible) continue;
        if (k->isContainer()) {
            // A nested container that yields null does not end the search: the siblings beneath it
            // still get their turn.
            if (DisplayObject* t = find(k, p)) return t;
        } else if (c->mouseEnabled && leafDrawn(k, p)) {
            return c; // pictures, text and lines are their container's pixels
        }
    }
    return nullptr;
}

DisplayObject* Stage::hitTarget(double sx, double sy) {
    // Nothing outside the stage is shown (a fitted stage's bands show only
    // its backdrop), so nothing there takes a tap.
    if (!(sx >= 0 && sx < WIDTH && sy >= 0 && sy < HEIGHT)) return this;
    DisplayObject* t = find(this, {sx, sy});
    return t ? t : this;
}

bool Stage::handCursorAt(double sx, double sy) {
    // Starts at the target and climbs, so a button's nested containers show the hand too.
    for (DisplayObject* o = hitTarget(sx, sy); o; o = o->parent())
        if (o->buttonMode) return true;
    return false;
}

void Stage::sendPointer(const std::string& type, DisplayObject* target) {
    Event e;
    e.type = type;
    e.bubbles = true;
    e.target = target;
    e.stageX = pointer_.x;
    e.stageY = pointer_.y;
    target->dispatch(e);
}

void Stage::updateOver(DisplayObject* target) {
    ObjPtr old = over_.lock();
    // Set before any handler runs, so a pointer call made from a ROLL_OUT handler compares against
    // the new target.
    over_ = target->weak_from_this();
    if (!old || old.get() == target) return;
    // Every object whose subtree held the pointer and no longer does.
    std::vector<ObjPtr> left;
    // Collected innermost first, and as owning pointers, because handlers may rearrange the tree
    // or let these objects go. Moving from C inside B inside A onto A sends ROLL_OUT to C and then
    // B, while A still holds the pointer.
    for (DisplayObject* o = old.get(); o; o = o->parent()) {
        bool stillIn = (o == target) || o->isAncestorOf(target);
        if (!stillIn) left.push_back(o->shared_from_this());
    }
    for (auto& o : left) {
        Event e;
        e.type = ev::ROLL_OUT;
        e.target = o.get();
        e.stageX = pointer_.x;
        e.stageY = pointer_.y;
        o->dispatch(e);
    }
}

void Stage::forgetSubtree(DisplayObject& gone, Container& from) {
    auto inside = [&](const std::weak_ptr<DisplayObject>& w) {
        ObjPtr o = w.lock();
        return o && (o.get() == &gone || gone.isAncestorOf(o.get()));
    };
    if (inside(over_)) over_ = from.weak_from_this();
    // With the press forgotten, the coming release sends no CLICK.
    if (inside(pressed_)) pressed_.reset();
    if (inside(drag_)) drag_.reset();
}

void Stage::moveDragged() {
    ObjPtr d = drag_.lock();
    if (!d || !d->parent()) return;
    // x and y are in the parent's units, so the pointer is converted on each move; a parent that
    // is scaled or moved meanwhile is accounted for.
    Point l = d->parent()->globalToLocal(pointer_);
    d->x = l.x - dragOffset_.x;
    d->y = l.y - dragOffset_.y;
}

void Stage::pointerMove(double sx, double sy) {
    pointer_ = {sx, sy};
    moveDragged();
    // The owning pointer keeps the target alive while roll-out handlers run, before MOUSE_MOVE is
    // sent to it.
    ObjPtr keep = hitTarget(sx, sy)->shared_from_this();
    updateOver(keep.get());
    sendPointer(ev::MOUSE_MOVE, keep.get());
}

void Stage::pointerDown(double sx, double sy) {
    if (pointer_.x != sx || pointer_.y != sy) pointerMove(sx, sy);
    down_ = true;
    ObjPtr t = hitTarget(sx, sy)->shared_from_this();
    // Needed even when the pointer has not moved, since the tree under it may have changed since
    // the last call.
    updateOver(t.get());
    pressed_ = t;
    sendPointer(ev::MOUSE_DOWN, t.get());
}

void Stage::pointerUp(double sx, double sy) {
    if (pointer_.x != sx || pointer_.y != sy) pointerMove(sx, sy);
    down_ = false;
    ObjPtr t = hitTarget(sx, sy)->shared_from_this();
    updateOver(t.get());
    ObjPtr pressed = pressed_.lock();
    // Cleared before dispatching, so a press made inside a MOUSE_UP handler is not wiped out
    // afterwards.
    pressed_.reset();
    sendPointer(ev::MOUSE_UP, t.get());
    // A click needs press and release on the same object, and that object still on this stage
    // after the MOUSE_UP handlers ran.
    if (pressed && pressed == t && t->stage() == this) sendPointer(ev::CLICK, t.get());
}

void Stage::startDrag(DisplayObject* o, bool lockCenter) {
    if (!o) return;
    drag_ = o->weak_from_this();
    if (lockCenter || !o->parent()) {
        dragOffset_ = {0, 0};
    } else {
        Point l = o->parent()->globalToLocal(pointer_);
        // Keeps the grabbed spot under the pointer: grabbed at 110 with x = 100 the offset is 10,
        // and a pointer at 150 then gives x = 140. With lockCenter the object's origin goes to the
        // pointer instead.
        dragOffset_ = {l.x - o->x, l.y - o->y};
    }
    moveDragged();
}

void Stage::stopDrag() { drag_.reset(); }

void Stage::deviceTurned(const std::string& to) {
    Event changing;
    changing.type = ev::ORIENTATION_CHANGING;
    changing.cancelable = true;
    changing.text = to;
    changing.target = this;
    dispatch(changing);
    // A cancelled turn leaves the stored orientation as it was and sends no ORIENTATION_CHANGE.
    if (changing.isDefaultPrevented()) return;
    orientation_ = to;
    Event changed;
    changed.type = ev::ORIENTATION_CHANGE;
    changed.text = to;
    changed.target = this;
    dispatch(changed);
}

// Unlike deviceTurned, sends no ORIENTATION_CHANGING, so listeners cannot refuse. The platform is
// asked even when the value is already set; only the event is skipped then.
void Stage::setOrientation(const std::string& to) {
    if (Runtime::exists()) Runtime::current().platform().requestOrientation(to);
    if (orientation_ == to) return;
    orientation_ = to;
    Event changed;
    changed.type = ev::ORIENTATION_CHANGE;
    changed.text = to;
    changed.target = this;
    dispatch(changed);
}

} // namespace rt
