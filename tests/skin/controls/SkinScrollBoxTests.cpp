// The skinned scroll box: the bars follow the children, the content comes back when the box grows or
// the content shrinks while scrolled, and scrolling never passes the last page.
#include "skin/controls/SkinScrollBox.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "skin/controls/SkinScrollBar.h"

namespace skin_controls_test {
namespace {

// Each test starts with an unscrolled, borderless 100 x 100 box whose children reach 300 down and
// 250 across, wired to two separate bars. Scrolling moves the children themselves, so results are
// read twice: from the range and position of a bar, and from the Left or Top of a child, which
// goes negative. After changing children the tests call UpdateScrollRange before looking at the
// bars, while growing the box needs no such call.
class SkinScrollBoxTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        FHost->SetBounds(0, 0, 400, 400);
        FBox = new TspSkinScrollBox(FOwner.get());
        FBox->SetBorderStyle(TspSkinBorderStyle::bvNone);
        FBox->SetParent(FHost);
        FBox->SetBounds(10, 10, 100, 100);
        FTall = Child(0, 0, 50, 150);
        FLow = Child(0, 150, 50, 150);
        FWide = Child(0, 0, 250, 20);
        // The bars are children of the host, beside the box, so they don't count as content to be
        // scrolled.
        for (TScrollBarKind K : {sbVertical, sbHorizontal}) {
            auto* B = new TspSkinScrollBar(FOwner.get());
            B->SetKind(K);
            B->SetParent(FHost);
            B->SetBounds(K == sbVertical ? 120 : 10, K == sbVertical ? 10 : 120, K == sbVertical ? 16 : 100,
                         K == sbVertical ? 100 : 16);
            (K == sbVertical ? FV : FH) = B;
        }
        FBox->SetVScrollBar(FV);
        FBox->SetHScrollBar(FH);
    }
    TControl* Child(int X, int Y, int W, int H) {
        auto* C = new TspSkinScrollBox(FOwner.get());
        C->SetParent(FBox);
        C->SetBounds(X, Y, W, H);
        return C;
    }
    TspSkinScrollBox* FBox = nullptr;
    TControl *FTall = nullptr, *FLow = nullptr, *FWide = nullptr;
    TspSkinScrollBar *FV = nullptr, *FH = nullptr;
};

TEST_F(SkinScrollBoxTest, BarsFollowTheChildrenAndFittingChildrenReturnToTheOrigin) {
    EXPECT_TRUE(FV->Visible());
    EXPECT_TRUE(FH->Visible());
    // Max is the last pixel of the content, not its size: 300 high gives 299, 250 wide gives 249.
    EXPECT_EQ(FV->Max(), 299);
    EXPECT_EQ(FV->PageSize(), 100);
    EXPECT_EQ(FH->Max(), 249);
    FBox->VScroll(40);
    FBox->HScroll(30);
    EXPECT_EQ(FTall->Top(), -40);
    EXPECT_EQ(FWide->Left(), -30);
    // The children shrink to fit: the bars go and the content comes back to the origin.
    for (TControl* C : {FTall, FLow, FWide})
        C->SetBounds(C->Left(), C->Top(), 20, 20);
    // At position 40 this child stands at 150 - 40 = 110, below the 100 high box, so shrinking it
    // is not enough to make the content fit.
    FLow->SetVisible(false);
    FBox->UpdateScrollRange();
    EXPECT_FALSE(FV->Visible());
    EXPECT_FALSE(FH->Visible());
    EXPECT_EQ(FTall->BoundsRect(), Bounds(0, 0, 20, 20));
    EXPECT_EQ(FWide->Left(), 0);
}

TEST_F(SkinScrollBoxTest, ScrollingStopsAtTheLastPage) {
    FBox->VScroll(1000);
    // The last page starts at Max - PageSize + 1 = 299 - 100 + 1 = 200, which puts the bottom of
    // the content on the bottom of the box.
    EXPECT_EQ(FV->Position(), 200);
    EXPECT_EQ(FLow->Top() + FLow->Height(), 100);
    FBox->HScroll(1000);
    EXPECT_EQ(FH->Position(), 150);
    EXPECT_EQ(FWide->Left() + FWide->Width(), 100);
}

TEST_F(SkinScrollBoxTest, AGrowingBoxScrolledDownBringsItsContentBackByTheGrowth) {
    struct Case {
        // The second case tells moving by the growth from mere clamping: at height 180 position
        // 120 would still be allowed, but 150 - 80 = 70 is expected.
        int Scrolled, Growth, Position;
    } Cases[] = {{200, 60, 140}, {150, 80, 70}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Scrolled);
        // The previous case left the box grown and scrolled, so size, range and position are all
        // reset first.
        FBox->SetBounds(10, 10, 100, 100);
        FBox->UpdateScrollRange();
        FBox->VScroll(0);
        FBox->VScroll(C.Scrolled);
        FBox->SetBounds(10, 10, 100, 100 + C.Growth);
        EXPECT_EQ(FV->Position(), C.Position);
        EXPECT_EQ(FTall->Top(), -C.Position);
    }
}

TEST_F(SkinScrollBoxTest, RemovingTheLowestChildAtTheEndKeepsTheViewFull) {
    FBox->VScroll(1000);
    ASSERT_EQ(FTall->Top(), -200);
    FLow->SetVisible(false);
    FBox->UpdateScrollRange();
    EXPECT_EQ(FTall->Top() + FTall->Height(), 100);
    // Only 150 pixels remain visible as content, so the last page now starts at 150 - 100 = 50 and
    // the old position 200 must come back to it.
    EXPECT_EQ(FV->Position(), 50);
    EXPECT_EQ(FV->Max(), 149);
}

} // namespace
} // namespace skin_controls_test
