// The horizontal list: cells side by side, the bottom bar when they overflow, the arrow keys, the
// selected cell scrolled into the items area, the width-only gap correction and the glow.
#include "ItemListTestSupport.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinHorzListBox.h"

#include <gtest/gtest.h>

using namespace skin_item_list_test;

namespace {

class HorzListTest : public ItemListTest {
protected:
    // The default rectangle is 250 by 100. Without a skin a border of 2 leaves an items area from
    // 2 to 248 across and 2 to 98 down, on which the expected rectangles rest.
    TspSkinHorzListBox* List(int Count, const std::string& Skin = "", TRect R = TRect{10, 10, 260, 110}) {
        auto* L = Place<TspSkinHorzListBox>(R, Skin);
        for (int I = 0; I < Count; ++I)
            L->Items()->Add()->SetCaption("cell " + std::to_string(I));
        Pump();
        return L;
    }
};

TEST_F(HorzListTest, FiveCellsOverflowTheRowAndTheBarTakesTheirBottom) {
    TspSkinHorzListBox* L = List(3);
    EXPECT_EQ(L->ScrollBar(), nullptr);
    // Cells are 70 wide, so the third starts at 2 + 2 * 70 = 142 and ends at 212, inside the
    // area's edge at 248.
    EXPECT_EQ(L->Items()->Item(2)->ItemRect, (TRect{142, 2, 212, 98}));
    // Five cells need 350 pixels and the area has 246. The bar is there as soon as the items are
    // added, without pumping messages.
    L->Items()->Add();
    L->Items()->Add();
    ASSERT_NE(L->ScrollBar(), nullptr);
    EXPECT_EQ(L->ScrollBar()->BoundsRect(), (TRect{2, 98 - kItemListScrollBarSize, 248, 98}));
    EXPECT_EQ(L->Items()->Item(0)->ItemRect, (TRect{2, 2, 72, 98 - kItemListScrollBarSize}));
    int Min = 0, Max = 0, Pos = 0, Page = 0;
    L->GetScrollInfo(Min, Max, Pos, Page);
    EXPECT_EQ(Max, 5 * kHorzItemWidth);
    EXPECT_EQ(Page, 246);
    EXPECT_EQ(L->CalcWidth(3), 3 * kHorzItemWidth + 5);
}

TEST_F(HorzListTest, ArrowKeysMoveToTheNeighbouringEnabledCell) {
    struct Case {
        int From;
        unsigned Key;
        int To;
    };
    // Cell 1 is disabled and gets skipped in both directions. At either end the key changes
    // nothing, and with no cell selected Down picks the first.
    const Case Cases[] = {{0, win::VK_RIGHT, 2}, {0, win::VK_DOWN, 2}, {2, win::VK_RIGHT, 3},
                          {3, win::VK_LEFT, 2},  {2, win::VK_UP, 0},   {3, win::VK_RIGHT, 3},
                          {-1, win::VK_DOWN, 0}, {0, win::VK_LEFT, 0}};
    TspSkinHorzListBox* L = List(4);
    L->Items()->Item(1)->SetEnabled(false);
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + " key " + std::to_string(C.Key));
        // Sets the starting cell anew, so that no case depends on the one before.
        L->SetItemActive(C.From);
        Key(L, C.Key);
        EXPECT_EQ(L->ItemIndex(), C.To);
    }
}

TEST_F(HorzListTest, TheLastCellScrollsWhollyIntoViewAndOnlyAWidthChangeClosesTheGap) {
    for (const std::string Skin : {"", "listbox"}) {
        SCOPED_TRACE(Skin);
        TspSkinHorzListBox* L = List(6, Skin);
        L->SetItemIndex(5);
        EXPECT_EQ(L->Items()->Item(5)->ItemRect.Right, L->ItemsRect().Right);
        // Without a skin six cells take 420 pixels, which makes the offset 420 - 246 = 174; after
        // widening by 40 it is 134.
        const int Offset = L->ScrollOffset();
        EXPECT_GT(Offset, 0);
        L->SetHeight(L->Height() + 20);
        Pump();
        EXPECT_EQ(L->ScrollOffset(), Offset);
        L->SetWidth(L->Width() + 40); // a gap of 40 opens at the right and is closed
        Pump();
        EXPECT_EQ(L->ScrollOffset(), Offset - 40);
        EXPECT_EQ(L->Items()->Item(5)->ItemRect.Right, L->ItemsRect().Right);
    }
}

TEST_F(HorzListTest, ZeroWidthIsRefusedAndAnIndexPastTheEndIgnored) {
    TspSkinHorzListBox* L = List(2);
    // Refused widths leave the old one in place instead of being raised to a minimum.
    for (int Bad : {0, -1}) {
        L->SetItemWidth(Bad);
        EXPECT_EQ(L->ItemWidth(), kHorzItemWidth);
    }
    L->SetItemIndex(1);
    // With two items the last index is 1. An index of -1 is accepted, though, and clears the
    // selection.
    L->SetItemIndex(2);
    EXPECT_EQ(L->ItemIndex(), 1);
    L->SetItemIndex(-1);
    EXPECT_FALSE(L->Items()->Item(1)->Active);
}

TEST_F(HorzListTest, AGlowingSelectionKeepsTheWindowColourAndGlowsAqua) {
    TspSkinHorzListBox* L = List(3);
    // Wide letters give the glow plenty of outline to colour.
    L->Items()->Item(1)->SetCaption("WWWW");
    L->SetShowGlow(true);
    L->SetItemIndex(1);
    Pump();
    const TRect Cell = L->Items()->Item(1)->ItemRect;
    EXPECT_EQ(ScreenPixel(L, Cell.Left + 3, Cell.Top + 3), ColorToRGB(clWindow));
    int Aqua = 0;
    for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
        for (int X = Cell.Left; X < Cell.Right; ++X) {
            const TColor P = ScreenPixel(L, X, Y);
            // TColor keeps red in the lowest byte, then green, then blue.
            const int R = P & 0xFF, G = (P >> 8) & 0xFF, B = (P >> 16) & 0xFF;
            // Aqua means green and blue both well above red; greys and black and white text have
            // equal parts and do not count.
            if (G > R + 40 && B > R + 40) ++Aqua;
        }
    EXPECT_GT(Aqua, 0);
    L->SetShowGlow(false);
    Pump();
    // The same pixel near the corner, away from the caption, now shows the ordinary selection
    // fill.
    EXPECT_EQ(ScreenPixel(L, Cell.Left + 3, Cell.Top + 3), ColorToRGB(clHighlight));
}

} // namespace
