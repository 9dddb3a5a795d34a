// The driver with fixture stages: the tally, the gold pieces, the win
// screen's bonus and cap, leaving mid-run, pause and resume.
#include <algorithm>
#include <gtest/gtest.h>

#include "BallWorld.hpp"
#include "runtime/TextField.hpp"

using classes::ballGame::BallGameMain;
using classes::ballGame::BallStage;
using classes::ballGame::StageHost;
using world::BallWorld;

namespace {

// A stage that answers its questions as told: wrong[i] wrong tries for
// question i, then hands over.
struct FixtureStage : BallStage {
    // The driver builds and owns its stages, so tests reach them through this list, oldest first.
    // It can hold two for a moment, since a finished stage is destroyed only at the end of the
    // tick.
    static inline std::vector<FixtureStage*> live;
    // These counters are static and run on from test to test, so a test that reads them must set
    // them to zero first.
    static inline int stops = 0, plays = 0;
    int questions;
    std::vector<unsigned> wrong;
    std::vector<int> numbersSeen;
    FixtureStage(StageHost& h, int q, std::vector<unsigned> w) : BallStage(h), questions(q), wrong(std::move(w)) {
        live.push_back(this);
    }
    // Taking the stage off the list here keeps current() from returning a pointer to a destroyed
    // stage.
    ~FixtureStage() override { std::erase(live, this); }
    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override {
        _gameMc = std::move(mc);
        // The numbers are copied at the moment the stage starts, so a test can tell what the
        // driver offered then, even after an earlier save.
        numbersSeen = _main.stageNumbers();
    }
    void onStopGame() override { ++stops; }
    void onPlayGame() override { ++plays; }
    // Answers every question, then ends the stage from inside this call.
    void finish() {
        for (int q = 0; q < questions; ++q) {
            // The list is reused from its start when it is shorter than the questions, so {1}
            // means one wrong try for every question, and an empty list means none.
            wrongNum = wrong.empty() ? 0 : wrong[size_t(q) % wrong.size()];
            // wrongNum must be set before this call, which scores the question by it: no wrong
            // tries give 1 try and 4 gold.
            _main.onGetGold();
        }
        wrongNum = 0;
        // The driver starts the next stage inside this call, so the new stage is already the last
        // in live when it returns.
        _main.onAddClickBallGame();
        // The driver has moved on; this stage is still here until the tick ends.
        finishedAlive = true;
    }
    // Set by finish() after the driver has moved on, a write that needs the stage to be still
    // alive.
    bool finishedAlive = false;

protected:
    void onControls(bool) override {}
    std::string questionSound() const override { return "queSound2"; }
    void onNextGame() override {}
};

struct Run {
    std::vector<unsigned> wrong; // the same for every question of the run
};

// Replaces the five stage makers in this world's own table, so it must be called before a stage is
// built. Stages 1 to 4 ask three questions and stage 5 asks two, 14 in a full run, which the gold
// sums below rest on.
void useFixtures(BallWorld& w, std::vector<unsigned> wrong) {
    for (int k = 1; k <= 5; ++k)
        w.stages().rows[size_t(k - 1)].make = [k, wrong](BallGameMain& d) {
            // The maker runs long after useFixtures has returned, so it holds copies of k and
            // wrong.
            return std::make_unique<FixtureStage>(d, k == 5 ? 2 : 3, wrong);
        };
}

// Gives the newest stage. At least one must be alive: on the win screen the list is empty and this
// must not be called.
FixtureStage& current() { return *FixtureStage::live.back(); }

// A missing child and one that is not a text field both give "(none)", so a comparison fails with
// a readable value instead of following a null pointer.
std::string textOf(BallWorld& w, const std::string& name) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(w.driver().gameMc->childByName(name));
    return t ? t->text() : "(none)";
}

void playThrough(BallWorld& w, int stages = 5) {
    for (int k = 0; k < stages; ++k) {
        current().finish();
        // The tick lets the finished stage be destroyed before the next one is used. After all
        // five stages the driver stands at 6, the win screen.
        w.run("ticks 1");
    }
}

// With one wrong try per question, stages 1 to 4 each show 6 tries and 9 gold, and stage 5 shows 4
// and 6. That makes 42 gold for the run, and 142 with the first-time bonus.
TEST(BallDriver, TheTallyGivesTriesAndGoldByWrongTries) {
    // 0 to 3 wrong tries give 1 to 4 tries and 4 to 1 gold a question.
    for (unsigned wrong : {0u, 1u, 2u, 3u}) {
        BallWorld w;
        useFixtures(w, {wrong});
        w.startBall(11);
        const long long before = w.gold();
        playThrough(w);
        auto& d = w.driver();
        EXPECT_EQ(d.gameContent, 6);
        for (int k = 0; k < 5; ++k) {
            const unsigned q = k == 4 ? 2 : 3;
            EXPECT_EQ(d.wrongArr[size_t(k)], q * (wrong + 1)) << wrong;
            EXPECT_EQ(d.goldArr[size_t(k)], q * (4 - wrong)) << wrong;
            EXPECT_EQ(textOf(w, "times_txt" + std::to_string(k + 1)), std::to_string(q * (wrong + 1)));
            EXPECT_EQ(textOf(w, "gold_txt" + std::to_string(k + 1)), std::to_string(q * (4 - wrong)));
        }
        const long long s = 14 * (4 - wrong);
        EXPECT_EQ(textOf(w, "winGold_txt"), std::to_string(s));
        EXPECT_EQ(textOf(w, "getGold_txt"), "100");
        EXPECT_EQ(textOf(w, "allGold_txt"), std::to_string(s + 100));
        EXPECT_EQ(textOf(w, "times_txt"), "1");
        // The 5 is the single piece paid as each stage ends, apart from the tally. With one wrong
        // try the run adds 5 + 42 + 100 = 147.
        EXPECT_EQ(w.gold(), before + 5 + s + 100);
        EXPECT_EQ(w.stored()["goldNum"], before + 5 + s + 100);
        // A run starting at number 11 is counted in the third place. Starts at 1, 6 and 16 use the
        // first, second and fourth.
        EXPECT_EQ(w.stored()["ballGameTimes"], rt::Json::parse("[0,0,1,0]"));
        // The pop-up names the whole award.
        w.run("expect addNum/mc/num_txt text == + " + std::to_string(s + 100));
    }
}

// The first run of a range earns 100, the second 50 and later ones 10. The last row plays range 1
// again after the other ranges and gets 50, so their runs have not touched its count.
TEST(BallDriver, BonusByTimesPlayedEachRangeCountedApart) {
    BallWorld w;
    useFixtures(w, {0});
    for (auto [first, bonus, times] : std::vector<std::tuple<int, int, int>>{
             {11, 100, 1}, {11, 50, 2}, {11, 10, 3}, {11, 10, 4}, {1, 100, 1}, {16, 100, 1}, {6, 100, 1}, {1, 50, 2}}) {
        w.startBall(first);
        playThrough(w);
        EXPECT_EQ(textOf(w, "getGold_txt"), std::to_string(bonus)) << first << " run " << times;
        EXPECT_EQ(textOf(w, "times_txt"), std::to_string(times)) << first;
        // Each run goes back to the home menu, from which the next startBall begins.
        w.run("tap back_btn\nwait 100");
        ASSERT_TRUE(w.main->home());
    }
    EXPECT_EQ(w.stored()["ballGameTimes"], rt::Json::parse("[2,1,4,1]"));
}

TEST(BallDriver, DamagedCountsStartAgainAndTheRestOfTheListIsKept) {
    BallWorld w;
    useFixtures(w, {0});
    // 2.9 is read as 2, so the next run is the third, earns 10 and stores 3. The counts -4 and
    // 1e300 are taken as none, so those runs earn 100 and store 1. "x" belongs to a range not
    // played here and 7 lies past the four ranges, so both stay.
    w.main->record()["ballGameTimes"] = rt::Json::parse(R"([2.9, -4, 1e300, "x", 7])");
    for (auto [first, bonus] : std::vector<std::pair<int, int>>{{1, 10}, {6, 100}, {11, 100}}) {
        w.startBall(first);
        playThrough(w);
        EXPECT_EQ(textOf(w, "getGold_txt"), std::to_string(bonus)) << first;
        w.run("tap back_btn\nwait 100");
    }
    EXPECT_EQ(w.stored()["ballGameTimes"], rt::Json::parse(R"([3, 1, 1, "x", 7])"));

    // A value that is not a list at all is replaced by four zeros, after which the run from 16 is
    // counted in the last place.
    w.main->record()["ballGameTimes"] = "lots";
    w.startBall(16);
    playThrough(w);
    EXPECT_EQ(w.stored()["ballGameTimes"], rt::Json::parse("[0,0,0,1]"));
}

TEST(BallDriver, DamagedPicksKeepTheirWholeNumbersInRangeAndTheStagePlays) {
    BallWorld w;
    // Damaged between the home menu's write and the driver's read.
    classes::GameScreen g = *w.games->game("ballGame");
    // The wrapper holds a copy of the original maker, taken before the assignment replaces it. It
    // spoils the record first and then calls that copy, so the driver reads the damaged lists as
    // it is built.
    g.makeDriver = [make = g.makeDriver](classes::Shell& m, std::shared_ptr<rt::MovieClip> mc) {
        m.record()["ballNumArr"] = rt::Json::parse(R"([1e300, -3, 2.5, "x", 21, 4])");
        m.record()["ballColorArr"] = rt::Json::parse(R"([0, 7, 3.9, null, 6])");
        m.record()["ballShapeArr"] = rt::Json::parse(R"([1e20, 7, -1, 32, true])");
        return make(m, std::move(mc));
    };
    // The game is registered again under its own name, with the needs it already had, so that only
    // its driver maker differs.
    w.games->addGame("ballGame", std::move(g), w.games->needsOf("ballGame"));
    w.startBall(1);
    // Fractions are cut, so 2.5 gives 2, and 21 is dropped because the numbers end at 20. Without
    // the damage this run would have had 1 to 5.
    EXPECT_EQ(w.driver().numArr, (std::vector<int>{2, 4}));
    // 0 and 7 fall outside the colours and null is no number, while 3.9 is cut to 3 and 6 is kept.
    EXPECT_EQ(w.driver().colorArr, (std::vector<int>{3, 6}));
    // Only 7 is left: 1e20, -1 and 32 are out of range, and true does not count as 1.
    EXPECT_EQ(w.driver().kindArr, (std::vector<int>{7}));
    w.run("wait 6000\nexpect ballGame currentFrame == 1\ntap btn1\nwait 2000\ntap btn2\nwait 2000\ntap getBack_btn\nwait 100\n"
          "expect classes.LobbyMain exists == true");
}

TEST(BallDriver, GoldStopsAtTheCapAndThePopUpStillShowsTheWholeAward) {
    BallWorld w;
    useFixtures(w, {0});
    // The five single pieces bring 9990 to 9995. The award of 14 x 4 + 100 = 156 would then make
    // 10151, so the total is held at 9999 while the pop-up still says 156. The digit clips show 9
    // on frame 10.
    w.main->record()["goldNum"] = 9990;
    w.startBall(11);
    playThrough(w);
    EXPECT_EQ(w.gold(), 9999);
    EXPECT_EQ(w.stored()["goldNum"], 9999);
    w.run("expect addNum/mc/num_txt text == + 156\nexpect gold_mcK currentFrame == 10\nexpect gold_mcO currentFrame == 10");

    // A stage's single piece at 9999 stays 9999.
    w.run("tap back_btn\nwait 100");
    w.startBall(1);
    current().finish();
    EXPECT_EQ(w.gold(), 9999);
}

// The three finished stages have 9 gold each in the tally, but that is paid only on the win
// screen. Leaving in stage 4 keeps 3 single pieces, and the run is not counted as played.
TEST(BallDriver, LeavingMidRunKeepsTheSinglePiecesOnly) {
    BallWorld w;
    useFixtures(w, {1});
    w.startBall(6);
    const long long before = w.gold();
    playThrough(w, 3); // stages 1 to 3 done, stage 4 runs
    EXPECT_EQ(w.driver().gameContent, 4);
    w.run("tap getBack_btn\nwait 100\nexpect classes.LobbyMain exists == true");
    EXPECT_EQ(w.gold(), before + 3);
    EXPECT_EQ(w.stored()["goldNum"], before + 3);
    EXPECT_EQ(w.stored()["ballGameTimes"], rt::Json::parse("[0,0,0,0]"));
}

// Finishing a stage saves and replaces the shell's record, so a driver that read its lists from
// there again could lose them. The second stage starts after that save and must still see 16 to
// 20.
TEST(BallDriver, TheListsSurviveTheSavesThatReplaceTheRecord) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(16, {2, 5}, {7});
    current().finish(); // a save: the shell's record is read back from the store
    w.run("ticks 1");
    EXPECT_EQ(current().numbersSeen, (std::vector<int>{16, 17, 18, 19, 20}));
    EXPECT_EQ(w.driver().colorArr, (std::vector<int>{2, 5}));
    EXPECT_EQ(w.driver().kindArr, (std::vector<int>{7}));
}

TEST(BallDriver, AFinishedStageLivesToTheEndOfItsCall) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(1);
    // The pointer may be followed until the next tick and not after it, so finishedAlive is read
    // before the tick runs.
    FixtureStage* first = &current();
    first->finish();
    EXPECT_TRUE(first->finishedAlive);
    EXPECT_EQ(FixtureStage::live.size(), 2u); // the next stage and the finished one
    w.run("ticks 1");
    EXPECT_EQ(FixtureStage::live.size(), 1u);
    EXPECT_EQ(w.driver().gameContent, 2);
    w.run("expect ballGame currentFrame == 2");
}

TEST(BallDriver, PausedWhileAnyReasonRemains) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(1);
    // Cleared after the start, so the totals below count only what the steps themselves cause.
    FixtureStage::stops = FixtureStage::plays = 0;
    // Each step, and the stage's resumes so far.
    const std::vector<std::pair<std::string, int>> steps = {
        {"tap menu_btn\nwait 600", 0},                      // the overlay pauses
        {"background\nforeground", 0},                       // foreground under it resumes nothing
        {"key back\nwait 1500\ntap no_btn", 0},              // nor refusing the quit dialog over it
        {"tap minu/back_btn", 1},                            // closing it resumes
        {"key back\nwait 1500\nbackground\nforeground", 1}, // away and back under the dialog: nothing
        {"tap no_btn", 2},                                   // No resumes
    };
    // The steps build on one another, each starting from the overlay or dialog the last one left
    // open, so they cannot be reordered or run alone.
    for (const auto& [script, plays] : steps) {
        w.run(script);
        EXPECT_EQ(FixtureStage::plays, plays) << script;
    }
}

TEST(BallDriver, SoundButtonByTapAndByTheRemoteToggleTheSameWay) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(1);
    w.run("tap sound_mc\nexpect ballGame/sound_mc currentFrame == 2");
    EXPECT_FALSE(w.main->soundBool());
    // Calls the handler directly, as the remote would. It must turn back what the tap did: frame 2
    // is sound off and frame 1 is sound on.
    w.driver().onSoundClickEvent();
    w.run("expect ballGame/sound_mc currentFrame == 1");
    EXPECT_TRUE(w.main->soundBool());
    // A new run starts with the switch as the shell has it.
    w.run("tap sound_mc\ntap getBack_btn\nwait 100");
    // The switch was left off in the shell, so the new screen has to open on frame 2 and not on
    // the clip's first frame.
    w.startBall(1);
    w.run("expect ballGame/sound_mc currentFrame == 2");
}

TEST(BallDriver, AFrameWithoutItsStageShowsTheSharedControlsAndLeavesCleanly) {
    BallWorld w;
    useFixtures(w, {0});
    // Row 1 is stage 2. With no maker the driver still goes to frame 2 but has no running stage,
    // so pausing, resuming and leaving must all cope with a null stage.
    w.stages().rows[1].make = nullptr;
    w.startBall(1);
    current().finish();
    w.run("ticks 2\nexpect ballGame currentFrame == 2\nexpect ballGame/getBack_btn exists == true");
    EXPECT_EQ(w.driver().runningStage(), nullptr);
    w.run("background\nforeground\ntap getBack_btn\nwait 100\nexpect classes.LobbyMain exists == true");
}

} // namespace

namespace {

TEST(BallDriver, StandInStagesStayInTheirOwnWorld) {
    {
        BallWorld a;
        useFixtures(a, {0});
        a.stages().rows[1].make = nullptr;
    }
    BallWorld b;
    b.startBall(1);
    EXPECT_NE(dynamic_cast<classes::ballGame::Game*>(b.driver().stage(1)), nullptr);
    ASSERT_EQ(b.stages().rows.size(), 5u);
    ASSERT_TRUE(b.stages().rows[1].make);
}

// The win screen cheers as it appears; the cheer pauses with the game and
// stops when the child leaves.
TEST(BallDriver, TheWinScreenCheersPausesWithTheGameAndStopsOnLeaving) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(1);
    auto cues = [&] { // what started since the last look, the music left out
        auto v = w.newSounds();
        std::erase_if(v, [](const std::string& n) { return n.rfind("BgSound", 0) == 0; });
        return v;
    };
    // Throws away the sounds of the start, so that the next look begins with what the run itself
    // sets off.
    cues();
    playThrough(w);
    EXPECT_EQ(cues(), std::vector<std::string>{"winSound"});
    EXPECT_TRUE(w.driver().speaking()) << "the remote's focus stays quiet over it";
    // The cheer is cut off after 500 ms, and ten seconds away bring nothing new, so the praise
    // that follows it waits as well.
    w.run("wait 500\nbackground\nwait 10000");
    EXPECT_EQ(cues(), std::vector<std::string>{}) << "paused in the background";
    w.run("foreground\nwait 2000");
    // The cheer is listed a second time because resuming starts it anew from where it stopped.
    EXPECT_EQ(cues(), (std::vector<std::string>{"winSound", "ballWinSound"})) << "resumed, then the praise";
    w.run("tap ballGame/back_btn\nwait 200");
    w.run("expect classes.LobbyMain exists == true");
    EXPECT_EQ(w.audio->playingCount(), 1u) << "only the home menu's music: the praise stopped with the screen";
}

TEST(BallDriver, TheWinScreensBackButtonByTheRemote) {
    BallWorld w;
    useFixtures(w, {0});
    w.startBall(1);
    playThrough(w);
    // Nothing may hold the focus, so the name is read only after a check for null.
    auto f = [&] { auto o = w.main->focus(); return o ? o->name : "(none)"; };
    EXPECT_EQ(f(), "back_btn"); // "getNextGame" on the win screen
    w.run("key up");
    EXPECT_EQ(f(), "getBack_btn");
    w.run("key down");
    EXPECT_EQ(f(), "back_btn");
    w.run("key enter\nwait 100\nexpect classes.LobbyMain exists == true");
    EXPECT_EQ(f(), "start_btn1");
}

} // namespace

namespace {

TEST(BallDriver, ASecondRequestForTheGameWhileItIsBuiltOrShownIsIgnored) {
    // Two overlapping clicks of the home menu each end with "ballGame".
    BallWorld w;
    useFixtures(w, {0});
    auto lobby = w.main->home();
    // The picks are filled in by hand because the dispatch below goes straight to the game, past
    // the pickers that would have set them.
    lobby->ballNumArr = {1, 2, 3, 4, 5};
    lobby->ballColorArr = {1};
    lobby->ballShapeArr = {1};
    lobby->dispatch("ballGame");
    // The driver's address and its clip are kept to show that the second request neither replaces
    // nor rebuilds the game.
    auto* first = &w.driver();
    auto screen = w.driver().gameMc;
    lobby->dispatch("ballGame");
    w.run("ticks 2");
    EXPECT_EQ(&w.driver(), first);
    EXPECT_EQ(w.driver().gameMc, screen);
    int screens = 0;
    for (auto& c : w.main->children()) screens += c->assetName == "ballGame";
    EXPECT_EQ(screens, 1);
    // One live stage also shows that no second driver was built and started out of sight.
    EXPECT_EQ(FixtureStage::live.size(), 1u);
}

} // namespace

namespace {

// With the remote everywhere the top row goes on past the sound switch to
// the replay button and the menu; off, Right on the switch stays there.
TEST(BallDriver, TheTopRowReachesReplayAndTheMenuOnlyWithTheRemoteEverywhere) {
    for (bool everywhere : {false, true}) {
        SCOPED_TRACE(everywhere ? "everywhere" : "off");
        BallWorld w;
        // Set before the game starts, so the whole run has the setting.
        w.main->deploySettings().remoteEverywhere = everywhere;
        w.startBall(1);
        auto f = [&] { auto o = w.main->focus(); return o ? o->name : "(none)"; };
        w.main->setFocus(w.main->gameScreen()->childByName("getBack_btn").get());
        w.run("key right\nkey right");
        EXPECT_EQ(f(), everywhere ? "word_mc" : "sound_mc");
        // With the setting on, Right moves from the replay button to the menu and Enter opens the
        // overlay. With it off the focus is still on the sound switch, so Enter works that and no
        // overlay appears.
        w.run("key right\nkey enter\nwait 1000");
        EXPECT_EQ(bool(w.main->overlay()), everywhere);
        if (!everywhere) continue;
        EXPECT_EQ(f(), "back_btn");
        // Enter on the overlay's back button closes it, and the focus must return to the button
        // that opened it.
        w.run("key enter");
        EXPECT_FALSE(w.main->overlay());
        EXPECT_EQ(f(), "menu_btn");
        // The way back passes the same buttons: one Left reaches the replay button, the next the
        // sound switch.
        w.run("key left\nkey left");
        EXPECT_EQ(f(), "sound_mc");
    }
}

} // namespace
