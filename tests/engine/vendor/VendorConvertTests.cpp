// Conversions of a test DVD title through the engine into Windows Media and Real files, with every
// shipped profile of those formats, the encoder objects and the stand-in vendor libraries; FFmpeg
// reads the files back.
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderObject.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/video/VideoHost.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <set>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
// Title 2 of the DVD "multi": 3 seconds of the test picture, an English stereo AC-3 tone of 550 Hz.
constexpr int kShortTitle = 1;
constexpr double kShortSeconds = 3.0;
constexpr int kShortTone = 550;

struct Expected {
    const char* Demuxer;
    // A set, because the profile's version setting decides which codec of the family is written.
    std::set<std::string> VideoCodecs;
    std::string AudioCodec;
    int Multiple; // sizes are rounded down to this
    double FrameRate;
    int SampleRate; // of the audio format the shipped profile names
    int Channels;
};

const std::map<std::uint8_t, Expected> kByFormat = {
    {kFormatCodeWMV, {"asf", {"wmv1", "wmv2"}, "wmav2", 2, 23.97, 44100, 2}},
    {kFormatCodeReal, {"rm", {"rv10", "rv20"}, "ac3", 4, 15, 44100, 2}},
};

// Called after the DVD folder is open and before Convert. It asks for one unsplit video output of
// the given title, counted from 0, with the first audio stream.
void Prepare(dvd::DvdEngineImpl& Engine, VideoHost& Host, int Title) {
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, kConvertOptionsFullVolume};
    Engine.SetConvertOptions(&options);
    DVDEngineCallbacks callbacks = Host.Callbacks();
    Engine.SetCallbacks(&callbacks);
    Engine.SetSplitMode(0, 0);
    std::uint8_t chapters[kSplitChapterFlagCount];
    // The array starts uninitialised, so each chapter's flag has to be written before the engine
    // reads it.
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

// The library name is set as well as loaded, because Windows Media encoder objects open their
// library through the static LibraryName, while Real objects use the wrapper held by
// TheVendorLibraries.
void LoadStandIns() {
    const std::string bin = testing_support::BinDir() + "/";
    WM9EncoderDllWarper::LibraryName = bin + WM9EncoderDllWarper::kLibraryName;
    TheVendorLibraries().Load(WM9EncoderDllWarper::LibraryName, bin + RealEncoderDllWarper::kLibraryName);
}

TEST(VendorConvert, EveryShippedWindowsMediaAndRealProfileConvertsATitle) {
    LoadStandIns();
    // Load leaves a null pointer for a library that is not ready, so the test stops here instead
    // of failing once for each profile.
    ASSERT_TRUE(TheVendorLibraries().WM9 && TheVendorLibraries().Real);

    TProfileManager manager(testing_support::BinDir() + "/profiles/");
    manager.LoadProfiles();
    std::set<int> formats;
    for (int i = 0; i < manager.GetCount(); ++i) {
        TVideoProfile* profile = manager.GetProfile(i);
        auto expected = kByFormat.find(profile->FormatCode);
        if (expected == kByFormat.end()) continue;
        const Expected& e = expected->second;
        SCOPED_TRACE(profile->ProfileName);
        formats.insert(profile->FormatCode);
        TempDir folder;
        // Extension begins with a dot, which substr(1) removes for the host. An empty extension
        // would throw here.
        VideoHost host({profile, folder.Path(), profile->Extension.substr(1)});
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        Prepare(engine, host, kShortTitle);
        ASSERT_EQ(engine.Convert(), dcrDone);
        ASSERT_EQ(host.Paths.size(), 1u);

        auto video = testing_support::ProbeVideo(host.Paths[0]);
        ASSERT_EQ(video.Error, "");
        // rfind with position 0 can only match at the start, so this is a prefix test on the
        // container name.
        EXPECT_EQ(video.Container.rfind(e.Demuxer, 0), 0u) << video.Container;
        EXPECT_TRUE(e.VideoCodecs.count(video.VideoCodec)) << video.VideoCodec;
        EXPECT_EQ(video.AudioCodec, e.AudioCodec);
        // Integer division drops the remainder: with a multiple of 4, a width of 183 becomes 45 *
        // 4 = 180.
        EXPECT_EQ(video.Width, profile->Width / e.Multiple * e.Multiple);
        EXPECT_EQ(video.Height, profile->Height / e.Multiple * e.Multiple);
        EXPECT_NEAR(video.FrameRate, e.FrameRate, 0.01);
        // The tolerance is one frame plus a tenth of a second, about 0.17 s at 15 frames per
        // second.
        EXPECT_NEAR(video.Seconds, kShortSeconds, 1.0 / e.FrameRate + 0.1);
        EXPECT_EQ(video.Tag("title"), "Title One");
        auto audio = testing_support::ProbeAudio(host.Paths[0]);
        ASSERT_EQ(audio.Error, "");
        EXPECT_EQ(audio.SampleRate, e.SampleRate);
        EXPECT_EQ(audio.Channels, e.Channels);
        EXPECT_NEAR(audio.Seconds, kShortSeconds, 0.1);
        EXPECT_NEAR(testing_support::DominantFrequency(audio.Left, audio.SampleRate, 200, 4000, 2),
                    kShortTone, 10.0);
    }
    // Profiles of other formats are skipped above, so without this check the test would pass even
    // if no Windows Media or Real profile had been loaded.
    EXPECT_EQ(formats.size(), 2u);
}

// What the stand-ins make of the settings they are handed: codec versions, system profiles, audio
// formats and sizes, written straight through the encoder objects.
TEST(VendorConvert, TheStandInsWriteWhatTheSettingsAsk) {
    LoadStandIns();
    constexpr int kWidth = 320, kHeight = 240, kRate = 48000, kFps = 25;
    // Make is a factory, so each case gets a new profile when its turn comes. Where Begins is
    // false, the codec, size and audio fields are not read.
    struct Case {
        const char* What;
        std::function<std::unique_ptr<TVideoProfile>()> Make;
        bool Begins;
        std::string VideoCodec;
        int Width, Height, SampleRate, Channels;
    };
    // Change is captured by value because the returned factory outlives this call. It runs after
    // the default size is set, so a case can override that size.
    auto wmv = [](std::function<void(TWMVProfile&)> Change) {
        return [Change] {
            auto p = std::make_unique<TWMVProfile>("w", "");
            p->Width = 320;
            p->Height = 240;
            Change(*p);
            return std::unique_ptr<TVideoProfile>(std::move(p));
        };
    };
    // The default of 176 by 144 is 11 by 9 blocks of 16, the kind of size at which the oldest Real
    // codec is kept. The case of 183 by 138 is rounded to 180 by 136, which is not whole blocks,
    // and expects rv20.
    auto real = [](std::function<void(TRealProfile&)> Change) {
        return [Change] {
            auto p = std::make_unique<TRealProfile>("r", "");
            p->Width = 176;
            p->Height = 144;
            Change(*p);
            return std::unique_ptr<TVideoProfile>(std::move(p));
        };
    };
    const Case cases[] = {
        {"WMV version 0 takes the first accepted codec", wmv([](TWMVProfile& P) { P.WMV_Version = 0; }), true,
         "wmv1", 320, 240, 44100, 2},
        {"WMV version 1, odd size, 32 kbps mono", wmv([](TWMVProfile& P) {
             P.Width = 251;
             P.AudioFormatName = "32 kbps, 44 kHz, mono CBR";
         }),
         true, "wmv2", 250, 240, 44100, 1},
        {"WMV constant quality", wmv([](TWMVProfile& P) { P.UseVBR = true; }), true, "wmv2", 320, 240, 44100,
         2},
        {"WMV system profile", wmv([](TWMVProfile& P) {
             P.UseSystemProfile = true;
             P.SystemProfileName = " Modem - 56 kbps video, 24 kbps audio ";
         }),
         true, "wmv1", 320, 240, 22050, 1},
        {"WMV into a missing folder", wmv([](TWMVProfile& P) { P.Width = -1; }), false, "", 0, 0, 0, 0},
        {"Real oldest codec at a size of whole blocks", real([](TRealProfile& P) { P.RealVersion = 2; }),
         true, "rv10", 176, 144, 44100, 2},
        {"Real oldest codec at another size", real([](TRealProfile& P) {
             P.RealVersion = 2;
             P.Width = 183;
             P.Height = 138;
         }),
         true, "rv20", 180, 136, 44100, 2},
        {"Real voice format asked: not offered, the first music format",
         real([](TRealProfile& P) { P.AudioFormatName = "32 Kbps Voice - RealAudio"; }), true, "rv20", 176,
         144, 44100, 2},
        {"Real 192 kbps music",
         real([](TRealProfile& P) { P.AudioFormatName = "192 Kbps Music - RealAudio"; }), true, "rv20", 176,
         144, 48000, 2},
    };
    // The value 128 in all three planes gives a plain grey picture.
    std::vector<std::uint8_t> picture(std::size_t(FrameBytes(kPixelFormatYUV420, kWidth, kHeight)), 128);
    // One block of sound lasts as long as one picture: 48000 / 25 = 1920 stereo frames, or 3840
    // samples.
    std::vector<std::int16_t> tone(std::size_t(kRate / kFps) * 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir folder;
        auto profile = c.Make();
        EncoderObjectArgs args;
        // A width of -1 stands for a destination that cannot be created.
        bool missing = profile->Width < 0;
        // A valid width is put back, so that the missing folder is the only reason for Begin to
        // fail.
        if (missing) profile->Width = 320;
        args.OutputPath = missing ? folder.Path() + "/no/such/folder/out" + profile->Extension
                                  : folder.Path() + "/out" + profile->Extension;
        args.SourceWidth = kWidth;
        args.SourceHeight = kHeight;
        args.SourcePixelFormat = kPixelFormatYUV420;
        args.AudioSampleRate = kRate;
        args.AudioChannels = 2;
        std::unique_ptr<TEncoderObject> object(profile->CreateEncoderObject(args));
        object->SetMetadata("Title One", "Someone", "Nobody", "Remark", "2026");
        ASSERT_EQ(object->Begin(), c.Begins);
        if (!c.Begins) {
            // A Begin that failed must leave no file behind, and the case ends here because there
            // is nothing to encode or probe.
            EXPECT_FALSE(std::filesystem::exists(args.OutputPath));
            continue;
        }
        CodecFrame frame{};
        DescribeFrame(&frame, picture.data(), kPixelFormatYUV420, kWidth, kHeight);
        // Fifty pictures make two seconds. Times are in milliseconds, so picture n starts at n *
        // 40 and lasts 40.
        for (int n = 0; n < 2 * kFps; ++n) {
            ASSERT_TRUE(object->EncodeVideo(&frame, n * 1000 / kFps, 1000 / kFps, 0, 0));
            // The phase is counted from the start of the file, not of the block, so the sine runs
            // on smoothly from one block to the next.
            for (std::size_t s = 0; s < tone.size() / 2; ++s)
                tone[2 * s] = tone[2 * s + 1] =
                    std::int16_t(12000 * std::sin(2 * std::numbers::pi * kShortTone *
                                                  double(n * (kRate / kFps) + int(s)) / kRate));
            // The length is passed in bytes: 3840 samples of two bytes are 7680.
            ASSERT_TRUE(
                object->EncodeAudio(tone.data(), std::uint32_t(tone.size() * 2), n * 1000 / kFps, 0, 0, 0));
        }
        EXPECT_TRUE(object->End());
        EXPECT_GT(std::filesystem::file_size(args.OutputPath), 0u);
        // The object is destroyed before the probes open the file, so it can no longer hold or
        // change it.
        object.reset();
        auto video = testing_support::ProbeVideo(args.OutputPath);
        ASSERT_EQ(video.Error, "");
        EXPECT_EQ(video.VideoCodec, c.VideoCodec);
        EXPECT_EQ(video.Width, c.Width);
        EXPECT_EQ(video.Height, c.Height);
        EXPECT_NEAR(video.Seconds, 2.0, 0.15);
        auto audio = testing_support::ProbeAudio(args.OutputPath);
        ASSERT_EQ(audio.Error, "");
        EXPECT_EQ(audio.SampleRate, c.SampleRate);
        EXPECT_EQ(audio.Channels, c.Channels);
        // The tone shows that the sound was really resampled: 48000 Hz samples merely labelled as
        // 44100 Hz would play 550 Hz as about 505 Hz, outside the tolerance of 10.
        EXPECT_NEAR(testing_support::DominantFrequency(audio.Left, audio.SampleRate, 200, 4000, 2),
                    kShortTone, 10.0);
    }
}

} // namespace
