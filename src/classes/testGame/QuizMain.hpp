#pragma once
// What the four quizzes share: listening on their own controls with the
// flag clickBool, the spoken instruction and its replay, the animation a
// quiz waits on, the verdict slides, the next button, glows, and the pause
// and resume every quiz follows.
#include <functional>
#include <memory>
#include <string>

#include "classes/FocusMap.hpp"
#include "classes/testGame/InterfaceMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/SoundsHandler.hpp"

namespace classes::testGame {

class TestGameMain;

class QuizMain : public InterfaceMain {
public:
    explicit QuizMain(TestGameMain& driver);
    ~QuizMain() override;

    // Pause: the cue, the listening (clickBool kept), the watched animation,
    // and the quiz's own tweens while its verdict slides.
    void onStopGame() override;
    void onPlayGame() override;

    TestGameMain* main;                    // null once the quiz has handed back
    rt::Runtime& _rt;                      // the driver's, kept past the hand-back
    std::shared_ptr<rt::MovieClip> gameMc; // the screen, on the quiz's frame
    bool clickBool = false;                // listening on its own controls
    bool jumpBool = false;                 // its verdict is sliding in
    tool::SoundsHandler toSound;
    tool::PlayToFrame toFrame;

protected:
    // Attaches or detaches the quiz's own control listeners; nothing else.
    virtual void onAddEvent(bool attach) = 0;

    void onListen();   // attach, clickBool set
    void onUnlisten(); // detach, clickBool cleared
    // Stops a running cue, stops listening, speaks, listens again at its end.
    void onSpeak(const std::string& cue);
    // Plays a clip until the target, then calls back; a pause freezes it and
    // a resume plays it on with the same call.
    void onWatch(const std::shared_ptr<rt::MovieClip>& mc, const tool::PlayToFrame::Target& target,
                 std::function<void()> then);
    // Slides y to a value with the elastic ease-out; the tween is the quiz's own.
    void onSlide(const rt::ObjPtr& obj, double y, double seconds, std::function<void()> then = nullptr);
    // The verdict is in: the next button shows with its sparkle playing.
    void onShowNext(rt::MovieClip& nextBtn);
    // The next button's own click, from the screen's clicksound.
    void onClickSound();
    // A picture of the look list, 0 to last: random x last rounded half up,
    // so the two ends are half as likely.
    size_t pictureIndex(int last) const;
    static void onGlow(rt::DisplayObject& obj, unsigned colour, double blurX, double blurY, double strength);
    static void onUnglow(rt::DisplayObject& obj);
    // Hands the result to the driver (its onGetGold, then onNextGame) and
    // lets go of the screen and the driver. The driver releases the quiz at
    // the end of the tick: return at once after this.
    void onHandBack();
    // A submitted answer counted for its number (right when chosen == asked).
    void onCountAnswer(int asked, int chosen);
    // The range shuffled for a question that takes k of its numbers.
    void onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from);

    // A child of the screen or of one of its children ("queMc/up_mc1"); a
    // missing one is a fault of the assets, named in the message.
    rt::DisplayObject& child(const std::string& path) const;
    rt::MovieClip& clip(const std::string& path) const;
    std::shared_ptr<rt::MovieClip> clipPtr(const std::string& path) const;

private:
    std::shared_ptr<rt::MovieClip> _watchMc;
    tool::PlayToFrame::Target _watchTarget;
    std::function<void()> _watchFun;
    bool _watchFrozen = false;
    void onWatchDone();
};

} // namespace classes::testGame
