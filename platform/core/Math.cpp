#include "platform/core/Math.h"

#include <cmath>
#include <limits>

namespace win {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half away from zero: move the product half a divisor away from zero, then truncate.
    std::int64_t half = divisor / 2;
    std::int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > std::numeric_limits<int>::max() || result < -std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(result);
}

} // namespace win

std::int64_t Round(double Value) {
    // The default rounding mode of the floating-point unit is "to nearest, ties to even".
    return static_cast<std::int64_t>(std::nearbyint(Value));
}

std::int64_t Trunc(double Value) {
    return static_cast<std::int64_t>(std::trunc(Value));
}
