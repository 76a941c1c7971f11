// The frame at the form's size: client inset, object places, the caption-button row, size limits and
// the window region, on the fixture skin and without a skin.
#include "SkinFormFixture.h"

#include "platform/gui/ExtCtrls.h"
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/form/SkinFrameAnimateObject.h"

#include <algorithm>
#include <tuple>

using namespace skin_form_test;

namespace {

// Turns a rectangle into "left,top,right,bottom" text, for example "5,22,5,5". The tests compare
// these strings instead of the rectangles, so a failed expectation prints the four numbers of both
// sides.
std::string Show(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

} // namespace

// Measures the frame from the window itself: Insets() compares the window rectangle with the
// client area's place on the screen. On the 100 x 60 picture the client part (5, 22, 95, 55)
// leaves 5 on the left, 22 on top, 100 - 95 = 5 on the right and 60 - 55 = 5 below, and these
// widths hold at larger sizes too. Without a skin the border style decides: the two tool-window
// styles have a top of 18 instead of 22.
TEST_F(SkinFormTest, ClientInsetFollowsTheSkinAtEverySizeAndTheDefaultFrameWithout) {
    struct Case {
        int W, H;
        TFormBorderStyle Style;
        bool WithSkin;
        TRect Want; // left, top, right, bottom frame widths
    } Cases[] = {
        {kW0, kH0, bsSizeable, true, {5, 22, 5, 5}},    {300, 200, bsSizeable, true, {5, 22, 5, 5}},
        {640, 480, bsDialog, true, {5, 22, 5, 5}},      {300, 200, bsSizeable, false, {3, 22, 3, 3}},
        {300, 200, bsToolWindow, false, {3, 18, 3, 3}}, {300, 200, bsSizeToolWin, false, {3, 18, 3, 3}},
    };
    for (const Case& C : Cases) {
        // The skin is declared before the form is made and the form is deleted at the end of the
        // pass, so the component, which holds a pointer to the skin, is gone before the skin is.
        auto S = Skin();
        TspSkinForm* SF = MakeSkinForm(C.W, C.H, C.Style);
        if (C.WithSkin) SF->SetSkinData(S.get());
        EXPECT_EQ(Show(Insets()), Show(C.Want)) << C.W << "x" << C.H << " skin " << C.WithSkin;
        // Taking a skin changes how the window is divided, not its width, as long as the form is
        // no narrower than the skin's minimum.
        EXPECT_EQ(FForm->Width(), C.W);
        // Deleting the form also deletes its skin-form component, which the form owns. FForm and
        // SF must not be used again until MakeSkinForm has set up the next pair.
        delete FForm;
    }
}

// A window smaller than its frame gives an empty client rectangle at the inset corner, not one
// with its right edge left of its left edge. The right and bottom edges are held at the left and
// top ones.
TEST_F(SkinFormTest, ClientRectangleNeverTurnsInsideOut) {
    TspSkinForm* SF = MakeSkinForm(300, 200);
    // The default frame takes 3, 22, 3, 3: left 10 + 3 = 13 and top 10 + 22 = 32, while right 14 -
    // 3 = 11 and bottom 20 - 3 = 17 would fall short and are raised to 13 and 32.
    EXPECT_EQ(Show(SF->NCClientRect(TRect{10, 10, 14, 20})), Show(TRect{13, 32, 13, 32}));
    auto S = Skin();
    SF->SetSkinData(S.get());
    // With the skin's frame the right edge would be 8 - 5 = 3 and the bottom edge 20 - 5 = 15, so
    // they are raised to 5 and 22.
    EXPECT_EQ(Show(SF->NCClientRect(TRect{0, 0, 8, 20})), Show(TRect{5, 22, 5, 22}));
    EXPECT_EQ(Show(SF->NCClientRect(TRect{0, 0, 300, 200})), Show(TRect{5, 22, 295, 195}));
    delete FForm;
}

// The corner points cut the picture at x 10 and 90 and at y 22 and 50. An edge past the right cut
// moves by the form's extra width and one below the bottom cut by its extra height, so a rectangle
// that starts in one corner and ends in another is stretched. The table holds one case for each
// pairing, plus two that stay in place.
TEST_F(SkinFormTest, SkinRectanglesMapToTheFormSizeByTheirArea) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200); // dx 200, dy 140
    SF->SetSkinData(S.get());
    SF->CalcRects();
    // The wanted values follow from 300 - 100 = 200 and 200 - 60 = 140. For "right-bottom", 92
    // becomes 292 and 52 becomes 192; for "left-top to right-top", 2 stays and 95 becomes 295,
    // which widens the rectangle.
    struct Case {
        const char* What;
        TRect R, Want;
    } Cases[] = {
        {"left-top", {1, 1, 9, 20}, {1, 1, 9, 20}},
        {"right-top", {92, 2, 98, 20}, {292, 2, 298, 20}},
        {"left-bottom", {2, 52, 8, 58}, {2, 192, 8, 198}},
        {"right-bottom", {92, 52, 98, 58}, {292, 192, 298, 198}},
        {"left-top to right-bottom", {2, 2, 95, 55}, {2, 2, 295, 195}},
        {"left-top to right-top", {2, 2, 95, 20}, {2, 2, 295, 20}},
        {"left-bottom to right-bottom", {2, 52, 95, 58}, {2, 192, 295, 198}},
        {"left-top to left-bottom", {2, 2, 8, 55}, {2, 2, 8, 195}},
        {"right-top to right-bottom", {92, 2, 98, 55}, {292, 2, 298, 195}},
        {"touching the picture's right and bottom edges", {92, 52, 100, 60}, {92, 52, 100, 60}},
        {"in the middle band", {20, 30, 30, 40}, {20, 30, 30, 40}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Show(SF->CalcRealObjectRect(C.R)), Show(C.Want)) << C.What;

    // At the picture's own size nothing moves; with all corner points at (0, 0) nothing ever moves.
    FForm->SetBounds(100, 100, kW0, kH0);
    // The mapping uses values worked out by CalcRects, so the test calls it again after each
    // change of size or corner points, before it asks for a rectangle.
    SF->CalcRects();
    EXPECT_EQ(Show(SF->CalcRealObjectRect(TRect{92, 52, 98, 58})), Show(TRect{92, 52, 98, 58}));
    // The points are changed on the skin while the component is using it. The form is then made
    // larger again, so the unmoved rectangle comes from the zero points and not from a size
    // difference of 0.
    S->LTPoint = S->RTPoint = S->LBPoint = S->RBPoint = TPoint{0, 0};
    FForm->SetBounds(100, 100, 300, 200);
    SF->CalcRects();
    EXPECT_EQ(Show(SF->CalcRealObjectRect(TRect{92, 52, 98, 58})), Show(TRect{92, 52, 98, 58}));
    delete FForm;
}

// The row starts at the caption's right edge, 95 + 200 = 295 on a form 300 wide. Each 16-pixel
// button is set to the left of the one before it with a gap of 2: close starts at 295 - 16 = 279,
// maximize at 279 - 2 - 16 = 261. The caption gets what remains between the system-menu button and
// the last button of the row.
TEST_F(SkinFormTest, CaptionButtonsLineUpFromTheRowEndAndTrimTheCaption) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    // Looks the object up by name on each call, so it still finds the right one after
    // ChangeSkinData. The index is used unchecked, so the name must be one the skin holds.
    auto At = [&](const char* Name) {
        return Show(SF->ObjectList[static_cast<size_t>(SF->GetIndex(Name))]->ObjectRect);
    };
    // Right to left: close, maximize, minimize, roll-up, 2 pixels apart; the system-menu button at the
    // caption's left, centred on the caption's height.
    EXPECT_EQ(At("closebutton"), Show(TRect{279, 3, 295, 19}));
    EXPECT_EQ(At("maxbutton"), Show(TRect{261, 3, 277, 19}));
    EXPECT_EQ(At("minbutton"), Show(TRect{243, 3, 259, 19}));
    EXPECT_EQ(At("rollupbutton"), Show(TRect{225, 3, 241, 19}));
    EXPECT_EQ(At("sysmenubutton"), Show(TRect{5, 3, 21, 19}));
    // The caption starts where the system-menu button ends (21) and stops where the roll-up button
    // begins (225).
    EXPECT_EQ(At("caption"), Show(TRect{21, 3, 225, 20}));

    // Without biMaximize and biRollUp those buttons (drawn from their own picture) are hidden and leave
    // no gap.
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize});
    // Lays the objects out again for the new icons. Minimize then takes the place maximize had, at
    // 261, and the caption grows to that edge.
    SF->CalcAllRealObjectRect();
    EXPECT_FALSE(SF->ObjectList[static_cast<size_t>(SF->GetIndex("maxbutton"))]->Visible);
    EXPECT_EQ(At("minbutton"), Show(TRect{261, 3, 277, 19}));
    EXPECT_EQ(At("caption"), Show(TRect{21, 3, 261, 20}));

    // Left to right with no buttons rectangle: close first, the system-menu button last, the caption
    // after them.
    S->ButtonsInLeft = true;
    // Reads the changed skin again and lays the row out from the left. The border icons set above
    // still hold, so maximize and roll-up take no place here either.
    SF->ChangeSkinData();
    EXPECT_EQ(At("closebutton"), Show(TRect{5, 3, 21, 19}));
    EXPECT_EQ(At("minbutton"), Show(TRect{23, 3, 39, 19}));
    EXPECT_EQ(At("sysmenubutton"), Show(TRect{41, 3, 57, 19}));
    // The row ends at 57 and the caption starts at 61, two button offsets of 2 further on.
    EXPECT_EQ(At("caption"), Show(TRect{61, 3, 295, 20}));
    delete FForm;
}

// An animation with ButtonStyle set is placed like a caption button. One with a standard command
// takes that command's place, whatever its position in the skin's list: "minanim" is added after
// the roll-up button but stands before it. One with cmDefault follows the standard buttons.
TEST_F(SkinFormTest, ButtonStyleAnimationsTakeTheirPlaceInTheCaptionButtonRow) {
    auto S = Skin();
    // The minimize button is an animation here, and a custom animated button joins the row.
    std::erase_if(S->ObjectList, [](const auto& D) { return D->IDName == "minbutton"; });
    // Adds an animation of a single frame cut from the button picture at R. It has to run before
    // SetSkinData, so that the component's object list includes it.
    auto Animate = [&](const char* Name, TStdCommand Command, bool ButtonStyle, TRect R) {
        auto A = std::make_unique<TspDataSkinAnimate>(Name);
        A->Command = Command;
        A->ButtonStyle = ButtonStyle;
        A->SkinRectInAPicture = true;
        A->ActivePictureIndex = 0;
        A->SkinRect = R;
        A->CountFrames = 1;
        S->ObjectList.push_back(std::move(A));
    };
    Animate("minanim", cmMinimize, true, TRect{0, 0, kButton, kButton});
    Animate("customanim", cmDefault, true, TRect{0, 0, 12, 12});
    Animate("plainanim", cmDefault, false, TRect{0, 0, 20, 10});
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    auto At = [&](const char* Name) {
        return Show(SF->ObjectList[static_cast<size_t>(SF->GetIndex(Name))]->ObjectRect);
    };
    EXPECT_EQ(At("closebutton"), Show(TRect{279, 3, 295, 19}));
    EXPECT_EQ(At("maxbutton"), Show(TRect{261, 3, 277, 19}));
    EXPECT_EQ(At("minanim"), Show(TRect{243, 3, 259, 19}));
    EXPECT_EQ(At("rollupbutton"), Show(TRect{225, 3, 241, 19}));
    // The row works with each object's own size: 225 - 2 - 12 = 211 for the 12-pixel button, whose
    // top is the caption's top at 3.
    EXPECT_EQ(At("customanim"), Show(TRect{211, 3, 223, 15}));
    EXPECT_EQ(At("caption"), Show(TRect{21, 3, 211, 20}));
    EXPECT_EQ(At("plainanim"), Show(TRect{0, 0, 20, 10})) << "a plain animation stays where the skin put it";
    // A hidden animated button leaves no gap.
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMaximize});
    SF->CalcAllRealObjectRect();
    // Minimize and roll-up are both hidden now, so the button follows maximize directly: 261 - 2 -
    // 12 = 247.
    EXPECT_EQ(At("customanim"), Show(TRect{247, 3, 259, 15}));
    delete FForm;
}

// With the frame area switched off, a skinned control whose AreaName matches a skin area is placed
// on that area, mapped to the form's size like any skin rectangle. Controls that name no known
// area, or have no such name, keep their own bounds.
TEST_F(SkinFormTest, AShapedFormPlacesItsSkinnedControlsOnTheirNamedAreas) {
    auto S = Skin();
    S->AddSkinArea("grip", TRect{91, 51, 98, 58});  // in the right-bottom corner: moves with it
    S->AddSkinArea("panel", TRect{20, 25, 60, 45}); // spans the bands: keeps its place
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    // Gives a control the starting rectangle (1, 2, 4, 6), which no area here has, so a moved
    // control can be told from one left alone. The two skinned classes each have an AreaName of
    // their own, hence the two casts; for a plain panel neither applies and the area is ignored.
    auto Place = [&](TControl* C, const char* Area, TAlign Align = alNone) {
        C->SetParent(FForm);
        C->SetBounds(1, 2, 3, 4);
        C->SetAlign(Align);
        if (auto* W = dynamic_cast<TspSkinControl*>(C)) W->AreaName = Area;
        if (auto* G = dynamic_cast<TspGraphicSkinControl*>(C)) G->AreaName = Area;
        return C;
    };
    // It starts with alTop to show that linking clears the alignment, which would otherwise pull
    // the control to the form's top edge.
    TControl* OnGrip = Place(new TspSkinControl(FForm), "grip", alTop);
    TControl* OnPanel = Place(new TspGraphicSkinControl(FForm), "panel");
    TControl* Unknown = Place(new TspSkinControl(FForm), "none");
    TControl* Plain = Place(new TPanel(FForm), "");
    SF->SetSkinData(S.get());
    // Taken from the form's real size after the skin is applied. At 300 x 200 the differences are
    // 200 and 140, which puts the grip at (291, 191, 298, 198).
    const int DX = FForm->Width() - kW0, DY = FForm->Height() - kH0;
    EXPECT_EQ(Show(OnGrip->BoundsRect()), Show(TRect{91 + DX, 51 + DY, 98 + DX, 58 + DY}));
    EXPECT_EQ(OnGrip->Align(), alNone) << "a linked control no longer aligns itself";
    EXPECT_EQ(Show(OnPanel->BoundsRect()), Show(TRect{20, 25, 60, 45}));
    EXPECT_EQ(Show(Unknown->BoundsRect()), Show(TRect{1, 2, 4, 6})) << "an area the skin lacks";
    EXPECT_EQ(Show(Plain->BoundsRect()), Show(TRect{1, 2, 4, 6}));
    // A new size moves the linked controls with the skin.
    FForm->SetBounds(FForm->Left(), FForm->Top(), 400, 250);
    // The move is now 400 - 100 = 300 and 250 - 60 = 190. Setting the bounds is enough, with no
    // call to CalcRects.
    EXPECT_EQ(Show(OnGrip->BoundsRect()), Show(TRect{91 + 300, 51 + 190, 98 + 300, 58 + 190}));
    delete FForm;
}

// The left edge of the buttons rectangle decides. At 50, just the middle of the 100-wide picture,
// the rectangle stays; at 51 it moves by 200, to 251 and 295. Its top and bottom do not change.
TEST_F(SkinFormTest, ButtonsRectangleMovesWithTheRightEdgeOnlyRightOfThePictureMiddle) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    S->ButtonsRect = TRect{kW0 / 2, 3, 95, 19};
    SF->SetSkinData(S.get());
    EXPECT_EQ(Show(SF->NewButtonsRect), Show(TRect{50, 3, 95, 19}));
    S->ButtonsRect = TRect{kW0 / 2 + 1, 3, 95, 19};
    SF->CalcRects();
    EXPECT_EQ(Show(SF->NewButtonsRect), Show(TRect{251, 3, 295, 19}));
    delete FForm;
}

// The table covers three ways to a least size. The default frame has a floor of 130 x 25, which
// MinWidth and MinHeight can raise. A skinned frame starts from the picture's width and the height
// of its top and bottom frame parts, 22 + 5 = 27. A shaped form, with Frame false, uses the
// picture size, or the form's own limits where these are set and smaller.
TEST_F(SkinFormTest, MinimumAndMaximumSizesFollowTheSkinTheLimitsAndTheState) {
    struct Case {
        const char* What;
        bool WithSkin, Frame;
        int MinW, MinH, FormMinWidth;
        TWindowState State;
        bool RolledUp;
        int WantW, WantH;
        // Rows that give no client part of their own use the fixture's.
        TRect Client = kClient;
    } Cases[] = {
        {"default frame", false, true, 0, 0, 0, wsNormal, false, 130, 25},
        {"default frame with limits", false, true, 200, 40, 0, wsNormal, false, 200, 40},
        {"skin picture", true, true, 0, 0, 0, wsNormal, false, kW0, 27},
        {"main window on a narrow skin", true, true, 800, 580, 0, wsNormal, false, 800, 580},
        {"main window minimized", true, true, 800, 580, 0, wsMinimized, false, kW0, 27},
        {"main window rolled up", true, true, 800, 580, 0, wsNormal, true, 800, 27},
        {"skin minimum above MinWidth", true, true, 90, 0, 120, wsNormal, false, 120, 27},
        {"skin minimum below MinWidth", true, true, 90, 0, 80, wsNormal, false, 90, 27},
        {"skin minimum below MinWidth, minimized", true, true, 90, 0, 80, wsMinimized, false, 80, 27},
        // A skin's minimum past the work area (1024 wide) or a client part that leaves the picture
        // would make a form larger than any screen.
        {"skin minimum past the work area", true, true, 0, 0, 1'000'000, wsNormal, false, 1024, 27},
        {"client part past the picture's bottom", true, true, 0, 0, 0, wsNormal, false, kW0, 22,
         TRect{5, 22, 95, 1'000'000}},
        {"client part upside down", true, true, 0, 0, 0, wsNormal, false, kW0, kH0,
         TRect{5, 1'000'000, 95, 55}},
        {"shaped without a skin", false, false, 50, 50, 0, wsNormal, false, 0, 0},
        {"shaped, no limits", true, false, 0, 0, 0, wsNormal, false, kW0, kH0},
        {"shaped, smaller limits", true, false, 50, 40, 0, wsNormal, false, 50, 40},
        {"shaped, larger limits", true, false, 150, 90, 0, wsNormal, false, kW0, kH0},
    };
    // The skin's own values and the form's limits are in place before the skin is applied, and the
    // window state and roll-up state are set after it, so they affect only the two sizes asked for
    // next.
    for (const Case& C : Cases) {
        auto S = Skin();
        S->FormMinWidth = C.FormMinWidth;
        S->ClientRect = C.Client;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSupportNCArea(C.Frame);
        SF->MinWidth = C.MinW;
        SF->MinHeight = C.MinH;
        if (C.WithSkin) SF->SetSkinData(S.get());
        SF->WindowState = C.State;
        SF->RollUpState = C.RolledUp;
        EXPECT_EQ(SF->GetMinWidth(), C.WantW) << C.What;
        // For the odd client parts the frame heights stay within the picture: a bottom edge past
        // the picture leaves no bottom frame, so 22 is left, and a top of 1,000,000 gives no more
        // than the picture's 60.
        EXPECT_EQ(SF->GetMinHeight(), C.WantH) << C.What;
        delete FForm;
    }
    // Without a MaxWidth or MaxHeight the upper limit is the monitor's work area, read from the
    // display here instead of written as numbers. A MaxWidth that is set takes its place.
    TspSkinForm* SF = MakeSkinForm(300, 200);
    win::RECT Work = Display().Monitors()[0].Work;
    EXPECT_EQ(SF->GetMaxWidth(), Work.right - Work.left);
    EXPECT_EQ(SF->GetMaxHeight(), Work.bottom - Work.top);
    SF->MaxWidth = 500;
    EXPECT_EQ(SF->GetMaxWidth(), 500);
    delete FForm;
}

// The limits work at two moments: when the skin is applied, where the 300 x 200 form grows at
// once, and on a later resize, where a request for 400 x 300 ends at 800 x 580 again.
TEST_F(SkinFormTest, ApplyingASkinGrowsTheFormToItsMinimumAndTheLimitsBindResizing) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->MinWidth = 800;
    SF->MinHeight = 580;
    SF->SetSkinData(S.get());
    EXPECT_EQ(FForm->Width(), 800);
    EXPECT_EQ(FForm->Height(), 580);
    FForm->SetBounds(100, 100, 400, 300); // the window system clamps to the minimum tracking size
    EXPECT_EQ(FForm->Width(), 800);
    EXPECT_EQ(FForm->Height(), 580);
    delete FForm;
}

// The mask loses its four corner pixels, and these must be missing from the window's corners at
// the picture's size, at a larger one and at an uneven one. The corners are not stretched, so the
// pixels next to them, such as (1, 0) and (W - 2, H - 1), belong to the window.
TEST_F(SkinFormTest, WindowRegionComesFromTheMaskAtEverySize) {
    for (auto [W, H] : {std::pair{kW0, kH0}, std::pair{300, 200}, std::pair{157, 91}}) {
        auto S = Skin();
        TspSkinForm* SF = MakeSkinForm(W, H);
        SF->SetSkinData(S.get());
        struct Probe {
            int X, Y;
            bool In;
        } Probes[] = {{0, 0, false},        {W - 1, 0, false},    {0, H - 1, false},   {W - 1, H - 1, false},
                      {1, 0, true},         {W / 2, 0, true},     {0, H / 2, true},    {W - 1, H / 2, true},
                      {W / 2, H - 1, true}, {W - 2, H - 1, true}, {W / 2, H / 2, true}};
        for (const Probe& P : Probes) {
            EXPECT_EQ(InWindowRegion(P.X, P.Y), P.In) << W << "x" << H << " at " << P.X << "," << P.Y;
            // PtInMask has to agree with the window region at each probe, since both describe the
            // same shape.
            EXPECT_EQ(SF->PtInMask(TPoint{P.X, P.Y}), P.In) << W << "x" << H << " at " << P.X << "," << P.Y;
        }
        delete FForm;
    }
}

// A size the display gives on its own (a window manager's resize, snapping, tiling) re-lays the form
// and sets its region for that size before it paints, growing and shrinking alike: the shape the
// display is given covers the whole window, and no more.
TEST_F(SkinFormTest, ASizeTheDisplayGivesSetsTheRegionForThatSize) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    FForm->SetCaption("Resized by the display");
    FForm->Show();
    win::ProcessPendingMessages();
    win::backend::NativeId Native = 0;
    // The display knows the window by its own id. The caption set above is there to find that id,
    // by searching the stacked windows for the title.
    for (win::backend::NativeId Id : FSession->Display().Stacking())
        if (FSession->Display().Info(Id)->Title == "Resized by the display") Native = Id;
    ASSERT_NE(Native, 0u);
    // The form grows from 300 x 200, shrinks back and then shrinks further. A region left from a
    // larger size would reach past the window, and one from a smaller size would miss its right
    // and bottom edges.
    for (auto [W, H] : {std::pair{500, 320}, std::pair{300, 200}, std::pair{157, 91}}) {
        win::backend::Event Given;
        Given.Type = win::backend::EventType::Configure;
        Given.Window = Native;
        Given.Rect = win::RECT{100, 100, 100 + W, 100 + H};
        FSession->Display().Push(Given);
        win::ProcessPendingMessages();
        EXPECT_EQ(FForm->Width(), W);
        EXPECT_EQ(FForm->Height(), H);
        for (auto [X, Y, In] : {std::tuple{W - 1, H / 2, true},
                                {W / 2, H - 1, true},
                                {W - 1, H - 1, false},
                                std::tuple{W / 2, H / 2, true}})
            EXPECT_EQ(InWindowRegion(X, Y), In) << W << "x" << H << " at " << X << "," << Y;
        const auto* Shown = FSession->Display().Info(Native);
        ASSERT_TRUE(Shown->HasShape);
        // Joins the shape's rectangles, starting from an empty one, which adds nothing to a union.
        // The missing corner pixels do not make the result smaller, because their neighbours still
        // reach each edge of the window.
        win::RECT Extents{0, 0, 0, 0};
        for (const win::RECT& R : Shown->Shape)
            win::UnionRect(&Extents, &Extents, &R);
        EXPECT_EQ(Extents, (win::RECT{0, 0, W, H})) << W << "x" << H;
    }
    delete FForm;
}

// A form that asks for a least size (MinWidth, MinHeight) tells the display so, for a window manager to
// keep to. One the display sizes below it all the same (a manager that ignores it, another program's
// resize) takes that size and lays its frame out in it: its caption buttons stand by its right edge,
// drawn there, as they stand at any size; and it tells the display no less than before.
TEST_F(SkinFormTest, AFormTheDisplaySizesBelowItsLeastSizeLaysItsFrameOutWithinIt) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->MinWidth = 400;
    SF->MinHeight = 250;
    SF->SetSkinData(S.get());
    FForm->SetCaption("Below its least size");
    FForm->Show();
    win::ProcessPendingMessages();
    win::FlushDisplay();
    win::backend::NativeId Native = 0;
    for (win::backend::NativeId Id : FSession->Display().Stacking())
        if (FSession->Display().Info(Id)->Title == "Below its least size") Native = Id;
    ASSERT_NE(Native, 0u);
    EXPECT_EQ(FSession->Display().Info(Native)->LeastSize, (win::SIZE{400, 250}));
    // Reads the rectangle anew on each call, since the button moves when the form is resized.
    auto Close = [&] { return SF->ObjectList[static_cast<size_t>(SF->GetIndex("closebutton"))]->ObjectRect; };
    // The close button's middle, as drawn at the least size.
    const TColor Drawn = WindowPixel(Close().Left + 8, Close().Top + 8);
    win::backend::Event Given;
    Given.Type = win::backend::EventType::Configure;
    Given.Window = Native;
    // The rectangle holds edges, not a size: 400 - 100 = 300 wide and 300 - 100 = 200 high, below
    // the least size both ways.
    Given.Rect = win::RECT{100, 100, 400, 300};
    Given.NoneAsked = true;
    FSession->Display().Push(Given);
    win::ProcessPendingMessages();
    win::FlushDisplay();
    EXPECT_EQ(FForm->Width(), 300);
    EXPECT_EQ(FForm->Height(), 200);
    EXPECT_EQ(Show(Close()), Show(TRect{279, 3, 295, 19}));
    // 287 and 11 are the new button rectangle's left and top plus 8, the same spot as in the
    // earlier sample. The display was flushed first, because the pixel is read from what it shows.
    EXPECT_EQ(WindowPixel(287, 11), Drawn) << "the close button is drawn where it stands";
    EXPECT_EQ(FSession->Display().Info(Native)->LeastSize, (win::SIZE{400, 250}));
    delete FForm;
}

// InWindowRegion answers true at any point when the window has no region. The false answer at
// (300, 199) therefore shows that a skin without a mask does set a region, one that ends at the
// window's edge.
TEST_F(SkinFormTest, WithoutAMaskOrASkinTheRegionIsTheWholeWindow) {
    auto S = Skin(false);
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    EXPECT_TRUE(InWindowRegion(0, 0));
    EXPECT_TRUE(InWindowRegion(299, 199));
    EXPECT_FALSE(InWindowRegion(300, 199));
    // A masked skin comes in between, so that the corner is really cut off before the skin is
    // taken away and must come back.
    auto Masked = Skin();
    SF->SetSkinData(Masked.get());
    EXPECT_FALSE(InWindowRegion(0, 0));
    SF->SetSkinData(nullptr);
    EXPECT_TRUE(InWindowRegion(0, 0));
    FForm->SetBounds(100, 100, 320, 210);
    // This point lies outside the former 300 x 200 window, so a region kept from that size would
    // fail here.
    EXPECT_TRUE(InWindowRegion(319, 209));
    delete FForm;
}

// The region is built from bands around the mask rectangle, and a band that the new skin lacks
// must not survive from the previous one. Point (297, 10) shows it: it is in the first skin's top
// band, but in the second skin's notch.
TEST_F(SkinFormTest, TheRegionHoldsOnlyTheBandsOfTheCurrentSkinAndSize) {
    // A second mask whose rectangle starts at the top-left corner, so it has no top or left band, and
    // whose right band has a notch at its column 97.
    auto Masked = Skin();
    auto Notched = Skin();
    Notched->MaskRectArea = TRect{0, 0, 90, 40};
    Notched->MaskPicture = MakeBitmap(kW0, kH0, [](int X, int) { return X == 97 ? clWhite : clBlack; });
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(Masked.get());
    ASSERT_TRUE(InWindowRegion(297, 10)) << "the first skin's top band";
    SF->SetSkinData(Notched.get());
    // On a form 300 wide the notch at column 97 lands at 97 + 200 = 297, over the full height. Its
    // neighbours 296 and 298 stay in, and (0, 0) is in because the second mask cuts no corners.
    struct Probe {
        int X, Y;
        bool In;
    } Probes[] = {{297, 10, false}, {297, 100, false}, {297, 195, false}, {296, 10, true},
                  {298, 10, true},  {0, 0, true},      {150, 100, true}};
    for (const Probe& P : Probes) {
        EXPECT_EQ(InWindowRegion(P.X, P.Y), P.In) << P.X << "," << P.Y;
        EXPECT_EQ(SF->PtInMask(TPoint{P.X, P.Y}), P.In) << P.X << "," << P.Y;
    }
    delete FForm;
}

TEST_F(SkinFormTest, AFormSmallerThanTheFixedPartsOfItsMaskGetsNoStrayStrip) {
    // At 8 x 20 the right fixed parts of the top and bottom bands (from x 90) lie over the left ones,
    // shifted by 92: mask columns 3, 4, 95 and 96 are left out there, so window columns 3 and 4 are.
    // The mask rectangle is inverted (5, 22, 3, 15) and must add nothing there.
    auto S = Skin();
    S->MaskPicture = MakeBitmap(kW0, kH0, [](int X, int Y) {
        const bool Notch =
            (X == 3 || X == 4 || X == 95 || X == 96) && (Y < kClient.Top || Y >= kClient.Bottom);
        return Notch ? clWhite : clBlack;
    });
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    // For a shaped form these limits replace the picture's 100 x 60 as the least size. Without
    // them the window could not shrink to 8 x 20.
    SF->MinWidth = 1;
    SF->MinHeight = 1;
    SF->SetSkinData(S.get());
    FForm->SetBounds(100, 100, 8, 20);
    // The checks below count only for this exact size and mask rectangle, so the test stops here
    // if either differs. The rectangle's right edge is 95 - 92 = 3 and its bottom edge 55 - 40 =
    // 15.
    ASSERT_EQ(FForm->Width(), 8);
    ASSERT_EQ(FForm->Height(), 20);
    ASSERT_EQ(Show(SF->NewMaskRectArea), "5,22,3,15");
    // These rows lie from the inverted rectangle's bottom edge (15) to the window's last row (19),
    // where the bands overlap. A strip added by mistake would cover columns 3 and 4.
    for (int Y : {15, 16, 19}) {
        EXPECT_FALSE(InWindowRegion(3, Y)) << Y;
        EXPECT_FALSE(InWindowRegion(4, Y)) << Y;
        EXPECT_FALSE(SF->PtInMask(TPoint{3, Y})) << Y;
    }
    EXPECT_TRUE(InWindowRegion(2, 16));
    EXPECT_TRUE(InWindowRegion(5, 16));
    delete FForm;
}

// A mask without a black pixel describes no window at all, so it is not applied. The corner still
// being out and its neighbour still being in show that the old region is kept, neither emptied nor
// replaced by the whole window.
TEST_F(SkinFormTest, AMaskWithoutBlackPixelsKeepsTheRegionItHad) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(kW0, kH0);
    SF->SetSkinData(S.get());
    ASSERT_FALSE(InWindowRegion(0, 0));
    S->MaskPicture = MakeBitmap(kW0, kH0, [](int, int) { return clWhite; });
    // The picture was swapped inside the skin in use, so the region has to be asked for again.
    SF->CreateNewRegion(false);
    EXPECT_FALSE(InWindowRegion(0, 0));
    EXPECT_TRUE(InWindowRegion(1, 0));
    delete FForm;
}

// When two areas share a name the one added last wins. A form without a skin, or a name the skin
// lacks, gives an empty rectangle.
TEST_F(SkinFormTest, SkinAreasAreFoundByTheirLastName) {
    auto S = Skin();
    S->AddSkinArea("panel", TRect{1, 2, 3, 4});
    S->AddSkinArea("panel", TRect{5, 6, 7, 8});
    TspSkinForm* SF = MakeSkinForm(300, 200);
    EXPECT_EQ(Show(SF->GetAreaRect("panel")), Show(TRect{})); // no skin yet
    SF->SetSkinData(S.get());
    EXPECT_EQ(Show(SF->GetAreaRect("panel")), Show(TRect{5, 6, 7, 8}));
    EXPECT_EQ(Show(SF->GetAreaRect("none")), Show(TRect{}));
    delete FForm;
}

// The roll-up mask is fitted to the form's width: its ends, up to 5 and from 35, keep their size
// and the part between them is stretched, while the height stays 10. The mask's corner at x 39
// therefore lands on the window's last column, and row 10 is already outside.
TEST_F(SkinFormTest, RolledUpShapedFormTakesItsRegionFromTheRollUpMask) {
    auto S = Skin();
    // 40 x 10, ends kept up to x 5 and from x 35, the outer corner pixels left out.
    S->RollUpMaskPicture =
        MakeBitmap(40, 10, [](int X, int Y) { return (X == 0 || X == 39) && Y == 0 ? clWhite : clBlack; });
    S->RollUpLeftPoint = TPoint{5, 0};
    S->RollUpRightPoint = TPoint{35, 0};
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    SF->SetSkinData(S.get());
    SF->SetRollUpFormRegion();
    EXPECT_FALSE(InWindowRegion(0, 0));
    EXPECT_TRUE(InWindowRegion(1, 0));
    EXPECT_TRUE(InWindowRegion(150, 5));
    EXPECT_FALSE(InWindowRegion(FForm->Width() - 1, 0));
    EXPECT_TRUE(InWindowRegion(FForm->Width() - 1, 9));
    EXPECT_FALSE(InWindowRegion(150, 10));
    // Without a roll-up mask the region goes.
    S->RollUpMaskPicture.reset();
    SF->SetRollUpFormRegion();
    // With no region set InWindowRegion answers true, even at row 100, far below the 10 rows of
    // the roll-up shape.
    EXPECT_TRUE(InWindowRegion(150, 100));
    delete FForm;
}

// A button that may not be used is disabled in each case, but it is hidden only if it has a
// picture of its own. One that is drawn as part of the frame picture stays visible, because its
// image would remain there anyway. Hiding the caption buttons follows the same rule and takes the
// close button too.
TEST_F(SkinFormTest, BorderIconsAndButtonSwitchesDecideWhichButtonsShow) {
    using B = TspBorderIcon;
    struct Case {
        const char* What;
        TspBorderIcons Icons;
        bool Hide, NoSysMenu, InPicture;
        bool MaxEnabled, MaxVisible, SysEnabled, SysVisible, CloseVisible;
    } Cases[] = {
        {"all icons", {B::biSystemMenu, B::biMaximize}, false, false, true, true, true, true, true, true},
        {"no maximize", {B::biSystemMenu}, false, false, true, false, false, true, true, true},
        {"no maximize, drawn on the frame",
         {B::biSystemMenu},
         false,
         false,
         false,
         false,
         true,
         true,
         true,
         true},
        {"system menu disabled",
         {B::biSystemMenu, B::biMaximize},
         false,
         true,
         true,
         true,
         true,
         false,
         false,
         true},
        {"caption buttons hidden",
         {B::biSystemMenu, B::biMaximize},
         true,
         false,
         true,
         false,
         false,
         false,
         false,
         false},
        {"caption buttons hidden, drawn on the frame",
         {B::biSystemMenu},
         true,
         false,
         false,
         false,
         true,
         false,
         true,
         true},
    };
    for (const Case& C : Cases) {
        auto S = Skin();
        // Switches only the standard buttons between the two ways of drawing; the caption entry in
        // the same list is left alone. This comes before SetSkinData, so the component sees the
        // chosen way when it takes the skin.
        for (auto& D : S->ObjectList)
            if (dynamic_cast<TspDataSkinStdButton*>(D.get())) D->SkinRectInAPicture = C.InPicture;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        // The switches and icons are set before the skin, so SetSkinData already works with them
        // and no further layout call is needed.
        SF->HideCaptionButtons = C.Hide;
        SF->DisableSystemMenu = C.NoSysMenu;
        SF->SetBorderIcons(C.Icons);
        SF->SetSkinData(S.get());
        // References into the component's list are enough here, since nothing rebuilds the list
        // between these lines and the end of the pass.
        auto& Max = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("maxbutton"))];
        auto& Sys = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("sysmenubutton"))];
        auto& Close = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("closebutton"))];
        EXPECT_EQ(Max.Enabled, C.MaxEnabled) << C.What;
        EXPECT_EQ(Max.Visible, C.MaxVisible) << C.What;
        EXPECT_EQ(Sys.Enabled, C.SysEnabled) << C.What;
        EXPECT_EQ(Sys.Visible, C.SysVisible) << C.What;
        EXPECT_EQ(Close.Visible, C.CloseVisible) << C.What;
        delete FForm;
    }
}
