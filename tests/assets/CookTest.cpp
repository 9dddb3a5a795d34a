#include <gtest/gtest.h>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"
#include "assets/Cook.hpp"
#include "assets/Svg.hpp"

using namespace assets;
namespace fs = std::filesystem;

TEST(CookSvg, KeepsTheDrawingAndDropsEditorLeftovers) {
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
    EXPECT_DOUBLE_EQ(r.info.originX, 40);
    EXPECT_DOUBLE_EQ(r.info.originY, 30);
    for (const char* gone : {"drawn for the lobby", "metadata", "someone", "namedview", "inkscape", "sodipodi", "80px"})
        EXPECT_EQ(r.cooked.find(gone), std::string::npos) << gone << "\n" << r.cooked;
    for (const char* kept : {"<circle id=\"c\" r=\"20\" fill=\"url(#grad)\"/>", "id=\"g1\"", "width=\"80\"", "height=\"60\"", "CDATA", "<use href=\"#c\"/>"})
        EXPECT_NE(r.cooked.find(kept), std::string::npos) << kept << "\n" << r.cooked;
    EXPECT_EQ(rsvgParseError(r.cooked), "");
}

TEST(Cook, GeneratedFamiliesJoinTheLibrary) {
    afx::TempDir hand, gen, out;
    hand.write("clips/screen.clip", "clip screen\n    place all ball_mc ballLook x=100\n");
    gen.write("pictures/ball/look1.svg", afx::svgBox(80, 80));
    gen.write("pictures/ball/look2.svg", afx::svgBox(80, 80));
    gen.write("clips/balls.clip", "clip ballLook\n    flipbook ball.look{1..2}\n    at 1 stop\n");
    Problems pr;
    CookReport rep;
    ASSERT_TRUE(cookAssets({{hand.path, ""}, {gen.path, "balls"}}, out.path, pr, &rep)) << pr.text();
    EXPECT_EQ(rep.clips, 2u);
    EXPECT_EQ(rep.pictures, 2u);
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
    ASSERT_TRUE(cookAssets({{src.path, ""}}, out.path, pr)) << pr.text();
    ASSERT_TRUE(fs::exists(out.path / kIndexFile));

    // The picture is renamed: the old cooked folder must not be loadable any more.
    fs::rename(src.path / "pictures" / "p.svg", src.path / "pictures" / "q.svg");
    EXPECT_FALSE(cookAssets({{src.path, ""}}, out.path, pr));
    ASSERT_EQ(pr.size(), 1u);
    EXPECT_EQ(pr.list()[0].pos.line, 2);
    EXPECT_FALSE(fs::exists(out.path / kIndexFile));
}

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
