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
#include "classes/Classes.hpp"
#include "classes/GameDriver.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace world {

// A stand-in game: its back button leaves to the home menu; it counts what
// the shell asks of it.
struct FixtureDriver : classes::GameDriver {
    std::shared_ptr<rt::MovieClip> screen;
    int stops = 0, starts = 0, deles = 0, backs = 0;
    static inline FixtureDriver* last = nullptr;
    explicit FixtureDriver(std::shared_ptr<rt::MovieClip> s) : screen(std::move(s)) {
        last = this;
        if (auto b = screen->childByName("getBack_btn")) b->on(rt::ev::CLICK, this, &FixtureDriver::onBackEvent);
    }
    ~FixtureDriver() override {
        if (last == this) last = nullptr;
    }
    void onBackEvent(rt::Event*) { screen->dispatch("backLobby"); }
    void stopGame() override { ++stops; }
    void startGame() override { ++starts; }
    void onDeleEvent() override { ++deles; }
    void onGetBackLobby() override {
        ++backs;
        screen->dispatch("backLobby");
    }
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
    std::shared_ptr<classes::Main> main;
    std::ostringstream out, err;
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
        classes::registerClasses(rt.library());
        for (const char* screen : {"ballGame", "testGame", "waterGame"})
            classes::ScreenRegistry::add(screen, [](classes::Main&, std::shared_ptr<rt::MovieClip> s) {
                return std::make_unique<FixtureDriver>(std::move(s));
            });
        main = std::make_shared<classes::Main>(date);
        rt.stage().addChild(main);
        rt::ScriptHooks hooks;
        hooks.record = [this] { return main->_messageMc; };
        hooks.soundLog = [this] { return audio->log(); };
        sr = std::make_unique<rt::ScriptRunner>(rt, hooks, out, err);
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
