#pragma once
// What both stand-in vendor libraries share: the settings an encoder handle collects before it
// begins, and the file it then writes — a picture stream and an audio stream through the plug-ins'
// muxer, with the source audio converted to the chosen format and the pictures placed by time.
#include "engine/plugins/FormatListEncoder.h"
#include "engine/plugins/LavAudio.h"
#include "engine/resample/AudioResample.h"
#include "engine/vendor/VendorEntryPoints.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vendor {

// What SetInputParms states about the frames and samples to come.
struct InputParams {
    int Width = 0;
    int Height = 0;
    int SampleRate = 0;
    int Channels = 0;
};

struct WriterSetup {
    std::string Path;
    plugin::LavVideoSettings Video;
    const plugin::FormatList* AudioList = nullptr; // the container and audio codec
    int AudioFormat = 0;                           // a line of its formats
    InputParams Input;
    std::vector<plugin::TagEntry> Tags;
};

// Copies Text into a caller's name buffer of kVendorNameSize bytes (cut, always terminated).
void CopyName(const std::string& Text, char* Buffer);

// The text of a caller's string argument; "" for null.
inline std::string Text(const char* Value) {
    return Value ? Value : "";
}

// The container's keys of a video file's title, author, copyright and comment.
using VideoTagKeys = std::array<const char*, 4>;

// The picture rate the codecs are given for a rate in pictures a second (29.97 is kept exactly).
AVRational PictureRate(double FramesPerSecond);

// Runs Action on the encoder a handle stands for; a null handle or a failure inside answers 0.
template <class Encoder, class F>
auto With(VendorHandle H, F Action) -> decltype(Action(*static_cast<Encoder*>(H))) {
    using Result = decltype(Action(*static_cast<Encoder*>(H)));
    if (!H) return Result();
    try {
        return Action(*static_cast<Encoder*>(H));
    } catch (...) {
        return Result();
    }
}

// The texts given, under their keys; empty texts are left out.
std::vector<plugin::TagEntry> VideoTags(const VideoTagKeys& Keys, const char* Title, const char* Author,
                                        const char* Copyright, const char* Comment);

// "64 kbps, 44 kHz, stereo" style: the kilohertz truncated.
std::string RateText(const plugin::ListedFormat& Format);

class VendorWriter {
public:
    VendorWriter() = default;
    ~VendorWriter();
    VendorWriter(const VendorWriter&) = delete;
    VendorWriter& operator=(const VendorWriter&) = delete;

    // Creates the file; false (with the reason kept) when it cannot be written as asked.
    bool Begin(const WriterSetup& Setup);
    // A picture of the input size in planar YUV 4:2:0 that shows from TimeMs for DurationMs: it fills
    // every output picture that starts before its end. A duration of 0 makes it the next picture.
    bool EncodeVideo(const std::uint8_t* Picture, std::int32_t TimeMs, std::int32_t DurationMs);
    // 16-bit interleaved samples at the input rate and channel count.
    bool EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount);
    // Finishes the file; false when nothing was begun or the end could not be written.
    bool End();
    bool Begun() const { return FMuxer != nullptr; }
    std::int64_t OutputSize() const;
    // Why the last call that failed did.
    const std::string& LastError() const { return FError; }

private:
    bool Fail(const std::string& Reason);
    void Resample(const std::int16_t* Samples, int Frames);

    std::unique_ptr<plugin::LavMuxer> FMuxer;
    ResamplerHandle FResampler = nullptr;
    std::vector<std::int16_t> FConverted;
    InputParams FInput;
    int FOutputChannels = 0;
    AVRational FFrameRate{0, 1};
    std::int64_t FNextPicture = 0;
    std::int64_t FFinalSize = 0;
    std::string FError;
};

} // namespace vendor

// The exports of the two libraries.
#define VANTLOR_EXPORT extern "C" __attribute__((visibility("default")))
// Every export has the signature the application looks up.
#define VANTLOR_VENDOR_CHECK_SIGNATURE(Name, Result, Params, Args)                                           \
    static_assert(std::is_same_v<decltype(&Name), Name##Proc>, #Name);
