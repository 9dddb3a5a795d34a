#pragma once
// The remote's keys as data: each screen offers its rows (focused control,
// key, condition, action, where the focus goes, whether the row ends the
// key press), and the shell's dispatch runs at most one of them per key.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace classes {

struct FocusRow {
    // Looked up when the key comes, so a row never holds a control that
    // has since been replaced; null when the control is not shown.
    using Control = std::function<rt::DisplayObject*()>;

    Control control;                             // the row applies while the focus is this control
    int key = 0;                                 // rt::key::LEFT ... ENTER
    std::function<bool()> when;                  // null: always
    std::function<void(rt::DisplayObject&)> act; // null: the row only moves the focus
    Control to;                                  // the focus after act; null (or null result): it stays
    bool ends = false;                           // act placed the focus itself; the marker is not put back
    std::string label;                           // what the row is, as describe() prints it

    FocusRow onlyWhen(std::function<bool()> c) const;
    FocusRow then(Control next) const;
    FocusRow ending() const;
};

using FocusMap = std::vector<FocusRow>;

// Rows from `from`: on `key`, move the focus to `to`.
FocusRow moveRow(FocusRow::Control from, int key, FocusRow::Control to);
// Rows from `from`: on `key`, do `act` (it gets the focused control).
FocusRow actRow(FocusRow::Control from, int key, std::function<void(rt::DisplayObject&)> act);

// The first row for this focus and key whose condition holds, or null.
const FocusRow* findRow(const FocusMap& rows, const rt::DisplayObject* focus, int key);

// "Left", "Enter", or the code.
std::string keyName(int key);
// What a row is ("queMc/up_mc1 Right -> queMc/up_mc2 while stage 2 listens"),
// and the rows one a line, for failure messages.
std::string describe(const FocusRow& row);
std::string describe(const FocusMap& rows);

// The shell's dispatch of one key on the rows: the marker off the focus, at
// most one row run, the marker back on the focus (moved or not) unless the
// row ends the key press (its action placed the focus itself). The row
// that ran, or none.
struct FocusMarker {
    std::function<void(rt::DisplayObject&)> on, off;
};
std::optional<FocusRow> pressKey(const FocusMap& rows, rt::StageRef<>& focus, int key, const FocusMarker& marker);

// Enter as a tap: a click sent to the control as the pointer sends one
// (bubbling, to whatever listens there now), unless the control would not
// take a tap (hidden, or not taking the pointer). Whether it was sent.
bool tapByKey(rt::DisplayObject& control);

using rt::childPath;
// The same, looked up each time it is called.
FocusRow::Control controlAt(std::function<rt::DisplayObject*()> root, std::string path);

} // namespace classes
