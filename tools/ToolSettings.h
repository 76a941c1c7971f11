// The settings a user gives dvdconvert for its plug-in, ID=VALUE each, checked against the plug-in's
// table of settings (EncoderSettings.h) before anything is begun: an ID that is no setting of the
// plug-in, and a value that is no whole number or not one the setting takes, are told naming the
// setting, the value and what it takes, rather than left to a plug-in that would take the nearest
// value it knows without a word, or fail its file as if it could not be written.
#pragma once

#include "engine/plugins/EncoderSettings.h"
#include "engine/plugins/SettingsTogether.h"
#include "tools/ToolArgs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// Text as a whole number of 32 bits, a sign allowed and nothing after it; false when it is none.
inline bool WholeNumber(const std::string& Text, std::int32_t& Value) {
    if (Text.empty()) return false;
    char* End = nullptr;
    errno = 0;
    const long long Read = std::strtoll(Text.c_str(), &End, 10);
    if (*End != '\0' || errno == ERANGE || Read < std::numeric_limits<std::int32_t>::min() ||
        Read > std::numeric_limits<std::int32_t>::max())
        return false;
    Value = static_cast<std::int32_t>(Read);
    return true;
}

// The settings Args for the plug-in at PluginPath, as its pairs; false with the first one at fault told
// on stderr. A plug-in the table does not know has its pairs read, and judged by itself.
inline bool ParseSettings(const char* Tool, const std::string& PluginPath,
                          const std::vector<std::string>& Args, std::vector<AudioParamPair>& Pairs) {
    const encoder_settings::PluginSettings* Table = encoder_settings::SettingsOf(PluginPath);
    const auto Refuse = [&](const std::string& Why) {
        std::fprintf(stderr, "%s: %s\n", Tool, Why.c_str());
        return false;
    };
    if (Args.size() > std::size_t(kMaxAudioParams))
        return Refuse(std::to_string(Args.size()) + " settings, and a plug-in takes at most " +
                      std::to_string(kMaxAudioParams));
    for (const std::string& Arg : Args) {
        const std::size_t Equals = Arg.find('=');
        AudioParamPair Pair{};
        if (Equals == std::string::npos || !WholeNumber(Arg.substr(0, Equals), Pair.Id))
            return Refuse(Arg + " is no setting ID=VALUE, both whole numbers");
        // The pair names no setting of the plug-in, whatever its value: told with the ones it has.
        if (Table && !Table->Find(Pair.Id)) return Refuse(encoder_settings::Refusal(*Table, &Pair, 1));
        const std::string Value = Arg.substr(Equals + 1);
        if (!WholeNumber(Value, Pair.Value)) {
            if (Table)
                return Refuse(
                    encoder_settings::ValueRefusal(*Table, *Table->Find(Pair.Id), "\"" + Value + "\""));
            return Refuse(Arg + " is no setting ID=VALUE, both whole numbers");
        }
        Pairs.push_back(Pair);
    }
    if (Table)
        if (std::string Why = encoder_settings::Refusal(*Table, Pairs.data(), std::int32_t(Pairs.size()));
            !Why.empty())
            return Refuse(Why);
    return true;
}

// The settings Pairs of the plug-in at PluginPath judged together for the source's rate SourceRate and
// the file Output, once the source is known and before anything is begun: false, told on stderr, when
// they cannot be written together; else true, with each value the plug-in writes in place of one
// asked for told there, once (the plug-in itself tells nobody). A plug-in the table does not know
// judges its settings itself.
inline bool CheckSettingsTogether(const char* Tool, const std::string& PluginPath,
                                  const std::vector<AudioParamPair>& Pairs, std::int32_t SourceRate,
                                  const std::string& Output) {
    const encoder_settings::PluginSettings* Table = encoder_settings::SettingsOf(PluginPath);
    if (!Table) return true;
    const encoder_settings::Verdict Verdict = encoder_settings::Together(
        *Table, Pairs.data(), static_cast<std::int32_t>(Pairs.size()), {SourceRate, Output});
    const encoder_settings::SettingNames Names = encoder_settings::NumberedNames(*Table);
    if (!Verdict.Takes()) {
        std::fprintf(stderr, "%s: %s\n", Tool,
                     encoder_settings::RefusalText(Verdict.Refused.front(), Names).c_str());
        return false;
    }
    for (const encoder_settings::Finding& Told : Verdict.Told)
        std::fprintf(stderr, "%s: %s\n", Tool, encoder_settings::ToldText(Told, Names).c_str());
    return true;
}

// Prose broken at blanks into lines of at most kHelpWidth characters for a tool's help.
inline std::string WrappedWords(const std::string& Prose) {
    std::string Text, Line;
    std::size_t At = 0;
    while (At < Prose.size()) {
        const std::size_t Blank = std::min(Prose.find(' ', At), Prose.size());
        const std::string Word = Prose.substr(At, Blank - At);
        if (!Line.empty() && Line.size() + 1 + Word.size() > kHelpWidth) {
            Text += Line + "\n";
            Line.clear();
        }
        Line += (Line.empty() ? "" : " ") + Word;
        At = Blank + 1;
    }
    return Text + Line;
}

// The settings of the plug-in Name as a tool's help lists them: each setting's ID, what it means and
// its default, and below them the values it takes; false, told on stderr with the plug-ins there are,
// for a plug-in that is not installed.
inline bool PrintPluginSettings(const char* Tool, const std::string& Name) {
    const std::string Path = InstalledPlugin(Tool, Name);
    if (Path.empty()) return false;
    const encoder_settings::PluginSettings* Table = encoder_settings::SettingsOf(Path);
    const std::string Plugin = Table ? std::string(Table->Plugin) + kPluginExtension : Name;
    if (!Table) {
        std::printf("%s: the settings of %s are its own; this program does not know them\n", Tool,
                    Plugin.c_str());
        return true;
    }
    if (Table->Settings.empty()) {
        std::printf("%s takes no settings.\n", Plugin.c_str());
        return true;
    }
    constexpr std::size_t kIdWidth = 4;
    constexpr std::size_t kValuesIndent = 2 + kIdWidth;
    std::printf("The settings of %s, ID=VALUE each; a setting left out takes its default:\n", Plugin.c_str());
    for (const encoder_settings::Setting& S : Table->Settings) {
        std::printf("  %-*d%s; default %s\n", int(kIdWidth), int(S.Id), S.Meaning,
                    encoder_settings::DefaultText(S).c_str());
        std::printf("%*s%s\n", int(kValuesIndent), "",
                    WrappedList(encoder_settings::ValuesText(S), kValuesIndent).c_str());
    }
    if (Table->Together)
        std::printf("%s\n", WrappedWords(std::string("Together: ") + Table->Together).c_str());
    return true;
}
