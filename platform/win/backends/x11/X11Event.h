// Input and window events of the X server, translated into neutral records in screen coordinates.
#pragma once

#include "platform/win/backends/x11/X11Types.h"

#include <string>

namespace x11 {

enum class EventType {
    Nothing,
    PointerMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    PointerEnter,
    PointerLeave,
    FocusGained,
    FocusLost,
    Exposed,      // rect = the part of the window (window coordinates) to show again
    Configure,    // rect = the window's new bounds in screen coordinates
    CloseRequest, // the window manager asks the window to close
    Mapped,
    Unmapped,
    Iconified,     // the window manager turned the window into an icon
    Deiconified,   // and back
    ScreenChanged, // monitors or the work area changed
    // The manager's own states of the window changed (its _NET_WM_STATE): maximized, fullScreen
    ManagerStates,
};

enum class Button { NoButton, Left, Middle, Right };

// Modifier and button state at the time of the event.
enum ModifierFlags : unsigned {
    ModShift = 1u << 0,
    ModControl = 1u << 1,
    ModAlt = 1u << 2,
    ModSuper = 1u << 3,
    ModCapsLock = 1u << 4,
    ModNumLock = 1u << 5,
    ModLeftButton = 1u << 8,
    ModMiddleButton = 1u << 9,
    ModRightButton = 1u << 10,
};

// One notch of a wheel, in the units of the wheel message.
constexpr int kWheelDelta = 120;

struct Event {
    EventType type = EventType::Nothing;
    XId window = kNoXId; // the X window the event belongs to
    win::POINT screen;   // pointer position in screen coordinates (pointer, key and crossing events)
    // Pointer moves, buttons and wheel notches: the position in the window, as the server had the window
    // when the event happened.
    win::POINT local;
    Button button = Button::NoButton;
    int wheel = 0; // +WheelDelta away from the user (up), -WheelDelta towards
    unsigned modifiers = 0;
    unsigned virtualKey = 0; // key events: the virtual-key code of the key (0 when it has none)
    unsigned keycode = 0;    // key events: the server's code of the key
    std::string text;        // key-down events: the character the key types, UTF-8 (empty for none)
    unsigned long keysym = 0;
    bool autoRepeat = false;
    win::RECT rect; // Expose and Configure, see EventType
    // The serial of the last request of ours the server had handled when it made the event: what the
    // event may already answer.
    unsigned long serial = 0;
    // Buttons: the server time of the press or release; Iconified and Deiconified: of the manager's
    // change. 0 where the event carries none (CurrentTime).
    unsigned long time = 0;
    int notices = 1; // Iconified and Deiconified: how many notices of changes the state read answers
    // Configure: the bounds read of the server as the window came on the screen, not a notice of a
    // change (bounds asked for and not yet given may still be on their way).
    bool boundsRead = false;
    // Configure: a notice another client sent (a manager's), not the server's own of a change it made.
    bool synthetic = false;
    // ManagerStates: the window maximized each way, and full-screen, as the manager holds it now.
    bool vertical = false;
    bool horizontal = false;
    bool fullScreen = false;
};

} // namespace x11
