/*
 * Turns BCD time codes into 90 kHz ticks and tells which of two counts a 30000/1001 code was
 * written in. Seconds and the choice of count both go through TimeCodeTicks, which alone applies
 * the rate bits and the count. No state is kept between calls.
 */
#include "engine/dvd/DiscTime.h"

#include "engine/dvd/ProgramStream.h"

#include <cstdlib>

namespace dvd {
namespace {

constexpr int kRateBitsShift = 6;
constexpr int kRate25 = 1;
constexpr int kRate30 = 3;
// Takes the rate bits off before the BCD is read: 0xd2 is rate 3 with 0x12, 12 frames.
constexpr std::uint8_t kFrameDigits = 0x3f;
// A frame at 25 and at 30000/1001 frames a second, in ticks; 30 frames of the latter make the
// "second" of a code that counts frames.
constexpr std::int64_t kFrameTicks25 = kPtsClock / 25;
constexpr std::int64_t kFrameTicks30 = std::int64_t(kPtsClock) * 1001 / 30000;
constexpr std::int64_t kFramesPerCodeSecond30 = 30;

int Bcd(std::uint8_t Value) {
    return (Value >> 4) * 10 + (Value & 0x0f);
}

} // namespace

bool CountsEitherWay(const DvdTimeCode& Code) {
    return (Code.Frame >> kRateBitsShift) == kRate30;
}

std::int64_t TimeCodeTicks(const DvdTimeCode& Code, TimeCount Count) {
    const std::int64_t seconds = Bcd(Code.Hour) * 3600 + Bcd(Code.Minute) * 60 + Bcd(Code.Second);
    const int frames = Bcd(Code.Frame & kFrameDigits);
    switch (Code.Frame >> kRateBitsShift) {
    case kRate25:
        return seconds * kPtsClock + frames * kFrameTicks25;
    case kRate30:
        // A counted second is 30 * 3003 = 90090 ticks, 90 more than a real one.
        return seconds * (Count == TimeCount::Frames ? kFramesPerCodeSecond30 * kFrameTicks30 : kPtsClock) +
               frames * kFrameTicks30;
    default: // no frame rate: the frames mean nothing
        return seconds * kPtsClock;
    }
}

double TimeCodeSeconds(const DvdTimeCode& Code, TimeCount Count) {
    return SecondsOf(TimeCodeTicks(Code, Count));
}

std::optional<TimeCount> TellTimeCount(const DvdTimeCode& Code, std::int64_t StampTicks) {
    const std::int64_t real = TimeCodeTicks(Code, TimeCount::RealSeconds);
    const std::int64_t frames = TimeCodeTicks(Code, TimeCount::Frames);
    // At 90 ticks a second the counts stay within a frame up to 33 s (2970 against 3003). Codes of
    // other rates give equal ticks and also end here.
    if (std::llabs(frames - real) < kFrameTicks30) return std::nullopt;
    // A tie goes to real seconds.
    return std::llabs(StampTicks - frames) < std::llabs(StampTicks - real) ? TimeCount::Frames
                                                                           : TimeCount::RealSeconds;
}

} // namespace dvd
