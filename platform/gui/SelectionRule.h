// How a list's selection answers a click or a move to a row: the one rule the list box and the list
// view share, so that every list built on them selects the same way.
#pragma once

namespace win::detail {

enum class SelectionKind {
    Single,   // one row at most
    Toggle,   // several rows; a click turns its row on or off, Shift and Ctrl mean nothing
    Extended, // several rows; a click selects its row alone, Ctrl adds or removes, Shift takes a range
};

enum class SelectionAction {
    Keep,       // the selection stays; only the focus moves to the row
    SelectOnly, // [First, Last] becomes the whole selection
    AddRange,   // [First, Last] is added to the selection
    Toggle,     // the row turns on or off
};

struct SelectionStep {
    SelectionAction Action = SelectionAction::Keep;
    int First = -1, Last = -1; // the range of SelectOnly and AddRange, the row of Toggle
    int Anchor = -1;           // where the next Shift range starts
};

// Row is the row clicked or moved to (a valid index), Anchor the current anchor (-1 when none).
// Click is true for a press of the button, false for a key or a drag, which never toggles.
SelectionStep StepForRow(SelectionKind Kind, int Anchor, int Row, bool Shift, bool Ctrl, bool Click);

} // namespace win::detail
