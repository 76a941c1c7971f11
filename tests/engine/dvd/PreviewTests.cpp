// Preview playback: pictures of the opened title delivered through the preview callback on the
// calling thread, paced by the clock, seeking, refreshing and the luminance settings. Pictures are
// identified by holding them against FFmpeg's own decode of the title's video.

#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PreviewPlayer.h"
#include "platform/core/Clock.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/WaitFor.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <memory>
#include <thread>
#include <vector>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
constexpr int kFrameMs = 40;      // one picture of the generated 25 fps video
constexpr int kTitleFrames = 300; // title 1 of the multi DVD: 12 seconds

struct Delivered {
    std::thread::id Thread;
    VideoFrameDesc Desc{};
    std::vector<std::uint8_t> Data;
};

struct Collector {
    std::vector<Delivered> Frames;
    static bool OnFrame(void* User, const std::uint8_t* Data, const VideoFrameDesc* Frame) {
        auto* self = static_cast<Collector*>(User);
        Delivered d{std::this_thread::get_id(), *Frame, {}};
        d.Data.assign(Data, Data + std::size_t(Frame->Width) * Frame->Height * 3 / 2);
        self->Frames.push_back(std::move(d));
        return true;
    }
};

// The luma planes of the first pictures of the title set's first VOB (title 1 comes first), decoded
// by FFmpeg.
struct Reference {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<std::uint8_t>> Luma;
};

const Reference& TitleOnePictures() {
    static Reference ref = [] {
        Reference r;
        std::string path = kMulti + "/VIDEO_TS/VTS_01_1.VOB";
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return r;
        avformat_find_stream_info(format, nullptr);
        int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec =
            index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
        AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (context) {
            avcodec_parameters_to_context(context, format->streams[index]->codecpar);
            avcodec_open2(context, codec, nullptr);
            AVPacket* packet = av_packet_alloc();
            AVFrame* frame = av_frame_alloc();
            auto drain = [&] {
                while (avcodec_receive_frame(context, frame) == 0) {
                    r.Width = frame->width, r.Height = frame->height;
                    std::vector<std::uint8_t> y(std::size_t(r.Width) * r.Height);
                    for (int row = 0; row < r.Height; ++row)
                        std::copy_n(frame->data[0] + std::ptrdiff_t(row) * frame->linesize[0], r.Width,
                                    y.begin() + std::ptrdiff_t(row) * r.Width);
                    r.Luma.push_back(std::move(y));
                }
            };
            while (int(r.Luma.size()) < kTitleFrames && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(context, packet) == 0) drain();
                av_packet_unref(packet);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
            avcodec_free_context(&context);
        }
        avformat_close_input(&format);
        return r;
    }();
    return ref;
}

// Every so many luma samples are compared: the moving parts of the test picture cover the whole of it.
constexpr std::size_t kSampleStride = 7;

// The index of the reference picture the delivered one is (closest luma), or -1.
int PictureIndex(const Delivered& Frame) {
    const Reference& ref = TitleOnePictures();
    if (Frame.Desc.Width != ref.Width || Frame.Desc.Height != ref.Height) return -1;
    int best = -1;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < ref.Luma.size(); ++i) {
        long distance = 0;
        for (std::size_t p = 0; p < ref.Luma[i].size(); p += kSampleStride)
            distance += std::abs(int(ref.Luma[i][p]) - int(Frame.Data[p]));
        if (distance < bestDistance) bestDistance = distance, best = int(i);
    }
    return best;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Engine.OpenDVDFolder(kMulti.c_str()));
        ASSERT_GE(int(TitleOnePictures().Luma.size()), kTitleFrames);
        DVDEngineCallbacks callbacks{};
        callbacks.User = &Frames;
        callbacks.PreviewFrame = &Collector::OnFrame;
        Engine.SetCallbacks(&callbacks);
        Engine.SetTitle(0);
    }
    // Moves the virtual clock on by Ms in steps of one picture, letting the preview run at each. A step
    // that waits for its reads longer than the window does (as on a loaded machine) ends through later
    // pumps: each is waited for before the clock moves on, so that no picture is passed over.
    void Run(int Ms) {
        for (int t = 0; t < Ms; t += kFrameMs) {
            Clock.Advance(kFrameMs);
            Engine.PumpPreview();
            Settle();
        }
    }
    // Pumps until no step goes on alone: its picture, and the start of a play, come with its end.
    void Settle() {
        EXPECT_TRUE(testing_support::RunUntil([&] { return !Engine.PreviewPending(); },
                                              [&] { Engine.PumpPreview(); }))
            << "a step never ended";
    }
    // Refreshes the picture and waits for it: a refresh whose step waits for the disc (as reads may on
    // a loaded machine) delivers its picture later, through the pump.
    void Refresh() {
        const std::size_t before = Frames.Frames.size();
        Engine.RefreshFrame();
        EXPECT_TRUE(testing_support::RunUntil(
            [&] { return Frames.Frames.size() > before && !Engine.PreviewPending(); },
            [&] { Engine.PumpPreview(); }))
            << "no picture came";
    }
    win::VirtualClock Clock{1000};
    win::ScopedClock Installed{Clock};
    dvd::DvdEngineImpl Engine;
    Collector Frames;
};

TEST_F(PreviewTest, PlayDeliversEveryPictureAtTheTitleRateOnTheCallingThread) {
    EXPECT_FALSE(Engine.IsPlaying());
    Engine.Play(false);
    ASSERT_TRUE(Engine.IsPlaying());
    Settle();
    ASSERT_EQ(Frames.Frames.size(), 1u); // the first picture before the clock moves
    Run(2000);
    EXPECT_NEAR(Engine.GetPosition(), 2.0, kFrameSeconds);
    // One picture per frame period of the clock, in order, none left out.
    ASSERT_NEAR(double(Frames.Frames.size()), 51.0, 1.0);
    for (std::size_t i = 0; i < Frames.Frames.size(); ++i) {
        const Delivered& f = Frames.Frames[i];
        SCOPED_TRACE("picture " + std::to_string(i));
        EXPECT_EQ(f.Thread, std::this_thread::get_id());
        EXPECT_EQ(f.Desc.PixelFormat, kPixelFormatYUV420);
        EXPECT_GT(f.Desc.AspectRatio, 0.0);
        EXPECT_NEAR(PictureIndex(f), int(i), 1);
    }
    // Stopped, the clock moves on without a picture.
    Engine.Stop();
    EXPECT_FALSE(Engine.IsPlaying());
    std::size_t stopped = Frames.Frames.size();
    Run(400);
    EXPECT_EQ(Frames.Frames.size(), stopped);
    // Played again, it goes on from where it stopped.
    Engine.Play(false);
    Settle();
    ASSERT_EQ(Frames.Frames.size(), stopped + 1);
    EXPECT_NEAR(PictureIndex(Frames.Frames.back()), 50, 1);
}

TEST_F(PreviewTest, PlayEndsWithTheTitle) {
    Engine.SetTitle(1); // three seconds
    Engine.Play(false);
    Settle();
    Run(2800);
    EXPECT_TRUE(Engine.IsPlaying());
    Run(800);
    EXPECT_FALSE(Engine.IsPlaying());
    EXPECT_NEAR(double(Frames.Frames.size()), 75.0, 1.0);
}

TEST_F(PreviewTest, SeeksLandOnTheirPictureAndRefreshShowsItAgain) {
    struct Case {
        const char* Name;
        bool Chapter;
        double Target; // seconds, or the chapter from 0
        int Picture;
    };
    // Forward and back again: an earlier target reads the title from its start once more.
    const Case cases[] = {
        {"seek 5 s", false, 5.0, 125},  {"chapter 2", true, 1, 100}, {"chapter 3", true, 2, 200},
        {"seek 1.5 s", false, 1.5, 37}, {"chapter 1", true, 0, 0},   {"seek 11.9 s", false, 11.9, 297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Chapter)
            Engine.SeekToChapter(int(c.Target));
        else
            Engine.Seek(c.Target);
        EXPECT_NEAR(Engine.GetPosition(), c.Picture * kFrameSeconds, kFrameSeconds);
        Frames.Frames.clear();
        Refresh();
        ASSERT_EQ(Frames.Frames.size(), 1u);
        EXPECT_NEAR(PictureIndex(Frames.Frames[0]), c.Picture, 1);
        Refresh();
        ASSERT_EQ(Frames.Frames.size(), 2u);
        EXPECT_EQ(Frames.Frames[1].Data, Frames.Frames[0].Data);
    }
}

TEST_F(PreviewTest, SeekWhilePlayingGoesOnFromTheTarget) {
    Engine.Play(false);
    Settle();
    Run(400);
    Engine.SeekToChapter(2);
    Settle();
    EXPECT_TRUE(Engine.IsPlaying());
    ASSERT_FALSE(Frames.Frames.empty());
    EXPECT_NEAR(PictureIndex(Frames.Frames.back()), 200, 1);
    Run(400);
    EXPECT_NEAR(PictureIndex(Frames.Frames.back()), 210, 1);
    EXPECT_NEAR(Engine.GetPosition(), 8.4, kFrameSeconds);
}

TEST_F(PreviewTest, LuminanceGainAndOffsetChangeTheLumaOnly) {
    Engine.Seek(2.0);
    Refresh();
    ASSERT_EQ(Frames.Frames.size(), 1u);
    const Delivered original = Frames.Frames[0];
    const std::size_t luma = std::size_t(original.Desc.Width) * original.Desc.Height;
    struct Case {
        int Gain;
        int Offset;
    };
    const Case cases[] = {{256, 0}, {64, 0}, {128, 100}, {128, -150}, {0, 150}, {200, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gain " + std::to_string(c.Gain) + " offset " + std::to_string(c.Offset));
        Engine.SetLuminanceGain(c.Gain);
        Engine.SetLuminanceOffset(c.Offset);
        Refresh();
        const Delivered& changed = Frames.Frames.back();
        ASSERT_EQ(changed.Data.size(), original.Data.size());
        int wrong = 0;
        for (std::size_t p = 0; p < luma; ++p)
            wrong += changed.Data[p] != std::clamp(original.Data[p] * c.Gain / 128 + c.Offset, 0, 255);
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(std::equal(original.Data.begin() + std::ptrdiff_t(luma), original.Data.end(),
                               changed.Data.begin() + std::ptrdiff_t(luma)));
    }
}

TEST_F(PreviewTest, OpeningAnotherSourceEndsThePlay) {
    Engine.Play(false);
    Run(200);
    ASSERT_TRUE(Engine.OpenDVDFolder(kMulti.c_str()));
    EXPECT_FALSE(Engine.IsPlaying());
    std::size_t before = Frames.Frames.size();
    Run(200);
    EXPECT_EQ(Frames.Frames.size(), before);
}

TEST(PreviewPumpTest, TheProcessPumpDrivesTheEnginesPlay) {
    win::VirtualClock clock{1000};
    win::ScopedClock installed{clock};
    DVDEngine* engine = CreateDVDEngine();
    // No sound card is touched: the sound goes to a silent output.
    static_cast<dvd::DvdEngineImpl*>(engine)->SetAudioOutputs(
        [] { return std::make_unique<dvd::SilentAudioOutput>(); });
    ASSERT_TRUE(engine->OpenDVDFolder(kMulti.c_str()));
    Collector frames;
    DVDEngineCallbacks callbacks{};
    callbacks.User = &frames;
    callbacks.PreviewFrame = &Collector::OnFrame;
    engine->SetCallbacks(&callbacks);
    engine->SetTitle(0);
    engine->Seek(0);
    engine->Play(true);
    // A step that waits for its reads longer than the window does (as on a loaded machine) delivers
    // its picture through a later pump.
    auto settled = [&] {
        return testing_support::RunUntil([&] { return !engine->PreviewPending(); },
                                         [] { PumpDVDEnginePreview(); });
    };
    ASSERT_TRUE(settled());
    ASSERT_EQ(frames.Frames.size(), 1u);
    clock.Advance(400);
    PumpDVDEnginePreview();
    ASSERT_TRUE(settled());
    engine->Stop();
    ASSERT_EQ(frames.Frames.size(), 2u);
    EXPECT_NEAR(PictureIndex(frames.Frames.back()), 10, 1);
    engine->SetCallbacks(nullptr);
    static_cast<dvd::DvdEngineImpl*>(engine)->SetAudioOutputs(nullptr);
}

// The sub-picture streams of title 1 both show a white bar from 0.5 to 1.5 seconds, at x 100-249
// and y 240-255 of the 720 x 576 sub-picture raster: in the 352 x 288 picture, x 49-122 and y 120-127.
TEST_F(PreviewTest, TheChosenSubPictureIsDrawnOverThePicture) {
    struct Case {
        const char* Name;
        int Stream;
        double Seconds;
        int Offset;
        int Top, Bottom; // picture rows of the bar; Top > Bottom: none
    };
    const Case cases[] = {
        {"no stream", 0, 1.0, 0, 1, 0},
        {"first stream", 1, 1.0, 0, 120, 127},
        {"second stream", 2, 1.0, 0, 120, 127},
        {"before it shows", 1, 0.3, 0, 1, 0},
        {"after it ended", 1, 1.8, 0, 1, 0},
        {"moved up", 1, 1.0, -100, 70, 77},
        {"moved down", 1, 1.0, 200, 220, 227},
        {"cut off at the top", 1, 1.0, -250, 0, 2},
        {"moved out of the picture", 1, 1.0, -500, 1, 0},
        {"an unknown stream", 9, 1.0, 0, 1, 0},
    };
    constexpr int kLeft = 49, kRight = 122, kWhite = 235;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine.SetSubtitleStream(0);
        Engine.SetSubtitleOffset(0);
        Engine.Seek(c.Seconds);
        Frames.Frames.clear();
        Refresh();
        Engine.SetSubtitleStream(c.Stream);
        Engine.SetSubtitleOffset(c.Offset);
        Refresh();
        ASSERT_EQ(Frames.Frames.size(), 2u);
        const Delivered& plain = Frames.Frames[0];
        const Delivered& drawn = Frames.Frames[1];
        const int width = drawn.Desc.Width;
        ASSERT_EQ(width, 352);
        ASSERT_EQ(drawn.Data.size(), plain.Data.size());
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < drawn.Desc.Height; ++y)
            for (int x = 0; x < width; ++x) {
                std::size_t at = std::size_t(y) * width + x;
                bool inside = y >= c.Top && y <= c.Bottom && x >= kLeft && x <= kRight;
                if (inside)
                    wrongInside += std::abs(drawn.Data[at] - kWhite) > 1;
                else
                    wrongOutside += drawn.Data[at] != plain.Data[at];
            }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
        // White has no colour: the chroma under the bar is neutral.
        if (c.Top <= c.Bottom) {
            std::size_t chroma = std::size_t(width) * drawn.Desc.Height +
                                 std::size_t((c.Top + 1) / 2) * (width / 2) + (kLeft + 1) / 2;
            EXPECT_NEAR(drawn.Data[chroma], 128, 1);
        }
    }
}

// The decoder's parser reads a little past the data it is given, and the last payload of a read can
// end with the buffer's blocks: the buffer carries zeroed padding after them, from the first read
// on, after a seek back to the start and to the title's end.
TEST(PreviewPlayerBufferTest, TheReadBufferCarriesTheDecodersZeroedPadding) {
    std::string error;
    auto disc = dvd::OpenDiscSource(kMulti, error);
    ASSERT_TRUE(disc) << error;
    // The buffer each read in order fills: the allocation behind it holds the decoder's input
    // padding after the blocks, and that padding is zero.
    int reads = 0;
    int unpadded = 0; // reads whose buffer had no room for the padding
    int dirty = 0;    // reads whose padding was not all zero
    WatchedSource source(*disc, {[&](const std::uint8_t* Buffer, int Count) {
                                     ++reads;
                                     const std::size_t blocks = std::size_t(Count) * dvd::kBlockSize;
                                     // The buffer is a vector's own allocation: the allocator knows how
                                     // far it reaches, and only within that are the bytes after the
                                     // blocks read.
                                     if (malloc_usable_size(const_cast<std::uint8_t*>(Buffer)) <
                                         blocks + dvd::kDecoderInputPadding)
                                         ++unpadded;
                                     else if (std::any_of(Buffer + blocks,
                                                          Buffer + blocks + dvd::kDecoderInputPadding,
                                                          [](std::uint8_t b) { return b != 0; }))
                                         ++dirty;
                                 },
                                 nullptr});
    dvd::PreviewPlayer player(source, 0, 0);
    ASSERT_TRUE(player.MoveTo(2.0));
    ASSERT_TRUE(player.MoveTo(0.5)); // earlier: a seek
    EXPECT_TRUE(player.MoveTo(1e6));
    EXPECT_TRUE(player.Ended());
    EXPECT_GT(reads, 2);
    EXPECT_EQ(unpadded, 0);
    EXPECT_EQ(dirty, 0);
}

} // namespace
