#pragma once
// The aquarium's driver: the tool panel (kind tabs, item slots and pages,
// shop and owned modes, tank thumbnails, counters, the slide), the tank on
// show, the shop and its windows (buying, placing, feeding, deleting), the
// saves, and the aquarium tick.
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/GameDriver.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/DisplayObject.hpp"
#include "runtime/MovieClip.hpp"

namespace classes {
class Shell;
}

namespace classes::waterGame {

class WaterGameWindowMain;

class WaterGameMain : public GameDriver {
public:
    WaterGameMain(Shell& main, std::shared_ptr<rt::MovieClip> screen);
    ~WaterGameMain() override;

    static std::vector<assets::Need> assetNeeds();

    // Leaving: clears the tank, sends "backLobby", detaches everything.
    void onGetBackLobby();
    // The shell's hooks: the overlay's home button and the background leave
    // for the home menu; the shell taking the screen down ends everything.
    bool onOverlayHome() override;
    void onBackground() override;
    void onLeave() override;
    void onLobbyMinuClickEvent(rt::Event* e = nullptr);
    void onGetBackLobbyEvent(rt::Event* e = nullptr);

    // The tool panel.
    void onInit();
    void onToolOutClickEvent(rt::Event* e = nullptr);
    void onLeftClickEvent(rt::Event* e = nullptr);
    void onRightClickEvent(rt::Event* e = nullptr);
    void onKindsClickEvent(rt::Event* e = nullptr);
    void onMinuClickEvent(rt::Event* e = nullptr);
    void onBackGroundClickEvent(rt::Event* e = nullptr);
    void onSoundClickEvent(rt::Event* e = nullptr);
    void onGetKindsMc();
    void onChangeShowMassage();
    void onSaveMassage();

    // The tank on show.
    void onAddBackGroundAllThings(int n);
    // What tank n shows: its backdrop, each fish the record puts in it
    // (swimming either way) and each decoration.
    static std::vector<ShownSoon> tankPictures(const rt::Json& record, int n);
    // The tanks a tap on their thumbnail switches to.
    std::vector<ShownSoon> shownSoon() const override;
    void onDeleBackGroundAllThings();

    // The shop and its windows.
    void onGoodsClickEvent(rt::Event* e = nullptr);
    void onWindowsBuy(rt::Event* e = nullptr);
    void onAddFish(int frame, int ground, int kinds, int arrSet);
    void onAddGoods(int frame, int ground, int kinds, int arrSet);
    void onAddFood(rt::MovieClip& slot);
    void onFishEatFood();
    void onDeleBuyMc(rt::Event* e = nullptr);
    void onDeleMcEvent(rt::Event* e = nullptr);
    void onNoDeleMcEvent(rt::Event* e = nullptr);
    void onChangeFishDeadX(rt::Event* e = nullptr);
    void onChangeGoodsSetSave(rt::Event* e = nullptr);

    // The aquarium tick.
    void onGameEvent(rt::Event* e = nullptr);

    // The boss and its coin.
    int onGetAddBossGround();
    void onAddBoss();
    void onRestoreBoss(const rt::Json& entry);
    void onBossGetFish(rt::Event* e = nullptr);
    void onBossGetJump(rt::Event* e = nullptr);
    void onBossKillFish(rt::Event* e = nullptr);
    void onDeleBoss(rt::Event* e = nullptr);
    void onAddBossGold();
    void onGetBossGoldEvent(rt::Event* e = nullptr);

    // Counting over a tank array.
    // kind 1 counts fish entries, 3 decorations, 0 either.
    static unsigned onGetArrAllNum(const rt::Json& arr, int kind = 0);
    static bool onAllFishDead(const rt::Json& arr);
    bool onFindAliveFish(const rt::Json& arr, bool allGrounds = false) const;

    // Tank n (1-4) is hungry: never fed in this run, or fed HUNGRY_TIME ago.
    bool isHungry(int n) const;
    int groundNum() const; // the tank on show
    // The record's tank array (null when absent or not a list).
    const rt::Json* groundArr(int n, bool fish) const;
    static const rt::Json* groundArrIn(const rt::Json& record, int n, bool fish);
    // Entries the tank shows: a record with a picture number of its kind.
    static bool isFishEntry(const rt::Json& e);
    static bool isGoodsEntry(const rt::Json& e);

    std::shared_ptr<rt::MovieClip> gameMc;
    std::shared_ptr<rt::MovieClip> toolMc;
    std::shared_ptr<rt::MovieClip> getKinds;
    std::shared_ptr<WaterGameWindowMain> _windowMc;
    std::shared_ptr<rt::MovieClip> _backGround;
    std::shared_ptr<rt::MovieClip> _deleMc;
    std::shared_ptr<rt::MovieClip> _foodMc;
    std::shared_ptr<rt::MovieClip> _bossMc;
    unsigned fishMaxNum;
    unsigned goodsMaxNum;
    unsigned fishKindsNum;
    tool::PlayToFrame toFrame;
    tool::SoundsHandler toSound;
    Shell& mainMc;
    std::vector<int> kinds1Arr, kinds2Arr, kinds3Arr, kinds4Arr;
    std::vector<int> sell1Arr, sell2Arr, sell3Arr, sell4Arr;
    std::vector<long long> get1Arr, get2Arr, get3Arr, get4Arr;

    // The kind tables by kind (1-4): picture numbers, prices, owned copies.
    const std::vector<int>& kindsArr(int k) const;
    const std::vector<int>& sellArr(int k) const;
    const std::vector<long long>& getArr(int k) const;

private:
    bool _left = false;
    rt::Json& record() const;
    rt::Json& groundArrForWrite(int n, bool fish);
    rt::Json& ownedArr(int k); // myGet<k>Arr, padded to the kind's length
    long long owned(int k, size_t i) const;
    long long goldNum() const;
    long long clockNow() const;
    long long clockStamp() const; // the play clock, at least 1 (0 means never)
    void setEatTime(int n, long long t);
    void onCopyGetArr();
    void onListen(bool attach);
    void onCloseWindow();
    std::shared_ptr<WaterGameWindowMain> onOpenWindow(const std::string& label);
    void onShowSlot(rt::MovieClip& slot, int kind, size_t i);
    void onSlotPop(rt::MovieClip& slot, const std::string& text);
    void onSetCounters();
    void onListenItem(rt::MovieClip& item, bool fish, bool attach);
    void onListenBoss(rt::MovieClip& boss, bool attach);
    void onBossEntry(rt::Json entry); // replaces the boss entry
    long long recordNum(const char* key) const;
    long long bossTank() const;
    int kindOf(const rt::DisplayObject* tab) const;
    bool tableValue(const std::string& mode, int k, size_t i, long long& v) const;
    rt::MovieClip* tool(const std::string& n) const;
};

// Registers the aquarium's classes, its screen and its asset needs.
void registerGame(GameRegistry& games);

} // namespace classes::waterGame
