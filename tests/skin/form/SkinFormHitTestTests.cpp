// Hit codes of the skinned and the default frame, hover and press of the frame objects by synthetic
// mouse input, moving and sizing through the window system's loop, and magnetic docking.
#include "SkinFormInputFixture.h"
#include "skin/bases/SkinHint.h"

using namespace skin_form_test;
using namespace win;

namespace {

struct HitCase {
    const char* What;
    TPoint P; // frame coordinates
    LRESULT Want;
};

// Asks the window for its hit code directly, with no pointer moved. WM_NCHITTEST carries screen
// coordinates, so the form's position is added: with the form at (100, 100), frame point (150,
// 100) is sent as (250, 200).
LRESULT HitAt(TCustomForm* F, TPoint P) {
    return SendMessage(F->Handle(), WM_NCHITTEST, 0, MAKELPARAM(F->Left() + P.X, F->Top() + P.Y));
}

} // namespace

TEST_F(SkinFormTest, SkinnedFrameAnswersSizingCaptionClientAndObjectCodes) {
    // 300 x 200: sizing points at (8, 8), (292, 8), (8, 192), (292, 192); client (5, 22, 295, 195).
    const HitCase Normal[] = {
        {"top-left corner", {2, 2}, HTTOPLEFT},
        {"top-right corner", {297, 3}, HTTOPRIGHT},
        {"bottom-left corner", {2, 197}, HTBOTTOMLEFT},
        {"bottom-right corner", {297, 197}, HTBOTTOMRIGHT},
        {"top edge", {150, 1}, HTTOP},
        {"top edge over the caption", {150, 3}, HTTOP},
        {"bottom edge", {150, 198}, HTBOTTOM},
        {"left edge", {1, 100}, HTLEFT},
        {"right edge", {298, 100}, HTRIGHT},
        {"client", {150, 100}, HTCLIENT},
        {"caption", {100, 10}, HTCAPTION},
        {"close button", {287, 11}, HTOBJECT},
        {"frame off every object", {223, 21}, HTOBJECT},
    };
    // The same codes are expected with and without a mask, so each round builds its own skin and
    // form. The form is deleted before S leaves the scope, and the skin data therefore outlives
    // the component that uses it.
    for (bool WithMask : {false, true}) {
        auto S = MakeSizingSkin(FApp.get(), WithMask);
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        ShowForm();
        for (const HitCase& C : Normal)
            EXPECT_EQ(HitAt(FForm, C.P), C.Want) << C.What << " mask " << WithMask;
        delete FForm;
    }

    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    // An object under the pointer keeps the border to itself, but not the caption or the client.
    SF->TestActive(287, 11, true);
    ASSERT_EQ(SF->ActiveObject(), ObjectIndex(SF, "closebutton"));
    // The same point answered HTLEFT in the table above. The pointer is nowhere near the close
    // button here; its being the active object is enough to change the answer.
    EXPECT_EQ(HitAt(FForm, {1, 100}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {100, 10}), HTCAPTION);
    EXPECT_EQ(HitAt(FForm, {150, 100}), HTCLIENT);
    // Clears the active object. Otherwise the HTOBJECT expected at (1, 100) below would come from
    // the hovered button and prove nothing about Sizeable.
    SF->TestActive(-1, -1, false);
    // A form that may not be sized has no sizing border; its caption still moves it.
    SF->Sizeable = false;
    EXPECT_EQ(HitAt(FForm, {1, 100}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {2, 2}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {100, 10}), HTCAPTION);
    // Sizing is allowed again, so that the missing border of the maximized form comes from its
    // state and not from this flag.
    SF->Sizeable = true;
    SF->SetWindowState(wsMaximized);
    Pump();
    EXPECT_EQ(HitAt(FForm, {2, 2}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {1, 100}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {100, 10}), HTCAPTION);
    SF->SetWindowState(wsNormal);
    // Rolled up, the caption still moves the form; nothing sizes it.
    SF->SetRollUpState(true);
    ASSERT_TRUE(SF->RollUpState);
    EXPECT_EQ(HitAt(FForm, {2, 2}), HTOBJECT);
    // Row 25 belongs to the client area of the normal form, which starts at row 22; rolled up, the
    // same point is part of the frame.
    EXPECT_EQ(HitAt(FForm, {150, 25}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {100, 10}), HTCAPTION);
    delete FForm;
}

// No skin data is set, so the form answers by its built-in frame. Its corners are smaller than
// those of the fixture skin: at column 298, row 2 is still the top-right corner while row 5 is
// already the plain right edge.
TEST_F(SkinFormTest, DefaultFrameAnswersByItsTwoPixelBorder) {
    TspSkinForm* SF = MakeSkinForm(300, 200);
    ShowForm();
    const HitCase Cases[] = {
        {"top-left", {1, 1}, HTTOPLEFT},         {"top-right", {298, 2}, HTTOPRIGHT},
        {"bottom-left", {2, 198}, HTBOTTOMLEFT}, {"bottom-right", {298, 198}, HTBOTTOMRIGHT},
        {"right edge", {298, 5}, HTRIGHT},       {"left edge", {0, 100}, HTLEFT},
        {"top edge", {100, 2}, HTTOP},           {"bottom edge", {100, 199}, HTBOTTOM},
        {"caption", {100, 12}, HTCAPTION},       {"client", {150, 100}, HTCLIENT},
    };
    for (const HitCase& C : Cases)
        EXPECT_EQ(HitAt(FForm, C.P), C.Want) << C.What;
    SF->Sizeable = false;
    EXPECT_EQ(HitAt(FForm, {1, 1}), HTOBJECT);
    EXPECT_EQ(HitAt(FForm, {100, 12}), HTCAPTION);
    delete FForm;
}

TEST_F(SkinFormTest, CaptionButtonsHoverPressAndReleaseInTheirOrder) {
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    TMessageTrace Trace;
    // Must come before any change to an object: the list entries are replaced by new ones that
    // copy only the name, the two rectangles and RollUp. An Enabled flag cleared earlier would be
    // lost. The order of the list stays, so indices remain valid.
    TraceObjects(SF, Trace);
    SF->ObjectList[ObjectIndex(SF, "minbutton")]->Enabled = false;
    // Time moves only by the session's clock. Advancing it makes the hover timer due, and pumping
    // then delivers the pending input and the timer's message.
    auto Advance = [&](int Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    };

    const TPoint Close = ObjectCentre(SF, "closebutton");
    Display().MouseMove(Close.X, Close.Y);
    Advance(kHoverTimerInterval);
    EXPECT_EQ(Trace, (TMessageTrace{"enter closebutton"}));
    EXPECT_TRUE(SF->HoverTimer()->Enabled());

    // The hover timer follows the pointer from object to object; a disabled one is passed over.
    Trace.clear();
    const TPoint Min = ObjectCentre(SF, "minbutton");
    Display().MouseMove(Min.X, Min.Y);
    Advance(kHoverTimerInterval);
    // The move arrives while the close button is still the active object, so that button gets it,
    // with the minimize button's coordinates. Only the poll after it finds the pointer gone and
    // sends the leave; no enter follows, because the new object is disabled.
    EXPECT_EQ(Trace, (TMessageTrace{"move closebutton 251,11", "leave closebutton"}));
    Trace.clear();
    const TPoint Max = ObjectCentre(SF, "maxbutton");
    Display().MouseMove(Max.X, Max.Y);
    Advance(kHoverTimerInterval);
    ASSERT_EQ(Trace, (TMessageTrace{"enter maxbutton"}));

    // A press captures the mouse for the button; its release comes back to it in frame coordinates,
    // also outside the window.
    Trace.clear();
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Trace, (TMessageTrace{"down maxbutton 269,11"}));
    EXPECT_EQ(GetCapture(), FForm->Handle());
    EXPECT_EQ(SF->CaptureObject(), ObjectIndex(SF, "maxbutton"));
    Trace.clear();
    // Screen point (60, 70) lies outside the form at (100, 100), which gives the frame coordinates
    // (-40, -30) expected for the release. The captured move itself adds nothing to the trace.
    Display().MouseMove(60, 70);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Trace, (TMessageTrace{"up maxbutton -40,-30"}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SF->CaptureObject(), -1);
    // Out of the window, the next poll clears the hover and stops the timer.
    Trace.clear();
    Advance(kHoverTimerInterval);
    EXPECT_EQ(Trace, (TMessageTrace{"leave maxbutton"}));
    EXPECT_EQ(SF->ActiveObject(), -1);
    EXPECT_FALSE(SF->HoverTimer()->Enabled());

    // Deactivation takes the hover away.
    Display().MouseMove(Max.X, Max.Y);
    Advance(kHoverTimerInterval);
    Trace.clear();
    FForm->Perform(WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(Trace, (TMessageTrace{"leave maxbutton"}));
    // Makes the frame active again, so that the silence expected below is due to the disabled
    // button and not to an inactive form.
    FForm->Perform(WM_NCACTIVATE, TRUE, 0);

    // A disabled object is never hovered and hears nothing of a press.
    Trace.clear();
    Display().MouseMove(Min.X, Min.Y);
    Pump();
    Display().MouseDown();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Trace, TMessageTrace{});
    EXPECT_EQ(GetCapture(), nullptr);
    delete FForm;
}

TEST_F(SkinFormTest, ACaptionPressDoesNotCaptureAndARightClickReachesTheObject) {
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    TMessageTrace Trace;
    TraceObjects(SF, Trace);
    // Calls the component directly, in frame coordinates and without a window message. The press
    // tests the point itself, which is why the trace has an enter before the down although no
    // timer has run.
    SF->MouseDown(mbLeft, 100, 10);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Trace, (TMessageTrace{"enter caption", "down caption 100,10"}));
    SF->MouseUp(mbLeft, 100, 10);
    Trace.clear();
    const TPoint Close = ObjectCentre(SF, "closebutton");
    // The clock is not advanced here, so no hover poll comes between the move and the press, and
    // the caption is still the active object when the move arrives.
    Display().MouseMove(Close.X, Close.Y);
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    Pump();
    // The move reaches the object hovered until the press tests the point again.
    EXPECT_EQ(Trace, (TMessageTrace{"move caption 287,11", "leave caption", "enter closebutton",
                                    "rdown closebutton 287,11", "rup closebutton 287,11"}));
    delete FForm;
}

TEST_F(SkinFormTest, CaptionAndBordersMoveAndSizeTheFormThroughTheLoop) {
    Display().SetMonitors({Monitor({0, 0, 1024, 768}, {0, 0, 1024, 768}, true)});
    // A border moves only its own sides, the caption moves all four. The form starts at (100, 100,
    // 400, 300): dragging the top-left corner by (20, 10) gives (120, 110, 400, 300), which is 280
    // x 190, while the caption keeps 300 x 200.
    struct Case {
        const char* What;
        TPoint From; // frame coordinates of the press
        TRect Want;  // the bounds after dragging by (20, 10)
    } Cases[] = {
        {"caption", {100, 10}, {120, 110, 420, 310}},       {"left", {1, 100}, {120, 100, 400, 300}},
        {"right", {298, 100}, {100, 100, 420, 300}},        {"top", {150, 1}, {100, 110, 400, 300}},
        {"bottom", {150, 198}, {100, 100, 400, 310}},       {"top-left", {2, 2}, {120, 110, 400, 300}},
        {"top-right", {297, 2}, {100, 110, 420, 300}},      {"bottom-left", {2, 197}, {120, 100, 400, 310}},
        {"bottom-right", {297, 197}, {100, 100, 420, 310}},
    };
    for (const Case& C : Cases) {
        auto S = MakeSizingSkin(FApp.get(), true);
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        ShowForm();
        Display().MouseMove(100 + C.From.X, 100 + C.From.Y);
        // The whole drag is put in before the pump. The press starts the window system's own loop,
        // which takes the move and the release from the waiting input and has ended by the time
        // Pump returns.
        Display().MouseDown();
        Display().MouseMove(120 + C.From.X, 110 + C.From.Y);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), C.Want) << C.What;
        EXPECT_FALSE(SF->InMoveSizeLoop()) << C.What;
        // The frame follows the new size: client inset and the region's lost corners.
        EXPECT_EQ(SF->NewClRect, (TRect{5, 22, C.Want.Width() - 5, C.Want.Height() - 5})) << C.What;
        // The mask cuts the last pixel of the bottom row, and its neighbour stays. For the right
        // edge the form becomes 320 x 200, so (319, 199) must be outside and (318, 199) inside; a
        // region left at the old size would fail this.
        EXPECT_FALSE(InWindowRegion(C.Want.Width() - 1, C.Want.Height() - 1)) << C.What;
        EXPECT_TRUE(InWindowRegion(C.Want.Width() - 2, C.Want.Height() - 1)) << C.What;
        delete FForm;
    }
    // Escape puts the form back, and its frame with it.
    {
        auto S = MakeSizingSkin(FApp.get(), true);
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        ShowForm();
        // Screen (397, 297) is frame point (297, 197), the bottom-right corner. The drag by (50,
        // 40) would end at (450, 340).
        Display().MouseMove(397, 297);
        Display().MouseDown();
        Display().MouseMove(447, 337);
        // Escape has to come before the release; the other way round, the release would end the
        // loop and the new size would stay.
        Display().KeyPress(VK_ESCAPE);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 400, 300}));
        EXPECT_EQ(SF->NewClRect, (TRect{5, 22, 295, 195}));
        EXPECT_FALSE(InWindowRegion(299, 199));
        EXPECT_TRUE(InWindowRegion(298, 199));
        delete FForm;
    }
    // Sizing stops at the minimum size.
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    SF->MinWidth = 250;
    SF->MinHeight = 150;
    ShowForm();
    Display().MouseMove(397, 297);
    Display().MouseDown();
    // The pointer goes back by (197, 97), which would leave 103 x 103. Both sides stop at the
    // minimum instead, 250 x 150, with the top-left corner unmoved.
    Display().MouseMove(200, 200);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(FForm->BoundsRect(), (TRect{100, 100, 350, 250}));
    delete FForm;
}

TEST_F(SkinFormTest, MagneticDockingSnapsNearTheWorkAreaEdgesAndStaysUntilPulledAway) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    TspSkinForm* SF = MakeSkinForm(200, 100);
    ShowForm();
    auto Cursor = [&](int X, int Y) {
        Display().MouseMove(X, Y);
        Pump();
    };
    // An edge snaps when it is less than 10 pixels from the work area's edge, on either side. For
    // the right one, left 591 puts the form's edge at 791, 9 short of 800, so it becomes 600; at
    // 590 the gap is 10 and nothing happens. The last case snaps on both axes at once.
    struct Case {
        int L, T, WantL, WantT;
    } Fresh[] = {
        {9, 300, 0, 300},     {10, 300, 10, 300},   {-9, 300, 0, 300},    {300, 9, 300, 0},
        {300, -10, 300, -10}, {591, 300, 600, 300}, {609, 300, 600, 300}, {590, 300, 590, 300},
        {300, 461, 300, 470}, {300, 460, 300, 460}, {5, 465, 0, 470},
    };
    for (const Case& C : Fresh) {
        SF->Form()->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100)); // clears the stick flags
        // The cursor is put at a known place because the docking remembers where it was when the
        // form stuck, and later pulls are measured from there.
        Cursor(400, 300);
        int L = C.L, T = C.T;
        // L and T are passed as the proposed position and come back changed in place, so the form
        // itself is not moved.
        SF->DoMagnetic(L, T, 200, 100);
        EXPECT_EQ((TPoint{L, T}), (TPoint{C.WantL, C.WantT})) << C.L << "," << C.T;
    }
    // Stuck at the left edge: it stays while the cursor moves up to M pixels, then follows the cursor.
    auto Stick = [&] {
        SF->Form()->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
        Cursor(400, 300);
        int L = 5, T = 300;
        SF->DoMagnetic(L, T, 200, 100);
        ASSERT_EQ(L, 0);
    };
    // Once stuck, the cursor's way from 400 decides, not the proposed L. At 410 it has moved 10,
    // so even L = 15 stays at 0. At 411 the form lets go and lands at 411 - 400 = 11, although L =
    // -3 is near the edge; 389 gives -11 likewise.
    struct Pull {
        int CursorX, L, Want;
    } Pulls[] = {{410, 15, 0}, {410, -5, 0}, {411, -3, 11}, {389, 2, -11}};
    for (const Pull& P : Pulls) {
        // Each pull needs a fresh stick, since a pull that lets go would change the start of the
        // next one.
        Stick();
        Cursor(P.CursorX, 300);
        int L = P.L, T = 300;
        SF->DoMagnetic(L, T, 200, 100);
        EXPECT_EQ(L, P.Want) << P.CursorX << " " << P.L;
    }
    delete FForm;
}

TEST_F(SkinFormTest, MagneticFormDocksWhileMovedByItsCaption) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    SF->Magnetic = true;
    ShowForm();
    // Screen (200, 110) is frame point (100, 10), on the caption. The drag goes 93 pixels left and
    // stays level, so only the left edge comes within reach of docking.
    Display().MouseMove(200, 110);
    Display().MouseDown();
    Display().MouseMove(107, 110); // left would be 7
    Display().MouseUp();
    Pump();
    EXPECT_EQ(FForm->Left(), 0);
    EXPECT_EQ(FForm->Top(), 100);
    delete FForm;
}

TEST_F(SkinFormTest, ShapedFormDragsByItsBodySizesByItsBorderAndSnaps) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    Pump();
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    SF->DraggAble = true;
    SF->Magnetic = true;
    SF->SetSkinData(S.get());
    ShowForm();
    // With no insets the client area is the whole window, so HitAt's frame coordinates are client
    // coordinates here too.
    ASSERT_EQ(Insets(), (TRect{0, 0, 0, 0}));
    // Hit codes in client coordinates: the border sizes, the body is client.
    const HitCase Cases[] = {
        {"body", {150, 100}, HTCLIENT},
        {"left edge", {1, 100}, HTLEFT},
        {"bottom-right", {298, 198}, HTBOTTOMRIGHT},
        {"top edge", {150, 1}, HTTOP},
    };
    for (const HitCase& C : Cases)
        EXPECT_EQ(HitAt(FForm, C.P), C.Want) << C.What;

    // Pressed on the body, the form follows the pointer, and docks at the work area's left edge.
    Display().MouseMove(250, 200);
    Display().MouseDown();
    Display().MouseMove(280, 220);
    Pump();
    EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{130, 120}));
    // The form was gripped 150 pixels from its left edge, so a pointer at 155 proposes left 5,
    // close enough to snap to 0. The button is still down: docking shows during the drag and does
    // not wait for the release.
    Display().MouseMove(155, 220);
    Pump();
    EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{0, 120})) << "docked: 5 would be left";
    Display().MouseUp();
    Display().MouseMove(200, 250);
    Pump();
    EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{0, 120})) << "released: no more dragging";

    // A press on the caption object goes to the object (which drags the form, see below); its double
    // click maximizes.
    TMessageTrace Trace;
    TraceObjects(SF, Trace);
    // Lets the double-click time run out since the press on the body, so that it cannot be paired
    // with the clicks that follow.
    FSession->Clock().Advance(GetDoubleClickTime() + 1);
    Display().DoubleClick(FForm->Left() + 100, FForm->Top() + 10);
    Pump();
    EXPECT_EQ(SF->WindowState, wsMaximized);
    // The maximized form fills the work area, 570 high, and not the monitor's 600.
    EXPECT_EQ(FForm->BoundsRect(), (TRect{0, 0, 800, 570}));
    ASSERT_FALSE(Trace.empty());
    EXPECT_NE(std::find(Trace.begin(), Trace.end(), "down caption 100,10"), Trace.end());
    EXPECT_NE(std::find(Trace.begin(), Trace.end(), "dblclick caption"), Trace.end());
    delete FForm;
}

TEST_F(SkinFormTest, ShapedFormDragsByItsCaptionUntilReleased) {
    Display().SetMonitors({Monitor({0, 0, 800, 600}, {0, 0, 800, 570}, true)});
    Pump();
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    SF->SetSkinData(S.get());
    ShowForm();
    ASSERT_FALSE(SF->DraggAble) << "the body does not drag; the caption does all the same";
    TMessageTrace Trace;
    TraceObjects(SF, Trace);
    const TPoint P = ObjectCentre(SF, "caption");
    Display().MouseMove(P.X, P.Y);
    Display().MouseDown();
    Display().MouseMove(P.X + 30, P.Y + 20);
    Pump();
    EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{130, 120}));
    EXPECT_NE(std::find(Trace.begin(), Trace.end(),
                        "down caption " + std::to_string(P.X - 100) + "," + std::to_string(P.Y - 100)),
              Trace.end())
        << "the press is reported too";
    Display().MouseUp();
    Display().MouseMove(P.X + 60, P.Y + 40);
    Pump();
    EXPECT_EQ((TPoint{FForm->Left(), FForm->Top()}), (TPoint{130, 120})) << "released: no more dragging";

    // A maximized form stays where it is.
    SF->SetWindowState(wsMaximized);
    Pump();
    const TRect Max = FForm->BoundsRect();
    // The caption is looked up again because maximizing moved the form and may have resized its
    // objects; the old point P no longer stands for its centre.
    const TPoint Q = ObjectCentre(SF, "caption");
    Display().MouseMove(Q.X, Q.Y);
    Display().MouseDown();
    Display().MouseMove(Q.X + 30, Q.Y + 20);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(FForm->BoundsRect(), Max);

    // A double click on the caption of the normal form maximizes it: the drag its first press began
    // does not move the maximized form before the button comes up.
    SF->SetWindowState(wsNormal);
    Pump();
    const TPoint R = ObjectCentre(SF, "caption");
    Display().MouseMove(R.X, R.Y);
    // The double click is made of a full click and a separate press with no time passing between
    // them. This leaves the button down after the form is maximized, so the next move can show
    // whether a drag is still going on.
    Display().Click(R.X, R.Y);
    Pump();
    Display().MouseDown();
    Pump();
    ASSERT_EQ(SF->WindowState, wsMaximized);
    const TRect Doubled = FForm->BoundsRect();
    Display().MouseMove(R.X + 30, R.Y + 20);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(FForm->BoundsRect(), Doubled);
    delete FForm;
}

TEST_F(SkinFormTest, ShapedFormTakesTheCursorOfTheObjectUnderThePointer) {
    auto S = MakeSizingSkin(FApp.get());
    // The cursor is the skin's start index plus an object's own index, 100 + 5 = 105 over the
    // close button. An object with -1 falls back to the form's index, 100 + 2 = 102, as does a
    // point off the objects.
    S->StartCursorIndex = 100;
    S->CursorIndex = 2;
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    SF->UseSkinCursors = true;
    SF->SetSkinData(S.get());
    ShowForm();
    SF->ObjectList[ObjectIndex(SF, "closebutton")]->CursorIndex = 5;
    SF->ObjectList[ObjectIndex(SF, "maxbutton")]->CursorIndex = -1;
    struct Case {
        const char* Where;
        TCursor Want;
    } Cases[] = {{"closebutton", 105}, {"maxbutton", 102}, {"", 102}};
    for (const Case& C : Cases) {
        // The empty name stands for a point in the body, where there is no object to look up.
        TPoint P = *C.Where ? ObjectCentre(SF, C.Where) : TPoint{FForm->Left() + 150, FForm->Top() + 100};
        Display().MouseMove(P.X, P.Y);
        FSession->Clock().Advance(kHoverTimerInterval);
        Pump();
        EXPECT_EQ(FForm->Cursor(), C.Want) << C.Where;
    }
    // A form without a cursor in the skin has the default one.
    S->CursorIndex = -1;
    // Called by hand because the pointer does not move after the index is changed; it still rests
    // on the body from the last case.
    SF->TestCursors();
    EXPECT_EQ(FForm->Cursor(), crDefault);
    delete FForm;
}

TEST_F(SkinFormTest, ObjectHintsShowThroughTheSkinnedHintOnlyWhenAskedFor) {
    auto S = MakeSizingSkin(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    ASSERT_TRUE(SF->DrawnActive());
    // The form owns the hint, so it is freed with FForm at the end and must not be deleted here.
    auto* Hint = new TspSkinHint(FForm);
    SF->SkinHint = Hint;
    const int Close = ObjectIndex(SF, "closebutton");
    // The button must have a hint text, or a hint that stays hidden would say nothing about
    // ShowObjectHint.
    ASSERT_FALSE(SF->ObjectList[static_cast<std::size_t>(Close)]->Hint.empty());
    struct Case {
        const char* What;
        bool Show;
        bool Want;
    } Cases[] = {{"hints off", false, false}, {"hints on", true, true}};
    for (const Case& C : Cases) {
        SF->ShowObjectHint = C.Show;
        SF->TestActive(287, 11, true);
        ASSERT_EQ(SF->ActiveObject(), Close) << C.What;
        // The hint comes after the application's hint pause.
        FSession->Clock().Advance(static_cast<unsigned>(FApp->HintPause) + 1);
        Pump();
        EXPECT_EQ(Hint->IsVisible(), C.Want) << C.What;
        // Besides hiding the hint, this clears the active object, so the next round enters the
        // button anew and its hint pause starts from there.
        SF->TestActive(-1, -1, false);
        EXPECT_FALSE(Hint->IsVisible()) << C.What << ": leaving hides it";
    }
    delete FForm;
}
