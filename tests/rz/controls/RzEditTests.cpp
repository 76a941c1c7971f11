// The framed edit: its colours per state, the frame it paints around the text, the frame that lights
// up, the drop button in the frame, Enter as Tab, and the frame controller reaching it by name.
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzMemo.h"
#include "rz/controls/RzSpinEdit.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace win;

class RzEditTest : public RzEditFormTest {
protected:
    TRzEdit* Edit(int Top = 10, const char* Name = "E") {
        auto* E = Child<TRzEdit>(Form, Name, Rect(10, Top, 110, Top + 21));
        E->HandleNeeded();
        Pump();
        return E;
    }
    // The screen colours of the ring Inset pixels in from the control's bounds, side by side.
    std::vector<TColor> Ring(TControl* C, int Inset) {
        const TRect B = C->BoundsRect();
        const int L = B.Left + Inset, T = B.Top + Inset, R = B.Right - 1 - Inset, Bm = B.Bottom - 1 - Inset;
        return {Pixel(L, (T + Bm) / 2), Pixel((L + R) / 2, T), Pixel(R, (T + Bm) / 2),
                Pixel((L + R) / 2, Bm), Pixel(L, T),           Pixel(R, Bm)};
    }
    static std::vector<TColor> All(TColor C) { return std::vector<TColor>(6, C); }
};

// The pointer over the text of every kind of the library's fields is the text cursor; over a spin
// edit's buttons the arrow.
TEST_F(RzEditTest, ThePointerOverEveryKindOfFieldIsTheTextCursor) {
    TRzEdit* Plain = Edit();
    auto* Memo = Child<TRzMemo>(Form, "M", Rect(10, 40, 110, 100));
    auto* Spin = Child<TRzSpinEdit>(Form, "S", Rect(10, 110, 110, 131));
    auto* Combo = Child<TRzComboBox>(Form, "C", Rect(10, 140, 110, 161));
    Pump();
    struct Case {
        const char* Where;
        TControl* Control;
        TPoint At; // client coordinates
        int Shape;
    } const Cases[] = {
        {"edit", Plain, {10, 8}, IDC_IBEAM},
        {"memo", Memo, {10, 10}, IDC_IBEAM},
        {"spin edit's field", Spin, {10, 8}, IDC_IBEAM},
        {"spin edit's buttons", Spin, {Spin->ClientWidth() - 4, 8}, IDC_ARROW},
        {"combo box's edit part", Combo, {10, 8}, IDC_IBEAM},
    };
    for (const Case& C : Cases) {
        const TPoint P = At(C.Control, C.At.X, C.At.Y);
        EXPECT_EQ(CursorAt(P.X, P.Y), C.Shape) << C.Where;
    }
}

TEST_F(RzEditTest, TheColourFollowsTheStateAndADefaultFocusColourFollowsTheColour) {
    auto* Other = Edit(60, "Other");
    struct TCase {
        const char* Name;
        TColor FocusColor; // clNone: left at its default
        TColor Focused, Unfocused;
    } Cases[] = {
        // Both were clWindow, so the focus colour moves with the colour set at design time.
        {"default focus colour", clNone, clYellow, clYellow},
        {"own focus colour", clAqua, clAqua, clYellow},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* E = Edit();
        if (C.FocusColor != clNone) E->SetFocusColor(C.FocusColor);
        E->BeginLoading();
        E->SetColor(clYellow);
        E->EndLoading();
        E->SetFocus();
        Pump();
        EXPECT_EQ(E->Color(), C.Focused);
        Other->SetFocus();
        Pump();
        EXPECT_EQ(E->Color(), C.Unfocused);
        E->SetDisabledColor(clGray);
        E->SetEnabled(false);
        EXPECT_EQ(E->Color(), clGray);
        E->SetEnabled(true);
        EXPECT_EQ(E->Color(), clYellow);
        delete E;
    }
}

TEST_F(RzEditTest, TheFrameIsPaintedOnlyWhenVisibleAndLightsUpWithTheFocus) {
    auto* E = Edit();
    auto* Other = Edit(60, "Other");
    E->SetFrameColor(clRed);
    E->SetColor(clYellow);
    Pump();
    // Without the frame the platform's own border shows.
    EXPECT_NE(Ring(E, 0), All(clRed));
    E->SetFrameVisible(true);
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clRed));
    EXPECT_EQ(Ring(E, 1), All(clYellow));
    // The hot pair only with FrameHotTrack, while focused.
    E->SetFrameHotColor(clLime);
    E->SetFrameHotStyle(fsFlat);
    E->SetFocus();
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clRed));
    E->SetFrameHotTrack(true);
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clLime));
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clRed));
    SavePng("rz-edit-frame.png");
    // The mouse over the edit lights it up too.
    int Entered = 0;
    E->OnMouseEnter = [&](TObject*) { ++Entered; };
    Display().MouseMove(E->Left() + 20, E->Top() + 10);
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clLime));
    EXPECT_EQ(Entered, 1);
    Display().MouseMove(300, 200);
    Pump();
    EXPECT_EQ(Ring(E, 0), All(clRed));
}

TEST_F(RzEditTest, HotTrackingSwitchedOnForcesAllSidesExceptWhileLoading) {
    auto* E = Edit();
    for (bool Loading : {false, true}) {
        SCOPED_TRACE(Loading);
        E->SetFrameHotTrack(false);
        E->SetFrameSides(TSides{sdBottom});
        if (Loading) E->BeginLoading();
        E->SetFrameHotTrack(true);
        if (Loading) E->EndLoading();
        EXPECT_TRUE(E->FrameVisible());
        EXPECT_EQ(E->FrameSides(), Loading ? TSides{sdBottom} : sdAllSides);
    }
}

// A drop button that records each drop-down: whether the edit had the focus and the button looked
// pressed.
class TDropProbe : public TRzEdit {
public:
    using TRzEdit::TRzEdit;
    std::vector<std::string> Drops;
    using TRzEdit::ButtonRect;

protected:
    void DropDown() override {
        Drops.push_back(std::string(Focused() ? "focused" : "unfocused") +
                        (ButtonState() == bsDown ? ",down" : ",up"));
    }
};

TEST_F(RzEditTest, TheDropButtonFocusesTheEditBeforeDroppingDown) {
    auto* Other = Edit(60, "Other");
    auto* E = Child<TDropProbe>(Form, "Drop", Rect(10, 10, 110, 31));
    E->SetDropButtonVisible(true);
    Other->SetFocus();
    Pump();
    const TRect B = E->ButtonRect();
    ASSERT_GT(B.Width(), 0);
    const TPoint Screen(E->Left() + (B.Left + B.Right) / 2, E->Top() + (B.Top + B.Bottom) / 2);
    // The button takes the right part of the client area.
    EXPECT_LT(E->ClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    Display().Click(Screen.X, Screen.Y, backend::MouseButton::Right);
    Pump();
    EXPECT_TRUE(E->Drops.empty());
    EXPECT_TRUE(Other->Focused());
    Display().Click(Screen.X, Screen.Y);
    Pump();
    EXPECT_EQ(E->Drops, std::vector<std::string>{"focused,down"});
    EXPECT_EQ(E->ButtonState(), bsUp);
    EXPECT_FALSE(E->MouseCapture());
    // Alt+Down drops down too; a click in the text does not.
    Display().KeyDown(VK_MENU);
    Display().KeyPress(VK_DOWN);
    Display().KeyUp(VK_MENU);
    Pump();
    // No release ends a drop-down from the keyboard: the edit lets the mouse go itself.
    EXPECT_FALSE(E->MouseCapture());
    Display().Click(E->Left() + 10, E->Top() + 10);
    Pump();
    EXPECT_EQ(E->Drops, (std::vector<std::string>{"focused,down", "focused,down"}));
    SavePng("rz-edit-drop-button.png");
}

TEST_F(RzEditTest, AltDownWithoutADropButtonIsAnOrdinaryKey) {
    auto* E = Child<TDropProbe>(Form, "Drop", Rect(10, 10, 110, 31));
    std::vector<WORD> Keys;
    E->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Keys.push_back(Key); };
    E->SetFocus();
    Display().KeyDown(VK_MENU);
    Display().KeyPress(VK_DOWN);
    Display().KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(E->Drops.empty());
    EXPECT_NE(std::find(Keys.begin(), Keys.end(), VK_DOWN), Keys.end());
}

TEST_F(RzEditTest, EnterMovesTheFocusOnOnlyWithTabOnEnter) {
    auto* A = Edit(10, "A");
    auto* B = Edit(40, "B");
    for (bool TabOnEnter : {false, true}) {
        SCOPED_TRACE(TabOnEnter);
        A->TabOnEnter = TabOnEnter;
        A->SetFocus();
        Pump();
        Press(VK_RETURN);
        Pump();
        EXPECT_EQ(B->Focused(), TabOnEnter);
        EXPECT_EQ(A->Text(), "");
    }
}

TEST_F(RzEditTest, AFrameControllerReachesTheEditByItsPropertyNames) {
    auto* E = Edit();
    auto* Controller = new TRzFrameController(FOwner.get());
    Controller->SetFrameColor(clRed);
    Controller->SetFrameVisible(true);
    Controller->SetFrameSides(TSides{sdTop, sdBottom});
    Controller->SetFocusColor(clAqua);
    E->SetFrameController(Controller);
    EXPECT_EQ(E->FrameColor(), clRed);
    EXPECT_TRUE(E->FrameVisible());
    EXPECT_EQ(E->FrameSides(), (TSides{sdTop, sdBottom}));
    EXPECT_EQ(E->FocusColor(), clAqua);
    Controller->SetFrameStyle(fsGroove);
    EXPECT_EQ(E->FrameStyle(), fsGroove);
    // The edit leaves the controller when the controller goes.
    delete Controller;
    EXPECT_EQ(E->FrameController(), nullptr);
}

} // namespace

namespace {

TEST_F(RzEditTest, OlderFormsFramingNamesAreReadIntoTodaysProperties) {
    struct TCase {
        const char* Stored;
        bool HotTrack;
        TFrameStyle Style, HotStyle;
    } Cases[] = {
        {"FrameFlat = True\n", true, fsStatus, fsLowered},
        {"FrameFlat = False\nFrameFocusStyle = fsRaised\nFrameFlatStyle = fsNone\n", false, fsFlat, fsRaised},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Stored);
        auto* E = Child<TRzEdit>(Form, "Old", Rect(0, 0, 50, 20));
        auto* Spin = Child<TRzSpinEdit>(Form, "OldSpin", Rect(0, 30, 50, 50));
        auto* Combo = Child<TRzComboBox>(Form, "OldCombo", Rect(0, 60, 50, 80));
        TReader(C.Stored).ReadProperties(E);
        TReader(std::string(C.Stored) + "FlatButtonParentColor = True\n").ReadProperties(Spin);
        TReader(C.Stored).ReadProperties(Combo);
        EXPECT_EQ(E->FrameHotTrack(), C.HotTrack);
        EXPECT_EQ(E->FrameStyle(), C.Style);
        EXPECT_EQ(E->FrameHotStyle(), C.HotStyle);
        EXPECT_EQ(Spin->FrameHotStyle(), C.HotStyle);
        EXPECT_EQ(Combo->FrameHotTrack(), C.HotTrack);
        EXPECT_EQ(Combo->FrameStyle(), C.Style);
        EXPECT_EQ(Combo->FrameHotStyle(), C.HotStyle);
        // None of the old names is written again.
        TStringStream Out;
        TWriter(&Out).WriteProperties(E);
        EXPECT_EQ(Out.DataString().find("FrameFlat"), std::string::npos);
        delete E;
        delete Spin;
        delete Combo;
    }
}

TEST_F(RzEditTest, AValidationMessageFromTheHandlerBeepsAndIsRaised) {
    auto* E = Child<TRzMaskEdit>(Form, "Masked", Rect(0, 0, 50, 20));
    E->SetEditMask("000;1;_");
    E->SetText("1");
    std::string Given;
    E->OnValidateError = [&](TObject*, std::string& Message) { Message = Given; };
    for (const char* Message : {"Three digits, please", ""}) {
        SCOPED_TRACE(Message);
        Given = Message;
        const int Beeps = Display().Beeps();
        try {
            E->ValidateEdit();
            ADD_FAILURE() << "no error";
        } catch (const EDBEditError& Error) {
            if (*Message) {
                EXPECT_EQ(Error.Message, Message);
                EXPECT_EQ(Display().Beeps(), Beeps + 1);
            } else {
                EXPECT_NE(Error.Message, "");
            }
        }
    }
}

} // namespace
