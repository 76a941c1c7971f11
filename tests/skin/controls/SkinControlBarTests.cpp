// The skinned control bar: the background rules, the band frames around the children, the border with
// SkinBevel, and the library's own look without a description.
#include "tests/skin/bases/SkinControlFixture.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinControlBar.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"

using namespace skin_controls_test;
using namespace win;

namespace {

// TColor keeps red in the low byte, so these are red, green, blue and yellow, with a gray. Each
// part of the look has its own colour, and one pixel tells which part was drawn.
constexpr TColor kBorder = 0x0000C0, kBg = 0x00C000, kItem = 0xC00000, kStripe = 0x00FFFF,
                 kStripeBg = 0x808080;

// A 40 x 40 picture: a 20 x 20 bar look at the top left (a 2-pixel border around the background),
// and a band frame filling the bottom half.
TColor BarPicture(int X, int Y) {
    // Tested first so that the band frame spans all 40 columns. The black area at the top right is
    // in none of the rectangles that the descriptions use.
    if (Y >= 20) return kItem;
    if (X >= 20) return 0;
    return X < 2 || X >= 18 || Y < 2 || Y >= 18 ? kBorder : kBg;
}

class SkinControlBarTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        // A 50-pixel background whose first column is marked.
        return {{"bar.bmp", 40, 40, BarPicture},
                {"stripe.bmp", 50, 4, [](int X, int) { return X == 0 ? kStripe : kStripeBg; }}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        // The pictures of ExtraPictures come after the fixture's own, so bar.bmp has the index
        // kFixturePictures and stripe.bmp the next one. Reordering that list breaks these
        // descriptions.
        const std::string Look = "pictureindex=" + std::to_string(kFixturePictures) +
                                 "\nskinrect=0,0,20,20\nclientrect=2,2,18,18\nlefttoppoint=2,2\n"
                                 "righttoppoint=18,2\nleftbottompoint=2,18\nrightbottompoint=18,18\n"
                                 "itemrect=0,20,40,40\n";
        return {{"controlbar:controlbar", Look},
                {"striped:controlbar", Look + "stretcheffect=1\nstretchtype=sthorz\nbgpictureindex=" +
                                           std::to_string(kFixturePictures + 1)}};
    }
    TspSkinControlBar* MakeBar(const std::string& Name) {
        auto* B = Make<TspSkinControlBar>(Name, TRect{0, 0, 120, 40});
        B->HandleNeeded();
        return B;
    }
    // The bar owns the child. Its bounds are set before its parent, so the bar takes it in at the
    // wanted place.
    static TControl* Band(TWinControl* Bar, TRect R) {
        auto* C = new THost(Bar);
        C->SetBoundsRect(R);
        C->SetParent(Bar);
        return C;
    }
};

// The child covers x 20 to 59 and y 2 to 21, so the frame reaches from 20 - 11 = 9 to 61 across
// and from 0 to 23 down. Probes sit on both sides of its edges, and (30, 10) shows that the frame
// is not painted in the child's own area.
TEST_F(SkinControlBarTest, ABandFrameSurroundsItsChildElevenPixelsLeftAndTwoElsewhere) {
    auto* Bar = MakeBar("controlbar");
    TControl* C = Band(Bar, TRect{20, 2, 60, 22});
    ASSERT_EQ(C->BoundsRect(), (TRect{20, 2, 60, 22}));
    auto B = Render(Bar);
    struct Probe {
        int X, Y;
        TColor Want;
    } Probes[] = {
        {9, 10, kItem},  {8, 10, kBg},  {61, 10, kItem}, {62, 10, kBg},  {30, 0, kItem},
        {30, 23, kItem}, {30, 24, kBg}, {30, 10, kBg},   {100, 30, kBg}, {19, 10, kItem},
    };
    for (const Probe& P : Probes)
        EXPECT_EQ(At(*B, P.X, P.Y), P.Want) << P.X << "," << P.Y;
}

// The strip is 50 pixels wide and the bar 120, so its marked column must return at 50 and 100,
// with the third copy cut off. Rows 20 and 39 lie beyond the strip's 4 rows and show that the full
// height is covered.
TEST_F(SkinControlBarTest, AStretchedStripIsRepeatedAlongTheBar) {
    auto* Bar = MakeBar("striped");
    auto B = Render(Bar);
    for (int X : {0, 50, 100})
        EXPECT_EQ(At(*B, X, 20), kStripe) << X;
    for (int X : {1, 49, 51, 99, 101, 119})
        EXPECT_EQ(At(*B, X, 39), kStripeBg) << X;
}

TEST_F(SkinControlBarTest, SkinBevelPutsTheDescriptionsBorderAroundTheClientArea) {
    auto* Bar = MakeBar("controlbar");
    EXPECT_EQ(Bar->ClientRect(), (TRect{0, 0, 120, 40}));
    Bar->SetSkinBevel(true);
    Bar->HandleNeeded();
    // The description's client rectangle leaves 2 pixels on each side, so 120 x 40 becomes 116 x
    // 36.
    EXPECT_EQ(Bar->ClientWidth(), 116);
    EXPECT_EQ(Bar->ClientHeight(), 36);
    TBitmap Window;
    Window.SetPixelFormat(pf32bit);
    Window.SetSize(120, 40);
    // The marker colour fills the whole bitmap first, so a pixel the bar did not paint can be
    // recognised.
    Window.Canvas()->Brush()->SetColor(kMarker);
    Window.Canvas()->FillRect(TRect{0, 0, 120, 40});
    EXPECT_EQ(Bar->Perform(CM_SENCPAINT, reinterpret_cast<WPARAM>(Window.Canvas()->Handle()), 0),
              kSENCPaintReply);
    for (auto [X, Y] : {std::pair{0, 0}, {119, 39}, {60, 1}, {1, 20}, {118, 20}, {60, 38}})
        EXPECT_EQ(At(Window, X, Y), kBorder) << X << "," << Y;
    EXPECT_EQ(At(Window, 60, 20), kMarker); // the client area is left alone
    Bar->SetSkinBevel(false);
    // Without the bevel the bar answers 0, which tells the sender that it did not paint the
    // border.
    EXPECT_EQ(Bar->Perform(CM_SENCPAINT, reinterpret_cast<WPARAM>(Window.Canvas()->Handle()), 0), 0);
    Bar->HandleNeeded();
    EXPECT_EQ(Bar->ClientWidth(), 120);
}

TEST_F(SkinControlBarTest, WithoutADescriptionTheBarIsTheLibrarysBar) {
    for (const char* Name : {"", "nine"}) {
        auto* Skinned = MakeBar(Name);
        // The skinned bar has no bevel of its own.
        auto* Plain = new TControlBar(FOwner.get());
        Plain->SetBevelKind(bkNone);
        Plain->SetParent(FHost);
        Plain->SetBoundsRect(TRect{0, 0, 120, 40});
        for (TWinControl* Bar : std::initializer_list<TWinControl*>{Skinned, Plain})
            Band(Bar, TRect{20, 2, 60, 22});
        EXPECT_TRUE(Skinned->DoubleBuffered) << Name;
        auto A = Render(Skinned);
        auto B = Render(Plain);
        // Compares all 4800 pixels and stops at the first difference, which avoids a flood of
        // failures.
        for (int Y = 0; Y < 40; ++Y)
            for (int X = 0; X < 120; ++X)
                ASSERT_EQ(At(*A, X, Y), At(*B, X, Y)) << Name << " " << X << "," << Y;
    }
    auto* Described = MakeBar("controlbar");
    EXPECT_FALSE(Described->DoubleBuffered);
}

TEST_F(SkinControlBarTest, TheSkinWalkReachesTheBarByClassAndAFreedSkinIsForgotten) {
    // The classes have to be installed before Find can match the bar in either order.
    InstallSkinControls();
    auto* Bar = MakeBar("");
    Bar->SkinDataName = "controlbar";
    for (auto Order : {std::span<const TspSkinnedClass>(kSkinChangeOrder),
                       std::span<const TspSkinnedClass>(kSkinHandOverOrder)}) {
        const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Bar, Order);
        ASSERT_NE(Ops, nullptr);
        Ops->SetSkinData(Bar, FSkin);
        EXPECT_TRUE(Bar->Look().Described);
        // Taking the skin away again makes the second order start from a bar without a description
        // too.
        Ops->SetSkinData(Bar, nullptr);
        EXPECT_FALSE(Bar->Look().Described);
    }
    Bar->SetSkinData(FSkin);
    delete FSkin;
    // Cleared so that the fixture is not left holding a freed skin.
    FSkin = nullptr;
    EXPECT_EQ(Bar->SkinData(), nullptr);
    EXPECT_FALSE(Bar->Look().Described);
    // Painting once more would reach the freed skin if the bar still held a pointer to it.
    Render(Bar);
}

} // namespace
