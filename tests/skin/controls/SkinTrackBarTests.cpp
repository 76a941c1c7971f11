// The skinned track bar: thumb geometry and the value of an offset in both orientations and looks, the
// limits, what a drag, a jump click, the keys and the wheel fire, the skin's orientation, and the pixels
// of both looks.

#include "skin/controls/SkinTrackBar.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace skin_controls_test {
namespace {

using control_test::TEventLog;

// tracks.bmp is coded like parts.bmp. "htb", 40 x 10: ends of 5, the middle stretches; the filled look
// at (0,10); thumb 6 x 10 at (0,20), its active picture at (10,20). "vtb" (vertical) 10 x 40 at (40,0),
// thumb 10 x 6 at (50,0).
class TrackBarTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"tracks.bmp", 60, 40, Coded}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        return {
            {"htb:trackbar", "pictureindex=6\nskinrect=0,0,40,10\nlefttoppoint=5,0\nrighttoppoint=35,0\n"
                             "clientrect=5,0,35,10\ntrackarea=5,0,35,10\nbuttonrect=0,20,6,30\n"
                             "activebuttonrect=10,20,16,30\nactiveskinrect=0,10,40,20\n"},
            {"vtb:trackbar", "pictureindex=6\nskinrect=40,0,50,40\nlefttoppoint=0,5\nleftbottompoint=0,35\n"
                             "clientrect=0,5,10,35\ntrackarea=0,5,10,35\nbuttonrect=50,0,60,6\nvertical=1\n"},
        };
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        FHost->SetBounds(0, 0, 240, 240);
        FHost->SetVisible(true);
    }
    TspSkinTrackBar* Track(const std::string& Name, TRect R, bool Vertical = false) {
        auto* T = Make<TspSkinTrackBar>(Name, R);
        T->SetVertical(Vertical);
        Pump();
        return T;
    }
};

struct TGeometryCase {
    const char* Name;
    std::string Skin;
    bool Vertical;
    TRect Bounds;
    int Min, Max, Value;
    TRect Thumb;
};

TEST_F(TrackBarTest, TheThumbSitsAtTheValueAndOffsetsMapBack) {
    const std::vector<TGeometryCase> Cases{
        // Thumb 10 x 20 on the way 7..193.
        {"built-in middle", "", false, Bounds(0, 0, 200, 24), 0, 100, 50, {95, 2, 105, 22}},
        // 186 / 4 = 46.5 rounds to the even 46.
        {"built-in quarter", "", false, Bounds(0, 0, 200, 24), 0, 100, 25, {48, 2, 58, 22}},
        {"built-in minimum", "", false, Bounds(0, 0, 200, 24), -150, 150, -150, {2, 2, 12, 22}},
        {"built-in maximum", "", false, Bounds(0, 0, 200, 24), -150, 150, 150, {188, 2, 198, 22}},
        {"built-in equal limits", "", false, Bounds(0, 0, 200, 24), 7, 7, 7, {2, 2, 12, 22}},
        // Vertical: the minimum at the bottom.
        {"built-in vertical minimum", "", true, Bounds(0, 0, 24, 200), 0, 100, 0, {2, 188, 22, 198}},
        {"built-in vertical quarter", "", true, Bounds(0, 0, 24, 200), 0, 100, 25, {2, 142, 22, 152}},
        {"built-in vertical equal limits", "", true, Bounds(0, 0, 24, 200), 3, 3, 3, {2, 188, 22, 198}},
        // The skin's track grows with the width: 5..95, thumb 6 x 10.
        {"skin middle", "htb", false, Bounds(0, 0, 100, 10), 0, 100, 50, {47, 0, 53, 10}},
        {"skin maximum", "htb", false, Bounds(0, 0, 100, 10), 0, 100, 100, {89, 0, 95, 10}},
        {"skin vertical middle", "vtb", false, Bounds(0, 0, 10, 100), 0, 100, 50, {0, 47, 10, 53}},
        {"skin vertical minimum", "vtb", false, Bounds(0, 0, 10, 100), 0, 100, 0, {0, 89, 10, 95}},
    };
    for (const TGeometryCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* T = Track(C.Skin, C.Bounds, C.Vertical);
        T->SetMinValue(C.Min);
        T->SetMaxValue(C.Max);
        T->SetValue(C.Value);
        Render(T); // reads the skin, and its orientation
        EXPECT_EQ(T->BoundsRect(), C.Bounds);
        EXPECT_EQ(T->CalcButtonRect(T->WorkTrack()), C.Thumb);
        // The ends of the way give the limits; past them the value stays at the limits.
        const int Way = T->TrackEnd() - T->TrackStart();
        EXPECT_EQ(T->CalcValue(0), C.Min);
        EXPECT_EQ(T->CalcValue(-20), C.Min);
        EXPECT_EQ(T->CalcValue(Way), Way > 0 ? C.Max : C.Min);
        EXPECT_EQ(T->CalcValue(Way + 20), Way > 0 ? C.Max : C.Min);
        EXPECT_EQ(T->CalcValue(T->ThumbOffset()), C.Value);
        delete T;
    }
}

TEST_F(TrackBarTest, ADescriptionOfAnotherKindGivesTheBuiltInLook) {
    auto* Wrong = Track("nine", Bounds(0, 0, 200, 24));
    auto* Plain = Track("", Bounds(0, 30, 200, 24));
    auto A = Render(Wrong);
    auto B = Render(Plain);
    EXPECT_EQ(Wrong->CalcButtonRect(Wrong->WorkTrack()), TRect(95, 2, 105, 22));
    for (int X = 0; X < 200; X += 5)
        EXPECT_EQ(A->Canvas()->Pixels(X, 12), B->Canvas()->Pixels(X, 12));
}

TEST_F(TrackBarTest, TheSkinDecidesTheOrientation) {
    auto* T = Track("vtb", Bounds(0, 0, 10, 100), false);
    Render(T);
    EXPECT_TRUE(T->Vertical());
    auto* H = Track("htb", Bounds(0, 0, 100, 10), true);
    Render(H);
    EXPECT_FALSE(H->Vertical());
}

struct TLimitCase {
    const char* Name;
    std::function<void(TspSkinTrackBar*)> Op;
    int Min, Max, Value;
    int Changes;
};

TEST_F(TrackBarTest, LimitsClampSilentlyAndSetValueFiresOnlyOnAChange) {
    using B = TspSkinTrackBar;
    const std::vector<TLimitCase> Cases{
        {"minimum above the value", [](B* T) { T->SetMinValue(60); }, 60, 100, 60, 0},
        {"maximum below the value", [](B* T) { T->SetMaxValue(40); }, 0, 40, 40, 0},
        {"limits around the value", [](B* T) { T->SetMinValue(10), T->SetMaxValue(90); }, 10, 90, 50, 0},
        {"value above the maximum", [](B* T) { T->SetValue(500); }, 0, 100, 100, 1},
        {"value below the minimum", [](B* T) { T->SetValue(-5); }, 0, 100, 0, 1},
        {"same value", [](B* T) { T->SetValue(50); }, 0, 100, 50, 0},
        {"beyond the limit already held", [](B* T) { T->SetValue(100), T->SetValue(120); }, 0, 100, 100, 1},
    };
    for (const TLimitCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* T = Track("", Bounds(0, 0, 200, 24));
        int Changes = 0;
        T->OnChange = [&](TObject*) { ++Changes; };
        C.Op(T);
        EXPECT_EQ(T->MinValue(), C.Min);
        EXPECT_EQ(T->MaxValue(), C.Max);
        EXPECT_EQ(T->Value(), C.Value);
        EXPECT_EQ(Changes, C.Changes);
        delete T;
    }
}

class TrackBarEventTest : public TrackBarTest {
protected:
    void Watch(TspSkinTrackBar* T) {
        T->OnChange = [this, T](TObject*) { Log.Add("Change " + std::to_string(T->Value())); };
        T->OnLastChange = Log.Notify("LastChange");
        T->OnStartDragButton = Log.Notify("Start");
    }
    TEventLog Log;
};

TEST_F(TrackBarEventTest, ADragStartsChangesAndEndsWithOneLastChange) {
    // A 200-pixel horizontal bar and a vertical one whose minimum is at the bottom.
    auto* H = Track("", Bounds(0, 0, 200, 24));
    Watch(H);
    Display().MouseMove(100, 12);
    Display().MouseDown();
    Display().MouseMove(100 + 93, 12); // to the maximum end
    Display().MouseMove(100 - 93, 12); // and to the minimum end
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Start", "Change 100", "Change 0", "LastChange"}));
    delete H;
    Log.Clear();
    auto* V = Track("", Bounds(0, 0, 24, 200), true);
    Watch(V);
    Display().MouseMove(12, 100);
    Display().MouseDown();
    Display().MouseMove(12, 100 - 93); // upwards: towards the maximum
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Start", "Change 100", "LastChange"}));
}

TEST_F(TrackBarEventTest, AJumpClickCentresTheThumbWithOneChange) {
    for (const bool Vertical : {false, true}) {
        SCOPED_TRACE(Vertical);
        auto* T = Track("", Vertical ? Bounds(0, 0, 24, 200) : Bounds(0, 0, 200, 24), Vertical);
        Watch(T);
        Log.Clear();
        T->SetValue(0);
        Log.Clear();
        // Without the option a click on the track does nothing.
        const TPoint At = Vertical ? TPoint{12, 200 - 7 - 46} : TPoint{7 + 46, 12};
        Display().Click(At.X, At.Y);
        Pump();
        EXPECT_EQ(T->Value(), 0);
        T->JumpWhenClick = true;
        Display().Click(At.X, At.Y);
        Pump();
        // The thumb's centre lands on the pointer: 46 pixels along a 186-pixel way.
        EXPECT_EQ(T->Value(), 25);
        EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change 25"}));
        EXPECT_EQ(T->CalcButtonRect(T->WorkTrack()),
                  Vertical ? TRect(2, 142, 22, 152) : TRect(48, 2, 58, 22));
        delete T;
    }
}

TEST_F(TrackBarEventTest, KeysAndTheWheelStepWithALastChangeEach) {
    auto* T = Track("", Bounds(0, 0, 200, 24));
    Watch(T);
    Display().KeyPress(win::VK_RIGHT);
    Pump();
    EXPECT_TRUE(Log.Events.empty()); // not focusable: no keys
    T->SetCanFocused(true);
    T->SetFocus();
    for (unsigned Key : {win::VK_RIGHT, win::VK_UP, win::VK_LEFT, win::VK_DOWN, win::VK_DOWN})
        Display().KeyPress(Key);
    Pump();
    EXPECT_EQ(Log.Events,
              (std::vector<std::string>{"Change 51", "LastChange", "Change 52", "LastChange", "Change 51",
                                        "LastChange", "Change 50", "LastChange", "Change 49", "LastChange"}));
    // At a limit a step changes nothing, and the last-change event still comes.
    T->SetValue(100);
    Log.Clear();
    Display().KeyPress(win::VK_RIGHT);
    Pump();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"LastChange"}));
    // The wheel turned away moves a horizontal bar towards its minimum and a vertical one up.
    Display().MouseMove(100, 12);
    for (const bool Vertical : {false, true}) {
        T->SetVertical(Vertical);
        T->SetValue(50);
        Log.Clear();
        Display().Wheel(120);
        Pump();
        EXPECT_EQ(Log.Events, (std::vector<std::string>{Vertical ? "Change 51" : "Change 49", "LastChange"}));
    }
}

TEST_F(TrackBarEventTest, APressFocusesAFocusableBarFirst) {
    auto* T = Track("", Bounds(0, 0, 200, 24));
    Watch(T);
    FHost->SetFocus();
    T->SetCanFocused(true);
    EXPECT_TRUE(T->TabStop());
    Display().MouseMove(100, 12);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(T->Focused());
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Start"}));
    Display().MouseUp();
    Pump();
    // A bar that cannot take the focus drops the press.
    FHost->SetFocus();
    T->SetVisible(false);
    Log.Clear();
    T->Perform(win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(100, 12));
    T->Perform(win::WM_LBUTTONUP, 0, win::MAKELPARAM(100, 12));
    EXPECT_EQ(Log.Events, (std::vector<std::string>{}));
}

TEST_F(TrackBarEventTest, WithoutMouseSupportTheMouseDoesNothing) {
    auto* T = Track("", Bounds(0, 0, 200, 24));
    Watch(T);
    T->MouseSupport = false;
    T->JumpWhenClick = true;
    Display().MouseMove(100, 12);
    Display().MouseDown();
    Display().MouseMove(150, 12);
    Display().MouseUp();
    Display().Click(20, 12);
    Pump();
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(T->Value(), 50);
}

TEST_F(TrackBarTest, BothLooksDrawTrackThumbAndFilledPart) {
    using control_test::ProbeFrame;
    auto* T = Track("", Bounds(0, 0, 200, 24));
    auto B = Render(T);
    const TColor Shadow = ColorToRGB(clBtnShadow);
    EXPECT_EQ(ProbeFrame(*B, TRect(0, 0, 200, 24)).Frame, Shadow);
    EXPECT_EQ(ProbeFrame(*B, TRect(95, 2, 105, 22)).Frame, Shadow);
    EXPECT_EQ(ProbeFrame(*B, TRect(95, 2, 105, 22)).Fill, ButtonFace());
    // The sunken line: shadow above, highlight below.
    EXPECT_EQ(B->Canvas()->Pixels(30, 11), Shadow);
    EXPECT_EQ(B->Canvas()->Pixels(30, 12), ColorToRGB(clBtnHighlight));
    // Dragged: the pressed colours; focused: the hot ones.
    Display().MouseMove(100, 12);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(ProbeFrame(*Render(T), TRect(95, 2, 105, 22)).Fill, TColor(0xB59385));
    Display().MouseUp();
    Pump();
    T->SetCanFocused(true);
    T->SetFocus();
    EXPECT_EQ(ProbeFrame(*Render(T), TRect(95, 2, 105, 22)).Fill, TColor(0xD2BDB6));

    // The skin: the filled look up to the thumb's centre (x 50), the thumb picture, the plain track after.
    auto* S = Track("htb", Bounds(0, 120, 100, 10));
    auto P = Render(S);
    EXPECT_EQ(P->Canvas()->Pixels(10, 5), Coded(10, 15));
    EXPECT_EQ(P->Canvas()->Pixels(46, 5), Coded(16, 15));
    EXPECT_EQ(P->Canvas()->Pixels(47, 0), Coded(0, 20));
    EXPECT_EQ(P->Canvas()->Pixels(52, 9), Coded(5, 29));
    EXPECT_EQ(P->Canvas()->Pixels(60, 5), Coded(30, 5));
    S->SetValue(0);
    EXPECT_EQ(Render(S)->Canvas()->Pixels(20, 5), Coded(20, 5));
    // A vertical skin fills from the bottom up to the thumb's centre.
    auto* V = Track("vtb", Bounds(150, 100, 10, 100));
    V->SetValue(100);
    auto VP = Render(V);
    EXPECT_EQ(VP->Canvas()->Pixels(0, 5), Coded(50, 0)); // the thumb at the top
    // Erasing the background paints the whole bar.
    VP->Canvas()->Brush()->SetColor(kMarker);
    VP->Canvas()->FillRect(TRect{0, 0, 10, 100});
    V->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(VP->Canvas()->Handle()), 0);
    EXPECT_EQ(VP->Canvas()->Pixels(0, 5), Coded(50, 0));

    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    auto* Vert = Track("", Bounds(210, 0, 24, 100), true);
    Vert->SetValue(80);
    Pump();
    EXPECT_TRUE(Display().SaveScreenPng(Dir + "/skin-track-bars.png"));
}

} // namespace
} // namespace skin_controls_test
