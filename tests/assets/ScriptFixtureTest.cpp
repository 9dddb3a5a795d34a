// The command-line script runner against a library loaded from files: the
// fixture panel, driven by the same kind of class the game links to clips.
#include <gtest/gtest.h>

#include <sstream>

#include "AssetFixture.hpp"
#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace {

// The constructor finds the buttons by name and uses the results directly, so the loaded
// definition must already hold go_btn and back_btn. Each handler changes both the frame label and
// the title, which gives a script two things to check.
struct PanelMain : rt::MovieClip {
    explicit PanelMain(rt::ClipDefPtr d) : rt::MovieClip(std::move(d)) {
        childByName("go_btn")->on(rt::ev::CLICK, this, &PanelMain::onGoClickEvent);
        childByName("back_btn")->on(rt::ev::CLICK, this, &PanelMain::onBackClickEvent);
    }
    void onGoClickEvent(rt::Event*) {
        gotoAndStop("open");
        childAs<rt::TextField>("title_txt")->setText("Open");
    }
    void onBackClickEvent(rt::Event*) {
        gotoAndStop("closed");
        childAs<rt::TextField>("title_txt")->setText("Closed");
    }
};

class ScriptFixture : public ::testing::Test {
protected:
    rt::Runtime rt;
    std::ostringstream out, err;
    // Declared after rt, out and err because it is built from them, and members are built in
    // declaration order.
    rt::ScriptRunner sr{rt, {}, out, err};

    void SetUp() override {
        assets::loadAssets(afx::fixtureDir(), rt.library());
        // Assets come first, then the class link, then create(), so that the panel put on the
        // stage is a PanelMain with its handlers attached.
        rt.library().addClass<PanelMain>("fixture.panel");
        rt.stage().addChild(rt.library().create("fixture.panel"));
    }
};

} // namespace

TEST_F(ScriptFixture, TheScriptPassesAgainstTheLoadedPanel) {
    EXPECT_TRUE(sr.runFile(afx::fixtureDir().string() + "/panel.script")) << err.str();
}

TEST_F(ScriptFixture, AFailedExpectNamesTheLineAndWhatWasFound) {
    EXPECT_FALSE(sr.runText("tap go_btn\nexpect fixture.panel currentLabel == closed\n", "check.script"));
    EXPECT_NE(err.str().find("check.script:2"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("open"), std::string::npos) << err.str();
}
