// Xlib and its extensions, for the .cpp files of this folder only.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include "platform/win/backends/x11/X11Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace x11 {

// Catches the X errors of a stretch of requests instead of letting Xlib's default handler end the
// process. The requests are synced on destruction or on Failed().
class ErrorTrap {
public:
    explicit ErrorTrap(::Display* display);
    ~ErrorTrap();
    bool Failed(); // syncs and tells whether any request since the trap was set failed
private:
    ::Display* FDisplay;
    int (*FPrevious)(::Display*, XErrorEvent*);
};

// Reads a whole property; false when it is absent or of another format.
bool ReadProperty(::Display* display, ::Window window, ::Atom property, ::Atom type, int format,
                  std::vector<unsigned char>& data, unsigned long* items = nullptr,
                  ::Atom* actualType = nullptr);

// The notice of a change to one property of one window, picked out of the event queue: XIfEvent or
// XCheckIfEvent with IsPropertyNotice and a PropertyNotice as its argument.
struct PropertyNotice {
    ::Window window;
    ::Atom property;
    // Not 0: only a notice of a change made before the server handled our request of that serial (a
    // read of the property), which that read already shows.
    unsigned long before = 0;
};
inline Bool IsPropertyNotice(::Display*, XEvent* e, XPointer arg) {
    const auto* wanted = reinterpret_cast<const PropertyNotice*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == wanted->window &&
           e->xproperty.atom == wanted->property && (!wanted->before || e->xproperty.serial < wanted->before);
}

// The code of a key and the character it types, from its keysym.
unsigned VirtualKeyFromKeysym(KeySym keysym);
unsigned CodePointFromKeysym(KeySym keysym); // 0 when the keysym types no character
std::string Utf8FromCodePoint(unsigned codePoint);
unsigned ModifiersFromState(unsigned state);

// A window's size along each side as the server takes it: one pixel at least.
inline int Width(const win::RECT& r) {
    return r.right - r.left > 1 ? static_cast<int>(r.right - r.left) : 1;
}
inline int Height(const win::RECT& r) {
    return r.bottom - r.top > 1 ? static_cast<int>(r.bottom - r.top) : 1;
}

// A straight-alpha 0xAARRGGBB pixel premultiplied, as 32-bit visuals and XRender pictures hold them.
inline std::uint32_t Premultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

} // namespace x11
