/*
 * Turns the black pixels of mask bitmaps into window regions. CreateSkinRegion first has
 * CreateSkinMask build four resized edge bands, then BandRegion turns each band into a region at
 * its place in the target, and these are joined with the client rectangle. The scan is done by
 * CreateRgnFromBmp, which reads a 24-bit copy held by TFBitmap and writes one rectangle per black
 * run. A mask used at its own size goes straight from CreateSkinSimplyRegion to BandRegion.
 */
#include "skin/model/SkinRegion.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Region.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinPictures.h"

#include <cstring>

namespace {

// CreateRgnFromBmp copies this many bytes of the header struct and starts the rectangles right
// after them.
constexpr int kRegionHeaderSize = 32;
// The run list is copied as raw bytes, so this must equal the size of win::RECT, four 32-bit
// integers.
constexpr int kRegionRectSize = 16;

// A rectangle without area on either side is skipped, so callers may pass corners that have shrunk
// to nothing or turned negative.
void Copy(TBitmap* Dst, const TRect& D, TBitmap* Src, const TRect& S) {
    if (D.Width() <= 0 || D.Height() <= 0 || S.Width() <= 0 || S.Height() <= 0) return;
    Dst->Canvas()->CopyRect(D, Src->Canvas(), S);
}

// A band bitmap of the given size, outside everywhere until pieces of the mask are copied in.
void NewBand(TBitmap* Band, int W, int H) {
    Band->SetSize(W, H);
    Band->Canvas()->Brush()->SetStyle(bsSolid);
    // White counts as outside because only pure black pixels end up in a region.
    Band->Canvas()->Brush()->SetColor(clWhite);
    Band->Canvas()->FillRect(TRect(0, 0, W, H));
}

// Copies of the rows Top..Bottom (columns Left..Right) of the mask down the band from y = 0, each cut
// at the band's height. A middle of no or negative length is left out.
void TileDown(TBitmap* Band, TBitmap* Mask, int Left, int Right, int Top, int Bottom) {
    const int Piece = Bottom - Top;
    // A step of zero would never end the loop below.
    if (Piece <= 0) return;
    // With a piece of 10 rows and a band of 25, copies land at 0, 10 and 20, the last one cut to 5
    // rows.
    for (int Y = 0; Y < Band->Height(); Y += Piece) {
        const int H = std::min(Piece, Band->Height() - Y);
        Copy(Band, TRect(0, Y, Right - Left, Y + H), Mask, TRect(Left, Top, Right, Top + H));
    }
}

// Copies of the columns Left..Right (rows Top..Bottom of the mask) across the band from Start, each cut
// at End.
void TileAcross(TBitmap* Band, TBitmap* Mask, int Left, int Right, int Top, int Bottom, int Start, int End) {
    const int Piece = Right - Left;
    if (Piece <= 0) return;
    for (int X = Start; X < End; X += Piece) {
        // Source and target are cut alike, so the last tile is not scaled: 10 columns from 8 to 30
        // land at 8, 18 and 28, the last 2 wide.
        const int W = std::min(Piece, End - X);
        Copy(Band, TRect(X, 0, X + W, Bottom - Top), Mask, TRect(Left, Top, Left + W, Bottom));
    }
}

// Row 0 of the band stands for row ClientRect.Top of the mask. The middle is tiled over the full
// height first and the two fixed ends are copied over it, so the order matters; in a band shorter
// than both ends together, the bottom end covers part of the top one.
void SideBand(TBitmap* Band, TBitmap* Mask, int Left, int Right, int MidTop, int MidBottom,
              const TRect& ClientRect, int NewHeight) {
    const int W = Right - Left;
    NewBand(Band, W, NewHeight);
    if (MidBottom != MidTop) TileDown(Band, Mask, Left, Right, MidTop, MidBottom);
    const int TopEnd = MidTop - ClientRect.Top;
    if (TopEnd > 0) Copy(Band, TRect(0, 0, W, TopEnd), Mask, TRect(Left, ClientRect.Top, Right, MidTop));
    // With ClientRect.Bottom 100, MidBottom 85 and NewHeight 200, the 15 end rows go to rows 185
    // to 199.
    const int BottomEnd = ClientRect.Bottom - MidBottom;
    if (BottomEnd > 0)
        Copy(Band, TRect(0, NewHeight - BottomEnd, W, NewHeight), Mask,
             TRect(Left, MidBottom, Right, ClientRect.Bottom));
}

// The region of a band's black pixels at an offset; null for a band without pixels.
win::HRGN BandRegion(TBitmap* Band, int X, int Y) {
    // Bands that CreateSkinMask did not build still have size 0 and stop here.
    if (Band->Width() <= 0 || Band->Height() <= 0) return nullptr;
    std::unique_ptr<std::uint8_t[]> Data;
    const int Size = CreateRgnFromBmp(Band, X, Y, Data);
    if (Size == 0) return nullptr;
    return win::ExtCreateRegion(nullptr, Size, reinterpret_cast<const win::RGNDATA*>(Data.get()));
}

} // namespace

// Copies the bitmap into a DIB section of known layout, so that the scan can read plain bytes
// whatever the source's colour depth. When the copy cannot be set up, width and height are 0 and a
// scan loop makes no pass.
TFBitmap::TFBitmap(win::HBITMAP Bitmap) {
    win::BITMAP Record{};
    win::GetObject(win::ToObject(Bitmap), sizeof(Record), &Record);
    FWidth = std::max(0, static_cast<int>(Record.bmWidth));
    FHeight = std::max(0, static_cast<int>(Record.bmHeight));
    if (FWidth == 0 || FHeight == 0) return;
    win::BITMAPINFO Info{};
    Info.bmiHeader.biWidth = FWidth;
    // The negative height asks for top-down rows, so the first row in memory is the top one.
    Info.bmiHeader.biHeight = -FHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 24;
    Info.bmiHeader.biCompression = win::BI_RGB;
    void* Bits = nullptr;
    FSection = win::CreateDIBSection(nullptr, &Info, win::DIB_RGB_COLORS, &Bits, nullptr, 0);
    FDC = win::CreateCompatibleDC(nullptr);
    if (!FSection || !Bits || !FDC) {
        FWidth = FHeight = 0;
        return;
    }
    win::SelectObject(FDC, win::ToObject(FSection));
    win::HDC SourceDC = win::CreateCompatibleDC(nullptr);
    const win::HGDIOBJ Old = win::SelectObject(SourceDC, win::ToObject(Bitmap));
    win::BitBlt(FDC, 0, 0, FWidth, FHeight, SourceDC, 0, 0, win::SRCCOPY);
    win::SelectObject(SourceDC, Old);
    win::DeleteDC(SourceDC);
    // The remainder by 4 is just the padding that 3-byte pixels need: width 5 gives 15 + 1 = 16
    // bytes, width 3 gives 9 + 3 = 12.
    const int Stride = FWidth * 3 + FWidth % 4;
    FRows.resize(FHeight);
    for (int Y = 0; Y < FHeight; ++Y)
        FRows[Y] = static_cast<std::uint8_t*>(Bits) + static_cast<std::ptrdiff_t>(Y) * Stride;
}

TFBitmap::~TFBitmap() {
    // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
    if (FDC) win::DeleteDC(FDC);
    if (FSection) win::DeleteObject(win::ToObject(FSection));
}

int CreateRgnFromBmp(TBitmap* B, int XO, int YO, std::unique_ptr<std::uint8_t[]>& Data) {
    if (!B || B->Empty()) return 0;
    std::vector<win::RECT> Runs;
    {
        const TFBitmap Scan(B->Handle());
        for (int Y = 0; Y < Scan.Height(); ++Y) {
            int X = 0;
            while (X < Scan.Width()) {
                if (!Scan.IsBlack(X, Y)) {
                    ++X;
                    continue;
                }
                const int X0 = X;
                while (X < Scan.Width() && Scan.IsBlack(X, Y))
                    ++X;
                // Right and bottom are exclusive: black pixels 2 to 4 of row 7 with offsets 10 and
                // 20 give {12, 27, 15, 28}.
                Runs.push_back({X0 + XO, Y + YO, X + XO, Y + YO + 1});
            }
        }
    }
    // Three runs give 32 + 48 = 80 bytes; a bitmap without black pixels still gives the 32-byte
    // header.
    const std::size_t Size = kRegionHeaderSize + kRegionRectSize * Runs.size();
    Data = std::make_unique<std::uint8_t[]>(Size);
    std::memset(Data.get(), 0, Size);
    win::RGNDATAHEADER Header;
    Header.dwSize = kRegionHeaderSize;
    Header.iType = win::RDH_RECTANGLES;
    Header.nCount = static_cast<win::DWORD>(Runs.size());
    Header.nRgnSize = 0;
    Header.rcBound = {XO, YO, XO + B->Width(), YO + B->Height()};
    std::memcpy(Data.get(), &Header, kRegionHeaderSize);
    if (!Runs.empty())
        std::memcpy(Data.get() + kRegionHeaderSize, Runs.data(), kRegionRectSize * Runs.size());
    return static_cast<int>(Size);
}

// A handle already in Rgn is overwritten, not deleted.
void CreateSkinSimplyRegion(win::HRGN& Rgn, TBitmap* FMask) {
    Rgn = nullptr;
    if (!FMask || IsPictureEmpty(FMask)) return;
    Rgn = BandRegion(FMask, 0, 0);
}

void CreateSkinMask(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                    TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                    TRect NewClientRect, TBitmap* FMask, TBitmap* TopMask, TBitmap* LeftMask,
                    TBitmap* RightMask, TBitmap* BottomMask, int W, int H) {
    const int MaskW = FMask->Width(), MaskH = FMask->Height();
    // No band is taller than the window, whatever areas the skin gives: the rest would be cut off.
    const int NewH = std::min(RectHeight(NewClientRect), H);
    if (ClientRect.Left > 0 && NewH > 0)
        SideBand(LeftMask, FMask, 0, ClientRect.Left, LTPoint.Y, LBPoint.Y, ClientRect, NewH);
    if (MaskW - ClientRect.Right > 0 && NewH > 0)
        SideBand(RightMask, FMask, ClientRect.Right, MaskW, RTPoint.Y, RBPoint.Y, ClientRect, NewH);
    if (W > 0 && ClientRect.Top > 0) {
        NewBand(TopMask, W, std::min(ClientRect.Top, H));
        if (RTPoint.X != LTPoint.X)
            TileAcross(TopMask, FMask, LTPoint.X, RTPoint.X, 0, ClientRect.Top, NewLTPoint.X, NewRTPoint.X);
        // The corners are copied after the tiles. With MaskW 100, RTPoint.X 80, W 300 and
        // NewRTPoint.X 280, the right corner's 20 columns land at 280 to 299.
        Copy(TopMask, TRect(0, 0, LTPoint.X, ClientRect.Top), FMask, TRect(0, 0, LTPoint.X, ClientRect.Top));
        Copy(TopMask, TRect(NewRTPoint.X, 0, W, ClientRect.Top), FMask,
             TRect(RTPoint.X, 0, MaskW, ClientRect.Top));
    }
    const int BottomH = std::min(MaskH - ClientRect.Bottom, H);
    if (W >= 1 && BottomH >= 1) {
        NewBand(BottomMask, W, BottomH);
        TileAcross(BottomMask, FMask, LBPoint.X, RBPoint.X, ClientRect.Bottom, MaskH, NewLBPoint.X,
                   NewRBPoint.X);
        Copy(BottomMask, TRect(0, 0, LBPoint.X, BottomH), FMask,
             TRect(0, ClientRect.Bottom, LBPoint.X, MaskH));
        Copy(BottomMask, TRect(NewRBPoint.X, 0, W, BottomH), FMask,
             TRect(RBPoint.X, ClientRect.Bottom, MaskW, MaskH));
    }
}

void CreateSkinRegion(win::HRGN& Rgn, TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint,
                      TRect ClientRect, TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint,
                      TPoint NewRBPoint, TRect NewClientRect, TBitmap* FMask, int W, int H) {
    Rgn = nullptr;
    if (NewRTPoint.X < NewLTPoint.X || NewLBPoint.Y < NewLTPoint.Y) return;
    TBitmap TopMask, LeftMask, RightMask, BottomMask;
    CreateSkinMask(LTPoint, RTPoint, LBPoint, RBPoint, ClientRect, NewLTPoint, NewRTPoint, NewLBPoint,
                   NewRBPoint, NewClientRect, FMask, &TopMask, &LeftMask, &RightMask, &BottomMask, W, H);
    const win::HRGN Bands[] = {BandRegion(&TopMask, 0, 0), BandRegion(&BottomMask, 0, NewClientRect.Bottom),
                               BandRegion(&LeftMask, 0, NewClientRect.Top),
                               BandRegion(&RightMask, NewClientRect.Right, NewClientRect.Top)};
    // CombineRgn needs an existing target region, so the client rectangle is made first and the
    // bands are added to it.
    if (!IsNullRect(NewClientRect)) {
        Rgn = win::CreateRectRgn(NewClientRect.Left, NewClientRect.Top, NewClientRect.Right,
                                 NewClientRect.Bottom);
        for (win::HRGN Band : Bands)
            if (Band) win::CombineRgn(Rgn, Rgn, Band, win::RGN_OR);
    }
    // CombineRgn copies the shapes, so the band regions are still owned here and are freed whether
    // they were joined or not.
    for (win::HRGN Band : Bands)
        if (Band) win::DeleteObject(win::ToObject(Band));
}
