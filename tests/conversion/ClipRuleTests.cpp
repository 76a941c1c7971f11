// Which clips a title holds, as the tools and the window ask it: the edges of the rule (a clip to the
// title's end, an end copied from a listing rounded to the hundredth, the shortest picture), and the
// clip alone asked before the title is known. The words of each refusal are the tools' and the
// window's own, tested where they are met.
#include "conversion/ClipRule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ClipRule, AClipIsHeldOnlyWhereItLiesInTheTitle) {
    constexpr double kTitle = 149.996; // listed as 00:02:30.00
    const struct {
        const char* Name;
        SplitClip Clip;
        double Duration;
        bool Held;
    } Cases[] = {
        {"the whole title", {0, kTitle}, kTitle, true},
        {"to the title's end", {30, -1}, kTitle, true},
        {"ending at the listed length", {0, 150.0}, kTitle, true},
        {"ending a hundredth past the listed length", {0, 150.01}, kTitle, false},
        {"two pictures long, at the end", {kTitle - 2 * kShortestPictureSeconds, -1}, kTitle, true},
        {"less than a picture, at the end", {kTitle - kShortestPictureSeconds / 2, kTitle}, kTitle, false},
        {"starting at the end", {kTitle, -1}, kTitle, false},
        {"backwards, the title not known yet", {30, 10}, HUGE_VAL, false},
        {"past any end, the title not known yet", {30, 1e300}, HUGE_VAL, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ClipFault(C.Clip, 1, C.Duration).empty(), C.Held) << C.Name;
}

} // namespace
