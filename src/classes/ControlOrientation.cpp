/*
 * Guards the stage with two listeners: one cancels a turn before it happens, the other corrects
 * one that has happened.
 */
#include "classes/ControlOrientation.hpp"

namespace classes {

ControlOrientation::ControlOrientation(rt::Stage& stage) : stage_(stage) {
    stage_.on(rt::ev::ORIENTATION_CHANGING, this, &ControlOrientation::onChangingEvent);
    stage_.on(rt::ev::ORIENTATION_CHANGE, this, &ControlOrientation::onChangeEvent);
}

ControlOrientation::~ControlOrientation() = default;

void ControlOrientation::onChangingEvent(rt::Event* e) {
    if (!landscape(e->text)) e->preventDefault();
}

void ControlOrientation::onChangeEvent(rt::Event* e) {
    // This side is itself landscape, so a change event for it needs no further correction.
    if (!landscape(e->text)) stage_.setOrientation("rotatedRight");
}

} // namespace classes
