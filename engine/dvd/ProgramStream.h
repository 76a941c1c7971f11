#pragma once
// What every part of the engine counts a title's program stream in: its 2048-byte blocks, and its
// time, whose stamps and system clock count 90 kHz ticks in 33 bits and start again from 0 after them,
// so that two stamps are compared by their difference around that wrap.

#include <cmath>
#include <cstdint>
#include <limits>

namespace dvd {

constexpr int kBlockSize = 2048;
constexpr int kPtsClock = 90000;
// No time stamp. Title times before the title's start (audio stamped ahead of the first picture) are
// negative, so no small number can stand for none.
constexpr std::int64_t kNoPts = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kStampWrap = std::int64_t(1) << 33;

// A - B for two stamps of one stream, whichever side of the wrap each lies.
constexpr std::int64_t StampDifference(std::int64_t A, std::int64_t B) {
    std::int64_t d = (A - B) % kStampWrap;
    if (d >= kStampWrap / 2) d -= kStampWrap;
    if (d < -kStampWrap / 2) d += kStampWrap;
    return d;
}

// Title times closer than this are the same instant (half a millisecond).
constexpr double kSameTime = 0.0005;

inline std::int64_t TicksOf(double Seconds) {
    return std::llround(Seconds * kPtsClock);
}

constexpr double SecondsOf(std::int64_t Ticks) {
    return double(Ticks) / kPtsClock;
}

} // namespace dvd
