// Window regions from mask pictures: run data, resized band masks and the region of a resized element.

#include "platform/gdi/DC.h"
#include "platform/gdi/Region.h"
#include "skin/model/SPUtils.h"
#include "tests/skin/model/SkinDrawFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace skin_draw_test;

win::RGNDATAHEADER HeaderOf(const std::unique_ptr<std::uint8_t[]>& Data) {
    win::RGNDATAHEADER H;
    // The header is copied out and not read through a cast pointer, because a byte buffer gives no
    // promise of holding a header object at that address.
    std::memcpy(&H, Data.get(), sizeof(H));
    return H;
}

win::RECT RectAt(const std::unique_ptr<std::uint8_t[]>& Data, int I) {
    win::RECT R;
    std::memcpy(&R, Data.get() + 32 + 16 * I, sizeof(R));
    return R;
}

TEST(SkinRegion, RunsOfBlackPixelsBecomeRectanglesWithTheOffsets) {
    auto Mask = MakeBitmap(3, 2, [](int X, int Y) { return Y == 0 && X != 1 ? clBlack : clWhite; });
    std::unique_ptr<std::uint8_t[]> Data;
    // Row 0 is black, white, black and row 1 is all white. That makes two runs, and 32 + 2 * 16 =
    // 64 bytes.
    ASSERT_EQ(CreateRgnFromBmp(Mask.get(), 10, 20, Data), 64);
    const auto H = HeaderOf(Data);
    EXPECT_EQ(H.dwSize, 32u);
    EXPECT_EQ(H.iType, 1u);
    EXPECT_EQ(H.nCount, 2u);
    // The bound is the whole 3 x 2 picture moved by the offsets, not the tight box around the
    // runs: its bottom is 22 although row 1 has no black pixel.
    EXPECT_EQ(H.rcBound, (win::RECT{10, 20, 13, 22}));
    EXPECT_EQ(RectAt(Data, 0), (win::RECT{10, 20, 11, 21}));
    EXPECT_EQ(RectAt(Data, 1), (win::RECT{12, 20, 13, 21}));

    // Only (0, 0, 0) is inside: a blue of 1 is not.
    auto Almost = MakeBitmap(3, 2, [](int, int) { return TColor(0x010000); });
    std::unique_ptr<std::uint8_t[]> None;
    // A picture without black pixels still gives a valid header with no rectangles, hence 32
    // bytes. An empty bitmap, tested below, gives 0 and leaves the pointer null.
    EXPECT_EQ(CreateRgnFromBmp(Almost.get(), 0, 0, None), 32);
    EXPECT_EQ(HeaderOf(None).nCount, 0u);

    TBitmap Empty;
    std::unique_ptr<std::uint8_t[]> Untouched;
    EXPECT_EQ(CreateRgnFromBmp(&Empty, 0, 0, Untouched), 0);
    EXPECT_EQ(Untouched, nullptr);
}

TEST(SkinRegion, MaskWithMoreRunsThanAnyFixedListHolds) {
    // Every other pixel black: 100 runs in each of 200 rows.
    auto Mask = MakeBitmap(200, 200, [](int X, int) { return X % 2 == 0 ? clBlack : clWhite; });
    std::unique_ptr<std::uint8_t[]> Data;
    const int Size = CreateRgnFromBmp(Mask.get(), 0, 0, Data);
    EXPECT_EQ(HeaderOf(Data).nCount, 20000u);
    EXPECT_EQ(Size, 32 + 16 * 20000);
    // Index 19999 is 199 * 100 + 99, the last run of the last row: one pixel at x 198, y 199, with
    // right and bottom exclusive.
    EXPECT_EQ(RectAt(Data, 19999), (win::RECT{198, 199, 199, 200}));
    // Windows itself has to accept the data, which checks that the size returned and the count in
    // the header agree.
    win::HRGN Region = win::ExtCreateRegion(nullptr, Size, reinterpret_cast<const win::RGNDATA*>(Data.get()));
    ASSERT_NE(Region, nullptr);
    EXPECT_TRUE(win::PtInRegion(Region, 198, 150));
    EXPECT_FALSE(win::PtInRegion(Region, 199, 150));
    win::DeleteObject(win::ToObject(Region));
}

// A 6 x 5 mask whose four corner pixels are outside; client (2, 2, 4, 3); fixed corner pieces 2 wide.
struct TMaskArea {
    TRect Client{2, 2, 4, 3};
    TPoint LT{2, 2}, RT{4, 2}, LB{2, 3}, RB{4, 3};
    win::HRGN Region(TBitmap* Mask, int W, int H) const {
        // Right-hand points move by DX and lower ones by DY, so the corner pieces keep their size.
        // For 10 x 8, DX is 4 and DY is 3, and the client (2, 2, 4, 3) becomes (2, 2, 8, 6).
        const int DX = W - Mask->Width(), DY = H - Mask->Height();
        // Starting from null lets the tests read a null result as "no region made". Otherwise the
        // caller owns the handle and must delete it.
        win::HRGN Rgn = nullptr;
        CreateSkinRegion(Rgn, LT, RT, LB, RB, Client, LT, TPoint(RT.X + DX, RT.Y), TPoint(LB.X, LB.Y + DY),
                         TPoint(RB.X + DX, RB.Y + DY),
                         TRect(Client.Left, Client.Top, Client.Right + DX, Client.Bottom + DY), Mask, W, H);
        return Rgn;
    }
};

TEST(SkinRegion, ElementRegionIsClientPlusBandsAtEverySize) {
    auto Mask = MakeBitmap(
        6, 5, [](int X, int Y) { return (X == 0 || X == 5) && (Y == 0 || Y == 4) ? clWhite : clBlack; });
    const TMaskArea Area;
    // The sizes cover the mask's own size, growth both ways, and growth almost entirely in width
    // or in height.
    for (auto [W, H] : {std::pair{6, 5}, {10, 8}, {23, 9}, {7, 30}}) {
        win::HRGN Rgn = Area.Region(Mask.get(), W, H);
        ASSERT_NE(Rgn, nullptr) << W << "x" << H;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                // The white corners stay one pixel large at each size, so a stretched corner piece
                // would fail here.
                const bool Corner = (X == 0 || X == W - 1) && (Y == 0 || Y == H - 1);
                ASSERT_EQ(bool(win::PtInRegion(Rgn, X, Y)), !Corner)
                    << W << "x" << H << " at " << X << "," << Y;
            }
        EXPECT_FALSE(win::PtInRegion(Rgn, W, 2));
        win::DeleteObject(win::ToObject(Rgn));
    }
}

TEST(SkinRegion, NoRegionForTooSmallTargetsOrAnEmptyClient) {
    auto Mask = MakeBitmap(6, 5, [](int, int) { return clBlack; });
    const TMaskArea Area;
    EXPECT_EQ(Area.Region(Mask.get(), 3, 5), nullptr); // NewRTPoint.X < NewLTPoint.X
    TMaskArea Flat = Area;
    // With top and bottom both 2 the client has no height. A target height of 4 against the mask's
    // 5 makes DY -1, so the new client bottom is 1, above its top.
    Flat.Client = TRect(2, 2, 4, 2);
    Flat.LB = TPoint(2, 2);
    Flat.RB = TPoint(4, 2);
    EXPECT_EQ(Flat.Region(Mask.get(), 6, 4), nullptr);
}

TEST(SkinRegion, MaskWithoutALeftBandStillHasTheOtherBands) {
    // Only the top row and the rightmost column are black, besides the client.
    auto Mask = MakeBitmap(6, 5, [](int X, int Y) { return Y == 0 || X == 5 || Y == 4 ? clBlack : clWhite; });
    TMaskArea Area;
    // A client that starts at x 0 leaves no room for a left band. At 12 x 9 it becomes (0, 2, 10,
    // 7), so the right band is columns 10 and 11 and the bottom band rows 7 and 8.
    Area.Client = TRect(0, 2, 4, 3);
    Area.LT = TPoint(1, 2);
    Area.LB = TPoint(1, 3);
    win::HRGN Rgn = Area.Region(Mask.get(), 12, 9);
    ASSERT_NE(Rgn, nullptr);
    // The mask is white at this spot, so the point is inside because the client is added as a
    // plain rectangle, whatever its pixels are.
    EXPECT_TRUE(win::PtInRegion(Rgn, 0, 4));   // client
    EXPECT_TRUE(win::PtInRegion(Rgn, 11, 0));  // top band
    EXPECT_TRUE(win::PtInRegion(Rgn, 11, 5));  // right band
    EXPECT_TRUE(win::PtInRegion(Rgn, 3, 8));   // bottom band
    EXPECT_FALSE(win::PtInRegion(Rgn, 10, 1)); // white in the top band's second row
    win::DeleteObject(win::ToObject(Rgn));
}

TEST(SkinRegion, SideBandMiddlesTileFromTheBandsFirstRow) {
    // Left band rows 1..4 of the mask: a fixed top end (row 1), a 2-row middle (rows 2..3) whose first
    // row is black and second white, no bottom end.
    auto Mask = MakeBitmap(3, 5, [](int X, int Y) { return X == 0 && Y != 3 ? clBlack : clWhite; });
    TBitmap Top, Left, Right, Bottom;
    CreateSkinMask(TPoint(1, 2), TPoint(2, 1), TPoint(1, 4), TPoint(2, 4), TRect(1, 1, 2, 4), TPoint(1, 2),
                   TPoint(2, 1), TPoint(1, 7), TPoint(2, 7), TRect(1, 1, 2, 7), Mask.get(), &Top, &Left,
                   &Right, &Bottom, 3, 8);
    // The new area runs from row 1 to row 7, which makes the band 6 rows high.
    ASSERT_EQ(Left.Height(), 6);
    // The middle's pattern starts at the band's row 0, then the top end covers row 0.
    const TColor Expected[] = {clBlack, clWhite, clBlack, clWhite, clBlack, clWhite};
    // Row 1 tells the two ways of tiling apart: a pattern started below the top end would put its
    // black row there.
    for (int Y = 0; Y < 6; ++Y)
        EXPECT_EQ(At(Left, 0, Y), Expected[Y]) << Y;
}

TEST(SkinRegion, SimpleRegionOfAMaskAtItsOwnSize) {
    auto Mask = MakeBitmap(4, 4, [](int X, int Y) { return X == Y ? clBlack : clWhite; });
    win::HRGN Rgn = nullptr;
    CreateSkinSimplyRegion(Rgn, Mask.get());
    ASSERT_NE(Rgn, nullptr);
    EXPECT_TRUE(win::PtInRegion(Rgn, 3, 3));
    EXPECT_FALSE(win::PtInRegion(Rgn, 2, 3));
    win::DeleteObject(win::ToObject(Rgn));
    TBitmap Empty;
    // The handle starts as a non-null value, so the check proves that the function itself clears
    // it for an empty mask.
    win::HRGN None = reinterpret_cast<win::HRGN>(1);
    CreateSkinSimplyRegion(None, &Empty);
    EXPECT_EQ(None, nullptr);
}

} // namespace

TEST(SkinRegion, NoBandRunsPastTheWindowWhateverMaskAreaTheSkinGives) {
    auto Mask = MakeBitmap(3, 5, [](int, int) { return clBlack; });
    // Each new area is the old one with its bottom 3 lower, matching the growth from 5 to 8 rows.
    // Taken at face value, the first would ask for a side band of 30,000,007 rows.
    const struct {
        const char* What;
        TRect Area, NewArea;
    } Cases[] = {
        {"area from far above the picture", TRect(1, -30'000'000, 2, 4), TRect(1, -30'000'000, 2, 7)},
        {"area to far below the window", TRect(1, 1, 2, 30'000'000), TRect(1, 1, 2, 30'000'003)},
        {"area starting far below the picture", TRect(1, 30'000'000, 2, 4), TRect(1, 30'000'000, 2, 7)},
    };
    for (const auto& C : Cases) {
        TBitmap Top, Left, Right, Bottom;
        CreateSkinMask(TPoint(1, 2), TPoint(2, 1), TPoint(1, 4), TPoint(2, 4), C.Area, TPoint(1, 2),
                       TPoint(2, 1), TPoint(1, 7), TPoint(2, 7), C.NewArea, Mask.get(), &Top, &Left, &Right,
                       &Bottom, 3, 8);
        // The window is 8 rows high, so no band may be higher, however far the area reaches or
        // even if its top lies below its bottom.
        for (TBitmap* B : {&Top, &Left, &Right, &Bottom})
            EXPECT_LE(B->Height(), 8) << C.What;
    }
}
