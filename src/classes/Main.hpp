#pragma once
// The app's root object: start-up, the logo, one screen at a time, the
// music, the saved record, the gold counter and play clock, the overlay and
// quit dialog, and the remote's focus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/GameDriver.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/Shell.hpp"
#include "classes/tool/AddEventMain.hpp"
#include "classes/tool/GameTimeMain.hpp"
#include "classes/tool/MoreSoundMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class LocalStore;
}

namespace classes {

class LobbyMain;
class ParentGateMain;
class ControlOrientation;

struct LocalDate {
    int year = 1970, month = 1, day = 1;
    static LocalDate today();
};

class Main : public rt::Container, public Shell {
public:
    // The games come from the app's registry; dateMc is the local date at
    // start-up (the app passes --today here).
    explicit Main(std::shared_ptr<const GameRegistry> games, LocalDate date = LocalDate::today());
    ~Main() override;

    // What the games may ask (Shell).
    rt::Runtime& runtime() const override { return _rt; }
    const GameRegistry& games() const override { return *_games; }
    rt::Json& record() override { return _messageMc; }
    const rt::Json& record() const override { return _messageMc; }
    void onGetAllFishHungry(rt::Json& fishList, bool value = false) override;
    std::string dayText() const override;
    long long playSeconds() const override { return toGameTime.allTimes; }
    bool soundBool() const override { return _soundBool; }
    // A run without music (the app's --no-music): the switch starts off.
    void startWithMusicOff() { _soundBool = false; }
    void onStopMusic() override { toSound.onStopBgSound(); }
    rt::DisplayObject* focus() const override { return _miBtnMc.get(); }
    bool covered() const override { return _closeMc || _minuMc; }
    std::optional<HomePicks> homePicks() const override;

    // What is shown, for the app and the tests (null when absent).
    const std::shared_ptr<rt::MovieClip>& logo() const { return _logoMc; }
    const std::shared_ptr<LobbyMain>& home() const { return _lobbyMc; }
    // The game screen shown, its asset name and its driver.
    const std::shared_ptr<rt::MovieClip>& gameScreen() const { return _gameMc; }
    const std::string& gameName() const { return _gameName; }
    // The game screen of that name when it is the one shown, else null.
    std::shared_ptr<rt::MovieClip> game(const std::string& screenAsset) const {
        return _gameName == screenAsset ? _gameMc : nullptr;
    }
    GameDriver* driver() const { return toGame.get(); }
    const std::shared_ptr<rt::MovieClip>& overlay() const { return _minuMc; }
    const std::shared_ptr<rt::MovieClip>& quitDialog() const { return _closeMc; }
    const std::shared_ptr<ParentGateMain>& gate() const { return _gateMc; }
    const std::shared_ptr<rt::MovieClip>& goldCounter() const { return _goldMc; }
    const tool::SoundsHandler& music() const { return toSound; }
    const LocalDate& date() const { return dateMc; }

    // Part of the shell's flow, public for the screens and tests.
    void onPlayGame();
    void onAddLobbyMc();
    void onDeleLobbyMc();
    void onBackLobby(rt::Event* e = nullptr);
    void onSoundEvent(rt::Event* e = nullptr);
    void onMinuEvent(rt::Event* e = nullptr);
    void onMoreGameEvent(rt::Event* e = nullptr);
    // "parentsClick" from the home menu's about panel: the gate, then the
    // parents' view.
    void onParentsEvent(rt::Event* e = nullptr);
    // The grown-ups' gate over whatever is shown; passed runs once it is
    // passed (the gate is gone by then). The back control closes it.
    void onOpenGate(std::function<void()> passed);
    void onCloseGate();
    // An outward link: through the gate when the deployment asks for it.
    void onOpenLink(const std::string& url);
    // "ballGame", "testGame", "waterGame" from the home menu: the event's
    // name is the game screen's asset name.
    void onGameEvent(rt::Event* e);
    void onOpenGame(const std::string& screenAsset);
    void onGetNextGame(rt::Event* e = nullptr);
    void onGetNextBtn(rt::Event* e = nullptr);

    // Saved progress.
    void onSaveMessage(const std::string& store) override;
    long long unsavedSeconds() const override {
        return toGameTime.allTimes > _secondsFolded ? toGameTime.allTimes - _secondsFolded : 0;
    }
    void onLoadMessage(const std::string& store) override;
    int onGroundGetFish();
    void onInit();
    void onGetMassageFun();
    static rt::Json defaultRecord();
    // What the shell relies on in the asset library.
    static std::vector<assets::Need> assetNeeds();

    // Gold counter.
    void onGoldMcEvent(long long amount, bool popup = false, const std::string& text = "") override;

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

    // Focus navigation: the rows of the screen shown, then the quit
    // dialog's; at most one row per key.
    void onGetKeyDown(int code);
    // SPEAK_ON_FOCUS: the numeral the focus landed on by an arrow, in the
    // game's own words, unless the game is speaking; any key cuts it short.
    void onSpeakFocus(int code, const rt::DisplayObject* before);
    void onCutFocusWords();
    // While a number is said: the game starting to speak stops it.
    void onFocusWordsTick(rt::Event* e = nullptr);
    void setFocus(rt::DisplayObject* control, bool clearOld = true) override;
    void clearFocus();
    FocusMap quitDialogKeys();

    // Lifecycle.
    void activateHandler(rt::Event* e = nullptr);
    void deactivateHandler(rt::Event* e = nullptr);

private:
    rt::Runtime& _rt;
    std::shared_ptr<const GameRegistry> _games;
    // Fields of the shell (null when absent).
    std::shared_ptr<rt::MovieClip> _logoMc;
    std::shared_ptr<LobbyMain> _lobbyMc;
    // The game screen shown (at most one), its asset name and its driver.
    std::shared_ptr<rt::MovieClip> _gameMc;
    std::string _gameName;
    std::unique_ptr<GameDriver> toGame;
    rt::StageRef<> _miBtnMc; // reads as none once its control has left the stage
    bool _soundBool = true;
    LocalDate dateMc;
    tool::SoundsHandler toSound;
    tool::MoreSoundMain toFocusSound; // the focus's spoken numbers
    tool::PlayToFrame toFrame;
    rt::Json _messageMc = rt::Json::object();
    std::shared_ptr<rt::MovieClip> _goldMc;
    tool::GameTimeMain toGameTime;
    std::shared_ptr<rt::MovieClip> _minuMc;
    std::shared_ptr<rt::MovieClip> _closeMc;
    std::shared_ptr<ParentGateMain> _gateMc; // the grown-ups' gate, while open
    tool::AddEventMain _toEvent;
    std::unique_ptr<ControlOrientation> _control;
    FocusMap _screenKeys; // the rows the screen shown offers
    FocusMap _gateKeys;   // the gate's, ahead of the screen's while it is open
    rt::StageRef<> _gateFrom; // the focus before the gate opened
    // Stores whose last write failed: the next load keeps the record in memory.
    std::vector<std::string> _unsavedStores;
    // The store a save just wrote, for the reload that follows it: a save
    // reads the file once, not twice.
    std::shared_ptr<rt::LocalStore> _justSaved;
    // The play clock's seconds already folded into the record's time played.
    long long _secondsFolded = 0;

    // Kept by the runtime until the tick ends, then let go.
    void release(std::shared_ptr<rt::MovieClip>& mc);
    void listenScreen(rt::MovieClip& screen, const std::vector<std::string>& events, bool attach);
    void dropGameScreen();
    void backToHomeState();
    void startMusic(const std::string& name);
    rt::DisplayObject* focusAfterQuitRefused();
};

} // namespace classes
