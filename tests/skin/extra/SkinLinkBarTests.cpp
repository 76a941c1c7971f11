// The link bar: the link under the pointer lights and shows the hand, headers never do, a held link
// stays lit after the pointer leaves, and the glow's room at the left never pushes rows out.
#include "ItemListTestSupport.h"

#include "skin/extra/SkinLinkBar.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin_item_list_test;

namespace {

// Every test gets the same six rows from Bar() and finds a row through RowMiddle, so the row
// numbers in the tests are fixed: 0 and 4 are headers, 1, 2, 3 and 5 are links.
class LinkBarTest : public ItemListTest {
protected:
    // Header, three links, header, one link.
    TspSkinLinkBar* Bar(const std::string& Skin = "") {
        // The bar is 150 wide and ends at 160, so x 40 falls on a row and x 200 is past its right
        // side.
        auto* B = Place<TspSkinLinkBar>(TRect{10, 10, 160, 160}, Skin);
        for (const char* K : {"H", "a", "b", "c", "H", "d"}) {
            TspSkinLinkBarItem* It = B->Items()->Add();
            It->SetCaption(std::string("link ") + K);
            It->SetHeader(K[0] == 'H');
        }
        Pump();
        return B;
    }
    static int RowMiddle(TspSkinLinkBar* B, int I) {
        const TRect R = B->Items()->Item(I)->ItemRect;
        return (R.Top + R.Bottom) / 2;
    }
};

TEST_F(LinkBarTest, ThePointerLightsLinksButNeverHeadersAndLeavingClearsTheIndex) {
    TspSkinLinkBar* B = Bar();
    struct Step {
        int Row; // -1: outside the bar
        int Index;
        TCursor Cursor;
    };
    // Each link is followed by a header or by the outside, so a -1 shows that a lit link was
    // cleared, not that nothing was ever lit.
    const Step Steps[] = {{1, 1, crHandPoint}, {0, -1, crDefault},  {2, 2, crHandPoint},
                          {4, -1, crDefault},  {5, 5, crHandPoint}, {-1, -1, crDefault}};
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Row);
        if (S.Row < 0)
            MoveTo(B, 200, 20);
        else
            MoveTo(B, 40, RowMiddle(B, S.Row));
        EXPECT_EQ(B->ItemIndex(), S.Index);
        EXPECT_EQ(B->Cursor(), S.Cursor);
        // Checking every row proves that only the expected one is lit; with index -1 no row
        // matches, so all must be dark.
        for (int I = 0; I < B->Items()->Count(); ++I)
            EXPECT_EQ(B->Lit(I), I == S.Index) << I;
    }
}

TEST_F(LinkBarTest, AClickFiresTheLinkThenTheBar) {
    TspSkinLinkBar* B = Bar();
    std::vector<std::string> Events;
    // The link's handler gets the bar as its sender, not the item; any other sender would log "?".
    B->Items()->Item(2)->OnClick = [&Events, B](TObject* S) { Events.push_back(S == B ? "link" : "?"); };
    B->OnItemClick = [&Events](TObject*) { Events.push_back("bar"); };
    ClickAt(B, 40, RowMiddle(B, 2));
    EXPECT_EQ(Events, (std::vector<std::string>{"link", "bar"}));
    ClickAt(B, 40, RowMiddle(B, 0)); // a header
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(LinkBarTest, AHeldLinkStaysLitAndGlowsAfterThePointerLeaves) {
    TspSkinLinkBar* B = Bar();
    B->SetHoldSelectedItem(true);
    int Clicks = 0;
    B->OnItemClick = [&Clicks](TObject*) { ++Clicks; };
    ClickAt(B, 40, RowMiddle(B, 1));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(B->ItemIndex(), 1);
    MoveTo(B, 40, RowMiddle(B, 3)); // another link lights beside the held one
    EXPECT_TRUE(B->Lit(3));
    EXPECT_TRUE(B->Lit(1));
    // Lighting another link by hovering does not move the index; it stays on the clicked one.
    EXPECT_EQ(B->ItemIndex(), 1);
    MoveTo(B, 200, 20);
    EXPECT_EQ(B->ItemIndex(), 1);
    EXPECT_TRUE(B->Lit(1));
    EXPECT_TRUE(B->Glows(1)); // GlowEffect is off
    EXPECT_FALSE(B->Lit(3));
    // The pointer is already outside, so once holding ends nothing keeps an index and it drops to
    // -1.
    B->SetHoldSelectedItem(false);
    EXPECT_EQ(B->ItemIndex(), -1);
}

TEST_F(LinkBarTest, TheGlowsRoomMovesOrdinaryRowsRightButNeverLeftOfTheArea) {
    TspSkinLinkBar* B = Bar();
    B->SetGlowEffect(true);
    struct Case {
        int GlowSize, Indent;
    };
    // Glow sizes 3 and 5 leave a link at the area's left edge, and size 10 moves it in by 5. The
    // right edge stays put, so the row gets narrower instead of sliding out. The header in row 0
    // is never indented.
    for (const Case& C : {Case{3, 0}, Case{5, 0}, Case{10, 5}}) {
        SCOPED_TRACE(C.GlowSize);
        B->SetGlowSize(C.GlowSize);
        EXPECT_EQ(B->Items()->Item(1)->ItemRect.Left, B->ItemsRect().Left + C.Indent);
        EXPECT_EQ(B->Items()->Item(1)->ItemRect.Right, B->ItemsRect().Right);
        EXPECT_EQ(B->Items()->Item(0)->ItemRect.Left, B->ItemsRect().Left);
    }
}

TEST_F(LinkBarTest, AnIndexPastTheLinksIsKeptAndLightsNothing) {
    TspSkinLinkBar* B = Bar("listbox");
    B->SetHoldSelectedItem(true);
    B->ShowBlurMarker = true;
    // The six rows end at index 5, so 9 names no row; it is neither clamped nor reset to -1.
    B->SetItemIndex(9);
    Pump();
    EXPECT_EQ(B->ItemIndex(), 9);
    for (int I = 0; I < B->Items()->Count(); ++I)
        EXPECT_FALSE(B->Lit(I));
}

} // namespace
