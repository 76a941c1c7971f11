/*
 * Drives the two vendor libraries as encoder objects: a profile creates an object, Configure hands
 * its settings to the library, and Begin, the encode calls and End follow in that order. Each
 * video frame first goes through the scaler held by the shared base, and the library gets the
 * picture the scaler puts out. The Windows Media object calls through a wrapper of its own, while
 * the Real object asks for its wrapper in each call and copes with there being none. Flags
 * remember whether an encoding is open, so a repeated End, as from a destructor, does not reach
 * the library again.
 */
#include "conversion/VendorEncoderObject.h"

#include "platform/core/Exception.h"

#include <array>

namespace {

constexpr std::int32_t kPixelFormatOut = kPixelFormatYUV420;
constexpr int kRealSizeMultiple = 4;
constexpr int kKbit = 1000;
constexpr double kMebibyte = 1024.0 * 1024.0;

// Windows Media settings the objects always pass.
constexpr std::int32_t kWMVAudioBufferWindow = 1000;
constexpr std::int32_t kWMVVideoBufferWindow = 10000;
constexpr std::int32_t kWMVVideoQuality = 100;
constexpr std::int32_t kWMVSecsKeyframe = 8;

// The oldest Windows Media video version each WMV_Version accepts (7, 8 or 9; none past 2).
constexpr std::array<int, 3> kOldestAcceptedVersion = {7, 8, 9};
constexpr int kNewestVersion = 9;

// Real settings the objects always pass.
constexpr std::int32_t kRealQuality = 90;
constexpr double kRealValue48 = 4.0;
constexpr double kRealValue56 = 10.0;

// "Windows Media Video N", "… N.1" to "… N.9" and "… VN.1" to "… VN.9".
bool NamesVersion(const std::string& Name, int Version) {
    // The whole name must match, so for version 9 "Windows Media Video 9" and "Windows Media Video
    // V9.1" pass, while "V9" without a point, "9.0" and a name with further words do not.
    const std::string base = "Windows Media Video ";
    const std::string n = std::to_string(Version);
    if (Name == base + n) return true;
    for (char d = '1'; d <= '9'; ++d)
        if (Name == base + n + "." + d || Name == base + "V" + n + "." + d) return true;
    return false;
}

bool AcceptedVideoCodec(const std::string& Name, int WMVVersion) {
    // A WMV_Version outside 0 to 2 accepts no codec at all, which leaves Configure with codec 0.
    // Within the range, 1 starts at version 8 and so accepts 8 and 9.
    if (WMVVersion < 0 || WMVVersion >= int(kOldestAcceptedVersion.size())) return false;
    for (int v = kOldestAcceptedVersion[std::size_t(WMVVersion)]; v <= kNewestVersion; ++v)
        if (NamesVersion(Name, v)) return true;
    return false;
}

template <class F> std::string ReadName(F Read) {
    std::array<char, kVendorNameSize> buffer{};
    Read(buffer.data());
    buffer.back() = '\0';
    return buffer.data();
}

bool LowByte(std::int64_t Result) {
    // The libraries' answers are judged by their low byte alone: 0x100 is a failure and 0x101 a
    // success. The 0 that a wrapper gives when it cannot forward a call is therefore a failure
    // too.
    return (Result & 0xFF) != 0;
}

template <class Object, class Profile> TEncoderObject* Make(const Profile* P, const EncoderObjectArgs& Args) {
    // The unique_ptr frees the object if Configure throws; after release the caller owns it.
    // Configure returns nothing, so an object whose set-up stopped early is still handed out, and
    // Begin is where that shows.
    auto object = std::make_unique<Object>(Args);
    object->Configure(P);
    return object.release();
}

} // namespace

// ---- Shared -----------------------------------------------------------------------------------

TVendorEncoderObject::TVendorEncoderObject(const EncoderObjectArgs& Args) : TEncoderObject(Args) {
    FScaler.reset(CreateFrameScaler());
}

TVendorEncoderObject::~TVendorEncoderObject() = default;

void TVendorEncoderObject::ConfigureScaler(int Width, int Height) {
    // Pass-through needs the same size, no crop and four zero Reserved values. The callers round
    // the size down first, so a source 721 wide is scaled even when its own size is wanted.
    bool untouched = Width == SourceWidth && Height == SourceHeight && CropLeft == 0 && CropRight == 0 &&
                     CropTop == 0 && CropBottom == 0 && Reserved[0] == 0 && Reserved[1] == 0 &&
                     Reserved[2] == 0 && Reserved[3] == 0;
    if (untouched) FScaler->SetPassThrough();
    FScaler->Configure(Width, Height, SourceWidth, SourceHeight, SourcePixelFormat, KeepAspect, CropLeft,
                       CropRight, CropTop, CropBottom, Reserved[0], Reserved[1], Reserved[2], Reserved[3]);
}

const std::uint8_t* TVendorEncoderObject::Scale(const CodecFrame* Frame) {
    // Null means that no picture came out, and both EncodeVideo methods then answer false without
    // calling the library. The pointer leads into the scaler's own output, so callers do not free
    // it.
    if (!FScaler || !FScaler->Process(Frame)) return nullptr;
    const CodecFrame* out = FScaler->GetOutput();
    return out ? out->Data : nullptr;
}

std::int64_t TVendorEncoderObject::SourceFrameValue() const {
    // FrameValue[0] is the low half and FrameValue[1] the high half. The low half goes through
    // uint32 so that a negative value does not spread its sign over the high half: -1 and 1 give
    // 0x1FFFFFFFF.
    return std::int64_t(std::uint32_t(FrameValue[0])) | (std::int64_t(FrameValue[1]) << 32);
}

// ---- Windows Media ----------------------------------------------------------------------------

TWMVEncoderObject::TWMVEncoderObject(const EncoderObjectArgs& Args) : TVendorEncoderObject(Args) {}

// A file is finished only when one was begun: the library is never told to end what it never started.
TWMVEncoderObject::~TWMVEncoderObject() {
    End();
}

void TWMVEncoderObject::Configure(const TWMVProfile* P) {
    if (!Scaler()) return;
    // Rounded down to even numbers, 353 to 352, because YUV420 stores one colour sample for each
    // block of two by two pixels. The scaler and the library must be given this same size.
    const int width = OutputWidth(P->Width) / 2 * 2, height = OutputHeight(P->Height) / 2 * 2;
    ConfigureScaler(width, height);
    WM9EncoderDllWarper& w = FWrapper;
    w.SetUseSMPTEStream(0);
    w.SetLanguage(0);
    w.SetAudioUseUncompressed(0);

    int audioCodec = ChooseWMVAudioCodec(w);
    int formats = w.GetAudioFormatCount(audioCodec), audioFormat = 0;
    // Names are trimmed as in WMVAudioFormatNames and read from the same chosen codec, so a name
    // taken from that list is found again here. Without a match, format 0 stays.
    for (int i = 0; i < formats; ++i)
        if (TrimName(ReadName([&](char* B) { w.GetAudioFormat(audioCodec, i, B); })) == P->AudioFormatName) {
            audioFormat = i;
            break;
        }
    w.SetAudioCodecAndFormat(audioCodec, audioFormat);
    w.SetAudioBufferWindow(kWMVAudioBufferWindow);
    w.SetVideoUseUncompressed(0);

    int videoCodecs = w.GetVideoCodecCount(), videoCodec = 0;
    // The first accepted name in the library's order wins, not the newest version: when
    // WMV_Version is 0 and a version 7 codec is listed before a version 9 one, 7 is taken.
    for (int i = 0; i < videoCodecs; ++i)
        if (AcceptedVideoCodec(TrimName(ReadName([&](char* B) { w.GetVideoCodecName(i, B); })),
                               P->WMV_Version)) {
            videoCodec = i;
            break;
        }
    w.SetVideoCodec(videoCodec);

    w.SetVideoUseVBR(P->UseVBR ? 1 : 0);
    w.SetVideoVBRMode(P->UseVBR ? 1 : 0);
    w.SetVideoQuality(kWMVVideoQuality);
    w.SetVideoBitrate(P->VideoBitrate);
    if (P->UseVBR) {
        w.SetVideoVBRQuality(P->VBRVideoQuality);
        w.SetVideoVBRMaxBitrate(0);
        w.SetVideoVBRMaxBuffer(0);
    }
    w.SetVideoBufferWindow(kWMVVideoBufferWindow);
    w.SetVideoFPS(P->FrameRate);
    w.SetVideoSecsKeyframe(kWMVSecsKeyframe);

    // A wanted name that is not in the list leaves index 0, and the system profile is still
    // switched on below.
    int profile = 0;
    if (P->UseSystemProfile) {
        int count = w.GetUseSystemProfileCount();
        std::string wanted = TrimName(P->SystemProfileName);
        for (int i = 0; i < count; ++i)
            if (TrimName(ReadName([&](char* B) { w.GetUseSystemProfileName(i, B); })) == wanted) {
                profile = i;
                break;
            }
    }
    w.SetUseSystemProfile(P->UseSystemProfile ? 1 : 0, profile);
    w.SetVideoWidth(width);
    w.SetVideoHeight(height);
    // The scaled size and kPixelFormatOut describe the pictures that EncodeVideo will pass, not
    // the source's frames.
    w.SetInputParms(1, SecondFlag == 0 ? 1 : 0, width, height, SourceFrameValue(), kPixelFormatOut,
                    AudioSampleRate, AudioChannels);
    w.SetupDestinationFile(OutputPath.c_str());
}

bool TWMVEncoderObject::Begin() {
    FWrapper.SetVideoTag(Title.c_str(), Author.c_str(), Copyright.c_str(), Comment.c_str(), "");
    // Kept so that End calls the library only after a successful start.
    FBegun = LowByte(FWrapper.BeginEncoding());
    return FBegun;
}

bool TWMVEncoderObject::End() {
    if (!FBegun) return true;
    // Cleared before the call, so a failed EndEncoding is not tried again; a later End, such as
    // the destructor's, answers true.
    FBegun = false;
    return LowByte(FWrapper.EndEncoding());
}

bool TWMVEncoderObject::EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2,
                                    std::int32_t, std::int32_t) {
    // An Exception thrown while scaling or encoding becomes a plain false, so callers see one kind
    // of failure. The last two values are not passed on; the Real object does use them.
    try {
        const std::uint8_t* picture = Scale(Frame);
        return picture && LowByte(FWrapper.EncodeVideoSample(picture, Value1, Value2));
    } catch (const Exception&) {
        return false;
    }
}

bool TWMVEncoderObject::EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t Value1,
                                    std::int32_t Value2, std::int32_t, std::int32_t) {
    try {
        return LowByte(FWrapper.EncodeAudioSample(Samples, ByteCount, Value1, Value2));
    } catch (const Exception&) {
        return false;
    }
}

std::int64_t TWMVEncoderObject::GetOutputSize() {
    // Through uint32 so that a 32-bit answer with its top bit set stays positive: 0x80000000 gives
    // 2147483648.
    return std::int64_t(std::uint32_t(FWrapper.GetOutputSize()));
}

// ---- Real -------------------------------------------------------------------------------------

TRealEncoderObject::TRealEncoderObject(const EncoderObjectArgs& Args) : TVendorEncoderObject(Args) {}

TRealEncoderObject::~TRealEncoderObject() {
    End();
}

RealManualSettings TRealEncoderObject::ManualSettings(const TRealProfile& P, std::int32_t AudioFormat) {
    RealManualSettings s{};
    s.UseVBR = P.UseVBR ? 1 : 0;
    // The numbering runs the other way round in the library's settings: RealVersion 0, 1 and 2
    // become 2, 1 and 0, and a value outside that range becomes 0.
    s.CodecVersion = P.RealVersion >= 0 && P.RealVersion <= 2 ? 2 - P.RealVersion : 0;
    s.NoiseFilter = P.VideoNoiseReduction ? 0 : 2;
    s.FrameRate = P.FrameRate;
    s.VideoKbps = P.VideoBitrate / kKbit;
    // A bitrate of 1500000 becomes 1500. Without VBR the maximum equals the target, and
    // VideoVBRMaxBitrate is ignored.
    s.MaxVideoKbps = (P.UseVBR ? P.VideoVBRMaxBitrate : P.VideoBitrate) / kKbit;
    s.TargetVideoKbps = P.VideoBitrate / kKbit;
    s.Quality = kRealQuality;
    s.AudioFormat = AudioFormat;
    s.Value48 = kRealValue48;
    s.Value56 = kRealValue56;
    s.RateMode = P.UseVBR ? 2 : 0;
    s.Flag68 = 1;
    s.Flag69 = 1;
    return s;
}

void TRealEncoderObject::Configure(const TRealProfile* P) {
    RealEncoderDllWarper* w = Wrapper();
    if (!w || !Scaler()) return;
    const int width = OutputWidth(P->Width) / kRealSizeMultiple * kRealSizeMultiple;
    const int height = OutputHeight(P->Height) / kRealSizeMultiple * kRealSizeMultiple;
    ConfigureScaler(width, height);
    // Cleared before the first step that can fail, so that each early return below leaves Begin
    // refusing to start, also when an earlier Configure had succeeded.
    FConfigured = false;
    // The handle belongs to the wrapper, so this replaces the one that an earlier object on the
    // same wrapper was using. All settings below go to the new handle.
    w->RecreateEncoderHandle();
    w->SetInputParms(1, SecondFlag == 0 ? 1 : 0, width, height, SourceFrameValue(), kPixelFormatOut,
                     AudioSampleRate, AudioChannels);
    if (!LowByte(w->SetupDestinationFile(OutputPath.c_str()))) return;
    if (!LowByte(w->SetupMediaProfile(0, 0))) return;
    w->SetParamsMode(1);
    std::int32_t audioFormat = 0;
    std::string wanted = TrimName(P->AudioFormatName);
    // RealAudioFormats has already removed the music mark and trimmed the names, so the wanted
    // name must be in that form. The index it carries is the library's codec index; without a
    // match it stays 0.
    for (const auto& [name, index] : RealAudioFormats(w))
        if (name == wanted) {
            audioFormat = index;
            break;
        }
    RealManualSettings settings = ManualSettings(*P, audioFormat);
    w->SetManualSettingsParams(&settings);
    w->SetUse2Pass(0);
    FConfigured = true;
}

bool TRealEncoderObject::Begin() {
    RealEncoderDllWarper* w = Wrapper();
    if (!w || !FConfigured) return false;
    if (!LowByte(w->SetupTag(Title.c_str(), Author.c_str(), Copyright.c_str(), Comment.c_str(), "")))
        return false;
    if (!LowByte(w->BeginEncoding())) return false;
    // Reached only when both the tag and the start were accepted, so End does not close an
    // encoding that failed to begin.
    FIdle = false;
    return true;
}

bool TRealEncoderObject::End() {
    RealEncoderDllWarper* w = Wrapper();
    // Without a wrapper the answer is false even when nothing was begun, unlike the idle case
    // below.
    if (!w) return false;
    if (FIdle) return true;
    FIdle = true;
    return LowByte(w->EndEncoding());
}

bool TRealEncoderObject::EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2,
                                     std::int32_t Value3, std::int32_t Value4) {
    RealEncoderDllWarper* w = Wrapper();
    if (!w) return false;
    try {
        const std::uint8_t* picture = Scale(Frame);
        return picture && LowByte(w->EncodeVideoSample(picture, Value1, Value2, Value3, Value4));
    } catch (const Exception&) {
        return false;
    }
}

bool TRealEncoderObject::EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount,
                                     std::int32_t Value1, std::int32_t Value2, std::int32_t Value3,
                                     std::int32_t Value4) {
    RealEncoderDllWarper* w = Wrapper();
    if (!w) return false;
    try {
        return LowByte(w->EncodeAudioSample(Samples, ByteCount, Value1, Value2, Value3, Value4));
    } catch (const Exception&) {
        return false;
    }
}

std::int64_t TRealEncoderObject::GetOutputSize() {
    RealEncoderDllWarper* w = Wrapper();
    if (!w) return 0;
    // The answer is taken as a whole number of mebibytes, so 3 gives 3145728. The product of any
    // 32-bit count stays below 2 to the power 53, so the double holds it exactly.
    return std::int64_t(double(std::uint32_t(w->GetOutputSize())) * kMebibyte);
}

// ---- The profiles make their objects ------------------------------------------------------------

TEncoderObject* TWMVProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    return Make<TWMVEncoderObject>(this, Args);
}
TEncoderObject* TRealProfile::CreateEncoderObject(const EncoderObjectArgs& Args) {
    // An object is made even when there is no Real wrapper: its Configure returns at once and its
    // Begin answers false.
    return Make<TRealEncoderObject>(this, Args);
}
