// Composition of images from skin areas: nine-slice, right-open, whole-area stretch, one-direction
// strips, backgrounds, border strips and glyph cells, checked pixel by pixel on coded pictures.

#include "skin/model/SPUtils.h"
#include "tests/skin/model/SkinDrawFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace skin_draw_test;

// A skin area with every band, its geometry, and the geometry moved for a W x H target the way the
// callers move it.
struct TArea {
    TRect R;
    TRect Client;
    TPoint LT, RT, LB, RB;

    TRect NewClient(int W, int H) const {
        const int DX = W - RectWidth(R), DY = H - RectHeight(R);
        return {Client.Left, Client.Top, Client.Right + DX, Client.Bottom + DY};
    }
    void Compose(TBitmap* Target, TBitmap* Picture, int W, int H, bool DrawClient, bool L, bool T, bool Rt,
                 bool B, bool Effect, TspStretchType Type, bool RightOpen = false) const {
        const int DX = W - RectWidth(R), DY = H - RectHeight(R);
        auto Fn = RightOpen ? CreateSkinImage2 : CreateSkinImage;
        Fn(LT, RT, LB, RB, Client, LT, TPoint(RT.X + DX, RT.Y), TPoint(LB.X, LB.Y + DY),
           TPoint(RB.X + DX, RB.Y + DY), NewClient(W, H), Target, Picture, R, W, H, DrawClient, L, T, Rt, B,
           Effect, Type);
    }
};

// 7 x 6 at (2, 1) of a 12 x 9 picture: corners 2 wide, a top middle 3 wide, a client 3 x 2.
const TArea kFrame{{2, 1, 9, 7}, {2, 2, 5, 4}, {2, 2}, {5, 2}, {2, 4}, {5, 4}};

TColor Src(const TArea& A, int X, int Y) {
    return Coded(A.R.Left + X, A.R.Top + Y);
}

TEST(SkinImage, TargetOfTheAreaSizeReproducesItForEveryFlagCombination) {
    auto Picture = CodedPicture(12, 9);
    for (int Flags = 0; Flags < 32; ++Flags) {
        for (TspStretchType Type : {spstFull, spstHorz, spstVert}) {
            TBitmap Target;
            kFrame.Compose(&Target, Picture.get(), 7, 6, true, Flags & 1, Flags & 2, Flags & 4, Flags & 8,
                           Flags & 16, Type);
            ASSERT_EQ(Target.Width(), 7);
            for (int Y = 0; Y < 6; ++Y)
                for (int X = 0; X < 7; ++X)
                    ASSERT_EQ(At(Target, X, Y), Src(kFrame, X, Y))
                        << "flags " << Flags << " type " << Type << " at " << X << "," << Y;
        }
    }
}

// Targets larger or smaller than the area, by where target pixels take their source pixels from.
TEST(SkinImage, PiecesAreTiledStretchedOrClippedToTheTarget) {
    // A client piece 10 wide in a 12 x 3 area.
    const TArea Strip{{0, 0, 12, 3}, {1, 1, 11, 2}, {1, 1}, {11, 1}, {1, 2}, {11, 2}};
    struct Spot {
        int X, Y;   // in the target
        int SX, SY; // in the area
    };
    struct Case {
        const char* What;
        const TArea& Area;
        int PictureH; // the picture is 12 wide
        int W, H;
        bool DrawClient, StretchTop, Effect;
        TspStretchType Type;
        std::vector<Spot> Spots;
    };
    const Case Cases[] = {
        // The top middle runs over target columns 2..5: source columns 2, 3, 4, then one more; the
        // right corner keeps its pixels, moved by one.
        {"one column wider, tiled, repeats the first middle column",
         kFrame,
         9,
         8,
         6,
         true,
         false,
         false,
         spstFull,
         {{2, 0, 2, 0}, {3, 0, 3, 0}, {4, 0, 4, 0}, {5, 0, 2, 0}, {6, 0, 5, 0}, {7, 1, 6, 1}}},
        {"one column wider, stretched, leaves no middle column out",
         kFrame,
         9,
         8,
         6,
         true,
         true,
         false,
         spstFull,
         {{2, 0, 2, 0}, {5, 0, 4, 0}}},
        // The top middle span 2..8 is two whole copies of the 3-column piece.
        {"an exact multiple of the piece draws whole copies",
         kFrame,
         9,
         10,
         6,
         false,
         false,
         false,
         spstFull,
         {{2, 0, 2, 0}, {3, 0, 3, 0}, {4, 0, 4, 0}, {5, 0, 2, 0}, {6, 0, 3, 0}, {7, 0, 4, 0}, {8, 0, 5, 0}}},
        // The 3 x 2 client tiled over (2, 2)-(7, 7): columns repeat every 3, rows every 2.
        {"the client is tiled both ways",
         kFrame,
         9,
         11,
         9,
         true,
         false,
         false,
         spstFull,
         {{5, 2, 2, 2}, {6, 5, 3, 3}, {2, 6, 2, 2}}},
        // Composed 27 wide, the client is 25 wide: strips at 0, 10 and 20, the last one clipped before
        // the right band.
        {"horizontal strips, the last clipped",
         Strip,
         3,
         27,
         3,
         true,
         false,
         true,
         spstHorz,
         {{1, 1, 1, 1}, {11, 1, 1, 1}, {21, 1, 1, 1}, {25, 1, 5, 1}, {26, 1, 11, 1}}},
        // The top-right corner piece (source columns 5..6) lands on columns 1..2 over the top-left one.
        {"a target smaller than the fixed pieces lets the later piece win",
         kFrame,
         9,
         3,
         6,
         true,
         false,
         false,
         spstFull,
         {{0, 0, 0, 0}, {1, 0, 5, 0}, {2, 1, 6, 1}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        auto Picture = CodedPicture(12, C.PictureH);
        TBitmap Target;
        C.Area.Compose(&Target, Picture.get(), C.W, C.H, C.DrawClient, false, C.StretchTop, false, false,
                       C.Effect, C.Type);
        for (const Spot& S : C.Spots)
            EXPECT_EQ(At(Target, S.X, S.Y), Src(C.Area, S.SX, S.SY)) << S.X << "," << S.Y;
    }
}

TEST(SkinImage, EmptyPictureOrCollapsedGeometryOnlySizesTheTarget) {
    TBitmap Empty, Target;
    kFrame.Compose(&Target, &Empty, 9, 8, true, false, false, false, false, false, spstFull);
    EXPECT_EQ(Target.Width(), 9);
    EXPECT_EQ(Target.Height(), 8);
    EXPECT_EQ(At(Target, 4, 4), clWhite);
    auto Picture = CodedPicture(12, 9);
    TArea Collapsed = kFrame;
    Collapsed.RB.X = Collapsed.LT.X;
    TBitmap Untouched;
    Collapsed.Compose(&Untouched, Picture.get(), 9, 8, true, false, false, false, false, false, spstFull);
    EXPECT_EQ(At(Untouched, 0, 0), clWhite);
}

TEST(SkinImage, ZeroLengthMiddlesAndClientAreLeftOut) {
    auto Picture = CodedPicture(12, 9);
    // No top middle (RTPoint.X = LTPoint.X) and a client without width, all tiled.
    const TArea Thin{{2, 1, 9, 7}, {3, 2, 3, 4}, {2, 2}, {2, 2}, {2, 4}, {5, 4}};
    TBitmap Target;
    Thin.Compose(&Target, Picture.get(), 20, 15, true, false, false, false, false, false, spstFull);
    EXPECT_EQ(Target.Width(), 20);
    EXPECT_EQ(At(Target, 0, 0), Src(Thin, 0, 0));
    EXPECT_EQ(At(Target, 10, 5), clWhite); // the client stays as it was
    // Stretched client strips of no width are left out too.
    TBitmap Strips;
    Thin.Compose(&Strips, Picture.get(), 20, 15, true, false, false, false, false, true, spstHorz);
    EXPECT_EQ(At(Strips, 10, 5), clWhite);
}

TEST(SkinImage, RightOpenCompositionRunsTheTopAndClientToTheEdge) {
    auto Picture = CodedPicture(12, 9);
    TBitmap Target;
    kFrame.Compose(&Target, Picture.get(), 10, 6, true, false, false, false, false, false, spstFull, true);
    // The top middle tiles from 2 to the right edge: 2,3,4,2,3,4,2,3.
    EXPECT_EQ(At(Target, 9, 0), Src(kFrame, 3, 0));
    // The client runs to the edge as well; there is no right band.
    EXPECT_EQ(At(Target, 9, 2), Src(kFrame, 3, 2));
}

TEST(SkinImage, WholeAreaStretchKeepsOnePixelCorners) {
    auto Picture = CodedPicture(3, 3);
    TBitmap Target;
    Target.SetSize(100, 50);
    CreateStretchImage(&Target, Picture.get(), TRect(0, 0, 3, 3), TRect(1, 1, 2, 2), true);
    EXPECT_EQ(At(Target, 0, 0), Coded(0, 0));
    EXPECT_EQ(At(Target, 99, 0), Coded(2, 0));
    EXPECT_EQ(At(Target, 0, 49), Coded(0, 2));
    EXPECT_EQ(At(Target, 99, 49), Coded(2, 2));
    EXPECT_EQ(At(Target, 1, 0), Coded(1, 0));
    EXPECT_EQ(At(Target, 98, 0), Coded(1, 0));
    EXPECT_EQ(At(Target, 50, 25), Coded(1, 1));
}

TEST(SkinImage, OneDirectionStrips) {
    auto Picture = CodedPicture(12, 4);
    const TRect R(0, 1, 12, 3);
    TBitmap H1, H2, H3, V;
    // Left 5, right 3: the middle is columns 5..8, four wide.
    CreateHSkinImage(5, 3, &H1, Picture.get(), R, 14, 0, false);
    EXPECT_EQ(H1.Height(), 2);
    EXPECT_EQ(At(H1, 4, 0), Coded(4, 1));
    EXPECT_EQ(At(H1, 5, 0), Coded(5, 1));
    EXPECT_EQ(At(H1, 9, 1), Coded(5, 2));  // the second copy
    EXPECT_EQ(At(H1, 11, 0), Coded(9, 1)); // right end
    CreateHSkinImage2(5, 3, &H2, Picture.get(), R, 14, 0, false);
    EXPECT_EQ(At(H2, 13, 0), Coded(5, 1)); // the middle reaches the edge
    CreateHSkinImage3(5, 3, &H3, Picture.get(), R, 13, 0, false);
    EXPECT_EQ(At(H3, 0, 0), Coded(5, 1));
    EXPECT_EQ(At(H3, 11, 0), Coded(8, 1));
    EXPECT_EQ(At(H3, 12, 0), Coded(5, 1)); // the last copy cut at the edge to one column
    CreateVSkinImage(1, 1, &V, Picture.get(), TRect(2, 0, 4, 4), 0, 7, false);
    EXPECT_EQ(V.Width(), 2);
    EXPECT_EQ(At(V, 0, 0), Coded(2, 0));
    EXPECT_EQ(At(V, 0, 3), Coded(2, 1));
    EXPECT_EQ(At(V, 1, 6), Coded(3, 3));
}

TEST(SkinImage, BackgroundTilesFromTheOriginWhereverTheClientStarts) {
    auto Picture = CodedPicture(12, 9);
    TBitmap Target;
    CreateSkinBG(kFrame.Client, TRect(4, 3, 10, 7), &Target, Picture.get(), kFrame.R, 12, 9, false, spstFull);
    EXPECT_EQ(At(Target, 0, 0), Src(kFrame, 2, 2));
    EXPECT_EQ(At(Target, 3, 1), Src(kFrame, 2, 3));
    EXPECT_EQ(At(Target, 7, 0), clWhite); // beyond an area as large as the client
}

TEST(SkinImage, BorderStripsTileFromTheirOwnOrigin) {
    auto Picture = CodedPicture(12, 9);
    const int W = 10, H = 8;
    const TRect NC = kFrame.NewClient(W, H);
    TBitmap Left, Top, Right, Bottom;
    CreateSkinBorderImages(kFrame.LT, kFrame.RT, kFrame.LB, kFrame.RB, kFrame.Client, kFrame.LT,
                           TPoint(kFrame.RT.X + 3, 2), TPoint(2, kFrame.LB.Y + 2), TPoint(kFrame.RB.X + 3, 6),
                           NC, &Left, &Top, &Right, &Bottom, Picture.get(), kFrame.R, W, H, false, false,
                           false, false);
    ASSERT_EQ(Top.Width(), W);
    ASSERT_EQ(Top.Height(), 2);
    // Tiles start at x = 0 under the corners, so column 2 shows the piece's third column (a full
    // composition would show its first).
    EXPECT_EQ(At(Top, 2, 0), Src(kFrame, 4, 0));
    EXPECT_EQ(At(Top, 0, 0), Src(kFrame, 0, 0));
    EXPECT_EQ(At(Top, 9, 1), Src(kFrame, 6, 1));
    ASSERT_EQ(Bottom.Height(), 2);
    EXPECT_EQ(At(Bottom, 0, 1), Src(kFrame, 0, 5));
    ASSERT_EQ(Left.Height(), H - 4);
    EXPECT_EQ(At(Left, 1, 3), Src(kFrame, 1, 3));
    ASSERT_EQ(Right.Width(), 2);
    EXPECT_EQ(At(Right, 0, 0), Src(kFrame, 5, 2));
}

TEST(SkinImage, GlyphCellWithItsBottomLeftColourTransparent) {
    auto Strip =
        MakeBitmap(48, 4, [](int X, int Y) { return X == 16 && Y == 3 ? TColor(0x00FF00) : Coded(X, Y); });
    // Make the cell's bottom-left colour appear once more inside the cell: it must not be drawn.
    Strip->Canvas()->SetPixels(20, 1, 0x00FF00);
    auto Canvas = MakeBitmap(20, 6, [](int, int) { return clGray; });
    DrawGlyph(Canvas->Canvas(), 2, 1, Strip.get(), 3, 2);
    EXPECT_EQ(At(*Canvas, 2, 1), Coded(16, 0));
    EXPECT_EQ(At(*Canvas, 17, 4), Coded(31, 3));
    EXPECT_EQ(At(*Canvas, 6, 2), clGray);
    EXPECT_EQ(At(*Canvas, 2, 4), clGray);
    EXPECT_EQ(At(*Canvas, 18, 1), clGray);
}

} // namespace
