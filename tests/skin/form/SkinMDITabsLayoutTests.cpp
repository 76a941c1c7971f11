// Where the MDI tab bar puts its tabs and where a dragged tab lands.
#include "skin/menus/SkinMDITabsLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* Name;
    int Count;
    int MinTabWidth;
    std::vector<int> Lefts; // visible tabs' left edges
    int Width;              // of every visible tab but a stretched last one
    int LastRight;          // the last visible tab's right edge
    int Hidden;
};

TEST(MDITabsLayoutTest, TabsShareTheBarUpToTheirWidestAndHideBelowTheirNarrowest) {
    const LayoutCase Cases[] = {
        // 161 each would fit: capped at 100, the last tab is not stretched.
        {"three", 3, 0, {15, 115, 215}, 100, 315, 0},
        // 80 each, below the widest: the last tab reaches the bar's right edge.
        {"six", 6, 0, {15, 95, 175, 255, 335, 415}, 80, 500, 0},
        // 80 is below the narrowest 120: three fit before the hidden-tabs button.
        {"six, narrowest 120", 6, 120, {15, 135, 255}, 120, 375, 3},
    };
    for (const LayoutCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TspMDITabsLayout L = LayoutMDITabs(C.Count, {500, 21, 100, C.MinTabWidth});
        EXPECT_EQ(L.HiddenCount, C.Hidden);
        std::vector<int> Lefts;
        int LastRight = -1;
        for (size_t I = 0; I < L.Rects.size(); ++I) {
            if (!L.Visible[I]) {
                EXPECT_EQ(L.Rects[I], TRect{});
                continue;
            }
            Lefts.push_back(L.Rects[I].Left);
            EXPECT_EQ(L.Rects[I].Height(), 21);
            if (I + 1 < L.Rects.size() && L.Visible[I + 1]) EXPECT_EQ(L.Rects[I].Width(), C.Width);
            LastRight = L.Rects[I].Right;
        }
        EXPECT_EQ(Lefts, C.Lefts);
        EXPECT_EQ(LastRight, C.LastRight);
    }
    EXPECT_TRUE(LayoutMDITabs(0, {500, 21, 100, 0}).Rects.empty());
}

TEST(MDITabsLayoutTest, ABarNarrowerThanItsListButtonGivesNoNegativeTabs) {
    for (const TRect& R : LayoutMDITabs(3, {10, 21, 100, 0}).Rects)
        EXPECT_GE(R.Width(), 0);
}

TEST(MDITabsLayoutTest, ADraggedTabStaysInsideTheBar) {
    const TspMDITabsMetrics M{500, 21, 100, 0};
    EXPECT_EQ(LayoutMDITabs(4, M, 0, 130).Rects[0], Rect(145, 0, 245, 21));
    EXPECT_EQ(LayoutMDITabs(4, M, 0, -100).Rects[0], Rect(0, 0, 100, 21));
    EXPECT_EQ(LayoutMDITabs(4, M, 3, 1000).Rects[3], Rect(400, 0, 500, 21));
    // With hidden tabs the hidden-tabs button's strip is out of reach.
    EXPECT_EQ(LayoutMDITabs(6, {500, 21, 100, 120}, 0, 1000).Rects[0], Rect(365, 0, 485, 21));
}

TEST(MDITabsLayoutTest, ADropLandsPastTheCentresItCrosses) {
    const TspMDITabsMetrics M{500, 21, 100, 0}; // four tabs at 15, 115, 215, 315; centres 65 ... 365
    struct DropCase {
        int Index, Offset, Target;
    };
    const DropCase Cases[] = {
        {0, 0, -1},    // not moved
        {0, 100, 1},   // right edge 215: past the second's centre (165) only
        {0, 160, 2},   // right edge 275: past the third's centre (265)
        {0, 40, -1},   // right edge 155: short of the second's centre
        {3, -160, 1},  // left edge 155: before the second's centre (165), not the first's (65)
        {3, -1000, 0}, // pulled to the bar's left edge
    };
    for (const DropCase& C : Cases) {
        SCOPED_TRACE(C.Offset);
        const TspMDITabsLayout L = LayoutMDITabs(4, M, C.Index, C.Offset);
        EXPECT_EQ(MDITabMoveIndex(L, C.Index, C.Offset), C.Target);
    }
    // Hidden tabs are no targets.
    const TspMDITabsLayout Hidden = LayoutMDITabs(6, {500, 21, 100, 120}, 0, 1000);
    EXPECT_EQ(MDITabMoveIndex(Hidden, 0, 1000), 2);
}

TEST(MDITabsLayoutTest, BackgroundTilesCoverTheBarAndAZeroWidthTileDrawsNone) {
    struct TileCase {
        int Bar, Tile, Count;
    };
    const TileCase Cases[] = {{500, 100, 6}, {500, 7, 72}, {500, 0, 0}, {500, -3, 0}, {0, 10, 0}};
    for (const TileCase& C : Cases) {
        SCOPED_TRACE(C.Tile);
        EXPECT_EQ(MDITabsBackgroundTileCount(C.Bar, C.Tile), C.Count);
    }
}

} // namespace
