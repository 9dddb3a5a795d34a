#pragma once
#include <memory>

#include "runtime/MovieClip.hpp"
#include "runtime/Timer.hpp"

namespace classes {

// The gold pop-up: stands still on frame 1; played from frame 2 it runs to
// frame 20, stops and removes itself. On its way it rests a while on
// HOLD_FRAME, fully shown, so that the award can be read.
class addNum : public rt::MovieClip {
public:
    explicit addNum(rt::ClipDefPtr d);

    static constexpr int HOLD_FRAME = 8;
    static constexpr double HOLD_MS = 800;

protected:
    void frameEntered(int frame) override;

private:
    std::unique_ptr<rt::Timer> hold_;
    void onHoldEvent(rt::Event* e);
};

} // namespace classes
