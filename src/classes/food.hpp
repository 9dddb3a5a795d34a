#pragma once
#include "runtime/MovieClip.hpp"

namespace classes {

// The fish food: stands still on frame 1; played from frame 2 the flakes
// fall to the frame labelled "eat"; played on from there they fade, and on
// the last frame it stops and removes itself.
class food : public rt::MovieClip {
public:
    explicit food(rt::ClipDefPtr d);

protected:
    void frameEntered(int frame) override;
};

} // namespace classes
