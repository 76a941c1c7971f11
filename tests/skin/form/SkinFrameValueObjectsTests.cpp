// The frame's instruments: track bar, gauge, frame gauge, knob and linear regulators and switch, their
// numbers (rounding halves to even, knob angles, the seam at the bottom of the knob), their drawing
// and what they do with ranges and strips a skin may leave empty.
#include "SkinFormFixture.h"

#include "skin/form/SkinFrameValueObjects.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using namespace skin_form_test;

namespace {

// Instruments are built by hand from small description objects, driven through setters or mouse
// calls, and then checked by value, thumb or fill position, reported events and drawn pixels.
// Form() comes first in the fixture's tests: it attaches a skin with the flat kFill picture at
// index 1 and routes track bar and regulator reports into FEvents. A pixel of kFill therefore
// marks the filled part of an instrument, while a Coded pixel marks its base picture. Descriptions
// are handed over as plain pointers, so a test declares its description before the instrument and
// it is destroyed after it.
constexpr TColor kFill = 0x123456; // the active picture of the instruments: one colour

class SkinFrameValueObjectsTest : public SkinFormTest {
protected:
    void TearDown() override {
        // The form goes before the skin because its skin form was given FSkin.get(), a plain
        // pointer, in Form().
        delete FForm;
        FSkin.reset(); // before the application that owns it
        SkinFormTest::TearDown();
    }
    // A skinned form whose skin has a second active picture (index 1) of one colour.
    TspSkinForm* Form() {
        FSkin = Skin();
        // The picture is larger than the widest strip cut from it, the 1100 x 20 one of the linear
        // regulator, so a strip never runs past its edge.
        FSkin->ActivePictures.push_back(MakeBitmap(1200, 100, [](int, int) { return kFill; }));
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(FSkin.get());
        // Track bars and regulators write to the same list in the order they report, so a test can
        // check the latest entry or the whole sequence.
        SF->OnTrackBarChangeValueEvent = [this](const std::string& N, int V) { FEvents.emplace_back(N, V); };
        SF->OnFrameRegulatorChangeValueEvent = [this](const std::string& N, int V) {
            FEvents.emplace_back(N, V);
        };
        return SF;
    }
    std::unique_ptr<TspSkinData> FSkin;
    std::vector<std::pair<std::string, int>> FEvents;
};

// Describes a 120 x 40 track whose thumb centre runs from B to E. The caller owns the result and
// may change it before building an instrument from it; ActiveSkinRect is left unset, so a test
// that looks at the filled part sets it.
std::unique_ptr<TspDataSkinTrackBar> TrackBarData(TPoint B, TPoint E, int Min, int Max) {
    auto P = std::make_unique<TspDataSkinTrackBar>("track");
    TspDataSkinTrackBar& D = *P;
    D.SkinRect = TRect{0, 0, 120, 40};
    D.BeginPoint = B;
    D.EndPoint = E;
    D.MinValue = Min;
    D.MaxValue = Max;
    D.ActivePictureIndex = 1;
    D.ButtonRect = TRect{0, 0, 10, 10};
    return P;
}

// Gives a point 90 pixels from the centre, the inverse of the angle the knob reads from a mouse
// position. For 45 degrees both offsets are 63.64, which gives (36, 164), to the lower left.
TPoint KnobPoint(int Degrees) {
    // 0 is straight down from the centre (100, 100), growing clockwise on the screen: 90 left.
    double A = Degrees * std::numbers::pi / 180;
    // Rounding to whole pixels shifts the angle by less than a degree at this radius, well below
    // the 10-degree steps the knob tests use.
    return TPoint{static_cast<int>(std::lround(100 - 90 * std::sin(A))),
                  static_cast<int>(std::lround(100 + 90 * std::cos(A)))};
}

} // namespace

// 2.5 and 0.5 tell this rule from rounding halves up, which would give 3 and 1; 5.6 tells it from
// truncation. The halves are exact in binary, so no representation error decides them.
TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    const std::pair<long double, int> Cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2},
                                                 {5.4L, 5}, {5.6L, 6}, {0.5L, 0}};
    for (auto [V, Want] : Cases)
        EXPECT_EQ(RoundHalfEven(V), Want) << static_cast<double>(V);
}

TEST_F(SkinFrameValueObjectsTest, TrackBarPlacesItsThumbAndReadsItsValueWithEvenHalves) {
    TspSkinForm* SF = Form();
    auto D = TrackBarData({10, 20}, {110, 20}, 0, 10);
    TspSkinTrackBarObject T(SF, D.get());
    EXPECT_FALSE(T.Vertical);
    EXPECT_EQ(T.Value, 0);
    EXPECT_EQ(T.ButtonPos, (TPoint{10, 20}));
    // The path is 100 pixels long and the range 10, so value 5 puts the thumb at 10 + 100 * 5 / 10
    // = 60.
    T.SetValue(5);
    EXPECT_EQ(T.ButtonPos, (TPoint{60, 20}));
    T.SetValue(99);
    EXPECT_EQ(T.Value, 10) << "clamped";
    // Thumb centre x -> value: 0.54 * 10 = 5.4 -> 5; 0.25 * 10 = 2.5 -> 2; 0.75 * 10 = 7.5 -> 8; the
    // double nearest 0.35 lies below it, so x 45 gives 3.
    const std::pair<int, int> Cases[] = {{64, 5}, {35, 2}, {85, 8}, {45, 3}, {110, 10}};
    for (auto [X, Want] : Cases) {
        // This is the opposite direction to SetValue: the value is worked out from the share of
        // the path before the thumb.
        T.SetButtonPos(TPoint{X, 20});
        EXPECT_EQ(T.Value, Want) << "x " << X;
    }
    ASSERT_FALSE(FEvents.empty());
    // The last case put the thumb on the end point, so the latest report is the maximum. How many
    // reports came before it is left open.
    EXPECT_EQ(FEvents.back(), (std::pair<std::string, int>{"track", 10}));

    // Equal extents make a vertical bar; its minimum is at BeginPoint, below EndPoint.
    auto V = TrackBarData({20, 110}, {20, 10}, 0, 100);
    TspSkinTrackBarObject VT(SF, V.get());
    EXPECT_TRUE(VT.Vertical);
    // A quarter of the 100-pixel path, measured upwards from 110, gives 85: larger values have a
    // smaller Y.
    VT.SetValue(25);
    EXPECT_EQ(VT.ButtonPos, (TPoint{20, 85}));
    auto Square = TrackBarData({0, 0}, {10, 10}, 0, 1);
    EXPECT_TRUE(TspSkinTrackBarObject(SF, Square.get()).Vertical);
}

TEST_F(SkinFrameValueObjectsTest, TrackBarWithoutARangeKeepsItsThumbAtTheStart) {
    TspSkinForm* SF = Form();
    for (auto Ends : {std::pair<TPoint, TPoint>{{10, 20}, {110, 20}}, {{20, 110}, {20, 10}}}) {
        // Equal limits make the range 0, which cannot serve as a divisor when a value is turned
        // into a position. Both directions are tried, since a bar works along X or along Y.
        auto D = TrackBarData(Ends.first, Ends.second, 7, 7);
        TspSkinTrackBarObject T(SF, D.get());
        EXPECT_EQ(T.ButtonPos, D->BeginPoint);
        EXPECT_EQ(T.Value, 7);
        T.SetButtonPos(TPoint{D->BeginPoint.X + 1, D->BeginPoint.Y});
        EXPECT_EQ(T.Value, 7);
    }
}

TEST_F(SkinFrameValueObjectsTest, TrackBarDragPastTheEndLeavesTheThumbAndKeepsTheOvershoot) {
    TspSkinForm* SF = Form();
    auto D = TrackBarData({10, 20}, {110, 20}, 0, 100);
    TspSkinTrackBarObject T(SF, D.get());
    T.ObjectRect = TRect{50, 30, 170, 70}; // frame coordinates; the path is relative to this
    T.Active = true;
    // The press lands at (10, 20) inside the object, exactly on the thumb's centre; a press beside
    // the thumb would start no drag to test.
    T.MouseDown(50 + 10, 30 + 20, mbLeft);
    ASSERT_TRUE(T.ButtonDown);
    T.MouseMove(50 + 4, 50); // would go 6 past the start: the thumb stays
    EXPECT_EQ(T.ButtonPos.X, 10);
    // Movement counts from the previous pointer position, even when that move was refused: 57 - 54
    // = 3, so the thumb goes from 10 to 13. Measured from the press at 60 it would still be held
    // at the start.
    T.MouseMove(50 + 7, 50); // turning back: the thumb follows at once, 6 behind the pointer
    EXPECT_EQ(T.ButtonPos.X, 13);
    T.MouseMove(50 + 27, 50);
    EXPECT_EQ(T.ButtonPos.X, 33);
    // The thumb is 33 - 10 = 23 pixels along a 100-pixel path, and the range is 100, so pixels and
    // values match one to one.
    EXPECT_EQ(T.Value, 23);
    T.MouseUp(50 + 27, 50, mbLeft);
    EXPECT_FALSE(T.ButtonDown);
    T.MouseMove(50 + 60, 50);
    EXPECT_EQ(T.ButtonPos.X, 33) << "no drag after the release";

    // A press on the track jumps there when the skin asks for it, clamped to the path.
    D->MouseDownChangeValue = true;
    TspSkinTrackBarObject J(SF, D.get());
    // This x is beyond the path's end at 110, so the jump stops there and gives the maximum.
    J.MouseDown(200, 20, mbLeft);
    EXPECT_EQ(J.Value, 100);
}

TEST_F(SkinFrameValueObjectsTest, TrackBarDrawsTheFilledTrackFromTheActivePictureUpToTheThumb) {
    TspSkinForm* SF = Form();
    auto D = TrackBarData({10, 20}, {110, 20}, 0, 10);
    D->ActiveSkinRect = TRect{0, 0, 120, 40};
    D->ButtonRect = TRect{}; // no thumb, so the track shows alone
    D->SkinRect = TRect{0, 0, 100, 40};
    D->EndPoint = TPoint{90, 20};
    TspSkinTrackBarObject T(SF, D.get());
    T.ObjectRect = TRect{0, 0, 100, 40};
    T.SetValue(5); // thumb at x 50
    auto B = MakeBitmap(100, 40, [](int, int) { return clBlack; });
    T.Draw(B->Canvas(), true);
    // The thumb is at 10 + 80 * 5 / 10 = 50 and the fill stops just before it: 49 is the last
    // filled column and 50 the first that shows the base picture.
    EXPECT_EQ(B->Canvas()->Pixels(49, 5), kFill);
    EXPECT_EQ(B->Canvas()->Pixels(50, 5), Coded(50, 5));
    EXPECT_EQ(B->Canvas()->Pixels(99, 39), Coded(99, 39));
}

TEST_F(SkinFrameValueObjectsTest, GaugeFillsFromTheActivePictureByItsValue) {
    TspSkinForm* SF = Form();
    struct Case {
        bool Vertical;
        TRect Rect;
        int Min, Max, Value;
        // The moving edge of the fill. It is measured from the left or from the top, so an empty
        // vertical gauge has its full height here: 25 of 100 on 80 pixels gives 80 - 20 = 60.
        TPoint Pos;
    };
    const Case Cases[] = {
        {false, {0, 0, 200, 10}, 0, 100, 25, {50, 0}},   {true, {0, 0, 10, 80}, 0, 100, 25, {0, 60}},
        {false, {0, 0, 200, 10}, 0, 100, 250, {200, 0}}, // clamped
        {false, {0, 0, 200, 10}, 5, 5, 5, {0, 0}},       // no range: empty
        {true, {0, 0, 10, 80}, 5, 5, 5, {0, 80}},
    };
    for (const Case& C : Cases) {
        TspDataSkinGauge D("gauge");
        D.SkinRect = C.Rect;
        D.ActiveSkinRect = TRect{0, 0, 200, 80};
        D.ActivePictureIndex = 1;
        D.MinValue = C.Min;
        D.MaxValue = C.Max;
        D.Vertical = C.Vertical;
        TspSkinGaugeObject G(SF, &D);
        G.SetValue(C.Value);
        EXPECT_EQ(G.ProgressPos, C.Pos) << C.Value << (C.Vertical ? " vertical" : "");
    }
    TspDataSkinGauge D("gauge");
    D.SkinRect = TRect{0, 0, 10, 40};
    D.ActiveSkinRect = TRect{0, 0, 10, 40};
    D.ActivePictureIndex = 1;
    D.MaxValue = 100;
    D.Vertical = true;
    TspSkinGaugeObject G(SF, &D);
    auto B = MakeBitmap(10, 40, [](int, int) { return clBlack; });
    G.Draw(B->Canvas(), false);
    EXPECT_EQ(B->Canvas()->Pixels(5, 39), clBlack) << "an empty gauge is left to the frame picture";
    // A quarter of 40 rows is 10, so rows 30 to 39 are filled. Row 29 now shows the base picture,
    // which the gauge did not draw while it was empty.
    G.SimplySetValue(25);
    G.Draw(B->Canvas(), false);
    EXPECT_EQ(B->Canvas()->Pixels(5, 29), Coded(5, 29));
    EXPECT_EQ(B->Canvas()->Pixels(5, 30), kFill) << "a vertical gauge fills from the bottom";
}

TEST_F(SkinFrameValueObjectsTest, FrameGaugeShowsOnePictureAStepAndIgnoresValuesOutOfRange) {
    TspSkinForm* SF = Form();
    TspDataSkinFrameGaugeObject D("fg");
    D.SkinRect = TRect{0, 0, 10, 10};
    D.ActiveSkinRect = TRect{0, 0, 110, 10};
    D.ActivePictureIndex = 1;
    D.MaxValue = 100;
    D.CountFrames = 11;
    TspSkinFrameGaugeObject G(SF, &D);
    EXPECT_EQ(G.FrameWidth, 10);
    EXPECT_EQ(G.FrameHeight, 10);
    // The step is 100 / (11 - 1) = 10 and pictures count from 1, so 35 gives 35 / 10 + 1 = 4. The
    // order matters: 120 and -5 are refused, and picture 11 is what the 100 before them left.
    const std::pair<int, int> Cases[] = {{0, 1}, {35, 4}, {100, 11}, {120, 11}, {-5, 11}};
    for (auto [V, Frame] : Cases) {
        G.SetValue(V);
        EXPECT_EQ(G.CalcFrame(), Frame) << V;
    }
    EXPECT_EQ(G.Value, 100);
    // A range the pictures do not divide evenly (step 19 div 10 = 1) ends on the last picture.
    D.MaxValue = 19;
    TspSkinFrameGaugeObject Uneven(SF, &D);
    // With a step of 1, value 9 gives picture 10 and value 10 gives picture 11; value 19 would
    // give 20 and is held at the last one.
    for (auto [V, Frame] : {std::pair{9, 10}, std::pair{10, 11}, std::pair{19, 11}}) {
        Uneven.SetValue(V);
        EXPECT_EQ(Uneven.CalcFrame(), Frame) << V;
    }
    D.MaxValue = 100;

    // One picture, or none: the step has nothing to divide by; the strip shows its first picture.
    for (int Count : {1, 0}) {
        // One picture makes the step's divisor, the count less one, zero; with none, the strip's
        // width has no count to be divided by either.
        D.CountFrames = Count;
        TspSkinFrameGaugeObject One(SF, &D);
        One.SetValue(50);
        auto B = MakeBitmap(10, 10, [](int, int) { return clBlack; });
        One.Draw(B->Canvas(), true);
        EXPECT_EQ(One.Frame, 1);
    }
}

TEST_F(SkinFrameValueObjectsTest, KnobAnglesRunClockwiseFromTheBottom) {
    TspSkinForm* SF = Form();
    TspDataSkinFrameRegulatorObject D("knob");
    TspSkinFrameRegulatorObject R(SF, &D);
    R.ObjectRect = TRect{0, 0, 200, 200};
    const std::pair<TPoint, int> Cases[] = {
        {{100, 190}, 0},
        {{10, 100}, 90},
        {{100, 10}, 180},
        {{190, 100}, 270},
        {{10, 190}, 45},
        {{190, 10}, 225},
        {{-50, 100}, 90} /* clamped into the object */,
    };
    for (auto [P, Want] : Cases)
        EXPECT_EQ(R.GetRoundValue(P.X, P.Y), Want) << P.X << "," << P.Y;
    // The 90 is what the loop's last case returned, so adding or reordering cases changes the
    // value expected here.
    EXPECT_EQ(R.GetRoundValue(100, 100), 90) << "the centre has no angle: the last one stays";
}

TEST_F(SkinFrameValueObjectsTest, KnobStepsByAngleAtMostOnceAMoveAndAcrossTheSeam) {
    TspSkinForm* SF = Form();
    TspDataSkinFrameRegulatorObject D("knob");
    // This square has its centre at (100, 100), the point KnobPoint turns around.
    D.SkinRect = TRect{0, 0, 200, 200};
    D.MaxValue = 360;
    D.CountFrames = 37;
    // Turns a new knob, starting at value 0, from one angle to another and returns the value
    // reached. By must lead exactly to To, since the loop ends on equality; From and To may pass
    // 360, because the angle is wrapped just for the mouse point.
    auto Turn = [&](int From, int To, int By) {
        TspSkinFrameRegulatorObject R(SF, &D);
        TPoint P = KnobPoint(From);
        R.MouseDown(P.X, P.Y, mbLeft);
        for (int A = From; A != To;) {
            A += By;
            TPoint Q = KnobPoint((A + 360) % 360);
            R.MouseMove(Q.X, Q.Y);
        }
        // The release point lies at 135 degrees, which would be another step after the turn to
        // 125. The expected 20 shows that a release does not turn the knob.
        R.MouseUp(0, 0, mbLeft);
        // 37 pictures leave 36 steps, so 360 degrees and a range of 360 both divide into steps of
        // 10.
        EXPECT_EQ(R.StepPos, 10);
        EXPECT_EQ(R.StepValue, 10);
        return R.Value;
    };
    EXPECT_EQ(Turn(100, 125, 1), 20) << "a step each 10 degrees from the last step";
    EXPECT_EQ(Turn(100, 125, 25), 10) << "one step at most a move";
    EXPECT_EQ(Turn(355, 365, 1), 10) << "clockwise over the bottom point: one step up";
    EXPECT_EQ(Turn(100, 75, -1), 0) << "turning back never goes below the range";
}

TEST_F(SkinFrameValueObjectsTest, LinearRegulatorStepsByPixelsAndOnePictureStillMoves) {
    TspSkinForm* SF = Form();
    TspDataSkinFrameRegulatorObject D("slide");
    D.SkinRect = TRect{0, 0, 100, 20};
    D.ActiveSkinRect = TRect{0, 0, 1100, 20};
    D.ActivePictureIndex = 1;
    D.MaxValue = 100;
    D.CountFrames = 11;
    D.Kind = rkHorizontal;
    TspSkinFrameRegulatorObject R(SF, &D);
    ASSERT_EQ(R.FrameWidth, 100);
    R.MouseDown(0, 10, mbLeft);
    // Ten steps over 100 pixels are 10 pixels each, worth 10 apiece, so the moves step at 10 and
    // 20 and the last 5 pixels add nothing. On the way back the steps come at 10 and 0.
    for (int X = 1; X <= 25; ++X)
        R.MouseMove(X, 10);
    EXPECT_EQ(R.Value, 20);
    for (int X = 24; X >= 0; --X)
        R.MouseMove(X, 10);
    EXPECT_EQ(R.Value, 0);
    R.MouseUp(0, 10, mbLeft);
    EXPECT_EQ(FEvents.back(), (std::pair<std::string, int>{"slide", 0}));

    // One picture, or none: the step divisions have no picture count to divide by.
    for (int Count : {1, 0}) {
        D.CountFrames = Count;
        D.Kind = rkRound;
        TspSkinFrameRegulatorObject K(SF, &D);
        K.ObjectRect = TRect{0, 0, 200, 200};
        TPoint P = KnobPoint(10), Q = KnobPoint(200);
        K.MouseDown(P.X, P.Y, mbLeft);
        K.MouseMove(Q.X, Q.Y);
        EXPECT_EQ(K.Value, 0);
    }
}

TEST_F(SkinFrameValueObjectsTest, RegulatorStartsInItsRangeAndIgnoresValuesOutsideIt) {
    TspSkinForm* SF = Form();
    TspDataSkinFrameRegulatorObject D("knob");
    D.MinValue = 10;
    D.MaxValue = 50;
    TspSkinFrameRegulatorObject R(SF, &D);
    EXPECT_EQ(R.Value, 10);
    // Unlike the track bar, which clamps, the regulator drops a value outside its range and keeps
    // the old one.
    R.SetValue(60);
    EXPECT_EQ(R.Value, 10);
    R.SimplySetValue(30);
    EXPECT_EQ(R.Value, 30);
    // The single entry also shows that neither building the regulator nor the refused 60 reported
    // anything.
    EXPECT_EQ(FEvents, (std::vector<std::pair<std::string, int>>{{"knob", 30}}));
}

TEST_F(SkinFrameValueObjectsTest, SwitchTogglesOnThePressAndRestsOnItsNewLookWhenSetQuietly) {
    TspSkinForm* SF = Form();
    std::vector<TSwitchState> Seen;
    SF->OnSwitchChangeStateEvent = [&](const std::string&, TSwitchState S) { Seen.push_back(S); };
    TspDataSkinSwitch D("switch");
    TspSkinSwitchObject S(SF, &D);
    EXPECT_EQ(S.State, swsOff);
    S.MouseDown(0, 0, mbLeft);
    EXPECT_EQ(S.State, swsOn);
    EXPECT_TRUE(S.MouseIn) << "the on state shows the active look";
    S.MouseDown(0, 0, mbRight);
    EXPECT_EQ(S.State, swsOn) << "only the left button toggles";
    S.MouseEnter();
    EXPECT_TRUE(S.Active);
    S.MouseLeave();
    EXPECT_TRUE(S.MouseIn) << "hover does not change the look";
    S.SimpleSetState(swsOff);
    EXPECT_FALSE(S.MouseIn);
    // MorphKf is at its end value right after the quiet setter, 0 for off and 1 for on, with no
    // time passing in between.
    EXPECT_EQ(S.MorphKf, 0);
    S.SimpleSetState(swsOn);
    EXPECT_EQ(S.MorphKf, 1);
    // The one entry comes from the left press; the right press and the hover added none either.
    EXPECT_EQ(Seen, (std::vector<TSwitchState>{swsOn})) << "the quiet setter reports nothing";
}
