// How a list's selection answers a click, a key that moves to a row, or the space bar: the one rule
// that every list shares (list box, list view, the dialogs' lists), so that they all select the same
// way. A list maps its own gestures to the rule and gives it its rows; the rule decides what changes
// and changes it.
#pragma once

namespace win::detail {

enum class SelectionKind {
    Single,   // one row at most
    Toggle,   // several rows; a click or Space turns its row on or off, Shift and Ctrl mean nothing
    Extended, // several rows; a click selects its row alone, Ctrl adds or removes, Shift takes a range
};

enum class SelectionGesture {
    Click, // a press of the button on the row
    Move,  // a key (arrows, Home, End, a typed letter) or a drag took the focus to the row
    Space, // the space bar on the focused row
};

enum class SelectionAction {
    Keep,       // the selection stays; only the focus moves to the row
    SelectOnly, // the rows from From to To become the whole selection
    AddRange,   // the rows from From to To are added to the selection
    Toggle,     // row To turns on or off
};

struct SelectionStep {
    SelectionAction Action = SelectionAction::Keep;
    // The rows of SelectOnly and AddRange, taken from From towards To (either way round): From is the
    // anchor's end, To the row of the gesture. Toggle turns row To.
    int From = -1, To = -1;
    int Anchor = -1; // where the next Shift range starts
};

// Row is the row of the gesture (a valid index), Anchor the current anchor (-1 when none).
SelectionStep StepFor(SelectionKind Kind, int Anchor, int Row, SelectionGesture Gesture, bool Shift,
                      bool Ctrl);

// A list's rows as the rule reads and changes them. Selecting a row may run handlers that add or
// delete rows, so the rule asks for the count again before every row it touches.
class SelectionRows {
public:
    virtual int RowCount() const = 0;
    virtual bool RowSelected(int Row) const = 0;
    virtual void SelectRow(int Row, bool On) = 0;

protected:
    ~SelectionRows() = default;
};

// Carries the step out on the rows. Rows that are gone by the time they would be touched are left;
// nothing past the current count is ever read or changed.
void ApplyStep(SelectionRows& Rows, const SelectionStep& Step);

} // namespace win::detail
