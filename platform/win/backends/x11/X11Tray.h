// The notification area of an X desktop: the system tray, the client that owns the selection
// _NET_SYSTEM_TRAY_S<screen>, embeds each icon as a small window of ours (XEmbed) after we ask it to
// dock that window. The icon is drawn from its picture on the background the tray gives it (the
// tray's own, or transparent on the 32-bit visual a compositing tray names); its presses, releases
// and pointer moves come back as tray input, its tip shows beside the pointer after a rest, and its
// balloon goes to the tray as the tray's message. A tray that starts later or again, and one that
// ends, is reported as TrayRestarted: the icons are added anew where they can be.
#pragma once

#include "platform/win/Backend.h"
#include "platform/win/backends/x11/X11Connection.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace win::backend {

class X11Tray {
public:
    // display: the backend, for the tip's window.
    X11Tray(x11::Connection& connection, Backend& display);
    ~X11Tray();
    X11Tray(const X11Tray&) = delete;
    X11Tray& operator=(const X11Tray&) = delete;

    // Backend::SetTrayIcon: false when no tray runs (or it went away since the icon was added).
    bool SetIcon(std::uint64_t key, const TrayIconDesc* icon);
    // Takes the next tray event found in the connection's events (input on an icon, a tray started).
    bool TakeEvent(Event& out);
    // Shows the tip once the pointer has rested on an icon long enough.
    void ShowTipWhenDue();
    // Milliseconds until the tip is due; -1 when none is waiting.
    int MsUntilTip() const;
    // The X windows of the icons (for tests and diagnostics).
    std::vector<x11::XId> IconWindows() const;

private:
    struct Icon;
    using Clock = std::chrono::steady_clock;

    bool Filter(void* xevent);
    x11::XId Manager();
    void WatchManager(x11::XId manager);
    // The tray went away, or another took its place: our windows leave with it.
    void DropAll();
    // ... and the windows hear of it (TrayRestarted), to add their icons anew where they can.
    void TrayChanged();
    bool Add(std::uint64_t key, const TrayIconDesc& desc, x11::XId manager);
    void Destroy(Icon& icon);
    void SendOpcode(x11::XId manager, long opcode, long data1, long data2, long data3, x11::XId about);
    void SetName(const Icon& icon);
    void Draw(Icon& icon);
    void UpdateBalloon(Icon& icon, x11::XId manager);
    // time: the server's time of a press or release (0 for none).
    void Input(const Icon& icon, win::UINT message, win::POINT at, unsigned long time = 0);
    Icon* ByWindow(x11::XId window);
    void HideTip();

    x11::Connection& FC;
    Backend& FDisplay;
    x11::AtomId FSelection = 0;
    x11::XId FManager = x11::kNoXId; // the selection owner we watch; none while no tray runs
    bool FRefused = false;           // an icon found no tray since the last tray was announced
    std::map<std::uint64_t, std::unique_ptr<Icon>> FIcons;
    std::deque<Event> FEvents;
    long FNextBalloonId = 1; // never used twice by this program
    // The tip: the icon under the pointer, where the pointer is, when the tip is due, and its window.
    std::uint64_t FTipIcon = 0;
    win::POINT FTipAt;
    Clock::time_point FTipDue;
    bool FTipWaiting = false;
    NativeId FTipWindow = 0;
};

} // namespace win::backend
