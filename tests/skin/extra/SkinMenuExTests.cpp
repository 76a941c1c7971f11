// The extended menu: the key moves over its grid, what each way of closing fires, the application's
// message handler given back on every close path, the popup freed only after the handler that closed
// it, placement beside a toolbar, and the columns it accepts.
#include "ItemListTestSupport.h"

#include "skin/extra/SkinMenuEx.h"
#include "skin/extra/SkinToolBarEx.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace skin_item_list_test;

namespace {

using Strings = std::vector<std::string>;
// Side of the square test icons; the expected cell and window sizes are worked out from it.
constexpr int kIcon = 32;

// Hears when a component it watches goes.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // FreeNotification makes the watched component report its destruction to Notification, even
    // though the watcher does not own it.
    void Watch(TComponent* C) { C->FreeNotification(this); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The pointers are kept only to be compared in SawGo. The component is being destroyed
        // here, so they must not be dereferenced later.
        if (Operation == opRemove) Gone.push_back(AComponent);
    }
    bool SawGo(TComponent* C) const { return std::find(Gone.begin(), Gone.end(), C) != Gone.end(); }
    std::vector<TComponent*> Gone;
};

// Seven items in three columns, with all handlers writing to the one Events list, so a test can
// check the order across item and menu events as well as which ones fired. A test that deletes the
// menu early must also clear Menu.
class MenuExTest : public ItemListTest {
protected:
    void SetUp() override {
        ItemListTest::SetUp();
        Menu = new TspSkinMenuEx(FOwner.get());
        Menu->SetImages(MakeIcons(FOwner.get(), 7, kIcon));
        Menu->SetColumnsCount(3);
        for (int I = 0; I < 7; ++I) {
            TspSkinMenuExItem* It = Menu->Items()->Add();
            It->ImageIndex = I;
            It->OnClick = [this, I](TObject*) { Events.push_back("item" + std::to_string(I)); };
        }
        Menu->OnMenuClose = [this](TObject*) { Events.push_back("close"); };
        Menu->OnItemClick = [this](TObject*) { Events.push_back("itemclick"); };
        Menu->OnChange = [this](TObject*) { Events.push_back("change"); };
        Form->SetFocus();
        // The application's own handler, which the open menu stands in for.
        FApp->OnMessage = [this](win::MSG&, bool&) { ++OwnHandlerCalls; };
    }
    // Handles the waiting messages the way the application does (through OnMessage).
    void AppPump() { FApp->ProcessMessages(); }
    void Press(unsigned Key) {
        Display().KeyPress(Key);
        AppPump();
    }
    // The returned window is good only until the menu closes and the messages are pumped; after
    // that it is freed, and a reopened menu has to be asked for its window again.
    TspSkinMenuExPopupWindow* Open() {
        Menu->Popup(100, 100);
        AppPump();
        return Menu->PopupWindow();
    }
    // The centre is in the popup's own coordinates: TestActive takes it as it is, while mouse
    // input needs ClientToScreen first.
    TPoint Cell(int I) {
        const TRect R = Menu->Items()->Item(I)->ItemRect;
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    bool OwnHandlerBack() {
        const int Before = OwnHandlerCalls;
        win::MSG M{};
        bool H = false;
        if (FApp->OnMessage) FApp->OnMessage(M, H);
        return OwnHandlerCalls == Before + 1;
    }
    TspSkinMenuEx* Menu = nullptr;
    Strings Events;
    int OwnHandlerCalls = 0;
};

TEST_F(MenuExTest, KeysMoveOverTheGridWrappingSidewaysButNotDown) {
    // Three columns of seven items: rows 0-2, 3-5 and 6.
    struct Case {
        int From;
        unsigned Key;
        int To;
    };
    // From 2, down adds a column count and gives 5; from 5 it would give 8, past the last item 6,
    // so the key is ignored. Sideways, 6 and 0 are neighbours. With nothing lit (-1), down and
    // right start at the first item, up and left at the last.
    const Case Cases[] = {{2, win::VK_DOWN, 5},  {5, win::VK_DOWN, 5},  {6, win::VK_UP, 3},
                          {0, win::VK_UP, 0},    {-1, win::VK_DOWN, 0}, {-1, win::VK_UP, 6},
                          {6, win::VK_RIGHT, 0}, {0, win::VK_LEFT, 6},  {3, win::VK_RIGHT, 4},
                          {-1, win::VK_LEFT, 6}, {-1, win::VK_RIGHT, 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + " key " + std::to_string(C.Key));
        TspSkinMenuExPopupWindow* W = Open();
        ASSERT_NE(W, nullptr);
        // A fresh popup has nothing lit, so the -1 cases need no setup.
        if (C.From >= 0) W->TestActive(Cell(C.From).X, Cell(C.From).Y);
        Press(C.Key);
        EXPECT_EQ(W->HotIndex(), C.To);
        Menu->Hide();
        AppPump();
    }
}

TEST_F(MenuExTest, TheGridHasThreeRowsAndTheWindowFitsIt) {
    TspSkinMenuExPopupWindow* W = Open();
    const int Cell = kIcon + 2 * kMenuExCellPadding;
    EXPECT_EQ(Menu->Items()->Item(0)->ItemRect, (TRect{10, 10, 10 + Cell, 10 + Cell}));
    EXPECT_EQ(Menu->Items()->Item(3)->ItemRect.Top, 10 + Cell + 1);
    // Item 6 is alone in the third row: its top lies two cells and two one-pixel gaps below the
    // margin of 10.
    EXPECT_EQ(Menu->Items()->Item(6)->ItemRect,
              (TRect{10, 10 + 2 * (Cell + 1), 10 + Cell, 10 + 3 * Cell + 2}));
    // Columns touch, so the width is three cells plus both margins; the height also has the two
    // gaps between rows.
    EXPECT_EQ(W->Width(), 3 * Cell + 20);
    EXPECT_EQ(W->Height(), 3 * Cell + 2 + 20);
    EXPECT_EQ((TPoint{W->Left(), W->Top()}), (TPoint{100, 100}));
}

TEST_F(MenuExTest, EachWayOfClosingFiresItsEventsAndGivesTheHandlerBack) {
    struct Case {
        const char* Name;
        std::function<void(TspSkinMenuExPopupWindow*)> Close;
        Strings Expected;
    };
    // Choosing an item logs "close" first: the menu has already closed when the item's own handler
    // runs, followed by the menu's click and change events.
    const Case Cases[] = {
        {"Escape", [this](TspSkinMenuExPopupWindow*) { Press(win::VK_ESCAPE); }, {"close"}},
        {"a click outside",
         [this](TspSkinMenuExPopupWindow*) {
             Display().Click(20, 20);
             AppPump();
         },
         {"close"}},
        {"a right click anywhere",
         [this](TspSkinMenuExPopupWindow* W) {
             const TPoint P = W->ClientToScreen(Cell(1));
             Display().MouseMove(P.X, P.Y);
             // Only the press is sent, so the menu must close without waiting for the release.
             Display().MouseDown(win::backend::MouseButton::Right);
             AppPump();
         },
         {"close"}},
        {"a click on item 4",
         [this](TspSkinMenuExPopupWindow* W) {
             const TPoint P = W->ClientToScreen(Cell(4));
             Display().MouseMove(P.X, P.Y);
             AppPump();
             Display().Click(P.X, P.Y);
             AppPump();
         },
         {"close", "item4", "itemclick", "change"}},
        {"Enter on the lit item 1",
         [this](TspSkinMenuExPopupWindow*) {
             // The first key lights item 0 and the second item 1, which Enter then picks.
             Press(win::VK_RIGHT);
             Press(win::VK_RIGHT);
             Press(win::VK_RETURN);
         },
         {"close", "item1", "itemclick", "change"}},
        {"Hide", [this](TspSkinMenuExPopupWindow*) { Menu->Hide(); }, {"close"}},
        {"a second popup",
         [this](TspSkinMenuExPopupWindow*) {
             // Opening again closes the first popup, and Hide closes the second, hence two "close"
             // events.
             Menu->Popup(50, 50);
             Menu->Hide();
         },
         {"close", "close"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Clears the choice left by the previous case; any event this fires is dropped by the
        // clear below.
        Menu->SetSelectedIndex(-1);
        TspSkinMenuExPopupWindow* W = Open();
        ASSERT_TRUE(W->Hooked());
        EXPECT_FALSE(OwnHandlerBack());
        Events.clear();
        C.Close(W);
        AppPump();
        EXPECT_EQ(Menu->PopupWindow(), nullptr);
        EXPECT_EQ(Events, C.Expected);
        EXPECT_TRUE(OwnHandlerBack());
    }
    // Taking the menu down while it is open.
    Open();
    delete Menu;
    Menu = nullptr;
    EXPECT_TRUE(OwnHandlerBack());
}

TEST_F(MenuExTest, EnterWithoutALitItemDoesNothing) {
    // A remembered choice is not a lit item: Enter and Space must not pick item 2 again, and the
    // same popup must stay open.
    Menu->SetSelectedIndex(2); // chosen the last time
    TspSkinMenuExPopupWindow* W = Open();
    Events.clear();
    Press(win::VK_RETURN);
    Press(win::VK_SPACE);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Menu->PopupWindow(), W);
    EXPECT_TRUE(W->Visible());
}

TEST_F(MenuExTest, ThePopupIsFreedOnlyAfterTheHandlerThatClosedItReturned) {
    TWatcher Watcher(nullptr);
    TspSkinMenuExPopupWindow* W = Open();
    Watcher.Watch(W);
    bool AliveInHandler = false;
    Menu->Items()->Item(0)->OnClick = [&](TObject*) {
        // At this point the window must be hidden but not yet destroyed. SawGo is asked first, so
        // Visible is not called on a window that has gone.
        AliveInHandler = !Watcher.SawGo(W) && W->Visible() == false;
    };
    const TPoint P = W->ClientToScreen(Cell(0));
    Display().MouseMove(P.X, P.Y);
    AppPump();
    Display().Click(P.X, P.Y);
    AppPump();
    EXPECT_TRUE(AliveInHandler);
    EXPECT_TRUE(Watcher.SawGo(W));
}

TEST_F(MenuExTest, AMenuFreedByItsLastEventLeavesThePopupToFreeItself) {
    TWatcher Watcher(nullptr);
    TspSkinMenuExPopupWindow* W = Open();
    Watcher.Watch(W);
    Menu->OnChange = [this](TObject*) {
        // The handler is stored in the menu and goes with it, so the member is cleared through a
        // local copy before the delete, while the captured this can still be read.
        TspSkinMenuEx* M = Menu;
        Menu = nullptr;
        delete M; // nothing of this handler is used after the delete
    };
    const TPoint P = W->ClientToScreen(Cell(2));
    Display().MouseMove(P.X, P.Y);
    AppPump();
    Display().Click(P.X, P.Y);
    AppPump();
    EXPECT_EQ(Menu, nullptr);
    EXPECT_TRUE(Watcher.SawGo(W));
    EXPECT_TRUE(OwnHandlerBack());
}

TEST_F(MenuExTest, ABottomToolbarOpensTheMenuAboveItCentred) {
    auto* Bar = Place<TspSkinToolBarEx>(TRect{0, 0, 300, 60});
    Bar->SetAlign(alBottom);
    Pump();
    Menu->Popup(Bar);
    TspSkinMenuExPopupWindow* W = Menu->PopupWindow();
    ASSERT_NE(W, nullptr);
    const TPoint B = Bar->ClientToScreen(TPoint{0, 0});
    // Half the bar's width less half the window's puts the two centres in line; the window's
    // bottom edge then meets the bar's top.
    EXPECT_EQ(W->Left(), B.X + Bar->Width() / 2 - W->Width() / 2);
    EXPECT_EQ(W->Top() + W->Height(), B.Y);
    // An explicit position wins over the bar's alignment and puts the menu below it.
    Bar->MenuExPosition = spmpBottom;
    Menu->Popup(Bar);
    // The window is asked for again because the second Popup replaced the one in W.
    EXPECT_EQ(Menu->PopupWindow()->Top(), B.Y + Bar->Height());
    Menu->Hide();
    AppPump();
}

TEST_F(MenuExTest, TheMenuFadesInOnTheClock) {
    FSession->Clock().SetReadStep(0);
    Menu->AlphaBlend = true;
    Menu->AlphaBlendAnimation = true;
    Menu->AlphaBlendValue = 180;
    TspSkinMenuExPopupWindow* W = Open();
    // Just after opening the fade is still under way; it must end at exactly the menu's own
    // AlphaBlendValue, not at full opacity.
    EXPECT_LT(W->DropDownWindow().AppliedOpacity(), 180);
    RunClock(*FSession, 200, 5);
    EXPECT_EQ(W->DropDownWindow().AppliedOpacity(), 180);
    Menu->Hide();
    AppPump();
}

TEST_F(MenuExTest, ColumnsOutsideOneToFiftyAreIgnored) {
    for (int Bad : {0, 51, -3}) {
        // A bad count is dropped, not clamped: 51 leaves the 3 columns from SetUp instead of
        // giving 50.
        Menu->SetColumnsCount(Bad);
        EXPECT_EQ(Menu->ColumnsCount(), 3);
    }
    // The upper limit itself is accepted.
    Menu->SetColumnsCount(50);
    EXPECT_EQ(Menu->ColumnsCount(), 50);
}

} // namespace
