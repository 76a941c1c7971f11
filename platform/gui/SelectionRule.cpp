#include "platform/gui/SelectionRule.h"

#include <algorithm>

namespace win::detail {

SelectionStep StepForRow(SelectionKind Kind, int Anchor, int Row, bool Shift, bool Ctrl, bool Click) {
    switch (Kind) {
    case SelectionKind::Single:
        return {SelectionAction::SelectOnly, Row, Row, Row};
    case SelectionKind::Toggle:
        if (!Click) return {SelectionAction::Keep, Row, Row, Anchor};
        return {SelectionAction::Toggle, Row, Row, Anchor};
    case SelectionKind::Extended:
        break;
    }
    if (Shift) {
        // Without an anchor the range starts at the row itself.
        const int From = Anchor >= 0 ? Anchor : Row;
        return {Ctrl ? SelectionAction::AddRange : SelectionAction::SelectOnly, std::min(From, Row),
                std::max(From, Row), From};
    }
    if (Ctrl) {
        // Ctrl with a key moves the focus, and a later Shift range starts there; nothing is selected.
        if (!Click) return {SelectionAction::Keep, Row, Row, Row};
        return {SelectionAction::Toggle, Row, Row, Row};
    }
    return {SelectionAction::SelectOnly, Row, Row, Row};
}

} // namespace win::detail
