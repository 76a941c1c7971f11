// Neutral types of the X11 connection layer. The window system's backend sees these and never the
// Xlib headers, whose macros (None, Bool, Status, True) would leak into every file that includes us.
#pragma once

#include "platform/gdi/Types.h"

#include <cstdint>
#include <string>

struct _XDisplay; // Xlib's Display

namespace x11 {

using XId = unsigned long; // an X resource id (window, pixmap, cursor)
using AtomId = unsigned long;

constexpr XId kNoXId = 0;

// Server times wrap: the later of two is the one less than half the clock's range ahead.
inline bool Later(unsigned long time, unsigned long than) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(time - than)) > 0;
}

// What a window is to the window manager.
enum class WindowKind {
    Managed, // an undecorated top-level the window manager places, stacks and focuses
    Popup,   // override-redirect: menus, hints, glows, shadows; never focused
};

// The standard cursor shapes the window system offers.
enum class CursorKind {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand,
    AppStarting,
    Help,
};

// One monitor of the screen and the part of it applications may cover.
struct Monitor {
    win::RECT bounds;
    win::RECT workArea;
    bool primary = false;
};

} // namespace x11
