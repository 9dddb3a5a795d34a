#pragma once
// The real shell on a headless runtime, driven by scripts as a child would:
// taps through real hit testing, virtual time, sounds with their real
// lengths. Screens come from a folder of assets (the shell's stand-ins by
// default); the games are fixture drivers registered here.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "assets/AssetLibrary.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/AppHooks.hpp"
#include "classes/Classes.hpp"
#include "classes/GameDriver.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace world {

// A stand-in game: its back button leaves to the home menu; it answers the
// shell's hooks as the real game of its screen does (the ball game pauses
// under the quit dialog, the ball and test games resume when the overlay
// closes, the aquarium goes home itself from the overlay) and counts the
// game operations that run.
struct FixtureDriver : classes::GameDriver {
    std::string kind;
    std::shared_ptr<rt::MovieClip> screen;
    int stops = 0, starts = 0, deles = 0, backs = 0, leaves = 0;
    int hooks = 0; // every hook the shell called
    static inline FixtureDriver* last = nullptr;
    FixtureDriver(std::string k, std::shared_ptr<rt::MovieClip> s) : kind(std::move(k)), screen(std::move(s)) {
        last = this;
        if (auto b = screen->childByName("getBack_btn")) b->on(rt::ev::CLICK, this, &FixtureDriver::onBackEvent);
    }
    ~FixtureDriver() override {
        if (last == this) last = nullptr;
    }
    bool ball() const { return kind == "ballGame"; }
    void onBackEvent(rt::Event*) { screen->dispatch("backLobby"); }
    void stopGame() { ++stops; }
    void startGame() { ++starts; }
    void onDeleEvent() { ++deles; }
    void onGetBackLobby() {
        ++backs;
        screen->dispatch("backLobby");
    }
    void onQuitDialogOpened() override {
        ++hooks;
        if (ball()) stopGame();
    }
    void onQuitDialogClosed() override {
        ++hooks;
        if (ball()) startGame();
    }
    void onOverlayClosed() override {
        ++hooks;
        if (kind != "waterGame") startGame();
    }
    bool onOverlayHome() override {
        ++hooks;
        if (kind == "waterGame") {
            onGetBackLobby();
            return true;
        }
        onDeleEvent();
        return false;
    }
    void onLeave() override { ++leaves; }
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
        // The stand-in screens get stand-in drivers, in place of the real games.
        for (const char* screen : {"ballGame", "testGame", "waterGame"}) {
            classes::GameScreen g;
            if (std::string(screen) == "ballGame") {
                g.firstFocus = "btn1";
                g.events = {"soundClick", "minuClick", "backLobby", "getNextGame", "getNextBtn"};
                g.takesPicks = true;
            }
            if (std::string(screen) == "waterGame") g.music = "BgSound_W";
            g.makeDriver = [kind = std::string(screen)](classes::Shell&, std::shared_ptr<rt::MovieClip> s) {
                return std::make_unique<FixtureDriver>(kind, std::move(s));
            };
            games->addGame(screen, std::move(g), {});
        }
        main = std::make_shared<classes::Main>(games, date);
        rt.stage().addChild(main);
        // The app's own renderer and hooks: hit tests against the pictures'
        // pixels, the record, the sound log and screenshots as the app has them.
        renderer = classes::makeAppRenderer(rt, 1024, 768);
        sr = std::make_unique<rt::ScriptRunner>(rt, classes::appScriptHooks(main, *audio, rt, *renderer), out, err);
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
