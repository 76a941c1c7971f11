// The skinned slider: its layout with the built-in pictures, values and offsets, jumps, keys, page
// tracking on the virtual clock, dragging, range rules, loading, short sliders and thin rulers, and
// user pictures travelling with the form.
#include "skin/controls/SkinSlider.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/win/Keys.h"

#include "tests/support/TestPaths.h"

#include <filesystem>

namespace skin_controls_test {
namespace {

constexpr TColor kSliderBack = 0x123456;
constexpr TColor kSliderPoints = 0x00FF00;

class SkinSliderTest : public ButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        return {{"sl:slider", "pictureindex=6\nhrulerrect=0,30,20,34\nhthumbrect=0,20,10,30\n"
                              "vrulerrect=30,0,34,20\nvthumbrect=20,0,30,5\nedgesize=2\n"
                              "bgcolor=1193046\npointscolor=65280\n"}};
    }
    TspSkinSlider* Slider(int W = kSliderWidth, int H = kSliderHeight) {
        auto* S = Make<TspSkinSlider>("", Bounds(0, 0, W, H));
        S->OnChange = [this](TObject*) { ++Changes; };
        S->OnChanged = [this](TObject*) { ++Ended; };
        return S;
    }
    void Key(TspSkinSlider* S, win::WORD Vk) { S->Perform(win::WM_KEYDOWN, Vk, 0); }
    int Changes = 0;
    int Ended = 0;
};

TEST_F(SkinSliderTest, TheDefaultSliderLaysOutItsBuiltInPictures) {
    auto* S = Slider();
    EXPECT_EQ(S->ThumbRect(), (TRect{6, 6, 15, 23}));
    EXPECT_EQ(S->RulerPos(), (TPoint{6, 10}));
    EXPECT_EQ(S->Ruler()->Width(), 138);
    EXPECT_EQ(S->Ruler()->Height(), 8);
    EXPECT_EQ(S->GetRulerLength(), 129);
    EXPECT_EQ(S->PointsRect().Top, 24);
    S->SetValue(50);
    EXPECT_EQ(S->ThumbRect().Left, 70);
    S->SetValue(100);
    EXPECT_EQ(S->ThumbRect().Left, 6 + 129);

    // Turned upright the slider swaps its sides and puts the maximum at the top.
    S->SetOrientation(soVertical);
    EXPECT_EQ(S->Width(), 40);
    EXPECT_EQ(S->Height(), 150);
    EXPECT_EQ(S->ThumbRect().Top, 6);
    S->SetValue(0);
    EXPECT_EQ(S->ThumbRect().Bottom, 150 - 6);
    for (int V : {0, 35, 100}) // offsets and values agree both ways
        EXPECT_EQ(S->GetValueByOffset(S->GetOffsetByValue(V)), V) << V;
    Key(S, win::VK_UP);
    EXPECT_EQ(S->Value(), 10);
    Key(S, win::VK_DOWN);
    EXPECT_EQ(S->Value(), 0);
}

TEST_F(SkinSliderTest, OffsetsGiveValuesSmoothlyOrOnTheIncrement) {
    struct Case {
        int Pixels; // beyond the start of the thumb's way
        int Smooth, Snapped;
    } Cases[] = {{0, 0, 0},    {13, 10, 10},    {19, 15, 20},   {20, 16, 20},
                 {31, 24, 20}, {129, 100, 100}, {200, 100, 100}};
    auto* S = Slider();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Pixels);
        S->SetOptions(TspSliderOptions{soSmooth});
        EXPECT_EQ(S->GetValueByOffset(kSliderMargin + C.Pixels), C.Smooth);
        S->SetOptions(TspSliderOptions{});
        EXPECT_EQ(S->GetValueByOffset(kSliderMargin + C.Pixels), C.Snapped);
    }
}

TEST_F(SkinSliderTest, JumpsGoToTheNeighbouringMultiplesOfTheIncrement) {
    struct Case {
        int From, Next, Prior;
    } Cases[] = {{15, 20, 10}, {25, 30, 20}, {20, 30, 10}, {0, 10, 0}, {100, 100, 90}, {95, 100, 90}};
    auto* S = Slider();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.From);
        S->SetValue(C.From);
        S->ThumbJump(jmNext);
        EXPECT_EQ(S->Value(), C.Next);
        S->SetValue(C.From);
        S->ThumbJump(jmPrior);
        EXPECT_EQ(S->Value(), C.Prior);
    }
    // A range below zero steps the same way.
    S->SetMinValue(-50);
    S->SetValue(-15);
    S->ThumbJump(jmNext);
    EXPECT_EQ(S->Value(), -10);
    S->SetValue(-15);
    S->ThumbJump(jmPrior);
    EXPECT_EQ(S->Value(), -20);
}

TEST_F(SkinSliderTest, KeysStepAndEndTheChangeUnlessReadOnly) {
    struct Case {
        win::WORD Vk;
        int Value;
    } Cases[] = {
        {win::VK_RIGHT, 40}, {win::VK_LEFT, 20}, {win::VK_HOME, 0}, {win::VK_END, 100}, {win::VK_UP, 30}};
    auto* S = Slider();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Vk);
        S->SetValue(30);
        Ended = 0;
        Key(S, C.Vk);
        EXPECT_EQ(S->Value(), C.Value);
        EXPECT_EQ(Ended, C.Vk == win::VK_UP ? 0 : 1);
    }
    S->SetValue(30);
    S->SetReadOnly(true);
    Changes = Ended = 0;
    Key(S, win::VK_RIGHT);
    Key(S, win::VK_HOME);
    EXPECT_EQ(S->Value(), 30);
    EXPECT_EQ(Changes + Ended, 0);
    EXPECT_EQ(S->Perform(win::WM_GETDLGCODE, 0, 0), win::DLGC_WANTARROWS);
}

TEST_F(SkinSliderTest, HoldingOnTheRulerStepsEvery400MsUntilTheThumbPassesThePointer) {
    auto* S = Slider();
    PointAt(S, 40, 14);
    Press();
    EXPECT_EQ(S->Value(), 10); // at once
    Run(kSliderTrackMs - 1);
    EXPECT_EQ(S->Value(), 10);
    Run(1);
    EXPECT_EQ(S->Value(), 20); // the thumb now lies under the pointer
    Run(3 * kSliderTrackMs);
    EXPECT_EQ(S->Value(), 20);
    EXPECT_EQ(Ended, 0);
    Release();
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Ended, 1);
    EXPECT_FALSE(S->Tracking());

    // Read-only: the press changes nothing, but the focus still moves.
    S->SetValue(0);
    S->SetReadOnly(true);
    Changes = Ended = 0;
    PointAt(S, 40, 14);
    Press();
    Run(kSliderTrackMs);
    Release();
    EXPECT_EQ(S->Value(), 0);
    EXPECT_EQ(Changes + Ended, 0);
    EXPECT_TRUE(S->Focused());
}

TEST_F(SkinSliderTest, DraggingTheThumbSnapsWithoutSmoothAndEndsOnceOnRelease) {
    auto* S = Slider();
    S->SetOptions(TspSliderOptions{});
    PointAt(S, 8, 14); // two pixels into the thumb
    Press();
    PointAt(S, 8 + 19, 14);
    EXPECT_EQ(S->Value(), 20);
    EXPECT_EQ(S->ThumbRect().Left, 6 + 26); // the thumb sits on the value
    PointAt(S, 8 + 31, 14);
    EXPECT_EQ(S->Value(), 20);
    EXPECT_EQ(Ended, 0);
    Release();
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Ended, 1);
}

TEST_F(SkinSliderTest, TheRangeRefusesEmptyLimitsAndNarrowsTheIncrement) {
    auto* S = Slider();
    S->SetMaxValue(0);
    EXPECT_EQ(S->MaxValue(), 100);
    S->SetMinValue(100);
    EXPECT_EQ(S->MinValue(), 0);
    S->SetMaxValue(5);
    EXPECT_EQ(S->Increment(), 5);
    S->SetIncrement(0);
    S->SetIncrement(-3);
    EXPECT_EQ(S->Increment(), 5);
    S->SetValue(50);
    EXPECT_EQ(S->Value(), 5);

    // A stored range is checked once both limits are in, so 200..300 arrives whole.
    auto* L = Slider();
    L->BeginLoading();
    L->SetMinValue(200);
    L->SetMaxValue(300);
    L->SetValue(250);
    L->EndLoading();
    EXPECT_EQ(L->MinValue(), 200);
    EXPECT_EQ(L->MaxValue(), 300);
    EXPECT_EQ(L->Value(), 250);
    EXPECT_EQ(L->ThumbRect().Left, 6 + 64);
    // Still refused at run time.
    L->SetMaxValue(100);
    EXPECT_EQ(L->MaxValue(), 300);
}

TEST_F(SkinSliderTest, TheSkinGivesRulerThumbStatesBackgroundAndTicks) {
    auto* S = Make<TspSkinSlider>("sl", Bounds(0, 0, kSliderWidth, kSliderHeight));
    EXPECT_EQ(S->ThumbRect(), (TRect{6, 6, 11, 16})); // half the skin's thumb strip
    EXPECT_EQ(S->RulerPos(), (TPoint{6, 9}));
    EXPECT_EQ(S->Ruler()->Width(), 138);
    EXPECT_EQ(S->GetRulerLength(), 133);
    auto Shown = Render(S);
    EXPECT_EQ(At(*Shown, 1, 1), kSliderBack);
    EXPECT_EQ(At(*Shown, 6, 6), ButtonCoded(0, 20));
    EXPECT_EQ(At(*Shown, 20, 9), ButtonCoded(2 + (20 - 6 - 2) % 16, 30)); // the tiled middle
    EXPECT_EQ(At(*Shown, 6 + 2, S->PointsRect().Top), kSliderPoints);
    // The pressed thumb shows the right half.
    PointAt(S, 7, 8);
    Press();
    Shown = Render(S);
    EXPECT_EQ(At(*Shown, 6, 6), ButtonCoded(5, 20));
    Release();
    // Without the skin's thumb the built-in one is drawn on the skin's ruler.
    S->SetUseSkinThumb(false);
    EXPECT_EQ(S->ThumbRect().Width(), 9);
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    FHost->SetBounds(0, 0, 200, 120);
    auto* D = Make<TspSkinSlider>("", Bounds(0, 50, kSliderWidth, kSliderHeight));
    D->SetValue(60);
    S->SetValue(30);
    Pump();
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/slider-looks.png"));
}

// A ruler picture of the given width, one colour per pixel column.
std::unique_ptr<TBitmap> RulerPicture(int W) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, 8);
    for (int X = 0; X < W; ++X)
        for (int Y = 0; Y < 8; ++Y)
            B->Canvas()->SetPixels(X, Y, static_cast<TColor>(0x100 + X));
    return B;
}

TEST_F(SkinSliderTest, ShortSlidersAndThinRulersNeitherDivideByZeroNorLoop) {
    // Too short for the thumb: no way to move it, and every value sits at the start.
    auto* S = Slider(20, 40);
    EXPECT_LE(S->GetRulerLength(), 0);
    S->SetValue(50);
    EXPECT_EQ(S->ThumbRect().Left, 6);
    EXPECT_EQ(S->GetValueByOffset(30), 0);
    Render(S);

    // Rulers no wider than twice the edge: the edge shrinks to leave a middle.
    struct Case {
        int Width, Edge;
    } Cases[] = {{4, 1}, {2, 0}, {1, 0}, {5, 2}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Width);
        auto* T = Slider();
        auto R = RulerPicture(C.Width);
        T->SetImage(kImageHRuler, R.get());
        EXPECT_EQ(T->EdgeSize(), C.Edge);
        T->SetEdgeSize(C.Width); // no middle left: refused
        EXPECT_EQ(T->EdgeSize(), C.Edge);
        auto Shown = Render(T);
        // The far end of the picture closes the ruler.
        EXPECT_EQ(At(*T->Ruler(), 137, 0), static_cast<TColor>(0x100 + C.Width - 1));
    }
}

TEST_F(SkinSliderTest, UserPicturesTravelWithTheFormAndBuiltInOnesStayHome) {
    auto* S = Slider();
    auto R = RulerPicture(6);
    S->SetImage(kImageHRuler, R.get());
    TStringStream Out;
    TWriter(&Out).WriteProperties(S);
    const std::string Text = Out.DataString();
    EXPECT_NE(Text.find("UserImages"), std::string::npos);
    EXPECT_NE(Text.find("ImageHRuler"), std::string::npos);
    EXPECT_EQ(Text.find("ImageHThumb"), std::string::npos);

    auto* Read = Slider();
    Read->BeginLoading();
    TReader(Text).ReadProperties(Read);
    Read->EndLoading();
    EXPECT_TRUE(Read->IsUserImage(kImageHRuler));
    EXPECT_FALSE(Read->IsUserImage(kImageHThumb));
    for (int X = 0; X < 6; ++X)
        EXPECT_EQ(At(*Read->GetImage(kImageHRuler), X, 3), static_cast<TColor>(0x100 + X)) << X;

    // Taking the user picture back restores the built-in one and writes nothing.
    Read->SetImage(kImageHRuler, nullptr);
    TStringStream Again;
    TWriter(&Again).WriteProperties(Read);
    EXPECT_EQ(Again.DataString().find("ImageHRuler"), std::string::npos);
    EXPECT_EQ(Read->GetImage(kImageHRuler)->Width(), 10);
}

} // namespace
} // namespace skin_controls_test
