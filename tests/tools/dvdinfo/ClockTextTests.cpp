// Durations as the DVD tools print them: rounded to the nearest hundredth, carried into the seconds,
// minutes and hours.
#include "tools/ClockText.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTextTest, RoundsToTheNearestHundredth) {
    const struct {
        double Seconds;
        const char* Text;
    } cases[] = {
        {0.0, "00:00:00.00"},      {5.6, "00:00:05.60"},     {5.594, "00:00:05.59"}, {59.999, "00:01:00.00"},
        {3599.996, "01:00:00.00"}, {3661.25, "01:01:01.25"}, {0.29, "00:00:00.29"},  {-0.5, "00:00:00.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.Seconds), c.Text) << c.Seconds;
}

} // namespace
