#pragma once
// Output callbacks that take everything a run hands them and keep nothing: for tests that look at how
// a run reads, not at what it writes.

#include "engine/dvd/DVDEngine.h"

namespace testdvd {

inline DVDEngineCallbacks AcceptingCallbacks() {
    DVDEngineCallbacks cb{};
    cb.OpenOutput = [](void*, const VideoFrameDesc*, const AudioStreamDesc*, const OutputNameInfo*) {
        return true;
    };
    cb.CloseOutput = [](void*) { return true; };
    cb.AudioSamples = [](void*, const std::int16_t*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t) { return true; };
    cb.VideoFrame = [](void*, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t) { return true; };
    return cb;
}

} // namespace testdvd
