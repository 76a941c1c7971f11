/*
 * Widens an edit to FExpandedWidth on focus or on a right click, as FExpandOn chooses, and puts
 * the old width back on leaving or, in click mode, on a second right click.
 */
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/controls/RzEdit.h"

using namespace win;

void TRzExpandEdit::SetExpandedWidth(int Value) {
    FExpandedWidth = Value;
    Invalidate();
}

void TRzExpandEdit::SetExpandOn(TExpandOnType Value) {
    FExpandOn = Value;
    Invalidate();
}

void TRzExpandEdit::Expand() {
    BringToFront();
    // Taken before SetWidth, because the collapse paths in Dispatch put this value back. A call
    // while already expanded would save the wide width instead, so both callers test FExpanded
    // first.
    FRestoreWidth = Width();
    FExpanded = true;
    SetWidth(FExpandedWidth);
}

void TRzExpandEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        if (FExpandOn == etFocus && !FExpanded && FExpandedWidth > 0) {
            Expand();
            if (AutoSelect) {
                SetSelLength(0);
                SelectAll();
            }
        }
        break;
    case WM_RBUTTONUP:
        if (FExpandOn != etMouseButton2Click) break;
        if (FExpandedWidth > 0) {
            if (FExpanded) {
                FExpanded = false;
                SetWidth(FRestoreWidth);
            } else {
                Expand();
                SetFocus();
                if (AutoSelect) SelectAll();
            }
        }
        return; // no context menu
    case CM_EXIT:
        if (FExpandOn != etNone && FExpanded && FExpandedWidth > 0) SetWidth(FRestoreWidth);
        FExpanded = false;
        break;
    default:
        break;
    }
    TRzEdit::Dispatch(Message);
}
