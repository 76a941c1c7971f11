// The office list box: rows and headers laid out in the items area, the scroll bar that lives only
// while the rows overflow, hits, the key moves over headers and disabled items, the selection's
// events and scrolling, and the values the setters refuse.
#include "ItemListTestSupport.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinOfficeListBox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skin_item_list_test;

namespace {

// H = header, D = disabled item, anything else an ordinary item.
void Fill(TspSkinOfficeListBox* L, const std::string& Kinds) {
    for (char K : Kinds) {
        TspSkinOfficeItem* It = L->Items()->Add();
        It->SetCaption(std::string("item ") + K);
        if (K == 'H') It->SetHeader(true);
        if (K == 'D') It->SetEnabled(false);
    }
}

class OfficeListTest : public ItemListTest {
protected:
    TspSkinOfficeListBox* List(const std::string& Kinds, const std::string& Skin = "") {
        auto* L = Place<TspSkinOfficeListBox>(TRect{10, 10, 160, 160}, Skin);
        Fill(L, Kinds);
        Pump();
        return L;
    }
};

TEST_F(OfficeListTest, TheBarComesExactlyWhenTheRowsOverflowAndGoesWhenTheyFit) {
    struct Case {
        std::string Skin;
        TRect Area; // the items area of a 150 x 150 list without a bar
    };
    for (const Case& C :
         {Case{"", TRect{2, 2, 148, 148}},
          Case{"listbox", TRect{kLeftMargin, kTopMargin, 150 - kRightMargin, 150 - kBottomMargin}}}) {
        SCOPED_TRACE(C.Skin);
        TspSkinOfficeListBox* L = List("", C.Skin);
        const int AreaHeight = C.Area.Height();
        // Rows that fill the area exactly still fit.
        L->SetItemHeight(AreaHeight / 2);
        Fill(L, "ab");
        EXPECT_EQ(L->ScrollBar(), nullptr);
        EXPECT_EQ(L->ItemsRect(), C.Area);
        Fill(L, "c");
        ASSERT_NE(L->ScrollBar(), nullptr);
        EXPECT_EQ(L->ScrollBar()->BoundsRect(),
                  (TRect{C.Area.Right - kItemListScrollBarSize, C.Area.Top, C.Area.Right, C.Area.Bottom}));
        EXPECT_EQ(L->ItemsRect().Right, C.Area.Right - kItemListScrollBarSize);
        // Scrolled to the end, then the row goes: the bar goes and nothing stays scrolled away.
        L->ScrollBar()->SetPosition(L->ScrollBar()->Max());
        EXPECT_GT(L->ScrollOffset(), 0);
        L->Items()->Delete(2);
        EXPECT_EQ(L->ScrollBar(), nullptr);
        EXPECT_EQ(L->ItemsRect(), C.Area);
        EXPECT_EQ(L->Items()->Item(0)->ItemRect.Top, C.Area.Top);
    }
}

TEST_F(OfficeListTest, TheBarFollowsTheWheelAndScrollsTheRows) {
    TspSkinOfficeListBox* L = List("abcdefgh");
    ASSERT_NE(L->ScrollBar(), nullptr);
    int Min = 0, Max = 0, Pos = 0, Page = 0;
    L->GetScrollInfo(Min, Max, Pos, Page);
    EXPECT_EQ(Max, 8 * kOfficeItemHeight);
    EXPECT_EQ(Page, 146);
    L->SetFocus();
    MoveTo(L, 50, 50);
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(L->ScrollOffset(), kOfficeItemHeight);
    EXPECT_EQ(L->Items()->Item(1)->ItemRect.Top, 2);
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(L->ScrollOffset(), 0);
}

TEST_F(OfficeListTest, DisabledItemsCannotBeHitAndAClickFiresTheItemBeforeTheList) {
    TspSkinOfficeListBox* L = List("aDb");
    std::vector<std::string> Events;
    for (int I = 0; I < 3; ++I)
        L->Items()->Item(I)->OnClick = [&Events, I](TObject*) {
            Events.push_back("item" + std::to_string(I));
        };
    L->OnItemClick = [&Events](TObject* S) { Events.push_back(S != nullptr ? "list" : "?"); };
    const int Y1 = 2 + kOfficeItemHeight + 5, Y2 = 2 + 2 * kOfficeItemHeight + 5;
    EXPECT_EQ(L->ItemAtPos(20, Y1), -1);
    EXPECT_EQ(L->ItemAtPos(20, Y2), 2);
    EXPECT_EQ(L->ItemAtPos(20, 2 + 3 * kOfficeItemHeight), -1); // bottom edge of the last row is out
    ClickAt(L, 20, Y1);
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_TRUE(Events.empty());
    ClickAt(L, 20, Y2);
    EXPECT_EQ(L->ItemIndex(), 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"item2", "list"}));
    EXPECT_TRUE(L->Focused());
}

TEST_F(OfficeListTest, ADragMovesTheHighlightSilentlyAndTheReleaseChooses) {
    TspSkinOfficeListBox* L = List("abcH");
    int Clicks = 0;
    L->OnItemClick = [&Clicks](TObject*) { ++Clicks; };
    MoveTo(L, 20, 5);
    Display().MouseDown();
    Pump();
    MoveTo(L, 20, 2 + kOfficeItemHeight + 5);
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_EQ(Clicks, 0);
    MoveTo(L, 20, 2 + 3 * kOfficeItemHeight + 5); // a header never takes the highlight
    EXPECT_EQ(L->ItemIndex(), 1);
    MoveTo(L, 20, 2 + 2 * kOfficeItemHeight + 5);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(L->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(OfficeListTest, KeysSkipHeadersAndDisabledItemsAndPagesStopAfterAHeader) {
    // 0 H, 1 a, 2 b, 3 D, 4 H, 5 c, 6 d, 7 e, 8 H, 9 f, 10..14 g..k. A page is 146 div 30 = 4 rows.
    struct Case {
        int From;
        unsigned Key;
        int To;
    };
    const Case Cases[] = {
        {-1, win::VK_DOWN, 1},  {2, win::VK_DOWN, 5}, {2, win::VK_RIGHT, 5},
        {5, win::VK_UP, 2},     {5, win::VK_LEFT, 2}, {1, win::VK_UP, 1},
        {14, win::VK_DOWN, 14}, {1, win::VK_NEXT, 5}, // the group ends with a header: the first item after it
        {5, win::VK_NEXT, 9},                         // the same with the next group
        {-1, win::VK_NEXT, 1},                        // the header at the start is passed at once
        {9, win::VK_NEXT, 14},                        // no header: the last item of the page (10..14)
        {11, win::VK_NEXT, 14},                       // capped at the last item
        {14, win::VK_NEXT, 14},                       // nothing after the last
        {6, win::VK_PRIOR, 2},                        // the first item above the header passed
        {14, win::VK_PRIOR, 9},                       // no header: the topmost item of the page (13..9)
        {12, win::VK_PRIOR, 7},                       // the first item above the header at 8
        {1, win::VK_PRIOR, 1},                        // nothing selectable above
    };
    TspSkinOfficeListBox* L = List("HabDHcdeHfghijk");
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + " key " + std::to_string(C.Key));
        L->SetItemActive(C.From);
        Key(L, C.Key);
        EXPECT_EQ(L->ItemIndex(), C.To);
    }
}

TEST_F(OfficeListTest, SelectionScrollsTheItemIntoTheItemsArea) {
    // Item 1 under a leading header brings the header along; otherwise the item goes to the top.
    for (const char* Kinds : {"Habcdefghij", "xabcdefghij"}) {
        SCOPED_TRACE(Kinds);
        TspSkinOfficeListBox* L = List(Kinds);
        L->SetItemIndex(9);
        EXPECT_GT(L->ScrollOffset(), 0);
        L->SetItemIndex(1);
        const bool Header = Kinds[0] == 'H';
        EXPECT_EQ(L->ScrollOffset(), Header ? 0 : kOfficeItemHeight);
        EXPECT_EQ(L->ScrollBar()->Position(), L->ScrollOffset());
    }
}

TEST_F(OfficeListTest, TheLastItemScrollsFullyIntoViewWhateverTheSkinMargins) {
    for (const std::string Skin : {"", "listbox"}) {
        SCOPED_TRACE(Skin);
        TspSkinOfficeListBox* L = List("abcdefgh", Skin);
        L->SetItemIndex(7);
        EXPECT_EQ(L->Items()->Item(7)->ItemRect.Bottom, L->ItemsRect().Bottom);
        L->SetItemIndex(6); // already in view: no move
        EXPECT_EQ(L->Items()->Item(7)->ItemRect.Bottom, L->ItemsRect().Bottom);
    }
}

TEST_F(OfficeListTest, MinusOneClearsTheHighlightAndBadValuesAreRefused) {
    TspSkinOfficeListBox* L = List("abc");
    int Clicks = 0;
    L->OnItemClick = [&Clicks](TObject*) { ++Clicks; };
    L->SetItemIndex(1);
    Pump();
    EXPECT_EQ(ScreenPixel(L, 100, 2 + kOfficeItemHeight + 1), ColorToRGB(clHighlight));
    L->SetItemIndex(-1);
    Pump();
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_FALSE(L->Items()->Item(1)->Active);
    EXPECT_EQ(ScreenPixel(L, 100, 2 + kOfficeItemHeight + 1), ColorToRGB(clWindow));

    L->SetItemIndex(1);
    L->SetItemIndex(3); // past the end: ignored
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_TRUE(L->Items()->Item(1)->Active);
    EXPECT_EQ(Clicks, 2);

    for (int Bad : {0, -5}) {
        L->SetItemHeight(Bad);
        EXPECT_EQ(L->ItemHeight(), kOfficeItemHeight);
    }
    L->SetHeaderHeight(0);
    EXPECT_EQ(L->HeaderHeight(), kOfficeHeaderHeight);
}

TEST_F(OfficeListTest, AnIndexStoredPastTheItemsWhileLoadingIsDropped) {
    auto* L = new TspSkinOfficeListBox(FOwner.get());
    L->BeginLoading();
    Fill(L, "ab");
    L->SetItemIndex(5);
    L->EndLoading();
    EXPECT_EQ(L->ItemIndex(), -1);

    auto* M = new TspSkinOfficeListBox(FOwner.get());
    M->BeginLoading();
    Fill(M, "ab");
    M->SetItemIndex(1);
    M->EndLoading();
    EXPECT_EQ(M->ItemIndex(), 1);
    EXPECT_TRUE(M->Items()->Item(1)->Active);
}

TEST_F(OfficeListTest, CalcHeightShowsWholeRows) {
    TspSkinOfficeListBox* L = List("abcdef");
    EXPECT_EQ(L->CalcHeight(4), 4 * kOfficeItemHeight + 5);
    EXPECT_EQ(L->CalcHeight(10), 6 * kOfficeItemHeight + 5);
    TspSkinOfficeListBox* S = List("abc", "listbox");
    EXPECT_EQ(S->CalcHeight(2), 2 * kOfficeItemHeight + kTopMargin + kBottomMargin + 1);
}

TEST_F(OfficeListTest, DisabledItemsTakeTheSkinsDisabledTextColour) {
    TspSkinOfficeListBox* L = List("aD");
    EXPECT_EQ(L->DisabledColor(), kItemListDisabledColor);
    L->SkinDataName = "listbox";
    L->SetSkinData(FSkin);
    EXPECT_EQ(L->DisabledColor(), kEditDisabled);
}

TEST_F(OfficeListTest, SkinnedRowsUseTheItemPiecesAndHeadersTheHeaderDescription) {
    TspSkinOfficeListBox* L = List("Hab", "listbox");
    L->SetItemIndex(1);
    Pump();
    const int X = 40, HeaderY = kTopMargin + 3, ActiveY = kTopMargin + kOfficeHeaderHeight + 1;
    EXPECT_EQ(ScreenPixel(L, X, HeaderY), kHeaderPiece);
    EXPECT_EQ(ScreenPixel(L, X, ActiveY), kActivePiece);
    L->SetFocus();
    Pump();
    EXPECT_EQ(ScreenPixel(L, X, ActiveY), kFocusPiece);
    // An ordinary row shows the list's client behind it.
    EXPECT_EQ(ScreenPixel(L, X, kTopMargin + kOfficeHeaderHeight + kOfficeItemHeight + 1), kListClient);
}

} // namespace
