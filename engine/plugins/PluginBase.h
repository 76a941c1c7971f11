#pragma once
// What every encoder plug-in shares: the parameter pairs, the tag texts, the view of the samples the
// application hands over, and the module table that routes the plain entry points to one encoder
// object per output file.
#include "engine/plugins/EncoderModule.h"
#include "engine/plugins/EncoderSettings.h"
#include "engine/plugins/SettingsTogether.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plugin {

// Raised inside a plug-in for anything that makes Open or Encode fail; never crosses the module border.
class EncoderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parameter pairs of one Open call, which the plug-in's table of settings has let through, with
// the values the settings taken together put in place of some after them. A later pair with the same
// id wins, as a setting dialog that writes an id twice means its last value.
class Params {
public:
    Params() = default;
    Params(const AudioParamPair* Pairs, int32_t Count,
           const encoder_settings::PluginSettings* Table = nullptr,
           const std::vector<AudioParamPair>& Used = {});
    bool Has(int32_t Id) const;
    // The pair's value, else the table's default for the setting (0 where it names none).
    int32_t Get(int32_t Id) const;
    bool Flag(int32_t Id) const { return Get(Id) != 0; }

private:
    std::vector<AudioParamPair> FPairs;
    const encoder_settings::PluginSettings* FTable = nullptr;
};

// The tag texts a plug-in writes, read from the tag object during Open.
struct Tags {
    enum Field { Title, Artist, Album, Date, Genre, FieldCount };
    std::array<std::string, FieldCount> Texts;

    static Tags Read(MyID3Tag* Tag);
    const std::string& operator[](Field F) const { return Texts[F]; }
    bool Empty() const;
};

// The key each tag field has in one tag format; nullptr where the format has no place for the field.
using TagKeys = std::array<const char*, Tags::FieldCount>;

struct TagEntry {
    const char* Key;
    std::string Value;
};

// The fields that have a text and a key in the format, in field order.
std::vector<TagEntry> TagEntries(const Tags& Source, const TagKeys& Keys);

// The samples of one Encode call, in the layout the plug-in asked for (always 16-bit).
struct SampleView {
    int Frames = 0;
    int Channels = 0;
    uint8_t Layout = kLayoutInterleaved;
    const int16_t* Interleaved = nullptr;
    const int16_t* const* Planes = nullptr;

    int16_t At(int Frame, int Channel) const {
        return Layout == kLayoutPlanar ? Planes[Channel][Frame] : Interleaved[Frame * Channels + Channel];
    }
};

// What Open hands to an encoder.
struct OpenRequest {
    std::string Path; // with "/" separators
    Tags TagTexts;
    Params Settings;
    AudioFormatDesc Input; // the application's samples before conversion
};

using encoder_settings::NearestRate;

// The output format an encoder asks for: always 16-bit samples.
AudioFormatDesc Format16(uint8_t Layout, int SampleRate, int Channels);

// One output file. Open raises EncoderError when the file cannot be written as asked; the object is
// then dropped. Finish completes the file; an object dropped without Finish leaves what it wrote.
class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    virtual AudioFormatDesc Open(const OpenRequest& Request) = 0;
    virtual void Encode(const SampleView& Samples) = 0;
    virtual void Finish() = 0;
};

using EncoderFactory = std::unique_ptr<AudioEncoder> (*)();

// The module's table, routing Open, Encode and Close to encoders made by Factory. Open refuses, before
// it touches the file, settings that the table of settings of the plug-in Name breaks.
EncoderModule* ModuleTable(EncoderFactory Factory, const char* Name);

// The outcome of the table's last call (see GetEncoderResultProc).
int32_t LastResult(char* Text, int32_t Size);

} // namespace plugin

// Defines the module's exports for encoder class Class, of the plug-in Name ("Encoder_lame").
#define VANTLOR_EXPORT_ENCODER(Class, Name)                                                                  \
    extern "C" __attribute__((visibility("default"))) EncoderModule* GetEncoderModule() {                    \
        return plugin::ModuleTable(                                                                          \
            []() -> std::unique_ptr<plugin::AudioEncoder> { return std::make_unique<Class>(); }, Name);      \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) int32_t GetEncoderResult(char* Text, int32_t Size) {   \
        return plugin::LastResult(Text, Size);                                                               \
    }
