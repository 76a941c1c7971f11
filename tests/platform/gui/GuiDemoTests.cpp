// The class library's demo form on the headless display: every panel shows where its alignment puts
// it, and the screenshot stays in the build folder to be looked at.
#include "GuiDemoPixels.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

#ifdef VANTLOR_GUIDEMO
TEST(GuiDemo, HeadlessScreenshotShowsTheNestedAlignedPanels) {
    const std::string Shot = testing_support::BinaryDir() + "/tests/gui-demo-headless.png";
    std::remove(Shot.c_str());
    ASSERT_EQ(wintest::RunProgram({testing_support::BinDir() + "/guidemo", "--screenshot", Shot},
                                  {"VANTLOR_BACKEND=headless"}),
              0);
    guidemo_test::ExpectDemoPixels(Shot);
}
#endif

} // namespace
