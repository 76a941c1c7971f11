// A system tray of the test's own on the test display, as a desktop's panel has one: it owns the tray
// selection of the screen (telling the clients that it started), shows a strip on the screen, embeds
// there each icon window that asks to dock (reparented, sized, shown as its _XEMBED_INFO asks), and
// keeps the balloon messages it is sent. Dropped, it ends as a tray does: its connection closes and
// the server hands the embedded windows back to the root window. Kept apart from the tests so that
// Xlib's macros stay out of them.
#pragma once

#include "platform/gdi/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11test {

struct TrayBalloon {
    long Id = 0;
    long TimeoutMs = 0;
    std::string Text;
};

class TrayHost {
public:
    static constexpr int kIconSize = 24; // the room an icon gets unless told otherwise
    // Where the strip is: the top of the screen, towards its right.
    static constexpr win::POINT kStrip{600, 0};
    static constexpr int kStripSlots = 8;

    // argbVisual: the tray names a 32-bit visual for its icons (a compositing tray); background: the
    // strip's colour (0x00RRGGBB), which icons drawn over their parent's background show; iconSize:
    // the square each icon is given.
    TrayHost(const std::string& display, bool argbVisual = false, std::uint32_t background = 0x303030,
             int iconSize = kIconSize);
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;
    bool Ok() const { return FDisplay != nullptr && FOwner != 0; }
    // It names the screen's 32-bit visual (asked for, and the server has one).
    bool NamesVisual() const { return FNamesVisual; }

    // Answers what reached it since: dock requests, balloon messages, icons that went away.
    void Serve();
    // The icon windows embedded now, in the order they docked.
    const std::vector<unsigned long>& Icons() const { return FIcons; }
    unsigned long Strip() const { return FStrip; }
    // The balloons received in full, and the ids of those cancelled.
    const std::vector<TrayBalloon>& Balloons() const { return FBalloons; }
    const std::vector<long>& Cancelled() const { return FCancelled; }

private:
    unsigned long Intern(const char* name);
    void Dock(unsigned long icon);
    void Opcode(const long* data);

    _XDisplay* FDisplay = nullptr;
    unsigned long FOwner = 0; // the selection owner, which the icons' messages reach
    unsigned long FStrip = 0;
    std::vector<unsigned long> FIcons;
    std::vector<TrayBalloon> FBalloons;
    std::vector<long> FCancelled;
    TrayBalloon FPending; // the balloon whose text is arriving
    std::size_t FPendingLength = 0;
    bool FNamesVisual = false;
    int FIconSize = kIconSize;
};

// The window that owns the tray selection of the display's default screen (whoever runs the tray);
// 0 when no tray runs.
unsigned long TrayOwner(const std::string& display);

} // namespace x11test
