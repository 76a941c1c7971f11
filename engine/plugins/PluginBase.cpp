#include "engine/plugins/PluginBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace plugin {

Params::Params(const AudioParamPair* Pairs, int32_t Count) {
    if (Pairs && Count > 0) FPairs.assign(Pairs, Pairs + std::min(Count, int32_t(kMaxAudioParams)));
}

bool Params::Has(int32_t Id) const {
    return std::any_of(FPairs.begin(), FPairs.end(), [Id](const AudioParamPair& p) { return p.Id == Id; });
}

int32_t Params::Get(int32_t Id, int32_t Default) const {
    for (auto it = FPairs.rbegin(); it != FPairs.rend(); ++it)
        if (it->Id == Id) return it->Value;
    return Default;
}

namespace {

std::string Text(const char* Value) {
    return Value ? Value : "";
}

} // namespace

Tags Tags::Read(MyID3Tag* Tag) {
    Tags tags;
    if (!Tag) return tags;
    tags.Texts[Title] = Text(Tag->GetName());
    tags.Texts[Artist] = Text(Tag->GetArtist());
    tags.Texts[Album] = Text(Tag->GetAlbum());
    tags.Texts[Date] = Text(Tag->GetYear());
    tags.Texts[Genre] = Text(Tag->GetGenre());
    return tags;
}

bool Tags::Empty() const {
    return std::all_of(Texts.begin(), Texts.end(), [](const std::string& t) { return t.empty(); });
}

std::vector<TagEntry> TagEntries(const Tags& Source, const TagKeys& Keys) {
    std::vector<TagEntry> entries;
    for (int f = 0; f < Tags::FieldCount; ++f)
        if (Keys[f] && !Source.Texts[f].empty()) entries.push_back({Keys[f], Source.Texts[f]});
    return entries;
}

int NearestRate(std::span<const int> Rates, int Wanted) {
    int best = Rates.front();
    for (int r : Rates)
        if (std::abs(r - Wanted) < std::abs(best - Wanted)) best = r;
    return best;
}

AudioFormatDesc Format16(uint8_t Layout, int SampleRate, int Channels) {
    AudioFormatDesc desc{};
    desc.BitsPerSample = 16;
    desc.Layout = Layout;
    desc.SampleRate = SampleRate;
    desc.Channels = Channels;
    return desc;
}

namespace {

// The module serves one output file at a time; these live as long as the module is loaded.
EncoderFactory gFactory = nullptr;
std::unique_ptr<AudioEncoder> gEncoder;
AudioFormatDesc gOutput{};

bool FileExists(const std::string& Path) {
    struct stat info;
    return stat(Path.c_str(), &info) == 0;
}

void FinishCurrent() {
    if (!gEncoder) return;
    try {
        gEncoder->Finish();
    } catch (...) {
        // The file stays as far as it was written; Close reports nothing.
    }
    gEncoder.reset();
}

bool ValidOutput(const AudioFormatDesc& Desc) {
    return Desc.BitsPerSample == 16 && (Desc.Layout == kLayoutPlanar || Desc.Layout == kLayoutInterleaved) &&
           Desc.SampleRate > 0 && Desc.Channels > 0;
}

int32_t OpenEntry(const char* Path, MyID3Tag* Tag, AudioFormatBlock* Block, const AudioParamPair* Pairs,
                  int32_t PairCount) {
    FinishCurrent();
    if (!gFactory || !Path || !*Path || !Block || PairCount < 0 || PairCount > kMaxAudioParams ||
        (PairCount > 0 && !Pairs))
        return -1;
    OpenRequest request;
    request.Path = Path;
    std::replace(request.Path.begin(), request.Path.end(), '\\', '/');
    bool existed = FileExists(request.Path);
    try {
        request.TagTexts = Tags::Read(Tag);
        request.Settings = Params(Pairs, PairCount);
        request.Input = Block->Input;
        auto encoder = gFactory();
        AudioFormatDesc output = encoder->Open(request);
        if (!ValidOutput(output)) throw EncoderError("unsupported output format");
        Block->Output = output;
        gOutput = output;
        gEncoder = std::move(encoder);
        return 0;
    } catch (...) {
        // A file this call created but could not set up is not left behind.
        if (!existed) std::remove(request.Path.c_str());
        return -1;
    }
}

int32_t EncodeEntry(AudioFormatBlock* Block) {
    if (!gEncoder || !Block) return -1;
    const AudioFormatDesc& out = Block->Output;
    if (out.BitsPerSample != gOutput.BitsPerSample || out.Layout != gOutput.Layout ||
        out.Channels != gOutput.Channels || Block->Produced < 0)
        return -1;
    if (Block->Produced == 0) return 0;
    if (Block->Produced > Block->Capacity) return -1;
    SampleView view;
    view.Frames = Block->Produced;
    view.Channels = out.Channels;
    view.Layout = out.Layout;
    if (out.Layout == kLayoutPlanar) {
        if (!Block->Planes) return -1;
        for (int c = 0; c < out.Channels; ++c)
            if (!Block->Planes[c]) return -1;
        view.Planes = reinterpret_cast<const int16_t* const*>(Block->Planes);
    } else {
        if (!Block->Interleaved) return -1;
        view.Interleaved = static_cast<const int16_t*>(Block->Interleaved);
    }
    try {
        gEncoder->Encode(view);
        return 0;
    } catch (...) {
        return -1;
    }
}

void CloseEntry(uint8_t) {
    FinishCurrent();
}

} // namespace

EncoderModule* ModuleTable(EncoderFactory Factory) {
    static EncoderModule table{{}, &OpenEntry, &EncodeEntry, &CloseEntry};
    gFactory = Factory;
    return &table;
}

} // namespace plugin
