/*
 * Routes the plain entry points of an encoder module to one encoder object per output file and
 * keeps the outcome of the last call for LastResult. ModuleTable sets the factory and the settings
 * table; OpenEntry then judges the settings, has a new encoder open the file and stores it with
 * its output format. EncodeEntry passes it each block as a SampleView, and CloseEntry finishes and
 * drops it. What the encoder throws is caught here and becomes a result code and a cause. The
 * module's calls share this state, so they must come one at a time.
 */
#include "engine/plugins/PluginBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace plugin {

Params::Params(const AudioParamPair* Pairs, int32_t Count, const encoder_settings::PluginSettings* Table,
               const std::vector<AudioParamPair>& Used)
    : FTable(Table) {
    if (Pairs && Count > 0) FPairs.assign(Pairs, Pairs + std::min(Count, int32_t(kMaxAudioParams)));
    // The used values go last because Get searches from the back: with {1, 320} from the caller
    // and {1, 256} used instead, Get(1) gives 256.
    FPairs.insert(FPairs.end(), Used.begin(), Used.end());
}

bool Params::Has(int32_t Id) const {
    return encoder_settings::Gives(FPairs.data(), int32_t(FPairs.size()), Id);
}

int32_t Params::Get(int32_t Id) const {
    for (auto it = FPairs.rbegin(); it != FPairs.rend(); ++it)
        if (it->Id == Id) return it->Value;
    if (!FTable) return 0;
    // The pairs were searched above, so ValueOf is given none and goes straight to the table's
    // default.
    return encoder_settings::ValueOf(*FTable, nullptr, 0, Id);
}

namespace {

std::string Text(const char* Value) {
    // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
    // one.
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
    // The entry keeps the key's pointer, not a copy, so the key strings must outlive the entries.
    for (int f = 0; f < Tags::FieldCount; ++f)
        if (Keys[f] && !Source.Texts[f].empty()) entries.push_back({Keys[f], Source.Texts[f]});
    return entries;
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
const encoder_settings::PluginSettings* gSettings = nullptr;
std::unique_ptr<AudioEncoder> gEncoder;
AudioFormatDesc gOutput{};
// The outcome of the last entry call and its cause.
int32_t gLastResult = 0;
std::string gLastError;

int32_t Succeeded() {
    gLastResult = 0;
    gLastError.clear();
    return 0;
}

int32_t Failed(std::string Cause) {
    gLastResult = -1;
    gLastError = std::move(Cause);
    return -1;
}

// The cause of the exception being handled.
std::string CurrentCause() {
    try {
        // Rethrows to find the type; outside a handler this would end the program.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

bool FileExists(const std::string& Path) {
    struct stat info;
    return stat(Path.c_str(), &info) == 0;
}

// Finishes the open file; false with the cause recorded when its last writes failed.
bool FinishCurrent() {
    if (!gEncoder) return true;
    // Taken out of the global first: a Finish that throws is not tried again, and the object is
    // destroyed on return either way.
    std::unique_ptr<AudioEncoder> encoder = std::move(gEncoder);
    try {
        encoder->Finish();
        return true;
    } catch (...) {
        // The file stays as far as it was written.
        Failed("cannot finish the file: " + CurrentCause());
        return false;
    }
}

bool ValidOutput(const AudioFormatDesc& Desc) {
    // EncodeEntry hands samples on as int16_t in one of these two layouts, so no other format may
    // pass.
    return Desc.BitsPerSample == 16 && (Desc.Layout == kLayoutPlanar || Desc.Layout == kLayoutInterleaved) &&
           Desc.SampleRate > 0 && Desc.Channels > 0;
}

int32_t OpenEntry(const char* Path, MyID3Tag* Tag, AudioFormatBlock* Block, const AudioParamPair* Pairs,
                  int32_t PairCount) {
    // A file still open is finished first, even when the checks below refuse the new one.
    FinishCurrent();
    if (!gFactory) return Failed("the module has no encoder");
    if (!Path || !*Path) return Failed("no output path");
    if (!Block) return Failed("no audio block");
    // Checked before the judging below reads PairCount entries through Pairs.
    if (PairCount < 0 || PairCount > kMaxAudioParams || (PairCount > 0 && !Pairs))
        return Failed("the parameter block is not valid");
    OpenRequest request;
    request.Path = Path;
    std::replace(request.Path.begin(), request.Path.end(), '\\', '/');
    // Settings the plug-in does not take, alone or together for these samples and this file, are
    // refused before anything is written, and named. The values it uses in place of others were told
    // by whoever chose the settings (a tool, a setting dialog); here they are put in place.
    encoder_settings::Verdict verdict;
    if (gSettings) {
        if (std::string why = encoder_settings::Refusal(*gSettings, Pairs, PairCount); !why.empty())
            return Failed(std::move(why));
        // Without a settings table the verdict stays empty, and UsedPairs then adds nothing to the
        // request.
        verdict =
            encoder_settings::Together(*gSettings, Pairs, PairCount, {Block->Input.SampleRate, request.Path});
        if (!verdict.Takes())
            return Failed(encoder_settings::RefusalText(verdict.Refused.front(),
                                                        encoder_settings::NumberedNames(*gSettings)));
    }
    // Asked before Open can create the file; afterwards the answer could not tell a new file from
    // an old one.
    bool existed = FileExists(request.Path);
    try {
        request.TagTexts = Tags::Read(Tag);
        request.Settings = Params(Pairs, PairCount, gSettings, verdict.UsedPairs());
        request.Input = Block->Input;
        auto encoder = gFactory();
        AudioFormatDesc output = encoder->Open(request);
        if (!ValidOutput(output)) throw EncoderError("unsupported output format");
        // The block and the globals change only once the format has passed, so a failed Open
        // leaves no encoder behind.
        Block->Output = output;
        gOutput = output;
        gEncoder = std::move(encoder);
        return Succeeded();
    } catch (...) {
        // The encoder was local to the try block, so it is already destroyed when the file is
        // removed.
        std::string cause = CurrentCause();
        // A file this call created but could not set up is not left behind.
        if (!existed) std::remove(request.Path.c_str());
        return Failed(std::move(cause));
    }
}

int32_t EncodeEntry(AudioFormatBlock* Block) {
    if (!gEncoder) return Failed("no file is open");
    if (!Block) return Failed("no audio block");
    const AudioFormatDesc& out = Block->Output;
    // These fields decide how the sample memory is read, so they must still match what the encoder
    // asked for.
    if (out.BitsPerSample != gOutput.BitsPerSample || out.Layout != gOutput.Layout ||
        out.Channels != gOutput.Channels)
        return Failed("the block's output format changed after Open");
    if (Block->Produced < 0 || Block->Produced > Block->Capacity)
        return Failed("the block's frame count is outside its capacity");
    // An empty block succeeds before its buffers are looked at, so they may be null.
    if (Block->Produced == 0) return Succeeded();
    SampleView view;
    view.Frames = Block->Produced;
    view.Channels = out.Channels;
    view.Layout = out.Layout;
    if (out.Layout == kLayoutPlanar) {
        if (!Block->Planes) return Failed("the block has no channel buffers");
        for (int c = 0; c < out.Channels; ++c)
            if (!Block->Planes[c]) return Failed("the block has no channel buffers");
        view.Planes = reinterpret_cast<const int16_t* const*>(Block->Planes);
    } else {
        if (!Block->Interleaved) return Failed("the block has no sample buffer");
        view.Interleaved = static_cast<const int16_t*>(Block->Interleaved);
    }
    try {
        gEncoder->Encode(view);
        return Succeeded();
    } catch (...) {
        // The encoder stays open after a failed block; CloseEntry still finishes it.
        return Failed(CurrentCause());
    }
}

void CloseEntry(uint8_t) {
    // On failure FinishCurrent has recorded the cause, which Succeeded would clear. This entry
    // returns nothing, so the caller learns of it through LastResult.
    if (FinishCurrent()) Succeeded();
}

} // namespace

int32_t LastResult(char* Text, int32_t Size) {
    if (Text && Size > 0) {
        // One byte is kept for the terminator: with Size 16, a cause of 40 bytes is cut to 15. The
        // stored cause is not changed, so it can be asked for again.
        std::size_t n = std::min<std::size_t>(gLastError.size(), std::size_t(Size) - 1);
        std::memcpy(Text, gLastError.data(), n);
        Text[n] = 0;
    }
    return gLastResult;
}

EncoderModule* ModuleTable(EncoderFactory Factory, const char* Name) {
    static EncoderModule table{{}, &OpenEntry, &EncodeEntry, &CloseEntry};
    gFactory = Factory;
    gSettings = encoder_settings::SettingsOf(Name);
    return &table;
}

} // namespace plugin
