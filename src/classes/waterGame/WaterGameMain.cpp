/*
 * Builds the aquarium screen from its rooms, connects its buttons and takes it down again. The
 * constructor opens tank 1 and attaches the listeners; from then on the driver answers the sound,
 * menu and lobby buttons, saves the record and serves the shell's calls. onGetBackLobby,
 * onBackground and onLeave all end in onTakeDown, and _left keeps a second departure from
 * repeating it. registerGame hands over the classes, the settings and the factory that makes this
 * driver.
 */
#include "classes/waterGame/WaterGameMain.hpp"

#include "classes/Shell.hpp"
#include "classes/food.hpp"
#include "classes/waterGame/BossMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"

namespace classes::waterGame {

// Members are built in the order the header declares them, so gameMc must stay declared before
// panel, which takes a reference to the clip it holds.
WaterGameMain::WaterGameMain(Shell& main, std::shared_ptr<rt::MovieClip> screen)
    : mainMc(main), gameMc(std::move(screen)), record(main), panel(*this, *gameMc), shop(*this), tank(*this),
      boss(*this), tick(*this), keys(*this) {
    // The owned stock, tank 1, then the panel: the fish of tank 1 take the
    // first random draws.
    panel.onCopyGetArr();
    tank.onAddBackGroundAllThings(1);
    panel.onInit();
    listen();
    // With the remote everywhere the focus is ready on the panel at once.
    if (keys.everywhere()) mainMc.setFocus(keys.firstControl(), false);
}

WaterGameMain::~WaterGameMain() {
    if (!_left) onUnlisten();
    shop.onCloseWindow();
}

void WaterGameMain::listen() {
    panel.listen();
    shop.listen();
    auto click = [&](const char* n, void (WaterGameMain::*fn)(rt::Event*)) {
        if (auto o = gameMc->childByName(n)) o->on(rt::ev::CLICK, this, fn);
    };
    click("sound_mc", &WaterGameMain::onSoundClickEvent);
    click("minu_btn", &WaterGameMain::onLobbyMinuClickEvent);
    click("getBack_btn", &WaterGameMain::onGetBackLobbyEvent);
    tick.listen();
}

void WaterGameMain::onUnlisten() {
    // Listeners are dropped by owner, so a room that attaches its own to the screen has to be in
    // this list.
    for (const rt::Owner* o : std::initializer_list<const rt::Owner*>{this, &panel, &shop, &tank, &boss, &tick})
        gameMc->offAllInTree(o);
}

void WaterGameMain::onSaveMassage() {
    mainMc.onSaveMessage("test");
    mainMc.onLoadMessage("test");
    panel.onCopyGetArr();
}

void WaterGameMain::onSoundClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    gameMc->dispatch("soundClick");
    if (auto s = gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(s->currentFrame() == 1 ? 2 : 1);
}

void WaterGameMain::onLobbyMinuClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    gameMc->dispatch("minuClick");
}

void WaterGameMain::onGetBackLobbyEvent(rt::Event*) { onGetBackLobby(); }

// Does not test _left itself, so callers must. The flag is set first, so a call to onGetBackLobby
// during the teardown returns at once.
void WaterGameMain::onTakeDown() {
    _left = true;
    // An open window goes quietly: its hold stops and it answers nothing.
    shop.onCloseWindow();
    tank.onDeleBackGroundAllThings();
    onUnlisten();
}

void WaterGameMain::onGetBackLobby() {
    if (_left) return;
    onTakeDown();
    gameMc->dispatch("backLobby");
}

void WaterGameMain::onBackground() {
    // Held in a local so that nothing after onGetBackLobby touches a member, which matters if a
    // listener of "backLobby" destroys this driver.
    Shell& shell = mainMc;
    onGetBackLobby();
    // The home menu started its music while the app is away; the shell's
    // foreground handler resumes it.
    shell.onStopMusic();
}

void WaterGameMain::onLeave() {
    if (!_left) onTakeDown();
}

std::vector<ShownSoon> WaterGameMain::shownSoon() const {
    std::vector<ShownSoon> v;
    if (_left) return v;
    for (int t = 1; t <= 4; ++t) {
        auto* g = panel.ground(t);
        auto get = g ? g->childByName("get_mc") : nullptr;
        // Only tanks whose get_mc is visible count, without the one on show: with tank 2 open and
        // get_mc visible on 1 to 3, the pictures of 1 and 3 are listed.
        if (get && get->visible && t != tank.groundNum())
            for (auto& s : tankPictures(record.json(), t)) v.push_back(std::move(s));
    }
    return v;
}

void registerGame(GameRegistry& games) {
    games.addClass<FishMain>("classes.waterGame.FishMain");
    games.addClass<GoodsMain>("classes.waterGame.GoodsMain");
    games.addClass<WaterGameWindowMain>("classes.waterGame.WaterGameWindowMain");
    games.addClass<food>("food");
    games.addClass<BossMain>("classes.waterGame.BossMain");
    games.addClass<GoldMain>("classes.waterGame.GoldMain");
    games.addClass<BallMain>("classes.waterGame.BallMain");
    GameScreen s;
    s.music = "BgSound_W";
    s.atLimit = GameScreen::AtLimit::AtOnce; // nothing to finish in a tank
    s.makeDriver = [](Shell& shell, std::shared_ptr<rt::MovieClip> screen) {
        return std::make_unique<WaterGameMain>(shell, std::move(screen));
    };
    // Tank 1 here has to match the tank the constructor opens.
    s.shownFirst = [](const Shell& shell) { return WaterGameMain::tankPictures(shell.record(), 1); };
    games.addGame("waterGame", std::move(s), WaterGameMain::assetNeeds());
}

} // namespace classes::waterGame
