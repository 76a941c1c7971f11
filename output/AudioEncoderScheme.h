#pragma once
// The audio encoder scheme: which plug-in writes a task's audio, under which preset name, with which
// parameter pairs, and the file extension the output gets.
#include "engine/plugins/EncoderModule.h"

#include <cstdint>
#include <string>

// The 100 parameter pairs presets and setting dialogs fill and a plug-in receives, with the number
// of pairs in use counted from the first.
struct AudioParamBlock {
    AudioParamPair Pairs[kMaxAudioParams];
    int32_t PairCount;
};
static_assert(sizeof(AudioParamBlock) == 804);

struct TAudioEncoderScheme {
    std::string PluginPath;
    std::string PresetName;
    AudioParamBlock Params{}; // copied whole, slots past PairCount included
    std::string Extension;    // without a dot
};
