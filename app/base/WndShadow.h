// A soft drop shadow behind a top-level window: a layered, click-through popup owned by the window,
// painted from the window's region and kept in place by hooking the window's procedure.
#pragma once

#include "app/base/LayeredLookup.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <map>

class CWndShadow;

// Hooked window -> its shadow. Made by InitShadowWindowMap at start-up and freed by
// FinalizeShadowWindowMap at exit, before the stores write; both run their work once.
using TShadowWindowMap = std::map<win::HWND, CWndShadow*>;
TShadowWindowMap* ShadowWindowMap();
void InitShadowWindowMap();
void FinalizeShadowWindowMap();

class CWndShadow {
public:
    CWndShadow();
    virtual ~CWndShadow();

    // Once per process, before any form exists: false when it already ran or when the layered
    // update is not to be had (then no shadow is ever shown).
    static bool RegisterShadowClass(win::HINSTANCE Instance);
    // Tests start a fresh window system each time; this forgets the registration with it.
    static void ResetShadowClassForTesting();
    static bool ShadowsAvailable() { return FUpdateLayeredWindow != nullptr; }

    bool SetShadowSize(int NewSize);
    bool SetShadowSharpness(unsigned NewSharpness);
    bool SetShadowDarkness(unsigned NewDarkness);
    bool SetShadowOffset(int NewXOffset, int NewYOffset);

    void Attach(win::HWND hwnd);
    void Detach(win::HWND hwnd);

    static win::LRESULT HookedWindowProc(win::HWND hwnd, win::UINT Msg, win::WPARAM wParam,
                                         win::LPARAM lParam);

    // Paints the shadow of a Width x Height window into Bits: a bottom-up 32-bit picture of
    // (Width + 2 size) x (Height + 2 size) pixels, premultiplied alpha, all zero on entry.
    void PaintShadowBitmap(win::HWND hwnd, std::uint32_t* Bits, int Width, int Height) const;

    win::HWND ShadowWindow() const { return FShadowWnd; }
    bool ShadowVisible() const { return (FStatus & SS_VISIBLE) != 0; }

    static constexpr std::uint8_t SS_ENABLED = 1;
    static constexpr std::uint8_t SS_VISIBLE = 2;
    static constexpr std::uint8_t SS_PARENTVISIBLE = 4;
    static constexpr std::uint8_t SS_DISABLEDBYCOMPOSITION = 8;
    static constexpr int MaxShadowSize = 20;
    static constexpr unsigned MaxSharpness = 20;
    static constexpr unsigned MaxDarkness = 255;
    static constexpr int MaxOffset = 20;
    static constexpr const char* ShadowClassName = "FormShadowWnd";

private:
    // Showing: the window is on its way to the screen (its visible style is not set yet).
    void RefreshVisibility(win::HWND hwnd, bool Showing = false);
    void Redraw(win::HWND hwnd);
    void MoveToOwner(win::HWND hwnd);
    void HideShadowWindow();
    // Redraws at once when the shadow shows, for the window that owns the shadow window.
    void RedrawIfVisible();
    win::LRESULT CallReplaced(win::HWND hwnd, win::UINT Msg, win::WPARAM wParam, win::LPARAM lParam);
    bool Active() const { return (FStatus & SS_ENABLED) && !(FStatus & SS_DISABLEDBYCOMPOSITION); }

    static inline app::TUpdateLayeredWindowProc FUpdateLayeredWindow = nullptr;
    static inline win::HINSTANCE FInstance = 0;
    static inline bool FClassRegistered = false;

    win::HWND FShadowWnd = nullptr;
    win::WNDPROC FOriginParentProc = nullptr;
    std::uint8_t FStatus = 0;
    std::uint8_t FDarkness = 150;
    std::uint8_t FSharpness = 5;
    std::int8_t FSize = 0;
    std::int8_t FxOffset = 5;
    std::int8_t FyOffset = 5;
    std::uint32_t FWndSize = 0;
    bool FUpdate = false;
    win::COLORREF FColor = 0;
};
