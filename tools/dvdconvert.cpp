// Converts one title's audio stream of a DVD into a file through an encoder plug-in, the way the
// application's conversion run does: the engine decodes, the plug-in host encodes.
//
//   dvdconvert DVD TITLE AUDIO PLUGIN OUTPUT [ID=VALUE...]
//
// TITLE and AUDIO count from 1; PLUGIN is a plug-in name such as Encoder_lame.dll, looked for
// beside this program; the ID=VALUE pairs are the plug-in's parameters. Exits 0 when the run
// completed, 2 for a title the DVD does not have or cannot read or an audio stream the title does not
// have, else with the engine's result; ended by SIGINT, SIGTERM or SIGHUP, it removes the file it was
// writing (a file it was flushing is kept whole), says which, and exits with 130, 143 or 129. A run
// that fails keeps the part it wrote where nothing stood, named as partial on stderr, unless it holds
// no sound or its writes failed.

#include "conversion/EncoderPlugin.h"
#include "conversion/ResampleContainer.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "tools/ToolOutputs.h"
#include "tools/ToolTitle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    std::fprintf(stderr, "dvdconvert: %s cannot write %s\n", out->PluginPath.c_str(), out->Path.c_str());
    return false;
}

bool AudioSamples(void* User, const std::int16_t* Samples, std::uint32_t Bytes, std::int32_t, std::int32_t,
                  std::int32_t, std::int32_t) {
    auto* out = static_cast<Output*>(User);
    if (!out->Container->Process(Samples, static_cast<std::int32_t>(Bytes >> 2))) {
        std::fprintf(stderr, "dvdconvert: %s\n", out->Container->LastError().c_str());
        out->Files.Took(false);
        return false;
    }
    const bool Written = out->Plugin->Encode(&out->Block) >= 0;
    if (Bytes >= 4 || !Written) out->Files.Took(Written);
    return Written;
}

// A file whose last samples or closing writes fail is lost: the run must not end as completed.
bool CloseOutput(void* User) {
    auto* out = static_cast<Output*>(User);
    bool ok = out->Container->Flush() && (out->Block.Produced == 0 || out->Plugin->Encode(&out->Block) >= 0);
    if (out->Plugin->Close(1) < 0) ok = false;
    out->Plugin.reset();
    out->Container.reset();
    if (ok) out->Files.Closed();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: dvdconvert DVD TITLE AUDIO PLUGIN OUTPUT [ID=VALUE...]\n");
        return 2;
    }
    IgnoreFileSizeLimitSignal();
    Output out;
    out.PluginPath = ExecutableFolder() + argv[4];
    out.Path = argv[5];
    for (int i = 6; i < argc; ++i) {
        int id = 0, value = 0;
        if (std::sscanf(argv[i], "%d=%d", &id, &value) != 2) {
            std::fprintf(stderr, "dvdconvert: %s is no ID=VALUE pair\n", argv[i]);
            return 2;
        }
        out.Pairs.push_back({id, value});
    }

    DVDEngine* engine = CreateDVDEngine();
    tool_signals::CatchEndingSignals(engine);
    if (!engine->OpenDVDFolder(argv[1])) return SourceRefused(engine, "dvdconvert", argv[1]);
    DVDTitleInfo title;
    const int index = ConvertibleTitle(engine, "dvdconvert", argv[2], title);
    if (index < 0) return 2;
    int audio = -1;
    if (!ConvertibleAudio("dvdconvert", argv[2], argv[3], title, true, audio)) return 2;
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
    return out.Files.End(engine->Convert());
}
