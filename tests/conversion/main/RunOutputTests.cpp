// The window's side of the engine's callbacks with an audio task of the stand-in output settings (the
// first MP3 preset, the real plug-in): output names and folders, the plug-in's open with the tags and
// the declared input, failures, the callbacks without a task and the output size.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/AudioEncoderScheme.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

class RunOutputTest : public ::testing::Test {
protected:
    void RunMain(const std::function<void(TMainForm*, DVDConvertTask&)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            Engine.Sources["D:\\"] = {FakeTitle{}};
            std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(F, &Engine, nullptr));
            ASSERT_TRUE(Source->SourceValid);
            Source->SourceOutputSettings = new TOutputSettingsForm(Source.get());
            F->LoadTitles(Source.get());
            ASSERT_FALSE(F->TaskList.empty());
            VantlorSettings* S = GetVantlorSettings();
            S->DefaultOutputFolder = Out.Path(); // no final separator
            S->SingleFileSymbols = "single";
            S->MultiFilesSymbols = "multi";
            S->ByChapterMultiFilesSymbols = "chapters\\piece";
            DVDConvertTask& Task = *F->TaskList[0];
            Task.OutputFileExt = "MP3";
            F->CurrentTask = &Task;
            Script(F, Task);
            F->CurrentTask = nullptr;
        });
    }
    // Opens and closes one output of a task that then completes; the path it took, or "" when the
    // open failed.
    static std::string WriteOne(TMainForm* F, int Channels = 2) {
        const AudioStreamDesc Audio{48000, Channels};
        const OutputNameInfo Name{};
        if (!F->OpenOutput(nullptr, &Audio, &Name)) return "";
        std::int16_t Samples[2 * 1152] = {};
        const std::int32_t Values[4] = {};
        EXPECT_TRUE(F->EncodeAudioSamples(Samples, sizeof Samples, Values));
        const std::string Path = F->OutputPath;
        EXPECT_TRUE(F->CloseOutput());
        F->FinishTask(F->CurrentTask, tsCompleted);
        return Path;
    }

    FakeDVDEngine Engine;
    AppHarness H;
    TempFolder Out;
};

TEST_F(RunOutputTest, OutputPathsFollowTheSplitModesPattern) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        struct Case {
            int Mode;
            std::string Want;
        };
        const Case Cases[] = {
            {tsmCustomClips, "single.mp3"},
            {tsmBySize, "multi.mp3"},
            {tsmByTime, "multi (2).mp3"}, // this batch wrote multi.mp3 already
            {tsmByChapter, "chapters/piece.mp3"},
        };
        for (const Case& C : Cases) {
            Task.SplitMode = static_cast<std::uint8_t>(C.Mode);
            const std::string Path = WriteOne(F);
            EXPECT_EQ(std::filesystem::path(NormalizePath(Path)), std::filesystem::path(Out.Path()) / C.Want)
                << C.Mode;
            EXPECT_TRUE(std::filesystem::exists(NormalizePath(Path))) << Path;
        }
        // The setting itself gained the system's delimiter.
        EXPECT_EQ(GetVantlorSettings()->DefaultOutputFolder, Out.Path() + "/");
        // An explicit path wins over every pattern.
        Task.OutputPath = Out / "given.mp3";
        EXPECT_EQ(WriteOne(F), Out / "given.mp3");
    });
}

TEST_F(RunOutputTest, TheEngineDeliversStereoWhateverTheStreamsChannels) {
    RunMain([&](TMainForm* F, DVDConvertTask&) {
        for (int Channels : {1, 2, 6}) {
            const AudioStreamDesc Audio{44100, Channels};
            const OutputNameInfo Name{};
            ASSERT_TRUE(F->OpenOutput(nullptr, &Audio, &Name)) << Channels;
            EXPECT_EQ(F->AudioFormat.Input.Channels, 2) << Channels;
            EXPECT_EQ(F->AudioFormat.Input.BitsPerSample, 16);
            EXPECT_EQ(F->AudioFormat.Input.SampleRate, 44100);
            // Less than one frame of samples is nothing to encode, not a failure.
            const std::int16_t Half[1] = {};
            const std::int32_t Values[4] = {};
            EXPECT_TRUE(F->EncodeAudioSamples(Half, sizeof Half, Values));
            EXPECT_TRUE(F->CloseOutput());
        }
    });
}

TEST_F(RunOutputTest, AFailedOpenLeavesNoPluginAndCallbacksWithoutATaskSucceed) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        Task.AudioScheme->PluginPath = Out / "Encoder_missing.dll";
        const AudioStreamDesc Audio{48000, 2};
        const OutputNameInfo Name{};
        EXPECT_FALSE(F->OpenOutput(nullptr, &Audio, &Name));
        EXPECT_EQ(F->AudioPlugin, nullptr);
        EXPECT_EQ(F->Resampler, nullptr);

        F->CurrentTask = nullptr;
        const std::int32_t Values[4] = {};
        const std::uint8_t Pixel[16] = {};
        std::int16_t Samples[4] = {};
        EXPECT_TRUE(F->OpenOutput(nullptr, &Audio, &Name));
        EXPECT_TRUE(F->EncodeVideoFrame(Pixel, 2, 2, Values));
        EXPECT_TRUE(F->EncodeAudioSamples(Samples, sizeof Samples, Values));
        EXPECT_EQ(F->GetOutputSize(), 0);
        EXPECT_TRUE(F->CloseOutput());
    });
}

// The size of an audio output is the file's as written so far, in 64 bits; a file that cannot be found
// has size 0.
TEST_F(RunOutputTest, OutputFileSizeGoesPastFourGigabytes) {
    RunMain([&](TMainForm* F, DVDConvertTask&) {
        const std::string Big = Out / "big.mp3";
        std::ofstream(Big) << "x";
        const std::uintmax_t FiveGB = std::uintmax_t{5} << 30;
        std::filesystem::resize_file(Big, FiveGB); // sparse
        F->WritingPath = Big;
        EXPECT_EQ(F->GetOutputSize(), static_cast<std::int64_t>(FiveGB));
        F->WritingPath = Out / "gone.mp3";
        EXPECT_EQ(F->GetOutputSize(), 0);
    });
}

} // namespace
