/*
 * Turns an output profile into an encoder of the codec library and drives it through a run. The
 * profile's CreateEncoderObject constructs the object of its format, whose constructor makes the
 * library's encoder; the format's Configure then fills a CodecEncoderSetup and the shared
 * Configure hands it over step by step. After that come SetMetadata, Begin, the frames and
 * samples, and End. A null FEncoder is the shared sign that creation or a step failed or that the
 * run is over, and FLastError keeps the reason beyond the encoder's life.
 */
#include "conversion/EncoderObject.h"

#include "platform/core/Exception.h"

#include <string>

namespace {

// Index-to-name tables of the formats; an index outside a table takes the entry given as fallback.
constexpr const char* kAVIVideoCodecs[] = {"mpeg4",   "xvid",  "xvid", "msmpeg4v1", "msmpeg4v2",
                                           "msmpeg4", "mjpeg", "h264", "zlib",      "rawvideo"};
constexpr const char* kAVIAudioCodecs[] = {"mp3", "pcm_s16le", "adpcm_ms", "pcm_alaw", "pcm_mulaw",
                                           "ac3", "mp2",       "vorbis",   "aac"};
constexpr const char* kMPEGAudioCodecs[] = {"mp2", "ac3", "pcm_s16le"};
constexpr const char* k3GPVideoCodecs[] = {"h263", "mpeg4", "xvid"};
constexpr const char* k3GPAudioCodecs[] = {"amr_nb", "amr_wb", "aac"};
constexpr const char* kMP4VideoCodecs[] = {"mpeg4", "xvid", "xvid", "h264"};
constexpr const char* kMOVVideoCodecs[] = {"mpeg4", "xvid", "xvid", "h264", "mjpeg", "svq1"};
// The codec index that sets the DivX tag, and the one of H.264, whose sizes are multiples of 16.
constexpr int kDivXIndex = 1;
// These indexes must stay in step with the tables above. The MP4 one also serves MOV, whose table
// has "h264" at 3 as well.
constexpr int kAVIH264Index = 7;
constexpr int kMP4H264Index = 3;
constexpr const char* kDivXTag = "DIVX";
constexpr const char* kFormatKey = "f";
constexpr int kMacroblock = 16;

// N comes from the table itself, so the bound follows when an entry is added. With the three MPEG
// audio codecs, 2 gives "pcm_s16le", while 3 and -1 give Other.
template <std::size_t N> const char* Pick(const char* const (&Table)[N], int Index, const char* Other) {
    return Index >= 0 && Index < int(N) ? Table[Index] : Other;
}

int Round(int Size, SizeRounding Rounding) {
    switch (Rounding) {
    case SizeRounding::Even:
        // Integer division drops the remainder: 853 becomes 852 here and 848 as a multiple of 16.
        return Size / 2 * 2;
    case SizeRounding::Multiple16:
        return Size / kMacroblock * kMacroblock;
    default:
        return Size;
    }
}

// "maxrate", "minrate" and "bufsize": the VBR bounds, or the bit rate for all three.
std::vector<std::pair<std::string, std::string>> RateControl(bool UseVBR, std::int32_t Max, std::int32_t Min,
                                                             std::int32_t Bitrate) {
    if (UseVBR)
        return {{"maxrate", std::to_string(Max)},
                {"minrate", std::to_string(Min)},
                {"bufsize", std::to_string(Max)}};
    // A fixed bit rate is expressed as equal bounds: 1000 gives 1000 for the maximum, the minimum
    // and the buffer.
    std::string rate = std::to_string(Bitrate);
    return {{"maxrate", rate}, {"minrate", rate}, {"bufsize", rate}};
}

// The fields every codec-library format shares.
template <class Profile> CodecEncoderSetup CommonSetup(const Profile* P, const char* Container) {
    CodecEncoderSetup setup;
    setup.Container = Container;
    setup.Width = P->Width;
    setup.Height = P->Height;
    setup.VideoBitrate = P->VideoBitrate;
    setup.FrameRate = P->FrameRate;
    setup.AudioFrequency = P->AudioFrequency;
    setup.AudioChannels = P->AudioChannels;
    setup.AudioBitrate = P->AudioBitrate;
    // The lists are borrowed, not copied, so the profile must outlive the setup. What is not set
    // here, such as the codecs, the rounding and the rate options, keeps its default until the
    // format's Configure sets it.
    setup.AdditionalParamNames = P->AdditionalParamNames.get();
    setup.AdditionalParamValues = P->AdditionalParamValues.get();
    return setup;
}

} // namespace

// ---- TEncoderObject ---------------------------------------------------------------------------

TEncoderObject::TEncoderObject(const EncoderObjectArgs& Args)
    : OutputPath(Args.OutputPath), SourceWidth(Args.SourceWidth), SourceHeight(Args.SourceHeight),
      SourcePixelFormat(Args.SourcePixelFormat), FrameValue{Args.FrameValue1, Args.FrameValue2},
      AudioSampleRate(Args.AudioSampleRate), AudioChannels(Args.AudioChannels), KeepAspect(Args.KeepAspect),
      SecondFlag(Args.SecondFlag), CropLeft(Args.CropLeft), CropTop(Args.CropTop), CropRight(Args.CropRight),
      CropBottom(Args.CropBottom), Reserved{Args.Reserved[0], Args.Reserved[1], Args.Reserved[2],
                                            Args.Reserved[3]} {}

TEncoderObject::~TEncoderObject() = default;

// Only stores the texts; Begin hands them to the library, so a call after Begin has no effect on
// the file.
void TEncoderObject::SetMetadata(const std::string& ATitle, const std::string& AAuthor,
                                 const std::string& ACopyright, const std::string& AComment,
                                 const std::string& ATimestamp) {
    Title = ATitle;
    Author = AAuthor;
    Copyright = ACopyright;
    Comment = AComment;
    Timestamp = ATimestamp;
}

int TEncoderObject::OutputWidth(std::int32_t ProfileWidth) const {
    // A width of 0 in the profile means the source's after cropping: 720 with 8 cut on each side
    // gives 704. A width given by the profile is taken as it is, whatever the crop.
    return ProfileWidth != 0 ? ProfileWidth : SourceWidth - CropLeft - CropRight;
}

int TEncoderObject::OutputHeight(std::int32_t ProfileHeight) const {
    return ProfileHeight != 0 ? ProfileHeight : SourceHeight - CropTop - CropBottom;
}

// ---- TCodecEncoderObject ----------------------------------------------------------------------

TCodecEncoderObject::TCodecEncoderObject(const EncoderObjectArgs& Args) : TEncoderObject(Args) {
    FEncoder = Factory(OutputPath.c_str());
    if (!FEncoder) ReleaseCodecEncoder(FEncoder);
}

TCodecEncoderObject::~TCodecEncoderObject() {
    // Ends a run that the caller left open. After an earlier End FEncoder is null and this does
    // nothing.
    End();
}

void TCodecEncoderObject::Release() {
    // The reason has to be read while the encoder still exists. One already recorded is kept,
    // since it tells of the step that failed first.
    if (FEncoder && FLastError.empty()) FLastError = FEncoder->GetLastError();
    ReleaseCodecEncoder(FEncoder);
    FEncoder = nullptr;
}

bool TCodecEncoderObject::Configure(const CodecEncoderSetup& Setup) {
    if (!FEncoder) return false;
    CodecEncoder& e = *FEncoder;
    // The library answers 0 for success. With any other result the encoder is released and the
    // reference e no longer refers to a live object, so each caller must return at once and touch
    // e no more.
    auto ok = [this](std::uint8_t Result) {
        if (Result == 0) return true;
        Release();
        return false;
    };
    // Rounding comes after the crop is taken off: a source width of 720 with 5 cut on each side is
    // 710, which stays 710 as an even size and becomes 704 as a multiple of 16.
    int width = Round(OutputWidth(Setup.Width), Setup.Rounding);
    int height = Round(OutputHeight(Setup.Height), Setup.Rounding);
    // The MPEG formats name the video codec before the picture parameters, the others after them,
    // in the second test of MPEGOrder below; either way it is set once.
    if (Setup.MPEGOrder) {
        if (!ok(e.SetFormat(Setup.Container.c_str())) || !ok(e.SetVideoCodec(Setup.VideoCodec.c_str())))
            return false;
    } else if (!ok(e.SetFormat(Setup.Container.c_str())) || !ok(e.SetOption("bitexact", "1"))) {
        return false;
    }
    if (KeepAspect && !ok(e.SetOption("fix_aspect_ratio", "1"))) return false;
    // Both sizes are handed over: the rounded output size and the source's size before cropping.
    // The crop goes in as left, right, top, bottom, which is not the order of the members.
    if (!ok(e.SetVideoParams(width, height, Setup.VideoBitrate, Setup.FrameRate, SourceWidth, SourceHeight,
                             SourcePixelFormat, CropLeft, CropRight, CropTop, CropBottom, Reserved[0],
                             Reserved[1], Reserved[2], Reserved[3])))
        return false;
    if (!Setup.MPEGOrder) {
        if (!ok(e.SetVideoCodec(Setup.VideoCodec.c_str()))) return false;
        if (Setup.DivXTag && !ok(e.SetOption("vcodecTag", kDivXTag))) return false;
    }
    for (const auto& [key, value] : Setup.RateOptions)
        if (!ok(e.SetOption(key.c_str(), value.c_str()))) return false;
    if (!ok(e.SetAudioCodec(Setup.AudioCodec.c_str()))) return false;
    if (!ok(e.SetAudioParams(Setup.AudioFrequency, Setup.AudioChannels, Setup.AudioBitrate, AudioSampleRate,
                             AudioChannels)))
        return false;
    if (Setup.AdditionalParamNames && Setup.AdditionalParamValues) {
        // Names and values are paired by index and the shorter list decides: three names with two
        // values give two pairs. They come after the profile's own settings, and one refused pair
        // fails the whole configuration.
        int count = std::min(Setup.AdditionalParamNames->GetCount(), Setup.AdditionalParamValues->GetCount());
        for (int i = 0; i < count; ++i) {
            std::string key = Setup.AdditionalParamNames->Get(i), value = Setup.AdditionalParamValues->Get(i);
            // The key "f" names a container and goes to SetFormat; other keys are plain options.
            if (!ok(key == kFormatKey ? e.SetFormat(value.c_str()) : e.SetOption(key.c_str(), value.c_str())))
                return false;
        }
    }
    return true;
}

bool TCodecEncoderObject::Begin() {
    if (!FEncoder) return false;
    const std::pair<const char*, const std::string*> metadata[] = {{"str_title", &Title},
                                                                   {"str_author", &Author},
                                                                   {"str_copyright", &Copyright},
                                                                   {"str_comment", &Comment},
                                                                   {"rec_timestamp", &Timestamp}};
    for (const auto& [key, value] : metadata) {
        // Empty texts are handed over too, and a single refusal stops the run before it begins.
        if (FEncoder->SetOption(key, value->c_str()) != 0) {
            Release(); // nothing was begun: no End
            return false;
        }
    }
    if (FEncoder->Begin() == 0) return true;
    // The reason is read before End and Release, while it is still that of the failed Begin;
    // Release leaves a reason that is not empty as it is.
    FLastError = FEncoder->GetLastError();
    FEncoder->End();
    Release();
    return false;
}

bool TCodecEncoderObject::End() {
    // With no encoder there is nothing to end, so a second call answers true. So does a call after
    // a failed configuration, which shows in Begin's false instead.
    if (!FEncoder) return true;
    bool done = FEncoder->End() == 0;
    if (!done) FLastError = FEncoder->GetLastError();
    Release();
    return done;
}

bool TCodecEncoderObject::EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2,
                                      std::int32_t, std::int32_t) {
    try {
        if (!FEncoder) return false;
        // A refused frame records the reason but keeps the encoder, so that End can still be
        // called on it. The last two integers stop here, as the library's call takes only two.
        if (FEncoder->EncodeVideo(Frame, Value1, Value2) == 0) return true;
        FLastError = FEncoder->GetLastError();
        return false;
    } catch (const Exception& e) {
        // An Exception becomes a plain false with its message as the reason; exceptions of
        // unrelated types still reach the caller.
        FLastError = e.Message;
        return false;
    }
}

bool TCodecEncoderObject::EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount,
                                      std::int32_t Value1, std::int32_t Value2, std::int32_t, std::int32_t) {
    try {
        if (!FEncoder) return false;
        // Failures are treated as for video: the reason is recorded and the encoder stays until
        // End.
        if (FEncoder->EncodeAudio(Samples, ByteCount, Value1, Value2) == 0) return true;
        FLastError = FEncoder->GetLastError();
        return false;
    } catch (const Exception& e) {
        FLastError = e.Message;
        return false;
    }
}

std::int64_t TCodecEncoderObject::GetOutputSize() {
    // End releases the encoder, so the size must be asked for before it; afterwards the answer is
    // 0.
    return FEncoder ? FEncoder->GetOutputSize() : 0;
}

// ---- The six formats --------------------------------------------------------------------------

bool TAVIEncoderObject::Configure(const TAVIProfile* P) {
    // Index 1 gives "xvid" with the DivX tag, index 2 the same codec without it, and 7 gives
    // "h264" with sizes in multiples of 16. An index outside the table falls back to "mpeg4" and
    // even sizes.
    CodecEncoderSetup setup = CommonSetup(P, "avi");
    setup.Rounding = P->AVIVideoCodec == kAVIH264Index ? SizeRounding::Multiple16 : SizeRounding::Even;
    setup.VideoCodec = Pick(kAVIVideoCodecs, P->AVIVideoCodec, "mpeg4");
    setup.DivXTag = P->AVIVideoCodec == kDivXIndex;
    setup.RateOptions = RateControl(P->UseVBR, P->VideoVBRMaxBitrate, P->VideoVBRMinBitrate, P->VideoBitrate);
    setup.AudioCodec = Pick(kAVIAudioCodecs, P->AVIAudioCodec, "mp3");
    return TCodecEncoderObject::Configure(setup);
}

bool TMPEGEncoderObject::Configure(const TMPEGProfile* P) {
    // Version 0 selects the "mpeg" container with MPEG-1 video; any other value selects "dvd" with
    // MPEG-2. The rounding stays at the setup's default, even sizes.
    bool mpeg1 = P->MPEGVersion == 0;
    CodecEncoderSetup setup = CommonSetup(P, mpeg1 ? "mpeg" : "dvd");
    setup.MPEGOrder = true;
    setup.VideoCodec = mpeg1 ? "mpeg1video" : "mpeg2video";
    setup.RateOptions = RateControl(P->UseVBR, P->VideoVBRMaxBitrate, P->VideoVBRMinBitrate, P->VideoBitrate);
    setup.AudioCodec = Pick(kMPEGAudioCodecs, P->MPEGAudioType, "mp2");
    return TCodecEncoderObject::Configure(setup);
}

bool T3GPEncoderObject::Configure(const T3GPProfile* P) {
    CodecEncoderSetup setup = CommonSetup(P, P->Format3GP == 0 ? "3gp" : "3g2");
    // The size goes to the library unrounded, and the bit rate tolerance takes the place of the
    // three rate bounds.
    setup.Rounding = SizeRounding::None;
    setup.VideoCodec = Pick(k3GPVideoCodecs, P->VideoCodec, "mpeg4");
    setup.RateOptions = {{"bt", std::to_string(P->VideoBitrateTolerance)}};
    setup.AudioCodec = Pick(k3GPAudioCodecs, P->AudioCodec, "aac");
    return TCodecEncoderObject::Configure(setup);
}

bool TMP4EncoderObject::Configure(const TMP4Profile* P) {
    CodecEncoderSetup setup = CommonSetup(P, "mp4");
    // Index 3 is "h264" and needs multiples of 16: a height of 1080 becomes 1072, while the other
    // codecs keep 1080.
    setup.Rounding = P->MP4VideoCodec == kMP4H264Index ? SizeRounding::Multiple16 : SizeRounding::Even;
    setup.VideoCodec = Pick(kMP4VideoCodecs, P->MP4VideoCodec, "mpeg4");
    setup.DivXTag = P->MP4VideoCodec == kDivXIndex;
    setup.RateOptions = RateControl(P->UseVBR, P->VideoVBRMaxBitrate, P->VideoVBRMinBitrate, P->VideoBitrate);
    setup.AudioCodec = "aac";
    return TCodecEncoderObject::Configure(setup);
}

bool TMOVEncoderObject::Configure(const TMOVProfile* P) {
    // No rate options are set, so the loop over them in the shared Configure does nothing and the
    // bit rate goes in through SetVideoParams alone.
    CodecEncoderSetup setup = CommonSetup(P, "mov");
    setup.Rounding = P->MOVVideoCodec == kMP4H264Index ? SizeRounding::Multiple16 : SizeRounding::Even;
    setup.VideoCodec = Pick(kMOVVideoCodecs, P->MOVVideoCodec, "mpeg4");
    setup.DivXTag = P->MOVVideoCodec == kDivXIndex;
    setup.AudioCodec = "aac";
    return TCodecEncoderObject::Configure(setup);
}

bool TFLVEncoderObject::Configure(const TFLVProfile* P) {
    // Both codecs are fixed, so the profile adds only the shared fields; sizes are rounded to even
    // by default.
    CodecEncoderSetup setup = CommonSetup(P, "flv");
    setup.VideoCodec = "flv";
    setup.AudioCodec = "mp3";
    return TCodecEncoderObject::Configure(setup);
}

// ---- The profiles make their objects ------------------------------------------------------------

namespace {

// Constructs the object of the profile's format and configures it from the profile; the result of
// the configuration shows when the caller begins.
template <class Object, class Profile> TEncoderObject* Make(const Profile* P, const EncoderObjectArgs& Args) {
    // The unique_ptr destroys the object if Configure throws; release then passes ownership to the
    // caller, who has to delete it. A refused configuration still returns an object, one without
    // an encoder, whose LastError can tell the reason.
    auto object = std::make_unique<Object>(Args);
    object->Configure(P);
    return object.release();
}

} // namespace

// Here and in the functions below the profile is read only during this call: the object keeps no
// pointer to it, so later changes to the profile do not reach the object.
TEncoderObject* TMPEGProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TMPEGEncoderObject>(this, Args);
}
TEncoderObject* TAVIProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TAVIEncoderObject>(this, Args);
}
TEncoderObject* T3GPProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<T3GPEncoderObject>(this, Args);
}
TEncoderObject* TMP4Profile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TMP4EncoderObject>(this, Args);
}
TEncoderObject* TMOVProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TMOVEncoderObject>(this, Args);
}
TEncoderObject* TFLVProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TFLVEncoderObject>(this, Args);
}
