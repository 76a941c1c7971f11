// The class library's demo form on the X11 backend: run against the test X server, it must show the
// same panels as on the headless display. The screenshot stays in the build folder.
#include "GuiDemoPixels.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The test server's display (from the file its start script writes), else $DISPLAY.
std::string TestDisplayName() {
    if (const char* File = std::getenv("VANTLOR_X11_TEST_DISPLAY_FILE")) {
        std::ifstream In(File);
        std::string Number;
        return In >> Number ? ":" + Number : "";
    }
    const char* Display = std::getenv("DISPLAY");
    return Display ? Display : "";
}

TEST(GuiDemoX11, TheDemoFormShowsItsPanelsOnTheXServer) {
    const std::string Display = TestDisplayName();
    if (Display.empty()) GTEST_SKIP() << "no X display";
    const std::string Shot = testing_support::BinaryDir() + "/tests/gui-demo-x11.png";
    std::remove(Shot.c_str());
    ASSERT_EQ(
        wintest::RunProgram({testing_support::BinDir() + "/guidemo", "--screenshot", Shot, "--run-ms", "700"},
                            {"DISPLAY=" + Display, "VANTLOR_BACKEND=x11"}),
        0);
    guidemo_test::ExpectDemoPixels(Shot);
}

} // namespace
