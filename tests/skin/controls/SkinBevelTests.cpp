// The skinned bevel: its two colours from the skin (the system's without one), the shapes and the
// divider groove, and a skin that is freed under it.
#include "LabelTestSupport.h"

#include "skin/controls/SkinBevel.h"

using namespace skin_controls_test;

namespace {

// Each test builds a bevel, renders it to a bitmap and compares single pixels with the dark
// colour, the light colour or kMarker, the value of a pixel no line has touched. The two constants
// here go into the "bevel" description as decimal text and come back as the expected pixels, so a
// match shows that the skin's values were used. The last two tests leave the drawing aside: one
// checks placement through a centring callback, the other how a skin is handed over by class.
constexpr TColor kLight = 0x30C0F0;
constexpr TColor kDark = 0x203040;

class SkinBevelTest : public SkinControlTest {
protected:
    // "bevel" gives both colours and "bare" gives neither, which keeps a description without keys
    // apart from having no skin at all.
    std::vector<TExtraControl> ExtraControls() const override {
        return {
            {"bevel:bevel", "lightcolor=" + std::to_string(kLight) + "\ndarkcolor=" + std::to_string(kDark)},
            {"bare:bevel", ""}};
    }
    TspSkinBevel* MakeBevel(const std::string& Name, TBevelShape Shape, int W, int H) {
        auto* B = Make<TspSkinBevel>(Name, TRect{0, 0, W, H});
        B->SetShape(Shape);
        return B;
    }
    // The system colours are symbolic values, so they have to be resolved to RGB before they can
    // equal a pixel read from a bitmap.
    static TColor Hi() { return ColorToRGB(clBtnHighlight); }
    static TColor Sh() { return ColorToRGB(clBtnShadow); }
};

// The steps share one bevel and depend on their order. "another kind keeps them" only means
// something after "described" has loaded the colours, and the last step swaps the system colours
// that "skin removed" brought back.
TEST_F(SkinBevelTest, TopLineTakesTheSystemColoursWithoutSkinTheDescriptionsWithOneAndZeroForMissingKeys) {
    auto* B = MakeBevel("", bsTopLine, 20, 4);
    struct Step {
        const char* What;
        std::function<void()> Do;
        TColor Dark, Light;
    } Steps[] = {
        {"no skin", [] {}, Sh(), Hi()},
        {"described", [&] { B->SkinDataName = "bevel", B->SetSkinData(FSkin); }, kDark, kLight},
        {"another kind keeps them", [&] { B->SkinDataName = "nine", B->ChangeSkinData(); }, kDark, kLight},
        {"no colour keys", [&] { B->SkinDataName = "bare", B->ChangeSkinData(); }, 0, 0},
        {"skin removed", [&] { B->SetSkinData(nullptr); }, Sh(), Hi()},
        {"raised swaps them", [&] { B->SetStyle(bsRaised); }, Hi(), Sh()},
    };
    for (const Step& S : Steps) {
        S.Do();
        auto P = Render(B);
        // The line is two pixels thick: the first colour at y = 0, the second at y = 1, and y = 2
        // must stay unpainted although the bevel is 4 high.
        EXPECT_EQ(At(*P, 5, 0), S.Dark) << S.What;
        EXPECT_EQ(At(*P, 5, 1), S.Light) << S.What;
        EXPECT_EQ(At(*P, 5, 2), kMarker) << S.What;
    }
}

// The bevel is 10 x 9, so its last column is x = 9 and its last row y = 8. A frame is two
// rectangles one pixel apart, hence dark then light at x = 0 and 1, and again at x = 8 and 9.
TEST_F(SkinBevelTest, EachShapeDrawsItsLinesInTheSkinColours) {
    struct Probe {
        int X, Y;
        TColor Want;
    };
    struct Case {
        TBevelShape Shape;
        bool Divider;
        std::vector<Probe> Probes;
    } Cases[] = {
        {bsBox, false, {{0, 4, kDark}, {5, 0, kDark}, {9, 4, kLight}, {5, 8, kLight}, {5, 4, kMarker}}},
        {bsFrame, false, {{0, 4, kDark}, {5, 0, kDark}, {1, 4, kLight}, {9, 4, kLight}, {8, 4, kDark}}},
        {bsBottomLine, false, {{5, 7, kDark}, {5, 8, kLight}, {5, 6, kMarker}}},
        {bsLeftLine, false, {{0, 4, kDark}, {1, 4, kLight}, {2, 4, kMarker}}},
        {bsRightLine, false, {{8, 4, kDark}, {9, 4, kLight}, {7, 4, kMarker}}},
        {bsSpacer, false, {{0, 0, kMarker}, {5, 4, kMarker}}},
        // A 9-pixel-high divider's groove runs at y = 3 and 4, two pixels in from each end.
        {bsTopLine, true, {{2, 3, kDark}, {3, 4, kLight}, {7, 4, kLight}, {1, 3, kMarker}, {5, 0, kMarker}}},
        {bsBottomLine, true, {{5, 3, kDark}, {5, 4, kLight}, {5, 8, kMarker}}},
        // Across a box the groove stands upright in the middle.
        {bsBox, true, {{4, 2, kDark}, {5, 2, kLight}, {5, 6, kLight}, {0, 4, kMarker}}},
        {bsSpacer, true, {{4, 4, kMarker}, {5, 4, kMarker}}},
    };
    for (const Case& C : Cases) {
        auto* B = MakeBevel("bevel", C.Shape, 10, 9);
        B->SetDividerMode(C.Divider);
        auto P = Render(B);
        for (const Probe& Q : C.Probes)
            EXPECT_EQ(At(*P, Q.X, Q.Y), Q.Want)
                << C.Shape << (C.Divider ? " divider" : "") << " at " << Q.X << "," << Q.Y;
    }
}

// The first check proves that the skin's colour was in use before the skin goes, otherwise the
// return to the system colours would prove nothing. The fixture's pointer is cleared because the
// object it named is gone.
TEST_F(SkinBevelTest, AFreedSkinIsForgottenAndTheSystemColoursReturn) {
    auto* B = MakeBevel("bevel", bsTopLine, 20, 4);
    ASSERT_EQ(B->DarkColor(), kDark);
    delete FSkin;
    FSkin = nullptr;
    EXPECT_EQ(B->SkinData(), nullptr);
    EXPECT_EQ(B->ControlIndex(), -1);
    auto P = Render(B);
    EXPECT_EQ(At(*P, 5, 0), Sh());
    EXPECT_EQ(At(*P, 5, 1), Hi());
}

TEST_F(SkinBevelTest, ABevelOnACentringToolBarIsCentredInItsClientArea) {
    // The callback supplies the client area and answers true for the host alone. The area is 26
    // high from y = 4, so a bevel 10 high gets (26 - 10) / 2 = 8 pixels above it and its top lands
    // at 12, whatever top was asked for; the left edge stays at 7.
    SetSkinToolBarCentring([this](TWinControl* Parent, TRect& R) {
        R = TRect{0, 4, 120, 30};
        return Parent == FHost;
    });
    auto* B = MakeBevel("", bsLeftLine, 4, 10);
    B->SetBounds(7, 0, 4, 10);
    EXPECT_EQ(B->BoundsRect(), (TRect{7, 12, 11, 22}));
}

} // namespace

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinLabel.h"
#include "skin/form/SkinnedClasses.h"

namespace {

TEST_F(SkinBevelTest, TheInstallRoutineLetsTheSkinWalksReachBevelsAndStandardLabelsByClass) {
    InstallSkinControls();
    auto* Bevel = MakeBevel("", bsTopLine, 20, 4);
    Bevel->SkinDataName = "bevel";
    auto* Label = Make<TspSkinStdLabel>("", TRect{0, 0, 40, 20});
    for (TControl* C : std::initializer_list<TControl*>{Bevel, Label})
        for (auto Order : {std::span<const TspSkinnedClass>(kSkinChangeOrder),
                           std::span<const TspSkinnedClass>(kSkinHandOverOrder)}) {
            // The operations are looked up from a plain TControl pointer, in both orders, as a
            // walk over a form's controls would do it.
            const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(C, Order);
            ASSERT_NE(Ops, nullptr);
            Ops->SetSkinData(C, FSkin);
            EXPECT_EQ(Ops->SkinData(C), FSkin);
            Ops->SetSkinData(C, nullptr);
        }
    // The loop left the bevel without a skin. Setting it once more and reading the colour shows
    // that the call loads the description and does not merely store the pointer.
    TspSkinnedClasses::Find(Bevel, kSkinChangeOrder)->SetSkinData(Bevel, FSkin);
    EXPECT_EQ(Bevel->DarkColor(), kDark);
    EXPECT_EQ(TspSkinnedClasses::Find(FHost, kSkinChangeOrder), nullptr);
}

} // namespace
