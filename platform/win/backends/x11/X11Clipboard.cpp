// Clipboard text through the CLIPBOARD selection.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

#include "platform/gdi/FontEngine.h"

#include <chrono>
#include <poll.h>

namespace x11 {

namespace {

// Where the owner puts a converted selection for us.
constexpr const char* kTransferProperty = "VANTLOR_SELECTION";

// Code points up to U+00FF become the one byte of the same value, and anything above becomes '?',
// so the result has one byte per decoded character: é (C3 A9) turns into E9, while € (U+20AC)
// turns into '?'.
std::string Latin1FromUtf8(const std::string& s) {
    std::string out;
    for (char32_t c : gdi::DecodeUtf8(s))
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

std::string Utf8FromLatin1(const std::string& s) {
    std::string out;
    // The bytes are read as unsigned because each value is used as a code point: E9 must arrive as
    // U+00E9, where a signed char could make it negative.
    for (unsigned char c : s)
        gdi::AppendUtf8(out, c);
    return out;
}

} // namespace

// Nothing is sent to other programs here. The text stays in FClipboard and is handed out by
// AnswerSelectionRequest for as long as this connection owns the selection.
bool Connection::SetClipboardText(const std::string& utf8) {
    FClipboard = utf8;
    FClipboardIsPng = false;
    ::Atom clipboard = Intern("CLIPBOARD");
    XSetSelectionOwner(FDisplay, clipboard, FHelper, FLastTime ? FLastTime : CurrentTime);
    // The server silently ignores a claim whose time is older than the last ownership change, so
    // the only way to learn whether it took effect is to ask who the owner is now.
    FOwnsClipboard = XGetSelectionOwner(FDisplay, clipboard) == FHelper;
    if (!FOwnsClipboard) FClipboard.clear();
    return FOwnsClipboard;
}

bool Connection::SetClipboardPng(const std::string& png) {
    bool owned = SetClipboardText(png);
    // This must follow SetClipboardText, which resets the flag. From here FClipboard holds PNG
    // bytes, and the text targets are no longer offered.
    FClipboardIsPng = owned;
    return owned;
}

// A reply goes out on every path, because the requestor waits for one. Each branch that stores
// data also sets reply.property; a path that stores nothing leaves it None, which tells the
// requestor it was refused.
void Connection::AnswerSelectionRequest(void* raw) {
    const XSelectionRequestEvent& r = *static_cast<XSelectionRequestEvent*>(raw);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = FDisplay;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None; // refused unless answered below
    // Old clients name no property; the target's name is used instead.
    ::Atom property = r.property != None ? r.property : r.target;

    ::Atom utf8 = Intern("UTF8_STRING");
    ::Atom targets = Intern("TARGETS");
    ::Atom text = Intern("TEXT");
    // Larger texts would need the incremental protocol; they are refused rather than cut.
    long maxBytes = XExtendedMaxRequestSize(FDisplay);
    // The extended size is 0 when the server lacks big requests, and the ordinary limit applies
    // then.
    if (maxBytes == 0) maxBytes = XMaxRequestSize(FDisplay);
    // Xlib gives the limit in 4-byte units, and 256 bytes are kept back for the request itself:
    // 65535 units allow 65535 * 4 - 256 = 261884 bytes of data.
    maxBytes = maxBytes * 4 - 256;

    ::Atom pngType = Intern("image/png");
    if (FOwnsClipboard && FClipboardIsPng && r.selection == Intern("CLIPBOARD")) {
        if (r.target == targets) {
            ::Atom list[] = {targets, pngType};
            XChangeProperty(FDisplay, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 2);
            reply.property = property;
        } else if (r.target == pngType && static_cast<long>(FClipboard.size()) <= maxBytes) {
            XChangeProperty(FDisplay, r.requestor, property, pngType, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(FClipboard.data()),
                            static_cast<int>(FClipboard.size()));
            reply.property = property;
        }
    } else if (FOwnsClipboard && r.selection == Intern("CLIPBOARD")) {
        if (r.target == targets) {
            ::Atom list[] = {targets, utf8, XA_STRING, text};
            XChangeProperty(FDisplay, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 4);
            reply.property = property;
        } else if (r.target == utf8 || r.target == text || r.target == XA_STRING) {
            // TEXT leaves the encoding to the owner, so it gets UTF-8 and is labelled UTF8_STRING
            // below. The size is checked after conversion, since Latin-1 can be shorter than the
            // stored text.
            std::string data = r.target == XA_STRING ? Latin1FromUtf8(FClipboard) : FClipboard;
            if (static_cast<long>(data.size()) <= maxBytes) {
                ::Atom type = r.target == XA_STRING ? XA_STRING : utf8;
                XChangeProperty(FDisplay, r.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size()));
                reply.property = property;
            }
        }
    }
    XEvent e;
    e.xselection = reply;
    // The property has to be written before this notice, since the requestor reads it on receipt.
    XSendEvent(FDisplay, r.requestor, False, NoEventMask, &e);
    XFlush(FDisplay);
}

Connection::SelectionResult Connection::WaitForSelection(AtomId property, int timeoutMs, std::string& data,
                                                         AtomId& type) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    XFlush(FDisplay);
    for (;;) {
        XEvent e;
        // Only selection notices for the helper window are taken; all other events stay queued for
        // NextEvent.
        if (XCheckTypedWindowEvent(FDisplay, FHelper, SelectionNotify, &e)) {
            if (e.xselection.selection != Intern("CLIPBOARD")) continue;
            if (e.xselection.property == None) return SelectionResult::Refused;
            std::vector<unsigned char> bytes;
            ::Atom actual = None;
            // Any type is accepted and passed back for the caller to check, but the items must be
            // 8-bit. An incremental transfer announces itself with a 32-bit property and so ends
            // as Refused.
            bool ok = ReadProperty(FDisplay, FHelper, property, AnyPropertyType, 8, bytes, nullptr, &actual);
            XDeleteProperty(FDisplay, FHelper, property);
            if (!ok) return SelectionResult::Refused;
            data.assign(bytes.begin(), bytes.end());
            type = actual;
            return SelectionResult::Answered;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return SelectionResult::TimedOut;
        pollfd p{Fd(), POLLIN, 0};
        // The poll can end early on unrelated traffic, so the loop looks again and works out the
        // remaining time from the fixed deadline.
        poll(&p, 1, static_cast<int>(left));
        XPending(FDisplay); // reads what arrived into the queue
    }
}

bool Connection::GetClipboardText(std::string& utf8, int timeoutMs) {
    utf8.clear();
    // Our own content is returned directly. A request to ourselves would time out, because
    // WaitForSelection does not handle the SelectionRequest it would cause.
    if (FOwnsClipboard) {
        if (FClipboardIsPng) return false;
        utf8 = FClipboard;
        return true;
    }
    ::Atom clipboard = Intern("CLIPBOARD");
    if (XGetSelectionOwner(FDisplay, clipboard) == None) return false;
    ::Atom property = Intern(kTransferProperty);
    ::Atom utf8Type = Intern("UTF8_STRING");
    ::Atom time = FLastTime ? FLastTime : CurrentTime;
    std::string data;
    AtomId type = None;
    XConvertSelection(FDisplay, clipboard, utf8Type, property, FHelper, time);
    SelectionResult result = WaitForSelection(property, timeoutMs, data, type);
    if (result == SelectionResult::Answered && type == utf8Type) {
        utf8 = data;
        return true;
    }
    // An owner that stayed silent is not asked again, but one that refused or sent another type
    // is, with a fresh timeout for the second request.
    if (result == SelectionResult::TimedOut) return false;
    // Owners that only know the old Latin-1 target.
    XConvertSelection(FDisplay, clipboard, XA_STRING, property, FHelper, time);
    if (WaitForSelection(property, timeoutMs, data, type) == SelectionResult::Answered && type == XA_STRING) {
        utf8 = Utf8FromLatin1(data);
        return true;
    }
    return false;
}

bool Connection::GetClipboardPng(std::string& png, int timeoutMs) {
    png.clear();
    if (FOwnsClipboard) {
        if (!FClipboardIsPng) return false;
        png = FClipboard;
        return true;
    }
    ::Atom clipboard = Intern("CLIPBOARD");
    if (XGetSelectionOwner(FDisplay, clipboard) == None) return false;
    ::Atom property = Intern(kTransferProperty);
    ::Atom pngType = Intern("image/png");
    AtomId type = None;
    XConvertSelection(FDisplay, clipboard, pngType, property, FHelper, FLastTime ? FLastTime : CurrentTime);
    return WaitForSelection(property, timeoutMs, png, type) == SelectionResult::Answered && type == pngType;
}

} // namespace x11
