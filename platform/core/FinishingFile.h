#pragma once
// The complete file the program is finishing: giving it its complete name, taking it to the disk and
// giving it its name (KeepFinishedFile). Every call of that may stop answering (a share gone away, a
// file system's daemon that stopped), and a signal may end the program at any point: the finishing
// runs in a process of its own, which the program's end does not wait for, and the program tells the
// user where the complete result lies from what it knows, with no call on any file system: a signal's
// handler only writes a note made beforehand for the step the finishing has reached, and the
// finishing, once it sees the program ended, does no further step (it ends the one under way, and a
// file that was refused even its complete name keeps the sticky bit).
// The steps and the notes lie in memory the program shares with its finishing processes; a step is
// taken only where no handler has ended the program, in one atomic exchange with the handler's, so
// that the note told is the step's.
#include "platform/core/SignalNote.h"

#include <atomic>
#include <string>
#include <sys/types.h>

class TWholeFileWriter;
struct TKeptFile;

class TFinishingFile {
public:
    // On an ordinary thread: the file finishing is Final, written at Temporary, open at Fd. From now on
    // it is taking its complete name, unless it has it (Done).
    void Begin(const std::string& Final, const std::string& Temporary, int Fd, bool Done) noexcept;
    // Notes of the caller's own: Heard at a signal that does not end the program, Cut at one that does.
    void BeginNotes(std::string_view Heard, std::string_view Cut) noexcept;
    // The steps, as the writer takes them: the file is at Path, under its complete name (Done) or
    // still under the name of a file being written; it is about to take the name Path; it took it, or
    // not; the finishing ended.
    void Completed(const std::string& Path, bool Done) noexcept;
    void Naming(const std::string& Path) noexcept;
    void Named(bool Done) noexcept;
    void End() noexcept;

    // Safe in a signal handler: at a signal that does not end the program, and at one that does.
    void WriteHeard() const noexcept;
    void Cut() noexcept;

    struct TShared;
    void Share(TShared* Shared) noexcept { FShared = Shared; }

private:
    // Takes the step Stage, unless a handler ended the program: the finishing then goes no further.
    void Enter(unsigned Stage) noexcept;

    TShared* FShared = nullptr;
    std::string FFinal; // the notes are made on the ordinary thread that takes the steps
    std::string FAt;    // where the file is
    std::string FTo;    // the name it is taking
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

// KeepFinishedFile, in a process of its own that nothing else of the program's shares: what it did
// (where the file is) reaches Writer when it ends. Where no such process can be made, it runs here.
// The process allocates nothing (KeepFinishedFileInRoom, and the steps' notes in room Begin made).
TKeptFile KeepFinishedFileApart(TWholeFileWriter& Writer, const std::string& Final,
                                std::size_t KeepFrom = std::string::npos);

// Safe in a signal handler: what every record taken says at a signal that does not end the program,
// and what each says at one that ends it (only the first such signal's handler does it).
void WriteFinishingHeard() noexcept;
void CutFinishing() noexcept;
