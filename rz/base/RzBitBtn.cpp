/*
 * Implements a push button that shows a picture beside its caption, and a variant that drops a
 * popup menu when pressed. Choosing a stock kind writes caption, roles, modal result and a
 * generated two-cell glyph together, and GetKind falls back to bkCustom once roles, result or
 * glyph stop matching. GetCaptionRect and GetGlyphRect split the face using the same margin,
 * spacing and picture size, so they must be changed as a pair. The menu button opens its menu on
 * the press, then relies on a time stamp and a skip flag to keep the click that follows from
 * acting.
 */
#include "rz/base/RzBitBtn.h"

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/gui/ActnList.h"
#include "platform/win/Keys.h"
#include "rz/base/RzMenuDrop.h"

#include <array>
#include <string>
#include <vector>

using namespace win;

// ---- stock kinds ------------------------------------------------------------------------------------
namespace {
constexpr int kCell = 16;
// The "All" button's modal result, the one after mrNo.
constexpr TModalResult kModalResultAll = 8;
// The pictures' background: the glyph's bottom-left pixel, drawn transparent.
constexpr TColor kStockKey = clOlive;

// SetKind writes these values and GetKind compares them again later, except Caption: a button can
// be retitled and still keep its kind.
struct StockKind {
    const char* Caption;
    TModalResult Result;
    bool Default, Cancel;
    TColor Ink; // the picture's colour in the normal cell
};
// Indexed by TBitBtnKind; bkCustom has no row of its own.
const StockKind kStockKinds[] = {
    {"", mrNone, false, false, clBlack},
    {"OK", mrOk, true, false, clGreen},
    {"Cancel", mrCancel, false, true, clMaroon},
    {"&Help", mrNone, false, false, clNavy},
    {"&Yes", mrYes, true, false, clGreen},
    {"&No", mrNo, false, true, clMaroon},
    {"&Close", mrNone, false, false, clNavy},
    {"Abort", mrAbort, false, false, clMaroon},
    {"&Retry", mrRetry, false, false, clGreen},
    {"&Ignore", mrIgnore, false, false, clNavy},
    {"&All", kModalResultAll, false, false, clGreen},
};

using Stroke = std::vector<TPoint>;
// Each kind's symbol as polylines inside a 16 x 16 cell.
std::vector<Stroke> Symbol(TBitBtnKind Kind) {
    // Points are joined in order, and a shape closes only by repeating its first point. The
    // largest coordinate is 14, so even the pass shifted by 1 stays at 15, inside the 16 pixel
    // cell.
    switch (Kind) {
    case bkOK:
    case bkYes:
        return {{{3, 8}, {6, 11}, {12, 4}}};
    case bkAll:
        return {{{1, 8}, {4, 11}, {9, 5}}, {{6, 8}, {9, 11}, {14, 4}}};
    case bkCancel:
        return {{{4, 4}, {12, 12}}, {{12, 4}, {4, 12}}};
    case bkAbort:
        return {{{3, 3}, {12, 3}, {12, 12}, {3, 12}, {3, 3}}, {{5, 5}, {10, 10}}, {{10, 5}, {5, 10}}};
    case bkNo:
        return {{{5, 3}, {10, 3}, {12, 5}, {12, 10}, {10, 12}, {5, 12}, {3, 10}, {3, 5}, {5, 3}},
                {{4, 11}, {11, 4}}};
    case bkHelp:
        return {{{5, 5}, {6, 3}, {10, 3}, {11, 5}, {8, 8}, {8, 10}}, {{8, 12}, {8, 13}}};
    case bkClose:
        return {
            {{3, 2}, {10, 2}, {10, 13}, {3, 13}, {3, 2}}, {{6, 8}, {14, 8}}, {{12, 6}, {14, 8}, {12, 10}}};
    case bkRetry:
        return {{{12, 8}, {11, 11}, {8, 12}, {5, 11}, {4, 8}, {5, 5}, {8, 4}, {11, 5}},
                {{11, 2}, {11, 5}, {8, 5}}};
    case bkIgnore:
        return {{{3, 8}, {12, 8}}, {{9, 5}, {12, 8}, {9, 11}}};
    default:
        return {};
    }
}

std::unique_ptr<TBitmap> MakeStockGlyph(TBitBtnKind Kind) {
    auto B = std::make_unique<TBitmap>();
    // Gives 32 x 16 pixels, a shape from which GlyphChanged works out 32 / 16 = 2 cells.
    B->SetSize(TRzBitBtn::kStockGlyphCells * kCell, kCell);
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(kStockKey);
    C->FillRect(TRect(0, 0, B->Width(), kCell));
    C->Pen()->SetWidth(2);
    // The disabled cell: an embossed copy, highlight below right and shadow on top.
    const struct {
        int X0, Offset;
        TColor Ink;
    } Passes[] = {{0, 0, kStockKinds[Kind].Ink}, {kCell, 1, clBtnHighlight}, {kCell, 0, clBtnShadow}};
    // Order matters in the second cell: the shadow goes last and covers the highlight where they
    // overlap.
    for (const auto& P : Passes)
        for (const Stroke& S : Symbol(Kind)) {
            C->Pen()->SetColor(P.Ink);
            // The first point of bkOK, (3, 8), lands on (3, 8), then (20, 9), then (19, 8) in the
            // three passes. A stroke needs at least one point, since S[0] is read unchecked.
            C->MoveTo(P.X0 + S[0].X + P.Offset, S[0].Y + P.Offset);
            for (size_t I = 1; I < S.size(); ++I)
                C->LineTo(P.X0 + S[I].X + P.Offset, S[I].Y + P.Offset);
        }
    C->Pen()->SetWidth(1);
    // The key pixel stays the background whatever a stroke touched.
    C->SetPixels(0, kCell - 1, kStockKey);
    return B;
}
} // namespace

TBitmap* StockGlyph(TBitBtnKind Kind) {
    // One slot for each row of kStockKinds, bkAll being the last. The array keeps ownership, so
    // callers must not free what they get.
    static std::array<std::unique_ptr<TBitmap>, bkAll + 1> Glyphs;
    if (Kind == bkCustom) return nullptr;
    if (!Glyphs[Kind]) Glyphs[Kind] = MakeStockGlyph(Kind);
    return Glyphs[Kind].get();
}

// ---- bitmap button ----------------------------------------------------------------------------------
TRzBitBtn::TRzBitBtn(TComponent* AOwner) : TRzButton(AOwner) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) { Update(); };
}

TRzBitBtn::~TRzBitBtn() {
    // The link belongs to this button but the list holds a pointer to it, so it has to be taken
    // out before the member is destroyed.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

// The match is tested on reading, not when a property changes, so this getter can write FKind. A
// bkOK button whose modal result is changed from mrOk turns into bkCustom at the next call, and
// putting mrOk back afterwards does not restore the kind.
TBitBtnKind TRzBitBtn::GetKind() {
    if (FKind != bkCustom) {
        const StockKind& K = kStockKinds[FKind];
        if (Default() != K.Default || Cancel() != K.Cancel || ModalResult() != K.Result || FModifiedGlyph)
            FKind = bkCustom;
    }
    return FKind;
}

void TRzBitBtn::SetKind(TBitBtnKind Value) {
    if (Value == FKind) return;
    if (Value != bkCustom) {
        const StockKind& K = kStockKinds[Value];
        SetDefault(K.Default);
        SetCancel(K.Cancel);
        // While a form loads, a caption that has already been read wins over the stock one.
        if (!(ComponentState().Contains(csLoading) && !Caption().empty())) SetCaption(K.Caption);
        SetModalResult(K.Result);
        FGlyph->Assign(StockGlyph(Value));
        // Set after the assignment, because a change of the bitmap runs GlyphChanged, which puts
        // its own guess into FNumGlyphs.
        FNumGlyphs = kStockGlyphCells;
        FModifiedGlyph = false;
    }
    // Stored last: a GetKind call made while the setters above run could see half-written
    // properties and reset FKind, and this line settles it.
    FKind = Value;
    Invalidate();
}

void TRzBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    FModifiedGlyph = true;
}

// Guesses the cell count from the shape: 48 x 16 gives 3, if kMaxNumGlyphs allows that many. A
// width that is no multiple of the height, such as 16 x 32, leaves the count as it was; an empty
// width or too many cells gives 1. The height test also keeps the division from meeting zero.
void TRzBitBtn::GlyphChanged() {
    if (FGlyph->Height() != 0 && FGlyph->Width() % FGlyph->Height() == 0) {
        const int N = FGlyph->Width() / FGlyph->Height();
        FNumGlyphs = N >= 1 && N <= kMaxNumGlyphs ? N : 1;
    }
    Invalidate();
}

// Overrides the guess of GlyphChanged until the bitmap changes again. The count must be at least
// 1, as GetImageSize and DrawGlyph divide by it.
void TRzBitBtn::SetNumGlyphs(TNumGlyphs Value) {
    Change(FNumGlyphs, Value);
}

void TRzBitBtn::SetMargin(int Value) {
    if (Value < -1) return;
    Change(FMargin, Value);
}

// The old list has to drop the link first, or it would go on triggering updates here. The list is
// not owned; FreeNotification makes Notification clear the pointer when the list goes away. Null
// simply detaches.
void TRzBitBtn::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void TRzBitBtn::Notification(TComponent* AComponent, TOperation Operation) {
    TRzButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TRzBitBtn::ActionChange(TObject* Sender, bool CheckDefaults) {
    TRzButton::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults the action fills in the index only if the button has none of its own
    // (-1); without it the action's index wins.
    if (auto* A = dynamic_cast<TCustomAction*>(Sender))
        if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
}

void TRzBitBtn::ChangeScale(int M, int D) {
    TRzButton::ChangeScale(M, D);
    FMargin = MulDiv(FMargin, M, D);
    FSpacing = MulDiv(FSpacing, M, D);
}

// ---- layout -----------------------------------------------------------------------------------------
TSize TRzBitBtn::GetImageSize() {
    if (FImages && FImageIndex != -1) return TSize{FImages->Width(), FImages->Height()};
    if (FGlyph->Empty()) return TSize{0, 0};
    return TSize{FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

bool TRzBitBtn::HasPicture() {
    return (FImages && FImageIndex != -1) || !FGlyph->Empty();
}

// DT_CALCRECT measures without drawing, and R is a copy so that the caller's rectangle stays
// intact. The font is assigned first because the canvas may still hold another one.
int TRzBitBtn::CaptionHeight(const TRect& Rect) {
    Canvas()->Font()->Assign(Font());
    TRect R = Rect;
    return RzDrawText(Canvas(), Caption(), R,
                      DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER | DT_VCENTER);
}

TRect TRzBitBtn::GetCaptionRect() {
    TRect R = TRzButton::GetCaptionRect();
    if (!HasPicture()) return R;
    const TSize S = GetImageSize();
    if (FMargin >= 0) {
        // With margin 2, a 16 pixel picture and spacing 4 the caption gives up 22 pixels on the
        // picture's side.
        const int Across = FMargin + S.cx + FSpacing, Down = FMargin + S.cy + FSpacing;
        switch (FLayout) {
        case blGlyphLeft:
            R.Left += Across;
            break;
        case blGlyphRight:
            R.Right -= Across;
            break;
        case blGlyphTop:
            R.Top += Down;
            break;
        case blGlyphBottom:
            R.Bottom -= Down;
            break;
        }
        return R;
    }
    const int T = CaptionHeight(R);
    // Half the height left over once picture, caption and spacing are stacked: (40 - 16 - 13 - 4)
    // / 2 = 3. GetGlyphRect computes the same amount, which keeps the two blocks in step.
    const int Free = (Height() - S.cy - T - FSpacing) / 2;
    switch (FLayout) {
    case blGlyphLeft:
        R.Left += -1 + S.cx + FSpacing;
        break;
    case blGlyphRight:
        R.Right -= -1 + S.cx + FSpacing;
        break;
    case blGlyphTop:
        R.Top += Free + S.cy;
        R.Bottom = R.Top + T;
        break;
    case blGlyphBottom:
        R.Top += Free;
        R.Bottom = R.Top + T;
        break;
    }
    return R;
}

TRect TRzBitBtn::GetGlyphRect() {
    TRect R = TRzButton::GetCaptionRect();
    const bool PressedLook = PressedLooking();
    const bool ThemedLook = Themed();
    auto Shift = [&R](int DX, int DY) { R = TRect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY); };
    // Undone here and applied again at the end. For a position taken from R the classic shifts
    // cancel out, while the themed ones, -1 and then 2, leave the picture one pixel to the right.
    if (PressedLook) ThemedLook ? Shift(-1, 0) : Shift(-1, -1);
    const TSize S = GetImageSize();
    if (FMargin >= 0) {
        switch (FLayout) {
        case blGlyphLeft:
            R.Left += FMargin;
            break;
        case blGlyphRight:
            R.Left = R.Right - FMargin - S.cx;
            break;
        case blGlyphTop:
            R.Top += FMargin;
            break;
        case blGlyphBottom:
            R.Top = R.Bottom - FMargin - S.cy;
            break;
        }
    } else {
        const int T = CaptionHeight(R);
        switch (FLayout) {
        case blGlyphLeft:
            break;
        case blGlyphRight:
            R.Left = R.Right - S.cx;
            break;
        case blGlyphTop:
            R.Top = (Height() - T - S.cy - FSpacing) / 2;
            break;
        case blGlyphBottom:
            R.Top = R.Top + T + (Height() - T - S.cy - FSpacing) / 2;
            break;
        }
    }
    // Centres the picture on the axis the layout leaves free, rounding odd space up: 16 pixels in
    // 75 start at (75 - 16 + 1) / 2 = 30.
    if (FLayout == blGlyphTop || FLayout == blGlyphBottom)
        R.Left += (R.Width() - S.cx + 1) / 2;
    else
        R.Top += (R.Height() - S.cy + 1) / 2;
    R = TRect(R.Left, R.Top, R.Left + S.cx, R.Top + S.cy);
    if (PressedLook) ThemedLook ? Shift(2, 0) : Shift(1, 1);
    return R;
}

void TRzBitBtn::DrawButtonFace() {
    TRzButton::DrawButtonFace();
    const TRect R = GetGlyphRect();
    // Goes through GetKind rather than FKind so that a kind that no longer fits is noticed while
    // painting. The image list is drawn for bkCustom alone; a stock kind keeps its glyph.
    if (GetKind() == bkCustom && FImages && FImageIndex != -1)
        DrawImage(R);
    else if (!FGlyph->Empty())
        DrawGlyph(R);
}

void TRzBitBtn::DrawImage(const TRect& Rect) {
    if (FImageIndex == -1) return;
    // Without a disabled index the list is told the enabled state and renders it itself. With one,
    // the other picture already shows the state, so it is drawn as enabled.
    if (FDisabledIndex == -1)
        FImages->Draw(Canvas(), Rect.Left, Rect.Top, FImageIndex, Enabled());
    else
        FImages->Draw(Canvas(), Rect.Left, Rect.Top, Enabled() ? FImageIndex : FDisabledIndex, true);
}

void TRzBitBtn::DrawGlyph(const TRect& Rect) {
    const int W = Rect.Width(), H = Rect.Height();
    if (W <= 0 || H <= 0) return;
    // A disabled button uses the second cell if there is one: in a 32 x 16 strip, the source is x
    // 16 to 32. The transparent colour still comes from the first cell's bottom-left pixel.
    const int Cell = FNumGlyphs >= 2 && !Enabled() ? 1 : 0;
    const int CellW = FGlyph->Width() / FNumGlyphs;
    // Composed off screen over what the canvas already shows, then put back in one piece.
    TBitmap Work;
    Work.SetSize(W, H);
    Work.Canvas()->CopyRect(TRect(0, 0, W, H), Canvas(), Rect);
    DrawFullTransparentBitmap(Work.Canvas(), FGlyph.get(), TRect(0, 0, W, H),
                              TRect(Cell * CellW, 0, Cell * CellW + W, H),
                              FGlyph->Canvas()->Pixels(0, H - 1));
    Canvas()->Draw(Rect.Left, Rect.Top, &Work);
}

// ---- menu button ------------------------------------------------------------------------------------
TRzMenuButton::TRzMenuButton(TComponent* AOwner) : TRzBitBtn(AOwner) {
    // A fast second press then arrives as a plain one, and MouseDown opens the menu only when
    // Shift is exactly ssLeft.
    ControlStyle.Exclude(csDoubleClicks);
    DragMode = dmManual;
    SetWidth(kDefaultWidth);
}

void TRzMenuButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TRzMenuButton::Notification(TComponent* AComponent, TOperation Operation) {
    TRzBitBtn::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

TRect TRzMenuButton::GetCaptionRect() {
    TRect R = TRzBitBtn::GetCaptionRect();
    if (FShowArrow)
        (UseRightToLeftAlignment() ? R.Left : R.Right) +=
            UseRightToLeftAlignment() ? kArrowWidth : -kArrowWidth;
    return R;
}

TRect TRzMenuButton::GetGlyphRect() {
    TRect R = TRzBitBtn::GetGlyphRect();
    if (!FShowArrow) return R;
    // GetCaptionRect gives kArrowWidth, 14 pixels, to the arrow. A picture on the right moves by
    // all of it, one centred above or below the caption by half, 7, and one on the left stays.
    const int DX = Layout() == blGlyphRight ? kArrowWidth : Layout() == blGlyphLeft ? 0 : kArrowWidth / 2;
    return TRect(R.Left - DX, R.Top, R.Right - DX, R.Bottom);
}

void TRzMenuButton::Paint() {
    TRzBitBtn::Paint();
    if (!FShowArrow) return;
    const TRect R = ClientRect();
    // X and Y are the tip of a triangle pointing down. In a 110 x 25 client area it sits at (98,
    // 14) with its base from (95, 11) to (101, 11); pressed, everything moves by one pixel both
    // ways.
    int X = UseRightToLeftAlignment() ? 8 : R.Right - 12;
    int Y = R.Top + R.Height() / 2 + 2;
    if (PressedLooking()) {
        ++X;
        Y = R.Top + R.Height() / 2 + 3;
    }
    TCanvas* C = Canvas();
    const TColor Color = Enabled() ? clWindowText : clBtnShadow;
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Polygon({TPoint(X, Y), TPoint(X - 3, Y - 3), TPoint(X + 3, Y - 3)});
}

void TRzMenuButton::DropDown() {
    if (OnDropDown) OnDropDown(FDropDownMenu);
}

void TRzMenuButton::DoDropDown() {
    if (!FDropDownMenu) return;
    // The event comes before the menu is shown, so a handler can still fill or change its items.
    DropDown();
    DropMenuBelow(this, FDropDownMenu, UseRightToLeftAlignment());
}

void TRzMenuButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzBitBtn::MouseDown(Button, Shift, X, Y);
    if (!FDropDownMenu || Shift != TShiftState{ssLeft}) return;
    const std::uint32_t Now = GetTickCount();
    // Zero means no drop is remembered. The unsigned difference stays right when the tick count
    // wraps: from 0xFFFFFFFB to 5 is 10 ms.
    if (FLastDrop != 0 && Now - FLastDrop < kRedropGuardMs) {
        // The press that closed the menu: it must not open it again.
        FSkipNextClick = true;
        // Forgotten at once, so the next press opens the menu however soon it comes.
        FLastDrop = 0;
        SetMouseCapture(false);
    } else {
        DoDropDown();
        FSkipNextClick = true;
        // Taken after DoDropDown returns, so the time spent in it does not count. A tick of 0 is
        // stored as 1, since 0 means none.
        FLastDrop = std::max<std::uint32_t>(GetTickCount(), 1);
    }
    // The button comes back up now; the click that brings is the one the skip flag swallows.
    TRzBitBtn::MouseUp(Button, Shift, X, Y);
}

void TRzMenuButton::Click() {
    // The flag serves for one click. It also ends the recursion when the MouseDown call below
    // comes back here through MouseUp.
    if (FSkipNextClick) {
        FSkipNextClick = false;
        return;
    }
    if (!FDropDownMenu || DialogKey()) {
        TRzBitBtn::Click();
        return;
    }
    // Space and Enter open the menu as a press would.
    MouseDown(mbLeft, TShiftState{ssLeft}, 0, 0);
}

void TRzMenuButton::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_F4) {
        DoDropDown();
        FSkipNextClick = true;
    }
    TRzBitBtn::KeyDown(Key, Shift);
}
