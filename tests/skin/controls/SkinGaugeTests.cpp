// The skinned gauge: the filled part and its text in the default look, a vertical gauge, the paint
// event, the animation loop, and a picture without a middle.
#include "skin/controls/SkinGauge.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include <set>

namespace skin_controls_test {
namespace {

// Checks the gauge by comparing its computed progress rectangle and text with worked values, and
// by sampling pixels of the rendered bitmap. Gauge() makes a 100 x 20 gauge, either in the default
// look or with one of the two descriptions from ExtraControls. Colours() gathers the distinct
// colours of an area, so a test can ask whether a fill or a text was drawn without knowing its
// exact place. The animation test steps time with Run() and follows the frame number.
constexpr TColor kGaugeFont = 0x000007;

class SkinGaugeTest : public ButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        // The picture is 40 x 10 with a progress area from (2, 2) to (38, 8). The font colour 7 is
        // the one kGaugeFont looks for.
        const std::string Common =
            "pictureindex=6\nskinrect=0,0,40,10\nprogressarea=2,2,38,8\nbeginoffset=2\n"
            "endoffset=2\nfontname=Arial\nfontheight=8\nfontcolor=7\n";
        // The animation strip is 40 wide and holds two frames, so a frame is 20 wide: frame 1
        // starts at x 0 and frame 2 at x 20.
        return {{"gauge:gauge", Common +
                                    "progressrect=0,20,20,26\nprogressanimationskinrect=0,30,40,36\n"
                                    "progressanimationcountframes=2\nprogressanimationtimerinterval=50\n"},
                // A picture that is all ends: nothing for the middle.
                {"ends:gauge", Common + "progressrect=0,20,4,26\n"}};
    }
    TspSkinGauge* Gauge(const std::string& Skin = "") {
        return Make<TspSkinGauge>(Skin, Bounds(10, 10, 100, 20));
    }
    static std::set<TColor> Colours(TBitmap& B, TRect R) {
        std::set<TColor> S;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                S.insert(At(B, X, Y));
        return S;
    }
};

TEST_F(SkinGaugeTest, TheDefaultLookFillsInProportionAndWritesItsText) {
    // The area is 98 wide. Half of it is 49, which ends at 1 + 49 = 50; 150 of 200 gives 73.5, cut
    // to 73, which ends at 74. Equal limits (10, 10) give an empty fill and 0%.
    struct Case {
        int Min, Max, Value;
        int FillRight; // the filled part's right edge in the area (1..99)
        const char* Text;
    } Cases[] = {{0, 100, 50, 50, "Load 50%"},
                 {0, 100, 0, 1, "Load 0%"},
                 {10, 10, 10, 1, "Load 0%"},
                 {0, 200, 150, 74, "Load 75%"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        auto* G = Gauge();
        // The limits go in before the value, because the value is held to them: 150 set while the
        // maximum is still 100 would be cut to 100.
        G->SetMaxValue(C.Max);
        G->SetMinValue(C.Min);
        G->SetValue(C.Value);
        G->SetProgressText("Load ");
        G->SetShowProgressText(true);
        G->SetShowPercent(true);
        EXPECT_EQ(G->GaugeText(), C.Text);
        EXPECT_EQ(G->CalcProgressRect(TRect{1, 1, 99, 19}), (TRect{1, 1, C.FillRight, 19}));
        auto Shown = Render(G);
        EXPECT_EQ(At(*Shown, 0, 0), ColorToRGB(clBtnShadow));
        // Samples the first pixels inside the frame, which take the fill colour as soon as the
        // filled part is not empty.
        EXPECT_EQ(Colours(*Shown, TRect{1, 1, 3, 3}).count(ColorToRGB(kGaugeDefaultFill)),
                  C.FillRight > 1 ? 1u : 0u);
        EXPECT_TRUE(Colours(*Shown, TRect{1, 1, 99, 19}).count(ColorToRGB(G->DefaultFont()->Color())));
        delete G;
    }
    // The value keeps to the limits.
    auto* G = Gauge();
    G->SetValue(500);
    EXPECT_EQ(G->Value(), 100);
    // Raising the minimum past the current value of 100 pulls the value up with it.
    G->SetMinValue(120);
    EXPECT_EQ(G->Value(), 120);
}

TEST_F(SkinGaugeTest, AVerticalGaugeFillsFromTheBottomAndTurnsItsText) {
    auto* G = Make<TspSkinGauge>("", Bounds(10, 10, 20, 100));
    G->SetVertical(true);
    // The value is left at its default, which fills half: 49 of the 98 rows, counted from the
    // bottom, so the top edge is 99 - 49 = 50.
    EXPECT_EQ(G->CalcProgressRect(TRect{1, 1, 19, 99}), (TRect{1, 50, 19, 99}));
    G->SetShowPercent(true);
    auto Shown = Render(G);
    EXPECT_EQ(At(*Shown, 10, 97), ColorToRGB(kGaugeDefaultFill));
    EXPECT_EQ(At(*Shown, 10, 3), ColorToRGB(clWindow));
    // The turned text stands taller than wide.
    const std::set<TColor> Ground = {ColorToRGB(clWindow), ColorToRGB(kGaugeDefaultFill),
                                     ColorToRGB(clBtnShadow)};
    // The bounds start inside out, so the first text pixel found sets all four.
    int Top = 100, Bottom = -1, Left = 20, Right = -1;
    for (int Y = 0; Y < 100; ++Y)
        for (int X = 0; X < 20; ++X)
            if (!Ground.count(At(*Shown, X, Y))) {
                Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
                Left = std::min(Left, X), Right = std::max(Right, X);
            }
    // Bottom is still -1 if no text pixel was found, and the extents would then mean nothing.
    ASSERT_GE(Bottom, 0);
    EXPECT_GT(Bottom - Top, Right - Left);
}

TEST_F(SkinGaugeTest, ThePaintEventReplacesTheFillAndTheText) {
    for (const std::string Skin : {"", "gauge"}) {
        SCOPED_TRACE(Skin);
        auto* G = Gauge(Skin);
        G->SetShowPercent(true);
        TRect Area{}, Progress{};
        // The handler draws nothing, so a fill or text colour in the result could only come from
        // the gauge itself.
        G->OnGaugePaint = [&](TObject*, TCanvas*, const TRect& A, const TRect& P) {
            Area = A;
            Progress = P;
        };
        auto Shown = Render(G);
        const auto Seen = Colours(*Shown, TRect{0, 0, G->Width(), G->Height()});
        EXPECT_FALSE(Seen.count(ColorToRGB(kGaugeDefaultFill)));
        EXPECT_FALSE(Seen.count(ColorToRGB(G->DefaultFont()->Color())));
        EXPECT_FALSE(Seen.count(kGaugeFont));
        EXPECT_EQ(Progress, G->CalcProgressRect(Area));
        // Area stays null if the event never ran, which this check would show.
        EXPECT_FALSE(IsNullRect(Area));
        delete G;
    }
}

TEST_F(SkinGaugeTest, TheAnimationShowsItsFramesThenPauses) {
    auto* Plain = Gauge();
    Plain->StartProgressAnimation();
    EXPECT_FALSE(Plain->Animating());

    auto* G = Gauge("gauge");
    // At the picture's own size of 40 x 10, control and picture coordinates agree.
    G->SetBounds(10, 40, 40, 10);
    G->StartProgressAnimation();
    ASSERT_TRUE(G->Animating());
    EXPECT_EQ(G->AnimationFrame(), 0);
    // After the two frames the number goes back to 0, which marks the pause.
    const int Frames[] = {1, 2, 0};
    for (int F : Frames) {
        Run(50);
        EXPECT_EQ(G->AnimationFrame(), F);
    }
    // Looks 50 ms before the end of the pause and then 50 ms after it.
    Run(kGaugeAnimationPauseMs - 50);
    EXPECT_EQ(G->AnimationFrame(), 0);
    Run(100);
    EXPECT_EQ(G->AnimationFrame(), 1);
    Run(50);
    EXPECT_EQ(G->AnimationFrame(), 2);
    // The filled part shows the frame's picture: frame 2 starts at x 20 of the strip.
    EXPECT_EQ(At(*Render(G), 4, 4), ButtonCoded(20 + 2, 32));
    G->StopProgressAnimation();
    EXPECT_FALSE(G->Animating());
    EXPECT_EQ(G->AnimationFrame(), 0);
}

TEST_F(SkinGaugeTest, APictureWithoutAMiddleStillDrawsItsEndsAndTheText) {
    auto* G = Gauge("ends");
    G->SetBounds(10, 40, 40, 10);
    G->SetValue(100);
    G->SetShowPercent(true);
    auto Shown = Render(G);
    EXPECT_EQ(At(*Shown, 2, 2), ButtonCoded(0, 20));  // the left end
    // The progress picture is 4 wide, so its last column, 3, lands on the area's last column, 37.
    EXPECT_EQ(At(*Shown, 37, 2), ButtonCoded(3, 20)); // the right end
    // The text: pixels that are none of the coded picture's (smoothed ink over the picture).
    bool Text = false;
    for (TColor C : Colours(*Shown, TRect{0, 0, 40, 10}))
        Text |= (C >> 16) != 0x80;
    EXPECT_TRUE(Text);
}

} // namespace
} // namespace skin_controls_test
