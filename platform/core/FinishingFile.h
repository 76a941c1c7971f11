#pragma once
// The complete file the program is finishing: taking it to the disk, keeping it from the sweep of dead
// temporaries until it has its name, and giving it the name. A signal may end the program at any point
// of that. Its handler, which may only make system calls and read what is ready, then does what the
// point reached asks and tells the user where the result is: while the file is being kept, it marks or
// lists the file itself; once kept, it says where the complete result lies under its temporary name;
// once the file has its name, it takes the mark off and says that the result has its name. What the
// handler needs is made beforehand on an ordinary thread, in storage that is never freed.
#include "platform/core/SignalNote.h"

#include <atomic>
#include <string>

class TWholeFileWriter;

class TFinishingFile {
public:
    // On an ordinary thread: the file finishing is Final, written at Temporary, open at Fd.
    void Begin(const std::string& Final, const std::string& Temporary, int Fd) noexcept;
    // Notes of the caller's own: Heard at a signal that does not end the program, Cut at one that does.
    void BeginNotes(std::string_view Heard, std::string_view Cut) noexcept;
    // The lines a handler adds to the list of kept results at List where the file carries no mark.
    void ListWith(const std::string& List, const std::string& Lines) noexcept;
    // Kept from the sweep, or not (Why: the list's trouble).
    void Kept(bool Kept, const std::string& Why) noexcept;
    // The file took the name Path; it still carries the mark of a kept result where Marked.
    void Named(const std::string& Path, bool Marked) noexcept;
    // Its mark is off.
    void Unmarked() noexcept { FMarked = false; }
    void End() noexcept;

    // Safe in a signal handler: at a signal that does not end the program, and at one that does.
    void WriteHeard() const noexcept;
    void Cut() noexcept;

private:
    enum TStage : int { Idle, Keeping, Safe, Unkept, HasName };
    std::atomic<int> FStage{Idle};
    std::atomic<int> FFd{-1};
    std::atomic<bool> FMarked{false};
    std::atomic<bool> FListable{false}; // FList and FLines are ready
    TSignalNote FHeard, FKept, FUnkept, FNamed, FList, FLines;
    std::string FFinal; // kept for the notes made later, on the ordinary thread
};

// One of the program's finishing records, taken while it lives (the window and a tool each finish one
// file at a time). With a writer, the writer tells it how far the finishing got.
class TFinishing {
public:
    TFinishing(const std::string& Final, TWholeFileWriter& Writer) noexcept;
    TFinishing(std::string_view Heard, std::string_view Cut) noexcept;
    ~TFinishing();
    TFinishing(const TFinishing&) = delete;
    TFinishing& operator=(const TFinishing&) = delete;

private:
    TFinishingFile* FFile = nullptr;
    TWholeFileWriter* FWriter = nullptr;
};

// Safe in a signal handler: what every record taken says at a signal that does not end the program,
// and what each does and says at one that ends it.
void WriteFinishingHeard() noexcept;
void CutFinishing() noexcept;
