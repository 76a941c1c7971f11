#pragma once
// The playing times a DVD writes in its information files and navigation packs: hours, minutes,
// seconds and frames in BCD, the two high bits of the frame byte giving the frame rate (1: 25 frames
// a second, 3: 30000/1001). A code of 25 frames a second counts real time. For one of 30000/1001 the
// authoring tool chose how to count: real hours, minutes and seconds with the frames into the second,
// or frames only, 30 to each of its "seconds", each frame 1001/30000 s long (a two-hour title then
// reads 1:59:52). Which count a disc uses is told by holding a cell's playing time against the time
// stamps of its pictures (TellTimeCount).

#include <cstdint>
#include <optional>

namespace dvd {

struct DvdTimeCode {
    std::uint8_t Hour = 0; // BCD
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::uint8_t Frame = 0; // frame rate in the two high bits, the frames in BCD below
};

// The code of the library's time record (hour, minute, second, frame_u).
template <typename Time> DvdTimeCode TimeCodeOf(const Time& T) {
    return {T.hour, T.minute, T.second, T.frame_u};
}

enum class TimeCount {
    RealSeconds, // hours, minutes and seconds as they are, the frames a part of the second
    Frames,      // every unit of the code a frame of the code's rate, 30 to a second at 30000/1001
};

// Whether Code may count either way: a code of 30000/1001 frames a second.
bool CountsEitherWay(const DvdTimeCode& Code);

// The 90 kHz ticks the code stands for, counted as Count says.
std::int64_t TimeCodeTicks(const DvdTimeCode& Code, TimeCount Count);
double TimeCodeSeconds(const DvdTimeCode& Code, TimeCount Count);

// The count under which Code lies nearer to StampTicks, the time the stamps measured for it; none
// when the two counts cannot be told apart by it (they differ by less than a frame there).
std::optional<TimeCount> TellTimeCount(const DvdTimeCode& Code, std::int64_t StampTicks);

} // namespace dvd
