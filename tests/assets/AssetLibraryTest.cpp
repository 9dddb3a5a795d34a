/*
 * Loads asset folders with loadAssets and checks what the library then holds, from raw definitions
 * up to live clips on a stage. The fixture folder is read in place, and whatever a test writes
 * goes to a TempDir. One test cooks the fixture and holds both folders to the same expectations.
 * Another picks a folder with findAssetDir, which reads an environment variable, so that test sets
 * and clears state shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"
#include "assets/Cook.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "assets/Contract.hpp"
#include "runtime/TextField.hpp"

using namespace assets;
namespace fs = std::filesystem;

namespace {

// Run on both the source and the cooked library, so the two are held to the same numbers. The
// names are compared as a list, so their order counts too. A failed ASSERT leaves this helper
// only; the calling test carries on.
void expectFixtureLibrary(const rt::Library& lib) {
    auto names = lib.clipNames();
    EXPECT_EQ(names, (std::vector<std::string>{"fixture.button", "fixture.digit", "fixture.info", "fixture.panel"}));
    EXPECT_EQ(lib.pictureNames().size(), 6u);
    auto face = lib.picture("fixture.buttonFace");
    ASSERT_TRUE(face);
    EXPECT_DOUBLE_EQ(face->width, 160);
    EXPECT_DOUBLE_EQ(face->height, 100);
    EXPECT_DOUBLE_EQ(face->originX, 80); // the drawing's (0,0) is the button's centre
    EXPECT_DOUBLE_EQ(face->originY, 50);
    EXPECT_TRUE(fs::is_regular_file(face->svgFile)) << face->svgFile;
    auto back = lib.picture("fixture.backdrop");
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->width, 1024);
    EXPECT_DOUBLE_EQ(back->originX, 0);
}

} // namespace

TEST(AssetLibrary, LoadsSourcesAndTheirCookedFolderAlike) {
    rt::Library fromSources;
    auto r = loadAssets(afx::fixtureDir(), fromSources);
    EXPECT_EQ(r.clips, 4u);
    EXPECT_EQ(r.pictures, 6u);
    expectFixtureLibrary(fromSources);

    afx::TempDir out;
    Problems pr;
    // Fatal on failure, because the checks and the second load below need the cooked folder.
    ASSERT_TRUE(cookAssets({{afx::fixtureDir(), ""}}, out.path, pr)) << pr.text();
    EXPECT_TRUE(fs::is_regular_file(out.path / kIndexFile));
    EXPECT_TRUE(fs::is_regular_file(out.path / "clips" / "fixture.clip"));
    EXPECT_TRUE(fs::is_regular_file(out.path / "pictures" / "fixture.digit2.svg"));
    rt::Library cooked;
    loadAssets(out.path, cooked);
    expectFixtureLibrary(cooked);
    // Shows that the cooked library points into its own folder. A path leading back to the sources
    // would still pass the checks above.
    EXPECT_EQ(fs::path(cooked.picture("fixture.dot")->svgFile).parent_path(), out.path / "pictures");
    // Same definitions either way.
    for (auto& n : fromSources.clipNames()) {
        auto a = fromSources.clip(n), b = cooked.clip(n);
        // Checked before b is read; a needs no check, as its name came from the same library.
        ASSERT_TRUE(b) << n;
        EXPECT_EQ(a->totalFrames, b->totalFrames) << n;
        EXPECT_EQ(a->labels, b->labels) << n;
        EXPECT_EQ(a->placements.size(), b->placements.size()) << n;
    }
}

TEST(AssetLibrary, LoadedClipsBehaveAsWritten) {
    rt::Runtime rt;
    loadAssets(afx::fixtureDir(), rt.library());
    auto panel = rt.library().createAs<rt::MovieClip>("fixture.panel");
    rt.stage().addChild(panel);
    EXPECT_FALSE(panel->isPlaying()); // `at 1 stop`
    EXPECT_EQ(panel->currentLabel(), "closed");
    auto back = panel->childAs<rt::MovieClip>("back_btn");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentFrame(), 2);
    EXPECT_FALSE(back->isPlaying());
    EXPECT_TRUE(back->buttonMode);
    EXPECT_DOUBLE_EQ(back->x, 500);
    auto title = panel->childAs<rt::TextField>("title_txt");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->format().color, 0x2A4A8Au);
    EXPECT_EQ(title->format().align, rt::TextDef::Align::Center);
    EXPECT_FALSE(panel->childByName("info_mc"));
    // Fetched once on frame 1 and read again after each jump, so the same object has to live on
    // from frame to frame.
    auto marker = panel->childByName("marker");
    EXPECT_DOUBLE_EQ(marker->x, 100);

    panel->gotoAndStop(2);
    // x is 100 on frame 1 and 900 on "open", and (100 + 900) / 2 = 500.
    EXPECT_DOUBLE_EQ(marker->x, 500); // halfway between the keys
    EXPECT_DOUBLE_EQ(marker->alpha, 0.75);
    panel->gotoAndStop("open");
    EXPECT_DOUBLE_EQ(marker->x, 900);
    auto info = panel->childAs<rt::MovieClip>("info_mc");
    ASSERT_TRUE(info);
    auto digit = info->childAs<rt::MovieClip>("digit_mc");
    ASSERT_TRUE(digit);
    EXPECT_EQ(digit->currentFrame(), 3);
    ASSERT_EQ(digit->numChildren(), 1u);
    // Frame 3 shows digit2: the number in the picture's name is one less than the frame.
    EXPECT_EQ(digit->childAt(0)->assetName, "fixture.digit2");
}

TEST(AssetLibrary, FindsTheFolderInTheDocumentedOrder) {
    // Three real folders, since a folder that is missing is an error and not a reason to try the
    // next choice.
    afx::TempDir a, b, c;
    ::unsetenv("NUMBERPOND_ASSETS");
    // The path given directly wins over --assets, which in turn wins over the environment variable
    // further down.
    EXPECT_EQ(findAssetDir(a.path.string(), {"--assets", b.path.string()}), a.path);
    EXPECT_EQ(findAssetDir("", {"numberpond", "--headless", "--assets", b.path.string()}), b.path);
    EXPECT_EQ(findAssetDir("", {"--assets=" + b.path.string()}), b.path);
    ::setenv("NUMBERPOND_ASSETS", c.path.string().c_str(), 1);
    EXPECT_EQ(findAssetDir("", {"--assets", b.path.string()}), b.path);
    // Arguments without --assets leave the choice to the variable, here folder c.
    EXPECT_EQ(findAssetDir("", {"--seed", "4"}), c.path);
    ::unsetenv("NUMBERPOND_ASSETS");
    EXPECT_EQ(executableDir(), fs::path(NP_BIN_DIR));

    // A folder that is not there is named, with how it was chosen.
    try {
        findAssetDir("", {"--assets", (a.path / "nope").string()});
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find((a.path / "nope").string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("from --assets"), std::string::npos) << e.what();
    }
    // --assets as the last word has no folder after it, which is an error too.
    EXPECT_THROW(findAssetDir("", {"--assets"}), AssetError);
}

TEST(AssetLibrary, SoundsComeWithTheFolder) {
    afx::TempDir dir;
    dir.copyFixture();
    // The file's stem becomes the sound's name. 120 ms at 44100 Hz are 5292 samples, or 10584
    // bytes after the 44-byte header.
    dir.write("sounds/clickSound.wav", afx::wavBytes(120));
    rt::Library lib;
    afx::NamesOnlyAudio audio;
    auto r = loadAssets(dir.path, lib, &audio);
    EXPECT_TRUE(r.soundsLoaded);
    EXPECT_EQ(r.sounds, 1u);
    EXPECT_TRUE(checkNeeds({Need::sound("clickSound")}, lib, &audio).empty());

    // A damaged sound stops the load and names the file; nothing is registered.
    dir.write("sounds/wrongSound.wav", "RIFF-not-really");
    // A fresh library and audio, so nothing from the first load can hide what the failed one
    // leaves behind.
    rt::Library lib2;
    afx::NamesOnlyAudio audio2;
    try {
        loadAssets(dir.path, lib2, &audio2);
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("wrongSound.wav"), std::string::npos) << e.what();
    }
    // The folder still holds good clips and a good clickSound.wav; a failed load must leave those
    // out as well.
    EXPECT_TRUE(lib2.clipNames().empty());
    EXPECT_TRUE(audio2.sounds.empty());
}
