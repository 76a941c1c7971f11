// A video task's output set-up against a recording profile and encoder object: the size and crop the
// encoder is made with, the profile's 0 x 0 kept, tags, a failing Begin, and the converting preview.
#include "conversion/Dvdconverttask.h"
#include "conversion/EncoderObject.h"
#include "conversion/main/MainFrm.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/gui/Forms.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

struct Recorded {
    EncoderObjectArgs Args;
    int ProfileWidth = -1, ProfileHeight = -1; // as the profile showed them while the object was made
    std::string Title;
    int Frames = 0;
    bool BeginResult = true;
    bool EndResult = true;
    bool Destroyed = false;
};

class RecordingEncoder : public TEncoderObject {
public:
    RecordingEncoder(const EncoderObjectArgs& Args, Recorded& R) : TEncoderObject(Args), FR(R) {}
    ~RecordingEncoder() override { FR.Destroyed = true; }
    bool Begin() override {
        FR.Title = Title;
        return FR.BeginResult;
    }
    bool End() override { return FR.EndResult; }
    std::string LastError() const override { return "the disk is full"; }
    bool EncodeVideo(const CodecFrame*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        ++FR.Frames;
        return true;
    }
    bool EncodeAudio(const std::int16_t*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t) override {
        return true;
    }
    std::int64_t GetOutputSize() override { return std::int64_t{6} << 30; }

private:
    Recorded& FR;
};

class RecordingProfile : public TProfileClass<RecordingProfile> {
public:
    RecordingProfile(const std::string& Name, const std::string& File)
        : TProfileClass<RecordingProfile>(0, Name, File, "mp4") {}
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override {
        R->Args = Args;
        R->ProfileWidth = Width;
        R->ProfileHeight = Height;
        return new RecordingEncoder(Args, *R);
    }
    const char* FormatSection() const override { return "Recording"; }
    const char* VideoFormatName() const override { return "Recording"; }
    Recorded* R = nullptr;

protected:
    std::vector<Field> Fields() override { return {}; }
    std::int64_t EstimateBitrate() const override { return 0; }
};

class RunVideoOutputTest : public ::testing::Test {
protected:
    void RunMain(const std::function<void(TMainForm*, DVDConvertTask&)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            auto* Task = new DVDConvertTask;
            auto Profile = std::make_unique<RecordingProfile>("rec", "");
            Profile->R = &R;
            Task->VideoProfile = std::move(Profile);
            Task->OutputPath = Out / "video.mp4";
            Task->VideoTags.Title = "Movie";
            F->TaskList.push_back(Task);
            F->CurrentTask = Task;
            Script(F, *Task);
            F->CurrentTask = nullptr;
        });
    }
    // The task's 16 x 16 output opened while a batch converts it with "Preview Movie" checked.
    static bool OpenPreviewedOutput(TMainForm* F, DVDConvertTask& Task) {
        Task.ResumeDVDSize = false;
        Task.Status = tsProcessing;
        F->chkPreviewMovie->SetChecked(true);
        VideoFrameDesc Video{};
        Video.Width = 16, Video.Height = 16, Video.PixelFormat = kPixelFormatYUV420, Video.AspectRatio = 1.0;
        const AudioStreamDesc Audio{48000, 2};
        const OutputNameInfo Name{};
        return F->OpenOutput(&Video, &Audio, &Name);
    }
    Recorded R;
    FakeDVDEngine Engine;
    AppHarness H;
    TempFolder Out;
};

TEST_F(RunVideoOutputTest, TheEncoderIsMadeWithTheWorkedGeometryAndTheProfileKeepsItsZeroSize) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        Task.ResumeDVDSize = false;
        VideoFrameDesc Video{};
        Video.Width = 720, Video.Height = 480, Video.Value1 = 11, Video.Value2 = 22;
        Video.PixelFormat = kPixelFormatYUV420, Video.AspectRatio = 1.7778;
        const AudioStreamDesc Audio{48000, 2};
        const OutputNameInfo Name{};
        ASSERT_TRUE(F->OpenOutput(&Video, &Audio, &Name));
        EXPECT_EQ(R.Args.SourceWidth, 720);
        EXPECT_EQ(R.Args.SourceHeight, 480);
        EXPECT_EQ(R.ProfileWidth, 720);
        EXPECT_EQ(R.ProfileHeight, 480);
        EXPECT_EQ(Task.VideoProfile->Width, 0);
        EXPECT_EQ(Task.VideoProfile->Height, 0);
        EXPECT_EQ(R.Args.FrameValue1, 11);
        EXPECT_EQ(R.Args.FrameValue2, 22);
        EXPECT_EQ(R.Args.KeepAspect, 1);
        // The encoder writes beside the final name until the task completes.
        EXPECT_EQ(F->OutputPath, Out / "video.mp4");
        EXPECT_EQ(R.Args.OutputPath, F->WritingPath);
        EXPECT_EQ(std::filesystem::path(R.Args.OutputPath).parent_path(), std::filesystem::path(Out.Path()));
        EXPECT_EQ(std::filesystem::path(R.Args.OutputPath).extension(), ".mp4");
        EXPECT_EQ(R.Title, "Movie");
        EXPECT_EQ(F->OutputWidth, 848);
        EXPECT_EQ(F->OutputHeight, 480);
        // The size of a video output comes from the encoder, in 64 bits.
        EXPECT_EQ(F->GetOutputSize(), std::int64_t{6} << 30);
        EXPECT_TRUE(F->CloseOutput());
        EXPECT_TRUE(R.Destroyed);
        EXPECT_EQ(F->EncoderObject, nullptr);
    });
}

TEST_F(RunVideoOutputTest, AnUnsqueezedSourceWithCropScalesTheCrop) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        Task.ResumeDVDSize = true;
        Task.Crop = {8, 8, 4, 4};
        VideoFrameDesc Video{};
        Video.Width = 720, Video.Height = 576, Video.PixelFormat = kPixelFormatYUV420,
        Video.AspectRatio = 16.0 / 9;
        const AudioStreamDesc Audio{48000, 2};
        const OutputNameInfo Name{};
        ASSERT_TRUE(F->OpenOutput(&Video, &Audio, &Name));
        EXPECT_EQ(R.Args.SourceWidth, 1008);
        EXPECT_EQ(R.Args.SourceHeight, 568);
        EXPECT_EQ(R.Args.SourcePixelFormat, kPixelFormatYUV420);
        EXPECT_EQ(R.ProfileWidth, 992);
        EXPECT_EQ(R.ProfileHeight, 560);
        EXPECT_EQ(R.Args.CropLeft, 7); // trunc(8 x 568 / 576)
        EXPECT_EQ(R.Args.CropTop, 3);
        ASSERT_NE(F->Scaler, nullptr);
        // A frame goes through the scaler to the encoder.
        std::vector<std::uint8_t> Frame(720 * 576 * 3 / 2, 128);
        const std::int32_t Values[4] = {};
        EXPECT_TRUE(F->EncodeVideoFrame(Frame.data(), 720, 576, Values));
        EXPECT_EQ(R.Frames, 1);
        EXPECT_TRUE(F->CloseOutput());
        F->FreePreviewFilters();
        EXPECT_EQ(F->Scaler, nullptr);
    });
}

// A Begin that fails destroys the encoder and leaves no file; an End that fails (the last writes of
// the file) fails the close. Either way the task learns the encoder's reason.
TEST_F(RunVideoOutputTest, AFailingBeginOrEndFailsTheOutputWithTheEncodersReason) {
    RunMain([&](TMainForm* F, DVDConvertTask&) {
        VideoFrameDesc Video{};
        Video.Width = 320, Video.Height = 240, Video.PixelFormat = kPixelFormatYUV420;
        const AudioStreamDesc Audio{48000, 2};
        const OutputNameInfo Name{};
        R.BeginResult = false;
        EXPECT_FALSE(F->OpenOutput(&Video, &Audio, &Name));
        EXPECT_TRUE(R.Destroyed);
        EXPECT_EQ(F->EncoderObject, nullptr);
        EXPECT_EQ(F->RunFailure, "the disk is full");
        EXPECT_TRUE(std::filesystem::is_empty(Out.Path())) << "the file begun is removed";

        F->RunFailure.clear();
        R = Recorded{};
        R.EndResult = false;
        ASSERT_TRUE(F->OpenOutput(&Video, &Audio, &Name));
        EXPECT_FALSE(F->CloseOutput());
        EXPECT_TRUE(R.Destroyed);
        EXPECT_EQ(F->RunFailure, "the disk is full");
    });
}

// The converting preview copies one frame per arming of its timer and draws it when the timer fires;
// the busy flag is clear afterwards.
TEST_F(RunVideoOutputTest, TheConvertingPreviewCopiesOneFramePerArming) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        ASSERT_TRUE(OpenPreviewedOutput(F, Task));
        std::vector<std::uint8_t> White(16 * 16 * 3 / 2, 128), Black(16 * 16 * 3 / 2, 128);
        std::fill(White.begin(), White.begin() + 256, 235);
        std::fill(Black.begin(), Black.begin() + 256, 16);
        const std::int32_t Values[4] = {};
        EXPECT_TRUE(F->EncodeVideoFrame(White.data(), 16, 16, Values));
        EXPECT_TRUE(F->ConvertingPreviewTimer->Enabled());
        // A second frame while the timer is pending is not copied.
        EXPECT_TRUE(F->EncodeVideoFrame(Black.data(), 16, 16, Values));
        F->ConvertingPreviewTimerTimer(F->ConvertingPreviewTimer);
        EXPECT_FALSE(F->ConvertingPreviewTimer->Enabled());
        EXPECT_FALSE(F->Busy);
        ASSERT_NE(F->PreviewImage->Bitmap(), nullptr);
        EXPECT_EQ(F->PreviewImage->Bitmap()->Width(), 16);
        const TColor32 P = F->PreviewImage->Bitmap()->Pixel(8, 8);
        EXPECT_GT(P & 0xFF, 0xE0u) << std::hex << P; // the white frame, not the black one
        EXPECT_TRUE(F->chkPreviewMovie->Checked());
        EXPECT_TRUE(F->CloseOutput());
        F->FreePreviewFilters();
    });
}

// A converter that fails while a batch converts gives the preview up: "Preview Movie" is unchecked,
// the busy flag is clear again and the frames still reach the encoder.
TEST_F(RunVideoOutputTest, AFailingConverterUnchecksThePreviewAndClearsTheBusyFlag) {
    RunMain([&](TMainForm* F, DVDConvertTask& Task) {
        ASSERT_TRUE(OpenPreviewedOutput(F, Task));
        std::vector<std::uint8_t> Frame(16 * 16 * 3 / 2, 128);
        const std::int32_t Values[4] = {};
        ASSERT_TRUE(F->EncodeVideoFrame(Frame.data(), 16, 16, Values));
        ASSERT_TRUE(F->ConvertingPreviewTimer->Enabled());
        // Set up for another size, the converter refuses the copied frame.
        ASSERT_NE(F->Converter, nullptr);
        ASSERT_TRUE(F->Converter->Init(8, 8, kPixelFormatYUV420, kPixelFormatBGRX));
        F->ConvertingPreviewTimerTimer(F->ConvertingPreviewTimer);
        EXPECT_FALSE(F->chkPreviewMovie->Checked());
        EXPECT_FALSE(F->Busy);
        EXPECT_FALSE(F->ConvertingPreviewTimer->Enabled());
        // With the preview off the conversion goes on without copying.
        EXPECT_TRUE(F->EncodeVideoFrame(Frame.data(), 16, 16, Values));
        EXPECT_FALSE(F->ConvertingPreviewTimer->Enabled());
        EXPECT_EQ(R.Frames, 2);
        EXPECT_TRUE(F->CloseOutput());
        F->FreePreviewFilters();
    });
}

} // namespace
