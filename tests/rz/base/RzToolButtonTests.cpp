// The tool button: drop-down presses on body and arrow, the re-drop guard, sticky groups, the settings
// taken from a toolbar parent and the images of the hovered and pressed looks.

#include "rz/base/RzToolButton.h"
#include "tests/rz/base/RzButtonFixture.h"
#include "tests/rz/base/RzRecordingMenu.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Messages.h"

#include <vector>

namespace {

using namespace win;

// A panel that offers toolbar settings the way the toolbar control does.
class TStandInToolbar : public TPanel, public IRzToolbarSettings {
public:
    using TPanel::TPanel;
    // Plain fields: changing one tells the buttons nothing. A test sets the field first and then
    // sends the matching message with Notify.
    bool Captions = false;
    TButtonLayout Layout = blGlyphLeft;
    int W = 25, H = 25;
    // Not owned; the test that sets it keeps the list.
    TCustomImageList* List = nullptr;
    bool ShowButtonCaptions() const override { return Captions; }
    TButtonLayout ButtonLayout() const override { return Layout; }
    int ButtonWidth() const override { return W; }
    int ButtonHeight() const override { return H; }
    TCustomImageList* ToolbarImages() const override { return List; }
    void Notify(UINT Msg) {
        // Performs the message on each child directly, so the buttons have handled it by the time
        // Notify returns.
        for (int I = 0; I < ControlCount(); ++I)
            Controls(I)->Perform(Msg, 0, 0);
    }
};

class RzToolButtonTest : public RzButtonTest {
protected:
    // Makes a 25 x 25 button, which the drop-down style then widens by the arrow part. WithClick
    // decides how the body behaves: with an OnClick handler a body press clicks, without one it
    // opens the menu. Each call points Menu at a new menu, so drops recorded for an earlier button
    // don't carry over.
    TRzToolButton* DropDownButton(bool WithClick) {
        auto* B = Make<TRzToolButton>(Rect(10, 10, 35, 35));
        B->SetToolStyle(tsDropDown);
        Menu = new TRecordingMenu(FForm);
        B->SetDropDownMenu(Menu);
        if (WithClick) B->OnClick = [this](TObject*) { ++Clicks; };
        return B;
    }
    void Press(TControl* C, int X, int Y) {
        // The move comes first because Down and Up take no position and act where the pointer was
        // left.
        MoveTo(C, X, Y);
        Down();
        Up();
    }
    TRecordingMenu* Menu = nullptr;
    int Clicks = 0;
};

TEST_F(RzToolButtonTest, ADropDownButtonClicksOnItsBodyAndOpensItsMenuFromTheArrowPart) {
    struct Case {
        const char* Name;
        bool WithClick;
        int X;
        int Clicks;
        size_t Drops;
    };
    // X = 5 lies in the body. X = 30 lies beyond the original width of 25 and so in the arrow
    // part.
    const Case Cases[] = {
        {"split, body", true, 5, 1, 0},
        {"split, arrow part", true, 30, 0, 1},
        {"no OnClick, body", false, 5, 0, 1},
        {"no OnClick, arrow part", false, 30, 0, 1},
    };
    for (const Case& C : Cases) {
        // Clicks belongs to the fixture and would otherwise carry over from the previous row.
        Clicks = 0;
        TRzToolButton* B = DropDownButton(C.WithClick);
        ASSERT_EQ(B->Width(), 25 + TRzToolButton::kArrowWidth);
        Press(B, C.X, 12);
        EXPECT_EQ(Clicks, C.Clicks) << C.Name;
        // Has to stop the test on a mismatch, since Drops[0] is read next.
        ASSERT_EQ(Menu->Drops.size(), C.Drops) << C.Name;
        if (C.Drops) {
            // Below the button, and the button knows it opened it.
            EXPECT_EQ(Menu->Drops[0], B->ClientToScreen(TPoint(0, B->Height()))) << C.Name;
            EXPECT_EQ(Menu->PopupComponent(), B) << C.Name;
        }
        EXPECT_EQ(B->State(), TRzToolButton::tbsUp) << C.Name;
        // The next row places its button on the same rectangle, so this one must be gone to leave
        // the presses to it.
        delete B;
    }
}

TEST_F(RzToolButtonTest, APressWithin100msOfADropOnlyClosesTheMenu) {
    TRzToolButton* B = DropDownButton(false);
    TObject* Sender = nullptr;
    B->OnDropDown = [&](TObject* S) { Sender = S; };
    Press(B, 5, 12);
    ASSERT_EQ(Menu->Drops.size(), 1u);
    // The event's sender is the menu, not the button.
    EXPECT_EQ(Sender, Menu);
    // 50 ms after the drop is inside the 100 ms guard, so the next press is swallowed.
    FSession->Clock().Advance(50);
    Press(B, 5, 12);
    EXPECT_EQ(Menu->Drops.size(), 1u) << "the closing press must not reopen the menu";
    // Now 250 ms after the drop and 200 ms after the swallowed press, so the guard has run out
    // whichever of the two it counts from.
    FSession->Clock().Advance(200);
    Press(B, 5, 12);
    EXPECT_EQ(Menu->Drops.size(), 2u);
}

TEST_F(RzToolButtonTest, AnEmptyMenuNeverOpens) {
    TRzToolButton* B = DropDownButton(false);
    Menu->Items()->Clear();
    // The same arrow press opens a filled menu in the table test above; here only the missing
    // items hold it back.
    Press(B, 30, 12);
    EXPECT_TRUE(Menu->Drops.empty());
}

TEST_F(RzToolButtonTest, SwitchingToTheDropDownStyleWidensTheButtonAndLeavesItsGroup) {
    auto* B = Make<TRzToolButton>(Rect(10, 10, 35, 35));
    B->SetGroupIndex(3);
    B->SetToolStyle(tsDropDown);
    // 25 + 14 for the arrow part; switching back to tsButton below takes the 14 off again.
    EXPECT_EQ(B->Width(), 39);
    EXPECT_EQ(B->GroupIndex(), 0);
    B->SetGroupIndex(3);
    EXPECT_EQ(B->GroupIndex(), 0) << "a drop-down button never joins a group";
    B->SetToolStyle(tsButton);
    EXPECT_EQ(B->Width(), 25);
}

TEST_F(RzToolButtonTest, GroupedButtonsLatchOneAtATime) {
    auto* A = Make<TRzToolButton>(Rect(10, 10, 35, 35));
    auto* B = Make<TRzToolButton>(Rect(40, 10, 65, 35));
    int AClicks = 0, BClicks = 0;
    A->OnClick = [&](TObject*) { ++AClicks; };
    B->OnClick = [&](TObject*) { ++BClicks; };
    A->SetGroupIndex(1);
    B->SetGroupIndex(1);
    Press(A, 5, 5);
    EXPECT_TRUE(A->Down());
    EXPECT_EQ(A->State(), TRzToolButton::tbsLatched);
    EXPECT_EQ(AClicks, 1);
    // Clicking the latched button of a group without AllowAllUp leaves it down and fires nothing.
    Press(A, 5, 5);
    EXPECT_TRUE(A->Down());
    EXPECT_EQ(A->State(), TRzToolButton::tbsLatched);
    EXPECT_EQ(AClicks, 1);
    Press(B, 5, 5);
    EXPECT_TRUE(B->Down());
    // Nothing touched A directly: latching B is what released it, and A returns to the plain up
    // state.
    EXPECT_FALSE(A->Down());
    EXPECT_EQ(A->State(), TRzToolButton::tbsUp);
    EXPECT_EQ(BClicks, 1);
    // With AllowAllUp the latched button comes up again.
    B->SetAllowAllUp(true);
    Press(B, 5, 5);
    EXPECT_FALSE(B->Down());
    // Coming up counts as a click, unlike the press on A that changed nothing.
    EXPECT_EQ(BClicks, 2);
    // Down only exists inside a group.
    auto* Loose = Make<TRzToolButton>(Rect(70, 10, 95, 35));
    Loose->SetDown(true);
    EXPECT_FALSE(Loose->Down());
}

TEST_F(RzToolButtonTest, ToolbarSettingsApplyUntilTheButtonIsToldOtherwise) {
    auto* T = Make<TStandInToolbar>(Rect(0, 0, 300, 60));
    T->Captions = true;
    T->W = 30;
    T->H = 28;
    auto* B = new TRzToolButton(FForm);
    B->SetCaption("Longer caption");
    B->SetParent(T);
    // No Notify is sent up to here: the button picks up the toolbar's settings from being given
    // its parent.
    Pump();
    EXPECT_TRUE(B->ShowCaption());
    EXPECT_TRUE(B->UseToolbarShowCaption());
    EXPECT_GT(B->Width(), 30) << "a shown caption widens the button";
    EXPECT_EQ(B->Height(), 28);
    const int Widened = B->Width();

    T->Layout = blGlyphTop;
    T->Notify(kRzToolbarButtonLayoutChanged);
    EXPECT_EQ(B->Layout(), blGlyphTop);
    EXPECT_TRUE(B->UseToolbarButtonLayout());

    // Set on the button: the toolbar's later changes pass it by.
    B->SetShowCaption(false);
    EXPECT_FALSE(B->UseToolbarShowCaption());
    T->Notify(kRzToolbarShowCaptionChanged);
    EXPECT_FALSE(B->ShowCaption());
    // Setting a width by hand also ends the following of the toolbar's size, so the size message
    // below leaves the 50 alone.
    B->SetWidth(50);
    EXPECT_FALSE(B->UseToolbarButtonSize());
    T->Notify(kRzToolbarButtonSizeChanged);
    EXPECT_EQ(B->Width(), 50);
    // Handing the choice back takes the toolbar's value at once.
    B->SetUseToolbarShowCaption(true);
    EXPECT_TRUE(B->ShowCaption());
    // Now with the caption under the image: 8 pixels beyond the caption instead of 12.
    B->SetUseToolbarButtonSize(true);
    // Widened was the caption plus 12, measured with the image on the left; the caption plus 8 is
    // 4 less.
    EXPECT_EQ(B->Width(), Widened - 4);
    // Without captions the button takes the plain button size.
    T->Captions = false;
    // The caption message goes first, so that the size is worked out for a button that no longer
    // shows its caption.
    T->Notify(kRzToolbarShowCaptionChanged);
    T->Notify(kRzToolbarButtonSizeChanged);
    EXPECT_EQ(B->Width(), 30);
}

TEST_F(RzToolButtonTest, AnActionSetsTheImageAndTheLatchOfAGroupedButton) {
    auto* B = Make<TRzToolButton>(Rect(10, 10, 35, 35));
    // The group is needed because a button outside one cannot be down, so the action's checked
    // state would have nothing to show on.
    B->SetGroupIndex(2);
    B->SetAllowAllUp(true);
    auto* A = new TAction(FForm);
    A->SetImageIndex(3);
    A->SetChecked(true);
    B->SetAction(A);
    // The values the action already had are taken when it is assigned; the changes after that
    // arrive one by one.
    EXPECT_EQ(B->ImageIndex(), 3);
    EXPECT_TRUE(B->Down());
    A->SetChecked(false);
    EXPECT_FALSE(B->Down());
    A->SetImageIndex(1);
    EXPECT_EQ(B->ImageIndex(), 1);
    // Once the button's image differs from the action's, the action no longer sets it.
    B->SetImageIndex(5);
    A->SetImageIndex(0);
    EXPECT_EQ(B->ImageIndex(), 5);
}

TEST_F(RzToolButtonTest, AFlatButtonShowsItsFrameOnlyWhenLitAndHatchesItsLatchedFace) {
    auto* B = Make<TRzToolButton>(Rect(10, 10, 35, 35));
    // Sampled from the bare form, outside the button. An unlit flat button must show this same
    // colour at its corners.
    const TColor Face = At(FForm, 5, 5);
    const TColor Light = ColorToRGB(clBtnHighlight), Shade = ColorToRGB(clBtnShadow);
    // Parks the pointer away from the button, which would otherwise be drawn as hovered.
    MoveTo(FForm, 200, 150);
    EXPECT_EQ(At(B, 0, 0), Face) << "away";
    EXPECT_EQ(At(B, 24, 24), Face) << "away";
    MoveTo(B, 12, 12);
    EXPECT_EQ(At(B, 0, 0), Light) << "hovered";
    EXPECT_EQ(At(B, 24, 24), Shade) << "hovered";
    Down();
    // A press swaps the two edge colours, so the top left corner goes dark and the bottom right
    // one light.
    EXPECT_EQ(At(B, 0, 0), Shade) << "pressed";
    EXPECT_EQ(At(B, 24, 24), Light) << "pressed";
    Up();
    B->SetGroupIndex(1);
    B->SetDown(true);
    MoveTo(FForm, 200, 150);
    EXPECT_EQ(At(B, 0, 0), Shade) << "latched";
    // Two neighbouring pixels of the hatch, one in the face colour and one in the highlight
    // colour. They are read just inside the frame, which takes up pixel 0.
    EXPECT_EQ(At(B, 1, 1), ColorToRGB(clBtnFace)) << "latched hatch";
    EXPECT_EQ(At(B, 2, 1), Light) << "latched hatch";
    // With gradients a lit button has a one-pixel frame in the derived frame colour.
    auto* G = Make<TRzToolButton>(Rect(50, 10, 75, 35));
    G->SetUseGradients(true);
    MoveTo(G, 12, 12);
    EXPECT_EQ(At(G, 0, 0), DarkerColor(clHighlight, 30)) << "gradient";
    EXPECT_EQ(At(G, 24, 24), DarkerColor(clHighlight, 30)) << "gradient";
    // Same column, near the top and near the bottom, so the difference can only come from a
    // vertical run of colour.
    EXPECT_NE(At(G, 12, 2), At(G, 12, 22)) << "the face runs from one colour to another";
}

TEST_F(RzToolButtonTest, TheCaptionsAcceleratorClicksAnEnabledShownButton) {
    auto* B = Make<TRzToolButton>(Rect(10, 10, 35, 35));
    B->SetCaption("&Print");
    B->OnClick = [this](TObject*) { ++Clicks; };
    // 0 means the key was not taken; only the letter after the ampersand answers 1 and clicks.
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, 'X', 0), 0);
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, 'P', 0), 1);
    EXPECT_EQ(Clicks, 1);
    B->SetEnabled(false);
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, 'P', 0), 0);
    EXPECT_EQ(Clicks, 1);
}

// Images 0..2 are solid red, green and blue 16 x 16 squares.
std::unique_ptr<TImageList> ColourImages() {
    auto L = std::make_unique<TImageList>(nullptr);
    L->SetSize(16, 16);
    for (TColor C : {clRed, clLime, clBlue}) {
        TBitmap B;
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        // The mask colour occurs in none of the squares, so they stay opaque over their whole
        // area.
        L->AddMasked(&B, clFuchsia);
    }
    return L;
}

TEST_F(RzToolButtonTest, TheImageFollowsHoverAndPressAndComesFromTheToolbarWithoutAnOwnList) {
    auto Images = ColourImages();
    auto* T = Make<TStandInToolbar>(Rect(0, 0, 300, 60));
    // The button gets no list of its own, so its three indexes refer to this one.
    T->List = Images.get();
    auto* B = new TRzToolButton(FForm);
    B->SetImageIndex(0);
    B->SetHotIndex(1);
    B->SetDownIndex(2);
    B->SetBounds(10, 10, 25, 25);
    B->SetParent(T);
    MoveTo(T, 200, 50);
    // The image sits 4 pixels from the left and is centred vertically.
    EXPECT_EQ(At(B, 4, 5), clRed);
    // The pixel just left of the image matches an empty spot of the toolbar, so the unlit button
    // paints no face of its own there.
    EXPECT_EQ(At(B, 3, 5), At(T, 150, 5)) << "left of the image shows the toolbar";
    MoveTo(B, 12, 12);
    EXPECT_TRUE(B->MouseOver());
    EXPECT_EQ(At(B, 6, 6), clLime);
    Down();
    // Pressed: the down image, moved by one pixel.
    EXPECT_EQ(At(B, 5, 6), clBlue);
    Up();
    MoveTo(T, 200, 50);
    EXPECT_FALSE(B->MouseOver());
    EXPECT_EQ(At(B, 6, 6), clRed);
    SavePng("rz_tool_button.png");
}

} // namespace
