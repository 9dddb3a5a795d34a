#include <gtest/gtest.h>

#include <optional>

#include "Fixture.hpp"
#include "runtime/DisplayObject.hpp"
#include "runtime/Runtime.hpp"

using namespace rt;

namespace {

struct Recorder : Owner {
    std::vector<std::string>* log;
    std::string id;
    // Runs inside the handler, which lets a test act in the middle of a dispatch.
    std::function<void()> also;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void onPing(Event*) {
        // Logged before also runs, so whatever also triggers appears after this id.
        log->push_back(id);
        if (also) also();
    }
    void onOther(Event*) { log->push_back(id + "-other"); }
};

class EventTest : public ::testing::Test {
protected:
    Runtime rt;
    std::vector<std::string> log;
    std::shared_ptr<Container> obj = std::make_shared<Container>();
};

TEST_F(EventTest, SameOwnerAndHandlerIsOneListener) {
    Recorder a(&log, "a");
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", &a, &Recorder::onOther); // another handler of the same owner is another listener
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-other"}));
    obj->off("ping", &a, &Recorder::onPing);
    log.clear();
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a-other"}));
}

// An owner destroyed without detaching, and a new one made in its very
// storage (as a relaunched app may be): the new owner's listener is its own.
TEST_F(EventTest, AnOwnerMadeWhereADeadOneWasIsStillHeard) {
    // The optional keeps its storage when reset, so the second emplace builds the new owner at the
    // same address. A listener list that knew owners by address alone would take the two for one.
    std::optional<Recorder> slot;
    slot.emplace(&log, "old");
    obj->on("ping", &*slot, &Recorder::onPing);
    const Recorder* where = &*slot;
    slot.reset();
    slot.emplace(&log, "new");
    ASSERT_EQ(&*slot, where);
    obj->on("ping", &*slot, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));
    // The dead owner's entry is not counted.
    EXPECT_EQ(obj->listenerCount("ping"), 1u);
}

TEST_F(EventTest, SameHandlerOfTwoOwnersIsTwoListeners) {
    Recorder a(&log, "a"), b(&log, "b");
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", &b, &Recorder::onPing);
    // Detaching matches the owner as well as the handler, so b keeps its listener.
    obj->off("ping", &a, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(EventTest, DetachingDuringDispatch) {
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    // a detaches itself and the later c: a runs, b runs, c does not.
    a.also = [&] {
        obj->off("ping", &a, &Recorder::onPing);
        obj->off("ping", &c, &Recorder::onPing);
    };
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", &b, &Recorder::onPing);
    obj->on("ping", &c, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(EventTest, AttachedDuringDispatchWaitsForTheNext) {
    Recorder a(&log, "a"), b(&log, "b");
    // This attaches b again on the second ping, but the same owner and handler stay one listener,
    // so b is logged once.
    a.also = [&] { obj->on("ping", &b, &Recorder::onPing); };
    obj->on("ping", &a, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(EventTest, DispatchFromInsideAListenerIsHandledAtOnce) {
    Recorder a(&log, "a"), b(&log, "b");
    bool once = false;
    a.also = [&] {
        if (once) return;
        once = true;
        // The inner dispatch finishes before this call returns, which puts b between "a" and
        // "a-after"; a queued event would put it last.
        obj->dispatch("other");
        log.push_back("a-after");
    };
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("other", &b, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a-after"}));
}

TEST_F(EventTest, DestroyedOwnerIsNeverCalled) {
    auto a = std::make_unique<Recorder>(&log, "a");
    Recorder b(&log, "b");
    obj->on("ping", a.get(), &Recorder::onPing);
    obj->on("ping", &b, &Recorder::onPing);
    // The owner goes without calling off(), so its end alone has to silence the listener.
    a.reset();
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(obj->listenerCount("ping"), 1u);
}

TEST_F(EventTest, ListenerDestroyingALaterOwnerDuringDispatch) {
    auto b = std::make_unique<Recorder>(&log, "b");
    Recorder a(&log, "a");
    // b was attached when the dispatch began, so its owner must be checked again just before its
    // turn.
    a.also = [&] { b.reset(); };
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", b.get(), &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventTest, ListenerDroppingTheSenderItself) {
    Recorder a(&log, "a"), b(&log, "b");
    a.also = [&] { obj.reset(); }; // the last reference goes while it dispatches
    obj->on("ping", &a, &Recorder::onPing);
    obj->on("ping", &b, &Recorder::onPing);
    obj->dispatch("ping");
    EXPECT_EQ(obj, nullptr);
    // b is still called: the round in progress has to outlive the last outside reference to its
    // sender.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// A screen's tear-down: one call takes every listener it attached anywhere
// in its subtree, of every type, and leaves everyone else's.
TEST_F(EventTest, OffAllInTreeTakesOneOwnersListenersAcrossTheSubtree) {
    auto panel = std::make_shared<Container>();
    auto button = std::make_shared<Container>();
    auto outside = std::make_shared<Container>(); // not beneath obj
    obj->addChild(panel);
    panel->addChild(button);
    Recorder screen(&log, "screen"), shell(&log, "shell");
    obj->on("ping", &screen, &Recorder::onPing);
    obj->on("ping", &shell, &Recorder::onPing);
    panel->on("ping", &screen, &Recorder::onOther);
    button->on(ev::CLICK, &screen, &Recorder::onPing);
    button->on(ev::CLICK, &shell, &Recorder::onOther);
    outside->on("ping", &screen, &Recorder::onPing);

    panel->offAllInTree(&screen); // beneath panel only: obj keeps the screen's
    button->dispatch(ev::CLICK);
    panel->dispatch("ping");
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"shell-other", "screen", "shell"}));

    log.clear();
    obj->offAllInTree(&screen);
    for (auto* o : {obj.get(), panel.get(), button.get()}) {
        o->dispatch("ping");
        o->dispatch(ev::CLICK);
    }
    outside->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"shell", "shell-other", "screen"}));
    EXPECT_EQ(obj->listenerCount("ping"), 1u);
    EXPECT_EQ(button->listenerCount(ev::CLICK), 1u);
}

// Taken during a dispatch (a button that ends the screen): the owner's later
// listeners on that very event are skipped, the others' still run, and the
// owner may attach again afterwards.
TEST_F(EventTest, OffAllDuringDispatchSkipsTheOwnersLaterListeners) {
    Recorder screen(&log, "screen"), shell(&log, "shell");
    screen.also = [&] { obj->offAllInTree(&screen); };
    obj->on("ping", &screen, &Recorder::onPing);
    obj->on("ping", &shell, &Recorder::onPing);
    obj->on("ping", &screen, &Recorder::onOther);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"screen", "shell"}));
    EXPECT_EQ(obj->listenerCount("ping"), 1u);
    log.clear();
    screen.also = nullptr;
    obj->on("ping", &screen, &Recorder::onOther);
    obj->dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"shell", "screen-other"}));
}

// A per-frame listener is registered with the runtime too: taken by offAll,
// it gets no further ticks, while another owner's tick on the same clip goes on.
TEST_F(EventTest, OffAllStopsTheOwnersFrameTicks) {
    auto child = std::make_shared<Container>();
    obj->addChild(child);
    rt.stage().addChild(obj);
    Recorder screen(&log, "screen"), fish(&log, "fish");
    child->on(ev::ENTER_FRAME, &screen, &Recorder::onPing);
    child->on(ev::ENTER_FRAME, &fish, &Recorder::onPing);
    rt.runTicks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"screen", "fish"}));
    log.clear();
    obj->offAllInTree(&screen);
    rt.runTicks(2);
    EXPECT_EQ(log, (std::vector<std::string>{"fish", "fish"}));
}

TEST_F(EventTest, BubblingSetsTargetAndCurrentTarget) {
    auto child = std::make_shared<Container>();
    obj->addChild(child);
    fx::Probe p, q;
    child->on("ping", &p, &fx::Probe::onEvent);
    obj->on("ping", &q, &fx::Probe::onEvent);
    Event e;
    e.type = "ping";
    e.bubbles = true;
    child->dispatch(e);
    EXPECT_EQ(p.target, child.get());
    EXPECT_EQ(p.current, child.get());
    // While bubbling, target stays where the event began and currentTarget follows the object
    // whose listeners are running.
    EXPECT_EQ(q.target, child.get());
    EXPECT_EQ(q.current, obj.get());
    Event n;
    n.type = "ping"; // does not bubble
    child->dispatch(n);
    EXPECT_EQ(p.calls, 2);
    // The second event reached the child only.
    EXPECT_EQ(q.calls, 1);
}

} // namespace
