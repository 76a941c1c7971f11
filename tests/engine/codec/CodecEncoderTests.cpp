// The container encoder: files of every container and codec the video profiles name, read back with
// FFmpeg, and the ways Begin and the encode calls refuse what they cannot do (also where no thread can
// be started).
#include "engine/codec/CodecLibrary.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using testing_support::DominantFrequency;
using testing_support::ProbeAudio;
using testing_support::ProbeVideo;
using testing_support::TempFolder;

using Encoder = std::unique_ptr<CodecEncoder, CodecEncoderDeleter>;

constexpr int kSourceWidth = 320;
constexpr int kSourceHeight = 240;
constexpr int kSourceRate = 48000;
constexpr int kSourceFps = 25;
// Exactly 40 ms, so the times passed as whole milliseconds do not drift against the 1920 samples
// sent with each picture.
constexpr int kFrameMs = 1000 / kSourceFps;
constexpr double kSeconds = 2.0;
constexpr double kToneHz = 1000.0;
// A colour survives lossy coding within this much per channel.
constexpr int kColourTolerance = 24;

// A bottom-up BGRX frame: red with a white border of Border pixels.
std::vector<std::uint8_t> SourcePicture(int Border) {
    // Four bytes a pixel, 307200 in all, starting at zero; the fourth byte of each pixel is left
    // so.
    std::vector<std::uint8_t> pixels(std::size_t(kSourceWidth) * kSourceHeight * 4);
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x) {
            // With Border 0 no pixel qualifies and the picture is plain red. With 40, columns 0 to
            // 39 and 280 to 319 are white, and rows 0 to 39 and 200 to 239. The border is the same
            // on every side, so the bottom-up row order does not alter the picture.
            bool border =
                x < Border || y < Border || x >= kSourceWidth - Border || y >= kSourceHeight - Border;
            std::uint8_t* p = &pixels[(std::size_t(y) * kSourceWidth + x) * 4];
            // The bytes run blue, green, red. Red is full everywhere, so blue and green alone
            // decide between white and red, and the tests read green to tell them apart.
            p[0] = p[1] = border ? 255 : 0;
            p[2] = 255;
        }
    return pixels;
}

// One frame's worth of a stereo tone.
std::vector<std::int16_t> ToneBlock(int Index) {
    const int frames = kSourceRate / kSourceFps;
    std::vector<std::int16_t> samples(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // Index places the block on a common time line: block 2 begins at sample 3840, or 0.08 s.
        // Successive blocks therefore join without a click that would disturb the frequency
        // measurement.
        double t = double(Index * frames + i) / kSourceRate;
        auto s = std::int16_t(12000 * std::sin(2 * std::numbers::pi * kToneHz * t));
        // Identical channels let the tone survive a downmix to mono, and let the tests measure the
        // left one alone.
        samples[2 * i] = samples[2 * i + 1] = s;
    }
    return samples;
}

// Feeds kSeconds of pictures (with their times) and tone; false at the first refusal.
bool Feed(CodecEncoder& Encoder, const std::vector<std::uint8_t>& Picture, bool Timed = true) {
    // One description serves every call, since the picture never changes; Picture has to stay
    // alive until the loop ends.
    CodecFrame frame{};
    DescribeFrame(&frame, Picture.data(), kPixelFormatBGRX, kSourceWidth, kSourceHeight);
    for (int i = 0; i < int(kSeconds * kSourceFps); ++i) {
        // Untimed pictures carry time 0 and duration 0, which leaves the encoder nothing to
        // convert the rate by. The sound keeps its real times in both modes.
        if (Encoder.EncodeVideo(&frame, Timed ? i * kFrameMs : 0, Timed ? kFrameMs : 0) != 0) return false;
        std::vector<std::int16_t> tone = ToneBlock(i);
        // The size is in bytes, twice the number of 16-bit values.
        if (Encoder.EncodeAudio(tone.data(), std::uint32_t(tone.size() * 2), i * kFrameMs, 0) != 0)
            return false;
    }
    return true;
}

// One row of the container test: first what the encoder is asked for, then what FFmpeg must find
// in the file.
struct ContainerCase {
    const char* Container;
    const char* VideoCodec;
    const char* AudioCodec;
    int Width, Height;
    double FrameRate;
    int AudioRate, AudioChannels;
    // Read back:
    const char* DemuxerStart; // the start of FFmpeg's name for the container
    // Can differ from the name asked for: xvid is read back as mpeg4, msmpeg4 as msmpeg4v3 and flv
    // as flv1.
    const char* VideoName;
    const char* AudioName;
    double ExpectedFps; // after the codec's own table of rates
    bool HasTags;
};

class CodecEncoderFiles : public ::testing::TestWithParam<ContainerCase> {};

// Sets up an encoder from the row, feeds it two seconds, closes the file and compares what FFmpeg
// decodes with the row's second half. Each setup call is asserted, so a refusal stops the case
// before Begin.
TEST_P(CodecEncoderFiles, WritesWhatWasAskedFor) {
    const ContainerCase& c = GetParam();
    TempFolder folder;
    std::string path = folder / (std::string("out.") + c.Container);
    Encoder encoder(CreateCodecEncoder(path.c_str()));
    ASSERT_TRUE(encoder);
    ASSERT_EQ(encoder->SetFormat(c.Container), 0);
    ASSERT_EQ(encoder->SetOption("bitexact", "1"), 0);
    // The source stays 320x240 BGRX while the row's size may differ, so rows such as 352x288 also
    // cover scaling. The first four zeros are the crops, unused here.
    ASSERT_EQ(encoder->SetVideoParams(c.Width, c.Height, 800000, c.FrameRate, kSourceWidth, kSourceHeight,
                                      kPixelFormatBGRX, 0, 0, 0, 0, 0, 0, 0, 0),
              0);
    ASSERT_EQ(encoder->SetVideoCodec(c.VideoCodec), 0);
    ASSERT_EQ(encoder->SetAudioCodec(c.AudioCodec), 0);
    // The last two arguments describe the source, 48000 Hz stereo; a row asking for 8000 Hz mono
    // therefore covers resampling and downmixing too.
    ASSERT_EQ(encoder->SetAudioParams(c.AudioRate, c.AudioChannels, 64000, kSourceRate, 2), 0);
    // Tags go in as options and, like the others, before Begin.
    ASSERT_EQ(encoder->SetOption("str_title", "Title One"), 0);
    ASSERT_EQ(encoder->SetOption("str_author", "Someone"), 0);
    ASSERT_EQ(encoder->Begin(), 0) << encoder->GetLastError();
    ASSERT_TRUE(Feed(*encoder, SourcePicture(0))) << encoder->GetLastError();
    // Taken while the file is still open, so it can only be checked for being above zero.
    std::int64_t during = encoder->GetOutputSize();
    EXPECT_GT(during, 0);
    EXPECT_EQ(encoder->End(), 0) << encoder->GetLastError();
    // Compared only after End, when the file is complete and its size on disk is final.
    EXPECT_EQ(encoder->GetOutputSize(), std::int64_t(std::filesystem::file_size(path)));

    auto video = ProbeVideo(path, 10);
    ASSERT_EQ(video.Error, "");
    EXPECT_EQ(video.Container.rfind(c.DemuxerStart, 0), 0u) << video.Container;
    EXPECT_EQ(video.VideoCodec, c.VideoName);
    EXPECT_EQ(video.AudioCodec, c.AudioName);
    EXPECT_EQ(video.Width, c.Width);
    EXPECT_EQ(video.Height, c.Height);
    EXPECT_NEAR(video.FrameRate, c.ExpectedFps, 0.01);
    // The count follows the rate the file ends up with: 15 a second gives 30 pictures from the 50
    // fed in, give or take one.
    EXPECT_NEAR(video.Frames, kSeconds * c.ExpectedFps, 1.0);
    // The allowance is one output picture plus 50 ms, about 0.117 s at 15 a second.
    EXPECT_NEAR(video.Seconds, kSeconds, 1.0 / c.ExpectedFps + 0.05);
    EXPECT_NEAR(video.Centre.R, 255, kColourTolerance);
    EXPECT_NEAR(video.Centre.G, 0, kColourTolerance);
    EXPECT_NEAR(video.Centre.B, 0, kColourTolerance);
    if (c.HasTags) {
        EXPECT_EQ(video.Tag("title"), "Title One");
    }

    // Probed separately from the picture, because the tone has to be decoded to find its pitch.
    auto audio = ProbeAudio(path);
    ASSERT_EQ(audio.Error, "");
    EXPECT_EQ(audio.SampleRate, c.AudioRate);
    EXPECT_EQ(audio.Channels, c.AudioChannels);
    EXPECT_NEAR(DominantFrequency(audio.Left, audio.SampleRate, 200, 4000, 2), kToneHz, 10.0);
}

// About 23.976, the entry in MPEG video's rate table that a request for 23.97 ends up at.
constexpr double kNtscFilm = 24000.0 / 1001;

// The rows vary container, codecs, size, picture rate and sound format together. The 3GP row uses
// 176x144 because baseline H.263 codes only a few fixed picture sizes.
INSTANTIATE_TEST_SUITE_P(
    Containers, CodecEncoderFiles,
    ::testing::Values(
        ContainerCase{"avi", "mpeg4", "mp3", 320, 240, 23.97, 44100, 2, "avi", "mpeg4", "mp3", 23.97, true},
        ContainerCase{"avi", "xvid", "pcm_s16le", 320, 240, 25, 48000, 2, "avi", "mpeg4", "pcm_s16le", 25,
                      true},
        ContainerCase{"avi", "h264", "ac3", 320, 240, 25, 48000, 2, "avi", "h264", "ac3", 25, true},
        ContainerCase{"avi", "mjpeg", "adpcm_ms", 320, 240, 25, 44100, 2, "avi", "mjpeg", "adpcm_ms", 25,
                      true},
        ContainerCase{"avi", "msmpeg4", "pcm_alaw", 320, 240, 25, 8000, 1, "avi", "msmpeg4v3", "pcm_alaw", 25,
                      true},
        ContainerCase{"mpeg", "mpeg1video", "mp2", 352, 240, 23.97, 44100, 2, "mpeg", "mpeg1video", "mp2",
                      kNtscFilm, false},
        ContainerCase{"dvd", "mpeg2video", "ac3", 352, 288, 25, 48000, 2, "mpeg", "mpeg2video", "ac3", 25,
                      false},
        ContainerCase{"mp4", "h264", "aac", 320, 240, 23.97, 48000, 2, "mov", "h264", "aac", 23.97, true},
        ContainerCase{"mov", "svq1", "aac", 320, 240, 25, 44100, 2, "mov", "svq1", "aac", 25, true},
        ContainerCase{"3gp", "h263", "aac", 176, 144, 15, 16000, 1, "mov", "h263", "aac", 15, false},
        ContainerCase{"3g2", "mpeg4", "aac", 176, 144, 15, 16000, 1, "mov", "mpeg4", "aac", 15, false},
        ContainerCase{"flv", "flv", "mp3", 320, 240, 24, 44100, 2, "flv", "flv1", "mp3", 24, true}),
    [](const ::testing::TestParamInfo<ContainerCase>& Info) {
        // gtest accepts only letters, digits and underscores in these names, and they must be
        // unique; container and both codecs together give, for example, avi_mpeg4_mp3. A new row
        // that repeats all three would clash.
        return std::string(Info.param.Container) + "_" + Info.param.VideoCodec + "_" + Info.param.AudioCodec;
    });

// An encoder set up like the profiles set one up, for the failure cases.
Encoder MakeEncoder(const std::string& Path, const char* Video, const char* Audio) {
    // The results of the calls below are not checked, so a codec name without an encoder passes
    // through here and shows up at Begin, where the failure tests look for it.
    Encoder encoder(CreateCodecEncoder(Path.c_str()));
    encoder->SetFormat("avi");
    encoder->SetVideoParams(320, 240, 500000, 25, kSourceWidth, kSourceHeight, kPixelFormatBGRX, 0, 0, 0, 0,
                            0, 0, 0, 0);
    encoder->SetVideoCodec(Video);
    encoder->SetAudioCodec(Audio);
    encoder->SetAudioParams(44100, 2, 128000, kSourceRate, 2);
    return encoder;
}

TEST(CodecEncoder, CodecsWithoutAnEncoderHereFailBeginByName) {
    TempFolder folder;
    // Named is the codec the message must mention, and also the stem of the file that must not
    // appear.
    struct Case {
        const char *Video, *Audio, *Named;
    } cases[] = {{"msmpeg4v1", "mp3", "msmpeg4v1"}, {"nosuchcodec", "mp3", "nosuchcodec"}};
    for (const Case& c : cases) {
        std::string path = folder / (std::string(c.Named) + ".avi");
        Encoder encoder = MakeEncoder(path, c.Video, c.Audio);
        // Begin has to fail, not fall back to another codec; the two checks after it make sure the
        // cause is named and no file is left.
        EXPECT_NE(encoder->Begin(), 0) << c.Named;
        EXPECT_NE(encoder->GetLastError().find(c.Named), std::string::npos) << encoder->GetLastError();
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing else is written in its place";
    }
}

TEST(CodecEncoder, OptionsGoToTheCodecOrContainerOrFail) {
    TempFolder folder;
    Encoder encoder = MakeEncoder(folder / "o.avi", "mpeg4", "mp3");
    // These names are not the encoder's own settings but options for the codec, and each must be
    // accepted before Begin.
    EXPECT_EQ(encoder->SetOption("maxrate", "600000"), 0);
    EXPECT_EQ(encoder->SetOption("bufsize", "600000"), 0);
    EXPECT_EQ(encoder->SetOption("bt", "60000"), 0);
    EXPECT_EQ(encoder->SetOption("vcodecTag", "DIVX"), 0);
    // An unknown name is refused at once, unlike a bad value for a known name, which is found only
    // at Begin.
    EXPECT_NE(encoder->SetOption("no_such_option", "1"), 0);
    // A codec tag is four characters, so DIVX fits and this one does not.
    EXPECT_NE(encoder->SetOption("vcodecTag", "TOOLONG"), 0);
    // The two refused options must leave the encoder usable: it still begins, and it ends without
    // having received a frame.
    EXPECT_EQ(encoder->Begin(), 0) << encoder->GetLastError();
    EXPECT_EQ(encoder->End(), 0);

    // A known option with a value its codec refuses fails at Begin.
    Encoder refused = MakeEncoder(folder / "r.avi", "mpeg4", "mp3");
    // The name is known, so the call succeeds; that the value is no number comes out when the
    // codec is opened.
    EXPECT_EQ(refused->SetOption("g", "many"), 0);
    EXPECT_NE(refused->Begin(), 0);
    // The message has to quote the option's name, so that the user can tell which setting to
    // correct.
    EXPECT_NE(refused->GetLastError().find("\"g\""), std::string::npos) << refused->GetLastError();
}

TEST(CodecEncoder, InvalidParametersAndFramesAreRefused) {
    TempFolder folder;
    Encoder encoder(CreateCodecEncoder((folder / "p.avi").c_str()));
    EXPECT_NE(encoder->SetFormat("nosuchcontainer"), 0);
    // Each call from here on has one thing wrong: a width of 0, then a picture rate of 0, then a
    // pixel format that does not exist.
    EXPECT_NE(encoder->SetVideoParams(0, 240, 1, 25, 320, 240, kPixelFormatBGRX, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(encoder->SetVideoParams(320, 240, 1, 0, 320, 240, kPixelFormatBGRX, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(encoder->SetVideoParams(320, 240, 1, 25, 320, 240, 9, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    // Two crops of 160 add up to 320, the whole source width, so no picture would be left.
    EXPECT_NE(
        encoder->SetVideoParams(320, 240, 1, 25, 320, 240, kPixelFormatBGRX, 160, 160, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(encoder->SetAudioParams(44100, 0, 1, 48000, 2), 0);
    EXPECT_EQ(CreateCodecEncoder(""), nullptr);

    // A second encoder, correctly set up, because the remaining refusals concern one that has
    // already begun.
    Encoder running = MakeEncoder(folder / "f.avi", "mpeg4", "mp3");
    ASSERT_EQ(running->Begin(), 0) << running->GetLastError();
    // 16384 bytes, where the 320x240 source the encoder was told of takes 307200.
    std::vector<std::uint8_t> small(64 * 64 * 4);
    CodecFrame frame{};
    DescribeFrame(&frame, small.data(), kPixelFormatBGRX, 64, 64);
    EXPECT_NE(running->EncodeVideo(&frame, 0, 40), 0) << "a frame of another size would be read past its end";
    EXPECT_NE(running->SetOption("g", "12"), 0) << "too late once the file has begun";
    // Refused calls must not spoil the file: End still succeeds.
    EXPECT_EQ(running->End(), 0);
}

TEST(CodecEncoder, FrameRateIsConvertedByTheFrameTimes) {
    // 25 pictures a second into 15: two seconds give 30 pictures; without times every frame is one.
    TempFolder folder;
    // The same 50 pictures go in both times; only their times and durations differ.
    for (bool timed : {true, false}) {
        std::string path = folder / (timed ? "timed.mp4" : "untimed.mp4");
        Encoder encoder(CreateCodecEncoder(path.c_str()));
        encoder->SetFormat("mp4");
        encoder->SetVideoParams(320, 240, 500000, 15, kSourceWidth, kSourceHeight, kPixelFormatBGRX, 0, 0, 0,
                                0, 0, 0, 0, 0);
        encoder->SetVideoCodec("mpeg4");
        encoder->SetAudioCodec("aac");
        encoder->SetAudioParams(48000, 2, 128000, kSourceRate, 2);
        ASSERT_EQ(encoder->Begin(), 0) << encoder->GetLastError();
        ASSERT_TRUE(Feed(*encoder, SourcePicture(0), timed));
        ASSERT_EQ(encoder->End(), 0);
        // Timed, 50 pictures over two seconds become 2 x 15 = 30. Untimed, none is dropped and all
        // 50 are written.
        EXPECT_NEAR(ProbeVideo(path).Frames, timed ? 30 : 50, 1) << path;
    }
}

TEST(CodecEncoder, CropsAndKeepsTheAspect) {
    TempFolder folder;
    // Crop is used twice, for the white border drawn and for the amount cut from each side, so the
    // cut falls exactly on the edge of the red.
    struct Case {
        const char* Name;
        int Crop;
        bool KeepAspect;
        int Width, Height;
        testing_support::Rgb Corner;
    } cases[] = {
        // The white border cropped away: red up to the corner.
        {"crop.avi", 40, false, 320, 240, {255, 0, 0}},
        // The whole 4:3 picture kept in shape inside 16:9: black bars on the sides.
        {"aspect.avi", 0, true, 432, 240, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string path = folder / c.Name;
        Encoder encoder(CreateCodecEncoder(path.c_str()));
        encoder->SetFormat("avi");
        // Only the second case asks for it; there a 4:3 picture 240 high is 320 wide, which leaves
        // (432 - 320) / 2 = 56 black columns on each side.
        if (c.KeepAspect) encoder->SetOption("fix_aspect_ratio", "1");
        // Crops of 40 leave 240x160 of the source, which is scaled back up to 320x240.
        encoder->SetVideoParams(c.Width, c.Height, 2000000, 25, kSourceWidth, kSourceHeight, kPixelFormatBGRX,
                                c.Crop, c.Crop, c.Crop, c.Crop, 0, 0, 0, 0);
        encoder->SetVideoCodec("mjpeg");
        encoder->SetAudioCodec("pcm_s16le");
        encoder->SetAudioParams(48000, 2, 0, kSourceRate, 2);
        ASSERT_EQ(encoder->Begin(), 0) << encoder->GetLastError();
        // With Crop 0 the border vanishes and the picture is red throughout, so black in the
        // corner can only come from the bars.
        ASSERT_TRUE(Feed(*encoder, SourcePicture(c.Crop)));
        ASSERT_EQ(encoder->End(), 0);
        auto probe = ProbeVideo(path, 5);
        EXPECT_NEAR(probe.Corner.R, c.Corner.R, kColourTolerance) << c.Name;
        // Green tells a border left in place (255) from red (0); the red value above tells red
        // from the black bars.
        EXPECT_NEAR(probe.Corner.G, c.Corner.G, kColourTolerance) << c.Name;
        // The centre must be red in both cases, which shows that the picture itself is still
        // there.
        EXPECT_NEAR(probe.Centre.R, 255, kColourTolerance) << c.Name;
        EXPECT_NEAR(probe.Centre.G, 0, kColourTolerance) << c.Name;
    }
}

} // namespace

namespace {

// An encoder whose threads cannot be started (a limit on the user's processes, in a child that runs as a
// user of its own with no thread to be had): the codec that cannot start its own codes on one, the
// workers cannot start at all, and Begin says so and writes nothing; the encoder ends and goes without
// a worker to reach.
TEST(CodecEncoder, NoThreadToBeHadFailsBeginAndEndsCleanly) {
    // Only the superuser can change to another user below, so the test is skipped for everyone
    // else.
    if (::geteuid() != 0) GTEST_SKIP() << "a user of its own is the superuser's to become";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own thread needs the threads this case withholds";
#endif
    // The process limit is counted per user, so another process running under this id would change
    // what the limit means.
    constexpr uid_t kThreadlessUser = 64996; // no one else runs as it: its processes are the child alone
    TempFolder folder;
    const std::string path = folder / "none.mp4";
    // Giving up the superuser's ids cannot be undone and the limit would hit later tests, so all
    // of it happens in a child process.
    testing_support::ExpectInChild([&] {
        // The order matters: groups first, then the group id, then the user id, because once the
        // user id is changed the right to change the others is gone.
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setresgid(kThreadlessUser, kThreadlessUser, kThreadlessUser), 0);
        // Real, effective and saved ids all change. The superuser is exempt from the process
        // limit, so keeping that identity would make the limit useless.
        ASSERT_EQ(::setresuid(kThreadlessUser, kThreadlessUser, kThreadlessUser), 0);
        // Soft and hard limit are both 1, which the child itself uses up. Linux counts threads as
        // processes here, so starting any thread fails with EAGAIN.
        const rlimit alone{1, 1};
        ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &alone), 0);
        Encoder encoder(CreateCodecEncoder(path.c_str()));
        ASSERT_EQ(encoder->SetFormat("mp4"), 0);
        ASSERT_EQ(encoder->SetVideoParams(320, 240, 500000, 25, kSourceWidth, kSourceHeight, kPixelFormatBGRX,
                                          0, 0, 0, 0, 0, 0, 0, 0),
                  0);
        ASSERT_EQ(encoder->SetVideoCodec("h264"), 0);
        ASSERT_EQ(encoder->SetAudioCodec("aac"), 0);
        ASSERT_EQ(encoder->SetAudioParams(48000, 2, 128000, kSourceRate, 2), 0);
        // The setup calls above succeed without a thread; Begin is the first that has to fail.
        EXPECT_NE(encoder->Begin(), 0);
        // The whole text is compared, and its last part is the system's own wording for EAGAIN.
        EXPECT_EQ(encoder->GetLastError(),
                  "no thread could be started for the encoder: Resource temporarily unavailable");
        CodecFrame frame{};
        const std::vector<std::uint8_t> picture = SourcePicture(0);
        DescribeFrame(&frame, picture.data(), kPixelFormatBGRX, kSourceWidth, kSourceHeight);
        // After the failed Begin a picture must be refused, not handed to a worker that never
        // started, which could wait forever.
        EXPECT_NE(encoder->EncodeVideo(&frame, 0, kFrameMs), 0);
        // The result does not matter; End has to return, and the encoder is then destroyed as the
        // child's block closes.
        encoder->End();
    });
    // Checked in the parent once the child has finished, so that the encoder's destruction is
    // covered as well.
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written";
}

} // namespace
