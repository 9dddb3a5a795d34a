#pragma once
// The app's root object: start-up, the screens shown one at a time under
// their layers, the music, the saved record, the gold counter and play
// clock, the daily play limit, and the remote's focus.
#include <memory>
#include <string>

#include "classes/ChildRecords.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/GoldCounter.hpp"
#include "classes/LimitWatch.hpp"
#include "classes/RemoteFocus.hpp"
#include "classes/SaveNotice.hpp"
#include "classes/SavedRecord.hpp"
#include "classes/ScreenFlow.hpp"
#include "classes/Shell.hpp"
#include "classes/ShellLayers.hpp"
#include "classes/ShellMusic.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {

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
    rt::Json& record() override { return _kids.record().data(); }
    const rt::Json& record() const override { return _kids.record().data(); }
    void onSaveMessage(const std::string& store) override;
    void onLoadMessage(const std::string& store) override;
    void onGetAllFishHungry(rt::Json& fishList, bool value = false) override { SavedRecord::setFishHungry(fishList, value); }
    std::string dayText() const override { return dateMc.text(); }
    void onGoldMcEvent(long long amount, bool popup = false, const std::string& text = "") override;
    long long playSeconds() const override { return _gold.seconds(); }
    long long unsavedSeconds() const override { return _kids.record().unsavedSeconds(_gold.seconds()); }
    bool soundBool() const override { return _music.on(); }
    void startWithMusicOff() { _music.startOff(); }
    void onStopMusic() override { _music.stop(); }
    rt::DisplayObject* focus() const override { return _focus.get(); }
    void setFocus(rt::DisplayObject* control, bool clearOld = true) override { _focus.set(control, clearOld); }
    std::optional<HomePicks> homePicks() const override;
    int playLimit() const override { return _limit.limit().minutes(); }
    void setPlayLimit(int minutes) override { _limit.setMinutes(minutes); }
    std::vector<ChildCard> childCards() const override;
    int currentChild() const override { return _kids.current(); }
    void onViewChild(int id) override;
    int onAddChild(int picture, const std::string& childName) override { return _kids.add(picture, childName); }
    bool onRenameChild(int id, const std::string& childName) override { return _kids.rename(id, childName); }
    bool onSetChildPicture(int id, int picture) override { return _kids.setPicture(id, picture); }
    bool onRemoveChild(int id) override { return _kids.remove(id); }
    const Family& family() const { return _kids.family(); }

    // What is shown, for the app and the tests (null when absent).
    std::shared_ptr<rt::MovieClip> logo() const { return _screens.logo(); }
    std::shared_ptr<LobbyMain> home() const { return _screens.home(); }
    // The resting screen, shown once the day's play limit is reached.
    std::shared_ptr<rt::MovieClip> resting() const { return _screens.resting(); }
    // The children's pictures after the logo, from the second child on.
    std::shared_ptr<rt::MovieClip> picker() const { return _screens.picker(); }
    // The game screen shown, its asset name and its driver.
    std::shared_ptr<rt::MovieClip> gameScreen() const { return _screens.gameShown() ? _screens.clip() : nullptr; }
    const std::string& gameName() const { return _screens.gameShown() ? _screens.name() : kNone; }
    Screen* driver() const { return _screens.gameShown() ? _screens.screen() : nullptr; }
    // The game screen of that name when it is the one shown, else null.
    std::shared_ptr<rt::MovieClip> game(const std::string& screenAsset) const {
        return gameName() == screenAsset ? _screens.clip() : nullptr;
    }
    const std::shared_ptr<rt::MovieClip>& overlay() const { return _layers.overlay(); }
    const std::shared_ptr<rt::MovieClip>& quitDialog() const { return _layers.quitDialog(); }
    const std::shared_ptr<ParentGateMain>& gate() const { return _layers.gate(); }
    const GateLock& gateLock() const { return _layers.gateLock(); }
    const PlayLimit& limit() const { return _limit.limit(); }
    const std::shared_ptr<rt::MovieClip>& goldCounter() const { return _gold.clip(); }
    const LayerStack& layers() const { return _layers.stack(); }
    const tool::SoundsHandler& music() const { return _music.sounds(); }
    const LocalDate& date() const { return dateMc; }

    // The shell's flow, as the screens' events and the tests reach it.
    void onOpenGame(const std::string& screenAsset) { _screens.onOpenGame(screenAsset); }
    void onBackLobby(rt::Event* e = nullptr) { _screens.onBackLobby(e); }
    void onSoundEvent(rt::Event* = nullptr) { _music.toggle(); }
    void onMinuEvent(rt::Event* = nullptr) { _layers.openOverlay(); }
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
    ShellMusic _music;
    ChildRecords _kids;
    GoldCounter _gold;
    SaveNotice _saveNotice; // a failed save, told once a run
    RemoteFocus _focus;
    ShellLayers _layers;
    LimitWatch _limit;
    ScreenFlow _screens;
    std::unique_ptr<ControlOrientation> _control;

    // After the logo with one child: the record of this run.
    void onRunStarts();
    // A child picked plays from now: the home menu, and their record read
    // with its start-of-run steps the first time in this run.
    void onChildPlays(int id);
    // Back from a game: the child who plays, or the pictures again when the
    // parents' view removed them.
    void onHomeAgain();
    void keyHandler(rt::Event* e);
    void activateHandler(rt::Event* e = nullptr);
    void deactivateHandler(rt::Event* e = nullptr);
};

} // namespace classes
