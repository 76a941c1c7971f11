// Titles of the generated test DVDs converted by the engine into MP3 and WAV files through the
// encoder plug-ins, with the host classes used as the conversion callbacks use them, and the files
// read back with the codec library: codec, rate, channels, length, tags and the stream's tone.
// Also the results a run gives when the plug-in is missing or cannot write its file.

#include "conversion/EncoderPlugin.h"
#include "conversion/ResampleContainer.h"
#include "engine/dvd/DVDEngine.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Converts one audio stream of a test title through the real engine and encoder plug-ins, then
// decodes what was written and measures it. Convert sets up an engine and hands it the callbacks
// of a PluginOutputs, whose Open, Encode and Close turn the delivered samples into numbered files.
// Encode and Close use the plug-in and container that Open made, so they may run only between a
// successful Open and its Close. The paths and name records outlive the run; the tests pass the
// paths to Probe, and its samples to ExpectTone.
const std::string kDvdFolder = testing_support::BinaryDir() + "/dvd/tests/";
const std::string kMulti = kDvdFolder + "multi";
// In seconds, either way: 2400 samples at 48000 Hz, a little over two MP3 frames of 1152 samples,
// which leaves room for the padding an encoder adds.
constexpr double kDurationTolerance = 0.05;

// Only builds the path and does not check that the file exists; the failure test relies on this to
// name a plug-in that is not there.
std::string PluginPath(const std::string& Name) {
    return testing_support::BinDir() + "/" + Name + ".dll";
}

// The application's side of a run for an audio task: a plug-in and a resample container per
// output file, a tag object during the open.
class PluginOutputs {
public:
    std::string Plugin;
    std::vector<AudioParamPair> Pairs;
    std::string Folder;
    std::string Extension;
    std::vector<std::string> Paths; // of the files opened
    std::vector<OutputNameInfo> Names;

    // Matters when a run ends between Open and Close. The container goes first, then the plug-in,
    // and FBlock, to which both were given a pointer, is still alive for both.
    ~PluginOutputs() {
        FContainer.reset();
        FPlugin.reset();
    }

    // The callbacks carry a bare pointer to this object, so it must stay in place and outlive the
    // run.
    DVDEngineCallbacks Callbacks() {
        DVDEngineCallbacks cb{};
        cb.User = this;
        cb.OpenOutput = [](void* U, const VideoFrameDesc*, const AudioStreamDesc* A,
                           const OutputNameInfo* N) { return static_cast<PluginOutputs*>(U)->Open(*A, *N); };
        cb.AudioSamples = [](void* U, const std::int16_t* S, std::uint32_t Bytes, std::int32_t, std::int32_t,
                             std::int32_t,
                             std::int32_t) { return static_cast<PluginOutputs*>(U)->Encode(S, Bytes); };
        cb.CloseOutput = [](void* U) { return static_cast<PluginOutputs*>(U)->Close(); };
        // Asks the file system for the size of the newest file. Paths.back() needs at least one
        // successful Open before it; a size that cannot be read counts as 0.
        cb.OutputSize = [](void* U) -> std::int64_t {
            auto* self = static_cast<PluginOutputs*>(U);
            std::error_code error;
            auto size = std::filesystem::file_size(self->Paths.back(), error);
            return error ? 0 : static_cast<std::int64_t>(size);
        };
        return cb;
    }

private:
    bool Open(const AudioStreamDesc& Audio, const OutputNameInfo& Name) {
        // Numbered by the files opened so far: the first is piece1, the second piece2. A failed
        // open adds no path, so it uses up no number.
        std::string path = Folder + "/piece" + std::to_string(Paths.size() + 1) + "." + Extension;
        FPlugin = std::make_unique<EncoderPlugin>(Plugin);
        FContainer = std::make_unique<ResampleContainer>(&FBlock);
        // The engine delivers 16-bit interleaved stereo at the stream's rate.
        FContainer->SetInputFormat(16, kLayoutInterleaved, Audio.SampleRate, 2);
        MyID3TagImp tag;
        tag.SetName(("Piece " + std::to_string(Name.ClipsNumber)).c_str());
        tag.SetArtist(Name.AudioLanguage);
        // Pairs may be empty, as for the WAV cases; the count of 0 then goes with the pointer. On
        // a negative result both objects are dropped and false goes back to the engine, which the
        // last test sees as dcrEncoderInitFailure.
        if (FPlugin->Open(path, &tag, &FBlock, Pairs.data(), static_cast<std::int32_t>(Pairs.size())) < 0) {
            FPlugin.reset();
            FContainer.reset();
            return false;
        }
        Paths.push_back(path);
        Names.push_back(Name);
        return true;
    }

    bool Encode(const std::int16_t* Samples, std::uint32_t Bytes) {
        // A stereo frame of 16-bit samples is 4 bytes, so the shift turns bytes into frames: 4608
        // bytes are 1152 frames. The plug-in is called only if the container took the samples, and
        // reads its result from the shared FBlock.
        return FContainer->Process(Samples, static_cast<std::int32_t>(Bytes >> 2)) &&
               FPlugin->Encode(&FBlock) >= 0;
    }

    bool Close() {
        // Flush may leave a last block in FBlock, which has to be encoded before the plug-in
        // closes or the end of the sound would be lost. With nothing produced the encode is
        // skipped. The plug-in is closed even if this step failed, and either failure makes the
        // result false.
        bool ok = FContainer->Flush() && (FBlock.Produced == 0 || FPlugin->Encode(&FBlock) >= 0);
        if (FPlugin->Close(1) < 0) ok = false;
        FPlugin.reset();
        FContainer.reset();
        return ok;
    }

    AudioExchangeBlock FBlock;
    std::unique_ptr<EncoderPlugin> FPlugin;
    std::unique_ptr<ResampleContainer> FContainer;
};

// What the codec library reads from a file.
struct FileProbe {
    bool Opened = false;
    std::string Codec;
    int Rate = 0;
    int Channels = 0;
    double Seconds = 0;
    std::string Title;
    std::vector<float> Left;
};

// Decodes the whole file instead of believing its header, so Seconds comes from samples really
// decoded. Any early return leaves Opened false, though some fields may be filled by then; callers
// check Opened first.
FileProbe Probe(const std::string& Path) {
    FileProbe probe;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) return probe;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> closer(
        format, [](AVFormatContext* F) { avformat_close_input(&F); });
    if (avformat_find_stream_info(format, nullptr) < 0) return probe;
    int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return probe;
    const AVCodecParameters* par = format->streams[index]->codecpar;
    if (const AVDictionaryEntry* e = av_dict_get(format->metadata, "title", nullptr, 0))
        probe.Title = e->value;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return probe;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* C) { avcodec_free_context(&C); });
    avcodec_parameters_to_context(context.get(), par);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return probe;
    // The decoder's name, not the format's: MP3 reads as "mp3float" here, which is what the cases
    // expect.
    probe.Codec = codec->name;
    probe.Rate = par->sample_rate;
    probe.Channels = par->ch_layout.nb_channels;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::int64_t frames = 0;
    // Takes every frame the decoder has ready and keeps the left channel as floats of about -1 to
    // 1. Planar formats have it in plane 0; interleaved S16 has it at every Channels-th sample.
    // Any other format gives zeros, so the length still counts but the tone check fails.
    auto drain = [&] {
        while (avcodec_receive_frame(context.get(), frame) == 0) {
            frames += frame->nb_samples;
            for (int i = 0; i < frame->nb_samples; ++i) {
                float v = 0;
                if (frame->format == AV_SAMPLE_FMT_FLTP)
                    v = reinterpret_cast<const float*>(frame->extended_data[0])[i];
                else if (frame->format == AV_SAMPLE_FMT_S16)
                    v = reinterpret_cast<const std::int16_t*>(frame->data[0])[i * probe.Channels] / 32768.0f;
                else if (frame->format == AV_SAMPLE_FMT_S16P)
                    v = reinterpret_cast<const std::int16_t*>(frame->extended_data[0])[i] / 32768.0f;
                probe.Left.push_back(v);
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(context.get(), packet) >= 0) drain();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended; the drain after it collects the
    // frames still held back, without which the length would come out short.
    avcodec_send_packet(context.get(), nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    probe.Seconds = probe.Rate ? double(frames) / probe.Rate : 0;
    probe.Opened = true;
    return probe;
}

// The amplitude of the frequency Hz in Samples (Goertzel).
double Amplitude(const std::vector<float>& Samples, int Rate, double Hz) {
    double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * Hz / Rate);
    double s1 = 0, s2 = 0;
    for (float x : Samples) {
        double s = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude at Hz. A sine of amplitude A over N samples has magnitude about A * N
    // / 2, hence the factor 2 and the division by N below. Rounding can make a tiny power
    // negative, so it is clamped before the root; no samples give 0.
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return Samples.empty() ? 0 : 2.0 * std::sqrt(std::max(power, 0.0)) / Samples.size();
}

void ExpectTone(const FileProbe& File, double Hz) {
    double own = Amplitude(File.Left, File.Rate, Hz);
    EXPECT_GT(own, 0.02) << "the tone of " << Hz << " Hz is missing";
    // The neighbours must stay below a twentieth of the tone. For 440 Hz they are 330 and 660, and
    // 660 is the tone of the same title's other audio stream, so converting the wrong stream fails
    // here.
    for (double other : {Hz * 0.75, Hz * 1.5})
        EXPECT_LT(Amplitude(File.Left, File.Rate, other), own / 20) << other << " Hz";
}

// Title and Audio count from 0. The setters all come before Convert, and the structures passed by
// pointer live until it returns. A folder that does not open gives 255, which fails the callers'
// comparison with the result they expect.
std::uint8_t Convert(PluginOutputs& Outputs, int Title, int Audio, int SplitMode = 0,
                     const std::vector<std::uint8_t>& Chapters = {}) {
    dvd::DvdEngineImpl engine;
    if (!engine.OpenDVDFolder(kMulti.c_str())) return 255;
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, kConvertOptionsFullVolume};
    engine.SetConvertOptions(&options);
    DVDEngineCallbacks callbacks = Outputs.Callbacks();
    engine.SetCallbacks(&callbacks);
    engine.SetSplitMode(SplitMode, 0);
    SplitClip none{-1.0, -1.0};
    engine.SetClips(1, &none);
    // Zero-filled, so chapters beyond the given list stay unselected. The list must not be longer
    // than kSplitChapterFlagCount.
    std::uint8_t flags[kSplitChapterFlagCount] = {};
    std::copy(Chapters.begin(), Chapters.end(), flags);
    engine.SetSplitChapters(flags);
    engine.SetTitle(Title);
    engine.SetAudioStream(Audio);
    engine.SetOutputKind(kOutputKindAudio);
    return engine.Convert();
}

struct FileCase {
    const char* Name;
    const char* Plugin;
    std::vector<AudioParamPair> Pairs;
    const char* Extension;
    int Title, Audio;
    const char* Codec;
    int Rate;
    double Seconds;
    double Tone;
};

// GoogleTest finds this overload by itself and prints the case's name in messages instead of the
// raw bytes of the structure.
void PrintTo(const FileCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ConvertToFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(ConvertToFileTest, TheFileHoldsTheTitlesToneAndLength) {
    const FileCase& c = GetParam();
    testing_support::TempFolder folder;
    PluginOutputs outputs;
    outputs.Plugin = PluginPath(c.Plugin);
    outputs.Pairs = c.Pairs;
    outputs.Folder = folder.Path();
    outputs.Extension = c.Extension;
    ASSERT_EQ(Convert(outputs, c.Title, c.Audio), dcrDone);
    ASSERT_EQ(outputs.Paths.size(), 1u);
    FileProbe file = Probe(outputs.Paths[0]);
    ASSERT_TRUE(file.Opened);
    EXPECT_EQ(file.Codec, c.Codec);
    EXPECT_EQ(file.Rate, c.Rate);
    EXPECT_EQ(file.Channels, 2);
    EXPECT_NEAR(file.Seconds, c.Seconds, kDurationTolerance);
    ExpectTone(file, c.Tone);
}

// Each row has its own tone, so a mixed-up title or stream shows. The last row expects 96000 Hz:
// the stream's own rate must reach the file. The row names become part of the test names, so they
// may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    MultiDvd, ConvertToFileTest,
    testing::Values(
        // CBR 128 kbit/s, joint stereo.
        FileCase{"Ac3ToMp3",
                 "Encoder_lame",
                 {{0, 0}, {1, 128}, {6, 1}},
                 "mp3",
                 0,
                 0,
                 "mp3float",
                 48000,
                 12.0,
                 440},
        FileCase{"MpegAudioToMp3",
                 "Encoder_lame",
                 {{0, 0}, {1, 128}, {6, 1}},
                 "mp3",
                 2,
                 1,
                 "mp3float",
                 48000,
                 6.0,
                 990},
        FileCase{"DtsToWav", "Encoder_WAVE", {}, "wav", 4, 0, "pcm_s16le", 48000, 4.0, 1100},
        FileCase{"Lpcm96ToWav", "Encoder_WAVE", {}, "wav", 3, 1, "pcm_s16le", 96000, 5.6, 1320}),
    [](const testing::TestParamInfo<FileCase>& I) { return std::string(I.param.Name); });

// Split mode 2 with flags 1, 0, 1 must give two files of 4 seconds, not one of 8, and leave out
// the middle chapter.
TEST(ConvertToFileTest, ChaptersBecomeFilesOfTheirOwn) {
    testing_support::TempFolder folder;
    PluginOutputs outputs;
    outputs.Plugin = PluginPath("Encoder_lame");
    outputs.Pairs = {{0, 0}, {1, 128}};
    outputs.Folder = folder.Path();
    outputs.Extension = "mp3";
    ASSERT_EQ(Convert(outputs, 0, 1, 2, {1, 0, 1}), dcrDone);
    ASSERT_EQ(outputs.Paths.size(), 2u);
    // Chapter indexes count from 0 and keep the gap, while the number in the title tag counts
    // pieces from 1: the second file is "Piece 2" but holds chapter 2, the third one.
    const int chapters[] = {0, 2};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(outputs.Paths[i]);
        FileProbe file = Probe(outputs.Paths[i]);
        ASSERT_TRUE(file.Opened);
        EXPECT_NEAR(file.Seconds, 4.0, kDurationTolerance);
        EXPECT_EQ(file.Title, "Piece " + std::to_string(i + 1));
        int chapter = outputs.Names[i].ChapterIndex; // the record is packed: read the field by value
        EXPECT_EQ(chapter, chapters[i]);
        ExpectTone(file, 660);
    }
}

TEST(ConvertToFileTest, APluginThatCannotOpenEndsTheRunWithEncoderInitFailure) {
    testing_support::TempFolder folder;
    struct Case {
        const char* Name;
        std::string Plugin;
        std::string Folder;
    };
    // The second folder fails because its parents do not exist, so the outcome does not depend on
    // the user's permissions.
    const Case cases[] = {
        {"missing plug-in", PluginPath("Encoder_None"), folder.Path()},
        {"unwritable folder", PluginPath("Encoder_WAVE"), folder.Path() + "/no/such/folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PluginOutputs outputs;
        outputs.Plugin = c.Plugin;
        outputs.Folder = c.Folder;
        outputs.Extension = "wav";
        EXPECT_EQ(Convert(outputs, 1, 0), dcrEncoderInitFailure);
        // Open records a path only after the plug-in has accepted it, so a refused open must leave
        // the list empty.
        EXPECT_TRUE(outputs.Paths.empty());
    }
}

} // namespace
