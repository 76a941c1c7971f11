#pragma once
// The audio presets: one class per audio output format, telling which plug-in writes the format,
// the extension, the named presets it offers and the parameter pairs each stands for.
#include "output/AudioEncoderScheme.h"

#include <memory>
#include <string>
#include <vector>

class TStringList;
class TSettingBaseForm; // the setting dialogs' base form

// The setting dialog a format offers.
enum class TSettingFormKind { None, Lame, Wave, Ogg, AAC, APE, MusePack };

// The item of the AAC dialog's MPEG version list that the M4A format keeps: "MPEG 4".
inline constexpr int kMp4MpegVersionItem = 1;
inline constexpr int kNoFixedMpegVersion = -1;

// How setting dialogs are made and destroyed; the setting dialogs register it. Create makes the
// dialog of Kind with no owner; with FixedMpegVersion >= 0 it selects that item of the dialog's
// MPEG version list and disables the list.
struct SettingFormMaker {
    TSettingBaseForm* (*Create)(TSettingFormKind Kind, int FixedMpegVersion) = nullptr;
    void (*Destroy)(TSettingBaseForm* Form) = nullptr;
};
void SetSettingFormMaker(const SettingFormMaker& Maker);

struct SettingFormDeleter {
    void operator()(TSettingBaseForm* Form) const;
};
// A setting dialog owned by the caller, who shows it modally.
using SettingFormPtr = std::unique_ptr<TSettingBaseForm, SettingFormDeleter>;

class PresetBase {
public:
    virtual ~PresetBase() = default;
    // The executable's folder followed by the plug-in's file name.
    virtual std::string GetPluginPath() = 0;
    // Lower case, without a dot.
    virtual std::string GetExtension() = 0;
    virtual int GetPresetCount() = 0;
    // The display name from the language file's AUDIO_PRESET section; empty outside the range.
    virtual std::string GetPresetName(int Index) = 0;
    // Writes the preset's pairs from slot 0 on and sets PairCount; slots after them are kept.
    // Returns 0.
    virtual int ApplyPreset(int Index, AudioParamBlock* Block) = 0;
    virtual bool HasCustomSettings() { return false; }
    // A new setting dialog of the format, or null for a format without one (or while no dialogs
    // are registered).
    virtual SettingFormPtr CreateSettingForm() = 0;
};

// One row of a fixed preset table.
struct PresetEntry {
    const char* Key;  // in section AUDIO_PRESET
    const char* Name; // the English default
    std::vector<AudioParamPair> Pairs;
};

// The lookup the formats with fixed tables share.
class PresetTable {
public:
    explicit PresetTable(const std::vector<PresetEntry>& Entries) : FEntries(Entries) {}
    int Count() const { return int(FEntries.size()); }
    std::string Name(int Index) const;
    // Leaves the block untouched for an index outside the table.
    void Apply(int Index, AudioParamBlock* Block) const;

private:
    const std::vector<PresetEntry>& FEntries;
};

// The lookup of the formats whose presets are the lines of a list file beside the executable.
class PresetList {
public:
    // Loads the file when it exists; a file that cannot be read raises the platform's file error.
    explicit PresetList(const std::string& FileName);
    ~PresetList();
    int Count() const;
    std::string Name(int Index) const;
    void Apply(int Index, AudioParamBlock* Block) const;

private:
    std::unique_ptr<TStringList> FList;
};

#define VANTLOR_TABLE_PRESET(ClassName)                                                                      \
    class ClassName : public PresetBase {                                                                    \
    public:                                                                                                  \
        ClassName();                                                                                         \
        std::string GetPluginPath() override;                                                                \
        std::string GetExtension() override;                                                                 \
        int GetPresetCount() override { return FTable.Count(); }                                             \
        std::string GetPresetName(int Index) override { return FTable.Name(Index); }                         \
        int ApplyPreset(int Index, AudioParamBlock* Block) override {                                        \
            FTable.Apply(Index, Block);                                                                      \
            return 0;                                                                                        \
        }                                                                                                    \
        bool HasCustomSettings() override;                                                                   \
        SettingFormPtr CreateSettingForm() override;                                                         \
                                                                                                             \
    private:                                                                                                 \
        PresetTable FTable;                                                                                  \
    };

VANTLOR_TABLE_PRESET(LamePreset)
VANTLOR_TABLE_PRESET(WavPreset)
VANTLOR_TABLE_PRESET(OggPreset)
VANTLOR_TABLE_PRESET(AacPreset)
VANTLOR_TABLE_PRESET(Mp4Preset)
VANTLOR_TABLE_PRESET(ApePreset)
VANTLOR_TABLE_PRESET(MpcPreset)
VANTLOR_TABLE_PRESET(FlacPreset)

#undef VANTLOR_TABLE_PRESET

#define VANTLOR_LIST_PRESET(ClassName)                                                                       \
    class ClassName : public PresetBase {                                                                    \
    public:                                                                                                  \
        ClassName();                                                                                         \
        std::string GetPluginPath() override;                                                                \
        std::string GetExtension() override;                                                                 \
        int GetPresetCount() override { return FList.Count(); }                                              \
        std::string GetPresetName(int Index) override { return FList.Name(Index); }                          \
        int ApplyPreset(int Index, AudioParamBlock* Block) override {                                        \
            FList.Apply(Index, Block);                                                                       \
            return 0;                                                                                        \
        }                                                                                                    \
        SettingFormPtr CreateSettingForm() override;                                                         \
                                                                                                             \
    private:                                                                                                 \
        PresetList FList;                                                                                    \
    };

VANTLOR_LIST_PRESET(WMA9Preset)
VANTLOR_LIST_PRESET(RealPreset)

#undef VANTLOR_LIST_PRESET

// The section of the language file that names the presets, and the name of the single preset of
// formats that take the source's properties.
inline constexpr const char* kAudioPresetSection = "AUDIO_PRESET";
inline constexpr const char* kSameAsSourceKey = "00";
inline constexpr const char* kSameAsSourceName = "The same as the source";
