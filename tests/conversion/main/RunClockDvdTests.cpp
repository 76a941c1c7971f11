// The generated titles that show their own time, NTSC (whose information files count frames, 30 to a
// second) and PAL, with a chapter every few seconds, converted through the real forms: Open DVD on a
// drive that names the DVD, the format chosen in the output settings dialog, the split chosen on the
// title list or the split page, Start. Split by chapter and by time, every file opens with the picture
// of its piece's first moment (within one picture) and the tone of that moment steps where the title's
// does, and every file is as long as its piece.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "tests/conversion/main/RunFileLength.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kPieceMinutes = 1;

// The number the first picture of a video file carries, read at the title picture's size.
int FirstPictureNumber(const std::string& Path, int Width, int Height) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(format, nullptr);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int number = -1;
    if (video >= 0) {
        const AVCodecParameters* parameters = format->streams[video]->codecpar;
        AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
        avcodec_parameters_to_context(context, parameters);
        avcodec_open2(context, context->codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (number < 0 && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video && avcodec_send_packet(context, packet) >= 0 &&
                avcodec_receive_frame(context, frame) == 0) {
                std::vector<std::uint8_t> luma(std::size_t(Width) * Height + 64);
                SwsContext* scale =
                    sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), Width, Height,
                                   AV_PIX_FMT_GRAY8, SWS_BILINEAR, nullptr, nullptr, nullptr);
                std::uint8_t* planes[1] = {luma.data()};
                int strides[1] = {Width};
                sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(scale);
                number = testdvd::PictureNumber(luma.data(), Width);
            }
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    avformat_close_input(&format);
    return number;
}

// Where in a file's first channel the title's tone steps from one second's to the next's, searched for
// near the moment Near. The search reads no further than a window past its end: the samples after that
// are left out.
double ToneStepIn(const AudioProbe& Sound, const testdvd::TitleClock& Clock, double Second, double Near) {
    constexpr double kSearch = 0.2;
    constexpr double kReadPast = 0.1; // more than the search's window
    const std::size_t Frames =
        std::min(Sound.Left.size(), std::size_t((Near + kSearch + kReadPast) * Sound.SampleRate));
    std::vector<std::int16_t> stereo;
    stereo.reserve(2 * Frames);
    for (std::size_t I = 0; I < Frames; ++I) {
        const auto sample = std::int16_t(std::lround(std::clamp(Sound.Left[I], -1.0f, 1.0f) * 32767));
        stereo.insert(stereo.end(), {sample, sample});
    }
    return testdvd::ToneStep(stereo, Sound.SampleRate, Clock.ToneAt(Second - 1), Clock.ToneAt(Second),
                             Near - kSearch, Near + kSearch);
}

struct ClockCase {
    const char* Name;
    const char* Dvd; // its folder under the test DVDs, and its manifest
    const char* Label;
    int Width, Height; // of its pictures
    RunFormat Output;
    RunSplit Pieces;
};

void PrintTo(const ClockCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RunClockDvd : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RunClockDvd, EveryPieceOpensWithItsFirstMomentAndKeepsItsLength) {
    const ClockCase& C = GetParam();
    const testdvd::Title Title = testdvd::ReadManifest(C.Dvd).Titles.at(0);
    TempFolder Out;
    AppHarness H;
    H.WriteDrives({{'D', testdvd::Folder() + C.Dvd}}, {{'D', C.Label}});
    if (C.Output == RunFormat::Mp4) {
        // The output dialog opens on the video formats with the MP4 profile last chosen.
        H.Folder().Write("Vantlor.ini",
                         "[LastSettings]\nLastOutputFormat=3\nLastMP4Profile=MP4 - MPEG-4 Video\n");
        H.Folder().Write("LastVideoProfile.pf", "");
    }
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { ChooseFormat(H, D, C.Output); });
        ASSERT_EQ(F->TaskList.size(), 1u);
        DVDConvertTask& Task = *F->TaskList[0];
        Task.Checked = true;
        ChooseSplit(H, F, Task, C.Pieces, kPieceMinutes);
        Statuses = ConvertChecked(H, F, Out.Path());
    });
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<RunPiece> Pieces = C.Pieces == RunSplit::ByChapter
                                             ? ChapterPieces(Title.Chapters)
                                             : TimePieces(Title.Duration, kPieceMinutes * 60.0);
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), Pieces.size());
    const double Rate = Title.Clock.Rate;
    for (std::size_t I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I]);
        const RunPiece& P = Pieces[I];
        const AudioProbe Sound = ExpectFileLasts(Files[I], P.Length, C.Output == RunFormat::Mp4);
        if (C.Output == RunFormat::Mp4) {
            EXPECT_NEAR(FirstPictureNumber(Files[I], C.Width, C.Height),
                        testdvd::PictureAt(P.Start + 0.001, Rate), 1);
        } else {
            // The title's tone steps at its first whole second after the piece's start.
            const double Second = std::ceil(P.Start + 0.1);
            if (Second + 0.2 < P.Start + P.Length)
                EXPECT_NEAR(ToneStepIn(Sound, Title.Clock, Second, Second - P.Start), Second - P.Start,
                            1 / Rate);
        }
    }
}

const ClockCase kClockCases[] = {
    {"NtscByChapterMp4", "clockntsc", "VANTLOR_NTSC", 720, 480, RunFormat::Mp4, RunSplit::ByChapter},
    {"NtscByTimeFlac", "clockntsc", "VANTLOR_NTSC", 720, 480, RunFormat::Flac, RunSplit::ByTime},
    {"PalByChapterFlac", "clockpal", "VANTLOR_PAL", 352, 288, RunFormat::Flac, RunSplit::ByChapter},
    {"PalByTimeMp4", "clockpal", "VANTLOR_PAL", 352, 288, RunFormat::Mp4, RunSplit::ByTime},
};

INSTANTIATE_TEST_SUITE_P(Titles, RunClockDvd, ::testing::ValuesIn(kClockCases),
                         testing_support::NamedBy<&ClockCase::Name>{});

} // namespace
