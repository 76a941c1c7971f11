#pragma once
// One table of typed numbers for every edit on the clamp-and-rewrite value model: what a typed text
// does to the value and the text while typing and once the field lost the focus.

#include <string>
#include <vector>

namespace skin_boxes_test {

struct TTypedNumber {
    const char* Name;
    double Min, Max;
    std::string Typed;
    double Value;
    std::string Shown;     // while the field keeps the focus
    std::string AfterExit; // once it lost it
};

inline const std::vector<TTypedNumber>& TypedNumberCases() {
    static const std::vector<TTypedNumber> Cases{
        {"no range when both bounds are 0", 0, 0, "-123456", -123456, "-123456", "-123456"},
        {"below a positive minimum stays typed", 10, 100, "5", 10, "5", "10"},
        {"a minus under a positive minimum", 10, 100, "-5", 10, "10", "10"},
        {"below a negative range", -100, -10, "-500", -100, "-100", "-100"},
        {"above a negative maximum", -100, -10, "5", -10, "-10", "-10"},
        {"a lone minus changes nothing", 0, 100, "-", 0, "-", "0"},
        // Ten digits are more than 32 bits hold: clamped and rewritten.
        {"ten digits", 0, 100000, "9999999999", 100000, "100000", "100000"},
        {"ten digits without a range", 0, 0, "9999999999", 9999999999.0, "9999999999", "9999999999"},
        {"above the maximum", 0, 100, "150", 100, "100", "100"},
        {"a minus at a zero minimum stays typed", 0, 100, "-5", 0, "-5", "0"},
        {"inside a negative range", -100, -10, "-5", -10, "-5", "-10"},
        {"eleven digits", 0, 100, "12345678901", 100, "100", "100"},
    };
    return Cases;
}

} // namespace skin_boxes_test
