// The drawn button base's press state machine and caption drawing, and the push button's groups,
// default and cancel roles, modal results and down pattern.

#include "rz/base/RzButton.h"
#include "tests/rz/base/RzButtonFixture.h"

#include "platform/gui/Edits.h"
#include "platform/gui/StdCtrls.h"

#include <vector>

namespace {

using win::backend::MouseButton;
using namespace win;

// Counts completed presses and keeps the pressed look seen after each input step.
class TProbeButton : public TRzCustomButton {
public:
    using TRzCustomButton::TRzCustomButton;
    // Public so that a test can compare it after each release; it starts at 0 with each new
    // button.
    int Changes = 0;

protected:
    // The base method is not called, so counting is all that a completed press does here.
    void ChangeState() override { ++Changes; }
};

// Positions are in the button's client area, which is 40 x 17 pixels: x = 40 and y = 17 are the
// first ones outside it.
struct PressCase {
    const char* Name;
    std::vector<TPoint> Path; // pointer positions after the left press at (10, 5)
    bool RightReleaseFirst;   // a right-button release before the left one
    TPoint Release;
    int Changes;
    // Must have as many entries as Path, since both are read with the same index.
    std::vector<bool> Looks; // the pressed look after each move of Path
};

// Each case presses at (10, 5), follows Path while the button is held, and then releases. The look
// is checked after each move and the count after the release, so a press that looks right but
// completes wrongly still fails.
TEST_F(RzButtonTest, APressAndReleaseInsideChangesStateOnceAndTheLookFollowsThePointer) {
    const PressCase Cases[] = {
        {"inside", {}, false, {20, 8}, 1, {}},
        {"dragged out, released outside", {{200, 8}}, false, {200, 8}, 0, {false}},
        {"out and back", {{-5, 8}, {30, 8}}, false, {30, 8}, 1, {false, true}},
        {"on the right edge", {{40, 8}}, false, {40, 8}, 0, {false}},
        // The bottom edge still looks pressed while dragging, but a release there does nothing.
        {"on the bottom edge", {{10, 17}}, false, {10, 17}, 0, {true}},
        {"right release while pressed", {}, true, {10, 5}, 1, {}},
    };
    for (const PressCase& C : Cases) {
        auto* B = Make<TProbeButton>(Rect(10, 10, 50, 27));
        MoveTo(B, 10, 5);
        Down();
        EXPECT_TRUE(B->PressedLook()) << C.Name;
        for (size_t I = 0; I < C.Path.size(); ++I) {
            MoveTo(B, C.Path[I].X, C.Path[I].Y);
            EXPECT_EQ(B->PressedLook(), C.Looks[I]) << C.Name << " step " << I;
        }
        MoveTo(B, C.Release.X, C.Release.Y);
        // Releasing the right button already completes the press. The left release that follows
        // must not count again, so the total stays at 1.
        if (C.RightReleaseFirst) {
            Up(MouseButton::Right);
            EXPECT_EQ(B->Changes, 1) << C.Name;
        }
        Up();
        EXPECT_EQ(B->Changes, C.Changes) << C.Name;
        EXPECT_FALSE(B->PressedLook()) << C.Name;
        // The next case puts its button in the same place, so this one has to go first.
        delete B;
    }
}

TEST_F(RzButtonTest, AButtonThatCannotTakeTheFocusNeverLooksPressed) {
    auto* E = Make<TEdit>(Rect(10, 100, 110, 121));
    E->SetFocus();
    // The edit keeps the focus whenever it would lose it.
    E->OnExit = [E](TObject*) { E->SetFocus(); };
    auto* B = Make<TProbeButton>(Rect(10, 10, 50, 27));
    MoveTo(B, 10, 5);
    // The press moves the focus to the button, but the edit's exit handler takes it straight back,
    // so the press is dropped.
    Down();
    EXPECT_FALSE(B->PressedLook());
    // Moving within the button while the mouse button is held must not bring the pressed look
    // back.
    MoveTo(B, 12, 6);
    EXPECT_FALSE(B->PressedLook());
    Up();
    EXPECT_EQ(B->Changes, 0);
    // Without this the handler would still be set when the form is torn down and the edit loses
    // the focus for good.
    E->OnExit = nullptr;
}

// The handlers log the sender as well as the event: a wrong sender adds "?" and fails the
// comparison, as does a repeated event.
TEST_F(RzButtonTest, HoverIsTrackedWithItsEvents) {
    auto* B = Make<TProbeButton>(Rect(10, 10, 50, 27));
    std::vector<std::string> Log;
    B->OnMouseEnter = [&](TObject* S) { Log.push_back(S == B ? "enter" : "?"); };
    B->OnMouseLeave = [&](TObject* S) { Log.push_back(S == B ? "leave" : "?"); };
    MoveTo(B, 5, 5);
    EXPECT_TRUE(B->MouseOver());
    MoveTo(B, 100, 100);
    EXPECT_FALSE(B->MouseOver());
    EXPECT_EQ(Log, (std::vector<std::string>{"enter", "leave"}));
}

// ---- caption drawing ----

// The bounding box of the pixels that differ from the background (text is smoothed, so exact colours
// say little; one layer at a time is drawn visible instead).
TRect InkBox(TBitmap* Bmp, TColor Back) {
    // The box starts inside out. If no pixel differs, Right stays at -1, which is how a caller
    // recognises that nothing was drawn.
    TRect Box(1000, 1000, -1, -1);
    for (int Y = 0; Y < Bmp->Height(); ++Y)
        for (int X = 0; X < Bmp->Width(); ++X)
            if (Bmp->Canvas()->Pixels(X, Y) != Back) {
                Box.Left = std::min(Box.Left, X);
                Box.Top = std::min(Box.Top, Y);
                // One is added so that right and bottom are exclusive, as in other rectangles.
                Box.Right = std::max(Box.Right, X + 1);
                Box.Bottom = std::max(Box.Bottom, Y + 1);
            }
    return Box;
}

// A caption can consist of a light, a dark and a text layer. Each case gives one of them the ink
// colour and hides the others in the background colour, then compares the ink's box with that of a
// plain caption.
TEST_F(RzButtonTest, TheCaptionsLayersLieAtTheirOffsets) {
    constexpr TColor Ink = clRed;
    enum Visible { VText, VLight, VDark };
    struct Case {
        const char* Name;
        TTextStyle Style;
        bool Light; // LightTextStyle
        win::UINT Flags;
        Visible Shown; // the one layer drawn in a visible colour
        int DX, DY;    // its offset from the plain caption; 99: the layer is not drawn
    };
    const Case Cases[] = {
        {"raised light", tsRaised, false, win::DT_LEFT, VLight, -1, -1},
        {"raised dark", tsRaised, false, win::DT_LEFT, VDark, 1, 1},
        {"raised, light style, no dark", tsRaised, true, win::DT_LEFT, VDark, 99, 99},
        {"recessed dark", tsRecessed, false, win::DT_LEFT, VDark, -1, -1},
        {"recessed light", tsRecessed, false, win::DT_LEFT, VLight, 1, 1},
        {"recessed, light style, no dark", tsRecessed, true, win::DT_LEFT, VDark, 99, 99},
        {"recessed, light style, light", tsRecessed, true, win::DT_LEFT, VLight, 1, 1},
        {"shadow", tsShadow, false, win::DT_LEFT, VDark, 3, 3},
        {"shadow right", tsShadow, false, win::DT_RIGHT, VDark, 0, 3},
        {"text right", tsShadow, false, win::DT_RIGHT, VText, -3, 0},
        {"text right, normal", tsNormal, false, win::DT_RIGHT, VText, -3, 0},
    };
    constexpr TColor Back = clBlue;
    // The text rectangle leaves 5 pixels free on the left and right of the bitmap, so a layer
    // moved by up to 3 is not cut off at its edge.
    auto Draw = [&](TProbeButton* B, win::UINT Flags) {
        TBitmap Bmp;
        Bmp.SetSize(60, 30);
        Bmp.Canvas()->Brush()->SetColor(Back);
        Bmp.Canvas()->FillRect(Rect(0, 0, 60, 30));
        B->Draw3DText(Bmp.Canvas(), Rect(5, 0, 55, 30), Flags);
        return InkBox(&Bmp, Back);
    };
    auto* B = Make<TProbeButton>(Rect(0, 0, 60, 30));
    B->SetCaption("HH");
    // The references need depth 0, because right-aligned text moves left by the shadow depth, even
    // with tsNormal. Measured at depth 3, Right would already contain the -3 that the table
    // expects.
    B->SetTextShadowDepth(0);
    B->Font()->SetColor(Ink);
    const TRect Left = Draw(B, win::DT_LEFT);
    const TRect Right = Draw(B, win::DT_RIGHT);
    B->SetTextShadowDepth(3);
    for (const Case& C : Cases) {
        B->SetTextStyle(C.Style);
        B->SetLightTextStyle(C.Light);
        B->Font()->SetColor(C.Shown == VText ? Ink : Back);
        B->SetTextHighlightColor(C.Shown == VLight ? Ink : Back);
        B->SetTextShadowColor(C.Shown == VDark ? Ink : Back);
        const TRect Ref = (C.Flags & win::DT_RIGHT) ? Right : Left;
        const TRect L = Draw(B, C.Flags);
        // A layer that is not drawn leaves the box empty, with Right at -1.
        if (C.DX == 99) {
            EXPECT_LT(L.Right, 0) << C.Name;
            continue;
        }
        // The far side of a moved layer is never covered by the layers drawn after it.
        if (C.DX < 0 || C.DY < 0)
            EXPECT_EQ(TPoint(L.Left, L.Top), TPoint(Ref.Left + C.DX, Ref.Top + C.DY)) << C.Name;
        // The hidden layers can paint over part of the visible one, so just the corner it was
        // moved towards is compared. An offset of (3, 3) checks the lower right corner, (-3, 0)
        // the upper left.
        if (C.DX >= 0 && C.DY >= 0)
            EXPECT_EQ(TPoint(L.Right, L.Bottom), TPoint(Ref.Right + C.DX, Ref.Bottom + C.DY)) << C.Name;
    }
}

// The reference is the enabled caption in red; the disabled one must end one pixel further right
// and down, whichever style was set.
TEST_F(RzButtonTest, ADisabledCaptionIsEngravedWhateverTheStyle) {
    auto* B = Make<TProbeButton>(Rect(0, 0, 60, 30));
    B->SetCaption("HH");
    B->Font()->SetColor(clRed);
    for (const TTextStyle S : {tsNormal, tsRaised, tsShadow}) {
        B->SetTextStyle(S);
        TBitmap Bmp;
        Bmp.SetSize(60, 30);
        // On a shadow-coloured ground only the highlight layer, one pixel down and right, shows.
        Bmp.Canvas()->Brush()->SetColor(clBtnShadow);
        Bmp.Canvas()->FillRect(Rect(0, 0, 60, 30));
        B->SetEnabled(true);
        B->SetTextStyle(tsNormal);
        B->Font()->SetColor(clBtnShadow);
        TBitmap Plain;
        // The copy is taken while Bmp holds nothing but the ground, so both captions start from
        // the same picture.
        Plain.Assign(&Bmp);
        B->Font()->SetColor(clRed);
        B->Draw3DText(Plain.Canvas(), Rect(0, 0, 60, 30), win::DT_LEFT);
        // Pixels are read as RGB, so the system colour has to be resolved, or the whole ground
        // would count as ink.
        const TRect Ref = InkBox(&Plain, ColorToRGB(clBtnShadow));
        // The style goes back to the one under test, since the reference was drawn with tsNormal.
        B->SetTextStyle(S);
        B->SetEnabled(false);
        B->Draw3DText(Bmp.Canvas(), Rect(0, 0, 60, 30), win::DT_LEFT);
        const TRect L = InkBox(&Bmp, ColorToRGB(clBtnShadow));
        // Only the lower right corner is compared: the shadow layer, invisible on this ground, may
        // cover the highlight's upper left.
        EXPECT_EQ(TPoint(L.Right, L.Bottom), TPoint(Ref.Right + 1, Ref.Bottom + 1)) << S;
    }
}

// ---- the push button ----

TEST_F(RzButtonTest, TwoButtonsOfOneGroup) {
    for (const bool AllUp : {false, true}) {
        auto* A = Make<TRzButton>(Rect(10, 10, 85, 35));
        auto* B = Make<TRzButton>(Rect(90, 10, 165, 35));
        A->SetGroupIndex(1);
        B->SetGroupIndex(1);
        // Set on B and read from A, which shows that the setting is shared by the group.
        B->SetAllowAllUp(AllUp); // told to the group
        EXPECT_EQ(A->AllowAllUp(), AllUp);
        int Clicks = 0;
        B->OnClick = [&](TObject*) { ++Clicks; };
        A->SetDown(true);
        EXPECT_EQ(A->State(), bsExclusive);
        MoveTo(B, 5, 5);
        Down();
        Up();
        EXPECT_TRUE(B->Down());
        EXPECT_FALSE(A->Down()) << "setting the second down releases the first";
        // A second click on the button that is down releases it only if the group may be all up;
        // otherwise it stays down.
        Down();
        Up();
        EXPECT_EQ(B->Down(), !AllUp) << AllUp;
        // OnClick fires for both clicks, including the one that leaves B down.
        EXPECT_EQ(Clicks, 2);
        // Down is forced up on an ungrouped button.
        B->SetGroupIndex(0);
        B->SetDown(true);
        EXPECT_FALSE(B->Down());
        // The next round uses group 1 again, so the old members have to be gone by then.
        delete A;
        delete B;
    }
}

// The log shows which button the key reached, and the form's modal result shows whether that
// button passed its own on.
TEST_F(RzButtonTest, EnterAndEscapeReachTheDefaultCancelOrFocusedButton) {
    auto* Ok = Make<TRzButton>(Rect(10, 10, 85, 35));
    auto* No = Make<TRzButton>(Rect(90, 10, 165, 35));
    auto* Other = Make<TRzButton>(Rect(170, 10, 245, 35));
    auto* Plain = Make<TButton>(Rect(10, 50, 85, 75));
    auto* Edit = Make<TEdit>(Rect(90, 50, 190, 71));
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    No->SetCancel(true);
    No->SetModalResult(mrCancel);
    std::string Clicked;
    // B is captured by value because the handler runs after the loop variable is gone.
    for (auto* B : {Ok, No, Other})
        B->OnClick = [&, B](TObject*) { Clicked += B == Ok ? "ok " : B == No ? "no " : "other "; };
    Plain->OnClick = [&](TObject*) { Clicked += "plain "; };
    struct Case {
        TWinControl* Focus;
        unsigned Key;
        const char* Expected;
        TModalResult Result;
    };
    // A focused button takes Enter away from the default button, and as Other and Plain have no
    // modal result the form stays at mrNone. Escape goes to the cancel button even when another
    // button has the focus.
    const Case Cases[] = {
        {Edit, VK_RETURN, "ok ", mrOk},       {Edit, VK_ESCAPE, "no ", mrCancel},
        {Other, VK_RETURN, "other ", mrNone}, {Plain, VK_RETURN, "plain ", mrNone},
        {Other, VK_ESCAPE, "no ", mrCancel},
    };
    for (const Case& C : Cases) {
        C.Focus->SetFocus();
        Pump();
        Clicked.clear();
        // The result of the case before would otherwise remain and hide a key that had no effect.
        FForm->SetModalResult(mrNone);
        Key(C.Key);
        EXPECT_EQ(Clicked, C.Expected) << C.Focus << " " << C.Key;
        EXPECT_EQ(FForm->ModalResult(), C.Result) << C.Expected;
    }
}

TEST_F(RzButtonTest, ADownGroupedButtonIsHatchedWithTheEightByEightPattern) {
    struct Case {
        TColor Face;
        TColor Dots;
    };
    // Silver dots would vanish on a silver face, so that face gets gray ones.
    for (const Case C : {Case{clRed, clSilver}, Case{clSilver, clGray}}) {
        auto* B = Make<TRzButton>(Rect(10, 10, 85, 35));
        B->SetColor(C.Face);
        // The group has to be set before Down, since an ungrouped button is forced up.
        B->SetGroupIndex(1);
        B->SetDown(true);
        Pump();
        // Inside the focus-rectangle area, away from the caption: dots where row and column parity
        // agree.
        for (int Y = 6; Y < 10; ++Y)
            for (int X = 6; X < 14; ++X)
                EXPECT_EQ(At(B, X, Y), X % 2 == Y % 2 ? C.Dots : C.Face) << X << "," << Y;
        delete B;
    }
}

// The outermost pixels are a darker shade on the left and a lighter one on the right, column 74
// being the last of 75. The dark ring lies one pixel further in.
TEST_F(RzButtonTest, TheHotTrackFaceIsTransparentAndPaintsItsRing) {
    auto* B = Make<TRzButton>(Rect(10, 10, 85, 35));
    B->SetCaption("&Apply");
    B->SetHotTrack(true);
    EXPECT_TRUE(B->Transparent());
    Pump();
    EXPECT_EQ(At(B, 0, 5), DarkerColor(clBtnFace, 20));
    EXPECT_EQ(At(B, 74, 5), LighterColor(clBtnFace, 20));
    EXPECT_EQ(At(B, 1, 5), ColorToRGB(cl3DDkShadow));
    MoveTo(B, 20, 10);
    // With the pointer over the button, the pixel just inside the dark ring takes the hover
    // colour.
    EXPECT_EQ(At(B, 2, 5), B->HoverColors().Inner);
    SavePng("rz-button-hot.png");
}

} // namespace

namespace {

// While the edit has the focus, the default button carries the frame; focusing another button
// moves the frame there, as that is the one Enter would click.
TEST_F(RzButtonTest, TheClassicFaceFramesTheActiveButton) {
    auto* Ok = Make<TRzButton>(Rect(10, 10, 85, 35));
    auto* Other = Make<TRzButton>(Rect(90, 10, 165, 35));
    auto* Edit = Make<TEdit>(Rect(10, 50, 110, 71));
    Ok->SetDefault(true);
    Edit->SetFocus();
    Pump();
    // The frame colour is a system colour and is resolved once, to compare with screen pixels.
    const TColor Frame = ColorToRGB(clWindowFrame);
    EXPECT_EQ(At(Ok, 0, 10), Frame) << "the default button";
    EXPECT_NE(At(Other, 0, 10), Frame);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(At(Other, 0, 10), Frame) << "the focused button";
    EXPECT_NE(At(Ok, 0, 10), Frame) << "no longer the one Enter clicks";
    SavePng("rz-button-classic.png");
}

} // namespace
