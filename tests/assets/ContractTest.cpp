/*
 * Declares what code would need from the assets and checks that checkNeeds reports exactly what is
 * lacking. Each test loads a library, from the fixture or from a few clips written to a TempDir,
 * and passes it a list of Need values. The answer is a list of messages, empty when all is there.
 * Messages are mostly compared word for word, so a change of wording in the checker has to be made
 * here too. No clip is put on a stage.
 */
#include <gtest/gtest.h>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"
#include "assets/Contract.hpp"
#include "runtime/MovieClip.hpp"

using namespace assets;

namespace {

// What a screen's code would declare about the fixture panel.
std::vector<Need> panelNeeds() {
    // neededBy puts the name on each need, and it comes back at the end of a message as "(needed
    // by PanelMain)". A path such as info_mc/num_txt goes down through children, and onLabel or
    // onLastFrame picks the panel's frame for the first step. atLeast turns the exact count given
    // to frames into a minimum.
    return neededBy("PanelMain", {
                                     Need::asset("fixture.panel").frames(3).label("open"),
                                     Need::child("fixture.panel", "go_btn"),
                                     Need::child("fixture.panel", "back_btn").frames(2).clip(),
                                     Need::child("fixture.panel", "title_txt").textField(),
                                     Need::child("fixture.panel", "info_mc/num_txt").onLabel("open").textField(),
                                     Need::child("fixture.panel", "info_mc/digit_mc").onLastFrame().frames(3).atLeast(),
                                     Need::child("fixture.panel", "info_mc").anyFrame(),
                                     Need::child("fixture.info", "digit_mc"),
                                     Need::asset("fixture.dot").picture(),
                                     Need::font("Andika"),
                                 });
}

} // namespace

TEST(Contract, TheFixtureHoldsWhatThePanelNeeds) {
    rt::Library lib;
    loadAssets(afx::fixtureDir(), lib);
    // Compared with an empty list, not tested with empty(), so a failure prints the gaps
    // themselves.
    EXPECT_EQ(checkNeeds(panelNeeds(), lib), std::vector<std::string>{});
    EXPECT_EQ(checkNeeds(libraryFontNeeds(lib), lib), std::vector<std::string>{});
}

TEST(Contract, AChildRenamedInTheDataIsNamedAsAGap) {
    afx::TempDir dir;
    dir.copyFixture();
    fs::path file = dir.path / "clips" / "fixture.clip";
    std::string text = afx::readText(file);
    // The trailing space is part of the search but not of the six characters replaced, so the
    // words on the line stay apart.
    auto at = text.find("go_btn ");
    // Without a match the replace below would throw instead of failing with a clear message.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 6, "go_button");
    dir.write("clips/fixture.clip", text);

    rt::Library lib;
    loadAssets(dir.path, lib); // still a well-formed library
    // A need that names no frame is checked on frame 1, and the message adds that frame's label
    // when it has one. The other needs of the panel are still met, so this is the whole list.
    EXPECT_EQ(checkNeeds(panelNeeds(), lib),
              std::vector<std::string>{"fixture.panel: no child \"go_btn\" on frame 1 (\"closed\") (needed by PanelMain)"});
}

TEST(Contract, EachKindOfGapReadsPlainly) {
    rt::Library lib;
    loadAssets(afx::fixtureDir(), lib);
    afx::NamesOnlyAudio audio;
    // The name is all the check looks up here, so the sound carries no samples.
    auto s = std::make_shared<rt::SoundData>();
    s->name = "clickSound";
    audio.addSound(s);
    struct Case {
        Need need;
        std::string gap; // "" when the need is met
    };
    // A message names the path as far as it could be followed: for info_mc/nope the panel is read
    // on its last frame, info_mc is found, and the gap is then reported for info_mc on its own
    // frame 1. Wrong kinds, such as a picture asked for children, get their own wording. Font
    // names match whatever their case, as "andika" shows.
    const Case cases[] = {
        {Need::asset("fixture.nothing"), "fixture.nothing: not in the library"},
        {Need::child("fixture.panel", "info_mc"), "fixture.panel: no child \"info_mc\" on frame 1 (\"closed\")"},
        {Need::child("fixture.panel", "info_mc").onFrame(3), ""},
        {Need::child("fixture.panel", "info_mc").onFrame(9), "fixture.panel: has 3 frames, no frame 9"},
        {Need::child("fixture.panel", "info_mc/num_txt").onLabel("shut"), "fixture.panel: no label \"shut\""},
        {Need::child("fixture.panel", "info_mc/nope").onLastFrame(), "fixture.panel/info_mc: no child \"nope\" on frame 1"},
        {Need::child("fixture.panel", "back_btn").frames(3), "fixture.panel/back_btn: 2 frames, needs 3"},
        {Need::child("fixture.panel", "back_btn").frames(5).atLeast(), "fixture.panel/back_btn: 2 frames, needs at least 5"},
        {Need::child("fixture.panel", "back_btn").frames(1).atLeast(), ""},
        {Need::asset("fixture.button").label("down"), "fixture.button: no label \"down\""},
        {Need::child("fixture.panel", "go_btn").textField(), "fixture.panel/go_btn: is not a text field"},
        {Need::child("fixture.panel", "title_txt").clip(), "fixture.panel/title_txt: is a text field, not a clip"},
        {Need::child("fixture.panel", "title_txt").frames(2), "fixture.panel/title_txt: is a text field, it has no frames or labels"},
        {Need::child("fixture.panel", "title_txt/x"), "fixture.panel/title_txt: is a text field, it has no children"},
        {Need::child("fixture.dot", "x"), "fixture.dot: is a picture, it has no children"},
        {Need::asset("fixture.dot").frames(2), "fixture.dot: is a picture, it has no frames or labels"},
        {Need::child("fixture.button", "face"), "fixture.button: no child \"face\" on frame 1"},
        {Need::asset("fixture.panel").linkedClass(), "fixture.panel: no class is registered for it"},
        {Need::sound("clickSound"), ""},
        {Need::sound("clickSound9"), "sound \"clickSound9\" is not in the library"},
        {Need::font("NoSuchFamilyAnywhere"), "font \"NoSuchFamilyAnywhere\" is not installed"},
        {Need::font("andika"), ""},
    };
    for (const auto& c : cases) {
        // One need at a time, so a message can only come from the row being checked.
        auto gaps = checkNeeds({c.need}, lib, &audio);
        // gaps[0] is evaluated only when the expectation fails, and then the list has an entry.
        if (c.gap.empty()) EXPECT_TRUE(gaps.empty()) << gaps[0];
        else EXPECT_EQ(gaps, std::vector<std::string>{c.gap});
    }
    // Sounds cannot be checked without sounds; that is a gap, not a pass.
    EXPECT_EQ(checkNeeds({Need::sound("clickSound")}, lib).size(), 1u);
    // The class need passes once the game registers one.
    lib.addClass<rt::MovieClip>("fixture.panel");
    // The same need is a gap in the table above; only the registration in between changes the
    // answer.
    EXPECT_TRUE(checkNeeds({Need::asset("fixture.panel").linkedClass()}, lib).empty());
}

TEST(Contract, DeeperLevelsAreLookedUpWhereEachChildStarts) {
    afx::TempDir dir;
    dir.write("pictures/p.svg", afx::svgBox(10, 10));
    // Neither button is on frame 1 of its clip. panel_mc is placed with frame=2, where ok_btn is,
    // and jumper's action on frame 1 sends it to "shown", frame 4, where deep_btn is.
    dir.write("clips/a.clip", R"(
clip screen
    place all panel_mc panel frame=2
    place all jump_mc jumper
clip panel
    frames 2
    place 2 ok_btn btn
clip jumper
    frames 4
    at 1 gotoAndStop shown
    label 4 shown
    place 4 deep_btn btn
clip btn
    place all - p
)");
    rt::Library lib;
    loadAssets(dir.path, lib);
    EXPECT_TRUE(checkNeeds({Need::child("screen", "panel_mc/ok_btn"), Need::child("screen", "jump_mc/deep_btn")}, lib).empty());
    // Taken by itself, panel is looked at on frame 1, as no placement moves it to frame 2.
    EXPECT_EQ(checkNeeds({Need::child("panel", "ok_btn")}, lib), std::vector<std::string>{"panel: no child \"ok_btn\" on frame 1"});
    EXPECT_TRUE(checkNeeds({Need::child("panel", "ok_btn").anyFrame()}, lib).empty());
}

// "queMc@3/up_mc4": each level of a path may name the frame it is looked at on.
TEST(Contract, APathNamesTheFrameOfEachLevel) {
    afx::TempDir dir;
    dir.write("pictures/p.svg", afx::svgBox(10, 10));
    // que shows a different button on frames 1 and 3 and none on frame 2, so each row below can
    // tell which frame was looked at.
    dir.write("clips/a.clip", R"(
clip stage
    frames 2
    place 2 queMc que
clip que
    frames 3
    label 2 pairs
    place 1 up_mc2 btn
    place 3 up_mc4 btn
clip tick
    frames 2
    at 2 sound clickSound
clip btn
    place all - p
)");
    rt::Library lib;
    loadAssets(dir.path, lib);
    // onFrame(2) sets the frame of stage, the only one with queMc, while @ sets the frame of the
    // child it follows, by number or label. In queMc@3/up_mc4 stage is read on frame 2 and que on
    // frame 3, where up_mc4 is. Without @, que is read on frame 1 and up_mc4 is missing.
    struct Case {
        Need need;
        std::string gap;
    } cases[] = {
        {Need::child("stage", "queMc@3/up_mc4").onFrame(2), ""},
        {Need::child("stage", "queMc/up_mc2").onFrame(2), ""},
        {Need::child("stage", "queMc/up_mc4").onFrame(2), "stage/queMc: no child \"up_mc4\" on frame 1"},
        {Need::child("stage", "queMc@pairs/up_mc4").onFrame(2), "stage/queMc@pairs: no child \"up_mc4\" on frame 2 (\"pairs\")"},
        {Need::child("stage", "queMc@7/up_mc4").onFrame(2), "stage/queMc: no frame 7 (it has 3)"},
        {Need::child("stage", "queMc@open/up_mc4").onFrame(2), "stage/queMc: no frame labelled \"open\" (it has 3)"},
        {Need::child("stage", "queMc@3").onFrame(2), "stage/queMc: a frame after the last name of a path names nothing"},
    };
    for (const auto& c : cases) {
        auto gaps = checkNeeds({c.need}, lib);
        if (c.gap.empty()) EXPECT_TRUE(gaps.empty()) << gaps[0];
        else EXPECT_EQ(gaps, std::vector<std::string>{c.gap}) << c.need.path;
    }
    // The sound a frame action starts is a need of its own.
    auto sounds = librarySoundNeeds(lib);
    // tick is not placed in any other clip, yet its sound counts: the needs are gathered from the
    // whole library.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "clickSound");
    // With no audio to ask, the sound is reported as a gap.
    EXPECT_EQ(checkNeeds(sounds, lib, nullptr).size(), 1u);
}

TEST(Contract, AWaitForAFrameNeedsAClipThatPlaysThere) {
    // A stage waits for its pacing clip to come round to frame 1 and for its
    // opening to reach its last frame; a clip that stops short would hang it.
    afx::TempDir dir;
    dir.write("pictures/p.svg", afx::svgBox(10, 10));
    // The clips differ in what interrupts them: pace stops only on frame 1, shortPace also on 30,
    // jumpBack returns to 1 from frame 20, and gone removes itself on frame 6.
    dir.write("clips/a.clip", R"(
clip pace
    frames 40
    at 1 stop
clip shortPace
    frames 40
    at 1 stop
    at 30 stop
clip jumpBack
    frames 40
    at 1 stop
    at 20 gotoAndStop 1
clip gone
    frames 10
    at 6 remove
clip screen
    place all timeMc pace
    place all backwards_mc jumpBack
)");
    rt::Library lib;
    loadAssets(dir.path, lib);
    // The first number is the frame playing starts from and the second the one it must reach;
    // without a second it is the last frame. pace from 35 runs to 40, wraps round and arrives on
    // 1. jumpBack from 2 also passes, since its jump on frame 20 lands on the wanted frame.
    EXPECT_TRUE(checkNeeds({Need::asset("pace").playsThrough(2, 1), Need::asset("pace").playsThrough(35, 1),
                            Need::asset("pace").playsThrough(2), Need::child("screen", "timeMc").playsThrough(35, 1),
                            Need::asset("jumpBack").playsThrough(2, 1)},
                           lib)
                    .empty());
    EXPECT_EQ(checkNeeds({Need::asset("shortPace").playsThrough(2, 1)}, lib),
              std::vector<std::string>{"shortPace: played from frame 2, stops on frame 30 before frame 1"});
    // Starting past the stop on frame 30, the same clip plays to 40 and wraps to 1 without meeting
    // it.
    EXPECT_TRUE(checkNeeds({Need::asset("shortPace").playsThrough(35, 1)}, lib).empty());
    // Here the goal is frame 40. The jump on frame 20 leads to frame 1, whose stop ends the run,
    // so the message names frame 1 and not 20.
    EXPECT_EQ(checkNeeds({Need::child("screen", "backwards_mc").playsThrough(2)}, lib),
              std::vector<std::string>{"screen/backwards_mc: played from frame 2, stops on frame 1 before frame 40"});
    EXPECT_EQ(checkNeeds({Need::asset("gone").playsThrough(2, 1)}, lib),
              std::vector<std::string>{"gone: played from frame 2, removes itself on frame 6 before frame 1"});
    // A start beyond the clip's 40 frames is reported as such, before any question of where
    // playing would end.
    EXPECT_EQ(checkNeeds({Need::asset("pace").playsThrough(50, 1)}, lib),
              std::vector<std::string>{"pace: played from frame 50, has no frame 50 to play from"});
}
