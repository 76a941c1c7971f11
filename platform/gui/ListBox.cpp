// TCustomListBox: the class library's list box on the "LISTBOX" window class.
#include "platform/gui/ListCtrls.h"

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/ListCtrlsInternal.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

namespace {
// Characters typed within this time make one search text.
constexpr std::uint32_t kSearchResetMs = 500;
} // namespace

// ---- shared with the combo box

namespace gui_detail {

// The steps build on each other: the control's colours go in first, the highlight replaces them
// for a selected row, and Draw then finds a canvas ready to fill and write on. The list box
// reaches this through CNDrawItem.
void DrawOwnerItem(TWinControl* Control, TCanvas* Canvas, TMessage& Message,
                   const std::function<void(int, const TRect&, TOwnerDrawState)>& Draw) {
    auto* Di = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    TOwnerDrawState State = OwnerDrawStateFromODS(Di->itemState);
    // The DC belongs to the window that asked for the drawing, so its state is saved here and put
    // back at the end; otherwise the font and colours chosen for one row would leak into what is
    // drawn next.
    int Saved = SaveDC(Di->hDC);
    Canvas->SetHandle(Di->hDC);
    Canvas->SetFont(Control->Font());
    Canvas->Brush()->SetColor(Control->Color());
    // An item ID of -1 (all bits set in the unsigned field) means an empty list that still needs
    // its background or focus drawn. As an int it is negative, so Draw is skipped and the
    // rectangle is just filled.
    bool Item = static_cast<int>(Di->itemID) >= 0;
    if (Item && State.Contains(odSelected)) {
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->Font()->SetColor(clHighlightText);
    }
    TRect R = Di->rcItem;
    if (Item)
        Draw(static_cast<int>(Di->itemID), R, State);
    else
        Canvas->FillRect(R);
    // The focus rectangle comes after Draw, since a background filled later would cover it.
    if (State.Contains(odFocused)) DrawFocusRect(Di->hDC, &Di->rcItem);
    // The canvas lets go of the DC before the state is restored, because the handle is good for
    // this one message and must not be kept past it.
    Canvas->SetHandle(nullptr);
    RestoreDC(Di->hDC, Saved);
    Message.Result = 1;
}

// Filter and LastTime belong to the caller, so each control has its own search text. A true result
// means the key was taken for the search, even when Backspace found nothing to remove.
bool TypeAhead(char Key, std::string& Filter, std::uint32_t& LastTime) {
    std::uint32_t Now = GetTickCount();
    // The subtraction is unsigned, so it stays right when the tick counter wraps: from 0xFFFFFF00
    // to 0x00000064 gives 0x164, or 356 ms, and the text is continued. A gap of exactly 500 ms
    // already starts a new text.
    if (Now - LastTime >= kSearchResetMs) Filter.clear();
    // The time moves on for refused control characters too, as this runs before the key is looked
    // at.
    LastTime = Now;
    if (Key == '\b') {
        if (!Filter.empty()) Filter.pop_back();
        return true;
    }
    // The cast keeps characters from 0x80 up out of this test; with a signed char they would be
    // negative and be refused as control characters.
    if (static_cast<unsigned char>(Key) < ' ') return false;
    Filter.push_back(Key);
    return true;
}

} // namespace gui_detail

// ---- the item list

std::string TListBoxStrings::Get(int Index) const {
    // The three sources are tried in this order: the program for a virtual list, the kept items
    // while there is no window, and the window itself. The bounds are checked here for a virtual
    // list so that OnData is not asked for a row outside the count.
    if (FListBox->Virtual()) {
        if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
        return FListBox->DoGetData(Index);
    }
    if (!FListBox->HandleAllocated()) {
        if (Index < 0 || Index >= static_cast<int>(FListBox->FSaved.size()))
            Error("List index out of bounds (%d)", Index);
        return FListBox->FSaved[static_cast<size_t>(Index)].Text;
    }
    // The window does the range check: it answers LB_ERR for a row it lacks. WindowText alone
    // would return an empty string there, which could not be told from an empty item.
    LRESULT Len = FListBox->Send(LB_GETTEXTLEN, static_cast<WPARAM>(Index));
    if (Len == LB_ERR) Error("List index out of bounds (%d)", Index);
    return FListBox->WindowText(Index);
}

int TListBoxStrings::GetCount() const {
    if (!FListBox->HandleAllocated())
        return FListBox->Virtual() ? FListBox->FVirtualCount : static_cast<int>(FListBox->FSaved.size());
    return static_cast<int>(FListBox->Send(LB_GETCOUNT));
}

TObject* TListBoxStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    if (FListBox->Virtual()) return FListBox->DoGetDataObject(Index);
    // The object pointer is stored as the row's item data and read through the virtual hook, so a
    // subclass that overrides GetItemData decides what is returned here.
    return reinterpret_cast<TObject*>(FListBox->GetItemData(Index));
}

void TListBoxStrings::PutObject(int Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    if (FListBox->Virtual()) return; // the program keeps a virtual list's objects
    FListBox->SetItemData(Index, reinterpret_cast<LPARAM>(AObject));
}

int TListBoxStrings::Add(const std::string& S) {
    // A virtual list grows by its Count only.
    if (FListBox->Virtual()) return -1;
    // Before the window exists the new item goes straight into the kept ones, at the end or at its
    // sorted place, and the index returned matches that position.
    if (!FListBox->HandleAllocated()) {
        int At = FListBox->SavedPlace(S);
        FListBox->FSaved.insert(FListBox->FSaved.begin() + At, {S, 0, false});
        return At;
    }
    LRESULT R = FListBox->Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    // A negative answer covers both LB_ERR and LB_ERRSPACE; other results are the row's index,
    // which in a sorted window need not be the last.
    if (R < 0) throw EOutOfResources("Out of system resources");
    return static_cast<int>(R);
}

void TListBoxStrings::Insert(int Index, const std::string& S) {
    if (FListBox->Virtual()) return;
    if (!FListBox->HandleAllocated()) {
        if (Index < 0 || Index > static_cast<int>(FListBox->FSaved.size()))
            Error("List index out of bounds (%d)", Index);
        // An index equal to the size is allowed and appends. The given position is used as it is,
        // without a look at the sort order.
        FListBox->FSaved.insert(FListBox->FSaved.begin() + Index, {S, 0, false});
        return;
    }
    if (FListBox->Send(LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        Error("List index out of bounds (%d)", Index);
}

void TListBoxStrings::Delete(int Index) {
    // The check has to stand here because DeleteString erases from the kept items by iterator
    // without testing the index.
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    FListBox->DeleteString(Index);
}

void TListBoxStrings::Clear() {
    FListBox->ResetContent();
}

int TListBoxStrings::IndexOf(const std::string& S) const {
    if (FListBox->Virtual()) return FListBox->DoFindData(S);
    if (!FListBox->HandleAllocated()) return TStrings::IndexOf(S);
    // A start of -1 makes the search begin at the first row. The whole text must match, unlike the
    // prefix search in KeyPress.
    return static_cast<int>(
        FListBox->Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::SetUpdateState(bool Updating) {
    // Painting is held back during a batch of changes, so a long fill does not redraw the list for
    // each row.
    if (FListBox->HandleAllocated()) FListBox->Send(WM_SETREDRAW, Updating ? 0 : 1);
}

// ---- the list box

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    // The window does its own mouse capture and double clicks (DblClick comes from its notification).
    ControlStyle = {csSetCaption, csOpaque};
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

LRESULT TCustomListBox::Send(UINT Msg, WPARAM WParam, LPARAM LParam) {
    return SendMessage(Handle(), Msg, WParam, LParam);
}

// The fields set by the property setters become window styles here. Most of these are read by the
// window at creation, which is why those setters call RecreateWnd instead of sending a message.
void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterListBoxClass();
    CreateSubClass(Params, kListBoxClassName);
    // LBS_NOTIFY makes the window report LBN_SELCHANGE and LBN_DBLCLK, which Dispatch turns into
    // Click and DblClick.
    Params.Style |= WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY;
    if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
    // A virtual list's rows are a number: the window keeps neither texts nor data for them.
    if (Virtual())
        Params.Style |= LBS_OWNERDRAWFIXED | LBS_NODATA;
    else
        Params.Style |= LBS_HASSTRINGS;
    if (FSorted && !Virtual()) Params.Style |= LBS_SORT;
    // ExtendedSelect has an effect only together with MultiSelect: it picks between selecting with
    // Shift and Ctrl and toggling a row by a plain click.
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FTabWidth != 0) Params.Style |= LBS_USETABSTOPS;
    if (FColumns != 0) Params.Style |= LBS_MULTICOLUMN;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

// This is the counterpart of DestroyWnd: it sets up the new window, then moves the kept state into
// it. Font, heights and column width go first, so the rows arrive in a window that already has its
// measures.
void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    if (FStyle != lbStandard) Send(LB_SETITEMHEIGHT, 0, FItemHeight);
    if (FColumns > 0) Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1, Width() / FColumns)));
    // A single value given to LB_SETTABSTOPS is the distance between repeated stops, not one stop.
    if (FTabWidth != 0) Send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&FTabWidth));
    // The items kept while there was no window come back with their data and selection.
    std::vector<TSavedItem> Saved;
    // The swap leaves FSaved empty, since from here on the window holds the items and a second
    // copy would go stale.
    Saved.swap(FSaved);
    Send(WM_SETREDRAW, 0);
    // Example: a list of 5 items is switched to a virtual style. DestroyWnd kept the 5 items and
    // set FVirtualCount to 0, so the new window gets 0 + 5 = 5 rows. Clearing Saved then keeps the
    // loop below from adding texts.
    if (Virtual()) {
        // Items kept under another style stay as rows; their texts are now the program's to give.
        Send(LB_SETCOUNT, static_cast<WPARAM>(FVirtualCount + static_cast<int>(Saved.size())));
        Saved.clear();
    }
    for (const TSavedItem& S : Saved) {
        // The index the window returns must be used for the data and the selection, because a
        // sorted window may put the text elsewhere than at the end.
        int I = static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.Text.c_str())));
        // An item the window refuses is left out, and the others are still added.
        if (I < 0) continue;
        if (S.Data) SetItemData(I, S.Data);
        if (S.Selected && FMultiSelect) Send(LB_SETSEL, 1, I);
    }
    if (FSavedIndex >= 0) SetItemIndex(FSavedIndex);
    Send(WM_SETREDRAW, 1);
    if (FSavedTop > 0) Send(LB_SETTOPINDEX, static_cast<WPARAM>(FSavedTop));
    // The kept position is used up, so it goes back to its defaults; DestroyWnd fills it again
    // from the window.
    FSavedIndex = -1;
    FSavedTop = 0;
}

std::string TCustomListBox::WindowText(int Index) {
    LRESULT Len = Send(LB_GETTEXTLEN, static_cast<WPARAM>(Index));
    if (Len == LB_ERR) return std::string();
    // LB_GETTEXT also writes a terminating zero, so the buffer is one longer than the text. For
    // "abc" the length is 3, the buffer 4, and the resize cuts it back to 3.
    std::string S(static_cast<size_t>(Len) + 1, '\0');
    Send(LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.data()));
    S.resize(static_cast<size_t>(Len));
    return S;
}

// The state has to be read before the base class destroys the window, since rows, selection and
// scroll position are asked from it by message.
void TCustomListBox::DestroyWnd() {
    const int N = static_cast<int>(Send(LB_GETCOUNT));
    FSaved.clear();
    // What the window holds follows the style it was made with (the style may have changed since): a
    // virtual list keeps its number of rows, any other its items.
    if (GetWindowLong(FHandle, GWL_STYLE) & LBS_NODATA) {
        FVirtualCount = N;
    } else {
        FVirtualCount = 0;
        FSaved.reserve(static_cast<size_t>(N));
        // Data is read through the GetItemData hook and restored through SetItemData, so a
        // subclass must keep the two matched across a re-creation. A single selection is not
        // marked per item; it travels in FSavedIndex.
        for (int I = 0; I < N; ++I)
            FSaved.push_back(
                {WindowText(I), GetItemData(I), FMultiSelect && Send(LB_GETSEL, static_cast<WPARAM>(I)) > 0});
    }
    FSavedIndex = ItemIndex();
    FSavedTop = TopIndex();
    TWinControl::DestroyWnd();
}

// The binary search relies on the kept items being in CompareText order. With "a", "b", "b", "c"
// kept, a new "b" gets index 3, behind its equals.
int TCustomListBox::SavedPlace(const std::string& S) const {
    if (!FSorted) return static_cast<int>(FSaved.size());
    auto It =
        std::upper_bound(FSaved.begin(), FSaved.end(), S, [](const std::string& T, const TSavedItem& I) {
            return CompareText(T, I.Text) < 0;
        });
    return static_cast<int>(It - FSaved.begin());
}

// ---- hooks

LPARAM TCustomListBox::GetItemData(int Index) {
    // The checked access throws std::out_of_range for a bad row, a negative one included, as the
    // cast turns it into a huge number.
    if (!HandleAllocated()) return FSaved.at(static_cast<size_t>(Index)).Data;
    return static_cast<LPARAM>(Send(LB_GETITEMDATA, static_cast<WPARAM>(Index)));
}

void TCustomListBox::SetItemData(int Index, LPARAM AData) {
    if (!HandleAllocated()) {
        FSaved.at(static_cast<size_t>(Index)).Data = AData;
        return;
    }
    Send(LB_SETITEMDATA, static_cast<WPARAM>(Index), AData);
}

// Clear on the item list ends up here, so an override can release its per-item state before the
// rows go.
void TCustomListBox::ResetContent() {
    if (!HandleAllocated()) {
        FSaved.clear();
        FVirtualCount = 0;
        FSavedIndex = -1;
        FSavedTop = 0;
        return;
    }
    Send(LB_RESETCONTENT);
}

void TCustomListBox::DeleteString(int Index) {
    if (!HandleAllocated()) {
        if (Virtual())
            --FVirtualCount;
        else
            FSaved.erase(FSaved.begin() + Index);
        // The kept index must follow its row: with 4 kept, deleting row 2 makes it 3, deleting row
        // 4 makes it -1, and deleting row 6 leaves it. With a window this is the window's own
        // work.
        if (FSavedIndex == Index)
            FSavedIndex = -1;
        else if (FSavedIndex > Index)
            --FSavedIndex;
        return;
    }
    Send(LB_DELETESTRING, static_cast<WPARAM>(Index));
}

// ---- properties

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    // FStyle changes before the old window is gone, so during the re-creation Virtual() already
    // answers for the new style. That is why DestroyWnd looks at the window's style bits instead.
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetCount(int Value) {
    if (!Virtual()) throw EListError("List box (" + Name() + ") style must be virtual in order to set Count");
    // A negative count is taken as an empty list.
    Value = std::max(0, Value);
    if (!HandleAllocated()) {
        FVirtualCount = Value;
        return;
    }
    Send(LB_SETCOUNT, static_cast<WPARAM>(Value));
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // Without a window the kept items are put in order here, as SavedPlace needs them sorted for
    // its search. With one, the new window is made with LBS_SORT and orders the texts as CreateWnd
    // adds them back.
    if (FSorted && !HandleAllocated())
        std::stable_sort(FSaved.begin(), FSaved.end(), [](const TSavedItem& A, const TSavedItem& B) {
            return CompareText(A.Text, B.Text) < 0;
        });
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (FExtendedSelect == Value) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetColumns(int Value) {
    if (Value < 0) Value = 0;
    if (FColumns == Value) return;
    // Going between zero and some columns changes the LBS_MULTICOLUMN style and needs a new
    // window. From 2 to 3 columns only the width changes: for a control 120 wide, from 60 to 40.
    // FColumns cannot be zero in that branch, so the division holds.
    bool Recreate = (FColumns == 0) != (Value == 0);
    FColumns = Value;
    if (Recreate)
        RecreateWnd();
    else if (HandleAllocated())
        Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1, Width() / FColumns)));
}

void TCustomListBox::SetTabWidth(int Value) {
    if (Value < 0) Value = 0;
    if (FTabWidth == Value) return;
    FTabWidth = Value;
    RecreateWnd();
}

int TCustomListBox::ItemHeight() {
    // A standard list takes its row height from the window; for the other styles the height is the
    // one set by the program.
    if (HandleAllocated() && FStyle == lbStandard) return static_cast<int>(Send(LB_GETITEMHEIGHT));
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    RecreateWnd();
}

int TCustomListBox::ItemIndex() {
    if (!HandleAllocated()) return FSavedIndex;
    // With multiple selection this is the row with the caret, which need not be a selected one.
    return static_cast<int>(Send(FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL));
}

void TCustomListBox::SetItemIndex(int Value) {
    if (!HandleAllocated()) {
        FSavedIndex = Value >= 0 && Value < static_cast<int>(FSaved.size()) ? Value : -1;
        return;
    }
    // An index that is already current sends nothing, so the list does not scroll back to it.
    if (ItemIndex() == Value) return;
    // With multiple selection this moves the caret and leaves the selected rows alone; KeyPress
    // selects its row separately for that reason.
    if (FMultiSelect)
        Send(LB_SETCARETINDEX, static_cast<WPARAM>(Value));
    else
        Send(LB_SETCURSEL, static_cast<WPARAM>(Value));
}

bool TCustomListBox::Selected(int Index) {
    LRESULT R = Send(LB_GETSEL, static_cast<WPARAM>(Index));
    // LB_ERR is -1, which would count as selected in the test below if it were not caught first.
    if (R == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return R != 0;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (FMultiSelect) {
        Send(LB_SETSEL, Value ? 1 : 0, Index);
    } else if (Value) {
        SetItemIndex(Index);
    } else if (ItemIndex() == Index) {
        SetItemIndex(-1);
    }
}

int TCustomListBox::SelCount() {
    return static_cast<int>(Send(LB_GETSELCOUNT));
}

void TCustomListBox::ClearSelection() {
    if (FMultiSelect)
        Send(LB_SETSEL, 0, -1);
    else
        SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
    if (FMultiSelect) Send(LB_SETSEL, 1, -1);
}

void TCustomListBox::DeleteSelected() {
    if (!FMultiSelect) {
        if (ItemIndex() >= 0) FItems->Delete(ItemIndex());
        return;
    }
    for (int I = Count() - 1; I >= 0; --I)
        if (Selected(I)) FItems->Delete(I);
}

int TCustomListBox::TopIndex() {
    return HandleAllocated() ? static_cast<int>(Send(LB_GETTOPINDEX)) : FSavedTop;
}

void TCustomListBox::SetTopIndex(int Value) {
    if (TopIndex() != Value) Send(LB_SETTOPINDEX, static_cast<WPARAM>(Value));
}

TRect TCustomListBox::ItemRect(int Index) {
    int N = Count();
    RECT R{};
    if (Index == 0 || Index < N) {
        Send(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R));
    } else if (Index == N) {
        // Just below the last row: where a new row would go.
        Send(LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&R));
        int H = R.bottom - R.top;
        R.top += H;
        R.bottom += H;
    }
    return R;
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
    TRect C = ClientRect();
    bool Inside = Pos.X >= C.Left && Pos.X < C.Right && Pos.Y >= C.Top && Pos.Y < C.Bottom;
    if (Inside && Count() > 0) {
        LRESULT R = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.X, Pos.Y));
        if (HIWORD(R) == 0) return LOWORD(R);
    }
    return Inside && !Existing ? Count() : -1;
}

// ---- drawing and events

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) return OnDrawItem(this, Index, Rect, State);
    FCanvas->FillRect(Rect);
    if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

std::string TCustomListBox::DoGetData(int Index) {
    std::string Data;
    if (OnData) OnData(this, Index, Data);
    return Data;
}

TObject* TCustomListBox::DoGetDataObject(int Index) {
    TObject* Object = nullptr;
    if (OnDataObject) OnDataObject(this, Index, Object);
    return Object;
}

int TCustomListBox::DoFindData(const std::string& Data) {
    return OnDataFind ? OnDataFind(this, Data) : -1;
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
    gui_detail::DrawOwnerItem(
        this, FCanvas.get(), Message,
        [this](int Index, const TRect& R, TOwnerDrawState State) { DrawItem(Index, R, State); });
}

void TCustomListBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    if (!AutoComplete || Key == 0 || !gui_detail::TypeAhead(Key, FFilter, FLastTime)) return;
    Key = 0; // the window's own search would fight this one
    int Found = FFilter.empty() ? (Count() > 0 ? 0 : -1)
                : Virtual()     ? DoFindData(FFilter)
                                : static_cast<int>(Send(LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(FFilter.c_str())));
    if (Found < 0) return;
    if (FMultiSelect) {
        ClearSelection();
        Send(LB_SETSEL, 1, Found);
    }
    SetItemIndex(Found);
    Click();
}

void TCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case LBN_SELCHANGE:
            Changed();
            Click();
            break;
        case LBN_DBLCLK:
            DblClick();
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
        if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(Mi->itemID), H);
        Mi->itemHeight = static_cast<UINT>(H);
        Message.Result = 1;
        return;
    }
    case CM_FONTCHANGED:
        if (HandleAllocated()) Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
        break;
    case WM_SIZE:
        if (FColumns > 0 && HandleAllocated())
            Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1, Width() / FColumns)));
        break;
    case WM_ERASEBKGND:
        // The window paints every pixel itself.
        Message.Result = 1;
        return;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}
