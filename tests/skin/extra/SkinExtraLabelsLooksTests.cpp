// Pictures of the effect labels, the animated gauge, the extended and XForm buttons, the frame strips,
// the bit label and the link label, on the fixture skin and without a skin, under pngs/ beside the
// test program; and what a reader of the pictures can rely on.

#include "skin/extra/SkinAnimateGauge.h"
#include "skin/extra/SkinBitLabel.h"
#include "skin/extra/SkinButtonEx.h"
#include "skin/extra/SkinEffectLabels.h"
#include "skin/extra/SkinFrameControls.h"
#include "skin/extra/SkinLinkControls.h"
#include "skin/extra/SkinXFormButton.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/skin/extra/ExtraControlsSkin.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

constexpr TColor kDemoBackground = 0xE8E0D8;

class ExtraLabelsLooksTest : public ExtraControlsTest {
protected:
    void SetUp() override {
        ExtraControlsTest::SetUp();
        FSession->Clock().SetReadStep(0);
        FHost->SetColor(kDemoBackground);
        FHost->SetBounds(0, 0, 420, 170);
        Pump();
    }
    // Every control of the family on the host, bound to the fixture skin when Skinned.
    void PlaceAll(bool Skinned) {
        auto Name = [&](const char* N) { return Skinned ? std::string(N) : std::string(); };
        auto* Shadow = Make<TspSkinShadowLabel>(Name("stdlab"), Bounds(8, 6, 65, 17));
        Shadow->Font()->SetHeight(18);
        Shadow->SetShadowSize(3);
        Shadow->SetShadowOffset(2);
        Shadow->SetCaption("Shadow");
        auto* Glow = Make<TspSkinVistaGlowLabel>(Name("stdlab"), Bounds(110, 0, 65, 17));
        Glow->Font()->SetHeight(18);
        Glow->SetCaption("Glow");
        auto* Wave = Make<TspSkinWaveLabel>(Name("stdlab"), Bounds(200, 4, 200, 40));
        Wave->SetCaption("Wave label");

        auto* Gauge = Make<TspSkinAnimateGauge>(Name("frames8"), Bounds(8, 56, 130, 10));
        Gauge->SetProgressText("busy");
        Gauge->SetShowProgressText(true);
        auto* Block = Make<TspSkinAnimateGauge>(Name("block"), Bounds(8, 76, 130, 10));
        Gauge->StartAnimation();
        Block->StartAnimation();
        control_test::RunClock(*FSession, 160, 5);

        auto* Ex = Make<TspSkinButtonEx>(Name("resizebutton"), Bounds(150, 52, 100, 50));
        Ex->SetCaption("Caption");
        auto* XForm = Make<TspSkinXFormButton>("", Bounds(260, 52, 60, 30));
        auto Face = Strip(1, 60, 30);
        XForm->SetDefImage(Face.get());
        XForm->SetCaption("XForm");

        auto Own = [&](TspFrameSkinControl* C, int Count) {
            if (Skinned) return;
            C->SetDefaultFramesCount(Count);
            C->SetDefaultImage(Strip(Count, 16, 16).get());
        };
        auto* Switch = Make<TspSkinSwitch>(Name("switch2"), Bounds(8, 110, 25, 50));
        Own(Switch, 2);
        Switch->SetState(swOn);
        auto* FrameGauge = Make<TspSkinFrameGauge>(Name("switch5"), Bounds(40, 110, 50, 50));
        Own(FrameGauge, 5);
        FrameGauge->SetValue(75);
        auto* Regulator = Make<TspSkinFrameRegulator>(Name("stacked"), Bounds(70, 110, 50, 50));
        Own(Regulator, 3);
        auto* Bits = Make<TspSkinBitLabel>(Name("bits"), Bounds(100, 110, 60, 20));
        Bits->SetCaption("AB1234");
        Bits->SetAutoSizeX(true);
        auto* Link = Make<TspSkinLinkLabel>(Name("stdlab"), Bounds(200, 110, 80, 20));
        Link->SetCaption("A link");
        auto* Disabled = Make<TspSkinLinkLabel>(Name("stdlab"), Bounds(280, 110, 80, 20));
        Disabled->SetCaption("Disabled");
        Disabled->SetEnabled(false);
        Pump();
    }
};

// The frame controls show the frame of their state: the switch turned on its second, the frame gauge
// at 75 of five frames its fourth, the regulator at its middle value of three its second.
TEST_F(ExtraLabelsLooksTest, PictureWithTheFixtureSkin) {
    PlaceAll(true);
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 420, 170}, "extra-labels-skin");
    ExpectScreen({
        {"the switch, on", 10, 112, FrameColour(2)},
        {"the frame gauge at 75", 44, 112, FrameColour(4)},
        {"the regulator", 73, 112, FrameColour(2)},
        {"the link in its skin's colour", 215, 122, TColor(0x00A000)},
        {"the host beside them", 15, 140, kDemoBackground},
    });
}

TEST_F(ExtraLabelsLooksTest, PictureWithoutASkin) {
    PlaceAll(false);
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 420, 170}, "extra-labels-noskin");
    ExpectScreen({
        {"the switch, on", 15, 118, FrameColour(2)},
        {"the frame gauge at 75", 47, 118, FrameColour(4)},
        {"the regulator", 77, 118, FrameColour(2)},
        {"the XForm button's own picture", 290, 66, FrameColour(1)},
        {"the extended button's face", 200, 75, ColorToRGB(clBtnFace)},
        {"the host beside them", 15, 140, kDemoBackground},
    });
}

} // namespace
} // namespace skin_controls_test
