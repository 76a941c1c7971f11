// The skinned spin edit: the clamp-and-rewrite value model while typing, what fires OnChange, the two
// number forms under both decimal separators, the steps of the buttons, keys and wheel with the
// repeat, the layout of the buttons with and without a skin, and the built-in look.

#include "skin/boxes/SkinSpinEdit.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/skin/boxes/ValueTableSupport.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/support/EditTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Keys.h"
#include "skin/form/SkinForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skin_boxes_test {
namespace {

using control_test::RunClock;
using control_test::TEventLog;

// A spin edit without a skin on a shown form, with the focus in its field.
class SpinEditTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        FSession->Clock().SetReadStep(0);
        Spin = new TspSkinSpinEdit(FOwner.get());
        Spin->SetParent(Form);
        Spin->SetBounds(10, 10, 120, 20);
        Spin->OnChange = [this](TObject*) { Log.Add("Change " + Spin->Edit()->Text()); };
        Spin->OnUpButtonClick = Log.Notify("Up");
        Spin->OnDownButtonClick = Log.Notify("Down");
        Spin->Edit()->SetFocus();
        Pump();
    }
    void Clear() {
        Spin->Edit()->SelectAll();
        Press(win::VK_BACK);
    }
    std::string Shown() { return Spin->Edit()->Text(); }
    // A screen point of the spin edit.
    TPoint Point(int X, int Y) { return Spin->ClientToScreen(TPoint(X, Y)); }

    TspSkinSpinEdit* Spin = nullptr;
    TEventLog Log;
};

TEST_F(SpinEditTest, TypingPastTheMaximumRewritesTheText) {
    Spin->SetMaxValue(100000);
    Clear();
    EXPECT_TRUE(Log.Events.empty());
    Type("150000");
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 1", "Change 15", "Change 150", "Change 1500",
                                                    "Change 15000", "Change 150000"}));
    EXPECT_EQ(Spin->Value(), 100000);
    EXPECT_EQ(Shown(), "100000");
    EXPECT_EQ(Spin->Text(), "100000");
}

TEST_F(SpinEditTest, TypedNumbersTable) {
    const std::vector<TTypedNumber>& Cases = TypedNumberCases();
    auto* Other = new TEdit(FOwner.get());
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 50, 20);
    for (const TTypedNumber& C : Cases) {
        SCOPED_TRACE(C.Name);
        Spin->SetMinValue(C.Min);
        Spin->SetMaxValue(C.Max);
        Spin->SimpleSetValue(C.Min);
        Spin->Edit()->SetFocus();
        Clear();
        Type(C.Typed);
        EXPECT_EQ(Spin->Value(), C.Value);
        EXPECT_EQ(Shown(), C.Shown);
        Other->SetFocus();
        Pump();
        EXPECT_EQ(Shown(), C.AfterExit);
        EXPECT_EQ(Spin->Value(), C.Value);
    }
}

TEST_F(SpinEditTest, NonNumbersFireNothingAndLeavingRestoresTheValue) {
    Spin->SetValue(42);
    Log.Clear();
    Clear();
    Type("-");
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(Spin->Value(), 42);
    Spin->Perform(win::WM_KILLFOCUS, 0, 0);
    Spin->Edit()->Perform(win::CM_EXIT, 0, 0);
    EXPECT_EQ(Shown(), "42");
    EXPECT_TRUE(Log.Events.empty());
}

TEST_F(SpinEditTest, SetValueFiresEveryTimeButOnlyOnceFromInsideOnChange) {
    Spin->SetValue(5);
    Spin->SetValue(5);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 5", "Change 5"}));
    Log.Clear();
    Spin->OnChange = [this](TObject*) {
        Log.Add("Change " + Shown());
        if (Spin->Value() < 10) Spin->SetValue(Spin->Value() * 10);
    };
    Spin->SetValue(7);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 7"}));
    EXPECT_EQ(Spin->Value(), 70);
    EXPECT_EQ(Shown(), "70");
    // SimpleSetValue shows a value silently.
    Log.Clear();
    Spin->SimpleSetValue(3);
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(Shown(), "3");
    // Moving a bound over the value moves it, with OnChange.
    Spin->OnChange = Log.Notify("Change");
    Spin->SetMaxValue(30);
    Spin->SetMinValue(20);
    EXPECT_EQ(Spin->Value(), 20);
    EXPECT_EQ(Log.Count("Change"), 1);
}

TEST_F(SpinEditTest, NumberFormsUnderBothDecimalSeparators) {
    struct TCase {
        char Separator;
        TspValueType Type;
        double Value;
        std::string Shown;
    };
    const std::vector<TCase> Cases{
        {'.', vtInteger, 2.5, "2"},      {'.', vtInteger, 3.5, "4"},  {'.', vtInteger, -2.5, "-2"},
        {'.', vtFloat, 1.005, "1.00"},   {'.', vtFloat, 2.5, "2.50"}, {',', vtFloat, 2.5, "2,50"},
        {',', vtFloat, -0.375, "-0,38"}, {',', vtInteger, 3.5, "4"},
    };
    const char Old = DecimalSeparator;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(1, C.Separator) + " " + C.Shown);
        DecimalSeparator = C.Separator;
        Spin->SetValueType(C.Type);
        Spin->SetValue(C.Value);
        EXPECT_EQ(Shown(), C.Shown);
    }
    // Typing a fraction with the separator of the moment.
    DecimalSeparator = ',';
    Spin->SetValueType(vtFloat);
    Clear();
    Type("1,25");
    EXPECT_DOUBLE_EQ(Spin->Value(), 1.25);
    Type(".");
    EXPECT_DOUBLE_EQ(Spin->Value(), 1.25);
    DecimalSeparator = Old;
}

TEST_F(SpinEditTest, SwitchingToIntegersRoundsTheIncrement) {
    struct TCase {
        double Increment, Rounded;
    };
    for (const TCase& C : {TCase{0.4, 1}, TCase{2.5, 2}, TCase{3.6, 4}}) {
        Spin->SetValueType(vtFloat);
        Spin->Increment = C.Increment;
        Spin->SetValueType(vtInteger);
        EXPECT_EQ(Spin->Increment, C.Rounded);
    }
}

TEST_F(SpinEditTest, KeysAndTheWheelStep) {
    std::vector<std::string> Keys;
    Spin->OnEditKeyDown = [&](TObject* S, win::WORD& K, TShiftState) {
        EXPECT_EQ(S, Spin);
        Keys.push_back(std::to_string(K));
    };
    Spin->Increment = 2;
    Press(win::VK_UP);
    Press(win::VK_UP);
    Press(win::VK_DOWN);
    EXPECT_EQ(Spin->Value(), 2);
    EXPECT_TRUE(Keys.empty());
    // The wheel turned away from the user steps up.
    const TPoint P = Point(20, 10);
    Display().MouseMove(P.X, P.Y);
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(Spin->Value(), 4);
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(Spin->Value(), 2);
    EXPECT_EQ(Log.Count("Up"), 3);
    EXPECT_EQ(Log.Count("Down"), 2);
    Press(win::VK_LEFT);
    EXPECT_EQ(Keys, (std::vector<std::string>{std::to_string(win::VK_LEFT)}));
}

TEST_F(SpinEditTest, TheFieldTakesTheFocusAndStepsWithTheEditorOff) {
    auto* Other = new TEdit(FOwner.get());
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 50, 20);
    std::vector<TObject*> Senders;
    Spin->OnEditEnter = [&](TObject* S) { Senders.push_back(S); };
    Spin->OnEditExit = [&](TObject* S) { Senders.push_back(S); };
    Other->SetFocus();
    Pump();
    // Focusing the control puts the typing into its field.
    Spin->SetFocus();
    Pump();
    EXPECT_TRUE(Spin->Edit()->Focused());
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Senders, (std::vector<TObject*>{Spin, Spin, Spin}));
    // Nothing can be typed with the editor off; the keys and the wheel still step.
    Spin->SetEditorEnabled(false);
    Spin->SetMaxLength(10);
    EXPECT_EQ(Spin->Edit()->MaxLength(), 10);
    Spin->Edit()->SetFocus();
    Type("7");
    EXPECT_EQ(Shown(), "0");
    Press(win::VK_UP);
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(Spin->Value(), 2);
}

TEST_F(SpinEditTest, ButtonsStepRepeatAndStepOnReleaseOnlyOverTheButton) {
    // Built-in layout, 120 x 20: up (103,2)-(118,10), down (103,10)-(118,18).
    EXPECT_EQ(Spin->ButtonRect(0), TRect(103, 2, 118, 10));
    EXPECT_EQ(Spin->ButtonRect(1), TRect(103, 10, 118, 18));
    TPoint Up = Point(110, 5), Down = Point(110, 14);
    Display().MouseMove(Up.X, Up.Y);
    Display().MouseDown();
    RunClock(*FSession, 1050); // steps at 600 to 1000 ms
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Spin->Value(), 6);
    EXPECT_EQ(Log.Count("Up"), 1);
    // Dragged off before the release: no step.
    Display().MouseMove(Down.X, Down.Y);
    Display().MouseDown();
    Display().MouseMove(Down.X, Down.Y + 40);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Spin->Value(), 6);
    EXPECT_EQ(Log.Count("Down"), 0);
    // Without a range the down button goes below zero.
    for (int I = 0; I < 8; ++I) {
        Display().Click(Down.X, Down.Y);
        Pump();
    }
    EXPECT_EQ(Spin->Value(), -2);
}

// The skinned layouts, with the fixture skin.
class SpinEditSkinTest : public skin_controls_test::SkinControlTest {
protected:
    // "spin": 40 x 12, field (2,2)-(28,10), up (30,0)-(40,6), down (30,6)-(40,12); hot pictures below.
    // "spinside": the two buttons side by side; "spinlow": stacked, 2 pixels below the top.
    std::vector<skin_controls_test::TExtraControl> ExtraControls() const override {
        const std::string Frame = "pictureindex=0\nskinrect=0,0,20,12\nlefttoppoint=2,0\nrighttoppoint=14,0\n"
                                  "clientrect=2,2,14,10\nfontcolor=16777215\n";
        return {
            {"spin:spinedit", Frame + "upbuttonrect=15,0,20,6\ndownbuttonrect=15,6,20,12\n"},
            {"spinside:spinedit", Frame + "upbuttonrect=15,0,17,12\ndownbuttonrect=17,0,20,10\n"},
            {"spinlow:spinedit", Frame + "upbuttonrect=15,2,20,6\ndownbuttonrect=15,6,20,10\n"},
            // parts.bmp's lower half (y 12..16 is taken by other pictures, so 4 rows lower) as the hot
            // frame, with colours for each state.
            {"spinhot:spinedit", "pictureindex=0\nskinrect=0,0,20,12\nactiveskinrect=0,4,20,16\n"
                                 "lefttoppoint=2,0\nrighttoppoint=14,0\nclientrect=2,2,14,10\n"
                                 "upbuttonrect=15,0,20,6\ndownbuttonrect=15,6,20,12\nfontcolor=255\n"
                                 "activefontcolor=65280\ndisabledfontcolor=65535\n"},
        };
    }
};

TEST_F(SpinEditSkinTest, ButtonLayout) {
    struct TCase {
        const char* Name;
        std::string Skin;
        bool UseSkinSize;
        TRect Bounds;
        TRect Up, Down;
        int Height;
    };
    const std::vector<TCase> Cases{
        {"skinned: the buttons follow the right edge",
         "spin",
         true,
         Bounds(0, 0, 60, 30),
         {55, 0, 60, 6},
         {55, 6, 60, 12},
         12},
        // 12 + 20 = 32 high: the stacked column (0..32) splits at 16.
        {"stretched: the stacked buttons split evenly",
         "spin",
         false,
         Bounds(0, 0, 60, 32),
         {55, 0, 60, 16},
         {55, 16, 60, 32},
         32},
        {"stretched: side by side both grow",
         "spinside",
         false,
         Bounds(0, 0, 60, 32),
         {55, 0, 57, 32},
         {57, 0, 60, 30},
         32},
        {"no skin", "", true, Bounds(0, 0, 60, 30), {43, 2, 58, 15}, {43, 15, 58, 28}, 30},
        {"a description of another kind",
         "nine",
         true,
         Bounds(0, 0, 60, 30),
         {43, 2, 58, 15},
         {43, 15, 58, 28},
         30},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* S = new TspSkinSpinEdit(FOwner.get());
        S->SkinDataName = C.Skin;
        S->UseSkinSize = C.UseSkinSize;
        S->SetParent(FHost);
        S->SetBoundsRect(C.Bounds);
        if (!C.Skin.empty()) S->SetSkinData(FSkin);
        S->SetBoundsRect(C.Bounds);
        Render(S);
        EXPECT_EQ(S->Height(), C.Height);
        EXPECT_EQ(S->ButtonRect(0), C.Up);
        EXPECT_EQ(S->ButtonRect(1), C.Down);
        delete S;
    }
}

TEST_F(SpinEditSkinTest, TheStretchedSplitHoldsBelowTheTop) {
    // Buttons that start below the top: the split lies halfway between their top and bottom.
    auto* S = new TspSkinSpinEdit(FOwner.get());
    S->SkinDataName = "spinlow";
    S->UseSkinSize = false;
    S->SetParent(FHost);
    S->SetSkinData(FSkin);
    S->SetBoundsRect(Bounds(0, 0, 60, 52));
    Render(S);
    // The column runs from 2 to 10 + 40 = 50; it splits at 26.
    EXPECT_EQ(S->ButtonRect(0), TRect(55, 2, 60, 26));
    EXPECT_EQ(S->ButtonRect(1), TRect(55, 26, 60, 50));
    delete S;
}

TEST_F(SpinEditSkinTest, LooksAndFontColoursByState) {
    FHost->SetBounds(0, 0, 200, 100);
    FHost->SetVisible(true);
    struct TCase {
        const char* Name;
        std::string Skin;
        bool Hot, Enabled;
        TColor Font;
        int FrameRow; // the picture's row at the control's top, -1 for the built-in look
    };
    const std::vector<TCase> Cases{
        {"skinned, resting", "spinhot", false, true, 0x0000FF, 0},
        {"skinned, hot", "spinhot", true, true, 0x00FF00, 4},
        {"skinned, disabled", "spinhot", false, false, 0x00FFFF, 0},
        {"built-in, hot", "", true, true, 0x123456, -1},
        {"built-in, disabled", "", false, false, clGrayText, -1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* S = new TspSkinSpinEdit(FOwner.get());
        S->DefaultFont()->SetColor(0x123456);
        S->SkinDataName = C.Skin;
        S->SetParent(FHost);
        S->SetBoundsRect(Bounds(10, 10, 80, 12));
        if (!C.Skin.empty()) S->SetSkinData(FSkin);
        S->SetEnabled(C.Enabled);
        Pump();
        if (C.Hot) {
            Display().MouseMove(12, 11);
            Pump();
        }
        EXPECT_EQ(S->Edit()->Font()->Color(), C.Font);
        auto B = Render(S);
        if (C.FrameRow >= 0) EXPECT_EQ(At(*B, 0, 0), skin_controls_test::Coded(0, C.FrameRow));
        Display().MouseMove(190, 90);
        Pump();
        delete S;
    }
}

TEST_F(SpinEditSkinTest, DefaultLookPixels) {
    FHost->SetBounds(0, 0, 200, 100);
    FHost->SetVisible(true);
    auto* S = Make<TspSkinSpinEdit>("", Bounds(0, 0, 60, 20));
    Pump();
    auto B = Render(S);
    EXPECT_EQ(At(*B, 0, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(*B, 1, 5), ButtonFace());
    EXPECT_EQ(At(*B, 44, 3), ButtonFace()); // a resting button: no frame, face fill
    EXPECT_EQ(At(*B, 43, 2), ButtonFace());
    Display().MouseMove(50, 5);
    Pump();
    auto Hot = Render(S);
    EXPECT_EQ(control_test::ProbeFrame(*Hot, S->ButtonRect(0)).Frame, TColor{0x800000});
    EXPECT_EQ(At(*Hot, 44, 3), TColor{0xD2BDB6});
    Display().MouseDown();
    Pump();
    auto Pressed = Render(S);
    EXPECT_EQ(At(*Pressed, 44, 3), TColor{0xB59385});
    boxes_test::SavePng(*Pressed, "spinedit_default_pressed");
    Display().MouseUp();
    Pump();
}

} // namespace
} // namespace skin_boxes_test

namespace skin_boxes_test {
namespace {

// Spin edits on a shown form, with and without the skin, as the window system paints them.
class SpinEditScreenTest : public SpinEditSkinTest {
protected:
    void SetUp() override {
        SpinEditSkinTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetColor(0xC0C0C0);
        Form->SetBounds(0, 0, 200, 100);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        SpinEditSkinTest::TearDown();
    }
    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};

TEST_F(SpinEditScreenTest, TheFieldShowsTheValueInsideTheFrame) {
    auto* Plain = new TspSkinSpinEdit(FOwner.get());
    Plain->SetParent(Form);
    Plain->SetBounds(10, 10, 120, 20);
    Plain->SetValue(1234);
    auto* Skinned = new TspSkinSpinEdit(FOwner.get());
    Skinned->SkinDataName = "spin";
    Skinned->SetParent(Form);
    Skinned->SetSkinData(FSkin);
    Skinned->SetBounds(10, 40, 120, 12);
    Skinned->SetValue(56);
    Pump();
    // The skin walk of a form reaches the spin edit (a skinned control) too.
    auto* SkinForm = new TspSkinForm(Form);
    SkinForm->SetSkinData(FSkin);
    Skinned->SkinDataName = "spinlow";
    SkinForm->BeforeUpDateSkinControls(FSkin, Form);
    SkinForm->UpDateSkinControls(FSkin, Form);
    Pump();
    const std::unique_ptr<gdi::Surface> Screen = Display().CaptureScreen(win::RECT{0, 0, 200, 100});
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 150, 60}, "spinedits_form");
    auto Pixel = [&](int X, int Y) { return TColor(gdi::ColorRefFromPixel(Screen->GetPixel(X, Y))); };
    EXPECT_EQ(Pixel(10, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(11, 20), ButtonFace());
    // Dark text pixels in the field, none over the buttons' column.
    int Dark = 0;
    const TPoint O = Plain->Edit()->ClientToScreen(TPoint(0, 0));
    for (int Y = O.Y; Y < O.Y + Plain->Edit()->Height(); ++Y)
        for (int X = O.X; X < O.X + Plain->Edit()->Width(); ++X)
            Dark += (Pixel(X, Y) & 0xFF) < 0x40;
    EXPECT_GT(Dark, 0);
    EXPECT_EQ(Plain->Edit()->Text(), "1234");
    // Asked for its picture from outside (what lies under another control), it paints the field's
    // text too.
    auto Picture = std::make_unique<TBitmap>();
    Picture->SetPixelFormat(pf32bit);
    Picture->SetSize(Plain->Width(), Plain->Height());
    Plain->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(Picture->Canvas()->Handle()), 0);
    int DarkInPicture = 0;
    const TRect Field = Plain->Edit()->BoundsRect();
    for (int Y = Field.Top; Y < Field.Bottom; ++Y)
        for (int X = Field.Left; X < Field.Right; ++X)
            DarkInPicture += (At(*Picture, X, Y) & 0xFF) < 0x40;
    EXPECT_GT(DarkInPicture, 0);
    EXPECT_EQ(At(*Picture, 0, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Skinned->ButtonRect(0), TRect(115, 2, 120, 6)); // "spinlow"'s buttons
    // The field of the skinned one lets the skin's picture show under its text (coded pixels carry
    // 0x40 in blue).
    const TPoint F = Skinned->Edit()->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ((Pixel(F.X + 1, F.Y + 1) >> 16) & 0xFF, 0x40u);
}

} // namespace
} // namespace skin_boxes_test
