// The class library's demo forms on the X11 backend: run against the test X server, each must show
// what it shows on the headless display. The screenshots stay in the build folder.
#include "GuiDemoPixels.h"
#include "StdDemoPixels.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DemoForm {
    const char* Name;    // the test's name
    const char* Form;    // guidemo's --form
    const char* Picture; // the screenshot's file name
    void (*Expect)(const std::string& Png);
};

const DemoForm kForms[] = {
    {"Panels", "panels", "gui-demo-x11.png", guidemo_test::ExpectDemoPixels},
    {"StandardControls", "std", "gui-std-demo-x11.png", stddemo_test::ExpectStdDemoPixels},
};

class GuiDemoX11 : public ::testing::TestWithParam<DemoForm> {};

TEST_P(GuiDemoX11, TheFormShowsOnTheXServerAsOnTheHeadlessDisplay) {
    const std::string Display = x11test::TestDisplayName();
    if (Display.empty()) GTEST_SKIP() << "no X display";
    const DemoForm& F = GetParam();
    const std::string Shot = testing_support::BinaryDir() + "/tests/" + F.Picture;
    std::remove(Shot.c_str());
    ASSERT_EQ(
        wintest::RunProgram({testing_support::BinDir() + "/guidemo", "--form", F.Form, "--screenshot", Shot},
                            {"DISPLAY=" + Display, "VANTLOR_BACKEND=x11"}),
        0);
    F.Expect(Shot);
}

INSTANTIATE_TEST_SUITE_P(Forms, GuiDemoX11, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<DemoForm>& I) { return I.param.Name; });

} // namespace
