#pragma once
// The fixed audio formats of the two vendor modules, shared by their audio plug-in role and their
// video library role: WMA9Format.Lst and Audiences.Lst name them line by line in this order.
#include "engine/plugins/FormatListEncoder.h"

namespace plugin {

extern const FormatList kWmaFormats;
extern const FormatList kRealFormats;

} // namespace plugin
