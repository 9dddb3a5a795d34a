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
    // What the shell does with whose record: runStarts after the logo with
    // one child, once the home menu is shown; childPlays when a child's
    // picture is picked (the shell shows the home menu then); homeAgain when
    // a game goes back (the shell shows the home menu or the pictures).
    struct Hooks {
        std::function<void()> runStarts;
        std::function<void(int)> childPlays;
        std::function<void()> homeAgain;
    };
    // root: where the screens' clips go; shell: what the games are given.
    ScreenFlow(rt::Container& root, Shell& shell, ShellMusic& music, ShellLayers& layers, LimitWatch& limit,
               RemoteFocus& focus, Hooks hooks);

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
    // The home menu, with the playing child's picture from the second child on.
    void showHome() { onAddLobbyMc(); }
    // Who plays: the children's pictures.
    void showPicker();
    // How the screen shown meets the play limit.
    LimitWatch::AtLimit atLimitShown() const;

    const std::string& name() const { return _shown.name; }
    bool gameShown() const { return _shown.game; }
    const std::shared_ptr<rt::MovieClip>& clip() const { return _shown.clip; }
    Screen* screen() const { return _shown.screen.get(); }
    std::shared_ptr<rt::MovieClip> logo() const;
    std::shared_ptr<LobbyMain> home() const;
    std::shared_ptr<rt::MovieClip> resting() const;
    std::shared_ptr<rt::MovieClip> picker() const;

private:
    rt::Container& _root;
    Shell& _shell;
    rt::Runtime& _rt;
    ShellMusic& _music;
    ShellLayers& _layers;
    LimitWatch& _limit;
    RemoteFocus& _focus;
    Hooks _hooks;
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
    void onPickChild(int id);
    void onChildPictureEvent(rt::Event* e);
};

} // namespace classes
