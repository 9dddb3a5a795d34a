#pragma once
// The display tree: objects, containers. Stage units throughout.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/Event.hpp"
#include "runtime/Filter.hpp"
#include "runtime/Geometry.hpp"

namespace rt {

class Container;
class Stage;
class DisplayObject;
using ObjPtr = std::shared_ptr<DisplayObject>;
using Json = nlohmann::ordered_json;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // Placement in the parent.
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1; // -1 mirrors
    double alpha = 1;
    bool visible = true;
    std::string name;       // instance name
    bool mouseEnabled = true;
    bool buttonMode = false; // asks for the hand cursor
    // Also drawn in the bands beside a fitted stage, where everything else
    // is cut at the stage's edge (a panel sliding off the screen's side).
    bool pastStage = false;

    // The registered asset it was made from ("score", "classes.LobbyMain").
    std::string assetName;

    // Plain named fields the game hangs on objects (arrSet, groundNum, ...).
    Json& field(const std::string& key) { return fields_[key]; }
    const Json* findField(const std::string& key) const;
    bool hasField(const std::string& key) const { return findField(key) != nullptr; }
    const Json& fields() const { return fields_; }

    const std::vector<GlowFilter>& filters() const { return filters_; }
    void setFilters(std::vector<GlowFilter> f);

    Container* parent() const { return parent_; }
    Stage* stage() const;           // the stage when on it, else null
    ObjPtr self() { return shared_from_this(); }

    // True for objects that can be the target of pointer input
    // (pictures, shapes and text are drawn pixels of their container).
    virtual bool interactive() const { return false; }
    virtual bool isContainer() const { return false; }

    // Bounds in the object's own coordinates, children included.
    virtual Rect localBounds() const { return {}; }
    Xform localXform() const { return {scaleX, scaleY, x, y}; }
    Xform xformTo(const DisplayObject* space) const; // own coords -> space (null: root)
    Rect boundsIn(const DisplayObject* space) const;
    Rect stageBounds() const { return boundsIn(nullptr); }
    bool hitTestObject(const DisplayObject& other) const; // stage bounds overlap
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Size in the parent's coordinates; setting scales to fit.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    bool isAncestorOf(const DisplayObject* o) const;
    bool visibleOnStage() const; // this and every ancestor visible, and on the stage

    // Bumped whenever what the object itself draws changes (caches key on it).
    uint64_t contentVersion() const { return contentVersion_; }
    uint64_t filterVersion() const { return filterVersion_; }
    void touchContent();

    // offAll on this object and everything now beneath it: a screen's or a
    // panel's tear-down in one call.
    void offAllInTree(const Owner* owner);

    // Bubbling dispatch: the object's listeners, then its ancestors'.
    void dispatch(Event& e) override;
    using EventDispatcher::dispatch;

    // Timeline bookkeeping: the placement of the parent clip that made this
    // child, or -1 for children added by code.
    int placementIndex = -1;

    uint64_t serial() const { return serial_; }
    // Counts the times this object has left the stage (itself or with an
    // ancestor); StageRef reads it.
    uint64_t stageExits() const { return stageExits_; }

protected:
    friend class Container;
    Container* parent_ = nullptr;
    virtual void onStageChanged(bool added);
    uint64_t contentVersion_ = 1;
    uint64_t filterVersion_ = 1;

private:
    Json fields_ = Json::object();
    std::vector<GlowFilter> filters_;
    uint64_t serial_;
    uint64_t stageExits_ = 0;
};

class Container : public DisplayObject {
public:
    ~Container() override;
    bool mouseChildren = true;

    bool interactive() const override { return true; }
    bool isContainer() const override { return true; }

    size_t numChildren() const { return children_.size(); }
    const std::vector<ObjPtr>& children() const { return children_; }
    ObjPtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    ObjPtr childByName(const std::string& n) const;
    template <class T> std::shared_ptr<T> childAs(const std::string& n) const {
        return std::dynamic_pointer_cast<T>(childByName(n));
    }
    int indexOf(const DisplayObject* c) const;
    bool contains(const DisplayObject* c) const; // itself or a descendant

    // Adding a child that has a parent moves it.
    DisplayObject* addChild(const ObjPtr& c);
    DisplayObject* addChildAt(const ObjPtr& c, size_t index);
    ObjPtr removeChild(DisplayObject* c);
    ObjPtr removeChildAt(size_t index);
    void removeChildren();
    void setChildIndex(DisplayObject* c, size_t index);
    void bringToTop(DisplayObject* c) { setChildIndex(c, children_.size() - 1); }

    Rect localBounds() const override;

protected:
    void onStageChanged(bool added) override;

private:
    std::vector<ObjPtr> children_;
    void detach(DisplayObject& c, Stage* from);
};

// A reference to a display object that reads as empty once the object has
// left the stage (removed, or gone with an ancestor) or been destroyed. For
// focus and other marks held across ticks: a removed control can never be
// acted on through one, and it does not keep the control alive.
template <class T = DisplayObject> class StageRef {
public:
    StageRef() = default;
    StageRef(std::nullptr_t) {}
    template <class U> StageRef(const std::shared_ptr<U>& o) { *this = o; }
    template <class U> StageRef& operator=(const std::shared_ptr<U>& o) {
        ref_ = o;
        exits_ = o ? o->stageExits() : 0;
        return *this;
    }
    StageRef& operator=(std::nullptr_t) {
        ref_.reset();
        return *this;
    }
    std::shared_ptr<T> lock() const {
        auto o = ref_.lock();
        return o && o->stageExits() == exits_ ? o : nullptr;
    }
    T* get() const { return lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    template <class U> bool operator==(const std::shared_ptr<U>& o) const { return o && get() == o.get(); }
    template <class U> bool operator!=(const std::shared_ptr<U>& o) const { return !(*this == o); }

private:
    std::weak_ptr<T> ref_;
    uint64_t exits_ = 0;
};

// Walks from obj up the chain to find the first ancestor-or-self of type T.
template <class T> T* ancestorOfType(DisplayObject* obj) {
    for (DisplayObject* o = obj; o; o = o->parent())
        if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
}

// A descendant by a path of instance names below root ("aboutOus_mc/back_btn"),
// or null when a name on the way is missing.
DisplayObject* childPath(DisplayObject* root, const std::string& path);

} // namespace rt
