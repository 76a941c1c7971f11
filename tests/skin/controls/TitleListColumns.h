#pragma once
// The columns of the main window's title list and clip list, shared by their tests and the benchmark.

#include "platform/gui/Controls.h"

namespace title_list {

struct TColumnSpec {
    const char* Caption;
    int Width;
    TAlignment Alignment;
};

// In order; "Target" keeps the default width.
inline const TColumnSpec kTitleColumns[] = {
    {"Source", 175, taLeftJustify},
    {"Duration", 60, taCenter},
    {"Target", 50, taCenter},
    {"Status", 80, taLeftJustify},
    {"Estimated Size", 88, taLeftJustify},
    {"Destination File", 300, taLeftJustify},
    {"Profile", 300, taLeftJustify},
};
inline const TColumnSpec kClipColumns[] = {
    {"In point", 80, taLeftJustify}, {"Out Point", 80, taCenter}, {"Clip Duration", 90, taCenter}};

} // namespace title_list
