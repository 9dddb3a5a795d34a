// The machinery every ball stage shares, on a plain stage screen.
#include "classes/ballGame/BallStage.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "BallStageFixture.hpp"

namespace {

using classes::ballGame::BallStage;
using ballfx::joined;

// Checks what the ball stages inherit from BallStage: the words for numbers, the list of looks,
// and the course of a question with its pauses, replay and next button. PlainStage supplies the
// smallest possible question, and the fixture puts it on a test screen with a Host that records
// its calls. The tests move the runtime on by ticks or milliseconds and then look at frames,
// counters and the sound log. Input opens only after the opening and the spoken question have
// ended, so tests that tap go through toQuestion first.
TEST(BallStageWords, EveryNumberIsOneWordAndAGroupSaysItsCount) {
    // Numerals 1-20, then group frames 21-40 that show 1-20.
    const std::map<int, std::string> cases = {
        {1, "1sound"},   {9, "9sound"},   {10, "10sound"}, {11, "11sound"}, {14, "14sound"}, {19, "19sound"},
        {20, "20sound"}, {21, "1sound"},  {31, "11sound"}, {37, "17sound"}, {40, "20sound"},
    };
    for (const auto& [v, words] : cases) EXPECT_EQ(joined(BallStage::spokenNumber(v)), words) << v;
}

TEST(BallStageWords, EverySpokenNumberIsACookedSound) {
    std::set<std::string> cooked;
    std::ifstream index(std::filesystem::path(NP_ASSET_DIR) / "sounds" / "index.tsv");
    ASSERT_TRUE(index) << "no cooked sound index; build the target np_sounds";
    // A sound's name is the text before the first tab; blank lines and lines that begin with #
    // name no sound.
    for (std::string line; std::getline(index, line);)
        if (!line.empty() && line[0] != '#') cooked.insert(line.substr(0, line.find('\t')));
    for (int v = 1; v <= 40; ++v) {
        const auto words = BallStage::spokenNumber(v);
        ASSERT_EQ(words.size(), 1u) << v << " is said in " << words.size() << " sounds";
        EXPECT_TRUE(cooked.count(words[0])) << v << " is said with " << words[0] << ", which is not cooked";
    }
}

TEST(BallStageLooks, TheListHoldsEveryShapeInEveryColour) {
    rt::Runtime rt;
    // A look is shape + colour - 1: shape 7 in colours 2 and 6 gives 8 and 12, shape 31 gives 32
    // and 36. The list is sorted first, so the order in which it is built does not matter.
    auto looks = BallStage::lookList({7, 31}, {2, 6});
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(looks, (std::vector<int>{8, 12, 32, 36}));
    EXPECT_TRUE(BallStage::lookList({}, {1, 2}).empty());
}

// A stage that does the least: its question sound after the opening, one
// answer control (mc1) that ends the question with the next button.
struct PlainStage : BallStage {
    using BallStage::BallStage;
    int answers = 0, steps = 0;
    // The steps hang on each other by callbacks: the opening's end starts the question sound, and
    // that sound's end turns input on. A pause must therefore hold whichever step is running, or
    // the chain would run on under it.
    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override {
        _gameMc = std::move(mc);
        onGetFrameArr();
        onOpening([this] { toSound.onMakeTipsSound("queSound2", [this] { onAddEvent(true); }); });
    }
    void onControls(bool attach) override {
        if (auto* m = item("mc1"))
            attach ? m->on(rt::ev::CLICK, this, &PlainStage::onAnswer) : m->off(rt::ev::CLICK, this, &PlainStage::onAnswer);
    }
    void onAnswer(rt::Event*) {
        ++answers;
        // Input goes off before anything else, so a second tap during the praise is not counted as
        // another answer.
        onAddEvent(false);
        onBoys("right");
        onPlayStar(clip("star_mc"));
        // The next button is offered from the callback of the spoken number, so a test has to wait
        // for quiet before it can find the button.
        speak(17, [this] { onOfferNext(); });
    }
    std::string questionSound() const override { return "queSound2"; }
    void onNextGame() override { ++steps; }
    using BallStage::onDrawLook;
    using BallStage::frameArr;
};

class BallStageMachinery : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the runtime and its screen are
    // there before the stage and outlive it.
    ballfx::World w{NP_TEST_DATA "/ballstage", "stageScreen"};
    ballfx::Host host;
    PlainStage stage{host};
    // Host reads gold and tries through this pointer; while it is null, onGetGold only counts its
    // calls.
    void SetUp() override { host.stage = &stage; }
    void start() { stage.onStartGame(w.screen); }
    void toQuestion() {
        start();
        // The opening takes five ticks, so six are enough. The quiet that follows waits out the
        // question, and the last call drops its sound from what the test will hear.
        w.ticks(6); // the opening
        w.quiet();
        ASSERT_TRUE(stage._keyBool);
        w.sounds();
    }
};

TEST_F(BallStageMachinery, TheQuestionBeginsOnlyWhenTheOpeningHasPlayedToItsLastFrame) {
    start();
    EXPECT_TRUE(w.sounds().empty());
    // The opening stands on frame 1, so four ticks bring it to frame 5. The fifth tick both
    // rewinds it and starts the question.
    w.ticks(4);
    EXPECT_EQ(w.clip("backwards_mc")->currentFrame(), 5);
    EXPECT_TRUE(w.sounds().empty());
    w.ticks(1);
    EXPECT_EQ(w.clip("backwards_mc")->currentFrame(), 1) << "the opening rests on frame 1 again";
    EXPECT_EQ(joined(w.sounds()), "queSound2");
    EXPECT_FALSE(stage._keyBool) << "input waits for the question";
    w.quiet();
    EXPECT_TRUE(stage._keyBool);
}

TEST_F(BallStageMachinery, APauseBeforeTheOpeningsFirstTickHoldsItUntilResume) {
    start();
    stage.onStopGame();
    // The second call must not overwrite what the first one noted as running, or the resume would
    // have nothing to start again.
    stage.onStopGame(); // twice in a row changes nothing more
    w.ms(3000);
    EXPECT_EQ(w.clip("backwards_mc")->currentFrame(), 1);
    EXPECT_TRUE(w.sounds().empty()) << "the question never starts under a dialog";
    stage.onPlayGame();
    stage.onPlayGame();
    w.ticks(5);
    EXPECT_EQ(joined(w.sounds()), "queSound2");
}

TEST_F(BallStageMachinery, PauseHoldsTheSpokenQuestionAndResumeGoesOnFromThere) {
    start();
    w.ticks(5);
    w.sounds();
    w.ms(1000);
    stage.onStopGame();
    EXPECT_EQ(w.audio->playingCount(), 0u);
    w.ms(10000);
    EXPECT_FALSE(stage._keyBool);
    stage.onPlayGame();
    stage.onPlayGame();
    const auto& log = w.audio->log();
    ASSERT_EQ(log.back().name, "queSound2");
    // The question had played 1000 ms, and the 10 s spent paused must not count. The 40 ms leave
    // room for the length of a tick.
    EXPECT_NEAR(log.back().fromMs, 1000, 40) << "resumed where it was paused";
    EXPECT_EQ(w.audio->playingCount(), 1u) << "a playing cue is not started twice";
    EXPECT_FALSE(stage._keyBool) << "input was off at the pause: it waits for the question's end";
    w.quiet();
    EXPECT_TRUE(stage._keyBool);
}

TEST_F(BallStageMachinery, InputOnAtThePauseComesBackOnResume) {
    toQuestion();
    stage.onStopGame();
    EXPECT_FALSE(stage._keyBool);
    w.tap("queMc/mc1");
    EXPECT_EQ(stage.answers, 0) << "no taps while paused";
    stage.onPlayGame();
    EXPECT_TRUE(stage._keyBool);
    w.tap("queMc/mc1");
    EXPECT_EQ(stage.answers, 1);
}

TEST_F(BallStageMachinery, ResumeRestartsOnlyWhatThePauseStopped) {
    toQuestion();
    w.tap("queMc/mc1"); // the characters cheer, the star bursts, 17 is spoken
    // Three ticks in, both clips are still moving, so the pause has something to stop.
    w.ticks(3);
    stage.onStopGame();
    auto* boy = w.clip("boy_mc1");
    auto* star = w.clip("star_mc");
    const int boyAt = boy->currentFrame(), starAt = star->currentFrame();
    w.ticks(10);
    EXPECT_EQ(boy->currentFrame(), boyAt);
    EXPECT_EQ(star->currentFrame(), starAt);
    stage.onPlayGame();
    w.ticks(20); // the cheer runs to its resting frame 15, the star back to 1
    EXPECT_EQ(boy->currentFrame(), 15);
    EXPECT_EQ(star->currentFrame(), 1);
    // This second pause finds the cheer already over, so the resume after it must leave the clip
    // alone.
    stage.onStopGame();
    stage.onPlayGame();
    w.ticks(5);
    EXPECT_EQ(boy->currentFrame(), 15) << "a reaction that has ended stays where it rests";
}

TEST_F(BallStageMachinery, TheNextButtonGoesOnOnceAndOnlyWhileOffered) {
    toQuestion();
    stage.onNextClickEvent(); // the remote's Enter before it is offered
    EXPECT_EQ(stage.steps, 0);
    w.tap("queMc/mc1");
    w.quiet();
    EXPECT_EQ(joined(w.sounds()), "17sound");
    EXPECT_EQ(host.nextBtns, 1);
    EXPECT_TRUE(w.at("next_btn")->visible);
    EXPECT_TRUE(w.clip("next_btn/star_mc")->isPlaying());
    stage.onStopGame();
    stage.onNextClickEvent(); // paused: the button is not listened to
    EXPECT_EQ(stage.steps, 0);
    stage.onPlayGame();
    w.tap("next_btn");
    EXPECT_EQ(stage.steps, 1);
    EXPECT_EQ(w.clip("next_btn/star_mc")->currentFrame(), 1);
    EXPECT_FALSE(w.clip("next_btn/star_mc")->isPlaying());
    // The offer is used up, so both the remote's call and a real tap must do nothing.
    stage.onNextClickEvent();
    w.tap("next_btn");
    EXPECT_EQ(stage.steps, 1) << "one step per offer";
}

TEST_F(BallStageMachinery, TheWordButtonReplaysTheQuestionWithInputOffMeanwhile) {
    toQuestion();
    w.tap("word_mc");
    EXPECT_EQ(joined(w.sounds()), "queSound2");
    EXPECT_FALSE(stage._keyBool);
    w.tap("queMc/mc1");
    EXPECT_EQ(stage.answers, 0);
    w.quiet();
    EXPECT_TRUE(stage._keyBool);
}

TEST_F(BallStageMachinery, LooksComeFromTheListAndAnEmptyListStillGivesALook) {
    host.kinds = {13};
    host.colours = {4};
    PlainStage one{host};
    // The lists in host are changed before this call, because the stage builds its looks from them
    // when it starts. Shape 13 in colour 4 gives 13 + 4 - 1 = 16.
    one.onStartGame(w.screen);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(one.onDrawLook(), 16) << "one shape, one colour: always that look";
    // With no looks to draw from, the draw falls back to frame 1.
    one.frameArr.clear();
    EXPECT_EQ(one.onDrawLook(), 1);
}

TEST_F(BallStageMachinery, GoldIsFourLessTheWrongTries) {
    // From 4 gold with no wrong try down to 1 after the third, which is the one that ends a
    // question.
    for (unsigned wrong : {0u, 1u, 2u, 3u}) {
        stage.wrongNum = wrong;
        EXPECT_EQ(stage.onGetGold(), 4 - wrong);
    }
}

} // namespace
