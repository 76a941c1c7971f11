// Converts one title's audio stream of a DVD into a file through an encoder plug-in, the way the
// application's conversion run does: the engine decodes, the plug-in host encodes.
//
// The arguments are told by Usage below. Exits 0 when the run completed, 6 when it completed with its
// file under another name than OUTPUT (said on stderr), 2 for a plug-in that is not installed, settings
// it does not take, an OUTPUT that would write over the DVD, a title the DVD does not have or cannot
// read or an audio stream the title does not have, else with the engine's result (the cause told in
// words); ended by SIGINT, SIGTERM or SIGHUP, it
// removes the file it was writing (a file it was flushing is kept whole), says which, and exits with 130, 143
// or 129. A run that fails keeps the part it wrote where nothing stood, named as partial on stderr, unless it
// holds no sound or its writes failed.

#include "conversion/EncoderPlugin.h"
#include "conversion/ResampleContainer.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "tools/ToolArgs.h"
#include "tools/ToolOutputs.h"
#include "tools/ToolSettings.h"
#include "tools/ToolTitle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kListIndent = 12;
constexpr const char* kUsage =
    "usage: dvdconvert DVD TITLE AUDIO PLUGIN OUTPUT [ID=VALUE...]\n"
    "Converts the sound of one title of a DVD into an audio file through an encoder plug-in.\n"
    "  DVD       a DVD folder (the folder that holds VIDEO_TS, or VIDEO_TS itself), an image file, a\n"
    "            disc device, or a drive letter (D:\\) of Drives.ini\n"
    "  TITLE     the title's number, from 1, as dvdinfo lists it\n"
    "  AUDIO     the audio stream's number, from 1, as dvdinfo lists it\n"
    "  PLUGIN    the encoder plug-in, by its name; installed beside this program:\n"
    "            %s\n"
    "  OUTPUT    the file to write; a file of that name is replaced only once the run completes\n"
    "  ID=VALUE  a setting of the plug-in: its number and its value, both whole numbers, as the\n"
    "            output settings dialog sets them (Encoder_lame.dll: 0=0 1=192 is a constant 192\n"
    "            kbit/s); a setting left out keeps the plug-in's default\n"
    "usage: dvdconvert --help PLUGIN\n"
    "Lists the settings of an encoder plug-in: each ID, what it sets, the values it takes and its\n"
    "default.\n";

// One output file through one plug-in.
struct Output {
    std::string PluginPath;
    std::string Path;
    std::vector<AudioParamPair> Pairs;
    AudioExchangeBlock Block;
    std::unique_ptr<EncoderPlugin> Plugin;
    std::unique_ptr<ResampleContainer> Container;
    TToolOutputs Files{"dvdconvert"};
};

bool OpenOutput(void* User, const VideoFrameDesc*, const AudioStreamDesc* Audio, const OutputNameInfo*) {
    auto* out = static_cast<Output*>(User);
    out->Plugin = std::make_unique<EncoderPlugin>(out->PluginPath);
    out->Container = std::make_unique<ResampleContainer>(&out->Block);
    out->Container->SetInputFormat(16, kLayoutInterleaved, Audio->SampleRate, 2);
    const std::string writing = out->Files.Begin(out->Path);
    if (writing.empty()) return false;
    MyID3TagImp tag;
    if (out->Plugin->Open(writing, &tag, &out->Block, out->Pairs.data(),
                          static_cast<std::int32_t>(out->Pairs.size())) >= 0)
        return true;
    out->Files.Drop("cannot write " + out->Path + ": " + out->Plugin->LastError());
    return false;
}

bool AudioSamples(void* User, const std::int16_t* Samples, std::uint32_t Bytes, std::int32_t, std::int32_t,
                  std::int32_t, std::int32_t) {
    auto* out = static_cast<Output*>(User);
    if (!out->Container->Process(Samples, static_cast<std::int32_t>(Bytes >> 2))) {
        out->Files.Noted(out->Container->LastError());
        out->Files.Took(false);
        return false;
    }
    const bool Written = out->Plugin->Encode(&out->Block) >= 0;
    if (Bytes >= 4 || !Written) out->Files.Took(Written);
    if (!Written) out->Files.Noted("cannot write " + out->Path + ": " + out->Plugin->LastError());
    return Written;
}

// A file whose last samples or closing writes fail is lost: the run must not end as completed.
bool CloseOutput(void* User) {
    auto* out = static_cast<Output*>(User);
    out->Files.Closing();
    const bool flushed = out->Container->Flush();
    if (!flushed) out->Files.Noted(out->Container->LastError());
    bool ok = flushed && (out->Block.Produced == 0 || out->Plugin->Encode(&out->Block) >= 0);
    if (out->Plugin->Close(1) < 0) ok = false;
    if (flushed && !ok) out->Files.Noted("cannot finish " + out->Path + ": " + out->Plugin->LastError());
    out->Plugin.reset();
    out->Container.reset();
    out->Files.Closed(ok);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const bool help = AskedForHelp(argc, argv);
    if (argc == 3 && AskedForHelp(2, argv))
        return PrintPluginSettings("dvdconvert", argv[2]) ? 0 : kExitRefused;
    if (help || argc < 6) {
        std::fprintf(help ? stdout : stderr, kUsage, WrappedList(InstalledPlugins(), kListIndent).c_str());
        return help ? 0 : kExitRefused;
    }
    StartTool();
    IgnoreFileSizeLimitSignal();
    Output out;
    out.PluginPath = InstalledPlugin("dvdconvert", argv[4]);
    if (out.PluginPath.empty()) return kExitRefused;
    if (!ParseSettings("dvdconvert", out.PluginPath, std::vector<std::string>(argv + 6, argv + argc),
                       out.Pairs))
        return kExitRefused;
    out.Path = argv[5];
    if (!OutputNamed("dvdconvert", out.Path)) return kExitRefused;
    out.Files.Guard(argv[1]);
    if (!out.Files.MayWrite(out.Path)) return kExitRefused;

    DVDEngine* engine = CreateDVDEngine();
    tool_signals::CatchEndingSignals(engine);
    if (!engine->OpenDVDFolder(argv[1])) return SourceRefused(engine, "dvdconvert", argv[1]);
    DVDTitleInfo title;
    const int index = ConvertibleTitle(engine, "dvdconvert", argv[2], title);
    if (index < 0) return -index;
    int audio = -1;
    if (!ConvertibleAudio("dvdconvert", argv[2], argv[3], title, true, audio)) return kExitRefused;
    if (!CheckSettingsTogether("dvdconvert", out.PluginPath, out.Pairs, title.Audio[audio].SampleRate,
                               out.Path))
        return kExitRefused;
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, kConvertOptionsFullVolume};
    engine->SetConvertOptions(&options);
    DVDEngineCallbacks callbacks{};
    callbacks.User = &out;
    callbacks.OpenOutput = OpenOutput;
    callbacks.AudioSamples = AudioSamples;
    callbacks.CloseOutput = CloseOutput;
    engine->SetCallbacks(&callbacks);
    engine->SetSplitMode(0, 0);
    SplitClip whole{-1.0, -1.0};
    engine->SetClips(1, &whole);
    engine->SetTitle(index);
    engine->SetAudioStream(audio);
    engine->SetOutputKind(kOutputKindAudio);
    const int result = engine->Convert();
    return out.Files.End(result, engine->GetLastFailure());
}
