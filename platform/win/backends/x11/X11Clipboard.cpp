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

std::string Latin1FromUtf8(const std::string& s) {
    std::string out;
    for (char32_t c : gdi::DecodeUtf8(s))
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

std::string Utf8FromLatin1(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        gdi::AppendUtf8(out, c);
    return out;
}

} // namespace

bool Connection::SetClipboardText(const std::string& utf8) {
    clipboard_ = utf8;
    ::Atom clipboard = Intern("CLIPBOARD");
    XSetSelectionOwner(display_, clipboard, helper_, lastTime_ ? lastTime_ : CurrentTime);
    ownsClipboard_ = XGetSelectionOwner(display_, clipboard) == helper_;
    if (!ownsClipboard_) clipboard_.clear();
    return ownsClipboard_;
}

void Connection::AnswerSelectionRequest(void* raw) {
    const XSelectionRequestEvent& r = *static_cast<XSelectionRequestEvent*>(raw);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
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
    long maxBytes = XExtendedMaxRequestSize(display_);
    if (maxBytes == 0) maxBytes = XMaxRequestSize(display_);
    maxBytes = maxBytes * 4 - 256;

    if (ownsClipboard_ && r.selection == Intern("CLIPBOARD")) {
        if (r.target == targets) {
            ::Atom list[] = {targets, utf8, XA_STRING, text};
            XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 4);
            reply.property = property;
        } else if (r.target == utf8 || r.target == text || r.target == XA_STRING) {
            std::string data = r.target == XA_STRING ? Latin1FromUtf8(clipboard_) : clipboard_;
            if (static_cast<long>(data.size()) <= maxBytes) {
                ::Atom type = r.target == XA_STRING ? XA_STRING : utf8;
                XChangeProperty(display_, r.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size()));
                reply.property = property;
            }
        }
    }
    XEvent e;
    e.xselection = reply;
    XSendEvent(display_, r.requestor, False, NoEventMask, &e);
    XFlush(display_);
}

Connection::SelectionResult Connection::WaitForSelection(AtomId property, int timeoutMs, std::string& data,
                                                         AtomId& type) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    XFlush(display_);
    for (;;) {
        XEvent e;
        if (XCheckTypedWindowEvent(display_, helper_, SelectionNotify, &e)) {
            if (e.xselection.selection != Intern("CLIPBOARD")) continue;
            if (e.xselection.property == None) return SelectionResult::Refused;
            std::vector<unsigned char> bytes;
            ::Atom actual = None;
            bool ok = ReadProperty(display_, helper_, property, AnyPropertyType, 8, bytes, nullptr, &actual);
            XDeleteProperty(display_, helper_, property);
            if (!ok) return SelectionResult::Refused;
            data.assign(bytes.begin(), bytes.end());
            type = actual;
            return SelectionResult::Answered;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return SelectionResult::TimedOut;
        pollfd p{Fd(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        XPending(display_); // reads what arrived into the queue
    }
}

bool Connection::GetClipboardText(std::string& utf8, int timeoutMs) {
    utf8.clear();
    if (ownsClipboard_) {
        utf8 = clipboard_;
        return true;
    }
    ::Atom clipboard = Intern("CLIPBOARD");
    if (XGetSelectionOwner(display_, clipboard) == None) return false;
    ::Atom property = Intern(kTransferProperty);
    ::Atom utf8Type = Intern("UTF8_STRING");
    ::Atom time = lastTime_ ? lastTime_ : CurrentTime;
    std::string data;
    AtomId type = None;
    XConvertSelection(display_, clipboard, utf8Type, property, helper_, time);
    SelectionResult result = WaitForSelection(property, timeoutMs, data, type);
    if (result == SelectionResult::Answered && type == utf8Type) {
        utf8 = data;
        return true;
    }
    if (result == SelectionResult::TimedOut) return false;
    // Owners that only know the old Latin-1 target.
    XConvertSelection(display_, clipboard, XA_STRING, property, helper_, time);
    if (WaitForSelection(property, timeoutMs, data, type) == SelectionResult::Answered && type == XA_STRING) {
        utf8 = Utf8FromLatin1(data);
        return true;
    }
    return false;
}

} // namespace x11
