#pragma once
// The app's root object: start-up, one screen at a time (the logo, the home
// menu or a game) under its layers (the overlay, the grown-ups' gate, the
// quit dialog), the music, the saved record, the gold counter and play
// clock, and the remote's focus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/GateLayer.hpp"
#include "classes/GoldCounter.hpp"
#include "classes/LayerStack.hpp"
#include "classes/MenuOverlay.hpp"
#include "classes/PlayLimit.hpp"
#include "classes/QuitDialog.hpp"
#include "classes/RemoteFocus.hpp"
#include "classes/SaveNotice.hpp"
#include "classes/SavedRecord.hpp"
#include "classes/Screen.hpp"
#include "classes/Shell.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Timer.hpp"

namespace classes {

class LobbyMain;
class ParentGateMain;
class ControlOrientation;

class Main : public rt::Container, public Shell {
public:
    // The shell runs on rt with the app's registry and the deployment's
    // settings; the date is the local date at start-up (the app passes
    // --today here).
    Main(rt::Runtime& rt, std::shared_ptr<const GameRegistry> games, DeploySettings settings,
         LocalDate date = LocalDate::today());
    ~Main() override;

    // What the games may ask (Shell).
    rt::Runtime& runtime() const override { return _rt; }
    const GameRegistry& games() const override { return *_games; }
    const DeploySettings& settings() const override { return _settings; }
    // This shell's own settings: the app fixes them at start, a test may
    // change its own shell's.
    DeploySettings& deploySettings() { return _settings; }
    rt::Json& record() override { return _record.data(); }
    const rt::Json& record() const override { return _record.data(); }
    void onSaveMessage(const std::string& store) override;
    void onLoadMessage(const std::string& store) override;
    void onGetAllFishHungry(rt::Json& fishList, bool value = false) override { SavedRecord::setFishHungry(fishList, value); }
    std::string dayText() const override { return dateMc.text(); }
    void onGoldMcEvent(long long amount, bool popup = false, const std::string& text = "") override;
    long long playSeconds() const override { return _gold.seconds(); }
    long long unsavedSeconds() const override { return _record.unsavedSeconds(_gold.seconds()); }
    bool soundBool() const override { return _soundBool; }
    // A run without music (the app's --no-music): the switch starts off.
    void startWithMusicOff() { _soundBool = false; }
    void onStopMusic() override { toSound.onStopBgSound(); }
    rt::DisplayObject* focus() const override { return _focus.get(); }
    void setFocus(rt::DisplayObject* control, bool clearOld = true) override { _focus.set(control, clearOld); }
    std::optional<HomePicks> homePicks() const override;
    int playLimit() const override { return _limit.minutes(); }
    void setPlayLimit(int minutes) override;

    // What is shown, for the app and the tests (null when absent).
    std::shared_ptr<rt::MovieClip> logo() const;
    std::shared_ptr<LobbyMain> home() const;
    // The game screen shown, its asset name and its driver.
    std::shared_ptr<rt::MovieClip> gameScreen() const { return _shown.game ? _shown.clip : nullptr; }
    const std::string& gameName() const { return _shown.game ? _shown.name : kNone; }
    Screen* driver() const { return _shown.game ? _shown.screen.get() : nullptr; }
    // The game screen of that name when it is the one shown, else null.
    std::shared_ptr<rt::MovieClip> game(const std::string& screenAsset) const {
        return _shown.game && _shown.name == screenAsset ? _shown.clip : nullptr;
    }
    const std::shared_ptr<rt::MovieClip>& overlay() const { return _overlay.clip(); }
    const std::shared_ptr<rt::MovieClip>& quitDialog() const { return _quit.clip(); }
    const std::shared_ptr<ParentGateMain>& gate() const { return _gate.clip(); }
    const GateLock& gateLock() const { return _gate.lock(); }
    const PlayLimit& limit() const { return _limit; }
    // The resting screen, shown once the day's play limit is reached.
    std::shared_ptr<rt::MovieClip> resting() const;
    const std::shared_ptr<rt::MovieClip>& goldCounter() const { return _gold.clip(); }
    const LayerStack& layers() const { return _layers; }
    const tool::SoundsHandler& music() const { return toSound; }
    const LocalDate& date() const { return dateMc; }

    // The shell's flow, as the screens' events and the tests reach it.
    void onOpenGame(const std::string& screenAsset);
    void onBackLobby(rt::Event* e = nullptr);
    void onSoundEvent(rt::Event* e = nullptr);
    void onMinuEvent(rt::Event* e = nullptr);
    void onCloseMcYesClickEvent(rt::Event* e = nullptr);
    // The window's close button: leaves as the quit dialog's Yes does; in
    // kiosk mode only past the grown-ups' gate.
    void onCloseWindow();

    static rt::Json defaultRecord() { return SavedRecord::defaultRecord(); }

private:
    static const std::string kNone;
    rt::Runtime& _rt;
    std::shared_ptr<const GameRegistry> _games;
    DeploySettings _settings;
    LocalDate dateMc;
    bool _soundBool = true;
    tool::SoundsHandler toSound;
    SavedRecord _record;
    GoldCounter _gold;
    SaveNotice _saveNotice; // a failed save, told once a run
    // What is shown: one screen at a time, its clip and the events the
    // shell hears from it.
    struct Shown {
        std::string name;
        bool game = false;
        std::shared_ptr<rt::MovieClip> clip;
        std::unique_ptr<Screen> screen;
        std::vector<std::string> events;
    } _shown;
    LayerStack _layers;
    MenuOverlay _overlay;
    QuitDialog _quit;
    GateLayer _gate;
    RemoteFocus _focus;
    PlayLimit _limit;
    bool _restDue = false;                // the limit is reached; the game finishes what it shows
    std::unique_ptr<rt::Timer> _restSoon; // after the game's save, a moment to see it
    std::unique_ptr<ControlOrientation> _control;

    // Screens.
    void onPlayGame();
    void onAddLobbyMc();
    void show(std::string screenName, bool game, std::shared_ptr<rt::MovieClip> clip, std::unique_ptr<Screen> screen,
              std::vector<std::string> events);
    bool leaveShown();
    void listenScreen(bool attach);
    void onGameEvent(rt::Event* e);
    void onGetNextGame(rt::Event* e = nullptr);
    void onGetNextBtn(rt::Event* e = nullptr);
    void onMoreGameEvent(rt::Event* e = nullptr);
    void onParentsEvent(rt::Event* e = nullptr);
    void startMusic(const std::string& name);
    // The play limit: reached now, a finished piece saved, the resting screen.
    void onLimitReached();
    void onRestAfterSave();
    void onRest();
    void onRestTimer(rt::Event*);
    // Layers.
    void onStartQuit_Event();
    void onCloseMcNoClickEvent();
    void onMinuBack();
    void onMinuLobby();
    // Leaving the app: at once, or in kiosk mode once the gate is passed.
    void onLeave(std::function<void()> leave);
    void onHomeQuitEvent(rt::Event* e = nullptr);
    void onOpenLink(const std::string& url);
    // Keys and lifecycle.
    void keyHandler(rt::Event* e);
    void onGetKeyDown(int code);
    // The first control of the gate when it is open, else of the screen.
    rt::DisplayObject* firstControlShown();
    void activateHandler(rt::Event* e = nullptr);
    void deactivateHandler(rt::Event* e = nullptr);
};

} // namespace classes
