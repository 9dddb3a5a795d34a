/*
 * Runs small hand-written asset folders and SVG texts through the cook step and checks what comes
 * out. The picture tests call cookSvg on a string and read the verdict, size, cooked text and
 * reason from its result. The library tests fill scratch folders, hand them to cookAssets as
 * source roots paired with a family name, then look at the output folder, the problem list or a
 * library loaded back from that output. The tests share no state, since the scratch folders are
 * locals that delete themselves. One picture test also walks the pictures under NP_ASSET_DIR, so
 * that folder has to be filled first.
 */
#include <gtest/gtest.h>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"
#include "assets/Cook.hpp"
#include "assets/Svg.hpp"

using namespace assets;
namespace fs = std::filesystem;

TEST(CookSvg, KeepsTheDrawingAndDropsEditorLeftovers) {
    // The viewBox mixes a comma with spaces, and the svg tag has a width but no height, so the
    // size has to be worked out from the viewBox rather than copied.
    const std::string src = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- drawn for the lobby -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
     viewBox="-40,-30 80 60" width="80px" inkscape:version="1.2">
  <metadata><rdf>someone</rdf></metadata>
  <sodipodi:namedview pagecolor="#ffffff"><inkscape:grid/></sodipodi:namedview>
  <style><![CDATA[ .t { font-family: Andika, sans-serif; } ]]></style>
  <g inkscape:label="Layer 1" id="g1">
    <circle id="c" r="20" fill="url(#grad)"/>
    <use href="#c"/>
  </g>
</svg>
)svg";
    SvgResult r = cookSvg(src);
    ASSERT_TRUE(r.ok) << r.why << " line " << r.line;
    EXPECT_DOUBLE_EQ(r.info.width, 80);
    EXPECT_DOUBLE_EQ(r.info.height, 60);
    // The origin is the viewBox corner with its sign turned: a left edge of -40 puts the drawing's
    // zero point 40 units in from the left, and a top of -30 puts it 30 down.
    EXPECT_DOUBLE_EQ(r.info.originX, 40);
    EXPECT_DOUBLE_EQ(r.info.originY, 30);
    // "someone" stands inside the dropped metadata, so this proves the contents went with the
    // element and not just its tags. "80px" must go because the width is written again as a bare
    // number.
    for (const char* gone : {"drawn for the lobby", "metadata", "someone", "namedview", "inkscape", "sodipodi", "80px"})
        EXPECT_EQ(r.cooked.find(gone), std::string::npos) << gone << "\n" << r.cooked;
    // The height was not in the source and comes from the viewBox. The circle is matched as a
    // whole tag, so a reordered attribute or changed quote fails here, and the reference to #grad
    // stays although the sample defines no such gradient.
    for (const char* kept : {"<circle id=\"c\" r=\"20\" fill=\"url(#grad)\"/>", "id=\"g1\"", "width=\"80\"", "height=\"60\"", "CDATA", "<use href=\"#c\"/>"})
        EXPECT_NE(r.cooked.find(kept), std::string::npos) << kept << "\n" << r.cooked;
    // The string searches above would pass on broken markup too, so the cooked text also goes
    // through librsvg's parser.
    EXPECT_EQ(rsvgParseError(r.cooked), "");
}

// The hand-written clip places ballLook, which only the second root defines. The cook therefore
// has to resolve names over all roots together; checking one root at a time would report ballLook
// as missing.
TEST(Cook, GeneratedFamiliesJoinTheLibrary) {
    afx::TempDir hand, gen, out;
    hand.write("clips/screen.clip", "clip screen\n    place all ball_mc ballLook x=100\n");
    gen.write("pictures/ball/look1.svg", afx::svgBox(80, 80));
    gen.write("pictures/ball/look2.svg", afx::svgBox(80, 80));
    // The run {1..2} expands to ball.look1 and ball.look2, the names that pictures/ball/look1.svg
    // and look2.svg get from their paths. With no frames line, the two pictures alone make the
    // clip two frames long.
    gen.write("clips/balls.clip", "clip ballLook\n    flipbook ball.look{1..2}\n    at 1 stop\n");
    Problems pr;
    CookReport rep;
    ASSERT_TRUE(cookAssets({{hand.path, ""}, {gen.path, "balls"}}, out.path, pr, &rep)) << pr.text();
    EXPECT_EQ(rep.clips, 2u);
    EXPECT_EQ(rep.pictures, 2u);
    // The family name given with the root becomes the folder under clips/gen, which keeps
    // generated clip files apart from hand-written ones in the output.
    EXPECT_TRUE(fs::is_regular_file(out.path / "clips" / "gen" / "balls" / "balls.clip"));
    rt::Library lib;
    loadAssets(out.path, lib);
    EXPECT_EQ(lib.clip("ballLook")->totalFrames, 2);
    EXPECT_TRUE(lib.picture("ball.look2"));
}

TEST(Cook, AFailedCookLeavesNoLibraryBehind) {
    afx::TempDir src, out;
    src.write("clips/a.clip", "clip a\n    place all - p\n");
    src.write("pictures/p.svg", afx::svgBox(10, 10));
    Problems pr;
    // This first cook has to succeed, because it writes the index whose removal is checked at the
    // end.
    ASSERT_TRUE(cookAssets({{src.path, ""}}, out.path, pr)) << pr.text();
    ASSERT_TRUE(fs::exists(out.path / kIndexFile));

    // The picture is renamed: the old cooked folder must not be loadable any more.
    fs::rename(src.path / "pictures" / "p.svg", src.path / "pictures" / "q.svg");
    EXPECT_FALSE(cookAssets({{src.path, ""}}, out.path, pr));
    ASSERT_EQ(pr.size(), 1u);
    EXPECT_EQ(pr.list()[0].pos.line, 2);
    // Only the index is looked for; other files of the earlier cook may still lie in the folder.
    EXPECT_FALSE(fs::exists(out.path / kIndexFile));
}

// A family name does not become part of an asset's name: both files are called ball.look1 even
// though one root belongs to "balls". The clash is one problem that carries both paths, not one
// problem for each file.
TEST(Cook, NamesClashingAcrossFamiliesNameBothFiles) {
    afx::TempDir hand, gen, out;
    hand.write("pictures/ball/look1.svg", afx::svgBox(10, 10));
    gen.write("pictures/ball/look1.svg", afx::svgBox(10, 10));
    Problems pr;
    EXPECT_FALSE(cookAssets({{hand.path, ""}, {gen.path, "balls"}}, out.path, pr));
    ASSERT_EQ(pr.size(), 1u);
    std::string m = pr.list()[0].message();
    EXPECT_NE(m.find((gen.path / "pictures/ball/look1.svg").string()), std::string::npos) << m;
    EXPECT_NE(m.find((hand.path / "pictures/ball/look1.svg").string()), std::string::npos) << m;
}

TEST(Cook, WhatLibrsvgCannotReadIsAProblem) {
    afx::TempDir src, out;
    // Well formed enough for our own checks; an undefined entity stops librsvg.
    src.write("pictures/p.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"><text>&nosuch;</text></svg>\n");
    Problems pr;
    EXPECT_FALSE(cookAssets({{src.path, ""}}, out.path, pr));
    ASSERT_EQ(pr.size(), 1u);
    EXPECT_EQ(pr.list()[0].subject, "picture \"p\"");
    EXPECT_NE(pr.list()[0].detail.find("librsvg cannot read it"), std::string::npos) << pr.text();
}

// A cooked picture is a fixed point of the cook step: cooking it again
// gives the same bytes, for the sample with every kind of leftover and for
// every picture the game ships.
TEST(CookSvg, CookingACookedPictureGivesTheSameFile) {
    // Compared with the sample of the first test, this adds a DOCTYPE, a comment after the root
    // element and a width with twelve decimals. The long number matters: if writing it out rounded
    // it, reading it back and writing it again would still have to give the same digits.
    const std::string sample = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg>
<!-- drawn for the lobby -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     viewBox="-40,-30 80.123456789012 60" width="80.123456789012px" inkscape:version="1.2">
  <metadata><rdf>someone</rdf></metadata>
  <style><![CDATA[ .t { font-family: Andika, sans-serif; } ]]></style>
  <g inkscape:label="Layer 1" id="g1"><circle r="20" fill="url(#grad)"/></g>
</svg>
<!-- after -->
)svg";
    std::vector<std::pair<std::string, std::string>> pictures = {{"sample", sample}};
    // The walk throws when the pictures folder is not there, so unlike a skipped test this one
    // fails without cooked assets.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(NP_ASSET_DIR) / "pictures"))
        if (e.path().extension() == ".svg") pictures.push_back({e.path().string(), afx::readText(e.path())});
    // Guards against a nearly empty folder, where the loop would prove little beyond the sample.
    ASSERT_GT(pictures.size(), 50u);
    for (const auto& [name, text] : pictures) {
        SCOPED_TRACE(name);
        SvgResult once = cookSvg(text);
        ASSERT_TRUE(once.ok) << once.why << " line " << once.line;
        SvgResult twice = cookSvg(once.cooked);
        ASSERT_TRUE(twice.ok) << twice.why << " line " << twice.line;
        EXPECT_EQ(twice.cooked, once.cooked);
        EXPECT_EQ(twice.info.width, once.info.width);
        // Shipped pictures are cooked already, so even the first pass must leave them byte for
        // byte as they are. The sample is left out because its leftovers are bound to change on
        // that pass.
        if (name != "sample") {
            EXPECT_EQ(once.cooked, text);
        }
    }
}

// Nothing outside the file, however it is spelt: references decoded as the
// XML parser decodes them, CSS escapes and case as a CSS parser reads them,
// and style text checked whole after comments and dropped elements are gone.
// Style text the check refuses fails the cook instead of vanishing.
TEST(CookSvg, RefusesEveryWayOfReachingOutsideTheFile) {
    auto pic = [](const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">" + body + "</svg>";
    };
    struct Case {
        const char* what;
        std::string body;
        bool ok;
    };
    // The first three cases must pass, so that a check refusing all url() or style text is caught
    // as well. The others spell the same few things differently: &#114; is the letter r and &#x75;
    // is u to the XML parser, while \75 is u to a CSS parser, the space after it ending the
    // escape. In the split imports no single piece contains "@import"; it appears only once the
    // pieces are joined.
    const Case cases[] = {
        {"local gradient", "<circle r='5' fill='url(#g)'/>", true},
        {"local, spaced and quoted", "<circle r='5' fill=\"url( '#g' )\"/>", true},
        {"Andika style", "<style>.t{font-family:Andika}</style><text class='t'>1 &amp; 2</text>", true},
        {"plain url", "<circle r='5' fill='url(http://x/y)'/>", false},
        {"upper-case URL", "<circle r='5' fill='URL(http://x/y)'/>", false},
        {"character reference in url", "<circle r='5' fill='u&#114;l(http://x/y)'/>", false},
        {"hex reference in url", "<circle r='5' fill='&#x75;rl(http://x/y)'/>", false},
        {"CSS escape in url", "<circle r='5' style='fill:\\75 rl(http://x/y)'/>", false},
        {"newline before the address", "<circle r='5' fill='url(\nhttp://x/y)'/>", false},
        {"reference in href", "<use href='&#104;ttp://x/y#a'/>", false},
        {"reference in import", "<style>@&#x69;mport 'x.css';</style>", false},
        {"escape in import", "<style>@\\69mport 'x.css';</style>", false},
        {"import split by a comment", "<style>@imp<!-- -->ort 'x.css';</style>", false},
        {"import split by a dropped element", "<style>@imp<metadata/>ort 'x.css';</style>", false},
        {"import split across CDATA", "<style><![CDATA[@imp]]><![CDATA[ort 'x.css';]]></style>", false},
        {"import in a style attribute", "<g style=\"@import 'x.css'\"/>", false},
        {"refused font in style text", "<style>.t{font-family:Arial}</style>", false},
        {"refused font by reference", "<text font-family='&#65;rial'>1</text>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvgResult r = cookSvg(pic(c.body));
        EXPECT_EQ(r.ok, c.ok) << r.why << "\n" << r.cooked;
        // A refusal has to come with a reason, since that is what the cook can show for the
        // picture.
        if (!c.ok) {
            EXPECT_FALSE(r.why.empty());
        }
    }
}

// A processing instruction can link a stylesheet the renderer would load from
// beside the cooked picture; only the XML declaration, once and first, passes.
TEST(CookSvg, RefusesEveryProcessingInstructionButTheDeclaration) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle r='5'/></svg>\n";
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } const cases[] = {
        {"declaration", decl + svg, true},
        {"bare declaration", "<?xml?>" + svg, true},
        {"stylesheet link", "<?xml-stylesheet type=\"text/css\" href=\"x.css\"?>\n" + svg, false},
        {"stylesheet after the declaration", decl + "<?xml-stylesheet href=\"x.css\"?>\n" + svg, false},
        {"stylesheet inside the drawing",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><?xml-stylesheet href=\"x.css\"?></svg>", false},
        {"other instruction", "<?php echo 1; ?>" + svg, false},
        {"upper-case declaration", "<?XML version=\"1.0\"?>" + svg, false},
        {"second declaration", decl + decl + svg, false},
        {"declaration after the drawing", svg + decl, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvgResult r = cookSvg(c.text);
        EXPECT_EQ(r.ok, c.ok) << r.why << "\n" << r.cooked;
        if (!c.ok) {
            // All refusals here give the same kind of reason, including a second or late
            // declaration, so the text must mention the XML declaration whatever the instruction
            // was.
            EXPECT_NE(r.why.find("XML declaration"), std::string::npos) << r.why;
            EXPECT_EQ(r.cooked.find("stylesheet"), std::string::npos);
        }
    }
}
