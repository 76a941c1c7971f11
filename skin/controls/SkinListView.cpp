/*
 * Keeps a native list view's scrolling in step with attached skinned bars and gives the list a
 * skin's font and colours. Messages pass through WndProc, which refreshes the bars before a paint
 * and after sizing, keys and mouse clicks. A refresh reads the native range and position and
 * pushes them to FBars; a move of a bar comes back through BarScroll as a native scroll. The state
 * flags of FBars keep these two directions from triggering each other.
 */
#include "skin/controls/SkinListView.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinViewData.h"

#include "platform/gui/NativeListView.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

TspSkinCustomListView::TspSkinCustomListView(TComponent* AOwner)
    : TCustomListView(AOwner), FDefaultFont(std::make_unique<TFont>()), FBars(this) {
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(14);
    Font()->Assign(FDefaultFont.get());
    FBars.OnBarScroll = [this](TScrollBarKind Kind, std::int64_t Delta) { BarScroll(Kind, Delta); };
    // Wraps the member function as a window procedure for the header, so the instance has to live
    // as long as the header may call it.
    FHeaderInstance = MakeObjectInstance(
        [this](HWND Wnd, UINT Msg, WPARAM W, LPARAM L) { return HeaderWndProc(Wnd, Msg, W, L); });
}

TspSkinCustomListView::~TspSkinCustomListView() {
    // The header is released before the instance is freed; in the reverse order its window could
    // still call into freed memory.
    ReleaseHeader();
    if (FHeaderInstance) FreeObjectInstance(FHeaderInstance);
    FHeaderInstance = nullptr;
}

// The notification is dropped and registered again even for the same data. Null or empty data
// changes only the pointer here; the look stays as it is until ChangeSkinData next runs.
void TspSkinCustomListView::SetSkinData(TspSkinData* Value) {
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
    if (FSD && !FSD->Empty) ChangeSkinData();
}

void TspSkinCustomListView::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    // With a description in use, the new default is only stored and the list keeps the font it
    // has.
    if (FIndex == -1) Font()->Assign(Value);
}

void TspSkinCustomListView::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (FIndex == -1) SetColor(Value);
}

void TspSkinCustomListView::SetVScrollBar(TspSkinScrollBar* Value) {
    FBars.SetBar(sbVertical, Value);
    UpDateScrollBars();
}

void TspSkinCustomListView::SetHScrollBar(TspSkinScrollBar* Value) {
    FBars.SetBar(sbHorizontal, Value);
    UpDateScrollBars();
}

void TspSkinCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListView::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSD) {
        FSD = nullptr;
        // Both indices point into the list of the departing skin data and mean nothing without it.
        FIndex = -1;
        FHeaderIndex = -1;
    }
}

void TspSkinCustomListView::Loaded() {
    // Loading sets the list up piece by piece; the bars follow once, afterwards.
    FLoadingState = true;
    TCustomListView::Loaded();
    FLoadingState = false;
    ChangeSkinData();
}

void TspSkinCustomListView::ApplyDefaultLook() {
    SetColor(FDefaultColor);
    Font()->Assign(FDefaultFont.get());
}

void TspSkinCustomListView::ChangeSkinData() {
    FIndex = FSD && !FSD->Empty ? FSD->GetControlIndex(SkinDataName) : -1;
    auto* D = FIndex == -1
                  ? nullptr
                  : dynamic_cast<TspDataSkinListView*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
    if (!D) {
        // No description, or one of another kind: the built-in look.
        ApplyDefaultLook();
    } else {
        if (UseSkinFont) {
            Font()->SetName(D->FontName);
            Font()->SetStyle(D->FontStyle);
            Font()->SetHeight(D->FontHeight);
        } else {
            Font()->Assign(FDefaultFont.get());
        }
        // The skin's colour applies even when UseSkinFont is off. It is set after Assign, which
        // would otherwise replace it with the default font's colour.
        Font()->SetColor(D->FontColor);
        SetColor(D->BGColor);
    }
    Font()->SetCharSet(FSD && FSD->ResourceStrData() ? FSD->ResourceStrData()->CharSet
                                                     : FDefaultFont->CharSet());
    // Refreshed after the font, since the height of a row bears on the page and the steps. The
    // refresh may show or hide a bar, so the bars' parents are then laid out again.
    UpDateScrollBars();
    for (TspSkinScrollBar* B : {VScrollBar(), HScrollBar()})
        if (B && B->Parent()) B->Parent()->Realign();
    if (ViewStyle() == vsReport && FHeader) InvalidateHeader(true);
}

void TspSkinCustomListView::CreateParams(TCreateParams& Params) {
    TCustomListView::CreateParams(Params);
    // The base fills in the style first; removing both bits afterwards creates the window without
    // native bars, whose place the attached ones take.
    Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TspSkinCustomListView::Change(TListItem* Item, int AChange) {
    TCustomListView::Change(Item, AChange);
    // A push to the bars can resize the list and so cause further changes; the test keeps those
    // from starting a nested refresh.
    if (!FBars.Updating()) UpDateScrollBars();
}

void TspSkinCustomListView::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        // The whole window is client area: no native border or bar is ever drawn.
        Message.Result = 0;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    case CM_SEPAINT:
        if (FHeader && Message.WParam) PaintHeader(reinterpret_cast<HDC>(Message.WParam));
        return;
    case WM_PARENTNOTIFY:
        // The list view creates its header as a child window. The low word names the event and
        // LParam holds the child's handle, so the header is taken over as soon as it exists.
        if (LOWORD(Message.WParam) == WM_CREATE) TakeOverHeader(reinterpret_cast<HWND>(Message.LParam));
        break;
    case WM_PAINT:
        // Before the paint rather than after it: a bar shown or hidden here resizes the list, and what
        // that invalidates is then painted by this same message instead of being left for a later one.
        if (!FBars.Updating()) UpDateScrollBars();
        break;
    default:
        break;
    }
    TCustomListView::WndProc(Message);
    // This second pass runs after the native control has handled the message, so the range and
    // position read here are already the new ones.
    switch (Message.Msg) {
    case WM_SIZE:
        if (!FBars.Updating() && Items()->Count() > 0) {
            UpDateScrollBars();
            if (ViewStyle() == vsReport && FHeader) InvalidateHeader(false);
        }
        break;
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
        UpDateScrollBars();
        break;
    case CM_VISIBLECHANGED:
        FBars.HostVisibleChanged(Visible());
        break;
    default:
        break;
    }
}

// ---- the attached bars -----------------------------------------------------------------------------

int TspSkinCustomListView::FirstItemHeight() {
    // An empty list gives 0, so callers must not divide by it or use it as a step unguarded.
    return Items()->Count() > 0 ? Items()->Item(0)->DisplayRect(drBounds).Height() : 0;
}

int TspSkinCustomListView::FirstItemWidth() {
    return Items()->Count() > 0 ? Items()->Item(0)->DisplayRect(drBounds).Width() : 0;
}

// Range and position come from the native control, but visibility and page are the caller's,
// because their unit is pixels, rows or columns depending on the view.
TspHostScrollState TspSkinCustomListView::NativeState(int Bar, bool Visible, int Page) {
    TspHostScrollState S;
    S.Visible = Visible;
    GetScrollRange(Handle(), Bar, &S.Min, &S.Max);
    S.Position = GetScrollPos(Handle(), Bar);
    S.Page = Page;
    return S;
}

void TspSkinCustomListView::SetBarSteps(TScrollBarKind Kind, int Small, int Large) {
    if (TspSkinScrollBar* B = FBars.Bar(Kind)) {
        B->SetSmallChange(Small);
        B->SetLargeChange(Large);
    }
}

void TspSkinCustomListView::UpDateScrollBars() {
    // Asking for Handle would create the window, so HandleAllocated is tested first. While a bar
    // itself is scrolling the list, its position is the source and must not be overwritten.
    if (!HandleAllocated() || FLoadingState || FBars.ScrollingByBar()) return;
    if (Width() < kListViewMinBarsSize || Height() < kListViewMinBarsSize) return;
    switch (ViewStyle()) {
    case vsIcon:
    case vsSmallIcon:
        UpDateScrollBars1();
        break;
    case vsList:
        UpDateScrollBars3();
        break;
    case vsReport:
        UpDateScrollBars2();
        break;
    }
}

// The icon views count pixels both ways.
void TspSkinCustomListView::UpDateScrollBars1() {
    if (FBars.Updating()) return;
    int VMin = 0, VMax = 0, HMin = 0, HMax = 0;
    GetScrollRange(Handle(), SB_VERT, &VMin, &VMax);
    GetScrollRange(Handle(), SB_HORZ, &HMin, &HMax);
    // A bar shows when the range exceeds the window: a VMax of 500 in a list 300 high gives a
    // visible bar with a page of 300.
    FBars.Push(NativeState(SB_VERT, VMax > Height(), Height()),
               NativeState(SB_HORZ, HMax > Width(), Width()));
    // An empty list has no item to measure its steps by.
    const int Step = std::max(1, FirstItemHeight() / 2);
    SetBarSteps(sbVertical, Step, Step);
    SetBarSteps(sbHorizontal, Step, Step);
}

// Report view: the vertical bar counts rows, the horizontal one pixels.
void TspSkinCustomListView::UpDateScrollBars2() {
    if (FBars.Updating()) return;
    const int PerPage = static_cast<int>(Send(LVM_GETCOUNTPERPAGE, 0, 0));
    int VMin = 0, VMax = 0, HMin = 0, HMax = 0;
    GetScrollRange(Handle(), SB_VERT, &VMin, &VMax);
    GetScrollRange(Handle(), SB_HORZ, &HMin, &HMax);
    // VMax is the index of the last row, so VMax + 1 is the row count. With 20 rows VMax is 19: a
    // page of 20 hides the bar, a page of 19 shows it.
    FBars.Push(NativeState(SB_VERT, PerPage < VMax + 1, PerPage),
               NativeState(SB_HORZ, HMax > Width(), Width()));
    SetBarSteps(sbVertical, 1, std::max(1, PerPage));
}

// The list style scrolls sideways by columns and never vertically.
void TspSkinCustomListView::UpDateScrollBars3() {
    if (FBars.Updating()) return;
    const int PerPage = static_cast<int>(Send(LVM_GETCOUNTPERPAGE, 0, 0));
    const int ItemWidth = FirstItemWidth();
    // The page is counted in whole columns: a list 600 wide with items 200 wide shows 3. With no
    // item to measure it is 1, which also avoids a division by zero.
    const int Page = ItemWidth > 0 ? Width() / ItemWidth : 1;
    // The default state stands for the vertical bar, which has nothing to scroll in this view.
    FBars.Push(TspHostScrollState{}, NativeState(SB_HORZ, PerPage < Items()->Count(), Page));
    SetBarSteps(sbHorizontal, 1, 1);
}

void TspSkinCustomListView::BarScroll(TScrollBarKind Kind, std::int64_t Delta) {
    const bool Icons = ViewStyle() == vsIcon || ViewStyle() == vsSmallIcon;
    if (Kind == sbVertical) {
        // Outside the icon views the vertical bar counts rows while Scroll takes pixels: 3 rows of
        // 17 make 51. The product is formed in 64 bits and clamped before it is narrowed to int.
        const std::int64_t Pixels = Icons ? Delta : Delta * FirstItemHeight();
        Scroll(0, static_cast<int>(std::clamp<std::int64_t>(Pixels, INT32_MIN, INT32_MAX)));
    } else if (ViewStyle() == vsList) {
        const WPARAM Code = Delta < 0 ? SB_LINELEFT : SB_LINERIGHT;
        // One line message is sent per column, so a Delta of -2 sends SB_LINELEFT twice and a
        // Delta of 0 sends nothing.
        for (std::int64_t I = 0, N = Delta < 0 ? -Delta : Delta; I < N; ++I)
            Send(WM_HSCROLL, Code, 0);
    } else {
        Scroll(static_cast<int>(std::clamp<std::int64_t>(Delta, INT32_MIN, INT32_MAX)), 0);
    }
}

void InstallSkinListViews() {
    TspSkinnedClasses::Register<TspSkinCustomListView>(TspSkinnedClass::CustomListView);
}
