// The remote's marker as FOCUS_MARKER says: always on the focus, or only
// once an arrow or Enter has been used, hidden again by a touch; and never
// in place of a glow the game gives the control itself.
#include "GameWorld.hpp"
#include "classes/tool/FiltersMain.hpp"

namespace {

using world::GameWorld;

const char* kGlow = "glow 0x00FF00 1 16 16 8 8";

std::string glows(const char* path) { return std::string("expect ") + path + " filters == " + kGlow; }
std::string bare(const char* path) { return std::string("expect ") + path + " filters == none"; }

TEST(FocusMarker, AfterKeyWaitsForAnArrowAndATouchHidesItWhileTheFocusStays) {
    GameWorld w;
    w.main->deploySettings().focusMarker = "after-key";
    w.toHome();
    ASSERT_TRUE(w.main->focus());
    EXPECT_EQ(w.main->focus()->name, "start_btn1");
    w.run(bare("start_btn1"));
    // The first arrow moves the focus as ever, and the marker shows.
    w.run("key right\n" + glows("start_btn2") + "\n" + bare("start_btn1"));
    // A touch on nothing hides it; the focus is where it was.
    w.run("tapat 900 720\n" + bare("start_btn2"));
    EXPECT_EQ(w.main->focus()->name, "start_btn2");
    // A placement made meanwhile waits too (Back is not an arrow).
    w.run("key back\nticks 1\nexpect getOutMc exists == true\n" + bare("yes_btn"));
    w.run("key right\n" + glows("no_btn") + "\n" + bare("yes_btn"));
    w.run("key enter\nexpect getOutMc exists == false\n" + glows("start_btn1"));
}

// Enter alone shows it too, on whatever it leaves focused.
TEST(FocusMarker, AfterKeyShowsTheMarkerOnEnterAsWell) {
    GameWorld w;
    w.main->deploySettings().focusMarker = "after-key";
    w.toHome();
    w.run("key enter\nexpect colorMc exists == true\n" + glows("colorMc/btn1"));
}

TEST(FocusMarker, AlwaysMarksEveryPlacementAndATouchLeavesIt) {
    GameWorld w;
    w.toHome();
    w.run(glows("start_btn1") + "\ntapat 900 720\n" + glows("start_btn1"));
    w.run("key back\nticks 1\n" + glows("yes_btn"));
}

// A control with a glow of its own (a chosen card) keeps it under the
// marker and after the marker has gone.
TEST(FocusMarker, TheMarkerIsAddedOverTheControlsOwnGlowAndTakenOffAlone) {
    GameWorld w;
    w.toHome();
    auto two = w.sr->find("start_btn2");
    ASSERT_TRUE(two);
    classes::tool::FiltersMain::toFilterGlede(*two, 0xFF9900, 1, 8, 8, 8);
    const auto own = two->filters();
    w.run("key right");
    ASSERT_EQ(two->filters().size(), 2u);
    EXPECT_EQ(two->filters().front(), own.front());
    w.run("key left");
    EXPECT_EQ(two->filters(), own);
    w.run(glows("start_btn1"));
}

} // namespace
