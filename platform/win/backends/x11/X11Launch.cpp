#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Launch.h"

#include "platform/win/backends/x11/X11Connection.h"

#include <X11/extensions/sync.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace x11 {

namespace {

constexpr const char* kStartupIdVariable = "DESKTOP_STARTUP_ID";
constexpr const char* kTimeMark = "_TIME";
// The field of /proc/<pid>/stat that holds the process's start, in clock ticks since boot (counted
// from 1).
constexpr int kStartTimeField = 22;
constexpr unsigned long kMaxServerTime = 0xFFFFFFFFul; // server times are 32-bit milliseconds
// A startup notification message travels in client messages of this many bytes each.
constexpr std::size_t kStartupChunk = 20;
constexpr const char* kIdleCounter = "IDLETIME";
constexpr const char* kTimeProperty = "VANTLOR_TIME";
// The server's time is asked again while the answer came back more slowly than this, so many times at
// most.
constexpr unsigned long kTightStampMs = 2;
constexpr int kStampQuestions = 5;
// The rounding of two millisecond clocks, each down to a whole millisecond.
constexpr unsigned long kClockRoundingMs = 2;

// Milliseconds since boot, on the clock the kernel stamps a process's start with.
unsigned long long BootClockMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000u +
           static_cast<unsigned long long>(now.tv_nsec) / 1000000u;
}

// The process's start in milliseconds since boot; 0 when it cannot be read.
unsigned long long ProcessStartMs() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The command name (field 2) is in parentheses and may hold blanks and parentheses itself.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int at = 3; at <= kStartTimeField && fields >> field; ++at)
        if (at == kStartTimeField) {
            const long ticks = sysconf(_SC_CLK_TCK);
            unsigned long long start = 0;
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), start);
            if (error != std::errc() || ticks <= 0) return 0;
            return start * 1000u / static_cast<unsigned long long>(ticks);
        }
    return 0;
}

unsigned long long gMarkedLaunchMs = 0; // MarkLaunchNow's moment; 0 for the process's start

// How long ago, in milliseconds, the process was launched; 0 where that cannot be read (the connection
// then counts as the launch).
unsigned long LaunchAgeMs() {
    const unsigned long long launch = gMarkedLaunchMs ? gMarkedLaunchMs : ProcessStartMs();
    const unsigned long long now = BootClockMs();
    return launch && launch < now ? static_cast<unsigned long>(now - launch) : 0;
}

} // namespace

std::optional<unsigned long> StartupIdTime(const std::string& id) {
    const std::size_t mark = id.rfind(kTimeMark);
    if (mark == std::string::npos) return std::nullopt;
    const char* first = id.data() + mark + std::char_traits<char>::length(kTimeMark);
    const char* last = id.data() + id.size();
    unsigned long long time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    if (error != std::errc() || end != last || time == 0 || time > kMaxServerTime) return std::nullopt;
    return static_cast<unsigned long>(time);
}

std::string TakeStartupId() {
    const char* value = std::getenv(kStartupIdVariable);
    std::string id = value ? value : "";
    unsetenv(kStartupIdVariable);
    return id;
}

void MarkLaunchNow() {
    gMarkedLaunchMs = BootClockMs();
}

unsigned long LaunchServerTime(const std::string& startupId,
                               const std::function<unsigned long()>& askServerTime) {
    // The server stamps its time somewhere between the two ages taken around the question: the launch
    // lies between now less the later age and now less the earlier. The earliest bound is taken, of
    // the tightest of a few questions (a busy machine may keep one answer waiting), so that a click
    // elsewhere just after the launch never counts as made before it, whatever the wait.
    unsigned long serverNow = 0, age = 0, spread = 0;
    for (int ask = 0; ask < kStampQuestions && (ask == 0 || spread > kTightStampMs); ++ask) {
        const unsigned long before = LaunchAgeMs();
        const unsigned long stamped = askServerTime();
        const unsigned long after = LaunchAgeMs();
        if (ask == 0 || after - before < spread) {
            serverNow = stamped;
            age = after;
            spread = after - before;
        }
    }
    // A click stamped later than now is none the server ever saw.
    if (const auto clicked = StartupIdTime(startupId); clicked && *clicked <= serverNow) return *clicked;
    // Both clocks count whole milliseconds, each rounded down: the launch may be that much earlier
    // still. The server's clock wraps after 49 days; a launch before the server started counts as the
    // server's earliest moment.
    age += kClockRoundingMs;
    const unsigned long launch = age < serverNow ? serverNow - age : 1;
    return launch ? launch : 1;
}

// ---- on the connection ----------------------------------------------------------------------------

namespace {

// A value of a startup notification message, quoted where it holds what would end it.
std::string QuotedValue(const std::string& value) {
    if (value.find_first_of(" \"\\") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

unsigned long Connection::ServerTimeNow() {
    // Appending nothing changes nothing but the stamp.
    const PropertyNotice wanted{FHelper, Intern(kTimeProperty)};
    XChangeProperty(FDisplay, FHelper, wanted.property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent stamped{};
    XIfEvent(FDisplay, &stamped, IsPropertyNotice,
             reinterpret_cast<XPointer>(const_cast<PropertyNotice*>(&wanted)));
    return stamped.xproperty.time;
}

bool Connection::FocusMovedSince(unsigned long time) {
    ::Window focus = None;
    int revert = RevertToNone;
    XGetInputFocus(FDisplay, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    // The focus is set again where it is, at that time, with another way back: the server
    // carries that out only where the focus has not moved since that time, and the way back it
    // reports tells. Where it was carried out the old way back is set again at once, at that same
    // time, which it now takes; the focus itself never moves.
    const int marked = revert == RevertToParent ? RevertToPointerRoot : RevertToParent;
    XSetInputFocus(FDisplay, focus, marked, time);
    ::Window now = None;
    int nowRevert = RevertToNone;
    XGetInputFocus(FDisplay, &now, &nowRevert);
    if (now != focus || nowRevert != marked) return true;
    XSetInputFocus(FDisplay, focus, revert, time);
    XFlush(FDisplay);
    return false;
}

bool Connection::UserInputSince(unsigned long time) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(FDisplay, &event, &error) || !XSyncInitialize(FDisplay, &major, &minor))
        return true;
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(FDisplay, &count);
    XSyncCounter idle = None;
    for (int i = 0; i < count; ++i)
        if (std::string(counters[i].name) == kIdleCounter) idle = counters[i].counter;
    if (counters) XSyncFreeSystemCounterList(counters);
    if (idle == None) return true;
    // Now first, then the idle time: a wait between the two can only make the last input seem older.
    const unsigned long since = (ServerTimeNow() - time) & kMaxServerTime;
    XSyncValue value;
    if (!XSyncQueryCounter(FDisplay, idle, &value)) return true;
    if (XSyncValueHigh32(value) != 0) return false; // idle for longer than the server's clock counts
    return XSyncValueLow32(value) < since;
}

void Connection::EndStartupNotification() {
    if (FStartupId.empty() || FLost) return;
    std::string message = "remove: ID=" + QuotedValue(FStartupId);
    message += '\0';
    const ::Atom begin = Intern("_NET_STARTUP_INFO_BEGIN"), more = Intern("_NET_STARTUP_INFO");
    for (std::size_t at = 0; at < message.size(); at += kStartupChunk) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = FHelper;
        e.xclient.message_type = at == 0 ? begin : more;
        e.xclient.format = 8;
        message.copy(e.xclient.data.b, kStartupChunk, at);
        XSendEvent(FDisplay, FRoot, False, PropertyChangeMask, &e);
    }
    XFlush(FDisplay);
    FStartupId.clear();
}

} // namespace x11
