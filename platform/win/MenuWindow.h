// The window system's popup menu: a chain of plain menu windows (one per open level) with keyboard
// and mouse navigation, run as a loop inside the call that shows it. The plain frame's system menu
// and the class library's popup menus both show their entries through it.
#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace win {

// Where the point given to TrackMenu sits on the menu horizontally.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_RIGHTBUTTON = 0x0002; // the right button chooses an entry as the left one does

// What an owner-drawn entry is drawn as (the state argument of MenuEntry's callbacks).
constexpr UINT MES_SELECTED = 0x0001;
constexpr UINT MES_DISABLED = 0x0002;
constexpr UINT MES_CHECKED = 0x0004;
constexpr UINT MES_DEFAULT = 0x0008;

struct MenuEntry {
    std::string Text; // "&" marks the accelerator
    std::string ShortCutText;
    UINT Id = 0; // what TrackMenu returns when the entry is chosen (0: nothing)
    bool Separator = false;
    bool Enabled = true;
    bool Checked = false;
    bool Radio = false;   // a checked entry shows a dot instead of a tick
    bool Default = false; // drawn bold
    std::vector<MenuEntry> Children;
    // The picture column grows to this width when a Glyph is drawn there.
    int GlyphWidth = 0;
    std::function<void(HDC dc, const RECT& column, UINT state)> Glyph;
    // Owner drawing: Measure may change the entry's size; Draw paints the whole entry.
    std::function<void(HDC dc, int& width, int& height)> Measure;
    std::function<void(HDC dc, const RECT& r, UINT state)> Draw;
};

// Shows Entries with the point At placed by Flags (TPM_*ALIGN) inside the work area of its
// monitor, and runs the menu until an entry is chosen or the menu is dismissed (Escape, a click
// outside, Alt or F10, or losing the mouse capture). Every window of the menu is gone when it
// returns the chosen entry's Id (0 when dismissed). One menu at a time: 0 at once while one is open.
UINT TrackMenu(const std::vector<MenuEntry>& Entries, UINT Flags, POINT At, HWND Owner);

// The screen rectangle of a first-level menu of the given size opened at a point: by the alignment
// flags, flipped to the other side of the point where it would leave the work area, then kept in it.
RECT PlaceMenu(SIZE Size, POINT At, UINT Flags, const RECT& WorkArea);
// A submenu beside its parent entry's screen rectangle: right of it, or left where it would not fit.
RECT PlaceSubmenu(SIZE Size, const RECT& ParentEntry, const RECT& WorkArea);

} // namespace win
