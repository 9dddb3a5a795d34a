// Whole runs of the ball game through the real shell on the shipped assets:
// from the home menu through the five stages to the win screen, the record
// saved, and what a restart finds.
#include <gtest/gtest.h>

#include "BallWorld.hpp"
#include "classes/ballGame/Game2.hpp"
#include "classes/ballGame/Game3.hpp"
#include "classes/ballGame/Game4.hpp"
#include "classes/ballGame/Game5.hpp"

namespace {

using namespace classes::ballGame;

// Plays complete runs of the ball game by script and compares the win screen, the saved record and
// the gold with worked totals. BallWorld opens the game from the home menu, and Player then
// answers the five stages in order, reading the right answers off the live stage or off the frames
// its clips show. The helper until waits for a stage to accept input, and tap then either touches
// the control or walks the focus to it by arrow keys. The flag perfect chooses right or wrong
// answers, byKeys chooses touch or remote.
rt::DisplayObject* childAt(rt::DisplayObject* root, const std::string& path) {
    return rt::childPath(root, path);
}

// Plays as a child who knows every answer (perfect) or who answers every
// question wrongly three times first (patient), by real taps.
struct Player {
    world::BallWorld& w;
    bool perfect = true;

    BallGameMain& d() { return w.driver(); }
    rt::MovieClip* screen() { return w.main->gameScreen().get(); }
    rt::MovieClip* at(const std::string& path) {
        return dynamic_cast<rt::MovieClip*>(childAt(screen(), path));
    }
    // Polls in steps of 100 ms, for 30 s by default. The getter is called afresh at each step
    // because the wanted stage may not have been reached yet: the cast then gives null and the
    // wait goes on. False means the time ran out.
    template <class G> bool until(G* (Player::*stage)(), int ms = 30000) {
        for (int t = 0; t < ms / 100; ++t) {
            G* g = (this->*stage)();
            if (g && g->_keyBool) return true;
            w.run("wait 100");
        }
        return false;
    }
    Game* s1() { return dynamic_cast<Game*>(d().stage(1)); }
    Game2* s2() { return dynamic_cast<Game2*>(d().stage(2)); }
    Game3* s3() { return dynamic_cast<Game3*>(d().stage(3)); }
    Game4* s4() { return dynamic_cast<Game4*>(d().stage(4)); }
    Game5* s5() { return dynamic_cast<Game5*>(d().stage(5)); }
    bool byKeys = false;
    // A failed ASSERT in here returns from tap alone, so the caller still goes on to its next
    // step.
    void tap(const std::string& path) {
        if (!byKeys) {
            w.run("tap ballGame/" + path + "\nwait 50");
            return;
        }
        // The remote: arrows along the screen's own rows to the control, then Enter.
        rt::DisplayObject* target = childAt(screen(), path);
        ASSERT_TRUE(target) << path;
        const classes::FocusMap rows = d().keyRows();
        // Maps each control reached to the one it was reached from and the arrow that led there.
        // It doubles as the visited set, so focus rows that lead in a circle cannot keep the
        // search running.
        std::map<rt::DisplayObject*, std::pair<rt::DisplayObject*, int>> from;
        std::vector<rt::DisplayObject*> queue{w.main->focus()};
        ASSERT_TRUE(queue[0]) << "no focus";
        from[queue[0]] = {nullptr, 0};
        // Breadth first, so the way found uses the fewest arrows. If the focus already stands on
        // the target the loop does not run, and the script is a lone Enter.
        for (size_t i = 0; i < queue.size() && !from.count(target); ++i)
            for (int key : {rt::key::LEFT, rt::key::RIGHT, rt::key::UP, rt::key::DOWN}) {
                const classes::FocusRow* r = classes::findRow(rows, queue[i], key);
                // Only rows that move the focus count as steps. A row with act set does something
                // else, so it is no way to a neighbour.
                rt::DisplayObject* next = r && !r->act && r->to ? r->to() : nullptr;
                if (next && !from.count(next)) {
                    from[next] = {queue[i], key};
                    queue.push_back(next);
                }
            }
        ASSERT_TRUE(from.count(target)) << "no way by the arrows to " << path;
        std::vector<int> keys;
        // Walks back from the target and puts each key in front, which restores the order of
        // pressing. The start has a null predecessor and ends the walk.
        for (rt::DisplayObject* at = target; from[at].first; at = from[at].first) keys.insert(keys.begin(), from[at].second);
        static const std::map<int, std::string> word = {
            {rt::key::LEFT, "left"}, {rt::key::RIGHT, "right"}, {rt::key::UP, "up"}, {rt::key::DOWN, "down"}};
        std::string script;
        for (int k : keys) script += "key " + word.at(k) + "\n";
        w.run(script + "key enter\nwait 50");
    }
    // Waits up to 30 s for the button to show, since pressing it before it is offered moves
    // nothing on.
    void next() {
        for (int t = 0; t < 300 && !childAt(screen(), "next_btn")->visible; ++t) w.run("wait 100");
        tap("next_btn");
    }
    // A button's frame is the number it shows, so the button is found by number and not by place.
    // The result is empty when none of the five shows n.
    std::string button(int n) {
        for (int b = 1; b <= 5; ++b)
            if (at("btn" + std::to_string(b))->currentFrame() == n) return "btn" + std::to_string(b);
        return "";
    }

    void stage1() {
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(until(&Player::s1));
            const int n = s1()->ansNum;
            if (!perfect) {
                for (int t = 0; t < 3; ++t) {
                    ASSERT_TRUE(until(&Player::s1));
                    // The wrong answer is the range's first number, or its second when the first
                    // is right. With the range 11 to 15, answer 13 leads to a tap on 11 and answer
                    // 11 to a tap on 12.
                    tap(button(n == w.driver().numArr[0] ? w.driver().numArr[1] : w.driver().numArr[0]));
                }
                next();
                continue;
            }
            // A right answer needs no next button: the wait at the top of the loop covers the
            // change to the next question.
            tap(button(n));
        }
    }
    void stage2() {
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(until(&Player::s2));
            // Copied before the taps, because the last match brings in a question with another
            // number of pairs.
            const int pairs = s2()->ansNum;
            auto downFor = [&](int i, bool right) {
                const int up = at("queMc/up_mc" + std::to_string(i) + "/num_mc")->currentFrame();
                // A group's frame is its numeral's frame plus 20, so numeral 7 belongs to frame
                // 27. With right false the same comparison returns the first group that does not
                // fit.
                for (int j = 1; j <= pairs; ++j)
                    if ((at("queMc/down_mc" + std::to_string(j) + "/num_mc")->currentFrame() == up + 20) == right)
                        return "queMc/down_mc" + std::to_string(j);
                return std::string();
            };
            if (!perfect) {
                for (int t = 0; t < 3; ++t) {
                    ASSERT_TRUE(until(&Player::s2));
                    // Choosing a group is silent and leaves input on, so the numeral can follow
                    // without a wait.
                    tap(downFor(1, false));
                    tap("queMc/up_mc1");
                }
                next();
                continue;
            }
            for (int i = 1; i <= pairs; ++i) {
                ASSERT_TRUE(until(&Player::s2));
                tap("queMc/up_mc" + std::to_string(i));
                // Here the numeral comes first and is spoken, so the group has to wait for input
                // again.
                ASSERT_TRUE(until(&Player::s2));
                tap(downFor(i, true));
            }
        }
    }
    void stage3() {
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(until(&Player::s3));
            const int win = s3()->winNum;
            for (int i = 1; i <= s3()->ansNum; ++i) {
                const bool right = at("queMc/mc" + std::to_string(i) + "/num_mc")->currentFrame() == win;
                // Leaves the winning item for a perfect player and the first losing item for a
                // patient one.
                if (right != perfect) continue;
                for (int t = 0; t < (perfect ? 1 : 3); ++t) {
                    ASSERT_TRUE(until(&Player::s3));
                    tap("queMc/mc" + std::to_string(i));
                }
                // One item settles the question. Without the break the loop would go on to compare
                // items of the next question with the old winning number.
                break;
            }
            if (!perfect) next();
        }
    }
    void stage4() {
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(until(&Player::s4));
            const int a = at("queMc/mc1/num_mc")->currentFrame(), c = at("queMc/mc3/num_mc")->currentFrame();
            if (!perfect) {
                for (int t = 0; t < 3; ++t) {
                    ASSERT_TRUE(until(&Player::s4));
                    // Puts the number of ball 3 on ball 1, which makes one wrong try out of two
                    // taps.
                    tap(button(c));
                    ASSERT_TRUE(until(&Player::s4));
                    tap("queMc/mc1");
                }
                next();
                continue;
            }
            // A question has two gaps, balls 1 and 3, and each takes a number button first and
            // then the ball.
            for (auto [n, ball] : {std::pair{a, 1}, std::pair{c, 3}}) {
                ASSERT_TRUE(until(&Player::s4));
                tap(button(n));
                ASSERT_TRUE(until(&Player::s4));
                tap("queMc/mc" + std::to_string(ball));
            }
        }
    }
    void stage5() {
        const auto nums = w.driver().numArr;
        for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
            const bool upper = std::string(row) == "queMc/up_mc";
            if (!perfect) {
                for (int t = 0; t < 3; ++t) {
                    ASSERT_TRUE(until(&Player::s5));
                    tap(button(nums[0]));
                    ASSERT_TRUE(until(&Player::s5));
                    // Place 3 is the middle of both rows and takes nums[2], so nums[0] is wrong in
                    // either row: in the range 1 to 5 that is a 1 where the 3 belongs.
                    tap(std::string(row) + "3");
                }
                // The upper row leads on to the lower one without a next button; only the lower
                // row ends with one.
                if (!upper) next();
                continue;
            }
            // Up the upper row, down the lower one.
            for (int s = 1; s <= 5; ++s) {
                ASSERT_TRUE(until(&Player::s5));
                // With the range 11 to 15, place 1 takes 11 in the upper row and 15 in the lower,
                // and place 5 takes 15 and 11.
                tap(button(upper ? nums[size_t(s - 1)] : nums[size_t(5 - s)]));
                ASSERT_TRUE(until(&Player::s5));
                tap(std::string(row) + std::to_string(s));
            }
        }
    }
    void all() {
        stage1();
        stage2();
        stage3();
        stage4();
        stage5();
        for (int t = 0; t < 100 && d().gameContent != 6; ++t) w.run("wait 100");
    }
};

std::string text(world::BallWorld& w, const std::string& name) {
    auto* t = dynamic_cast<rt::TextField*>(childAt(w.main->gameScreen().get(), name));
    return t ? t->text() : "?";
}

TEST(BallRun, APerfectFirstRunPaysEveryQuestionTheBonusAndSavesIt) {
    auto data = world::tempDir("ballrun");
    {
        world::BallWorld w(data);
        const long long before = w.gold();
        w.startBall(11, {1, 5}, {7, 19});
        Player p{w};
        p.all();
        ASSERT_EQ(w.driver().gameContent, 6);
        // A question solved at once counts one try and pays 4 gold. Stages 1 to 4 have three
        // questions each, giving 3 and 12; the two rows of stage 5 give 2 and 8.
        const char* tries[] = {"3", "3", "3", "3", "2"};
        const char* golds[] = {"12", "12", "12", "12", "8"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(text(w, "times_txt" + std::to_string(i + 1)), tries[i]);
            EXPECT_EQ(text(w, "gold_txt" + std::to_string(i + 1)), golds[i]);
        }
        EXPECT_EQ(text(w, "times_txt"), "1");
        EXPECT_EQ(text(w, "getGold_txt"), "100");
        EXPECT_EQ(text(w, "winGold_txt"), "56");
        // The stages pay 4 x 12 + 8 = 56, and the 100 for the first run of this range makes 156.
        EXPECT_EQ(text(w, "allGold_txt"), "156");
        // The balance rises by 5 more than the sum on the win screen, and the stored record must
        // agree with it.
        EXPECT_EQ(w.gold(), before + 5 + 156);
        EXPECT_EQ(w.stored()["goldNum"], before + 5 + 156);
        // There is one counter for each range, and the range that starts at 11 has the third.
        EXPECT_EQ(w.stored()["ballGameTimes"], (rt::Json{0, 0, 1, 0}));
        w.run("tap ballGame/back_btn\nwait 300\nexpect classes.LobbyMain exists == true");
    }
    {
        world::BallWorld again(data); // a restart finds the run saved
        EXPECT_EQ(again.main->record()["ballGameTimes"], (rt::Json{0, 0, 1, 0}));
        // Other colours and shapes but the same range, so this counts as its second run and pays
        // 50 instead of 100.
        again.startBall(11, {2}, {1});
        Player p{again};
        p.all();
        EXPECT_EQ(text(again, "times_txt"), "2");
        EXPECT_EQ(text(again, "getGold_txt"), "50") << "the second run of a range";
    }
    std::filesystem::remove_all(data);
}

TEST(BallRun, ThePerfectRunByTheRemoteAlone) {
    world::BallWorld w;
    w.startBall(6, {3}, {13, 25});
    Player p{w};
    p.byKeys = true;
    p.all();
    ASSERT_EQ(w.driver().gameContent, 6);
    EXPECT_EQ(text(w, "allGold_txt"), "156");
    // The focus must already rest on the back button, because the script below presses Enter with
    // no arrows before it.
    EXPECT_EQ(w.main->focus(), childAt(w.main->gameScreen().get(), "back_btn"));
    w.run("key enter\nwait 300\nexpect classes.LobbyMain exists == true");
}

TEST(BallRun, ARunOfThirdWrongTriesPaysOnePieceAQuestion) {
    world::BallWorld w;
    w.startBall(1);
    Player p{w, false};
    p.all();
    ASSERT_EQ(w.driver().gameContent, 6);
    // Three wrong tries and the one that closes the question count as 4, so three questions make
    // 12 and the two rows of stage 5 make 8. Each question pays 4 - 3 = 1 gold.
    const char* tries[] = {"12", "12", "12", "12", "8"};
    const char* golds[] = {"3", "3", "3", "3", "2"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(w, "times_txt" + std::to_string(i + 1)), tries[i]) << "stage " << i + 1;
        EXPECT_EQ(text(w, "gold_txt" + std::to_string(i + 1)), golds[i]) << "stage " << i + 1;
    }
    // 4 x 3 + 2 = 14 from the stages, and 114 with the 100 for a first run.
    EXPECT_EQ(text(w, "winGold_txt"), "14");
    EXPECT_EQ(text(w, "allGold_txt"), "114");
}

} // namespace
