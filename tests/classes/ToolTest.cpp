/*
 * Runs the helper classes for clips, numbers, clocks and sounds against a headless runtime whose
 * time moves only when a test moves it. Small clips and silent sounds are registered by name, a
 * helper is started on them, and the clock is stepped in ticks or microseconds to just before and
 * just after the moment something is due. Results are read from clip frames, text fields,
 * call-back counts and the log of sounds started, where a resumed sound is a new entry with its
 * own start position. Several cases fix the behaviour of one helper holding a single target or
 * call-back for overlapping uses, which callers have to reckon with.
 */
#include <gtest/gtest.h>

#include <map>

#include <cmath>

#include "classes/tool/DayText.hpp"
#include "classes/tool/AddMcMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "classes/tool/FiltersMain.hpp"
#include "classes/tool/GameTimeMain.hpp"
#include "classes/tool/MoreSoundMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/ScoreMain.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

using namespace classes::tool;
using Target = PlayToFrame::Target;

namespace {

// The label list gets one empty entry per frame, so its size agrees with totalFrames.
std::shared_ptr<rt::ClipDef> def(const std::string& n, int frames) {
    auto d = std::make_shared<rt::ClipDef>();
    d->name = n;
    d->totalFrames = frames;
    d->labels.assign(size_t(frames), "");
    return d;
}

// Each test gets its own runtime, library and audio, so clips and sounds registered in one test
// are unknown to the next. The order of the two members matters: audio is installed into rt and so
// must be declared after it.
class ToolTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    std::shared_ptr<rt::HeadlessAudio> audio = rt::HeadlessAudio::install(rt);
    void SetUp() override {
        rt.library().addClip(def("ten", 10));
        // A one-frame clip holding the ten-frame clip under the name "inner" gives the clearing
        // test a second level to reach.
        auto nest = def("nest", 1);
        rt::Placement p;
        p.name = "inner";
        p.asset = "ten";
        nest->placements.push_back(p);
        rt.library().addClip(nest);
    }
    // A silent sound of the given length.
    void sound(const std::string& name, double ms) {
        auto s = std::make_shared<rt::SoundData>();
        s->name = name;
        // At 44.1 samples a millisecond, 1000 ms becomes 44100 samples. The tests rely on this
        // length for the instant at which a sound ends.
        s->samples.assign(size_t(ms * 44.1), 0.0f);
        audio->addSound(s);
    }
    // The name must already be in the library, so tests with a clip of their own add it before
    // calling this.
    std::shared_ptr<rt::MovieClip> make(const std::string& n) {
        auto mc = rt.library().createAs<rt::MovieClip>(n);
        rt.stage().addChild(mc);
        return mc;
    }
};

// The test holds its own pointers to a, b and inner, so their state can still be read once they
// are off their parents.
TEST_F(ToolTest, ClearAllStopsAndEmptiesEveryLevelOrNothingWithFlagFalse) {
    auto root = std::make_shared<rt::Container>();
    rt.stage().addChild(root);
    auto a = rt.library().createAs<rt::MovieClip>("nest");
    auto b = rt.library().createAs<rt::MovieClip>("nest");
    root->addChild(a);
    root->addChild(b);
    auto inner = a->childAs<rt::MovieClip>("inner");
    // Set playing first, so that the later check shows the clearing stopped it and not that it was
    // idle all along.
    inner->play();
    ClearAllMcMain::onClearAllMc(*root, false);
    EXPECT_EQ(root->numChildren(), 2u);
    EXPECT_TRUE(inner->isPlaying());
    ClearAllMcMain::onClearAllMc(*root);
    EXPECT_EQ(root->numChildren(), 0u);
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(inner->parent(), nullptr);
}

// 12.7 becomes 12 and -3.9 becomes -3. The negative value tells cutting from rounding down, which
// would give -4.
TEST_F(ToolTest, AddMcCutsFractionsTowardZero) {
    auto root = std::make_shared<rt::Container>();
    auto mc = AddMcMain::onAddMc(*root, "ten", 12.7, -3.9);
    EXPECT_EQ(mc->x, 12);
    EXPECT_EQ(mc->y, -3);
    EXPECT_EQ(root->childAt(0), mc);
}

// Six ticks take the clip from frame 4 to frame 10, and the seventh wraps it round to frame 1,
// where the watch completes and stops it.
TEST_F(ToolTest, WatchToFrameOneOnAPlayingTenFrameClipFromFourTakesSevenTicks) {
    auto mc = make("ten");
    mc->gotoAndStop(4);
    PlayToFrame w;
    int done = 0;
    w.onFrame(*mc, Target::toFrame(1), [&] { ++done; });
    rt.runTicks(6);
    EXPECT_EQ(done, 0);
    rt.runTicks(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(mc->isPlaying());
    EXPECT_EQ(mc->currentFrame(), 1);
}

// The clip jumps to frame 10 and stands still there, so completion must come from the frame it is
// on at a tick, not from playing onto it.
TEST_F(ToolTest, SentToTargetAndStoppedCompletesAtTheNextTick) {
    auto mc = make("ten");
    PlayToFrame w;
    int done = 0;
    w.onFrame(*mc, Target::toFrame(10), [&] { ++done; });
    mc->gotoAndStop(10);
    rt.runTicks(1);
    EXPECT_EQ(done, 1);
}

// One PlayToFrame keeps one target and one call-back for all the clips it watches. Both clips go
// from frame 1 to frame 5 in four ticks and each runs the second call-back, while the first is
// lost. Watches that need separate call-backs need separate objects.
TEST_F(ToolTest, OverlappingWatchesShareTheNewestTargetAndCallback) {
    auto a = make("ten"), b = make("ten");
    PlayToFrame w;
    std::vector<std::string> log;
    w.onFrame(*a, Target::toFrame(3), [&] { log.push_back("first"); });
    w.onFrame(*b, Target::toFrame(5), [&] { log.push_back("second"); });
    rt.runTicks(4); // a passes 3 without completing: the target is now 5
    EXPECT_EQ(log, (std::vector<std::string>{"second", "second"}));
    EXPECT_EQ(a->currentFrame(), 5);
    EXPECT_EQ(b->currentFrame(), 5);
}

TEST_F(ToolTest, CallbackMayStartANewWatchAndStopMcEnterEndsTheWatch) {
    auto mc = make("ten");
    PlayToFrame w;
    int laps = 0;
    std::function<void()> again = [&] {
        // Laps 1 and 2 start another watch from inside the call-back and lap 3 does not. Whatever
        // the helper clears on completion must therefore be cleared before it calls back, or the
        // new watch would be lost.
        if (++laps < 3) w.onFrame(*mc, Target::toFrame(1), again);
    };
    w.onFrame(*mc, Target::toFrame(1), again);
    // A lap from frame 1 round to frame 1 takes ten ticks, so three laps need 30 and the other ten
    // would show a lap too many.
    rt.runTicks(40);
    EXPECT_EQ(laps, 3);
    w.onFrame(*mc, Target::toFrame(5), [&] { ++laps; });
    rt.runTicks(2);
    // Two ticks in, the clip has not reached frame 5. Had the watch lived on, the 20 ticks that
    // follow would have raised laps to 4.
    w.onStopMcEnter(*mc);
    rt.runTicks(20);
    EXPECT_EQ(laps, 3);
    EXPECT_FALSE(mc->isPlaying());
    EXPECT_EQ(w._frameNum, 5); // the target stays for a later onFrame
}

TEST_F(ToolTest, GlowReplacesTheWholeFilterList) {
    auto mc = make("ten");
    FiltersMain::toFilterGlede(*mc);
    // A second glow over the first leaves one filter, so a caller loses any filters set earlier.
    // The text checked below lists the arguments in the order they are passed here.
    FiltersMain::toFilterGlede(*mc, 0x00FF00, 1, 16, 16, 8, 8);
    ASSERT_EQ(mc->filters().size(), 1u);
    EXPECT_EQ(mc->filters()[0].describe(), "glow 0x00FF00 1 16 16 8 8");
}

TEST_F(ToolTest, ShuffleOfOneTwoIsFair) {
    // Each order with probability one half: 4000 draws lie within 4 sigma.
    rt.seed(2024);
    // Counts the draws that kept the order 1, 2. The list is shuffled in place, so v itself is
    // examined after the call.
    int ones = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v{1, 2};
        ArrRandomMain::onRandomNum(v);
        ASSERT_TRUE((v == std::vector<int>{1, 2}) || (v == std::vector<int>{2, 1}));
        ones += v[0] == 1;
    }
    // The expected count is 2000 and one sigma is about 31.6, so between 1874 and 2126 passes.
    EXPECT_NEAR(ones, n / 2, 4 * std::sqrt(n * 0.25));
}

TEST_F(ToolTest, ShuffleOfThreeGivesTheMoveToEndOrdersAtTheirOwnRates) {
    // Three times a random element goes to the end: of the 27 equally likely
    // draws, 5 give each of 123, 132, 231 and 4 each of 213, 312, 321. A
    // uniform shuffle (or a missing step) shows here as a rate off by 4 sigma.
    const std::map<std::vector<int>, int> outOf27 = {{{1, 2, 3}, 5}, {{1, 3, 2}, 5}, {{2, 3, 1}, 5},
                                                     {{2, 1, 3}, 4}, {{3, 1, 2}, 4}, {{3, 2, 1}, 4}};
    // A fixed seed makes the draws repeat from run to run, so a result near the limit cannot come
    // and go.
    rt.seed(99);
    const int n = 27000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v{1, 2, 3};
        ++seen[ArrRandomMain::onRandomNum(v)];
    }
    // Checked before the loop, because seen[order] would add a missing order to the map and hide
    // its absence from the size.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, k] : outOf27) {
        double p = k / 27.0;
        // An order with 5 draws of 27 is expected 5000 times, give or take about 255, and one with
        // 4 draws 4000 times, give or take about 234. A uniform shuffle would give 4500 for each,
        // outside both limits.
        EXPECT_NEAR(seen[order], n * p, 4 * std::sqrt(n * p * (1 - p))) << order[0] << order[1] << order[2];
    }
    // With nothing to pick from, or a single element, the list must come back unchanged.
    std::vector<int> empty, one{9};
    EXPECT_TRUE(ArrRandomMain::onRandomNum(empty).empty());
    EXPECT_EQ(ArrRandomMain::onRandomNum(one), std::vector<int>{9});
}

// Frame 1 shows the digit 0, so each clip stands on its digit plus one. For 250 the ones clip is
// on 1, the tens on 6, the hundreds on 3 and the thousands on 1, leading zeros being shown too.
TEST_F(ToolTest, DigitFrames) {
    rt.library().addClip(def("digit", 10));
    auto o = make("digit"), t = make("digit"), h = make("digit"), k = make("digit");
    struct Case {
        long long n;
        int o, t, h, k;
    } cases[] = {{0, 1, 1, 1, 1}, {7, 8, 1, 1, 1}, {42, 3, 5, 1, 1}, {250, 1, 6, 3, 1}, {9999, 10, 10, 10, 10}};
    for (auto& c : cases) {
        ScoreMain::onGetScoreNumber(c.n, o.get(), t.get(), h.get(), k.get());
        EXPECT_EQ(o->currentFrame(), c.o) << c.n;
        EXPECT_EQ(t->currentFrame(), c.t) << c.n;
        EXPECT_EQ(h->currentFrame(), c.h) << c.n;
        EXPECT_EQ(k->currentFrame(), c.k) << c.n;
    }
    // The clips still stand on frame 10 from 9999, the last case above. Taking only the low digits
    // of 12345 would have moved the ones clip to frame 6.
    ScoreMain::onGetScoreNumber(12345, o.get(), t.get(), h.get(), k.get()); // five digits change nothing
    EXPECT_EQ(o->currentFrame(), 10);
    ScoreMain::onGetScoreNumber(3, o.get(), nullptr, nullptr, nullptr); // clips may be left out
    EXPECT_EQ(o->currentFrame(), 4);
}

// Hours are written without padding, minutes and seconds with two digits: 3725 seconds are 1 hour,
// 2 minutes and 5 seconds, hence 1:02:05.
TEST_F(ToolTest, ClockText) {
    auto d = def("clock", 1);
    rt::Placement p;
    p.name = "time_txt";
    p.text = std::make_shared<rt::TextDef>();
    d->placements.push_back(p);
    rt.library().addClip(d);
    GameTimeMain clock;
    clock.onShowTime(make("clock"));
    clock.onStartTime();
    auto text = clock.timeMc->childAs<rt::TextField>("time_txt");
    EXPECT_EQ(text->text(), ""); // before the first tick the asset's own text
    struct Case {
        long long seconds;
        const char* text;
    } cases[] = {{59, "0:00:59"}, {60, "0:01:00"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    long long at = 0;
    for (auto& c : cases) {
        // The seconds in the table are totals since the start, so only the difference from the
        // previous case is added: one second from 59 to 60. advanceBy takes microseconds.
        rt.advanceBy((c.seconds - at) * 1'000'000);
        at = c.seconds;
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(clock.allTimes, c.seconds);
    }
}

// The five seconds spent stopped are not counted, and the restart does not tick at once: 999 ms
// later the count is still 10, and one more millisecond makes it 11. No clip is given to this
// clock, so counting does not depend on having a text to write.
TEST_F(ToolTest, ClockStoppedAndRestartedTicksAFullIntervalLater) {
    GameTimeMain clock;
    clock.onStartTime();
    rt.advanceBy(10'000'000);
    clock.onStopTime();
    rt.advanceBy(5'000'000);
    clock.onPlayTime();
    rt.advanceBy(999'000);
    EXPECT_EQ(clock.allTimes, 10);
    rt.advanceBy(1'000);
    EXPECT_EQ(clock.allTimes, 11);
}

TEST_F(ToolTest, MusicStopsAtWholeMillisecondsLoopsFromZeroAndIgnoresRepeats) {
    sound("music", 20000);
    SoundsHandler h;
    h.onPlayBgSound("music");
    // 12,700,800 microseconds are 12700.8 ms, and the stored position drops the fraction.
    rt.advanceBy(12'700'800);
    h.onStopBgSound();
    EXPECT_EQ(h._bgSoundPosition, 12700);
    h.onStopBgSound(); // stopped already: nothing
    EXPECT_EQ(h._bgSoundPosition, 12700);
    h.onContinueBgSound();
    h.onContinueBgSound(); // playing already: nothing
    auto log = audio->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].fromMs, 12700);
    // From 12700 ms a 20000 ms sound has exactly 7300 ms left.
    rt.advanceBy(7'300'000); // the resumed music reaches its end and starts again from 0
    log = audio->log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].fromMs, 0);
    EXPECT_EQ(audio->playingCount(), 1u);
}

// The stored position is 0 here, which must count as a real place to resume from and not as having
// no music. The three seconds spent stopped do not move it.
TEST_F(ToolTest, MusicStartedThenStoppedAtOnceResumesFromItsBeginning) {
    sound("music", 5000);
    SoundsHandler h;
    h.onPlayBgSound("music");
    h.onStopBgSound();
    rt.advanceBy(3'000'000);
    h.onContinueBgSound();
    EXPECT_EQ(audio->log().back().fromMs, 0);
}

// The cue has 600 ms left when it is paused at 400, so it ends 599 + 1 ms after resuming. The flag
// _tgSoundIn stays true through the pause: it says that a cue is unfinished, not that it can be
// heard.
TEST_F(ToolTest, CuePausedAndResumedCallsBackOnceAtTheEnd) {
    sound("cue", 1000);
    SoundsHandler h;
    int calls = 0;
    h.onMakeTipsSound("cue", [&] { ++calls; });
    rt.advanceBy(400'000);
    h.onStopTipsSound();
    EXPECT_TRUE(h._tgSoundIn);
    rt.advanceBy(5'000'000);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(h._tgSoundIn);
    h.onContinueTipsSound();
    rt.advanceBy(599'000);
    EXPECT_EQ(calls, 0);
    rt.advanceBy(1'000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h._tgSoundIn);
    rt.advanceBy(5'000'000);
    EXPECT_EQ(calls, 1);
}

// The handler keeps one call-back, and the end of an earlier cue uses it up. The call therefore
// comes at 300 ms, while the long cue it was given with still has 700 ms to play.
TEST_F(ToolTest, OverlappingCuesEarlierEndingFirstCallsBackOnce) {
    sound("long", 1000);
    sound("short", 300);
    SoundsHandler h;
    int calls = 0;
    h.onMakeTipsSound("short"); // A, earlier
    h.onMakeTipsSound("long", [&] { ++calls; }); // B, current
    rt.advanceBy(300'000);
    EXPECT_EQ(calls, 1); // A's end runs the call-back
    EXPECT_FALSE(h._tgSoundIn);
    rt.advanceBy(1'000'000);
    EXPECT_EQ(calls, 1); // B's end runs nothing
}

// With the lengths swapped the same call-back runs twice, at 300 ms and at 1000 ms. A caller whose
// call-back must run once has to pause the running cue before starting the next, as the test below
// does.
TEST_F(ToolTest, OverlappingCuesCurrentEndingFirstCallsBackTwice) {
    sound("long", 1000);
    sound("short", 300);
    SoundsHandler h;
    int calls = 0;
    h.onMakeTipsSound("long"); // A, earlier
    h.onMakeTipsSound("short", [&] { ++calls; }); // B, current
    rt.advanceBy(300'000);
    EXPECT_EQ(calls, 1);
    rt.advanceBy(700'000);
    EXPECT_EQ(calls, 2); // and again at A's end
}

TEST_F(ToolTest, PausingTheRunningCueBeforeTheNextKeepsTheCallbackForTheNewest) {
    sound("a", 300);
    sound("b", 1000);
    SoundsHandler h;
    int calls = 0;
    h.onMakeTipsSound("a");
    // Without this pause "a" would end at 300 ms and run the call-back given with "b", which is
    // due at 1000 ms.
    h.onStopTipsSound();
    h.onMakeTipsSound("b", [&] { ++calls; });
    rt.advanceBy(999'000);
    EXPECT_EQ(calls, 0);
    rt.advanceBy(1'000);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToolTest, ResumingACueThatWasNeverStartedDoesNothing) {
    SoundsHandler h;
    h.onContinueTipsSound();
    EXPECT_TRUE(audio->log().empty());
}

// The list is passed by reference and is empty as soon as the call returns, so a caller who needs
// the names again must keep a copy. Resuming starts s2 again from 200 ms, which is why the log
// names it twice.
TEST_F(ToolTest, SequencePlaysInTurnPausesInTheMiddleAndConsumesTheList) {
    sound("s1", 200);
    sound("s2", 500);
    sound("s3", 300);
    MoreSoundMain m;
    int calls = 0;
    std::vector<std::string> list{"s1", "s2", "s3"};
    m.onMakeTipsSound(list, [&] { ++calls; });
    EXPECT_TRUE(list.empty());
    // 200 ms of s1 and 200 ms of s2 have gone by, which leaves 300 ms of s2 and the whole of s3
    // for after the pause.
    rt.advanceBy(400'000); // 200 ms into s2
    m.onStopTipsSound();
    rt.advanceBy(10'000'000);
    EXPECT_TRUE(m._tgSoundIn);
    m.onContinueTipsSound();
    rt.advanceBy(300'000); // the rest of s2
    EXPECT_EQ(audio->log().back().name, "s3");
    EXPECT_EQ(calls, 0);
    rt.advanceBy(300'000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m._tgSoundIn);
    std::vector<std::string> names;
    for (auto& s : audio->log()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"s1", "s2", "s2", "s3"}));
    EXPECT_EQ(audio->log()[2].fromMs, 200);
}

// The handler dies at the end of the inner block with its cue still sounding. The sound's end
// comes later and must no longer reach it, or it would call into a destroyed object. The counter
// is declared outside the block so it can still be read.
TEST_F(ToolTest, HandlerDestroyedWhileItsCuePlaysIsNeverCalled) {
    sound("cue", 300);
    int calls = 0;
    {
        SoundsHandler h;
        h.onMakeTipsSound("cue", [&] { ++calls; });
    }
    rt.advanceBy(1'000'000);
    EXPECT_EQ(calls, 0);
}

} // namespace

// A day loses its leading zero, so 2027-01-09 reads 9 Jan, and the year is not shown. These are
// plain functions of their input and need no runtime.
TEST(DayText, SavedDaysAndSecondsReadAsTheParentsViewWritesThem) {
    struct Case { const char* saved; const char* shown; };
    const Case days[] = {
        {"2026-3-1", "1 Mar"}, {"2026-12-31", "31 Dec"}, {"2027-01-09", "9 Jan"},
        // Not a saved day: kept as it is rather than guessed at.
        {"", ""}, {"2026-13-1", "2026-13-1"}, {"2026-0-5", "2026-0-5"}, {"2026-3", "2026-3"},
        {"2026-3-1-2", "2026-3-1-2"}, {"2026-3-x", "2026-3-x"}, {"2026--1", "2026--1"},
    };
    for (const auto& c : days) EXPECT_EQ(classes::tool::dayText(c.saved), c.shown) << c.saved;
    // Minutes are not padded and do not roll over into hours here: 782 seconds are 13 times 60
    // plus 2. A negative time reads as zero.
    const std::pair<long long, const char*> times[] = {{0, "0:00"}, {5, "0:05"}, {59, "0:59"}, {60, "1:00"},
                                                       {95, "1:35"}, {782, "13:02"}, {-3, "0:00"}};
    for (const auto& [s, shown] : times) EXPECT_EQ(classes::tool::minutesText(s), shown) << s;
}
