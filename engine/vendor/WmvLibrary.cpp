// The Windows Media video library of this system: Windows Media Video 7 or 8 pictures and Windows
// Media Audio in an ASF file. Compiled into the Encoder_WindowsMediaV9 module beside its audio
// plug-in role, whose formats (WMA9Format.Lst) are the audio formats offered here.
#include "engine/plugins/VendorFormats.h"
#include "engine/vendor/VendorEntryPoints.h"
#include "engine/vendor/VendorWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vendor {
namespace {

struct VideoCodec {
    const char* Name;
    const char* Encoder;
};

// Older first, so that a profile accepting several versions gets the most widely played one.
constexpr std::array<VideoCodec, 2> kVideoCodecs = {{
    {"Windows Media Video 7", "wmv1"},
    {"Windows Media Video 8", "wmv2"},
}};
constexpr const char* kAudioCodecName = "Windows Media Audio 9";

// Fixed sets of stream settings that replace the caller's codec, bit rate and audio format.
struct SystemProfile {
    const char* Name;
    int VideoCodec;
    int VideoBitrate;
    int AudioFormat; // a line of WMA9Format.Lst
};

// A row gives the name, an index into kVideoCodecs, the bits per second and the audio line. The
// modem row, for instance, takes codec 0 ("wmv1") at 56000. The host selects a profile by its
// position, so moving rows changes what a given index means.
constexpr std::array<SystemProfile, 4> kSystemProfiles = {{
    {"Local network - 1500 kbps video, 128 kbps audio", 1, 1500000, 2},
    {"Broadband - 768 kbps video, 64 kbps audio", 1, 768000, 4},
    {"Portable device - 384 kbps video, 48 kbps audio", 1, 384000, 5},
    {"Modem - 56 kbps video, 24 kbps audio", 0, 56000, 7},
}};

// The encoder's quality scale runs against the host's: a higher scale means coarser pictures, a
// higher quality finer ones.
constexpr int kMaxQualityScale = 31;
constexpr int kMinQualityScale = 2;
constexpr int kMaxQuality = 100;
constexpr double kDefaultFrameRate = 25;
// ASF keeps these texts in its content description (its muxer calls the author "artist").
constexpr VideoTagKeys kVideoTagKeys = {"title", "artist", "copyright", "comment"};

// The settings one handle collects, and the writer they feed. The setters store numbers as they
// come, and the checks wait for Begin, so the host may call the setters in any order. Begin copies
// the values into a WriterSetup, so a later change does not touch the file being written.
struct WmvEncoder {
    InputParams Input;
    std::string Destination;
    int AudioFormat = 0;
    int VideoCodecIndex = 0;
    bool UseVBR = false;
    int VBRQuality = kMaxQuality;
    // In bits per second, like the figure of a system profile that may replace it.
    int VideoBitrate = 0;
    // A width or height of 0 stands for that of the input pictures.
    int Width = 0;
    int Height = 0;
    double FrameRate = kDefaultFrameRate;
    int SecsKeyframe = 0;
    bool UseSystemProfile = false;
    int SystemProfileIndex = 0;
    std::vector<plugin::TagEntry> Tags;
    VendorWriter Writer;

    // Gathers the settings into one WriterSetup, a system profile's values going before the
    // caller's, and hands it to the writer. The settings themselves are left unchanged, so the
    // same handle can begin another file with them after WMV_EndEncoding.
    bool Begin() {
        WriterSetup setup;
        setup.Path = Destination;
        int codec = VideoCodecIndex, bitrate = VideoBitrate;
        setup.AudioFormat = AudioFormat;
        // With an index outside the table the profile is passed over, and the caller's own codec,
        // bit rate and audio format stay in force.
        if (UseSystemProfile && SystemProfileIndex >= 0 && SystemProfileIndex < int(kSystemProfiles.size())) {
            const SystemProfile& p = kSystemProfiles[std::size_t(SystemProfileIndex)];
            codec = p.VideoCodec;
            bitrate = p.VideoBitrate;
            setup.AudioFormat = p.AudioFormat;
        }
        // WMV_SetVideoCodec stores its index unchecked, so it is tested here before it reaches the
        // table.
        if (codec < 0 || codec >= int(kVideoCodecs.size())) return false;
        // The negated comparison also refuses NaN, for which every comparison is false; infinity
        // is greater than 0 and needs the second test.
        if (!(FrameRate > 0) || !std::isfinite(FrameRate)) return false;
        setup.Video.CodecName = kVideoCodecs[std::size_t(codec)].Encoder;
        // The writer takes only pictures of the output size, so a size set by the caller has to
        // equal the input size or Begin fails there.
        setup.Video.Width = Width ? Width : Input.Width;
        setup.Video.Height = Height ? Height : Input.Height;
        setup.Video.FrameRate = PictureRate(FrameRate);
        setup.Video.BitRate = bitrate;
        // Maps quality 0 to 100 onto scale 31 down to 2. Multiplying before dividing keeps the
        // steps in integer arithmetic: 100 gives 31 - 2900 / 100 = 2, 50 gives 31 - 1450 / 100 =
        // 17 and 0 gives 31. The clamp keeps other values inside that range.
        if (UseVBR)
            setup.Video.GlobalQuality = kMaxQualityScale - (kMaxQualityScale - kMinQualityScale) *
                                                               std::clamp(VBRQuality, 0, kMaxQuality) /
                                                               kMaxQuality;
        // The interval is counted in pictures, rounded to the nearest: 5 seconds at 29.97 make
        // 149.85, so 150. Without a positive number of seconds it stays 0.
        setup.Video.KeyframeInterval = SecsKeyframe > 0 ? int(std::lround(SecsKeyframe * FrameRate)) : 0;
        // The same list that WMV_GetAudioFormat names, so the index the host picked there means
        // the same line here.
        setup.AudioList = &plugin::kWmaFormats;
        setup.Input = Input;
        setup.Tags = Tags;
        return Writer.Begin(setup);
    }
};

// A bare cast for WMV_FreeHandle, where a null handle may go on to delete, which accepts it.
WmvEncoder* Of(VendorHandle H) {
    return static_cast<WmvEncoder*>(H);
}

// Names the encoder type once for the exports below. They go through here so that no exception
// leaves the C interface and a null handle needs no test of its own.
template <class F> auto On(VendorHandle H, F Action) {
    return vendor::With<WmvEncoder>(H, Action);
}

} // namespace
} // namespace vendor

using vendor::On;
using vendor::WmvEncoder;

// The working state lives in the handles, so there is nothing to set up for the library as a whole
// or to take down in WMV_Uninit.
VANTLOR_EXPORT std::int32_t WMV_Init() {
    return 1;
}
VANTLOR_EXPORT void WMV_Uninit() {}
// The caller owns the handle and returns it through WMV_FreeHandle. When memory is short the
// answer is null.
VANTLOR_EXPORT VendorHandle WMV_GetHandle() {
    return new (std::nothrow) WmvEncoder;
}
// Freeing does not call End, so WMV_EndEncoding has to come first for a file that is to be
// completed.
VANTLOR_EXPORT void WMV_FreeHandle(VendorHandle H) {
    delete vendor::Of(H);
}
VANTLOR_EXPORT std::int32_t WMV_GetLanguageCount(VendorHandle) {
    return 1;
}
// As in the other name queries, an unknown index writes an empty text, so the host does not read
// what its buffer held before.
VANTLOR_EXPORT void WMV_GetLanguageName(VendorHandle, std::int32_t I, char* N) {
    vendor::CopyName(I == 0 ? "English" : "", N);
}
VANTLOR_EXPORT void WMV_SetLanguage(VendorHandle, std::int32_t) {}
// Like the other setters with an empty body, this accepts a setting that has no counterpart in
// WmvEncoder and drops it.
VANTLOR_EXPORT void WMV_SetUseSMPTEStream(VendorHandle, std::uint8_t) {}
VANTLOR_EXPORT std::int32_t WMV_GetAudioCodecCount(VendorHandle) {
    return 1;
}
VANTLOR_EXPORT void WMV_GetAudioCodecName(VendorHandle, std::int32_t I, char* N) {
    vendor::CopyName(I == 0 ? vendor::kAudioCodecName : "", N);
}
// The formats belong to audio codec 0, the only one listed; for another codec the count is 0.
VANTLOR_EXPORT std::int32_t WMV_GetAudioFormatCount(VendorHandle, std::int32_t C) {
    return C == 0 ? std::int32_t(plugin::kWmaFormats.Formats.size()) : 0;
}
// A line of 64 kbps at 44100 Hz with two channels is named "64 kbps, 44 kHz, stereo CBR".
VANTLOR_EXPORT void WMV_GetAudioFormat(VendorHandle, std::int32_t C, std::int32_t I, char* N) {
    const auto& formats = plugin::kWmaFormats.Formats;
    bool known = C == 0 && I >= 0 && I < std::int32_t(formats.size());
    vendor::CopyName(known ? vendor::RateText(formats[std::size_t(I)]) + " CBR" : "", N);
}
// The codec index is ignored because there is just one. The format index is checked against the
// list in VendorWriter::Begin.
VANTLOR_EXPORT void WMV_SetAudioCodecAndFormat(VendorHandle H, std::int32_t, std::int32_t F) {
    On(H, [&](WmvEncoder& E) { E.AudioFormat = F; });
}
VANTLOR_EXPORT void WMV_SetAudioUseUncompressed(VendorHandle, std::uint8_t) {}
VANTLOR_EXPORT void WMV_SetAudioBufferWindow(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT std::int32_t WMV_GetVideoCodecCount(VendorHandle) {
    return std::int32_t(vendor::kVideoCodecs.size());
}
VANTLOR_EXPORT void WMV_GetVideoCodecName(VendorHandle, std::int32_t I, char* N) {
    bool known = I >= 0 && I < std::int32_t(vendor::kVideoCodecs.size());
    vendor::CopyName(known ? vendor::kVideoCodecs[std::size_t(I)].Name : "", N);
}
VANTLOR_EXPORT void WMV_SetVideoCodec(VendorHandle H, std::int32_t I) {
    On(H, [&](WmvEncoder& E) { E.VideoCodecIndex = I; });
}
VANTLOR_EXPORT std::int32_t WMV_GetVideoIsVBR(VendorHandle H) {
    return On(H, [](WmvEncoder& E) { return std::int32_t(E.UseVBR); });
}
VANTLOR_EXPORT void WMV_SetVideoUseUncompressed(VendorHandle, std::uint8_t) {}
// Pictures are always compressed here.
VANTLOR_EXPORT std::int32_t WMV_GetVideoUncompressedFormatCount(VendorHandle) {
    return 0;
}
VANTLOR_EXPORT void WMV_GetVideoUncompressedFormatName(VendorHandle, std::int32_t, char* N) {
    vendor::CopyName("", N);
}
VANTLOR_EXPORT void WMV_SetVideoUncompressedFormat(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT void WMV_SetVideoUseVBR(VendorHandle H, std::uint8_t V) {
    On(H, [&](WmvEncoder& E) { E.UseVBR = V != 0; });
}
VANTLOR_EXPORT void WMV_SetVideoVBRMode(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT void WMV_SetVideoBufferWindow(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT void WMV_SetVideoBitrate(VendorHandle H, std::int32_t V) {
    On(H, [&](WmvEncoder& E) { E.VideoBitrate = V; });
}
VANTLOR_EXPORT void WMV_SetVideoQuality(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT void WMV_SetVideoVBRMaxBitrate(VendorHandle, std::int32_t) {}
VANTLOR_EXPORT void WMV_SetVideoVBRMaxBuffer(VendorHandle, std::int32_t) {}
// Takes effect only while WMV_SetVideoUseVBR is on, and Begin clamps it to 0 to 100.
VANTLOR_EXPORT void WMV_SetVideoVBRQuality(VendorHandle H, std::int32_t V) {
    On(H, [&](WmvEncoder& E) { E.VBRQuality = V; });
}
VANTLOR_EXPORT void WMV_SetVideoWidth(VendorHandle H, std::int32_t V) {
    On(H, [&](WmvEncoder& E) { E.Width = V; });
}
VANTLOR_EXPORT void WMV_SetVideoHeight(VendorHandle H, std::int32_t V) {
    On(H, [&](WmvEncoder& E) { E.Height = V; });
}
VANTLOR_EXPORT void WMV_SetVideoFPS(VendorHandle H, double V) {
    On(H, [&](WmvEncoder& E) { E.FrameRate = V; });
}
VANTLOR_EXPORT void WMV_SetVideoSecsKeyframe(VendorHandle H, std::int32_t V) {
    On(H, [&](WmvEncoder& E) { E.SecsKeyframe = V; });
}
// Settings are not stored apart from a file here.
VANTLOR_EXPORT std::int32_t WMV_SaveProfile(VendorHandle, const char*) {
    return 0;
}
// Of these values only the picture size, the sample rate and the channel count are kept, in the
// field order of InputParams. The call has to come before WMV_BeginEncoding, which compares the
// size with the output and opens the resampler from the rest.
VANTLOR_EXPORT void WMV_SetInputParms(VendorHandle H, std::uint8_t, std::uint8_t, std::int32_t W,
                                      std::int32_t Ht, std::int64_t, std::int32_t, std::int32_t R,
                                      std::int32_t C) {
    On(H, [&](WmvEncoder& E) { E.Input = {W, Ht, R, C}; });
}
VANTLOR_EXPORT std::int32_t WMV_BeginEncoding(VendorHandle H) {
    return On(H, [](WmvEncoder& E) { return std::int32_t(E.Begin()); });
}
VANTLOR_EXPORT std::int32_t WMV_EndEncoding(VendorHandle H) {
    return On(H, [](WmvEncoder& E) { return std::int32_t(E.Writer.End()); });
}
// Answers failure for every sample: pictures and sound are taken by the two separate calls below.
VANTLOR_EXPORT std::int32_t WMV_EncodeSample(VendorHandle) {
    return 0;
}
// The last two arguments are the start and the duration in milliseconds, from which the writer
// decides how often the picture is repeated.
VANTLOR_EXPORT std::int32_t WMV_EncodeVideoSample(VendorHandle H, const std::uint8_t* D, std::int32_t A,
                                                  std::int32_t B) {
    return On(H, [&](WmvEncoder& E) { return std::int32_t(E.Writer.EncodeVideo(D, A, B)); });
}
// The two trailing arguments are ignored: sound is placed by the number of samples alone, so a
// pause has to be sent as silent samples.
VANTLOR_EXPORT std::int32_t WMV_EncodeAudioSample(VendorHandle H, const std::int16_t* S, std::uint32_t N,
                                                  std::int32_t, std::int32_t) {
    return On(H, [&](WmvEncoder& E) { return std::int32_t(E.Writer.EncodeAudio(S, N)); });
}
// Usable during encoding and after it: first the bytes written so far, then the final size of the
// ended file.
VANTLOR_EXPORT std::uint32_t WMV_GetOutputSize(VendorHandle H) {
    return On(H, [](WmvEncoder& E) { return std::uint32_t(E.Writer.OutputSize()); });
}
// The path is copied, so the caller's string need not outlive the call. A null path becomes empty,
// which VendorWriter::Begin refuses.
VANTLOR_EXPORT void WMV_SetupDestinationFile(VendorHandle H, const char* P) {
    On(H, [&](WmvEncoder& E) { E.Destination = vendor::Text(P); });
}
VANTLOR_EXPORT std::int32_t WMV_GetUseSystemProfileCount(VendorHandle) {
    return std::int32_t(vendor::kSystemProfiles.size());
}
VANTLOR_EXPORT void WMV_GetUseSystemProfileName(VendorHandle, std::int32_t I, char* N) {
    bool known = I >= 0 && I < std::int32_t(vendor::kSystemProfiles.size());
    vendor::CopyName(known ? vendor::kSystemProfiles[std::size_t(I)].Name : "", N);
}
VANTLOR_EXPORT void WMV_SetUseSystemProfile(VendorHandle H, std::uint8_t U, std::int32_t I) {
    On(H, [&](WmvEncoder& E) {
        E.UseSystemProfile = U != 0;
        E.SystemProfileIndex = I;
    });
}
// Audio-only tags are the audio plug-in role's business.
VANTLOR_EXPORT void WMV_SetId3Tag(VendorHandle, const char*, const char*, const char*, const char*,
                                  const char*) {}
// The first four texts follow the order of kVideoTagKeys and the fifth is ignored. Each call
// replaces the whole set, so a text left out removes the tag given earlier.
VANTLOR_EXPORT void WMV_SetVideoTag(VendorHandle H, const char* T, const char* A, const char* C,
                                    const char* M, const char*) {
    On(H, [&](WmvEncoder& E) { E.Tags = vendor::VideoTags(vendor::kVideoTagKeys, T, A, C, M); });
}
// A codec's identifier here is the name of the encoder behind it.
VANTLOR_EXPORT void WMV_GetAudioCodecGUID(VendorHandle, std::int32_t I, char* N) {
    vendor::CopyName(I == 0 ? plugin::kWmaFormats.CodecName : "", N);
}
VANTLOR_EXPORT void WMV_GetLastFailure(VendorHandle H, char* N) {
    // The buffer is emptied first because On skips the action for a null handle, and the host
    // would otherwise read old contents.
    vendor::CopyName("", N);
    On(H, [&](WmvEncoder& E) { vendor::CopyName(E.Writer.LastError(), N); });
}
// A build without this export stands for a library that lacks one entry point.
#ifndef VANTLOR_VENDOR_WITHOUT_VIDEO_CODEC_GUID
VANTLOR_EXPORT void WMV_GetVideoCodecGUID(VendorHandle, std::int32_t I, char* N) {
    bool known = I >= 0 && I < std::int32_t(vendor::kVideoCodecs.size());
    vendor::CopyName(known ? vendor::kVideoCodecs[std::size_t(I)].Encoder : "", N);
}
// A result or parameter type that departs from what the host expects stops the build here instead
// of breaking a call at run time.
VANTLOR_WMV_ENTRY_POINTS(VANTLOR_VENDOR_CHECK_SIGNATURE)
#endif
