// Keysyms to virtual-key codes and characters.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/gdi/FontEngine.h"
#include "platform/win/Keys.h"
#include "platform/win/backends/x11/X11Event.h"

#include <X11/keysym.h>

namespace x11 {

namespace {

// Virtual-key codes of the keys that are not letters, digits or function keys. Both keys of a
// left/right pair give the generic code; the keypad gives the keypad codes whatever Num Lock says,
// except for its navigation keys.
struct KeyEntry {
    KeySym keysym;
    unsigned vk;
};

// Scanned from top to bottom by VirtualKeyFromKeysym, so the first match would win if a keysym
// were listed twice. Punctuation is listed by its unshifted keysym only: XK_semicolon gives
// VK_OEM_1, while XK_colon has no entry and gives 0.
constexpr KeyEntry kKeys[] = {
    {XK_BackSpace, win::VK_BACK},
    {XK_Tab, win::VK_TAB},
    {XK_ISO_Left_Tab, win::VK_TAB},
    {XK_Clear, win::VK_CLEAR},
    {XK_Return, win::VK_RETURN},
    {XK_KP_Enter, win::VK_RETURN},
    {XK_Shift_L, win::VK_SHIFT},
    {XK_Shift_R, win::VK_SHIFT},
    {XK_Control_L, win::VK_CONTROL},
    {XK_Control_R, win::VK_CONTROL},
    {XK_Alt_L, win::VK_MENU},
    {XK_Alt_R, win::VK_MENU},
    {XK_Meta_L, win::VK_MENU},
    {XK_Meta_R, win::VK_MENU},
    {XK_ISO_Level3_Shift, win::VK_MENU},
    {XK_Pause, win::VK_PAUSE},
    {XK_Caps_Lock, win::VK_CAPITAL},
    {XK_Escape, win::VK_ESCAPE},
    {XK_space, win::VK_SPACE},
    {XK_KP_Space, win::VK_SPACE},
    {XK_Prior, win::VK_PRIOR},
    {XK_Next, win::VK_NEXT},
    {XK_End, win::VK_END},
    {XK_Home, win::VK_HOME},
    {XK_Left, win::VK_LEFT},
    {XK_Up, win::VK_UP},
    {XK_Right, win::VK_RIGHT},
    {XK_Down, win::VK_DOWN},
    {XK_Select, win::VK_SELECT},
    {XK_Print, win::VK_SNAPSHOT},
    {XK_Insert, win::VK_INSERT},
    {XK_Delete, win::VK_DELETE},
    {XK_Help, win::VK_HELP},
    {XK_Super_L, win::VK_LWIN},
    {XK_Super_R, win::VK_RWIN},
    {XK_Menu, win::VK_APPS},
    {XK_KP_Multiply, win::VK_MULTIPLY},
    {XK_KP_Add, win::VK_ADD},
    {XK_KP_Separator, win::VK_SEPARATOR},
    {XK_KP_Subtract, win::VK_SUBTRACT},
    {XK_KP_Decimal, win::VK_DECIMAL},
    {XK_KP_Divide, win::VK_DIVIDE},
    {XK_KP_Insert, win::VK_INSERT},
    {XK_KP_Delete, win::VK_DELETE},
    {XK_KP_Home, win::VK_HOME},
    {XK_KP_End, win::VK_END},
    {XK_KP_Prior, win::VK_PRIOR},
    {XK_KP_Next, win::VK_NEXT},
    {XK_KP_Left, win::VK_LEFT},
    {XK_KP_Up, win::VK_UP},
    {XK_KP_Right, win::VK_RIGHT},
    {XK_KP_Down, win::VK_DOWN},
    {XK_KP_Begin, win::VK_CLEAR},
    {XK_Num_Lock, win::VK_NUMLOCK},
    {XK_Scroll_Lock, win::VK_SCROLL},
    {XK_semicolon, win::VK_OEM_1},
    {XK_equal, win::VK_OEM_PLUS},
    {XK_comma, win::VK_OEM_COMMA},
    {XK_minus, win::VK_OEM_MINUS},
    {XK_period, win::VK_OEM_PERIOD},
    {XK_slash, win::VK_OEM_2},
    {XK_grave, win::VK_OEM_3},
    {XK_bracketleft, win::VK_OEM_4},
    {XK_backslash, win::VK_OEM_5},
    {XK_bracketright, win::VK_OEM_6},
    {XK_apostrophe, win::VK_OEM_7},
};

// Bounds the F-key range, whose keysyms and virtual-key codes both run consecutively: XK_F1 + 23
// is the last one taken, and F25 onwards falls through to the table.
constexpr int kFunctionKeys = 24;

} // namespace

// Runs of consecutive keysyms are converted by arithmetic, and the rest are looked up in kKeys.
// The result is 0 when neither knows the keysym.
unsigned VirtualKeyFromKeysym(KeySym keysym) {
    // Both cases of a letter give the capital's code, so Shift and Caps Lock don't change the key:
    // XK_c is 'A' + 2, which is 'C'.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<unsigned>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<unsigned>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<unsigned>(keysym);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return win::VK_NUMPAD0 + static_cast<unsigned>(keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys)
        return win::VK_F1 + static_cast<unsigned>(keysym - XK_F1);
    for (const auto& k : kKeys) {
        if (k.keysym == keysym) return k.vk;
    }
    return 0;
}

// Tries the direct ranges first, then the keys whose keysyms lie outside them. Keys that type
// nothing, such as arrows and modifiers, end at 0.
unsigned CodePointFromKeysym(KeySym keysym) {
    // Latin-1 keysyms are their own code points; keysyms 0x01000000 + U carry any other.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<unsigned>(keysym);
    // The offset is taken off: 0x010020AC gives 0x20AC. Surrogate values pass through here and are
    // dropped by Utf8FromCodePoint.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) return static_cast<unsigned>(keysym - 0x01000000);
    switch (keysym) {
    case XK_BackSpace:
        return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return 0x09;
    // Enter types a carriage return, not a line feed, on the main keys and the keypad alike.
    case XK_Return:
    case XK_KP_Enter:
        return 0x0D;
    case XK_Escape:
        return 0x1B;
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    // This keysym is above Latin-1 and lacks the 0x01000000 offset, so neither range above takes
    // it.
    case XK_EuroSign:
        return 0x20AC;
    default:
        break;
    }
    // Keypad digits have keysyms of their own, far from ASCII: XK_KP_5 gives '0' + 5, which is
    // '5'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<unsigned>('0' + (keysym - XK_KP_0));
    return 0;
}

// Gives an empty string for 0, so a key without a character adds no NUL byte, and for surrogates
// and values past 0x10FFFF, which UTF-8 cannot encode.
std::string Utf8FromCodePoint(unsigned cp) {
    std::string s;
    if (cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) gdi::AppendUtf8(s, cp);
    return s;
}

// Translates bit by bit, so held modifiers and buttons combine: ShiftMask | ControlMask gives
// ModShift | ModControl. Bits not tested here, such as Mod3Mask and Mod5Mask, are dropped.
unsigned ModifiersFromState(unsigned state) {
    unsigned m = 0;
    if (state & ShiftMask) m |= ModShift;
    if (state & ControlMask) m |= ModControl;
    // X gives Mod1 to Mod5 no fixed meaning; the usual layout is assumed, with Alt on Mod1, Num
    // Lock on Mod2 and Super on Mod4.
    if (state & Mod1Mask) m |= ModAlt;
    if (state & Mod4Mask) m |= ModSuper;
    if (state & LockMask) m |= ModCapsLock;
    if (state & Mod2Mask) m |= ModNumLock;
    // In a button event X reports the state from just before it, so a press doesn't yet include
    // its own button and a release still does.
    if (state & Button1Mask) m |= ModLeftButton;
    if (state & Button2Mask) m |= ModMiddleButton;
    if (state & Button3Mask) m |= ModRightButton;
    return m;
}

} // namespace x11
