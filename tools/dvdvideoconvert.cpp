// Converts one title of a DVD into a video file with a video profile, the way the application's
// conversion run does: the engine decodes, the profile's encoder object encodes through the codec
// library. The picture keeps the source's size where the profile's size is 0.
//
// The arguments are told by Usage below. Exits 0 when the run completed, 6 when it completed with a
// file under another name than asked (said on stderr), 2 for a profile that is not there, an OUTPUT
// that would write over the DVD, a title, audio stream, subtitle or clip the DVD does not have or cannot
// read (more clips than the engine takes, a clip shorter than a picture), else with the engine's result
// (the cause told in words); ended by SIGINT, SIGTERM or SIGHUP, it removes the file it was writing (the
// clips it finished stay), says which, and exits with 130, 143 or 129. A run that fails keeps the part
// it wrote where nothing stood, named as partial on stderr, unless it holds nothing of the title or its
// writes failed.

#include "conversion/EncoderObject.h"
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderLibraries.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Text.h"
#include "tools/ToolArgs.h"
#include "tools/ToolOutputs.h"
#include "tools/ToolTitle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kListIndent = 12;
constexpr const char* kUsage =
    "usage: dvdvideoconvert DVD TITLE AUDIO PROFILE OUTPUT [CLIPS [SUBTITLE]]\n"
    "Converts one title of a DVD into a video file with a video profile.\n"
    "  DVD       a DVD folder (the folder that holds VIDEO_TS, or VIDEO_TS itself), an image file, a\n"
    "            disc device, or a drive letter (D:\\) of Drives.ini\n"
    "  TITLE     the title's number, from 1, as dvdinfo lists it\n"
    "  AUDIO     the audio stream's number, from 1, as dvdinfo lists it\n"
    "  PROFILE   a video profile: a profile file (.pf), or the name of one in %s:\n"
    "            %s\n"
    "  OUTPUT    the file to write; a file of that name is replaced only once it is complete\n"
    "  CLIPS     clips instead of the whole title, START-END,START-END... in seconds (END left out:\n"
    "            to the title's end), each into OUTPUT with its number before the extension\n"
    "            (title-1.mp4, title-2.mp4); - converts the whole title\n"
    "  SUBTITLE  a subtitle's number, from 1, as dvdinfo lists it: its pictures are drawn into the\n"
    "            video\n";

struct Output {
    std::unique_ptr<TVideoProfile> Profile;
    std::string Path;      // of the file being written
    std::string Pattern;   // the path asked for
    bool Numbered = false; // clips: each file gets its number
    std::unique_ptr<TEncoderObject> Encoder;
    int PixelFormat = 0;
    TToolOutputs Files{"dvdvideoconvert"};
};

// The cause the encoder's library gave for a failed call on the output's encoder.
std::string WriteFailure(const Output& Out, const char* What) {
    const std::string cause = Out.Encoder ? Out.Encoder->LastError() : "";
    return std::string(What) + " " + Out.Path + ": " +
           (cause.empty() ? "the format's encoder failed" : cause);
}

// The file of clip Clip (from 1) when clips are Numbered, else the path asked for; Number is where
// the clip's number stands in the file's name, which a name too long for a file keeps.
std::string ClipPath(const Output& Out, int Clip, std::size_t& Number) {
    std::string path = Out.Pattern;
    Number = std::string::npos;
    if (!Out.Numbered) return path;
    const std::size_t dot = path.find_last_of('.');
    const std::size_t at = dot == std::string::npos ? path.size() : dot;
    path.insert(at, "-" + std::to_string(Clip));
    Number = at - ExtractFilePath(path).size();
    return path;
}

bool OpenOutput(void* User, const VideoFrameDesc* Video, const AudioStreamDesc* Audio,
                const OutputNameInfo* Name) {
    auto* out = static_cast<Output*>(User);
    std::size_t number = std::string::npos;
    out->Path = ClipPath(*out, Name->ClipsNumber, number);
    const std::string writing = out->Files.Begin(out->Path, number);
    if (writing.empty()) return false;
    EncoderObjectArgs args;
    args.OutputPath = writing;
    args.SourceWidth = Video->Width;
    args.SourceHeight = Video->Height;
    args.SourcePixelFormat = Video->PixelFormat;
    args.FrameValue1 = Video->Value1;
    args.FrameValue2 = Video->Value2;
    args.AudioSampleRate = Audio->SampleRate;
    args.AudioChannels = Audio->Channels;
    out->PixelFormat = Video->PixelFormat;
    out->Encoder.reset(out->Profile->CreateEncoderObject(args));
    if (out->Encoder->Begin()) return true;
    const std::string cause = WriteFailure(*out, "cannot write");
    out->Encoder.reset();
    out->Files.Drop(cause);
    return false;
}

bool VideoFrame(void* User, const std::uint8_t* Data, std::int32_t Width, std::int32_t Height,
                std::int32_t V1, std::int32_t V2, std::int32_t V3, std::int32_t V4) {
    auto* out = static_cast<Output*>(User);
    CodecFrame frame{};
    DescribeFrame(&frame, Data, out->PixelFormat, Width, Height);
    if (!out->Encoder) return false;
    const bool written = out->Encoder->EncodeVideo(&frame, V1, V2, V3, V4);
    out->Files.Took(written);
    if (written) return true;
    out->Files.Noted(WriteFailure(*out, "cannot write a picture to"));
    return false;
}

bool AudioSamples(void* User, const std::int16_t* Samples, std::uint32_t Bytes, std::int32_t V1,
                  std::int32_t V2, std::int32_t V3, std::int32_t V4) {
    auto* out = static_cast<Output*>(User);
    if (!out->Encoder) return false;
    const bool written = out->Encoder->EncodeAudio(Samples, Bytes, V1, V2, V3, V4);
    if (Bytes > 0 || !written) out->Files.Took(written);
    if (written) return true;
    out->Files.Noted(WriteFailure(*out, "cannot write samples to"));
    return false;
}

// A file whose closing writes fail (its trailer or index) is lost: the run must not end as completed.
bool CloseOutput(void* User) {
    auto* out = static_cast<Output*>(User);
    out->Files.Closing();
    bool done = !out->Encoder || out->Encoder->End();
    if (!done) out->Files.Noted(WriteFailure(*out, "cannot finish"));
    out->Encoder.reset();
    out->Files.Closed(done);
    return done;
}

} // namespace

int main(int argc, char** argv) {
    const bool help = AskedForHelp(argc, argv);
    if (help || argc < 6 || argc > 8) {
        std::fprintf(help ? stdout : stderr, kUsage, ProfileFolder().c_str(),
                     WrappedList(InstalledProfiles(), kListIndent).c_str());
        return help ? 0 : kExitRefused;
    }
    StartTool();
    IgnoreFileSizeLimitSignal();
    Output out;
    out.Pattern = argv[5];
    if (!OutputNamed("dvdvideoconvert", out.Pattern)) return kExitRefused;
    std::vector<SplitClip> clips;
    if (!ParseClips("dvdvideoconvert", argc >= 7 && std::string(argv[6]) != "-" ? argv[6] : "", clips))
        return kExitRefused;
    out.Numbered = !clips.empty();
    if (clips.empty()) clips.push_back({-1.0, -1.0});
    out.Files.Guard(argv[1]);
    for (int clip = 1; clip <= static_cast<int>(clips.size()); ++clip) {
        std::size_t number = std::string::npos;
        if (!out.Files.MayWrite(ClipPath(out, clip, number))) return kExitRefused;
    }
    const std::string profile = ProfileFile("dvdvideoconvert", argv[4]);
    if (profile.empty()) return kExitRefused;
    {
        TIniFile ini(profile);
        out.Profile =
            CreateProfileOfFormat(UpperCase(ini.ReadString("ProfileCommon", "VideoFormat", "")), "", profile);
    }
    if (!out.Profile || !out.Profile->Load()) {
        std::fprintf(stderr, "dvdvideoconvert: %s is no video profile\n", profile.c_str());
        return kExitRefused;
    }

    // The start-up step of the application's resource form: the Real encoder object uses the process's
    // one wrapper.
    TheVendorLibraries().Load();
    DVDEngine* engine = CreateDVDEngine();
    tool_signals::CatchEndingSignals(engine);
    if (!engine->OpenDVDFolder(argv[1])) return SourceRefused(engine, "dvdvideoconvert", argv[1]);
    DVDTitleInfo title;
    const int index = ConvertibleTitle(engine, "dvdvideoconvert", argv[2], title);
    if (index < 0) return -index;
    int audio = -1;
    if (!ConvertibleAudio("dvdvideoconvert", argv[2], argv[3], title, false, audio)) return kExitRefused;
    if (!ClipsWithin("dvdvideoconvert", clips, title.Duration)) return kExitRefused;
    int subtitle = 0;
    if (!ConvertibleSubtitle("dvdvideoconvert", argv[2], argc == 8 ? argv[7] : "", title, subtitle))
        return kExitRefused;
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, kConvertOptionsFullVolume};
    engine->SetConvertOptions(&options);
    DVDEngineCallbacks callbacks{};
    callbacks.User = &out;
    callbacks.OpenOutput = OpenOutput;
    callbacks.VideoFrame = VideoFrame;
    callbacks.AudioSamples = AudioSamples;
    callbacks.CloseOutput = CloseOutput;
    engine->SetCallbacks(&callbacks);
    engine->SetSplitMode(0, 0);
    engine->SetClips(static_cast<int>(clips.size()), clips.data());
    engine->SetTitle(index);
    engine->SetAudioStream(audio);
    // The subtitle stream whose sub-pictures are drawn into the pictures, from 1 (none when left out).
    engine->SetSubtitleStream(subtitle);
    engine->SetOutputKind(kOutputKindVideo);
    const int result = engine->Convert();
    return out.Files.End(result, engine->GetLastFailure());
}
