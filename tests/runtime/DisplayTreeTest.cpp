/*
 * Exercises the display tree through its public calls: child order and parentage, bounds and
 * coordinate conversion under nested scales, size setters, hit tests, filters, stage events and
 * content versions. The fixture gives each test a fresh Runtime, and the tests build trees from
 * bare containers and from pictures that have a size but no pixels. Geometry results are worked
 * out from position, scale and that declared size, so no renderer is needed.
 */
#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"

using namespace rt;

class DisplayTreeTest : public ::testing::Test {
protected:
    Runtime rt;
    // Bound to the stage inside rt, so it has to stay declared after rt: members are initialised
    // in declaration order.
    Stage& st = rt.stage();
    // Registers a box named after its size, then creates an instance from that name, so pic(40,
    // 30) goes through "p40x30". Sizes are cut to whole numbers in the name, so 10.2 and 10.9
    // would share one.
    ObjPtr pic(double w, double h) {
        fx::box(rt.library(), "p" + std::to_string(int(w)) + "x" + std::to_string(int(h)), w, h);
        return rt.library().create("p" + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
};

TEST_F(DisplayTreeTest, OrderAddAtMoveRemoveAndFind) {
    auto c = std::make_shared<Container>();
    auto a = std::make_shared<Container>(), b = std::make_shared<Container>(), d = std::make_shared<Container>();
    a->name = "a";
    b->name = "b";
    d->name = "d";
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 0);
    EXPECT_EQ(c->childAt(0), d);
    // The index counts places after the move: d, a, b becomes a, b, d.
    c->setChildIndex(d.get(), 2);
    EXPECT_EQ(c->childAt(2), d);
    EXPECT_EQ(c->childByName("b"), b);
    // The top is the highest index, so a, b, d becomes b, d, a.
    c->bringToTop(a.get());
    EXPECT_EQ(c->indexOf(a.get()), 2);
    // Adding a child that has a parent moves it.
    auto other = std::make_shared<Container>();
    other->addChild(b);
    EXPECT_EQ(c->numChildren(), 2u);
    EXPECT_EQ(b->parent(), other.get());
    // b already sits inside other, so this would make a cycle.
    EXPECT_THROW(b->addChild(other), std::invalid_argument);
}

TEST_F(DisplayTreeTest, StageBoundsThroughNestedScaleAndMirror) {
    auto outer = std::make_shared<Container>();
    outer->x = 100;
    outer->y = 50;
    outer->scaleX = 2;
    st.addChild(outer);
    auto p = pic(40, 30);
    p->x = 10;
    p->scaleX = -1; // mirrored about its own left edge
    outer->addChild(p);
    Rect r = p->stageBounds();
    // Mirrored, the picture covers -30 to 10 inside outer. Doubled and shifted by 100 that is 40
    // to 120, hence a left edge of 40 and a width of 80.
    EXPECT_DOUBLE_EQ(r.x, 100 + 2 * (10 - 40));
    EXPECT_DOUBLE_EQ(r.w, 80);
    EXPECT_DOUBLE_EQ(r.y, 50);
    EXPECT_DOUBLE_EQ(r.h, 30);
    EXPECT_DOUBLE_EQ(outer->width(), 80);
    Point g = p->localToGlobal({0, 0});
    // The local origin is now the right-hand edge: 100 + 2 * 10.
    EXPECT_DOUBLE_EQ(g.x, 120);
    Point l = p->globalToLocal(g);
    EXPECT_DOUBLE_EQ(l.x, 0);
}

TEST_F(DisplayTreeTest, WidthAndHeightSettersScaleAndKeepMirroring) {
    auto p = pic(200, 100);
    st.addChild(p);
    p->setWidth(1024);
    p->setHeight(768);
    EXPECT_DOUBLE_EQ(p->scaleX, 5.12);
    EXPECT_DOUBLE_EQ(p->scaleY, 7.68);
    p->scaleX = -1;
    p->setWidth(100);
    // The size comes from the natural width, 100 / 200 = 0.5, and the sign from the old scale.
    EXPECT_DOUBLE_EQ(p->scaleX, -0.5);
}

TEST_F(DisplayTreeTest, BoundsOverlapAndInvisibleChildrenDoNotCount) {
    auto a = pic(50, 50), b = pic(50, 50);
    st.addChild(a);
    st.addChild(b);
    b->x = 49;
    EXPECT_TRUE(a->hitTestObject(*b));
    b->x = 50; // touching edges do not overlap
    EXPECT_FALSE(a->hitTestObject(*b));
    auto c = std::make_shared<Container>();
    auto hidden = pic(300, 300);
    hidden->visible = false;
    c->addChild(pic(10, 10));
    c->addChild(hidden);
    // Counting the hidden picture would give 300.
    EXPECT_DOUBLE_EQ(c->width(), 10);
}

TEST_F(DisplayTreeTest, FieldBagFiltersAndStageNotifications) {
    auto c = std::make_shared<Container>();
    c->field("groundNum") = 3;
    c->field("arrSet") = Json::array({1, 2});
    EXPECT_EQ(c->field("groundNum").get<int>(), 3);
    EXPECT_EQ(c->findField("nope"), nullptr);
    GlowFilter g;
    g.color = 0x00FF00;
    c->setFilters({g});
    auto v = c->filterVersion();
    c->setFilters({g});
    EXPECT_EQ(c->filterVersion(), v); // unchanged list: caches stay
    fx::Probe added, removed;
    auto child = std::make_shared<Container>();
    c->addChild(child);
    child->on(ev::ADDED_TO_STAGE, &added, &fx::Probe::onEvent);
    child->on(ev::REMOVED_FROM_STAGE, &removed, &fx::Probe::onEvent);
    st.addChild(c);
    // Only the parent was put on the stage, so the notice has to reach descendants too.
    EXPECT_EQ(added.calls, 1);
    st.removeChild(c.get());
    EXPECT_EQ(removed.calls, 1);
}

TEST_F(DisplayTreeTest, TextChangesBumpTheContentVersionOnlyWhenDifferent) {
    TextDef d;
    d.text = "0:00:00";
    TextField t(d);
    auto v = t.contentVersion();
    t.setText("0:00:00");
    EXPECT_EQ(t.contentVersion(), v);
    t.setText("0:00:01");
    EXPECT_GT(t.contentVersion(), v);
}

TEST_F(DisplayTreeTest, UnknownAssetNamesAreNamedInTheError) {
    try {
        rt.library().create("nosuchThing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nosuchThing"), std::string::npos);
    }
}
