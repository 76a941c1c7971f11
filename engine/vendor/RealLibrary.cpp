// The Real video library of this system: RealVideo 1 or 2 pictures and the AC-3 based RealAudio
// coding in a RealMedia file. Compiled into the Encoder_RealMedia module beside its audio plug-in
// role, whose formats (Audiences.Lst) are the audio formats and audiences offered here.
#include "engine/plugins/VendorFormats.h"
#include "engine/vendor/VendorEntryPoints.h"
#include "engine/vendor/VendorWriter.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vendor {
namespace {

constexpr std::int32_t kOldestCodec = 0;
// RealVideo 1 codes only sizes that are multiples of this; RealVideo 2 takes the rest.
constexpr int kRealVideo1Block = 16;
constexpr double kDefaultFrameRate = 15;
constexpr int kBitsPerKbit = 1000;
constexpr std::uint32_t kBytesPerMebibyte = 1024 * 1024;
constexpr VideoTagKeys kVideoTagKeys = {"title", "author", "copyright", "comment"};

// Channel count alone separates voice from music, both in the displayed names and in the order of
// the codec list.
bool Mono(const plugin::ListedFormat& Format) {
    return Format.Channels == 1;
}

// "64 Kbps Music - RealAudio (music)": voice formats are the mono ones.
std::string AudioCodecName(const plugin::ListedFormat& Format) {
    return std::to_string(Format.Kbps) + " Kbps " + (Mono(Format) ? "Voice" : "Music") + " - RealAudio " +
           (Mono(Format) ? "(voice)" : "(music)");
}

// "Music - 64 kbps, 44 kHz, stereo": a line of Audiences.Lst.
std::string AudienceName(const plugin::ListedFormat& Format) {
    return std::string(Mono(Format) ? "Voice" : "Music") + " - " + RateText(Format);
}

int FormatCount() {
    return int(plugin::kRealFormats.Formats.size());
}

// Valid for audience indexes and codec indexes alike, since CodecFormats reorders the lines
// without adding or dropping one.
bool KnownFormat(std::int32_t I) {
    return I >= 0 && I < FormatCount();
}

// The audio codec list offers the music formats first, so that a video whose format is not found
// (index 0) still gets a stereo one; the voice formats follow. Codec index -> line of Audiences.Lst.
const std::vector<int>& CodecFormats() {
    static const std::vector<int> order = [] {
        std::vector<int> music, voice;
        for (int i = 0; i < FormatCount(); ++i)
            (Mono(plugin::kRealFormats.Formats[std::size_t(i)]) ? voice : music).push_back(i);
        music.insert(music.end(), voice.begin(), voice.end());
        return music;
    }();
    return order;
}

// The state behind one handle. The setters only store values here; Begin gathers them into one
// setup for the Writer, which does the coding. Settings starts zeroed, so without a settings block
// the oldest codec version, the default frame rate and codec index 0 apply.
struct RealEncoder {
    InputParams Input;
    std::string Destination;
    RealManualSettings Settings{};
    std::vector<plugin::TagEntry> Tags;
    VendorWriter Writer;

    // Checks the folder but creates nothing. The old path is cleared first, so a refused path
    // cannot leave an earlier destination in force. A bare file name has an empty parent folder
    // and is accepted as relative to the working directory. The error_code overload reports
    // failure as false instead of throwing.
    bool SetDestination(const std::string& Path) {
        Destination.clear();
        if (Path.empty()) return false;
        std::error_code error;
        std::filesystem::path folder = std::filesystem::path(Path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return false;
        Destination = Path;
        return true;
    }

    bool Begin() {
        WriterSetup setup;
        setup.Path = Destination;
        // Both sides must divide evenly: 320x240 qualifies for rv10, while 320x180 does not (180 %
        // 16 is 4) and gets rv20 even when the oldest version is set. Any other version also gets
        // rv20.
        bool rv10Size = Input.Width % kRealVideo1Block == 0 && Input.Height % kRealVideo1Block == 0;
        setup.Video.CodecName = Settings.CodecVersion == kOldestCodec && rv10Size ? "rv10" : "rv20";
        setup.Video.Width = Input.Width;
        setup.Video.Height = Input.Height;
        double fps = Settings.FrameRate > 0 ? Settings.FrameRate : kDefaultFrameRate;
        setup.Video.FrameRate = PictureRate(fps);
        // Widened to 64 bits before multiplying, so large rates do not overflow: 450 Kbps becomes
        // 450000 bits per second.
        setup.Video.BitRate = std::int64_t(Settings.TargetVideoKbps) * kBitsPerKbit;
        setup.AudioList = &plugin::kRealFormats;
        // Settings.AudioFormat is a codec index, not a line of the list, and must go through
        // CodecFormats. An index out of range falls back to codec index 0.
        setup.AudioFormat =
            CodecFormats()[std::size_t(KnownFormat(Settings.AudioFormat) ? Settings.AudioFormat : 0)];
        setup.Input = Input;
        setup.Tags = Tags;
        return Writer.Begin(setup);
    }
};

RealEncoder* Of(VendorHandle H) {
    return static_cast<RealEncoder*>(H);
}

template <class F> auto On(VendorHandle H, F Action) {
    return vendor::With<RealEncoder>(H, Action);
}

} // namespace
} // namespace vendor

using vendor::On;
using vendor::RealEncoder;

VANTLOR_EXPORT VendorHandle Real_CreateEncoderHandle() {
    // Returns null instead of throwing when memory for the encoder runs out. The caller owns the
    // handle and gives it back through Real_FreeEncoderHandle.
    return new (std::nothrow) RealEncoder;
}
VANTLOR_EXPORT void Real_FreeEncoderHandle(VendorHandle H) {
    // The cast restores the real type, without which the destructor would not run. A null handle
    // is harmless here, as delete ignores it.
    delete vendor::Of(H);
}
VANTLOR_EXPORT void Real_SetInputParms(VendorHandle H, std::uint8_t, std::uint8_t, std::int32_t W,
                                       std::int32_t Ht, std::int64_t, std::int32_t, std::int32_t R,
                                       std::int32_t C) {
    // Only size and the last two values are kept; the unnamed parameters are ignored. Begin copies
    // them into the setup, so they must be set before encoding starts.
    On(H, [&](RealEncoder& E) { E.Input = {W, Ht, R, C}; });
}
VANTLOR_EXPORT std::uint8_t Real_SetupDestinationFile(VendorHandle H, const char* P) {
    return On(H, [&](RealEncoder& E) { return std::uint8_t(E.SetDestination(vendor::Text(P))); });
}
// Every stream is coded for one audience, the one the settings block names.
VANTLOR_EXPORT std::uint8_t Real_SetupMediaProfile(VendorHandle H, std::uint8_t, std::uint8_t) {
    return H != nullptr;
}
VANTLOR_EXPORT void Real_SetUse2Pass(VendorHandle, std::uint8_t) {}
VANTLOR_EXPORT std::int32_t Real_GetAvailableAudiencesCount(VendorHandle) {
    return vendor::FormatCount();
}
// The index here is a line of the list, in its own order, unlike the index of
// Real_GetAudioCodecName. An unknown index yields an empty name.
VANTLOR_EXPORT void Real_GetAvailableAudiencesName(VendorHandle, std::int32_t I, char* N) {
    vendor::CopyName(
        vendor::KnownFormat(I) ? vendor::AudienceName(plugin::kRealFormats.Formats[std::size_t(I)]) : "", N);
}
VANTLOR_EXPORT std::uint8_t Real_SetupAudiences(VendorHandle H, std::int32_t I) {
    return On(H, [&](RealEncoder& E) {
        if (!vendor::KnownFormat(I)) return std::uint8_t(0);
        const auto& order = vendor::CodecFormats();
        E.Settings.AudioFormat = std::int32_t(std::find(order.begin(), order.end(), I) - order.begin());
        return std::uint8_t(1);
    });
}
VANTLOR_EXPORT std::uint8_t Real_SetupTag(VendorHandle H, const char* T, const char* A, const char* C,
                                          const char* M, const char*) {
    return On(H, [&](RealEncoder& E) {
        // Replaces the whole tag list, so a second call does not add to the first.
        E.Tags = vendor::VideoTags(vendor::kVideoTagKeys, T, A, C, M);
        return std::uint8_t(1);
    });
}
VANTLOR_EXPORT std::uint8_t Real_BeginEncoding(VendorHandle H) {
    return On(H, [](RealEncoder& E) { return std::uint8_t(E.Begin()); });
}
VANTLOR_EXPORT std::uint8_t Real_EndEncoding(VendorHandle H) {
    return On(H, [](RealEncoder& E) { return std::uint8_t(E.Writer.End()); });
}
VANTLOR_EXPORT std::uint8_t Real_EncodeSample(VendorHandle) {
    return 0;
}
VANTLOR_EXPORT std::uint8_t Real_EncodeVideoSample(VendorHandle H, const std::uint8_t* D, std::int32_t A,
                                                   std::int32_t B, std::int32_t, std::int32_t) {
    return On(H, [&](RealEncoder& E) { return std::uint8_t(E.Writer.EncodeVideo(D, A, B)); });
}
VANTLOR_EXPORT std::uint8_t Real_EncodeAudioSample(VendorHandle H, const std::int16_t* S, std::uint32_t N,
                                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    return On(H, [&](RealEncoder& E) { return std::uint8_t(E.Writer.EncodeAudio(S, N)); });
}
// One pass is all this library codes.
#ifndef VANTLOR_VENDOR_WITHOUT_TWO_PASS
VANTLOR_EXPORT std::uint8_t Real_StartDo2Pass(VendorHandle) {
    return 0;
}
#endif
VANTLOR_EXPORT std::uint32_t Real_GetOutputSize(VendorHandle H) {
    // Whole mebibytes, rounded down: 1572864 bytes report 1, and anything below 1048576 reports 0.
    return On(
        H, [](RealEncoder& E) { return std::uint32_t(E.Writer.OutputSize() / vendor::kBytesPerMebibyte); });
}
VANTLOR_EXPORT void Real_SetManualSettingsParams(VendorHandle H, const RealManualSettings* S) {
    On(H, [&](RealEncoder& E) {
        // Copies the whole block, so the caller's need not outlive the call. This also overwrites
        // the audio format chosen by Real_SetupAudiences; whichever call comes last decides. A
        // null pointer keeps the earlier settings.
        if (S) E.Settings = *S;
    });
}
VANTLOR_EXPORT std::int32_t Real_GetAudioCodecCount(VendorHandle) {
    return vendor::FormatCount();
}
VANTLOR_EXPORT void Real_GetAudioCodecName(VendorHandle, std::int32_t I, char* N) {
    if (!vendor::KnownFormat(I)) return vendor::CopyName("", N);
    int format = vendor::CodecFormats()[std::size_t(I)];
    vendor::CopyName(vendor::AudioCodecName(plugin::kRealFormats.Formats[std::size_t(format)]), N);
}
VANTLOR_EXPORT void Real_SetParamsMode(VendorHandle, std::uint8_t) {}
VANTLOR_EXPORT void Real_GetLastFailure(VendorHandle H, char* N) {
    // Emptied first, so the buffer does not keep old text if the action below is not run.
    vendor::CopyName("", N);
    On(H, [&](RealEncoder& E) { vendor::CopyName(E.Writer.LastError(), N); });
}

#ifndef VANTLOR_VENDOR_WITHOUT_TWO_PASS
// The list always has a row for Real_StartDo2Pass, so this expansion needs the same guard as that
// function's definition.
VANTLOR_REAL_ENTRY_POINTS(VANTLOR_VENDOR_CHECK_SIGNATURE)
#endif
