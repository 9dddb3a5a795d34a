/*
 * Puts up the quit dialog, passes its two answers to callbacks and takes it down again. _closeMc
 * tells whether one is up: open refuses a second while it is set, and close and forget do nothing
 * while it is empty. Clicks and the remote's Enter end in the same two handlers.
 */
#include "classes/QuitDialog.hpp"

#include "classes/KeyRows.hpp"
#include "classes/tool/AddMcMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

using Target = tool::PlayToFrame::Target;

QuitDialog::QuitDialog(rt::Container& root, rt::Runtime& rt, Answers answers)
    : _root(root), _rt(rt), _answers(std::move(answers)) {}

std::shared_ptr<rt::MovieClip> QuitDialog::open() {
    if (_closeMc) return nullptr; // one quit dialog at a time
    _closeMc = tool::AddMcMain::onAddMc(_root, "getOutMc");
    _closeMc->play();
    // The buttons get their listeners in onAddCloseMcBtnEvent, when this watch sees the last
    // frame, and not here.
    toFrame.onFrame(*_closeMc, Target::toFrame(_closeMc->totalFrames()), [this] { onAddCloseMcBtnEvent(); });
    _closeMc->gotoAndStop(_closeMc->totalFrames());
    return _closeMc;
}

void QuitDialog::onAddCloseMcBtnEvent() {
    if (!_closeMc) return;
    _closeMc->gotoAndStop(_closeMc->totalFrames());
    if (_answers.ready) _answers.ready();
    _toEvent.onAdd(*_closeMc->childByName("yes_btn"), rt::ev::CLICK, this, &QuitDialog::onCloseMcYesClickEvent);
    _toEvent.onAdd(*_closeMc->childByName("no_btn"), rt::ev::CLICK, this, &QuitDialog::onCloseMcNoClickEvent);
}

void QuitDialog::close() {
    if (!_closeMc) return;
    toFrame.onStopMcEnter(*_closeMc);
    _root.removeChild(_closeMc.get());
    forget();
}

void QuitDialog::forget() {
    if (!_closeMc) return;
    _closeMc->offAllInTree(this);
    toFrame.onStopMcEnter(*_closeMc);
    // The answer handlers may lead here from a click on the dialog's own button, so the runtime
    // holds the clip until the tick ends instead of letting it die during its own event.
    _rt.releaseAtTickEnd(std::move(_closeMc));
    _closeMc.reset();
}

void QuitDialog::onCloseMcYesClickEvent(rt::Event*) {
    if (_answers.yes) _answers.yes();
}

void QuitDialog::onCloseMcNoClickEvent(rt::Event*) {
    if (_closeMc && _answers.no) _answers.no();
}

FocusMap QuitDialog::keyRows(std::function<void()> afterNoByKey) {
    using namespace rt::key;
    // These rows hold a plain this, so the QuitDialog must outlive the map it returns.
    KeyRows<QuitDialog> r{[this]() -> rt::DisplayObject* { return _closeMc.get(); }, [this] { return this; }, nullptr, "", {}};
    r.move("yes_btn", RIGHT, "no_btn");
    r.call("yes_btn", ENTER, &QuitDialog::onCloseMcYesClickEvent, "onCloseMcYesClickEvent", nullptr, "", true);
    r.move("no_btn", LEFT, "yes_btn");
    r.act("no_btn", ENTER, "onCloseMcNoClickEvent, then the focus back on what is beneath",
          [after = std::move(afterNoByKey)](QuitDialog& d, rt::DisplayObject&) {
              d.onCloseMcNoClickEvent();
              if (after) after();
          },
          nullptr, "", true);
    return r.rows;
}

} // namespace classes
