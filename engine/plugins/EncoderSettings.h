#pragma once
// The settings each encoder plug-in takes: the ID=VALUE pairs of its parameter block, what each means,
// the values it takes and what a pair left out stands for. One table serves everyone who must agree
// on them: a plug-in refuses a block that breaks it before it writes anything, the conversion tools
// refuse a user's settings by it and list it in their help, and the setting dialogs offer the
// ranges it names.
#include "engine/plugins/EncoderModule.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace encoder_settings {

// Bounds that the plug-ins take and their setting dialogs offer alike.
inline constexpr int32_t kLameFilterMaxHz = 48000; // lowpass and highpass frequencies, from 1 Hz
inline constexpr int32_t kLameAthLoweringMaxDb = 50;
inline constexpr int32_t kAacQualityMax = 100;       // quantizer quality, from 1
inline constexpr int32_t kMusepackQualityMax = 1000; // the quality times 100, from 1
inline constexpr int32_t kVorbisQualityMax = 1000;   // the quality level (0 to 10) times 100

// A value a setting takes: by name ("0 constant"), or, with no meaning, one of a list of numbers.
struct Choice {
    int32_t Value;
    const char* Meaning;
};

struct Setting {
    int32_t Id;
    const char* Meaning;
    std::span<const Choice> Choices = {};
    // Besides the choices, every whole number from Min to Max; none where Min > Max.
    int32_t Min = 1;
    int32_t Max = 0;
    // What the plug-in takes where the pair is left out; none where it leaves the choice to its
    // encoder library, which DefaultNote then names.
    std::optional<int32_t> Default = std::nullopt;
    const char* DefaultNote = "the encoder's own";

    bool Takes(int32_t Value) const;
};

struct PluginSettings {
    const char* Plugin; // the module's name, "Encoder_lame"
    std::span<const Setting> Settings;
    // What the settings take together, in words (SettingsTogether.h judges it); null where every
    // value goes with every other.
    const char* Together = nullptr;

    const Setting* Find(int32_t Id) const;
};

// Every plug-in's table, in the order the README lists them.
std::span<const PluginSettings> AllPlugins();

// The table of the plug-in Name: its module's name, as the application names it ("Encoder_lame.dll")
// or its module's file ("Encoder_lame.so"), with or without a folder before it; null for another.
const PluginSettings* SettingsOf(std::string_view Name);

// What the setting takes, in words: "0 constant, 1 average, 2 variable", "-1 automatic, or 64000 to
// 320000", "0 or 1".
std::string ValuesText(const Setting& S);
// What a pair left out stands for: "128", "-1 (automatic)", "the encoder's own".
std::string DefaultText(const Setting& S);

// Why the plug-in cannot take Pairs, naming the first pair at fault: an id it has no setting for, or a
// value the setting does not take, with what it takes; "" when it takes them all.
std::string Refusal(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count);
// That the setting S of Plugin cannot be Value (as the user wrote it), and what it takes.
std::string ValueRefusal(const PluginSettings& Plugin, const Setting& S, std::string_view Value);

// The plug-in's name as the application names it: "Encoder_lame.dll".
std::string DllName(const PluginSettings& Plugin);
// "a, b or c" with Last " or ", "a and b" with Last " and ".
std::string ListedText(const std::vector<std::string>& Items, const char* Last);

} // namespace encoder_settings
