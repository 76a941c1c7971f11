// A display that exists only in memory: the backend of every GUI test.
//
// It keeps a virtual screen with configurable monitors, composes the shown windows in stacking order
// with their shapes and alpha (screenshots and pixel probes), and takes synthetic input at screen
// points. The input goes through the window system's own hit testing, capture, activation and focus
// code, exactly as real input does.
#pragma once

#include "platform/win/Backend.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace win::backend {

class HeadlessBackend : public Backend {
public:
    // One 1024x768 monitor whose work area leaves 40 pixels for a panel at the bottom.
    HeadlessBackend();
    explicit HeadlessBackend(std::vector<MonitorDesc> monitors);

    const char* Name() const override { return "headless"; }
    std::vector<MonitorDesc> Monitors() override;
    bool HasCompositor() override { return true; }
    std::unique_ptr<gdi::Surface> CaptureScreen(const win::RECT& r) override;
    // How many pictures of the screen were taken: each one composes every window.
    int Captures() const { return FCaptures; }

    NativeId CreateNative(const NativeWindowDesc& desc) override;
    void SetLeastSize(NativeId window, win::SIZE least) override;
    void DestroyNative(NativeId window) override;
    void ShowNative(NativeId window, bool show, bool activate) override;
    void SetBounds(NativeId window, const win::RECT& rect) override;
    void SetTitle(NativeId window, const std::string& title) override;
    void SetTopMost(NativeId window, bool topMost) override;
    void SetOwner(NativeId window, NativeId owner) override;
    void Restack(const std::vector<NativeId>& topToBottom) override;
    void Activate(NativeId window) override;
    bool HasFocus(NativeId window) override { return window && FFocused == window; }
    void Minimize(NativeId window) override;
    void SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                  const std::vector<win::RECT>* input) override;
    void SetOpacity(NativeId window, std::uint8_t alpha) override;
    void SetPerPixelAlpha(NativeId window, bool on) override;
    void Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                 const win::RECT& dirty) override;

    void SetScreenOverlay(std::shared_ptr<const gdi::Surface> xorPixels, win::POINT origin) override;
    // Keeps the rectangles shown; composing the screen inverts their pixels last.
    void InvertScreen(const std::vector<win::InvertedRect>& changed,
                      const std::vector<win::InvertedRect>& shown) override;
    bool SetTrayIcon(std::uint64_t key, const TrayIconDesc* icon) override;

    void GrabPointer(NativeId window, bool keyboard) override;
    void ReleasePointer() override;
    void SetCursor(NativeId window, const CursorShape& shape) override;
    win::POINT GetCursorPos() override;
    void SetCursorPos(win::POINT p) override;

    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    bool SetClipboardImage(const gdi::Surface& image) override;
    std::unique_ptr<gdi::Surface> GetClipboardImage() override;
    void Beep() override { ++FBeeps; }

    // Without input the wait lets time pass: a virtual clock is advanced by the timeout, the system
    // clock sleeps. Waiting without a limit and with nothing to come raises std::runtime_error,
    // as a test would otherwise hang.
    bool NextEvent(Event& out, int timeoutMs) override;
    void Wake() override;

    // ---- configuration ---------------------------------------------------------------------------
    void SetMonitors(std::vector<MonitorDesc> monitors); // queues a DisplayChange event
    void SetDesktopColor(gdi::Pixel color) { FDesktop = color; }

    // ---- synthetic input (queued; the window system takes it on its next look at the queue) -------
    void MouseMove(int x, int y);
    void MouseDown(MouseButton button = MouseButton::Left);
    void MouseUp(MouseButton button = MouseButton::Left);
    void Click(int x, int y, MouseButton button = MouseButton::Left); // move, press, release
    void DoubleClick(int x, int y);
    void Wheel(int delta);
    void KeyDown(unsigned vk, const std::string& text = "");
    void KeyUp(unsigned vk);
    void KeyPress(unsigned vk, const std::string& text = ""); // down and up
    // The user gave the keyboard to another program.
    void FocusAway();
    // The display gives the keyboard to one of our windows itself, as a window manager does on a click.
    void FocusTo(NativeId window);
    // The recorded notification area: the icons shown by key, a mouse message or NIN_BALLOONUSERCLICK
    // on one of them (with the pointer at `at`), and a restart of the area (its icons gone).
    const std::map<std::uint64_t, TrayIconDesc>& TrayIcons() const { return FTray; }
    void TrayInput(std::uint64_t key, win::UINT message, win::POINT at = {});
    void RestartTray();
    void Push(const Event& e);
    bool Pending() const;

    // ---- what is shown ---------------------------------------------------------------------------
    // The screen as composed now (every monitor's area), 32-bit with alpha 255.
    std::unique_ptr<gdi::Surface> Compose();
    // Part of the screen as composed now (screen coordinates; black outside every monitor).
    std::unique_ptr<gdi::Surface> ComposeArea(const win::RECT& area);
    gdi::Pixel PixelAt(int x, int y);
    bool SaveScreenPng(const std::string& path);
    // One window's back buffer as presented (with its alpha and shape: pixels outside are transparent).
    bool SaveWindowPng(NativeId window, const std::string& path);
    struct NativeInfo {
        NativeWindowDesc Desc;
        bool Shown = false;
        bool Minimized = false;
        std::uint8_t Opacity = 255;
        bool PerPixel = false;
        bool HasShape = false;
        std::vector<win::RECT> Shape;
        bool HasInputShape = false;
        std::vector<win::RECT> InputShape;
        std::shared_ptr<gdi::Surface> Back;
        int Presents = 0;
        CursorShape Cursor;
        std::string Title;
        win::SIZE LeastSize{0, 0}; // as SetLeastSize told it
    };
    const NativeInfo* Info(NativeId window) const;
    // Called with each picture as it is presented, before it is kept (a test's look at every frame
    // that reaches the screen).
    std::function<void(NativeId window, const gdi::Surface& picture)> OnPresent;
    std::vector<NativeId> Stacking() const { return FOrder; }
    NativeId Grabbed() const { return FGrab; }
    NativeId Focused() const { return FFocused; }
    int Beeps() const { return FBeeps; }

private:
    // The union of the monitors' areas (at least one pixel).
    win::RECT ScreenArea() const;
    unsigned Modifiers() const;
    static bool InShape(const std::vector<win::RECT>& rects, int x, int y);

    std::vector<MonitorDesc> FMonitors;
    std::shared_ptr<const gdi::Surface> FOverlay;
    win::POINT FOverlayOrigin{0, 0};
    std::vector<win::InvertedRect> FFrame; // the drag frame's inverted rectangles
    std::map<std::uint64_t, TrayIconDesc> FTray;
    std::map<NativeId, NativeInfo> FWindows;
    std::vector<NativeId> FOrder;
    NativeId FNext = 0x100;
    NativeId FGrab = 0;
    NativeId FFocused = 0;
    gdi::Pixel FDesktop = 0xFF3A6EA5u;
    win::POINT FCursor{512, 384};
    bool FButtons[3] = {false, false, false};
    bool FShift = false, FControl = false, FAlt = false;
    std::string FClipboard;
    bool FHasClipboard = false;
    std::unique_ptr<gdi::Surface> FClipboardImage;
    int FBeeps = 0;
    int FCaptures = 0;

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<Event> FEvents;
    bool FWoken = false;
};

} // namespace win::backend
