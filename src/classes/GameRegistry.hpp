#pragma once
// Everything the app's games tell it, owned by the running app: the classes
// linked to clips, each game screen's driver factory and start-up details,
// and what each part of the code relies on in the asset library (the
// contract check gathers all of it).
//
//   void registerGame(GameRegistry& games) {          // classes/waterGame/
//       games.addClass<FishMain>("classes.waterGame.FishMain");
//       GameScreen s;
//       s.music = "BgSound_W";
//       s.makeDriver = [](Shell& shell, std::shared_ptr<rt::MovieClip> screen) {
//           return std::make_unique<WaterGameMain>(shell, std::move(screen));
//       };
//       games.addGame("waterGame", std::move(s), WaterGameMain::assetNeeds());
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/Screen.hpp"
#include "classes/Shell.hpp"
#include "runtime/Library.hpp"

namespace classes {

struct GameScreen {
    using DriverFactory = std::function<std::unique_ptr<Screen>(Shell& shell, std::shared_ptr<rt::MovieClip> screen)>;

    DriverFactory makeDriver;
    // Started from its beginning as the game starts.
    std::string music = "BgSound_LOBBY";
    // The control that gets the focus as the screen is built, before the
    // driver is made (a path of instance names); empty: none.
    std::string firstFocus;
    // The screen's events the shell listens for.
    std::vector<std::string> events = {"soundClick", "minuClick", "backLobby"};
    // The home menu's picks go into the record before the game starts.
    bool takesPicks = false;
    // The home menu opens it by sending the screen's name as an event;
    // false: only the shell opens it (the parents' view, past the gate).
    bool fromHome = true;
    // When the day's play limit is reached while it is shown: the resting
    // screen comes once the game saves what was finished (a stage, a quiz
    // run), at once, or not at all (the grown-ups' own screens).
    enum class AtLimit { AfterSave, AtOnce, Never };
    AtLimit atLimit = AtLimit::AfterSave;
    // What the screen shows first besides its own first frame, as far as
    // the shell knows it before the game starts (the aquarium's first tank
    // from the record, the balls of the colours picked); a window draws it
    // ahead. Asked once a frame: it must not change anything.
    std::function<std::vector<ShownSoon>(const Shell& shell)> shownFirst;
};

class GameRegistry {
public:
    explicit GameRegistry(rt::Library& lib) : lib_(lib) {}

    rt::Library& library() { return lib_; }

    // A class linked to the clip registered under the same name.
    template <class T> void addClass(const std::string& asset) { lib_.addClass<T>(asset); }

    // A game screen by its asset name ("ballGame", "testGame", "waterGame"),
    // with what its code relies on in the assets. Registering the same name
    // again replaces it (tests put stand-in drivers in).
    void addGame(const std::string& screenAsset, GameScreen screen, std::vector<assets::Need> needs);
    void removeGame(const std::string& screenAsset);
    // Needs of code that is not a game screen (the shell, the home menu).
    void addNeeds(const std::string& who, std::vector<assets::Need> needs);

    const GameScreen* game(const std::string& screenAsset) const;
    std::vector<std::string> gameNames() const;
    // Every registered part's needs, each naming who needs it.
    std::vector<assets::Need> needs() const;
    std::vector<assets::Need> needsOf(const std::string& who) const;

    // What a game keeps here for its driver beyond the screen (the ball
    // game's stage table): one object of each type, made on first use, so
    // each app (and each test's world) has its own.
    template <class T> T& part() {
        auto& p = parts_[std::type_index(typeid(T))];
        if (!p) p = std::make_shared<T>();
        return *static_cast<T*>(p.get());
    }
    // Null when nothing put it there.
    template <class T> const T* findPart() const {
        auto it = parts_.find(std::type_index(typeid(T)));
        return it == parts_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

private:
    rt::Library& lib_;
    std::map<std::string, GameScreen> games_;
    std::vector<std::pair<std::string, std::vector<assets::Need>>> needs_;
    std::map<std::type_index, std::shared_ptr<void>> parts_;
};

} // namespace classes
