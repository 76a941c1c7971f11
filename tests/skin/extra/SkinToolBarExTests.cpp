// The extended toolbar: how many icons fit and the arrows that scroll them, the events of a click,
// disabled icons, the glow and cursor colours, and what is drawn without images.
#include "ItemListTestSupport.h"

#include "skin/extra/SkinToolBarEx.h"
#include "skin/model/SpBitmap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin_item_list_test;

namespace {

// Side of the square test icons in pixels; the expected sizes and probe points below are derived
// from it.
constexpr int kIcon = 48;

class ToolBarExTest : public ItemListTest {
protected:
    TspSkinToolBarEx* Bar(int Count, int Width = 200) {
        auto* B = Place<TspSkinToolBarEx>(TRect{10, 10, 10 + Width, 10 + 84});
        B->SetImages(MakeIcons(FOwner.get(), Count, kIcon));
        for (int I = 0; I < Count; ++I) {
            TspSkinToolBarExItem* It = B->Items()->Add();
            It->SetImageIndex(I);
            It->OnClick = [this, I](TObject*) { Events.push_back("item" + std::to_string(I)); };
        }
        B->OnChange = [this](TObject*) { Events.push_back("OnChange"); };
        B->SetAutoSize(true);
        Pump();
        Render(B); // lays the icons out
        return B;
    }
    static TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    // Renders first because the layout pass sets IsVisible; after a click or a resize the flags
    // would otherwise be stale.
    std::vector<int> Shown(TspSkinToolBarEx* B) {
        Render(B);
        std::vector<int> V;
        for (int I = 0; I < B->Items()->Count(); ++I)
            if (B->Items()->Item(I)->IsVisible) V.push_back(I);
        return V;
    }
    // Highest alpha in the bitmap, read from the top byte of each pixel; 0 for a bitmap without
    // pixels. It measures how strong a reflection is without depending on where its pixels lie.
    static int MaxAlpha(TspBitmap& B) {
        int A = 0;
        for (int I = 0, N = B.Width() * B.Height(); I < N; ++I)
            A = std::max<int>(A, B.PixelData()[I] >> 24);
        return A;
    }
    // One log for item clicks and OnChange, so a test can check their relative order as well as
    // their number.
    std::vector<std::string> Events;
};

TEST_F(ToolBarExTest, ThreeOfFiveIconsFitAndTheArrowsScrollWithinBounds) {
    TspSkinToolBarEx* B = Bar(5);
    // 48 + 24 + 12 = 84, the same height Bar placed the control with.
    EXPECT_EQ(B->Height(), kIcon + kIcon / 2 + 12);
    EXPECT_EQ(Shown(B), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(B->HiddenCount(), 2);
    EXPECT_EQ(B->Items()->Item(0)->ItemRect, (TRect{2, 10, 2 + kIcon, 10 + kIcon}));
    const TPoint Right = Centre(B->RightButtonRect()), Left = Centre(B->LeftButtonRect());
    ClickAt(B, Right.X, Right.Y);
    EXPECT_EQ(Shown(B), (std::vector<int>{1, 2, 3}));
    // Only the first of these three clicks can scroll: with five icons and three shown, the first
    // visible index stops at 5 - 3 = 2.
    for (int I = 0; I < 3; ++I)
        ClickAt(B, Right.X, Right.Y);
    EXPECT_EQ(Shown(B), (std::vector<int>{2, 3, 4}));
    ClickAt(B, Left.X, Left.Y);
    EXPECT_EQ(Shown(B), (std::vector<int>{1, 2, 3}));
    // A wide bar shows them all, centred, without arrows.
    B->SetWidth(400);
    // Shown renders at the new width, so the count and the rectangle checked next belong to the
    // 400-pixel layout.
    EXPECT_EQ(Shown(B).size(), 5u);
    EXPECT_EQ(B->HiddenCount(), 0);
    // 200 is the middle of the bar; the row is 240 pixels of icons plus four gaps, and half of
    // that lies to the left of the middle.
    EXPECT_EQ(B->Items()->Item(0)->ItemRect.Left, 200 - (5 * kIcon + 4 * kToolBarExSpacing) / 2);
}

TEST_F(ToolBarExTest, EveryClickFiresTheItemAndOnlyAChangeFiresOnChange) {
    TspSkinToolBarEx* B = Bar(3, 300);
    const TPoint P0 = Centre(B->Items()->Item(0)->ItemRect), P1 = Centre(B->Items()->Item(1)->ItemRect);
    ClickAt(B, P0.X, P0.Y);
    ClickAt(B, P0.X, P0.Y);
    ClickAt(B, P1.X, P1.Y);
    // The second click on item 0 logs only "item0" since the index does not change. Where it does
    // change, the item's own handler runs before OnChange.
    EXPECT_EQ(Events, (std::vector<std::string>{"item0", "OnChange", "item0", "item1", "OnChange"}));
    EXPECT_EQ(B->ItemIndex(), 1);
}

TEST_F(ToolBarExTest, ADisabledIconReflectsFaintlyAndIsNeverHot) {
    TspSkinToolBarEx* B = Bar(3, 300);
    B->Items()->Item(1)->SetEnabled(false);
    // Fainter but still above zero: a disabled icon keeps a reflection rather than losing it.
    EXPECT_LT(MaxAlpha(B->Items()->Item(1)->Reflection()), MaxAlpha(B->Items()->Item(0)->Reflection()));
    EXPECT_GT(MaxAlpha(B->Items()->Item(1)->Reflection()), 0);
    const TPoint P1 = Centre(B->Items()->Item(1)->ItemRect), P0 = Centre(B->Items()->Item(0)->ItemRect);
    MoveTo(B, P1.X, P1.Y);
    EXPECT_EQ(B->HotItem(), -1);
    MoveTo(B, P0.X, P0.Y);
    EXPECT_EQ(B->HotItem(), 0);
    MoveTo(B, 400, 5); // leaving clears it
    EXPECT_EQ(B->HotItem(), -1);
}

TEST_F(ToolBarExTest, WithoutASkinTheGlowIsAquaAndTheCursorTakesTheCustomColour) {
    TspSkinToolBarEx* B = Bar(2, 300);
    TspSkinToolBarExItem* It = B->Items()->Item(0);
    It->UseCustomGlowColor = true;
    // Colours hold red in the low byte, so this is pure red.
    It->CustomGlowColor = 0x0000FF;
    EXPECT_EQ(B->GlowColor(0), kIconGlowColor);
    EXPECT_EQ(B->CursorColor(0), 0x0000FF);
    const TRect R = It->ItemRect;
    // Taken before the pointer moves, as the reference for the same pixel once the icon is hot.
    auto Before = Render(B);
    MoveTo(B, Centre(R).X, Centre(R).Y);
    auto After = Render(B);
    // Beside the disc, inside the glow's reach: face colour before, aqua-tinted while hot.
    const TColor Face = At(*Before, R.Left - 2, R.Top + kIcon / 2);
    const TColor Glow = At(*After, R.Left - 2, R.Top + kIcon / 2);
    EXPECT_NE(Face, Glow);
    EXPECT_LT(Glow & 0xFF, ((Glow >> 8) & 0xFF)); // less red than green
    // The cursor line under the icon is reddish.
    const TColor Cursor = At(*After, Centre(R).X, B->Height() - kToolBarExCursorHeight / 2);
    // Red against blue: the custom red has to outweigh the blue channel in the line.
    EXPECT_GT(Cursor & 0xFF, (Cursor >> 16) & 0xFF);
}

TEST_F(ToolBarExTest, WithoutUsableIconsOnlyTheBackgroundIsDrawn) {
    auto* B = Place<TspSkinToolBarEx>(TRect{10, 10, 310, 94});
    B->Items()->Add()->SetImageIndex(0);
    auto Plain = Render(B);
    const TColor Face = At(*Plain, 150, 40);
    B->SetImages(MakeIcons(FOwner.get(), 1, kIcon));
    B->Items()->Item(0)->SetImageIndex(5); // no such icon, not even when hot
    B->Items()->Item(0)->SetActiveImageIndex(-1);
    Render(B); // lays it out
    // The lone item is centred in the 300-pixel bar, so x = 150 hits it. Item 0 must become hot,
    // or the comparison below would not cover the hot drawing path.
    B->TestActive(150, 30);
    EXPECT_EQ(B->HotItem(), 0);
    auto Img = Render(B);
    // Compares every third pixel inside a one-pixel margin. The columns are 1, 4, 7 and so on, so
    // x = 150 is not among them and the last check adds a point of its own.
    for (int Y = 1; Y < B->Height() - 1; Y += 3)
        for (int X = 1; X < B->Width() - 1; X += 3)
            ASSERT_EQ(At(*Img, X, Y), At(*Plain, X, Y)) << X << "," << Y;
    EXPECT_EQ(At(*Img, 150, 40), Face);
}

} // namespace
