// Finding the system's layered-window update by name, as the shadow code asks for it. The window
// system always has the function; it is answered as absent when the display cannot show per-pixel
// alpha (X11 without a compositor), so that no form gets a shadow there.
#pragma once

#include "platform/win/Windows.h"

namespace app {

using TUpdateLayeredWindowProc = decltype(&win::UpdateLayeredWindow);

// The entry point of `ProcName` in the system module `ModuleName` (case-insensitive), or null.
// Only "USER32.DLL" / "UpdateLayeredWindow" is known.
TUpdateLayeredWindowProc FindLayeredWindowEntry(const char* ModuleName, const char* ProcName);

} // namespace app
