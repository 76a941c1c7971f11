// Every shipped profile of the six codec-library formats writes a file that FFmpeg reads back as the
// profile asks: container, codecs, size, rate, length, tags, picture and tone.
#include "conversion/EncoderObject.h"
#include "conversion/Profilemanager.h"
#include "tests/conversion/video/ProfileSettings.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace {

using testing_support::TempFolder;

// The source is 720x576 at 25 pictures a second, so whatever size or rate a profile asks for, the
// engine has to convert to it.
constexpr int kSourceWidth = 720;
constexpr int kSourceHeight = 576;
constexpr int kSourceFps = 25;
// 1000 / 25 is exactly 40 ms. A rate that does not divide 1000 would be truncated here and the
// picture times would drift from the tone.
constexpr int kFrameMs = 1000 / kSourceFps;
constexpr int kSourceRate = 48000;
constexpr double kSeconds = 2.0;
constexpr double kToneHz = 1000.0;
constexpr int kColourTolerance = 24;

std::string ProfileFolder() {
    return testing_support::BinDir() + "/profiles/";
}

// A red picture in the planar YUV 4:2:0 frames the engine delivers.
std::vector<std::uint8_t> RedFrame() {
    std::vector<std::uint8_t> frame(std::size_t(FrameBytes(kPixelFormatYUV420, kSourceWidth, kSourceHeight)));
    // 720 x 576 gives 414720 luma bytes and 103680 for each chroma plane, since 4:2:0 keeps one
    // chroma sample for every 2x2 pixels.
    std::size_t luma = std::size_t(kSourceWidth) * kSourceHeight, chroma = luma / 4;
    // 81, 90, 240 is pure red in limited-range BT.601. The planes are filled in the order Y, U, V;
    // swapping the last two would turn the picture blue and fail the colour checks.
    std::fill_n(frame.begin(), luma, 81);
    std::fill_n(frame.begin() + std::ptrdiff_t(luma), chroma, 90);
    std::fill_n(frame.begin() + std::ptrdiff_t(luma + chroma), chroma, 240);
    return frame;
}

// What FFmpeg may report for one format. The codecs are sets because profiles of the same format
// can choose different ones, and any member passes.
struct Expected {
    // Compared as a prefix only, because FFmpeg names a demuxer family with a list that starts
    // with mov for MP4, MOV and 3GP files alike.
    const char* Demuxer;
    std::set<std::string> VideoCodecs;
    std::set<std::string> AudioCodecs;
    // False skips the title check; it does not assert that the title is absent.
    bool Tags;
};

// Keyed by the profile's format code. A format without an entry here is skipped by the test that
// writes every profile.
const std::map<std::uint8_t, Expected> kByFormat = {
    {kFormatCode3GP, {"mov", {"h263", "mpeg4"}, {"aac"}, false}},
    {kFormatCodeAVI,
     {"avi", {"mpeg4", "h264", "mjpeg", "msmpeg4v2", "msmpeg4v3"}, {"mp3", "pcm_s16le"}, true}},
    {kFormatCodeMPEG, {"mpeg", {"mpeg1video", "mpeg2video"}, {"mp2", "ac3"}, false}},
    {kFormatCodeMP4, {"mov", {"mpeg4", "h264"}, {"aac"}, true}},
    {kFormatCodeMOV, {"mov", {"mpeg4", "h264"}, {"aac"}, true}},
    {kFormatCodeFLV, {"flv", {"flv1"}, {"mp3"}, true}},
};

// The engine's source format, written into Path.
EncoderObjectArgs SourceArgs(const std::string& Path) {
    EncoderObjectArgs args;
    args.OutputPath = Path;
    args.SourceWidth = kSourceWidth;
    args.SourceHeight = kSourceHeight;
    args.SourcePixelFormat = kPixelFormatYUV420;
    args.AudioSampleRate = kSourceRate;
    // The source is stereo whatever the profile asks for, so a mono profile also exercises the
    // downmix.
    args.AudioChannels = 2;
    return args;
}

// Writes kSeconds of red pictures and a tone from the engine's source format through the profile's
// encoder object into Path.
void WriteClip(TVideoProfile& Profile, const std::string& Path) {
    // Built once and shared by all clips; the frame description below points into it, so it has to
    // outlive the encoding.
    static const std::vector<std::uint8_t> picture = RedFrame();
    std::unique_ptr<TEncoderObject> object(Profile.CreateEncoderObject(SourceArgs(Path)));
    // Set before Begin. Of these values only the title is read back later.
    object->SetMetadata("Title One", "Someone", "Nobody", "Remark", "2026");
    // A failed ASSERT returns from this helper alone, so callers must test HasFatalFailure before
    // they probe the file. The cast is unchecked and relies on the profile creating a
    // TCodecEncoderObject.
    ASSERT_TRUE(object->Begin()) << static_cast<TCodecEncoderObject&>(*object).LastError();
    CodecFrame frame{};
    DescribeFrame(&frame, picture.data(), kPixelFormatYUV420, kSourceWidth, kSourceHeight);
    // One picture's share of sound: 48000 / 25 = 1920 sample pairs, or 3840 interleaved values.
    std::vector<std::int16_t> tone(std::size_t(kSourceRate / kSourceFps) * 2);
    // Fifty rounds, with times from 0 to 1960 ms. Each one sends a picture and then the 40 ms of
    // tone that belong to it.
    for (int n = 0; n < kSeconds * kSourceFps; ++n) {
        ASSERT_TRUE(object->EncodeVideo(&frame, n * kFrameMs, kFrameMs, 0, 0));
        for (std::size_t s = 0; s < tone.size() / 2; ++s) {
            // Time runs on from block to block, so the sine has no jump at the seams: the first
            // sample of block 1 is 1920 / 48000 = 0.04 s.
            double t = double(n * (kSourceRate / kSourceFps) + int(s)) / kSourceRate;
            // Both channels carry the same value, so mixing down to mono leaves the tone intact.
            tone[2 * s] = tone[2 * s + 1] =
                std::int16_t(12000 * std::sin(2 * std::numbers::pi * kToneHz * t));
        }
        // The length is in bytes: 3840 values of two bytes make 7680.
        ASSERT_TRUE(object->EncodeAudio(tone.data(), std::uint32_t(tone.size() * 2), n * kFrameMs, 0, 0, 0));
    }
    EXPECT_TRUE(object->End()) << static_cast<TCodecEncoderObject&>(*object).LastError();
}

TEST(ShippedProfiles, OneOrMoreForEveryFormatLoad) {
    TProfileManager manager(ProfileFolder());
    manager.LoadProfiles();
    std::set<int> formats;
    for (int i = 0; i < manager.GetCount(); ++i)
        formats.insert(manager.GetProfile(i)->FormatCode);
    // Distinct format codes are counted, not profiles, so a second profile of one format cannot
    // hide the lack of another.
    EXPECT_EQ(formats.size(), 8u);
}

TEST(ShippedProfiles, EachWritesWhatItAsksFor) {
    TProfileManager manager(ProfileFolder());
    manager.LoadProfiles();
    TempFolder folder;
    int checked = 0;
    for (int i = 0; i < manager.GetCount(); ++i) {
        TVideoProfile* profile = manager.GetProfile(i);
        auto expected = kByFormat.find(profile->FormatCode);
        if (expected == kByFormat.end()) continue; // the vendor formats
        SCOPED_TRACE(profile->ProfileName);
        ++checked;
        // The index keeps profiles with the same extension from overwriting each other's files.
        const std::string path = folder / ("out" + std::to_string(i) + profile->Extension);
        WriteClip(*profile, path);
        if (HasFatalFailure()) return;

        auto video = testing_support::ProbeVideo(path, 10);
        ASSERT_EQ(video.Error, "");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(video.Container.rfind(expected->second.Demuxer, 0), 0u) << video.Container;
        EXPECT_TRUE(expected->second.VideoCodecs.count(video.VideoCodec)) << video.VideoCodec;
        EXPECT_TRUE(expected->second.AudioCodecs.count(video.AudioCodec)) << video.AudioCodec;
        EXPECT_EQ(video.Width, profile->Width);
        EXPECT_EQ(video.Height, profile->Height);
        testing_support::ProfileSettings asked = testing_support::SettingsOf(*profile);
        // MPEG video knows only its table of rates (29.97 is 30000/1001 there).
        EXPECT_NEAR(video.FrameRate, asked.FrameRate, 0.01);
        // One picture of the asked rate plus 50 ms may be missing or extra, which is 0.09 s at 25
        // pictures a second.
        EXPECT_NEAR(video.Seconds, kSeconds, 1.0 / asked.FrameRate + 0.05);
        EXPECT_NEAR(video.Centre.R, 255, kColourTolerance);
        EXPECT_NEAR(video.Centre.G, 0, kColourTolerance);
        if (expected->second.Tags) {
            EXPECT_EQ(video.Tag("title"), "Title One");
        }
        auto audio = testing_support::ProbeAudio(path);
        ASSERT_EQ(audio.Error, "");
        EXPECT_EQ(audio.SampleRate, asked.AudioFrequency);
        EXPECT_EQ(audio.Channels, asked.AudioChannels);
        EXPECT_NEAR(testing_support::DominantFrequency(audio.Left, audio.SampleRate, 200, 4000, 2), kToneHz,
                    10.0);
    }
    // Without this the test would pass even if no profile loaded and the loop body never ran.
    EXPECT_GE(checked, 6);
}

// The 3GP profiles' AMR codecs encode through the system's AMR encoder libraries: a clip with either
// decodes as that codec at its rate, mono, with the tone.
TEST(ShippedProfiles, ThreeGppWithAmrAudioConvertsAndDecodes) {
    TempFolder folder;
    // Name is both the codec name FFmpeg must report and the stem of the file's name. The bit
    // rates are the highest modes of the two codecs, 12.2 and 23.85 kbit/s.
    const struct {
        std::int8_t Codec;
        const char* Name;
        std::int32_t Rate, Bitrate;
    } cases[] = {{0, "amr_nb", 8000, 12200}, {1, "amr_wb", 16000, 23850}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The profile is built here, not loaded; what is not set below keeps its constructor's
        // values.
        T3GPProfile profile("AMR", "");
        profile.AudioCodec = c.Codec;
        profile.AudioFrequency = c.Rate;
        profile.AudioChannels = 1;
        profile.AudioBitrate = c.Bitrate;
        const std::string path = folder / (std::string(c.Name) + profile.Extension);
        WriteClip(profile, path);
        if (HasFatalFailure()) return;
        auto video = testing_support::ProbeVideo(path, 10);
        ASSERT_EQ(video.Error, "");
        EXPECT_EQ(video.AudioCodec, c.Name);
        EXPECT_NEAR(video.Seconds, kSeconds, 0.2);
        auto audio = testing_support::ProbeAudio(path);
        ASSERT_EQ(audio.Error, "");
        EXPECT_EQ(audio.SampleRate, c.Rate);
        EXPECT_EQ(audio.Channels, 1);
        // Left holds one value per sample, so two seconds at 8000 Hz are about 16000 of them, give
        // or take 800.
        EXPECT_NEAR(double(audio.Left.size()) / c.Rate, kSeconds, 0.1);
        // The upper bound of 3000 stays below 4000 Hz, the highest frequency that 8000 Hz sampling
        // can hold.
        EXPECT_NEAR(testing_support::DominantFrequency(audio.Left, audio.SampleRate, 200, 3000, 2), kToneHz,
                    10.0);
    }
}

// FFmpeg has no encoder for the first MS MPEG-4 version: an AVI profile naming it fails at Begin,
// saying which codec is missing, and leaves no file.
TEST(ShippedProfiles, AnAviProfileNamingMsMpeg4Version1FailsAtBeginWithTheCause) {
    TempFolder folder;
    TAVIProfile profile("v1", "");
    // Selects the codec that the error text below must name.
    profile.AVIVideoCodec = 3;
    const std::string path = folder / "v1.avi";
    std::unique_ptr<TEncoderObject> object(profile.CreateEncoderObject(SourceArgs(path)));
    // Creating the object succeeds even with this codec; the refusal comes only from Begin.
    EXPECT_FALSE(object->Begin());
    EXPECT_NE(static_cast<TCodecEncoderObject&>(*object).LastError().find("msmpeg4v1"), std::string::npos)
        << static_cast<TCodecEncoderObject&>(*object).LastError();
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
