// dvdconvert's ID=VALUE settings over every plug-in's table: what a setting takes is passed on as its
// pair, and a value out of range or no whole number is refused, on stderr, naming the setting, the value
// and what it takes; so is an ID that is no setting of the plug-in, or no number, and more settings than
// a plug-in takes.
#include "tools/ToolSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using encoder_settings::PluginSettings;
using encoder_settings::Setting;

struct Parsed {
    bool Taken = false;
    std::vector<AudioParamPair> Pairs;
    std::string Told;
};

Parsed Parse(const std::string& Plugin, const std::vector<std::string>& Args) {
    Parsed P;
    testing::internal::CaptureStderr();
    P.Taken = ParseSettings("dvdconvert", "/opt/vantlor/" + Plugin, Args, P.Pairs);
    P.Told = testing::internal::GetCapturedStderr();
    return P;
}

// What dvdconvert says of Value for the setting S of Plugin.
std::string Refusal(const std::string& Plugin, const Setting& S, const std::string& Value) {
    return "dvdconvert: setting " + std::to_string(S.Id) + " of " + Plugin + " (" + S.Meaning +
           ") cannot be " + Value + ": it takes " + encoder_settings::ValuesText(S) + "\n";
}

TEST(ToolSettings, EverySettingTakesItsValuesAndRefusesOthersNamingItself) {
    for (const PluginSettings& P : encoder_settings::AllPlugins()) {
        const std::string Plugin = std::string(P.Plugin) + ".dll";
        SCOPED_TRACE(Plugin);
        for (const Setting& S : P.Settings) {
            SCOPED_TRACE(S.Id);
            const std::string Id = std::to_string(S.Id) + "=";
            // Every value it takes, as a later pair of the same setting does (the last one counts).
            const int32_t First = S.Choices.empty() ? S.Min : S.Choices.front().Value;
            const int32_t Last = S.Min <= S.Max ? S.Max : S.Choices.back().Value;
            const Parsed Good = Parse(Plugin, {Id + std::to_string(First), Id + std::to_string(Last)});
            EXPECT_TRUE(Good.Taken) << Good.Told;
            EXPECT_EQ(Good.Told, "");
            ASSERT_EQ(Good.Pairs.size(), 2u);
            EXPECT_EQ(Good.Pairs[1].Id, S.Id);
            EXPECT_EQ(Good.Pairs[1].Value, Last);
            // Out of range: past its highest value.
            const std::string Past =
                std::to_string(std::max(S.Max, S.Choices.empty() ? S.Max : S.Choices.back().Value) + 1);
            const Parsed Over = Parse(Plugin, {Id + Past});
            EXPECT_FALSE(Over.Taken);
            EXPECT_EQ(Over.Told, Refusal(Plugin, S, Past));
            // No whole number, or one too big for a setting.
            for (const std::string Text : {"", "x", "1.5", "12abc", "0x10", "99999999999", "- 1"}) {
                const Parsed Bad = Parse(Plugin, {Id + Text});
                EXPECT_FALSE(Bad.Taken) << Text;
                EXPECT_EQ(Bad.Told, Refusal(Plugin, S, "\"" + Text + "\""));
            }
        }
        // An id the plug-in has no setting for, an id that is no number, and more settings than any
        // plug-in takes.
        const Parsed Unknown = Parse(Plugin, {"999=1"});
        EXPECT_FALSE(Unknown.Taken);
        EXPECT_EQ(Unknown.Told.rfind("dvdconvert: " + Plugin +
                                         (P.Settings.empty() ? " takes no settings" : " has no setting 999"),
                                     0),
                  0u)
            << Unknown.Told;
        for (const std::string Arg : {"x=1", "=1", "1", "1.0=1"}) {
            const Parsed NoId = Parse(Plugin, {Arg});
            EXPECT_FALSE(NoId.Taken);
            EXPECT_EQ(NoId.Told, "dvdconvert: " + Arg + " is no setting ID=VALUE, both whole numbers\n");
        }
        const Parsed Many = Parse(Plugin, std::vector<std::string>(kMaxAudioParams + 1, "0=0"));
        EXPECT_FALSE(Many.Taken);
        EXPECT_EQ(Many.Told, "dvdconvert: 101 settings, and a plug-in takes at most 100\n");
    }
}

} // namespace
