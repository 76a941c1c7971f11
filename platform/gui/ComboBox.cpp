// TCustomComboBox: the class library's combo box on the "COMBOBOX" window class.
#include "platform/gui/ListCtrls.h"

#include "platform/core/Text.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ListCtrlsInternal.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

// ---- the item list

LRESULT TComboBoxStrings::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
    return SendMessage(FComboBox->Handle(), Msg, WParam, LParam);
}

// Asks for the length first, because CB_GETLBTEXT writes the characters and a terminating null
// without being told the buffer size. For "Red" the length is 3, the buffer takes 4 bytes, and the
// final resize drops the null again. A bad index is caught at the length query and goes to Error.
std::string TComboBoxStrings::Get(int Index) const {
    LRESULT Len = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(Index));
    if (Len == CB_ERR) Error("List index out of bounds (%d)", Index);
    std::string S(static_cast<size_t>(Len) + 1, '\0');
    Send(CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.data()));
    S.resize(static_cast<size_t>(Len));
    return S;
}

int TComboBoxStrings::GetCount() const {
    return static_cast<int>(Send(CB_GETCOUNT));
}

// The range is checked before the message is sent because CB_GETITEMDATA reports failure as CB_ERR
// (-1), which could not be told apart from stored data of the same value.
TObject* TComboBoxStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    return reinterpret_cast<TObject*>(Send(CB_GETITEMDATA, static_cast<WPARAM>(Index)));
}

void TComboBoxStrings::PutObject(int Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    Send(CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

// Returns the position the item really got, which in a list with CBS_SORT need not be the end.
// Callers that attach an object must use this index. Both failure codes of CB_ADDSTRING are
// negative.
int TComboBoxStrings::Add(const std::string& S) {
    LRESULT R = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (R < 0) throw EOutOfResources("Out of system resources");
    return static_cast<int>(R);
}

void TComboBoxStrings::Insert(int Index, const std::string& S) {
    if (Send(CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        Error("List index out of bounds (%d)", Index);
}

void TComboBoxStrings::Delete(int Index) {
    if (Send(CB_DELETESTRING, static_cast<WPARAM>(Index)) < 0) Error("List index out of bounds (%d)", Index);
}

// CB_RESETCONTENT empties the edit part along with the list, so the text is read before the reset
// and put back after it. A style without an edit part has nothing to restore.
void TComboBoxStrings::Clear() {
    std::string Text = FComboBox->Text();
    Send(CB_RESETCONTENT);
    // The edit part keeps what was typed.
    if (FComboBox->EditHandle()) FComboBox->SetText(Text);
}

// The search starts at -1, meaning before the first item, so the whole list is covered.
// CB_FINDSTRINGEXACT matches the full string without regard to case and gives -1 when nothing
// matches.
int TComboBoxStrings::IndexOf(const std::string& S) const {
    return static_cast<int>(
        Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

// ---- the combo box

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    // The window captures the mouse itself while its list is down, and reports double clicks.
    ControlStyle = {csSetCaption, csFixedHeight};
    SetBounds(0, 0, 145, 25);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// The edit window's original procedure goes back in before the instance is freed. Otherwise a
// message arriving at a still living edit window would call into released memory.
TCustomComboBox::~TCustomComboBox() {
    if (FEditInstance) {
        if (IsWindow(FEditHandle))
            SetWindowLong(FEditHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FDefEditProc));
        FreeObjectInstance(FEditInstance);
    }
}

LRESULT TCustomComboBox::Send(UINT Msg, WPARAM WParam, LPARAM LParam) {
    return SendMessage(Handle(), Msg, WParam, LParam);
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterComboBoxClass();
    CreateSubClass(Params, kComboBoxClassName);
    // Indexed directly by FStyle, so the rows must stay in the order of TComboBoxStyle. The two
    // owner-drawn styles are drop-down lists with an extra draw flag and therefore have no edit
    // part.
    static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | kStyles[FStyle];
    if (FSorted) Params.Style |= CBS_SORT;
    if (FCharCase == ecUpperCase) Params.Style |= CBS_UPPERCASE;
    if (FCharCase == ecLowerCase) Params.Style |= CBS_LOWERCASE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Brings a new window to the state held in the fields: font, list length, item height and text
// limit first, then the hook on the edit part, then whatever DestroyWnd saved. This is what lets
// the style setters call RecreateWnd without losing items, selection or typed text.
void TCustomComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    Send(CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount));
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) Send(CB_SETITEMHEIGHT, 0, FItemHeight);
    if (FMaxLength > 0) Send(CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength));
    COMBOBOXINFO Info;
    Send(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    FListHandle = Info.hwndList;
    // With no separate edit window the combo box names itself as the item window, and FEditHandle
    // becomes null. The rest of the class tests this handle to tell an editable combo box from a
    // plain list.
    FEditHandle = Info.hwndItem != FHandle ? Info.hwndItem : nullptr;
    if (FEditHandle) {
        // The edit part's messages come through ComboWndProc first.
        FDefEditProc = reinterpret_cast<WNDPROC>(GetWindowLong(FEditHandle, GWL_WNDPROC));
        // Made once and kept across window recreation. The callback reads FDefEditProc from the
        // object at each call, so it follows the procedure fetched for the newest edit window.
        if (!FEditInstance)
            FEditInstance = MakeObjectInstance([this](HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
                TMessage M{Msg, W, L, 0};
                // The keys of an open list go to the window before any filter of a subclass.
                if (FListKeys.Takes(M, [this] { return DroppedDown(); }))
                    return Msg == WM_KEYDOWN ? CallWindowProc(FDefEditProc, Wnd, Msg, W, L) : 0;
                ComboWndProc(M, Wnd, FDefEditProc);
                return M.Result;
            });
        SetWindowLong(FEditHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FEditInstance));
    }
    // The saved items are moved into a local first, which leaves FSaved empty while the new window
    // is being filled.
    std::vector<TSavedItem> Saved;
    Saved.swap(FSaved);
    for (const TSavedItem& S : Saved) {
        // Item data is attached at the index CB_ADDSTRING returns, not at the loop position,
        // because a sorted list may place the item elsewhere.
        LRESULT I = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.Text.c_str()));
        if (I >= 0 && S.Data) Send(CB_SETITEMDATA, static_cast<WPARAM>(I), S.Data);
    }
    if (FSavedIndex >= 0) Send(CB_SETCURSEL, static_cast<WPARAM>(FSavedIndex));
    // Comes after CB_SETCURSEL, since selecting an item overwrites the edit text. In the other
    // order, text that had been typed would be replaced by the selected item.
    if (FEditHandle && !FSavedText.empty()) SetWindowText(FEditHandle, FSavedText.c_str());
    FSavedIndex = -1;
    FSavedText.clear();
}

// Everything is read while the window still exists, because items, selection and text live there
// and not in the object. The edit procedure is put back and both handles are cleared before the
// base class destroys the window.
void TCustomComboBox::DestroyWnd() {
    int N = FItems->Count();
    FSaved.clear();
    for (int I = 0; I < N; ++I)
        FSaved.push_back({FItems->Get(I), static_cast<LPARAM>(Send(CB_GETITEMDATA, static_cast<WPARAM>(I)))});
    FSavedIndex = ItemIndex();
    FSavedText = FEditHandle ? GetWindowTextString(FEditHandle) : std::string();
    if (FEditHandle && IsWindow(FEditHandle))
        SetWindowLong(FEditHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FDefEditProc));
    FEditHandle = FListHandle = nullptr;
    TWinControl::DestroyWnd();
}

// Key messages stop here when a handler consumes them, and Message.Result then keeps the value it
// came with. Whatever is not consumed, and each message of another kind, ends in CallWindowProc
// with the window's previous procedure.
void TCustomComboBox::ComboWndProc(TMessage& Message, HWND ComboWnd, WNDPROC ComboProc) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key of the edit part goes where one of the combo box goes: a short cut, the control's own
        // handlers, then the dialog (Tab, and Enter and Escape with the list closed).
        if (gui_detail::IsMenuKey(this, Message) || DoKeyDown(Message) || DialogKey(Message)) return;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(Message)) return;
        break;
    case WM_CHAR:
        if (DoKeyPress(Message)) return;
        break;
    default:
        break;
    }
    Message.Result = CallWindowProc(ComboProc, ComboWnd, Message.Msg, Message.WParam, Message.LParam);
}

// ---- properties

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

// The owner-drawn styles answer with the configured height, as does a control without a window.
// Otherwise the window is asked, because there the height comes from its font and not from
// FItemHeight.
int TCustomComboBox::ItemHeight() {
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable || !HandleAllocated()) return FItemHeight;
    return static_cast<int>(Send(CB_GETITEMHEIGHT));
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
    if (Value < 1) return;
    FDropDownCount = Value;
    if (HandleAllocated()) Send(CB_SETMINVISIBLE, static_cast<WPARAM>(Value));
}

// Negative values become 0, which CB_LIMITTEXT takes as its default large limit. Sending 0 to an
// existing window therefore lifts an earlier limit, while CreateWnd can leave the message out for
// a new one.
void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    if (HandleAllocated()) Send(CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength));
}

int TCustomComboBox::ItemIndex() {
    return static_cast<int>(Send(CB_GETCURSEL));
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (ItemIndex() != Value) Send(CB_SETCURSEL, static_cast<WPARAM>(Value));
}

bool TCustomComboBox::DroppedDown() {
    return HandleAllocated() && Send(CB_GETDROPPEDSTATE) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    Send(CB_SHOWDROPDOWN, Value ? 1 : 0);
}

int TCustomComboBox::SelStart() {
    DWORD Start = 0, End = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(Start);
}

int TCustomComboBox::SelLength() {
    DWORD Start = 0, End = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(End - Start);
}

void TCustomComboBox::SetSelStart(int Value) {
    Send(CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

// Keeps the current start and moves the end: with the start at 2, a Value of 3 selects the
// characters from 2 up to 5. Setting SelStart collapses the selection, so it has to be set before
// SelLength.
void TCustomComboBox::SetSelLength(int Value) {
    int Start = SelStart();
    Send(CB_SETEDITSEL, 0, MAKELPARAM(Start, Start + Value));
}

// An end of -1 means up to the end of the text, so the length need not be known.
void TCustomComboBox::SelectAll() {
    Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

// ---- events

void TCustomComboBox::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

// OnSelect replaces the change notice: with a handler assigned, a selection does not reach Change
// and OnChange stays silent for it.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) return OnDrawItem(this, Index, Rect, State);
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    gui_detail::DrawOwnerItem(
        this, FCanvas.get(), Message,
        [this](int Index, const TRect& R, TOwnerDrawState State) { DrawItem(Index, R, State); });
}

// CB_FINDSTRING looks for the first item beginning with Text, ignoring case. Click and Select run
// when the item index really changes, so typing further into the same item does not repeat the
// events. The result says whether an item matched, even if it was already selected.
bool TCustomComboBox::SelectItem(const std::string& Text) {
    int I = static_cast<int>(
        Send(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(Text.c_str())));
    if (I < 0) return false;
    if (FEditHandle) {
        // The edit part shows the whole item with the completed tail selected.
        bool Changes = ItemIndex() != I;
        SetItemIndex(I);
        Send(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<int>(Text.size()), -1));
        if (Changes) {
            Click();
            Select();
        }
        return true;
    }
    if (ItemIndex() != I) {
        SetItemIndex(I);
        Click();
        Select();
    }
    return true;
}

// OnKeyPress, reached through the base class, may change or clear Key before completion sees it.
// Completion in turn sets Key to 0 when it has used the character, and a 0 still opens the list
// under AutoDropDown.
void TCustomComboBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    Complete(Key);
    if (!AutoDropDown) return;
    // Backspace and Esc leave the list as it is; any other key, also one taken already, opens it.
    if (Key == '\t') {
        if (DroppedDown()) SetDroppedDown(false);
    } else if (Key != '\b' && Key != '\x1b' && !DroppedDown()) {
        SetDroppedDown(true);
    }
}

void TCustomComboBox::Complete(char& Key) {
    if (!AutoComplete || Key == 0 || Key == '\b') return;
    if (FEditHandle) {
        if (static_cast<unsigned char>(Key) < ' ') return;
        // The text as it will be once the typed character replaced the selection.
        std::string T = Text();
        int Start = SelStart(), Length = SelLength();
        // Example: the text is "Apple" with "ple" selected (Start 2, Length 3) and "r" is typed. T
        // becomes "Apr" and its first Start + 1 = 3 characters are looked up. If "April" is found,
        // it is shown with "il" selected and the key is cleared. Without a match the key goes on
        // to the edit part as ordinary typing.
        T.replace(static_cast<size_t>(Start), static_cast<size_t>(Length), 1, Key);
        if (SelectItem(T.substr(0, static_cast<size_t>(Start) + 1))) Key = 0;
        return;
    }
    // Without an edit part the typed characters gather in FFilter, with FLastTime passed along as
    // shared state between key presses. A key TypeAhead does not accept is left for the window.
    if (!gui_detail::TypeAhead(Key, FFilter, FLastTime)) return;
    Key = 0; // the window's own first-letter selection would fight this one
    if (!FFilter.empty()) SelectItem(FFilter);
}

void TCustomComboBox::WndProc(TMessage& Message) {
    // Before anything else sees them: the window closes its list on the key, and the character that
    // follows is dropped.
    if (FListKeys.Takes(Message, [this] { return DroppedDown(); })) {
        if (Message.Msg == WM_KEYDOWN) DefaultHandler(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case CBN_DBLCLK:
            DblClick();
            break;
        case CBN_EDITCHANGE:
            Change();
            break;
        case CBN_DROPDOWN:
            DropDown();
            break;
        // The user picked an item: Click comes first, then Select, the same order SelectItem uses
        // for a completed entry.
        case CBN_SELCHANGE:
            Click();
            Select();
            break;
        case CBN_CLOSEUP:
            CloseUp();
            break;
        default:
            break;
        }
        return;
    case CN_DRAWITEM:
        return CNDrawItem(Message);
    case CN_MEASUREITEM: {
        auto* Mi = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        int H = FItemHeight;
        // The height for the selection field is asked with an itemID of -1. It has no item to
        // measure, so it keeps FItemHeight and MeasureItem is not called.
        if (FStyle == csOwnerDrawVariable && static_cast<int>(Mi->itemID) >= 0)
            MeasureItem(static_cast<int>(Mi->itemID), H);
        Mi->itemHeight = static_cast<UINT>(H);
        Message.Result = 1;
        return;
    }
    case CM_CANCELMODE:
        // Another control takes the mouse or the focus: the list goes up.
        if (reinterpret_cast<TControl*>(Message.LParam) != this && HandleAllocated())
            Send(CB_SHOWDROPDOWN, 0);
        return;
    // Passes the new font to the window and then breaks instead of returning, so the base class
    // still handles the change.
    case CM_FONTCHANGED:
        if (HandleAllocated()) Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
        break;
    // Claims the background as erased, so no separate erase pass runs before the window paints
    // itself.
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}
