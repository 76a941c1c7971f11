#pragma once
// The judging of one plug-in's settings together, shared by the plug-ins' rules (SettingsTogether.cpp
// and the MP3 rules of TogetherMp3.cpp).
#include "engine/plugins/SettingsTogether.h"

namespace encoder_settings {

struct Judged {
    const PluginSettings& Plugin;
    const AudioParamPair* Pairs;
    int32_t Count;
    const Target& T;

    int32_t Get(int32_t Id) const { return ValueOf(Plugin, Pairs, Count, Id); }
    bool Has(int32_t Id) const { return Gives(Pairs, Count, Id); }
    // The value as it stands: "128", or "128 (its default)" where the pairs leave it out.
    std::string Stated(int32_t Id) const;
};

// A number as the findings write it.
inline std::string NumberText(int64_t Value) {
    return std::to_string(Value);
}

void JudgeMp3(const Judged& J, Verdict& V);

} // namespace encoder_settings
