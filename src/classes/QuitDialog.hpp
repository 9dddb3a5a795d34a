#pragma once
// The quit dialog ("getOutMc"): opened by the Back and Menu keys over
// anything, shown on its last frame at once and ready at the next tick,
// when its Yes and No start to answer. The shell says what each leads to.
#include <functional>
#include <memory>

#include "classes/FocusMap.hpp"
#include "classes/tool/AddEventMain.hpp"
#include "classes/tool/PlayToFrame.hpp"
#include "runtime/MovieClip.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class QuitDialog : public rt::Owner {
public:
    struct Answers {
        std::function<void()> ready, yes, no;
    };
    QuitDialog(rt::Container& root, rt::Runtime& rt, Answers answers);

    std::shared_ptr<rt::MovieClip> open();
    // Takes it down: its buttons detached, its watch stopped.
    void close();
    // Forgets a dialog already cleared from the stage with everything else.
    void forget();
    const std::shared_ptr<rt::MovieClip>& clip() const { return _closeMc; }
    rt::DisplayObject* yes() const { return _closeMc ? _closeMc->childByName("yes_btn").get() : nullptr; }

    void onAddCloseMcBtnEvent();
    void onCloseMcYesClickEvent(rt::Event* e = nullptr);
    void onCloseMcNoClickEvent(rt::Event* e = nullptr);

    // The dialog's rows: Left and Right between Yes and No, Enter answers;
    // afterNoByKey runs after No by Enter (it puts the focus back).
    FocusMap keyRows(std::function<void()> afterNoByKey);

private:
    rt::Container& _root;
    rt::Runtime& _rt;
    Answers _answers;
    tool::PlayToFrame toFrame;
    tool::AddEventMain _toEvent;
    std::shared_ptr<rt::MovieClip> _closeMc;
};

} // namespace classes
