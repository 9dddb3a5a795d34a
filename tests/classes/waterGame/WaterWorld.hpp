/*
 * Writes a save record into a temporary folder, boots the game on that folder and hands tests the
 * live objects and the saved data. The record has to be on disk before the game starts, so
 * construction stores first and starts second. Tests then drive the game with script lines through
 * run and compare three views: the display tree, the record in memory and the record on disk.
 */
#pragma once
// The real shell with the shipped assets and the real aquarium, started
// from a saved record and entered through the home menu's aquarium button.
#include "../GameWorld.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"
#include "runtime/TextField.hpp"

namespace world {

// A record as a returning run would have it (dateArr present).
inline rt::Json waterRecord(long long gold = 100) {
    rt::Json r = classes::Main::defaultRecord();
    r["dateArr"] = {"2026-3-6"};
    r["goldNum"] = gold;
    return r;
}

inline rt::Json fishEntry(int jump, size_t at, bool dead = false, double deadX = 512) {
    // The index in goodsArrSet counts from 0 while pictures count from 1, so fish picture 1 gets
    // index 0.
    return {{"jumpNum", jump}, {"fishMcArrSet", at}, {"kindsNum", 1}, {"goodsArrSet", jump - 1},
            {"deadX", deadX}, {"deadBool", dead}};
}

inline rt::Json goodsEntry(int jump, size_t at, double x = 750, double y = 700) {
    // Kind 3 pictures begin at 15, so picture 20 gets index 5. An entry of another kind needs
    // kindsNum and goodsArrSet overwritten by the caller.
    return {{"jumpNum", jump}, {"goodsMcArrSet", at}, {"kindsNum", 3}, {"goodsArrSet", jump - 15},
            {"thisX", x}, {"thisY", y}};
}

struct WaterWorld {
    std::filesystem::path dir;
    std::unique_ptr<GameWorld> w;

    explicit WaterWorld(const rt::Json& rec, bool enter = true) : dir(tempDir("water")) {
        store(rec);
        start(enter);
    }
    ~WaterWorld() {
        // The game goes before its data folder is deleted, so nothing is still running on files
        // that vanish.
        w.reset();
        std::filesystem::remove_all(dir);
    }
    void store(const rt::Json& rec) {
        rt::LocalStore::setDataDir(dir);
        auto s = rt::LocalStore::open("test");
        s.set("myObj", rec);
        EXPECT_TRUE(s.flush());
    }
    // A fresh start of the app on the same data folder.
    void start(bool enter = true) {
        // Ends the old run before the new one opens the same folder. Pointers and references taken
        // from the old run dangle afterwards and must be fetched again.
        w.reset();
        w = std::make_unique<GameWorld>(classes::LocalDate{2026, 3, 7}, dir, NP_ASSET_DIR);
        classes::waterGame::registerGame(*w->games); // the real aquarium, not the stand-in
        run("wait 4000\nexpect classes.LobbyMain exists == true");
        // With enter false the run stays in the lobby, so a test can change settings before it
        // taps the button itself.
        if (enter) run("tap game_btn\nticks 1\nexpect waterGame exists == true");
    }
    bool run(const std::string& s) { return w->run(s); }
    rt::Json& rec() { return w->main->record(); }
    // Reads through a newly opened store, so it shows what was saved, where rec() shows the
    // running game's own copy. Gives a null value if no record is there.
    rt::Json stored() {
        auto s = rt::LocalStore::open("test");
        auto* v = s.get("myObj");
        return v ? *v : rt::Json();
    }
    classes::waterGame::WaterGameMain* driver() {
        return dynamic_cast<classes::waterGame::WaterGameMain*>(w->main->driver());
    }
    rt::MovieClip& screen() { return *w->main->gameScreen(); }
    rt::Container& tank() { return *screen().childAs<rt::Container>("addMc"); }
    rt::MovieClip& tool() { return *screen().childAs<rt::MovieClip>("tool_mc"); }
    rt::MovieClip& slot(int n) { return *tool().childAs<rt::MovieClip>("goods_mc" + std::to_string(n)); }
    std::string slotText(int n) { return dynamic_cast<rt::TextField&>(*slot(n).childByName("txt")).text(); }
    classes::waterGame::WaterGameWindowMain* window() {
        auto& kids = screen().children();
        // Only the topmost child counts: a window with something else above it gives nullptr.
        return kids.empty() ? nullptr : dynamic_cast<classes::waterGame::WaterGameWindowMain*>(kids.back().get());
    }
    std::string windowText(const char* n) {
        auto* win = window();
        auto* t = win ? dynamic_cast<rt::TextField*>(win->childByName(n).get()) : nullptr;
        return t ? t->text() : "<none>";
    }
    // Collects direct children of type T in child order. The pointers don't own, so one is good
    // only while its item stays in the tank.
    template <class T> std::vector<T*> inTank() {
        std::vector<T*> v;
        for (auto& c : tank().children())
            if (auto* t = dynamic_cast<T*>(c.get())) v.push_back(t);
        return v;
    }
    // Coins lie on the screen over the tool panel, not in the tank layer.
    std::vector<std::shared_ptr<rt::DisplayObject>> coins() {
        // Shared pointers keep a collected coin alive after it leaves the screen.
        std::vector<std::shared_ptr<rt::DisplayObject>> v;
        for (auto& c : screen().children())
            if (c->assetName == "classes.waterGame.GoldMain") v.push_back(c);
        return v;
    }
    std::string counter(const char* n) {
        auto c = tool().childAs<rt::Container>(n);
        return dynamic_cast<rt::TextField&>(*c->childByName("num_txt")).text();
    }
};

} // namespace world
