#pragma once
#include "runtime/MovieClip.hpp"

namespace classes {

// The gold pop-up: stands still on frame 1; played from frame 2 it runs to
// frame 20, stops and removes itself.
class addNum : public rt::MovieClip {
public:
    explicit addNum(rt::ClipDefPtr d);

protected:
    void frameEntered(int frame) override;
};

} // namespace classes
