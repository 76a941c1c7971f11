// The skinned collapsible panel: rolling both ways and back, the size held while rolled, the caption
// buttons, the hit codes, and rolling back after the roll kind changed.
#include "skin/controls/SkinExPanel.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/win/Messages.h"

namespace skin_controls_test {
namespace {

// Drives a real panel through its setters, hit-test messages and the fixture's mouse helpers, then
// reads back its bounds, flags and events. Panel() builds a 150 x 100 panel in a 300 x 200 host,
// with a nested panel whose visibility tells whether the content was hidden. It renders once
// before returning, and the button tests depend on that, since they take their click points from
// ButtonRect.
class SkinExPanelTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        FHost->SetBounds(0, 0, 300, 200);
    }
    TspSkinExPanel* Panel() {
        auto* P = new TspSkinExPanel(FOwner.get());
        P->SetParent(FHost);
        P->SetBounds(10, 10, 150, 100);
        auto* Child = new TspSkinExPanel(FOwner.get());
        Child->SetParent(P);
        Child->SetBounds(5, 30, 40, 40);
        Render(P); // places the caption buttons
        return P;
    }
    static TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
    static win::LRESULT Hit(TspSkinExPanel* P, int X, int Y) {
        // WM_NCHITTEST carries screen coordinates, so the client point is converted before it is
        // packed into lParam.
        const TPoint S = P->ClientToScreen(TPoint(X, Y));
        return P->Perform(win::WM_NCHITTEST, 0, win::PointToLParam(win::POINT{S.X, S.Y}));
    }
};

TEST_F(SkinExPanelTest, RollingWithoutASkinLeavesTheCaptionStripAndRollingBackTheExactSize) {
    // One dimension shrinks to the caption height and the other stays: 150 wide for a vertical
    // roll, 100 high for a horizontal one.
    struct Case {
        TspExPanelRollKind Kind;
        int Width, Height; // rolled
    } Cases[] = {{rkRollVertical, 150, kExPanelCaptionHeight},
                 {rkRollHorizontal, kExPanelCaptionHeight, 100}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Kind);
        auto* P = Panel();
        P->SetRollKind(C.Kind);
        control_test::TEventLog Log;
        P->OnChangeRollState = Log.Notify("rolled");
        P->SetRollState(true);
        EXPECT_EQ(P->Width(), C.Width);
        EXPECT_EQ(P->Height(), C.Height);
        EXPECT_FALSE(P->Controls(0)->Visible());
        // The size is held while rolled.
        P->SetBounds(10, 10, 200, 180);
        EXPECT_EQ(C.Kind == rkRollVertical ? P->Height() : P->Width(), kExPanelCaptionHeight);
        // Puts the free dimension back to its first value, so that the rectangle after rolling
        // back can be compared with the one Panel() set.
        P->SetBounds(10, 10, 150, 100);
        P->SetRollState(false);
        EXPECT_EQ(P->BoundsRect(), Bounds(10, 10, 150, 100));
        // The sizes remembered for rolling back are zero again; the sum covers both roll kinds in
        // one check.
        EXPECT_EQ(P->RealWidth + P->RealHeight, 0);
        EXPECT_TRUE(P->Controls(0)->Visible());
        // One event for rolling and one for rolling back; the SetBounds calls in between add none.
        EXPECT_EQ(Log.Count("rolled"), 2);
        delete P;
    }
}

TEST_F(SkinExPanelTest, RollingBackUndoesTheKindThePanelWasRolledWith) {
    auto* P = Panel();
    P->SetRollState(true); // vertically
    // The kind changes while the panel is rolled. Rolling back by the new kind would leave the
    // height at the caption strip, so the panel must go by the kind it was rolled with.
    P->SetRollKind(rkRollHorizontal);
    P->SetRollState(false);
    EXPECT_EQ(P->BoundsRect(), Bounds(10, 10, 150, 100));
    EXPECT_EQ(P->RealHeight, 0);
}

TEST_F(SkinExPanelTest, TheCloseButtonActsOnlyOnAReleaseOverIt) {
    auto* P = Panel();
    control_test::TEventLog Log;
    P->OnClose = Log.Notify("close");
    const TPoint Close = Centre(P->ButtonRect(TspSkinExPanel::kCloseButton));
    const TPoint Roll = Centre(P->ButtonRect(TspSkinExPanel::kRollButton));
    // Pressed, then dragged onto the roll button: that one does not become active, and nothing runs.
    PointAt(P, Close.X, Close.Y);
    EXPECT_EQ(P->ActiveButton(), TspSkinExPanel::kCloseButton);
    Press();
    PointAt(P, Roll.X, Roll.Y);
    EXPECT_EQ(P->ActiveButton(), -1);
    Release();
    EXPECT_TRUE(P->Visible());
    EXPECT_FALSE(P->RollState());
    EXPECT_TRUE(Log.Events.empty());
    // A release over it closes.
    Run(1000);
    PointAt(P, Close.X, Close.Y);
    Press();
    Release();
    EXPECT_FALSE(P->Visible());
    EXPECT_EQ(Log.Events, std::vector<std::string>{"close"});
}

TEST_F(SkinExPanelTest, TheRollButtonRollsAndRestores) {
    auto* P = Panel();
    const TPoint Roll = Centre(P->ButtonRect(TspSkinExPanel::kRollButton));
    PointAt(P, Roll.X, Roll.Y);
    Press();
    Release();
    EXPECT_TRUE(P->RollState());
    EXPECT_EQ(P->Height(), kExPanelCaptionHeight);
    Run(1000);
    // A vertical roll keeps the width, so the centre measured before rolling still lies on the
    // button.
    PointAt(P, Roll.X, Roll.Y);
    Press();
    Release();
    EXPECT_FALSE(P->RollState());
    EXPECT_EQ(P->Height(), 100);
}

TEST_F(SkinExPanelTest, HitCodesAnswerOnlyForAMoveableOrSizeablePanel) {
    auto* P = Panel();
    // Caption, bottom right corner, right edge and bottom edge. The panel is 150 x 100, so its
    // last pixel is (149, 99).
    const int Plain[] = {static_cast<int>(Hit(P, 40, 8)), static_cast<int>(Hit(P, 149, 99)),
                         static_cast<int>(Hit(P, 149, 50)), static_cast<int>(Hit(P, 50, 99))};
    for (int H : Plain)
        EXPECT_EQ(H, static_cast<int>(win::HTCLIENT));
    P->Moveable = true;
    P->Sizeable = true;
    struct Case {
        int X, Y;
        win::LRESULT Code;
    } Cases[] = {{40, 8, win::HTCAPTION},
                 {149, 99, win::HTBOTTOMRIGHT},
                 {149, 50, win::HTRIGHT},
                 {50, 99, win::HTBOTTOM},
                 {50, 50, win::HTCLIENT}};
    for (const Case& C : Cases)
        EXPECT_EQ(Hit(P, C.X, C.Y), C.Code) << C.X << "," << C.Y;
    // The caption buttons are no part of the dragging area.
    const TPoint Close = Centre(P->ButtonRect(TspSkinExPanel::kCloseButton));
    EXPECT_EQ(Hit(P, Close.X, Close.Y), win::HTCLIENT);
    // A rolled panel is not sized by its edges.
    P->SetRollKind(rkRollHorizontal);
    P->SetRollState(true);
    // Rolled sideways, the panel is as wide as the caption strip is high, so this is its new
    // bottom right corner, the place that answered HTBOTTOMRIGHT before.
    EXPECT_EQ(Hit(P, P->Width() - 1, 99), win::HTCLIENT);
}

} // namespace
} // namespace skin_controls_test
