#pragma once
// The real shell on a headless runtime, driven by scripts as a child would:
// taps through real hit testing, virtual time, sounds with their real
// lengths. Screens come from a folder of assets (the shell's stand-ins by
// default); the games are fixture drivers registered here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "assets/AssetLibrary.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/AppHooks.hpp"
#include "classes/Classes.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/Screen.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace world {

// A stand-in game on the shell's stand-in screen: its back button leaves to
// the home menu, and it keeps every call the shell makes on it, in order
// ("covered overlay", "uncovered quit dialog", "background", "leave"). The
// games' own answers to those calls are tested with the real games.
struct FixtureDriver : classes::Screen {
    std::string kind;
    std::shared_ptr<rt::MovieClip> screen;
    std::vector<std::string> calls;
    static inline FixtureDriver* last = nullptr;
    FixtureDriver(std::string k, std::shared_ptr<rt::MovieClip> s) : kind(std::move(k)), screen(std::move(s)) {
        last = this;
        if (auto b = screen->childByName("getBack_btn")) b->on(rt::ev::CLICK, this, &FixtureDriver::onBackEvent);
    }
    // The calls of the last driver the shell let go, readable after it is gone.
    static inline std::vector<std::string> goneCalls;
    ~FixtureDriver() override {
        goneCalls = calls;
        if (last == this) last = nullptr;
    }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    void onBackEvent(rt::Event*) { screen->dispatch("backLobby"); }
    void covered(classes::Layer by) override { calls.push_back(std::string("covered ") + classes::layerName(by)); }
    void uncovered(classes::Layer by) override { calls.push_back(std::string("uncovered ") + classes::layerName(by)); }
    void onBackground() override { calls.push_back("background"); }
    void onForeground() override { calls.push_back("foreground"); }
    void onLeave() override { calls.push_back("leave"); }
    rt::DisplayObject* firstControl() override { return screen->childByName("btn1").get(); }
};

// A fresh, empty folder of its own (process ids come round again, so a
// name is never trusted to be unused).
inline std::filesystem::path tempDir(const std::string& tag) {
    static std::random_device rd;
    auto d = std::filesystem::temp_directory_path() /
             ("numberpond-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

struct GameWorld {
    rt::Runtime rt;
    std::shared_ptr<rt::HeadlessAudio> audio;
    std::shared_ptr<classes::GameRegistry> games;
    std::shared_ptr<classes::Main> main;
    std::ostringstream out, err;
    std::unique_ptr<rt::Renderer> renderer;
    std::unique_ptr<rt::ScriptRunner> sr;
    std::filesystem::path dataDir;
    bool ownDataDir = false;

    explicit GameWorld(classes::LocalDate date = {2026, 3, 7}, std::filesystem::path dir = {},
                       std::filesystem::path assetDir = NP_TEST_DATA "/shell") {
        rt.seed(7);
        ownDataDir = dir.empty();
        dataDir = ownDataDir ? tempDir("data") : dir;
        rt::LocalStore::setDataDir(dataDir);
        audio = rt::HeadlessAudio::install(rt);
        assets::loadAssets(assetDir, rt.library(), nullptr);
        assets::loadSounds(*audio, NP_ASSET_DIR);
        games = std::make_shared<classes::GameRegistry>(rt.library());
        classes::registerClasses(*games);
        // The stand-in screens get stand-in drivers in place of the real
        // games, registered as the games register them otherwise.
        for (const char* screen : {"ballGame", "testGame", "waterGame"}) {
            classes::GameScreen g = *games->game(screen);
            g.makeDriver = [kind = std::string(screen)](classes::Shell&, std::shared_ptr<rt::MovieClip> s) {
                return std::make_unique<FixtureDriver>(kind, std::move(s));
            };
            g.shownFirst = nullptr;
            games->addGame(screen, std::move(g), {});
        }
        main = std::make_shared<classes::Main>(rt, games, classes::DeploySettings{}, date);
        rt.stage().addChild(main);
        // The app's own renderer and hooks: hit tests against the pictures'
        // pixels, the record, the sound log and screenshots as the app has them.
        renderer = classes::makeAppRenderer(rt, 1024, 768, main->settings());
        sr = std::make_unique<rt::ScriptRunner>(rt, classes::appScriptHooks(main, rt, *renderer), out, err);
    }
    ~GameWorld() {
        main.reset();
        rt::LocalStore::setDataDir({});
        if (ownDataDir) std::filesystem::remove_all(dataDir);
    }

    // Runs script lines; a failure is reported with the script's own message.
    bool run(const std::string& script) {
        err.str("");
        bool ok = sr->runText(script, "scenario");
        if (!ok) ADD_FAILURE() << err.str();
        return ok;
    }
    // Past the logo to the home menu.
    void toHome() { run("wait 1200\nexpect classes.LobbyMain exists == true"); }
};

} // namespace world
