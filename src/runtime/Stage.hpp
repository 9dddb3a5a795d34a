#pragma once
// The root of the display tree, 1024 x 768 units, and pointer input.
#include <memory>
#include <string>

#include "runtime/DisplayObject.hpp"
#include "runtime/Picture.hpp"

namespace rt {

class Stage : public Container {
public:
    static constexpr double WIDTH = 1024, HEIGHT = 768;

    Stage();

    // Pointer input in stage units. A press or release first moves the
    // pointer there, so leaves fire as they would for a real hand.
    void pointerMove(double sx, double sy);
    void pointerDown(double sx, double sy);
    void pointerUp(double sx, double sy);
    Point pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }

    // The object that takes pointer input at the point (the stage itself
    // when nothing does).
    DisplayObject* hitTarget(double sx, double sy);
    bool handCursorAt(double sx, double sy);
    // True when something the object draws lies under the stage point.
    bool drawnAt(const DisplayObject& o, double sx, double sy);

    void startDrag(DisplayObject* o, bool lockCenter = false);
    void stopDrag();
    DisplayObject* dragged() const { return drag_.lock().get(); }

    void setPixelProbe(std::shared_ptr<PixelProbe> p) { probe_ = std::move(p); }
    PixelProbe* pixelProbe() const { return probe_.get(); }

    // Orientation: the device reports a turn; listeners may cancel the
    // about-to-change notification.
    const std::string& orientation() const { return orientation_; }
    void deviceTurned(const std::string& to);
    void setOrientation(const std::string& to);

    bool interactive() const override { return true; }

    // Called as `gone` leaves the stage from `from`: no pointer-over, press or
    // drag reference survives into it. The pointer counts as over `from`,
    // so leaves still reach the ancestors it moves out of later.
    void forgetSubtree(DisplayObject& gone, Container& from);

private:
    Point pointer_{-1, -1};
    bool down_ = false;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> over_;
    std::weak_ptr<DisplayObject> drag_;
    Point dragOffset_;
    std::shared_ptr<PixelProbe> probe_;
    std::string orientation_ = "rotatedRight";

    DisplayObject* find(DisplayObject* o, Point p);
    bool anyDrawn(const DisplayObject* o, Point p);
    bool leafDrawn(const DisplayObject* o, Point p);
    void sendPointer(const std::string& type, DisplayObject* target);
    void updateOver(DisplayObject* target);
    void moveDragged();
};

} // namespace rt
