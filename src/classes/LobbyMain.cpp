/*
 * Leads from the home menu through the colour and shape pickers to a "ballGame" event, with the
 * picks left in ballNumArr, ballColorArr and ballShapeArr. Whether _colorMc or _shapeMc is set
 * tells the stage; _colorBool and _shapeBool turn true once that picker's introduction has ended
 * and its buttons listen. Each stage drops its listeners before the next adds its own. A choice
 * lives in the button's frame and is read only on moving on.
 */
#include "classes/LobbyMain.hpp"

#include <algorithm>

#include "classes/Main.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Tween.hpp"

namespace classes {

using rt::ev::CLICK;

LobbyMain::LobbyMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {
    on(rt::ev::ADDED_TO_STAGE, this, &LobbyMain::onAddedEvent);
    on(rt::ev::REMOVED_FROM_STAGE, this, &LobbyMain::onRemovedEvent);
}

LobbyMain::~LobbyMain() {
    if (auto v = _counterDim.lock()) v->visible = false; // a panel left open goes with the menu
}

// The veil is looked up on first use and kept weakly, so the destructor can still reach it without
// a parent, and one that is gone is looked up afresh. Without a shell or counter nothing happens.
void LobbyMain::dimCounter(bool on) {
    auto v = _counterDim.lock();
    if (!v)
        if (auto* shell = dynamic_cast<Main*>(parent()); shell && shell->goldCounter())
            _counterDim = v = shell->goldCounter()->childByName("dim_mc");
    if (v) v->visible = on;
}

rt::MovieClip* LobbyMain::clip(const std::string& n) const {
    return dynamic_cast<rt::MovieClip*>(childByName(n).get());
}

rt::DisplayObject* LobbyMain::control(rt::Event* e) const {
    return e ? e->currentTarget : _keyClickMc.get();
}

void LobbyMain::onAddedEvent(rt::Event*) {
    if (started_) return;
    started_ = true;
    auto* shell = dynamic_cast<Main*>(parent());
    // The shell's runtime; a home menu on its own (a test's) takes the current one.
    _rt = shell ? &shell->runtime() : &rt::Runtime::current();
    clip("start_btn1")->stop();
    clip("sound_mc")->stop();
    if (shell && !shell->soundBool()) clip("sound_mc")->gotoAndStop(2);
    for (int n = 1; n <= 4; ++n) {
        auto* b = clip("start_btn" + std::to_string(n));
        b->buttonMode = true;
        b->gotoAndStop(StaticMassageMain::BALL_BTN_FRAME[size_t(n - 1)]);
    }
    childByName("test_btn")->buttonMode = true;
    childByName("game_btn")->buttonMode = true;
    childByName("quit_mc")->visible = false;
    childByName("share_btn")->visible = false;
    onAddEvent(true);
    auto& app = _rt->app();
    app.on(rt::ev::DEACTIVATE, this, &LobbyMain::onDeactivateEvent);
    app.on(rt::ev::ACTIVATE, this, &LobbyMain::onActivateEvent);
}

void LobbyMain::onRemovedEvent(rt::Event*) {
    if (!_rt) return;
    auto& app = _rt->app();
    app.off(rt::ev::DEACTIVATE, this, &LobbyMain::onDeactivateEvent);
    app.off(rt::ev::ACTIVATE, this, &LobbyMain::onActivateEvent);
}

void LobbyMain::onTakeDown() {
    offAllInTree(this);
    if (_rt) _rt->app().offAll(this);
}

void LobbyMain::onDeactivateEvent(rt::Event*) { stopGame(); }
void LobbyMain::onActivateEvent(rt::Event*) { startGame(); }

// One table serves both directions, so each button loses exactly the handler it was given.
// Detaching for a picker also silences sound_mc and quit_btn; onAddClick gives those two back. The
// children must exist, as nothing here tests for null.
void LobbyMain::onAddEvent(bool attach) {
    struct Row {
        const char* child;
        void (LobbyMain::*fn)(rt::Event*);
    };
    static const Row rows[] = {
        {"start_btn1", &LobbyMain::onBallGameNumClickEvent}, {"start_btn2", &LobbyMain::onBallGameNumClickEvent},
        {"start_btn3", &LobbyMain::onBallGameNumClickEvent}, {"start_btn4", &LobbyMain::onBallGameNumClickEvent},
        {"test_btn", &LobbyMain::onTestClickEvent},         {"game_btn", &LobbyMain::onGameClickEvent},
        {"sound_mc", &LobbyMain::onSoundClickEvent},        {"moreGame_btn", &LobbyMain::onMoreGameClickEvent},
        {"quit_btn", &LobbyMain::onQuitClickEvent},         {"about_btn", &LobbyMain::onAboutClickEvent},
    };
    for (const auto& r : rows) {
        auto c = childByName(r.child);
        attach ? c->on(CLICK, this, r.fn) : c->off(CLICK, this, r.fn);
    }
    auto about = childAs<rt::Container>("aboutOus_mc");
    auto back = about->childByName("back_btn");
    attach ? back->on(CLICK, this, &LobbyMain::onAboutBackClickEvent)
           : back->off(CLICK, this, &LobbyMain::onAboutBackClickEvent);
    auto parents = about->childByName("parents_btn");
    attach ? parents->on(CLICK, this, &LobbyMain::onParentsClickEvent)
           : parents->off(CLICK, this, &LobbyMain::onParentsClickEvent);
}

void LobbyMain::onBallGameNumClickEvent(rt::Event* e) {
    rt::DisplayObject* b = control(e);
    if (!b) return;
    static const std::map<std::string, int> first = {{"start_btn1", 1}, {"start_btn2", 6}, {"start_btn3", 11}, {"start_btn4", 16}};
    auto it = first.find(b->name);
    if (it == first.end()) return;
    // Each range button stands for five numbers in a row: start_btn3 starts at 11 and gives 11 to
    // 15. Clearing first keeps a second pick from adding to the old one.
    ballNumArr.clear();
    for (int i = 0; i < 5; ++i) ballNumArr.push_back(it->second + i);
    onAddEvent(false);
    onAddColorMc();
}

// A picker on top, the sound switch and quit button above it, button k on
// frame 1 + (k - 1) x step.
std::shared_ptr<rt::MovieClip> LobbyMain::openPicker(const std::string& asset, int step) {
    auto p = tool::AddClipMain::sceneLoadHandler(*this, asset, 0, 0);
    bringToTop(childByName("sound_mc").get());
    bringToTop(childByName("quit_btn").get());
    // Step 1 puts the buttons on frames 1 to 6, step 6 on 1, 7, 13, 19, 25 and 31. These frames
    // are also the values chosen() returns.
    for (int k = 1; k <= 6; ++k) {
        auto b = p->childAs<rt::MovieClip>("btn" + std::to_string(k));
        b->gotoAndStop(1 + (k - 1) * step);
        b->buttonMode = true;
    }
    p->childByName("choce_mc")->visible = false;
    p->childByName("menu_btn")->visible = false;
    return p;
}

void LobbyMain::onAddColorMc() {
    _colorMc = openPicker("colorMc", 1);
    // The click sound leads to the introduction and that to onAddClick, so the picker's buttons
    // take no taps until both have ended.
    toSound.onMakeTipsSound("clickSound", [this] { onAddStartSound(); });
    if (auto word = _colorMc->childByName("word_mc"))
        _rt->tweens().to(word, rt::TweenProp::Y, 186.6, 1.5, rt::Ease::ElasticOut);
}

void LobbyMain::onAddShapeMc() {
    _shapeMc = openPicker("shapeMc", 6);
    for (int k = 1; k <= 6; ++k)
        if (auto b = _shapeMc->childAs<rt::MovieClip>("btn" + std::to_string(k))) paintShape(*b);
    // The listeners come off while _colorMc still points at the picker. It must then be reset
    // before the sounds lead on, since onAddStartSound and onAddClick test _colorMc first and
    // would take the colour picker for the open one.
    onDeleMcEvent();
    if (_colorMc) removeChild(_colorMc.get());
    _colorMc.reset();
    toSound.onMakeTipsSound("clickSound", [this] { onAddStartSound(); });
}

void LobbyMain::onAddStartSound() {
    toSound.onMakeTipsSound(_colorMc ? "startSound2" : "startSound3", [this] { onAddClick(); });
}

void LobbyMain::pickerListeners(rt::MovieClip& p, bool colour) {
    auto set = [&](const std::string& n, void (LobbyMain::*fn)(rt::Event*)) {
        if (auto c = p.childByName(n)) c->on(CLICK, this, fn);
    };
    for (int k = 1; k <= 6; ++k)
        set("btn" + std::to_string(k), colour ? &LobbyMain::onBallColorClickEvent : &LobbyMain::onBallShapeClickEvent);
    set("click_btn", colour ? &LobbyMain::onNextShapeClickEvent : &LobbyMain::onNextGameClickEvent);
    set("getBack_btn", &LobbyMain::onGetBackLobbyEvent);
}

// The flag and the listeners go together: keyRows lets the keys into a picker only while it is
// open and its flag is true. With both pickers gone there is nothing to attach.
void LobbyMain::onAddClick() {
    if (_colorMc) {
        _colorBool = true;
        _shapeBool = false;
        pickerListeners(*_colorMc, true);
    } else if (_shapeMc) {
        _colorBool = false;
        _shapeBool = true;
        pickerListeners(*_shapeMc, false);
    } else {
        return;
    }
    childByName("sound_mc")->on(CLICK, this, &LobbyMain::onSoundClickEvent);
    childByName("quit_btn")->on(CLICK, this, &LobbyMain::onQuitClickEvent);
}

// Reaches the pickers through their pointers, so it has to run before _colorMc or _shapeMc is
// reset. It takes the sound switch and quit button off as well; a return to the menu attaches them
// again.
void LobbyMain::onDeleMcEvent() {
    for (auto* p : {_colorMc.get(), _shapeMc.get()})
        if (p) p->offAllInTree(this);
    childByName("sound_mc")->off(CLICK, this, &LobbyMain::onSoundClickEvent);
    childByName("quit_btn")->off(CLICK, this, &LobbyMain::onQuitClickEvent);
}

static void toggleChoice(rt::MovieClip& b) {
    // A choice is kept as the frame itself, 36 further on: 13 becomes 49, and a second tap brings
    // 13 back. Buttons rest on 1 to 31, so chosen ones lie on 37 to 67.
    int f = b.currentFrame();
    b.gotoAndStop(f < 35 ? f + 36 : f - 36);
}

void LobbyMain::onBallColorClickEvent(rt::Event* e) {
    toSound.onMakeTipsSound("clickSound");
    if (auto* b = dynamic_cast<rt::MovieClip*>(control(e))) toggleChoice(*b);
}

void LobbyMain::onBallShapeClickEvent(rt::Event* e) {
    toSound.onMakeTipsSound("clickSound");
    if (auto* b = dynamic_cast<rt::MovieClip*>(control(e))) {
        toggleChoice(*b);
        paintShape(*b);
    }
}

void LobbyMain::paintShape(rt::MovieClip& b) const {
    // The button's frame is the shape's value; what it shows is that shape in
    // the first colour chosen, so the child sees the balls it will play with.
    const int c = ballColorArr.empty() ? 1 : std::clamp(ballColorArr.front(), 1, 6);
    // Shape frame 13 with first colour 4 shows paint frame 16; once chosen, frame 49 shows 52. The
    // step of six between shapes leaves room for the six colours.
    if (auto p = b.childAs<rt::MovieClip>("paint_mc")) p->gotoAndStop(b.currentFrame() + c - 1);
}

// Returns the resting frames of the chosen buttons: one on 49 gives 13. Values follow the order of
// the buttons, not of the taps, so front() is the lowest one chosen, and an empty result means no
// choice.
std::vector<int> LobbyMain::chosen(rt::MovieClip& picker) const {
    std::vector<int> v;
    for (int k = 1; k <= 6; ++k) {
        auto b = picker.childAs<rt::MovieClip>("btn" + std::to_string(k));
        if (b && b->currentFrame() > 35) v.push_back(b->currentFrame() - 36);
    }
    return v;
}

void LobbyMain::onNextShapeClickEvent(rt::Event*) {
    if (!_colorMc) return;
    // Filled before onAddShapeMc, whose paintShape takes the first colour from here. With nothing
    // chosen the picker stays open and goes on listening.
    ballColorArr = chosen(*_colorMc);
    if (ballColorArr.empty()) return;
    onAddShapeMc();
    _colorBool = false;
    _shapeBool = false;
}

void LobbyMain::onNextGameClickEvent(rt::Event*) {
    if (!_shapeMc) return;
    ballShapeArr = chosen(*_shapeMc);
    if (ballShapeArr.empty()) return;
    // The listeners go while _shapeMc still points at the picker, so no further tap can change or
    // repeat the choice while the click sound plays.
    onDeleMcEvent();
    _shapeMc.reset(); // it stays on the screen until the shell takes the menu down
    _colorBool = false;
    _shapeBool = false;
    toSound.onMakeTipsSound("clickSound", [this] { dispatch("ballGame"); });
}

void LobbyMain::onGetBackLobbyEvent(rt::Event*) {
    _colorBool = false;
    _shapeBool = false;
    dispatch("backLobby");
}

void LobbyMain::onBackLobby() {
    if (_colorMc) removeChild(_colorMc.get());
    if (_shapeMc) removeChild(_shapeMc.get());
    // Needs the pointers still set. It also strips the sound and quit listeners, which are
    // attached only if a picker was already listening, so that onAddEvent below starts from none.
    onDeleMcEvent();
    ballNumArr.clear();
    ballColorArr.clear();
    ballShapeArr.clear();
    _colorMc.reset();
    _shapeMc.reset();
    onAddEvent(true);
}

void LobbyMain::onTestClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    dispatch("testGame");
}

void LobbyMain::onGameClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    dispatch("waterGame");
}

void LobbyMain::onSoundClickEvent(rt::Event* e) {
    rt::DisplayObject* c = control(e);
    // Listeners to "soundClick" may let go of the menu, so it holds a reference to itself until
    // the frame is flipped.
    auto keep = shared_from_this();
    dispatch("soundClick");
    auto* sw = dynamic_cast<rt::MovieClip*>(c ? c : childByName("sound_mc").get());
    if (sw) sw->gotoAndStop(sw->currentFrame() == 1 ? 2 : 1);
}

void LobbyMain::onMoreGameClickEvent(rt::Event*) { dispatch("moreClick"); }

void LobbyMain::onQuitClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    auto* shell = dynamic_cast<Main*>(parent());
    if (shell && shell->settings().kiosk) {
        dispatch("quitClick");
        return;
    }
    onOpenQuitPanel();
}

void LobbyMain::onOpenQuitPanel() {
    auto q = childAs<rt::Container>("quit_mc");
    bringToTop(q.get());
    q->visible = true;
    dimCounter(true);
    q->childByName("yes_btn")->on(CLICK, this, &LobbyMain::onQuitYesClickEvent);
    q->childByName("no_btn")->on(CLICK, this, &LobbyMain::onQuitNoClickEvent);
}

void LobbyMain::onQuitYesClickEvent(rt::Event*) { _rt->exit(); }

void LobbyMain::onQuitNoClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    auto q = childAs<rt::Container>("quit_mc");
    q->visible = false;
    dimCounter(false);
    q->childByName("yes_btn")->off(CLICK, this, &LobbyMain::onQuitYesClickEvent);
    q->childByName("no_btn")->off(CLICK, this, &LobbyMain::onQuitNoClickEvent);
}

void LobbyMain::onAboutClickEvent(rt::Event*) {
    // The panel opens and closes by its position, not by visible: 0 is open, -768 closed.
    // focusAfterQuitRefused tests for exactly 0.
    childByName("aboutOus_mc")->y = 0;
    dimCounter(true);
}
void LobbyMain::onAboutBackClickEvent(rt::Event*) {
    childByName("aboutOus_mc")->y = -768;
    dimCounter(false);
}
void LobbyMain::onParentsClickEvent(rt::Event*) { dispatch("parentsClick"); }

void LobbyMain::stopGame() {
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
}

void LobbyMain::startGame() {
    if (toSound._tgSoundIn) toSound.onContinueTipsSound();
}

} // namespace classes

namespace classes {

// The code above uses children such as quit_mc/yes_btn without a null test, so a child newly used
// that way belongs here too. The highest frame it sets on a picker button is 67 (31 + 36), within
// the 72 asked for.
std::vector<assets::Need> LobbyMain::assetNeeds() {
    using assets::Need;
    const std::string L = "classes.LobbyMain";
    std::vector<Need> n = {Need::asset(L).clip().linkedClass(), Need::child(L, "sound_mc").clip().frames(2).atLeast(),
                           Need::sound("clickSound"), Need::sound("startSound2"), Need::sound("startSound3")};
    for (int i = 1; i <= 4; ++i) n.push_back(Need::child(L, "start_btn" + std::to_string(i)).clip().frames(7).atLeast());
    for (const char* c : {"test_btn", "game_btn", "about_btn", "aboutOus_mc", "aboutOus_mc/back_btn", "aboutOus_mc/parents_btn", "quit_btn",
                          "quit_mc", "quit_mc/yes_btn", "quit_mc/no_btn", "moreGame_btn", "share_btn"})
        n.push_back(Need::child(L, c));
    for (const char* picker : {"colorMc", "shapeMc"}) {
        n.push_back(Need::asset(picker).clip());
        for (int k = 1; k <= 6; ++k) n.push_back(Need::child(picker, "btn" + std::to_string(k)).clip().frames(72).atLeast());
        for (const char* c : {"click_btn", "getBack_btn", "choce_mc", "menu_btn"}) n.push_back(Need::child(picker, c));
    }
    n.push_back(Need::child("colorMc", "word_mc"));
    return n;
}

} // namespace classes
