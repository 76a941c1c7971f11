// The skinned form's own window states: maximize to its monitor's work area, minimize and parking,
// restore, roll-up, centring on the monitor, and the caption's double-click.
#include "SkinFormInputFixture.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinStatusBar.h"

using namespace skin_form_test;
using namespace win;

TEST_F(SkinFormTest, MaximizeFillsTheWorkAreaOfTheFormsMonitorAndRestoreBringsTheBoundsBack) {
    const RECT Primary{0, 0, 800, 600};
    const RECT Right{800, 0, 1824, 768};
    struct Case {
        const char* What;
        std::vector<backend::MonitorDesc> Monitors;
        int Left; // where the form stands
        bool FullScreen;
        TRect Want;
    } Cases[] = {
        {"work area above a task bar",
         {Monitor(Primary, {0, 0, 800, 570}, true)},
         100,
         false,
         {0, 0, 800, 570}},
        {"task bar hidden: a pixel left free",
         {Monitor(Primary, Primary, true)},
         100,
         false,
         {1, 1, 799, 599}},
        {"on full screen the task bar is covered",
         {Monitor(Primary, {0, 0, 800, 570}, true)},
         100,
         true,
         {0, 0, 800, 600}},
        {"second monitor without a task bar",
         {Monitor(Primary, {0, 0, 800, 570}, true), Monitor(Right, Right, false)},
         1000,
         false,
         {800, 0, 1824, 768}},
        {"second monitor with a task bar",
         {Monitor(Primary, Primary, true), Monitor(Right, {800, 0, 1824, 740}, false)},
         1000,
         false,
         {800, 0, 1824, 740}},
    };
    for (const Case& C : Cases) {
        Display().SetMonitors(C.Monitors);
        Pump();
        auto S = MakeSizingSkin(FApp.get());
        TspSkinForm* SF = MakeSkinForm(300, 200);
        FForm->SetLeft(C.Left);
        SF->SetSkinData(S.get());
        SF->MaximizeOnFullScreen = C.FullScreen;
        std::vector<std::string> Events;
        SF->OnMaximize = [&](TObject*) { Events.push_back("maximize"); };
        SF->OnRestore = [&](TObject*) { Events.push_back("restore"); };
        ShowForm();
        const TRect Before = FForm->BoundsRect();
        SF->SetWindowState(wsMaximized);
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), C.Want) << C.What;
        EXPECT_EQ(SF->WindowState, wsMaximized) << C.What;
        EXPECT_EQ(SF->NewClRect, (TRect{5, 22, C.Want.Width() - 5, C.Want.Height() - 5})) << C.What;
        // A maximized form stays put when dragged by its caption.
        Display().MouseMove(C.Want.Left + 100, C.Want.Top + 10);
        Display().MouseDown();
        Display().MouseMove(C.Want.Left + 150, C.Want.Top + 60);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), C.Want) << C.What;
        SF->SetWindowState(wsNormal);
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), Before) << C.What;
        EXPECT_TRUE(IsNullRect(SF->RestoreBounds())) << C.What;
        EXPECT_EQ(Events, (std::vector<std::string>{"maximize", "restore"})) << C.What;
        delete FForm;
    }
}

// What the desktop does to the window by itself leaves the form in the state the window is in, with the
// normal bounds it had before to restore: a tile (maximized one way) is no maximized state, and keeps
// them; the desktop's maximize told after the bounds it gave keeps the bounds from before those; a size
// the desktop gives while the form's own maximize holds ends that maximize there (the form is normal at
// that size); a step the desktop takes on its way to bounds the form asked for ends nothing.
TEST_F(SkinFormTest, TheDesktopsOwnStatesAndSizesKeepTheFormsStateAndItsNormalBounds) {
    const RECT Work{0, 0, 800, 570};
    Display().SetMonitors({Monitor({0, 0, 800, 600}, Work, true)});
    Pump();
    const RECT Tile{100, 0, 400, 570}, Given{50, 60, 450, 360}, Step{0, 0, 300, 200};
    enum class Act { Tile, Maximize, SizeWhileOwnMaximize, StepWhileOwnMaximize };
    struct Case {
        const char* Name;
        Act What;
        TWindowState State;  // the form's state after it
        bool RestoresBefore; // the form's own maximize and restore bring back the bounds from before
    };
    const Case Cases[] = {
        {"a tile told after its bounds", Act::Tile, wsNormal, true},
        {"the desktop's maximize told after its bounds", Act::Maximize, wsMaximized, true},
        {"a size the desktop gives while the own maximize holds", Act::SizeWhileOwnMaximize, wsNormal, false},
        {"a step on the way to the own maximize", Act::StepWhileOwnMaximize, wsMaximized, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto S = MakeSizingSkin(FApp.get());
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        FForm->SetCaption("Desktop's own");
        ShowForm();
        backend::NativeId Native = 0;
        for (backend::NativeId Id : Display().Stacking())
            if (Display().Info(Id)->Title == "Desktop's own") Native = Id;
        ASSERT_NE(Native, 0u);
        const TRect Before = FForm->BoundsRect();
        const RECT BeforeRect{Before.Left, Before.Top, Before.Right, Before.Bottom};
        auto Configure = [&](const RECT& R, bool NoneAsked) {
            backend::Event E;
            E.Type = backend::EventType::Configure;
            E.Window = Native;
            E.Rect = R;
            E.NoneAsked = NoneAsked;
            Display().Push(E);
        };
        auto State = [&](bool Maximized, bool Tiled) {
            backend::Event E;
            E.Type = backend::EventType::StateChanged;
            E.Window = Native;
            E.Maximized = Maximized;
            E.Tiled = Tiled;
            E.From = BeforeRect;
            Display().Push(E);
        };
        TRect After = Before;
        switch (C.What) {
        case Act::Tile:
            Configure(Tile, true);
            State(false, true);
            After = TRect{Tile.left, Tile.top, Tile.right, Tile.bottom};
            break;
        case Act::Maximize:
            Configure(Work, true);
            State(true, false);
            After = TRect{Work.left, Work.top, Work.right, Work.bottom};
            break;
        case Act::SizeWhileOwnMaximize:
            SF->SetWindowState(wsMaximized);
            Pump();
            Configure(Given, true);
            After = TRect{Given.left, Given.top, Given.right, Given.bottom};
            break;
        case Act::StepWhileOwnMaximize:
            SF->SetWindowState(wsMaximized);
            Pump();
            // The desktop's step, then the bounds asked for.
            Configure(Step, false);
            Configure(Work, false);
            After = TRect{Work.left, Work.top, Work.right, Work.bottom};
            break;
        }
        Pump();
        EXPECT_EQ(SF->WindowState, C.State);
        EXPECT_EQ(FForm->BoundsRect(), After);
        // The form's own maximize (where it is not maximized) and restore.
        if (SF->WindowState != wsMaximized) SF->SetWindowState(wsMaximized);
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), (TRect{Work.left, Work.top, Work.right, Work.bottom}));
        SF->SetWindowState(wsNormal);
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), C.RestoresBefore ? Before : After);
        delete FForm;
    }
}

TEST_F(SkinFormTest, MaximizeHidesTheStatusBarsSizeGripAndRestoreShowsItAgain) {
    InstallSkinControls();
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    auto* WithGrip = new TspSkinStatusBar(FForm);
    auto* NoGrip = new TspSkinStatusBar(FForm);
    for (TspSkinStatusBar* Bar : {WithGrip, NoGrip})
        Bar->SetParent(FForm);
    WithGrip->SetSizeGrip(true);
    ShowForm();
    struct Step {
        TWindowState State;
        bool Shown;
    } Steps[] = {
        {wsMaximized, false}, {wsNormal, true}, {wsMaximized, false}, {wsMinimized, false}, {wsNormal, true}};
    for (TspSkinStatusBar* Bar : {WithGrip, NoGrip}) {
        SF->StatusBar = Bar;
        for (const Step& K : Steps) {
            SF->SetWindowState(K.State);
            // Without SizeGrip the form leaves ShowGrip alone.
            EXPECT_EQ(Bar->ShowGrip(), K.Shown || !Bar->SizeGrip())
                << K.State << (Bar->SizeGrip() ? " grip" : " none");
            // The bar's children give the grip its room only while it shows.
            EXPECT_EQ(Bar->GetSkinClientRect().Right,
                      Bar->Width() - (K.Shown && Bar->SizeGrip() ? Bar->Height() : 0))
                << K.State;
        }
    }
    // Without a status bar the states change as before.
    SF->StatusBar = nullptr;
    SF->SetWindowState(wsMaximized);
    SF->SetWindowState(wsNormal);
    EXPECT_EQ(SF->WindowState, wsNormal);
    delete FForm;
}

TEST_F(SkinFormTest, MinimizedDialogsParkSideBySideFromTheBottomLeftAndWrapUpwards) {
    // Room for two strips in a row.
    Display().SetMonitors({Monitor({0, 0, 250, 570}, {0, 0, 250, 570}, true)});
    Pump();
    auto S = MakeSizingSkin(FApp.get());
    std::vector<TspSkinForm*> Forms;
    for (int I = 0; I < 3; ++I) {
        TspSkinForm* SF = MakeSkinForm(150, 120);
        SF->SetSkinData(S.get());
        ShowForm();
        Forms.push_back(SF);
    }
    std::vector<TPoint> Places;
    for (TspSkinForm* SF : Forms) {
        SF->SetWindowState(wsMinimized);
        Pump();
        Places.push_back(TPoint{SF->Form()->Left(), SF->Form()->Top()});
    }
    const int MW = Forms[0]->GetMinWidth(), MH = Forms[0]->GetMinHeight();
    ASSERT_EQ(MW, kW0);
    ASSERT_EQ(MH, kH0 - kClient.Height());
    EXPECT_EQ(Places, (std::vector<TPoint>{{0, 570 - MH}, {MW, 570 - MH}, {0, 570 - 2 * MH}}));
    EXPECT_EQ(Forms[2]->Form()->Width(), MW);
    EXPECT_EQ(Forms[2]->Form()->Height(), MH);
    // A state set without the component's own maximize remembers no bounds: restoring keeps the form.
    Forms[0]->SetWindowState(wsNormal);
    Forms[0]->WindowState = wsMaximized;
    Forms[0]->SetWindowState(wsNormal);
    EXPECT_EQ(Forms[0]->Form()->BoundsRect(), (TRect{100, 100, 250, 220}));
    // Maximizing a minimized form and restoring it gives back the bounds of its last normal state.
    Forms[1]->SetWindowState(wsMaximized);
    Forms[1]->SetWindowState(wsNormal);
    EXPECT_EQ(Forms[1]->Form()->BoundsRect(), (TRect{100, 100, 250, 220}));
    for (TspSkinForm* SF : Forms)
        delete SF->Form();
}

TEST_F(SkinFormTest, MinimizingTheMainFormMinimizesTheApplicationAndKeepsTheState) {
    TForm* Main = FApp->CreateForm<TForm>();
    ASSERT_EQ(Application->MainForm(), Main);
    Main->SetBounds(100, 100, 300, 200);
    auto* SF = new TspSkinForm(Main);
    auto S = MakeSizingSkin(FApp.get());
    SF->SetSkinData(S.get());
    bool Minimized = false;
    SF->OnMinimize = [&](TObject*) { Minimized = true; };
    Main->Show();
    Pump();
    SF->SetWindowState(wsMinimized);
    Pump();
    EXPECT_TRUE(Minimized);
    EXPECT_EQ(SF->WindowState, wsNormal);
    EXPECT_TRUE(IsIconic(FApp->Handle()));
    EXPECT_EQ(Main->BoundsRect(), (TRect{100, 100, 400, 300}));
}

TEST_F(SkinFormTest, RollUpShrinksToTheFrameAndUnrollsToTheHeightOrTheClientHeight) {
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    int Changes = 0;
    SF->OnChangeRollUpState = [&](TObject*) { ++Changes; };
    SF->SetRollUpState(true);
    EXPECT_TRUE(SF->RollUpState);
    EXPECT_EQ(FForm->Height(), kH0 - kClient.Height());
    SF->SetRollUpState(false);
    EXPECT_EQ(FForm->Height(), 200);
    EXPECT_EQ(Changes, 2);
    // Un-rolling a form with a client height of its own gives that client height.
    SF->ClientHeight = 150;
    SF->SetRollUpState(true);
    SF->SetRollUpState(false);
    EXPECT_EQ(FForm->ClientHeight(), 150);
    // Nothing without the roll-up icon, nor while minimized.
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu});
    SF->SetRollUpState(true);
    EXPECT_FALSE(SF->RollUpState);
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biRollUp});
    SF->SetWindowState(wsMinimized);
    SF->SetRollUpState(true);
    EXPECT_FALSE(SF->RollUpState);
    EXPECT_EQ(Changes, 4);
    delete FForm;
}

TEST_F(SkinFormTest, RollUpKeepsOrDropsAcrossMaximizeByWhenItWasMade) {
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    // Made while maximized: undone by the restore.
    SF->SetWindowState(wsMaximized);
    SF->SetRollUpState(true);
    ASSERT_TRUE(SF->RollUpState);
    SF->SetWindowState(wsNormal);
    EXPECT_FALSE(SF->RollUpState);
    EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 400, 300}));
    // Made before maximizing: kept, and cannot be undone while maximized.
    SF->SetRollUpState(true);
    SF->SetWindowState(wsMaximized);
    SF->SetRollUpState(false);
    EXPECT_TRUE(SF->RollUpState);
    SF->SetWindowState(wsNormal);
    EXPECT_TRUE(SF->RollUpState);
    SF->SetRollUpState(false);
    ASSERT_FALSE(SF->RollUpState);
    // Made while maximized, with a minimize on the way back: the restore still undoes it, and a
    // maximize from the minimized form keeps it a roll-up of the maximized form.
    for (bool MaximizeAgain : {false, true}) {
        SCOPED_TRACE(MaximizeAgain ? "maximized again" : "restored");
        SF->SetWindowState(wsMaximized);
        SF->SetRollUpState(true);
        ASSERT_TRUE(SF->RollUpState);
        SF->SetWindowState(wsMinimized);
        if (MaximizeAgain) SF->SetWindowState(wsMaximized);
        SF->SetWindowState(wsNormal);
        EXPECT_FALSE(SF->RollUpState);
        EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 400, 300}));
    }
    delete FForm;
}

TEST_F(SkinFormTest, FirstShowCentresOnTheMonitorOrOnTheFirstRestore) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    Pump();
    struct Case {
        TspPositionInMonitor Where;
        bool ShownMaximized;
        TPoint Want;
    } Cases[] = {
        {sppDefault, false, {100, 100}},
        {sppScreenCenter, false, {250, 200}},
        {sppDesktopCenter, false, {250, 185}},
        {sppDesktopCenter, true, {250, 185}},
    };
    for (const Case& C : Cases) {
        auto S = MakeSizingSkin(FApp.get());
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        SF->PositionInMonitor = C.Where;
        if (C.ShownMaximized) SF->SetWindowState(wsMaximized);
        ShowForm();
        if (C.ShownMaximized) {
            EXPECT_EQ(FForm->BoundsRect(), (TRect{0, 0, 800, 570}));
            SF->SetWindowState(wsNormal);
        }
        EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), C.Want) << C.Where << " " << C.ShownMaximized;
        EXPECT_EQ(FForm->Width(), 300);
        // Only the first show places the form.
        FForm->SetBounds(10, 20, 300, 200);
        FForm->Hide();
        ShowForm();
        EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{10, 20}));
        delete FForm;
    }
}

TEST_F(SkinFormTest, CaptionDoubleClickMaximizesRestoresOrRollsUp) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    Pump();
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    auto DoubleClickCaption = [&] {
        FSession->Clock().Advance(GetDoubleClickTime() + 1);
        Display().DoubleClick(FForm->Left() + 100, FForm->Top() + 10);
        Pump();
    };
    DoubleClickCaption();
    EXPECT_EQ(SF->WindowState, wsMaximized);
    EXPECT_EQ(FForm->BoundsRect(), (TRect{0, 0, 800, 570}));
    DoubleClickCaption();
    EXPECT_EQ(SF->WindowState, wsNormal);
    EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 400, 300}));
    // Without the maximize icon the caption rolls the form up and down.
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biRollUp});
    DoubleClickCaption();
    EXPECT_TRUE(SF->RollUpState);
    DoubleClickCaption();
    EXPECT_FALSE(SF->RollUpState);
    EXPECT_EQ(FForm->Height(), 200);
    // A fixed dialog with only the system menu icon: nothing.
    SF->Sizeable = false;
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu});
    DoubleClickCaption();
    EXPECT_EQ(SF->WindowState, wsNormal);
    EXPECT_FALSE(SF->RollUpState);
    EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 400, 300}));
    delete FForm;
}

namespace {

// The fixture skin for a shaped form, with a 40 x 10 roll-up picture and two named areas.
std::unique_ptr<TspSkinData> ShapedSkin(TComponent* Owner, bool WithRollUp) {
    auto S = MakeFixtureSkin(Owner, false);
    if (WithRollUp) {
        S->RollUpPicture = MakeBitmap(40, 10, [](int, int) { return clGray; });
        S->RollUpLeftPoint = TPoint{5, 0};
        S->RollUpRightPoint = TPoint{35, 0};
    }
    S->AddSkinArea("left", TRect{20, 25, 40, 45});
    S->AddSkinArea("corner", TRect{91, 51, 98, 58}); // moves with the right-bottom corner
    return S;
}

} // namespace

// Controls placed on skin areas, and controls hidden by a roll-up, may be freed at any time: the
// next placement or un-rolling goes on with the controls that are left.
TEST_F(SkinFormTest, AFreedControlLeavesTheAreasAndTheRolledUpControls) {
    auto S = ShapedSkin(FApp.get(), true);
    for (bool OwnedByTheForm : {true, false}) {
        SCOPED_TRACE(OwnedByTheForm ? "controls of the form" : "controls of no owner");
        TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
        SF->SetSupportNCArea(false);
        SF->SetSkinData(S.get());
        ShowForm();
        auto Make = [&] {
            auto* C = new TspSkinControl(OwnedByTheForm ? static_cast<TComponent*>(FForm) : nullptr);
            C->SetParent(FForm);
            return C;
        };
        TControl* Left = Make();
        TControl* Corner = Make();
        SF->LinkControlToArea("left", Left);
        SF->LinkControlToArea("corner", Corner);
        delete Left;
        FForm->SetBounds(FForm->Left(), FForm->Top(), 400, 250);
        Pump();
        const int DX = 400 - kW0, DY = 250 - kH0;
        EXPECT_EQ(Corner->BoundsRect(), (TRect{91 + DX, 51 + DY, 98 + DX, 58 + DY}));
        SF->ControlsToAreas();

        TControl* Hidden = Make();
        SF->SetRollUpState(true);
        ASSERT_TRUE(SF->RollUpState);
        EXPECT_FALSE(Corner->Visible());
        delete Hidden;
        SF->SetRollUpState(false);
        EXPECT_FALSE(SF->RollUpState);
        EXPECT_TRUE(Corner->Visible());
        delete FForm;
    }
}

// A skin change while a shaped form is rolled up: a skin without a roll-up picture cannot hold it
// rolled up, so the form comes back with its controls; a skin with one rolls the form up again on its
// own picture. A roll-up picture gone from under a rolled-up form, or the skin dropped altogether, does
// not keep it rolled up either.
TEST_F(SkinFormTest, ASkinChangeLeavesOrRebuildsTheRollUpOfAShapedForm) {
    auto With = ShapedSkin(FApp.get(), true);
    auto Taller = ShapedSkin(FApp.get(), true);
    Taller->RollUpPicture = MakeBitmap(40, 16, [](int, int) { return clGray; });
    auto Without = ShapedSkin(FApp.get(), false);
    enum class Change { NoRollUpSkin, RollUpSkin, PictureGone, SkinDropped };
    for (Change C : {Change::NoRollUpSkin, Change::RollUpSkin, Change::PictureGone, Change::SkinDropped}) {
        SCOPED_TRACE(static_cast<int>(C));
        TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
        SF->SetSupportNCArea(false);
        SF->SetSkinData(With.get());
        ShowForm();
        auto* Panel = new TspSkinControl(FForm);
        Panel->SetParent(FForm);
        SF->SetRollUpState(true);
        ASSERT_TRUE(SF->RollUpState);
        ASSERT_EQ(FForm->Height(), 10);
        ASSERT_FALSE(Panel->Visible());
        switch (C) {
        case Change::NoRollUpSkin:
            SF->SetSkinData(Without.get());
            break;
        case Change::RollUpSkin:
            SF->SetSkinData(Taller.get());
            break;
        case Change::PictureGone: {
            auto Picture = std::move(With->RollUpPicture);
            SF->SetRollUpState(false);
            With->RollUpPicture = std::move(Picture);
            break;
        }
        case Change::SkinDropped: // nothing is left to unroll it with
            SF->SetSkinData(nullptr);
            break;
        }
        if (C == Change::RollUpSkin) {
            EXPECT_TRUE(SF->RollUpState);
            EXPECT_EQ(FForm->Height(), 16) << "rolled up on the new skin's picture";
            EXPECT_FALSE(Panel->Visible());
            SF->SetRollUpState(false);
        } else {
            EXPECT_FALSE(SF->RollUpState);
        }
        EXPECT_TRUE(Panel->Visible());
        EXPECT_EQ(FForm->Height(), 200);
        delete FForm;
    }
}
