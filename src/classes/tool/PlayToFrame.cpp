/*
 * Lets a clip play while an enter-frame handler compares it with the stored frame or label, then
 * stops it, removes the handler and runs the callback.
 */
#include "classes/tool/PlayToFrame.hpp"

namespace classes::tool {

void PlayToFrame::onFrame(rt::MovieClip& mc, const Target& target, std::function<void()> callback) {
    _completeFun = std::move(callback);
    _frameNum = 0;
    _frameLabel.clear();
    mc.play();
    if (target.frame > 0) _frameNum = target.frame;
    if (!target.label.empty()) _frameLabel = target.label;
    mc.on(rt::ev::ENTER_FRAME, this, &PlayToFrame::onEnterFrame);
}

void PlayToFrame::onStopMcEnter(rt::MovieClip& mc) {
    mc.stop();
    mc.off(rt::ev::ENTER_FRAME, this, &PlayToFrame::onEnterFrame);
}

void PlayToFrame::complete(rt::MovieClip& mc) {
    mc.stop();
    mc.off(rt::ev::ENTER_FRAME, this, &PlayToFrame::onEnterFrame);
    if (_completeFun) {
        auto fn = _completeFun; // the callback may start a new watch
        fn();
    }
}

void PlayToFrame::onEnterFrame(rt::Event* e) {
    auto* mc = dynamic_cast<rt::MovieClip*>(e->currentTarget);
    if (!mc) return;
    // The callback may release the clip or destroy this object, so the clip is held here and the
    // life token tells whether members may still be read.
    auto keep = mc->shared_from_this();
    std::weak_ptr<void> self = lifeToken();
    if (!_frameLabel.empty() && mc->currentLabel() == _frameLabel) {
        complete(*mc);
        if (self.expired()) return;
    }
    // Frame 0 means no frame target.
    if (_frameNum != 0 && mc->currentFrame() == _frameNum) complete(*mc);
}

} // namespace classes::tool
