// A second client on the test display that looks at our windows the way other programs and the X
// server see them, and sends them events. Kept apart from the tests so that Xlib's macros stay out.
#pragma once

#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11test {

// Where every X11 test parks the pointer: the bottom-right corner of the 1024x768 test screen, away
// from every window the tests show.
inline constexpr int kParkedPointerX = 1020, kParkedPointerY = 764;

// The server's 0x00RRGGBB pixel of a colour.
constexpr std::uint32_t ServerPixel(win::COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The display the tests use: $DISPLAY, which ctest points at a private X server of the test
// process's own (xvfb-run.sh); empty for none.
std::string TestDisplayName();
// True where the test runner promised a server (VANTLOR_X11_TEST_SERVER, which ctest sets for every
// X11 test program): a test that finds none fails rather than skips.
bool TestDisplayPromised();

// Another program asks the server where the keyboard focus is, on a connection of its own, ordinary
// (not impervious to grabs) and opened beforehand; the answer is waited for on a thread of its own.
class OtherClient {
public:
    explicit OtherClient(const std::string& display);
    ~OtherClient();
    bool Ok() const { return FDisplay != nullptr; }
    // True when the server answered within timeoutMs: it serves other clients now. A connection left
    // waiting is kept open for good (its thread still waits on it).
    bool Answers(int timeoutMs);

private:
    _XDisplay* FDisplay = nullptr;
};

struct CursorPicture {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> pixels; // premultiplied 0xAARRGGBB
};

class Probe {
public:
    explicit Probe(const std::string& display);
    ~Probe();
    bool Ok() const { return FDisplay != nullptr; }

    // ---- what the server knows about a window ----
    bool OverrideRedirect(unsigned long window);
    bool Viewable(unsigned long window);
    int Depth(unsigned long window);
    win::RECT Geometry(unsigned long window); // screen coordinates
    std::vector<std::string> AtomList(unsigned long window, const std::string& property);
    std::vector<long> Cardinals(unsigned long window, const std::string& property, const std::string& type);
    unsigned long TransientFor(unsigned long window);
    std::string Text(unsigned long window, const std::string& property);
    bool FocusHint(unsigned long window, bool* input);
    std::vector<win::RECT> Shape(unsigned long window, bool input);
    // The pixel value stored in the window (0xAARRGGBB for a 32-bit window; 0x00RRGGBB otherwise).
    std::uint32_t Pixel(unsigned long window, int x, int y);
    // The pixel values of a part of the window (inside it), row after row, as Pixel gives them.
    std::vector<std::uint32_t> Pixels(unsigned long window, const win::RECT& part);
    // The window that has the keyboard focus (0 for none, 1 for the pointer's root).
    unsigned long FocusWindow();
    // The top-level window shown at a screen point (0 for the root alone).
    unsigned long WindowAt(int x, int y);
    // The root's children, bottom first.
    std::vector<unsigned long> StackingOrder();
    // The root's child that holds the window: the window itself, or the frame a manager put it in.
    unsigned long TopLevelOf(unsigned long window);
    // The window titled so (_NET_WM_NAME) anywhere in the tree, framed or not; 0 for none.
    unsigned long Named(const std::string& title);
    // The window manager's client with that title; 0 while the manager has not taken it in. (The
    // manager's list of its clients: a manager may publish their stacking only once it has two.)
    unsigned long Client(const std::string& title);
    // The window manager's clients a process shows (by their _NET_WM_PID), as the manager lists them.
    std::vector<unsigned long> ClientsOf(long pid);
    // The window manager's clients, bottom first, as _NET_CLIENT_LIST_STACKING lists them.
    std::vector<long> ClientStacking();
    // The drag frame's windows this process shows (mapped, override-redirect, typed as a drag frame),
    // bottom first.
    std::vector<unsigned long> FrameWindows();
    unsigned long Root();

    // ---- acting as another program ----
    // Shows an ordinary window of the probe's own, titled, for the window manager to manage, where the
    // bounds say (as a position the user gave, which managers keep).
    unsigned long ShowWindow(const std::string& title, const win::RECT& bounds);
    // Destroys a window ShowWindow showed, as its program closes it.
    void CloseWindow(unsigned long window);
    void SendMotion(unsigned long window, int x, int y, unsigned state);
    void SendButton(unsigned long window, int button, bool press, int x, int y, unsigned state);
    void SendKey(unsigned long window, unsigned long keysym, bool press, unsigned state);
    // Puts the keysym on an unused key code (the last one) and returns the code.
    unsigned MapSpareKey(unsigned long keysym);
    void SendKeyCode(unsigned long window, unsigned keycode, bool press, unsigned state);
    void SendCrossing(unsigned long window, bool enter, int x, int y);
    // Moves the server's pointer to a screen point, as the user would.
    void WarpPointer(int x, int y);
    win::POINT PointerPosition();
    // No button is down as the server sees the pointer now (a release a manager held back included).
    bool ButtonsUp();
    void SendFocus(unsigned long window, bool in);
    void SendDeleteRequest(unsigned long window);
    // Asks the window manager to change a client's _NET_WM_STATE (remove, add or toggle one or two of
    // its atoms; second may be empty), as a pager or another program does.
    enum class StateChange { Remove = 0, Add = 1, Toggle = 2 };
    void AskState(unsigned long window, StateChange change, const std::string& first,
                  const std::string& second = "");
    void SendExpose(unsigned long window, int x, int y, int w, int h);
    // Paints over the area of the window (0x00RRGGBB), as a window that covered it leaves its pixels
    // there: our windows have no background for the server to paint over what something uncovers.
    void FillArea(unsigned long window, int x, int y, int w, int h, std::uint32_t pixel);
    void MoveResize(unsigned long window, int x, int y, int w, int h);
    // A window manager's frame: a window of the probe's own, not mapped yet, where the bounds say.
    unsigned long MakeFrame(const win::RECT& bounds);
    // Puts the window into another at a point of that one, as a manager puts a window into its frame.
    void Reparent(unsigned long window, unsigned long parent, int x, int y);
    void Map(unsigned long window);
    // Takes the window off the screen, as a manager does with a window it turns into an icon.
    void Unmap(unsigned long window);
    // Gives the window the keyboard focus, as a manager does (the window must be viewable).
    void Focus(unsigned long window);
    // Puts the window on top of its siblings, as a manager that keeps unmanaged windows on top does.
    void Raise(unsigned long window);
    void SetWmState(unsigned long window, bool iconic);
    // Names a check window of its own on the root, as a window manager that follows the desktop
    // conventions does: a program that connects after it takes it that a manager runs (which the probe
    // then plays). Gone again with DropManagerCheck.
    unsigned long NameManagerCheck();
    void DropManagerCheck(unsigned long check);
    // Owns or gives up the compositing manager's selection, as a compositor would.
    void SetCompositor(bool running);
    // Publishes a work area on the root, or removes it (w == 0).
    void SetWorkArea(int x, int y, int w, int h);
    // True when the pointer could be grabbed now (the grab is let go at once).
    bool CanGrabPointer();
    CursorPicture CurrentCursor();
    // Asks the clipboard's owner for the target; false when refused or not answered within timeoutMs.
    bool ConvertClipboard(const std::string& target, std::string& type, std::vector<unsigned char>& data,
                          int timeoutMs);
    void TakeClipboard();
    // Waits until the server has processed everything the probe sent. Every call that sends does so
    // before it returns.
    void Sync();
    // The server's time now, as it stamps events.
    unsigned long ServerTime();
    // Waits until the server's clock has moved on: what anyone does next is stamped later than what was
    // done before, as a user's act is later than the manager's work it answers.
    void ClockMovesOn();

    // ---- modifier state bits as the server sends them ----
    static unsigned ShiftState();
    static unsigned ControlState();
    static unsigned AltState();
    static unsigned Button1State();
    static unsigned Button3State();
    static unsigned NumLockState();
    static unsigned long Keysym(const std::string& name);

private:
    unsigned long Intern(const std::string& name);
    _XDisplay* FDisplay = nullptr;
    unsigned long FHelper = 0;
};

// The probe plays a window manager that follows the desktop conventions while this lives: programs that
// connect meanwhile take it that a manager runs.
class PlayedManager {
public:
    explicit PlayedManager(Probe& by) : FBy(by), FCheck(by.NameManagerCheck()) {}
    ~PlayedManager() { FBy.DropManagerCheck(FCheck); }
    PlayedManager(const PlayedManager&) = delete;
    PlayedManager& operator=(const PlayedManager&) = delete;

private:
    Probe& FBy;
    unsigned long FCheck;
};

} // namespace x11test
