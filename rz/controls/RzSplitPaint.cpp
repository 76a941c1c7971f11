// The splitter's looks: the bar and its hot spot, the inverted drag pattern on the screen, and the
// cursors over the bar.
#include "rz/controls/RzSplit.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"

#include <vector>

using namespace win;

namespace {

constexpr int kCursorSize = 32;
constexpr int kGripStart = 15;
constexpr int kGripSpacing = 3;
// This is kGripStart at both ends plus the two pixels a dot covers (15 + 2 + 15), which leaves the
// row of dots centred, give or take the spacing.
constexpr int kGripReserve = 32;
constexpr int kTriangleInset = 8;
constexpr int kGrooveStrip = 3;

// A 32 x 32 two-colour cursor picture: '#' black, '-' white, anything else clear.
class TCursorPicture {
public:
    TCursorPicture() : FRows(kCursorSize, std::string(kCursorSize, ' ')) {}
    // Points outside the picture are dropped, so a shape may overhang an edge without its own
    // clipping. FRows holds whole rows, hence the index order Y, then X.
    void Set(int X, int Y, char C) {
        if (X >= 0 && Y >= 0 && X < kCursorSize && Y < kCursorSize) FRows[Y][X] = C;
    }
    // The splitter symbol with its centre at (CX, CY), Scale 1 full size or 2 half: two parallel
    // bars with an arrow beyond each, across the bars (left/right) or along them turned (up/down).
    void Symbol(int CX, int CY, bool Vertical, int Scale) {
        // At full size the bars reach 6 pixels either side of the centre and each arrow runs from
        // its base at distance 3 to its tip at 2 + 6 = 8. Centred at (8, 8), the symbol therefore
        // covers 0 to 16. At half size the bars reach 3 pixels and the tips 5.
        const int Bar = 6 / Scale, Arrow = 6 / Scale;
        for (int T = -Bar; T <= Bar; ++T)
            for (int Side : {-1, 1})
                Plot(CX, CY, Vertical, T, Side, '#');
        // K counts back from the tip: K = 0 is one pixel at the greatest distance, and each step
        // towards the bars is two pixels wider.
        for (int Side : {-1, 1})
            for (int K = 0; K < Arrow; ++K)
                for (int T = -K; T <= K; ++T)
                    Plot(CX, CY, Vertical, T, Side * (2 + Arrow - K), '#');
    }
    // The ordinary arrow pointer from (0, 0).
    void Pointer() {
        // Rows 0 to 10 form a triangle with black edges, a white inside and row 10 all black. Rows
        // 11 to 15 add a stem five pixels wide, black at columns 0 and 4.
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X <= Y / 1 && X < 11; ++X)
                if (Y < 11 || X < 5)
                    Set(X, Y, X == 0 || X == Y || Y == 10 || (Y >= 11 && X == 4) ? '#' : '-');
    }
    // Turns the characters into 32-bit pixels with the alpha in the top byte: opaque black, opaque
    // white, or zero for clear.
    HCURSOR Make(TPoint HotSpot) const {
        gdi::Surface Image(kCursorSize, kCursorSize, 32);
        for (int Y = 0; Y < kCursorSize; ++Y) {
            // The stride is in bytes, so the row address is worked out before the cast to pixels.
            auto* Row = reinterpret_cast<gdi::Pixel*>(Image.Bits() + Y * Image.Stride());
            for (int X = 0; X < kCursorSize; ++X)
                Row[X] = FRows[Y][X] == '#' ? 0xFF000000u : FRows[Y][X] == '-' ? 0xFFFFFFFFu : 0u;
        }
        return CreateIconFromSurface(Image, true, POINT{HotSpot.X, HotSpot.Y});
    }

private:
    // T runs along the bars, D across them.
    void Plot(int CX, int CY, bool Vertical, int T, int D, char C) {
        // Swapping the roles of T and D is all that turns the symbol, so Symbol describes its
        // shape once for both orientations.
        if (Vertical)
            Set(CX + T, CY + D, C);
        else
            Set(CX + D, CY + T, C);
    }
    std::vector<std::string> FRows;
};

} // namespace

// The outline and fill come from the canvas's current pen and brush, so the caller sets both
// first. The triangle spans five pixels by three around (X, Y): dirUp at (10, 10) has its tip at
// (10, 9) and its base from (8, 11) to (12, 11).
void DrawRzSplitTriangle(TCanvas* C, int X, int Y, TDirection D) {
    std::vector<TPoint> P;
    switch (D) {
    case dirUp:
        P = {Point(X - 2, Y + 1), Point(X, Y - 1), Point(X + 2, Y + 1)};
        break;
    case dirDown:
        P = {Point(X - 2, Y - 1), Point(X, Y + 1), Point(X + 2, Y - 1)};
        break;
    case dirLeft:
        P = {Point(X + 1, Y - 2), Point(X - 1, Y), Point(X + 1, Y + 2)};
        break;
    case dirRight:
        P = {Point(X - 1, Y - 2), Point(X + 1, Y), Point(X - 1, Y + 2)};
        break;
    }
    C->Polygon(P);
}

// Registers the pictures under the numbers that Dispatch looks up in Screen->Cursors, so this has
// to run before the pointer first reaches a bar.
void InstallRzSplitCursors() {
    const struct {
        TCursor Number;
        bool Vertical, HotSpot;
    } Cursors[] = {{crRzSplitHorz, false, false},
                   {crRzSplitHorzHotSpot, false, true},
                   {crRzSplitVert, true, false},
                   {crRzSplitVertHotSpot, true, true}};
    for (const auto& C : Cursors) {
        TCursorPicture Picture;
        if (C.HotSpot) {
            Picture.Pointer();
            Picture.Symbol(20, 20, C.Vertical, 2);
        } else {
            Picture.Symbol(8, 8, C.Vertical, 1);
        }
        // The active point must match the drawing: the pointer's tip is at (0, 0), and the plain
        // symbol is centred at (8, 8).
        Screen->SetCursors(C.Number, Picture.Make(C.HotSpot ? Point(0, 0) : Point(8, 8)));
    }
}

// An even X + Y gives white, so the corner pixel (0, 0) is white. InvertRzSplitMask reads that
// corner to tell which half of the pixels to invert.
std::unique_ptr<TBitmap> MakeRzSplitMaskBitmap() {
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(8, 8);
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            Bitmap->Canvas()->SetPixels(X, Y, (X + Y) % 2 ? clBlack : clWhite);
    return Bitmap;
}

void InvertRzSplitMask(TBitmap* Pattern, const TRect& ScreenRect) {
    // The mask's checkerboard, from the screen's corner: the pixels under its white squares invert.
    const bool WhiteAtCorner = Pattern->Canvas()->Pixels(0, 0) == clWhite;
    // Just the parity is taken from the pattern. Because it is counted from the screen's corner
    // and not from the rectangle's, a second call with the same rectangle hits the same pixels and
    // undoes the first.
    InvertScreenRects({ScreenRect}, WhiteAtCorner ? ScreenInversion::EvenPixels : ScreenInversion::OddPixels);
}

// Each dot is a light pixel with a dark one diagonally below it. Skip, which may be empty, gets
// the dot's coordinate along the bar and leaves that dot out when it returns true.
void DrawRzSplitGripDots(TCanvas* C, const TRect& R, bool Vertical, const std::function<bool(int)>& Skip) {
    const int MX = R.Left + R.Width() / 2, MY = R.Top + R.Height() / 2;
    const int Length = Vertical ? R.Width() : R.Height();
    const int Start = Vertical ? R.Left : R.Top;
    // A length of 62 gives (62 - 32) / 3 = 10, so 11 dots at offsets 15 to 45. The division
    // truncates towards zero, so lengths 30 and 31 still get one dot, while 29 gives -1 and none.
    for (int I = 0; I <= (Length - kGripReserve) / kGripSpacing; ++I) {
        const int At = Start + kGripStart + kGripSpacing * I;
        if (Skip && Skip(At)) continue;
        if (Vertical) {
            C->SetPixels(At, MY, clHighlightText);
            C->SetPixels(At + 1, MY + 1, clHighlight);
        } else {
            C->SetPixels(MX, At, clHighlightText);
            C->SetPixels(MX + 1, At + 1, clHighlight);
        }
    }
}

// Draws by inverting, so calling it again with the same Pos removes the mark, provided the bar's
// size and the window's position are unchanged. With RealTimeDrag nothing is drawn. FMaskBitmap
// must exist by then.
void TRzSplitter::DrawMask(int Pos) {
    if (RealTimeDrag) return;
    const int Offset = GetBorderOffset();
    const TPoint Client =
        FOrientation == orHorizontal ? Point(Offset + Pos, Offset) : Point(Offset, Offset + Pos);
    const TPoint P = ClientToScreen(Client);
    InvertRzSplitMask(FMaskBitmap.get(), TRect(P.X, P.Y, P.X + FBarRect.Width(), P.Y + FBarRect.Height()));
}

void TRzSplitter::Paint() {
    // The panel paints first, as the bar goes over its background.
    TRzCustomPanel::Paint();
    DrawSplitterBar(Canvas());
}

void TRzSplitter::DrawSplitterBar(TCanvas* C) {
    const TRect& B = FBarRect;
    if (B.Width() <= 0 || B.Height() <= 0) return;
    if (FSplitterStyle == ssGroove || FSplitterStyle == ssBump) {
        C->Brush()->SetColor(Color());
        C->FillRect(B);
        const TFrameStyle Style = FSplitterStyle == ssGroove ? fsStatus : fsPopup;
        if (FOrientation == orVertical) {
            // Two strips of three pixels meet on the middle line. With B.Top = 100 and a height of
            // 8, M is 104 and the strips cover 101 to 104 and 104 to 107.
            const int M = B.Top + B.Height() / 2;
            DrawBorder(C, TRect(B.Left, M - kGrooveStrip, B.Right, M), Style);
            DrawBorder(C, TRect(B.Left, M, B.Right, M + kGrooveStrip), Style);
        } else {
            const int M = B.Left + B.Width() / 2;
            DrawBorder(C, TRect(M - kGrooveStrip, B.Top, M, B.Bottom), Style);
            DrawBorder(C, TRect(M, B.Top, M + kGrooveStrip, B.Bottom), Style);
        }
    } else if (FSplitterStyle == ssGroupBar && UseGradients()) {
        DrawGroupBarBackground(C, B, ThemeAware(), FGradientPath, Color(), FGradientColorAdjustment);
    }
    if (FHotSpotVisible) DrawHotSpot(C, FHotSpotHighlighted, FHotSpotPointer);
}

// Paints in layers, each over the last: frame, fill, light edges, dividing line, triangles, dots.
// P matters only for a highlighted two-way hot spot that is not closed, where it picks the half to
// light.
void TRzSplitter::DrawHotSpot(TCanvas* C, bool Highlight, TPoint P) {
    const TRect& R = FHotSpotRect;
    if (R.Width() <= 0 || R.Height() <= 0) return;
    const bool Vertical = FOrientation == orVertical;
    const bool Both = FHotSpotDirection == hsdBoth;
    const int MX = R.Left + R.Width() / 2, MY = R.Top + R.Height() / 2;
    const TRect In = DrawSides(C, R, clBtnShadow, clBtnShadow, sdAllSides);
    // The fill, with the highlighted half on the pointer's side for a two-way hot spot.
    C->Brush()->SetColor(Highlight && !Both ? FHotSpotHighlight : clBtnFace);
    C->FillRect(In);
    if (Highlight && Both) {
        // A closed two-way hot spot offers a single move, so the whole inside stays in Half and is
        // highlighted.
        TRect Half = In;
        if (!FHotSpotClosed) {
            if (Vertical)
                (P.X < MX ? Half.Right : Half.Left) = MX;
            else
                (P.Y < MY ? Half.Bottom : Half.Top) = MY;
        }
        C->Brush()->SetColor(FHotSpotHighlight);
        C->FillRect(Half);
    }
    DrawSides(C, In, clBtnHighlight, clNone, TSides{sdLeft, sdTop});
    // The dividing line is a dark stroke on the middle with a light one a pixel before it, and is
    // drawn only while both moves are on offer.
    if (Both && !FHotSpotClosed) {
        C->Pen()->SetColor(clBtnShadow);
        if (Vertical)
            C->MoveTo(MX, R.Top + 1), C->LineTo(MX, R.Bottom - 1);
        else
            C->MoveTo(R.Left + 1, MY), C->LineTo(R.Right - 1, MY);
        C->Pen()->SetColor(clBtnHighlight);
        if (Vertical)
            C->MoveTo(MX - 1, R.Top + 1), C->LineTo(MX - 1, R.Bottom - 1);
        else
            C->MoveTo(R.Left + 1, MY - 1), C->LineTo(R.Right - 1, MY - 1);
    }
    // Triangles towards where the bar would go, 8 pixels in from each end on the middle line.
    const bool ToMin = FHotSpotDirection == hsdMin   ? !FHotSpotClosed
                       : FHotSpotDirection == hsdMax ? FHotSpotClosed
                                                     : FHotSpotClosedToMax;
    const TDirection Min = Vertical ? dirUp : dirLeft, Max = Vertical ? dirDown : dirRight;
    // An open two-way hot spot gets one triangle each way. Otherwise both point the same way: with
    // hsdMin that is towards the minimum while open and towards the maximum once closed.
    const TDirection First = Both && !FHotSpotClosed ? Min : ToMin ? Min : Max;
    const TDirection Second = Both && !FHotSpotClosed ? Max : First;
    C->Pen()->SetColor(clHighlight);
    C->Brush()->SetColor(clHighlight);
    if (Vertical) {
        DrawRzSplitTriangle(C, R.Left + kTriangleInset, MY, First);
        DrawRzSplitTriangle(C, R.Right - kTriangleInset, MY, Second);
    } else {
        DrawRzSplitTriangle(C, MX, R.Top + kTriangleInset, First);
        DrawRzSplitTriangle(C, MX, R.Bottom - kTriangleInset, Second);
    }
    // The grip dots, clear of a two-way hot spot's middle line.
    const int Middle = Vertical ? MX : MY;
    const bool Divided = Both && !FHotSpotClosed;
    // With the middle at 60, dots from 57 to 63 are left out.
    DrawRzSplitGripDots(C, R, Vertical, [&](int At) { return Divided && std::abs(At - Middle) <= 3; });
}

// The hot spot shows highlighted while the pointer is over it (the half under it for a two-way hot
// spot, redrawn as the pointer moves) and plain once it leaves.
void TRzSplitter::TrackHotSpot(TPoint P, bool Repeat) {
    if (!FHotSpotVisible) return;
    const bool Over = InHotSpot(P);
    // Entering always redraws. Further moves redraw only with Repeat and a two-way hot spot, since
    // the lit half may have changed; a one-way hot spot looks the same wherever the pointer is.
    if (Over && (!FHotSpotHighlighted || (Repeat && FHotSpotDirection == hsdBoth))) {
        FHotSpotHighlighted = true;
        FHotSpotPointer = P;
        InvalidateArea(FHotSpotRect);
    } else if (!Over && FHotSpotHighlighted) {
        FHotSpotHighlighted = false;
        InvalidateArea(FHotSpotRect);
    }
}

void TRzSplitter::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETCURSOR: {
        // Child windows pass this message up to their parent, with their own handle in WParam;
        // those go to the inherited handling.
        if (reinterpret_cast<HWND>(Message.WParam) != Handle()) break;
        const TPoint P = CursorPosition();
        // Tracking comes before the bar test, so that the highlight is also cleared when the
        // pointer moves off the bar within this window.
        TrackHotSpot(P, true);
        if (!RzPtInRect(FBarRect, P) || LockBar) break;
        const bool Vertical = FOrientation == orVertical;
        const TCursor C = InHotSpot(P) ? (Vertical ? crRzSplitVertHotSpot : crRzSplitHorzHotSpot)
                                       : (Vertical ? crRzSplitVert : crRzSplitHorz);
        win::SetCursor(Screen->Cursors(C));
        // A nonzero result tells Windows the cursor has been set, and returning here stops the
        // inherited handling from replacing it.
        Message.Result = 1;
        return;
    }
    case CM_MOUSELEAVE:
        TRzCustomPanel::Dispatch(Message);
        // Repeat is false because leaving needs at most the step back to plain.
        TrackHotSpot(CursorPosition(), false);
        return;
    case WM_SHOWWINDOW:
        TRzCustomPanel::Dispatch(Message);
        if (!ComponentState().Contains(csDestroying))
            for (TRzSplitterPane* Pane : FPanes)
                Pane->Invalidate();
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}
