/*
 * Checks how a stage turns pointer coordinates into a target and what it then does with presses,
 * releases, moves and drags. Buttons and containers are placed on a stage, then the stage is
 * either asked directly through `hitTarget` or driven through `pointerDown`, `pointerMove` and
 * `pointerUp`, with probes counting the events that reach listeners. The stage remembers the
 * pointer's last position and what it is over, pressing or dragging, so the order of calls within
 * a test matters. The later tests cover what must be forgotten when objects leave the stage or
 * their parent is freed.
 */
#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"

using namespace rt;

class PointerTest : public ::testing::Test {
protected:
    Runtime rt;
    // Refers into `rt`, so it must stay declared after it: members are initialised in declaration
    // order.
    Stage& st = rt.stage();
    // Runs before each test, because `put` can only create "btn" once the library knows it. The
    // 100 by 100 size is what the coordinates in the tests are worked out from.
    void SetUp() override { fx::button(rt.library(), "btn", 100, 100); }
    // Places a button at (x, y) in the coordinates of `into`, or on the stage when `into` is null.
    // Later calls land above earlier ones in the same parent. The returned pointer shares
    // ownership, so the button can outlive its parent.
    std::shared_ptr<MovieClip> put(const std::string& n, double x, double y, Container* into = nullptr) {
        auto b = rt.library().createAs<MovieClip>("btn");
        b->name = n;
        b->x = x;
        b->y = y;
        (into ? into : &st)->addChild(b);
        return b;
    }
};

TEST_F(PointerTest, TopmostDrawnObjectIsTheTarget) {
    auto low = put("low", 0, 0);
    auto high = put("high", 50, 50);
    // The buttons cover 0 to 100 and 50 to 150 on both axes, so (75, 75) lies in both and the one
    // added last wins, while (25, 25) lies only in `low`.
    EXPECT_EQ(st.hitTarget(75, 75), high.get());
    EXPECT_EQ(st.hitTarget(25, 25), low.get());
    EXPECT_EQ(st.hitTarget(500, 500), &st); // nothing there: the stage
}

TEST_F(PointerTest, InvisibleAndMouseDisabledObjectsAreTransparent) {
    auto low = put("low", 0, 0);
    auto high = put("high", 0, 0);
    high->visible = false;
    EXPECT_EQ(st.hitTarget(50, 50), low.get());
    high->visible = true;
    high->mouseEnabled = false; // a release over it reaches what lies beneath
    EXPECT_EQ(st.hitTarget(50, 50), low.get());
}

TEST_F(PointerTest, NothingOutsideTheStageTakesATap) {
    // A button hanging over every edge: its part on the stage takes taps,
    // its parts beyond (a fitted stage's bands) do not.
    auto big = put("big", -50, -50);
    // The button spans -50 + 1124 = 1074 across and -50 + 868 = 818 down, which is 50 past each
    // edge of a 1024 by 768 stage.
    big->scaleX = 1124 / 100.0;
    big->scaleY = 868 / 100.0;
    fx::Probe clicks;
    big->addListener(ev::CLICK, &clicks, HandlerKey::tag(&clicks, "c"), [&](Event* e) { clicks.onEvent(e); });
    struct Case {
        double x, y;
        // The stage's range is half open: 0 is inside and 1024 or 768 is already outside. Each
        // missing point still lies within the button, so only the stage's edge can reject it.
        bool hits;
    } cases[] = {{0, 0, true},      {1023.9, 767.9, true}, {512, 384, true}, {-1, 384, false},
                 {1024, 384, false}, {512, -0.5, false},   {512, 768, false}, {-40, -40, false}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The cast gives both branches a common type; a `MovieClip*` and a `Stage*` don't convert
        // to each other.
        EXPECT_EQ(st.hitTarget(c.x, c.y), c.hits ? static_cast<DisplayObject*>(big.get()) : &st);
        // The probe keeps counting across cases, so each case compares against its own starting
        // count.
        int before = clicks.calls;
        st.pointerDown(c.x, c.y);
        st.pointerUp(c.x, c.y);
        EXPECT_EQ(clicks.calls - before, c.hits ? 1 : 0);
    }
}

TEST_F(PointerTest, MouseChildrenFalseMakesTheContainerTheTarget) {
    auto group = std::make_shared<Container>();
    group->name = "group";
    st.addChild(group);
    auto inner = put("inner", 0, 0, group.get());
    EXPECT_EQ(st.hitTarget(50, 50), inner.get());
    group->mouseChildren = false;
    EXPECT_EQ(st.hitTarget(50, 50), group.get());
    group->mouseEnabled = false; // neither it nor its children take input
    EXPECT_EQ(st.hitTarget(50, 50), &st);
}

TEST_F(PointerTest, ChildOfADisabledContainerStillTakesInput) {
    auto group = std::make_shared<Container>();
    group->mouseEnabled = false;
    st.addChild(group);
    // Unlike `mouseChildren`, a false `mouseEnabled` on the container affects only the container
    // itself.
    auto inner = put("inner", 0, 0, group.get());
    EXPECT_EQ(st.hitTarget(50, 50), inner.get());
}

TEST_F(PointerTest, LinesHitOnTheirStrokeOnly) {
    auto holder = std::make_shared<Container>();
    st.addChild(holder);
    auto line = std::make_shared<Shape>();
    line->lineStyle(10, 0xFF0000);
    line->moveTo(0, 0);
    line->lineTo(200, 200);
    holder->addChild(line);
    // The point is 2 / √2, about 1.4, from the diagonal, within the stroke's half width of 5. The
    // hit is credited to the container holding the shape. The next point is about 35 away: inside
    // the line's bounding box, but off the stroke.
    EXPECT_EQ(st.hitTarget(100, 102), holder.get());
    EXPECT_EQ(st.hitTarget(100, 150), &st);
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameObjectAndBubbles) {
    auto a = put("a", 0, 0);
    auto b = put("b", 200, 0);
    fx::Probe pa, pb, ps;
    a->on(ev::CLICK, &pa, &fx::Probe::onEvent);
    b->on(ev::CLICK, &pb, &fx::Probe::onEvent);
    st.on(ev::CLICK, &ps, &fx::Probe::onEvent);
    st.pointerDown(50, 50);
    st.pointerUp(250, 50); // pressed on a, released on b: no click
    EXPECT_EQ(pa.calls + pb.calls, 0);
    st.pointerDown(50, 50);
    st.pointerUp(60, 60);
    EXPECT_EQ(pa.calls, 1);
    EXPECT_EQ(ps.calls, 1);
    // While the event bubbles, `target` stays the clicked button and `current` is the object whose
    // listener is running.
    EXPECT_EQ(ps.target, a.get());
    EXPECT_EQ(ps.current, &st);
}

TEST_F(PointerTest, LeaveFiresWhenThePointerMovesOntoASiblingAbove) {
    auto holder = std::make_shared<Container>();
    st.addChild(holder);
    auto under = put("under", 0, 0, holder.get());
    auto above = put("above", 50, 0, holder.get());
    fx::Probe pu, ph;
    under->on(ev::ROLL_OUT, &pu, &fx::Probe::onEvent);
    holder->on(ev::ROLL_OUT, &ph, &fx::Probe::onEvent);
    // The first move puts the pointer over `under`; without it there would be nothing to leave.
    // The second stays on the same button and must fire nothing.
    st.pointerMove(20, 50);
    st.pointerMove(30, 50);
    EXPECT_EQ(pu.calls, 0);
    st.pointerMove(70, 50); // still inside the holder, now over the sibling above
    EXPECT_EQ(pu.calls, 1);
    EXPECT_EQ(ph.calls, 0);
    st.pointerMove(700, 700);
    EXPECT_EQ(ph.calls, 1);
}

TEST_F(PointerTest, DraggingCentredOrKeepingTheGrabOffset) {
    auto a = put("a", 100, 100);
    // The grab point is (30, 20) from the button's origin. Dragging keeps that offset, so moving
    // to (230, 220) puts the origin at (200, 200).
    st.pointerDown(130, 120);
    st.startDrag(a.get());
    st.pointerMove(230, 220);
    EXPECT_DOUBLE_EQ(a->x, 200);
    EXPECT_DOUBLE_EQ(a->y, 200);
    st.stopDrag();
    st.pointerMove(0, 0);
    EXPECT_DOUBLE_EQ(a->x, 200);
    st.pointerMove(400, 300);
    // With `true` the offset is dropped and the origin jumps to the pointer's last position at
    // once, with no further move needed.
    st.startDrag(a.get(), true);
    EXPECT_DOUBLE_EQ(a->x, 400);
    EXPECT_DOUBLE_EQ(a->y, 300);
}

TEST_F(PointerTest, HandCursorOverObjectsThatAskForIt) {
    auto a = put("a", 0, 0);
    EXPECT_FALSE(st.handCursorAt(50, 50));
    a->buttonMode = true;
    EXPECT_TRUE(st.handCursorAt(50, 50));
    EXPECT_FALSE(st.handCursorAt(500, 500));
}

TEST_F(PointerTest, PixelProbeDecidesTransparentCorners) {
    struct RoundProbe : PixelProbe {
        bool opaqueAt(const PictureDef& d, double lx, double ly) override {
            double cx = d.width / 2, cy = d.height / 2;
            // A circle of radius 50 for this button: at (3, 3) the sum is 47² + 47² = 4418, above
            // 2500, so the point is transparent. `low` has the same picture in the same place, so
            // the hit falls through both.
            return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= cx * cx;
        }
    };
    auto low = put("low", 0, 0);
    auto high = put("high", 0, 0);
    st.setPixelProbe(std::make_shared<RoundProbe>());
    EXPECT_EQ(st.hitTarget(50, 50), high.get());
    EXPECT_EQ(st.hitTarget(3, 3), &st); // the corner of a round picture is not drawn
}

// Whatever takes an object off the stage leaves no pointer-over, press, drag
// or focus reference to it or its children, even while something else keeps
// the object alive after its parent is freed (a dialog let go at the end of
// the tick with its button still the focus).
TEST_F(PointerTest, RemovedObjectsKeepNoOverPressDragOrFocusReference) {
    enum class Role { Over, Pressed, Dragged, Focus };
    enum class Way { Itself, WithItsParent, MovedOffStage, LeavingFrame };
    for (Role role : {Role::Over, Role::Pressed, Role::Dragged, Role::Focus})
        for (Way way : {Way::Itself, Way::WithItsParent, Way::MovedOffStage, Way::LeavingFrame}) {
            SCOPED_TRACE("role " + std::to_string(int(role)) + ", way " + std::to_string(int(way)));
            auto layer = std::make_shared<Container>();
            st.addChild(layer);
            auto dialogDef = fx::clip("dialog", 2, false);
            // The button is placed on frame 1 only, so going to frame 2 takes it off.
            fx::place(*dialogDef, "no", "btn", 1, 1, 0, 0);
            rt.library().addClip(dialogDef);
            auto dialog = rt.library().createAs<MovieClip>("dialog");
            layer->addChild(dialog);
            auto no = dialog->childAs<MovieClip>("no");
            ASSERT_TRUE(no);
            fx::Probe pNo, pLayer;
            // One probe listens to all five types, so a stray event of any of them shows in the
            // count.
            for (const std::string& type : {ev::MOUSE_MOVE, ev::MOUSE_DOWN, ev::MOUSE_UP, ev::CLICK, ev::ROLL_OUT})
                no->on(type, &pNo, &fx::Probe::onEvent);
            layer->on(ev::ROLL_OUT, &pLayer, &fx::Probe::onEvent);

            StageRef<> focus = no;
            // Every role starts with the pointer over the button; the press and the drag are added
            // on top of that.
            st.pointerMove(50, 50);
            if (role == Role::Pressed || role == Role::Dragged) st.pointerDown(50, 50);
            if (role == Role::Dragged) st.startDrag(no.get());
            EXPECT_TRUE(focus);
            // Discards the events caused by the setup, leaving only those sent after the removal.
            pNo.calls = 0;

            // Never added to the stage, so moving the dialog into it takes the dialog and its
            // button off the stage.
            auto elsewhere = std::make_shared<Container>();
            switch (way) {
            case Way::Itself: dialog->removeChild(no.get()); break;
            case Way::WithItsParent: layer->removeChild(dialog.get()); break;
            case Way::MovedOffStage: elsewhere->addChild(dialog); break;
            case Way::LeavingFrame: dialog->gotoAndStop(2); break;
            }
            // The dialog is freed; only the button lives on.
            elsewhere.reset();
            dialog.reset();
            EXPECT_EQ(no->parent(), nullptr);
            EXPECT_EQ(no->stage(), nullptr);
            EXPECT_FALSE(focus);
            EXPECT_EQ(focus.get(), nullptr);
            EXPECT_EQ(st.dragged(), nullptr);

            st.pointerMove(60, 60);
            st.pointerUp(60, 60);
            st.pointerMove(700, 700); // out of the layer: it hears that once
            EXPECT_EQ(pNo.calls, 0);
            EXPECT_EQ(pLayer.calls, 1);
            EXPECT_DOUBLE_EQ(no->x, 0); // no longer dragged

            // Back on the stage it is an object like any other, but the old
            // focus mark stays gone.
            layer->addChild(no);
            EXPECT_FALSE(focus);
            // The button hears this move through the listeners added earlier: removal clears the
            // stage's references, not the object's own listeners.
            st.pointerMove(50, 50);
            EXPECT_EQ(pNo.calls, 1);
            // Empties the stage for the next of the 16 combinations.
            st.removeChild(layer.get());
        }
}

TEST_F(PointerTest, AFreedContainerLeavesItsSurvivingChildrenParentless) {
    auto box = std::make_shared<Container>();
    auto kept = put("kept", 0, 0, box.get());
    // Frees the container, whose only owner was this pointer; `kept` survives through the test's
    // own.
    box.reset();
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->stage(), nullptr);
    EXPECT_NO_THROW(kept->stageBounds());
}
