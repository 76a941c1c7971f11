#include "platform/gui/SelectionRule.h"

namespace win::detail {

namespace {

using enum SelectionAction;

SelectionStep ExtendedStep(int Anchor, int Row, SelectionGesture Gesture, bool Shift, bool Ctrl) {
    if (Shift) {
        // Without an anchor the range starts at the row itself. A key with Ctrl and Shift takes the
        // range alone, as Shift does; a click or Space with both adds it to the rest.
        const int From = Anchor >= 0 ? Anchor : Row;
        const bool Add = Ctrl && Gesture != SelectionGesture::Move;
        return {Add ? AddRange : SelectOnly, From, Row, From};
    }
    if (Ctrl) {
        // Ctrl with a key moves the focus, and a later Shift range starts there; nothing is selected.
        if (Gesture == SelectionGesture::Move) return {Keep, Row, Row, Row};
        return {Toggle, Row, Row, Row};
    }
    // Space selects the focused row and keeps the others, so that what acts on the selection next
    // (a check, a command) still reaches every row chosen before.
    if (Gesture == SelectionGesture::Space) return {AddRange, Row, Row, Row};
    return {SelectOnly, Row, Row, Row};
}

bool Present(const SelectionRows& Rows, int Row) {
    return Row >= 0 && Row < Rows.RowCount();
}

// Selects the rows from From towards To that are still there when their turn comes.
void SelectFromTowards(SelectionRows& Rows, int From, int To) {
    const int Step = To >= From ? 1 : -1;
    for (int I = From; Present(Rows, I); I += Step) {
        if (!Rows.RowSelected(I)) Rows.SelectRow(I, true);
        if (I == To) break;
    }
}

} // namespace

SelectionStep StepFor(SelectionKind Kind, int Anchor, int Row, SelectionGesture Gesture, bool Shift,
                      bool Ctrl) {
    switch (Kind) {
    case SelectionKind::Single:
        return {SelectOnly, Row, Row, Row};
    case SelectionKind::Toggle:
        if (Gesture == SelectionGesture::Move) return {Keep, Row, Row, Anchor};
        return {Toggle, Row, Row, Anchor};
    case SelectionKind::Extended:
        break;
    }
    return ExtendedStep(Anchor, Row, Gesture, Shift, Ctrl);
}

void ApplyStep(SelectionRows& Rows, const SelectionStep& Step) {
    switch (Step.Action) {
    case Keep:
        return;
    case SelectOnly: {
        const int Low = Step.From < Step.To ? Step.From : Step.To;
        const int High = Step.From < Step.To ? Step.To : Step.From;
        for (int I = 0; I < Rows.RowCount(); ++I)
            if ((I < Low || I > High) && Rows.RowSelected(I)) Rows.SelectRow(I, false);
        SelectFromTowards(Rows, Step.From, Step.To);
        return;
    }
    case AddRange:
        SelectFromTowards(Rows, Step.From, Step.To);
        return;
    case Toggle:
        if (Present(Rows, Step.To)) Rows.SelectRow(Step.To, !Rows.RowSelected(Step.To));
        return;
    }
}

} // namespace win::detail
