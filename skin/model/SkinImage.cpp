/*
 * Builds bitmaps of a requested size from areas of a skin picture: ends and corners are copied as
 * fixed pieces, and what lies between them is tiled or stretched. The nine-piece functions pack
 * their arguments into TNineSlice and TFlags and run Compose; the horizontal ones run
 * ComposeHorizontal; the vertical, background and border functions use TComposer directly.
 * TComposer does the copying for all of these and drops pieces without extent, so callers need not
 * test for them. A target must have its size before anything is copied into it. DrawGlyph stands
 * apart and paints one cell of a glyph strip onto a canvas.
 */
#include "skin/model/SkinImage.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinPictures.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Copies pieces of a skin area (coordinates relative to the area's top-left corner) onto a target.
class TComposer {
public:
    // Keeps plain pointers and frees nothing, so both bitmaps must outlive the composer. Origin is
    // where the area starts inside the picture; pass (0, 0) when source rectangles are already in
    // picture coordinates.
    TComposer(TBitmap* Target, TBitmap* Picture, TPoint Origin)
        : FTarget(Target), FPicture(Picture), FOrigin(Origin) {}

    // A plain copy when the sizes agree, a nearest-neighbour stretch otherwise. Pieces without extent
    // (a target smaller than its fixed pieces) draw nothing.
    void Put(const TRect& Dst, const TRect& Src) const {
        if (Dst.Width() <= 0 || Dst.Height() <= 0 || Src.Width() <= 0 || Src.Height() <= 0) return;
        // Only the source is shifted by the origin; Dst is already in target coordinates.
        const TRect S(Src.Left + FOrigin.X, Src.Top + FOrigin.Y, Src.Right + FOrigin.X,
                      Src.Bottom + FOrigin.Y);
        FTarget->Canvas()->CopyRect(Dst, FPicture->Canvas(), S);
    }

    // Copies of Src along x from Start, each cut at End, on the target rows Top..Bottom.
    void TileX(const TRect& Src, int Start, int End, int Top, int Bottom) const {
        const int W = Src.Width();
        if (W <= 0) return;
        // The loop runs to N inclusive so that a partial last copy is drawn. With W = 10, Start =
        // 5 and End = 32, N is 2 and the copies start at 5, 15 and 25, the last cut by 3 to 7
        // columns. When the length is an exact multiple, the extra copy is cut to width 0 and Put
        // drops it. An End before Start likewise draws nothing.
        const int N = (End - Start) / W;
        for (int I = 0; I <= N; ++I) {
            const int X = Start + I * W;
            const int Cut = std::max(0, X + W - End);
            // The source is cut by the same amount as the target, so the last copy is cropped and
            // not squeezed.
            Put(TRect(X, Top, X + W - Cut, Bottom), TRect(Src.Left, Src.Top, Src.Right - Cut, Src.Bottom));
        }
    }

    // The same scheme as TileX turned by a quarter: copies run down from Start, are cut at End,
    // and fill the columns Left to Right.
    void TileY(const TRect& Src, int Start, int End, int Left, int Right) const {
        const int H = Src.Height();
        if (H <= 0) return;
        const int N = (End - Start) / H;
        for (int I = 0; I <= N; ++I) {
            const int Y = Start + I * H;
            const int Cut = std::max(0, Y + H - End);
            Put(TRect(Left, Y, Right, Y + H - Cut), TRect(Src.Left, Src.Top, Src.Right, Src.Bottom - Cut));
        }
    }

    // Columns outer, rows inner, each copy cut at the area's right and bottom.
    void Tile2D(const TRect& Src, const TRect& Area) const {
        const int W = Src.Width(), H = Src.Height();
        if (W <= 0 || H <= 0) return;
        // As in TileX, the extra column and row of copies hold the partial ones and vanish in Put
        // when the area is an exact multiple.
        for (int I = 0; I <= Area.Width() / W; ++I) {
            const int X = Area.Left + I * W;
            const int CutX = std::max(0, X + W - Area.Right);
            for (int J = 0; J <= Area.Height() / H; ++J) {
                const int Y = Area.Top + J * H;
                const int CutY = std::max(0, Y + H - Area.Bottom);
                Put(TRect(X, Y, X + W - CutX, Y + H - CutY),
                    TRect(Src.Left, Src.Top, Src.Right - CutX, Src.Bottom - CutY));
            }
        }
    }

    // The stretched client: over the whole area, or as strips repeated across (spstHorz) or down
    // (spstVert). Clip, when set, keeps the strips inside the area.
    void StretchClient(const TRect& Src, const TRect& Area, TspStretchType Type, bool Clip) const {
        if (Area.Width() <= 0 || Area.Height() <= 0) return;
        if (Type == spstFull) {
            Put(Area, Src);
            return;
        }
        // The clip has to be set on the canvas that Put draws to. Strips are not cut like tiles:
        // with an area 25 wide and SW = 10 they start at 0, 10 and 20, and the last one runs 5
        // columns past the area unless Clip is set.
        win::HDC DC = FTarget->Canvas()->Handle();
        const int Saved = Clip ? win::SaveDC(DC) : 0;
        if (Clip) win::IntersectClipRect(DC, Area.Left, Area.Top, Area.Right, Area.Bottom);
        if (Type == spstHorz) {
            const int SW = Src.Width();
            // A strip keeps its source width and is stretched to the area's height. SW > 0 is
            // tested first, so an empty source never reaches the division.
            for (int K = 0; SW > 0 && K <= Area.Width() / SW; ++K)
                Put(Bounds(Area.Left + K * SW, Area.Top, SW, Area.Height()), Src);
        } else {
            const int SH = Src.Height();
            for (int K = 0; SH > 0 && K <= Area.Height() / SH; ++K)
                Put(Bounds(Area.Left, Area.Top + K * SH, Area.Width(), SH), Src);
        }
        // Brings back the clip region saved above, so later drawing on this bitmap is not held to
        // the client area.
        if (Clip) win::RestoreDC(DC, Saved);
    }

private:
    TBitmap* FTarget;
    TBitmap* FPicture;
    TPoint FOrigin;
};

// The old members are in coordinates of the skin area, the New ones in those of the target. A
// corner point tells where its corner stops: X along the top or bottom edge, Y along the side. The
// client rectangles give the border thickness. Slice fills the members by position, so their order
// must match its list.
struct TNineSlice {
    TPoint LTPoint, RTPoint, LBPoint, RBPoint;
    TRect ClientRect;
    TPoint NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint;
    TRect NewClientRect;
};

// Filled by position from brace lists in CreateSkinImage and CreateSkinImage2; moving a member
// here silently swaps flags there.
struct TFlags {
    bool DrawClient, LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect;
    TspStretchType StretchType;
};

// The full composition and its right-open form.
void Compose(const TNineSlice& G, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, const TFlags& F,
             bool RightOpen) {
    // The size is set before the checks, so a degenerate slice or an empty picture still leaves B
    // at W by H, with nothing copied into it.
    B->SetSize(W, H);
    if (G.RBPoint.X == G.LTPoint.X || G.RBPoint.Y == G.LTPoint.Y || IsPictureEmpty(SB)) return;
    const TComposer C(B, SB, TPoint(R.Left, R.Top));
    const int RW = RectWidth(R), RH = RectHeight(R);
    const TRect& Cl = G.ClientRect;
    const TRect& NCl = G.NewClientRect;

    // In the right-open form the middle runs on to the bitmap's edge, because no right corner
    // follows it.
    const int TopEnd = RightOpen ? W : G.NewRTPoint.X;
    const TRect TopMid(G.LTPoint.X, 0, G.RTPoint.X, Cl.Top);
    if (F.TopStretch)
        C.Put(TRect(G.NewLTPoint.X, 0, TopEnd, NCl.Top), TopMid);
    else
        C.TileX(TopMid, G.NewLTPoint.X, TopEnd, 0, NCl.Top);

    const int BottomEnd = RightOpen ? W : G.NewRBPoint.X;
    const TRect BottomMid(G.LBPoint.X, Cl.Bottom, G.RBPoint.X, RH);
    if (F.BottomStretch)
        C.Put(TRect(G.NewLBPoint.X, NCl.Bottom, BottomEnd, H), BottomMid);
    else
        C.TileX(BottomMid, G.NewLBPoint.X, BottomEnd, NCl.Bottom, H);

    if (F.LeftStretch)
        C.Put(TRect(0, G.NewLTPoint.Y, NCl.Left, G.NewLBPoint.Y),
              TRect(0, G.LTPoint.Y, Cl.Left, G.LBPoint.Y));
    else
        C.TileY(TRect(0, G.LTPoint.Y, NCl.Left, G.LBPoint.Y), G.NewLTPoint.Y, G.NewLBPoint.Y, 0, NCl.Left);

    if (!RightOpen) {
        const TRect RightMid(Cl.Right, G.RTPoint.Y, RW, G.RBPoint.Y);
        if (F.RightStretch)
            C.Put(TRect(NCl.Right, G.NewRTPoint.Y, W, G.NewRBPoint.Y), RightMid);
        else
            C.TileY(RightMid, G.NewRTPoint.Y, G.NewRBPoint.Y, NCl.Right, W);
    }

    // The fixed pieces go last, so where a small target makes them overlap the later one wins.
    C.Put(TRect(0, 0, G.NewLTPoint.X, NCl.Top), TRect(0, 0, G.LTPoint.X, Cl.Top));
    // A corner is L-shaped and needs two copies: the strip along the edge, then the side column
    // below it. With LTPoint (30, 25) and a client starting at (4, 20), these are 30 by 20 and 4
    // by 5 pixels. If the point lies on the client's corner, the second has no height and is
    // dropped.
    C.Put(TRect(0, NCl.Top, NCl.Left, G.NewLTPoint.Y), TRect(0, Cl.Top, Cl.Left, G.LTPoint.Y));
    if (!RightOpen) {
        C.Put(TRect(G.NewRTPoint.X, 0, W, NCl.Top), TRect(G.RTPoint.X, 0, RW, Cl.Top));
        C.Put(TRect(NCl.Right, NCl.Top, W, G.NewRTPoint.Y), TRect(Cl.Right, Cl.Top, RW, G.RTPoint.Y));
    }
    // At the bottom left the side column takes the corner down to the last row, so the strip after
    // it starts at the client's left edge and not at 0.
    C.Put(TRect(0, G.NewLBPoint.Y, NCl.Left, H), TRect(0, G.LBPoint.Y, Cl.Left, RH));
    C.Put(TRect(NCl.Left, NCl.Bottom, G.NewLBPoint.X, H), TRect(Cl.Left, Cl.Bottom, G.LBPoint.X, RH));
    if (!RightOpen) {
        C.Put(TRect(G.NewRBPoint.X, NCl.Bottom, W, H), TRect(G.RBPoint.X, Cl.Bottom, RW, RH));
        C.Put(TRect(NCl.Right, G.NewRBPoint.Y, W, NCl.Bottom), TRect(Cl.Right, G.RBPoint.Y, RW, Cl.Bottom));
    }

    if (!F.DrawClient) return;
    // Without a right border the client reaches the bitmap's right edge, whatever
    // NewClientRect.Right says.
    const TRect Area = RightOpen ? TRect(NCl.Left, NCl.Top, W, NCl.Bottom) : NCl;
    if (F.StretchEffect)
        C.StretchClient(Cl, Area, F.StretchType, true);
    else
        C.Tile2D(Cl, Area);
}

TNineSlice Slice(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                 TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                 TRect NewClientRect) {
    return {LTPoint,    RTPoint,    LBPoint,    RBPoint,    ClientRect,
            NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClientRect};
}

// Tells which fixed ends are drawn. A missing end is filled by the middle, but its columns still
// do not count as part of the middle's source.
enum class THorizontalKind { BothEnds, NoRightEnd, NoEnds };

void ComposeHorizontal(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, bool AStretch,
                       THorizontalKind Kind) {
    const int Height = RectHeight(R);
    B->SetSize(W, Height);
    // R is used in picture coordinates below, so the origin is (0, 0), unlike in Compose.
    const TComposer C(B, SB, TPoint(0, 0));
    if (Kind != THorizontalKind::NoEnds && LO != 0)
        C.Put(TRect(0, 0, LO, Height), TRect(R.Left, R.Top, R.Left + LO, R.Bottom));
    if (Kind == THorizontalKind::BothEnds && RO != 0)
        C.Put(TRect(W - RO, 0, W, Height), TRect(R.Right - RO, R.Top, R.Right, R.Bottom));
    // Example: an R 100 wide with LO = 10 and RO = 15 has a middle of 75 columns. For W = 200 and
    // both ends it fills columns 10 to 185, tiled from 10, 85 and 160, with the last copy cut to
    // 25 columns.
    TRect Middle(R.Left + LO, R.Top, R.Right - RO, R.Bottom);
    // A middle of width 0 counts as one column.
    if (Middle.Width() == 0) Middle.Right = Middle.Left + 1;
    const int Start = Kind == THorizontalKind::NoEnds ? 0 : LO;
    const int End = Kind == THorizontalKind::BothEnds ? W - RO : W;
    if (AStretch)
        C.Put(TRect(Start, 0, End, Height), Middle);
    else
        C.TileX(Middle, Start, End, 0, Height);
}

} // namespace

// The closed form with all four borders. B is resized to W by H here, so its earlier size and
// content do not matter.
void CreateSkinImage(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                     TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                     TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                     bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                     bool StretchEffect, TspStretchType StretchType) {
    Compose(Slice(LTPoint, RTPoint, LBPoint, RBPoint, ClientRect, NewLTPoint, NewRTPoint, NewLBPoint,
                  NewRBPoint, NewClientRect),
            B, SB, R, W, H,
            {DrawClient, LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType},
            false);
}

// Gives the same result as CreateSkinImage for the same arguments.
void CreateSkinImageBS(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                       TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                       TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                       bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                       bool StretchEffect, TspStretchType StretchType) {
    CreateSkinImage(LTPoint, RTPoint, LBPoint, RBPoint, ClientRect, NewLTPoint, NewRTPoint, NewLBPoint,
                    NewRBPoint, NewClientRect, B, SB, R, W, H, DrawClient, LeftStretch, TopStretch,
                    RightStretch, BottomStretch, StretchEffect, StretchType);
}

// The right-open form: no right border or right corners are drawn. The new right-hand points and
// NewClientRect.Right have no effect, but RTPoint.X and RBPoint.X still end the source of the top
// and bottom middles.
void CreateSkinImage2(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                      TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                      TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                      bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                      bool StretchEffect, TspStretchType StretchType) {
    Compose(Slice(LTPoint, RTPoint, LBPoint, RBPoint, ClientRect, NewLTPoint, NewRTPoint, NewLBPoint,
                  NewRBPoint, NewClientRect),
            B, SB, R, W, H,
            {DrawClient, LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType},
            true);
}

// Takes the target size from B itself, so B must be sized before the call.
void CreateStretchImage(TBitmap* B, TBitmap* SB, TRect R, TRect ClientRect, bool DrawClient) {
    const int W = B->Width(), H = B->Height();
    // The client takes up the whole change in size and the borders keep theirs: for an R 100 wide,
    // a client ending at 90 and a B 160 wide, the new client ends at 150 and the right border
    // stays 10 wide.
    const TRect NewCl(ClientRect.Left, ClientRect.Top, ClientRect.Right + W - RectWidth(R),
                      ClientRect.Bottom + H - RectHeight(R));
    // The client's own corners serve as corner points, in the order left-top, right-top,
    // left-bottom, right-bottom that CreateSkinImage expects.
    auto Corners = [](const TRect& Q) {
        return std::array<TPoint, 4>{TPoint(Q.Left, Q.Top), TPoint(Q.Right, Q.Top), TPoint(Q.Left, Q.Bottom),
                                     TPoint(Q.Right, Q.Bottom)};
    };
    const auto Old = Corners(ClientRect), New = Corners(NewCl);
    CreateSkinImage(Old[0], Old[1], Old[2], Old[3], ClientRect, New[0], New[1], New[2], New[3], NewCl, B, SB,
                    R, W, H, DrawClient, true, true, true, true, true, spstFull);
}

// The height argument is ignored in all three horizontal forms; B gets the height of R.
void CreateHSkinImage(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int, bool AStretch) {
    ComposeHorizontal(LO, RO, B, SB, R, W, AStretch, THorizontalKind::BothEnds);
}

void CreateHSkinImage2(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int, bool AStretch) {
    ComposeHorizontal(LO, RO, B, SB, R, W, AStretch, THorizontalKind::NoRightEnd);
}

void CreateHSkinImage3(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int, bool AStretch) {
    ComposeHorizontal(LO, RO, B, SB, R, W, AStretch, THorizontalKind::NoEnds);
}

// The vertical counterpart of CreateHSkinImage: the width argument is ignored and B gets the width
// of R. The fixed ends are TpO rows at the top and BO rows at the bottom. A middle of height 0
// draws nothing.
void CreateVSkinImage(int TpO, int BO, TBitmap* B, TBitmap* SB, TRect R, int, int H, bool AStretch) {
    const int Width = RectWidth(R);
    B->SetSize(Width, H);
    const TComposer C(B, SB, TPoint(0, 0));
    if (TpO != 0) C.Put(TRect(0, 0, Width, TpO), TRect(R.Left, R.Top, R.Right, R.Top + TpO));
    if (BO != 0) C.Put(TRect(0, H - BO, Width, H), TRect(R.Left, R.Bottom - BO, R.Right, R.Bottom));
    const TRect Middle(R.Left, R.Top + TpO, R.Right, R.Bottom - BO);
    if (AStretch)
        C.Put(TRect(0, TpO, Width, H - BO), Middle);
    else
        C.TileY(Middle, TpO, H - BO, 0, Width);
}

void CreateSkinBG(TRect ClientRect, TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H,
                  bool AStretch, TspStretchType StretchType) {
    B->SetSize(W, H);
    if (RectWidth(NewClientRect) == 0 || RectHeight(NewClientRect) == 0) return;
    const TComposer C(B, SB, TPoint(R.Left, R.Top));
    // Stretching paints at the client's place in B and without a clip, so a last strip may run
    // past the client. Tiling starts at (0, 0) and uses only the client's size.
    if (AStretch)
        C.StretchClient(ClientRect, NewClientRect, StretchType, false);
    else
        C.Tile2D(ClientRect, TRect(0, 0, RectWidth(NewClientRect), RectHeight(NewClientRect)));
}

// Paints the four borders into separate bitmaps: the top and bottom ones span the full width W,
// the side ones fill the height between them. The top and bottom must be made first, because the
// side height is worked out from their bitmaps.
void CreateSkinBorderImages(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                            TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                            TRect NewClientRect, TBitmap* LeftB, TBitmap* TopB, TBitmap* RightB,
                            TBitmap* BottomB, TBitmap* SB, TRect R, int W, int H, bool LeftStretch,
                            bool TopStretch, bool RightStretch, bool BottomStretch) {
    const int TopH = NewClientRect.Top;
    if (W > 0 && TopH > 0 && RTPoint.X > LTPoint.X) {
        TopB->SetSize(W, TopH);
        const TComposer C(TopB, SB, TPoint(R.Left, R.Top));
        const TRect Mid(LTPoint.X, 0, RTPoint.X, TopH);
        if (TopStretch)
            C.Put(TRect(NewLTPoint.X, 0, NewRTPoint.X, TopH), Mid);
        else
            C.TileX(Mid, 0, W, 0, TopH);
        C.Put(TRect(0, 0, NewLTPoint.X, TopH), TRect(0, 0, LTPoint.X, TopH));
        C.Put(TRect(NewRTPoint.X, 0, W, TopH), TRect(RTPoint.X, 0, RectWidth(R), TopH));
    }
    const int D = H - NewClientRect.Bottom;
    if (W > 0 && D > 0 && RBPoint.X > LBPoint.X) {
        BottomB->SetSize(W, D);
        // The last D rows of the area.
        const TComposer C(BottomB, SB, TPoint(R.Left, R.Bottom - D));
        const TRect Mid(LBPoint.X, 0, RBPoint.X, D);
        if (BottomStretch)
            C.Put(TRect(NewLBPoint.X, 0, NewRBPoint.X, D), Mid);
        else
            C.TileX(Mid, 0, W, 0, D);
        C.Put(TRect(0, 0, NewLBPoint.X, D), TRect(0, 0, LBPoint.X, D));
        C.Put(TRect(NewRBPoint.X, 0, W, D), TRect(RBPoint.X, 0, RectWidth(R), D));
    }
    // Reads the heights the bitmaps really have. When a strip above was skipped, its bitmap still
    // counts with the height it came in with.
    const int SideH = H - BottomB->Height() - TopB->Height();
    // Row 0 of a side strip stands for the client's top row, so source rows are moved up by
    // ClientRect.Top. With a client from 20 to 80, Top = 30, Bottom = 65 and SideH = 100, the
    // fixed pieces are rows 0 to 10 and 85 to 100, and a stretched middle fills 10 to 85. A tiled
    // middle runs over the full height and the fixed pieces then cover its ends.
    auto SideStrip = [&](TBitmap* Strip, int Width, int SrcLeft, int Top, int Bottom, bool Stretch) {
        Strip->SetSize(Width, SideH);
        const TComposer C(Strip, SB, TPoint(R.Left + SrcLeft, R.Top));
        const TRect Mid(0, Top, Width, Bottom);
        if (Stretch)
            C.Put(TRect(0, Top - ClientRect.Top, Width, SideH - (ClientRect.Bottom - Bottom)), Mid);
        else
            C.TileY(Mid, 0, SideH, 0, Width);
        if (Top > ClientRect.Top)
            C.Put(TRect(0, 0, Width, Top - ClientRect.Top), TRect(0, ClientRect.Top, Width, Top));
        if (ClientRect.Bottom > Bottom)
            C.Put(TRect(0, SideH - (ClientRect.Bottom - Bottom), Width, SideH),
                  TRect(0, Bottom, Width, ClientRect.Bottom));
    };
    if (NewClientRect.Left > 0 && SideH > 0 && LBPoint.Y > LTPoint.Y)
        SideStrip(LeftB, NewClientRect.Left, 0, LTPoint.Y, LBPoint.Y, LeftStretch);
    // The right strip is as wide as the target's right border, and its source begins at the
    // client's right edge.
    const int RightW = W - NewClientRect.Right;
    if (RightW >= 1 && SideH >= 1 && RBPoint.Y > RTPoint.Y)
        SideStrip(RightB, RightW, ClientRect.Right, RTPoint.Y, RBPoint.Y, RightStretch);
}

void DrawGlyph(TCanvas* Cnvs, int X, int Y, TBitmap* FGlyph, int FNumGlyphs, int FGlyphNum) {
    // A count below 1 has to stop here, before it is used as a divisor.
    if (!FGlyph || FGlyph->Empty() || FNumGlyphs < 1) return;
    const int CellW = FGlyph->Width() / FNumGlyphs;
    // The cell is copied to a bitmap of its own, so making it transparent does not change FGlyph.
    TBitmap Cell;
    Cell.SetSize(CellW, FGlyph->Height());
    // FGlyphNum counts from 1: in a strip 64 wide with 4 glyphs, number 2 is columns 16 to 32.
    Cell.Canvas()->CopyRect(TRect(0, 0, CellW, FGlyph->Height()), FGlyph->Canvas(),
                            TRect((FGlyphNum - 1) * CellW, 0, FGlyphNum * CellW, FGlyph->Height()));
    Cell.SetTransparent(true);
    Cnvs->Draw(X, Y, &Cell);
}
