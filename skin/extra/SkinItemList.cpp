/*
 * Runs a scrolling list of items along one axis: it lays them out, tracks the active one, handles
 * keys and mouse, and creates or deletes its own scroll bar as needed. A change to an item reaches
 * ItemsChanged, which recalculates the rectangles, repaints and updates the bar. Rectangles are
 * stored in the items with the scroll offset already taken off, and painting and hit testing both
 * read them, so CalcItemRects has to follow each change of offset, size or area. Derived lists
 * supply the items and draw them through DrawItem.
 */
#include "skin/extra/SkinItemList.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"

#include <algorithm>

// ---- items ---------------------------------------------------------------------------------------------

TspSkinRichItem::TspSkinRichItem(TCollection* Collection) : TCollectionItem(nullptr) {
    // The item joins its collection only once it is whole, so the list lays it out complete.
    if (auto* Items = dynamic_cast<TspSkinRichItems*>(Collection))
        Active = Items->List() && Items->List()->ItemIndex() == Items->Count();
    // Before the item joins, Count() is the index it is about to take. An item added at the list's
    // current index therefore starts out active.
    SetCollection(Collection);
}

void TspSkinRichItem::SetImageIndex(int Value) {
    FImageIndex = Value;
    Changed(false);
}

void TspSkinRichItem::SetCaption(const std::string& Value) {
    FCaption = Value;
    Changed(false);
}

void TspSkinRichItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}

void TspSkinRichItem::SetHeaderFlag(bool Value) {
    FHeader = Value;
    Changed(false);
}

// The fields are copied directly instead of through the setters, so the list is laid out once and
// not four times. Active, ItemRect and OnClick are not taken over.
void TspSkinRichItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspSkinRichItem*>(Source)) {
        FImageIndex = S->FImageIndex;
        FCaption = S->FCaption;
        FEnabled = S->FEnabled;
        FHeader = S->FHeader;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

TspSkinRichItems::TspSkinRichItems(TspSkinItemList* AList, TItemFactory Factory)
    : TOwnedCollection(AList, std::move(Factory)), FList(AList) {}

// Changes to items end up here. The whole list is laid out again, since one item turning into a
// header can move all those after it.
void TspSkinRichItems::Update(TCollectionItem*) {
    if (FList) FList->ItemsChanged();
}

void TspSkinRichItems::Added(TCollectionItem*) {}

void TspSkinRichItems::Notify(TCollectionItem*, TCollectionNotification) {}

// ---- the list ------------------------------------------------------------------------------------------

TspSkinItemList::TspSkinItemList(TComponent* AOwner, TspItemAxis Axis, const TItemsMaker& MakeItems)
    : TspSkinCustomControl(AOwner), FAxis(Axis), FItems(MakeItems(this)) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Include(csReplicatable);
    SkinDataName = "listbox";
}

TspSkinItemList::~TspSkinItemList() {
    // The items go without telling a list that is being taken down.
    TspSkinRichItems* Items = FItems;
    // ItemsChanged returns at once when FItems is null, which silences the updates sent while the
    // items are deleted.
    FItems = nullptr;
    delete Items;
}

void TspSkinItemList::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TspSkinItemList::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    // Both pointers are cleared when their component goes away, so later painting or scrolling
    // does not follow a dead one.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (Operation == opRemove && AComponent == FScrollBar) FScrollBar = nullptr;
}

bool TspSkinItemList::SetItemSize(int Value) {
    // Page moves divide by the size: a size below 1 is refused.
    if (Value < 1 || Value == FItemSize) return false;
    FItemSize = Value;
    ItemsChanged();
    return true;
}

// Accepts any index, including the -1 that ItemAtPos returns, so callers need no range check of
// their own.
bool TspSkinItemList::Selectable(int I) const {
    if (!FItems || I < 0 || I >= FItems->Count()) return false;
    const TspSkinRichItem* It = FItems->Item(I);
    return It->Enabled() && !It->IsHeader();
}

void TspSkinItemList::ItemsChanged() {
    if (!FItems) return;
    CalcItemRects();
    Invalidate();
    UpdateScrollInfo();
}

// ---- layout --------------------------------------------------------------------------------------------

TRect TspSkinItemList::BaseArea() {
    // The skin data is fetched before HasDescription is asked, because the answer picks the skin's
    // client area or the plain inset.
    GetSkinData();
    if (HasDescription())
        return TRect{GetRealClientLeft(), GetRealClientTop(), GetRealClientLeft() + GetRealClientWidth(),
                     GetRealClientTop() + GetRealClientHeight()};
    return TRect{kItemListPlainInset, kItemListPlainInset, Width() - kItemListPlainInset,
                 Height() - kItemListPlainInset};
}

int TspSkinItemList::CalcExtent(int Count) {
    const int Rows = std::min(Count, FItems->Count());
    GetSkinData();
    if (!HasDescription()) return Rows * FItemSize + 5;
    const int Client = FAxis == TspItemAxis::Vertical ? GetRealClientHeight() : GetRealClientWidth();
    // Extent minus client size is what the skin's margins take. Five rows of 30 in a control 200
    // long with a client area of 180 need 150 + 20 + 1 = 171.
    return Rows * FItemSize + Extent() - Client + 1;
}

// Walks the items once, adding up their lengths in Pos, and stores each rectangle less the scroll
// offset. It draws nothing and leaves the bar alone, so other methods can call it whenever they
// need fresh numbers.
void TspSkinItemList::CalcItemRects() {
    if (!FItems) return;
    const bool V = FAxis == TspItemAxis::Vertical;
    FItemsRect = BaseArea();
    // The bar's thickness comes off the side it occupies: the right edge of a vertical list, the
    // bottom of a horizontal one.
    if (FScrollBar) {
        if (V)
            FItemsRect.Right -= FScrollBar->Width();
        else
            FItemsRect.Bottom -= FScrollBar->Height();
    }
    int Pos = Lo(FItemsRect);
    FLastVisibleEnd = Pos;
    const int HeaderExtent = HeaderSize();
    for (int I = 0, N = FItems->Count(); I < N; ++I) {
        TspSkinRichItem* It = FItems->Item(I);
        const int E = It->IsHeader() ? HeaderExtent : FItemSize;
        // Pos runs in unscrolled coordinates. With the area starting at 2, items of 30 and an
        // offset of 45, the second item spans 32..62 and is stored as -13..17.
        const int A = Pos - FScrollOffset, B = Pos + E - FScrollOffset;
        It->ItemRect = V ? TRect{FItemsRect.Left + RowIndent(I), A, FItemsRect.Right, B}
                         : TRect{A, FItemsRect.Top, B, FItemsRect.Bottom};
        // The second test is for an item longer than the area, which has both ends outside and
        // still fills the view.
        It->IsVisible = RectToRect(It->ItemRect, FItemsRect) || (A <= Lo(FItemsRect) && B >= Hi(FItemsRect));
        if (It->IsVisible) FLastVisibleEnd = B;
        Pos += E;
    }
    // The end of all items, without the offset; GetScrollInfo derives the scroll range from it.
    FContentEnd = Pos;
}

// Uses the rectangles of the last layout. A disabled item counts as no hit, but a header is
// returned like any other, so callers still ask Selectable.
int TspSkinItemList::ItemAtPos(int X, int Y) const {
    if (!FItems) return -1;
    for (int I = 0; I < FItems->Count(); ++I) {
        const TspSkinRichItem* It = FItems->Item(I);
        const TRect& R = It->ItemRect;
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return It->Enabled() ? I : -1;
    }
    return -1;
}

// ---- selection -----------------------------------------------------------------------------------------

void TspSkinItemList::MarkActive(int I) {
    for (int J = 0; J < FItems->Count(); ++J)
        FItems->Item(J)->Active = J == I;
}

// Selects without firing events. A negative index clears the selection, while one past the end is
// ignored and keeps the old selection.
void TspSkinItemList::SetItemActive(int I) {
    if (I >= FItems->Count()) return;
    FItemIndex = I < 0 ? -1 : I;
    MarkActive(FItemIndex);
    Invalidate();
    if (FItemIndex >= 0) ScrollToItem(FItemIndex);
}

void TspSkinItemList::SetItemIndex(int I) {
    if (ComponentState().Contains(csLoading)) {
        FItemIndex = I; // checked in Loaded, once the items are read
        return;
    }
    if (I >= FItems->Count()) return;
    SetItemActive(I);
    // Events fire after the item is active and in view, and not at design time. Choosing the item
    // that is already active fires them again.
    if (FItemIndex >= 0 && !Designing()) FireItemEvents(FItemIndex);
}

void TspSkinItemList::FireItemEvents(int I) {
    // The handler is copied before the call, so it stays intact even if it changes or removes its
    // item.
    if (TNotifyEvent Click = FItems->Item(I)->OnClick) Click(this);
    if (OnItemClick) OnItemClick(this);
}

void TspSkinItemList::Loaded() {
    TspSkinCustomControl::Loaded();
    // An index stored during loading may fit no item; it then falls back to no selection. No
    // events are fired here.
    if (FItemIndex >= FItems->Count() || FItemIndex < -1) FItemIndex = -1;
    MarkActive(FItemIndex);
    ItemsChanged();
}

// ---- scrolling -----------------------------------------------------------------------------------------

void TspSkinItemList::ScrollToItem(int I) {
    if (I < 0 || I >= FItems->Count()) return;
    CalcItemRects();
    const TRect R = FItems->Item(I)->ItemRect;
    // The offset is added back to get the item's place in the unscrolled list, from which a new
    // offset can be computed directly.
    const int UStart = Lo(R) + FScrollOffset, UEnd = Hi(R) + FScrollOffset;
    bool Changed = false;
    if (Lo(R) <= Lo(FItemsRect)) {
        // The first item after a leading header brings the header into view with it.
        const bool AfterHeader = I == 1 && FItems->Item(0)->IsHeader();
        // After a leading header the offset goes to 0, which shows both; otherwise the item's
        // start is put at the start of the area.
        FScrollOffset = AfterHeader ? 0 : UStart - Lo(FItemsRect);
        Changed = true;
    } else if (Hi(R) >= Hi(FItemsRect)) {
        // Measured from the items area's end, so skin margins of any size leave the item whole.
        FScrollOffset = UEnd - Hi(FItemsRect);
        Changed = true;
    }
    if (Changed) {
        CalcItemRects();
        Invalidate();
    }
    UpdateScrollInfo();
}

void TspSkinItemList::Scroll(int Offset) {
    FScrollOffset = Offset;
    Invalidate();
    UpdateScrollInfo(); // lays the rows out again
}

// The scroll range is in pixels. Ten items of 30 in an area of 100 give a maximum of 300 and a
// page of 100; when the items just fit or are shorter, both become 0, which UpdateScrollInfo takes
// as no bar needed.
void TspSkinItemList::GetScrollInfo(int& Min, int& Max, int& Position, int& Page) {
    CalcItemRects();
    Min = 0;
    Max = FContentEnd - Lo(FItemsRect);
    Page = Hi(FItemsRect) - Lo(FItemsRect);
    if (Page >= Max) Max = Page = 0;
    Position = FScrollOffset;
}

void TspSkinItemList::UpdateScrollInfo() {
    if (!FItems) return;
    int Min = 0, Max = 0, Pos = 0, Page = 0;
    GetScrollInfo(Min, Max, Pos, Page);
    if (Max != 0) {
        if (!FScrollBar) {
            ShowScrollbar();
            // The bar narrows the area: measure again.
            GetScrollInfo(Min, Max, Pos, Page);
            // If the items fit once the bar is in place, it is removed again and the range is not
            // set.
            if (Max == 0) {
                HideScrollBar();
                return;
            }
        }
        FScrollBar->SetRange(Min, Max, Pos, Page);
        FScrollBar->SetLargeChange(Page);
    } else if (FScrollBar) {
        HideScrollBar();
    }
}

void TspSkinItemList::ShowScrollbar() {
    if (FScrollBar) return;
    const bool V = FAxis == TspItemAxis::Vertical;
    FScrollBar = new TspSkinScrollBar(this);
    // The bar stays hidden until it has its kind, skin, parent and place, so it does not appear at
    // the provisional bounds given below.
    FScrollBar->SetVisible(false);
    FScrollBar->SetDefaultHeight(V ? 0 : kItemListScrollBarSize);
    FScrollBar->SetDefaultWidth(V ? kItemListScrollBarSize : 0);
    FScrollBar->SetSmallChange(FItemSize);
    FScrollBar->SetLargeChange(FItemSize);
    FScrollBar->SkinDataName = V ? "vscrollbar" : "hscrollbar";
    FScrollBar->SetKind(V ? sbVertical : sbHorizontal);
    FScrollBar->SetSkinData(SkinData());
    FScrollBar->OnChange = [this](TObject* Sender) { SBChange(Sender); };
    if (V)
        FScrollBar->SetBounds(0, 0, kItemListScrollBarSize, kItemListScrollBarSize * 2);
    else
        FScrollBar->SetBounds(0, 0, kItemListScrollBarSize * 2, kItemListScrollBarSize);
    FScrollBar->SetParent(this);
    AdjustScrollBar();
    FScrollBar->SetVisible(true);
    CalcItemRects();
    Invalidate();
}

void TspSkinItemList::HideScrollBar() {
    if (!FScrollBar) return;
    TspSkinScrollBar* Bar = FScrollBar;
    // The field is cleared before the bar is hidden and deleted, so code reached on the way finds
    // no bar.
    FScrollBar = nullptr;
    Bar->SetVisible(false);
    delete Bar;
    // Everything that was scrolled comes back into the area.
    FScrollOffset = 0;
    CalcItemRects();
    Invalidate();
}

void TspSkinItemList::AdjustScrollBar() {
    if (!FScrollBar) return;
    // Placed from BaseArea and not from FItemsRect, since the latter already has the bar's
    // thickness taken off.
    const TRect A = BaseArea();
    if (FAxis == TspItemAxis::Vertical) {
        const int W = FScrollBar->Width();
        FScrollBar->SetBounds(A.Right - W, A.Top, W, A.Bottom - A.Top);
    } else {
        const int H = FScrollBar->Height();
        FScrollBar->SetBounds(A.Left, A.Bottom - H, A.Right - A.Left, H);
    }
}

void TspSkinItemList::SBChange(TObject*) {
    if (FScrollBar) Scroll(FScrollBar->Position());
}

// Growing the control while scrolled can leave a gap after the last item. The offset is cut by
// that gap: with the area ending at 202 and the last item at 172, an offset of 50 becomes 20.
// FOldExtent is -1 until the first call, which therefore skips this step.
void TspSkinItemList::Resized() {
    const int E = Extent();
    if (E != FOldExtent && FOldExtent != -1) {
        CalcItemRects();
        const int Gap = Hi(FItemsRect) - FLastVisibleEnd;
        if (Gap >= 0 && FScrollOffset > 0) {
            FScrollOffset = std::max(0, FScrollOffset - Gap);
            CalcItemRects();
            Invalidate();
        }
    }
    AdjustScrollBar();
    UpdateScrollInfo();
    FOldExtent = E;
}

// ---- skin and painting ---------------------------------------------------------------------------------

void TspSkinItemList::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    // The colour for disabled items comes from the skin's edit control, else from its shadow
    // colour. If a loaded skin offers neither, the former colour stays.
    if (TspSkinData* S = SkinData(); S && !S->Empty) {
        const int E = S->GetControlIndex("edit");
        const auto* Edit =
            E == -1 ? nullptr : dynamic_cast<const TspDataSkinEditControl*>(S->CtrlList[size_t(E)].get());
        if (Edit)
            FDisabledColor = Edit->DisabledFontColor;
        else if (S->SkinColors)
            FDisabledColor = S->SkinColors->cBtnShadow;
    } else {
        FDisabledColor = kItemListDisabledColor;
    }
    if (FScrollBar) {
        FScrollBar->SetSkinData(SkinData());
        AdjustScrollBar();
    }
    CalcItemRects();
    UpdateScrollInfo();
    Invalidate();
}

void TspSkinItemList::DrawItems(TBitmap* B) {
    CalcItemRects();
    TCanvas* C = B->Canvas();
    const win::HDC DC = C->Handle();
    const int Saved = win::SaveDC(DC);
    // Drawing is confined to the items area, so partly scrolled items cannot paint over the frame
    // or the bar.
    win::IntersectClipRect(DC, FItemsRect.Left, FItemsRect.Top, FItemsRect.Right, FItemsRect.Bottom);
    for (int I = 0; I < FItems->Count(); ++I)
        if (FItems->Item(I)->IsVisible) {
            // Each item gets its own saved state, because ClipTo can only narrow the region and
            // the next item would otherwise stay clipped to this one.
            const int Inner = win::SaveDC(DC);
            DrawItem(I, C);
            win::RestoreDC(DC, Inner);
        }
    win::RestoreDC(DC, Saved);
}

void TspSkinItemList::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect R{0, 0, B->Width(), B->Height()};
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnShadow);
    // The whole area is filled with the shadow colour and then covered one pixel further in, which
    // leaves a thin frame.
    C->FillRect(R);
    C->Brush()->SetColor(clWindow);
    C->FillRect(TRect{1, 1, R.Right - 1, R.Bottom - 1});
    DrawItems(B);
}

void TspSkinItemList::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawItems(B);
}

bool TspSkinItemList::ListFocused() {
    // The handle is tested first, so asking about the focus does not depend on a window that does
    // not exist yet.
    return HandleAllocated() && Focused();
}

// ---- input ---------------------------------------------------------------------------------------------

void TspSkinItemList::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    if (!ListInput) return;
    switch (Key) {
    case win::VK_NEXT:
        FindPageDown();
        break;
    case win::VK_PRIOR:
        FindPageUp();
        break;
    // Both pairs of arrow keys work on either axis, so a horizontal list also follows up and down.
    case win::VK_UP:
    case win::VK_LEFT:
        FindUp();
        break;
    case win::VK_DOWN:
    case win::VK_RIGHT:
        FindDown();
        break;
    default:
        break;
    }
}

void TspSkinItemList::FindUp() {
    // Steps over headers and disabled items. If none is left in this direction, or nothing is
    // selected, the selection stays as it is.
    for (int I = FItemIndex - 1; I >= 0; --I)
        if (Selectable(I)) {
            SetItemIndex(I);
            return;
        }
}

void TspSkinItemList::FindDown() {
    // With nothing selected the search starts at the first item.
    for (int I = std::max(FItemIndex + 1, 0); I < FItems->Count(); ++I)
        if (Selectable(I)) {
            SetItemIndex(I);
            return;
        }
}

namespace {
// Whole items per page, at least one: an area of 100 with items of 30 gives 3, and an area of 20
// gives 1 instead of 0, so a page key can still move.
int PageOf(int Area, int Size) {
    const int P = Size > 0 ? Area / Size : 0;
    return P == 0 ? 1 : P;
}
} // namespace

// Start and End are both included and Step is 1 or -1. From 5 to 8 with a header at 6, item 5 is
// noted first, then 7 is taken and the search stops before 8. The result is -1 if nothing can be
// selected.
int TspSkinItemList::PageChoice(int Start, int End, int Step) const {
    // The first selectable item beyond a header passed on the way wins at once; else the farthest.
    bool PassedHeader = false;
    int Chosen = -1;
    for (int I = Start; Step > 0 ? I <= End : I >= End; I += Step) {
        if (FItems->Item(I)->IsHeader()) {
            PassedHeader = true;
            continue;
        }
        if (!Selectable(I)) continue;
        Chosen = I;
        if (PassedHeader) break;
    }
    return Chosen;
}

void TspSkinItemList::FindPageDown() {
    const int Start = std::max(FItemIndex + 1, 0);
    const int Last = FItems->Count() - 1;
    if (Start > Last) return;
    // With item 2 active and 3 items to a page, the search covers 3..6, so item 6 is chosen if no
    // header lies between.
    const int End = std::min(Start + PageOf(Hi(FItemsRect) - Lo(FItemsRect), FItemSize), Last);
    if (const int I = PageChoice(Start, End, 1); I >= 0) SetItemIndex(I);
}

void TspSkinItemList::FindPageUp() {
    const int Start = FItemIndex - 1;
    if (Start < 0) return;
    const int End = std::max(Start - PageOf(Hi(FItemsRect) - Lo(FItemsRect), FItemSize), 0);
    if (const int I = PageChoice(Start, End, -1); I >= 0) SetItemIndex(I);
}

void TspSkinItemList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int I = ItemAtPos(X, Y);
    if (!Selectable(I)) return;
    // Pressing moves the selection without events; they fire on release, in MouseUp. FPressed lets
    // the selection follow the pointer until then.
    SetItemActive(I);
    FPressed = true;
    FTrackedItem = I;
}

void TspSkinItemList::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    TrackPointer(X, Y);
}

void TspSkinItemList::TrackPointer(int X, int Y) {
    const int I = ItemAtPos(X, Y);
    // FTrackedItem keeps small moves within one item from selecting and repainting it again and
    // again.
    if (!Selectable(I) || I == FTrackedItem) return;
    if (FPressed || MouseMoveChangeIndex) {
        SetItemActive(I);
        FTrackedItem = I;
    }
}

void TspSkinItemList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // Cleared before the button is checked, so releasing any button ends the dragging.
    FPressed = false;
    if (Button != mbLeft) return;
    const int I = ItemAtPos(X, Y);
    if (Selectable(I)) SetItemIndex(I);
}

void TspSkinItemList::Dispatch(TMessage& Message) {
    // With ListInput off, messages go straight to the base class, except for a size change, which
    // the layout needs in any case.
    if (!ListInput && Message.Msg != win::WM_SIZE) {
        TspSkinCustomControl::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        if (!Designing() && !Focused() && CanFocus()) {
            // Taking the focus can bring a command message back here; the flag makes the
            // CN_COMMAND case drop it.
            FFocusing = true;
            SetFocus();
            FFocusing = false;
            // If the focus was refused, the click is dropped and does not select.
            if (!Focused()) return;
        }
        break;
    case win::CN_COMMAND:
        if (FFocusing) return;
        break;
    case win::WM_GETDLGCODE:
        // Asks the dialog for the arrow keys, which it would otherwise use to move between
        // controls.
        Message.Result = win::DLGC_WANTARROWS;
        return;
    case win::CM_FOCUSCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case win::WM_MOUSEWHEEL:
        if (FScrollBar) {
            // The upper word is signed: 120 for a notch forward, -120 for one back. Without the
            // cast the backward turn would read as a large positive number.
            const int Delta = static_cast<short>(win::HIWORD(Message.WParam));
            const int Step = FScrollBar->SmallChange();
            if (Delta < 0)
                FScrollBar->SetPosition(FScrollBar->Position() + Step);
            else if (Delta > 0)
                FScrollBar->SetPosition(FScrollBar->Position() - Step);
        }
        Message.Result = 1;
        return;
    case win::WM_SIZE:
        // The base class handles the new size first, because Resized reads the extent and places
        // the bar by it.
        TspSkinCustomControl::Dispatch(Message);
        Resized();
        return;
    default:
        break;
    }
    TspSkinCustomControl::Dispatch(Message);
}

// ---- drawing helpers -----------------------------------------------------------------------------------

void TspSkinItemList::ClipTo(TCanvas* C, const TRect& R) {
    win::IntersectClipRect(C->Handle(), R.Left, R.Top, R.Right, R.Bottom);
}

void TspSkinItemList::DrawCaption(TCanvas* C, const std::string& S, TRect& R, unsigned Flags) {
    win::RECT W = R;
    win::DrawText(CanvasTextDC(C), S.c_str(), static_cast<int>(S.size()), &W, Flags);
    // The rectangle is handed back because DrawText changes it when DT_CALCRECT is among the
    // flags, so a caller can measure with this method too.
    R = W;
}

// Null stands for no loaded skin, no "listbox" entry or an entry of another kind, so callers test
// the result before drawing.
const TspDataSkinListBox* TspSkinItemList::ListDescription() const {
    TspSkinData* S = SkinData();
    if (!S || S->Empty) return nullptr;
    const int I = S->GetControlIndex("listbox");
    return I == -1 ? nullptr : dynamic_cast<const TspDataSkinListBox*>(S->CtrlList[size_t(I)].get());
}

// Needs a loaded skin, since the skin data is used without a null test; a description obtained
// from ListDescription implies one.
void TspSkinItemList::SetItemFont(TCanvas* C, const TspDataSkinListBox* D, bool ItemEnabled) {
    // If the skin's text and the disabled colour are both 0, disabled items would look like
    // enabled ones, so the fixed colour takes over.
    if (D->FontColor == FDisabledColor && FDisabledColor == 0) FDisabledColor = kItemListDisabledColor;
    if (UseSkinFont) {
        C->Font()->SetName(D->FontName);
        C->Font()->SetHeight(D->FontHeight);
        C->Font()->SetStyle(D->FontStyle);
    } else {
        C->Font()->Assign(DefaultFont());
    }
    TspSkinData* S = SkinData();
    TColor Colour = FDisabledColor;
    if (ItemEnabled)
        Colour = SkinDataName == "listbox" || SkinDataName == "memo" || !S->SkinColors
                     ? D->FontColor
                     : S->SkinColors->cBtnText;
    C->Font()->SetColor(Colour);
    C->Font()->SetCharSet(S->ResourceStrData() ? S->ResourceStrData()->CharSet : DefaultFont()->CharSet());
}

bool TspSkinItemList::DrawActiveSkinItem(TCanvas* C, const TspDataSkinListBox* D, const TRect& Cell,
                                         bool ItemEnabled,
                                         const std::function<void(TCanvas*, const TRect&)>& Content) {
    TspSkinData* S = SkinData();
    // False means that nothing was drawn and the caller has to paint the item some other way.
    if (D->PictureIndex < 0 || D->PictureIndex >= int(S->ActivePictures.size())) return false;
    const bool F = ListFocused();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Cell.Right - Cell.Left, Cell.Bottom - Cell.Top);
    const TRect Piece = F ? D->FocusItemRect : D->ActiveItemRect;
    // A skin without a special piece for the focused or active state falls back to the normal item
    // piece.
    CreateStretchImage(&B, S->ActivePictures[size_t(D->PictureIndex)].get(),
                       IsNullRect(Piece) ? D->ItemRect : Piece, D->ItemTextRect, true);
    TCanvas* T = B.Canvas();
    SetItemFont(T, D, ItemEnabled);
    // Set after SetItemFont, which has just chosen the colour of an ordinary item.
    T->Font()->SetColor(F ? D->FocusFontColor : D->ActiveFontColor);
    T->Brush()->SetStyle(bsClear);
    Content(T, TRect{kItemListPlainInset, kItemListPlainInset, B.Width() - kItemListPlainInset,
                     B.Height() - kItemListPlainInset});
    C->Draw(Cell.Left, Cell.Top, &B);
    return true;
}

void TspSkinItemList::SkinDrawHeader(TCanvas* C, const TRect& Full, const std::string& Caption, bool Bold) {
    TspSkinData* S = SkinData();
    int Index = S->GetControlIndex("menuheader");
    // A skin without a menu header lends its label instead; with neither, no header is drawn. The
    // skin has to be loaded before this is called.
    if (Index == -1) Index = S->GetControlIndex("label");
    if (Index == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinLabelControl*>(S->CtrlList[size_t(Index)].get());
    if (!D) return;
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Full.Right - Full.Left, Full.Bottom - Full.Top);
    // Without a usable picture the caption is still drawn, on the bitmap as it was created.
    if (D->PictureIndex >= 0 && D->PictureIndex < int(S->ActivePictures.size()))
        CreateStretchImage(&B, S->ActivePictures[size_t(D->PictureIndex)].get(), D->SkinRect, D->ClientRect,
                           true);
    TCanvas* T = B.Canvas();
    T->Brush()->SetStyle(bsClear);
    T->Font()->SetName(D->FontName);
    T->Font()->SetColor(D->FontColor);
    T->Font()->SetHeight(D->FontHeight);
    TFontStyles Style = D->FontStyle;
    if (Bold) Style.Include(fsBold);
    T->Font()->SetStyle(Style);
    TRect R{1, 1, B.Width() - 1, B.Height() - 1};
    DrawCaption(T, Caption, R, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    C->Draw(Full.Left, Full.Top, &B);
}
