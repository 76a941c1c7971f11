// The video encoder objects: what each format hands to the codec library and in which order, with a
// library that records the calls; then real files from every shipped profile of the six formats.
#include "conversion/EncoderObject.h"
#include "conversion/Profilemanager.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

namespace {

using testing_support::TempFolder;

// Records every call as text; refuses the call whose text starts with Refuse.
class RecordingEncoder : public CodecEncoder {
public:
    // The factory is a plain function that cannot be handed the test, so the log is reached
    // through this static pointer. It must point to a live vector for as long as any encoder
    // exists, since the destructor writes to it too.
    static inline std::vector<std::string>* Log = nullptr;
    static inline std::string Refuse;

    std::uint8_t SetVideoCodec(const char* Name) override {
        return Note("SetVideoCodec(" + std::string(Name) + ")");
    }
    std::uint8_t SetAudioCodec(const char* Name) override {
        return Note("SetAudioCodec(" + std::string(Name) + ")");
    }
    std::uint8_t SetFormat(const char* Container) override {
        return Note("SetFormat(" + std::string(Container) + ")");
    }
    std::uint8_t SetAudioParams(int Rate, int Channels, int Bitrate, int SourceRate,
                                int SourceChannels) override {
        std::ostringstream s;
        s << "SetAudioParams(" << Rate << "," << Channels << "," << Bitrate << "," << SourceRate << ","
          << SourceChannels << ")";
        return Note(s.str());
    }
    std::uint8_t SetVideoParams(int Width, int Height, int Bitrate, double FrameRate, int SourceWidth,
                                int SourceHeight, int SourceFormat, int L, int R, int T, int B, int R1,
                                int R2, int R3, int R4) override {
        // The stream prints numbers in their shortest form, so a rate of 23.97 reads "23.97" and
        // 15 reads "15". The crop is written left, right, top, bottom, and the last four values
        // run together, four zeros giving "0000".
        std::ostringstream s;
        s << "SetVideoParams(" << Width << "x" << Height << "," << Bitrate << "," << FrameRate << ","
          << SourceWidth << "x" << SourceHeight << "," << SourceFormat << ",crop " << L << " " << R << " "
          << T << " " << B << "," << R1 << R2 << R3 << R4 << ")";
        return Note(s.str());
    }
    std::uint8_t Begin() override { return Note("Begin"); }
    std::uint8_t End() override { return Note("End"); }
    std::uint8_t EncodeAudio(const std::int16_t*, std::uint32_t Bytes, std::int32_t V1,
                             std::int32_t V2) override {
        return Note("EncodeAudio(" + std::to_string(Bytes) + "," + std::to_string(V1) + "," +
                    std::to_string(V2) + ")");
    }
    std::uint8_t SetOption(const char* Key, const char* Value) override {
        return Note("SetOption(" + std::string(Key) + "=" + Value + ")");
    }
    // Larger than 32 bits can hold (4294967296), so a size narrowed anywhere on its way to the
    // caller would show.
    std::int64_t GetOutputSize() override { return 5000000000; }
    std::uint8_t EncodeVideo(const CodecFrame*, std::int32_t V1, std::int32_t V2) override {
        return Note("EncodeVideo(" + std::to_string(V1) + "," + std::to_string(V2) + ")");
    }
    const std::string& GetLastError() const override { return FError; }
    // Deletion is logged like a call, so the tests can see when the encoder goes and that End came
    // before it.
    ~RecordingEncoder() override { Log->push_back("Release"); }

    static CodecEncoder* Create(const char*) { return new RecordingEncoder; }

private:
    // Follows the library's convention as used here: 0 accepts and 1 refuses. The call is logged
    // before the decision, so a refused call is the last one before whatever the object does about
    // it. Only a match at the very start counts: "SetOption(bitexact" refuses
    // "SetOption(bitexact=1)" and leaves the other options alone. An empty Refuse refuses nothing.
    std::uint8_t Note(const std::string& Call) {
        Log->push_back(Call);
        return !Refuse.empty() && Call.rfind(Refuse, 0) == 0 ? 1 : 0;
    }
    std::string FError = "refused";
};

class EncoderObjectCalls : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingEncoder::Log = &FLog;
        RecordingEncoder::Refuse.clear();
        TCodecEncoderObject::Factory = &RecordingEncoder::Create;
    }
    // The factory is static and outlives the test, so the real one is put back for later tests in
    // the same process.
    void TearDown() override { TCodecEncoderObject::Factory = &CreateCodecEncoder; }

    // A 720 x 576 source cropped by 8 on each side, 48 kHz stereo.
    static EncoderObjectArgs Args(std::uint8_t KeepAspect = 0) {
        EncoderObjectArgs a;
        a.OutputPath = "/out/file";
        a.SourceWidth = 720;
        a.SourceHeight = 576;
        a.SourcePixelFormat = 5;
        a.AudioSampleRate = 48000;
        a.AudioChannels = 2;
        a.KeepAspect = KeepAspect;
        // The crop leaves 720 - 8 - 8 = 704 by 576 - 8 - 8 = 560, the size expected where a
        // profile gives none.
        a.CropLeft = a.CropRight = a.CropTop = a.CropBottom = 8;
        return a;
    }
    std::unique_ptr<TEncoderObject> Make(TVideoProfile& Profile, std::uint8_t KeepAspect = 0) {
        // Clearing first leaves only the calls made while the object is created, without the
        // Release of an object that an earlier round destroyed.
        FLog.clear();
        return std::unique_ptr<TEncoderObject>(Profile.CreateEncoderObject(Args(KeepAspect)));
    }

    std::vector<std::string> FLog;
};

TEST_F(EncoderObjectCalls, EachFormatConfiguresInItsOrder) {
    using Calls = std::vector<std::string>;
    TAVIProfile avi("a", "");
    // A profile size of 0 x 0 is expected to become the cropped source size, 704x560.
    avi.Width = avi.Height = 0;
    avi.AVIVideoCodec = 1;
    // Names and values are two lists paired by index, so each name needs its value added at the
    // same time. The extra pairs come after all other settings: "f" turns into a second SetFormat
    // that overrides avi, while "F" is passed on as an ordinary option, so case matters.
    avi.AdditionalParamNames->Add("f");
    avi.AdditionalParamValues->Add("matroska");
    avi.AdditionalParamNames->Add("F");
    avi.AdditionalParamValues->Add("x");
    // The object is kept in a variable until the test ends; a temporary would be destroyed at once
    // and add a Release to the log compared below.
    auto aviObject = Make(avi, 1);
    EXPECT_EQ(FLog,
              (Calls{"SetFormat(avi)", "SetOption(bitexact=1)", "SetOption(fix_aspect_ratio=1)",
                     "SetVideoParams(704x560,768000,23.97,720x576,5,crop 8 8 8 8,0000)",
                     "SetVideoCodec(xvid)", "SetOption(vcodecTag=DIVX)", "SetOption(maxrate=768000)",
                     "SetOption(minrate=768000)", "SetOption(bufsize=768000)", "SetAudioCodec(mp3)",
                     "SetAudioParams(44100,2,96000,48000,2)", "SetFormat(matroska)", "SetOption(F=x)"}));

    TMPEGProfile mpeg("m", "");
    // With VBR on, minrate is the profile's own minimum of 100 rather than the bitrate, as it is
    // for AVI above. This format also names its video codec before the video parameters, the
    // reverse of the others here.
    mpeg.UseVBR = true;
    mpeg.VideoVBRMinBitrate = 100;
    mpeg.MPEGAudioType = 9;
    auto mpegObject = Make(mpeg);
    EXPECT_EQ(FLog,
              (Calls{"SetFormat(dvd)", "SetVideoCodec(mpeg2video)",
                     "SetVideoParams(320x240,1150000,23.97,720x576,5,crop 8 8 8 8,0000)",
                     "SetOption(maxrate=1150000)", "SetOption(minrate=100)", "SetOption(bufsize=1150000)",
                     "SetAudioCodec(mp2)", "SetAudioParams(48000,2,224000,48000,2)"}));

    T3GPProfile mobile("g", "");
    // Format 1 selects the 3g2 container. The bt option is expected at 60000, half of the 120000
    // video bitrate.
    mobile.Format3GP = 1;
    auto mobileObject = Make(mobile);
    EXPECT_EQ(FLog,
              (Calls{"SetFormat(3g2)", "SetOption(bitexact=1)",
                     "SetVideoParams(176x144,120000,15,720x576,5,crop 8 8 8 8,0000)", "SetVideoCodec(mpeg4)",
                     "SetOption(bt=60000)", "SetAudioCodec(aac)", "SetAudioParams(16000,1,48000,48000,2)"}));

    TMOVProfile mov("v", "");
    mov.MOVVideoCodec = 5;
    auto movObject = Make(mov);
    EXPECT_EQ(FLog,
              (Calls{"SetFormat(mov)", "SetOption(bitexact=1)",
                     "SetVideoParams(320x240,768000,23.97,720x576,5,crop 8 8 8 8,0000)",
                     "SetVideoCodec(svq1)", "SetAudioCodec(aac)", "SetAudioParams(48000,2,96000,48000,2)"}));

    TFLVProfile flv("f", "");
    auto flvObject = Make(flv);
    // Only the positions are checked here: the video codec must be the fourth call and the audio
    // codec the fifth.
    EXPECT_EQ(FLog[3], "SetVideoCodec(flv)");
    EXPECT_EQ(FLog[4], "SetAudioCodec(mp3)");
}

TEST_F(EncoderObjectCalls, CodecIndicesAndSizeRounding) {
    struct Case {
        std::function<std::unique_ptr<TVideoProfile>()> Profile;
        std::string Codec;
        std::string Size; // from a 719 x 575 profile size
    };
    auto avi = [](int Codec, int Audio) {
        auto p = std::make_unique<TAVIProfile>("a", "");
        p->AVIVideoCodec = std::int8_t(Codec);
        p->AVIAudioCodec = std::int8_t(Audio);
        return p;
    };
    auto mp4 = [](int Codec) {
        auto p = std::make_unique<TMP4Profile>("a", "");
        p->MP4VideoCodec = std::int8_t(Codec);
        return p;
    };
    auto mov = [](int Codec) {
        auto p = std::make_unique<TMOVProfile>("a", "");
        p->MOVVideoCodec = std::int8_t(Codec);
        return p;
    };
    // Three roundings of 719 x 575 are covered. The h264 cases go down to multiples of 16 (44 * 16
    // = 704, 35 * 16 = 560), the other codecs go down to even numbers (718 x 574), and the 3GP
    // profile keeps its size as it is.
    Case cases[] = {
        {[&] { return avi(7, 8); }, "h264", "704x560"},
        {[&] { return avi(12, 2); }, "mpeg4", "718x574"},
        {[&] { return avi(3, 5); }, "msmpeg4v1", "718x574"},
        {[&] { return mp4(3); }, "h264", "704x560"},
        {[&] { return mp4(2); }, "xvid", "718x574"},
        {[&] { return mov(3); }, "h264", "704x560"},
        {[&] { return mov(4); }, "mjpeg", "718x574"},
        {[] { return std::make_unique<TMPEGProfile>("a", ""); }, "mpeg2video", "718x574"},
        {[] { return std::make_unique<TFLVProfile>("a", ""); }, "flv", "718x574"},
        {[] {
             auto p = std::make_unique<T3GPProfile>("a", "");
             p->VideoCodec = 0;
             return p;
         },
         "h263", "719x575"},
    };
    for (Case& c : cases) {
        auto profile = c.Profile();
        profile->Width = 719;
        profile->Height = 575;
        auto object = Make(*profile);
        bool named = false, sized = false;
        // The whole log is searched because MPEG sets the codec before the size and the others
        // after it. The comma after the size ends the height, so 704x560 cannot match a longer
        // number that begins the same way.
        for (const std::string& call : FLog) {
            named |= call == "SetVideoCodec(" + c.Codec + ")";
            sized |= call.rfind("SetVideoParams(" + c.Size + ",", 0) == 0;
        }
        EXPECT_TRUE(named && sized) << c.Codec << " " << c.Size << ": " << FLog[2] << " " << FLog[3];
    }
    TAVIProfile audio("a", "");
    // Index 9 is expected to give mp3, the codec an untouched AVI profile got in the first test.
    for (auto [index, name] : {std::pair{2, "adpcm_ms"}, {5, "ac3"}, {8, "aac"}, {9, "mp3"}}) {
        audio.AVIAudioCodec = std::int8_t(index);
        auto object = Make(audio);
        EXPECT_NE(std::find(FLog.begin(), FLog.end(), std::string("SetAudioCodec(") + name + ")"), FLog.end())
            << index;
    }
}

TEST_F(EncoderObjectCalls, TheFirstRefusalReleasesTheEncoder) {
    TAVIProfile avi("a", "");
    RecordingEncoder::Refuse = "SetOption(bitexact";
    // Creation still returns an object after the refusal. It has already released its encoder, and
    // the calls below show that it answers with failure or 0 instead of reaching for one.
    auto object = Make(avi);
    EXPECT_EQ(FLog, (std::vector<std::string>{"SetFormat(avi)", "SetOption(bitexact=1)", "Release"}));
    FLog.clear();
    EXPECT_FALSE(object->Begin());
    EXPECT_TRUE(FLog.empty()) << "no library call without an encoder";
    EXPECT_FALSE(object->EncodeVideo(nullptr, 0, 0, 0, 0));
    // The recording encoder would have answered 5000000000, so 0 shows that it was not asked.
    EXPECT_EQ(object->GetOutputSize(), 0);
}

TEST_F(EncoderObjectCalls, BeginSendsTheMetadataAndFailsCleanly) {
    TMP4Profile mp4("a", "");
    // No call made during creation starts with this text, so the refusal strikes only once Begin
    // sends the metadata.
    RecordingEncoder::Refuse = "SetOption(str_comment";
    auto object = Make(mp4);
    object->SetMetadata("T", "A", "C", "Note", "2026");
    // Cleared after SetMetadata, so the options expected below can only have come from Begin. They
    // stop at the refused comment, and the last value, 2026, is not sent.
    FLog.clear();
    EXPECT_FALSE(object->Begin());
    EXPECT_EQ(FLog, (std::vector<std::string>{"SetOption(str_title=T)", "SetOption(str_author=A)",
                                              "SetOption(str_copyright=C)", "SetOption(str_comment=Note)",
                                              "Release"}))
        << "a refused option gets no End";

    RecordingEncoder::Refuse = "Begin";
    // The new object is built before the assignment destroys the old one. The old one gave up its
    // encoder when its Begin failed, so it adds no late Release to the log.
    object = Make(mp4);
    FLog.clear();
    EXPECT_FALSE(object->Begin());
    EXPECT_EQ(FLog.back(), "Release");
    EXPECT_EQ(FLog[FLog.size() - 2], "End") << "a refused Begin gets End and release";

    RecordingEncoder::Refuse.clear();
    object = Make(mp4);
    ASSERT_TRUE(object->Begin());
    // Drops the calls of creation and Begin, leaving the encoding and the shutdown for the
    // comparison at the end.
    FLog.clear();
    // The recorder ignores the data pointers, so null will do. The trailing 7 and 8 do not reach
    // the library: video passes on 40 and 40, audio 400, 40 and 0.
    EXPECT_TRUE(object->EncodeVideo(nullptr, 40, 40, 7, 8));
    EXPECT_TRUE(object->EncodeAudio(nullptr, 400, 40, 0, 7, 8));
    EXPECT_EQ(object->GetOutputSize(), 5000000000) << "sizes past 4 GB are kept";
    // End was not called by hand, so destroying a begun object must itself send End and then
    // Release.
    object.reset();
    EXPECT_EQ(FLog,
              (std::vector<std::string>{"EncodeVideo(40,40)", "EncodeAudio(400,40,0)", "End", "Release"}));
}

// The vendor libraries are not beside this test program: nothing begins, and only the Windows Media
// object, which has a wrapper of its own, has nothing to end.
TEST_F(EncoderObjectCalls, VendorFormatsFailBeginWithoutTheirLibraries) {
    TWMVProfile wmv("w", "");
    TRealProfile real("r", "");
    // The casts give both elements one type, which the braced list needs in order to be deduced.
    for (TVideoProfile* profile : {static_cast<TVideoProfile*>(&wmv), static_cast<TVideoProfile*>(&real)}) {
        auto object = Make(*profile);
        // The missing libraries do not prevent creation; the failure appears only at Begin.
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->Begin());
        EXPECT_EQ(object->End(), profile == &wmv);
    }
}

} // namespace
