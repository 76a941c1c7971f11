// Putting a TspBitmap onto a DC, a canvas or another TspBitmap: the three drawing modes, the
// nearest-neighbour stretch, tiling, drawing underneath, importing graphics, fills and reflections.
#include "platform/core/Exception.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpBitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Selects the routine that moves one row of pixels. ModeOf works it out from the bitmap's flags at
// every draw, so a changed flag takes effect with the next call.
enum class TDrawMode { Opaque, Transparent, Alpha };

// The alpha flag is tested first, so a bitmap with both flags set is blended and its key colour
// gets no special handling.
TDrawMode ModeOf(const TspBitmap& Bitmap) {
    if (Bitmap.AlphaBlend()) return TDrawMode::Alpha;
    return Bitmap.Transparent() ? TDrawMode::Transparent : TDrawMode::Opaque;
}

// Count is in pixels, not bytes. Source and Dest must both hold that many, because no clipping
// happens at this level; StretchRows has done it by then.
void LineByMode(TDrawMode Mode, const TspColor* Source, TspColor* Dest, int Count) {
    switch (Mode) {
    case TDrawMode::Alpha:
        spx::LineAlphaBlend(Source, Dest, Count);
        break;
    case TDrawMode::Transparent:
        spx::LineTransparent(Source, Dest, Count);
        break;
    case TDrawMode::Opaque:
        spx::MoveLongword(Source, Dest, Count);
        break;
    }
}

// Rows of 32-bit pixels stored top-down or bottom-up.
struct TPixelRows {
    TspColor* Top = nullptr;
    // Negative for bottom-up storage, where the next row down lies at a lower address. Top still
    // points at the topmost visible row, so Row(Y) works for both layouts.
    std::ptrdiff_t Step = 0; // pixels from one row to the next one down
    int Width = 0;
    int Height = 0;
    TspColor* Row(int Y) const { return Top + Y * Step; }
};

// The width doubles as the row step, since 32-bit rows need no padding to stay aligned.
TPixelRows RowsOf(TspBitmap& Bitmap) {
    return {Bitmap.PixelData(), Bitmap.Width(), Bitmap.Width(), Bitmap.Height()};
}

// Rectangles that don't overlap give an inverted result with Right below Left or Bottom below Top,
// so callers test it with IsEmpty before using its size.
TRect Intersect(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
}

bool IsEmpty(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

// Maps destination position I (0 = the first of R) onto the source span [S0, S0 + SLen): truncating
// for bitmap targets, rounding for raw DIB targets.
int MapPosition(int I, int RLen, int S0, int SLen, bool Round) {
    // A destination one pixel long has no span to interpolate over, and RLen - 1 would divide by
    // zero, so it shows the middle of the source: S0 = 10 and SLen = 5 give (20 + 4) / 2 = 12.
    if (RLen < 2) return (S0 + S0 + SLen - 1) / 2;
    // The first and last destination pixels land exactly on the ends of the source span. With RLen
    // = 5, S0 = 0 and SLen = 3, position 3 is 3 * 2 / 4 = 1.5, which becomes 2 here and 1 in the
    // truncating branch.
    if (Round) return static_cast<int>(std::nearbyint(static_cast<double>(I) * (SLen - 1) / (RLen - 1) + S0));
    return static_cast<int>(static_cast<long long>(I) * (SLen - 1) / (RLen - 1)) + S0;
}

// Draws S of Source onto R of the target, limited to Clip; nothing when S leaves the source.
void StretchRows(const TPixelRows& Dst, const TRect& R, TRect Clip, const TRect& S, TspBitmap& Source,
                 TDrawMode Mode, bool Round) {
    if (IsEmpty(S) || Source.Empty()) return;
    // R itself stays uncut, because the mapping below measures positions from its edges. Cutting
    // it along with Clip would change the scale of a partly visible picture.
    Clip = Intersect(Intersect(Clip, TRect(0, 0, Dst.Width, Dst.Height)), R);
    if (IsEmpty(Clip)) return;
    // The source rectangle is refused rather than trimmed: one column too many and nothing is
    // drawn at all. The loops below rely on this to index source rows without further checks.
    if (S.Left < 0 || S.Top < 0 || S.Right > Source.Width() || S.Bottom > Source.Height()) return;
    const int N = Clip.Width();
    // At equal sizes the rows go straight from source to target, with only the clipped-off left
    // and top parts added to the source position.
    if (S.Width() == R.Width() && S.Height() == R.Height()) {
        for (int Y = Clip.Top; Y < Clip.Bottom; ++Y)
            LineByMode(Mode, Source.GetPixelPtr(S.Left + Clip.Left - R.Left, S.Top + Y - R.Top),
                       Dst.Row(Y) + Clip.Left, N);
        return;
    }
    // The column mapping is the same for every row, so it is worked out once for the visible
    // columns.
    std::vector<int> Columns(N);
    for (int I = 0; I < N; ++I)
        Columns[I] = MapPosition(Clip.Left + I - R.Left, R.Width(), S.Left, S.Width(), Round);
    std::vector<TspColor> Scratch(N);
    // When enlarging, neighbouring target rows often map to the same source row, and Scratch is
    // then reused. -1 can't match a real row, so the first pass always fills it.
    int LastRow = -1;
    for (int Y = Clip.Top; Y < Clip.Bottom; ++Y) {
        const int Sy = MapPosition(Y - R.Top, R.Height(), S.Top, S.Height(), Round);
        if (Sy != LastRow) {
            const TspColor* Line = Source.GetScanLine(Sy);
            for (int I = 0; I < N; ++I)
                Scratch[I] = Line[Columns[I]];
            LastRow = Sy;
        }
        LineByMode(Mode, Scratch.data(), Dst.Row(Y) + Clip.Left, N);
    }
}

// The pixels of a DC that draws on a 32-bit bottom-up DIB section, with its logical offset.
bool ForeignDib(win::HDC DC, TPixelRows& Rows, win::POINT& Offset) {
    if (!EnableDibOperation) return false;
    win::DIBSECTION Section{};
    auto Selected = win::GetCurrentObject(DC, win::OBJ_BITMAP);
    // GetObject fills a whole DIBSECTION only for a DIB section. For a device-dependent bitmap it
    // returns a smaller size, and the caller falls back to GDI.
    if (!Selected || win::GetObject(Selected, sizeof(Section), &Section) != sizeof(Section)) return false;
    // A positive biHeight marks a bottom-up DIB; top-down ones are left to the GDI path.
    if (Section.dsBm.bmBitsPixel != 32 || Section.dsBmih.biHeight <= 0) return false;
    gdi::TextContext Context;
    if (!gdi::GetTextContext(DC, Context) || !Context.surface || Context.surface->BitsPerPixel() != 32)
        return false;
    Rows.Top = Context.surface->Row32(0);
    // The distance is measured between two real rows, so its sign follows the storage order. The
    // modulo keeps a surface of height 1 on row 0, giving a step of 0.
    Rows.Step = Context.surface->Row32(1 % Context.surface->Height()) - Rows.Top;
    Rows.Width = Context.surface->Width();
    Rows.Height = Context.surface->Height();
    Offset = Context.logicalToSurface;
    return true;
}

// Moves a rectangle from a DC's logical coordinates to pixel positions on its surface, which
// direct pixel access needs because GDI no longer applies the origin.
TRect Offset(const TRect& R, win::POINT P) {
    return {R.Left + P.x, R.Top + P.y, R.Right + P.x, R.Bottom + P.y};
}

// The cells of a tiling, each with the part of the source it shows.
template <class F> void ForEachTile(const TRect& D, const TRect& S, F&& DrawCell) {
    const int Tw = S.Width(), Th = S.Height();
    if (Tw <= 0 || Th <= 0 || IsEmpty(D)) return;
    // Rounded up so that a partial tile counts: a width of 25 with 10-pixel tiles gives 3 columns,
    // at 0, 10 and 20, the last cut to 5 pixels.
    const int Cols = (D.Width() + Tw - 1) / Tw, Rows = (D.Height() + Th - 1) / Th;
    for (int I = 0; I <= Cols; ++I) {
        for (int J = 0; J <= Rows; ++J) {
            const TRect Cell = Intersect(Bounds(D.Left + I * Tw, D.Top + J * Th, Tw, Th), D);
            // The loops run one index past the count, and that extra cell is empty. The break
            // leaves just the inner loop; an extra column ends at its first cell.
            if (IsEmpty(Cell)) break;
            // The source part shrinks with the cell, so edge tiles are cut off instead of
            // squeezed, and each cell is drawn at its original scale.
            DrawCell(Cell, Bounds(S.Left, S.Top, Cell.Width(), Cell.Height()));
        }
    }
}

// An empty clip rectangle means no limit. The test merely skips cells that lie wholly outside; a
// cell that touches the clip is drawn in full, beyond the clip's edge too.
bool Meets(const TRect& Cell, const TRect& Clip) {
    return IsEmpty(Clip) || !IsEmpty(Intersect(Cell, Clip));
}

} // namespace

// ---- Draw ---------------------------------------------------------------------------------------------

void TspBitmap::Draw(win::HDC DC, int X, int Y) {
    Draw(DC, Bounds(X, Y, FWidth, FHeight), TRect(0, 0, FWidth, FHeight));
}

void TspBitmap::Draw(win::HDC DC, int X, int Y, const TRect& SrcRect) {
    Draw(DC, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}

void TspBitmap::Draw(win::HDC DC, const TRect& DstRect) {
    Draw(DC, DstRect, TRect(0, 0, FWidth, FHeight));
}

// The other DC and canvas overloads end up here. A DC belonging to a TspBitmap is redirected to
// the pixel routines; any other DC is served by GDI according to the mode.
void TspBitmap::Draw(win::HDC DC, const TRect& DstRect, const TRect& SrcRect) {
    if (Empty() || !DC) return;
    if (TspBitmap* Target = FindBitmapByDC(DC)) {
        gdi::TextContext Context;
        gdi::GetTextContext(DC, Context);
        // Direct pixel writes bypass the DC's origin, so the destination is shifted by it first.
        Draw(Target, Offset(DstRect, Context.logicalToSurface), SrcRect);
        return;
    }
    const int W = DstRect.Width(), H = DstRect.Height();
    switch (ModeOf(*this)) {
    case TDrawMode::Opaque:
        // This mode drops surplus rows and columns instead of combining them, so shrinking doesn't
        // invent mixed colours.
        win::SetStretchBltMode(DC, win::COLORONCOLOR);
        win::StretchBlt(DC, DstRect.Left, DstRect.Top, W, H, FMemoryDC, SrcRect.Left, SrcRect.Top,
                        SrcRect.Width(), SrcRect.Height(), win::SRCCOPY);
        break;
    case TDrawMode::Transparent:
        // The function is reached through a pointer that can be null, in which case nothing is
        // drawn in this mode.
        if (TransparentBltFunc)
            TransparentBltFunc(DC, DstRect.Left, DstRect.Top, W, H, FMemoryDC, SrcRect.Left, SrcRect.Top,
                               SrcRect.Width(), SrcRect.Height(), kTransparentKeyRGB);
        break;
    case TDrawMode::Alpha: {
        // Blend in software over a copy of what the DC shows, then put the result back.
        if (W <= 0 || H <= 0) return;
        TspBitmap Under;
        Under.SetSize(W, H);
        // The background has to be captured before blending, since the result depends on what lies
        // under each pixel. The blend then also takes care of any stretching, and the final copy
        // is one to one.
        win::BitBlt(Under.MemoryDC(), 0, 0, W, H, DC, DstRect.Left, DstRect.Top, win::SRCCOPY);
        Draw(&Under, TRect(0, 0, W, H), SrcRect);
        win::BitBlt(DC, DstRect.Left, DstRect.Top, W, H, Under.MemoryDC(), 0, 0, win::SRCCOPY);
        break;
    }
    }
}

void TspBitmap::Draw(TCanvas* Canvas, int X, int Y) {
    Draw(Canvas->Handle(), X, Y);
}

void TspBitmap::Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect) {
    Draw(Canvas->Handle(), X, Y, SrcRect);
}

void TspBitmap::Draw(TCanvas* Canvas, const TRect& DstRect) {
    Draw(Canvas->Handle(), DstRect);
}

void TspBitmap::Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
    Draw(Canvas->Handle(), DstRect, SrcRect);
}

void TspBitmap::Draw(TspBitmap* Bitmap, int X, int Y) {
    Draw(Bitmap, Bounds(X, Y, FWidth, FHeight), TRect(0, 0, FWidth, FHeight));
}

void TspBitmap::Draw(TspBitmap* Bitmap, int X, int Y, const TRect& SrcRect) {
    Draw(Bitmap, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}

void TspBitmap::Draw(TspBitmap* Bitmap, const TRect& DstRect) {
    Draw(Bitmap, DstRect, TRect(0, 0, FWidth, FHeight));
}

// Every bitmap-to-bitmap draw goes through here. The destination doubles as the clip, so only the
// target's own edges cut the picture, and the mode comes from this bitmap, not from the target.
void TspBitmap::Draw(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
    if (!Bitmap || Bitmap->Empty()) return;
    StretchRows(RowsOf(*Bitmap), DstRect, DstRect, SrcRect, *this, ModeOf(*this), false);
}

// ---- tiling -------------------------------------------------------------------------------------------

void TspBitmap::Tile(win::HDC DC, const TRect& DstRect, const TRect& SrcRect) {
    if (SrcRect.Width() <= 0 || SrcRect.Height() <= 0 || !DC) return;
    if (TspBitmap* Target = FindBitmapByDC(DC)) {
        gdi::TextContext Context;
        gdi::GetTextContext(DC, Context);
        Tile(Target, Offset(DstRect, Context.logicalToSurface), SrcRect);
        return;
    }
    TPixelRows Rows;
    win::POINT Origin;
    // Determined once before the loop, as all cells share the same surface. Rows and Origin are
    // filled in only when this returns true.
    const bool Dib = ForeignDib(DC, Rows, Origin);
    ForEachTile(DstRect, SrcRect, [&](const TRect& Cell, const TRect& CellSource) {
        if (Dib) {
            const TRect Moved = Offset(Cell, Origin);
            StretchRows(Rows, Moved, Moved, CellSource, *this, ModeOf(*this), true);
        } else {
            Draw(DC, Cell, CellSource);
        }
    });
}

void TspBitmap::Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
    Tile(Canvas->Handle(), DstRect, SrcRect);
}

void TspBitmap::Tile(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
    ForEachTile(DstRect, SrcRect,
                [&](const TRect& Cell, const TRect& CellSource) { Draw(Bitmap, Cell, CellSource); });
}

// Each cell that meets the clip goes through Draw. Cells and ClipRect are compared in the DC's
// logical coordinates, so both must use the same origin.
void TspBitmap::TileClip(win::HDC DC, const TRect& DstRect, const TRect& SrcRect, const TRect& ClipRect) {
    ForEachTile(DstRect, SrcRect, [&](const TRect& Cell, const TRect& CellSource) {
        if (Meets(Cell, ClipRect)) Draw(DC, Cell, CellSource);
    });
}

void TspBitmap::TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect, const TRect& ClipRect) {
    TileClip(Canvas->Handle(), DstRect, SrcRect, ClipRect);
}

void TspBitmap::TileClip(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect,
                         const TRect& ClipRect) {
    ForEachTile(DstRect, SrcRect, [&](const TRect& Cell, const TRect& CellSource) {
        if (Meets(Cell, ClipRect)) Draw(Bitmap, Cell, CellSource);
    });
}

// ---- this bitmap as the target ------------------------------------------------------------------------

void TspBitmap::MergeDraw(TspBitmap& Source, int X, int Y, TRect SrcRect) {
    if (Empty() || Source.Empty()) return;
    // Trimming the left or top of the source moves the target by the same amount, which keeps the
    // remaining pixels in place: Left = -3 with X = 10 becomes Left = 0 with X = 13.
    if (SrcRect.Left < 0) {
        X += -SrcRect.Left;
        SrcRect.Left = 0;
    }
    if (SrcRect.Top < 0) {
        Y += -SrcRect.Top;
        SrcRect.Top = 0;
    }
    SrcRect.Right = std::min(SrcRect.Right, Source.Width());
    SrcRect.Bottom = std::min(SrcRect.Bottom, Source.Height());
    for (int Sy = SrcRect.Top; Sy < SrcRect.Bottom; ++Sy) {
        const int Dy = Y + Sy - SrcRect.Top;
        if (Dy < 0 || Dy >= FHeight) continue;
        for (int Sx = SrcRect.Left; Sx < SrcRect.Right; ++Sx) {
            const int Dx = X + Sx - SrcRect.Left;
            if (Dx < 0 || Dx >= FWidth) continue;
            TspColor& D = *GetPixelPtr(Dx, Dy);
            const TspColor S = Source.GetScanLine(Sy)[Sx];
            // The target's own alpha decides here, the reverse of an ordinary draw. D is therefore
            // passed as the upper pixel and S as the lower one.
            const auto A = AlphaOf(D);
            if (A == 0)
                D = S;
            else if (A != 255)
                D = spx::PixelAlphaBlend(D, S);
        }
    }
}

// A TGraphic can only draw on a canvas, so it is drawn on a magenta scratch bitmap and the pixels
// that changed are copied over. Parts of the graphic that are exactly magenta count as untouched
// and leave this bitmap as it was.
void TspBitmap::DrawGraphic(TGraphic* Graphic, const TRect& Rect) {
    if (Empty() || !Graphic) return;
    constexpr TColor kMagenta = 0xFF00FF;
    TBitmap Scratch;
    Scratch.SetPixelFormat(pf32bit);
    Scratch.SetSize(FWidth, FHeight);
    TCanvas* Canvas = Scratch.Canvas();
    Canvas->Brush()->SetColor(kMagenta);
    Canvas->Pen()->SetColor(kMagenta);
    // The rectangle reaches one pixel past each side so that its outline falls outside and the
    // whole surface is filled.
    Canvas->Rectangle(-1, -1, FWidth + 1, FHeight + 1);
    Canvas->StretchDraw(Rect, Graphic);
    for (int Y = 0; Y < FHeight; ++Y) {
        // The comparison below masks off the top byte, since GDI drawing doesn't maintain it and
        // it would upset the match with the key.
        const auto* Line = static_cast<const TspColor*>(Scratch.ScanLine(Y));
        TspColor* Dest = GetScanLine(Y);
        for (int X = 0; X < FWidth; ++X)
            if ((Line[X] & 0x00FFFFFFu) != 0x00FF00FFu) Dest[X] = Line[X];
    }
}

// With alpha blending on, the colour is laid over the existing pixels according to its own alpha;
// otherwise it replaces them, alpha included.
void TspBitmap::FillRect(const TRect& Rect, TspColor Color) {
    if (Empty()) return;
    const TRect R = Intersect(Rect, TRect(0, 0, FWidth, FHeight));
    if (R.Width() < 1 || R.Height() < 1) return;
    if (FAlphaBlend) {
        std::vector<TspColor> Line(R.Width(), Color);
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            spx::LineAlphaBlend(Line.data(), GetPixelPtr(R.Left, Y), R.Width());
    } else {
        // The corner passed here is the last pixel inside the rectangle, hence the - 1 on the
        // exclusive right and bottom edges.
        spx::FillLongwordRect(FPixelData, FWidth, R.Left, R.Top, R.Right - 1, R.Bottom - 1, Color);
    }
}

// Turns the bitmap into its own mirror image, fading out downwards. It works in place, so a second
// call flips the picture back and fades it again. Divisor must not be 0.
void TspBitmap::ReflectionBy(int Divisor) {
    if (Empty()) return;
    FlipVert();
    double K = 1.0;
    // The factor falls from 1 to 0 over the upper half of the rows and is negative below, where
    // the clamp makes pixels fully transparent. With 10 rows, Divisor 3 and alpha 255, row 0 gets
    // 85, row 2 gets 153 / 3 = 51 and row 5 gets 0.
    const double Step = 2.0 / FHeight;
    for (int Y = 0; Y < FHeight; ++Y, K -= Step) {
        TspColor* Line = GetScanLine(Y);
        for (int X = 0; X < FWidth; ++X) {
            const int A = AlphaOf(Line[X]);
            if (A == 0) continue;
            const int NewAlpha = std::max(0, static_cast<int>(std::nearbyint(K * A)) / Divisor);
            Line[X] = (Line[X] & 0x00FFFFFFu) | (TspColor(NewAlpha) << 24);
        }
    }
}

void TspBitmap::Reflection() {
    ReflectionBy(3);
}

void TspBitmap::Reflection2() {
    ReflectionBy(4);
}

void TspBitmap::Reflection3() {
    ReflectionBy(2);
}
