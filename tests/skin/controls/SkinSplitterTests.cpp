// The splitters: finding the control beside the bar, the sizes a drag gives (bounds, snapping, a
// veto, Escape), the thickness from the skin, and the face drawn from the skin's picture.
#include "ControlTestSupport.h"
#include "tests/skin/bases/SkinControlFixture.h"

#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinSplitter.h"
#include "skin/form/SkinnedClasses.h"

using namespace skin_controls_test;
using namespace win;

namespace {

// The tests add a small picture and three splitter descriptions to the fixture's skin, then check
// sizes and pixels that follow from them. For the drags, Pair sets a side control and a splitter
// on one edge of a 200 x 100 parent, and Drag sends the splitter the mouse messages a user would
// cause. The results are read from the side control's width or height, depending on the edge. The
// later tests leave dragging aside and look at thickness, drawing and how a skin reaches the
// splitter.
constexpr TColor kTop = 0x0000C0, kMiddle = 0x00C000, kBottom = 0xC00000, kGrip = 0x00FFFF,
                 kGripClear = 0xFF00FF;

// A 16 x 8 picture: a 6 x 8 bar at the left (two red rows, green, two blue rows) and a 4 x 2 grip at
// x 8..11 whose first column is the grip's transparent colour.
TColor SplitPicture(int X, int Y) {
    // The grip is tested first because its columns also satisfy X >= 6 and would otherwise come
    // back as 0.
    if (X >= 8 && X < 12 && Y < 2) return X == 8 ? kGripClear : kGrip;
    if (X >= 6) return 0;
    // Rows 0 and 1 are the top, 6 and 7 the bottom, and 2 to 5 the middle.
    return Y < 2 ? kTop : Y >= 6 ? kBottom : kMiddle;
}

class SkinSplitterTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"split.bmp", 16, 8, SplitPicture}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        // The index equals the number of the fixture's own pictures, so it finds split.bmp only
        // while extra pictures are numbered straight after those.
        const std::string Picture = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        // The points at y 2 and y 6 keep the two rows at each end fixed and leave rows 2 to 5 to
        // fill a longer bar. The skinrect is 6 wide, which is the thickness a vertical splitter
        // takes; hsplitter's is 4 high for a horizontal one.
        return {{"vsplitter:splitter", Picture +
                                           "skinrect=0,0,6,8\nlefttoppoint=0,2\nleftbottompoint=0,6\n"
                                           "gripperrect=8,0,12,2\ngrippertransparent=1\n"
                                           "grippertransparentcolor=" +
                                           std::to_string(kGripClear)},
                {"hsplitter:splitter", Picture + "skinrect=0,0,8,4\n"},
                {"nopicture:splitter", "pictureindex=-1\nskinrect=0,0,5,5\n"}};
    }

    // A 200 x 100 parent holding Side (aligned A, 50 thick) with a splitter after it on the same edge.
    template <class TSplit> TSplit* Pair(TAlign A, TControl*& Side) {
        auto* P = new THost(FOwner.get());
        P->SetBounds(0, 0, 200, 100);
        P->SetParent(FHost->Parent() ? FHost->Parent() : FHost);
        P->HandleNeeded();
        Side = new THost(FOwner.get());
        // Both sides are 50, so whichever one the alignment stretches, the other stays 50 as the
        // thickness.
        Side->SetBoundsRect(TRect{0, 0, 50, 50});
        Side->SetAlign(A);
        Side->SetParent(P);
        auto* S = new TSplit(FOwner.get());
        // Placed past the side control so the alignment puts it beside it.
        S->SetBounds(100, 60, 3, 3);
        S->SetAlign(A);
        S->SetParent(P);
        return S;
    }
    static void Mouse(TControl* C, UINT Msg, int X, int Y) {
        // The left-button flag goes with the press and the moves but not with the release, when
        // the button is already up. Offsets such as -25 are packed into 16-bit words and have to
        // be read back as signed.
        C->Perform(Msg, Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(X, Y));
    }
    // A drag on S from (0, 0) by D along the bar's axis, released there when Release.
    static void Drag(TspCustomSplitter* S, int D, bool Release = true) {
        // A bar aligned top or bottom lies flat and is dragged along Y; the others are dragged
        // along X.
        const bool Across = S->Align() == alTop || S->Align() == alBottom;
        Mouse(S, WM_LBUTTONDOWN, 0, 0);
        Mouse(S, WM_MOUSEMOVE, Across ? 0 : D, Across ? D : 0);
        if (Release) Mouse(S, WM_LBUTTONUP, Across ? 0 : D, Across ? D : 0);
    }
    // The extent that a drag on this edge changes: height for top and bottom, width otherwise.
    static int SizeOf(TControl* C, TAlign A) {
        return A == alTop || A == alBottom ? C->Height() : C->Width();
    }
};

TEST_F(SkinSplitterTest, FindsTheVisibleEnabledControlOnItsAlignedSideOnly) {
    for (TAlign A : {alLeft, alRight, alTop, alBottom}) {
        TControl* Side = nullptr;
        // Each pass builds its own parent, so side controls from earlier passes are not siblings
        // of this splitter.
        auto* S = Pair<TspCustomSplitter>(A, Side);
        EXPECT_EQ(S->FindControl(), Side) << A;
        Side->SetEnabled(false);
        EXPECT_EQ(S->FindControl(), nullptr) << A;
        Side->SetEnabled(true);
        // A collapsed control keeps a pixel on the splitter's side to be found by.
        if (A == alLeft || A == alRight)
            Side->SetWidth(0);
        else
            Side->SetHeight(0);
        EXPECT_EQ(S->FindControl(), Side) << A;
        Side->SetVisible(false);
        EXPECT_EQ(S->FindControl(), nullptr) << A;
    }
    for (TAlign A : {alClient, alNone}) {
        TControl* Side = nullptr;
        auto* S = Pair<TspCustomSplitter>(alLeft, Side);
        // With no edge to size against, the splitter finds nothing and the drag has to leave the
        // side control at 50.
        S->SetAlign(A);
        EXPECT_EQ(S->FindControl(), nullptr) << A;
        Drag(S, 10);
        EXPECT_EQ(Side->Width(), 50) << A;
    }
}

TEST_F(SkinSplitterTest, DragSizesTheControlWithinMinSizeAndRoomAndSnapsToNothing) {
    // The side control starts at 50 and the minimum is 30. Moving left by 15 gives 35, which is
    // allowed. Moving left by 25 gives 25, below the minimum: with snapping the control collapses
    // to 0, without it the size stops at 30. On the right and bottom edges the signs turn round,
    // so a move of -20 widens a right control to 70.
    struct Case {
        TAlign Align;
        int Move;
        bool Snap;
        int Want;
    } Cases[] = {
        {alLeft, 20, true, 70},
        {alLeft, -15, true, 35},
        {alLeft, -25, true, 0},
        {alLeft, -25, false, 30},
        {alRight, -20, true, 70},
        {alRight, 25, false, 30},
        {alTop, 10, true, 60},
        {alTop, -30, true, 0},
        {alBottom, -10, true, 60},
        // The room left: 200 - MinSize 30 - the splitter's 3 = 167 wide, 100 - 30 - 3 = 67 high.
        {alLeft, 500, true, 167},
        {alRight, -500, true, 167},
        {alTop, 500, true, 67},
        {alBottom, -500, true, 67},
    };
    for (const Case& C : Cases) {
        TControl* Side = nullptr;
        auto* S = Pair<TspCustomSplitter>(C.Align, Side);
        S->AutoSnap = C.Snap;
        control_test::TEventLog Log;
        S->OnMoved = Log.Notify("moved");
        Drag(S, C.Move, false);
        // The control follows during the drag already.
        EXPECT_EQ(SizeOf(Side, C.Align), C.Want) << C.Align << " " << C.Move;
        EXPECT_TRUE(S->Dragging());
        // The release comes at (0, 0), not where the move ended, so the unchanged size shows that
        // the release point is not taken as another move.
        Mouse(S, WM_LBUTTONUP, 0, 0);
        EXPECT_FALSE(S->Dragging());
        EXPECT_EQ(SizeOf(Side, C.Align), C.Want) << C.Align << " " << C.Move;
        // A drag of one move and its end gives two notifications; the Escape test expects the same
        // count.
        EXPECT_EQ(Log.Count("moved"), 2) << C.Align << " " << C.Move;
    }
}

TEST_F(SkinSplitterTest, ARightOrBottomControlKeepsItsFarEdge) {
    TControl* Side = nullptr;
    auto* S = Pair<TspCustomSplitter>(alRight, Side);
    Drag(S, -20);
    // The control lay from 150 to 200. Widened by 20 it starts at 130 with its right edge still at
    // 200, and the 3-pixel splitter in front of it starts at 127.
    EXPECT_EQ(Side->BoundsRect(), (TRect{130, 0, 200, 100}));
    EXPECT_EQ(S->Left(), 127);
}

TEST_F(SkinSplitterTest, OnCanResizeVetoesAMoveAndMayChangeTheSize) {
    TControl* Side = nullptr;
    auto* S = Pair<TspCustomSplitter>(alLeft, Side);
    bool Accept = false;
    int Forced = 0;
    // The handler gets the proposed size and can both refuse it and replace it. Forced at 0 leaves
    // the proposal alone.
    S->OnCanResize = [&](TObject*, int& NewSize, bool& Ok) {
        Ok = Accept;
        if (Forced) NewSize = Forced;
    };
    Drag(S, 20, false);
    EXPECT_EQ(Side->Width(), 50);
    EXPECT_TRUE(S->Dragging()); // the drag goes on
    Accept = true;
    Forced = 90;
    // A move to 10 would not propose 90 by itself, so this width shows that the handler's value is
    // the one applied.
    Mouse(S, WM_MOUSEMOVE, 10, 0);
    EXPECT_EQ(Side->Width(), 90);
    Mouse(S, WM_LBUTTONUP, 10, 0);
}

TEST_F(SkinSplitterTest, EscapeInTheActiveControlEndsTheDragAndGivesItsKeyHandlerBack) {
    auto* F = new TForm(FOwner.get());
    F->SetBounds(0, 0, 300, 200);
    TControl* Side = nullptr;
    auto* S = Pair<TspCustomSplitter>(alLeft, Side);
    // The whole 200 x 100 parent moves onto the form, because the drag takes its Escape key from
    // the form's active control.
    S->Parent()->SetParent(F);
    auto* Edit = Child<THost>(F, "Edit", TRect{210, 0, 260, 20});
    std::vector<WORD> Seen;
    // Records what reaches the control's own handler, so that a key swallowed by the splitter
    // shows up as missing.
    Edit->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Seen.push_back(Key); };
    F->Show();
    F->SetActiveControl(Edit);
    control_test::TEventLog Log;
    S->OnMoved = Log.Notify("moved");
    Drag(S, 20, false);
    ASSERT_EQ(Side->Width(), 70);
    WORD Key = 'A';
    // Calling through OnKeyDown runs whatever handler is set at that moment: the splitter's during
    // the drag, and the control's own again afterwards.
    Edit->OnKeyDown(Edit, Key, {}); // other keys still reach the control's own handler
    Key = VK_ESCAPE;
    Edit->OnKeyDown(Edit, Key, {});
    EXPECT_FALSE(S->Dragging());
    // Only 'A' was passed on; the Escape that ended the drag was kept from the control.
    EXPECT_EQ(Seen, std::vector<WORD>{'A'});
    // The size already applied stays; later moves change nothing.
    Mouse(S, WM_MOUSEMOVE, 40, 0);
    EXPECT_EQ(Side->Width(), 70);
    EXPECT_EQ(Log.Count("moved"), 2);
    // Key is passed by reference and a handler may have changed it, so it is set again before the
    // next call.
    Key = VK_ESCAPE;
    Edit->OnKeyDown(Edit, Key, {});
    EXPECT_EQ(Seen, (std::vector<WORD>{'A', VK_ESCAPE}));
}

// A modal form (its WM_CANCELMODE) or another window taking the mouse ends the drag as Escape does:
// the bar stops following and the active control's key handler is its own again.
TEST_F(SkinSplitterTest, CancelModeOrAnotherWindowTakingTheMouseEndsTheDrag) {
    for (const bool CancelMode : {true, false}) {
        SCOPED_TRACE(CancelMode ? "cancel mode" : "mouse taken");
        auto* F = new TForm(FOwner.get());
        F->SetBounds(0, 0, 300, 200);
        TControl* Side = nullptr;
        auto* S = Pair<TspCustomSplitter>(alLeft, Side);
        S->Parent()->SetParent(F);
        auto* Edit = Child<THost>(F, CancelMode ? "Edit1" : "Edit2", TRect{210, 0, 260, 20});
        std::vector<WORD> Seen;
        Edit->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Seen.push_back(Key); };
        F->Show();
        F->SetActiveControl(Edit);
        Drag(S, 20, false);
        ASSERT_TRUE(S->Dragging());
        if (CancelMode)
            S->Perform(WM_CANCELMODE, 0, 0);
        else
            SetCapture(Edit->Handle());
        EXPECT_FALSE(S->Dragging());
        // This move arrives after the drag has ended, so the width stays at the 50 + 20 = 70
        // reached before.
        Mouse(S, WM_MOUSEMOVE, 40, 0);
        EXPECT_EQ(Side->Width(), 70);
        WORD Key = VK_ESCAPE;
        Edit->OnKeyDown(Edit, Key, {});
        EXPECT_EQ(Seen, std::vector<WORD>{VK_ESCAPE});
        // In the second pass the edit holds the mouse. Capture outlives the test's own calls, so
        // it is given back before the form is hidden.
        ReleaseCapture();
        F->Hide();
    }
}

TEST_F(SkinSplitterTest, OnlyVisibleControlsTakeRoomOnEitherAxis) {
    for (TAlign A : {alLeft, alTop}) {
        TControl* Side = nullptr;
        auto* S = Pair<TspCustomSplitter>(A, Side);
        // A hidden 40-pixel control on the same edge leaves the room as it was.
        auto* Hidden = new THost(FOwner.get());
        Hidden->SetBoundsRect(TRect{150, 60, 190, 99});
        Hidden->SetAlign(A == alLeft ? alRight : alBottom);
        // If the hidden control were counted, the left case would stop 40 pixels earlier, at 167 -
        // 40 = 127.
        Hidden->SetVisible(false);
        Hidden->SetParent(S->Parent());
        Drag(S, 500);
        EXPECT_EQ(SizeOf(Side, A), A == alLeft ? 167 : 67) << A;
    }
}

TEST_F(SkinSplitterTest, ADragAfterTheControlWasResizedElsewhereStillApplies) {
    TControl* Side = nullptr;
    auto* S = Pair<TspCustomSplitter>(alLeft, Side);
    Drag(S, -10);
    ASSERT_EQ(Side->Width(), 40);
    // The first drag ended at 40 and the next one asks for 60 - 20 = 40 again. A splitter that
    // compared with its last applied size instead of the real width would skip the change.
    Side->SetWidth(60);
    // Back to 40, the size the last drag ended at.
    Drag(S, -20);
    EXPECT_EQ(Side->Width(), 40);
}

TEST_F(SkinSplitterTest, ACustomSplitterFollowsItsAlignmentWithTheCursor) {
    TControl* Side = nullptr;
    auto* S = Pair<TspCustomSplitter>(alLeft, Side);
    EXPECT_EQ(S->Cursor(), crHSplit);
    S->SetAlign(alTop);
    EXPECT_EQ(S->Cursor(), crVSplit);
    // A cursor set by hand has to survive the next change of alignment, while the two defaults
    // above follow it.
    S->SetCursor(crHandPoint);
    S->SetAlign(alLeft);
    EXPECT_EQ(S->Cursor(), crHandPoint);
}

TEST_F(SkinSplitterTest, ThicknessComesFromTheDescriptionOrTheDefaultSize) {
    auto* S = Make<TspSkinSplitter>("vsplitter", TRect{0, 0, 3, 80});
    S->SetAlign(alLeft);
    // The steps run in order on one splitter and build on each other: the DefaultSize of 7 set in
    // the third is what the transparent and undescribed steps fall back to. Where only a field or
    // the transparency changes, ChangeSkinData is called so that the thickness is worked out
    // again.
    struct Step {
        const char* What;
        std::function<void()> Do;
        int Width;
    } Steps[] = {
        {"described", [] {}, 6},
        {"no skin", [&] { S->SetSkinData(nullptr); }, kspSplitterDefaultSize},
        {"other default", [&] { S->DefaultSize = 7, S->ChangeSkinData(); }, 7},
        {"skin again", [&] { S->SetSkinData(FSkin); }, 6},
        {"transparent", [&] { S->SetTransparent(true), S->ChangeSkinData(); }, 7},
        {"opaque", [&] { S->SetTransparent(false), S->ChangeSkinData(); }, 6},
        {"no description", [&] { S->SkinDataName = "none", S->ChangeSkinData(); }, 7},
    };
    for (const Step& St : Steps) {
        St.Do();
        EXPECT_EQ(S->Width(), St.Width) << St.What;
    }
    auto* H = Make<TspSkinSplitter>("", TRect{0, 0, 80, 3});
    H->SetAlign(alTop);
    // The name is set before the skin, so that SetSkinData already finds the description and
    // changes the height from 3 to 4.
    H->SkinDataName = "hsplitter";
    H->SetSkinData(FSkin);
    EXPECT_EQ(H->Height(), 4);
}

TEST_F(SkinSplitterTest, TheLiveSplitterKeepsWidthThreeUntilASkinWithoutItsDescriptionIsSet) {
    auto* S = Make<TspSkinSplitterEx>("", TRect{0, 0, 3, 80});
    S->SetAlign(alLeft);
    EXPECT_EQ(S->Width(), 3);
    // TspSkinSplitter would go to its default size here, but this class keeps its 3 pixels when
    // the skin is removed.
    S->SetSkinData(nullptr);
    EXPECT_EQ(S->Width(), 3);
    S->SkinDataName = "vsplitter";
    S->SetSkinData(FSkin);
    EXPECT_EQ(S->Width(), 6);
    S->SkinDataName = "missing";
    // Here a skin is present but has no such description, and that is the case which brings the
    // default size.
    S->SetSkinData(FSkin);
    EXPECT_EQ(S->Width(), kspSplitterDefaultSize);
}

TEST_F(SkinSplitterTest, BothFacesComposeTheBarAndCentreTheGrip) {
    auto Check = [&](TControl* S, const char* What) {
        // Aligned left on the 80-pixel host: the bar is 80 high.
        ASSERT_EQ(S->Height(), 80) << What;
        auto B = Render(S);
        // The grip is centred at (6 - 4) / 2 = 1 across and (80 - 2) / 2 = 39 down, so it covers x
        // 1 to 4 and y 39 to 40. The points (5, 39) and (2, 41) lie just outside it and must show
        // the bar. Rows 0, 1, 78 and 79 check that the coloured ends are not stretched.
        struct Probe {
            int X, Y;
            TColor Want;
        } Probes[] = {{3, 0, kTop},
                      {3, 1, kTop},
                      {3, 10, kMiddle},
                      {3, 78, kBottom},
                      {3, 79, kBottom},
                      // The 4 x 2 grip at (1, 39); its first column is see-through.
                      {1, 39, kMiddle},
                      {2, 39, kGrip},
                      {4, 40, kGrip},
                      {5, 39, kMiddle},
                      {2, 41, kMiddle}};
        for (const Probe& P : Probes)
            EXPECT_EQ(At(*B, P.X, P.Y), P.Want) << What << " " << P.X << "," << P.Y;
    };
    auto* Library = Make<TspSkinSplitter>("vsplitter", TRect{0, 0, 6, 40});
    Library->SetAlign(alLeft);
    Check(Library, "library splitter");
    auto* Live = Make<TspSkinSplitterEx>("vsplitter", TRect{0, 0, 6, 40});
    Live->SetAlign(alLeft);
    Check(Live, "live splitter");
}

TEST_F(SkinSplitterTest, WithoutAPictureOrAligmentTheFacesFallBack) {
    // A missing description and one without a picture must look alike. The two classes differ in
    // their fallback: the live splitter fills with the button face, the library one with its own
    // Color.
    for (const char* Name : {"", "nopicture"}) {
        auto* Ex = Make<TspSkinSplitterEx>(Name, TRect{0, 0, 5, 20});
        auto B = Render(Ex);
        EXPECT_EQ(At(*B, 2, 10), ButtonFace()) << Name;
        auto* Lib = Make<TspSkinSplitter>(Name, TRect{0, 0, 5, 20});
        Lib->SetColor(clRed);
        B = Render(Lib);
        EXPECT_EQ(At(*B, 2, 10), ColorToRGB(clRed)) << Name;
    }
    auto* Client = Make<TspSkinSplitterEx>("vsplitter", TRect{0, 0, 6, 20});
    // The description does exist, but without an edge the bar has no direction, so the plain face
    // is drawn.
    Client->SetAlign(alNone);
    EXPECT_EQ(At(*Render(Client), 3, 0), ButtonFace());
    auto* Clear = Make<TspSkinSplitter>("vsplitter", TRect{0, 0, 6, 20});
    Clear->SetTransparent(true);
    EXPECT_EQ(At(*Render(Clear), 3, 10), kMarker);
}

TEST_F(SkinSplitterTest, TheSkinWalkReachesTheLibrarySplitterByClass) {
    // The classes have to be registered before Find can return their operations.
    InstallSkinControls();
    auto* S = Make<TspSkinSplitter>("", TRect{0, 0, 3, 40});
    S->SkinDataName = "vsplitter";
    for (auto Order : {std::span<const TspSkinnedClass>(kSkinChangeOrder),
                       std::span<const TspSkinnedClass>(kSkinHandOverOrder)}) {
        const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(S, Order);
        ASSERT_NE(Ops, nullptr);
        Ops->SetSkinData(S, FSkin);
        EXPECT_EQ(S->SkinData(), FSkin);
        EXPECT_EQ(S->Width(), 6);
        // The skin is taken away again so that the second order has to hand it over itself.
        Ops->SetSkinData(S, nullptr);
    }
}

} // namespace
