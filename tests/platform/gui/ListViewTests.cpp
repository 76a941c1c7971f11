// The list view on the headless display: a long report view scrolled by messages and by code, its
// scroll state readable with the bars hidden, selection by mouse and keys, owner drawing of the rows
// on screen only, the header window that a subclass takes over, and the scroll units of each view.
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeListView.h"
#include "tests/support/EditTestSupport.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Keys.h"
#include "platform/win/ScrollBar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace win;

// Drives a list view window on the headless display with window messages, synthetic mouse and key
// input and the component's own methods, then compares what the items report with what the window
// answers and, in places, with pixels on screen. The fixture fills a fresh report list for each
// test, 300 by 200 pixels with five columns of 80, and the expected numbers are worked out from
// those sizes. Header and row heights are measured through helpers rather than assumed. Input is
// followed by a pump so that queued work is done before the checks, and many case tables run in
// sequence, each case starting from the state the last one left.
constexpr int kRows = 10000;

// A list view whose subclass leaves no room for the native bars and frame (it draws its own bars
// elsewhere) and records the rows it is asked to draw.
class TBareListView : public TListView {
public:
    using TListView::TListView;
    std::vector<int> Drawn;
    // Answering WM_NCCALCSIZE with 0 and not passing it on leaves the client area as large as the
    // window, which is why a 300 by 200 list has a 300 by 200 client area. WM_NCPAINT is swallowed
    // too, so no bars or frame are painted over the rows. The scroll ranges and positions are
    // still kept and can be read.
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_NCCALCSIZE || M.Msg == WM_NCPAINT) {
            M.Result = 0;
            return;
        }
        TListView::Dispatch(M);
    }
};

class ListViewTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        List = Child<TBareListView>(Form, "List", Bounds(10, 10, 300, 200));
        List->SetViewStyle(vsReport);
        List->SetMultiSelect(true);
        List->SetRowSelect(true);
        List->SetReadOnly(true);
        const char* Captions[] = {"Name", "Size", "Kind", "Status", "Path"};
        for (const char* C : Captions) {
            TListColumn* Col = List->Columns()->Add();
            Col->SetCaption(C);
            Col->SetWidth(80);
        }
        List->Items()->BeginUpdate();
        for (int I = 0; I < kRows; ++I) {
            TListItem* It = List->Items()->Add();
            It->SetCaption("row " + std::to_string(I));
            // The caption fills column 0, so SubItems start at column 1: row 3 reads "row 3",
            // "21", "file", "Ready", "/tmp/3".
            It->SubItems()->Add(std::to_string(I * 7));
            It->SubItems()->Add("file");
            It->SubItems()->Add("Ready");
            It->SubItems()->Add("/tmp/" + std::to_string(I));
        }
        List->Items()->EndUpdate();
        Pump();
    }
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessage(List->Handle(), Msg, W, L); }
    SCROLLINFO Bar(int Which) {
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(List->Handle(), Which, &Si);
        return Si;
    }
    // Measured on item 0, so the list must hold at least one item. The height does not depend on
    // the scroll position, so it can be asked for at any time.
    int RowHeight() { return List->Items()->Item(0)->DisplayRect(drBounds).Height(); }
    // Asks for the header window on each call, because some property changes replace the list's
    // window and its header with it. Only a difference of screen coordinates is used, so the place
    // of the form does not matter. The view must have a header.
    int HeaderHeight() {
        RECT R;
        GetWindowRect(reinterpret_cast<HWND>(Send(LVM_GETHEADER)), &R);
        return R.bottom - R.top;
    }
    // Gives -1 when there is no top item, as with an empty list or in the icon views.
    int TopIndex() { return List->TopItem() ? List->TopItem()->Index() : -1; }
    // The screen point in the middle of the first column of visible row Row.
    TPoint RowPoint(int Row) { return At(List, 20, HeaderHeight() + Row * RowHeight() + RowHeight() / 2); }
    // Row counts from the top visible row, not from item 0: with item 100 on top, ClickRow(2) hits
    // item 102. The modifier keys must be down before the click and stay down until it is over, or
    // the list would see a plain click.
    void ClickRow(int Row, bool Shift = false, bool Ctrl = false) {
        if (Shift) Display().KeyDown(VK_SHIFT);
        if (Ctrl) Display().KeyDown(VK_CONTROL);
        TPoint P = RowPoint(Row);
        Display().Click(P.X, P.Y);
        if (Ctrl) Display().KeyUp(VK_CONTROL);
        if (Shift) Display().KeyUp(VK_SHIFT);
        Pump();
    }
    // Walks the selection from the first selected item onwards, so the result comes out in
    // ascending order whatever the order of the clicks, and can be compared with a sorted list.
    std::vector<int> SelectedIndexes() {
        std::vector<int> Out;
        for (TListItem* It = List->Selected(); It; It = List->GetNextSelected(It))
            Out.push_back(It->Index());
        return Out;
    }
    TBareListView* List = nullptr;
};

TEST_F(ListViewTest, TenThousandRowsScrollInRowsWithTheBarsHidden) {
    RECT Client;
    GetClientRect(List->Handle(), &Client);
    EXPECT_EQ(Client.right, 300); // no room taken by bars or frame
    EXPECT_EQ(Client.bottom, 200);
    int Page = List->VisibleRowCount();
    // The division drops a row that is only partly visible, so a page counts whole rows.
    EXPECT_EQ(Page, (200 - HeaderHeight()) / RowHeight());
    int Min = -1, Max = -1;
    GetScrollRange(List->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, kRows - 1);
    EXPECT_EQ(static_cast<int>(Bar(SB_VERT).nPage), Page);
    SCROLLINFO H = Bar(SB_HORZ);
    // The range ends at the last pixel, 399 for 400 pixels of columns, just as the vertical range
    // ends at the last row index.
    EXPECT_EQ(H.nMax, 5 * 80 - 1); // pixels of the columns
    EXPECT_EQ(static_cast<int>(H.nPage), 300);

    int Row = RowHeight();
    // The cases build on each other and cannot be reordered: Top is the position after all the
    // steps so far. Line down gives 1, page down 1 + Page, line up Page. Later, three rows of
    // pixels from the top give 3, a little under half a row adds nothing, and a little over half
    // adds one to give 4. The thumb position travels in the high word of WParam.
    struct Case {
        const char* Name;
        UINT Msg;
        WPARAM W;
        LPARAM L;
        int Top;
    } Cases[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, 1 + Page},
        {"line up", WM_VSCROLL, SB_LINEUP, 0, Page},
        {"thumb far down", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0, 5000},
        {"thumb track", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7000), 0, 7000},
        {"bottom stops at the last page", WM_VSCROLL, SB_BOTTOM, 0, kRows - Page},
        {"thumb past the end is clamped", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 32000), 0, kRows - Page},
        {"top", WM_VSCROLL, SB_TOP, 0, 0},
        {"scroll by three rows of pixels", LVM_SCROLL, 0, 3 * Row, 3},
        {"less than half a row rounds away", LVM_SCROLL, 0, Row / 2 - 1, 3},
        {"more than half a row is a row", LVM_SCROLL, 0, Row / 2 + 1, 4},
        {"back up", LVM_SCROLL, 0, -4 * Row, 0},
        {"up from the top stays", WM_VSCROLL, SB_LINEUP, 0, 0},
        {"wheel towards the user: three rows down", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0, 3},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Send(C.Msg, C.W, C.L);
        EXPECT_EQ(TopIndex(), C.Top);
        // In report view the vertical position is counted in rows, so it must equal the index of
        // the top item.
        EXPECT_EQ(GetScrollPos(List->Handle(), SB_VERT), C.Top);
    }

    // Horizontal scrolling moves the header with the columns.
    Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60));
    EXPECT_EQ(GetScrollPos(List->Handle(), SB_HORZ), 60);
    EXPECT_EQ(List->Items()->Item(3)->DisplayRect(drBounds).Left, -60);
    RECT Hr;
    GetWindowRect(reinterpret_cast<HWND>(Send(LVM_GETHEADER)), &Hr);
    POINT Org{0, 0};
    ClientToScreen(List->Handle(), &Org);
    // GetWindowRect answers in screen coordinates, so the client origin is taken off to get the
    // header's offset within the list.
    EXPECT_EQ(Hr.left - Org.x, -60);
    Send(WM_HSCROLL, SB_RIGHT);
    // The furthest position is range end minus page plus one: 399 - 300 + 1 = 100.
    EXPECT_EQ(GetScrollPos(List->Handle(), SB_HORZ), 400 - 300);
}

TEST_F(ListViewTest, ItemAtPointTopItemAndDisplayRectsFollowTheScroll) {
    // Scroll takes pixels, so the row count is multiplied by the row height.
    List->Scroll(0, 250 * RowHeight());
    ASSERT_EQ(TopIndex(), 250);
    int Hh = HeaderHeight();
    int Row = RowHeight();
    // The points test the edges of the rows: Hh - 1 is the last header pixel and hits nothing, Hh
    // + 1 is already in the top row, and Hh + Row * 5 - 1 is the last pixel of the fifth visible
    // row, so it still belongs to 254.
    struct Case {
        int X, Y;
        int Item; // -1: none
    } Cases[] = {
        {5, Hh + 1, 250},
        {390 - 10, Hh + Row * 2 + 1, -1}, // right of the client area
        {250, Hh + Row * 2 + 1, 252},     // row select: any column
        {5, Hh - 1, -1},                  // on the header
        {5, Hh + Row * 5 - 1, 254},
    };
    for (const Case& C : Cases) {
        TListItem* It = List->GetItemAt(C.X, C.Y);
        EXPECT_EQ(It ? It->Index() : -1, C.Item) << C.X << "," << C.Y;
    }
    TRect R = List->Items()->Item(252)->DisplayRect(drBounds);
    EXPECT_EQ(R.Top, Hh + 2 * Row);
    // The bounds span all the columns, 5 * 80, and are not cut to the 300 pixels of the client
    // area.
    EXPECT_EQ(R.Width(), 400);
    EXPECT_EQ(R.Height(), Row);
    List->Items()->Item(9000)->MakeVisible(false);
    // Scrolling down to an item stops as soon as it is the last whole row. With a page of 10 rows,
    // item 9000 would leave 8991 on top.
    EXPECT_EQ(TopIndex(), 9000 - List->VisibleRowCount() + 1);
}

TEST_F(ListViewTest, ClicksSelectAloneRangesWithShiftAndToggleWithCtrl) {
    std::vector<std::pair<int, bool>> Reports;
    List->OnSelectItem = [&](TObject*, TListItem* It, bool Sel) { Reports.emplace_back(It->Index(), Sel); };
    // Each click starts from the selection and anchor of the one before. The anchor is 2 for the
    // first two shift clicks. The ctrl clicks move it to 7 and then to 1, even though the second
    // one deselects, so shift with ctrl on 4 adds 1 to 4 to {0, 2, 7}, and shift on 3 then leaves
    // 1 to 3.
    struct Case {
        const char* Name;
        int Row;
        bool Shift, Ctrl;
        std::vector<int> Selected;
    } Cases[] = {
        {"plain click", 2, false, false, {2}},
        {"shift extends from the anchor", 5, true, false, {2, 3, 4, 5}},
        {"shift again replaces the range", 0, true, false, {0, 1, 2}},
        {"ctrl adds", 7, false, true, {0, 1, 2, 7}},
        {"ctrl removes", 1, false, true, {0, 2, 7}},
        {"shift with ctrl adds the range to the rest", 4, true, true, {0, 1, 2, 3, 4, 7}},
        {"shift ranges from the last ctrl click", 3, true, false, {1, 2, 3}},
        {"plain click selects alone", 6, false, false, {6}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ClickRow(C.Row, C.Shift, C.Ctrl);
        EXPECT_EQ(SelectedIndexes(), C.Selected);
        EXPECT_EQ(List->SelCount(), static_cast<int>(C.Selected.size()));
        EXPECT_EQ(List->ItemFocused()->Index(), C.Row);
    }
    // Every change of selection was reported once, in order: the last click deselected 1, 2, 3.
    ASSERT_GE(Reports.size(), 3u);
    std::vector<std::pair<int, bool>> Tail(Reports.end() - 4, Reports.end());
    EXPECT_EQ(Tail, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {6, true}}));

    // Keys: Shift+Down extends, Down alone moves the selection, Ctrl+Space toggles the focused row.
    Press(VK_DOWN, true);
    Press(VK_DOWN, true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{6, 7, 8}));
    Press(VK_DOWN);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{9}));
    // Ctrl+Down moves only the focus, from 9 to 10, and leaves the selection alone. Ctrl+Space
    // then adds row 10 to it.
    Press(VK_DOWN, false, true);
    Press(VK_SPACE, false, true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{9, 10}));
    Press(VK_END);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{kRows - 1}));
    EXPECT_EQ(TopIndex(), kRows - List->VisibleRowCount());

    List->SelectAll();
    EXPECT_EQ(List->SelCount(), kRows);
    // Selecting through the list leaves that one item selected, even when every row was selected
    // before.
    List->SetSelected(List->Items()->Item(42));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{42}));
}

TEST_F(ListViewTest, SingleSelectionIgnoresShiftAndCtrl) {
    List->SetMultiSelect(false);
    ClickRow(1);
    ClickRow(4, true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{4}));
    ClickRow(2, false, true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{2}));
    // With multiple selection off, selecting an item by code also drops the one selected before.
    List->Items()->Item(6)->SetSelected(true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{6}));
}

TEST_F(ListViewTest, OwnerDrawIsAskedForExactlyTheRowsOnScreen) {
    List->SetOwnerDraw(true);
    std::vector<std::pair<int, TRect>> Calls;
    List->OnDrawItem = [&](TCustomListView*, TListItem* It, TRect R, TOwnerDrawState) {
        Calls.emplace_back(It->Index(), R);
    };
    List->Scroll(0, 100 * RowHeight());
    Pump();
    // Drawing caused by the scroll has been pumped through by now and is thrown away, so that only
    // the calls made by Repaint are counted. Repaint draws before it returns, so no pump is needed
    // before the check.
    Calls.clear();
    List->Repaint();
    // Rounds up to take in the partly visible row. With a header of 20 and rows of 17, (180 + 16)
    // / 17 gives 11: ten whole rows and part of another.
    int Shown = (200 - HeaderHeight() + RowHeight() - 1) / RowHeight(); // the last one in part
    ASSERT_EQ(static_cast<int>(Calls.size()), Shown);
    for (int I = 0; I < Shown; ++I) {
        EXPECT_EQ(Calls[static_cast<size_t>(I)].first, 100 + I);
        EXPECT_EQ(Calls[static_cast<size_t>(I)].second.Top, HeaderHeight() + I * RowHeight());
    }

    // Redrawing a few rows asks for those alone, with their state.
    ClickRow(2);
    // The click has redrawn rows of its own, and those calls must not be counted with the update
    // below.
    Calls.clear();
    // Filled in step with Calls, so the same index in both describes one drawn row.
    std::vector<TOwnerDrawState> States;
    List->OnDrawItem = [&](TCustomListView*, TListItem* It, TRect R, TOwnerDrawState S) {
        Calls.emplace_back(It->Index(), R);
        States.push_back(S);
    };
    List->UpdateItems(101, 102);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].first, 101);
    EXPECT_FALSE(States[0].Contains(odSelected));
    EXPECT_EQ(Calls[1].first, 102);
    EXPECT_TRUE(States[1].Contains(odSelected));
    EXPECT_TRUE(States[1].Contains(odFocused));
}

TEST_F(ListViewTest, SelectionStaysVisibleWithoutFocusOnlyWhenAsked) {
    auto* Other = Child<TBareListView>(Form, "Other", Bounds(10, 215, 50, 20));
    List->SetBounds(10, 10, 200, 100);
    ClickRow(1);
    // The middle of row 1 at x 150, in the second column (80 to 159), whose text there is the
    // single digit 7. The point shows the row's background, and row select must carry the
    // highlight that far.
    TPoint P = At(List, 150, HeaderHeight() + RowHeight() + RowHeight() / 2);
    // Pumps before reading, so that a repaint still pending after a change of focus or property
    // reaches the screen first.
    auto PixelAt = [&] {
        Pump();
        return gdi::PixelRGB(Display().PixelAt(P.X, P.Y));
    };
    EXPECT_EQ(PixelAt(), gdi::PixelRGB(gdi::PixelFromColorRef(GetSysColor(COLOR_HIGHLIGHT))));
    Other->SetFocus();
    EXPECT_EQ(PixelAt(), gdi::PixelRGB(gdi::PixelFromColorRef(GetSysColor(COLOR_WINDOW))));
    List->SetHideSelection(false);
    EXPECT_EQ(List->SelCount(), 1); // the new window kept the selection
    // A selection kept visible without focus is drawn in the button face colour, not in the
    // highlight colour.
    EXPECT_EQ(PixelAt(), gdi::PixelRGB(gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE))));
}

TEST_F(ListViewTest, ChangesAreAnnouncedAndCanBeVetoed) {
    std::vector<std::pair<int, TItemChange>> Changes;
    List->OnChange = [&](TObject*, TListItem* It, TItemChange C) { Changes.emplace_back(It->Index(), C); };
    bool Allow = true;
    // Allow is captured by reference, so setting it later decides every change from then on
    // without a new handler.
    List->OnChanging = [&](TObject*, TListItem*, TItemChange, bool& A) { A = Allow; };
    TListItem* It = List->Items()->Item(3);
    It->SetCaption("renamed");
    It->SubItems()->Put(1, "other");
    It->SetImageIndex(2);
    It->SetSelected(true);
    // A changed sub-item is reported as a text change of its row, which is why ctText comes twice.
    EXPECT_EQ(Changes, (std::vector<std::pair<int, TItemChange>>{
                           {3, ctText}, {3, ctText}, {3, ctImage}, {3, ctState}}));
    char Buf[32];
    LVITEM Get;
    // Column 0 is the caption, so SubItems entry 1, set above, is sub-item 2 of the window.
    Get.iSubItem = 2;
    Get.pszText = Buf;
    Get.cchTextMax = sizeof Buf;
    Send(LVM_GETITEMTEXT, 3, reinterpret_cast<LPARAM>(&Get));
    EXPECT_STREQ(Buf, "other");

    Allow = false;
    ClickRow(0);
    // The veto stops both halves of the click: row 0 is not selected and row 3 is not deselected.
    EXPECT_EQ(List->SelCount(), 1); // the click could not change any state
    EXPECT_TRUE(It->Selected());
    It->SetCaption("refused");
    Get.iSubItem = 0;
    Send(LVM_GETITEMTEXT, 3, reinterpret_cast<LPARAM>(&Get));
    EXPECT_STREQ(Buf, "renamed");

    // Deleting renumbers the rest; the window and the items agree.
    Allow = true;
    List->Items()->Delete(0);
    EXPECT_EQ(List->Items()->Count(), kRows - 1);
    // The renamed item was at 3 and moves to 2 once item 0 is gone. The selection follows the
    // item, not its old index.
    EXPECT_EQ(List->Items()->Item(2)->Caption(), "renamed");
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), kRows - 1);
    EXPECT_EQ(List->Selected(), List->Items()->Item(2));
}

// A subclass that takes over the header as the skinned list view does: it sees the header's
// creation through WM_PARENTNOTIFY, checks the class, and widens it in WM_WINDOWPOSCHANGING.
class THeaderCatcher : public TBareListView {
public:
    using TBareListView::TBareListView;
    // The window procedure installed on the header captures this, so it has to be taken off while
    // this object's members still exist, before the base destructors run.
    ~THeaderCatcher() override { Release(); }
    HWND Caught = nullptr;
    int Catches = 0;
    void WndProc(TMessage& M) override {
        // For WM_PARENTNOTIFY the low word of WParam names the event, and on creation LParam is
        // the handle of the new child window.
        if (M.Msg == WM_PARENTNOTIFY && LOWORD(M.WParam) == WM_CREATE) {
            auto Child = reinterpret_cast<HWND>(M.LParam);
            char Name[81] = {};
            GetClassName(Child, Name, 80);
            if (std::string(Name) == "SysHeader32" && ShowColumnHeaders()) {
                // Lets go of the header of an earlier window before the fields are overwritten.
                // Otherwise its object instance would be lost without being freed.
                Release();
                Caught = Child;
                ++Catches;
                // MakeObjectInstance turns the closure into a plain window procedure that Windows
                // can call. It has to be given back with FreeObjectInstance, which Release does.
                FInstance = MakeObjectInstance([this](HWND H, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
                    if (Msg == WM_WINDOWPOSCHANGING) {
                        auto* Wp = reinterpret_cast<WINDOWPOS*>(L);
                        // The width in the structure counts only when the move also sizes the
                        // window, so it is left alone under SWP_NOSIZE. A header placed 200 wide
                        // ends up 225 wide.
                        if (!(Wp->flags & SWP_NOSIZE)) Wp->cx += 25;
                        return 0;
                    }
                    return CallWindowProc(FOld, H, Msg, W, L);
                });
                // The previous procedure is needed twice: to forward the messages not handled
                // here, and to be put back by Release.
                FOld = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtr(Child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FInstance)));
            }
        }
        // The notification still goes on to the base class, whether or not a header was caught.
        TBareListView::WndProc(M);
    }

private:
    void Release() {
        // The header may already have been destroyed with its list, hence the IsWindow test. The
        // old procedure must be back in place before the instance is freed, or a living header
        // would call into freed memory.
        if (Caught && IsWindow(Caught))
            SetWindowLongPtr(Caught, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOld));
        if (FInstance) FreeObjectInstance(FInstance);
        FInstance = nullptr;
        Caught = nullptr;
    }
    WNDPROC FInstance = nullptr;
    WNDPROC FOld = nullptr;
};

TEST_F(ListViewTest, ASubclassCatchesTheHeaderThroughParentNotify) {
    auto* Catcher = Child<THeaderCatcher>(Form, "Catcher", Bounds(10, 10, 200, 100));
    Catcher->Columns()->Add()->SetWidth(60);
    Catcher->Columns()->Add()->SetWidth(60);
    Catcher->HandleNeeded();
    // The window exists by now, so a header made along with it would already have been counted.
    EXPECT_EQ(Catcher->Catches, 0); // icon view: no header
    Catcher->SetViewStyle(vsReport);
    ASSERT_EQ(Catcher->Catches, 1);
    HWND Header = reinterpret_cast<HWND>(SendMessage(Catcher->Handle(), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(Catcher->Caught, Header);
    EXPECT_EQ(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0), 2);
    RECT R;
    GetWindowRect(Header, &R);
    EXPECT_EQ(R.right - R.left, 200 + 25); // placed with SetWindowPos, widened by the subclass
    Catcher->SetWidth(150);
    GetWindowRect(Header, &R);
    // The 25 pixels are added to the width newly asked for, not to the already widened one, so
    // they do not pile up over repeated sizing.
    EXPECT_EQ(R.right - R.left, 150 + 25);

    // A new window makes a new header, caught again; without column headers there is none.
    Catcher->SetMultiSelect(true);
    EXPECT_EQ(Catcher->Catches, 2);
    EXPECT_EQ(Catcher->Caught, reinterpret_cast<HWND>(SendMessage(Catcher->Handle(), LVM_GETHEADER, 0, 0)));
    Catcher->SetShowColumnHeaders(false);
    EXPECT_EQ(Catcher->Catches, 2);
    EXPECT_EQ(SendMessage(Catcher->Handle(), LVM_GETHEADER, 0, 0), 0);
}

TEST_F(ListViewTest, ColumnClicksAndDividerDragsGoThroughTheHeader) {
    std::vector<int> Clicked;
    List->OnColumnClick = [&](TObject*, TListColumn* C) { Clicked.push_back(C->Index()); };
    HWND Header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    int Y = HeaderHeight() / 2;
    // Repainting the rows leaves the header on top of them.
    List->Repaint();
    Pump();
    // At x 290 and y 2 the point lies on the header over the fourth column (240 to 319). Rows
    // painted over the header would show another colour here.
    TPoint Face = At(List, 440 - 150, 2);
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(Face.X, Face.Y)),
              gdi::PixelRGB(gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE))));
    TPoint Mid = At(List, 120, Y);
    Display().Click(Mid.X, Mid.Y);
    Pump();
    EXPECT_EQ(Clicked, (std::vector<int>{1}));

    // A drag from the divider after column 1 (at x 160) resizes it and clicks nothing.
    TPoint Div = At(List, 161, Y);
    // One pixel to the right of the divider at 160 still grabs it, and the drag sizes column 1 on
    // its left rather than column 2.
    Display().MouseMove(Div.X, Div.Y);
    Display().MouseDown();
    Display().MouseMove(Div.X + 30, Div.Y);
    Pump();
    EXPECT_EQ(List->Columns()->Items(1)->Width(), 80); // not full drag: the width waits
    Display().MouseUp();
    Pump();
    EXPECT_EQ(List->Columns()->Items(1)->Width(), 110);
    EXPECT_EQ(Clicked.size(), 1u);
    RECT R;
    SendMessage(Header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&R));
    // Column 2 now starts at 80 + 110 = 190, and the total grows from 400 to 430, which the scroll
    // range and the row bounds below must follow.
    EXPECT_EQ(R.left, 190);
    EXPECT_EQ(Bar(SB_HORZ).nMax, 430 - 1);
    EXPECT_EQ(List->Items()->Item(0)->DisplayRect(drBounds).Width(), 430);

    List->SetFullDrag(true);
    // The divider has moved to 190, so the pointer takes hold at 191. Going back to 171 is 20
    // pixels to the left and makes the width 110 - 20 = 90, checked while the button is still
    // down.
    Display().MouseMove(Div.X + 30, Div.Y);
    Display().MouseDown();
    Display().MouseMove(Div.X + 10, Div.Y);
    Pump();
    EXPECT_EQ(List->Columns()->Items(1)->Width(), 90); // full drag follows at once
    Display().MouseUp();
    Pump();
}

TEST_F(ListViewTest, EachViewStyleCountsItsScrollStateInItsOwnUnits) {
    List->Items()->BeginUpdate();
    // Removing from the end leaves the indexes of the remaining items unchanged.
    while (List->Items()->Count() > 300)
        List->Items()->Delete(List->Items()->Count() - 1);
    List->Items()->EndUpdate();
    struct Case {
        TViewStyle View;
        const char* Name;
    } Cases[] = {{vsList, "list"}, {vsIcon, "icon"}, {vsSmallIcon, "small icon"}, {vsReport, "report"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        List->SetViewStyle(C.View);
        SCROLLINFO V = Bar(SB_VERT);
        SCROLLINFO H = Bar(SB_HORZ);
        int Row = RowHeight();
        switch (C.View) {
        case vsList: {
            // Columns of whole rows, scrolled by columns; no vertical scrolling at all.
            int Rows = 200 / Row;
            EXPECT_EQ(V.nMax, 0);
            // The number of list columns is rounded up and the range ends at the last one. With 11
            // rows to a column, 300 items need 28 columns, so nMax is 27.
            EXPECT_EQ(H.nMax, (300 + Rows - 1) / Rows - 1);
            // Item number Rows is the first of the second column. It starts to the right of the
            // edge, and one step of horizontal scrolling brings it to 0 and makes it the top item.
            int Before = List->Items()->Item(Rows)->DisplayRect(drBounds).Left;
            SendMessage(List->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
            EXPECT_EQ(GetScrollPos(List->Handle(), SB_HORZ), 1);
            EXPECT_EQ(List->Items()->Item(Rows)->DisplayRect(drBounds).Left, 0);
            EXPECT_GT(Before, 0);
            EXPECT_EQ(List->TopItem()->Index(), Rows);
            SendMessage(List->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
            EXPECT_EQ(List->TopItem()->Index(), Rows);
            break;
        }
        case vsIcon:
        case vsSmallIcon: {
            // Pixels both ways.
            TRect Last = List->Items()->Item(299)->DisplayRect(drBounds);
            // Read before any scrolling in this view, so the bottom of the last item is also the
            // height of the whole content.
            EXPECT_EQ(V.nMax, Last.Bottom - 1);
            EXPECT_EQ(static_cast<int>(V.nPage), 200);
            SendMessage(List->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 37), 0);
            EXPECT_EQ(List->Items()->Item(299)->DisplayRect(drBounds).Bottom, Last.Bottom - 37);
            EXPECT_EQ(List->TopItem(), nullptr);
            // The icon views have no rows to count, so the number of all items is returned and
            // there is no top item.
            EXPECT_EQ(List->VisibleRowCount(), 300);
            break;
        }
        case vsReport:
            EXPECT_EQ(V.nMax, 299);
            // The icon views were left scrolled by 37 pixels, and report view must still begin at
            // its first row.
            EXPECT_EQ(List->TopItem()->Index(), 0);
            break;
        }
    }
}

TEST_F(ListViewTest, ItemsAndColumnsOutliveTheWindow) {
    List->Items()->Item(5)->SetSelected(true);
    List->Items()->Item(5)->SetFocused(true);
    List->Columns()->Items(2)->SetWidth(33);
    TListColumn* Added = List->Columns()->Add();
    Added->SetCaption("Extra");
    // Row 1 already has four sub-items for columns 1 to 4, so this fifth one belongs to the new
    // column 5.
    List->Items()->Item(1)->SubItems()->Add("sixth");
    List->SetCheckboxes(true); // a new window
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), kRows);
    EXPECT_EQ(List->Selected()->Index(), 5);
    EXPECT_EQ(List->ItemFocused()->Index(), 5);
    EXPECT_EQ(List->Columns()->Items(2)->Width(), 33);
    HWND Header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    EXPECT_EQ(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0), 6);
    char Buf[16];
    LVITEM Get;
    Get.iSubItem = 5;
    Get.pszText = Buf;
    Get.cchTextMax = sizeof Buf;
    Send(LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&Get));
    EXPECT_STREQ(Buf, "sixth");
    List->Columns()->Delete(0);
    // The header handle fetched earlier is still good: deleting a column changes the header in
    // place.
    EXPECT_EQ(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0), 5);
    List->Items()->Clear();
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(List->TopItem(), nullptr);
    EXPECT_EQ(List->Selected(), nullptr);
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpaceAndColumnsSizeToTheirTexts) {
    List->SetCheckboxes(true);
    // Checked before the handler is set, so this change is not in the count.
    List->Items()->Item(1)->SetChecked(true);
    int Changes = 0;
    List->OnChange = [&](TObject*, TListItem*, TItemChange C) { Changes += C == ctState; };
    TListItem* Top = List->Items()->Item(0);
    TRect Icon = Top->DisplayRect(drIcon);
    // The box sits before the icon; a click on it checks the row.
    TPoint Box = At(List, Icon.Left - 8, Icon.Top + Icon.Height() / 2);
    Display().Click(Box.X, Box.Y);
    Pump();
    EXPECT_TRUE(Top->Checked());
    EXPECT_TRUE(List->Items()->Item(1)->Checked());
    // The click can also change the focus and selection state of the row, so only a lower bound is
    // checked.
    EXPECT_GE(Changes, 1);
    // Space acts on the focused row, so this also shows that the click on the box moved the focus
    // to row 0.
    Press(VK_SPACE);
    EXPECT_FALSE(Top->Checked());
    // Pixels: a checked box has a dark tick inside; the cleared one is plain window colour inside.
    Pump();
    TRect Row1 = List->Items()->Item(1)->DisplayRect(drIcon);
    // Counts the black pixels in a strip ten wide, from 13 to 4 pixels left of the icon, over the
    // height of row 1, where the checked box is.
    int Dark = 0;
    for (int Y = Row1.Top; Y < Row1.Bottom; ++Y)
        for (int X = Row1.Left - 13; X < Row1.Left - 3; ++X) {
            TPoint P = At(List, X, Y);
            Dark += gdi::PixelRGB(Display().PixelAt(P.X, P.Y)) == 0u;
        }
    EXPECT_GT(Dark, 4);

    TListColumn* Name = List->Columns()->Items(0);
    List->Items()->Item(7)->SetCaption(std::string(40, 'W'));
    Name->SetAutoSize(true);
    EXPECT_GT(Name->Width(), 200);
    List->Items()->Item(7)->SetCaption("short");
    // The pair encloses no change. By the end of an update the auto-sized column must have shrunk
    // to its widest remaining text, now that the 40 letters are gone.
    List->Items()->BeginUpdate();
    List->Items()->EndUpdate();
    EXPECT_LT(Name->Width(), 120);
}

} // namespace
