#pragma once
#include "runtime/Stage.hpp"

namespace classes {

// Keeps the screen in landscape: turns to portrait are refused, and any
// orientation that ends up neither landscape side is set back.
class ControlOrientation : public rt::Owner {
public:
    explicit ControlOrientation(rt::Stage& stage);
    ~ControlOrientation() override;
    static bool landscape(const std::string& o) { return o == "rotatedRight" || o == "rotatedLeft"; }

private:
    rt::Stage& stage_;
    void onChangingEvent(rt::Event* e);
    void onChangeEvent(rt::Event* e);
};

} // namespace classes
