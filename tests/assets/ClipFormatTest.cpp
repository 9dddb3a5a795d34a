/*
 * Feeds clip text to parseClips, and single words to expandRange, and compares the results with
 * values written out by hand. Most tests go through parseOk, which fails on any reported problem,
 * and then read the definitions by index or with byName. The last test takes its input from the
 * asset document instead, cutting the code blocks out of it and parsing those that hold clip text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AssetFixture.hpp"
#include "assets/ClipFormat.hpp"

using namespace assets;
using Kind = rt::FrameAction::Kind;

namespace {

// Uses EXPECT because a fatal ASSERT is not allowed in a function that returns a value. The clips
// come back even after a problem, so callers check sizes before they index.
std::vector<ClipSource> parseOk(const std::string& text) {
    Problems pr;
    auto clips = parseClips(text, "t.clip", pr);
    EXPECT_TRUE(pr.empty()) << pr.text();
    return clips;
}

// Gives the first placement of that name, as a reference into d, so the parsed clips must outlive
// it. A missing name throws, which ends the test with a message.
const rt::Placement& byName(const rt::ClipDef& d, const std::string& n) {
    for (auto& p : d.placements)
        if (p.name == n) return p;
    throw std::runtime_error("no placement " + n);
}

} // namespace

TEST(ClipFormat, ReadsEveryPartOfAClip) {
    auto clips = parseOk(R"(# comment line
clip minu            # a trailing comment
    frames 12
    mouseChildren no
    buttonMode yes
    label 1 intro
    label 10 getBtn
    at 1 play
    at 10 stop
    at 12 gotoAndPlay getBtn
    at 12 remove
    place all    -        minu.bg
    place 1-last back_btn ui.button x=40.5 y=-12 scale=0.5 alpha=0.25 hidden nomouse frame=2 playing
    place 3-5    sound_mc ui.switch scaleX=-1 stopped
    text 10 title_txt x=1 y=2 w=300 h=50 font=Andika size=40 color=#12AB3f align=right bold "Say \"hi\"\nnow # not a comment"
    text 11 empty_txt
clip other
)");
    ASSERT_EQ(clips.size(), 2u);
    const rt::ClipDef& d = *clips[0].def;
    EXPECT_EQ(d.name, "minu");
    EXPECT_EQ(d.totalFrames, 12);
    EXPECT_FALSE(d.mouseChildren);
    EXPECT_TRUE(d.buttonMode);
    EXPECT_TRUE(d.autoplay);
    EXPECT_EQ(d.labelAt(1), "intro");
    EXPECT_EQ(d.frameOfLabel("getBtn"), 10);
    // A frame without a label gives an empty string, not an error.
    EXPECT_EQ(d.labelAt(2), "");
    ASSERT_EQ(d.actions.at(12).size(), 2u); // in the order written
    EXPECT_EQ(d.actions.at(12)[0].kind, Kind::GotoAndPlay);
    EXPECT_EQ(d.actions.at(12)[0].label, "getBtn");
    EXPECT_EQ(d.actions.at(12)[1].kind, Kind::Remove);
    EXPECT_EQ(d.actions.at(1)[0].kind, Kind::Play);

    // Three place lines and two text lines, kept in one list. A name of "-" leaves the child
    // unnamed.
    ASSERT_EQ(d.placements.size(), 5u);
    EXPECT_EQ(d.placements[0].name, ""); // bottom first, as written
    EXPECT_EQ(d.placements[0].asset, "minu.bg");
    EXPECT_EQ(d.placements[0].from, 1);
    // Both `all` and `last` end on the clip's 12 frames.
    EXPECT_EQ(d.placements[0].to, 12);
    const auto& b = byName(d, "back_btn");
    EXPECT_EQ(b.asset, "ui.button");
    EXPECT_EQ(b.to, 12);
    EXPECT_DOUBLE_EQ(b.x, 40.5);
    EXPECT_DOUBLE_EQ(b.y, -12);
    // `scale` sets both axes, while `scaleX=-1` on sound_mc below leaves scaleY at 1.
    EXPECT_DOUBLE_EQ(b.scaleX, 0.5);
    EXPECT_DOUBLE_EQ(b.scaleY, 0.5);
    EXPECT_DOUBLE_EQ(b.alpha, 0.25);
    EXPECT_FALSE(b.visible);
    EXPECT_FALSE(b.mouseEnabled);
    EXPECT_EQ(b.startFrame, 2);
    EXPECT_EQ(b.playing, std::optional<bool>(true));
    const auto& s = byName(d, "sound_mc");
    EXPECT_EQ(s.from, 3);
    EXPECT_EQ(s.to, 5);
    EXPECT_DOUBLE_EQ(s.scaleX, -1);
    EXPECT_DOUBLE_EQ(s.scaleY, 1);
    EXPECT_EQ(s.playing, std::optional<bool>(false));
    EXPECT_FALSE(byName(d, "back_btn").text);

    const auto& t = byName(d, "title_txt");
    ASSERT_TRUE(t.text);
    EXPECT_EQ(t.from, 10);
    EXPECT_EQ(t.to, 10);
    // The escapes are decoded, and a # inside quotes is text. The # in `color=#12AB3f` does not
    // start a comment either, as it stands inside a word.
    EXPECT_EQ(t.text->text, "Say \"hi\"\nnow # not a comment");
    EXPECT_EQ(t.text->color, 0x12AB3Fu);
    EXPECT_EQ(t.text->align, rt::TextDef::Align::Right);
    EXPECT_TRUE(t.text->bold);
    EXPECT_DOUBLE_EQ(t.text->width, 300);
    EXPECT_DOUBLE_EQ(t.text->height, 50);
    EXPECT_DOUBLE_EQ(t.text->size, 40);
    // A text line without a quoted string still makes a text field, just an empty one.
    EXPECT_EQ(byName(d, "empty_txt").text->text, "");

    // Lines are kept for later messages.
    EXPECT_EQ(clips[0].pos.line, 2);
    EXPECT_EQ(clips[0].placementLines[1], 13);
    // A clip with no frames line and no content has one frame.
    EXPECT_EQ(clips[1].def->totalFrames, 1);
}

TEST(ClipFormat, MotionKeysCarryValuesTheyLeaveOut) {
    auto clips = parseOk(R"(
clip logo
    frames 30
    place all sign logo.sign x=512 y=330 alpha=0.5
        key 1  scale=0.2 alpha=0
        key 14 scale=1.15 alpha=1
        key 20 scale=1
    place 5-last name logo.name y=9
        key 8 x=3
)");
    const auto& m = clips[0].def->placements[0].motion;
    // Values pass from the place line to the first key and then from key to key. The sign's alpha
    // goes 0.5 on its own line, 0 at key 1, 1 at key 14, and stays 1 at key 20, which sets only
    // the scale.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].frame, 1);
    EXPECT_DOUBLE_EQ(m[0].x, 512); // from the child's own line
    EXPECT_DOUBLE_EQ(m[0].y, 330);
    EXPECT_DOUBLE_EQ(m[0].scaleX, 0.2);
    EXPECT_DOUBLE_EQ(m[0].alpha, 0);
    EXPECT_DOUBLE_EQ(m[1].scaleY, 1.15);
    EXPECT_DOUBLE_EQ(m[2].frame, 20);
    EXPECT_DOUBLE_EQ(m[2].scaleX, 1);
    EXPECT_DOUBLE_EQ(m[2].alpha, 1); // from the key before
    EXPECT_DOUBLE_EQ(m[2].x, 512);
    const auto& n = clips[0].def->placements[1].motion;
    // One key stays one key; none is added for frame 5, where the child appears. Its x is its own
    // and its y comes from the place line.
    ASSERT_EQ(n.size(), 1u);
    EXPECT_DOUBLE_EQ(n[0].x, 3);
    EXPECT_DOUBLE_EQ(n[0].y, 9);
}

TEST(ClipFormat, FlipBookShowsOnePictureAFrame) {
    auto clips = parseOk(R"(
clip ballLook
    flipbook y=4 ball.look{1..3} ball.look{1..3}.chosen
    at 1 stop
clip num
    frames 14
    flipbook n{08..11}
    place all mark ui.mark
)");
    const auto& d = *clips[0].def;
    // Two words of three pictures each make 6 frames. The second word starts at index 3, which is
    // frame 4.
    EXPECT_EQ(d.totalFrames, 6); // the flip-book's length without a frames line
    ASSERT_EQ(d.placements.size(), 6u);
    EXPECT_EQ(d.placements[0].asset, "ball.look1");
    EXPECT_EQ(d.placements[3].asset, "ball.look1.chosen");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.placements[size_t(i)].from, i + 1);
        EXPECT_EQ(d.placements[size_t(i)].to, i + 1);
        EXPECT_DOUBLE_EQ(d.placements[size_t(i)].y, 4);
        EXPECT_EQ(d.placements[size_t(i)].name, "");
    }
    const auto& n = *clips[1].def;
    EXPECT_EQ(n.totalFrames, 14);
    // Four flip-book pictures and the mark. The written 14 frames win over the four pictures, so
    // the mark, placed on `all`, lasts to frame 14.
    ASSERT_EQ(n.placements.size(), 5u);
    EXPECT_EQ(n.placements[0].asset, "n08");
    EXPECT_EQ(n.placements[3].asset, "n11");
    EXPECT_EQ(n.placements[4].to, 14);
}

TEST(ClipFormat, RangesExpandOrSayWhatIsWrong) {
    struct Case {
        const char* word;
        std::vector<std::string> want; // empty: an error
    };
    // A leading zero in the first number sets the width, so {08..10} gives 08, 09, 10 while
    // {9..11} is not padded. With two ranges in a word the last one runs fastest. Ranges that
    // count down, hold letters or lack a bracket are errors.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"d{0..2}", {"d0", "d1", "d2"}},
        {"{9..11}x", {"9x", "10x", "11x"}},
        {"p{08..10}", {"p08", "p09", "p10"}},
        {"b{1..2}.{1..2}", {"b1.1", "b1.2", "b2.1", "b2.2"}},
        {"d{3..1}", {}},
        {"d{a..b}", {}},
        {"d{1..3", {}},
        {"d1}", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        std::string why;
        bool ok = expandRange(c.word, out, why);
        EXPECT_EQ(ok, !c.want.empty()) << c.word;
        if (ok) EXPECT_EQ(out, c.want) << c.word;
        else EXPECT_NE(why.find(c.word), std::string::npos) << why;
    }
}

// Every example in docs/assets.md must read without a problem, so the
// document and the parser never drift apart.
TEST(ClipFormat, TheDocumentsExamplesParse) {
    std::string doc = afx::readText(std::filesystem::path(NP_TEST_DATA) / ".." / ".." / "docs" / "assets.md");
    // readText gives an empty string for a file it cannot open, so this also catches a wrong path.
    ASSERT_FALSE(doc.empty());
    // Plain ``` blocks only (not cmake or cpp).
    std::vector<std::string> bodies;
    std::istringstream in(doc);
    std::string line, body;
    bool inBlock = false, plain = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inBlock && plain) bodies.push_back(body);
            // Must run before inBlock flips: only an opening fence can set plain, and only when
            // nothing follows the backticks. A closing fence sets it back to false.
            plain = !inBlock && line == "```";
            inBlock = !inBlock;
            body.clear();
        } else if (inBlock) {
            body += line + "\n";
        }
    }
    size_t blocks = 0;
    for (auto b : bodies) {
        bool clipFile = b.rfind("clip ", 0) == 0 || b.find("\nclip ") != std::string::npos;
        bool snippet = b.rfind("text ", 0) == 0 || b.rfind("place ", 0) == 0;
        if (!clipFile && !snippet) continue; // messages, syntax outlines
        // A lone place or text line needs a clip around it, and 72 frames leave room for the frame
        // numbers it may use.
        if (snippet) b = "clip snippet\nframes 72\n" + b;
        Problems pr;
        parseClips(b, "docs/assets.md", pr);
        EXPECT_TRUE(pr.empty()) << b << "\n" << pr.text();
        ++blocks;
    }
    // Guards against a pass in which no block was recognised and nothing was parsed.
    EXPECT_GE(blocks, 4u);
}
