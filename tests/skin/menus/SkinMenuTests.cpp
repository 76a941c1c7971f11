// Opening, sizing, placing and closing skinned menus, and the order in which a chosen item's command
// runs and the controls involved are told.
#include "SkinMenuFixture.h"

#include "platform/gui/Controls.h"
#include "platform/gui/ImgList.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinText.h"
#include "tests/support/TestNames.h"

#include <algorithm>

using namespace skin_menu_test;

namespace {

// A control that records the menu messages it receives.
class TRecorder : public TCustomControl {
public:
    // ATrace is borrowed, not owned, so several recorders can append to one list and a test can
    // compare the order of notices across controls.
    TRecorder(TComponent* AOwner, std::vector<std::string>* ATrace, std::string AName)
        : TCustomControl(AOwner), FTrace(ATrace), FName(std::move(AName)) {}

protected:
    // Messages are noted before the inherited handling, so the trace shows the order of arrival
    // even if the base class sends further messages while it handles one.
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_CLOSESKINMENU) FTrace->push_back(FName + " close");
        if (M.Msg == WM_AFTERDISPATCH) FTrace->push_back(FName + " after");
        TCustomControl::WndProc(M);
    }

private:
    std::vector<std::string>* FTrace;
    std::string FName;
};

// One popup and the place expected for it. R is the rectangle the level opens from, a point when
// its edges coincide. ByItem opens the level as a submenu of an item at R, and Up is then not
// used.
struct PlacementCase {
    const char* What;
    TRect R;
    int Items;
    bool ByItem;
    bool Up;
    // Expected place; -1 for X means "beside R on the right", -2 "beside R on the left", -3 "pushed to
    // the work area's right edge".
    int X;
    // Zero or more is the expected top. A negative value is minus the expected bottom edge, for
    // levels that end above R, so a top above the screen's origin cannot be written here.
    int Y;
};

} // namespace

// Each PlacementCase runs as a test of its own on a fresh fixture, so a menu left open by one case
// cannot influence the next.
class SkinMenuPlacementTest : public SkinMenuTest, public ::testing::WithParamInterface<PlacementCase> {};

// The expected place is worked out after the level has opened, because the coded values of X and Y
// depend on the size it came out with.
TEST_P(SkinMenuPlacementTest, LevelOpensWhereTheRulesPutIt) {
    const PlacementCase& C = GetParam();
    TMenuItem Root(nullptr);
    std::vector<const char*> Caps(C.Items, "Item");
    for (const char* Cap : Caps)
        AddItems(&Root, {Cap});
    // A submenu level can only be added to a menu that is already open, so the root is popped up
    // first. PopupSub then adds the level placed from R, and that is the one LastLevel returns
    // below.
    if (C.ByItem) {
        Menu->Popup(nullptr, nullptr, 0, TRect{0, 0, 0, 0}, &Root, false);
        Menu->CloseMenu(1);
        Menu->PopupSub(C.R, &Root, 0, true, false);
    } else {
        Menu->Popup(nullptr, nullptr, 0, C.R, &Root, C.Up);
    }
    TspSkinPopupWindow* L = Menu->LastLevel();
    ASSERT_NE(L, nullptr);
    // The width depends on how the caption measures in the font, so it is read from the level and
    // not written into the table.
    const int W = L->Width(), H = L->Height();
    int X = C.X;
    // A level beside R leaves one pixel free: from a point at 100 it starts at 101 on the right,
    // and on the left its right edge is one pixel short of R.Left.
    if (X == -1) X = C.R.Right + 1;
    if (X == -2) X = C.R.Left - W - 1;
    if (X == -3) X = kWork.Right - W;
    int Y = C.Y;
    // With Y = -500 and five items the level is 106 high, so its top must be 500 - 106 = 394.
    if (Y < 0) Y = -Y - H; // "-Top": the level ends at Top
    EXPECT_EQ(L->Left(), X) << C.What;
    EXPECT_EQ(L->Top(), Y) << C.What;
    EXPECT_TRUE(win::IsWindowVisible(L->Handle())) << C.What;
    // Root is destroyed when the test returns, so the level built from its items is closed before
    // that.
    Menu->Hide();
}

// Default look: items 20 high, 3-pixel frame, so n items give 20n + 6; mid-height of the work area 280.
INSTANTIATE_TEST_SUITE_P(
    Places, SkinMenuPlacementTest,
    ::testing::Values(
        PlacementCase{"below a point", TRect{100, 100, 100, 100}, 5, false, false, 100, 100},
        PlacementCase{"above a low point (no room below)", TRect{100, 500, 100, 500}, 5, false, false, 100,
                      -500},
        PlacementCase{"pushed left at the right edge", TRect{790, 100, 790, 100}, 5, false, false, -3, 100},
        PlacementCase{"popup-up above the rectangle", TRect{100, 300, 140, 320}, 5, false, true, 100, -300},
        PlacementCase{"popup-up without room above goes below", TRect{100, 50, 140, 60}, 5, false, true, 100,
                      60},
        PlacementCase{"no room below in the upper half: overlaps, beside", TRect{100, 200, 100, 200}, 25,
                      false, false, -1, 560 - 506},
        PlacementCase{"overlap near the right edge flips left", TRect{790, 200, 790, 200}, 25, false, false,
                      -2, 560 - 506},
        PlacementCase{"taller than the work area: at its top, beside", TRect{100, 100, 100, 100}, 40, false,
                      false, -1, 0},
        PlacementCase{"submenu level with its parent item", TRect{300, 400, 400, 420}, 5, true, false, -1,
                      397},
        PlacementCase{"submenu low down ends at the item's bottom", TRect{300, 500, 400, 520}, 5, true, false,
                      -1, 520 - 106 + 3},
        PlacementCase{"submenu in the upper half that does not fit", TRect{300, 100, 400, 120}, 25, true,
                      false, -1, 560 - 506},
        PlacementCase{"left of the work area: held at its left edge 0", TRect{-20, 100, -20, 100}, 5, false,
                      false, 0, 100},
        PlacementCase{"just fits below: 454 + 106 = 560", TRect{100, 454, 100, 454}, 5, false, false, 100,
                      454},
        PlacementCase{"no room below or above in the lower half: at the top 0, beside at 101",
                      TRect{100, 300, 100, 300}, 25, false, false, 101, 0},
        PlacementCase{"a point at mid-height 280 counts as the lower half: at the top, beside",
                      TRect{100, 280, 100, 280}, 25, false, false, 101, 0},
        PlacementCase{"popup-up just fits above: 106 - 106 = 0", TRect{100, 106, 140, 120}, 5, false, true,
                      100, 0},
        PlacementCase{"popup-up without room above in the lower half: at the top 0, beside at 141",
                      TRect{100, 300, 140, 320}, 25, false, true, 141, 0},
        PlacementCase{"popup-up without room above or below: at the bottom 560 - 506, beside at 141",
                      TRect{100, 100, 140, 120}, 25, false, true, 141, 54}),
    testing_support::NamedBy<&PlacementCase::What>());

// The same placement rules as on the primary monitor, with the limits and the mid-height taken
// from the work area of the monitor that holds the form.
TEST_F(SkinMenuTest, LevelsFollowTheOwnerFormsMonitor) {
    // A second monitor beside the primary one (0, 0, 800, 600; work area to 560), the owner form on it.
    // Default look: n items are 20n + 6 high.
    struct Second {
        // Monitor is the whole screen area and Work the part a task bar leaves free. They are
        // equal where the monitor has no task bar.
        win::RECT Monitor, Work;
        // Position of the form in screen coordinates, inside Monitor. This is what selects the
        // monitor whose work area counts.
        TPoint FormAt;
    };
    const Second TopBar{{800, 0, 1600, 600}, {800, 40, 1600, 600}, {900, 100}};
    const Second BottomBar{{800, 0, 1600, 600}, {800, 0, 1600, 560}, {900, 100}};
    const Second RightFull{{800, 0, 1600, 600}, {800, 0, 1600, 600}, {900, 100}};
    const Second LeftFull{{-800, 0, 0, 600}, {-800, 0, 0, 600}, {-700, 100}};
    const Second AboveBottomBar{{0, -600, 800, 0}, {0, -600, 800, -40}, {100, -500}};
    struct Case {
        const char* What;
        Second On;
        TRect R;
        int Items;
        int X; // with FromRight, the right edge the level ends at
        // Set where the level is pushed against a right edge: its left is then X minus a width
        // known only once it is open.
        bool FromRight;
        int Y;
        // Written out because a level may be cut to the work area: 40 items would need 40 * 20 + 6
        // = 806 but get 560, while 2 items get 46.
        int Height;
    };
    const Case Cases[] = {
        Case{"task bar on top: pushed left at the right edge", TopBar, TRect{1595, 45, 1595, 45}, 2, 1600,
             true, 45, 46},
        Case{"right of the primary: held at its left edge 800", RightFull, TRect{790, 100, 790, 100}, 2, 800,
             false, 100, 46},
        Case{"left of the primary: held at its left edge -800", LeftFull, TRect{-810, 100, -810, 100}, 2,
             -800, false, 100, 46},
        Case{"left of the primary: pushed left at its right edge 0", LeftFull, TRect{-5, 100, -5, 100}, 2, 0,
             true, 100, 46},
        Case{"task bar at the bottom: 470 + 106 > 560, so above at 470 - 106", BottomBar,
             TRect{900, 470, 900, 470}, 5, 900, false, 364, 106},
        Case{"task bar on top: mid-height is 40 + 280, so 300 is the upper half: at 600 - 506, beside",
             TopBar, TRect{900, 300, 900, 300}, 25, 901, false, 94, 506},
        Case{"task bar on top: taller than the work area, at its top 40 and 560 high, beside", TopBar,
             TRect{900, 100, 900, 100}, 40, 901, false, 40, 560},
        Case{"above the primary, task bar at its bottom -40: above the point at -100 - 106", AboveBottomBar,
             TRect{100, -100, 100, -100}, 5, 100, false, -206, 106},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // The primary monitor stays the same in each case, and only the second one changes its
        // place and task bar.
        Display().SetMonitors(
            {{win::RECT{0, 0, 800, 600}, win::RECT{0, 0, 800, 560}, true}, {C.On.Monitor, C.On.Work, false}});
        // The monitor change is processed before the form is moved onto the new monitor, and the
        // move before the menu looks for its work area.
        Pump();
        Form->SetBounds(C.On.FormAt.X, C.On.FormAt.Y, 300, 200);
        Pump();
        TMenuItem Root(nullptr);
        for (int I = 0; I < C.Items; ++I)
            AddItems(&Root, {"Item"});
        // R may lie outside the form's monitor. The point at 790 is on the primary one, yet the
        // level is held at 800, because the form decides and not the rectangle.
        Menu->Popup(nullptr, nullptr, 0, C.R, &Root, false);
        TspSkinPopupWindow* L = Menu->LastLevel();
        ASSERT_NE(L, nullptr);
        const win::RECT& WA = C.On.Work;
        EXPECT_EQ(Menu->MenuWorkArea, (TRect{WA.left, WA.top, WA.right, WA.bottom}));
        EXPECT_EQ(L->Height(), C.Height);
        // For the monitor left of the primary one X is 0, so the level has to start at minus its
        // own width.
        EXPECT_EQ(L->Left(), C.FromRight ? C.X - L->Width() : C.X);
        EXPECT_EQ(L->Top(), C.Y);
        Menu->Hide();
    }
}

TEST_F(SkinMenuTest, SizeFollowsItemsShortcutsAndLimits) {
    TMenuItem Root(nullptr);
    auto Items = AddItems(&Root, {"Open", "-", "Close"});
    Menu->Popup(nullptr, nullptr, 0, TRect{10, 10, 10, 10}, &Root, false);
    TspSkinPopupWindow* L = Menu->LastLevel();
    // Two captions of 20, a separator of 4 and the 3-pixel frame above and below make 50.
    EXPECT_EQ(L->Height(), 20 + 4 + 20 + 6);
    const int Plain = L->Width();
    Menu->Hide();

    // The menu is closed and opened again around this change, so that the second level is measured
    // with the shortcut in place.
    Items[0]->SetShortCut(ShortCut('O', {ssCtrl}));
    Menu->Popup(nullptr, nullptr, 0, TRect{10, 10, 10, 10}, &Root, false);
    L = Menu->LastLevel();
    TRect Text{0, 0, 0, 0};
    // Caption and shortcut are measured as one string with two spaces between them. The expected
    // width therefore follows the font and needs no fixed pixel count.
    SPDrawSkinText(L->Canvas(), "Open  " + ShortCutToText(Items[0]->ShortCut()), Text, win::DT_CALCRECT);
    EXPECT_EQ(L->Width(), Text.Right + 2 + kNoImagesColumn + 16 + 10);
    EXPECT_GT(L->Width(), Plain);
    Menu->Hide();

    // Five of eight items between two marker bands, placed by the ordinary rules.
    TMenuItem Eight(nullptr);
    AddItems(&Eight, {"1", "2", "3", "4", "5", "6", "7", "8"});
    // A limit below the number of items makes the level scroll although the work area has room for
    // all eight.
    Menu->MaxMenuItemsInWindow = 5;
    Menu->Popup(nullptr, nullptr, 0, TRect{100, 100, 100, 100}, &Eight, false);
    L = Menu->LastLevel();
    // Five rows give 100, the frame 6 and the two marker bands together 20, so the level is 126
    // high. From 100 it ends at 226, well inside the work area, and stays at the point it was
    // opened from.
    EXPECT_EQ(L->Height(), 5 * 20 + 6 + 20);
    EXPECT_TRUE(L->Scrollable);
    EXPECT_TRUE(L->LimitedByCount);
    EXPECT_EQ(L->VisibleCount, 5);
    EXPECT_EQ(L->Top(), 100);
    EXPECT_EQ(L->Left(), 100);
    // The first row starts below the upper frame and the upper marker band, not directly below the
    // frame.
    EXPECT_EQ(L->ItemList[0]->ItemRect.Top, 3 + kMenuMarkerHeight);
    // The sixth item is the first one outside the window of five. It stays in ItemList, so code
    // that walks the list has to look at Visible.
    EXPECT_FALSE(L->ItemList[5]->Visible);
}

// The widest caption as a level measures it, on a canvas of the given font, plus the 2 pixels it adds.
static int CaptionWidth(const std::string& S, const std::string& Font, int Height) {
    // One pixel is enough, because DT_CALCRECT only extends R to the size of the text and draws
    // nothing.
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->SetName(Font);
    B.Canvas()->Font()->SetHeight(Height);
    TRect R{0, 0, 0, 0};
    SPDrawSkinText(B.Canvas(), S, R, win::DT_CALCRECT);
    return R.Right + 2;
}

TEST_F(SkinMenuTest, WidthAddsTheImageColumnAndTheLooksTerms) {
    // Terms that all differ: item text inset 3 on the left, 60 - 51 = 9 on the right; a 48 x 40 popup
    // picture whose items area is inset 5 on the left and 48 - 41 = 7 on the right.
    auto Skin = MakeMenuSkin(FApp.get());
    Skin->ActivePictures[0] = Flat(48, 40, [](int, int) { return kInsideColor; });
    Skin->PopupWindow->RTPoint = TPoint{44, 4};
    Skin->PopupWindow->RBPoint = TPoint{44, 36};
    Skin->PopupWindow->ItemsRect = TRect{5, 4, 41, 36};
    dynamic_cast<TspDataSkinMenuItem*>(Skin->ObjectList[0].get())->TextRect =
        TRect{3, 0, 51, kSkinItemHeight};
    // An image list 24 wide and 20 high: the column is its width + 5.
    auto* Pictures = new TCustomImageList(Form, 24, 20);
    // "Save as" is the widest of the captions and alone sets the text width, so it is the one
    // measured below.
    auto* P = NewPopupMenu({"Open", "-", "Save as"});
    const int Skinned = CaptionWidth("Save as", "Arial", 12), Plain = CaptionWidth("Save as", "Arial", 14);
    ASSERT_NE(Skinned, Plain); // the font in use shows in the width
    struct Case {
        const char* What;
        bool Images;
        TspSkinData* Skin;
        int Column;
        int Width;
    };
    // The 24 in the skinned rows is the sum of the insets, 3 + 9 + 5 + 7, which takes the place of
    // the fixed 10 of the default look. The column is 16 without images and 24 + 5 = 29 with the
    // list.
    const Case Cases[] = {
        {"default look, no images: text + 16 + 16 + 10", false, nullptr, 16, Plain + 16 + 16 + 10},
        {"default look, images: text + 29 + 16 + 10", true, nullptr, 29, Plain + 29 + 16 + 10},
        {"skinned, no images: text + 16 + 16 + 3 + 9 + 5 + 7", false, Skin.get(), 16, Skinned + 16 + 16 + 24},
        {"skinned, images: text + 29 + 16 + 3 + 9 + 5 + 7", true, Skin.get(), 29, Skinned + 29 + 16 + 24},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // One popup menu serves all four cases, so the image list is also taken away again and the
        // column has to shrink back to 16.
        P->SetImages(C.Images ? Pictures : nullptr);
        Menu->Popup(nullptr, C.Skin, 0, TRect{100, 100, 100, 100}, P->Items(), false);
        TspSkinPopupWindow* L = Menu->LastLevel();
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(L->ImageColumnWidth, C.Column);
        EXPECT_EQ(L->Width(), C.Width);
        Menu->Hide();
    }
}

TEST_F(SkinMenuTest, HiddenItemsAndStraySeparatorsAreLeftOut) {
    auto* P = new TspSkinPopupMenu(Form);
    // The separators cover a leading one, a doubled one and a trailing one. Only the one between
    // two shown items may remain, and just once.
    AddItems(P->Items(), {"-", "A", "-", "-", "B", "C", "-"});
    // Index 5 is "C". With it hidden, the last separator follows "B" directly and still counts as
    // trailing.
    P->Items()->Items(5)->SetVisible(false);
    P->Popup(50, 50);
    TspSkinPopupWindow* L = Menu->LastLevel();
    ASSERT_NE(L, nullptr);
    std::vector<std::string> Shown;
    for (auto& I : L->ItemList)
        Shown.push_back(I->SourceItem->Caption());
    EXPECT_EQ(Shown, (std::vector<std::string>{"A", "-", "B"}));
}

TEST_F(SkinMenuTest, NothingOpensWithoutItemsToShow) {
    TMenuItem Root(nullptr);
    Menu->Popup(nullptr, nullptr, 0, TRect{10, 10, 10, 10}, &Root, false);
    EXPECT_FALSE(Menu->Visible);
    AddItems(&Root, {"A"});
    // The start index 1 is just past the only item, so a root that has items can still have
    // nothing to show.
    Menu->Popup(nullptr, nullptr, 1, TRect{10, 10, 10, 10}, &Root, false);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_TRUE(Menu->LevelList.empty());
}

// Choosing an item passes through two phases. The control, the popup menu and the form are told of
// the closing first, then the command runs, and the control hears last that it has run.
TEST_F(SkinMenuTest, ChoosingALeafClosesNotifiesThenRunsTheCommand) {
    std::vector<std::string> Trace;
    auto* Ctrl = new TRecorder(Form, &Trace, "control");
    Ctrl->SetParent(Form);
    Ctrl->SetBounds(10, 10, 50, 20);
    TMessage Dummy{};
    // The form's handler is kept and called from the replacement, so the form goes on handling its
    // messages while the trace is taken.
    auto Saved = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_CLOSESKINMENU) Trace.push_back("form close");
        Saved(M);
    };
    auto* P = NewPopupMenu({"Alpha", "Beta"});
    P->OnMenuClose = [&](TObject*) { Trace.push_back("menu close"); };
    TMenuItem* Beta = P->Items()->Items(1);
    // Noted before the click, because the handler needs the level at a time when the menu no
    // longer counts it among its open ones.
    TspSkinPopupWindow* Shown = nullptr;
    Beta->OnClick = [&](TObject*) {
        Trace.push_back("click");
        EXPECT_FALSE(win::IsWindowVisible(Shown->Handle())); // the level is gone from the screen
    };
    P->PopupFromRect2(Ctrl, TRect{200, 200, 260, 220}, false);
    ASSERT_TRUE(Menu->Visible);
    Shown = Level(0);
    TPoint At = ItemPoint(0, 1);
    Display().Click(At.X, At.Y);
    Pump();
    // A command may open another menu or change the control, so the closing notices have to be
    // complete before "click". "control after" has to come behind it.
    EXPECT_EQ(Trace, (std::vector<std::string>{"control close", "menu close", "form close", "click",
                                               "control after"}));
    EXPECT_FALSE(Menu->Visible);
    EXPECT_EQ(Menu->ClosedLevelCount(), 0); // freed once the click's handler returned
    // The replacement handler refers to Trace and Saved, which are locals, so it must not stay on
    // the form beyond this test.
    Form->WindowProc = Saved;
    (void)Dummy;
}

// Once the handler has returned, the chosen item no longer exists, so neither the menu nor its
// level may read it again after the command.
TEST_F(SkinMenuTest, ACommandThatFreesItsOwnItemIsSafe) {
    auto* P = NewPopupMenu({"Alpha", "Gone"});
    TMenuItem* Gone = P->Items()->Items(1);
    int Runs = 0;
    Gone->OnClick = [&](TObject*) {
        ++Runs;
        delete Gone; // the item object and its level were built from it
    };
    P->Popup(100, 100);
    TPoint At = ItemPoint(0, 1);
    Display().Click(At.X, At.Y);
    Pump();
    EXPECT_EQ(Runs, 1);
    // Deleting the item also took it out of its parent's list, and "Alpha" is the one left.
    EXPECT_EQ(P->Items()->Count(), 1);
    EXPECT_TRUE(Menu->LevelList.empty());
}

TEST_F(SkinMenuTest, OnMenuCloseFiresOncePerPopup) {
    auto* P = NewPopupMenu({"A", "B"});
    int Closes = 0;
    P->OnMenuClose = [&](TObject*) { ++Closes; };
    P->Popup(100, 100);
    Menu->CloseMenu(0);
    // The second call finds no open level and must not report a closing again.
    Menu->CloseMenu(0);
    EXPECT_EQ(Closes, 1);
    P->Popup(100, 100);
    Menu->Hide();
    // A new popup makes the event due once more, and Hide raises it just as CloseMenu does: 1 + 1
    // = 2.
    EXPECT_EQ(Closes, 2);
}

TEST_F(SkinMenuTest, ASecondPopupClosesTheFirstAndTellsItsControl) {
    std::vector<std::string> Trace;
    auto* First = new TRecorder(Form, &Trace, "first");
    auto* Second = new TRecorder(Form, &Trace, "second");
    First->SetParent(Form);
    Second->SetParent(Form);
    TMenuItem A(nullptr), B(nullptr);
    AddItems(&A, {"a"});
    AddItems(&B, {"b"});
    Menu->Popup(First, nullptr, 0, TRect{10, 10, 10, 10}, &A, false);
    Menu->Popup(Second, nullptr, 0, TRect{10, 10, 10, 10}, &B, false);
    // The first control is told while the second menu opens, and the second control hears nothing
    // until its own menu is closed.
    EXPECT_EQ(Trace, (std::vector<std::string>{"first close"}));
    EXPECT_EQ(Menu->PopupControl, Second);
    // The flag is false here because the second popup replaced an open menu and did not start from
    // a closed one.
    EXPECT_FALSE(Menu->FirstPopup);
    Menu->Hide();
    EXPECT_EQ(Trace, (std::vector<std::string>{"first close", "second close"}));
}

TEST_F(SkinMenuTest, PopupMenuFindsItsFormComponent) {
    // Owned by a component that a form owns: the owner's owner's component shows it.
    auto* Holder = new TComponent(Form);
    auto* P = new TspSkinPopupMenu(Holder);
    AddItems(P->Items(), {"x"});
    // The search goes from P to its owner Holder, on to Holder's owner Form, and finds the
    // component there.
    EXPECT_EQ(P->FindSkinForm(), SkinForm);
    // Without any form component, OnPopup still runs and nothing is shown.
    auto* Loose = new TspSkinPopupMenu(nullptr);
    AddItems(Loose->Items(), {"y"});
    int Popups = 0;
    Loose->OnPopup = [&](TObject*) { ++Popups; };
    Loose->Popup(10, 10);
    EXPECT_EQ(Popups, 1);
    EXPECT_FALSE(Menu->Visible);
    // It was created without an owner, so nothing else would free it.
    delete Loose;
    // Popup2 shows nothing without a skin.
    P->Popup2(nullptr, 10, 10);
    EXPECT_FALSE(Menu->Visible);
    P->Popup(10, 10);
    EXPECT_TRUE(Menu->Visible);
    // The point given to Popup is kept in the component. The Popup2 call before it had the same
    // point but opened nothing.
    EXPECT_EQ(P->SkinPopupPoint, (TPoint{10, 10}));
}

TEST_F(SkinMenuTest, MdiChildMenusUseTheMainFormsComponent) {
    Form->SetFormStyle(fsMDIForm);
    auto* Child = FApp->CreateForm<TForm>();
    // The child gets a component of its own, so the result below shows that the MDI child style
    // outweighs the nearer component.
    auto* ChildSkin = new TspSkinForm(Child);
    (void)ChildSkin;
    Child->SetFormStyle(fsMDIChild);
    auto* P = new TspSkinPopupMenu(Child);
    EXPECT_EQ(P->FindSkinForm(), SkinForm);
}

// While a menu is open it takes the key messages ahead of the application's OnMessage handler.
// Each way of closing has to put that handler back, which the count of key presses reaching it
// proves.
TEST_F(SkinMenuTest, TheKeyHookLastsExactlyAsLongAsTheMenu) {
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    auto* P = NewPopupMenu({"A", "B"});
    struct Path {
        const char* What;
        std::function<void()> Close;
    };
    std::vector<Path> Paths{
        {"escape", [&] { Key(win::VK_ESCAPE); }},
        {"choose", [&] { Key(win::VK_RETURN); }},
        {"hide", [&] { Menu->Hide(); }},
        {"second popup menu",
         [&] {
             // Q's menu takes over while P's is still open. The handler restored after Escape has
             // to be the application's, not the one the first menu had put in its place.
             auto* Q = NewPopupMenu({"Q"});
             Q->Popup(20, 20);
             Key(win::VK_ESCAPE);
         }},
    };
    for (auto& Path : Paths) {
        P->Popup(100, 100);
        Key(win::VK_DOWN); // swallowed by the menu
        EXPECT_EQ(Seen, 0) << Path.What;
        Path.Close();
        EXPECT_FALSE(Menu->Visible) << Path.What;
        // Clears whatever the closing itself let through, so that the next key press alone is
        // counted.
        Seen = 0;
        Key(win::VK_DOWN);
        EXPECT_EQ(Seen, 1) << Path.What;
        Seen = 0;
    }
    // The form destroyed while its menu is open takes the hook away too.
    P->Popup(100, 100);
    delete Form;
    Form = nullptr;
    win::MSG Down{};
    Down.message = win::WM_KEYDOWN;
    bool Handled = false;
    ASSERT_TRUE(FApp->OnMessage);
    // The handler is called directly, because the window that would have received a key press is
    // gone with the form.
    FApp->OnMessage(Down, Handled);
    EXPECT_EQ(Seen, 1);
}

TEST_F(SkinMenuTest, CanMenuCloseNamesExactlyTheClosingMessages) {
    const std::vector<win::UINT> Closing{3,    5,    6,     8,     0x1F,  0x21, 0xA1,
                                         0xA4, 0xA7, 0x201, 0x204, 0x207, 0x210};
    // All 1024 values are tried, so a message wrongly added to the closing ones fails as surely as
    // one of the 13 that is missing.
    for (win::UINT M = 0; M < 0x400; ++M) {
        bool Expected = std::find(Closing.begin(), Closing.end(), M) != Closing.end();
        EXPECT_EQ(CanMenuClose(M), Expected) << M;
    }
}

TEST_F(SkinMenuTest, ItemsLeaveTheSkinsDescriptionAlone) {
    // The item description names a picture the skin does not have.
    auto Skin = MakeMenuSkin(FApp.get(), 7);
    auto* D = dynamic_cast<TspDataSkinMenuItem*>(Skin->ObjectList[0].get());
    // Both rectangles are copied before the menu opens, since the description is shared by all
    // items drawn with this skin and a write to it would spoil later menus.
    const TRect Before = D->SkinRect, ActiveBefore = D->ActiveSkinRect;
    TMenuItem Root(nullptr);
    AddItems(&Root, {"A", "B"});
    Menu->Popup(nullptr, Skin.get(), 0, TRect{10, 10, 10, 10}, &Root, false);
    TspSkinPopupWindow* L = Menu->LastLevel();
    // The item empties a rectangle of its own when its picture is missing, while the
    // description's, compared below, keeps its value.
    EXPECT_TRUE(IsNullRect(L->ItemList[0]->SkinRect())); // no look: no height
    EXPECT_EQ(L->ItemList[0]->ItemRect.Height(), 0);
    EXPECT_EQ(D->SkinRect, Before);
    EXPECT_EQ(D->ActiveSkinRect, ActiveBefore);
    Menu->Hide();
}

TEST_F(SkinMenuTest, TwoItemsChildrenShareOneLevelFromTheStartIndex) {
    TMenuItem A(nullptr), B(nullptr);
    AddItems(&A, {"a0", "a1", "a2"});
    AddItems(&B, {"b0", "b1"});
    struct Case {
        // Counts across both lists as if they were one: a0 to a2 are 0 to 2, b0 is 3 and b1 is 4.
        // Start 4 therefore leaves only b1, and 5 leaves nothing.
        int Start;
        std::vector<std::string> Shown;
    };
    const Case Cases[] = {
        {0, {"a0", "a1", "a2", "b0", "b1"}}, {1, {"a1", "a2", "b0", "b1"}}, {4, {"b1"}}, {5, {}}};
    for (const Case& C : Cases) {
        Menu->Popup2(nullptr, nullptr, C.Start, TRect{10, 10, 10, 10}, &A, &B, false);
        std::vector<std::string> Shown;
        // When nothing opens there is no last level, and Shown stays empty, which is what the case
        // with start 5 expects.
        if (TspSkinPopupWindow* L = Menu->LastLevel())
            for (auto& I : L->ItemList)
                Shown.push_back(I->SourceItem->Caption());
        EXPECT_EQ(Shown, C.Shown) << C.Start;
        EXPECT_EQ(Menu->Visible, !C.Shown.empty()) << C.Start;
        Menu->Hide();
    }
}

TEST_F(SkinMenuTest, OnlyTheFirstLevelFadesIn) {
    Menu->AlphaBlend = true;
    Menu->AlphaBlendAnimation = true;
    Menu->AlphaBlendValue = 180;
    auto* P = NewPopupMenu({"Sub", "Leaf"});
    AddItems(P->Items()->Items(0), {"Inner"});
    // The fade is a busy loop on the clock: 18 steps of more than 5 ms each.
    const auto Before = FSession->Clock().Peek();
    P->Popup(100, 100);
    // More than 5 ms means at least 6 on a clock of whole milliseconds, so 18 steps take 108 or
    // more.
    EXPECT_GE(FSession->Clock().Peek() - Before, 18u * 6u);
    // Reads the opacity from the window itself, so the check does not rest on the value stored in
    // the menu.
    auto Alpha = [](TspSkinPopupWindow* L) {
        win::BYTE A = 0;
        win::DWORD Flags = 0;
        win::GetLayeredWindowAttributes(L->Handle(), nullptr, &A, &Flags);
        return static_cast<int>(A);
    };
    EXPECT_EQ(Alpha(Level(0)), 180);
    // The submenu appears at the final opacity at once (no fade from 0).
    const auto BeforeSub = FSession->Clock().Peek();
    // The first item, "Sub", is the selected one and has children, so the right arrow key opens
    // its level as Level(1).
    Level(0)->PopupKeyDown(win::VK_RIGHT);
    EXPECT_LT(FSession->Clock().Peek() - BeforeSub, 18u * 6u);
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    EXPECT_EQ(Alpha(Level(1)), 180);
}

TEST_F(SkinMenuTest, FreeingAnOpenPopupMenuClosesItsMenuFirst) {
    auto* P = NewPopupMenu({"A", "B"});
    auto* Other = NewPopupMenu({"C"});
    P->Popup(100, 100);
    delete Other; // not the one shown: the menu stays
    EXPECT_TRUE(Menu->Visible);
    // The open level points at P's items, so the menu has to be closed before they are destroyed.
    delete P;
    EXPECT_FALSE(Menu->Visible);
    // The pointer moves to where the menu was, and two mouse intervals pass, so that a timer still
    // running would reach for the freed items here.
    Display().MouseMove(110, 110);
    Wait(2 * kMenuMouseInterval); // nothing left that shows the freed items
    EXPECT_TRUE(Menu->LevelList.empty());
}

TEST_F(SkinMenuTest, AControlFreedWhileItsMenuIsOpenIsNotToldLater) {
    std::vector<std::string> Trace;
    auto* Ctrl = new TRecorder(Form, &Trace, "control");
    Ctrl->SetParent(Form);
    auto* P = NewPopupMenu({"A"});
    P->PopupFromRect2(Ctrl, TRect{100, 100, 120, 120}, false);
    ASSERT_EQ(Menu->PopupControl, Ctrl);
    delete Ctrl;
    // The reference is dropped as soon as the control is destroyed, not only when the menu closes,
    // because both the closing and the command would otherwise send it a message.
    EXPECT_EQ(Menu->PopupControl, nullptr);
    Key(win::VK_RETURN); // closes and dispatches: nobody to tell
    EXPECT_FALSE(Menu->Visible);
    EXPECT_EQ(Menu->NotifyControl, nullptr);
    EXPECT_TRUE(Trace.empty());
}

TEST_F(SkinMenuTest, ACommandThatFreesTheOpeningControlIsNotFollowedByItsNotice) {
    std::vector<std::string> Trace;
    auto* Ctrl = new TRecorder(Form, &Trace, "control");
    Ctrl->SetParent(Form);
    auto* P = NewPopupMenu({"Alpha", "Drop"});
    // The control is destroyed between its two notices: "control close" has been sent before the
    // command, and "control after" would be due once this handler returns.
    P->Items()->Items(1)->OnClick = [&](TObject*) {
        delete Ctrl;
        Ctrl = nullptr;
    };
    P->PopupFromRect2(Ctrl, TRect{100, 100, 120, 120}, false);
    TPoint At = ItemPoint(0, 1);
    Display().Click(At.X, At.Y);
    Pump();
    EXPECT_EQ(Ctrl, nullptr);
    EXPECT_EQ(Menu->NotifyControl, nullptr);
    EXPECT_EQ(Trace, (std::vector<std::string>{"control close"}));
}

// The command destroys the menu that is running it, so after the handler returns neither the click
// path nor the key path may touch the menu, its levels or the form again.
TEST_F(SkinMenuTest, ACommandThatFreesTheFormWithTheMenuLeavesNothingBehind) {
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    for (const char* How : {"click", "enter"}) {
        SCOPED_TRACE(How);
        // The first round has destroyed the form, so the second builds a new one. Menu has to be
        // fetched again as well, because the old one went with the old form component.
        if (!Form) {
            Form = FApp->CreateForm<TForm>();
            Form->SetBounds(100, 100, 300, 200);
            SkinForm = new TspSkinForm(Form);
            Form->Show();
            Pump();
            Menu = SkinMenuHost().SkinMenu(SkinForm);
        }
        TPopupMenu Items(nullptr); // not the form's: it outlives the form
        TMenuItem& Root = *Items.Items();
        AddItems(&Root, {"Close", "Other"});
        AddItems(Root.Items(1), {"Inner"});
        bool Ran = false;
        Root.Items(0)->OnClick = [&](TObject*) {
            Ran = true;
            delete Form; // its form component and menu chain go with it
            Form = nullptr;
            Menu = nullptr;
        };
        Open(&Root, TRect{100, 100, 100, 100});
        if (std::string(How) == "click") {
            TPoint At = ItemPoint(0, 0);
            Display().Click(At.X, At.Y);
            Pump();
        } else {
            // The first item is selected when the menu opens, so Enter runs "Close" without any
            // movement before it.
            Key(win::VK_RETURN);
        }
        EXPECT_TRUE(Ran);
        // Gives a timer of the destroyed menu time to fire, if one were left.
        Wait(2 * kMenuMouseInterval);
        // The application's own handler is back.
        Seen = 0;
        win::MSG Down{};
        Down.message = win::WM_KEYDOWN;
        bool Handled = false;
        ASSERT_TRUE(FApp->OnMessage);
        // No menu exists any more, so a key message given to OnMessage must arrive at the counting
        // handler again.
        FApp->OnMessage(Down, Handled);
        EXPECT_EQ(Seen, 1);
    }
}

// An item with children runs its own command before its submenu opens. If that command closes or
// replaces the menu, the level the submenu would belong to is gone, and opening it must be given
// up.
TEST_F(SkinMenuTest, AClickThatClosesOrReplacesTheMenuOpensNoSubmenu) {
    auto* Other = NewPopupMenu({"Other"});
    struct Case {
        const char* What;
        bool ByHover;
        bool Reopen;
    };
    // Both ways of opening a submenu, by click and by resting the pointer on the item, are
    // combined with both things the command can do.
    for (const Case& C : {Case{"click closes", false, false}, Case{"click opens another", false, true},
                          Case{"delay closes", true, false}, Case{"delay opens another", true, true}}) {
        SCOPED_TRACE(C.What);
        auto* P = NewPopupMenu({"Leaf", "More"});
        TMenuItem* More = P->Items()->Items(1);
        AddItems(More, {"X"});
        More->OnClick = [&](TObject*) {
            if (C.Reopen)
                Other->Popup(300, 300);
            else
                Menu->Hide();
        };
        P->Popup(100, 100);
        TPoint At = ItemPoint(0, 1);
        if (C.ByHover) {
            Hover(At);
            // The submenu delay runs out, and two more mouse intervals leave time for the timer to
            // act on it.
            Wait(kSubmenuDelay + 2 * kMenuMouseInterval);
        } else {
            Display().Click(At.X, At.Y);
            Pump();
        }
        if (C.Reopen) {
            ASSERT_EQ(Menu->LevelList.size(), 1u);
            // The single level left has to be the one of the other menu. A submenu opened by
            // mistake would show "X" or add a second level.
            EXPECT_EQ(Level(0)->ItemList.at(0)->SourceItem, Other->Items()->Items(0));
            EXPECT_TRUE(Menu->Visible);
        } else {
            EXPECT_TRUE(Menu->LevelList.empty());
            EXPECT_FALSE(Menu->Visible);
        }
        Menu->Hide();
        // The next case opens its menu at the same place, so the pointer is moved away first and
        // its hover starts from outside.
        Display().MouseMove(0, 0);
        Pump();
        delete P;
    }
}

// Replacing an open menu counts as one continued menu: the second level appears at full strength,
// and the form is told of a closing only at the very end.
TEST_F(SkinMenuTest, APopupOverAnOpenMenuNeitherFadesAgainNorClosesTheFormsMenu) {
    SkinForm->SetMenusAlphaBlend(true);
    SkinForm->SetMenusAlphaBlendValue(180);
    SkinForm->SetMenusAlphaBlendAnimation(true);
    int FormCloses = 0;
    auto Saved = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_CLOSESKINMENU) ++FormCloses;
        Saved(M);
    };
    int Seen = 0;
    FApp->OnMessage = [&](win::MSG& M, bool&) {
        if (M.message == win::WM_KEYDOWN) ++Seen;
    };
    auto* P = NewPopupMenu({"A", "B"});
    auto* Q = NewPopupMenu({"Q", "R"});
    P->Popup(100, 100);
    ASSERT_TRUE(Menu->Visible);
    // Taken after the first popup, whose fade is then over, so the difference holds only the time
    // the second one needs.
    const auto Before = FSession->Clock().Peek();
    Q->Popup(20, 20);
    EXPECT_LT(FSession->Clock().Peek() - Before, 18u * 6u); // no second fade from nothing
    ASSERT_EQ(Menu->LevelList.size(), 1u);
    win::BYTE Alpha = 0;
    win::GetLayeredWindowAttributes(Level(0)->Handle(), nullptr, &Alpha, nullptr);
    EXPECT_EQ(Alpha, 180);
    // The first menu has gone from the screen by now, but its replacement is open, so the form
    // must not have been told that menus are closed.
    EXPECT_EQ(FormCloses, 0);
    // The second menu has the keys, and gives them back when it closes.
    Key(win::VK_DOWN);
    EXPECT_EQ(Seen, 0);
    // The new level starts with its first item selected, and the down key moved the selection from
    // 0 to 1, so the key reached the second menu.
    EXPECT_EQ(Level(0)->SelectedIndex, 1);
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    Key(win::VK_DOWN);
    EXPECT_EQ(Seen, 1);
    // The form outlives this function while FormCloses and Saved do not, so the original handler
    // goes back before the return.
    Form->WindowProc = Saved;
}

TEST_F(SkinMenuTest, AMessageThatClosesTheMenuBeforeItFadesInShowsNothing) {
    Menu->AlphaBlend = true;
    Menu->AlphaBlendAnimation = true;
    // A message number from the private range above WM_USER, used only by this test.
    constexpr win::UINT kCloseNow = win::WM_USER + 71;
    auto Saved = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == kCloseNow) Menu->CloseMenu(0);
        Saved(M);
    };
    TMenuItem Root(nullptr);
    AddItems(&Root, {"A", "B"});
    // Posted and not sent, so it waits in the queue until the opening menu handles messages before
    // its fade. Sent directly, it would arrive before there is a menu to close.
    win::PostMessage(Form->Handle(), kCloseNow, 0, 0);
    Open(&Root, TRect{100, 100, 100, 100});
    // The close came from inside the opening, so the code that goes on afterwards must not show or
    // fade in a level that has already been closed.
    EXPECT_FALSE(Menu->Visible);
    EXPECT_TRUE(Menu->LevelList.empty());
    Wait(2 * kMenuMouseInterval);
    // The level closed during its own opening is kept for a moment, as its code is still running,
    // and has to be freed by the time the wait is over.
    EXPECT_EQ(Menu->ClosedLevelCount(), 0);
    Form->WindowProc = Saved;
}
