// The MDI tab bar on a skinned MDI main form: tabs kept by the children's components, their places,
// dragging, close buttons, right clicks, the list buttons and the looks.
#include "TabsTestSupport.h"

#include "platform/gui/Menus.h"
#include "platform/win/WindowApi.h"
#include "skin/controls/SkinMenuSpeedButton.h"
#include "skin/extra/InstallSkinExtras.h"
#include "skin/extra/SkinMDITabsBar.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinMainMenuBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"

#include <gtest/gtest.h>

using namespace skin_tabs_test;

namespace {

class SkinMDITabsBarTest : public TabsTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = TabsTest::ExtraControls();
        // The tab look without a background piece.
        const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        Controls.push_back(
            {"tabnobg:tab", Pic + "skinrect=0,0,20,20\nclientrect=4,4,16,16\nlefttoppoint=4,4\n"
                                  "righttoppoint=16,4\ntabrect=20,0,30,8\ntabsbgrect=20,10,20,14\n"
                                  "bgpictureindex=-1\n"});
        // Tabs as buttons: normal, hot and pressed faces from the tab picture's plain pieces.
        Controls.push_back({"resizebutton:button", Pic + "skinrect=30,0,40,8\nactiveskinrect=50,0,60,8\n"
                                                         "downskinrect=40,0,50,8\nclientrect=2,2,8,6\n"
                                                         "lefttoppoint=2,2\nrighttoppoint=8,2\n"
                                                         "leftbottompoint=2,6\nrightbottompoint=8,6\n"});
        // A menu bar over the tab picture's frame piece, for the demo picture.
        Controls.push_back({"menubar:mainmenubar", Pic + "skinrect=0,0,20,20\nitemsrect=4,2,16,18\n"
                                                         "trackmarkcolor=0\ntrackmarkactivecolor=255\n"});
        return Controls;
    }
    void SetUp() override {
        TabsTest::SetUp();
        InstallSkinExtras();
        FMain = FApp->CreateForm<TForm>();
        FMain->SetBorderStyle(bsNone);
        FMain->SetBounds(0, 0, 600, 400);
        FMain->SetFormStyle(fsMDIForm);
        FMain->WindowMenu = new TMenuItem(FMain);
        FParent = new TspSkinForm(FMain);
        Bar = new TspSkinMDITabsBar(FMain);
        Bar->SetParent(FMain);
        Bar->SetAlign(alTop);
        Bar->SetSkinForm(FParent);
        FParent->MDITabsBar = Bar;
        FMain->Show();
        Pump();
        Bar->SetWidth(500);
        Bar->SetAlign(alNone);
        Bar->SetBounds(0, 0, 500, 21);
        Pump();
    }
    void TearDown() override {
        TspSkinForm::MDITabsBarSeam() = {};
        TabsTest::TearDown();
    }
    TForm* Child(const std::string& Name, bool Accept = true) {
        TForm* F = FApp->CreateForm<TForm>();
        F->SetName(Name);
        F->SetCaption(Name);
        F->SetFormStyle(fsMDIChild);
        F->SetBounds(10, 10, 200, 150);
        auto* S = new TspSkinForm(F);
        if (!Accept) S->OnAcceptToMDITabsBar = [](bool& A) { A = false; };
        F->Show();
        Pump();
        return F;
    }
    std::vector<std::string> TabNames() {
        std::vector<std::string> R;
        for (auto& T : Bar->Tabs())
            R.push_back(T->Child->Name() + (T->Active ? "+" : ""));
        return R;
    }
    TRect TabRect(int I) { return Bar->Tabs().at(static_cast<size_t>(I))->ObjectRect; }
    TPoint TabPoint(int I, int Dx = 10) {
        const TRect R = TabRect(I);
        return Bar->ClientToScreen(TPoint{R.Left + Dx, R.Height() / 2});
    }
    TColor BarPixel(int X, int Y) {
        return AsColor(
            Display().PixelAt(Bar->ClientToScreen(TPoint{X, Y}).X, Bar->ClientToScreen(TPoint{X, Y}).Y));
    }
    static TColor AsColor(std::uint32_t P) {
        return static_cast<TColor>(((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16));
    }
    void Move(TPoint P) {
        Display().MouseMove(P.X, P.Y);
        Pump();
    }

    TForm* FMain = nullptr;
    TspSkinForm* FParent = nullptr;
    TspSkinMDITabsBar* Bar = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(SkinMDITabsBarTest, ChildrenKeepTheirTabsWhileShownAndTheListButtonGoesWithTheLast) {
    EXPECT_EQ(Bar->ListButton(), nullptr);
    TForm* Doc1 = Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    Child("Doc3", false); // refused: a window-menu item but no tab
    EXPECT_EQ(TabNames().size(), 2u);
    EXPECT_EQ(FMain->WindowMenu->Count(), 3);
    ASSERT_NE(Bar->ListButton(), nullptr);
    win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                     reinterpret_cast<win::WPARAM>(Doc1->Handle()), 0);
    Pump();
    EXPECT_EQ(TabNames(), (Strings{"Doc1+", "Doc2"}));
    Doc2->Hide();
    Pump();
    EXPECT_EQ(TabNames(), (Strings{"Doc1+"}));
    delete Doc1; // gone without being hidden first
    Pump();
    EXPECT_TRUE(TabNames().empty());
    EXPECT_EQ(Bar->ListButton(), nullptr);
}

TEST_F(SkinMDITabsBarTest, TabsShareTheBarAndTheHiddenOnesGetTheirButton) {
    struct Case {
        int Count, MinWidth;
        std::vector<int> Lefts;
        int LastRight, Hidden;
    };
    const Case Cases[] = {{3, 0, {15, 115, 215}, 315, 0},
                          {6, 0, {15, 95, 175, 255, 335, 415}, 500, 0},
                          {6, 120, {15, 135, 255}, 375, 3}};
    int Made = 0;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Count * 1000 + C.MinWidth);
        Bar->MinTabWidth = C.MinWidth;
        while (Made < C.Count)
            Child("Doc" + std::to_string(++Made));
        Bar->Invalidate();
        Pump();
        for (size_t I = 0; I < C.Lefts.size(); ++I)
            EXPECT_EQ(TabRect(static_cast<int>(I)).Left, C.Lefts[I]) << I;
        EXPECT_EQ(TabRect(static_cast<int>(C.Lefts.size()) - 1).Right, C.LastRight);
        EXPECT_EQ(Bar->HiddenCount(), C.Hidden);
        EXPECT_EQ(Bar->HiddenTabsButton() != nullptr, C.Hidden > 0);
        if (C.Hidden) {
            EXPECT_EQ(Bar->HiddenTabsButton()->BoundsRect(), TRect(485, 0, 500, Bar->Height()));
            // Its menu lists the hidden children, a click shows one.
            Bar->HiddenTabsMenu()->OnPopup(Bar->HiddenTabsMenu());
            ASSERT_EQ(Bar->HiddenTabsMenu()->Items()->Count(), 3);
            TMenuItem* Item = Bar->HiddenTabsMenu()->Items()->Items(0);
            EXPECT_EQ(Item->Name(), "Doc4_DSFCHILDITEMBARHIDE");
            TspSkinForm* Doc4 = nullptr;
            for (int I = 0; I < FMain->MDIChildCount(); ++I)
                if (FMain->MDIChildren(I)->Name() == "Doc4")
                    Doc4 = GetSkinFormComponent(FMain->MDIChildren(I));
            ASSERT_NE(Doc4, nullptr);
            Doc4->SetWindowState(wsMinimized);
            Pump();
            Item->OnClick(Item);
            Pump();
            EXPECT_EQ(Doc4->WindowState, wsNormal) << "the whole suffix goes, so the child is found";
            FMain->MDIChildren(0)->Hide();
            Pump();
        }
    }
    EXPECT_EQ(Bar->ListButton()->BoundsRect(), TRect(0, 0, 15, Bar->Height()));
}

TEST_F(SkinMDITabsBarTest, TheListButtonsPointDownAndRightInThePlainLook) {
    Bar->MinTabWidth = 200;
    for (int I = 1; I <= 4; ++I)
        Child("Doc" + std::to_string(I));
    Bar->Invalidate();
    Pump();
    ASSERT_NE(Bar->HiddenTabsButton(), nullptr);
    // The arrow's extent: a right arrow is taller than wide, a down arrow wider than tall.
    auto Shape = [&](TControl* B) {
        auto Pic = Render(B);
        int Left = 99, Right = -1, Top = 99, Bottom = -1;
        for (int Y = 0; Y < Pic->Height(); ++Y)
            for (int X = 0; X < Pic->Width(); ++X)
                if (At(*Pic, X, Y) == ColorToRGB(clBtnText)) {
                    Left = std::min(Left, X), Right = std::max(Right, X);
                    Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
                }
        return std::pair{Right - Left, Bottom - Top};
    };
    const auto [ListW, ListH] = Shape(Bar->ListButton());
    const auto [HiddenW, HiddenH] = Shape(Bar->HiddenTabsButton());
    EXPECT_GT(ListW, ListH) << "down";
    EXPECT_GT(HiddenH, HiddenW) << "right";
}

TEST_F(SkinMDITabsBarTest, ADraggedTabLandsPastTheCentresItCrossesAndTheMarkGoesOnRelease) {
    for (int I = 1; I <= 4; ++I)
        Child("Doc" + std::to_string(I));
    ASSERT_EQ(TabRect(2), TRect(115 + 100, 0, 315, Bar->Height()));
    const TColor Under = BarPixel(316, 1);
    // Pressed and released in place: nothing moves.
    Display().Click(TabPoint(0).X, TabPoint(0).Y);
    Pump();
    EXPECT_EQ(TabNames()[0].substr(0, 4), "Doc1");
    // Dragged 200 to the right: its right edge (315) passes the third tab's centre (265).
    Move(TabPoint(0));
    Display().MouseDown();
    Pump();
    Move(TabPoint(0, 210));
    EXPECT_TRUE(Bar->DragMoving());
    EXPECT_EQ(Bar->GetMoveIndex(), 2);
    EXPECT_NE(BarPixel(316, 1), Under) << "the inverted mark at the third tab's right edge";
    Display().MouseUp();
    Pump();
    Strings Order;
    for (auto& T : Bar->Tabs())
        Order.push_back(T->Child->Name());
    EXPECT_EQ(Order, (Strings{"Doc2", "Doc3", "Doc1", "Doc4"}));
    EXPECT_EQ(BarPixel(316, 1), Under) << "no mark left";
}

TEST_F(SkinMDITabsBarTest, ACloseButtonClosesOnlyWhenPressedAndReleasedOnIt) {
    Bar->ShowCloseButtons = true;
    Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    Bar->Invalidate();
    Pump();
    TspMDITab* T = Bar->Tabs()[1].get();
    const TRect C = T->Close.Rect;
    ASSERT_FALSE(IsNullRect(C));
    const TPoint On = Bar->ClientToScreen(TPoint{T->ObjectRect.Left + C.Left + 4, C.Top + 4});
    // Pressed on it and released elsewhere: the button's state clears, the child stays.
    Move(On);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(T->Close.Pressed);
    EXPECT_FALSE(Bar->DragMoving()) << "a press on the close button starts no drag";
    Move(TabPoint(0));
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(T->Close.Pressed);
    EXPECT_TRUE(Doc2->Visible());
    // Pressed and released on it: the child closes.
    Display().Click(On.X, On.Y);
    Pump();
    EXPECT_EQ(Bar->Tabs().size(), 1u);
}

TEST_F(SkinMDITabsBarTest, ARightClickShowsTheChildsSystemMenuUnlessSwitchedOff) {
    Child("Doc1");
    for (bool Support : {false, true}) {
        SCOPED_TRACE(Support);
        Bar->SupportChildMenus = Support;
        int Downs = 0;
        Bar->OnTabMouseDown = [&](TMouseButton B, TShiftState, TspMDITab*) { Downs += B == mbRight; };
        Display().Click(TabPoint(0).X, TabPoint(0).Y, win::backend::MouseButton::Right);
        Pump();
        EXPECT_EQ(Downs, 1);
        TspSkinMenu* M = ExistingSkinMenu(FParent);
        EXPECT_EQ(M && M->Visible, Support);
        if (M && M->Visible) M->Hide();
        Pump();
    }
}

TEST_F(SkinMDITabsBarTest, ThePlainLookColoursTabsByStateAndWhitensAHotCloseGlyph) {
    Bar->ShowCloseButtons = true;
    Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                     reinterpret_cast<win::WPARAM>(Doc2->Handle()), 0);
    Pump();
    EXPECT_EQ(BarPixel(TabRect(0).Left + 1, 1), ButtonFace());
    EXPECT_EQ(BarPixel(TabRect(1).Left + 1, 1), TColor(kMDITabActiveColor));
    Move(TabPoint(0));
    EXPECT_EQ(BarPixel(TabRect(0).Left + 1, 1), TColor(kMDITabHotColor));
    Move(TabPoint(1));
    EXPECT_EQ(BarPixel(TabRect(1).Left + 1, 1), TColor(kMDITabActiveColor)) << "active wins over hot";
    // The close glyph's centre: black, then white with the mouse on the button.
    TspMDITab* T = Bar->Tabs()[1].get();
    const TRect C = T->Close.Rect;
    const int GX = T->ObjectRect.Left + C.Left + 2 + 4, GY = C.Top + 2 + 4;
    auto IsGlyph = [&](TColor Want) {
        for (int Dx = -1; Dx <= 1; ++Dx)
            if (BarPixel(GX + Dx, GY) == Want) return true;
        return false;
    };
    EXPECT_TRUE(IsGlyph(clBlack));
    Move(Bar->ClientToScreen(TPoint{GX, GY}));
    EXPECT_TRUE(IsGlyph(clWhite));
}

TEST_F(SkinMDITabsBarTest, ACaptionTooLongForItsTabEndsInDots) {
    TForm* Doc = Child("Doc1");
    // Ink of the caption: its rightmost column, and how many rows that column inks. The dots are
    // short; a cut-off letter would stand as tall as the text.
    auto LastInkHeight = [&]() {
        Pump();
        auto B = Render(Bar);
        const TRect R = TabRect(0);
        const TColor Fill = At(*B, R.Left + 1, 1);
        for (int X = R.Right - 1; X >= R.Left; --X) {
            int Rows = 0;
            for (int Y = 0; Y < R.Height(); ++Y)
                Rows += At(*B, X, Y) != Fill;
            if (Rows) return Rows;
        }
        return 0;
    };
    Doc->SetCaption("III");
    EXPECT_GT(LastInkHeight(), 3) << "a letter";
    Doc->SetCaption(std::string(60, 'I'));
    EXPECT_GT(LastInkHeight(), 0);
    EXPECT_LE(LastInkHeight(), 3) << "a dot";
}

// A right-to-left bar reads its captions right to left: a tab shows what the turned caption shows
// left to right.
TEST_F(SkinMDITabsBarTest, ARightToLeftBarReadsItsCaptionsRightToLeft) {
    TForm* Doc = Child("Doc1");
    auto Tab = [&](TBiDiMode Mode, const char* Caption) {
        Bar->SetBiDiMode(Mode);
        Doc->SetCaption(Caption);
        Pump();
        auto B = Render(Bar);
        const TRect R = TabRect(0);
        std::vector<TColor> Out;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                Out.push_back(At(*B, X, Y));
        return Out;
    };
    const auto Turned = Tab(bdRightToLeft, "Open!");
    EXPECT_TRUE(Display().SaveScreenPng(PngPath("skin-mdi-tabs-right-to-left.png")));
    EXPECT_EQ(Turned, Tab(bdLeftToRight, "!Open"));
    EXPECT_NE(Turned, Tab(bdLeftToRight, "Open!"));
}

TEST_F(SkinMDITabsBarTest, ASkinnedBarIsAsHighAsItsTabPlusTheStripAndDrawsItsTabsFromThePicture) {
    Bar->SetSkinData(FSkin);
    Child("Doc1");
    Pump();
    EXPECT_EQ(Bar->Height(), 8 + 4) << "tabrect's height and clientrect's top";
    auto B = Render(Bar);
    const TRect R = TabRect(0);
    EXPECT_EQ(R.Height(), 8);
    EXPECT_EQ(At(*B, R.Left, 0), kRed) << "the tab picture's top-left quarter";
    EXPECT_EQ(At(*B, R.Left, 7), kBlue);
    EXPECT_EQ(At(*B, R.Left + 30, Bar->Height() - 1), kFrame) << "the strip under the tabs";
    // Without the skin's size the bar keeps its own height and the tabs stretch to it.
    Bar->UseSkinSize = false;
    Bar->SetHeight(20);
    Pump();
    EXPECT_EQ(TabRect(0).Height(), 20 - 4);
}

TEST_F(SkinMDITabsBarTest, WithoutASkinTheBarTakesItsDefaultHeight) {
    EXPECT_EQ(Bar->DefaultHeight(), 21);
    Bar->SetSkinData(FSkin);
    Pump();
    ASSERT_EQ(Bar->Height(), 8 + 4);
    // Skinned, a new default waits for the skin to go; without one it applies at once.
    Bar->SetDefaultHeight(30);
    EXPECT_EQ(Bar->Height(), 8 + 4);
    Bar->SetSkinData(nullptr);
    Bar->ChangeSkinData();
    EXPECT_EQ(Bar->Height(), 30);
    Bar->SetDefaultHeight(21);
    EXPECT_EQ(Bar->Height(), 21);
}

TEST_F(SkinMDITabsBarTest, ButtonTabsTakeTheButtonFacesAndNoStrip) {
    Bar->SetTabKind(sptkButton);
    Bar->SetSkinData(FSkin);
    Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                     reinterpret_cast<win::WPARAM>(Doc2->Handle()), 0);
    Pump();
    EXPECT_EQ(Bar->Height(), 8) << "the tab picture's height alone";
    Move(TabPoint(0));
    auto B = Render(Bar);
    EXPECT_EQ(At(*B, TabRect(0).Left, 0), kHotPiece) << "under the mouse";
    EXPECT_EQ(At(*B, TabRect(1).Left, 0), kFocusPiece) << "active: the pressed face";
    Move(Bar->ClientToScreen(TPoint{TabRect(1).Right + 20, 4}));
    B = Render(Bar);
    EXPECT_EQ(At(*B, TabRect(0).Left, 0), kActivePiece) << "at rest: the normal face";
}

TEST_F(SkinMDITabsBarTest, ASkinWithoutABackgroundPieceDrawsNoTiles) {
    for (const char* Name : {"tab", "tabnobg"}) {
        SCOPED_TRACE(Name);
        Bar->SkinDataName = Name;
        Bar->SetSkinData(FSkin);
        Child(std::string("Doc") + Name);
        Pump();
        auto B = Render(Bar);
        // The row piece is magenta; without it the marker shows through where no tab lies.
        const bool Tiled = std::string(Name) == "tab";
        EXPECT_EQ(At(*B, Bar->Width() - 2, 1) == kRow, Tiled);
    }
}

// Each look hands the draw-parameters event a caption font in the character set of the skin's texts
// (else the bar font's) and, skinned, in the state's colour; a colour the event sets is the one drawn.
TEST_F(SkinMDITabsBarTest, TheDrawParametersEventSeesTheCharacterSetAndItsColourWins) {
    constexpr TColor kEventColor = 0x00C0FF; // in none of the fixture's pictures
    // Captions are smoothed: their cores come within a step or two of the colour.
    const auto NearEventColor = [&](TColor C) {
        for (int Shift : {0, 8, 16})
            if (std::abs(int((C >> Shift) & 0xFF) - int((kEventColor >> Shift) & 0xFF)) > 8) return false;
        return true;
    };
    Bar->DefaultFont()->SetCharSet(238);
    Bar->UseSkinFont = false; // the fixture's tab description names no font
    std::map<std::string, std::pair<TFontCharset, TColor>> Seen;
    Bar->OnTabGetDrawParamsEvent = [&](TspMDITab* Tab, TCanvas* C) {
        Seen[Tab->Child->Name()] = {C->Font()->CharSet(), C->Font()->Color()};
        C->Font()->SetColor(kEventColor);
    };
    TspResourceStrData* const SkinTexts = FSkin->ResourceStrData();
    TspResourceStrData Texts(nullptr);
    Texts.CharSet = 204;
    Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                     reinterpret_cast<win::WPARAM>(Doc2->Handle()), 0);
    enum Look { Plain, SkinTab, FreeSizeTab, Button };
    for (Look L : {Plain, SkinTab, FreeSizeTab, Button}) {
        SCOPED_TRACE(L);
        Bar->SetTabKind(L == Button ? sptkButton : sptkTab);
        Bar->UseSkinSize = L != FreeSizeTab;
        // The plain look: skin data without the bar's description.
        Bar->SkinDataName = L == Plain ? "notabs" : "tab";
        for (TspResourceStrData* T : {&Texts, static_cast<TspResourceStrData*>(nullptr)}) {
            FSkin->SetResourceStrData(T);
            Bar->SetSkinData(nullptr);
            Bar->SetSkinData(FSkin);
            Bar->SetHeight(20);
            Seen.clear();
            Bar->Invalidate();
            Pump();
            ASSERT_EQ(Seen.size(), 2u);
            EXPECT_EQ(Seen["Doc1"].first, T ? 204 : 238);
            EXPECT_EQ(Seen["Doc2"].first, T ? 204 : 238);
        }
        if (L == SkinTab || L == FreeSizeTab) {
            EXPECT_EQ(Seen["Doc1"].second, kFontNormal);
            EXPECT_EQ(Seen["Doc2"].second, kFontFocused) << "the active tab";
        }
        auto B = Render(Bar);
        for (int I : {0, 1}) {
            const TRect R = TabRect(I);
            bool Drawn = false;
            for (int Y = R.Top; Y < R.Bottom && !Drawn; ++Y)
                for (int X = R.Left; X < R.Right && !Drawn; ++X)
                    Drawn = NearEventColor(At(*B, X, Y));
            EXPECT_TRUE(Drawn) << "tab " << I;
        }
    }
    FSkin->SetResourceStrData(SkinTexts);
}

// The demo: a main menu bar showing a maximized child's buttons over a tab bar of six children,
// two of them behind the hidden-tabs button; once plain and once in the fixture skin.
TEST_F(SkinMDITabsBarTest, PictureOfTheMenuBarAndTheTabBarOverMaximizedChildren) {
    auto* Main = new TMainMenu(FMain);
    for (const char* C : {"&File", "&Edit", "&Window", "&Help"}) {
        auto* I = new TMenuItem(Main);
        I->SetCaption(C);
        Main->Items()->Add(I);
    }
    auto* MenuBar = new TspSkinMainMenuBar(FMain);
    MenuBar->SetParent(FMain);
    MenuBar->SetSkinForm(FParent);
    FParent->MainMenuBar = MenuBar;
    MenuBar->SetMainMenu(Main);
    // The tab bar goes under the menu bar.
    Bar->SetTop(100);
    Bar->SetAlign(alTop);
    Bar->MinTabWidth = 120;
    Bar->ShowCloseButtons = true;
    TForm* Shown = nullptr;
    for (int I = 1; I <= 6; ++I)
        if (TForm* F = Child("Document" + std::to_string(I)); I == 2) Shown = F;
    // The second child, whose tab shows, is the maximized one.
    win::SendMessage(FMain->ClientHandle(), win::WM_MDIACTIVATE,
                     reinterpret_cast<win::WPARAM>(Shown->Handle()), 0);
    GetSkinFormComponent(Shown)->SetWindowState(wsMaximized);
    Pump();
    for (bool Skinned : {false, true}) {
        SCOPED_TRACE(Skinned);
        if (Skinned) {
            MenuBar->SkinDataName = "menubar";
            MenuBar->SetSkinData(FSkin);
            Bar->SetSkinData(FSkin);
            Pump();
        }
        EXPECT_EQ(MenuBar->ButtonCount, 4);
        EXPECT_EQ(MenuBar->Skinned, Skinned);
        EXPECT_EQ(Bar->HiddenCount(), 2) << "four 120-pixel tabs fit in 600 less both buttons";
        EXPECT_NE(Bar->HiddenTabsButton(), nullptr);
        FMain->Invalidate();
        Pump();
        ASSERT_TRUE(
            Display().SaveScreenPng(PngPath(Skinned ? "skin-mdi-demo-fixture.png" : "skin-mdi-demo.png")));
    }
}

} // namespace
