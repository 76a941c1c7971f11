// The demo form of the standard controls on the headless display. The screenshot stays in the
// build folder to be looked at.
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Gauges.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/demo/StdDemoForm.h"
#include "tests/platform/gui/StdDemoPixels.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace win;

TEST(StdDemo, ToolRowGaugeBevelSplitterAndTrackBar) {
    backend::HeadlessSession Session;
    TApplication App(nullptr);
    App.Initialize();
    TStdDemo Demo = BuildStdDemoForm(&App);
    TForm* Form = Demo.Form;
    TSpeedButton* const* Buttons = Demo.Buttons;
    TPanel* Side = Demo.Side;
    TCGauge* Gauge = Demo.Gauge;
    Form->Show();
    ProcessPendingMessages();
    auto& Display = Session.Display();
    // The first tool button shows the red disc; the latched one its checkered face.
    const TPoint ButtonOrigin = Buttons[0]->Parent()->ClientToScreen(Buttons[0]->BoundsRect().TopLeft());
    EXPECT_EQ(gdi::PixelRGB(Display.PixelAt(ButtonOrigin.X + 12, ButtonOrigin.Y + 12)), 0xFF0000u);
    const TPoint GaugeOrigin = Side->ClientToScreen(Gauge->BoundsRect().TopLeft());
    EXPECT_EQ(gdi::PixelRGB(Display.PixelAt(GaugeOrigin.X + 5, GaugeOrigin.Y + 3)), 0x000080u);

    const std::string Shot = testing_support::BinaryDir() + "/gui-std-demo.png";
    std::remove(Shot.c_str());
    ASSERT_TRUE(Display.SaveScreenPng(Shot));
    TFileStream In(Shot, fmOpenRead);
    auto Screen = gdi::ReadPng(In);
    ASSERT_TRUE(Screen);
    EXPECT_EQ(Screen->GetPixel(ButtonOrigin.X + 12, ButtonOrigin.Y + 12), 0xFFFF0000u);
    // The points the X11 run of the demo program is checked at are these same places.
    EXPECT_EQ(ButtonOrigin.X + 12, stddemo_test::kDiscX);
    EXPECT_EQ(ButtonOrigin.Y + 12, stddemo_test::kDiscY);
    EXPECT_EQ(GaugeOrigin.X + 5, stddemo_test::kGaugeX);
    EXPECT_EQ(GaugeOrigin.Y + 3, stddemo_test::kGaugeY);
    stddemo_test::ExpectStdDemoPixels(Shot);
}

} // namespace
