#pragma once
// The aquarium by the remote, with REMOTE_EVERYWHERE on: the arrows walk the
// top bar, the tool panel and what lies in the tank on show, and Enter does
// what a tap there would. A fish or a decoration picked up by Enter moves
// with the arrows until Enter sets it down (on the trash zone: the delete
// window). An open window takes the keys until it is answered. With the
// setting off the aquarium has no rows.
#include <memory>
#include <vector>

#include "classes/FocusMap.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;
class WaterGameWindowMain;

class AquariumKeys : public rt::Owner {
public:
    explicit AquariumKeys(WaterGameMain& driver) : d_(driver) {}

    static constexpr double STEP = 40; // how far one arrow carries an item

    bool everywhere() const;
    FocusMap keyRows();
    // Where the focus starts: in the open window, on what is carried, on the
    // panel's first slot, or on the panel's handle while it is shut.
    rt::DisplayObject* firstControl();

    // What the focus may rest on in the tank (fish that can be taken,
    // decorations, the boss once out, a coin), left of nothing the open
    // panel hides.
    std::vector<rt::DisplayObject*> tankItems() const;
    // The next item of tankItems from `from` the arrow's way, or null.
    rt::DisplayObject* nearestItem(const rt::DisplayObject& from, int key) const;
    // In the tank layer, or a coin lying (over the panel).
    bool inTank(const rt::DisplayObject* c) const;
    // The fish or decoration the remote carries, or null.
    rt::MovieClip* carried() const;
    // The window answering the keys and the control it starts on.
    WaterGameWindowMain* window() const;
    rt::DisplayObject* windowFirst() const;
    // The panel is out (its controls on the stage), not shut or shutting.
    bool panelOut() const;
    // What lies left of this x is under the open panel (no edge while shut).
    double panelEdge() const;

    // The focus moves into a window that opened, or back out of one closed.
    // Called when the focus is a wrong one: the next key can still act.
    rt::DisplayObject* intoWindow();
    rt::DisplayObject* outOfWindow();
    // The beaten boss's coin takes over a focus the boss had.
    void onCoinDropped(bool bossFocused, rt::DisplayObject& coin);

private:
    WaterGameMain& d_;
    std::weak_ptr<rt::DisplayObject> _beforeWindow; // where the focus was when a window took it
    bool inWindow(const rt::DisplayObject* c) const;
    bool inPanel(const rt::DisplayObject* c) const;
    void addWindowRows(FocusMap& rows);
    void addPanelRows(FocusMap& rows);
    void addTankRows(FocusMap& rows);
};

} // namespace classes::waterGame
