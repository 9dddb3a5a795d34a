#pragma once
// The home menu: the range pick, then the colour and shape pickers that set
// up the ball game, the test game and aquarium buttons, the sound switch,
// the about panel, its own quit panel and the more-games link.
#include <memory>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class LobbyMain : public rt::MovieClip {
public:
    explicit LobbyMain(rt::ClipDefPtr def);
    ~LobbyMain() override;

    void onAddEvent(bool attach = true);
    // The shell takes the menu down: it hears nothing more, its pickers and
    // the app's notifications included.
    void onTakeDown();
    void onBackLobby();
    void stopGame();
    void startGame();
    void onDeleMcEvent();
    static std::vector<assets::Need> assetNeeds();

    // The remote's rows of the home menu and its pickers (LobbyKeys.cpp).
    FocusMap keyRows();
    // Where the focus goes when the quit dialog over the home menu is refused.
    rt::DisplayObject* focusAfterQuitRefused();

    // Handlers; called without an event they act on _keyClickMc.
    void onBallGameNumClickEvent(rt::Event* e = nullptr);
    void onTestClickEvent(rt::Event* e = nullptr);
    void onGameClickEvent(rt::Event* e = nullptr);
    void onSoundClickEvent(rt::Event* e = nullptr);
    void onMoreGameClickEvent(rt::Event* e = nullptr);
    void onQuitClickEvent(rt::Event* e = nullptr);
    // The quit panel (in kiosk mode the shell opens it once the gate is passed).
    void onOpenQuitPanel();
    void onQuitYesClickEvent(rt::Event* e = nullptr);
    void onQuitNoClickEvent(rt::Event* e = nullptr);
    void onAboutClickEvent(rt::Event* e = nullptr);
    void onAboutBackClickEvent(rt::Event* e = nullptr);
    // The about panel's way to the parents' view (through the grown-ups' gate).
    void onParentsClickEvent(rt::Event* e = nullptr);
    void onBallColorClickEvent(rt::Event* e = nullptr);
    void onBallShapeClickEvent(rt::Event* e = nullptr);
    void onNextShapeClickEvent(rt::Event* e = nullptr);
    void onNextGameClickEvent(rt::Event* e = nullptr);
    void onGetBackLobbyEvent(rt::Event* e = nullptr);

    std::vector<int> ballNumArr;
    std::vector<int> ballColorArr;
    std::vector<int> ballShapeArr;
    std::shared_ptr<rt::MovieClip> _colorMc;
    std::shared_ptr<rt::MovieClip> _shapeMc;
    bool _colorBool = false;
    bool _shapeBool = false;
    std::shared_ptr<rt::DisplayObject> _keyClickMc;
    tool::SoundsHandler toSound;

private:
    bool started_ = false;
    rt::Runtime* _rt = nullptr; // its shell's, from when it is first shown
    void onAddedEvent(rt::Event*);
    void onRemovedEvent(rt::Event*);
    void onActivateEvent(rt::Event*);
    void onDeactivateEvent(rt::Event*);
    std::shared_ptr<rt::MovieClip> openPicker(const std::string& asset, int step);
    void onAddColorMc();
    void onAddShapeMc();
    void onAddStartSound();
    void onAddClick();
    void pickerListeners(rt::MovieClip& picker, bool colour);
    rt::MovieClip* clip(const std::string& n) const;
    rt::DisplayObject* control(rt::Event* e) const;
    std::vector<int> chosen(rt::MovieClip& picker) const;
    // The shell's gold counter sits above the home menu: while the about or
    // quit panel is open its veil dims it with the rest of the screen.
    void dimCounter(bool on);
    void paintShape(rt::MovieClip& button) const;
    std::weak_ptr<rt::DisplayObject> _counterDim;
};

} // namespace classes
