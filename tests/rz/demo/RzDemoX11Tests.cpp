// The demo program on the X11 backend, against the test X server: a press on the splitter's bar and a
// move show the bar's checkered frame on the screen, and nothing else changes. The server's pointer is
// parked off the form first: where an earlier test left it would otherwise move the drag.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::unique_ptr<gdi::Surface> Shoot(const std::string& Display, const std::string& Name,
                                    std::vector<std::string> Extra) {
    const std::string Shot = testing_support::BinaryDir() + "/tests/" + Name;
    std::remove(Shot.c_str());
    std::vector<std::string> Args = {testing_support::BinDir() + "/rzdemo", "--screenshot", Shot};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    EXPECT_EQ(wintest::RunProgram(Args, {"DISPLAY=" + Display, "VANTLOR_BACKEND=x11"}), 0);
    TFileStream In(Shot, fmOpenRead);
    return gdi::ReadPng(In);
}

TEST(RzDemoX11, DraggingTheSplitterShowsItsCheckeredFrame) {
    const std::string Display = x11test::TestDisplayName();
    if (Display.empty()) GTEST_SKIP() << "no X display";
    x11test::Probe(Display).WarpPointer(x11test::kParkedPointerX, x11test::kParkedPointerY);
    const auto Still = Shoot(Display, "rz-demo-x11.png", {});
    const auto Dragged = Shoot(Display, "rz-demo-x11-drag.png", {"--drag", "-60"});
    ASSERT_TRUE(Still && Dragged);
    ASSERT_EQ(Still->Width(), Dragged->Width());
    // Only a bar-wide strip left of the bar differs, drawn in black and white pixels that alternate
    // along each row (the frame's windows lie over the form: nothing under them is read or changed).
    constexpr gdi::Pixel kBlack = 0x000000, kWhite = 0xFFFFFF;
    std::set<int> Columns;
    int Black = 0, White = 0, Unlike = 0;
    for (int Y = 0; Y < Still->Height(); ++Y)
        for (int X = 0; X < Still->Width(); ++X) {
            const gdi::Pixel A = Still->GetPixel(X, Y) & 0xFFFFFF, B = Dragged->GetPixel(X, Y) & 0xFFFFFF;
            if (A == B) continue;
            Columns.insert(X);
            if (B == kBlack) ++Black;
            if (B == kWhite) ++White;
            if (B != kBlack && B != kWhite) ++Unlike;
        }
    ASSERT_FALSE(Columns.empty());
    EXPECT_LE(*Columns.rbegin() - *Columns.begin(), 7);
    EXPECT_LT(*Columns.rbegin(), 441);
    EXPECT_GT(Black, 400);
    EXPECT_GT(White, 400);
    EXPECT_EQ(Unlike, 0);
    // Checkered: in the frame's middle row its pixels alternate.
    const int Row = Dragged->Height() / 2;
    for (int X = *Columns.begin(); X < *Columns.rbegin(); ++X)
        EXPECT_NE(Dragged->GetPixel(X, Row) & 0xFFFFFF, Dragged->GetPixel(X + 1, Row) & 0xFFFFFF) << X;
}

} // namespace
