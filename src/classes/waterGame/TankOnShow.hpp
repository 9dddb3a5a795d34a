#pragma once
// The tank on show: its backdrop, fish and decorations built from the
// record and taken down again, what is placed from the shop, feeding, the
// dragging that saves a place, and deleting an item by its window.
#include <memory>
#include <vector>

#include "classes/Screen.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;

class TankOnShow : public rt::Owner {
public:
    explicit TankOnShow(WaterGameMain& driver) : d_(driver) {}

    // Builds tank n from the record, taking fish places from the random draws.
    void onAddBackGroundAllThings(int n);
    // Takes the tank on show down (the boss goes for good with no fish left).
    void onDeleBackGroundAllThings();
    // What tank n shows: its backdrop, each fish the record puts in it
    // (swimming either way) and each decoration.
    static std::vector<ShownSoon> tankPictures(const rt::Json& record, int n);
    int groundNum() const; // the tank on show
    rt::MovieClip* backGround() const { return _backGround.get(); }

    void onAddFish(int frame, int ground, int kinds, int arrSet);
    void onAddGoods(int frame, int ground, int kinds, int arrSet);
    // Feeds from item i of kind tab: a copy for each living fish.
    void onAddFood(rt::MovieClip& slot, int tab, size_t i);
    void onFishEatFood();
    void onDeleBuyMc(rt::Event* e = nullptr);
    void onDeleMcEvent(rt::Event* e = nullptr);
    void onNoDeleMcEvent(rt::Event* e = nullptr);
    void onChangeFishDeadX(rt::Event* e = nullptr);
    void onChangeGoodsSetSave(rt::Event* e = nullptr);
    void onTreasureLife(rt::Event* e = nullptr);

private:
    WaterGameMain& d_;
    std::shared_ptr<rt::MovieClip> _backGround;
    std::shared_ptr<rt::MovieClip> _deleMc;
    std::shared_ptr<rt::MovieClip> _foodMc;
    void onListenItem(rt::MovieClip& item, bool fish, bool attach);
};

} // namespace classes::waterGame
