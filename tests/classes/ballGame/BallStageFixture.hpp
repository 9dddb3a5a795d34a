#pragma once
// A ball stage on its own: a headless runtime with the real sounds, a screen
// clip (the real "ballGame" or the plain stand-in of tests/data/ballstage),
// and a driver stand-in that records what the stage asks of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/ballGame/BallStage.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

namespace ballfx {

struct Host : classes::ballGame::StageHost {
    std::vector<int> kinds{1}, colours{1}, numbers{1, 2, 3, 4, 5};
    int golds = 0, ends = 0, filters = 0, nextBtns = 0;
    std::vector<unsigned> goldOf, triesOf; // per finished question
    classes::ballGame::BallStage* stage = nullptr;
    rt::Runtime& runtime() const override { return rt::Runtime::current(); }
    const std::vector<int>& stageKinds() const override { return kinds; }
    const std::vector<int>& stageColours() const override { return colours; }
    const std::vector<int>& stageNumbers() const override { return numbers; }
    void onGetGold() override {
        ++golds;
        if (stage) {
            goldOf.push_back(stage->onGetGold());
            triesOf.push_back(stage->wrongNum + 1);
        }
    }
    void onAddClickBallGame() override { ++ends; }
    void onGetGameFilters() override { ++filters; }
    void onNextBtn() override { ++nextBtns; }
    std::vector<std::pair<int, int>> answers; // asked, chosen: each answer counted
    void onCountAnswer(int asked, int chosen) override { answers.emplace_back(asked, chosen); }
};

struct World {
    rt::Runtime rt;
    std::shared_ptr<rt::HeadlessAudio> audio;
    std::shared_ptr<rt::MovieClip> screen;
    size_t soundMark = 0;

    // assetDir: a source folder of clips and pictures, or the cooked library.
    explicit World(const std::string& assetDir, const std::string& screenAsset, int frame = 1, uint64_t seed = 7) {
        rt.seed(seed);
        audio = rt::HeadlessAudio::install(rt);
        assets::loadAssets(assetDir, rt.library(), nullptr);
        assets::loadSounds(*audio, NP_ASSET_DIR);
        screen = rt.library().createAs<rt::MovieClip>(screenAsset);
        rt.stage().addChild(screen);
        screen->gotoAndStop(frame);
    }

    rt::DisplayObject* at(const std::string& path) const {
        return rt::childPath(screen.get(), path);
    }
    rt::MovieClip* clip(const std::string& path) const { return dynamic_cast<rt::MovieClip*>(at(path)); }

    void ms(double m) { rt.advanceBy(rt::Us(m * 1000)); }
    void ticks(int n) { rt.runTicks(uint64_t(n)); }

    // A real tap on the middle of what the path names, through hit testing.
    void tap(const std::string& path) {
        rt::DisplayObject* o = at(path);
        ASSERT_TRUE(o) << "no " << path;
        const rt::Rect b = o->stageBounds();
        rt.stage().pointerDown(b.x + b.w / 2, b.y + b.h / 2);
        rt.stage().pointerUp(b.x + b.w / 2, b.y + b.h / 2);
    }

    // The sounds started since the last call, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const auto& log = audio->log();
        for (size_t i = soundMark; i < log.size(); ++i) out.push_back(log[i].name);
        soundMark = log.size();
        return out;
    }
    // Advances until the stage takes input (at most a minute of game time).
    bool untilInput(const classes::ballGame::BallStage& st) {
        for (int i = 0; i < 600 && !st._keyBool; ++i) ms(100);
        return st._keyBool;
    }
    // The spoken sounds started since the last call (clicks left out).
    std::vector<std::string> spoken() {
        std::vector<std::string> out;
        for (auto& n : sounds())
            if (n.rfind("clickSound", 0) != 0) out.push_back(n);
        return out;
    }
    // Advances until no cue plays (at most a minute of game time).
    void quiet() {
        for (int i = 0; i < 600 && audio->playingCount() > 0; ++i) ms(100);
        ticks(1);
    }
};

// The cooked library, which holds the real "ballGame" screen.
inline const char* cooked() { return NP_ASSET_DIR; }

// "right1" ... "right4" read as "praise", so a table need not know the draw.
inline std::string praiseAsWord(const std::vector<std::string>& v) {
    std::string s;
    for (auto x : v) {
        if (x.size() == 6 && x.rfind("right", 0) == 0) x = "praise";
        s += (s.empty() ? "" : " ") + x;
    }
    return s;
}

inline std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

} // namespace ballfx
