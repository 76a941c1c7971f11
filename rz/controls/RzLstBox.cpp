/*
 * Runs a list box that paints its own frame, changes its background with focus and enabled state,
 * selects rows as the user types and draws some rows as group headings. Messages arrive in
 * Dispatch, which updates the focus and mouse flags or the typed prefix and then calls
 * RepaintFrame, UpdateColors or the search. Groups have no storage of their own: a row is a
 * heading because its text begins with the group prefix, so the group methods read the rows
 * afresh. Setters store their value before they repaint or recreate the window, because the
 * painting and creation code reads the fields.
 */
#include "rz/controls/RzLstBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Windows.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzGraphics.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzFramingTable.h"

#include <algorithm>

using namespace win;

namespace {

// Typed characters further apart than this start a new search.
constexpr unsigned kSearchTimeoutMs = 1500;
// Hints show tabs as this many spaces.
constexpr int kHintTabSpaces = 8;
// The theme colour properties a group row takes its colours from.
constexpr int kThemeFillColor = 3802;
constexpr int kThemeGradientColor1 = 3810;
// The keys whose navigation ends a typed search: Page Up, Page Down, End, Home and the arrows.
constexpr WORD kFirstNavigationKey = 33;
constexpr WORD kLastNavigationKey = 40;

// The static's initialiser runs on the first call only, so later constructors find the table
// already entered. Each entry ties a property name to a getter and setter, so a framing property
// without an entry here is not in the table.
void RegisterListBoxFraming() {
    static const bool Done = [] {
        using namespace rz_framing;
        using L = TRzCustomListBox;
        RegisterFramingProperties<L>({
            Boolean<L>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
            Color<L>("Color", &TControl::Color, &TControl::SetColor),
            Color<L>("DisabledColor", &L::DisabledColor, &L::SetDisabledColor),
            Color<L>("FocusColor", &L::FocusColor, &L::SetFocusColor),
            Color<L>("FrameColor", &L::FrameColor, &L::SetFrameColor),
            Color<L>("FrameHotColor", &L::FrameHotColor, &L::SetFrameHotColor),
            Boolean<L>("FrameHotTrack", &L::FrameHotTrack, &L::SetFrameHotTrack),
            Style<L>("FrameHotStyle", &L::FrameHotStyle, &L::SetFrameHotStyle),
            Sides<L>("FrameSides", &L::FrameSides, &L::SetFrameSides),
            Style<L>("FrameStyle", &L::FrameStyle, &L::SetFrameStyle),
            Boolean<L>("FrameVisible", &L::FrameVisible, &L::SetFrameVisible),
            Preference<L>("FramingPreference", &L::FramingPreference, &L::SetFramingPreference),
        });
        return true;
    }();
    (void)Done;
}

// Gives Fallback if the theme library has no GetThemeColor entry or if the call returns anything
// but 0, its success code. A theme that lacks the property thus leaves the caller's own colour in
// use.
TColor ThemeColor(TThemedExplorerBar Value, int Property, TColor Fallback) {
    const auto& Api = rz_theme::ThemeEntryPoints();
    if (!Api.GetThemeColor) return Fallback;
    const TThemedElementDetails D = GetElementDetails(Value);
    COLORREF C = 0;
    if (Api.GetThemeColor(ThemeServices()->GetTheme(D.Element), D.Part, D.State, Property, &C) != 0)
        return Fallback;
    return static_cast<TColor>(C);
}

} // namespace

TRzCustomListBox::TRzCustomListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), FGroupFont(std::make_unique<TFont>()),
      FFrameCanvas(std::make_unique<TCanvas>()) {
    RegisterListBoxFraming();
    // Taken from the inherited colour, so that UpdateColors has a colour to return to before any
    // colour change has been seen.
    FNormalColor = Color();
    FSearchTimer = new TTimer(this);
    // Starts switched off; HandleChar switches it on once a character has been typed.
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(kSearchTimeoutMs);
    FSearchTimer->SetOnTimer([this](TObject* S) { SearchTimerExpired(S); });
    FGroupFont->Assign(Font());
    FGroupFont->SetStyle(FGroupFont->Style() + fsBold);
    FGroupFont->SetColor(clHighlight);
    // Hooked up last, so that the font writes above neither set FGroupFontChanged nor repaint.
    FGroupFont->OnChange = [this](TObject*) {
        FGroupFontChanged = true;
        GroupFontChanged();
        Invalidate();
    };
}

TRzCustomListBox::~TRzCustomListBox() {
    // Unlinks from the controller while the list box's own members still exist.
    FFrameController.Set(nullptr);
}

// ---- property writes

void TRzCustomListBox::SetDisabledColor(TColor Value) {
    FDisabledColor = Value;
    // The colour shows at once only if the list is disabled now; otherwise it waits for an
    // UpdateColors call that finds the list disabled.
    if (!Enabled()) UpdateColors();
}

void TRzCustomListBox::SetFocusColor(TColor Value) {
    FFocusColor = Value;
    if (Focused()) UpdateColors();
}

void TRzCustomListBox::SetFrameColor(TColor Value) {
    if (FFrameColor == Value) return;
    FFrameColor = Value;
    RepaintFrame();
}

void TRzCustomListBox::SetFrameHotColor(TColor Value) {
    if (FFrameHotColor == Value) return;
    FFrameHotColor = Value;
    RepaintFrame();
}

void TRzCustomListBox::SetFrameHotTrack(bool Value) {
    if (FFrameHotTrack == Value) return;
    FFrameHotTrack = Value;
    // Hot tracking needs a visible frame to change, so turning it on shows the frame on all sides.
    // While a form is loading the sides are left alone, so a streamed FrameSides value is not
    // overwritten, whatever order the properties are read in.
    if (Value) {
        SetFrameVisible(true);
        if (!Loading()) FFrameSides = sdAllSides;
    }
    RepaintFrame();
    Invalidate();
}

void TRzCustomListBox::SetFrameHotStyle(TFrameStyle Value) {
    if (FFrameHotStyle == Value) return;
    FFrameHotStyle = Value;
    RepaintFrame();
}

void TRzCustomListBox::SetFrameSides(TSides Value) {
    if (FFrameSides == Value) return;
    FFrameSides = Value;
    RepaintFrame();
}

void TRzCustomListBox::SetFrameStyle(TFrameStyle Value) {
    if (FFrameStyle == Value) return;
    FFrameStyle = Value;
    RepaintFrame();
}

void TRzCustomListBox::SetFrameVisible(bool Value) {
    if (FFrameVisible == Value) return;
    FFrameVisible = Value;
    // Turned on before RecreateWnd, so that the new window is created with the 3D border that
    // PaintNonClient draws over.
    if (Value) SetCtl3D(true);
    RecreateWnd();
}

void TRzCustomListBox::SetFramingPreference(TFramingPreference Value) {
    if (FFramingPreference == Value) return;
    FFramingPreference = Value;
    if (Value == fpCustomFraming) RepaintFrame();
}

void TRzCustomListBox::SetGroupColor(TColor Value) {
    if (FGroupColor == Value) return;
    FGroupColor = Value;
    Invalidate();
}

void TRzCustomListBox::SetGroupPrefix(const std::string& Value) {
    if (FGroupPrefix == Value) return;
    FGroupPrefix = Value;
    Invalidate();
}

void TRzCustomListBox::SetHorzExtent(int Value) {
    // Only the low 16 bits are kept: 70000 would be stored as 4464. Without a window the value
    // waits in the field until CreateWnd sends it.
    FHorzExtent = Value & 0xFFFF;
    if (HandleAllocated()) SendMessage(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FHorzExtent), 0);
}

void TRzCustomListBox::SetHorzScrollBar(bool Value) {
    if (FHorzScrollBar == Value) return;
    FHorzScrollBar = Value;
    // CreateParams turns the flag into a window style, so the change takes effect through a new
    // window.
    RecreateWnd();
}

void TRzCustomListBox::SetOwnerDrawIndent(int Value) {
    if (FOwnerDrawIndent == Value) return;
    FOwnerDrawIndent = Value;
    Invalidate();
}

void TRzCustomListBox::SetShowGroups(bool Value) {
    if (FShowGroups == Value) return;
    FShowGroups = Value;
    if (Value) {
        // Headings are drawn by DrawItem, which needs an owner-drawn list. Turning groups off
        // again leaves this style and the row height as they are.
        SetStyle(lbOwnerDrawFixed);
        UpdateItemHeight();
    }
    Invalidate();
}

void TRzCustomListBox::SetUseGradients(bool Value) {
    if (FUseGradients == Value) return;
    FUseGradients = Value;
    Invalidate();
}

// ---- items

bool TRzCustomListBox::FindItem(const std::string& S) {
    const int I = IndexOf(S);
    if (I >= 0) SetItemIndex(I);
    return I >= 0;
}

// Deleting the selected row selects the row that takes its place, or the one above if it was the
// last: with rows 0 to 4 and row 4 selected, four rows remain and row 3 is selected. Click then
// announces the selection. If the list is now empty or had no selection, neither happens.
void TRzCustomListBox::Delete(int Index) {
    const int Old = ItemIndex();
    GetItems()->Delete(Index);
    const int N = GetItems()->Count();
    if (N > 0 && Old != -1) {
        SetItemIndex(Old < N ? Old : Old - 1);
        Click();
    }
}

std::string TRzCustomListBox::SelectedItem() {
    const int I = ItemIndex();
    const bool Any = MultiSelect() ? SelCount() > 0 : I != -1;
    return Any && I >= 0 && I < GetItems()->Count() ? GetItems()->Get(I) : std::string();
}

void TRzCustomListBox::UnselectAll() {
    // An index of -1 makes LB_SETSEL act on all rows. The message is meant for multiple-selection
    // lists only, hence the test.
    if (MultiSelect() && HandleAllocated()) SendMessage(Handle(), LB_SETSEL, 0, -1);
}

void TRzCustomListBox::DeleteSelectedItems() {
    Screen->SetCursor(crHourGlass);
    try {
        GetItems()->BeginUpdate();
        try {
            // Runs from the last row up, so that a deletion does not shift the rows still to be
            // tested.
            for (int I = GetItems()->Count() - 1; I >= 0; --I)
                if (Selected(I)) GetItems()->Delete(I);
        } catch (...) {
            GetItems()->EndUpdate();
            throw;
        }
        GetItems()->EndUpdate();
    } catch (...) {
        Screen->SetCursor(crDefault);
        throw;
    }
    Screen->SetCursor(crDefault);
    // Reached only if no deletion threw an exception; it runs even if no row was selected.
    DoDeleteItems();
}

int TRzCustomListBox::FindClosest(const std::string& Text) {
    if (!HandleAllocated() || GetItems()->Count() == 0) return -1;
    if (Text.empty()) return 0;
    // A start of -1 searches the whole list from the top. LB_ERR, which is -1, comes back if no
    // row fits, so callers need only one test.
    return static_cast<int>(SendMessage(Handle(), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(Text.c_str())));
}

// ---- groups

bool TRzCustomListBox::GetItemIsGroup(int Index) {
    if (Index < 0 || Index >= GetItems()->Count()) return false;
    // Text shorter than the prefix compares unequal and is an ordinary row. An empty prefix would
    // make every existing row a heading.
    return GetItems()->Get(Index).compare(0, FGroupPrefix.size(), FGroupPrefix) == 0;
}

int TRzCustomListBox::AddGroup(const std::string& Caption) {
    return GetItems()->Add(FGroupPrefix + Caption);
}

void TRzCustomListBox::ItemToGroup(int Index) {
    if (Index < 0 || Index >= GetItems()->Count() || GetItemIsGroup(Index)) return;
    // The selection is noted before the text is replaced and set again afterwards, so it does not
    // depend on Put keeping it.
    const bool WasSelected = ItemIndex() == Index;
    GetItems()->Put(Index, FGroupPrefix + GetItems()->Get(Index));
    if (WasSelected) SetItemIndex(Index);
}

void TRzCustomListBox::GroupToItem(int Index) {
    if (!GetItemIsGroup(Index)) return;
    const bool WasSelected = ItemIndex() == Index;
    GetItems()->Put(Index, GetItems()->Get(Index).substr(FGroupPrefix.size()));
    if (WasSelected) SetItemIndex(Index);
}

// Turns a group's ordinal into its row. For the rows //A, a1, a2, //B, b1, group 0 is row 0, group
// 1 is row 3 and group 2 gives -1. Seen starts at -1 so that the first heading counts as 0.
int TRzCustomListBox::ItemIndexOfGroup(int Group) {
    const int N = GetItems()->Count();
    if (N == 0 || Group < 0 || Group >= N) return -1;
    int Seen = -1;
    for (int I = 0; I < N; ++I)
        if (GetItemIsGroup(I) && ++Seen == Group) return I;
    return -1;
}

int TRzCustomListBox::ItemsInGroup(int Group) {
    const int N = GetItems()->Count();
    // A group that does not exist counts the items above the first group row.
    const int Row = ItemIndexOfGroup(Group);
    int Count = 0;
    // Counting starts below the heading and stops at the next heading or the end of the list: //A,
    // a1, a2, //B gives 2 for group 0.
    for (int I = Row + 1; I < N && !GetItemIsGroup(I); ++I)
        ++Count;
    return Count;
}

// Position may equal the group's item count, which appends. With the rows //A, a1, a2, //B,
// position 2 of group 0 is row 0 + 2 + 1 = 3, and //B moves down. Returns the new row, or -1
// without inserting if the group does not exist or the position is out of range.
int TRzCustomListBox::InsertItemIntoGroup(int Group, int Position, const std::string& S) {
    const int Row = ItemIndexOfGroup(Group);
    if (Row == -1 || Position < 0 || Position > ItemsInGroup(Group)) return -1;
    GetItems()->Insert(Row + Position + 1, S);
    return Row + Position + 1;
}

int TRzCustomListBox::AddItemToGroup(int Group, const std::string& S) {
    // For an unknown group ItemsInGroup still yields a number, but InsertItemIntoGroup rejects the
    // group and -1 comes back.
    return InsertItemIntoGroup(Group, ItemsInGroup(Group), S);
}

std::string TRzCustomListBox::ItemCaption(int Index) {
    if (Index < 0 || Index >= GetItems()->Count()) return std::string();
    const std::string S = GetItems()->Get(Index);
    return GetItemIsGroup(Index) ? S.substr(FGroupPrefix.size()) : S;
}

// Walks up from the row to the nearest heading and returns that heading's row, not the group's
// ordinal. A heading yields itself, an index past the end is treated as the last row, and -1 means
// that no heading was met.
int TRzCustomListBox::ItemGroupIndex(int Index) {
    for (int I = std::min(Index, GetItems()->Count() - 1); I >= 0; --I)
        if (GetItemIsGroup(I)) return I;
    return -1;
}

// ---- colours, frame and extent

bool TRzCustomListBox::UseThemes() {
    return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled();
}

void TRzCustomListBox::UpdateColors() {
    if (Loading()) return;
    // Marks the colour change as the list's own. ColorChanged, reached through CM_COLORCHANGED,
    // would otherwise take the focus or disabled colour for the new normal colour. The flag must
    // be cleared on an exception too, or later outside changes would be ignored.
    FUpdatingColor = true;
    try {
        // Being disabled takes precedence over having the focus.
        SetColor(!Enabled() ? FDisabledColor : FHasFocus ? FFocusColor : FNormalColor);
    } catch (...) {
        FUpdatingColor = false;
        throw;
    }
    FUpdatingColor = false;
}

void TRzCustomListBox::ColorChanged(bool FromParent) {
    // A change from the parent counts only while the list follows its parent's colour; a direct
    // change counts unless UpdateColors caused it.
    if (FromParent ? ParentColor() : !FUpdatingColor) {
        // Compared before FNormalColor is overwritten: a focus colour equal to the normal one
        // follows the new colour, while a different one is kept.
        if (FFocusColor == FNormalColor) FFocusColor = Color();
        FNormalColor = Color();
    }
    if (FFrameVisible && (FromParent || !UseThemes())) RepaintFrame();
}

void TRzCustomListBox::RepaintFrame() {
    if (!HandleAllocated()) return;
    RECT R{0, 0, Width(), Height()};
    // RDW_FRAME together with RDW_INVALIDATE makes Windows send WM_NCPAINT, which leads to
    // PaintNonClient. RDW_UPDATENOW has that done before the call returns.
    RedrawWindow(Handle(), &R, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
}

void TRzCustomListBox::UpdateFrame(bool Which, bool Value) {
    // Which picks the flag: true for the mouse being over the list, false for the focus. The flag
    // is set first because both the frame painting and UpdateColors read their state from it.
    if (Which)
        FMouseOver = Value;
    else
        FHasFocus = Value;
    if (FFrameHotTrack) RepaintFrame();
    UpdateColors();
}

void TRzCustomListBox::AdjustHorzExtent() {
    HDC DC = GetDC(nullptr);
    // A fresh device context carries a stock font, so the list's own font is selected for the
    // widths to be right. The old one is put back before the context is released.
    HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    int Widest = 0;
    for (int I = 0; I < GetItems()->Count(); ++I) {
        // The extra letter leaves a small margin after the widest text.
        const std::string S = GetItems()->Get(I) + "x";
        SIZE Size{};
        GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &Size);
        Widest = std::max(Widest, static_cast<int>(Size.cx));
    }
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    SetHorzExtent(Widest);
}

void TRzCustomListBox::UpdateItemHeight() {
    SetItemHeight(GetMinFontHeight(Font()));
}

void TRzCustomListBox::PaintNonClient(TMessage& Message) {
    // The inherited handling paints the border and scroll bars first, so that the custom frame
    // lies on top of them.
    TCustomListBox::Dispatch(Message);
    if (!FFrameVisible || UseThemes()) return;
    HDC DC = GetWindowDC(Handle());
    // The canvas borrows the device context for this one paint. Both ways out detach it before the
    // release, so that the canvas does not keep a dead handle.
    FFrameCanvas->SetHandle(DC);
    try {
        const bool Hot = FFrameHotTrack && IsHot();
        DrawFrame(FFrameCanvas.get(), Width(), Height(), Hot ? FFrameHotStyle : FFrameStyle, Color(),
                  Hot ? FFrameHotColor : FFrameColor, FFrameSides);
    } catch (...) {
        FFrameCanvas->SetHandle(nullptr);
        ReleaseDC(Handle(), DC);
        throw;
    }
    FFrameCanvas->SetHandle(nullptr);
    ReleaseDC(Handle(), DC);
    Message.Result = 0;
}

// ---- life cycle

void TRzCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    if (FHorzScrollBar)
        Params.Style |= WS_HSCROLL;
    else
        Params.Style &= ~static_cast<DWORD>(WS_HSCROLL);
}

void TRzCustomListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // A new window starts without an extent, so the stored one is sent again after each creation,
    // including those by RecreateWnd.
    SendMessage(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FHorzExtent), 0);
    ShowScrollBar(Handle(), SB_HORZ, FHorzScrollBar);
}

void TRzCustomListBox::Loaded() {
    TCustomListBox::Loaded();
    if (FHorzScrollBar && !Updating()) AdjustHorzExtent();
    // UpdateColors does nothing while the form is loading, so the colour is settled here, after
    // the inherited call has ended the loading state.
    UpdateColors();
    UpdateFrame(false, false);
}

void TRzCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    FFrameController.Notification(AComponent, Operation);
}

void TRzCustomListBox::DefineProperties(TFiler* Filer) {
    TCustomListBox::DefineProperties(Filer);
    rz_framing::DefineOldFramingProperties(Filer, this);
}

void TRzCustomListBox::Resize() {
    TCustomListBox::Resize();
    // The gradient spans the whole row, so a new width changes all of it and not just the newly
    // uncovered strip.
    if (FUseGradients) Invalidate();
}

// ---- the typed search

void TRzCustomListBox::KeyPress(char& Key) {
    // The platform list box's own search is replaced by the one in HandleChar: only the event.
    TWinControl::KeyPress(Key);
}

void TRzCustomListBox::SearchTimerExpired(TObject*) {
    // HandleChar is still working on the prefix, for instance while an event handler lets messages
    // through. The timer stays on and is restarted when that character is done.
    if (FBusy) return;
    FSearch.clear();
    FSearchTimer->SetEnabled(false);
}

// Accepts S as the new prefix only if a row starts with it. With the rows apple and banana, typing
// b selects banana; a following x finds nothing for bx, so FSearch stays b, the selection stays,
// and neither the key press event nor OnMatch runs.
void TRzCustomListBox::SearchStep(TMessage& Message, const std::string& S) {
    const int Old = ItemIndex();
    const int I = FindClosest(S);
    if (I == -1) {
        if (BeepOnInvalidKey) MessageBeep(0);
        return;
    }
    if (MultiSelect()) {
        // LB_SETSEL changes one row and leaves the others alone, so the former current row has to
        // be deselected explicitly. The caret is moved along so that the next step starts from the
        // found row.
        if (Old >= 0) SendMessage(Handle(), LB_SETSEL, 0, Old);
        SendMessage(Handle(), LB_SETSEL, 1, I);
        SendMessage(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(I), 0);
    } else {
        SetItemIndex(I);
    }
    FSearch = S;
    DoKeyPress(Message);
    Match();
}

void TRzCustomListBox::HandleChar(TMessage& Message) {
    const auto Ch = static_cast<unsigned char>(Message.WParam);
    // Works on a copy, so that a text matching no row leaves FSearch as it was.
    std::string W = FSearch;
    if (Ch == '\b') {
        if (W.empty()) {
            if (BeepOnInvalidKey) MessageBeep(0);
            SearchStep(Message, W);
            return;
        }
        W.pop_back();
        if (!W.empty()) {
            SearchStep(Message, W);
        } else {
            // Removing the last character of the prefix returns to the first row without a search,
            // so OnMatch does not run.
            SetItemIndex(0);
            FSearch.clear();
            DoKeyPress(Message);
        }
        return;
    }
    if (Ch == '\r') {
        // The Tab is posted, so it arrives through the message queue as a key press of its own
        // after this character is done. The key press event does not run in that case.
        if (TabOnEnter)
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        else
            DoKeyPress(Message);
        return;
    }
    if (Ch == 27) {
        SetItemIndex(-1);
        return;
    }
    // A space is ordinary search text except in a multiple-selection list without extended
    // selection. Control characters not handled above end here without effect.
    if (Ch >= 32 && !(Ch == ' ' && MultiSelect() && !ExtendedSelect())) {
        FBusy = true;
        try {
            W.push_back(static_cast<char>(Ch));
            SearchStep(Message, W);
            // Switching the timer off and on restarts its full interval, so the time-out counts
            // from the latest character, whether it matched or not.
            FSearchTimer->SetEnabled(false);
            FSearchTimer->SetEnabled(true);
        } catch (...) {
            FBusy = false;
            throw;
        }
        FBusy = false;
    }
}

// ---- painting

int TRzCustomListBox::TextOffset() {
    // Measures with the font now on the canvas, so the caller must set its font first. A row 20
    // pixels high and text 14 high give 3.
    return (ItemHeight() - Canvas()->TextHeight("Pp")) / 2;
}

void TRzCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (FShowGroups && Index >= 0 && GetItemIsGroup(Index)) return DrawGroup(Index, Rect, State);
    const int Indent = OwnerDrawItemIndent();
    // The indent lies where reading starts. For a row from 0 to 100 and an indent of 12, the item
    // gets 12 to 100 and the strip 0 to 12; from right to left the item gets 0 to 88 and the strip
    // 88 to 100.
    TRect R = Rect, Strip = Rect;
    if (UseRightToLeftAlignment()) {
        R.Right -= Indent;
        Strip.Left = R.Right;
    } else {
        R.Left += Indent;
        Strip.Right = R.Left;
    }
    if (Indent > 0) {
        // The window erases nothing behind its rows: the indent takes the list's colour.
        TBrush* B = Canvas()->Brush();
        const TColor Selection = B->Color();
        B->SetColor(Color());
        Canvas()->FillRect(Strip);
        // The row is filled with this brush next, so it must have the colour it came with, or a
        // selected row would lose its highlight.
        B->SetColor(Selection);
    }
    DrawListItem(Index, R, State);
}

void TRzCustomListBox::DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
}

void TRzCustomListBox::DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    // Tested after the fill, so that an index past the end still gets a painted background.
    if (Index >= GetItems()->Count()) return;
    RECT R = Rect;
    if (UseRightToLeftAlignment())
        R.right -= 2;
    else
        R.left += 2;
    const UINT Flags = DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const std::string S = GetItems()->Get(Index);
    DrawText(C->Handle(), S.c_str(), static_cast<int>(S.size()), &R, Flags);
}

void TRzCustomListBox::DrawGroupBackground(const TRect& Rect, TOwnerDrawState State, TColor Back) {
    TCanvas* C = Canvas();
    if (State.Contains(odSelected)) {
        C->Font()->SetColor(clHighlightText);
        C->FillRect(Rect);
    } else if (FUseGradients && FullColorSupport()) {
        // The two colours change places for right-to-left text, which mirrors the gradient.
        if (UseRightToLeftAlignment())
            PaintGradient(C, Rect, gdVerticalEnd, Color(), Back, 1);
        else
            PaintGradient(C, Rect, gdVerticalEnd, Back, Color(), 1);
    } else {
        C->Brush()->SetColor(Back);
        C->FillRect(Rect);
    }
}

void TRzCustomListBox::DrawGroup(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    // Set before DrawGroupBackground, which replaces the font colour on a selected row, and before
    // TextOffset, which measures with the canvas font.
    C->SetFont(FGroupFont.get());
    TColor Back = FGroupColor;
    if (ThemeServices()->ThemesEnabled()) {
        C->Font()->SetColor(ThemeColor(tebSpecialGroupHead, kThemeFillColor, FGroupFont->Color()));
        Back = ThemeColor(tebExplorerBarRoot, kThemeGradientColor1, FGroupColor);
    }
    DrawGroupBackground(Rect, State, Back);
    // A clear brush keeps the text output from painting a box over the background just drawn. It
    // is made solid again below for whatever is drawn next.
    C->Brush()->SetStyle(bsClear);
    const std::string S = ItemCaption(Index);
    const int Y = Rect.Top + TextOffset();
    RECT Clip = Rect;
    if (UseRightToLeftAlignment()) {
        // With TA_RIGHT the x position is the text's right edge. The alignment belongs to the
        // device context, so it is set back for the drawing that follows.
        SetTextAlign(C->Handle(), TA_RIGHT);
        ExtTextOut(C->Handle(), Rect.Right - 2, Y, ETO_CLIPPED, &Clip, S.c_str(), static_cast<UINT>(S.size()),
                   nullptr);
        SetTextAlign(C->Handle(), TA_LEFT);
    } else {
        ExtTextOut(C->Handle(), Rect.Left + 2, Y, ETO_CLIPPED, &Clip, S.c_str(), static_cast<UINT>(S.size()),
                   nullptr);
    }
    C->Brush()->SetStyle(bsSolid);
}

// ---- item hints

void TRzCustomListBox::HideItemHint() {
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TRzCustomListBox::ShowItemHint(TPoint P) {
    const int I = ItemAt(P);
    if (ComponentState().Contains(csDesigning) || I < 0) return HideItemHint();
    const std::string Text = GetItems()->Get(I);
    // DrawGroup puts the group font on the canvas, so the list's own font is set before measuring.
    Canvas()->SetFont(Font());
    if (Canvas()->TextWidth(Text) <= ClientWidth() - 2) return HideItemHint();
    if (!FHintWindow) {
        // Created on first need and owned by the list box. HideItemHint releases only the window
        // handle, so the object is used again.
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Application->HintColor);
    }
    std::string Hint;
    for (char Ch : Text)
        Hint += Ch == '\t' ? std::string(kHintTabSpaces, ' ') : std::string(1, Ch);
    FHintWindow->SetFont(Font());
    TRect R = FHintWindow->CalcHintRect(Screen->Width(), Hint, nullptr);
    const TRect Item = ItemRect(I);
    const TPoint Origin = ClientToScreen(TPoint(Item.Left, Item.Top));
    const int H = R.Bottom - R.Top;
    // Places the hint one pixel left of the row and centres it vertically, less 2 pixels. A row 16
    // high and a hint 20 high give -2 + (16 - 20) / 2 = -4, so the hint starts four pixels above
    // the row.
    const int Dx = Origin.X - 1 - R.Left, Dy = Origin.Y - 2 + (Item.Bottom - Item.Top - H) / 2 - R.Top;
    R = TRect(R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy);
    // Mouse moves arrive in quick succession, so a hint already showing at this place is not
    // activated again.
    const bool Visible = FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle());
    if (!Visible || FHintWindow->Left() != R.Left || FHintWindow->Top() != R.Top)
        FHintWindow->ActivateHint(R, Hint);
}

// ---- the mouse wheel

bool TRzCustomListBox::DoMouseWheelDown(TShiftState, TPoint) {
    UINT Lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    const int Pos = GetScrollPos(Handle(), SB_VERT);
    for (UINT I = 0; I < Lines; ++I)
        SendMessage(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    SetScrollPos(Handle(), SB_VERT, Pos + static_cast<int>(Lines), TRUE);
    return true;
}

bool TRzCustomListBox::DoMouseWheelUp(TShiftState, TPoint) {
    UINT Lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    const int Pos = GetScrollPos(Handle(), SB_VERT);
    // Stops at the top: at position 2 with 3 lines to scroll, Count is 2.
    const int Count = std::min(static_cast<int>(Lines), Pos);
    for (int I = 0; I < Count; ++I)
        SendMessage(Handle(), WM_VSCROLL, SB_LINEUP, 0);
    SetScrollPos(Handle(), SB_VERT, Pos - Count, TRUE);
    return true;
}

// ---- events

void TRzCustomListBox::Match() {
    if (OnMatch) OnMatch(this);
}

void TRzCustomListBox::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TRzCustomListBox::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TRzCustomListBox::DoDeleteItems() {
    if (OnDeleteItems) OnDeleteItems(this);
}

// ---- messages

void TRzCustomListBox::WndProc(TMessage& Message) {
    // The inherited call comes first, so that the extent is measured on the new contents. During a
    // BeginUpdate batch the measuring is skipped, since each one walks all items.
    TCustomListBox::WndProc(Message);
    switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        if (FHorzScrollBar && !Updating()) AdjustHorzExtent();
        break;
    default:
        break;
    }
}

void TRzCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        // With the search on, the character does not reach the inherited handler, so HandleChar
        // and SearchStep call DoKeyPress themselves.
        if (!IncrementalSearch) break;
        HandleChar(Message);
        return;
    case WM_LBUTTONDOWN:
        // A click may move to another row, so the next typed character starts a new prefix.
        FSearch.clear();
        break;
    case WM_KEYDOWN: {
        const auto Key = static_cast<WORD>(Message.WParam);
        if (Key == VK_ESCAPE || (Key >= kFirstNavigationKey && Key <= kLastNavigationKey)) FSearch.clear();
        break;
    }
    case WM_NCPAINT:
        PaintNonClient(Message);
        return;
    case WM_MOUSEMOVE:
        TCustomListBox::Dispatch(Message);
        if (ShowItemHints) ShowItemHint(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
        return;
    case WM_SIZE:
        TCustomListBox::Dispatch(Message);
        // The frame runs along the window's edge, so a new size needs it redrawn. With themes in
        // use PaintNonClient draws none.
        if (FFrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_COLORCHANGED:
        TCustomListBox::Dispatch(Message);
        ColorChanged(false);
        return;
    case CM_PARENTCOLORCHANGED:
        TCustomListBox::Dispatch(Message);
        ColorChanged(true);
        return;
    case CM_ENABLEDCHANGED:
        TCustomListBox::Dispatch(Message);
        UpdateColors();
        return;
    case CM_FONTCHANGED:
        TCustomListBox::Dispatch(Message);
        if (FShowGroups) UpdateItemHeight();
        if (FHorzScrollBar && !Updating()) AdjustHorzExtent();
        return;
    case CM_ENTER:
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        TCustomListBox::Dispatch(Message);
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER: {
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, true);
        MouseEnter();
        if (ShowItemHints) {
            // The cursor position is asked for in screen coordinates and converted, since
            // ShowItemHint looks up the row in client coordinates.
            POINT P;
            GetCursorPos(&P);
            win::ScreenToClient(Handle(), &P);
            ShowItemHint(TPoint(P.x, P.y));
        }
        return;
    }
    case CM_MOUSELEAVE:
        TCustomListBox::Dispatch(Message);
        UpdateFrame(true, false);
        MouseLeave();
        HideItemHint();
        return;
    default:
        break;
    }
    TCustomListBox::Dispatch(Message);
}
