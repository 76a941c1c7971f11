// The skinned header control: its sections and empty area from the skin (or the framed default look),
// hover and pressed tracking with the section click, caption placement, and the fixed heights.
#include "tests/skin/bases/SkinControlFixture.h"

#include "platform/gui/ImgList.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/form/SkinnedClasses.h"

using namespace skin_controls_test;
using namespace win;

namespace {

// Sends mouse messages to a real header window and reads the result from rendered pixels, the
// active index and the section click event. The test skin paints its normal, active and pressed
// looks in three plain colours, so one pixel tells which look a section has. MakeHeader() builds a
// 200 x 20 header with sections 50 wide, and the sample points in the tests are worked out from
// those widths. An empty skin name gives the framed default look. The later tests cover caption
// placement, the heights and the skin walk.
constexpr TColor kNormal = 0x40A040, kActive = 0x40A0F0, kDown = 0xF04040, kImageColor = 0x0000FF;
constexpr int kImageSize = 8;

// Three 12 x 6 looks stacked: normal, active, pressed.
TColor HeaderPicture(int, int Y) {
    // The bands must match the skin, active and down rectangles of the description below: rows 0
    // to 5, 6 to 11 and 12 to 17.
    return Y < 6 ? kNormal : Y < 12 ? kActive : kDown;
}

class SkinHeaderControlTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"hdr.bmp", 12, 18, HeaderPicture}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        // The extra picture comes after the fixture's own, so its index is their count. The
        // description gives top corner points but no bottom ones, which makes it a three-slice
        // look with a fixed height of 6.
        return {{"resizebutton:button", "pictureindex=" + std::to_string(kFixturePictures) +
                                            "\nskinrect=0,0,12,6\nactiveskinrect=0,6,12,12\n"
                                            "downskinrect=0,12,12,18\nlefttoppoint=2,0\nrighttoppoint=10,0\n"
                                            "clientrect=2,1,10,5\n"}};
    }
    // A 200 x 20 header with Count sections 50 wide.
    TspSkinHeaderControl* MakeHeader(const std::string& Name, int Count) {
        auto* H = Make<TspSkinHeaderControl>(Name, TRect{0, 0, 200, 20});
        // Alignment is switched off before the bounds are set again, so that it cannot stretch or
        // move the header.
        H->SetAlign(alNone);
        H->SetBounds(0, 0, 200, 20);
        for (int I = 0; I < Count; ++I)
            H->Sections()->Add()->SetWidth(50);
        // The window must exist and its pending messages must be handled before a test sends mouse
        // input.
        H->HandleNeeded();
        Pump();
        return H;
    }
    static void Mouse(TspSkinHeaderControl* H, UINT Msg, int X) {
        // The y of 3 lies inside the header at both heights, 20 in the default look and 6 with the
        // skin.
        SendMessage(H->Handle(), Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(X, 3));
    }
    static TColor Face() { return ColorToRGB(clBtnFace); }
    static TColor Shadow() { return ColorToRGB(clBtnShadow); }
};

TEST_F(SkinHeaderControlTest, WithoutSectionsOnlyTheEmptyAreaIsPainted) {
    auto* Plain = MakeHeader("", 0);
    auto B = Render(Plain);
    // A shadow frame whose right side lies one pixel past the control.
    EXPECT_EQ(At(*B, 0, 10), Shadow());
    EXPECT_EQ(At(*B, 100, 0), Shadow());
    EXPECT_EQ(At(*B, 100, 19), Shadow());
    EXPECT_EQ(At(*B, 100, 10), Face());
    EXPECT_EQ(At(*B, 199, 10), Face());
    auto* Skinned = MakeHeader("resizebutton", 0);
    // The header was asked to be 20 high; the skin brings it down to 6.
    ASSERT_EQ(Skinned->Height(), 6);
    B = Render(Skinned);
    for (int X : {0, 100, 199})
        EXPECT_EQ(At(*B, X, 3), kNormal) << X;
}

TEST_F(SkinHeaderControlTest, PressingAndReleasingClicksTheSectionUnderTheMouse) {
    // Sections cover 0 to 49, 50 to 99 and 100 to 149, so x 20 is section 0, x 120 is section 2, x
    // 50 is a divider, and x 250 lies past the 200-pixel header. A click goes to the section under
    // the release, not the one pressed.
    struct Case {
        const char* What;
        THeaderStyle Style;
        int Press, Release;
        bool PressedLook;
        int Clicked; // -1: no click
    } Cases[] = {
        {"same section", hsButtons, 20, 20, true, 0},
        {"released over another", hsButtons, 20, 120, true, 2},
        {"pressed on a divider", hsButtons, 50, 20, false, -1},
        {"flat never presses", hsFlat, 20, 20, false, -1},
        {"released outside", hsButtons, 20, 250, true, -1},
    };
    for (const Case& C : Cases) {
        auto* H = MakeHeader("resizebutton", 3);
        H->SetStyle(C.Style);
        // Changing the style can recreate the window, so the handle is asked for again before
        // messages are sent.
        H->HandleNeeded();
        std::vector<int> Clicks;
        H->OnSkinSectionClick = [&](THeaderControl*, THeaderSection* S) { Clicks.push_back(S->Index()); };
        Mouse(H, WM_MOUSEMOVE, C.Press);
        Mouse(H, WM_LBUTTONDOWN, C.Press);
        auto B = Render(H);
        // The section under the mouse, also the one right of a divider.
        EXPECT_EQ(At(*B, C.Press + 2, 3) == kDown, C.PressedLook) << C.What;
        Mouse(H, WM_LBUTTONUP, C.Release);
        EXPECT_EQ(Clicks, C.Clicked < 0 ? std::vector<int>{} : std::vector<int>{C.Clicked}) << C.What;
        delete H;
    }
}

TEST_F(SkinHeaderControlTest, TheSectionUnderTheMouseTakesTheActiveLookUntilTheMouseLeaves) {
    for (const char* Name : {"resizebutton", ""}) {
        auto* H = MakeHeader(Name, 3);
        // x 70 lies in section 1, which runs from 50 to 99; the samples at 75 and 25 compare it
        // with its neighbour.
        Mouse(H, WM_MOUSEMOVE, 70);
        EXPECT_EQ(H->ActiveIndex(), 1);
        auto B = Render(H);
        if (*Name) {
            EXPECT_EQ(At(*B, 75, 3), kActive);
            EXPECT_EQ(At(*B, 25, 3), kNormal);
        } else {
            EXPECT_EQ(At(*B, 75, 3), ColorToRGB(0xD2BDB6));
            // The hovered section's frame starts at its own left edge, x 50.
            EXPECT_EQ(At(*B, 50, 0), ColorToRGB(0x800000));
        }
        H->Perform(CM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(H->ActiveIndex(), -1);
    }
}

TEST_F(SkinHeaderControlTest, ACutCaptionBesideAnImageStartsAtTheLeftWhateverItsAlignment) {
    // The list belongs to the fixture's owner and serves all the cases, so deleting a header does
    // not take it along.
    auto* Images = new TImageList(FOwner.get());
    Images->SetSize(kImageSize, kImageSize);
    TBitmap Square;
    Square.SetSize(kImageSize, kImageSize);
    Square.Canvas()->Brush()->SetColor(kImageColor);
    Square.Canvas()->FillRect(TRect{0, 0, kImageSize, kImageSize});
    Images->Add(&Square, nullptr);
    // A caption that fits moves with its alignment and takes the image along, so a right-aligned
    // "I" leaves the left edge empty. One that had to be cut fills the section, and the content
    // starts at the left.
    struct Case {
        const char* Text;
        TAlignment Alignment;
        bool AtLeft;
    } Cases[] = {
        {"A caption far wider than its section can show", taRightJustify, true},
        {"A caption far wider than its section can show", taCenter, true},
        {"I", taRightJustify, false},
        {"I", taLeftJustify, true},
    };
    for (const Case& C : Cases) {
        auto* H = MakeHeader("", 1);
        H->SetImages(Images);
        H->Sections()->Items(0)->SetImageIndex(0);
        H->Sections()->Items(0)->SetText(C.Text);
        H->Sections()->Items(0)->SetAlignment(C.Alignment);
        auto B = Render(H);
        // The content starts 2 pixels in; the image is centred on the 20-pixel height.
        EXPECT_EQ(At(*B, 2, 10) == kImageColor, C.AtLeft) << C.Text << " " << C.Alignment;
        delete H;
    }
}

TEST_F(SkinHeaderControlTest, HeightsFollowTheDefaultHeightOrTheThreeSliceLook) {
    auto* H = MakeHeader("", 1);
    H->SetHeight(30);
    EXPECT_EQ(H->Height(), 30); // DefaultHeight 0 leaves the height as set
    H->SetDefaultHeight(24);
    EXPECT_EQ(H->Height(), 24);
    H->SetHeight(40);
    // Once a default height is set, a height given from outside no longer changes anything.
    EXPECT_EQ(H->Height(), 24);
    // The name is set first, so that it is already there when SetSkinData() takes up the skin.
    H->SkinDataName = "resizebutton";
    H->SetSkinData(FSkin);
    // The skin's height of 6 wins over the default height of 24, and the next call shows that
    // SetHeight() cannot change it either.
    EXPECT_EQ(H->Height(), 6);
    H->SetHeight(40);
    EXPECT_EQ(H->Height(), 6);
}

TEST_F(SkinHeaderControlTest, TheSkinWalkReachesTheHeaderControlByClass) {
    InstallSkinControls();
    auto* H = MakeHeader("", 1);
    H->SkinDataName = "resizebutton";
    // The same header is looked up by class in both orders, and the operations found must be able
    // to give it the skin.
    for (auto Order : {std::span<const TspSkinnedClass>(kSkinChangeOrder),
                       std::span<const TspSkinnedClass>(kSkinHandOverOrder)}) {
        const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(H, Order);
        ASSERT_NE(Ops, nullptr);
        Ops->SetSkinData(H, FSkin);
        EXPECT_TRUE(H->Described());
        EXPECT_EQ(H->Height(), 6);
        // Takes the skin away again, so that the second order does not start with the description
        // left by the first.
        Ops->SetSkinData(H, nullptr);
    }
}

} // namespace
