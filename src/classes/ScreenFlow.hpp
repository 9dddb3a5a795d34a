#pragma once
// What is shown and what follows what: the logo, then the home menu, a game
// opened from it and back, and the resting screen once the day's play is
// over. One screen at a time sits at the bottom of the layers; the shell
// hears the named events its clip sends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/LimitWatch.hpp"
#include "classes/RemoteFocus.hpp"
#include "classes/Screen.hpp"
#include "classes/Shell.hpp"
#include "classes/ShellLayers.hpp"
#include "classes/ShellMusic.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {

class LobbyMain;

class ScreenFlow : public rt::Owner {
public:
    // root: where the screens' clips go; shell: what the games are given;
    // runStarts: after the logo, once the home menu is shown.
    ScreenFlow(rt::Container& root, Shell& shell, ShellMusic& music, ShellLayers& layers, LimitWatch& limit,
               RemoteFocus& focus, std::function<void()> runStarts);

    // The first screen of a run: the logo, stretched to the stage and
    // watched to its last frame.
    void showLogo();
    // A game from the home menu (or a grown-ups' screen from the rest).
    void onOpenGame(const std::string& screenAsset);
    // A game goes back to the home menu; the home menu itself goes back to
    // its first state.
    void onBackLobby(rt::Event* e = nullptr);
    // The day's play is over: the resting screen.
    void onRest();
    // How the screen shown meets the play limit.
    LimitWatch::AtLimit atLimitShown() const;

    const std::string& name() const { return _shown.name; }
    bool gameShown() const { return _shown.game; }
    const std::shared_ptr<rt::MovieClip>& clip() const { return _shown.clip; }
    Screen* screen() const { return _shown.screen.get(); }
    std::shared_ptr<rt::MovieClip> logo() const;
    std::shared_ptr<LobbyMain> home() const;
    std::shared_ptr<rt::MovieClip> resting() const;

private:
    rt::Container& _root;
    Shell& _shell;
    rt::Runtime& _rt;
    ShellMusic& _music;
    ShellLayers& _layers;
    LimitWatch& _limit;
    RemoteFocus& _focus;
    std::function<void()> _runStarts;
    struct Shown {
        std::string name;
        bool game = false;
        std::shared_ptr<rt::MovieClip> clip;
        std::unique_ptr<Screen> screen;
        std::vector<std::string> events;
    } _shown;

    void show(std::string screenName, bool game, std::shared_ptr<rt::MovieClip> clip, std::unique_ptr<Screen> screen,
              std::vector<std::string> events);
    // The screen shown is told it is leaving, stops being heard and goes;
    // false when it went elsewhere from its last call.
    bool leaveShown();
    void listenScreen();
    void onPlayGame();
    void onAddLobbyMc();
    void onGameEvent(rt::Event* e);
    void onSoundEvent(rt::Event* e);
    void onMinuEvent(rt::Event* e);
    void onMoreGameEvent(rt::Event* e);
    void onParentsEvent(rt::Event* e);
    void onHomeQuitEvent(rt::Event* e);
    void onGetNextGame(rt::Event* e);
    void onGetNextBtn(rt::Event* e);
};

} // namespace classes
