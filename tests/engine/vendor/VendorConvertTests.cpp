// Conversions of a test DVD title through the engine into Windows Media and Real files, with every
// shipped profile of those formats, the encoder objects and the stand-in vendor libraries; FFmpeg
// reads the files back.
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderLibraries.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/video/VideoHost.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

void Prepare(dvd::DvdEngineImpl& Engine, VideoHost& Host, int Title) {
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, kConvertOptionsFullVolume};
    Engine.SetConvertOptions(&options);
    DVDEngineCallbacks callbacks = Host.Callbacks();
    Engine.SetCallbacks(&callbacks);
    Engine.SetSplitMode(0, 0);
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

TEST(VendorConvert, EveryShippedWindowsMediaAndRealProfileConvertsATitle) {
    const std::string bin = testing_support::BinDir() + "/";
    WM9EncoderDllWarper::LibraryName = bin + WM9EncoderDllWarper::kLibraryName;
    TheVendorLibraries().Load(WM9EncoderDllWarper::LibraryName, bin + RealEncoderDllWarper::kLibraryName);
    ASSERT_TRUE(TheVendorLibraries().WM9 && TheVendorLibraries().Real);

    TProfileManager manager(bin + "profiles/");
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
        VideoHost host({profile, folder.Path(), profile->Extension.substr(1)});
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        Prepare(engine, host, kShortTitle);
        ASSERT_EQ(engine.Convert(), dcrDone);
        ASSERT_EQ(host.Paths.size(), 1u);

        auto video = testing_support::ProbeVideo(host.Paths[0]);
        ASSERT_EQ(video.Error, "");
        EXPECT_EQ(video.Container.rfind(e.Demuxer, 0), 0u) << video.Container;
        EXPECT_TRUE(e.VideoCodecs.count(video.VideoCodec)) << video.VideoCodec;
        EXPECT_EQ(video.AudioCodec, e.AudioCodec);
        EXPECT_EQ(video.Width, profile->Width / e.Multiple * e.Multiple);
        EXPECT_EQ(video.Height, profile->Height / e.Multiple * e.Multiple);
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
    EXPECT_EQ(formats.size(), 2u);
}

} // namespace
