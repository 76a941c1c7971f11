// Page controls: pages and their tabs, hidden tabs, the active page by code and by the user, and a
// demo form saved as a picture.
#include "platform/gui/StdCtrls.h"
#include "platform/gui/Tabs.h"
#include "tests/support/TabTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win;

// The fixture sets up one page control on the form and keeps its pages in Sheets in the order they
// were made. A test names a page by its place in Sheets, which stays the same when the page moves,
// loses its tab or is deleted, while page and tab indexes shift. Colours on the display are read
// back as COLORREF values to compare with the control's own colours.
class PageControlTest : public TabFormTest {
protected:
    // Tabs get a fixed size of 60 by 20, so the tests can work out rectangles and click positions
    // by hand. A sheet is owned by FOwner and becomes a page through SetPageControl. Sheets is not
    // cleared here, so a second call in one test would put its pages behind the earlier ones.
    TPageControl* MakePages(int Count) {
        Pages = Child<TPageControl>(Form, "Pages", Bounds(0, 0, 300, 200));
        Pages->SetTabWidth(60);
        Pages->SetTabHeight(20);
        for (int I = 0; I < Count; ++I) {
            auto* P = new TTabSheet(FOwner.get());
            P->SetCaption("Page" + std::to_string(I));
            P->SetPageControl(Pages);
            Sheets.push_back(P);
        }
        Pump();
        return Pages;
    }
    // A display pixel holds red in bits 16 to 23 and blue in the low byte; a COLORREF has them the
    // other way round. Pixel 0xFF0000 therefore becomes RGB(255, 0, 0), which is 0x0000FF.
    COLORREF ScreenColor(int X, int Y) {
        gdi::Pixel Px = Display().PixelAt(X, Y);
        return RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF);
    }
    TPageControl* Pages = nullptr;
    std::vector<TTabSheet*> Sheets;
};

TEST_F(PageControlTest, FirstPageIsActiveAndPagesFillTheDisplayArea) {
    MakePages(3);
    EXPECT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->TabIndex(), 0);
    for (TTabSheet* S : Sheets)
        EXPECT_EQ(S->Visible(), S == Sheets[0]);
    // The tabs end at 22 (2 above them plus 20 high), and the page starts 4 below that at 26. The
    // other sides lie 4 inside the 300 by 200 control: 4, 296 and 196.
    EXPECT_EQ(Sheets[0]->BoundsRect(), TRect(4, 26, 296, 196));
    Pages->SetActivePageIndex(2);
    EXPECT_TRUE(Sheets[2]->Visible());
    EXPECT_EQ(Sheets[2]->BoundsRect(), TRect(4, 26, 296, 196));
    EXPECT_FALSE(Sheets[0]->Visible());
    EXPECT_EQ(Pages->TabIndex(), 2);
    // Captions are the tab texts.
    Sheets[1]->SetCaption("Renamed");
    char Text[32] = {};
    // The text is copied into the caller's buffer, so the mask, the buffer and its size must be
    // set before sending. Item 1 is page 1 here because no tab is hidden.
    TCITEM Item;
    Item.mask = TCIF_TEXT;
    Item.pszText = Text;
    Item.cchTextMax = sizeof(Text);
    SendMessage(Pages->Handle(), TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&Item));
    EXPECT_STREQ(Text, "Renamed");
}

TEST_F(PageControlTest, HiddenTabKeepsItsPageAndTabIndexCountsShownTabs) {
    MakePages(4);
    Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Pages->PageCount(), 4);
    EXPECT_EQ(SendMessage(Pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Sheets[1]->TabIndex(), -1);
    // Shown tabs are counted without gaps: pages 0, 2 and 3 now have tabs 0, 1 and 2.
    EXPECT_EQ(Sheets[2]->TabIndex(), 1);
    // TabRect takes a tab index, so this is the tab of page 2. It moved up into the second place,
    // from 2 + 60 = 62 to 122.
    EXPECT_EQ(Pages->TabRect(1), TRect(62, 2, 122, 22));
    Pages->SetActivePage(Sheets[3]);
    EXPECT_EQ(Pages->TabIndex(), 2);
    EXPECT_EQ(Pages->ActivePageIndex(), 3);
    // The active page's tab hidden: the next page with a tab takes over; no change is reported.
    int Changes = 0;
    Pages->OnChange = [&](TObject*) { ++Changes; };
    Sheets[3]->SetTabVisible(false);
    // Page 3 is the last one, so the choice comes round to page 0.
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->TabIndex(), 0);
    EXPECT_FALSE(Sheets[3]->Visible());
    EXPECT_EQ(Changes, 0);
    // Shown again, the tab comes back in page order.
    Sheets[1]->SetTabVisible(true);
    EXPECT_EQ(Sheets[1]->TabIndex(), 1);
    EXPECT_EQ(Sheets[2]->TabIndex(), 2);
    // Page moves reorder the tabs.
    Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(Sheets[2]->TabIndex(), 0);
    EXPECT_EQ(Pages->Pages(0), Sheets[2]);
}

TEST_F(PageControlTest, UserPickShowsThePageAndReportsOnlyWhenAllowed) {
    MakePages(3);
    Sheets[1]->SetTabVisible(false);
    std::vector<std::string> Log;
    bool Allow = true;
    // Allow is captured by reference: the test flips it later without setting the handler again.
    Pages->OnChanging = [&](TObject*, bool& AllowChange) {
        Log.push_back("changing");
        AllowChange = Allow;
    };
    // The handler logs the active page at the time of the call, so "change 2" also shows that the
    // new page is already active when OnChange runs.
    Pages->OnChange = [&](TObject*) { Log.push_back("change " + std::to_string(Pages->ActivePageIndex())); };
    // The second shown tab covers x from 62 to 122 and y from 2 to 22. Page 1 has no tab, so the
    // click picks page 2.
    ClickAt(Pages, 70, 10); // the second tab shown: page 2
    EXPECT_EQ(Log, (std::vector<std::string>{"changing", "change 2"}));
    EXPECT_TRUE(Sheets[2]->Visible());
    EXPECT_FALSE(Sheets[0]->Visible());
    Log.clear();
    Allow = false;
    // This hits the first tab, which spans 2 to 62. The refusal must leave page 2 active and
    // OnChange uncalled.
    ClickAt(Pages, 10, 10);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing"}));
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    // By code: nothing is asked or reported.
    Log.clear();
    Pages->SetActivePage(Sheets[0]);
    Pages->SetTabIndex(1);
    EXPECT_TRUE(Log.empty());
    // SelectNextPage asks, skips pages without a tab and reports.
    Allow = true;
    // Setting the page by code logs nothing, so the log compared below holds the entries of
    // SelectNextPage alone.
    Pages->SetActivePage(Sheets[0]);
    Pages->SelectNextPage(true);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing", "change 2"}));
}

TEST_F(PageControlTest, FreedPagesLeaveTheControlAndTheNextPageShows) {
    MakePages(3);
    Pages->SetActivePage(Sheets[1]);
    delete Sheets[1];
    EXPECT_EQ(Pages->PageCount(), 2);
    // The page behind the deleted one moves into its place. Sheets[1] now points to a freed object
    // and must not be used again.
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_TRUE(Sheets[2]->Visible());
    // A null page control takes the page out without freeing it. It was the last page, so the one
    // before it becomes active.
    Sheets[2]->SetPageControl(nullptr);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(SendMessage(Pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 1);
    // Freeing the page control frees its pages without them calling back.
    delete Pages;
    Pump();
}

TEST_F(PageControlTest, PageImageIndexesReachTheTabs) {
    MakePages(2);
    TCustomImageList Images(nullptr, 8, 8);
    Pages->SetImages(&Images);
    Sheets[1]->SetImageIndex(5);
    TCITEM Item;
    // The mask asks for the image index alone, so no text buffer is needed.
    Item.mask = TCIF_IMAGE;
    SendMessage(Pages->Handle(), TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&Item));
    EXPECT_EQ(Item.iImage, 5);
}

TEST_F(PageControlTest, DemoFormIsSavedAsAPicture) {
    Form->SetColor(clBtnFace);
    MakePages(5);
    // Five tabs of 60 need 300, more than the 230 given here, so the picture shows a control whose
    // tabs do not all fit.
    Pages->SetBounds(8, 8, 230, 150);
    Sheets[4]->SetCaption("Last page");
    auto* Label = Child<TLabel>(Sheets[0], "Label", Bounds(8, 8, 120, 16));
    Label->SetCaption("Settings page");
    auto* Button = Child<TButton>(Sheets[0], "Button", Bounds(8, 40, 75, 25));
    Button->SetCaption("Apply");
    auto* Bottom = Child<TTabControl>(Form, "Bottom", Bounds(8, 166, 304, 66));
    Bottom->SetTabPosition(tpBottom);
    Bottom->SetStyle(tsTabs);
    for (const char* S : {"One", "Two", "Three"})
        Bottom->Tabs()->Add(S);
    Bottom->SetTabIndex(1);
    auto* Side = Child<TTabControl>(Form, "Side", Bounds(246, 8, 66, 150));
    Side->SetTabPosition(tpLeft);
    for (const char* S : {"Alpha", "Beta", "Gamma"})
        Side->Tabs()->Add(S);
    Pump();
    // The picture is written for people to look at; the test checks that saving worked and then
    // two pixels, not the whole image.
    std::string Path = testing_support::BinaryDir() + "/page_control_demo.png";
    ASSERT_TRUE(Display().SaveScreenPng(Path));
    // The frame line runs under the tabs that are not selected and is covered by the selected one.
    TRect Selected = Pages->TabRect(0);
    TRect Other = Pages->TabRect(2);
    TPoint Line = Pages->ClientToScreen(TPoint(Other.Left + 10, Other.Bottom));
    EXPECT_EQ(ScreenColor(Line.X, Line.Y), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    TPoint Covered = Pages->ClientToScreen(TPoint(Selected.Left + 10, Selected.Bottom));
    EXPECT_EQ(ScreenColor(Covered.X, Covered.Y), static_cast<COLORREF>(ColorToRGB(clBtnFace)));
}

} // namespace
