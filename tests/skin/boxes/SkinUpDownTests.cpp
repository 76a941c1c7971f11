// The skinned up-down: the limits and what SetPosition fires, the press-and-hold timing on the virtual
// clock, leaving and re-entering a held button, the button layout in both orientations with and
// without a skin, and the pixels of both looks.

#include "skin/boxes/SkinUpDown.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/skin/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace skin_boxes_test {
namespace {

using namespace skin_controls_test;
using control_test::RunClock;
using control_test::TEventLog;

// steps.bmp is coded like parts.bmp. "hud" (20 x 10 at (0,0)): the down button is its left half, the
// up button its right half; the hot pictures at (20,0) and (30,0), the pressed ones at (40,0), (50,0).
// "hudwide" says nothing of the pressed pictures: they fall back to the hot ones.
class UpDownTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"steps.bmp", 60, 40, Coded}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        const std::string Buttons = "downbuttonrect=0,0,10,10\nupbuttonrect=10,0,20,10\n"
                                    "activedownbuttonrect=20,0,30,10\nactiveupbuttonrect=30,0,40,10\n";
        return {
            {"hud:updown", "pictureindex=6\nskinrect=0,0,20,10\n" + Buttons +
                               "downdownbuttonrect=40,0,50,10\ndownupbuttonrect=50,0,60,10\n"},
            {"hudwide:updown", "pictureindex=6\nskinrect=0,0,20,10\n" + Buttons},
        };
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        FSession->Clock().SetReadStep(0);
        FHost->SetBounds(0, 0, 200, 120);
        FHost->SetVisible(true);
    }
    // An unskinned vertical up-down at (0,0), 20 x 40: up (0,0)-(20,20), down (0,20)-(20,40).
    TspSkinUpDown* Vertical() {
        auto* U = Make<TspSkinUpDown>("", Bounds(0, 0, 20, 40));
        U->SetOrientation(udVertical);
        Watch(U);
        Pump();
        return U;
    }
    void Watch(TspSkinUpDown* U) {
        U->OnChange = [this, U](TObject*) { Log.Add("Change " + std::to_string(U->Position())); };
        U->OnUpButtonClick = Log.Notify("Up");
        U->OnDownButtonClick = Log.Notify("Down");
    }
    void Hold(int X, int Y, unsigned Ms) {
        Display().MouseMove(X, Y);
        Display().MouseDown();
        RunClock(*FSession, Ms);
    }
    void Release() {
        Display().MouseUp();
        Pump();
    }
    TEventLog Log;
};

// Asked for its window before the host it sits on has one, the up-down gets one window, in the host,
// with the position it was given.
TEST_F(UpDownTest, AskedForItsWindowBeforeItsHostItGetsOneWindow) {
    auto* Host = new THost(FOwner.get());
    Host->SetBounds(0, 0, 100, 60);
    auto* U = new TspSkinUpDown(FOwner.get());
    U->SetParent(Host);
    U->SetBounds(4, 4, 20, 40);
    U->SetPosition(3);
    ASSERT_FALSE(Host->HandleAllocated());
    win::HWND Wnd = U->Handle();
    ASSERT_TRUE(Host->HandleAllocated());
    EXPECT_EQ(win::GetParent(Wnd), Host->Handle());
    EXPECT_EQ(win::GetWindow(Host->Handle(), win::GW_CHILD), Wnd);
    EXPECT_EQ(win::GetWindow(Wnd, win::GW_HWNDNEXT), nullptr) << "no second window";
    EXPECT_EQ(U->Position(), 3);
}

TEST_F(UpDownTest, LimitsAndSetPosition) {
    struct TCase {
        const char* Name;
        std::function<void(TspSkinUpDown*)> Op;
        int Position;
        std::vector<std::string> Events;
    };
    const std::vector<TCase> Cases{
        {"inside the range", [](TspSkinUpDown* U) { U->SetPosition(40); }, 40, {"Change 40"}},
        {"the same value fires again", [](TspSkinUpDown* U) { U->SetPosition(0); }, 0, {"Change 0"}},
        {"above Max is ignored", [](TspSkinUpDown* U) { U->SetPosition(101); }, 0, {}},
        {"below Min is ignored", [](TspSkinUpDown* U) { U->SetPosition(-1); }, 0, {}},
        {"Max below Position lowers it silently",
         [](TspSkinUpDown* U) {
             U->SetPosition(50);
             U->SetMax(30);
         },
         30,
         {"Change 50"}},
        {"Min above Position raises it silently", [](TspSkinUpDown* U) { U->SetMin(5); }, 5, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* U = Vertical();
        Log.Clear();
        C.Op(U);
        EXPECT_EQ(U->Position(), C.Position);
        EXPECT_EQ(Log.Events, C.Events);
        delete U;
    }
}

TEST_F(UpDownTest, HoldingRepeatsAfterAFirstDelayAndStepsOnceMoreOnRelease) {
    auto* U = Vertical();
    // Held for 1050 ms: the first tick at 500 ms only switches to 100 ms; steps at 600 to 1000 ms.
    Hold(10, 5, 1050);
    EXPECT_EQ(U->Position(), 5);
    Release();
    EXPECT_EQ(U->Position(), 6);
    EXPECT_EQ(Log.Count("Up"), 1);
    EXPECT_EQ(Log.Count("Change 6"), 1);
    // A short click makes exactly one step, and no repeat runs afterwards.
    Log.Clear();
    Hold(10, 30, 450);
    Release();
    RunClock(*FSession, 1000);
    EXPECT_EQ(U->Position(), 5);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 5", "Down"}));
}

TEST_F(UpDownTest, LeavingAHeldButtonPausesAndReenteringRepeatsEvery50Ms) {
    auto* U = Vertical();
    Hold(10, 5, 650); // first tick at 500, a step at 600
    EXPECT_EQ(U->Position(), 1);
    Display().MouseMove(100, 100); // off the control, still captured
    RunClock(*FSession, 500);
    EXPECT_EQ(U->Position(), 1);
    Display().MouseMove(10, 5);
    RunClock(*FSession, 200);
    EXPECT_EQ(U->Position(), 5);
    // The release off the button still steps.
    Display().MouseMove(100, 100);
    Release();
    EXPECT_EQ(U->Position(), 6);
}

TEST_F(UpDownTest, SlidingOntoTheOtherButtonKeepsItColdAndStepsThePressedOne) {
    auto* U = Vertical();
    Hold(10, 5, 100);
    Display().MouseMove(10, 30);
    Pump();
    auto Picture = Render(U);
    // The down button keeps its normal frame; the up button has lost its hot look.
    EXPECT_EQ(control_test::ProbeFrame(*Picture, U->ButtonRect(1)).Frame, ColorToRGB(clBtnShadow));
    Release();
    EXPECT_EQ(U->Position(), 1);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 1", "Up"}));
}

TEST_F(UpDownTest, AtMaxAndWithIncrementZeroTheButtonEventsStillFire) {
    auto* U = Vertical();
    U->SetPosition(100);
    Log.Clear();
    Display().Click(10, 5);
    Pump();
    EXPECT_EQ(U->Position(), 100);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Up"}));
    // Increment 0: no step, no repeat (its ticks would fire OnChange), the events all the same.
    Log.Clear();
    U->SetIncrement(0);
    Hold(10, 30, 1050);
    Release();
    EXPECT_EQ(U->Position(), 100);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Down"}));
}

TEST_F(UpDownTest, ButtonLayout) {
    struct TCase {
        const char* Name;
        std::string Skin;
        TUDOrientation Orientation;
        bool UseSkinSize;
        TRect Bounds;
        TRect Up, Down, Final;
    };
    const std::vector<TCase> Cases{
        {"horizontal: down left, up right",
         "",
         udHorizontal,
         true,
         Bounds(0, 0, 25, 10),
         {12, 0, 25, 10},
         {0, 0, 12, 10},
         Bounds(0, 0, 25, 10)},
        {"vertical: up on top",
         "",
         udVertical,
         true,
         Bounds(0, 0, 16, 31),
         {0, 0, 16, 15},
         {0, 15, 16, 31},
         Bounds(0, 0, 16, 31)},
        {"skinned: the picture's size and buttons",
         "hud",
         udHorizontal,
         true,
         Bounds(0, 0, 50, 30),
         {10, 0, 20, 10},
         {0, 0, 10, 10},
         Bounds(0, 0, 20, 10)},
        {"skinned without its size: split halves",
         "hud",
         udVertical,
         false,
         Bounds(0, 0, 30, 40),
         {0, 0, 30, 20},
         {0, 20, 30, 40},
         Bounds(0, 0, 30, 40)},
        {"a description of another kind",
         "nine",
         udHorizontal,
         true,
         Bounds(0, 0, 40, 20),
         {20, 0, 40, 20},
         {0, 0, 20, 20},
         Bounds(0, 0, 40, 20)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* U = new TspSkinUpDown(FOwner.get());
        U->SkinDataName = C.Skin;
        U->UseSkinSize = C.UseSkinSize;
        U->SetOrientation(C.Orientation);
        U->SetParent(FHost);
        if (!C.Skin.empty()) U->SetSkinData(FSkin);
        U->SetBoundsRect(C.Bounds);
        Render(U);
        EXPECT_EQ(U->BoundsRect(), C.Final);
        EXPECT_EQ(U->ButtonRect(0), C.Up);
        EXPECT_EQ(U->ButtonRect(1), C.Down);
        delete U;
    }
}

TEST_F(UpDownTest, DefaultLookFramesAndFillsByStateWithArrowsPointingTheirWay) {
    auto* U = Make<TspSkinUpDown>("", Bounds(0, 0, 40, 20)); // horizontal: down left, up right
    Pump();
    auto Normal = Render(U);
    using control_test::ProbeFrame;
    EXPECT_EQ(ProbeFrame(*Normal, {0, 0, 20, 20}).Frame, ColorToRGB(clBtnShadow));
    // The arrows, centred at (10,10) and (30,10): the down button's tip points left (one pixel at
    // x 8), the up button's right (one pixel at x 31).
    EXPECT_EQ(At(*Normal, 8, 10), TColor{0});
    EXPECT_EQ(At(*Normal, 8, 9), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(*Normal, 11, 7), TColor{0});
    EXPECT_EQ(At(*Normal, 32, 10), TColor{0});
    EXPECT_EQ(At(*Normal, 32, 9), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(*Normal, 29, 7), TColor{0});
    Display().MouseMove(30, 10);
    Pump();
    auto Hot = Render(U);
    EXPECT_EQ(ProbeFrame(*Hot, {20, 0, 40, 20}).Frame, TColor{0x800000});
    EXPECT_EQ(At(*Hot, 22, 2), TColor{0xD2BDB6});
    Display().MouseDown();
    Pump();
    auto Pressed = Render(U);
    EXPECT_EQ(ProbeFrame(*Pressed, {20, 0, 40, 20}).Frame, TColor{0x800000});
    EXPECT_EQ(At(*Pressed, 22, 2), TColor{0xB59385});
    EXPECT_EQ(At(*Pressed, 2, 2), ColorToRGB(clBtnFace));
    Release();
    boxes_test::SavePng(*Hot, "updown_default_hot");
}

TEST_F(UpDownTest, SkinnedLookCopiesTheHotAndPressedPictures) {
    for (const char* Name : {"hud", "hudwide"}) {
        SCOPED_TRACE(Name);
        auto* U = Make<TspSkinUpDown>(Name, Bounds(0, 0, 20, 10));
        Pump();
        auto Normal = Render(U);
        EXPECT_EQ(At(*Normal, 12, 3), Coded(12, 3));
        Display().MouseMove(12, 3);
        Pump();
        EXPECT_EQ(At(*Render(U), 12, 3), Coded(32, 3));
        Display().MouseDown();
        Pump();
        const bool OwnPressed = std::string(Name) == "hud";
        EXPECT_EQ(At(*Render(U), 12, 3), OwnPressed ? Coded(52, 3) : Coded(32, 3));
        EXPECT_EQ(At(*Render(U), 2, 3), Coded(2, 3)); // the other button untouched
        Release();
        Display().MouseMove(150, 100);
        Pump();
        delete U;
    }
}

} // namespace
} // namespace skin_boxes_test
