/*
 * Checks the runtime's clock and what hangs on it: ticks, timers, tweens, random streams, and key,
 * orientation and lifecycle events. Time moves only when a test calls advanceBy, in microseconds,
 * or runTicks, at thirty ticks a second, so results are exact and need no waiting. Within a tick,
 * clips advance first, then listeners run, then tweens move. Callbacks are tied to an Owner, and
 * destroying that owner silences them. The last tests cover objects released inside their own
 * callbacks and two runtimes alive at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Timer.hpp"

using namespace rt;

namespace {

// Serves as an owner for listeners and tweens, and forwards to fn when on is the handler. Set fn
// before on can run, since calling an empty std::function throws; tests that pass their own lambda
// can leave it empty.
struct Hook : Owner {
    std::function<void(Event*)> fn;
    void on(Event* e) { fn(e); }
};

class ClockTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(ClockTest, ThirtyTicksASecond) {
    rt.advanceBy(1'000'000);
    EXPECT_EQ(rt.ticks(), 30u);
    // Integer division gives 33333, so this stops one microsecond short of tick 31, which is due
    // at 1033333.
    rt.advanceBy(1'000'000 / 30 - 1);
    EXPECT_EQ(rt.ticks(), 30u);
    rt.advanceBy(1);
    EXPECT_EQ(rt.ticks(), 31u);
}

TEST_F(ClockTest, OrderWithinATickClipsThenListenersThenTweens) {
    auto d = fx::clip("c", 10);
    rt.library().addClip(d);
    auto mc = rt.library().createAs<MovieClip>("c");
    rt.stage().addChild(mc);
    std::vector<std::string> log;
    Hook h1, h2;
    // Each entry holds the clip's frame and its x, so "l1@2x0" means frame 2 with x still 0.
    h1.fn = [&](Event*) { log.push_back("l1@" + std::to_string(mc->currentFrame()) + "x" + std::to_string(int(mc->x))); };
    h2.fn = [&](Event*) { log.push_back("l2"); };
    mc->addListener(ev::ENTER_FRAME, &h1, HandlerKey::tag(&h1, "a"), [&](Event* e) { h1.on(e); });
    rt.stage().addListener(ev::ENTER_FRAME, &h2, HandlerKey::tag(&h2, "b"), [&](Event* e) { h2.on(e); });
    // The duration is three ticks, so a linear move to 300 covers 100 a tick.
    rt.tweens().to(mc, TweenProp::X, 300, 1.0 / 30 * 3, Ease::Linear);
    rt.runTicks(1);
    // The listener sees the clip already moved on, and the tween not yet advanced.
    EXPECT_EQ(log, (std::vector<std::string>{"l1@2x0", "l2"}));
    EXPECT_NEAR(mc->x, 100, 1e-9);
}

// A watcher in the manner the game uses: play, then check on every tick.
struct Watch : Owner {
    std::shared_ptr<MovieClip> mc;
    // Zero means no target frame, just as an empty label means no label to wait for.
    int target = 0;
    std::string label;
    int ticks = 0, done = 0;
    // The check first runs on the next tick, after the clip has moved, so the frame the clip
    // starts on does not count while it is playing.
    void start() {
        mc->play();
        mc->on(ev::ENTER_FRAME, this, &Watch::onTick);
    }
    void onTick(Event*) {
        ++ticks;
        if ((!label.empty() && mc->currentLabel() == label) || (target && mc->currentFrame() == target)) {
            mc->stop();
            // Detaching here keeps done at one; a stopped clip would otherwise match again on each
            // later tick.
            mc->off(ev::ENTER_FRAME, this, &Watch::onTick);
            ++done;
        }
    }
};

TEST_F(ClockTest, WatchToFrameOneFromFrameFourCompletesAfterSevenTicks) {
    rt.library().addClip(fx::clip("ten", 10));
    Watch w;
    w.mc = rt.library().createAs<MovieClip>("ten");
    rt.stage().addChild(w.mc);
    w.mc->gotoAndStop(4);
    w.target = 1;
    w.start();
    // From 4 the clip passes 5, 6, 7, 8, 9 and 10 in six ticks, and the seventh wraps to 1.
    rt.runTicks(6);
    EXPECT_EQ(w.done, 0);
    rt.runTicks(1);
    EXPECT_EQ(w.done, 1);
    EXPECT_EQ(w.ticks, 7);
    rt.runTicks(5);
    EXPECT_EQ(w.ticks, 7); // detached itself
}

TEST_F(ClockTest, LabelSkippedByAJumpNeverCompletes) {
    auto d = fx::clip("jumpy", 6);
    d->labels[2] = "here"; // frame 3
    // Actions are keyed by the frame number itself, unlike labels. The playhead goes 1, then 2
    // which jumps to 4, then 5, then 6 which jumps back to 1, so frame 3 is never entered.
    d->actions[2].push_back({FrameAction::Kind::GotoAndPlay, 4, ""});
    d->actions[6].push_back({FrameAction::Kind::GotoAndPlay, 1, ""});
    rt.library().addClip(d);
    Watch w;
    w.mc = rt.library().createAs<MovieClip>("jumpy");
    rt.stage().addChild(w.mc);
    w.label = "here";
    w.start();
    rt.runTicks(60);
    EXPECT_EQ(w.done, 0);
    // Once the clip stands on the labelled frame, the next tick completes it.
    w.mc->gotoAndStop(3);
    rt.runTicks(1);
    EXPECT_EQ(w.done, 1);
}

TEST_F(ClockTest, TimersRepeatOneShotAndRestartAFullInterval) {
    // Intervals are in milliseconds; the second argument limits the number of firings, and without
    // it the timer repeats until stopped.
    Timer rep(1000), once(250, 1);
    std::vector<std::string> log;
    Hook h;
    // The clock counts in microseconds, so dividing by 1000 logs milliseconds.
    rep.addListener(ev::TIMER, &h, HandlerKey::tag(&h, "r"), [&](Event*) { log.push_back("r" + std::to_string(rt.now() / 1000)); });
    once.addListener(ev::TIMER, &h, HandlerKey::tag(&h, "o"), [&](Event*) { log.push_back("o" + std::to_string(rt.now() / 1000)); });
    once.addListener(ev::TIMER_COMPLETE, &h, HandlerKey::tag(&h, "c"), [&](Event*) { log.push_back("done"); });
    rep.start();
    once.start();
    rt.advanceBy(2'100'000);
    EXPECT_EQ(log, (std::vector<std::string>{"o250", "done", "r1000", "r2000"}));
    rep.stop();
    rt.advanceBy(400'000); // stopped at 2100, started again at 2500: next at 3500
    rep.start();
    log.clear();
    // This brings the clock to 3499, one millisecond before the restarted interval ends.
    rt.advanceBy(999'000);
    EXPECT_TRUE(log.empty());
    rt.advanceBy(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"r3500"}));
    // Firings at 1000, 2000 and 3500 add up, so stop and start do not reset the count.
    EXPECT_EQ(rep.currentCount(), 3);
}

TEST_F(ClockTest, TimerStoppedOrDestroyedFromItsOwnCallback) {
    auto t = std::make_unique<Timer>(100);
    int n = 0;
    Hook h;
    t->addListener(ev::TIMER, &h, HandlerKey::tag(&h, "x"), [&](Event*) {
        // Stopping on the second firing must hold for the rest of the second being advanced, which
        // has room for ten.
        if (++n == 2) t->stop();
    });
    t->start();
    rt.advanceBy(1'000'000);
    EXPECT_EQ(n, 2);
    // The second listener has its own key, so both are called. The next firing raises n to 3
    // through the first one, then this one destroys the timer while it is still dispatching, and
    // no further firing follows.
    t->addListener(ev::TIMER, &h, HandlerKey::tag(&h, "y"), [&](Event*) { t.reset(); });
    t->start();
    rt.advanceBy(1'000'000);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(n, 3);
}

TEST_F(ClockTest, TimerListenerOfADestroyedOwnerIsNotCalled) {
    Timer t(100);
    int n = 0;
    auto h = std::make_unique<Hook>();
    t.addListener(ev::TIMER, h.get(), HandlerKey::tag(h.get(), "x"), [&](Event*) { ++n; });
    t.start();
    // One firing, at 100, falls within these 150 milliseconds; those after the reset find their
    // owner gone.
    rt.advanceBy(150'000);
    h.reset();
    rt.advanceBy(500'000);
    EXPECT_EQ(n, 1);
}

TEST_F(ClockTest, TweensEaseAndComplete) {
    auto o = std::make_shared<Container>();
    rt.stage().addChild(o);
    int done = 0;
    rt.tweens().to(o, TweenProp::Y, 100, 1.0, Ease::QuadOut, nullptr, [&] { ++done; });
    rt.runTicks(15);
    // Ease-out at half time is 1 - 0.5 * 0.5 = 0.75 of the way to 100.
    EXPECT_NEAR(o->y, 75, 1e-6); // quadratic ease-out at half time
    rt.runTicks(15);
    EXPECT_DOUBLE_EQ(o->y, 100);
    EXPECT_EQ(done, 1);
    rt.runTicks(5);
    EXPECT_EQ(done, 1);
    // The elastic ease-out overshoots and settles on the value.
    double maxY = 0;
    rt.tweens().to(o, TweenProp::Y, 200, 1.0, Ease::ElasticOut);
    // The overshoot is gone by the end, so the peak has to be sampled after every tick.
    for (int i = 0; i < 30; ++i) {
        rt.runTicks(1);
        maxY = std::max(maxY, o->y);
    }
    EXPECT_GT(maxY, 200);
    EXPECT_DOUBLE_EQ(o->y, 200);
}

TEST_F(ClockTest, PauseResumeAndStopAllWithoutCompleting) {
    auto o = std::make_shared<Container>();
    rt.stage().addChild(o);
    int done = 0;
    rt.tweens().to(o, TweenProp::X, 90, 1.0, Ease::Linear, nullptr, [&] { ++done; });
    rt.runTicks(10);
    EXPECT_NEAR(o->x, 30, 1e-9);
    rt.tweens().pauseAll();
    rt.runTicks(30);
    EXPECT_NEAR(o->x, 30, 1e-9);
    rt.tweens().resumeAll();
    // Ten of the tween's thirty ticks ran before the pause, so twenty remain; paused ticks do not
    // count.
    rt.runTicks(20);
    EXPECT_DOUBLE_EQ(o->x, 90);
    EXPECT_EQ(done, 1);
    rt.tweens().to(o, TweenProp::X, 0, 1.0, Ease::Linear, nullptr, [&] { ++done; });
    // Three ticks at 3 each bring x from 90 to about 81, where stopAll leaves it without jumping
    // to the end or calling the completion.
    rt.runTicks(3);
    rt.tweens().stopAll();
    rt.runTicks(60);
    EXPECT_EQ(done, 1);
    EXPECT_GT(o->x, 60);
}

// A game pausing its own tweens leaves everyone else's running.
TEST_F(ClockTest, PauseAndResumeOfOneOwnerLeaveOtherTweensRunning) {
    auto mine = std::make_shared<Container>(), theirs = std::make_shared<Container>(), nobody = std::make_shared<Container>();
    for (auto& o : {mine, theirs, nobody}) rt.stage().addChild(o);
    Hook me, other;
    int done = 0;
    rt.tweens().to(mine, TweenProp::X, 90, 1.0, Ease::Linear, &me, [&] { ++done; });
    rt.tweens().to(theirs, TweenProp::X, 90, 1.0, Ease::Linear, &other);
    rt.tweens().to(nobody, TweenProp::X, 90, 1.0, Ease::Linear);
    rt.runTicks(10);
    rt.tweens().pauseOf(&me);
    rt.tweens().pauseOf(&me); // a second pause keeps the first moment
    // With the ten ticks already run this makes thirty, so the two unpaused tweens finish while
    // mine stays at 30.
    rt.runTicks(20);
    EXPECT_NEAR(mine->x, 30, 1e-9);
    EXPECT_DOUBLE_EQ(theirs->x, 90);
    EXPECT_DOUBLE_EQ(nobody->x, 90);
    rt.tweens().resumeOf(&other); // resuming someone else's does not wake mine
    rt.runTicks(5);
    EXPECT_NEAR(mine->x, 30, 1e-9);
    rt.tweens().resumeOf(&me);
    // Twenty ticks were left at the pause; nineteen of them add 57 to 30, and the completion waits
    // for the last one.
    rt.runTicks(19);
    EXPECT_NEAR(mine->x, 87, 1e-9);
    EXPECT_EQ(done, 0);
    rt.runTicks(1);
    EXPECT_EQ(done, 1);
}

TEST_F(ClockTest, TweenCompletionCanStartTheNextAndSkipsDeadOwners) {
    auto o = std::make_shared<Container>();
    rt.stage().addChild(o);
    std::vector<int> log;
    rt.tweens().to(o, TweenProp::X, 10, 0.1, Ease::QuadOut, nullptr, [&] {
        log.push_back(1);
        // Starting a tween from inside a completion must not upset the pass over running tweens.
        // Each lasts three ticks, so both end within the ten.
        rt.tweens().to(o, TweenProp::X, 20, 0.1, Ease::QuadOut, nullptr, [&] { log.push_back(2); });
    });
    rt.runTicks(10);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    auto owner = std::make_unique<Hook>();
    rt.tweens().to(o, TweenProp::X, 0, 0.1, Ease::QuadOut, owner.get(), [&] { log.push_back(3); });
    // The owner dies before the tween ends, so its completion must not be called and the log stays
    // at two entries.
    owner.reset();
    rt.runTicks(10);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ClockTest, RandomIsUniformInUnitIntervalAndReplayable) {
    rt.seed(42);
    std::vector<double> a;
    for (int i = 0; i < 1000; ++i) a.push_back(rt.random());
    rt.seed(42);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(rt.random(), a[size_t(i)]);
    double mean = 0;
    for (double v : a) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        mean += v / 1000;
    }
    // A fixed seed makes the mean the same on every run, so this bound cannot fail by chance.
    EXPECT_NEAR(mean, 0.5, 0.05);
}

// A named stream's draws hang on the seed, the name and how often it has
// started, not on what was drawn before it.
TEST_F(ClockTest, AStreamIgnoresEarlierDrawsAndEachStartDrawsAnew) {
    // Seeds with 3, throws away the given number of draws, then takes four draws after each named
    // start. The result therefore comes in groups of four, in the order of the names.
    auto draws = [&](int before, const std::vector<std::string>& starts) {
        rt.seed(3);
        for (int i = 0; i < before; ++i) rt.random();
        std::vector<double> v;
        for (const auto& name : starts) {
            rt.startStream(name);
            for (int i = 0; i < 4; ++i) v.push_back(rt.random());
        }
        return v;
    };
    const auto ball = draws(0, {"ballGame"});
    EXPECT_EQ(draws(17, {"ballGame"}), ball);
    // The first start of a game is the same after another game has run.
    const auto two = draws(5, {"testGame", "ballGame"});
    // Skipping four draws leaves those of ballGame, which started second here but for the first
    // time under its own name.
    EXPECT_EQ(std::vector<double>(two.begin() + 4, two.end()), ball);
    // A second start, another name or another seed draws something else.
    const auto again = draws(0, {"ballGame", "ballGame"});
    EXPECT_EQ(std::vector<double>(again.begin(), again.begin() + 4), ball);
    EXPECT_NE(std::vector<double>(again.begin() + 4, again.end()), ball);
    EXPECT_NE(std::vector<double>(two.begin(), two.begin() + 4), ball);
    rt.seed(4);
    rt.startStream("ballGame");
    EXPECT_NE(rt.random(), ball[0]);
}

TEST_F(ClockTest, KeysCarryCodesAndACancellableDefault) {
    Hook h;
    std::vector<int> codes;
    h.fn = [&](Event* e) {
        codes.push_back(e->keyCode);
        if (e->keyCode == key::BACK) e->preventDefault();
    };
    rt.app().addListener(ev::KEY_DOWN, &h, HandlerKey::tag(&h, "k"), [&](Event* e) { h.on(e); });
    // The return value tells whether a listener cancelled the default action, which this hook does
    // for BACK alone.
    EXPECT_TRUE(rt.keyDown(key::BACK));
    EXPECT_FALSE(rt.keyDown(key::LEFT));
    EXPECT_EQ(codes, (std::vector<int>{key::BACK, key::LEFT}));
}

TEST_F(ClockTest, OrientationChangeCanBeCancelled) {
    Hook h;
    std::vector<std::string> changed;
    rt.stage().addListener(ev::ORIENTATION_CHANGING, &h, HandlerKey::tag(&h, "c"), [&](Event* e) {
        // Cancelling the changing event means the orientation is not taken over and no change
        // event follows, so the first turn leaves no trace in the list.
        if (e->text == "default") e->preventDefault();
    });
    rt.stage().addListener(ev::ORIENTATION_CHANGE, &h, HandlerKey::tag(&h, "d"), [&](Event* e) { changed.push_back(e->text); });
    rt.stage().deviceTurned("default");
    rt.stage().deviceTurned("rotatedLeft");
    EXPECT_EQ(changed, (std::vector<std::string>{"rotatedLeft"}));
    EXPECT_EQ(rt.stage().orientation(), "rotatedLeft");
}

TEST_F(ClockTest, LifecycleAndLinksReachThePlatform) {
    rt.openLink("https://example.org/more#android");
    rt.setKeepAwake(true);
    EXPECT_EQ(rt.platform().links, (std::vector<std::string>{"https://example.org/more#android"}));
    EXPECT_TRUE(rt.platform().keepAwake);
    int fg = 0, bg = 0;
    Hook h;
    rt.app().addListener(ev::ACTIVATE, &h, HandlerKey::tag(&h, "a"), [&](Event*) { ++fg; });
    rt.app().addListener(ev::DEACTIVATE, &h, HandlerKey::tag(&h, "d"), [&](Event*) { ++bg; });
    rt.deactivate();
    rt.activate();
    EXPECT_EQ(fg, 1);
    EXPECT_EQ(bg, 1);
    rt.exit();
    EXPECT_TRUE(rt.exitRequested());
    EXPECT_TRUE(rt.platform().exited);
    // A second would normally bring thirty ticks; the count is still zero because no time was
    // advanced before the exit.
    rt.advanceBy(1'000'000);
    EXPECT_EQ(rt.ticks(), 0u); // nothing runs after the exit
}

} // namespace

namespace {

// Something let go inside its own call stays alive until the tick ends.
struct SelfDropper : Owner {
    // Points at the test's own shared pointer rather than owning anything, so the object does not
    // keep itself alive.
    std::shared_ptr<SelfDropper>* holder = nullptr;
    // The destructor writes through this, so it must be set and must outlive the object.
    bool* gone = nullptr;
    int afterDrop = 0;
    ~SelfDropper() override { *gone = true; }
    void onTickEvent(Event*) {
        auto& rt = Runtime::current();
        // Handing over the last reference moves the object's end to the end of the tick; dropping
        // it here instead would destroy the object in the middle of this method.
        rt.releaseAtTickEnd(std::move(*holder));
        holder->reset();
        ++afterDrop; // still this object: nothing has been freed yet
    }
};

} // namespace

TEST_F(ClockTest, AnObjectReleasedInsideItsOwnCallbackLivesToTheEndOfTheTick) {
    bool gone = false;
    auto holder = std::make_shared<SelfDropper>();
    holder->holder = &holder;
    holder->gone = &gone;
    SelfDropper* raw = holder.get();
    auto beat = std::make_shared<MovieClip>();
    rt.stage().addChild(beat);
    // Starts as true so that the check below also fails if the later listener never runs.
    bool goneDuringTick = true;
    Hook later;
    later.fn = [&](Event*) { goneDuringTick = gone; }; // a later listener of the same tick
    beat->on(ev::ENTER_FRAME, raw, &SelfDropper::onTickEvent);
    beat->on(ev::ENTER_FRAME, &later, &Hook::on);
    rt.runTicks(1);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(goneDuringTick);
    EXPECT_TRUE(gone); // and freed once the tick was over
    EXPECT_EQ(rt.pendingReleases(), 0u);

    // Released outside any tick (a tap), it lasts to the end of the next one.
    bool gone2 = false;
    auto other = std::make_shared<SelfDropper>();
    other->gone = &gone2;
    rt.releaseAtTickEnd(std::move(other));
    EXPECT_FALSE(gone2);
    rt.runTicks(1);
    EXPECT_TRUE(gone2);
}

// Timers, tweens and per-tick listeners belong to the runtime they were
// made in, even when another runtime is current when they are used.
TEST_F(ClockTest, PrimitivesKeepToTheRuntimeTheyWereMadeIn) {
    int fired = 0;
    Hook h;
    h.fn = [&](Event*) { ++fired; };
    Timer stopped(100);
    auto late = std::make_unique<Timer>(100);
    stopped.on(ev::TIMER, &h, &Hook::on);
    late->on(ev::TIMER, &h, &Hook::on);
    stopped.start();
    late->start();
    auto dot = std::make_shared<MovieClip>();
    rt.stage().addChild(dot);
    rt.runTicks(30);
    // Thirty ticks are one second, in which each 100 millisecond timer fires ten times.
    EXPECT_EQ(fired, 20); // 10 a second each
    {
        Runtime other; // current now
        // If stop or the destructor looked to the current runtime, the timers would stay
        // registered with rt, and the later ticks would raise fired above 20.
        stopped.stop();
        late.reset();
        rt.tweens().to(dot, TweenProp::X, 100, 1.0, Ease::Linear);
        int ticks = 0;
        Hook tick;
        tick.fn = [&](Event*) { ++ticks; };
        dot->on(ev::ENTER_FRAME, &tick, &Hook::on);
        // Advancing the other runtime must neither call the listener on dot nor move its tween.
        other.runTicks(5);
        EXPECT_EQ(ticks, 0); // not the other runtime's ticks
        rt.runTicks(15);
        EXPECT_EQ(ticks, 15);
        // The hook is local to this block, so its listener is taken off before it goes out of
        // scope.
        dot->off(ev::ENTER_FRAME, &tick, &Hook::on);
    }
    EXPECT_DOUBLE_EQ(dot->x, 50); // half of its second, counted in its own runtime's ticks
    rt.runTicks(30);
    EXPECT_EQ(fired, 20); // both gone from the runtime that ran them
}
