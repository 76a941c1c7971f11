#pragma once
// Integer scaling and rounding with the platform's rules: geometry code (dialog units, track bars,
// stretched pictures) depends on how halves are rounded, so both rules are spelled out here.
#include <cstdint>

namespace win {

// a * b / c computed in 64 bits and rounded half away from zero. Returns -1 when c is 0 or when the
// result does not fit in 32 bits (the platform's failure value).
int MulDiv(int a, int b, int c);

} // namespace win

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
std::int64_t Round(double Value);
// Integer part, toward zero.
std::int64_t Trunc(double Value);
