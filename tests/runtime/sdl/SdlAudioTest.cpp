// The device backend on SDL's dummy driver, which consumes audio without a
// sound card: ends found in the callback thread arrive on the runtime's
// thread, between ticks; stops send nothing; with no device at all the app
// still runs, silent. Skipped when the dummy driver cannot be opened here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "runtime/ClockAudio.hpp"
#include "runtime/SoundStreamFakes.hpp"
#include "runtime/sdl/SdlAudio.hpp"

namespace {

using namespace std::chrono_literals;

rt::SoundDataPtr sound(const std::string& name, double durMs) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = name;
    s->samples.assign(size_t(std::llround(durMs * 44.1)), 0.05f);
    return s;
}

class SdlAudioTest : public ::testing::Test {
protected:
    rt::Runtime runtime;
    std::shared_ptr<rt::SdlAudio> audio;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1); // a stuck run must still stop on SIGTERM
        try {
            audio = std::make_shared<rt::SdlAudio>(runtime);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no dummy audio device: " << e.what();
        }
        runtime.setAudio(audio);
        runtime.addScheduler(audio.get());
        audio->addSound(sound("blip", 30));
        audio->addSound(sound("long", 60000));
    }

    // Lets the device play while the runtime's clock moves on, until done()
    // or a generous real-time limit (the dummy driver paces itself).
    template <class F>
    void pump(F done, std::chrono::milliseconds limit = 5000ms) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(2ms);
            runtime.advanceBy(2000);
        }
    }
};

struct O : rt::Owner {};

TEST_F(SdlAudioTest, AnEndFoundInTheCallbackArrivesOnTheRuntimesThread) {
    auto c = audio->play("blip");
    O owner;
    int ends = 0;
    bool onThisThread = false;
    const auto me = std::this_thread::get_id();
    c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "e"), [&](rt::Event*) {
        ++ends;
        onThisThread = std::this_thread::get_id() == me;
    });
    // Nothing is delivered without the runtime asking.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ends, 0);
    pump([&] { return ends > 0; });
    ASSERT_EQ(ends, 1);
    EXPECT_TRUE(onThisThread);
    EXPECT_FALSE(c->playing());
    EXPECT_DOUBLE_EQ(c->position(), sound("blip", 30)->durationMs());
    EXPECT_EQ(audio->playingCount(), 0u);
    pump([] { return false; }, 100ms);
    EXPECT_EQ(ends, 1);
}

TEST_F(SdlAudioTest, PositionComesFromFramesPlayedAndStopSendsNoEnd) {
    auto c = audio->play("long", 1000);
    EXPECT_DOUBLE_EQ(c->position(), 1000.0);
    pump([&] { return c->position() > 1050; });
    EXPECT_GT(c->position(), 1050.0);
    auto b = audio->play("blip");
    O owner;
    int ends = 0;
    b->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "e"), [&](rt::Event*) { ++ends; });
    b->stop();
    c->stop();
    double at = c->position();
    pump([] { return false; }, 300ms);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(c->position(), at);
    EXPECT_FALSE(audio->nextDue());
}

TEST_F(SdlAudioTest, TheEndHandlerCanStartTheNextPlayback) {
    struct Looper : rt::Owner {
        rt::Audio* audio;
        rt::ChannelPtr channel;
        int ends = 0;
        void start() {
            channel = audio->play("blip");
            channel->on(rt::ev::SOUND_COMPLETE, this, &Looper::onEndEvent);
        }
        void onEndEvent(rt::Event*) {
            ++ends;
            if (ends < 3) start();
        }
    } loop;
    loop.audio = audio.get();
    loop.start();
    pump([&] { return loop.ends >= 3; });
    EXPECT_EQ(loop.ends, 3);
    EXPECT_EQ(audio->log().size(), 3u);
}

TEST_F(SdlAudioTest, RestartingAnEmptySoundFromItsEndStillLetsTimeMoveOn) {
    auto empty = std::make_shared<rt::SoundData>();
    empty->name = "empty";
    audio->addSound(empty);
    struct Looper : rt::Owner {
        rt::Audio* audio;
        int ends = 0;
        void start() { audio->play("empty")->on(rt::ev::SOUND_COMPLETE, this, &Looper::onEndEvent); }
        void onEndEvent(rt::Event*) {
            ++ends;
            start();
        }
    } loop;
    loop.audio = audio.get();
    loop.start();
    runtime.advanceBy(1000); // returns: one delivery per microsecond at most
    EXPECT_GE(loop.ends, 1);
    EXPECT_LE(loop.ends, 1001);
}

// Compressed sounds through the device: each playback reads its own stream
// as it plays, a short line as music; each ends where its length says.
TEST_F(SdlAudioTest, CompressedSoundsPlayToTheirEnds) {
    auto [line, lineSrc] = fx::packed("line", 1323); // 30 ms
    auto [music, musicSrc] = fx::packed("music", 441000 + 4410, 2); // 10.1 s
    audio->addSound(line);
    audio->addSound(music);
    O owner;
    int ends = 0;
    auto count = [&](const rt::ChannelPtr& c) {
        c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "e"), [&](rt::Event*) { ++ends; });
    };
    count(audio->play("line"));
    pump([&] { return ends == 1; });
    count(audio->play("line"));
    pump([&] { return ends == 2; });
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(lineSrc->opened, 2);
    auto m = audio->play("music", 10000.0); // 100 ms before its end
    count(m);
    EXPECT_EQ(musicSrc->opened, 1);
    pump([&] { return ends == 3; });
    EXPECT_EQ(ends, 3);
    EXPECT_DOUBLE_EQ(m->position(), music->durationMs());
}

TEST(SdlAudioFallback, WithoutADeviceTheAppRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    rt::Runtime runtime;
    std::ostringstream err;
    auto a = rt::SdlAudio::install(runtime, err);
    ASSERT_NE(dynamic_cast<rt::ClockAudio*>(a.get()), nullptr);
    EXPECT_EQ(runtime.audio(), a.get());
    EXPECT_NE(err.str().find("playing silently"), std::string::npos) << err.str();
    // Still a working audio: ends follow the clock.
    a->addSound(sound("blip", 30));
    auto c = a->play("blip");
    O owner;
    int ends = 0;
    c->addListener(rt::ev::SOUND_COMPLETE, &owner, rt::HandlerKey::tag(&owner, "e"), [&](rt::Event*) { ++ends; });
    runtime.advanceBy(31000);
    EXPECT_EQ(ends, 1);
    std::ostringstream again;
    rt::SdlAudio::install(runtime, again);
    EXPECT_EQ(again.str(), "");
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
