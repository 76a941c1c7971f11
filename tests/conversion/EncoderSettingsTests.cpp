// The table of every plug-in's settings, over all of it: each value a setting takes is taken and each
// around it refused, in words naming the setting, the value and what it takes; an id a plug-in does not
// have is refused naming the ones it has; and the README lists every table as it stands, and the
// tools' help and the plug-ins read it (PluginSettingsTests, ToolMessagesTests).
#include "engine/plugins/EncoderSettings.h"

#include "tests/support/BuiltPlugins.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using encoder_settings::PluginSettings;
using encoder_settings::Setting;

// Values the setting takes: each choice, and the ends and middle of its range.
std::vector<int32_t> Taken(const Setting& S) {
    std::vector<int32_t> Values;
    for (const encoder_settings::Choice& C : S.Choices)
        Values.push_back(C.Value);
    if (S.Min <= S.Max) Values.insert(Values.end(), {S.Min, S.Max, S.Min + (S.Max - S.Min) / 2});
    return Values;
}

// Values around those it takes, which it does not take: one below and one above them all, the gap after
// each number of a list, and the ends of the whole numbers.
std::vector<int32_t> Refused(const Setting& S) {
    const std::vector<int32_t> Values = Taken(S);
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    std::set<int32_t> Around = {*Low - 1, *High + 1, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()};
    for (const int32_t Value : Values)
        Around.insert(Value + 1);
    std::vector<int32_t> Refused;
    for (const int32_t Value : Around)
        if (!S.Takes(Value)) Refused.push_back(Value);
    return Refused;
}

std::string Dll(const PluginSettings& P) {
    return std::string(P.Plugin) + ".dll";
}

TEST(EncoderSettings, EveryValueOfEveryTableIsTakenOrRefusedNamingTheSetting) {
    // Every plug-in the build makes has its table, and every table is a plug-in's the build makes.
    std::vector<std::string> Tables;
    for (const PluginSettings& P : encoder_settings::AllPlugins())
        Tables.push_back(P.Plugin);
    testing_support::ExpectEveryBuiltPlugin(Tables, "the table of every plug-in's settings");
    for (const PluginSettings& P : encoder_settings::AllPlugins()) {
        SCOPED_TRACE(P.Plugin);
        for (const std::string& Name : {Dll(P), std::string(P.Plugin) + ".so", "/opt/bin/" + Dll(P)})
            EXPECT_EQ(encoder_settings::SettingsOf(Name), &P) << Name;
        std::set<int32_t> Ids;
        for (const Setting& S : P.Settings) {
            SCOPED_TRACE(S.Id);
            EXPECT_TRUE(Ids.insert(S.Id).second) << "a setting listed twice";
            EXPECT_TRUE(!S.Default || S.Takes(*S.Default)) << "the default is a value it takes";
            for (const int32_t Value : Taken(S)) {
                const AudioParamPair Pair{S.Id, Value};
                EXPECT_EQ(encoder_settings::Refusal(P, &Pair, 1), "") << Value;
            }
            const std::vector<int32_t> Wrong = Refused(S);
            EXPECT_GE(Wrong.size(), 2u);
            for (const int32_t Value : Wrong) {
                // Among settings it takes, the one at fault.
                const AudioParamPair Pairs[] = {{S.Id, Taken(S).front()}, {S.Id, Value}};
                EXPECT_EQ(encoder_settings::Refusal(P, Pairs, 2),
                          "setting " + std::to_string(S.Id) + " of " + Dll(P) + " (" + S.Meaning +
                              ") cannot be " + std::to_string(Value) + ": it takes " +
                              encoder_settings::ValuesText(S));
            }
        }
        // An id it has no setting for.
        int32_t Unknown = 0;
        while (P.Find(Unknown))
            ++Unknown;
        const AudioParamPair Pair{Unknown, 0};
        const std::string Why = encoder_settings::Refusal(P, &Pair, 1);
        if (P.Settings.empty())
            EXPECT_EQ(Why, Dll(P) + " takes no settings");
        else
            EXPECT_EQ(
                Why.rfind(Dll(P) + " has no setting " + std::to_string(Unknown) + "; its settings are ", 0),
                0u)
                << Why;
    }
    EXPECT_EQ(encoder_settings::SettingsOf("Encoder_other.dll"), nullptr);
}

// How a table's values and defaults read.
TEST(EncoderSettings, ValuesAndDefaultsReadAsWords) {
    const PluginSettings& Lame = *encoder_settings::SettingsOf("Encoder_lame.dll");
    const PluginSettings& Aac = *encoder_settings::SettingsOf("Encoder_AacMp4.dll");
    const PluginSettings& Wma = *encoder_settings::SettingsOf("Encoder_WindowsMediaV9.dll");
    const struct {
        const Setting* S;
        const char* Values;
        const char* Default;
    } Cases[] = {
        {Lame.Find(0), "0 constant, 1 average, 2 variable", "0 (constant)"},
        {Lame.Find(1), "8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256 or 320",
         "128"},
        {Lame.Find(2), "8 to 320", "128"},
        {Lame.Find(4), "8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256 or 320",
         "the encoder's own"},
        {Lame.Find(16), "0 off, 1 on", "1 (on)"},
        {Lame.Find(23), "-1 off, or 1 to 48000", "-1 (off)"},
        {Aac.Find(0), "-1 automatic, or 8000 to 320000", "-1 (automatic)"},
        {Wma.Find(0),
         "0 192 kbps, 48 kHz, stereo CBR; 1 160 kbps, 44 kHz, stereo CBR; 2 128 kbps, 44 kHz, stereo CBR; 3 "
         "96 "
         "kbps, 44 kHz, stereo CBR; 4 64 kbps, 44 kHz, stereo CBR; 5 48 kbps, 44 kHz, stereo CBR; 6 32 kbps, "
         "44 "
         "kHz, mono CBR; 7 24 kbps, 22 kHz, mono CBR",
         "128 kbps stereo at the rate nearest the source's"},
    };
    for (const auto& C : Cases) {
        ASSERT_NE(C.S, nullptr);
        SCOPED_TRACE(C.S->Meaning);
        EXPECT_EQ(encoder_settings::ValuesText(*C.S), C.Values);
        EXPECT_EQ(encoder_settings::DefaultText(*C.S), C.Default);
    }
}

// The README's section on the plug-ins' settings lists every table as it stands: under a heading that
// names the plug-in, a row per setting, in the table's order, and what the settings take together.
TEST(EncoderSettings, TheReadmeListsEveryPluginsTable) {
    std::ifstream In(testing_support::SourceDir() + "/README.md");
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    ASSERT_FALSE(Lines.empty());
    for (const PluginSettings& P : encoder_settings::AllPlugins()) {
        SCOPED_TRACE(P.Plugin);
        auto At = std::find_if(Lines.begin(), Lines.end(), [&](const std::string& L) {
            return L.starts_with("#") && L.find("`" + Dll(P) + "`") != std::string::npos;
        });
        ASSERT_NE(At, Lines.end()) << "no heading names " << Dll(P);
        if (P.Settings.empty()) {
            while (++At != Lines.end() && At->empty()) {
            }
            ASSERT_NE(At, Lines.end());
            EXPECT_NE(At->find("takes no settings"), std::string::npos) << *At;
            continue;
        }
        for (const Setting& S : P.Settings) {
            const std::string Row = "| " + std::to_string(S.Id) + " | " + S.Meaning + " | " +
                                    encoder_settings::ValuesText(S) + " | " +
                                    encoder_settings::DefaultText(S) + " |";
            At = std::find(At, Lines.end(), Row);
            ASSERT_NE(At, Lines.end()) << "the README lacks, under its heading, the row\n" << Row;
        }
        // What the settings take together, after the table and before the next plug-in's heading.
        const auto Next =
            std::find_if(At, Lines.end(), [](const std::string& L) { return L.starts_with("#"); });
        const bool Told = P.Together && std::find(At, Next, std::string("Together: ") + P.Together) != Next;
        EXPECT_EQ(Told, P.Together != nullptr) << "the README's words on the settings together";
    }
}

} // namespace
