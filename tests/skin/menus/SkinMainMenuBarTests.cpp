// The skinned main menu bar on a skinned form: items that do not fit behind the scroll arrow, presses
// sliding an open menu along the bar, hot keys, the keyboard mode the form hands to the bar, the
// caption rectangle an owner-drawn item gets, the hover animation played back, and the plain look.
#include "SkinMenuFixture.h"

#include "platform/gdi/Text.h"
#include "platform/gui/Menus.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/menus/SkinMainMenuBar.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinViewData.h"

using namespace skin_menu_test;
using namespace win;

namespace {

// TColor holds its bytes as blue, green, red from the high end, so the hot colour 0xA0A0F0 below
// is a light red, RGB 240, 160, 160.
constexpr TColor kBarColor = 0x606060;
constexpr TColor kBarItemColor = 0x909090;
constexpr TColor kBarItemHotColor = 0xA0A0F0;
constexpr int kBarHeight = 22;
constexpr int kItemWidth = 120;
constexpr int kTextWidth = 2; // with an empty caption an item is exactly kItemWidth wide

// Puts a bar 300 wide with three top items of two sub-items each on the skinned form. The bar
// starts with neither skin nor menu: a test first calls UseSkin and changes captions as it needs,
// then ShowMenu. A test that skips UseSkin gets the plain look.
class SkinMainMenuBarTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        Form->SetBounds(100, 100, 420, 200);
        Main = new TMainMenu(Form);
        Tops = AddItems(Main->Items(), {"&File", "&Edit", "&View"});
        const char* Names[] = {"file", "edit", "view"};
        for (int I = 0; I < 3; ++I) {
            Tops[I]->SetName(Names[I]);
            AddItems(Tops[I], {"One", "Two"});
        }
        Bar = new TspSkinMainMenuBar(Form);
        // Unaligned, the bar keeps the bounds set below; the tests count on its width of 300.
        Bar->SetAlign(alNone);
        Bar->SetParent(Form);
        Bar->SetBounds(0, 0, 300, kBarHeight);
        Bar->SetSkinForm(SkinForm);
        // From here the form's keyboard mode acts on this bar. The two counters below let a test
        // check that the mode is left as often as it is entered.
        SkinForm->MainMenuBar = Bar;
        SkinForm->OnMainMenuEnter = [this](TObject*) { ++Enters; };
        SkinForm->OnMainMenuExit = [this](TObject*) { ++Exits; };
        Menus = TspSkinFormMenus::Of(SkinForm);
    }
    void TearDown() override {
        // The bar is handed a raw pointer to FSkin, so the skin is freed only after the base
        // teardown has run.
        SkinMenuTest::TearDown();
        FSkin.reset();
    }
    // A skin whose bar is 400 x 22 with items across its whole width, items kItemWidth wide with an
    // empty caption, and the menus' popup pictures.
    void UseSkin(bool Animated = false, bool PlayBack = false) {
        FSkin = MakeMenuSkin(nullptr);
        // Taken before the push_back, the size is the index the new picture will have.
        const int Pic = static_cast<int>(FSkin->ActivePictures.size());
        // One picture serves both descriptions. Rows 0 to 21 are the bar; rows 22 to 43 are the
        // items, with the normal look in columns 0 to 119 and the hover look from column 120 on.
        FSkin->ActivePictures.push_back(Flat(400, 2 * kBarHeight, [](int X, int Y) {
            if (Y < kBarHeight) return kBarColor;
            return X < kItemWidth ? kBarItemColor : kBarItemHotColor;
        }));
        auto D = std::make_unique<TspDataSkinMainMenuBar>("mainmenubar");
        D->PictureIndex = Pic;
        D->SkinRect = TRect{0, 0, 400, kBarHeight};
        D->ItemsRect = TRect{0, 0, 400, kBarHeight};
        // The bar description finds its item description by this name, so it must match the one
        // given to the object below.
        D->MenuBarItem = "menubaritem";
        D->TrackMarkColor = clBlack;
        D->TrackMarkActiveColor = clRed;
        FSkin->CtrlList.push_back(std::move(D));
        auto I = std::make_unique<TspDataSkinMainMenuBarItem>("menubaritem");
        I->ActivePictureIndex = Pic;
        I->SkinRect = TRect{0, kBarHeight, kItemWidth, 2 * kBarHeight};
        I->ActiveSkinRect = TRect{kItemWidth, kBarHeight, 2 * kItemWidth, 2 * kBarHeight};
        // The text area runs from x = 4 to 6, which leaves 118 of the 120 pixels outside it. An
        // empty caption measures 0 and is widened by 2, so the item comes to 118 + 2 = 120.
        I->TextRect = TRect{4, 0, 4 + kTextWidth, kBarHeight};
        I->FontName = "Arial";
        I->FontHeight = 12;
        // PlayBack is used only in this branch, so it has no effect unless Animated is set too.
        if (Animated) {
            // Three frames of 120 pixels side by side: the first has the normal colour, the other
            // two the hover colour.
            I->AnimateSkinRect = TRect{0, kBarHeight, 3 * kItemWidth, 2 * kBarHeight};
            I->FrameCount = 3;
            I->AnimateInterval = 25;
            I->InActiveAnimation = PlayBack;
        }
        FSkin->ObjectList.push_back(std::move(I));
        Bar->SetSkinData(FSkin.get());
    }
    void ShowMenu() {
        // The bar builds its items from the menu here; Pump then lets the pending messages
        // through, so that tests can read rectangles and pixels.
        Bar->SetMainMenu(Main);
        Pump();
    }
    void EmptyCaptions() {
        for (TMenuItem* T : Tops)
            T->SetCaption("");
    }
    TPoint BarPoint(int X, int Y) { return Bar->ClientToScreen(TPoint{X, Y}); }
    TPoint ItemCentre(int I) {
        // ObjectRect is in the bar's client coordinates while the display takes screen ones. at()
        // throws for an index the bar does not have.
        const TRect R = Bar->Items().at(I)->ObjectRect;
        return BarPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    void HoverBar(TPoint P) {
        Display().MouseMove(P.X, P.Y);
        Pump();
        // The bar follows the mouse at intervals, so a move shows its effect only after one has
        // passed; the extra 10 is slack.
        Wait(kMenuBarMouseInterval + 10);
    }
    void ClickAt(TPoint P) {
        Display().Click(P.X, P.Y);
        Pump();
    }
    // The top item whose sub-items the open menu's first level starts with; -1 when none is open.
    int ShownMenu() {
        if (!Menu->Visible || Menu->LevelList.empty() || Level(0)->ItemList.empty()) return -1;
        TMenuItem* First = Level(0)->ItemList.front()->SourceItem;
        for (int K = 0; K < 3; ++K)
            if (First->Parent() == Tops[K]) return K;
        // A menu is open, but its first item is not a sub-item of the three top items. The arrow's
        // popup ends here, because it lists the top items themselves.
        return -2;
    }
    // Gives the index of the highlighted item, -1 for none and -2 for more than one. Once at -2
    // the result stays there, so a double highlight cannot pass for a valid index.
    int ActiveItem() {
        int Found = -1;
        auto All = Bar->Items();
        for (int K = 0; K < static_cast<int>(All.size()); ++K)
            if (All[K]->Active) Found = Found == -1 ? K : -2;
        return Found;
    }
    TColor BarPixel(int X, int Y) {
        const TPoint P = BarPoint(X, Y);
        return ScreenColor(Display().PixelAt(P.X, P.Y));
    }

    // Main and Bar are created with Form as their owner, which frees them; the fixture only keeps
    // pointers.
    TMainMenu* Main = nullptr;
    std::vector<TMenuItem*> Tops;
    TspSkinMainMenuBar* Bar = nullptr;
    TspSkinFormMenus* Menus = nullptr;
    std::unique_ptr<TspSkinData> FSkin;
    int Enters = 0, Exits = 0;
};

TEST_F(SkinMainMenuBarTest, ItemsThatDoNotFitHideBehindTheArrowWhichPopsThemUp) {
    UseSkin();
    EmptyCaptions();
    ShowMenu();
    auto Items = Bar->Items();
    ASSERT_EQ(Items.size(), 3u);
    EXPECT_EQ(Items[0]->ObjectRect, TRect(0, 0, 120, kBarHeight));
    EXPECT_EQ(Items[1]->ObjectRect, TRect(120, 0, 240, kBarHeight));
    EXPECT_FALSE(Items[2]->Fits) << "240 + 120 passes 300 less the arrow's 5";
    EXPECT_FALSE(Items[2]->Enabled);
    EXPECT_TRUE(Bar->HasHiddenItems);
    EXPECT_EQ(Bar->GetMarkerRect(), TRect(295, 0, 300, kBarHeight));
    // x = 270 lies where the third item would have been drawn, from 240 on.
    EXPECT_EQ(BarPixel(270, 1), kBarColor) << "the clipped item is not drawn";
    EXPECT_EQ(BarPixel(297, kBarHeight / 2), clBlack) << "the arrow";
    ClickAt(BarPoint(297, kBarHeight / 2));
    EXPECT_EQ(ShownMenu(), -2) << "the popup lists top items, not an item's sub-items";
    ASSERT_TRUE(Menu->Visible);
    ASSERT_FALSE(Level(0)->ItemList.empty());
    EXPECT_EQ(Level(0)->ItemList.front()->SourceItem, Tops[2]) << "it starts with the first hidden item";
    Key(VK_ESCAPE);
    // Widened, the bar shows every item again, enabled; without the arrow's room they all fit in 360.
    Bar->ScrollMenu = false;
    Bar->SetBounds(0, 0, 360, kBarHeight);
    Pump();
    EXPECT_TRUE(Bar->Items()[2]->Fits);
    EXPECT_TRUE(Bar->Items()[2]->Enabled);
    EXPECT_FALSE(Bar->HasHiddenItems);
}

TEST_F(SkinMainMenuBarTest, APressedItemSlidesItsMenuAlongTheBarAndKeepsTheLastHighlight) {
    ShowMenu();
    ClickAt(ItemCentre(0));
    EXPECT_EQ(ShownMenu(), 0);
    EXPECT_TRUE(Bar->MenuActive);
    EXPECT_TRUE(Menus->MainMenuActive());
    HoverBar(ItemCentre(1));
    EXPECT_EQ(ShownMenu(), 1);
    EXPECT_FALSE(Bar->Items()[0]->Down);
    HoverBar(ItemCentre(2));
    EXPECT_EQ(ShownMenu(), 2);
    HoverBar(TPoint{760, 540}); // off the bar and the menu
    EXPECT_EQ(ActiveItem(), 2);
    EXPECT_TRUE(Bar->Items()[2]->Down);
    // The first Escape closes the menu and leaves the bar active; the second leaves the mode.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menus->MainMenuActive());
    EXPECT_FALSE(Bar->MenuActive);
    EXPECT_EQ(ActiveItem(), -1);
    EXPECT_FALSE(Application->OnMessage) << "the key hook goes with the mode";
    // Sliding over three items counts as a single entry into the mode.
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Exits, 1);
}

TEST_F(SkinMainMenuBarTest, TheFormHandsItsKeyboardModeToTheBar) {
    ShowMenu();
    struct Case {
        const char* Name;
        std::vector<unsigned> Keys;
        // The highlighted item and the open one are checked apart because they can differ: a menu
        // opened with Enter leaves no item highlighted, while one slid to with an arrow key has
        // its item highlighted too.
        int Active;
        int Open;
        bool Mode;
    };
    const Case Cases[] = {
        {"alt", {VK_MENU}, 0, -1, true},
        {"f10", {VK_F10}, 0, -1, true},
        {"f10 twice", {VK_F10, VK_F10}, -1, -1, false},
        {"right wraps", {VK_F10, VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, -1, true},
        {"left wraps", {VK_F10, VK_LEFT}, 2, -1, true},
        {"enter opens", {VK_F10, VK_RIGHT, VK_RETURN}, -1, 1, true},
        {"right slides an open menu", {VK_F10, VK_DOWN, VK_RIGHT}, 1, 1, true},
        {"escape closes the menu, not the bar", {VK_F10, VK_DOWN, VK_ESCAPE}, 0, -1, true},
        {"escape twice leaves", {VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE}, -1, -1, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (unsigned K : C.Keys)
            Key(K);
        EXPECT_EQ(ActiveItem(), C.Active);
        EXPECT_EQ(ShownMenu(), C.Open);
        EXPECT_EQ(Menus->MainMenuActive(), C.Mode);
        EXPECT_EQ(static_cast<bool>(Application->OnMessage), C.Mode);
        // The rows share one bar, so F10 ends a mode that is still on, closing an open menu with
        // it. The asserts stop the test if a row would start from anything but rest.
        if (Menus->MainMenuActive()) Key(VK_F10);
        ASSERT_FALSE(Menus->MainMenuActive());
        ASSERT_FALSE(Menu->Visible);
        ASSERT_EQ(ActiveItem(), -1);
        ASSERT_FALSE(Application->OnMessage);
    }
    EXPECT_EQ(Enters, Exits);
}

TEST_F(SkinMainMenuBarTest, EveryWayOutOfTheKeyboardModeGivesTheKeysBack) {
    // Added before ShowMenu so that the bar gets it as its fourth item. It has no sub-items, so
    // choosing it runs its command and opens nothing.
    TMenuItem* Quit = AddItems(Main->Items(), {"&Quit"})[0];
    Quit->SetName("quit");
    int Runs = 0;
    Quit->OnClick = [&](TObject*) {
        ++Runs;
        EXPECT_FALSE(Application->OnMessage) << "the command runs with the keys given back";
    };
    ShowMenu();
    struct Case {
        const char* Name;
        std::function<void()> Leave;
        int Runs;
    };
    // The way out starts with the first item highlighted, since F10 has just been pressed. Left
    // therefore wraps from item 0 to Quit, and Enter runs it.
    const Case Cases[] = {
        {"a leaf item chosen by Enter", [&] { Key(VK_LEFT), Key(VK_RETURN); }, 1},
        {"a leaf item's hot key", [&] { Key('Q'); }, 1},
        {"a click on the form",
         [&] {
             // Opens File's menu first, so the click has to close the menu as well as end the
             // mode.
             Key(VK_DOWN);
             const TPoint P = Form->ClientToScreen(TPoint{200, 100});
             Display().Click(P.X, P.Y);
             Pump();
         },
         0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Runs = 0;
        Key(VK_F10);
        ASSERT_TRUE(Menus->MainMenuActive());
        C.Leave();
        EXPECT_EQ(Runs, C.Runs);
        EXPECT_FALSE(Menus->MainMenuActive());
        EXPECT_FALSE(Menu->Visible);
        EXPECT_FALSE(Bar->MenuActive);
        EXPECT_EQ(ActiveItem(), -1);
        EXPECT_FALSE(Application->OnMessage);
    }
    EXPECT_EQ(Enters, Exits);
}

TEST_F(SkinMainMenuBarTest, HotKeysOfDisabledOrClippedItemsDoNothing) {
    UseSkin();
    Tops[0]->SetCaption("");
    Tops[1]->SetCaption("&Edit");
    Tops[2]->SetCaption("&View");
    Tops[1]->SetEnabled(false);
    ShowMenu();
    // With an empty caption File ends at 120. Edit is at least 120 wide, so View starts at 240 or
    // later and would end at 360 or beyond, past the bar's 300 whatever the font measures.
    ASSERT_FALSE(Bar->Items()[2]->Fits);
    // The loop variable hides the fixture's Key() helper, so the keys go through Display()
    // directly.
    for (char Key : {'E', 'V'}) {
        SCOPED_TRACE(Key);
        // Alt stays down around the letter. Pressed and released alone it would enter the keyboard
        // mode and spoil the check below.
        Display().KeyDown(VK_MENU);
        Display().KeyDown(Key);
        Pump();
        Display().KeyUp(Key);
        Display().KeyUp(VK_MENU);
        Pump();
        EXPECT_FALSE(Menu->Visible);
        EXPECT_FALSE(Menus->MainMenuActive());
    }
    // The same key opens the item once it is enabled.
    Tops[1]->SetEnabled(true);
    // Bar items carry an Enabled of their own, so the change to the menu item has to be passed on
    // before the key is tried again.
    Bar->UpDateEnabledItems();
    Pump();
    Display().KeyDown(VK_MENU);
    Display().KeyDown('E');
    Pump();
    Display().KeyUp('E');
    Display().KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(ShownMenu(), 1);
}

TEST_F(SkinMainMenuBarTest, AnOwnerDrawnItemGetsTheCaptionRectangleWidenedByTwo) {
    UseSkin();
    TRect Got{};
    int Calls = 0;
    Tops[0]->OnDrawItem = [&](TObject*, TCanvas*, TRect R, bool) {
        Got = R;
        ++Calls;
    };
    ShowMenu();
    ASSERT_GT(Calls, 0);
    // The expected size is measured apart from the bar, in the font the skin names. DT_CALCRECT
    // draws nothing and only grows the rectangle, so a 10 x 10 bitmap is enough.
    TBitmap B;
    B.SetSize(10, 10);
    B.Canvas()->Font()->SetName("Arial");
    B.Canvas()->Font()->SetHeight(12);
    RECT M{0, 0, 0, 0};
    DrawText(B.Canvas()->Handle(), "&File", -1, &M, DT_CALCRECT);
    // The corner (4, 0) is that of the skin's TextRect. DrawText takes the ampersand as a prefix,
    // so it adds nothing to the width.
    EXPECT_EQ(Got, TRect(4, 0, 4 + M.right + 2, M.bottom + 2));
}

// Item captions take the character set of the skin's texts, else that of the bar's item font: in the
// skin's font, in the bar's, and in the plain look of a skin without a bar description.
TEST_F(SkinMainMenuBarTest, ItemCaptionsTakeTheCharacterSetOfTheSkinsTexts) {
    TFontCharset Got = 0;
    int Calls = 0;
    Tops[0]->OnDrawItem = [&](TObject*, TCanvas* C, TRect, bool) {
        Got = C->Font()->CharSet();
        ++Calls;
    };
    Bar->DefItemFont()->SetCharSet(238);
    TspResourceStrData Texts(nullptr);
    // Differs from the bar font's 238, so the value the handler sees tells which source was used.
    Texts.CharSet = 204;
    enum Look { SkinFont, BarFont, Plain };
    for (Look L : {SkinFont, BarFont, Plain}) {
        SCOPED_TRACE(L);
        if (L == Plain) {
            FSkin = MakeMenuSkin(nullptr);
            Bar->SetSkinData(FSkin.get());
        } else {
            UseSkin();
        }
        Bar->UseSkinFont = L == SkinFont;
        ShowMenu();
        const struct {
            TspResourceStrData* Texts;
            TFontCharset Want;
        } Cases[] = {{&Texts, 204}, {nullptr, 238}};
        for (const auto& K : Cases) {
            FSkin->SetResourceStrData(K.Texts);
            // Cleared after the texts are switched, so the assert below proves that Got comes from
            // a fresh paint and not from the round before.
            Calls = 0;
            Bar->Invalidate();
            Pump();
            ASSERT_GT(Calls, 0);
            EXPECT_EQ(Got, K.Want) << (K.Texts ? "the skin's texts" : "the bar's item font");
        }
        FSkin->SetResourceStrData(nullptr);
        // The bar lets go of the skin before it is destroyed, as it only has a raw pointer to it.
        Bar->SetSkinData(nullptr);
        FSkin.reset();
    }
}

TEST_F(SkinMainMenuBarTest, TheHoverAnimationRunsUpAndPlaysBackOnlyWhenAsked) {
    for (bool PlayBack : {true, false}) {
        SCOPED_TRACE(PlayBack);
        UseSkin(true, PlayBack);
        EmptyCaptions();
        ShowMenu();
        TspSkinMainMenuBarItem* I = Bar->Items()[0];
        HoverBar(ItemCentre(0));
        // Well over the three frames at 25 each, so the animation has run to its end.
        Wait(200);
        EXPECT_EQ(I->CurrentFrame, 4) << "past the last frame: the hover look";
        HoverBar(BarPoint(250, 30)); // below the bar
        if (PlayBack) {
            // Only the wait inside HoverBar has passed since the mouse left, too short for the
            // frames to run back to 0. Without playback the frame is already 0 by then.
            EXPECT_GT(I->CurrentFrame, 0) << "still playing back";
            Wait(200);
        }
        EXPECT_EQ(I->CurrentFrame, 0);
        Bar->SetSkinData(nullptr);
        FSkin.reset();
    }
}

TEST_F(SkinMainMenuBarTest, ThePlainLookFramesTheHoverAndOpenItemsInNavy) {
    ShowMenu();
    EXPECT_EQ(Bar->Height(), kBarHeight);
    const TRect R = Bar->Items()[0]->ObjectRect;
    EXPECT_EQ(R.Left, kMainMenuBarDefaultInset);
    // clBtnFace is a system colour code, not an RGB value, so it is resolved before being compared
    // with a pixel.
    EXPECT_EQ(BarPixel(R.Left + 3, R.Top + 1), ColorToRGB(clBtnFace));
    HoverBar(ItemCentre(0));
    EXPECT_EQ(BarPixel(R.Left, R.Top), TColor(0x800000)) << "navy, RGB 0, 0, 128";
    // One pixel in from the corner is just inside the frame, where the fill begins. Opening the
    // item darkens this fill and leaves the navy frame as it is.
    EXPECT_EQ(BarPixel(R.Left + 1, R.Top + 1), TColor(0xD2BDB6)) << "RGB 182, 189, 210";
    ClickAt(ItemCentre(0));
    EXPECT_EQ(BarPixel(R.Left + 1, R.Top + 1), TColor(0xB59385)) << "RGB 133, 147, 181";
    EXPECT_EQ(BarPixel(R.Left, R.Top), TColor(0x800000));
}

// A skinned main menu shown on the frame dresses its items' popups in its own skin.
TEST_F(SkinMenuTest, ASkinnedMainMenuOpensItsFrameItemsMenusInItsOwnSkin) {
    auto FormSkin = MakeMenuSkin(nullptr);
    auto D = std::make_unique<TspDataSkinMainMenuItem>("MAINMENUITEM");
    D->ActivePictureIndex = 1;
    D->SkinRect = TRect{0, 0, 20, 10};
    D->TextRect = TRect{4, 0, 16, 10};
    FormSkin->ObjectList.push_back(std::move(D));
    // The menu is drawn on the form's frame here, with no bar control; the skin gives it this
    // strip.
    FormSkin->MainMenuRect = TRect{0, 0, 800, 10};
    auto MenuSkin = MakeMenuSkin(nullptr);
    auto* Main = new TspSkinMainMenu(Form);
    TMenuItem* File = AddItems(Main->Items(), {"&File"})[0];
    File->SetName("file");
    AddItems(File, {"&New"});
    SkinForm->SetMainMenu(Main);
    SkinForm->SetSkinData(FormSkin.get());
    Pump();
    // A menu without a skin of its own falls back to the form's, which is tried first. The cast
    // gives both list elements one type, without which the loop would not compile.
    for (TspSkinData* Own : {static_cast<TspSkinData*>(nullptr), MenuSkin.get()}) {
        SCOPED_TRACE(Own ? "own skin" : "the form's");
        Main->SetSkinData(Own);
        Key(VK_F10);
        Key(VK_DOWN);
        ASSERT_TRUE(Menu->Visible);
        EXPECT_EQ(Menu->SkinData, Own ? Own : FormSkin.get());
        // Closes the menu and leaves the mode, so the next pass enters afresh and opens its popup
        // with the other skin.
        Key(VK_F10);
    }
    // FormSkin is a local and dies before the fixture's teardown, so the form has to let go of it
    // here.
    SkinForm->SetSkinData(nullptr);
}

} // namespace
