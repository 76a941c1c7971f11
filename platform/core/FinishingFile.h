#pragma once
// The complete file the program is finishing: taking it to the disk, keeping it from the sweep of dead
// temporaries until it has its name, and giving it the name. A signal may end the program at any point
// of that. Its handler, which may only make system calls and read what is ready, then does what the
// point reached asks and tells the user where the result is: while the file is being kept, it marks or
// records the file itself; once kept, it says where the complete result lies under its temporary name;
// while the file takes its name, it looks which name holds the file, the renaming having returned or
// not; once the file has its name, it takes the mark off and says that the result has its name. Every
// path it tells holds the result when it is told. What the handler needs is made beforehand on an
// ordinary thread, in storage that is never freed.
#include "platform/core/SignalNote.h"

#include <atomic>
#include <string>
#include <sys/types.h>

class TWholeFileWriter;
struct TKeptRecord;

class TFinishingFile {
public:
    // On an ordinary thread: the file finishing is Final, written at Temporary, open at Fd.
    void Begin(const std::string& Final, const std::string& Temporary, int Fd) noexcept;
    // Notes of the caller's own: Heard at a signal that does not end the program, Cut at one that does.
    void BeginNotes(std::string_view Heard, std::string_view Cut) noexcept;
    // The record a handler makes of the file where it carries no mark (KeptResults.h).
    void RecordWith(const TKeptRecord& Record) noexcept;
    // Kept from the sweep, or not (Why: the records' trouble).
    void Kept(bool Kept, const std::string& Why) noexcept;
    // The file is about to take the name Path, carrying the mark of a kept result where Marked (with
    // MarkRecord, the record that the program may leave it there): from now until Named or NotNamed,
    // the renaming may be under way.
    void Naming(const std::string& Path, bool Marked, const std::string& MarkRecord) noexcept;
    // The renaming failed: the file is where it was.
    void NotNamed() noexcept;
    // The file took the name given to Naming.
    void Named() noexcept;
    // Its mark and its record are gone.
    void Unmarked() noexcept { FMarked = false; }
    void End() noexcept;

    // Safe in a signal handler: at a signal that does not end the program, and at one that does.
    void WriteHeard() const noexcept;
    void Cut() noexcept;

private:
    enum TStage : int { Idle, Keeping, Safe, Unkept, Renaming, HasName };
    void CutAt(int Stage) noexcept;
    // While the file takes its name: which name holds it decides what the handler tells.
    void CutWhileRenaming() noexcept;
    void CutNamed() noexcept;
    // Whether the name Path (a note's text, ending in a NUL) stands for the file open at FFd.
    bool NameHolds(const TSignalNote& Path) const noexcept;

    std::atomic<int> FStage{Idle};
    std::atomic<int> FBefore{Idle}; // the stage before the renaming began
    std::atomic<int> FFd{-1};
    std::atomic<pid_t> FRenamer{0}; // the thread that renames the file
    std::atomic<bool> FMarked{false};
    std::atomic<bool> FRecordable{false}; // the record's notes are ready
    TSignalNote FHeard, FKept, FUnkept, FNamed, FRenamingNote;
    // Paths, each ending in a NUL for the system's calls.
    TSignalNote FTemporary, FName, FRecordPath, FRecordAlso, FRecordTemporary, FMarkRecord;
    TSignalNote FRecordText;
    std::string FFinal; // kept for the notes made later, on the ordinary thread
    std::string FTemporaryPath;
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
// and what each does and says at one that ends it (only the first such signal's handler does it).
void WriteFinishingHeard() noexcept;
void CutFinishing() noexcept;
