/*
 * Wraps a native owner-drawn list in a skinned frame and keeps a pair of skinned scroll bars in
 * step with it. The inner list holds the items and selection, offers its messages and input to the
 * outer control first, and asks it to draw rows and background. State flows to the bars through
 * UpDateScrollBar, which works out both bar states, pushes them to the shared host and lays the
 * control out again when they changed; a moved bar flows back through BarScroll. Skin values must
 * be read before item height, bar skins, control height and layout are worked out, because each of
 * those uses them. The parsing of tab stops and the prefix search stand apart from the controls.
 */
#include "skin/boxes/SkinListBox.h"
#include "skin/form/SkinForm.h"

#include "skin/controls/SkinRepeat.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollBarHost.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Keys.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

constexpr int kDefaultSize = 120;
// Without a skin a bar starts 20 pixels before the control's far edge, so a thickness of 19 leaves
// one pixel there for the frame.
constexpr int kDefaultBarThickness = 19;
// The list normally ends at H - 2; taking 18 off gives H - 20, exactly where the bar begins.
// Change this together with the bar's offset in CalcRects, or a gap or an overlap appears.
constexpr int kDefaultBarRoom = 18; // what a built-in horizontal bar takes off the list
constexpr int kBothMarkerWidth = 19;
} // namespace

std::vector<int> ParseTabStops(const TStrings& Lines) {
    std::vector<int> Stops;
    const int N = std::min(Lines.Count(), kListBoxTabStopsMax);
    for (int I = 0; I < N; ++I) {
        const std::string S = Lines.Get(I);
        long long V = 0;
        bool Digits = !S.empty();
        for (char Ch : S) {
            if (Ch < '0' || Ch > '9') {
                Digits = false;
                break;
            }
            V = V * 10 + (Ch - '0');
            // Checking after each digit keeps V at INT_MAX or less before the next multiplication,
            // so the long long cannot overflow however long the line is. "2147483647" is accepted,
            // "2147483648" is not.
            if (V > INT_MAX) {
                Digits = false;
                break;
            }
        }
        // A bad line still takes its place as 0, so later stops keep their index: "40", "x", "120"
        // gives 40, 0, 120.
        Stops.push_back(Digits ? static_cast<int>(V) : 0);
    }
    return Stops;
}

int FindItemPrefix(const TStrings& Items, const std::string& Prefix, int After) {
    const int N = Items.Count();
    if (Prefix.empty() || N == 0) return -1;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII text.
    auto Lower = [](char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); };
    auto Starts = [&](const std::string& S) {
        if (S.size() < Prefix.size()) return false;
        for (std::size_t I = 0; I < Prefix.size(); ++I)
            if (Lower(S[I]) != Lower(Prefix[I])) return false;
        return true;
    };
    // An index outside the list restarts the search from the top instead of failing.
    const int Start = After < -1 || After >= N ? -1 : After;
    for (int K = 1; K <= N; ++K) {
        // The item at After is tried last. With five items and After = 3 the order is 4, 0, 1, 2,
        // 3, so a sole match finds itself again; with Start = -1 the first index tried is 0.
        const int I = (Start + K) % N;
        if (Starts(Items.Get(I))) return I;
    }
    return -1;
}

// ---- TspListBox -------------------------------------------------------------------------------------

TspListBox::TspListBox(TComponent* AOwner) : TListBox(AOwner) {
    SetCtl3D(false);
    // The list window tracks the mouse itself; capturing it again after a press would keep the mouse
    // when the selection's handler has shown a modal dialog meanwhile, and swallow the next click.
    ControlStyle = {csOpaque, csDoubleClicks};
}

void TspListBox::CreateParams(TCreateParams& Params) {
    TListBox::CreateParams(Params);
    Params.Style &= ~win::WS_BORDER;
    // The native scroll styles are kept although the bars get no room on screen: the list goes on
    // maintaining its scroll state, and Dispatch answers WM_NCCALCSIZE so that no space is set
    // aside for them.
    Params.Style |= win::WS_TABSTOP | win::WS_VSCROLL | win::WS_HSCROLL;
    Params.ExStyle &= ~win::WS_EX_CLIENTEDGE;
    // A plain assignment, unlike the masks above, so class style bits set by the base are dropped
    // and double clicks remain.
    Params.WindowClass.style = win::CS_DBLCLKS;
}

void TspListBox::CreateWnd() {
    TListBox::CreateWnd();
    if (SkinListBox) SkinListBox->ListBoxCreateWnd();
}

void TspListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int OldWidth = Width();
    TListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A wider list shows more of the row: the offset shrinks by what was gained.
    if (HorizontalOffset >= 1 && OldWidth != AWidth) {
        // With an offset of 30, widening from 100 to 120 leaves 10; widening to 150 would give -20
        // and is held at 0.
        HorizontalOffset = std::max(0, HorizontalOffset + OldWidth - AWidth);
        Invalidate();
    }
}

void TspListBox::WndProc(TMessage& Message) {
    if (SkinListBox) {
        bool Continue = true;
        SkinListBox->ListBoxWProc(Message, Continue);
        if (!Continue) return;
    }
    TListBox::WndProc(Message);
}

// Cases that return keep the message from the base class or have already passed it on themselves;
// cases that break still reach the base at the end. Keep that distinction when adding a case, or a
// message is handled twice or not at all.
void TspListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_NCCALCSIZE:
        // No non-client area: the native bars never show, their state stays readable.
        Message.Result = 0;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    case CM_BEPAINT:
        // The request is answered for an empty list and a matching key; otherwise Result stays as
        // the sender set it. The key is returned even when no DC came along, in which case nothing
        // is painted.
        if (Count() == 0 && Message.LParam == static_cast<win::LPARAM>(kBENCPaintKey)) {
            if (Message.WParam) PaintBackground(reinterpret_cast<win::HDC>(Message.WParam), ClientRect());
            Message.Result = kBENCPaintKey;
        }
        return;
    case win::WM_ERASEBKGND:
        if (Width() > 0 && Height() > 0)
            PaintBackground(reinterpret_cast<win::HDC>(Message.WParam), ClientRect());
        // A nonzero result tells Windows the background is done, so it does not erase again with
        // the class brush.
        Message.Result = 1;
        if (SkinListBox) SkinListBox->UpDateScrollBar();
        return;
    case win::WM_PAINT:
        PaintHandler(Message);
        return;
    case win::WM_MOUSEWHEEL:
        // One line a notch, through the skinned bars.
        if (SkinListBox) {
            // The wheel delta sits in the high word, so the low 32 bits read as a signed number
            // carry its sign: a delta of -120 arrives as 0xFF880000, which is negative. The size
            // is not a usable delta here, and ListWheel looks at the sign alone.
            SkinListBox->ListWheel(static_cast<int>(static_cast<std::int32_t>(Message.WParam)));
            return;
        }
        break;
    case win::WM_LBUTTONDBLCLK:
        TListBox::Dispatch(Message);
        if (SkinListBox) SkinListBox->ListBoxDblClick();
        return;
    case win::LB_ADDSTRING:
    case win::LB_INSERTSTRING:
    case win::LB_DELETESTRING:
    case win::LB_RESETCONTENT:
        // The base must change the items first, because UpDateScrollBar reads the new count and
        // top index from the list.
        TListBox::Dispatch(Message);
        if (SkinListBox) SkinListBox->UpDateScrollBar();
        return;
    case win::CM_ENTER:
        if (SkinListBox) SkinListBox->ListBoxEnter();
        break;
    case win::CM_EXIT:
        if (SkinListBox) SkinListBox->ListBoxExit();
        break;
    default:
        break;
    }
    TListBox::Dispatch(Message);
}

void TspListBox::PaintBackground(win::HDC DC, const TRect& R) {
    if (!DC) return;
    TCanvas C;
    C.SetHandle(DC);
    if (SkinListBox)
        SkinListBox->PaintListBackground(&C, R);
    else {
        C.Brush()->SetColor(clWindow);
        C.FillRect(R);
    }
    // The DC is borrowed from the caller, so the temporary canvas lets go of it before it is
    // destroyed.
    C.SetHandle(nullptr);
}

void TspListBox::PaintWindow(win::HDC DC) {
    // The owner is needed for both item height and drawing, so a list without one paints no rows.
    if (Width() <= 0 || Height() <= 0 || !SkinListBox) return;
    const int Saved = win::SaveDC(DC);
    TCanvas C;
    C.SetHandle(DC);
    const int IH = SkinListBox->ItemHeight();
    const int N = Count();
    const int Top = TopIndex();
    const int Sel = ItemIndex();
    const bool HasFocus = Focused();
    const bool AnySelected = MultiSelect() && SelCount() > 0;
    auto StateOf = [&](int I) {
        TOwnerDrawState S;
        if (I == Sel) {
            S.Include(odSelected);
            if (HasFocus) S.Include(odFocused);
        } else if (AnySelected && Selected(I))
            S.Include(odSelected);
        return S;
    };
    const int Visible = Height() / IH;
    // The range is inclusive, which adds the partly visible row at the bottom: a height of 105
    // with 20-pixel items gives Visible = 5, and from Top = 0 rows 0 to 5 are drawn. With several
    // columns the count covers whole columns plus one item.
    int Last = Top + Visible * (Columns() > 0 ? Columns() : 1);
    Last = std::min(Last, N - 1);
    int Bottom = 0;
    for (int I = Top; I <= Last; ++I) {
        const TRect R = ItemRect(I);
        SkinListBox->DrawItem(&C, I, R, StateOf(I));
        Bottom = std::max(Bottom, R.Bottom);
    }
    // In a single column the strip below the last row is filled here, since no item covers it.
    // Bottom stays 0 for an empty list, so the whole area is then filled.
    if (Columns() <= 0 && Bottom < Height())
        SkinListBox->PaintListBackground(&C, TRect{0, Bottom, Width(), Height()});
    C.SetHandle(nullptr);
    // Undoes the fonts, colours and clipping that drawing the items left selected in the caller's
    // DC.
    win::RestoreDC(DC, Saved);
}

void TspListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (!SkinListBox) return;
    SkinListBox->DrawItem(Canvas(), Index, Rect, State);
}

void TspListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (SkinListBox) SkinListBox->ListBoxMouseDown(Button, Shift, X, Y);
    TListBox::MouseDown(Button, Shift, X, Y);
}

void TspListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (SkinListBox) SkinListBox->ListBoxMouseUp(Button, Shift, X, Y);
    TListBox::MouseUp(Button, Shift, X, Y);
}

void TspListBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (SkinListBox) SkinListBox->ListBoxMouseMove(Shift, X, Y);
    TListBox::MouseMove(Shift, X, Y);
}

// The owner's handler runs first and may change Key; the horizontal scroll then sees the changed
// value. A key used for scrolling is zeroed so that the base does not act on it as well.
void TspListBox::KeyDown(win::WORD& Key, TShiftState Shift) {
    if (SkinListBox) {
        SkinListBox->ListBoxKeyDown(Key, Shift);
        if (SkinListBox->ListHorizontalKey(Key)) Key = 0;
    }
    TListBox::KeyDown(Key, Shift);
}

void TspListBox::KeyUp(win::WORD& Key, TShiftState Shift) {
    if (SkinListBox) SkinListBox->ListBoxKeyUp(Key, Shift);
    TListBox::KeyUp(Key, Shift);
}

void TspListBox::KeyPress(char& Key) {
    if (SkinListBox) SkinListBox->ListBoxKeyPress(Key);
    TListBox::KeyPress(Key);
}

void TspListBox::Click() {
    if (SkinListBox) SkinListBox->ListBoxClick();
    TListBox::Click();
}

void TspListBox::DoEnter() {
    TListBox::DoEnter();
    // Rows are drawn with a focused state taken from Focused(), so gaining focus needs a repaint;
    // DoExit does the same for losing it.
    Invalidate();
}

void TspListBox::DoExit() {
    TListBox::DoExit();
    Invalidate();
}

// ---- TspSkinCustomListBox: construction and items -----------------------------------------------------

TspSkinCustomListBox::TspSkinCustomListBox(TComponent* AOwner)
    : TspSkinCustomListBox(AOwner, [](TComponent* Owner) { return new TspListBox(Owner); }) {}

// MakeList must return a list, as it is used at once. The list gets its SkinListBox pointer before
// its parent, so that messages sent while its window comes up already find the owner. The host and
// the repeater are built earlier with callbacks into this object, and they are ready by the time
// the size is set and the first layout runs.
TspSkinCustomListBox::TspSkinCustomListBox(TComponent* AOwner, const TListFactory& MakeList)
    : TspSkinCustomControl(AOwner), FTabWidths(std::make_unique<TStringList>()),
      FDefaultCaptionFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()),
      FHost(std::make_unique<TspScrollBarHost>(this)),
      FRepeat(std::make_unique<TspSkinRepeat>([this] { RepeatStep(); })) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                    csOpaque,          csDoubleClicks, csReplicatable};
    UseBorderImages = true;
    DrawSkinClient = false;
    Font()->SetName(kspDefaultFontName);
    Font()->SetHeight(kspDefaultFontHeight);
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});
    FDefaultCaptionFont->SetName(kspDefaultFontName);
    FDefaultCaptionFont->SetHeight(kspDefaultFontHeight);
    FHost->OnBarScroll = [this](TScrollBarKind Kind, std::int64_t) { BarScroll(Kind); };
    FListBox = MakeList(this);
    FListBox->SkinListBox = this;
    FListBox->SetStyle(lbOwnerDrawFixed);
    FListBox->SetExtendedSelect(false);
    FListBox->SetItemHeight(FDefaultItemHeight);
    FListBox->SetParent(this);
    FListBox->SetVisible(true);
    SetWidth(kDefaultSize);
    SetHeight(kDefaultSize);
    SkinDataName = "listbox";
    CalcRects();
}

// The repeater stops first so that no step runs during teardown, and the host lets go of the bars.
// The inner list still exists after this body, and its handlers test SkinListBox, so clearing it
// keeps them from calling into a half-destroyed owner.
TspSkinCustomListBox::~TspSkinCustomListBox() {
    FRepeat->Stop();
    FHost->SetBar(sbVertical, nullptr);
    FHost->SetBar(sbHorizontal, nullptr);
    if (FListBox) FListBox->SkinListBox = nullptr;
}

// The list, bars and images are plain pointers to components that can be freed elsewhere. Clearing
// them here lets the null tests work, and a bar that was removed can be created again by its
// Ensure method.
void TspSkinCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FListBox) FListBox = nullptr;
    if (AComponent == FVBar) FVBar = nullptr;
    if (AComponent == FHBar) FHBar = nullptr;
}

TStrings* TspSkinCustomListBox::Items() const {
    return FListBox->Items();
}

void TspSkinCustomListBox::SetItems(TStrings* Value) {
    FListBox->Items()->Assign(Value);
    UpDateScrollBar();
}

int TspSkinCustomListBox::ItemIndex() const {
    return FListBox->ItemIndex();
}

void TspSkinCustomListBox::SetItemIndex(int Value) {
    // The list keeps its selection for an index it has no item at.
    if (Value < -1 || Value >= FListBox->Count()) return;
    FListBox->SetItemIndex(Value);
    FListBox->Invalidate();
    // Selecting an item may scroll the list to it, so the bar is told the new top. The item count
    // is unchanged, so a position push is enough and the full recalculation is spared.
    if (FVBar) FHost->PushPosition(sbVertical, FListBox->TopIndex());
}

void TspSkinCustomListBox::Clear() {
    FListBox->Clear();
    UpDateScrollBar();
}

int TspSkinCustomListBox::TopIndex() const {
    return FListBox->TopIndex();
}

void TspSkinCustomListBox::SetTopIndex(int Value) {
    FListBox->SetTopIndex(Value);
    UpDateScrollBar();
}

int TspSkinCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    return FListBox->ItemAtPos(Pos, Existing);
}

TRect TspSkinCustomListBox::ItemRect(int Index) const {
    return FListBox->ItemRect(Index);
}

int TspSkinCustomListBox::SelCount() const {
    return FListBox->SelCount();
}

bool TspSkinCustomListBox::Selected(int Index) const {
    return FListBox->Selected(Index);
}

void TspSkinCustomListBox::SetSelected(int Index, bool Value) {
    FListBox->SetSelected(Index, Value);
}

TCanvas* TspSkinCustomListBox::Canvas() const {
    return FListBox->Canvas();
}

int TspSkinCustomListBox::Columns() const {
    return FListBox->Columns();
}

void TspSkinCustomListBox::SetColumns(int Value) {
    FListBox->SetColumns(Value);
    UpDateScrollBar();
}

bool TspSkinCustomListBox::Sorted() const {
    return FListBox->Sorted();
}

void TspSkinCustomListBox::SetSorted(bool Value) {
    // The horizontal bar's present values are handed back unchanged, so this push empties the
    // vertical state alone.
    if (FVBar)
        FHost->Push({}, {FHBar && FHBar->Visible(), FHBar ? FHBar->Min() : 0, FHBar ? FHBar->Max() : 0,
                         FHBar ? FHBar->Position() : 0, FHBar ? FHBar->PageSize() : 0});
    FListBox->SetSorted(Value);
    CalcRects();
}

bool TspSkinCustomListBox::MultiSelect() const {
    return FListBox->MultiSelect();
}

void TspSkinCustomListBox::SetMultiSelect(bool Value) {
    FListBox->SetMultiSelect(Value);
}

// ---- properties --------------------------------------------------------------------------------------

void TspSkinCustomListBox::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (FCaptionMode) Repaint();
}

void TspSkinCustomListBox::SetCaptionMode(bool Value) {
    FCaptionMode = Value;
    // Without a skin the caption height decides where the list begins, so the layout follows the
    // switch. With a skin the list area comes from the skin's client rectangle and the caption
    // does not move it.
    if (!Skinned()) CalcRects();
    Repaint();
}

void TspSkinCustomListBox::SetShowCaptionButtons(bool Value) {
    if (FShowCaptionButtons == Value) return;
    FShowCaptionButtons = Value;
    Repaint();
}

void TspSkinCustomListBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (FCaptionMode) Repaint();
}

void TspSkinCustomListBox::SetDefaultCaptionHeight(int Value) {
    FDefaultCaptionHeight = Value;
    if (!Skinned() && FCaptionMode) {
        CalcRects();
        Repaint();
    }
}

void TspSkinCustomListBox::SetDefaultCaptionFont(TFont* Value) {
    FDefaultCaptionFont->Assign(Value);
    if (!Skinned() && FCaptionMode) Repaint();
}

void TspSkinCustomListBox::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TspSkinCustomListBox::SetNumGlyphs(int Value) {
    // Values other than 1 and 2 are ignored and the previous count stays.
    if (Value < 1 || Value > 2) return;
    FNumGlyphs = Value;
    Repaint();
}

void TspSkinCustomListBox::SetSpacing(int Value) {
    FSpacing = Value;
    Repaint();
}

void TspSkinCustomListBox::SetDefaultItemHeight(int Value) {
    FDefaultItemHeight = Value;
    // The new default takes effect at once unless the skin's item height is in use; SyncItemHeight
    // decides which one applies.
    SyncItemHeight();
}

void TspSkinCustomListBox::SetRowCount(int Value) {
    FRowCount = Value;
    // Zero means no fixed row count and leaves the height as it is. Otherwise the control is sized
    // to the rows, and UpDateScrollBar also compares this count with the number of items.
    if (FRowCount != 0) SetHeight(CalcHeight(FRowCount));
    UpDateScrollBar();
}

void TspSkinCustomListBox::SetHorizontalExtent(bool Value) {
    FHorizontalExtent = Value;
    UpDateScrollBar();
}

void TspSkinCustomListBox::SetTabWidths(TStrings* Value) {
    FTabWidths->Assign(Value);
    if (FTabWidths->Count() > 0) FListBox->Invalidate();
}

void TspSkinCustomListBox::SetImages(TCustomImageList* Value) {
    // The subscription moves from the old image list to the new one, so that Notification clears
    // FImages if the current list is destroyed first.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    FListBox->Invalidate();
}

void TspSkinCustomListBox::SetImageIndex(int Value) {
    FImageIndex = Value;
    FListBox->Invalidate();
}

// ---- skin --------------------------------------------------------------------------------------------

void TspSkinCustomListBox::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // With no entry for this control in the skin, the fields keep their earlier values. Skinned()
    // tests the same index, so callers check it before relying on them.
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinListBox*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    // A description of another kind keeps the values read before.
    if (!D) return;
    SItemRect = D->ItemRect;
    // A skin may leave out the active or focused picture; the plain item rectangle then stands in,
    // and those states differ by font colour alone.
    ActiveItemRect = IsNullRect(D->ActiveItemRect) ? D->ItemRect : D->ActiveItemRect;
    FocusItemRect = IsNullRect(D->FocusItemRect) ? D->ItemRect : D->FocusItemRect;
    ItemLeftOffset = D->ItemLeftOffset;
    ItemRightOffset = D->ItemRightOffset;
    ItemTextRect = D->ItemTextRect;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    ActiveFontColor = D->ActiveFontColor;
    FocusFontColor = D->FocusFontColor;
    CaptionRect = D->CaptionRect;
    CaptionFontName = D->CaptionFontName;
    CaptionFontStyle = D->CaptionFontStyle;
    CaptionFontHeight = D->CaptionFontHeight;
    CaptionFontColor = D->CaptionFontColor;
    const TRect Normal[3] = {D->UpButtonRect, D->DownButtonRect, D->CheckButtonRect};
    const TRect Active[3] = {D->ActiveUpButtonRect, D->ActiveDownButtonRect, D->ActiveCheckButtonRect};
    const TRect Down[3] = {D->DownUpButtonRect, D->DownDownButtonRect, D->DownCheckButtonRect};
    for (int I = 0; I < 3; ++I) {
        SkinButtons[I] = Normal[I];
        ActiveButtons[I] = Active[I];
        // A missing pressed picture falls back to the active one, not the normal one, so a pressed
        // button still looks different from an idle one where the skin has an active picture.
        DownButtons[I] = IsNullRect(Down[I]) ? Active[I] : Down[I];
    }
    VScrollBarName = D->VScrollBarName;
    HScrollBarName = D->HScrollBarName;
    BothScrollBarName = D->BothHScrollBarName;
    ShowFocus = D->ShowFocus;
    DisabledButtonsRect = D->DisabledButtonsRect;
    ButtonsArea = D->ButtonsArea;
}

int TspSkinCustomListBox::ItemHeight() const {
    // Row counts are found by dividing by this value, so the floor of 1 prevents a division by
    // zero.
    return std::max(1, FListBox->ItemHeight());
}

// Picks the height in order: the skin's item rectangle if it is in use, then the default height,
// then the built-in constant. An item rectangle from 5 to 23 gives 18; a zero-high one with a
// default of 0 ends at 20.
void TspSkinCustomListBox::SyncItemHeight() {
    GetSkinData();
    int H = FDefaultItemHeight;
    if (Skinned() && UseSkinItemHeight) H = RectHeight(SItemRect);
    // A skin without an item rectangle gives no height: the default one serves.
    if (H < 1) H = FDefaultItemHeight;
    if (H < 1) H = kListBoxDefaultItemHeight;
    FListBox->SetItemHeight(H);
}

// With columns the list scrolls sideways, so the bar in the vertical slot lies flat and takes the
// horizontal skin. The horizontal bar's look depends on whether the other bar shows, so this must
// run again when that changes. Names are set before SetSkinData, which hands over the skin they
// refer to.
void TspSkinCustomListBox::ApplyBarSkins() {
    const bool S = Skinned();
    if (FVBar) {
        FVBar->SkinDataName = !S ? "" : (Columns() > 0 ? HScrollBarName : VScrollBarName);
        FVBar->SetSkinData(SkinData());
    }
    if (FHBar) {
        const bool Both = FVBar && FVBar->Visible();
        if (!S) {
            FHBar->SkinDataName = "";
            if (Both) FHBar->SetBothMarkerWidth(kBothMarkerWidth);
        } else
            FHBar->SkinDataName = Both ? BothScrollBarName : HScrollBarName;
        FHBar->SetSkinData(SkinData());
    }
}

void TspSkinCustomListBox::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    // While the flag is up, a sync set off by a size change skips measuring the items for the
    // horizontal bar. The closing UpDateScrollBar runs with the flag down and measures them
    // against the finished layout.
    FSkinChanging = true;
    GetSkinData();
    if (!Skinned()) Font()->Assign(DefaultFont());
    // Item height and bar skins come before CalcHeight and CalcRects, which use the row height and
    // the bars' own sizes.
    SyncItemHeight();
    ApplyBarSkins();
    if (FRowCount != 0) SetHeight(CalcHeight(FRowCount));
    CalcRects();
    FSkinChanging = false;
    UpDateScrollBar();
    FListBox->Invalidate();
}

void TspSkinCustomListBox::DefaultFontChange() {
    if (!Skinned()) Font()->Assign(DefaultFont());
}

void TspSkinCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TspSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The control can be sized while there is no inner list, during construction or after the list
    // was removed; there is then nothing to lay out.
    if (!FListBox) return;
    CalcRects();
    UpDateScrollBar();
    if (ControlIndex == -1) Repaint();
}

// Adds the frame to the rows, the reverse of CalcRects. Without a skin, 5 rows of 20 need 104, or
// 124 with a caption of 20. With a skin 100 high whose client area runs from 10 to 90, 5 rows of
// 18 need 100 + 90 - 80 = 110. A visible horizontal bar adds its own height. The call also
// refreshes the skin values and the list's item height.
int TspSkinCustomListBox::CalcHeight(int Rows) {
    GetSkinData();
    SyncItemHeight();
    int H;
    if (!Skinned()) {
        H = Rows * ItemHeight() + 4;
        if (FCaptionMode) H += FDefaultCaptionHeight;
    } else
        H = SkinHeight() + Rows * ItemHeight() + ClRect.Top - ClRect.Bottom;
    if (FHBar && FHBar->Visible()) H += FHBar->Height();
    return H;
}

int TspSkinCustomListBox::GetFullItemWidth(int Index, TCanvas* ACanvas) {
    // The width depends on the font already set on the canvas, so callers run PrepareItemFont on
    // it first.
    return ACanvas->TextWidth(Items()->Get(Index));
}

// ---- layout and bars ---------------------------------------------------------------------------------

TspSkinScrollBar* TspSkinCustomListBox::VScrollBar() const {
    return FVBar && FVBar->Visible() ? FVBar : nullptr;
}

TspSkinScrollBar* TspSkinCustomListBox::HScrollBar() const {
    return FHBar && FHBar->Visible() ? FHBar : nullptr;
}

// Places the bars along the edges and gives the rest to the inner list. It relies on the bars'
// current visibility, so it has to follow a push to the host, and it reads the skin itself.
void TspSkinCustomListBox::CalcRects() {
    if (!FListBox) return;
    GetSkinData();
    const int W = Width(), H = Height();
    // Without a caption the value 1 leaves room for the frame line, and the list starts at 2.
    const int T = FCaptionMode ? FDefaultCaptionHeight : 1;
    const bool S = Skinned();
    if (!S)
        FListRect = TRect{2, T + 1, W - 2, H - 2};
    else {
        // The skin's client area is stretched by the difference between control and picture: with
        // a picture 100 wide and a client edge at 90, a control 150 wide puts that edge at 140.
        // The frame margins thus keep their size.
        const int DW = W - SkinWidth(), DH = H - SkinHeight();
        FClientRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom + DH};
        FListRect = FClientRect;
    }
    int HB = 0;
    TspSkinScrollBar* HBar = HScrollBar();
    if (HBar && Columns() == 0) {
        if (!S) {
            HBar->SetBounds(1, H - 20, W - 2, kDefaultBarThickness);
            HB = kDefaultBarRoom;
        } else {
            HB = HBar->Height();
            HBar->SetBounds(FClientRect.Left, FClientRect.Bottom - HB, RectWidth(FClientRect), HB);
        }
    }
    // In a single column the bar takes the right edge and stops above the horizontal bar. With
    // columns it lies along the bottom instead, and the list loses height, not width. A skinned
    // bar keeps its own thickness; the built-in one has a fixed size.
    if (TspSkinScrollBar* V = VScrollBar()) {
        if (Columns() <= 0) {
            if (!S) {
                V->SetBounds(W - 20, T, kDefaultBarThickness, H - T - HB - 1);
                FListRect = TRect{2, T + 1, V->Left(), H - HB - 2};
            } else {
                const int BW = V->Width();
                V->SetBounds(FClientRect.Right - BW, FClientRect.Top, BW, RectHeight(FClientRect) - HB);
                FListRect =
                    TRect{FClientRect.Left, FClientRect.Top, FClientRect.Right - BW, FClientRect.Bottom - HB};
            }
        } else if (!S) {
            V->SetBounds(1, H - 20, W - 2, kDefaultBarThickness);
            FListRect = TRect{2, T + 1, W - 2, V->Top()};
        } else {
            const int BH = V->Height();
            V->SetBounds(FClientRect.Left, FClientRect.Bottom - BH, RectWidth(FClientRect), BH);
            FListRect.Bottom = FClientRect.Bottom - BH;
        }
    } else
        FListRect.Bottom -= HB;
    // Resizing the list can change how many rows fit, which is why UpDateScrollBar compares the
    // row count again after calling this.
    FListBox->SetBoundsRect(FListRect);
}

void TspSkinCustomListBox::EnsureVBar() {
    if (FVBar) return;
    FVBar = new TspSkinScrollBar(this);
    FVBar->FreeNotification(this);
    FVBar->SetKind(Columns() <= 0 ? sbVertical : sbHorizontal);
    // These bounds are provisional. CalcRects places the bar later, but with a skin it takes the
    // thickness from the bar's current size.
    FVBar->SetBounds(0, 0, 20, 100);
    FVBar->SetParent(this);
    ApplyBarSkins();
    FHost->SetBar(sbVertical, FVBar);
}

void TspSkinCustomListBox::EnsureHBar() {
    if (FHBar) return;
    FHBar = new TspSkinScrollBar(this);
    FHBar->FreeNotification(this);
    FHBar->SetKind(sbHorizontal);
    FHBar->SetBounds(0, 0, 100, 20);
    FHBar->SetParent(this);
    ApplyBarSkins();
    FHost->SetBar(sbHorizontal, FHBar);
}

// Sets the font used for measuring item text. A skin whose font is switched off gives way to
// DefaultFont, while an unskinned control uses the inner list's own font.
void TspSkinCustomListBox::PrepareItemFont(TCanvas* C) {
    if (Skinned() && UseSkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetStyle(FontStyle);
        C->Font()->SetHeight(FontHeight);
    } else
        C->Font()->Assign(Skinned() ? DefaultFont() : FListBox->Font());
}

void TspSkinCustomListBox::UpDateScrollBar() {
    // Count and top index are asked of the native list, so the sync waits until its window exists.
    if (!FListBox || !FListBox->HandleAllocated()) return;
    GetSkinData();
    // Both states start out empty, which means hidden; a branch below has to fill one in for its
    // bar to show.
    TspHostScrollState V, Hz;
    const int N = FListBox->Count();
    const int IH = ItemHeight();
    // Taken before the layout changes, for the comparison at the end. Six items of 20 fit a list
    // 120 high, but a horizontal bar taking 18 leaves 102 and five rows, so a second pass is
    // needed to bring up the vertical bar.
    const int RowsBefore = FListBox->Height() / IH;
    if (Columns() < 1) {
        if (FHorizontalExtent && !FSkinChanging) {
            TBitmap B;
            PrepareItemFont(B.Canvas());
            int Widest = 0;
            for (int I = 0; I < N; ++I)
                Widest = std::max(Widest, GetFullItemWidth(I, B.Canvas()));
            // The room for text is the list width less the margins around it. With a skin these
            // come from the item picture: a list 200 wide, an item rectangle of 100 and a text
            // rectangle of 90 leave 190. An image list 16 wide then brings it down to 170.
            int Visible = !Skinned() ? FListBox->Width() - 4
                                     : FListBox->Width() + RectWidth(ItemTextRect) - RectWidth(SItemRect);
            if (FImages) Visible -= FImages->Width() + 4;
            if (Widest > Visible) {
                EnsureHBar();
                // Range, page and position are in pixels here, and the current position is carried
                // over so that a sync does not scroll the text back.
                Hz = {true, 0, Widest, FHBar->Position(), Visible};
                FHBar->SetSmallChange(std::max(1, B.Canvas()->TextWidth("0")));
                FHBar->SetLargeChange(std::max(1, B.Canvas()->TextWidth("0")));
            }
        }
        const int Rows = FListBox->Height() / IH;
        // A control sized for exactly as many rows as there are items gets no vertical bar, even
        // if rounding makes the list a little too short for the last one.
        if (!(FRowCount >= 1 && FRowCount == N) && Rows < N) {
            EnsureVBar();
            // Positions are item indexes: 12 items with 5 rows showing give a range of 0 to 11 and
            // a page of 5.
            V = {true, 0, N - 1, FListBox->TopIndex(), std::max(1, Rows)};
            FVBar->SetLargeChange(std::max(1, Rows));
        }
    } else {
        const int Rows = std::max(1, FListBox->Height() / IH);
        const int PerPage = Rows * Columns();
        if (PerPage < N) {
            EnsureVBar();
            // Positions count columns, not items. With 4 rows, 3 columns and 30 items the range is
            // 0 to 29 / 4 = 7, the page is 3, and a top index of 8 is position 2.
            V = {true, 0, (N - 1) / Rows, FListBox->TopIndex() / Rows, Columns()};
        }
    }
    // Must be read before the push, which may show or hide the bar; afterwards the old state is
    // gone.
    const bool HadV = VScrollBar() != nullptr;
    const bool Changed = FHost->Push(V, Hz);
    // Without a horizontal bar the user could not scroll back, so rows still drawn with an offset
    // would stay shifted.
    if (!Hz.Visible && FListBox->HorizontalOffset != 0) {
        FListBox->HorizontalOffset = 0;
        FListBox->Invalidate();
    }
    if (Changed) {
        // The horizontal bar has a different skin when both bars show, so it is renewed when the
        // vertical one appears or disappears, and before CalcRects reads its height.
        if (FHBar && HadV != (VScrollBar() != nullptr)) ApplyBarSkins();
        CalcRects();
        Repaint();
        // The list's height changed with the bars: its rows and page follow, in one more pass at
        // most (two bars that each make room for the other settle there).
        if (FSyncDepth < 1 && FListBox->Height() / IH != RowsBefore) {
            ++FSyncDepth;
            UpDateScrollBar();
            --FSyncDepth;
        }
    }
}

// Carries a bar movement into the list. Kind names the host's slot, not the direction on screen:
// with columns the vertical slot holds a column number, sent to the native list as a thumb
// position whose 16 bits go in the high word. In a single column the position is the top item, and
// the horizontal slot gives a pixel offset.
void TspSkinCustomListBox::BarScroll(TScrollBarKind Kind) {
    if (Kind == sbVertical && FVBar) {
        const int Pos = FVBar->Position();
        if (Columns() > 0)
            FListBox->Perform(win::WM_HSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, Pos & 0xFFFF), 0);
        else
            FListBox->SetTopIndex(Pos);
        FListBox->Invalidate();
    } else if (Kind == sbHorizontal && FHBar) {
        FListBox->HorizontalOffset = FHBar->Position();
        FListBox->Invalidate();
    }
}

// Moves by one row a message, however large the delta. The horizontal bar gets the wheel when no
// vertical bar is showing, and with neither bar visible nothing moves.
void TspSkinCustomListBox::ListWheel(int Delta) {
    if (VScrollBar()) {
        FListBox->SetTopIndex(FListBox->TopIndex() + (Delta > 0 ? -1 : 1));
        FListBox->Invalidate();
        FHost->PushPosition(sbVertical, FListBox->TopIndex());
    } else if (TspSkinScrollBar* H = HScrollBar()) {
        H->SetPosition(H->Position() + (Delta > 0 ? -H->SmallChange() : H->SmallChange()));
    }
}

// Returns true for a left or right key whenever the horizontal bar is visible, even if it is
// already at its end, so the caller then drops the key. Without that bar the arrows go on to the
// list.
bool TspSkinCustomListBox::ListHorizontalKey(win::WORD Key) {
    TspSkinScrollBar* H = HScrollBar();
    if (!H || (Key != win::VK_LEFT && Key != win::VK_RIGHT)) return false;
    H->SetPosition(H->Position() + (Key == win::VK_LEFT ? -H->SmallChange() : H->SmallChange()));
    return true;
}

void TspSkinCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_MOUSEENTER:
        TspSkinCustomControl::Dispatch(Message);
        FHovered = true;
        if (FCaptionMode && FShowCaptionButtons) TestActive(-1, -1);
        return;
    case win::CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        FHovered = false;
        for (TCaptionButton& B : FButtons)
            if (B.MouseIn) {
                // Repainting is tied to a button that was lit, so the mouse leaving an idle
                // caption causes no redraw.
                B.MouseIn = false;
                Repaint();
            }
        FActiveButton = -1;
        return;
    case win::CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (FCaptionMode) Repaint();
        return;
    case win::WM_SIZE:
        // The base handles the new size first; then the list is resized, because UpDateScrollBar
        // counts rows from the list's height.
        TspSkinCustomControl::Dispatch(Message);
        CalcRects();
        UpDateScrollBar();
        if (FVBar) FVBar->Repaint();
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}

// ---- forwarding --------------------------------------------------------------------------------------

void TspSkinCustomListBox::ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnListBoxMouseDown) OnListBoxMouseDown(this, Button, Shift, X, Y);
}

void TspSkinCustomListBox::ListBoxMouseMove(TShiftState Shift, int X, int Y) {
    if (OnListBoxMouseMove) OnListBoxMouseMove(this, Shift, X, Y);
}

void TspSkinCustomListBox::ListBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnListBoxMouseUp) OnListBoxMouseUp(this, Button, Shift, X, Y);
}

// Called from the inner list's Click before the inherited one, so this event comes ahead of the
// list's own click handling.
void TspSkinCustomListBox::ListBoxClick() {
    if (OnListBoxClick) OnListBoxClick(this);
}

// Runs after the inner list has dealt with the double click, unlike the single click above.
void TspSkinCustomListBox::ListBoxDblClick() {
    if (OnListBoxDblClick) OnListBoxDblClick(this);
}

// Key is passed by reference down to the handler, and the inner list goes on with what it leaves
// there; setting it to 0 stops both the horizontal scrolling and the base's handling of the key.
void TspSkinCustomListBox::ListBoxKeyDown(win::WORD& Key, TShiftState Shift) {
    if (OnListBoxKeyDown) OnListBoxKeyDown(this, Key, Shift);
}

void TspSkinCustomListBox::ListBoxKeyUp(win::WORD& Key, TShiftState Shift) {
    if (OnListBoxKeyUp) OnListBoxKeyUp(this, Key, Shift);
}

// A character changed by the handler is what the inner list's base then receives.
void TspSkinCustomListBox::ListBoxKeyPress(char& Key) {
    if (OnListBoxKeyPress) OnListBoxKeyPress(this, Key);
}
