// Menus: the item tree, separator reduction, short-cut text, and popup menus shown, navigated,
// dismissed and opened from controls on the headless display.
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuWindow.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

class MenuTest : public HeadlessGuiTest {
protected:
    // Menus take their keys through the active window, as when a form opens them.
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FForm = NewForm(Rect(0, 0, 300, 200));
        FForm->Show();
        Pump();
    }
    void TearDown() override {
        SetLoopIdleHook(nullptr);
        HeadlessGuiTest::TearDown();
    }
    TMenuItem* Item(TMenuItem* Parent, const std::string& Caption, TShortCut Key = scNone) {
        auto* I = new TMenuItem(FOwner.get());
        I->SetCaption(Caption);
        I->SetShortCut(Key);
        Parent->Add(I);
        return I;
    }
    // Items that log their caption when clicked, with whether a menu window was still there.
    TMenuItem* Logged(TMenuItem* Parent, const std::string& Caption) {
        TMenuItem* I = Item(Parent, Caption);
        I->OnClick = [this, Caption](TObject*) {
            Log.push_back(Caption + (FindWindow("#32768", nullptr) ? " (menu open)" : ""));
        };
        return I;
    }
    // Runs each step when the menu loop waits for input (the first once the menu is shown).
    void Script(std::vector<std::function<void()>> Steps) {
        FSteps = std::move(Steps);
        FNext = 0;
        SetLoopIdleHook([this] {
            if (FNext < FSteps.size()) FSteps[FNext++]();
        });
    }
    // The menu windows shown, in the order they were made (first level first).
    std::vector<RECT> MenuRects() {
        std::vector<RECT> Rects;
        EnumWindows([&](HWND H) {
            char Name[16] = {};
            GetClassName(H, Name, sizeof Name);
            RECT R;
            if (std::string(Name) == "#32768" && IsWindowVisible(H) && GetWindowRect(H, &R))
                Rects.push_back(R);
            return TRUE;
        });
        // Each level is made above the one it came from: the enumeration lists the last one first.
        std::reverse(Rects.begin(), Rects.end());
        return Rects;
    }
    int MenuWindows() { return static_cast<int>(MenuRects().size()); }
    TForm* NewForm(TRect R) {
        auto* F = new TForm(FOwner.get());
        F->SetBorderStyle(bsNone);
        F->SetBoundsRect(R);
        return F;
    }
    Strings Log;
    TForm* FForm = nullptr;

private:
    std::vector<std::function<void()>> FSteps;
    size_t FNext = 0;
};

TEST_F(MenuTest, TheItemTreeIsBuiltChangedAndSearched) {
    auto* Menu = new TPopupMenu(FOwner.get());
    TMenuItem* File = Item(Menu->Items(), "&File");
    TMenuItem* Open = Item(File, "&Open...");
    TMenuItem* Save = Item(File, "&Save");
    TMenuItem* Edit = Item(Menu->Items(), "&Edit");
    EXPECT_EQ(Menu->Items()->Count(), 2);
    EXPECT_EQ(File->Items(1), Save);
    EXPECT_EQ(Save->Parent(), File);
    EXPECT_EQ(Save->GetParentMenu(), Menu);
    EXPECT_EQ(Save->MenuIndex(), 1);
    EXPECT_EQ(Menu->Items()->Find("file"), File);
    EXPECT_EQ(File->Find("Open..."), Open);
    EXPECT_EQ(File->Find("Close"), nullptr);
    EXPECT_NE(Open->Command(), Save->Command());
    EXPECT_NE(Open->Command(), 0u);

    // Moving an item: out of one parent, into another; a detached item belongs to no menu.
    File->Remove(Save);
    EXPECT_EQ(Save->Parent(), nullptr);
    EXPECT_EQ(Save->GetParentMenu(), nullptr);
    Edit->Insert(0, Save);
    EXPECT_EQ(Edit->IndexOf(Save), 0);
    EXPECT_EQ(File->IndexOf(Save), -1);

    // Bad changes are refused and leave the tree as it was.
    EXPECT_THROW(File->Add(Save), EMenuError);                    // already in a menu
    EXPECT_THROW(Save->Add(Menu->Items()->Items(1)), EMenuError); // Edit into its own child
    EXPECT_THROW(File->Delete(5), EMenuError);
    EXPECT_THROW(File->Items(-1), EMenuError);
    EXPECT_THROW(File->Remove(Save), EMenuError);
    EXPECT_THROW(File->Insert(3, new TMenuItem(FOwner.get())), EMenuError);
    EXPECT_EQ(Edit->Count(), 1);

    // Commands reach the item wherever it sits; a freed item leaves its parent and its command.
    int Clicks = 0;
    Save->OnClick = [&](TObject*) { ++Clicks; };
    EXPECT_TRUE(Menu->DispatchCommand(Save->Command()));
    EXPECT_EQ(Clicks, 1);
    UINT Gone = Save->Command();
    Save->Free();
    EXPECT_EQ(Edit->Count(), 0);
    EXPECT_FALSE(Menu->DispatchCommand(Gone));
    File->Clear();
    EXPECT_EQ(File->Count(), 0);
}

TEST_F(MenuTest, RadioItemsOfAGroupCheckOneAtATimeAndDisabledItemsDoNotClick) {
    auto* Menu = new TPopupMenu(FOwner.get());
    std::vector<TMenuItem*> Items;
    for (int I = 0; I < 4; ++I) {
        TMenuItem* M = Item(Menu->Items(), "R" + std::to_string(I));
        M->SetRadioItem(I < 3);
        M->SetGroupIndex(I < 2 ? 1 : 2);
        M->SetChecked(true);
        Items.push_back(M);
    }
    // R0 and R1 share group 1 (R1 checked last), R2 is alone in group 2, R3 is no radio item.
    EXPECT_FALSE(Items[0]->Checked());
    EXPECT_TRUE(Items[1]->Checked());
    EXPECT_TRUE(Items[2]->Checked());
    EXPECT_TRUE(Items[3]->Checked());
    Items[0]->SetChecked(true);
    EXPECT_FALSE(Items[1]->Checked());
    int Clicks = 0;
    Items[0]->OnClick = [&](TObject*) { ++Clicks; };
    Items[0]->SetEnabled(false);
    Items[0]->Click();
    EXPECT_EQ(Clicks, 0);
}

TEST_F(MenuTest, RethinkLinesHidesTheSeparatorsThatSeparateNothing) {
    // Each letter is an item, "-" a separator, "x" a hidden item; the result shows which separators
    // remain visible ("-") and which were hidden ("_").
    struct Case {
        const char* Items;
        const char* Shown;
        bool Changed;
    };
    const Case Cases[] = {
        {"a-b", "a-b", false},        {"-a-b-", "_a-b_", true}, {"a--b", "a-_b", true},
        {"a-x-b", "a-x_b", true},     {"a-xb", "a-xb", false},  {"a-x", "a_x", true},
        {"---", "___", true},         {"", "", false},          {"x-a", "x_a", true},
        {"a-b--c-", "a-b-_c_", true},
    };
    for (const Case& C : Cases) {
        auto* Root = new TMenuItem(FOwner.get());
        for (const char* P = C.Items; *P; ++P) {
            TMenuItem* I = Item(Root, *P == '-' ? "-" : std::string(1, *P));
            if (*P == 'x') I->SetVisible(false);
        }
        EXPECT_EQ(Root->RethinkLines(), C.Changed) << C.Items;
        std::string Shown;
        for (int I = 0; I < Root->Count(); ++I) {
            TMenuItem* M = Root->Items(I);
            Shown += M->IsLine() ? (M->Visible() ? '-' : '_') : M->Caption()[0];
        }
        EXPECT_EQ(Shown, C.Shown) << C.Items;
        // A second pass finds nothing to change.
        EXPECT_FALSE(Root->RethinkLines()) << C.Items;
    }
}

TEST_F(MenuTest, ShortCutTextRoundTrips) {
    struct Case {
        WORD Key;
        TShiftState Shift;
        const char* Text;
    };
    const Case Cases[] = {
        {VK_F10, {ssCtrl, ssShift}, "Shift+Ctrl+F10"},
        {VK_DELETE, {}, "Del"},
        {VK_INSERT, {}, "Ins"},
        {VK_INSERT, {ssShift}, "Shift+Ins"},
        {'X', {ssAlt}, "Alt+X"},
        {'7', {ssCtrl, ssAlt}, "Ctrl+Alt+7"},
        {VK_F4, {ssAlt}, "Alt+F4"},
        {VK_RETURN, {}, "Enter"},
        {VK_ESCAPE, {}, "Esc"},
        {VK_BACK, {ssCtrl}, "Ctrl+BkSp"},
        {VK_NEXT, {}, "PgDn"},
        {VK_NUMPAD0 + 5, {}, "Num 5"},
        {VK_F1 + 23, {}, "F24"},
    };
    for (const Case& C : Cases) {
        TShortCut S = ShortCut(C.Key, C.Shift);
        EXPECT_EQ(ShortCutToText(S), C.Text);
        EXPECT_EQ(TextToShortCut(C.Text), S) << C.Text;
        WORD Key = 0;
        TShiftState Shift;
        ShortCutToKey(S, Key, Shift);
        EXPECT_EQ(Key, C.Key);
        EXPECT_EQ(Shift, C.Shift);
    }
    // Modifiers in any order and case; a text that names no key is no short cut.
    EXPECT_EQ(TextToShortCut("ctrl+SHIFT+f10"), ShortCut(VK_F10, {ssCtrl, ssShift}));
    for (const char* Bad : {"", "Ctrl+", "Ctrl+Foo", "F25", "Shift+Ctrl"})
        EXPECT_EQ(TextToShortCut(Bad), scNone) << Bad;
    EXPECT_EQ(ShortCutToText(ShortCut(VK_SHIFT, {ssShift})), "");
    EXPECT_EQ(ShortCut(0x1FF, {}), scNone);

    struct Accel {
        WPARAM Key;
        const char* Caption;
        bool Is;
    };
    const Accel Accels[] = {{'F', "&File", true},      {'F', "&file", true},       {'I', "F&ile", true},
                            {'F', "File", false},      {'A', "Save && &As", true}, {'S', "&&Save", false},
                            {'X', "E&xit &Now", true}, {'N', "E&xit &Now", false}};
    for (const Accel& A : Accels)
        EXPECT_EQ(IsAccel(A.Key, A.Caption), A.Is) << A.Caption;
    EXPECT_EQ(StripHotkey("Save && &As"), "Save & As");
}

TEST_F(MenuTest, MenusArePlacedInsideTheWorkAreaNearItsEdges) {
    const RECT Work{0, 0, 800, 600};
    const SIZE Size{100, 80};
    struct Case {
        POINT At;
        UINT Flags;
        RECT Expected;
    };
    const Case Cases[] = {
        {{10, 10}, TPM_LEFTALIGN, {10, 10, 110, 90}},
        {{750, 10}, TPM_LEFTALIGN, {650, 10, 750, 90}},    // flipped left of the point
        {{10, 590}, TPM_LEFTALIGN, {10, 510, 110, 590}},   // flipped above the point
        {{790, 590}, TPM_LEFTALIGN, {690, 510, 790, 590}}, // both
        {{50, 10}, TPM_RIGHTALIGN, {50, 10, 150, 90}},     // right-aligned: flipped right of the point
        {{300, 10}, TPM_RIGHTALIGN, {200, 10, 300, 90}},
        {{300, 10}, TPM_CENTERALIGN, {250, 10, 350, 90}},
        {{-20, -20}, TPM_LEFTALIGN, {0, 0, 100, 80}}, // a point off the screen
    };
    for (const Case& C : Cases)
        EXPECT_EQ(PlaceMenu(Size, C.At, C.Flags, Work), C.Expected) << C.At.x << "," << C.At.y;
    // Submenus open right of their entry, or left of it at the right edge; lifted at the bottom.
    EXPECT_EQ(PlaceSubmenu(Size, RECT{100, 100, 200, 120}, Work), (RECT{200, 97, 300, 177}));
    EXPECT_EQ(PlaceSubmenu(Size, RECT{650, 100, 750, 120}, Work), (RECT{550, 97, 650, 177}));
    EXPECT_EQ(PlaceSubmenu(Size, RECT{100, 580, 200, 600}, Work), (RECT{200, 520, 300, 600}));
}

TEST_F(MenuTest, APopupIsPlacedByItsAlignmentAndOpensBackTowardsThePointInTheCorner) {
    auto* Menu = new TPopupMenu(FOwner.get());
    Logged(Menu->Items(), "One");
    Logged(Menu->Items(), "Two");
    RECT Shown{};
    auto Show = [&](TPopupAlignment Alignment, int X, int Y) {
        Script({[&] {
            Shown = MenuRects().at(0);
            Display().KeyPress(VK_ESCAPE);
        }});
        Menu->Alignment = Alignment;
        Menu->Popup(X, Y);
        EXPECT_EQ(MenuWindows(), 0);
        return Shown;
    };
    RECT Left = Show(paLeft, 300, 200);
    int W = Left.right - Left.left;
    EXPECT_EQ(Left, (RECT{300, 200, 300 + W, Left.bottom}));
    EXPECT_EQ(Show(paRight, 300, 200), (RECT{300 - W, 200, 300, Left.bottom}));
    EXPECT_EQ(Show(paCenter, 300, 200), (RECT{300 - W / 2, 200, 300 - W / 2 + W, Left.bottom}));
    RECT Work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
    RECT Corner = Show(paLeft, Work.right - 5, Work.bottom - 5);
    EXPECT_EQ(Corner.right, Work.right - 5);
    EXPECT_EQ(Corner.bottom, Work.bottom - 5);
    EXPECT_EQ(Log, Strings{});
}

TEST_F(MenuTest, KeysMoveOverSelectableItemsAndTheCommandRunsAfterTheMenuClosed) {
    auto* Menu = new TPopupMenu(FOwner.get());
    Logged(Menu->Items(), "&Alpha");
    Item(Menu->Items(), "-");
    Logged(Menu->Items(), "&Beta")->SetEnabled(false);
    TMenuItem* More = Logged(Menu->Items(), "&More");
    Logged(More, "&Inner");
    Logged(More, "&Last");
    Logged(Menu->Items(), "&Gamma");
    struct Case {
        const char* Name;
        std::vector<WPARAM> Keys;
        Strings Expected;
        int Popups; // OnPopup runs once per Popup
    };
    const Case Cases[] = {
        {"first", {VK_DOWN, VK_RETURN}, {"&Alpha"}, 1},
        {"skips the separator and the disabled item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {"&Gamma"}, 1},
        {"Enter opens a submenu at its first item", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, {"&Inner"}, 1},
        {"wraps upwards", {VK_UP, VK_RETURN}, {"&Gamma"}, 1},
        {"into a submenu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, {"&Last"}, 1},
        {"back out of a submenu", {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN}, {"&Gamma"}, 1},
        {"accelerators", {'M', 'I'}, {"&Inner"}, 1},
        {"a disabled accelerator does nothing", {'B', VK_ESCAPE}, {}, 1},
        {"Escape dismisses", {VK_DOWN, VK_ESCAPE}, {}, 1},
    };
    int Popups = 0;
    Menu->OnPopup = [&](TObject*) { ++Popups; };
    for (const Case& C : Cases) {
        Log.clear();
        Popups = 0;
        SCOPED_TRACE(C.Name);
        for (WPARAM K : C.Keys)
            Display().KeyPress(static_cast<unsigned>(K));
        Menu->Popup(100, 100);
        // The click runs once every window of the menu has gone.
        EXPECT_EQ(Log, C.Expected) << C.Name;
        EXPECT_EQ(Popups, C.Popups) << C.Name;
        EXPECT_EQ(MenuWindows(), 0) << C.Name;
        Pump();
    }
}

TEST_F(MenuTest, TheMouseChoosesOpensSubmenusAndAPressOutsideDismisses) {
    auto* Menu = new TPopupMenu(FOwner.get());
    Logged(Menu->Items(), "One");
    TMenuItem* More = Logged(Menu->Items(), "More");
    Logged(More, "Inner");
    Logged(Menu->Items(), "Three");
    int Pressed = 0;
    FForm->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Pressed; };

    // Hovering "More" opens its submenu beside it; a click there chooses "Inner".
    std::vector<RECT> Open;
    Script({[&] {
                RECT R = MenuRects().at(0);
                Display().MouseMove(R.left + 20, R.top + 3 + 20 + 10); // the second entry
            },
            [&] {
                Open = MenuRects();
                ASSERT_EQ(Open.size(), 2u);
                Display().Click(Open[1].left + 20, Open[1].top + 10);
            }});
    Menu->Popup(50, 50);
    ASSERT_EQ(Open.size(), 2u);
    EXPECT_EQ(Open[1].left, Open[0].right - 3);
    EXPECT_EQ(Log, Strings{"Inner"});

    // A press outside every menu window dismisses the menu and reaches nobody.
    Log.clear();
    Script({[&] { Display().Click(250, 150); }});
    Menu->Popup(50, 50);
    Pump();
    EXPECT_EQ(Log, Strings{});
    EXPECT_EQ(Pressed, 0);
    EXPECT_EQ(MenuWindows(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The right button chooses an item as the left one does unless the menu tracks the left button only;
// the reading order follows the form of the component the menu opens for until it is set.
TEST_F(MenuTest, TheTrackButtonDecidesWhetherTheRightButtonChoosesAndTheBiDiModeFollowsTheForm) {
    auto* Menu = new TPopupMenu(FOwner.get());
    Logged(Menu->Items(), "One");
    for (TTrackButton B : {tbRightButton, tbLeftButton}) {
        Log.clear();
        Menu->TrackButton = B;
        Script({[&] {
                    RECT R = MenuRects().at(0);
                    Display().MouseMove(R.left + 20, R.top + 3 + 10);
                    Display().MouseDown(backend::MouseButton::Right);
                    Display().MouseUp(backend::MouseButton::Right);
                },
                [&] { Display().KeyPress(VK_ESCAPE); }});
        Menu->Popup(50, 50);
        Pump();
        EXPECT_EQ(Log, B == tbRightButton ? Strings{"One"} : Strings{}) << B;
        EXPECT_EQ(MenuWindows(), 0);
    }
    EXPECT_TRUE(Menu->ParentBiDiMode);
    Menu->SetPopupComponent(FForm);
    EXPECT_EQ(Menu->BiDiMode(), FForm->BiDiMode());
    Menu->SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(Menu->ParentBiDiMode);
    EXPECT_EQ(Menu->BiDiMode(), bdRightToLeft);
}

// A popup menu that records how the platform opens it instead of showing itself.
class TRecordingPopup : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override { Calls.push_back({Point(X, Y), PopupComponent()}); }
    struct Call {
        TPoint At;
        TComponent* Component;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> Calls;
};

TEST_F(MenuTest, ARightClickAndShiftF10OpenTheControlsPopupMenuThroughTheVirtualPopup) {
    FForm->SetBounds(100, 100, 300, 200);
    auto* Button = Child<TButton>(FForm, "Button", Rect(20, 30, 95, 55));
    auto* Label = Child<TLabel>(FForm, "Label", Rect(20, 100, 80, 115));
    Label->SetCaption("Label");
    auto* ButtonMenu = new TRecordingPopup(FOwner.get());
    auto* FormMenu = new TRecordingPopup(FOwner.get());
    Button->PopupMenu = ButtonMenu;
    FForm->PopupMenu = FormMenu;
    Pump();

    Display().Click(130, 140, backend::MouseButton::Right); // the button, client (10, 10)
    Pump();
    EXPECT_EQ(ButtonMenu->Calls, (std::vector<TRecordingPopup::Call>{{Point(130, 140), Button}}));

    // Shift+F10 on the focused button opens its menu at the button's top left corner.
    Button->SetFocus();
    Display().KeyDown(VK_SHIFT);
    Display().KeyPress(VK_F10);
    Display().KeyUp(VK_SHIFT);
    Pump();
    ASSERT_EQ(ButtonMenu->Calls.size(), 2u);
    EXPECT_EQ(ButtonMenu->Calls[1], (TRecordingPopup::Call{Point(120, 130), Button}));

    // A windowless control without a menu of its own leaves the request to its parent.
    Display().Click(125, 205, backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(FormMenu->Calls, (std::vector<TRecordingPopup::Call>{{Point(125, 205), FForm}}));

    // OnContextPopup may take the request; a menu without AutoPopup is not opened.
    Button->OnContextPopup = [](TObject*, TPoint, bool& Handled) { Handled = true; };
    Display().Click(130, 140, backend::MouseButton::Right);
    Button->OnContextPopup = nullptr;
    ButtonMenu->AutoPopup = false;
    FormMenu->AutoPopup = false;
    Display().Click(130, 140, backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(ButtonMenu->Calls.size(), 2u);
    EXPECT_EQ(FormMenu->Calls.size(), 1u);

    // A menu of no owner freed while the button still names it: the button forgets it.
    auto* Lone = new TRecordingPopup(nullptr);
    Button->PopupMenu = Lone;
    Lone->Free();
    Display().Click(130, 140, backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(Button->PopupMenu, nullptr);
}

TEST_F(MenuTest, ItemsShowTheMenusImagesGreyedWhenDisabledAndOwnerDrawingReplacesTheLook) {
    auto* Images = new TImageList(FOwner.get(), 8, 8);
    TBitmap Red;
    Red.SetSize(8, 8);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect(Rect(0, 0, 8, 8));
    Images->Add(&Red, nullptr);
    auto* Menu = new TPopupMenu(FOwner.get());
    Menu->SetImages(Images);
    Item(Menu->Items(), "Enabled")->SetImageIndex(0);
    TMenuItem* Disabled = Item(Menu->Items(), "Disabled");
    Disabled->SetImageIndex(0);
    Disabled->SetEnabled(false);
    TMenuItem* Drawn = Item(Menu->Items(), "Drawn");
    Drawn->OnMeasureItem = [](TObject*, TCanvas*, int& Width, int& Height) { Height = 30; };
    Drawn->OnAdvancedDrawItem = [](TObject*, TCanvas* C, TRect R, TOwnerDrawState State) {
        C->Brush()->SetColor(State.Contains(odSelected) ? clLime : clBlue);
        C->FillRect(R);
    };
    std::vector<gdi::Pixel> Seen;
    RECT Shown{};
    auto Look = [&] {
        FlushDisplay();
        Shown = MenuRects().at(0);
        // The centres of the picture column (20 wide) of the three entries, 20, 20 and 30 high.
        for (int Y : {13, 33, 58})
            Seen.push_back(Display().PixelAt(Shown.left + 3 + 10, Shown.top + Y));
    };
    // Each step queues input: the loop waits for it after the step.
    Script({[&] {
                Look();
                Display().KeyPress(VK_UP);
            },
            [&] {
                Look();
                Display().KeyPress(VK_ESCAPE);
            }});
    Menu->Popup(20, 20);
    ASSERT_EQ(Seen.size(), 6u);
    EXPECT_EQ(Seen[0], 0xFFFF0000u);
    EXPECT_NE(Seen[1], 0xFFFF0000u); // greyed
    EXPECT_EQ(Seen[2], 0xFF0000FFu);
    EXPECT_EQ(Seen[5], 0xFF00FF00u); // selected by the key: drawn by its handler as such
    EXPECT_EQ(Shown.bottom - Shown.top, 3 + 20 + 20 + 30 + 3);
    // A freed image list is forgotten.
    Images->Free();
    EXPECT_EQ(Menu->Images(), nullptr);
}

TEST_F(MenuTest, ADemoFormWithItsPopupMenuOpenIsSavedAsAPicture) {
    FForm->SetBounds(40, 40, 360, 240);
    FForm->SetColor(clBtnFace);
    auto* Label = Child<TLabel>(FForm, "Label", Rect(16, 16, 200, 32));
    Label->SetCaption("Right-click for the menu");
    Child<TButton>(FForm, "Button", Rect(16, 48, 106, 73))->SetCaption("&Convert");
    auto* Menu = new TPopupMenu(FOwner.get());
    Item(Menu->Items(), "&Open disc...", ShortCut('O', {ssCtrl}))->SetDefault(true);
    TMenuItem* Format = Item(Menu->Items(), "Output &format");
    for (const char* F : {"&MP3", "&Ogg Vorbis", "&WAV"}) {
        TMenuItem* I = Item(Format, F);
        I->SetRadioItem(true);
        I->SetChecked(true);
    }
    Item(Menu->Items(), "-");
    Item(Menu->Items(), "&Show log")->SetChecked(true);
    TMenuItem* Pictured = Item(Menu->Items(), "&Preview", ShortCut(VK_F5, {}));
    TBitmap* B = Pictured->Bitmap();
    B->SetSize(12, 12);
    B->Canvas()->Brush()->SetColor(clNavy);
    B->Canvas()->FillRect(Rect(0, 0, 12, 12));
    Item(Menu->Items(), "&Eject")->SetEnabled(false);
    Item(Menu->Items(), "-");
    Item(Menu->Items(), "E&xit", ShortCut(VK_F4, {ssAlt}));
    Pump();

    const std::string Shot = testing_support::BinaryDir() + "/gui-menu-demo-headless.png";
    std::vector<RECT> Open;
    gdi::Pixel FirstEntry = 0, SecondEntry = 0;
    Script({[&] {
                Display().KeyPress(VK_DOWN);
                Display().KeyPress(VK_DOWN);
                Display().KeyPress(VK_RIGHT);
            },
            [&] {
                Open = MenuRects();
                FlushDisplay(); // what the loop would show before it waits
                EXPECT_TRUE(Display().SaveScreenPng(Shot));
                if (Open.size() == 2) {
                    FirstEntry = Display().PixelAt(Open[1].left + 4, Open[1].top + 4);
                    SecondEntry = Display().PixelAt(Open[1].left + 4, Open[1].top + 3 + 20 + 4);
                }
                Display().KeyPress(VK_ESCAPE);
                Display().KeyPress(VK_ESCAPE);
            }});
    Menu->Popup(FForm->Left() + 120, FForm->Top() + 60);
    ASSERT_EQ(Open.size(), 2u);
    // Keyboard navigation highlights the submenu's first entry (the frame is 3 pixels wide).
    COLORREF Hi = GetSysColor(COLOR_HIGHLIGHT);
    gdi::Pixel Expected = 0xFF000000u | (GetRValue(Hi) << 16) | (GetGValue(Hi) << 8) | GetBValue(Hi);
    EXPECT_EQ(FirstEntry, Expected);
    EXPECT_NE(SecondEntry, Expected);
}

} // namespace
