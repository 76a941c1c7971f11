/*
 * Keeps one ready-made note in two fixed buffers and writes texts to standard error with plain
 * write(2) calls. Set fills the buffer that is not shown and then stores its index in FShown; Text
 * and Write load that index to choose their buffer, with -1 meaning no note.
 */
#include "platform/core/SignalNote.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

void WriteText(const char* Text) noexcept {
    (void)WriteToStandardError(Text);
}

} // namespace

bool WriteToStandardError(std::string_view Text) noexcept {
    // write may change errno, and a handler can interrupt code about to read it, so the old value
    // is put back at the end.
    const int Error = errno;
    const char* Bytes = Text.data();
    std::size_t Size = Text.size();
    while (Size > 0) {
        const ssize_t N = ::write(STDERR_FILENO, Bytes, Size);
        // Interrupted before any byte went out, so the same bytes are tried again.
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Bytes += N;
        Size -= static_cast<std::size_t>(N);
    }
    errno = Error;
    return Size == 0;
}

void TSignalNote::Set(std::string_view Text) noexcept {
    if (Text.empty()) {
        Clear();
        return;
    }
    const int Next = FShown.load() == 0 ? 1 : 0;
    const std::size_t Size = std::min(Text.size(), kMaxBytes);
    std::memcpy(FText[Next], Text.data(), Size);
    FSize[Next] = Size;
    // Stored last: a reader that sees the new index must find its text and size already in place.
    FShown.store(Next);
}

void TSignalNote::Write() const noexcept {
    (void)WriteToStandardError(Text());
}

std::string_view TSignalNote::Text() const noexcept {
    const int Shown = FShown.load();
    return Shown >= 0 ? std::string_view(FText[Shown], FSize[Shown]) : std::string_view();
}

const char* EndingSignalName(int Signal) noexcept {
    switch (Signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

void WriteEndedBySignal(int Signal) noexcept {
    WriteText(program_invocation_short_name);
    WriteText(": ended by ");
    WriteText(EndingSignalName(Signal));
    WriteText("\n");
}

long long MonotonicMs() noexcept {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}
