/*
 * Folds the layers over a screen and the app's background state into one mask of holds, so that
 * overlapping reasons to pause give a single onPause and a single onResume.
 */
#include "classes/Screen.hpp"

namespace classes {

const char* layerName(Layer l) {
    switch (l) {
    case Layer::Overlay: return "overlay";
    case Layer::Gate: return "gate";
    case Layer::QuitDialog: return "quit dialog";
    }
    return "?";
}

Screen::Hold Screen::holdOf(Layer l) {
    switch (l) {
    case Layer::Overlay: return OverlayHold;
    case Layer::Gate: return GateHold;
    case Layer::QuitDialog: return QuitDialogHold;
    }
    return OverlayHold;
}

void Screen::covered(Layer by) {
    if (pausedBy(by)) hold(holdOf(by));
}

void Screen::uncovered(Layer by) {
    if (pausedBy(by)) release(holdOf(by));
}

void Screen::onBackground() {
    if (pausedInBackground()) hold(BackgroundHold);
}

void Screen::onForeground() {
    if (pausedInBackground()) release(BackgroundHold);
}

void Screen::hold(Hold h) {
    if (_holdsEnded || (_holds & h)) return;
    const bool first = _holds == 0;
    _holds |= h;
    if (first) onPause();
}

void Screen::release(Hold h) {
    if (_holdsEnded || !(_holds & h)) return;
    // With the gate over the overlay the mask is 1 | 2 = 3; letting the gate go leaves 1, so the
    // screen stays paused.
    _holds &= ~unsigned(h);
    if (_holds == 0) onResume();
}

} // namespace classes
