/*
 * Writes one file of pictures and sound through the plug-ins' muxer, and supplies the name, tag
 * and rate helpers that go with it. Begin checks the setup, opens the resampler and then the
 * muxer; a muxer that exists is what marks a file as begun. Pictures go straight to the muxer,
 * repeated or left out to keep the output rate, while samples pass through the resampler first.
 * End drains the resampler before it finishes the muxer. Refusals and standard exceptions in these
 * calls turn into false, with the reason kept in FError.
 */
#include "engine/vendor/VendorWriter.h"

#include <algorithm>
#include <cstring>

namespace vendor {

namespace {

constexpr int kHertzPerKilohertz = 1000;
constexpr int kBitsPerKbit = 1000;
// Large enough for the NTSC rates (30000/1001) and any rate given with a few decimals.
constexpr int kMaxRateDenominator = 1001000;

} // namespace

void CopyName(const std::string& Text, char* Buffer) {
    if (!Buffer) return;
    // One byte is held back for the terminator, so a longer text loses its tail.
    std::size_t size = std::min<std::size_t>(Text.size(), kVendorNameSize - 1);
    std::memcpy(Buffer, Text.data(), size);
    Buffer[size] = '\0';
}

AVRational PictureRate(double FramesPerSecond) {
    return av_d2q(FramesPerSecond, kMaxRateDenominator);
}

std::vector<plugin::TagEntry> VideoTags(const VideoTagKeys& Keys, const char* Title, const char* Author,
                                        const char* Copyright, const char* Comment) {
    // The order has to match that of the keys, because one index walks both arrays.
    const char* texts[] = {Title, Author, Copyright, Comment};
    std::vector<plugin::TagEntry> tags;
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (texts[i] && *texts[i]) tags.push_back({Keys[i], texts[i]});
    return tags;
}

std::string RateText(const plugin::ListedFormat& Format) {
    return std::to_string(Format.Kbps) + " kbps, " + std::to_string(Format.SampleRate / kHertzPerKilohertz) +
           " kHz, " + (Format.Channels == 1 ? "mono" : "stereo");
}

VendorWriter::~VendorWriter() {
    CloseResampler(FResampler);
}

// The libraries' entry points answer with a flag only: the cause is kept for the host, which asks for
// it (GetLastFailure) and tells it where it tells its user.
bool VendorWriter::Fail(const std::string& Reason) {
    FError = Reason;
    return false;
}

bool VendorWriter::Begin(const WriterSetup& Setup) {
    if (FMuxer) return Fail("the file has begun");
    if (Setup.Path.empty()) return Fail("no destination file");
    const InputParams& in = Setup.Input;
    const plugin::FormatList& list = *Setup.AudioList;
    if (Setup.AudioFormat < 0 || Setup.AudioFormat >= int(list.Formats.size()))
        return Fail("no such audio format");
    const plugin::ListedFormat& format = list.Formats[std::size_t(Setup.AudioFormat)];
    // Nothing on the way to the muxer scales a picture, so a differing size is refused before the
    // file is created.
    if (in.Width != Setup.Video.Width || in.Height != Setup.Video.Height)
        return Fail("the input pictures are not of the output size");
    CloseResampler(FResampler);
    FResampler = OpenResampler(in.Channels, in.SampleRate, format.Channels, format.SampleRate);
    if (!FResampler) return Fail("cannot convert the source audio");
    plugin::LavEncoderSettings audio;
    audio.CodecName = list.CodecName;
    audio.TrailingSilentFrame = list.TrailingSilentFrame;
    audio.SampleRate = format.SampleRate;
    audio.Channels = format.Channels;
    audio.BitRate = std::int64_t(format.Kbps) * kBitsPerKbit;
    // The members below are set only once the muxer exists: after a throw FMuxer is still empty
    // and Begin can be tried again.
    try {
        FMuxer = std::make_unique<plugin::LavMuxer>(Setup.Path, list.ContainerName, audio, Setup.Tags,
                                                    &Setup.Video);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    FInput = in;
    FOutputChannels = format.Channels;
    FFrameRate = Setup.Video.FrameRate;
    FNextPicture = 0;
    FError.clear();
    return true;
}

bool VendorWriter::EncodeVideo(const std::uint8_t* Picture, std::int32_t TimeMs, std::int32_t DurationMs) {
    if (!FMuxer) return Fail("nothing was begun");
    if (!Picture) return Fail("no picture");
    try {
        if (DurationMs <= 0) {
            FMuxer->EncodeVideo(Picture);
            ++FNextPicture;
            return true;
        }
        std::int64_t end = std::int64_t(TimeMs) + DurationMs;
        // Picture n starts at n * den / num seconds; multiplying out keeps the test in integers,
        // so no rounding error builds up over a long file. At 25/1 with three pictures written, an
        // end of 160 ms gives 3000 < 4000 and one more is written, then 4000 < 4000 stops. A
        // picture whose end is already covered is not written at all.
        while (FNextPicture * FFrameRate.den * 1000 < end * FFrameRate.num) {
            FMuxer->EncodeVideo(Picture);
            ++FNextPicture;
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return true;
}

void VendorWriter::Resample(const std::int16_t* Samples, int Frames) {
    int bound = ResamplerOutputBound(FResampler, Frames);
    // Room for at least one frame keeps data() a usable pointer when the bound is 0; the resampler
    // is still told the real bound.
    FConverted.resize(std::size_t(std::max(bound, 1)) * FOutputChannels);
    int made = ::Resample(FResampler, Samples, Frames, FConverted.data(), bound);
    if (made < 0) throw plugin::EncoderError("cannot convert the source audio");
    plugin::SampleView view;
    view.Frames = made;
    view.Channels = FOutputChannels;
    view.Interleaved = FConverted.data();
    FMuxer->Encode(view);
}

bool VendorWriter::EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount) {
    if (!FMuxer) return Fail("nothing was begun");
    // A sample takes two bytes, and an incomplete frame at the end is dropped: 4098 stereo bytes
    // make 1024 frames.
    int frames = int(ByteCount / std::uint32_t(2 * FInput.Channels));
    if (frames <= 0) return true;
    if (!Samples) return Fail("no samples");
    try {
        Resample(Samples, frames);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return true;
}

bool VendorWriter::End() {
    if (!FMuxer) return Fail("nothing was begun");
    bool done = true;
    try {
        // The call without input fetches what the resampler still holds, which must reach the
        // muxer before Finish.
        Resample(nullptr, 0);
        FMuxer->Finish();
    } catch (const std::exception& e) {
        done = Fail(e.what());
    }
    // The size is read before the muxer goes, since OutputSize falls back on it afterwards. The
    // muxer is dropped even after a failure, so a new Begin is possible.
    FFinalSize = FMuxer->BytesWritten();
    FMuxer.reset();
    return done;
}

std::int64_t VendorWriter::OutputSize() const {
    return FMuxer ? FMuxer->BytesWritten() : FFinalSize;
}

} // namespace vendor
