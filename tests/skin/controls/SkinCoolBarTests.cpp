// The skinned cool bar: band grips from the skin's grip pictures or as raised lines in the skin's
// colours, the caption room before each control, clipped captions, and the library's bar without a
// description.
#include "tests/skin/bases/SkinControlFixture.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinCoolBar.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinMenuData.h"

using namespace skin_controls_test;
using namespace win;

namespace {

// All five colours differ, so a single pixel compared for equality shows which part of the
// painting produced it.
constexpr TColor kBg = 0x00C000, kGrip = 0xC000C0, kLight = 0x30F0F0, kDark = 0x303090, kText = 0x0000F0;

// A 20 x 20 background of one colour and, right of it, a 4 x 20 grip strip.
TColor CoolPicture(int X, int) {
    // X alone decides the colour: columns 0 to 19 are background and 20 to 23 are grip, in every
    // row.
    return X < 20 ? kBg : kGrip;
}

class SkinCoolBarTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"cool.bmp", 24, 20, CoolPicture}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        // kFixturePictures serves as the index of the one extra picture, cool.bmp. Both
        // descriptions share this background and differ only in their grip rectangles.
        const std::string Look = "pictureindex=" + std::to_string(kFixturePictures) +
                                 "\nskinrect=0,0,20,20\nclientrect=0,0,20,20\n";
        return {{"controlbar:controlbar", Look + "hgriprect=20,0,24,4\nvgriprect=20,0,24,20\n"},
                {"nogrips:controlbar", Look}};
    }
    TspSkinCoolBar* MakeBar(const std::string& Name) {
        auto* B = Make<TspSkinCoolBar>(Name, TRect{0, 0, 120, 40});
        B->SetSkinBevel(false);
        B->HandleNeeded();
        // The colours are written into the shared FSkin, not into the bar, so they have to be set
        // before anything is painted.
        if (FSkin->SkinColors) {
            FSkin->SkinColors->cBtnHighLight = kLight;
            FSkin->SkinColors->cBtnShadow = kDark;
            FSkin->SkinColors->cBtnText = kText;
        }
        return B;
    }
    // The bar owns the new control. Tests read the returned control's Left or Top to learn how
    // much room the band kept in front of it.
    static TWinControl* AddBand(TCoolBar* Bar, int W, int H, const std::string& Text = "") {
        auto* C = new THost(Bar);
        C->SetBounds(0, 0, W, H);
        TCoolBand* Band = Bar->Bands()->Add();
        Band->SetText(Text);
        Band->SetControl(C);
        return C;
    }
    // The background and then the bands, as the window paints them.
    static std::unique_ptr<TBitmap> Paint(TWinControl* Bar) {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        B->SetSize(Bar->Width(), Bar->Height());
        // The marker fill comes first, so a spot that neither message paints keeps kMarker and
        // cannot pass for background.
        B->Canvas()->Brush()->SetColor(kMarker);
        B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
        const WPARAM DC = reinterpret_cast<WPARAM>(B->Canvas()->Handle());
        Bar->Perform(WM_ERASEBKGND, DC, 0);
        Bar->Perform(WM_PAINT, DC, 0);
        return B;
    }
};

TEST_F(SkinCoolBarTest, AGripTakesFourPixelsOfTheNinePixelCaptionRoom) {
    for (const char* Name : {"controlbar", "nogrips"}) {
        auto* Bar = MakeBar(Name);
        // With text off, the room before the control holds the grip alone.
        Bar->SetShowText(false);
        TWinControl* C = AddBand(Bar, 40, 16);
        ASSERT_EQ(Bar->GetCaptionSize(Bar->Bands()->Items(0)), 9);
        ASSERT_EQ(C->Left(), 9);
        auto B = Paint(Bar);
        const int Y = C->Top() + 5, CL = C->Left();
        if (std::string(Name) == "controlbar") {
            // With the control at 9, the grip picture fills x 1 to 4, leaving background at 0 and
            // from 5 on.
            for (int X = CL - 8; X < CL - 4; ++X) EXPECT_EQ(At(*B, X, Y), kGrip) << X;
            EXPECT_EQ(At(*B, CL - 9, Y), kBg);
            EXPECT_EQ(At(*B, CL - 4, Y), kBg);
        } else {
            // Two raised lines one pixel into the grip: light left, dark right.
            EXPECT_EQ(At(*B, CL - 8, Y), kBg);
            // With the control at 9, the light and dark pairs stand at x 2, 3 and 4, 5, with
            // background at 1 and 6.
            EXPECT_EQ(At(*B, CL - 7, Y), kLight);
            EXPECT_EQ(At(*B, CL - 6, Y), kDark);
            EXPECT_EQ(At(*B, CL - 5, Y), kLight);
            EXPECT_EQ(At(*B, CL - 4, Y), kDark);
            EXPECT_EQ(At(*B, CL - 3, Y), kBg);
        }
        // This point is clear of the band and beyond the 20 x 20 picture, so the background has to
        // cover the whole bar.
        EXPECT_EQ(At(*B, 100, 30), kBg) << Name;
    }
}

TEST_F(SkinCoolBarTest, ACaptionIsClippedToTheRoomBeforeItsControl) {
    auto* Bar = MakeBar("nogrips");
    // In a vertical bar the caption room lies above the control, so the rows from 0 to Top are
    // scanned.
    Bar->SetVertical(true);
    Bar->SetBounds(0, 0, 40, 120);
    TWinControl* C = AddBand(Bar, 10, 30, "WWWWWWWW");
    auto B = Paint(Bar);
    int Inked = 0;
    for (int Y = 0; Y < C->Top(); ++Y) {
        for (int X = 0; X < Bar->Width(); ++X) {
            // The control is 10 pixels wide, too narrow for eight capital Ws, so an unclipped
            // caption would leave text colour beside its columns.
            const bool Outside = X < C->Left() || X >= C->Left() + C->Width();
            if (Outside) EXPECT_NE(At(*B, X, Y), kText) << X << "," << Y;
            // The comparison adds 0 or 1. Without this count the test would also pass if no
            // caption were drawn.
            Inked += At(*B, X, Y) == kText;
        }
    }
    EXPECT_GT(Inked, 0); // the caption is drawn, in the skin's button-text colour
}

TEST_F(SkinCoolBarTest, WithoutADescriptionTheBarPaintsAsTheLibrarysBar) {
    // An empty name and "nine" both have to end in the library's look. Each bar is painted into
    // its own bitmap, so bars sharing a place on the host do not disturb each other.
    for (const char* Name : {"", "nine"}) {
        auto* Skinned = MakeBar(Name);
        auto* Plain = new TCoolBar(FOwner.get());
        Plain->SetParent(FHost);
        Plain->SetBoundsRect(TRect{0, 0, 120, 40});
        // The list type is spelled out because the two pointers have different types and a plain
        // braced list could not deduce one.
        for (TCoolBar* Bar : std::initializer_list<TCoolBar*>{Skinned, Plain})
            AddBand(Bar, 40, 16, "Band");
        auto A = Paint(Skinned);
        auto B = Paint(Plain);
        for (int Y = 0; Y < 40; ++Y)
            for (int X = 0; X < 120; ++X)
                ASSERT_EQ(At(*A, X, Y), At(*B, X, Y)) << Name << " " << X << "," << Y;
    }
}

TEST_F(SkinCoolBarTest, TheSkinWalkReachesTheCoolBarByClass) {
    InstallSkinControls();
    auto* Bar = MakeBar("");
    // The bar is made without a name and gets it only here, so the look has to come from the
    // SetSkinData call below.
    Bar->SkinDataName = "controlbar";
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Bar, kSkinHandOverOrder);
    ASSERT_NE(Ops, nullptr);
    Ops->SetSkinData(Bar, FSkin);
    EXPECT_TRUE(Bar->Look().Described);
    // Handing over a null skin must drop the description again, although SkinDataName still names
    // one.
    Ops->SetSkinData(Bar, nullptr);
    EXPECT_FALSE(Bar->Look().Described);
}

} // namespace
