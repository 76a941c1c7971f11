#pragma once
// Tag blocks the plug-ins write themselves: an ID3v2 tag, an APEv2 tag and a RIFF LIST/INFO chunk.
#include "engine/plugins/PluginBase.h"

#include <cstdint>
#include <vector>

namespace plugin {

// An ID3v2.4 tag with UTF-8 text frames for the fields that have a text; empty when none has.
std::vector<uint8_t> Id3v2Tag(const Tags& Source);

// An APEv2 tag (header, UTF-8 text items, footer) for the fields that have a text; empty when none
// has. It goes at the end of the file.
std::vector<uint8_t> ApeTag(const Tags& Source);

// A RIFF "LIST" chunk of type "INFO" for the fields that have a text; empty when none has.
std::vector<uint8_t> RiffInfoChunk(const Tags& Source);

// One RIFF chunk: the four-character id, the little-endian size and the body, padded to even length.
std::vector<uint8_t> RiffChunk(const char* Id, const std::vector<uint8_t>& Body);

} // namespace plugin
