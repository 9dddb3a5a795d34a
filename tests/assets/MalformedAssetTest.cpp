// Each damaged asset is reported once, at its file and line, naming the clip
// or picture and the statement or field.
#include <gtest/gtest.h>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"

using namespace assets;

namespace {

// The path is relative to the scratch folder, and its first part decides how the file is read:
// clips/, pictures/ or the index library.txt at the top.
struct File {
    std::string rel, text;
};

struct Case {
    const char* what;
    std::vector<File> files;
    std::string file; // the end of the file named
    int line;
    std::string subject, field, detail; // detail: a part of it
};

// An intact picture, so that the damage under test is the only thing wrong in a folder. It and A
// must stay above kCases: globals of one source file are initialised in order of definition, and
// the table copies both while it is built.
const std::string P = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>\n";

// The clip text is written unchanged, so line numbers in the table count from the start of that
// text. The picture p is there for rows that place it and does no harm to those that don't.
std::vector<File> clip(const std::string& text) { return {{"clips/a.clip", text}, {"pictures/p.svg", P}}; }
// The clip places the damaged picture on purpose. A loader that dropped the picture and then
// complained that "bad" is not in the library would report two problems, and the test allows one.
std::vector<File> pic(const std::string& svg) { return {{"clips/a.clip", "clip a\nplace all - bad\n"}, {"pictures/bad.svg", svg}}; }
// With a library.txt in the folder the loader goes by the index, whereas the folders made by clip
// and pic have none and are read straight from clips/ and pictures/. The files behind the index
// are intact, which leaves the index text as the only fault.
std::vector<File> index(const std::string& text) {
    return {{"library.txt", text}, {"clips/a.clip", "clip a\n"}, {"pictures/p.svg", P}};
}

// Subjects carry the kind of asset and its name in quotes. Most rows damage the clip a, hence the
// shorthand.
const std::string A = "clip \"a\"";

// c0 holds c1 holds ... holds c(n-1), which shows the picture.
std::vector<File> chain(int n) {
    std::string t;
    for (int i = 0; i < n; ++i)
        t += "clip c" + std::to_string(i) + "\nplace all x " + (i + 1 < n ? "c" + std::to_string(i + 1) : std::string("p")) + "\n";
    return clip(t);
}

const Case kCases[] = {
    // Statements.
    {"unknown statement", clip("clip a\n  plase all b p\n"), "clips/a.clip", 2, A, "plase", "unknown statement"},
    {"statement before any clip", clip("frames 3\nclip a\n"), "clips/a.clip", 1, "", "frames", "before any `clip NAME`"},
    {"clip without a name", clip("clip\n"), "clips/a.clip", 1, "", "clip", "write `clip NAME`"},
    {"clip name with a space", clip("clip a b\n"), "clips/a.clip", 1, "", "clip", "write `clip NAME`"},
    {"quote not closed", clip("clip a\ntext all t_txt \"Hello\n"), "clips/a.clip", 2, A, "", "not closed"},
    {"frames twice", clip("clip a\nframes 2\nframes 3\n"), "clips/a.clip", 3, A, "frames", "already given on line 2"},
    {"no frames", clip("clip a\nframes 0\n"), "clips/a.clip", 2, A, "frames", "N 1 or more"},
    {"follow too far", clip("clip a\nfollow 9\n"), "clips/a.clip", 2, A, "follow", "N from 1 to 4"},
    {"follow without a number", clip("clip a\nfollow parent\n"), "clips/a.clip", 2, A, "follow", "`follow N`"},
    {"bad flag value", clip("clip a\nautoplay maybe\n"), "clips/a.clip", 2, A, "autoplay", "`autoplay yes` or `autoplay no`"},
    {"frames far too many", clip("clip a\nframes 999999999\n"), "clips/a.clip", 2, A, "frames",
     "999999999 frames is more than a clip may have (10000)"},

    // Children.
    {"unknown property", clip("clip a\nplace all b p colour=#fff\n"), "clips/a.clip", 2, A, "place \"b\"", "unknown property \"colour=#fff\""},
    {"not a number", clip("clip a\nplace all b p x=1O\n"), "clips/a.clip", 2, A, "place \"b\"", "x: \"1O\" is not a number"},
    {"alpha above 1", clip("clip a\nplace all b p alpha=2\n"), "clips/a.clip", 2, A, "place \"b\"", "alpha: 2 is outside 0 to 1"},
    {"value missing", clip("clip a\nplace all b p x\n"), "clips/a.clip", 2, A, "place \"b\"", "x needs a value"},
    {"playing and stopped", clip("clip a\nplace all b p playing stopped\n"), "clips/a.clip", 2, A, "place \"b\"", "contradict"},
    {"span past the last frame", clip("clip a\nframes 3\nplace 2-5 b p\n"), "clips/a.clip", 3, A, "place \"b\"",
     "frame 5 is past the clip's last frame (3)"},
    {"span backwards", clip("clip a\nframes 5\nplace 4-2 b p\n"), "clips/a.clip", 3, A, "place \"b\"", "ends before it starts"},
    {"span not a span", clip("clip a\nplace 1..3 b p\n"), "clips/a.clip", 2, A, "place \"b\"", "\"1..3\" is not a frame span"},
    {"unnamed child named by its asset", clip("clip a\nplace 0 - p\n"), "clips/a.clip", 2, A, "place - \"p\"", "is not a frame span"},
    {"same name on the same frame", clip("clip a\nframes 4\nplace 1-3 b p\nplace 3-4 b p\n"), "clips/a.clip", 4, A, "place \"b\"",
     "another child of this name is on frames 1-3 (line 3)"},
    {"text align", clip("clip a\ntext all t_txt align=middle\n"), "clips/a.clip", 2, A, "text \"t_txt\"", "align: \"middle\""},
    {"text colour", clip("clip a\ntext all t_txt color=red\n"), "clips/a.clip", 2, A, "text \"t_txt\"", "color: \"red\" is not #RRGGBB"},
    {"text size", clip("clip a\ntext all t_txt size=0\n"), "clips/a.clip", 2, A, "text \"t_txt\"", "size: 0 must be more than 0"},
    {"start frame on a text", clip("clip a\ntext all t_txt frame=2\n"), "clips/a.clip", 2, A, "text \"t_txt\"", "unknown property \"frame=2\""},

    // Labels and actions.
    {"label twice", clip("clip a\nframes 3\nlabel 1 go\nlabel 2 go\n"), "clips/a.clip", 4, A, "label \"go\"", "already given on line 3"},
    {"two labels on a frame", clip("clip a\nframes 3\nlabel 2 go\nlabel 2 stay\n"), "clips/a.clip", 4, A, "label \"stay\"",
     "frame 2 already has the label \"go\""},
    {"label past the last frame", clip("clip a\nframes 3\nlabel 4 go\n"), "clips/a.clip", 3, A, "label \"go\"", "frame 4 is past"},
    {"label that is a number", clip("clip a\nframes 3\nlabel 1 2\n"), "clips/a.clip", 3, A, "label \"2\"", "not a plain number"},
    {"goto a missing label", clip("clip a\nframes 3\nat 2 gotoAndStop open\n"), "clips/a.clip", 3, A, "at 2 gotoAndStop",
     "no label \"open\" in this clip"},
    {"goto past the last frame", clip("clip a\nframes 3\nat 2 gotoAndPlay 9\n"), "clips/a.clip", 3, A, "at 2 gotoAndPlay",
     "target frame 9 is past"},
    {"action past the last frame", clip("clip a\nframes 3\nat 7 stop\n"), "clips/a.clip", 3, A, "at 7 stop", "frame 7 is past"},
    {"unknown action", clip("clip a\nat 1 halt\n"), "clips/a.clip", 2, A, "at 1", "unknown action \"halt\""},
    {"goto without target", clip("clip a\nat 1 gotoAndStop\n"), "clips/a.clip", 2, A, "at 1 gotoAndStop", "TARGET"},

    // Motion.
    {"key outside the span", clip("clip a\nframes 9\nplace 2-5 b p\n  key 2 x=0\n  key 7 x=9\n"), "clips/a.clip", 5, A,
     "key 7 of place \"b\"", "outside the child's frames 2-5"},
    {"keys going back", clip("clip a\nframes 9\nplace all b p\n  key 5 x=0\n  key 3 x=9\n"), "clips/a.clip", 5, A,
     "key 3 of place \"b\"", "must increase"},
    {"key without a child", clip("clip a\nframes 9\nkey 1 x=0\n"), "clips/a.clip", 3, A, "key 1", "follows the `place` or `text` line"},
    {"key with a flag", clip("clip a\nframes 9\nplace all b p\n  key 1 hidden\n"), "clips/a.clip", 4, A, "key 1 of place \"b\"",
     "unknown property \"hidden\""},

    // Flip-books.
    {"flip-book longer than the clip", clip("clip a\nframes 2\nflipbook p p p\n"), "clips/a.clip", 2, A, "frames",
     "2 frames, but the flip-book on line 3 has 3 pictures"},
    {"flip-book run counting down", clip("clip a\nflipbook p{3..1}\n"), "clips/a.clip", 2, A, "flipbook", "counts down"},
    {"flip-book run of a hundred million", clip("clip a\nflipbook p{1..100000000}\n"), "clips/a.clip", 2, A, "flipbook",
     "names more than 10000 pictures"},
    {"flip-book runs multiplying", clip("clip a\nflipbook p{1..200}.{1..200}\n"), "clips/a.clip", 2, A, "flipbook",
     "names more than 10000 pictures"},
    {"flip-book of a missing picture", clip("clip a\nflipbook p q\n"), "clips/a.clip", 2, A, "flipbook frame 2 \"q\"",
     "asset \"q\" is not in the library"},

    // The library as a whole.
    {"asset not in the library", clip("clip a\nplace all b q\n"), "clips/a.clip", 2, A, "place \"b\"", "asset \"q\" is not in the library"},
    {"start frame of a picture", clip("clip a\nplace all b p frame=2\n"), "clips/a.clip", 2, A, "place \"b\"",
     "\"p\" is a picture: it has no frames"},
    {"start frame past the placed clip", clip("clip a\nplace all b c frame=4\nclip c\nframes 3\n"), "clips/a.clip", 2, A, "place \"b\"",
     "frame=4 but \"c\" has 3 frames"},
    {"clip holding itself", clip("clip a\nplace all b c\nclip c\nplace all d a\n"), "clips/a.clip", 4, "clip \"c\"", "place \"d\"",
     "the clip holds itself: \"a\" > \"c\" > \"a\""},
    {"chain of 20000 nested clips", chain(20000), "clips/a.clip", 1, "clip \"c0\"", "", "clips nest 20000 deep inside it, more than 64"},
    {"clip name used twice", {{"clips/a.clip", "clip a\n"}, {"clips/b.clip", "\nclip a\n"}}, "clips/b.clip", 2, A, "clip",
     "already used at"},
    {"clip and picture of one name", {{"clips/a.clip", "clip p\n"}, {"pictures/p.svg", P}}, "pictures/p.svg", 0, "picture \"p\"", "",
     "already used at"},

    // Pictures.
    {"picture without viewBox", pic("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n"), "pictures/bad.svg", 1,
     "picture \"bad\"", "", "no viewBox"},
    {"bitmap in a picture",
     pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<g>\n<image href=\"data:image/png;base64,AAAA\"/>\n</g></svg>\n"),
     "pictures/bad.svg", 3, "picture \"bad\"", "", "<image> puts a bitmap"},
    {"size not in stage units", pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" width=\"10mm\" height=\"10\"/>\n"),
     "pictures/bad.svg", 1, "picture \"bad\"", "", "width \"10mm\" differs from the viewBox's 10"},
    {"another file referenced",
     pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n\n<use href=\"parts.svg#leaf\"/></svg>\n"), "pictures/bad.svg",
     3, "picture \"bad\"", "", "refers to parts.svg"},
    {"another font", pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<text font-family=\"Arial\">1</text></svg>\n"),
     "pictures/bad.svg", 2, "picture \"bad\"", "", "font-family Andika"},
    {"refused style text", pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<style>.t{font-family:Arial}</style></svg>\n"),
     "pictures/bad.svg", 2, "picture \"bad\"", "", "font-family Andika"},
    {"element not closed", pic("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<g>\n</svg>\n"), "pictures/bad.svg", 3,
     "picture \"bad\"", "", "</svg> does not close"},
    {"not an svg", pic("<html viewBox=\"0 0 1 1\"></html>\n"), "pictures/bad.svg", 1, "picture \"bad\"", "", "root element is <html>"},

    // The cooked index.
    {"index of another version", index("numberpond-assets 0\n"), "library.txt", 1, "", "", "not an asset index of this version"},
    {"picture file missing", index("numberpond-assets 1\nclips clips/a.clip\npicture x pictures/x.svg 10 10 0 0\n"), "library.txt", 3,
     "picture \"x\"", "file", "pictures/x.svg is missing"},
    {"clip file missing", index("numberpond-assets 1\nclips clips/b.clip\n"), "library.txt", 2, "", "clips", "clips/b.clip is missing"},
    {"picture size damaged", index("numberpond-assets 1\npicture p pictures/p.svg 10 ten 0 0\n"), "library.txt", 2, "picture \"p\"",
     "size", "must be numbers"},
    {"unknown index line", index("numberpond-assets 1\nsound x\n"), "library.txt", 2, "", "sound", "unknown index line"},
    {"nothing to load", {{"readme.txt", "hello"}}, "library.txt", 0, "", "", "missing"},
};

} // namespace

// Loads one damaged folder after another and compares the first problem with the table row. A
// mismatch is recorded and the loop goes on, so one run shows the wrong rows together, with
// SCOPED_TRACE telling them apart.
TEST(MalformedAssets, EachProblemNamesFileLineClipAndField) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Folder and library are made anew for each row; a file or clip left over from the row
        // before could hide a missing asset or cause a name clash.
        afx::TempDir dir;
        for (auto& f : c.files) dir.write(f.rel, f.text);
        rt::Library lib;
        try {
            loadAssets(dir.path, lib);
            ADD_FAILURE() << "loaded without a problem";
            // Skips the check at the end of the loop, which would only repeat the failure: a
            // library that did load has its clips registered.
            continue;
        } catch (const AssetError& e) {
            // Protects the access to the first problem below. Being an ASSERT, it leaves the whole
            // test and not just this row.
            ASSERT_FALSE(e.problems().empty());
            const Problem& p = e.problems()[0];
            EXPECT_EQ(e.problems().size(), 1u) << e.what(); // no follow-on noise
            // The path is compared in full, scratch folder included, so the loader must build it
            // from the folder it was given, not shorten it to the part inside.
            EXPECT_EQ(p.pos.file, (dir.path / c.file).string()) << e.what();
            EXPECT_EQ(p.pos.line, c.line) << e.what();
            EXPECT_EQ(p.subject, c.subject) << e.what();
            EXPECT_EQ(p.field, c.field) << e.what();
            // Only a part is looked for, because some details go on to name a path in the scratch
            // folder, which changes from run to run.
            EXPECT_NE(p.detail.find(c.detail), std::string::npos) << e.what();
            // The message a person reads carries all of it.
            std::string where = p.pos.file + (c.line ? ":" + std::to_string(c.line) : "") + ": ";
            EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
        }
        // Many rows hold a sound clip beside the damage, such as the clip a next to a bad picture
        // or index. If the loader registered clips as it read them, before the checks on the whole
        // library were done, that clip would show up here.
        EXPECT_TRUE(lib.clipNames().empty()) << "a damaged library must not be registered in part";
    }
}

// The counterpart to the table: several independent faults in one folder must all be reported
// together, so that a person can mend them in one go.
TEST(MalformedAssets, EveryProblemOfARunIsReported) {
    afx::TempDir dir;
    dir.write("clips/a.clip", "clip a\nframes 2\nplace all b q\nlabel 5 x\nbogus\n");
    // The fourth fault is in another file: this picture has no viewBox. No clip places it, and it
    // is checked all the same.
    dir.write("pictures/bad.svg", "<svg/>");
    rt::Library lib;
    try {
        loadAssets(dir.path, lib);
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        std::vector<int> lines;
        for (auto& p : e.problems()) lines.push_back(p.pos.line);
        // Three from the clip and one from the picture. The label and the picture are covered by
        // this count alone; the other two are also looked up by their text.
        EXPECT_EQ(e.problems().size(), 4u) << e.what();
        // This spells out the full order of a message line: file, line, subject, field, detail.
        // The search starts at the file name because the folder before it differs from run to run.
        EXPECT_NE(std::string(e.what()).find("a.clip:3: clip \"a\": place \"b\": asset \"q\" is not in the library"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("a.clip:5: clip \"a\": bogus: unknown statement"), std::string::npos) << e.what();
    }
}
