#pragma once
// The parameter ids of the plug-ins whose settings are judged together (SettingsTogether.h), and the
// values among them that the judging reads, for the plug-ins and the judging alike.
#include <cstdint>

namespace lame_id {
enum : int32_t {
    kMode = 0,
    kCbrBitrate = 1,
    kAbrBitrate = 2,
    kVbrMin = 4,
    kVbrMax = 5,
    kChannelMode = 6,
    kQuality = 7,
    kSampleRate = 8,
    kFreeFormat = 10,
    kVbrMethod = 11,
    kVbrLevel = 12,
    kEnforceMin = 13,
    kVbrInfoTag = 14,
    kCopyright = 15,
    kOriginal = 16,
    kCrc = 17,
    kNoReservoir = 18,
    kStrictIso = 19,
    kPrivate = 21,
    kLowpassOn = 22,
    kLowpassHz = 23,
    kHighpassOn = 25,
    kHighpassHz = 26,
    kNoFilters = 28,
    kNoAth = 29,
    kOnlyAth = 30,
    kLowerAthOn = 31,
    kLowerAthDb = 32,
    kNoTemporalMasking = 33,
    kNoShortBlocks = 34,
    kRiffHeader = 40,
};
enum : int32_t { kModeCbr = 0, kModeAbr = 1, kModeVbr = 2 };
enum : int32_t {
    kChannelAuto = -1,
    kChannelStereo = 0,
    kChannelJoint = 1,
    kChannelMidSide = 2,
    kChannelMono = 3
};
enum : int32_t { kVbrOldMethod = 0 };
enum : int32_t { kAutomaticRate = -1, kFrequencyOff = -1 };
} // namespace lame_id

namespace aac_id {
enum : int32_t {
    kBitratePerChannel = 0,
    kQuantizerQuality = 1,
    kBandwidth = 2,
    kMpegVersion = 3,
    kObjectType = 4,
    kMidSide = 5,
    kTns = 6,
};
enum : int32_t { kMpeg4 = 0, kMpeg2 = 1 };
enum : int32_t { kObjectMain = 0, kObjectLowComplexity = 1, kObjectLtp = 3 };
} // namespace aac_id

namespace vorbis_id {
enum : int32_t { kMode = 0, kQuality = 1, kMinKbps = 2, kMaxKbps = 3, kNominalKbps = 4 };
enum : int32_t { kModeQuality = 0, kModeVbr = 1, kModeAbr = 2, kModeCbr = 3 };
} // namespace vorbis_id

namespace wave_id {
enum : int32_t { kCoding = 0, kSampleRate = 1, kChannels = 2 };
enum : int32_t { kAutomatic = -1 };
} // namespace wave_id
