#pragma once
// The complete file the program is finishing: giving it its complete name, taking it to the disk and
// giving it its name (KeepFinishedFile). Every call of that may stop answering (a share gone away, a
// file system's daemon that stopped), and a signal may end the program at any point: the finishing
// runs in a small program of its own, the finisher (vantlor-finish), started as the file's temporary
// is made (TWholeFileOptions::FinishApart). It holds the file, and so its lock, from then on, takes it
// to the disk as it grows, and waits for the program's one-byte word "complete", which the program
// says right after the last byte (TWholeFileWriter::Complete); it then takes the complete name at once
// and does every slow thing after (the flush, the name, the folder's flush), and tells the program
// where the file ended. So the proof that the file is complete comes first, a kill of the program at
// any moment after the word loses nothing, and nothing of the finish runs in the program's process,
// which therefore never waits on a file system that stopped answering. The finisher is started with
// posix_spawn, whatever the program's size, in a session of its own (a terminal's Ctrl+C does not
// reach it); it ignores the signals that end the program. A program ended before its word (the file not
// known complete) leaves the finisher nothing to do: it lets go of the file (and its lock) and ends,
// and the next sweep there removes the file. Where no finisher can be started (a limit on processes)
// or it ended before it heard, the program finishes the file itself, on a thread of its own.
//
// The program tells the user where the complete result lies from what it knows, with no call on any
// file system: a signal's handler only writes a note made beforehand for the step the finishing has
// reached, and the finishing, once it sees the program ended, does no further step (it ends the one
// under way, and a file that was refused even its complete name loses the mark of a file being
// written). The steps and the notes lie in memory the program shares with its finishers (a memory
// file handed to each); a step is taken only where no handler has ended the program, in one atomic
// exchange with the handler's, so that the note told is the step's. A handler that ends the program
// before its word was said says it first: the file is complete, and its record says so.
#include "platform/core/SignalNote.h"
#include "platform/core/WholeFile.h"

#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>

class TFinishingFile {
public:
    // On an ordinary thread: the file finishing is Final, written at Temporary, open at Fd (-1: this
    // process let go of it). From now on it is taking its complete name, unless it has it (Done). Word
    // is the socket its finisher waits on for the word "complete" (-1: none, or said).
    void Begin(const std::string& Final, const std::string& Temporary, int Fd, bool Done, int Word) noexcept;
    // Notes of the caller's own: Heard at a signal that does not end the program, Cut at one that does.
    void BeginNotes(std::string_view Heard, std::string_view Cut) noexcept;
    // In the finisher: the record the program began for the file Final, written at Temporary, open at
    // Fd here.
    void Attach(const std::string& Final, const std::string& Temporary, int Fd) noexcept;
    // The program opened the file again (its finisher ended before it heard): open at Fd.
    void Reopened(int Fd) noexcept;
    // Says the word "complete" to the finisher, once (the handler of a signal that ends the program may
    // have said it): false where it could not be said (the finisher ended).
    bool TellComplete() noexcept;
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
    void Share(TShared* Shared, unsigned char Index) noexcept {
        FShared = Shared;
        FIndex = Index;
    }

private:
    // Takes the step Stage, unless a handler ended the program: the finishing then goes no further.
    void Enter(unsigned Stage) noexcept;

    TShared* FShared = nullptr;
    unsigned char FIndex = 0; // of the record among the program's, as the word says it
    int FFd = -1;             // the file, in this process
    bool FDone = false;       // it has its complete name
    std::string FFinal;       // the notes are made on the ordinary thread that takes the steps
    std::string FAt;          // where the file is
    std::string FTo;          // the name it is taking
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

// Starts the finisher of the file open at Fd, written at Temporary for Target (Final asked for, the part
// of a name from KeepFrom kept where it must be shortened or numbered), which takes it to the disk as it
// grows where SyncBehind. None (a pid of 0) where it cannot be started: the finisher program is not
// there, or no process can be made.
TWholeFileWriter::TFinisher StartFinisher(int Fd, const std::string& Temporary, const std::string& Target,
                                          const std::string& Final, std::size_t KeepFrom, bool SyncBehind);
// Says the word "complete" over Socket, for the record Record (null: none); false where the finisher
// is gone. A broken pipe ends nothing.
bool TellFinisherComplete(int Socket, TFinishingFile* Record) noexcept;
// Waits for the finishers that ended, without waiting for any still ending (its last close may wait
// for a file system).
void ReapFinishers() noexcept;
// Where the finisher program lies: beside the program, or in the "bin" folder beside its folder (a
// build's tests and benchmarks); "" where it is in neither.
const std::string& FinisherProgram();
// The finisher's own work (vantlor-finish's main).
int RunFinisher(int Argc, char** Argv);

// KeepFinishedFile through the writer's finisher, which says what it did (where the file is) once it
// has: told the file is complete first where it was not yet. Where it has no finisher, here.
TKeptFile KeepFinishedFileApart(TWholeFileWriter& Writer, const std::string& Final,
                                std::size_t KeepFrom = std::string::npos);

// Runs Rest, the finish of a complete file after its proof (FinishUnderHold by default, the window's
// runner that keeps its loop going otherwise).
using TFinishRunner = std::function<void(const std::function<void()>& Rest)>;
// The end of a complete file as the programs make it, one rule for the window and the tools: its
// record first (a signal is answered for the file from then on), then under a hold the proof at once
// (the finisher told), then the rest through Run, waiting for the finisher's word of where the file
// ended.
TKeptFile FinishCompleteFile(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom,
                             const TFinishRunner& Run = {});

// Safe in a signal handler: what every record taken says at a signal that does not end the program,
// and what each says at one that ends it (only the first such signal's handler does it).
void WriteFinishingHeard() noexcept;
void CutFinishing() noexcept;
