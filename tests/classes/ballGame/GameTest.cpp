// Stage 1, counting, on the shipped assets: the layouts of both kinds of
// range, the spoken numbers, right and wrong taps, the third wrong try, the
// replay, the three questions, pause and resume.
#include <gtest/gtest.h>

#include "BallWorld.hpp"

using world::BallWorld;

namespace {

// Past the opening and the first question's instruction.
void toFirstQuestion(BallWorld& w, int first, std::vector<int> colours = {1}, std::vector<int> shapes = {1}) {
    w.startBall(first, std::move(colours), std::move(shapes));
    // Empties the sound list before the opening runs, so the instruction is still in the next
    // newSounds(). A test that wants only its own sounds calls newSounds() once more first.
    w.newSounds();
    w.run("wait 12000");
    // A failure here ends this helper but not the calling test, whose later checks then run as
    // well.
    ASSERT_TRUE(w.game()._keyBool) << "input is on once the instruction has been heard";
}

// The button showing n, and one that does not.
std::string buttonFor(BallWorld& w, int n) {
    // A button's frame is the number it shows, so the search needs no knowledge of the layout.
    for (int p = 1; p <= 5; ++p) {
        auto b = w.driver().gameMc->childAs<rt::MovieClip>("btn" + std::to_string(p));
        if (b->currentFrame() == n) return "btn" + std::to_string(p);
    }
    return "none";
}
// Returns the first button that shows neither the answer nor avoid. The default 0 is on no button,
// so it rules nothing out.
std::string wrongButton(BallWorld& w, int avoid = 0) {
    for (int p = 1; p <= 5; ++p) {
        auto b = w.driver().gameMc->childAs<rt::MovieClip>("btn" + std::to_string(p));
        if (b->currentFrame() != w.game().ansNum && b->currentFrame() != avoid) return "btn" + std::to_string(p);
    }
    return "none";
}
int frameOf(BallWorld& w, const std::string& b) { return w.driver().gameMc->childAs<rt::MovieClip>(b)->currentFrame(); }

std::vector<std::string> spoken(int v) { return classes::ballGame::BallStage::spokenNumber(v); }

TEST(BallStage1, OpeningThenTheInstructionThenInput) {
    BallWorld w;
    w.startBall(1);
    auto& g = w.game();
    w.run("expect ballGame/title_mc currentFrame == 1\nexpect ballGame/queMc currentFrame == 1\nticks 3");
    // The opening clip has left frame 1 after three ticks, so it is running. The next run finds it
    // back on frame 1, with the instruction started.
    EXPECT_GT(w.driver().gameMc->childAs<rt::MovieClip>("backwards_mc")->currentFrame(), 1);
    EXPECT_FALSE(g._keyBool);
    w.run("wait 1500\nexpect ballGame/backwards_mc currentFrame == 1\nexpect-sound queSound1-1");
    EXPECT_FALSE(g._keyBool); // still speaking
    w.run("wait 8000");
    EXPECT_TRUE(g._keyBool);
    EXPECT_TRUE(g.clickBool);
    w.run("expect ballGame/queNum_mc currentFrame == 1\nexpect ballGame/next_btn visible == false");
}

TEST(BallStage1, SpreadBallsForTheSmallRangesAndOneGroupForTheBigOnes) {
    // Ranges that start at 1 and 6 use single balls, as many visible as the answer. With one
    // colour and one shape to draw from, every ball has to be on the same frame.
    for (int first : {1, 6}) {
        BallWorld w;
        toFirstQuestion(w, first, {2}, {13}); // one shape, one colour: every ball the same look
        auto& g = w.game();
        auto que = w.driver().gameMc->childAs<rt::MovieClip>("queMc");
        EXPECT_EQ(que->currentFrame(), 1);
        int shown = 0;
        for (int i = 1; i <= 10; ++i) {
            auto ball = que->childAs<rt::MovieClip>("mc" + std::to_string(i));
            shown += ball->visible;
            EXPECT_EQ(ball->currentFrame(), 14);
            EXPECT_FALSE(ball->childByName("num_mc")->visible);
        }
        EXPECT_EQ(shown, g.ansNum);
        for (int p = 1; p <= 5; ++p) EXPECT_EQ(frameOf(w, "btn" + std::to_string(p)), first + p - 1);
        // Ten of ten when the number is ten.
        if (first == 6) {
            // The question drawn need not be ten, so the number is set by hand and the screen laid
            // out again, to cover the case where all ten balls are needed.
            g.ansNum = 10;
            g.onGameInti();
            int all = 0;
            for (int i = 1; i <= 10; ++i) all += que->childAs<rt::MovieClip>("mc" + std::to_string(i))->visible;
            EXPECT_EQ(all, 10);
        }
    }
    // For 11 and above one group clip stands in for single balls. Its num_mc frame is the number
    // plus 20: 17 balls are on frame 37.
    for (int first : {11, 16}) {
        BallWorld w;
        toFirstQuestion(w, first, {3, 4}, {1, 25});
        auto& g = w.game();
        w.run("expect ballGame/queMc currentFrame == 2\nexpect ballGame/title_mc currentFrame == 2");
        auto mc = w.driver().gameMc->childAs<rt::MovieClip>("queMc")->childAs<rt::MovieClip>("mc");
        EXPECT_EQ(mc->childAs<rt::MovieClip>("num_mc")->currentFrame(), g.ansNum + 20);
        EXPECT_EQ(mc->currentFrame(), g.frameArr.front());
    }
    // A fresh world, stopped during the opening stretch, to hear which instruction the big ranges
    // get.
    BallWorld w;
    w.startBall(11);
    w.run("wait 2000\nexpect-sound queSound1-2");
}

// Values up to 20 are spoken as they are; those above are group frames and lose 20 first, so 27
// gives "7sound" and 40 gives "20sound". 20 itself is still a plain number.
TEST(BallStage1, SpokenNumbersForNumeralsAndGroups) {
    EXPECT_EQ(spoken(7), (std::vector<std::string>{"7sound"}));
    EXPECT_EQ(spoken(10), (std::vector<std::string>{"10sound"}));
    EXPECT_EQ(spoken(17), (std::vector<std::string>{"17sound"}));
    EXPECT_EQ(spoken(20), (std::vector<std::string>{"20sound"}));
    EXPECT_EQ(spoken(27), (std::vector<std::string>{"7sound"}));
    EXPECT_EQ(spoken(33), (std::vector<std::string>{"13sound"}));
    EXPECT_EQ(spoken(40), (std::vector<std::string>{"20sound"}));
}

TEST(BallStage1, ARightTapSpeaksTheNumberThenPraisesThenTheNextQuestion) {
    BallWorld w;
    toFirstQuestion(w, 16);
    auto& g = w.game();
    const int ans = g.ansNum;
    w.newSounds();
    w.run("tap " + buttonFor(w, ans));
    EXPECT_FALSE(g._keyBool);
    w.run("expect ballGame/boy_mc1 currentLabel == right\nexpect ballGame/boy_mc2 currentLabel == right");
    w.run("expect " + buttonFor(w, ans) + "/back_mc filters == glow 0xFF0000 1 10 12 12 1");
    w.run("wait 6000");
    // The number (17: "ten", "seven"), the praise; then the next question
    // at once: no instruction, input on, the counter moved.
    auto heard = w.newSounds();
    std::vector<std::string> want = spoken(ans);
    // Must be an ASSERT: the range below ends one before the last entry, which an empty list does
    // not have.
    ASSERT_EQ(heard.size(), want.size() + 1);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.end() - 1), want);
    // Only the start of the name is compared, which is enough to tell the praise from a number.
    EXPECT_EQ(heard.back().substr(0, 5), "right");
    EXPECT_TRUE(g._keyBool);
    EXPECT_NE(g.ansNum, ans);
    w.run("expect ballGame/queNum_mc currentFrame == 2\nexpect ballGame/boy_mc1 currentFrame == 1");
    w.run("expect " + buttonFor(w, ans) + "/back_mc filters == none");
    // The tally counts tries, not mistakes, so a question answered at once gives 1, with the full
    // 4 gold.
    EXPECT_EQ(w.driver().wrongArr[0], 1u);
    EXPECT_EQ(w.driver().goldArr[0], 4u);
}

TEST(BallStage1, AWrongTapSpeaksItsNumberAndTheTryAgainPromptThenInputReturns) {
    BallWorld w;
    toFirstQuestion(w, 1);
    auto& g = w.game();
    const std::string b = wrongButton(w);
    // Read before the tap, so the expected sound is built from the number on that button.
    const int said = frameOf(w, b);
    w.newSounds();
    w.run("tap " + b + "\nexpect ballGame/boy_mc1 currentLabel == wrong\nexpect " + b +
          "/back_mc filters == glow 0xFF0000 1 10 12 12 1");
    EXPECT_EQ(g.wrongNum, 1u);
    EXPECT_FALSE(g._keyBool);
    // The glow lasts while the sounds play: still there after 1000, gone once the list has ended
    // and input is back.
    w.run("wait 1000\nexpect " + b + "/back_mc filters == glow 0xFF0000 1 10 12 12 1\nwait 5000");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{std::to_string(said) + "sound", "wrongSound1"}));
    EXPECT_TRUE(g._keyBool);
    w.run("expect " + b + "/back_mc filters == none\nexpect ballGame/next_btn visible == false");
}

TEST(BallStage1, TheThirdWrongTrySpeaksTheAnswerAndOffersTheNextButton) {
    BallWorld w;
    toFirstQuestion(w, 6);
    auto& g = w.game();
    const int ans = g.ansNum;
    // Each wait lets the list finish, because input is off until then and the next tap would not
    // count.
    for (int t = 0; t < 3; ++t) w.run("tap " + wrongButton(w) + "\nwait 7000");
    auto heard = w.newSounds();
    ASSERT_GE(heard.size(), 3u);
    // Counted from the end, because the list also holds the instruction and the first two wrong
    // tries. The size check above keeps the index in range.
    EXPECT_EQ(heard[heard.size() - 2], "doSound3-1");
    EXPECT_EQ(heard.back(), std::to_string(ans) + "sound");
    w.run("expect ballGame/next_btn visible == true\nexpect ballGame/next_btn/star_mc playing == true");
    w.run("expect ballGame/next_btn filters == glow 0x00FF00 1 16 16 8 8"); // "getNextBtn" put the focus there
    // Input stays off while the next button waits, so that the number buttons cannot be answered
    // again.
    EXPECT_FALSE(g._keyBool);
    for (int p = 1; p <= 5; ++p) w.run("expect btn" + std::to_string(p) + "/back_mc filters == none");
    // The next button: the question is tallied at 4 tries and 1 gold.
    w.run("tap next_btn");
    EXPECT_EQ(w.driver().wrongArr[0], 4u);
    EXPECT_EQ(w.driver().goldArr[0], 1u);
    w.run("expect ballGame/next_btn visible == false\nexpect ballGame/next_btn/star_mc currentFrame == 1\nexpect ballGame/queNum_mc currentFrame == 2");
    EXPECT_TRUE(g._keyBool);
    EXPECT_EQ(g.wrongNum, 0u);
    w.run("expect btn1 filters == glow 0x00FF00 1 16 16 8 8"); // "getNextGame"
}

TEST(BallStage1, TheWordButtonReplaysTheInstructionAtAnyQuestion) {
    BallWorld w;
    toFirstQuestion(w, 11);
    auto& g = w.game();
    // Moves on to the second question, which starts without an instruction, to show that the word
    // button can still replay it there.
    w.run("tap " + buttonFor(w, g.ansNum) + "\nwait 6000");
    w.newSounds();
    w.run("tap word_mc");
    EXPECT_FALSE(g._keyBool);
    w.run("wait 6000");
    EXPECT_EQ(w.newSounds(), (std::vector<std::string>{"queSound1-2"}));
    EXPECT_TRUE(g._keyBool);
}

TEST(BallStage1, ThreeQuestionsOnThreeNumbersThenStageTwoWithItsPiece) {
    BallWorld w;
    toFirstQuestion(w, 1, {1, 2, 3}, {1, 7});
    // Gold is compared with the total before the stage instead of a fixed number, so the starting
    // amount does not matter.
    const long long before = w.gold();
    std::vector<int> asked;
    for (int q = 0; q < 3; ++q) {
        // Noted before the tap, since the wait that follows runs on into the next question.
        asked.push_back(w.game().ansNum);
        w.run("expect ballGame/queNum_mc currentFrame == " + std::to_string(q + 1));
        w.run("tap " + buttonFor(w, w.game().ansNum) + "\nwait 6000");
    }
    // std::unique removes only neighbours that are equal, hence the sort. It returns the end when
    // there was nothing to remove.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end()) << "three different numbers";
    EXPECT_EQ(w.driver().gameContent, 2);
    // Three questions at one try make 3 tries, and 3 times 4 makes 12 gold for the stage, but the
    // player's own total rises by a single piece.
    EXPECT_EQ(w.driver().wrongArr[0], 3u);
    EXPECT_EQ(w.driver().goldArr[0], 12u);
    EXPECT_EQ(w.gold(), before + 1);
    EXPECT_EQ(w.stored()["goldNum"], before + 1);
    // The clip shows the last digit of the total, with 0 on frame 1: a total of 7 is on frame 8
    // and a total of 10 is on frame 1 again.
    w.run("expect ballGame currentFrame == 2\nexpect gold_mcO currentFrame == " + std::to_string((before + 1) % 10 + 1));
}

TEST(BallStage1, PauseInTheOpeningFreezesItAndTheInstructionWaits) {
    BallWorld w;
    w.startBall(1);
    w.newSounds();
    // Back at once, before a tick: the dialog opens over the opening.
    w.run("key back\nwait 3000");
    // The frame is noted under the dialog and compared after a further wait. The same number means
    // that the clip really stands still.
    auto back = w.driver().gameMc->childAs<rt::MovieClip>("backwards_mc");
    const int frozen = back->currentFrame();
    w.run("wait 3000");
    EXPECT_EQ(back->currentFrame(), frozen);
    for (auto& s : w.newSounds()) EXPECT_NE(s, "queSound1-1");
    // The app away and back under the dialog: still frozen.
    w.run("background\nforeground\nwait 2000");
    EXPECT_EQ(back->currentFrame(), frozen);
    // Closing the dialog lets the opening play to its end, and the instruction held back until now
    // is heard.
    w.run("tap no_btn\nwait 2500");
    EXPECT_EQ(back->currentFrame(), 1);
    auto heard = w.newSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "queSound1-1"), heard.end());
}

TEST(BallStage1, PauseMidListResumesWhereItStoppedAndOnlyWhatWasOn) {
    BallWorld w;
    toFirstQuestion(w, 1);
    auto& g = w.game();
    // 300 is short enough to stop inside the wrong try's list, with its prompt still to come.
    w.run("tap " + wrongButton(w) + "\nwait 300");
    EXPECT_FALSE(g._keyBool);
    w.newSounds();
    // Twice over: the overlay, then the app away.
    w.run("tap menu_btn\nwait 500\nbackground\nwait 8000\nforeground\nwait 500");
    EXPECT_FALSE(g._keyBool);
    w.run("expect ballGame/boy_mc1 playing == false");
    w.run("tap minu/back_btn");
    EXPECT_FALSE(g._keyBool) << "input was off when paused: the list turns it on when it ends";
    w.run("wait 6000");
    EXPECT_TRUE(g._keyBool);
    auto heard = w.newSounds();
    ASSERT_FALSE(heard.empty());
    // The list goes on after the overlay closes and ends with its prompt, so the pause neither
    // dropped nor cut it.
    EXPECT_EQ(heard.back(), "wrongSound1");
    // Paused with input on: it comes back on; characters at rest stay at rest.
    w.run("tap menu_btn\nwait 500");
    EXPECT_FALSE(g._keyBool);
    w.run("tap minu/back_btn\nexpect ballGame/boy_mc1 currentFrame == 1\nexpect ballGame/boy_mc1 playing == false");
    EXPECT_TRUE(g._keyBool);
}

} // namespace

namespace {

std::string focused(BallWorld& w) {
    auto f = w.main->focus();
    return f ? f->name : "(none)";
}

// Presses until the focus is on the button showing n.
void focusButtonFor(BallWorld& w, int n) {
    const std::string want = buttonFor(w, n);
    // Goes left to btn1 first, so the search right starts from a known place. Five presses are
    // enough for five buttons, and the limit keeps a stuck focus from looping forever. The stage
    // must be listening, since it ignores arrows otherwise.
    for (int i = 0; i < 5 && focused(w) != "btn1"; ++i) w.run("key left");
    for (int i = 0; i < 5 && focused(w) != want; ++i) w.run("key right");
    ASSERT_EQ(focused(w), want);
}

TEST(BallStage1Keys, ArrowsMoveAlongTheButtonsAndToTheTopRowOnlyWhileTheStageListens) {
    BallWorld w;
    // Starts without toFirstQuestion(), because the first key has to arrive while the instruction
    // is still playing.
    w.startBall(6);
    EXPECT_EQ(focused(w), "btn1");
    w.run("wait 2000\nkey right");
    EXPECT_EQ(focused(w), "btn1") << "the instruction is still playing";
    w.run("expect btn1 filters == glow 0x00FF00 1 16 16 8 8\nwait 9000");
    ASSERT_TRUE(w.game()._keyBool);
    // Each press, and where the focus is after it.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"key left", "btn1"},
        {"key right\nkey right\nkey right\nkey right\nkey right", "btn5"},
        {"key down", "btn5"},
        {"key up", "getBack_btn"},
        {"key right", "sound_mc"},
        {"key right\nkey up", "sound_mc"},
        {"key down", "btn1"},
        {"key up\nkey down", "btn1"},
    };
    // Each step starts from where the previous one left the focus, so their order matters. Surplus
    // presses check the ends: five to the right from btn1 stop at btn5.
    for (const auto& [keys, want] : steps) {
        w.run(keys);
        EXPECT_EQ(focused(w), want) << keys;
    }
    w.run("expect btn1 filters == glow 0x00FF00 1 16 16 8 8\nexpect getBack_btn filters == none");
    // Enter on the sound switch acts as a tap.
    w.run("key up\nkey right\nkey enter\nexpect ballGame/sound_mc currentFrame == 2");
    EXPECT_FALSE(w.main->soundBool());
    EXPECT_EQ(focused(w), "sound_mc");
}

TEST(BallStage1Keys, EnterOnAButtonIsATapOnIt) {
    BallWorld w;
    toFirstQuestion(w, 11);
    auto& g = w.game();
    const int ans = g.ansNum;
    focusButtonFor(w, ans);
    w.newSounds();
    // Enter must lead to everything a tap does: the cheering figure, the number, the praise and
    // the full gold.
    w.run("key enter\nexpect ballGame/boy_mc1 currentLabel == right\nwait 6000");
    auto heard = w.newSounds();
    auto want = spoken(ans);
    ASSERT_EQ(heard.size(), want.size() + 1);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.end() - 1), want);
    EXPECT_EQ(w.driver().goldArr[0], 4u);
    EXPECT_EQ(focused(w), "btn1") << "the next question puts the focus on its first control";
}

TEST(BallStage1Keys, TheNextButtonTakesEnterOnlyWhileItsStageListens) {
    BallWorld w;
    toFirstQuestion(w, 1);
    for (int t = 0; t < 3; ++t) {
        // The focus is placed again in every round, through the number that a wrong button shows.
        focusButtonFor(w, frameOf(w, wrongButton(w)));
        w.run("key enter\nwait 7000");
    }
    w.run("expect ballGame/next_btn visible == true");
    EXPECT_EQ(focused(w), "next_btn");
    w.run("key left\nkey up");
    EXPECT_EQ(focused(w), "next_btn") << "the next button takes no arrows";
    // Under the overlay Enter does nothing, and the marker stays.
    w.run("tap menu_btn\nwait 500\nkey enter\nexpect ballGame/next_btn visible == true");
    w.run("expect ballGame/next_btn filters == glow 0x00FF00 1 16 16 8 8");
    // Nothing is tallied until the next button is used, so a gold count of 0 shows that Enter did
    // not get through the overlay.
    EXPECT_EQ(w.driver().goldArr[0], 0u);
    // Once the overlay is gone, the same key on the same button moves on and tallies the 1 gold
    // left after three wrong tries.
    w.run("tap minu/back_btn\nkey enter\nexpect ballGame/next_btn visible == false");
    EXPECT_EQ(w.driver().goldArr[0], 1u);
    EXPECT_EQ(focused(w), "btn1");
    w.run("expect btn1 filters == glow 0x00FF00 1 16 16 8 8");
}

// The stage takes no input while its next button waits, so its buttons
// answer no key: a refused quit dialog must give the focus back to the
// next button, or only Back would do anything.
TEST(BallStage1Keys, TheQuitDialogRefusedByEnterWhileTheNextButtonWaitsLeavesTheWayOn) {
    BallWorld w;
    toFirstQuestion(w, 1);
    for (int t = 0; t < 3; ++t) {
        focusButtonFor(w, frameOf(w, wrongButton(w)));
        w.run("key enter\nwait 7000");
    }
    w.run("expect ballGame/next_btn visible == true");
    // Back opens the dialog, right moves to the refusal and Enter takes it.
    w.run("key back\nticks 1\nkey right\nkey enter\nticks 1\nexpect getOutMc exists == false");
    EXPECT_EQ(focused(w), "next_btn");
    w.run("expect ballGame/next_btn filters == glow 0x00FF00 1 16 16 8 8\nexpect btn1 filters == none");
    // Shows that the restored focus works: Enter moves on to question 2 and the focus returns to
    // the first number button.
    w.run("key enter\nexpect ballGame/next_btn visible == false\nexpect ballGame/queNum_mc currentFrame == 2");
    EXPECT_EQ(w.driver().goldArr[0], 1u);
    EXPECT_EQ(focused(w), "btn1");
}

TEST(BallStage1Keys, BackByEnterFromUnderTheOverlayLeavesWithTheOverlay) {
    BallWorld w;
    toFirstQuestion(w, 16);
    // Up puts the focus on getBack_btn before the overlay opens, so Enter acts on that button
    // underneath. Both the overlay and the game must be gone afterwards, with the lobby in their
    // place.
    w.run("key up\ntap menu_btn\nwait 500\nexpect minu exists == true\nkey enter\nwait 100");
    w.run("expect classes.LobbyMain exists == true\nexpect minu exists == false\nexpect ballGame exists == false");
    EXPECT_EQ(focused(w), "start_btn1");
}

TEST(BallStage1, EachTapOnANumberClicksOnceThroughTheButtonsOwnClip) {
    BallWorld w;
    toFirstQuestion(w, 1);
    // Remembers the log's length so that only clicks made by this tap are counted, not earlier
    // ones.
    const size_t before = w.audio->log().size();
    w.run("tap " + wrongButton(w) + "\nticks 2");
    int clicks = 0;
    for (size_t i = before; i < w.audio->log().size(); ++i) clicks += w.audio->log()[i].name == "clickSound";
    EXPECT_EQ(clicks, 1);
    // The click clip is back on its first frame after two ticks, ready for the next tap.
    w.run("expect ballGame/clicksound currentFrame == 1");
}

} // namespace
