#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"

using namespace rt;
using K = FrameAction::Kind;

class ClipTest : public ::testing::Test {
protected:
    Runtime rt;
    // Bound to the runtime above, so it has to be declared after it.
    Library& lib = rt.library();
    void SetUp() override {
        fx::box(lib, "dot", 10, 10);
        // frames 1-5: "a" on 1-3, "b" on 2-5, "c" on 4-5; label "mid" on 3.
        auto d = fx::clip("strip", 5);
        fx::place(*d, "a", "dot", 1, 3);
        fx::place(*d, "b", "dot", 2, 5, 20, 0);
        fx::place(*d, "c", "dot", 4, 5, 40, 0);
        // Labels are indexed from zero, so index 2 is frame 3.
        d->labels[2] = "mid";
        lib.addClip(d);
    }
    // The stage shares ownership of the clip, so it lives on after the caller lets its pointer go.
    std::shared_ptr<MovieClip> make(const std::string& n) {
        auto mc = lib.createAs<MovieClip>(n);
        rt.stage().addChild(mc);
        return mc;
    }
};

TEST_F(ClipTest, AFollowerShowsItsAncestorsFrameWhenEitherChanges) {
    // leader (frames 1-3) holds holder; holder's frame 2 holds a follower two
    // levels below the leader: the ball, its num_mc, the numeral drawn for
    // the ball's look.
    auto f = fx::clip("follower", 3, false);
    f->follow = 2;
    lib.addClip(f);
    auto holder = fx::clip("holder", 2, false);
    fx::place(*holder, "f", "follower", 2, 2);
    lib.addClip(holder);
    auto leader = fx::clip("leader", 3, false);
    fx::place(*leader, "h", "holder", 1, 3);
    lib.addClip(leader);

    auto mc = make("leader");
    auto* h = dynamic_cast<MovieClip*>(mc->childByName("h").get());
    ASSERT_TRUE(h);
    mc->gotoAndStop(3);
    h->gotoAndStop(2); // made after the leader moved: starts where it is
    auto* fol = dynamic_cast<MovieClip*>(h->childByName("f").get());
    ASSERT_TRUE(fol);
    EXPECT_EQ(fol->currentFrame(), 3);
    EXPECT_FALSE(fol->isPlaying());
    mc->gotoAndStop(2); // the leader moves: the follower goes with it
    EXPECT_EQ(fol->currentFrame(), 2);
    fol->gotoAndStop(1); // a follower cannot be sent elsewhere while its leader stays
    EXPECT_EQ(fol->currentFrame(), 2);
    mc->gotoAndStop(1);
    EXPECT_EQ(fol->currentFrame(), 1);
    // Without an ancestor that far up it keeps its own frame.
    auto lone = make("holder");
    lone->gotoAndStop(2);
    auto* loneF = dynamic_cast<MovieClip*>(lone->childByName("f").get());
    ASSERT_TRUE(loneF);
    EXPECT_EQ(loneF->currentFrame(), 1);
}

TEST_F(ClipTest, FrameChangesKeepSharedCreateArrivingRemoveLeaving) {
    auto mc = make("strip");
    mc->stop();
    EXPECT_EQ(mc->numChildren(), 1u);
    mc->gotoAndStop(2);
    auto b = mc->childByName("b");
    ASSERT_TRUE(b);
    b->x = 99; // state set by code survives while the child stays
    mc->gotoAndStop(3);
    EXPECT_EQ(mc->childByName("b"), b);
    EXPECT_EQ(b->x, 99);
    mc->gotoAndStop(4);
    EXPECT_FALSE(mc->childByName("a"));
    EXPECT_TRUE(mc->childByName("c"));
    EXPECT_EQ(mc->childByName("b"), b);
    // Back to 1: b leaves, a arrives fresh.
    mc->gotoAndStop(1);
    EXPECT_FALSE(mc->childByName("b"));
    EXPECT_TRUE(mc->childByName("a"));
}

TEST_F(ClipTest, TimelineChildrenKeepDepthOrderAndCodeChildrenAreUntouched) {
    auto mc = make("strip");
    mc->stop();
    auto mine = std::make_shared<Container>();
    mine->name = "mine";
    mc->addChild(mine);
    mc->gotoAndStop(4); // a leaves, b and c arrive below the code-added child
    ASSERT_EQ(mc->numChildren(), 3u);
    EXPECT_EQ(mc->childAt(0)->name, "b");
    EXPECT_EQ(mc->childAt(1)->name, "c");
    EXPECT_EQ(mc->childAt(2)->name, "mine");
    mc->gotoAndStop(1);
    EXPECT_EQ(mc->childByName("mine"), mine);
}

TEST_F(ClipTest, ChildRemovedByCodeStaysGoneWhileItsSpanLasts) {
    auto mc = make("strip");
    mc->gotoAndStop(2);
    // The span of b runs from 2 to 5, so going on to frame 3 is no new arrival and must not create
    // it again.
    mc->removeChild(mc->childByName("b").get());
    mc->gotoAndStop(3);
    EXPECT_FALSE(mc->childByName("b"));
}

TEST_F(ClipTest, LabelsAndPlayingWrap) {
    auto mc = make("strip");
    EXPECT_TRUE(mc->isPlaying());
    EXPECT_EQ(mc->currentLabel(), "");
    // Ticks lead from frame 1 to 2 and then 3.
    rt.runTicks(2);
    EXPECT_EQ(mc->currentFrame(), 3);
    EXPECT_EQ(mc->currentLabel(), "mid");
    rt.runTicks(1);
    EXPECT_EQ(mc->currentLabel(), ""); // only the labelled frame itself carries it
    // The clip stood on 4, so these two ticks give 5 and then 1.
    rt.runTicks(2);
    EXPECT_EQ(mc->currentFrame(), 1); // wrapped
    mc->gotoAndStop("mid");
    EXPECT_EQ(mc->currentFrame(), 3);
    EXPECT_THROW(mc->gotoAndStop("nowhere"), std::runtime_error);
}

TEST_F(ClipTest, FrameActionsStopRemoveAndGoto) {
    auto d = fx::clip("acts", 10);
    fx::action(*d, 1, K::Stop);
    fx::action(*d, 4, K::GotoAndPlay, 8);
    fx::action(*d, 9, K::Stop);
    fx::action(*d, 10, K::Remove);
    lib.addClip(d);
    auto mc = make("acts");
    EXPECT_FALSE(mc->isPlaying()); // a fresh instance obeys its frame-1 stop
    mc->gotoAndPlay(2);
    rt.runTicks(2); // 3, then 4 jumps to 8
    EXPECT_EQ(mc->currentFrame(), 8);
    rt.runTicks(1);
    EXPECT_EQ(mc->currentFrame(), 9);
    EXPECT_FALSE(mc->isPlaying());
    // The stop on frame 9 acted when the frame was entered, so play can lead on to 10.
    mc->play();
    rt.runTicks(1); // frame 10 removes the clip from its parent
    EXPECT_EQ(mc->parent(), nullptr);
    rt.runTicks(3);
    EXPECT_EQ(mc->currentFrame(), 10); // off the stage it no longer moves
}

TEST_F(ClipTest, ClipRemovedByItsOwnActionDuringTheTickIsSafe) {
    auto d = fx::clip("gone", 3);
    fx::action(*d, 2, K::Remove);
    lib.addClip(d);
    // A weak pointer watches the clip without keeping it alive, and the inner block drops the
    // local reference, which leaves the stage's.
    std::weak_ptr<MovieClip> w;
    {
        auto mc = make("gone");
        w = mc;
    }
    rt.runTicks(1); // the stage held the only reference
    EXPECT_TRUE(w.expired());
    // Further ticks show that the runtime keeps no stale pointer to the freed clip.
    rt.runTicks(5);
}

TEST_F(ClipTest, EndlessGotoLoopIsReportedNotHung) {
    auto d = fx::clip("loop", 3);
    // Frames 2 and 3 send the playhead to each other, so entering either one would never settle;
    // the runtime has to give up with an exception.
    fx::action(*d, 2, K::GotoAndStop, 3);
    fx::action(*d, 3, K::GotoAndStop, 2);
    lib.addClip(d);
    auto mc = make("loop");
    EXPECT_THROW(mc->gotoAndStop(2), std::runtime_error);
}

TEST_F(ClipTest, NestedClipsAdvanceParentsFirstAndPlacementPlayingFlag) {
    auto inner = fx::clip("inner", 4);
    lib.addClip(inner);
    auto outer = fx::clip("outer", 4);
    fx::place(*outer, "run", "inner", 1, 4);
    auto& still = fx::place(*outer, "still", "inner", 1, 4);
    // A placement with playing off holds its start frame while its parent advances, so still stays
    // on 3 as run goes from 1 to 2.
    still.playing = false;
    still.startFrame = 3;
    lib.addClip(outer);
    auto mc = make("outer");
    rt.runTicks(1);
    EXPECT_EQ(mc->currentFrame(), 2);
    EXPECT_EQ(mc->childAs<MovieClip>("run")->currentFrame(), 2);
    EXPECT_EQ(mc->childAs<MovieClip>("still")->currentFrame(), 3);
}

TEST_F(ClipTest, MotionKeysMoveAPlacementBetweenKeys) {
    auto d = fx::clip("slide", 5);
    auto& p = fx::place(*d, "m", "dot", 1, 5);
    // Each key starts with its frame, x and y and ends with alpha. Two ticks reach frame 3,
    // halfway from 1 to 5, so x is 50 of 100, y is 20 of 40 and alpha is 0.5.
    p.motion = {{1, 0, 0, 1, 1, 0}, {5, 100, 40, 1, 1, 1}};
    lib.addClip(d);
    auto mc = make("slide");
    auto m = mc->childByName("m");
    EXPECT_DOUBLE_EQ(m->x, 0);
    rt.runTicks(2);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_DOUBLE_EQ(m->y, 20);
    EXPECT_DOUBLE_EQ(m->alpha, 0.5);
}

namespace {

// A class linked to a clip whose frame 1 stops it and whose frame 2 plays.
struct Linked : MovieClip {
    std::vector<int> seen;
    size_t childrenInConstructor = 0;
    // The count is taken in the constructor body, after the base class has run, so it shows what
    // the base has already placed.
    explicit Linked(ClipDefPtr d) : MovieClip(std::move(d)) { childrenInConstructor = numChildren(); }
    // A virtual call made from the base constructor would not reach this override, so frame 1 can
    // show up in seen only if it is entered after construction.
    void frameEntered(int f) override { seen.push_back(f); }
};

} // namespace

TEST_F(ClipTest, AClassLinkedClipSeesItsOwnFirstFrame) {
    auto d = fx::clip("linked", 3);
    fx::place(*d, "a", "dot", 1, 3);
    fx::action(*d, 1, K::Stop);
    lib.addClip(d);
    lib.addClass<Linked>("linked");
    auto mc = std::dynamic_pointer_cast<Linked>(lib.create("linked"));
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->childrenInConstructor, 1u); // frame 1's children are there for the constructor
    EXPECT_EQ(mc->seen, std::vector<int>{1});
    EXPECT_FALSE(mc->isPlaying()); // frame 1's own stop ran
    EXPECT_EQ(mc->currentFrame(), 1);
    // Calling it again must not report frame 1 twice or rerun its actions.
    mc->enterFirstFrame(); // once only
    EXPECT_EQ(mc->seen, std::vector<int>{1});
    mc->gotoAndStop(2);
    EXPECT_EQ(mc->seen, (std::vector<int>{1, 2}));
}
