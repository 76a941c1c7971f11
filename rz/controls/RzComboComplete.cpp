// The framed combo box's completion of what is typed into its edit part: after each character the
// first item starting with the typed text fills the edit and the part not typed yet is selected, so
// the next character confirms or replaces it.
#include "rz/controls/RzComboBox.h"

#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

namespace {
constexpr unsigned kCtrlC = 3;
constexpr unsigned kCtrlV = 22;
constexpr unsigned kCtrlX = 24;
constexpr unsigned kEscape = 27;
constexpr unsigned kFirstPrintable = 32;
constexpr unsigned kLastPrintable = 255;

void CallEditProc(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    Message.Result = CallWindowProc(ComboProc, ComboWnd, Message.Msg, Message.WParam, Message.LParam);
}
} // namespace

// Completes S from the list and raises Click, Change and Match for the item found. With S "Ap" and
// the item "Apple" the edit shows "Apple", the caret goes to 2 and the last 3 characters are
// selected. Without a match nothing is touched.
bool TRzCustomComboBox::FindListItem(const std::string& S, TMessage& Message) {
    const int I = FindClosest(S);
    if (I == -1) return false;
    const std::string Item = Items()->Get(I);
    if (KeepSearchCase) {
        // The typed letters keep their case; the rest comes from the item.
        FTextChangeGuard = true;
        // "ap" against "Apple" gives "apple". The start is clamped because substr throws when it
        // lies beyond the end.
        SetText(S + Item.substr(std::min(S.size(), Item.size())));
    } else {
        SetItemIndex(-1);
        SetItemIndex(I);
    }
    Click();
    Change();
    // Only a message that is itself WM_CHAR raises the key press here; callers that raised it
    // already, or have no character, pass another number.
    if (Message.Msg == WM_CHAR) DoKeyPress(Message);
    SetSelStart(static_cast<int>(S.size()));
    SetSelLength(static_cast<int>(Item.size()) - SelStart());
    Match();
    return true;
}

// The search string brought up to date after the text changed from outside the typing.
void TRzCustomComboBox::CompleteText() {
    if (Style() != csDropDown) return;
    if (FEnterSeen)
        FEnterSeen = false;
    else
        FSearchString = Text();
    // An emptied text stays empty: there is nothing to complete.
    if (FSearchString.empty()) return;
    const int I = FindClosest(FSearchString);
    if (I == -1) return;
    SetItemIndex(I);
    SetSelStart(static_cast<int>(FSearchString.size()));
    SetSelLength(static_cast<int>(Items()->Get(I).size()) - SelStart());
}

// The guard keeps text written by the completion, or reached by the arrow keys, from being
// completed a second time; an open list also holds it off.
void TRzCustomComboBox::TextChangedCompletion() {
    if (AutoComplete && !ComponentState().Contains(csDesigning) && !FTextChangeGuard && !DroppedDown())
        CompleteText();
}

// Keeps FSearchString in step with keys that move the caret or delete, before the edit sees them.
// Returning early swallows the key; a break lets it through to the base handling.
void TRzCustomComboBox::CompleteKeyDown(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    FSystemKey = false;
    const std::string T = Text();
    switch (static_cast<WORD>(Message.WParam)) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // Stepping to another item ends the search, so the next character typed starts a new one.
        FTextChangeGuard = true;
        FSearchString.clear();
        if (FReadOnly) return;
        break;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
        // Moving the caret accepts the completed tail: with "Ap" typed and "Apple" shown, the
        // search becomes "Apple", so caret positions match it again.
        FSearchString = T;
        break;
    case VK_INSERT:
        if (!AllowEdit) return;
        break;
    case VK_DELETE: {
        FSearchString = T;
        const auto At = static_cast<size_t>(SelStart());
        if (At < FSearchString.size()) FSearchString.erase(At, static_cast<size_t>(std::max(SelLength(), 1)));
        // Without free editing only a text selected whole may go.
        if (!AllowEdit && static_cast<int>(T.size()) > SelLength()) return;
        break;
    }
    case VK_F4:
        if (FReadOnly) return;
        break;
    default:
        break;
    }
    const bool ShiftInsert = Message.WParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0;
    TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    if (ShiftInsert && AllowEdit) {
        FSearchString = Text();
        FindListItem(FSearchString, Message);
    }
}

// Shortens the search string and completes it again. The cases depend on where the caret stands
// against the typed part, not against the whole text shown.
void TRzCustomComboBox::CompleteBackspace(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    std::string W = FSearchString;
    if (W.empty()) {
        InvalidKeyPressed();
    } else {
        const int Start = SelStart(), Length = SelLength();
        if (Start >= static_cast<int>(W.size())) {
            // The caret stands behind the typed part with the completed tail selected: "Ap" shown
            // as "Apple" becomes "A", which is then completed anew.
            W.pop_back();
        } else if (Length > 0 && AllowEdit) {
            W.erase(static_cast<size_t>(Start), static_cast<size_t>(Length));
            SendMessage(Handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SendMessage(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Start, Start));
        } else if (AllowEdit && Start > 0) {
            W.erase(static_cast<size_t>(Start) - 1, 1);
        }
        Change();
        if (W.empty()) {
            SetItemIndex(-1);
            if (KeepSearchCase) SetText("");
            FSearchString.clear();
            Click();
            Change();
            DoKeyPress(Message);
        }
    }
    FSearchString = W;
    if (FindListItem(W, Message)) return;
    CallEditProc(Message, ComboWnd, ComboProc);
}

// Builds the text the key would give and looks it up. With "Ap" typed and "ple" selected, a p
// gives "App", since the selected tail is not part of the search string.
void TRzCustomComboBox::CompleteTyped(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    // An OnKeyPress handler may change or cancel the character first.
    if (DoKeyPress(Message)) return;
    // Read only now, as a handler may have put a control character in the message.
    const auto Ch = static_cast<unsigned>(Message.WParam);
    if (Ch < kFirstPrintable || Ch > kLastPrintable) return CallEditProc(Message, ComboWnd, ComboProc);
    std::string S = FSearchString;
    // The caret may stand beyond the search string, and erase and insert throw there.
    const auto Start = std::min(static_cast<size_t>(SelStart()), S.size());
    S.erase(Start, static_cast<size_t>(SelLength()));
    const std::string Before = S;
    S.insert(Start, 1, static_cast<char>(Ch));
    FSearchString = S;
    // The key-press processing ran above: the completion fires no second one.
    TMessage Typed{0, Message.WParam, Message.LParam, 0};
    if (FindListItem(S, Typed)) return;
    if (AllowEdit) {
        const int Caret = SelStart();
        // No item fits: the completed tail is removed with the guard set, then the edit inserts
        // the character at the old caret, giving free text.
        FTextChangeGuard = true;
        SetText(Before);
        SetSelStart(Caret);
        SetSelLength(0);
        CallEditProc(Message, ComboWnd, ComboProc);
        return;
    }
    InvalidKeyPressed();
    FSearchString = Before;
}

// The order of the tests counts: a character that belongs to an Alt key goes to the base before
// the read-only test, and read-only then lets only Ctrl+C through.
void TRzCustomComboBox::CompleteChar(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    if (FSystemKey) {
        FSystemKey = false;
        return TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    }
    const auto Ch = static_cast<unsigned>(Message.WParam);
    if (FReadOnly) {
        if (Ch == kCtrlC) TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
        return;
    }
    switch (Ch) {
    case '\b':
        return CompleteBackspace(Message, ComboWnd, ComboProc);
    case '\r':
        if (DroppedDown()) SelEndOk();
        FEnterSeen = true;
        return TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    case kCtrlV:
    case kCtrlX:
        if (!AllowEdit) return;
        return TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    case kEscape: {
        // Taken before the events below, whose handlers could close the list. With the list open
        // Escape keeps the text and goes on to the edit; with it closed it clears the text and
        // ends here.
        const bool Dropped = DroppedDown();
        if (!Dropped) {
            SetItemIndex(-1);
            SetText("");
        }
        FSearchString.clear();
        Click();
        Change();
        DoKeyPress(Message);
        if (Dropped) CallEditProc(Message, ComboWnd, ComboProc);
        return;
    }
    default:
        break;
    }
    if (Ch >= kFirstPrintable && Ch <= kLastPrintable) return CompleteTyped(Message, ComboWnd, ComboProc);
    TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
}

void TRzCustomComboBox::CompleteClipboard(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    // Without free editing nothing may be cut or pasted; the completion runs only while it is on.
    if (!AllowEdit) return;
    // Message number 0 stops FindListItem from raising a key press for text that was not typed.
    TMessage None{0, 0, 0, 0};
    if (Message.Msg == WM_CUT) {
        if (AutoComplete) {
            FSearchString = Text();
            FindListItem(FSearchString, None);
        }
        CallEditProc(Message, ComboWnd, ComboProc);
        return;
    }
    CallEditProc(Message, ComboWnd, ComboProc);
    if (AutoComplete) {
        FSearchString = Text();
        FindListItem(FSearchString, None);
    }
}

// Cut and paste are tested before AutoComplete because AllowEdit holds with the completion off
// too.
void TRzCustomComboBox::ComboWndProc(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    if (Message.Msg == WM_CUT || Message.Msg == WM_PASTE)
        return CompleteClipboard(Message, ComboWnd, ComboProc);
    if (!AutoComplete) return TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    switch (Message.Msg) {
    case WM_KEYDOWN:
        return CompleteKeyDown(Message, ComboWnd, ComboProc);
    case WM_CHAR:
        return CompleteChar(Message, ComboWnd, ComboProc);
    case WM_SYSKEYDOWN:
        FSystemKey = true;
        // Read-only: Alt+F4 still closes the form, but Alt+Down opens no list.
        if (FReadOnly && Message.WParam != VK_F4) return;
        break;
    case WM_LBUTTONDOWN:
        // A click drops the selected tail, making all the text typed text, so the search string
        // must follow it.
        if (Style() == csDropDown) FSearchString = Text();
        break;
    default:
        break;
    }
    TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
}
