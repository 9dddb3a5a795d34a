// The screens of tests 2 to 4 as laid out in the shipped assets: every
// control big enough, inside the safe margins and clear of its neighbours;
// the verdict panel out of sight while it waits and over the number buttons
// once it has slid in.
#include <gtest/gtest.h>

#include "QuizWorld.hpp"

using qw::QuizWorld;

namespace {

// Measures each control on the stage and then compares every pair. A missing path ends this check
// at once, but the calling test goes on.
void checkTappables(QuizWorld& w, const std::vector<std::string>& paths, const std::string& what) {
    std::vector<std::pair<std::string, rt::Rect>> boxes;
    for (const auto& p : paths) {
        auto o = w.sr->find(p);
        ASSERT_TRUE(o) << what << ": no " << p;
        const rt::Rect b = o->stageBounds();
        // Each control is at least 80 by 80 and keeps 24 from every edge of the 1024 by 768 stage,
        // which gives the limits 1000 and 744.
        EXPECT_GE(b.w, 80) << what << ": " << p;
        EXPECT_GE(b.h, 80) << what << ": " << p;
        EXPECT_GE(b.x, 24) << what << ": " << p;
        EXPECT_GE(b.y, 24) << what << ": " << p;
        EXPECT_LE(b.right(), 1000) << what << ": " << p;
        EXPECT_LE(b.y + b.h, 744) << what << ": " << p;
        boxes.push_back({p, b});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const rt::Rect &a = boxes[i].second, &b = boxes[j].second;
            // Two boxes are apart if one lies wholly to a side of the other. Shared edges pass:
            // one ending at x 200 and one starting at 200 do not overlap.
            EXPECT_TRUE(a.right() <= b.x || b.right() <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << what << ": " << boxes[i].first << " and " << boxes[j].first << " overlap";
        }
}

// Controls found on all three screens, added to each list so that a quiz's own controls are
// checked against them too.
const std::vector<std::string> kTop = {"getBack_btn", "sound_mc", "menu_btn"};

// The first list is taken by value, so shared lists such as kTop stay unchanged and calls can be
// nested.
std::vector<std::string> with(std::vector<std::string> v, const std::vector<std::string>& more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

// Moves the panel by hand instead of playing a verdict, so only its size and place matter here.
void checkVerdictPanel(QuizWorld& w, const std::vector<std::string>& covered) {
    auto& rw = w.mc("gameRW_mc");
    EXPECT_EQ(rw.y, -80);
    // The right and the wrong face may differ in height, so both must end at or above the top edge
    // of the stage.
    for (int f : {1, 2}) {
        rw.gotoAndStop(f);
        EXPECT_LE(rw.stageBounds().y + rw.stageBounds().h, 0) << "frame " << f << " shows while it waits";
    }
    // This is where the slide ends. The loop has left the panel on frame 2, so the cover is
    // measured with the wrong face.
    rw.y = 430;
    const rt::Rect p = rw.stageBounds();
    for (const auto& c : covered) {
        const rt::Rect b = w.sr->find(c)->stageBounds();
        EXPECT_TRUE(b.x >= p.x && b.right() <= p.right() && b.y >= p.y && b.y + b.h <= p.y + p.h) << c << " peeks out";
    }
    // Puts the panel back as it was found, waiting above the stage on its first frame.
    rw.y = -80;
    rw.gotoAndStop(1);
}

const std::vector<std::string> kButtons = {"btn1", "btn2", "btn3", "btn4", "btn5"};

// Each question has its own frame with its own cards, so the layout is checked three times; the
// third card is only looked for from question 2 on.
TEST(QuizLayout, Test2CardsAndControls) {
    QuizWorld w(2);
    for (int q = 1; q <= 3; ++q) {
        auto& que = w.mc("queMc");
        que.gotoAndStop(q);
        std::vector<std::string> cards = {"queMc/mc1", "queMc/mc2"};
        if (q > 1) cards.push_back("queMc/mc3");
        w.mc("next_btn").visible = true;
        checkTappables(w, with(with(kTop, cards), {"word_mc", "sure_btn", "next_btn"}), "test 2, question " + std::to_string(q));
        w.mc("next_btn").visible = false;
    }
    // No buttons need covering here, so only the waiting position is checked.
    checkVerdictPanel(w, {});
}

// All controls, including the next button, must fit on the screen together.
TEST(QuizLayout, Test3BoxesButtonsAndControls) {
    QuizWorld w(3);
    w.mc("next_btn").visible = true;
    checkTappables(w, with(with(kTop, {"queMc/mc1", "queMc/mc2", "queMc/mc3", "word_mc", "clear_btn", "sure_btn", "next_btn"}), kButtons),
                   "test 3");
    checkVerdictPanel(w, kButtons);
    // The sparkle rests empty, bursts and comes back to rest.
    auto star = w.screen().childAs<rt::MovieClip>("star_mc");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->currentFrame(), 1);
    // At rest the clip has no width, so it cannot be seen although it stays on the screen.
    EXPECT_EQ(star->stageBounds().w, 0);
    star->gotoAndPlay(2);
    // Eight ticks land inside the burst, where it is over 100 wide. Nine more bring it back to
    // frame 1, where it must stop by itself instead of looping.
    w.run("ticks 8");
    EXPECT_GT(star->stageBounds().w, 100);
    w.run("ticks 9");
    EXPECT_EQ(star->currentFrame(), 1);
    EXPECT_FALSE(star->isPlaying());
}

// The two rows are shown in turn, so each is checked with the next button of its own half and
// never against the other row.
TEST(QuizLayout, Test4BothRowsButtonsAndControls) {
    QuizWorld w(4);
    std::vector<std::string> up, down;
    for (int i = 1; i <= 5; ++i) {
        up.push_back("queMc/up_mc" + std::to_string(i));
        down.push_back("queMc/down_mc" + std::to_string(i));
    }
    w.mc("next_btn").visible = true;
    checkTappables(w, with(with(with(kTop, up), {"word_mc", "clear_btn", "sure_btn", "next_btn"}), kButtons), "test 4, first row");
    w.mc("next_btn").visible = false;
    w.mc("next_btn2").visible = true;
    // Switches rows by hand, as the quiz does after its first verdict, which avoids playing a half
    // just to measure the second one.
    for (int i = 1; i <= 5; ++i) {
        w.mc(up[size_t(i - 1)]).visible = false;
        w.mc(down[size_t(i - 1)]).visible = true;
    }
    checkTappables(w, with(with(with(kTop, down), {"word_mc", "clear_btn", "sure_btn", "next_btn2"}), kButtons), "test 4, second row");
    checkVerdictPanel(w, kButtons);
}

} // namespace
