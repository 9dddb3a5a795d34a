// The shell's layers on a bare stage: what a tap reaches while layers are
// open, what the screen beneath is told, and whose rows a key runs.
#include <gtest/gtest.h>

#include "classes/LayerStack.hpp"
#include "runtime/Fixture.hpp"
#include "runtime/MovieClip.hpp"

namespace {

using classes::Layer;
using classes::LayerStack;
using Keys = LayerStack::Keys;

struct Recorder : classes::Screen {
    std::vector<std::string> calls;
    void covered(Layer by) override { calls.push_back(std::string("covered ") + classes::layerName(by)); }
    void uncovered(Layer by) override { calls.push_back(std::string("uncovered ") + classes::layerName(by)); }
};

struct Bare {
    rt::Runtime rt;
    std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
    LayerStack layers{*root};
    Bare() {
        fx::button(rt.library(), "btn", 100, 100);
        rt.stage().addChild(root);
    }
    // A clip on the root holding one button at (x, y): a screen or a layer
    // whose art covers only its button.
    std::pair<std::shared_ptr<rt::MovieClip>, rt::DisplayObject*> put(double x, double y) {
        auto holder = std::make_shared<rt::MovieClip>(fx::clip("holder", 1));
        auto b = rt.library().createAs<rt::MovieClip>("btn");
        b->x = x;
        b->y = y;
        holder->addChild(b);
        root->addChild(holder);
        return {holder, b.get()};
    }
    bool reaches(rt::DisplayObject* b) { return rt.stage().hitTarget(b->x + 50, b->y + 50) == b; }
};

TEST(LayerStack, OnlyTheTopLayerTakesTapsEvenWhereItDrawsNothing) {
    Bare s;
    Recorder screen;
    auto [screenMc, screenBtn] = s.put(0, 0);
    s.layers.setScreen(&screen, screenMc, {});
    auto [overlayMc, overlayBtn] = s.put(300, 0);
    auto [quitMc, quitBtn] = s.put(600, 0);
    ASSERT_TRUE(s.reaches(screenBtn) && s.reaches(overlayBtn) && s.reaches(quitBtn));

    s.layers.open(Layer::Overlay, overlayMc, Keys::Pass);
    EXPECT_FALSE(s.reaches(screenBtn));
    EXPECT_TRUE(s.reaches(overlayBtn));
    s.layers.open(Layer::QuitDialog, quitMc, Keys::Add);
    EXPECT_FALSE(s.reaches(screenBtn));
    EXPECT_FALSE(s.reaches(overlayBtn));
    EXPECT_TRUE(s.reaches(quitBtn));
    EXPECT_EQ(s.layers.describe(), "screen < overlay < quit dialog");

    s.layers.close(Layer::QuitDialog);
    EXPECT_TRUE(s.reaches(overlayBtn));
    EXPECT_FALSE(s.reaches(screenBtn));
    s.layers.close(Layer::Overlay);
    EXPECT_TRUE(s.reaches(screenBtn));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"covered overlay", "covered quit dialog", "uncovered quit dialog",
                                                      "uncovered overlay"}));
}

TEST(LayerStack, LayersKeepTheirOrderAndAScreenShownBeneathThemIsCoveredAtOnce) {
    Bare s;
    auto [quitMc, quitBtn] = s.put(600, 0);
    auto [gateMc, gateBtn] = s.put(300, 0);
    s.layers.open(Layer::QuitDialog, quitMc, Keys::Add);
    s.layers.open(Layer::Gate, gateMc, Keys::Take); // opened later, but lies beneath the dialog
    EXPECT_EQ(s.layers.describe(), "no screen < gate < quit dialog");
    EXPECT_GT(s.root->indexOf(quitMc.get()), s.root->indexOf(gateMc.get()));
    EXPECT_TRUE(s.reaches(quitBtn));
    EXPECT_FALSE(s.reaches(gateBtn));

    Recorder screen;
    auto [screenMc, screenBtn] = s.put(0, 0);
    s.layers.setScreen(&screen, screenMc, {});
    EXPECT_FALSE(s.reaches(screenBtn));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"covered gate", "covered quit dialog"}));
    // A screen leaving is not told its layers closed.
    s.layers.close(Layer::Gate, false);
    EXPECT_EQ(screen.calls.size(), 2u);
}

// Which rows a key runs: those of the top layer or screen that takes keys,
// with the rows the layers above it add.
TEST(LayerStack, KeysGoToTheTopmostTakerWithTheRowsAddedAbove) {
    auto row = [](std::string tag) {
        return classes::actRow([tag] { return nullptr; }, 0, [tag](rt::DisplayObject&) {});
    };
    auto count = [](const std::optional<classes::FocusMap>& m) { return m ? int(m->size()) : -1; };
    struct Case {
        const char* what;
        int screenRows;
        bool gate, quit;
        int rows; // -1: the key does nothing
    } cases[] = {
        {"a screen with rows", 2, false, false, 2},
        {"a screen without rows", 0, false, false, -1},
        // the dialog still answers keys where the screen beneath takes none
        {"the quit dialog over a screen without rows", 0, false, true, 1},
        {"the quit dialog over a screen with rows", 2, false, true, 3},
        {"the gate over a screen without rows", 0, true, false, 4},
        {"the quit dialog over the gate", 2, true, true, 5},
    };
    for (const auto& c : cases) {
        Bare s;
        Recorder screen;
        classes::FocusMap rows;
        for (int i = 0; i < c.screenRows; ++i) rows.push_back(row("screen"));
        s.layers.setScreen(&screen, s.put(0, 0).first, rows);
        s.layers.open(Layer::Overlay, s.put(100, 0).first, Keys::Pass, {row("overlay")});
        if (c.gate) s.layers.open(Layer::Gate, s.put(200, 0).first, Keys::Take, {row("g"), row("g"), row("g"), row("g")});
        if (c.quit) s.layers.open(Layer::QuitDialog, s.put(300, 0).first, Keys::Add, {row("quit")});
        EXPECT_EQ(count(s.layers.keyRows()), c.rows) << c.what;
    }
}

} // namespace
