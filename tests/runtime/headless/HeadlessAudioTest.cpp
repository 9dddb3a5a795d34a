// Headless audio: playbacks are timing on the virtual clock. Positions,
// ends exactly at their time (between ticks), stops, restarts from the end
// handler, owners that die, and the log the script runner reads.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/AudioBase.hpp"
#include "runtime/Timer.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace {

using rt::Us;

// Us counts microseconds, so ms(0.5) is 500 and ms(1000) is 1'000'000.
constexpr Us ms(double v) { return Us(v * 1000); }

// Makes a sound whose length is what matters, at 44.1 frames per millisecond: 1000 ms is 44100
// frames, 38 ms rounds from 1675.8 to 1676. A stereo sound holds twice the samples for the same
// duration.
rt::SoundDataPtr sound(const std::string& name, double durMs, int channels = 1) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = name;
    s->channels = channels;
    s->samples.assign(size_t(std::llround(durMs * 44.1)) * size_t(channels), 0.1f);
    return s;
}

// Records every end it hears: which sound, when, at which tick.
struct Ears : rt::Owner {
    struct Heard {
        std::string name;
        Us at;
        uint64_t tick;
    };
    std::vector<Heard> heard;
    // The name is copied into the handler, so it does not depend on the channel living on. Passing
    // this as the owner ties the listener to the Ears object, which the tests with destroyed
    // owners rely on.
    void listen(const rt::ChannelPtr& c) {
        c->addListener(rt::ev::SOUND_COMPLETE, this, rt::HandlerKey::tag(this, c->soundName()),
                       [this, name = c->soundName()](rt::Event*) {
                           // Reads the clock while the end is being delivered, so at is the moment
                           // of the event and tick the number of ticks counted by then.
                           auto& r = rt::Runtime::current();
                           heard.push_back({name, r.now(), r.ticks()});
                       });
    }
};

class HeadlessAudioTest : public ::testing::Test {
protected:
    // Must stay declared before audio: members are built in this order and destroyed in reverse,
    // so install gets a finished runtime and the fixture lets go of its audio first.
    rt::Runtime runtime;
    std::shared_ptr<rt::HeadlessAudio> audio = rt::HeadlessAudio::install(runtime);
    void SetUp() override {
        audio->addSound(sound("music", 48000, 2));
        audio->addSound(sound("line", 1000));
        audio->addSound(sound("click", 38));
        audio->addSound(sound("short", 300));
    }
};

TEST_F(HeadlessAudioTest, InstallsAsTheRuntimesAudio) {
    EXPECT_EQ(runtime.audio(), audio.get());
}

TEST_F(HeadlessAudioTest, PositionFollowsVirtualTimeWithTheFraction) {
    auto c = audio->play("music");
    EXPECT_DOUBLE_EQ(c->position(), 0.0);
    runtime.advanceTo(12'700'800);
    EXPECT_DOUBLE_EQ(c->position(), 12700.8);
    EXPECT_TRUE(c->playing());
    EXPECT_EQ(c->soundName(), "music");
    // What the music handler does with it: whole ms, then resume there.
    double kept = std::floor(c->position());
    c->stop();
    auto resumed = audio->play("music", kept);
    EXPECT_DOUBLE_EQ(resumed->position(), 12700.0);
    runtime.advanceBy(ms(0.5));
    EXPECT_DOUBLE_EQ(resumed->position(), 12700.5);
}

TEST_F(HeadlessAudioTest, EndsExactlyWhenTheDurationHasPassedBeforeTheTickDueThen) {
    // The ticks come 30 to the second, so three of them take 100 ms.
    runtime.runTicks(3); // start at t = 100 ms, on a tick
    const Us start = runtime.now();
    ASSERT_EQ(start, ms(100));
    auto c = audio->play("line");
    Ears ears;
    ears.listen(c);
    runtime.advanceTo(start + ms(1000) - 1);
    EXPECT_TRUE(ears.heard.empty());
    EXPECT_TRUE(c->playing());
    // One microsecond before the end the position is 999.999, so the tolerance is just over 0.001.
    EXPECT_NEAR(c->position(), 1000.0, 0.0011);
    runtime.advanceTo(start + ms(1000));
    ASSERT_EQ(ears.heard.size(), 1u);
    EXPECT_EQ(ears.heard[0].at, start + ms(1000));
    // t = 1100 ms is tick 33's time: the end runs before that tick.
    ASSERT_EQ(rt::Runtime::tickTime(33), start + ms(1000));
    // The counter still shows 32 inside the handler and 33 after advanceTo, so the end was
    // delivered first and the tick due at the same time ran in the same call.
    EXPECT_EQ(ears.heard[0].tick, 32u);
    EXPECT_EQ(runtime.ticks(), 33u);
    EXPECT_FALSE(c->playing());
    EXPECT_DOUBLE_EQ(c->position(), 1000.0);
    EXPECT_EQ(audio->playingCount(), 0u);
    EXPECT_FALSE(audio->nextDue());
}

TEST_F(HeadlessAudioTest, AnEndTakesItsPlaceAmongTimersInTimeOrder) {
    std::vector<std::string> order;
    rt::Timer before(999), after(1001);
    struct Rec : rt::Owner {} owner;
    before.addListener(rt::ev::TIMER, &owner, rt::HandlerKey::tag(&owner, "b"), [&](rt::Event*) { order.push_back("timer 999"); });
    after.addListener(rt::ev::TIMER, &owner, rt::HandlerKey::tag(&owner, "a"), [&](rt::Event*) { order.push_back("timer 1001"); });
    // Both timers start before the sound, so an order of registration would put the end last; the
    // expected order has to come from the due times 999, 1000 and 1001 ms.
    before.start();
    after.start();
    auto c = audio->play("line");
    c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "e"), [&](rt::Event*) { order.push_back("end"); });
    runtime.advanceBy(ms(1500));
    EXPECT_EQ(order, (std::vector<std::string>{"timer 999", "end", "timer 1001"}));
}

TEST_F(HeadlessAudioTest, StopFreezesThePositionAndSendsNoEnd) {
    auto c = audio->play("line");
    Ears ears;
    ears.listen(c);
    runtime.advanceBy(ms(400));
    c->stop();
    EXPECT_FALSE(c->playing());
    EXPECT_EQ(audio->playingCount(), 0u);
    EXPECT_FALSE(audio->nextDue());
    // Goes far past the 1000 ms at which the sound would have ended, so an end left scheduled by
    // stop would be heard.
    runtime.advanceBy(ms(5000));
    EXPECT_TRUE(ears.heard.empty());
    EXPECT_DOUBLE_EQ(c->position(), 400.0);
    c->stop(); // twice is harmless
    // A new playback of the same sound starts afresh: nothing is remembered.
    auto again = audio->play("line");
    EXPECT_DOUBLE_EQ(again->position(), 0.0);
}

// The music handler's loop: at each end, start the same sound from 0 and
// watch the new playback.
struct Looper : rt::Owner {
    // Not owned, and has to be set before start is called.
    rt::Audio* audio;
    rt::ChannelPtr channel;
    int ends = 0;
    void start() {
        channel = audio->play("music");
        channel->on(rt::ev::SOUND_COMPLETE, this, &Looper::onEndEvent);
    }
    void onEndEvent(rt::Event*) {
        ++ends;
        // Has to come before start, which points channel at the new playback; afterwards the old
        // one could no longer be reached through it.
        channel->off(rt::ev::SOUND_COMPLETE, this, &Looper::onEndEvent);
        start(); // drops the old channel while its end is being delivered
    }
};

TEST_F(HeadlessAudioTest, TheEndHandlerRestartsTheSoundSeamlessly) {
    Looper loop;
    loop.audio = audio.get();
    loop.start();
    // This is 168 s: ends fall at 48, 96 and 144 s, so with the first start there are four log
    // entries, and the fourth playback has run for 168 - 144 = 24 s.
    runtime.advanceTo(ms(48000 * 3.5));
    EXPECT_EQ(loop.ends, 3);
    ASSERT_EQ(audio->log().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(audio->log()[i].at, ms(48000) * Us(i)) << i;
        EXPECT_EQ(audio->log()[i].fromMs, 0.0);
    }
    EXPECT_DOUBLE_EQ(loop.channel->position(), 24000.0);
    EXPECT_EQ(audio->playingCount(), 1u);
}

TEST_F(HeadlessAudioTest, AStartFromAPositionLastsForWhatRemains) {
    struct Case {
        double from;
        // Time from the start to the end event, in microseconds: in the second case 1000 - 999.5
        // ms remain, which is 500.
        Us endsAfter;
        double startPos;
    };
    const Case cases[] = {
        {400, ms(600), 400},
        {999.5, ms(0.5), 999.5},
        {-20, ms(1000), 0},   // before the start: from the start
        {1000, 1, 1000},      // at the end: over at the next microsecond
        {5000, 1, 1000},      // past the end: the same
    };
    // The cases share one runtime and run one after another, so times are taken relative to t0.
    // The previous playback has ended by then, which leaves nextDue to report this one alone.
    for (auto& k : cases) {
        SCOPED_TRACE(k.from);
        const Us t0 = runtime.now();
        auto c = audio->play("line", k.from);
        EXPECT_DOUBLE_EQ(c->position(), k.startPos);
        EXPECT_EQ(audio->nextDue(), t0 + k.endsAfter);
        Ears ears;
        ears.listen(c);
        runtime.advanceTo(t0 + k.endsAfter);
        ASSERT_EQ(ears.heard.size(), 1u);
        EXPECT_EQ(ears.heard[0].at, t0 + k.endsAfter);
    }
}

TEST_F(HeadlessAudioTest, OverlappingPlaybacksEndInEitherOrder) {
    struct Case {
        const char* second;
        double secondStartMs;
        std::vector<std::pair<std::string, Us>> want;
    };
    const Case cases[] = {
        {"short", 500, {{"short", ms(800)}, {"line", ms(1000)}}}, // the later one ends first
        {"line", 300, {{"line", ms(1000)}, {"line", ms(1300)}}},  // the earlier one ends first
        {"short", 700, {{"line", ms(1000)}, {"short", ms(1000)}}}, // together: in start order
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.second);
        // A fresh runtime starts its clock at 0, so the expected times can be absolute. The
        // handler reads r directly for its time, as the fixture's runtime exists alongside it.
        rt::Runtime r;
        auto a = rt::HeadlessAudio::install(r);
        a->addSound(sound("line", 1000));
        a->addSound(sound("short", 300));
        a->addSound(sound("click", 38));
        std::vector<std::pair<std::string, Us>> got;
        struct O : rt::Owner {} owner;
        auto watch = [&](rt::ChannelPtr c) {
            c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "end"),
                           [&, name = c->soundName()](rt::Event*) { got.push_back({name, r.now()}); });
        };
        watch(a->play("line"));
        // Leads up to starting the second sound while the first still plays: 500 + 300 = 800 ms
        // ends before 1000, while 700 + 300 = 1000 ties and falls back to start order.
        r.advanceTo(ms(k.secondStartMs));
        watch(a->play(k.second));
        EXPECT_EQ(a->playingCount(), 2u);
        r.advanceBy(ms(3000));
        EXPECT_EQ(got, k.want);
    }
}

// A sound with nothing to play, restarted from its own end handler, must
// not hold the clock still: each playback lasts at least a microsecond.
struct EmptyLooper : rt::Owner {
    rt::Audio* audio;
    int ends = 0;
    void start() { audio->play("empty")->on(rt::ev::SOUND_COMPLETE, this, &EmptyLooper::onEndEvent); }
    void onEndEvent(rt::Event*) {
        ++ends;
        start();
    }
};

TEST_F(HeadlessAudioTest, RestartingAnEmptySoundFromItsEndStillLetsTimeMoveOn) {
    audio->addSound(sound("empty", 0));
    EmptyLooper loop;
    loop.audio = audio.get();
    loop.start();
    // 1000 microseconds with playbacks of one microsecond give 1000 ends, the last of them at 1000
    // itself. With a length of 0 the restart would be due at once and time could not move on.
    runtime.advanceBy(1000);
    EXPECT_EQ(loop.ends, 1000);
    EXPECT_EQ(runtime.now(), 1000);
}

TEST_F(HeadlessAudioTest, AHandlerThatStopsAPlaybackEndingAtTheSameTimeSilencesIt) {
    auto first = audio->play("line");
    runtime.advanceTo(ms(700));
    auto second = audio->play("short"); // also ends at 1000 ms
    struct O : rt::Owner {} owner;
    int secondEnds = 0;
    // first was started earlier, so its end is delivered before second's. By then second is due at
    // the very same time, and stop still has to cancel it.
    first->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "1"), [&](rt::Event*) { second->stop(); });
    second->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "2"), [&](rt::Event*) { ++secondEnds; });
    runtime.advanceBy(ms(2000));
    EXPECT_EQ(secondEnds, 0);
    EXPECT_FALSE(second->playing());
}

TEST_F(HeadlessAudioTest, ADestroyedOwnerIsNeverCalled) {
    auto c = audio->play("line");
    auto dead = std::make_unique<Looper>();
    dead->audio = audio.get();
    // Registered before the live listener, so skipping the dead entry must not cut off the
    // delivery to the one after it.
    c->on(rt::ev::SOUND_COMPLETE, dead.get(), &Looper::onEndEvent);
    Ears live;
    live.listen(c);
    dead.reset();
    runtime.advanceBy(ms(1500));
    EXPECT_EQ(live.heard.size(), 1u); // the living listener still hears it
    EXPECT_EQ(audio->playingCount(), 0u); // and the dead one started nothing
}

TEST_F(HeadlessAudioTest, AnOwnerDestroyedByAnEarlierListenerOfTheSameEndIsSkipped) {
    auto c = audio->play("line");
    auto victim = std::make_unique<Ears>();
    struct Killer : rt::Owner {} killer;
    // Added before the victim's listener, so the victim is destroyed in the middle of the delivery
    // that would reach it next.
    c->addListener(rt::ev::SOUND_COMPLETE, &killer, rt::HandlerKey::tag(&killer, "k"), [&](rt::Event*) { victim.reset(); });
    victim->listen(c);
    runtime.advanceBy(ms(1500)); // would touch freed memory if the victim were called
    EXPECT_EQ(victim, nullptr);
}

TEST_F(HeadlessAudioTest, APlaybackPlaysOnWhenTheGameDropsItsChannel) {
    Ears ears;
    // The returned channel is a temporary that is gone after this statement; from here on the test
    // holds nothing that could keep the playback or its listener alive.
    ears.listen(audio->play("line"));
    EXPECT_EQ(audio->playingCount(), 1u);
    runtime.advanceBy(ms(1000));
    EXPECT_EQ(ears.heard.size(), 1u);
}

TEST_F(HeadlessAudioTest, AChannelKeptPastItsAudioAndRuntimeIsSafe) {
    rt::ChannelPtr kept;
    {
        rt::Runtime r;
        auto a = rt::HeadlessAudio::install(r);
        a->addSound(sound("line", 1000));
        kept = a->play("line");
        r.advanceBy(ms(250));
        EXPECT_DOUBLE_EQ(kept->position(), 250.0);
        // Drops the test's reference first, then the closing brace destroys the runtime, so kept
        // outlives both.
        a.reset();
    }
    EXPECT_LE(kept->position(), 250.0); // never reads the dead runtime's clock
    kept->setVolume(0.5);
    kept->stop();
    EXPECT_FALSE(kept->playing());
}

TEST_F(HeadlessAudioTest, AnEndHandlerMayReplaceTheAudio) {
    auto c = audio->play("line");
    struct O : rt::Owner {} owner;
    bool ran = false;
    c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "x"), [&](rt::Event*) {
        ran = true;
        // Gives up the fixture's reference, so that install below can release the old audio while
        // it is still delivering this end.
        audio.reset();
        rt::HeadlessAudio::install(runtime); // the old one is destroyed here
    });
    audio->play("line"); // a second end due at the same time, never reached by a dead audio
    runtime.advanceBy(ms(2000));
    EXPECT_TRUE(ran);
    EXPECT_NE(runtime.audio(), nullptr);
}

// The window opens its device once the first frame is on screen: the audio
// that takes over plays the sounds registered before, its log goes on from
// the earlier one's, and what the earlier one started still ends on time.
TEST_F(HeadlessAudioTest, ALaterAudioTakesOverTheSoundsTheLogAndTheMute) {
    Ears ears;
    ears.listen(audio->play("line"));
    runtime.advanceTo(ms(100));
    auto later = rt::HeadlessAudio::install(runtime);
    later->takeOver(*audio);
    EXPECT_EQ(runtime.audio(), later.get());
    EXPECT_EQ(later->sound("music"), audio->sound("music")); // shared, not copied
    ears.listen(later->play("click"));
    runtime.advanceTo(ms(2000));
    ASSERT_EQ(ears.heard.size(), 2u);
    EXPECT_EQ(ears.heard[0].name, "click");
    EXPECT_NEAR(double(ears.heard[0].at), double(ms(138)), 10); // 38 ms from its start at 100
    EXPECT_EQ(ears.heard[1].name, "line");
    EXPECT_NEAR(double(ears.heard[1].at), double(ms(1000)), 10);
    auto log = later->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "line");
    EXPECT_EQ(log[0].at, 0);
    EXPECT_EQ(log[1].name, "click");
    EXPECT_EQ(log[1].at, ms(100));

    later->setMuted(true);
    auto third = rt::HeadlessAudio::install(runtime);
    third->takeOver(*later);
    EXPECT_TRUE(third->muted());
    third->play("click");
    EXPECT_EQ(third->log().size(), 2u); // muted: nothing more is logged as started
}

TEST_F(HeadlessAudioTest, VolumeIsKeptPerPlayback) {
    auto a = audio->play("line", 0, 0.25);
    auto b = audio->play("line");
    EXPECT_DOUBLE_EQ(a->volume(), 0.25);
    EXPECT_DOUBLE_EQ(b->volume(), 1.0);
    // Values below 0 are clamped to 0 and not rejected.
    b->setVolume(-3);
    EXPECT_DOUBLE_EQ(b->volume(), 0.0);
}

TEST_F(HeadlessAudioTest, AnUnknownNameThrowsWithTheName) {
    try {
        audio->play("noSuchSound");
        FAIL() << "played";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"noSuchSound\""), std::string::npos) << e.what();
    }
    // A failed play leaves no log entry. Looking the sound up by name reports the same miss as
    // null, where play throws.
    EXPECT_TRUE(audio->log().empty());
    EXPECT_EQ(audio->sound("noSuchSound"), nullptr);
}

TEST_F(HeadlessAudioTest, SoundsAtAnotherRateAreResampledOnRegistration) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = "slow";
    s->rate = 22050;
    // 22050 samples at 22050 Hz last one second; after resampling, 44100 samples have to give the
    // same 1000 ms.
    s->samples.assign(22050, 0.2f);
    audio->addSound(s);
    EXPECT_EQ(audio->sound("slow")->rate, 44100);
    EXPECT_NEAR(audio->sound("slow")->durationMs(), 1000.0, 1e-9);
}

TEST_F(HeadlessAudioTest, TheLogListsEveryStartWithPositionAndTime) {
    audio->play("click");
    runtime.advanceTo(ms(250));
    audio->play("music", 12700);
    auto hook = rt::soundLogHook(audio);
    auto log = hook();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "click");
    EXPECT_EQ(log[0].fromMs, 0.0);
    EXPECT_EQ(log[0].at, 0);
    EXPECT_EQ(log[1].name, "music");
    EXPECT_EQ(log[1].fromMs, 12700.0);
    EXPECT_EQ(log[1].at, ms(250));
    // The hook can be made from a weak pointer, so it need not keep the audio alive; with the
    // audio gone it returns an empty log.
    std::weak_ptr<rt::Audio> gone;
    EXPECT_TRUE(rt::soundLogHook(gone)().empty());
}

TEST_F(HeadlessAudioTest, TheScriptRunnerSeesStartsThroughTheHook) {
    std::ostringstream out, err;
    rt::ScriptHooks hooks;
    hooks.soundLog = rt::soundLogHook(audio);
    rt::ScriptRunner script(runtime, hooks, out, err);
    audio->play("line");
    EXPECT_TRUE(script.runLine("expect-sound line")) << script.lastError();
    // The first call used up the one logged start of line, so this fails until a new start is
    // logged.
    EXPECT_FALSE(script.runLine("expect-sound line")); // seen already
    audio->play("click");
    EXPECT_TRUE(script.runLine("expect-sound click")) << script.lastError();
}

} // namespace

namespace {

// A clip's frame action that starts a named sound, each time the frame is
// entered, and plays it to its end with nobody holding the playback.
TEST_F(HeadlessAudioTest, AFrameActionStartsItsSoundEachTimeTheFrameIsEntered) {
    auto d = std::make_shared<rt::ClipDef>();
    d->name = "clicksound";
    d->totalFrames = 2;
    d->labels.assign(2, "");
    // Frames count from 1. The Stop here keeps the clip on frame 1 until the test sends it on.
    d->actions[1].push_back({rt::FrameAction::Kind::Stop, 0, ""});
    d->actions[2].push_back({rt::FrameAction::Kind::PlaySound, 0, "click"});
    d->actions[2].push_back({rt::FrameAction::Kind::Stop, 0, ""});
    runtime.library().addClip(d);
    auto mc = runtime.library().createAs<rt::MovieClip>("clicksound");
    runtime.stage().addChild(mc);
    EXPECT_TRUE(audio->log().empty());
    mc->gotoAndPlay(2);
    mc->gotoAndPlay(1);
    mc->gotoAndPlay(2);
    ASSERT_EQ(audio->log().size(), 2u);
    EXPECT_EQ(audio->log()[0].name, "click");
    // The clock has not moved since the first entry, so both clicks still play; the second did not
    // replace the first. The 100 ms below then exceed the 38 ms each lasts.
    EXPECT_EQ(audio->playingCount(), 2u);
    runtime.advanceBy(100'000);
    EXPECT_EQ(audio->playingCount(), 0u);
}

} // namespace
