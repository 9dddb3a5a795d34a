#pragma once
// The app's root object: start-up, the logo, one screen at a time, the
// music, the saved record, the gold counter and play clock, the overlay and
// quit dialog, and the remote's focus.
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/GameDriver.hpp"
#include "classes/tool/AddEventMain.hpp"
#include "classes/tool/GameTimeMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {

class LobbyMain;
class ControlOrientation;

struct LocalDate {
    int year = 1970, month = 1, day = 1;
    static LocalDate today();
};

class Main : public rt::Container {
public:
    // dateMc is the local date at start-up (the app passes --today here).
    explicit Main(LocalDate date = LocalDate::today());
    ~Main() override;

    // Part of the shell's flow, public for the screens and tests.
    void onPlayGame();
    void onAddLobbyMc();
    void onDeleLobbyMc();
    void onBackLobby(rt::Event* e = nullptr);
    void onSoundEvent(rt::Event* e = nullptr);
    void onMinuEvent(rt::Event* e = nullptr);
    void onMoreGameEvent(rt::Event* e = nullptr);
    void onBallGameEvent(rt::Event* e = nullptr);
    void onTestGameEvent(rt::Event* e = nullptr);
    void onWaterGameEvent(rt::Event* e = nullptr);
    void onGetNextGame(rt::Event* e = nullptr);
    void onGetNextBtn(rt::Event* e = nullptr);

    // Saved progress.
    void onSaveMessage(const std::string& store);
    void onLoadMessage(const std::string& store);
    void onGetAllFishHungry(rt::Json& fishList, bool value = false);
    int onGroundGetFish();
    void onInit();
    void onGetMassageFun();
    std::string dayText() const;
    static rt::Json defaultRecord();
    // What the shell relies on in the asset library.
    static std::vector<assets::Need> assetNeeds();

    // Gold counter.
    void onGoldMcEvent(long long amount, bool popup = false, const std::string& text = "");

    // Quit dialog and overlay.
    void keyHandler(rt::Event* e);
    void onStartQuit_Event();
    void onAddCloseMcBtnEvent();
    void onCloseMcYesClickEvent(rt::Event* e = nullptr);
    void onCloseMcNoClickEvent(rt::Event* e = nullptr);
    void onStopGame();
    void onStartGame();
    void onAddMinuBtnEvent(bool attach = true);
    void onMinuBackClickEvent(rt::Event* e = nullptr);
    void onMinuShareClickEvent(rt::Event* e = nullptr);
    void onMinuAboutClickEvent(rt::Event* e = nullptr);
    void onDeleAboutOusEvent(rt::Event* e = nullptr);
    void onMinuLobbyClickEvent(rt::Event* e = nullptr);
    void onQuitClickEvent(rt::Event* e = nullptr);

    // Focus navigation.
    void onGetKeyDown(int code);
    void setFocus(rt::DisplayObject* control, bool clearOld = true);

    // Lifecycle.
    void activateHandler(rt::Event* e = nullptr);
    void deactivateHandler(rt::Event* e = nullptr);

    // Fields of the shell (null when absent).
    std::shared_ptr<rt::MovieClip> _logoMc;
    std::shared_ptr<LobbyMain> _lobbyMc;
    std::shared_ptr<rt::MovieClip> _ballGame, _testGame, _waterGame;
    std::unique_ptr<GameDriver> toBallGame, toTestGame, toWaterGame;
    rt::StageRef<> _miBtnMc; // reads as none once its control has left the stage
    bool soundBool = true;
    LocalDate dateMc;
    tool::SoundsHandler toSound;
    tool::PlayToFrame toFrame;
    rt::Json _messageMc = rt::Json::object();
    std::shared_ptr<rt::MovieClip> _goldMc;
    tool::GameTimeMain toGameTime;
    std::shared_ptr<rt::MovieClip> _minuMc;
    std::shared_ptr<rt::MovieClip> _closeMc;
    tool::AddEventMain _toEvent;
    std::unique_ptr<ControlOrientation> _control;

private:
    // Screens and drivers let go inside their own calls are kept until the
    // next tick, so no call returns into a destroyed object.
    std::vector<std::shared_ptr<void>> _retired;
    std::vector<std::unique_ptr<GameDriver>> _retiredDrivers;
    void retire(std::shared_ptr<rt::MovieClip>& mc);
    void retire(std::unique_ptr<GameDriver>& d);
    void onRetireTick(rt::Event*);

    void listenScreen(rt::MovieClip& screen, const std::vector<std::string>& events, bool attach);
    void dropGameScreen(std::shared_ptr<rt::MovieClip>& screen, std::unique_ptr<GameDriver>& driver);
    void leaveLobbyFor(const std::string& music, void (Main::*build)());
    void onAddBallGame();
    void onAddTestGame();
    void onAddWaterGame();
    bool screenAvailable(const std::string& asset) const;
    void startMusic(const std::string& name);
    void clearFocus();
    void focusByRuleR();
    void focusByRuleF(bool prime);
    rt::DisplayObject* lobbyChild(const std::string& path) const;
    bool tableQ(int code);
    bool tableH(int code, bool& ended);
};

} // namespace classes
