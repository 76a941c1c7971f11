/*
 * Keeps a scrolling list of rows, their selection and a focused row, and paints them itself. Mouse
 * and key input is turned into a row index and goes to Pick, where the shared selection rule
 * decides what becomes selected. Selection, focused row, anchor and top row are plain indices into
 * the items, so whatever changes the rows must renumber or reset them too. Opening a row and
 * expanding a tree row are only reported to handlers.
 */
#include "platform/gui/DialogList.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/gui/SelectionRule.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/ScrollBar.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kRowHeight = 18;
constexpr int kIndent = 16;
constexpr int kGlyphWidth = 18;
constexpr int kButtonSize = 9;
constexpr int kTextGap = 3;
} // namespace

TDialogList::TDialogList(TComponent* AOwner) : TCustomControl(AOwner), FItemHeight(kRowHeight) {
    ControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
    SetBounds(0, 0, 200, 150);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

void TDialogList::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDialogList::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollBar();
}

// Indices into the old rows mean nothing for the new ones, so selection, focus, anchor and scroll
// position all start over. FTopIndex is set directly, hence the explicit scroll bar update.
// Changed runs even when nothing was selected before.
void TDialogList::SetItems(std::vector<TDialogListItem> Items) {
    FItems = std::move(Items);
    FSelection.clear();
    FItemIndex = FAnchor = -1;
    FTopIndex = 0;
    UpdateScrollBar();
    Invalidate();
    Changed();
}

void TDialogList::InsertItems(int Index, std::vector<TDialogListItem> Items) {
    Index = std::clamp(Index, 0, Count());
    int N = static_cast<int>(Items.size());
    FItems.insert(FItems.begin() + Index, std::make_move_iterator(Items.begin()),
                  std::make_move_iterator(Items.end()));
    // Rows at or after Index move down by N: with two rows inserted at 3, a focus on row 5 becomes
    // 7 and one on row 2 stays. The -1 for none is below any clamped Index and is left alone.
    for (int* P : {&FItemIndex, &FAnchor})
        if (*P >= Index) *P += N;
    for (int& S : FSelection)
        if (S >= Index) S += N;
    UpdateScrollBar();
    Invalidate();
}

void TDialogList::DeleteItems(int Index, int N) {
    if (Index < 0 || N <= 0 || Index >= Count()) return;
    N = std::min(N, Count() - Index);
    FItems.erase(FItems.begin() + Index, FItems.begin() + Index + N);
    // Maps an old row number to its new one, or to -1 when the row is gone. Removing 3 rows at 2
    // keeps 1 as 1, turns 3 into -1 and 6 into 3; -1 itself stays -1.
    auto Shift = [&](int V) { return V < Index ? V : V >= Index + N ? V - N : -1; };
    std::vector<int> Kept;
    for (int S : FSelection)
        if (Shift(S) >= 0) Kept.push_back(Shift(S));
    bool Lost = Kept.size() != FSelection.size();
    FSelection = std::move(Kept);
    FItemIndex = Shift(FItemIndex);
    FAnchor = Shift(FAnchor);
    // Setting the same top row again clamps it to the shorter list. SetTopIndex returns early when
    // the value still fits, so the scroll bar's range has to be updated separately below.
    SetTopIndex(FTopIndex);
    UpdateScrollBar();
    Invalidate();
    if (Lost) Changed();
}

void TDialogList::SetExpanded(int Index, bool Value) {
    if (Index < 0 || Index >= Count()) return;
    FItems[Index].Expanded = Value;
    Invalidate();
}

bool TDialogList::Selected(int Index) const {
    return std::find(FSelection.begin(), FSelection.end(), Index) != FSelection.end();
}

void TDialogList::SetItemIndex(int Value) {
    if (Value < -1 || Value >= Count()) return;
    FSelection.clear();
    if (Value >= 0) FSelection.push_back(Value);
    FItemIndex = FAnchor = Value;
    if (Value >= 0) MakeVisible(Value);
    Invalidate();
    Changed();
}

int TDialogList::VisibleCount() const {
    // Counts whole rows, and at least one so that a page is never empty. At the starting height,
    // (150 - 4) / 18 gives 8.
    return std::max((FHeight - 4) / FItemHeight, 1);
}

void TDialogList::SetTopIndex(int Value) {
    // The last top row is the one that leaves the final page full: 20 rows with 8 visible stop at
    // 12. A list shorter than the view stays at 0.
    Value = std::clamp(Value, 0, std::max(Count() - VisibleCount(), 0));
    if (Value == FTopIndex) return;
    FTopIndex = Value;
    UpdateScrollBar();
    Invalidate();
}

void TDialogList::MakeVisible(int Index) {
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleCount())
        SetTopIndex(Index - VisibleCount() + 1);
}

TRect TDialogList::ItemRect(int Index) const {
    int Top = (Index - FTopIndex) * FItemHeight;
    return Rect(0, Top, std::max(FWidth - 4, 0), Top + FItemHeight);
}

int TDialogList::ItemAtPos(const TPoint& Pos) const {
    // Division rounds toward zero, so without this check a point just above the list would hit the
    // top row.
    if (Pos.Y < 0) return -1;
    int Index = FTopIndex + Pos.Y / FItemHeight;
    return Index < Count() ? Index : -1;
}

int TDialogList::ButtonLeft(int Index) const {
    return FItems[Index].Level * kIndent;
}

void TDialogList::UpdateScrollBar() {
    // Rows may be set before the window exists; CreateWnd calls this again once it does.
    if (!HandleAllocated()) return;
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Windows stops the thumb at nMax - nPage + 1, the same limit SetTopIndex uses: 20 rows and a
    // page of 8 give 19 - 8 + 1 = 12.
    Info.nMax = std::max(Count() - 1, 0);
    Info.nPage = static_cast<UINT>(VisibleCount());
    Info.nPos = FTopIndex;
    SetScrollInfo(Handle(), SB_VERT, &Info, TRUE);
}

void TDialogList::Changed() {
    if (OnChange) OnChange(this);
}

namespace {
// The list's rows as the shared selection rule sees them: a row selected joins the end of the order.
class RuleRows final : public win::detail::SelectionRows {
public:
    RuleRows(const std::vector<TDialogListItem>& Items, std::vector<int>& Selection)
        : FItems(Items), FSelection(Selection) {}
    int RowCount() const override { return static_cast<int>(FItems.size()); }
    bool RowSelected(int Row) const override {
        return std::find(FSelection.begin(), FSelection.end(), Row) != FSelection.end();
    }
    // Selecting a row that is already in keeps its place in the order; one taken out and selected
    // again goes to the end.
    void SelectRow(int Row, bool On) override {
        auto It = std::find(FSelection.begin(), FSelection.end(), Row);
        if (On && It == FSelection.end()) FSelection.push_back(Row);
        if (!On && It != FSelection.end()) FSelection.erase(It);
    }

private:
    const std::vector<TDialogListItem>& FItems;
    std::vector<int>& FSelection;
};
} // namespace

// The rule takes the old anchor and returns the step to apply along with the new anchor. An index
// out of range does nothing, which covers Space while no row has the focus. The focused row moves
// even when the step keeps the selection, and then OnChange stays silent.
void TDialogList::Pick(int Index, detail::SelectionGesture Gesture, TShiftState Shift) {
    if (Index < 0 || Index >= Count()) return;
    const detail::SelectionStep Step =
        detail::StepFor(MultiSelect ? detail::SelectionKind::Extended : detail::SelectionKind::Single,
                        FAnchor, Index, Gesture, Shift.Contains(ssShift), Shift.Contains(ssCtrl));
    FAnchor = Step.Anchor;
    RuleRows Rows(FItems, FSelection);
    detail::ApplyStep(Rows, Step);
    FItemIndex = Index;
    MakeVisible(Index);
    Invalidate();
    if (Step.Action != detail::SelectionAction::Keep) Changed();
}

void TDialogList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    int Index = ItemAtPos(TPoint(X, Y));
    if (Index < 0 || Button != mbLeft) return;
    const TDialogListItem& Item = FItems[Index];
    if (Shift.Contains(ssDouble)) {
        if (OnOpen) OnOpen(Index);
        return;
    }
    // The whole indent strip takes the click, not just the drawn box: at level 2 it covers 32 to
    // 47 while the box covers 38 to 46.
    if (ShowButtons && Item.HasChildren && X >= ButtonLeft(Index) && X < ButtonLeft(Index) + kIndent) {
        // Expanded is not changed here; that is up to the handler, through SetExpanded. Item is
        // not read after the call, since a handler that inserts rows may move the vector's
        // storage.
        if (OnExpand) OnExpand(Index, !Item.Expanded);
        return;
    }
    Pick(Index, detail::SelectionGesture::Click, Shift);
}

void TDialogList::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Count() == 0) return;
    int Current = std::max(FItemIndex, 0);
    int Target = -1;
    switch (Key) {
    case VK_UP:
        Target = std::max(Current - 1, 0);
        break;
    case VK_DOWN:
        // Without a focused row Current is 0, so adding one would skip the first row.
        Target = FItemIndex < 0 ? 0 : std::min(Current + 1, Count() - 1);
        break;
    case VK_PRIOR:
        Target = std::max(Current - VisibleCount(), 0);
        break;
    case VK_NEXT:
        Target = std::min(Current + VisibleCount(), Count() - 1);
        break;
    case VK_HOME:
        Target = 0;
        break;
    case VK_END:
        Target = Count() - 1;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (FItemIndex >= 0 && OnExpand && FItems[FItemIndex].HasChildren)
            OnExpand(FItemIndex, Key == VK_RIGHT);
        Key = 0;
        return;
    case VK_SPACE:
        Pick(FItemIndex, detail::SelectionGesture::Space, Shift);
        Key = 0;
        return;
    default:
        return;
    }
    Pick(Target, detail::SelectionGesture::Move, Shift);
    Key = 0;
}

void TDialogList::Resize() {
    TCustomControl::Resize();
    SetTopIndex(FTopIndex);
    UpdateScrollBar();
}

void TDialogList::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks for the arrow keys, which a dialog would otherwise take to move the focus between
        // controls.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_VSCROLL:
        switch (LOWORD(Message.WParam)) {
        case SB_LINEUP:
            SetTopIndex(FTopIndex - 1);
            break;
        case SB_LINEDOWN:
            SetTopIndex(FTopIndex + 1);
            break;
        case SB_PAGEUP:
            SetTopIndex(FTopIndex - VisibleCount());
            break;
        case SB_PAGEDOWN:
            SetTopIndex(FTopIndex + VisibleCount());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTopIndex(static_cast<short>(HIWORD(Message.WParam)));
            break;
        default:
            break;
        }
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

namespace {
void DrawGlyph(TCanvas* C, TDialogGlyph Glyph, int X, int Y) {
    if (Glyph == TDialogGlyph::None) return;
    C->Pen()->SetColor(clBlack);
    if (Glyph == TDialogGlyph::Folder) {
        // A tab over a body.
        C->Brush()->SetColor(RGB(0xF0, 0xC8, 0x50));
        C->Rectangle(X + 1, Y + 3, X + 7, Y + 6);
        C->Rectangle(X + 1, Y + 5, X + 15, Y + 14);
    } else {
        // A sheet with a folded corner.
        C->Brush()->SetColor(clWhite);
        C->Polygon({TPoint(X + 3, Y + 1), TPoint(X + 10, Y + 1), TPoint(X + 13, Y + 4),
                    TPoint(X + 13, Y + 14), TPoint(X + 3, Y + 14)});
        C->MoveTo(X + 10, Y + 1);
        C->LineTo(X + 10, Y + 4);
        C->LineTo(X + 14, Y + 4);
    }
}
} // namespace

void TDialogList::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    bool HasFocus = HandleAllocated() && Focused();
    // Goes one row past those that fit whole, so the row cut off at the bottom edge is drawn too.
    for (int I = FTopIndex; I < Count() && I < FTopIndex + VisibleCount() + 1; ++I) {
        const TDialogListItem& Item = FItems[I];
        TRect R = ItemRect(I);
        int X = R.Left + kTextGap + Item.Level * kIndent;
        if (ShowButtons) {
            if (Item.HasChildren) {
                int BX = ButtonLeft(I) + (kIndent - kButtonSize) / 2 + kTextGap;
                int BY = R.Top + (FItemHeight - kButtonSize) / 2;
                C->Pen()->SetColor(clGray);
                C->Brush()->SetColor(clWindow);
                C->Rectangle(BX, BY, BX + kButtonSize, BY + kButtonSize);
                C->Pen()->SetColor(clBlack);
                C->MoveTo(BX + 2, BY + kButtonSize / 2);
                C->LineTo(BX + kButtonSize - 2, BY + kButtonSize / 2);
                if (!Item.Expanded) {
                    C->MoveTo(BX + kButtonSize / 2, BY + 2);
                    C->LineTo(BX + kButtonSize / 2, BY + kButtonSize - 2);
                }
            }
            // Rows without a box leave the same gap, so texts on one level line up.
            X += kIndent;
        }
        DrawGlyph(C, Item.Glyph, X, R.Top + 1);
        if (Item.Glyph != TDialogGlyph::None) X += kGlyphWidth;
        int TextWidth = C->TextWidth(Item.Text) + 2 * kTextGap;
        TRect TextR = Rect(X, R.Top, std::min(X + TextWidth, R.Right), R.Bottom);
        bool Sel = Selected(I);
        C->Brush()->SetColor(Sel ? clHighlight : Color());
        C->FillRect(TextR);
        C->Font()->SetColor(Sel ? clHighlightText : Font()->Color());
        RECT T = Rect(TextR.Left + kTextGap, TextR.Top, TextR.Right, TextR.Bottom);
        // The clear brush lets the highlight filled above show behind the text; it is made solid
        // again for the next row's fills. DT_NOPREFIX shows an & in a file name as it is.
        C->Brush()->SetStyle(bsClear);
        gui_detail::CanvasDrawText(C, Item.Text, T,
                                   DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        C->Brush()->SetStyle(bsSolid);
        if (HasFocus && I == FItemIndex) C->DrawFocusRect(TextR);
    }
}
