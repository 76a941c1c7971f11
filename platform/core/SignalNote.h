#pragma once
// What the user hears when a signal comes while the program takes a complete file to the disk: a
// handler may only write bytes it finds ready (write(2) is all it may call), so the text is made
// beforehand, on an ordinary thread, and kept in storage that is never freed. A note changes while
// a handler on another thread may be writing it: each Set writes the other of two buffers and then
// shows it, so that the handler writes one text whole, the earlier or the new.
#include <atomic>
#include <cstddef>
#include <string_view>

class TSignalNote {
public:
    // The longest note kept, in bytes: two paths and the words around them; a longer one is cut.
    static constexpr std::size_t kMaxBytes = 2 * 4096 + 512;

    // On an ordinary thread. An empty text clears the note.
    void Set(std::string_view Text) noexcept;
    void Clear() noexcept { FShown.store(-1); }
    // Writes the note to standard error; nothing when it is clear. Safe in a signal handler.
    void Write() const noexcept;
    // The note's text ("" when it is clear). Safe in a signal handler.
    std::string_view Text() const noexcept;

private:
    char FText[2][kMaxBytes] = {};
    std::size_t FSize[2] = {};
    std::atomic<int> FShown{-1};
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads it");

// The name of a signal that ends the program ("SIGTERM"), a text that is always there: safe in a
// signal handler.
const char* EndingSignalName(int Signal) noexcept;

// Writes every byte of Text to standard error, as far as it takes them; false where it took not all.
// Safe in a signal handler.
bool WriteToStandardError(std::string_view Text) noexcept;

// Writes "PROGRAM: ended by SIGNAL" and a line break to standard error. Safe in a signal handler.
void WriteEndedBySignal(int Signal) noexcept;

// The monotonic clock in milliseconds. Safe in a signal handler.
long long MonotonicMs() noexcept;
