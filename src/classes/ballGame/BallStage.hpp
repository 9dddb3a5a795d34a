#pragma once
// What every ball stage shares: the driver contract, the look list, spoken
// numbers and praise, input on and off, the question replay, the opening,
// the characters, the next button, and pause and resume.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/MoreSoundMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class Runtime;
}

namespace classes::ballGame {

// The members of the driver a stage uses.
class StageHost {
public:
    virtual ~StageHost() = default;
    // The runtime the stage runs on.
    virtual rt::Runtime& runtime() const = 0;
    virtual const std::vector<int>& stageKinds() const = 0;   // kindArr
    virtual const std::vector<int>& stageColours() const = 0; // colorArr
    virtual const std::vector<int>& stageNumbers() const = 0; // numArr
    virtual unsigned stageWinGold() const { return 4; }       // winGold
    virtual void onGetGold() = 0;
    virtual void onAddClickBallGame() = 0;
    virtual void onGetGameFilters() = 0;
    virtual void onNextBtn() = 0;
    // One answer to a question whose answer is a number: the number asked
    // and the one the child gave (the same when right).
    virtual void onCountAnswer(int /*asked*/, int /*chosen*/) {}
    // Shuffles numbers of which the question takes k, from the front or
    // the back; weighted by the child's answers when practice is on.
    virtual void onShuffleNumbers(std::vector<int>& list, size_t /*k*/, tool::Practice::From /*from*/) {
        tool::ArrRandomMain::onRandomNum(list);
    }
};

class InterfaceMain {
public:
    virtual ~InterfaceMain() = default;
    virtual void onStartGame(std::shared_ptr<rt::MovieClip> mc) = 0;
    virtual void onStopGame() = 0;
    virtual void onPlayGame() = 0;
};

class BallStage : public InterfaceMain, public rt::Owner {
public:
    explicit BallStage(StageHost& main);
    ~BallStage() override;

    void onStopGame() override;
    void onPlayGame() override;

    unsigned wrongNum = 0;
    bool _keyBool = false;
    bool clickBool = false;
    std::shared_ptr<rt::DisplayObject> _keyClickMc;

    unsigned onGetGold() const;
    void onNextClickEvent(rt::Event* e = nullptr);
    void onWordSoundEvent(rt::Event* e = nullptr);
    // Input on: takes clicks on word_mc and on the stage's controls.
    void onAddEvent(bool on = true);
    // One of the stage's sounds is playing, or a list of them is under way.
    bool speaking() const;

    // What every stage relies on in its frame of the screen: the opening,
    // the characters, the next button, the question replay, the words.
    static std::vector<assets::Need> sharedNeeds(int frame);

    // The spoken form of a value (a numeral 1-20 or a group frame 21-40).
    static std::vector<std::string> spokenNumber(int v);
    // The look list: each shape with each colour, shuffled.
    static std::vector<int> lookList(const std::vector<int>& kinds, const std::vector<int>& colours);
    // The same looks in order (no random number drawn).
    static std::vector<int> looksOf(const std::vector<int>& kinds, const std::vector<int>& colours);

    std::vector<int> numArr, kindArr, colorArr, frameArr;

protected:
    StageHost& _main;
    std::shared_ptr<rt::MovieClip> _gameMc;
    tool::SoundsHandler toSound;
    tool::MoreSoundMain toMoreSound;
    tool::PlayToFrame toFrame;

    // The stage's own parts.
    virtual void onControls(bool attach) = 0;      // listen on the answer controls
    virtual std::string questionSound() const = 0; // what word_mc replays
    virtual void onNextGame() = 0;                 // the next-question step
    virtual void beforeNextStep() {}               // the next button's own work
    virtual void onStopWaits() {}                  // pause the stage's own waits
    virtual void onPlayWaits() {}
    virtual void onInputOn() {}                    // extra work when input returns

    rt::MovieClip* clip(const std::string& path) const; // a child of the screen by path
    rt::MovieClip* que() const { return clip("queMc"); }
    static rt::MovieClip* childClip(rt::DisplayObject* parent, const std::string& name);

    void onGetFrameArr();               // build and shuffle the look list
    int onDrawLook() const;             // a look drawn from it
    void onShowLook(rt::MovieClip& item) const;
    std::string praiseSound() const;
    void onBoys(const std::string& label); // both characters play from it
    void onBoysRest();                     // both show frame 1
    void onPlayStar(rt::MovieClip* star);
    void onStopItemsMc();                  // stops the animated child mc of every item
    void onOpening(std::function<void()> then);
    void onOfferNext();
    void onHideNext();
    void listenNext(bool attach);
    void speak(int v, std::function<void()> then = nullptr);
    void onClickSound();                   // clicksound plays from frame 2
    rt::MovieClip* item(const std::string& name) const { return childClip(que(), name); }
    static rt::MovieClip* numOf(rt::DisplayObject* item) { return childClip(item, "num_mc"); }
    static void glow(rt::DisplayObject* o, uint32_t colour, double blurX, double blurY, double strength);
    // Clears the glow and the cue that came with it.
    static void noGlow(rt::DisplayObject* o);
    // The cues on top of an answer's glow, alike on every stage, so that
    // selected, right and wrong differ in shape and not by colour alone: a
    // selection is the glow alone; a right answer wears a tick badge; a wrong
    // pick shakes and wears a gentle face. `glowed` is the glowing child
    // (back_mc or num_mc); the badge sits on its parent, the control.
    void markRight(rt::DisplayObject* glowed);
    void markWrong(rt::DisplayObject* glowed);
    void onShake(std::weak_ptr<rt::DisplayObject> control, double home, size_t step);
    std::map<const rt::DisplayObject*, double> shakeHome_; // controls shaking, and where they rest
    // Moves a clip of the screen onto a point given in another object's space.
    static void moveTo(rt::DisplayObject& o, const rt::DisplayObject& space, double x, double y);
    // The object a click handler acts on: the event's or, without one, _keyClickMc.
    rt::DisplayObject* control(rt::Event* e) const { return e ? e->currentTarget : _keyClickMc.get(); }

private:
    bool _paused = false;
    bool _openingRun = false;
    bool _inputAtPause = false;
    bool _nextListening = false;
    std::function<void()> _openingEnd;
    std::vector<std::weak_ptr<rt::MovieClip>> _pausedClips; // playing when paused
};

} // namespace classes::ballGame
