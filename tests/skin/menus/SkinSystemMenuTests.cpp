// The system menu and tray menu of a form-skinning component, the form's menu bookkeeping and the keys
// that reach its menus.
#include "SkinMenuFixture.h"

#include "platform/gui/Edits.h"
#include "platform/gui/Frame.h"
#include "platform/win/Input.h"
#include "skin/bases/SkinHint.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/form/TrayIcon.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinObjectData.h"

using namespace skin_menu_test;
using namespace win;

namespace {

using Strings = std::vector<std::string>;

// Drives a skinned form's system and tray menus on a simulated display and checks their captions,
// their places and the state they leave behind. Captions reads an item tree without opening it,
// while Shown, ItemIndex and the click helpers work on the opened popup, so a menu has to be
// tracked before they can be of use. Input goes in through the display and is pumped before the
// outcome is checked. Skins and the shared CancelModeTarget are let go again inside the test that
// sets them, so that nothing outlives the locals it points to.
class SkinSystemMenuTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        // The base SetUp has to run first, since the menus are looked up from the SkinForm it
        // provides.
        Menus = TspSkinFormMenus::Of(SkinForm);
    }
    // The captions of the items of Root, the close item with its short cut.
    static Strings Captions(TMenuItem* Root) {
        Strings Out;
        for (int I = 0; I < Root->Count(); ++I) {
            TMenuItem* It = Root->Items(I);
            std::string C = It->Caption();
            // A space joins the caption and the key text, so a close item with Alt+F4 reads
            // "&Close Alt+F4", while an item with scNone keeps its bare caption.
            if (It->ShortCut() != scNone) C += " " + ShortCutToText(It->ShortCut());
            Out.push_back(C);
        }
        return Out;
    }
    // The fixture's form made an MDI parent, with a skinned MDI child shown in it.
    TspSkinForm* MakeMdiChild() {
        // The parent gets its MDI style and is pumped before the child is made, because an MDI
        // child needs an MDI parent to be shown in.
        Form->SetFormStyle(fsMDIForm);
        Form->SetBounds(0, 0, 600, 400);
        Pump();
        auto* Child = new TForm(FApp.get());
        Child->SetFormStyle(fsMDIChild);
        Child->SetBounds(10, 10, 300, 200);
        // The child form owns its skin component, so the tests that call this delete the child
        // alone and the component goes with it.
        auto* OnChild = new TspSkinForm(Child);
        Child->Show();
        Pump();
        return OnChild;
    }
    // Reads the first popup level through each item's source menu item. A hidden menu or one
    // without levels gives an empty list, which keeps Level(0) from being reached when there is no
    // level. Short cuts are left out here, unlike in Captions.
    Strings Shown() {
        if (!Menu->Visible || Menu->LevelList.empty()) return {};
        Strings Out;
        for (auto& I : Level(0)->ItemList)
            Out.push_back(I->SourceItem->Caption());
        return Out;
    }
    // Takes screen coordinates. The move comes before the press so that the button goes down over
    // the wanted point.
    void RightClick(int X, int Y) {
        Display().MouseMove(X, Y);
        Display().MouseDown(backend::MouseButton::Right);
        Display().MouseUp(backend::MouseButton::Right);
        Pump();
    }
    void Click(TPoint P) {
        Display().MouseMove(P.X, P.Y);
        Display().MouseDown();
        Display().MouseUp();
        Pump();
    }
    // Compares whole captions, including the accelerator mark, and gives -1 when none matches.
    // Callers pass the result straight on to ItemPoint, so the caption must be in the open menu.
    int ItemIndex(const std::string& Caption) {
        for (int I = 0; I < static_cast<int>(Level(0)->ItemList.size()); ++I)
            if (Level(0)->ItemList[I]->SourceItem->Caption() == Caption) return I;
        return -1;
    }
    // Finds the first standard button that carries cmSysMenu. An animated object with the same
    // command is of another class and is passed over, so a frame with just such a button gives
    // null.
    TspSkinStdButtonObject* SysButton() {
        for (auto& O : SkinForm->ObjectList)
            if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(O.get()); B && B->Command == cmSysMenu)
                return B;
        return nullptr;
    }

    TspSkinFormMenus* Menus = nullptr;
};

constexpr const char* kSep = "-";
// The icons under which minimise, maximise and roll-up are offered. Minimise to tray is left out
// and is added by the tests that want its item.
const TspBorderIcons kDefaultIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize,
                                   TspBorderIcon::biMaximize, TspBorderIcon::biRollUp};

// The state decides which commands make sense. Maximised swaps kMaxCaption for kRestoreCaption in
// the same place, minimised drops both minimise and roll-up, and rolled up swaps kRollUpCaption
// for kRestoreCaption. With an empty icon set the separator goes too, which leaves the close item
// alone.
TEST_F(SkinSystemMenuTest, TheStandardItemsFollowTheWindowStateAndTheBorderIcons) {
    const struct {
        const char* Name;
        TWindowState State;
        bool RolledUp;
        TspBorderIcons Icons;
        Strings Expected;
    } Cases[] = {
        {"normal",
         wsNormal,
         false,
         kDefaultIcons,
         {kMinCaption, kMaxCaption, kRollUpCaption, kSep, "&Close Alt+F4"}},
        {"maximised",
         wsMaximized,
         false,
         kDefaultIcons,
         {kMinCaption, kRestoreCaption, kRollUpCaption, kSep, "&Close Alt+F4"}},
        {"minimised",
         wsMinimized,
         false,
         kDefaultIcons,
         {kMaxCaption, kRestoreCaption, kSep, "&Close Alt+F4"}},
        {"rolled up",
         wsNormal,
         true,
         kDefaultIcons,
         {kMinCaption, kMaxCaption, kRestoreCaption, kSep, "&Close Alt+F4"}},
        {"main window icons",
         wsNormal,
         false,
         TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize, TspBorderIcon::biMaximize},
         {kMinCaption, kMaxCaption, kSep, "&Close Alt+F4"}},
        {"no icons", wsNormal, false, TspBorderIcons{}, {"&Close Alt+F4"}},
        {"tray",
         wsNormal,
         false,
         TspBorderIcons{TspBorderIcon::biMinimizeToTray},
         {kMinToTrayCaption, kSep, "&Close Alt+F4"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The icons and both states are set anew for each case, so no case depends on what the one
        // before it left.
        SkinForm->SetBorderIcons(C.Icons);
        SkinForm->WindowState = C.State;
        SkinForm->RollUpState = C.RolledUp;
        EXPECT_EQ(Captions(Menus->GetSystemMenu()), C.Expected);
        // Rebuilt, not added to, on the next use.
        EXPECT_EQ(Captions(Menus->GetSystemMenu()), C.Expected);
    }
    SkinForm->WindowState = wsNormal;
    SkinForm->RollUpState = false;
}

TEST_F(SkinSystemMenuTest, CaptionsComeFromTheSkinsInterfaceStrings) {
    auto Skin = MakeMenuSkin(Form);
    auto* Res = new TspResourceStrData(Form);
    // Clearing drops the built-in lines, so just the two names added below can come from the skin
    // and the other captions have to fall back.
    Res->ResStrings()->Clear();
    Res->ResStrings()->Add("MI_MINCAPTION=Shrink");
    Res->ResStrings()->Add("MI_CLOSECAPTION=Quit");
    Skin->SetResourceStrData(Res);
    SkinForm->SetSkinData(Skin.get());
    // A name the skin leaves out keeps the built-in text.
    EXPECT_EQ(Captions(Menus->GetSystemMenu()),
              (Strings{"Shrink", kMaxCaption, kRollUpCaption, kSep, "Quit Alt+F4"}));
    // The tray menu was built before any skin.
    EXPECT_EQ(Captions(Menus->TrayMenu()->Items()), (Strings{kRestoreCaption, kSep, "&Close Alt+F4"}));
    // Skin is a smart pointer local to this test, so the form has to let go of the skin before the
    // pointer destroys it.
    SkinForm->SetSkinData(nullptr);
}

// The application's own items end up between the window commands and the close item, with no
// separator added. Asking twice has to give the same list, which shows that the standard items are
// not piled up on each use.
TEST_F(SkinSystemMenuTest, AnApplicationSystemMenuGetsTheStandardItemsAroundItsOwn) {
    auto* User = new TPopupMenu(Form);
    AddItems(User->Items(), {"A", "B"});
    SkinForm->SystemMenu = User;
    const Strings Merged{kMinCaption, kMaxCaption, kRollUpCaption, "A", "B", "&Close Alt+F4"};
    EXPECT_EQ(Captions(Menus->GetSystemMenu()), Merged);
    EXPECT_EQ(Captions(Menus->GetSystemMenu()), Merged);
    SkinForm->WindowState = wsMaximized;
    EXPECT_EQ(Captions(Menus->GetSystemMenu()),
              (Strings{kMinCaption, kRestoreCaption, kRollUpCaption, "A", "B", "&Close Alt+F4"}));
    SkinForm->WindowState = wsNormal;
    // Rolled up, the restore item comes before the maximise item here, whereas the default menu
    // lists maximise first.
    SkinForm->RollUpState = true;
    EXPECT_EQ(Captions(Menus->GetSystemMenu()),
              (Strings{kMinCaption, kRestoreCaption, kMaxCaption, "A", "B", "&Close Alt+F4"}));
    SkinForm->RollUpState = false;
    SkinForm->UseDefaultSysMenu = false;
    // The list is emptied and refilled so that A and B are its sole items again after the merges
    // above. With UseDefaultSysMenu off they come back with nothing around them, not even a close
    // item.
    User->Items()->Clear();
    AddItems(User->Items(), {"A", "B"});
    EXPECT_EQ(Captions(Menus->GetSystemMenu()), (Strings{"A", "B"}));
    SkinForm->SystemMenu = nullptr;
}

TEST_F(SkinSystemMenuTest, TheSystemMenuOpensFromTheCaptionAltSpaceAndTheSystemButton) {
    // A point on the caption, 100 to the right of and 10 below the form's corner. The menu opened
    // by a right click has its own top left corner exactly there.
    const TPoint Caption{Form->Left() + 100, Form->Top() + 10};
    RightClick(Caption.X, Caption.Y);
    // The close item is listed without its short cut, because Shown compares bare captions.
    const Strings Standard{kMinCaption, kMaxCaption, kRollUpCaption, kSep, kCloseCaption};
    EXPECT_EQ(Shown(), Standard);
    EXPECT_TRUE(Menus->InPopup());
    EXPECT_EQ(Level(0)->Left(), Caption.X);
    EXPECT_EQ(Level(0)->Top(), Caption.Y);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());

    // Alt+Space and the system button: under the button.
    TspSkinStdButtonObject* B = SysButton();
    ASSERT_NE(B, nullptr);
    // ObjectRect counts from the form's corner. Adding Left and Bottom to the form's own position
    // gives the screen point under the button where the menu must open.
    const TRect R = B->ObjectRect;
    AltSpace();
    EXPECT_EQ(Shown(), Standard);
    EXPECT_EQ(Level(0)->Left(), Form->Left() + R.Left);
    EXPECT_EQ(Level(0)->Top(), Form->Top() + R.Bottom);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    // The system button pressed: the same menu under it.
    B->MouseEnter();
    B->MouseDown(1, 1, mbLeft);
    EXPECT_EQ(Shown(), Standard);
    EXPECT_EQ(Level(0)->Left(), Form->Left() + R.Left);
    // The menu is closed while the button is still down, so the release and the leave that follow
    // reach the button with no menu open.
    Key(VK_ESCAPE);
    B->MouseUp(1, 1, mbLeft);
    B->MouseLeave();

    // Forbidden: neither way shows anything.
    SkinForm->DisableSystemMenu = true;
    RightClick(Caption.X, Caption.Y);
    // The ban is tried by mouse and by keyboard, and the checks below then hold for both, since a
    // menu opened by either would still be showing.
    AltSpace();
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());
    EXPECT_FALSE(Application->OnMessage) << "no key hook left behind";
}

// A skin may give the system menu to an animated caption button instead of a standard one.
TEST_F(SkinSystemMenuTest, AnAnimatedSystemButtonCarriesTheSystemMenu) {
    auto Skin = MakeMenuSkin(nullptr);
    auto D = std::make_unique<TspDataSkinAnimate>("sysanim");
    // Skin coordinates, 16 wide and 14 high. The place on the form is read back from ObjectRect
    // later and not worked out from these numbers.
    D->SkinRect = TRect{8, 2, 24, 16};
    D->CountFrames = 2;
    D->ButtonStyle = true;
    D->Command = cmSysMenu;
    // The object has to be in the skin before SetSkinData, so that the form's own object list gets
    // one made from it.
    Skin->ObjectList.push_back(std::move(D));
    SkinForm->SetSkinData(Skin.get());
    Pump();
    ASSERT_EQ(SysButton(), nullptr) << "no standard system button on this frame";
    const int I = SkinForm->GetIndex("sysanim");
    // Stops the test on a negative index, which the cast to size_t below would turn into a huge
    // one.
    ASSERT_GE(I, 0);
    TspActiveSkinObject* A = SkinForm->ObjectList[static_cast<std::size_t>(I)].get();
    const TRect R = A->ObjectRect;
    const Strings Standard{kMinCaption, kMaxCaption, kRollUpCaption, kSep, kCloseCaption};
    const struct {
        const char* Name;
        // Each way is held as a function, so that the same checks of captions, place and closing
        // run after a key and after a press.
        std::function<void()> Open;
    } Ways[] = {
        {"alt+space", [&] { AltSpace(); }},
        {"pressed",
         [&] {
             A->MouseEnter();
             A->MouseDown(1, 1, mbLeft);
         }},
    };
    for (const auto& W : Ways) {
        SCOPED_TRACE(W.Name);
        W.Open();
        EXPECT_EQ(Shown(), Standard);
        ASSERT_TRUE(Menu->Visible);
        EXPECT_EQ(Level(0)->Left(), Form->Left() + R.Left);
        EXPECT_EQ(Level(0)->Top(), Form->Top() + R.Bottom);
        Key(VK_ESCAPE);
        EXPECT_FALSE(Menu->Visible);
        // Both ways end with a release and a leave. After Alt+Space they reach an object that was
        // not pressed, and the next round must still work.
        A->MouseUp(1, 1, mbLeft);
        A->MouseLeave();
    }
    // Disabled (the form offers no system menu): nothing opens.
    SkinForm->SetBorderIcons(TspBorderIcons{TspBorderIcon::biMinimize});
    // The icon set no longer has biSystemMenu, which disables the object. Asserting this first
    // makes sure that Alt+Space fails for that reason.
    ASSERT_FALSE(A->Enabled);
    AltSpace();
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Application->OnMessage);
    SkinForm->SetSkinData(nullptr);
}

TEST_F(SkinSystemMenuTest, ACommandRunsAfterTheMenuHasClosed) {
    bool ClosedFirst = false;
    // The handler takes its reading while the command runs, so ClosedFirst is true only if the
    // popup was already hidden and InPopup was off by then.
    SkinForm->OnMaximize = [&](TObject*) { ClosedFirst = !Menu->Visible && !Menus->InPopup(); };
    Menus->TrackSystemMenu(Form->Left() + 50, Form->Top() + 10);
    // The item is looked up by caption and not by a fixed index, since the window state changes
    // which items there are and where they stand.
    Click(ItemPoint(0, ItemIndex(kMaxCaption)));
    EXPECT_EQ(SkinForm->WindowState, wsMaximized);
    EXPECT_TRUE(ClosedFirst);

    Menus->TrackSystemMenu(10, 10);
    Click(ItemPoint(0, ItemIndex(kRestoreCaption)));
    EXPECT_EQ(SkinForm->WindowState, wsNormal);

    Menus->TrackSystemMenu(10, 10);
    Click(ItemPoint(0, ItemIndex(kRollUpCaption)));
    EXPECT_TRUE(SkinForm->RollUpState);
    Menus->TrackSystemMenu(10, 10);
    // The same restore caption unrolls a rolled-up form here, while above it brought back a
    // maximised one. The state at the time of the click decides.
    Click(ItemPoint(0, ItemIndex(kRestoreCaption)));
    EXPECT_FALSE(SkinForm->RollUpState);

    // Minimise without a tray icon minimises even when the form asks for the tray.
    SkinForm->AlwaysMinimizeToTray = true;
    Menus->TrackSystemMenu(10, 10);
    int Minimized = 0;
    SkinForm->OnMinimize = [&](TObject*) { ++Minimized; };
    Click(ItemPoint(0, ItemIndex(kMinCaption)));
    EXPECT_EQ(Minimized, 1);
    // The form has to come back from its minimised state before the next menu is opened and
    // clicked.
    FApp->Restore();
    Pump();

    bool Closing = false;
    // Refusing to close keeps the form alive for the checks below. The query also records whether
    // the menu was already hidden when the close command reached the form.
    Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        Closing = !Menu->Visible;
        CanClose = false;
    };
    Menus->TrackSystemMenu(10, 10);
    Pump();
    Click(ItemPoint(0, ItemIndex(kCloseCaption)));
    EXPECT_TRUE(Closing);
    EXPECT_FALSE(Application->OnMessage);
}

TEST_F(SkinSystemMenuTest, TheTrayIconShowsTheTrayMenuWhoseItemsRestoreAndClose) {
    auto* Icon = new TspTrayIcon(Form);
    SkinForm->AlwaysShowInTray = true;
    Icon->ShowIcon();
    SkinForm->SetTrayIcon(Icon);
    // The test gives the icon no menu itself. Setting the icon on the form is what ties it to the
    // form's tray menu.
    ASSERT_EQ(Icon->PopupMenu(), Menus->TrayMenu());
    // The sum of the two sets adds the tray command to the usual ones, so the system menu has an
    // item that sends the form to the tray.
    SkinForm->SetBorderIcons(kDefaultIcons + TspBorderIcons{TspBorderIcon::biMinimizeToTray});
    Menus->TrackSystemMenu(10, 10);
    Click(ItemPoint(0, ItemIndex(kMinToTrayCaption)));
    EXPECT_TRUE(Icon->MinimizeToTray);
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));

    // Tray input carries an icon and a mouse message but no position, so the cursor is put in a
    // known place beforehand.
    SetCursorPos(600, 500);
    // Takes the first icon in the display's list, which works as long as the test's own icon is
    // the one there.
    Display().TrayInput(Display().TrayIcons().begin()->first, WM_RBUTTONDOWN);
    Pump();
    Display().TrayInput(Display().TrayIcons().begin()->first, WM_RBUTTONUP);
    Pump();
    ASSERT_EQ(Shown(), (Strings{kRestoreCaption, kSep, kCloseCaption}));
    // Index 0 is the restore item of the list just checked. Choosing it has to end the tray state
    // and show the window again.
    Click(ItemPoint(0, 0));
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Icon->MinimizeToTray);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
}

TEST_F(SkinSystemMenuTest, SavesAPictureOfTheSkinnedSystemMenu) {
    auto Skin = MakeMenuSkin(Form);
    SkinForm->SetMenusSkinData(Skin.get());
    Menus->TrackSystemMenu(Form->Left() + 40, Form->Top() + 20);
    Pump();
    // Without an open menu there is no level to read pixels from, so the test stops here rather
    // than go on.
    ASSERT_TRUE(Menu->Visible);
    // The skinned look: the popup picture's frame and a normal item piece.
    EXPECT_EQ(LevelPixel(0, 0, 0), kFrameColor);
    const TRect R = Level(0)->ItemList.at(1)->ItemRect;
    // The probe lies near the item's top right corner, two pixels in and one down, to hit the
    // skin's item piece and not the caption.
    EXPECT_EQ(LevelPixel(0, R.Right - 2, R.Top + 1), kItemColor);
    EXPECT_TRUE(Display().SaveScreenPng(ShotPath("skinned-system-menu.png")));
    Key(VK_ESCAPE);
    // The skin is local to this test, so the menus have to let go of it before it is destroyed.
    SkinForm->SetMenusSkinData(nullptr);
}

// A bare Alt (or F10) on a form without menu-bar items must leave the keyboard to the form's controls.
TEST_F(SkinSystemMenuTest, ABareAltOrF10LeavesLaterKeysToTheFocusedControl) {
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Pump();
    // The edit needs the focus before the keys are pressed, as the test is about where later keys
    // go.
    Edit->SetFocus();
    Pump();
    int Enters = 0;
    SkinForm->OnMainMenuEnter = [&](TObject*) { ++Enters; };
    for (unsigned K : {unsigned(VK_MENU), unsigned(VK_F10)}) {
        Display().KeyDown(K);
        Pump();
        Display().KeyUp(K);
        Pump();
    }
    // One enter for each key shows that Alt and F10 did reach the menu code. The next two checks
    // show that it neither stayed active nor kept its message hook.
    EXPECT_EQ(Enters, 2);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Application->OnMessage);
    Key('A');
    Key('B');
    // The letters arrive in lower case because no shift is held. If the menu still held the
    // keyboard, the edit would stay empty.
    EXPECT_EQ(Edit->Text(), "ab");
}

TEST_F(SkinSystemMenuTest, OutsideInputClosesTheMenuAndCancelsDropDownsOfAnMdiParent) {
    // Counts CM_CANCELMODE and passes each message on, so the control otherwise behaves as usual.
    struct TRecorder : TCustomControl {
        using TCustomControl::TCustomControl;
        int Cancels = 0;
        void WndProc(TMessage& M) override {
            if (M.Msg == CM_CANCELMODE) ++Cancels;
            TCustomControl::WndProc(M);
        }
    };
    auto* Combo = new TRecorder(Form);
    Combo->SetParent(Form);
    auto* Other = new TRecorder(Form);
    Other->SetParent(Form);
    // Hidden is named by the filter below but is not visible, while Other is visible but not
    // named. Combo alone meets both conditions, so it is the one that may be told.
    auto* Hidden = new TRecorder(Form);
    Hidden->SetParent(Form);
    Hidden->SetVisible(false);
    // The filter is reached through a static call and so is shared between forms. It captures
    // local variables by reference, which is why it is set back to null at the end of the test.
    TspSkinFormMenus::CancelModeTarget() = [&](TComponent* C) { return C == Combo || C == Hidden; };
    int Closes = 0;
    SkinForm->OnSkinMenuClose = [&](TObject*) { ++Closes; };

    auto* Hint = new TspSkinHint(Form);
    SkinForm->SkinHint = Hint;
    SkinForm->ShowObjectHint = true;
    Hint->ActivateHint(TPoint{400, 400}, "tip");
    ASSERT_TRUE(Hint->IsVisible());
    Menus->TrackSystemMenu(10, 10);
    // SendMessage returns after the window has handled the message, so the results can be checked
    // without pumping.
    SendMessage(Form->Handle(), WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(Hint->IsVisible()) << "the frame's hint goes with the menu";
    // The form drops its pointer to the hint before the later parts of the test send it more
    // messages.
    SkinForm->SkinHint = nullptr;
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(Combo->Cancels, 0) << "only an MDI parent tells its drop-downs";

    Form->SetFormStyle(fsMDIForm);
    Pump();
    Combo->Cancels = 0; // the new window's own moves and activation closed menus too
    SendMessage(Form->Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(Combo->Cancels, 1);
    EXPECT_EQ(Other->Cancels, 0);
    EXPECT_EQ(Hidden->Cancels, 0);
    // A paint message serves as the counter-example. The count stays at 1, so not just any message
    // to an MDI parent cancels its drop-downs.
    SendMessage(Form->Handle(), WM_PAINT, 0, 0);
    EXPECT_EQ(Combo->Cancels, 1) << "a message that closes no menu";
    TspSkinFormMenus::CancelModeTarget() = nullptr;
}

TEST_F(SkinSystemMenuTest, TheFormComponentGoingWithItsMenuOpenLeavesNoHandlerBehind) {
    bool OwnKeys = false;
    // The form's own short cuts keep working beside the component's and come back when it goes.
    Form->OnShortCut = [&](TWMKey&, bool&) { OwnKeys = true; };
    // The component is made again so that it finds the form's OnShortCut already set. That handler
    // is the one it has to call beside its own and put back when it goes.
    delete SkinForm;
    SkinForm = new TspSkinForm(Form);
    // The earlier pointer belonged to the deleted component and has to be looked up again.
    Menus = TspSkinFormMenus::Of(SkinForm);
    AltSpace();
    EXPECT_TRUE(OwnKeys);
    // The open menu is asked for through the host with the new component, not through the
    // fixture's Menu, which was there before the component was replaced.
    ASSERT_TRUE(SkinMenuHost().SkinMenu(SkinForm)->Visible);
    EXPECT_TRUE(Application->OnMessage);
    delete SkinForm;
    Pump();
    EXPECT_FALSE(Application->OnMessage);
    // Calling an empty std::function throws, so the test makes sure that the handler is back
    // before it calls it.
    ASSERT_TRUE(Form->OnShortCut);
    OwnKeys = false;
    TWMKey K{WM_KEYDOWN, 'X', 0, 0};
    bool Handled = false;
    // Called directly with an ordinary key. OwnKeys was cleared just before, so it can turn true
    // only if the handler put back is the form's own.
    Form->OnShortCut(K, Handled);
    EXPECT_TRUE(OwnKeys);
}

TEST_F(SkinSystemMenuTest, AnMdiChildsSystemMenuOpensOnTheMainFormsMenuChain) {
    TspSkinForm* OnChild = MakeMdiChild();
    TCustomForm* Child = OnChild->Form();
    TspSkinFormMenus* ChildMenus = TspSkinFormMenus::Of(OnChild);
    // An MDI child closes with Ctrl+F4 where the main form shows Alt+F4.
    EXPECT_EQ(Captions(ChildMenus->GetSystemMenu()),
              (Strings{kMinCaption, kMaxCaption, kRollUpCaption, kSep, "&Close Ctrl+F4"}));
    // A maximised child also loses its roll-up item, which a maximised main form keeps.
    OnChild->WindowState = wsMaximized;
    EXPECT_EQ(Captions(ChildMenus->GetSystemMenu()),
              (Strings{kMinCaption, kRestoreCaption, kSep, "&Close Ctrl+F4"}));
    EXPECT_EQ(Captions(ChildMenus->TrayMenu()->Items()), (Strings{kRestoreCaption, kSep, "&Close Ctrl+F4"}));
    OnChild->WindowState = wsNormal;

    // The child's component is asked for the menu, yet Shown and InPopup read the main form's menu
    // and component, so the popup has to appear there.
    ChildMenus->PopupSystemMenu();
    EXPECT_EQ(Shown(), (Strings{kMinCaption, kMaxCaption, kRollUpCaption, kSep, kCloseCaption}));
    EXPECT_TRUE(Menus->InPopup());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_EQ(TspSkinFormMenus::Find(OnChild), ChildMenus);
    for (int I = 0; I < OnChild->ComponentCount(); ++I)
        EXPECT_EQ(dynamic_cast<TspSkinMenu*>(OnChild->Components(I)), nullptr) << "the child has no chain";
    delete Child;
}

// Keys that reach an MDI child's menus while the main form's menu chain is busy belong to that chain.
TEST_F(SkinSystemMenuTest, AnMdiChildHandsItsMenuKeysToTheMainFormsOpenMenu) {
    TspSkinForm* OnChild = MakeMdiChild();
    TCustomForm* Child = OnChild->Form();
    TspSkinFormMenus* ChildMenus = TspSkinFormMenus::Of(OnChild);

    // Sent before any menu is open, to show that the child does not hand the key on by itself.
    ChildMenus->FormKeyDown(VK_DOWN);
    EXPECT_FALSE(Menu->Visible) << "with nothing open on the main form the child keeps its keys";

    ChildMenus->PopupSystemMenu();
    ASSERT_TRUE(Menu->Visible);
    // The test asks only whether the selection moved, so it keeps the index from before the key
    // and does not count on a certain item.
    const int Before = Level(0)->SelectedIndex;
    ChildMenus->FormKeyDown(VK_DOWN);
    EXPECT_NE(Level(0)->SelectedIndex, Before) << "the main form's menu moves";
    // Escape goes to the child's component, but the menu, the popup state and the message hook
    // checked below belong to the main form's side.
    ChildMenus->FormKeyDown(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
    EXPECT_FALSE(Menus->InPopup());
    EXPECT_FALSE(Application->OnMessage) << "closed through the main form's component, its hook is gone";
    delete Child;
}

} // namespace
