// The skinned control bases on the headless screen: what the window system paints is what the
// controls compose, clipped by their window regions; the screen is saved as a PNG to look at.

#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

TEST_F(SkinControlTest, TheScreenShowsComposedControlsInsideTheirRegions) {
    FHost->SetBounds(0, 0, 240, 160);
    FHost->SetVisible(true);
    auto* Nine = Make<TWindowed>("nine", Bounds(4, 4, 48, 32));
    auto* Horz = Make<TWindowless>("horz", Bounds(60, 4, 40, 9));
    auto* Vert = Make<TWindowed>("vert", Bounds(60, 16, 9, 30));
    auto* Masked = Make<TWindowed>("masked", Bounds(80, 40, 9, 9));
    auto* Bare = Make<TWindowless>("", Bounds(4, 44, 30, 20));
    auto* Looked = Make<TWindowed>("look", Bounds(120, 10, 100, 60));
    auto* LookedToo = Make<TWindowless>("look", Bounds(120, 80, 61, 41));
    Pump();
    EXPECT_TRUE(win::IsWindowVisible(Nine->Handle()));
    EXPECT_GT(Nine->Paints, 0);
    auto Screen = [&](int X, int Y) { return gdi::PixelRGB(Display().PixelAt(X, Y)); };
    auto Colour = [](TColor C) {
        return gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(C))) & 0xFFFFFF;
    };
    auto Coded_ = [&](int X, int Y) { return Colour(Coded(X, Y)); };
    // Corners and the repeated middle of each image, at its place on the screen.
    EXPECT_EQ(Screen(4, 4), Coded_(0, 8));
    EXPECT_EQ(Screen(51, 35), Coded_(7, 15));
    EXPECT_EQ(Screen(6 + 4 * 5, 6 + 4 * 3), Coded_(2, 10));
    EXPECT_EQ(Screen(60, 4), Coded_(8, 0));
    EXPECT_EQ(Screen(99, 7), Coded_(15, 3));
    EXPECT_EQ(Horz->Height(), 4);
    EXPECT_EQ(Screen(60, 8), Colour(kHostColor));
    EXPECT_EQ(Vert->Width(), 4);
    EXPECT_EQ(Screen(63, 45), Coded_(19, 7));
    EXPECT_EQ(Screen(64, 30), Colour(kHostColor));
    // The masked control shows only where its mask is black.
    EXPECT_EQ(Masked->BoundsRect(), Bounds(80, 40, 6, 4));
    EXPECT_EQ(Screen(82, 41), Coded_(2, 1));
    EXPECT_EQ(Screen(84, 41), Colour(kHostColor));
    EXPECT_EQ(Screen(10, 50), Colour(clBtnFace));
    EXPECT_EQ(Nine->ResizeMode, kspResizeBoth);
    EXPECT_EQ(Bare->ResizeMode, kspResizeFixed);
    // The frame to look at: corners whole, bands and client repeated to the far edges.
    for (TControl* C : {static_cast<TControl*>(Looked), static_cast<TControl*>(LookedToo)}) {
        const int L = C->Left(), T = C->Top(), R = C->Left() + C->Width() - 1, B = C->Top() + C->Height() - 1;
        EXPECT_EQ(Screen(L, T), Colour(kLookCorner));
        EXPECT_EQ(Screen(R, B), Colour(kLookCorner));
        EXPECT_EQ(Screen(R - 2, B - 2), Colour(kLookCorner));
        EXPECT_EQ(Screen(L + 3, T), Colour(Look(3, 0)));
        EXPECT_EQ(Screen(L, T + 3), Colour(Look(0, 3)));
        EXPECT_EQ(Screen(L + 3, T + 3), Colour(Look(3, 3)));
        EXPECT_EQ(Screen(R - 3, B - 3), Colour(Look(3 + (C->Width() - 7) % 6, 3 + (C->Height() - 7) % 6)));
    }
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/skin-controls-headless.png"));
}

} // namespace
} // namespace skin_controls_test
