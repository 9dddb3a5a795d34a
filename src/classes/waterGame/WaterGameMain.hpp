#pragma once
// The aquarium's driver: it owns the screen, the shell's hooks and the
// rooms the game is built from, and makes them in the order the seeded runs
// rely on. The rooms:
//   AquariumRecord  every read and write of the saved record
//   ToolPanel       kind tabs, item slots and pages, modes, thumbnails, counters
//   AquariumShop    buying and placing from the slots, and the windows
//   TankOnShow      the tank's fish and decorations, feeding, deleting, dragging
//   AquariumBoss    the boss and its coin
//   AquariumTick    what happens every frame
//   AquariumKeys    the remote's rows, with REMOTE_EVERYWHERE on
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/Screen.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "classes/waterGame/AquariumBoss.hpp"
#include "classes/waterGame/AquariumKeys.hpp"
#include "classes/waterGame/AquariumRecord.hpp"
#include "classes/waterGame/AquariumShop.hpp"
#include "classes/waterGame/AquariumTick.hpp"
#include "classes/waterGame/TankOnShow.hpp"
#include "classes/waterGame/ToolPanel.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {
class Shell;
}

namespace classes::waterGame {

class WaterGameMain : public Screen {
public:
    WaterGameMain(Shell& main, std::shared_ptr<rt::MovieClip> screen);
    ~WaterGameMain() override;

    static std::vector<assets::Need> assetNeeds();
    static std::vector<ShownSoon> tankPictures(const rt::Json& record, int n) {
        return TankOnShow::tankPictures(record, n);
    }

    // Leaving: clears the tank, sends "backLobby", detaches everything.
    void onGetBackLobby();
    // Going to the background leaves for the home menu; the shell taking
    // the screen down (the overlay's home button too) ends everything.
    void onBackground() override;
    void onLeave() override;
    // The tanks a tap on their thumbnail switches to.
    std::vector<ShownSoon> shownSoon() const override;
    FocusMap keyRows() override { return keys.keyRows(); }
    rt::DisplayObject* firstControl() override { return keys.firstControl(); }

    void onLobbyMinuClickEvent(rt::Event* e = nullptr);
    void onGetBackLobbyEvent(rt::Event* e = nullptr);
    void onSoundClickEvent(rt::Event* e = nullptr);
    // Saves the record and reads it back; the panel's owned copies follow.
    void onSaveMassage();

    bool isHungry(int n) const { return record.isHungry(n); }

    Shell& mainMc;
    std::shared_ptr<rt::MovieClip> gameMc;
    tool::PlayToFrame toFrame;
    tool::SoundsHandler toSound;
    AquariumRecord record;
    ToolPanel panel;
    AquariumShop shop;
    TankOnShow tank;
    AquariumBoss boss;
    AquariumTick tick;
    AquariumKeys keys;

private:
    bool _left = false;
    void listen();
    // The driver and every room stop hearing anything on the screen.
    void onUnlisten();
    void onTakeDown();
};

// Registers the aquarium's classes, its screen and its asset needs.
void registerGame(GameRegistry& games);

} // namespace classes::waterGame
