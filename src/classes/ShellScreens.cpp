/*
 * Runs the shell's own screens. The logo is watched until its last frame and then calls back; the
 * home menu is put back to its start; the resting screen passes its button's click on as an event
 * from its clip; the picker lays out one button per child and hands over the id chosen. Clicks and
 * remote keys end in the same handlers, and leaving a screen takes its hooks off the clip.
 */
#include "classes/ShellScreens.hpp"

#include "runtime/TextField.hpp"

namespace classes {

using Target = tool::PlayToFrame::Target;

LogoScreen::LogoScreen(std::shared_ptr<rt::MovieClip> logo, std::function<void()> ended)
    : _logoMc(std::move(logo)), _ended(std::move(ended)) {
    watch();
}

// One watch on the last frame, set by the constructor and set again after a pause, which takes it
// off. So a paused logo cannot report its end under the quit dialog.
void LogoScreen::watch() {
    toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] {
        if (_ended) _ended();
    });
}

void LogoScreen::onPause() { toFrame.onStopMcEnter(*_logoMc); }
void LogoScreen::onResume() { watch(); }
void LogoScreen::onBackground() { toFrame.onStopMcEnter(*_logoMc); }

// The watch is set before the jump, so that it is in place when the last frame is reached.
void LogoScreen::onForeground() {
    watch();
    _logoMc->gotoAndStop(_logoMc->totalFrames());
}

void LogoScreen::onLeave() {
    endHolds();
    _logoMc->gotoAndStop(_logoMc->totalFrames());
    toFrame.onStopMcEnter(*_logoMc);
}

// Returns the control for the focus, or null when the menu has no start_btn1.
rt::DisplayObject* HomeScreen::backHome(LobbyMain& lobby, bool dropPickers) {
    if (dropPickers) {
        // A copy of the list, so that removing a child does not disturb the loop.
        auto kids = lobby.children();
        for (auto& c : kids)
            if (c->assetName == "shapeMc" || c->assetName == "colorMc") lobby.removeChild(c.get());
    }
    lobby.onBackLobby();
    return lobby.childByName("start_btn1").get();
}

} // namespace classes

namespace classes {

RestScreen::RestScreen(std::shared_ptr<rt::MovieClip> clip) : _restMc(std::move(clip)) {
    if (auto b = _restMc->childByName("grownup_btn")) {
        b->buttonMode = true;
        b->on(rt::ev::CLICK, this, &RestScreen::onGrownUpClickEvent);
    }
}

void RestScreen::onGrownUpClickEvent(rt::Event*) { _restMc->dispatch("parentsClick"); }

rt::DisplayObject* RestScreen::firstControl() { return _restMc->childByName("grownup_btn").get(); }

FocusMap RestScreen::keyRows() {
    KeyRows<RestScreen> r{[this]() -> rt::DisplayObject* { return _restMc.get(); }, [this] { return this; }, nullptr, "", {}};
    r.tap("grownup_btn", &RestScreen::onGrownUpClickEvent, "onGrownUpClickEvent");
    return r.rows;
}

void RestScreen::onLeave() { _restMc->offAllInTree(this); }

} // namespace classes

namespace classes {

namespace {
std::string pickName(size_t i) { return "child_btn" + std::to_string(i + 1); }
} // namespace

// Columns are centred on x 512, 250 apart. For n = 5 a row takes 3; i = 4 falls in row 1 with 2
// buttons, so col is 1 - 0.5 and the place is (637, 560). n must be at least 1, as i is divided by
// the row's length.
rt::Point PickerScreen::place(size_t i, size_t n) {
    const size_t perRow = n <= 4 ? n : (n + 1) / 2;
    const size_t row = i / perRow, inRow = row == 0 ? perRow : n - perRow;
    const double col = double(i % perRow) - double(inRow - 1) / 2;
    return {512 + col * 250, n <= 4 ? 420.0 : row == 0 ? 280.0 : 560.0};
}

PickerScreen::PickerScreen(std::shared_ptr<rt::MovieClip> clip, std::vector<ChildCard> children,
                           std::function<void(int)> picked)
    : _pickMc(std::move(clip)), _children(std::move(children)), _picked(std::move(picked)) {
    // Children past MOST are dropped; a button without a child is hidden and gets no listener.
    if (_children.size() > MOST) _children.resize(MOST);
    for (size_t i = 0; i < size_t(MOST); ++i) {
        auto b = _pickMc->childAs<rt::MovieClip>(pickName(i));
        if (!b) continue;
        b->visible = i < _children.size();
        if (!b->visible) continue;
        const rt::Point at = place(i, _children.size());
        b->x = at.x;
        b->y = at.y;
        b->buttonMode = true;
        if (auto face = b->childAs<rt::MovieClip>("face_mc")) face->gotoAndStop(_children[i].picture);
        // The name is for the grown-ups; the child knows their animal.
        if (auto t = b->childAs<rt::TextField>("name_txt")) t->setText(_children[i].name);
        b->on(rt::ev::CLICK, this, &PickerScreen::onPickClickEvent);
    }
}

void PickerScreen::onPickClickEvent(rt::Event* e) {
    // A key press comes without an event, and the button is then read from _keyClickMc. With
    // neither, nothing is picked.
    rt::DisplayObject* b = e ? e->currentTarget : _keyClickMc.get();
    for (size_t i = 0; b && i < _children.size(); ++i)
        if (b->name == pickName(i)) {
            // The id is copied and the loop left at once, since the callback may end this screen
            // and its list.
            const int id = _children[i].id;
            if (_picked) _picked(id); // the shell takes this screen down
            return;
        }
}

rt::DisplayObject* PickerScreen::firstControl() { return _pickMc->childByName(pickName(0)).get(); }

// Left and Right along a row, Up and Down between the rows, Enter picks.
FocusMap PickerScreen::keyRows() {
    using namespace rt::key;
    KeyRows<PickerScreen> r{[this]() -> rt::DisplayObject* { return _pickMc.get(); }, [this] { return this; }, nullptr, "", {}};
    // The same row length as in place(), so that the arrows follow what is seen.
    const size_t n = _children.size(), perRow = n <= 4 ? n : (n + 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        if (i % perRow + 1 < perRow && i + 1 < n) r.move(pickName(i), RIGHT, pickName(i + 1));
        if (i % perRow > 0) r.move(pickName(i), LEFT, pickName(i - 1));
        // The lower row can be shorter: with 5 children, Down from child_btn3 is held to the last
        // one, child_btn5.
        if (i < perRow && perRow < n) r.move(pickName(i), DOWN, pickName(std::min(i + perRow, n - 1)));
        if (i >= perRow) r.move(pickName(i), UP, pickName(i - perRow));
        r.tap(pickName(i), &PickerScreen::onPickClickEvent, "onPickClickEvent");
    }
    return r.rows;
}

void PickerScreen::onLeave() { _pickMc->offAllInTree(this); }

} // namespace classes
