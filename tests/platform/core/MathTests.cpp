#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroIn64Bits) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {10, 3, 4, 8},   // 7.5 -> 8
        {10, 1, 4, 3},   // 2.5 -> 3 (not to even)
        {-10, 1, 4, -3}, // -2.5 -> -3
        {10, -1, 4, -3}, // sign from the factors
        {10, 1, -4, -3}, // sign from the divisor
        {-10, 1, -4, 3}, // two negatives
        {7, 1, 3, 2},    // 2.33 -> 2
        {8, 1, 3, 3},    // 2.67 -> 3
        {-8, 1, 3, -3},
        {100000, 100000, 100000, 100000}, // the product needs 64 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {96, 72, 96, 72},
        {0, 5, 7, 0},
        {5, 7, 0, -1},       // no divisor
        {INT_MAX, 2, 1, -1}, // the result does not fit
        {INT_MIN, 1, 1, -1}, // the failure value also covers the lowest int
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    const Case cases[] = {{0.5, 0},      {1.5, 2},    {2.5, 2},    {3.5, 4},
                          {-0.5, 0},     {-1.5, -2},  {-2.5, -2},  {127.5, 128},
                          {150.45, 150}, {2.4999, 2}, {2.5001, 3}, {1e12 + 0.5, 1000000000000}};
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Trunc, TowardZero) {
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(5e9), 5000000000);
}

} // namespace
