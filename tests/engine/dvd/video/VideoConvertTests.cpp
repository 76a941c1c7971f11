// Video conversion runs of the generated test DVDs through the engine, the application's steps of
// opening an output, the encoder object of each shipped profile and the codec library; the files are
// read back with FFmpeg.
#include "conversion/Profilemanager.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/ShownPicture.h"
#include "tests/conversion/video/ProfileSettings.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/dvd/PictureClock.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/video/VideoHost.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
// Title 2 of the DVD "multi": 3 seconds of the test picture, an English stereo AC-3 tone of 550 Hz.
constexpr int kShortTitle = 1;
constexpr double kShortSeconds = 3.0;
constexpr int kShortTone = 550;
// A colour of a part of the picture survives scaling and lossy coding within this much.
constexpr int kColourTolerance = 40;

std::string ProfileFolder() {
    return testing_support::BinDir() + "/profiles/";
}

void Prepare(dvd::DvdEngineImpl& Engine, VideoHost& Host, int Title, int SplitMode = 0, int SplitValue = 0,
             double Volume = kConvertOptionsFullVolume) {
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, Volume};
    Engine.SetConvertOptions(&options);
    DVDEngineCallbacks callbacks = Host.Callbacks();
    Engine.SetCallbacks(&callbacks);
    Engine.SetSplitMode(SplitMode, SplitValue);
    std::uint8_t chapters[kSplitChapterFlagCount];
    std::fill_n(chapters, kSplitChapterFlagCount, 1);
    Engine.SetSplitChapters(chapters);
    SplitClip none{-1.0, -1.0};
    Engine.SetClips(1, &none);
    Engine.SetTitle(Title);
    Engine.SetSubtitleStream(0);
    Engine.SetAudioStream(0);
    Engine.SetAngle(0);
    Engine.SetOutputKind(kOutputKindVideo);
}

struct Expected {
    const char* Demuxer;
    std::set<std::string> VideoCodecs;
    std::set<std::string> AudioCodecs;
    bool Tags;
    int Multiple; // the frame sizes of H.264 are multiples of 16
};

const std::map<std::uint8_t, Expected> kByFormat = {
    {kFormatCode3GP, {"mov", {"h263", "mpeg4"}, {"aac"}, false, 1}},
    {kFormatCodeAVI,
     {"avi", {"mpeg4", "h264", "mjpeg", "msmpeg4v2", "msmpeg4v3"}, {"mp3", "pcm_s16le"}, true, 2}},
    {kFormatCodeMPEG, {"mpeg", {"mpeg1video", "mpeg2video"}, {"mp2", "ac3"}, false, 2}},
    {kFormatCodeMP4, {"mov", {"mpeg4", "h264"}, {"aac"}, true, 2}},
    {kFormatCodeMOV, {"mov", {"mpeg4", "h264"}, {"aac"}, true, 2}},
    {kFormatCodeFLV, {"flv", {"flv1"}, {"mp3"}, true, 2}},
};

// The parts of the picture the engine delivered, in RGB, to hold against a decoded output picture.
std::vector<testing_support::Rgb> DeliveredGrid(const VideoHost& Host) {
    std::unique_ptr<ColorConverter, ColorConverterDeleter> converter(CreateColorConverter());
    converter->Init(Host.KeptWidth, Host.KeptHeight, kPixelFormatYUV420, kPixelFormatBGRX);
    CodecFrame source{};
    DescribeFrame(&source, Host.Kept.data(), kPixelFormatYUV420, Host.KeptWidth, Host.KeptHeight);
    FrameBufferPtr bgrx(CreateFrameBuffer(Host.KeptWidth, Host.KeptHeight, kPixelFormatBGRX));
    converter->Convert(&source, bgrx.get());
    std::vector<std::uint8_t> rgb(std::size_t(Host.KeptWidth) * Host.KeptHeight * 3);
    for (int y = 0; y < Host.KeptHeight; ++y)
        for (int x = 0; x < Host.KeptWidth; ++x) {
            const std::uint8_t* p =
                bgrx->Data + (std::size_t(Host.KeptHeight - 1 - y) * Host.KeptWidth + x) * 4;
            std::uint8_t* q = &rgb[(std::size_t(y) * Host.KeptWidth + x) * 3];
            q[0] = p[2], q[1] = p[1], q[2] = p[0];
        }
    return testing_support::GridMeans(rgb, Host.KeptWidth, Host.KeptHeight);
}

TEST(VideoConvert, EveryShippedProfileConvertsATitle) {
    TProfileManager manager(ProfileFolder());
    manager.LoadProfiles();
    int checked = 0;
    for (int i = 0; i < manager.GetCount(); ++i) {
        TVideoProfile* profile = manager.GetProfile(i);
        auto expected = kByFormat.find(profile->FormatCode);
        if (expected == kByFormat.end()) continue;
        SCOPED_TRACE(profile->ProfileName);
        ++checked;
        TempDir folder;
        VideoHost host({profile, folder.Path(), profile->Extension.substr(1)});
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        Prepare(engine, host, kShortTitle);
        ASSERT_EQ(engine.Convert(), dcrDone) << host.BeginError;
        ASSERT_EQ(host.Paths.size(), 1u);
        EXPECT_EQ(host.Frames[0].PixelFormat, kPixelFormatYUV420);
        EXPECT_GT(host.Frames[0].AspectRatio, 0);
        EXPECT_EQ(host.Audios[0].Channels, 2);

        testing_support::ProfileSettings asked = testing_support::SettingsOf(*profile);
        double outputFps = asked.FrameRate;
        int keptPicture = int(std::lround(host.KeptAt / 1000.0 * outputFps));
        auto video = testing_support::ProbeVideo(host.Paths[0], keptPicture);
        ASSERT_EQ(video.Error, "");
        EXPECT_EQ(video.Container.rfind(expected->second.Demuxer, 0), 0u) << video.Container;
        EXPECT_TRUE(expected->second.VideoCodecs.count(video.VideoCodec)) << video.VideoCodec;
        EXPECT_TRUE(expected->second.AudioCodecs.count(video.AudioCodec)) << video.AudioCodec;
        int multiple = asked.H264 ? 16 : expected->second.Multiple;
        EXPECT_EQ(video.Width, profile->Width / multiple * multiple);
        EXPECT_EQ(video.Height, profile->Height / multiple * multiple);
        EXPECT_NEAR(video.FrameRate, outputFps, 0.01);
        EXPECT_NEAR(video.Seconds, kShortSeconds, 1.0 / outputFps + 0.05);
        if (expected->second.Tags) {
            EXPECT_EQ(video.Tag("title"), "Title One");
        }
        // The test picture's parts keep their colours.
        ASSERT_FALSE(host.Kept.empty());
        auto delivered = DeliveredGrid(host);
        ASSERT_EQ(video.Grid.size(), delivered.size());
        for (std::size_t p = 0; p < delivered.size(); ++p) {
            EXPECT_NEAR(video.Grid[p].R, delivered[p].R, kColourTolerance) << "part " << p;
            EXPECT_NEAR(video.Grid[p].G, delivered[p].G, kColourTolerance) << "part " << p;
            EXPECT_NEAR(video.Grid[p].B, delivered[p].B, kColourTolerance) << "part " << p;
        }

        auto audio = testing_support::ProbeAudio(host.Paths[0]);
        ASSERT_EQ(audio.Error, "");
        EXPECT_EQ(audio.SampleRate, asked.AudioFrequency);
        EXPECT_EQ(audio.Channels, asked.AudioChannels);
        EXPECT_NEAR(testing_support::DominantFrequency(audio.Left, audio.SampleRate, 200, 4000, 2),
                    kShortTone, 10.0);
    }
    EXPECT_GE(checked, 6);
}

// A converted file of one profile; the profile's fields are set by Change first.
struct Converted {
    testing_support::VideoProbe Video;
    testing_support::AudioProbe Audio;
    std::vector<std::string> Paths;
    std::uint8_t Result = 0;
    std::string BeginError;
};

template <class Profile>
Converted Convert(const std::function<void(Profile&, VideoTask&)>& Change, int Title, int SplitMode = 0,
                  int SplitValue = 0, double Volume = kConvertOptionsFullVolume,
                  const std::vector<SplitClip>& Clips = {}) {
    Profile profile("Test", "");
    TempDir folder;
    VideoTask task{&profile, folder.Path(), profile.Extension.substr(1)};
    Change(profile, task);
    VideoHost host(task);
    dvd::DvdEngineImpl engine;
    EXPECT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    Prepare(engine, host, Title, SplitMode, SplitValue, Volume);
    if (!Clips.empty()) engine.SetClips(int(Clips.size()), Clips.data());
    Converted c;
    c.Result = engine.Convert();
    c.BeginError = host.BeginError;
    c.Paths = host.Paths;
    if (!host.Paths.empty()) {
        c.Video = testing_support::ProbeVideo(host.Paths[0], 5);
        c.Audio = testing_support::ProbeAudio(host.Paths[0]);
    }
    for (std::size_t i = 1; i < host.Paths.size(); ++i)
        c.Paths[i] = std::to_string(testing_support::ProbeVideo(host.Paths[i]).Seconds);
    return c;
}

TEST(VideoConvert, SizesFromTheCroppedSourceAreRoundedAsTheFormatAsks) {
    // The 352 x 288 test picture cropped by 10 on each side: 332 x 268, or 320 x 256 for H.264.
    auto crop = [](VideoTask& Task) { Task.CropLeft = Task.CropRight = Task.CropTop = Task.CropBottom = 10; };
    Converted avi = Convert<TAVIProfile>(
        [&](TAVIProfile& P, VideoTask& T) {
            P.Width = P.Height = 0;
            crop(T);
        },
        kShortTitle);
    ASSERT_EQ(avi.Result, dcrDone) << avi.BeginError;
    EXPECT_EQ(avi.Video.Width, 332);
    EXPECT_EQ(avi.Video.Height, 268);
    Converted h264 = Convert<TMP4Profile>(
        [&](TMP4Profile& P, VideoTask& T) {
            P.Width = P.Height = 0;
            P.MP4VideoCodec = 3;
            crop(T);
        },
        kShortTitle);
    ASSERT_EQ(h264.Result, dcrDone) << h264.BeginError;
    EXPECT_EQ(h264.Video.VideoCodec, "h264");
    EXPECT_EQ(h264.Video.Width, 320);
    EXPECT_EQ(h264.Video.Height, 256);
}

TEST(VideoConvert, EveryKindOfAudioStreamKeepsItsTone) {
    // Title 3: MPEG audio, 330 Hz; title 4: LPCM, 880 Hz; each 6 and 5.6 seconds long.
    struct Case {
        int Title;
        int Tone;
        double Seconds;
    } cases[] = {{2, 330, 6.0}, {3, 880, 5.6}};
    for (const Case& c : cases) {
        Converted mp4 = Convert<TMP4Profile>([](TMP4Profile&, VideoTask&) {}, c.Title);
        ASSERT_EQ(mp4.Result, dcrDone) << mp4.BeginError;
        EXPECT_NEAR(mp4.Video.Seconds, c.Seconds, 1.0 / 23.97 + 0.05) << c.Title;
        EXPECT_NEAR(testing_support::DominantFrequency(mp4.Audio.Left, mp4.Audio.SampleRate, 200, 4000, 2),
                    c.Tone, 10.0)
            << c.Title;
    }
}

TEST(VideoConvert, SplitByChaptersWritesOneFilePerChapter) {
    // Title 1: 12 seconds in chapters of 4.
    Converted split = Convert<TFLVProfile>([](TFLVProfile&, VideoTask&) {}, 0, 2);
    ASSERT_EQ(split.Result, dcrDone);
    ASSERT_EQ(split.Paths.size(), 3u);
    EXPECT_NEAR(split.Video.Seconds, 4.0, 1.0 / 24 + 0.05);
    for (std::size_t i = 1; i < split.Paths.size(); ++i)
        EXPECT_NEAR(std::stod(split.Paths[i]), 4.0, 1.0 / 24 + 0.05) << "piece " << i + 1;
}

// Clips come in the order the user made them: after one that reaches the title's end, the next is
// read from its own start.
TEST(VideoConvert, ClipsAfterOneThatReachesTheTitlesEndAreEachWritten) {
    struct Case {
        const char* Name;
        std::vector<SplitClip> Clips;
        std::vector<double> Seconds;
    } const cases[] = {
        {"the title's end, then its start", {{2, kShortSeconds}, {0, 1}}, {1, 1}},
        {"the whole title twice", {{0, kShortSeconds}, {0, kShortSeconds}}, {kShortSeconds, kShortSeconds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Converted clips = Convert<TFLVProfile>([](TFLVProfile&, VideoTask&) {}, kShortTitle, 0, 0,
                                               kConvertOptionsFullVolume, c.Clips);
        ASSERT_EQ(clips.Result, dcrDone);
        ASSERT_EQ(clips.Paths.size(), c.Seconds.size());
        EXPECT_NEAR(clips.Video.Seconds, c.Seconds[0], 1.0 / 24 + 0.05);
        EXPECT_NEAR(clips.Audio.Seconds, c.Seconds[0], 0.1);
        for (std::size_t i = 1; i < clips.Paths.size(); ++i)
            EXPECT_NEAR(std::stod(clips.Paths[i]), c.Seconds[i], 1.0 / 24 + 0.05) << "clip " << i + 1;
    }
}

TEST(VideoConvert, ACodecWithoutAnEncoderFailsTheOutputByName) {
    Converted none =
        Convert<TAVIProfile>([](TAVIProfile& P, VideoTask&) { P.AVIVideoCodec = 3; }, kShortTitle);
    EXPECT_EQ(none.Result, dcrEncoderInitFailure);
    EXPECT_TRUE(none.Paths.empty());
    EXPECT_NE(none.BeginError.find("msmpeg4v1"), std::string::npos) << none.BeginError;
}

// The task's volume scales the sound of the output: 3.0 is the title's own level. The generator's
// tone has an amplitude of 1/8 and is spread over the two channels at -3 dB each, so a channel's
// level (root mean square) is 1/8 divided by the square root of 2 twice.
TEST(VideoConvert, TheTasksVolumeSetsTheLevelOfTheSound) {
    const double toneLevel = 0.125 / 2;
    struct Case {
        double Volume;
        double Level;
    } cases[] = {{kConvertOptionsFullVolume, toneLevel}, {1.5, toneLevel / 2}, {6.0, toneLevel * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.Volume));
        Converted mp4 = Convert<TMP4Profile>([](TMP4Profile&, VideoTask&) {}, kShortTitle, 0, 0, c.Volume);
        ASSERT_EQ(mp4.Result, dcrDone) << mp4.BeginError;
        const std::vector<float>& left = mp4.Audio.Left;
        ASSERT_GT(left.size(), std::size_t(mp4.Audio.SampleRate));
        // The middle second: clear of the encoder's start and end.
        std::size_t from = left.size() / 2 - std::size_t(mp4.Audio.SampleRate) / 2;
        double sum = 0;
        for (std::size_t i = from; i < from + std::size_t(mp4.Audio.SampleRate); ++i)
            sum += double(left[i]) * left[i];
        EXPECT_NEAR(std::sqrt(sum / mp4.Audio.SampleRate), c.Level, c.Level * 0.05);
    }
}

// The sub-picture streams of the DVD "multi" show a white bar from 0.5 to 1.5 seconds of each title
// at x 100-249 and y 240-255 of the 720 x 576 sub-picture raster (in the 352 x 288 picture: x 49-122,
// rows 120-127), and in its 12-second title 1 a second one from 4 to 9 seconds at y 160-175 (rows
// 80-87). A stop time is counted in units of 1024 ticks: it lies within a few milliseconds of its
// whole second, so a picture at that very second is left unchecked.
TEST(VideoConvert, TheChosenSubPictureIsDrawnIntoThePicturesOfItsTime) {
    using testing_support::LumaPicture;
    constexpr double kFrameSeconds = 1.0 / 25;
    constexpr int kLeft = 49, kRight = 122, kWhite = 235;
    // Lossy coding moves a part's mean level by less than this.
    constexpr double kLevelTolerance = 8;
    struct Case {
        const char* Name;
        int Title;
        SplitClip Clip; // {-1, -1}: the whole title
        int Stream;
        int Offset;
        double From, Until; // title seconds of the bar
        int Top, Bottom;    // its picture rows
    };
    const Case cases[] = {
        {"first stream", kShortTitle, {-1, -1}, 1, 0, 0.5, 1.5, 120, 127},
        {"second stream moved up", kShortTitle, {-1, -1}, 2, -100, 0.5, 1.5, 70, 77},
        // The bar started long before the clip: it is there from the clip's first picture on.
        {"a clip that starts while it shows", 0, {8.6, 9.6}, 1, 0, 4.0, 9.0, 80, 87},
    };
    auto convert = [](const Case& C, int Stream) {
        TAVIProfile profile("Test", "");
        profile.Width = profile.Height = 0; // the picture's own size
        profile.FrameRate = 25;             // the title's: one output picture for each of the title's
        profile.VideoBitrate = 4000000;
        TempDir folder;
        VideoHost host({&profile, folder.Path(), "avi"});
        dvd::DvdEngineImpl engine;
        EXPECT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        Prepare(engine, host, C.Title);
        engine.SetClips(1, &C.Clip);
        engine.SetSubtitleStream(Stream);
        engine.SetSubtitleOffset(C.Offset);
        EXPECT_EQ(engine.Convert(), dcrDone) << host.BeginError;
        EXPECT_EQ(host.Paths.size(), 1u);
        return host.Paths.empty() ? std::vector<LumaPicture>{} : testing_support::DecodeLuma(host.Paths[0]);
    };
    auto level = [&](const LumaPicture& P, int Top, int Bottom, int Left, int Right) {
        long sum = 0;
        for (int y = Top; y <= Bottom; ++y)
            for (int x = Left; x <= Right; ++x)
                sum += P.Y[std::size_t(y) * P.Width + x];
        return double(sum) / ((Bottom - Top + 1) * (Right - Left + 1));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<LumaPicture> plain = convert(c, 0), drawn = convert(c, c.Stream);
        ASSERT_FALSE(plain.empty());
        ASSERT_EQ(drawn.size(), plain.size());
        const double start = c.Clip.Start < 0 ? 0 : c.Clip.Start;
        int shown = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const double t = start + double(i) * kFrameSeconds;
            if (std::abs(t - c.Until) < kFrameSeconds / 2) continue;
            const bool on = t > c.From - kFrameSeconds / 2 && t < c.Until;
            SCOPED_TRACE("picture at " + std::to_string(t) + " s");
            ASSERT_EQ(drawn[i].Width, 352);
            // The bar's inside (clear of the coding's ringing at its edges), and the rows beside it.
            const double inside = level(drawn[i], c.Top + 1, c.Bottom - 1, kLeft + 2, kRight - 2);
            const double inPlain = level(plain[i], c.Top + 1, c.Bottom - 1, kLeft + 2, kRight - 2);
            if (on) {
                EXPECT_NEAR(inside, kWhite, kLevelTolerance);
                ++shown;
            } else {
                EXPECT_NEAR(inside, inPlain, kLevelTolerance);
            }
            EXPECT_NEAR(level(drawn[i], c.Top - 4, c.Top - 2, kLeft, kRight),
                        level(plain[i], c.Top - 4, c.Top - 2, kLeft, kRight), kLevelTolerance);
            EXPECT_NEAR(level(drawn[i], c.Bottom + 2, c.Bottom + 4, kLeft, kRight),
                        level(plain[i], c.Bottom + 2, c.Bottom + 4, kLeft, kRight), kLevelTolerance);
        }
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, int(drawn.size()));
    }
}

// The task's luminance reaches the files: each picture's luma is the plain run's scaled by gain / 128
// and moved by the offset, clamped to a byte, whatever part of the picture it is.
TEST(VideoConvert, TheTasksLuminanceGainAndOffsetSetTheLumaOfEveryPicture) {
    using testing_support::LumaPicture;
    // Lossy coding of the changed picture strays from the change of the coded plain one by less than
    // this on average; every row below changes the picture by far more.
    constexpr double kMeanTolerance = 4;
    constexpr std::size_t kSampleStride = 13;
    struct Case {
        const char* Name;
        int Gain;
        int Offset;
    };
    const Case cases[] = {
        {"neutral", dvd::kNeutralLuminanceGain, dvd::kNeutralLuminanceOffset},
        {"brighter", 160, 30},
        {"darker", 96, -30},
        {"clamped at white", 255, 100},
        {"clamped at black", 64, -80},
    };
    auto convert = [](int Gain, int Offset) {
        TAVIProfile profile("Test", "");
        profile.Width = profile.Height = 0;
        profile.FrameRate = 25;
        profile.VideoBitrate = 4000000;
        TempDir folder;
        VideoHost host({&profile, folder.Path(), "avi"});
        dvd::DvdEngineImpl engine;
        EXPECT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        Prepare(engine, host, kShortTitle);
        engine.SetLuminanceGain(Gain);
        engine.SetLuminanceOffset(Offset);
        EXPECT_EQ(engine.Convert(), dcrDone) << host.BeginError;
        return host.Paths.empty() ? std::vector<LumaPicture>{} : testing_support::DecodeLuma(host.Paths[0]);
    };
    const std::vector<LumaPicture> plain = convert(dvd::kNeutralLuminanceGain, dvd::kNeutralLuminanceOffset);
    ASSERT_FALSE(plain.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<LumaPicture> changed = convert(c.Gain, c.Offset);
        ASSERT_EQ(changed.size(), plain.size());
        double distance = 0;
        long samples = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(changed[i].Y.size(), plain[i].Y.size());
            for (std::size_t p = 0; p < plain[i].Y.size(); p += kSampleStride, ++samples) {
                const int expected =
                    std::clamp(plain[i].Y[p] * c.Gain / dvd::kNeutralLuminanceGain + c.Offset, 0, 255);
                distance += std::abs(expected - int(changed[i].Y[p]));
            }
        }
        EXPECT_LE(distance / double(samples), kMeanTolerance);
    }
}

// The PAL title of the DVD "clockpal" carries each picture's number. Its first seconds through every
// profile of the containers the codec library writes, and through AVI with H.264 (whose coder would
// send pictures ahead of their turn): the file's first pictures follow one another a picture period
// apart and each shows the title's picture of its moment. The first picture may come after the start
// by the sound codec's priming (under one of its frames), which the container cannot place before 0.
TEST(VideoConvert, EveryContainersFirstPicturesShowTheTitlesPicturesOfTheirTime) {
    const std::string clock = Folder() + "clockpal";
    constexpr int kTitleWidth = 352, kTitleHeight = 288;
    constexpr int kPictures = 12;
    constexpr SplitClip kClip{0.0, 2.0};
    // The longest first frame of the sound codecs here: 1152 samples at 44.1 kHz.
    constexpr double kPriming = 1152.0 / 44100;
    // Times in the files are kept to the millisecond (FLV) or finer.
    constexpr double kTimeTolerance = 0.0015;

    TProfileManager manager(ProfileFolder());
    manager.LoadProfiles();
    std::vector<TVideoProfile*> profiles;
    for (int i = 0; i < manager.GetCount(); ++i)
        if (kByFormat.count(manager.GetProfile(i)->FormatCode)) profiles.push_back(manager.GetProfile(i));
    TAVIProfile aviH264("AVI - H.264", "");
    aviH264.AVIVideoCodec = 7;
    profiles.push_back(&aviH264);
    std::set<std::uint8_t> formats;
    for (TVideoProfile* profile : profiles) {
        SCOPED_TRACE(profile->ProfileName);
        formats.insert(profile->FormatCode);
        TempDir folder;
        VideoHost host({profile, folder.Path(), profile->Extension.substr(1)});
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(clock.c_str()));
        Prepare(engine, host, 0);
        engine.SetClips(1, &kClip);
        ASSERT_EQ(engine.Convert(), dcrDone) << host.BeginError;
        ASSERT_EQ(host.Paths.size(), 1u);
        const double rate = testing_support::ProbeVideo(host.Paths[0]).FrameRate;
        const std::vector<testing_support::LumaPicture> pictures = testing_support::DecodeLuma(host.Paths[0]);
        ASSERT_GE(pictures.size(), std::size_t(kPictures));
        ASSERT_GT(rate, 0);
        EXPECT_GE(pictures[0].Seconds, -kTimeTolerance);
        EXPECT_LT(pictures[0].Seconds, kPriming);
        // Each picture's place counted in picture periods from the first, how far the furthest lies
        // off its place, the number each shows and the title's picture at its place.
        std::vector<int> places, shown, titles, everyPlace;
        double off = 0;
        for (int k = 0; k < kPictures; ++k) {
            const testing_support::LumaPicture& p = pictures[std::size_t(k)];
            const double since = p.Seconds - pictures[0].Seconds;
            places.push_back(int(std::lround(since * rate)));
            everyPlace.push_back(k);
            off = std::max(off, std::abs(since - k / rate));
            shown.push_back(PictureNumber(p.Y.data(), p.Width, double(p.Width) / kTitleWidth,
                                          double(p.Height) / kTitleHeight));
            titles.push_back(PictureAt(k / rate));
        }
        EXPECT_EQ(places, everyPlace);
        EXPECT_LT(off, kTimeTolerance);
        EXPECT_EQ(shown, titles);
    }
    EXPECT_EQ(formats.size(), kByFormat.size()) << "a container without a shipped profile";
}

} // namespace
