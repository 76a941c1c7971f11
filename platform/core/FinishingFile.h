#pragma once
// The complete file the program is finishing: giving it its complete name, taking it to the disk and
// giving it its name (KeepFinishedFile). Every call of that may stop answering (a share gone away, a
// file system's daemon that stopped), and a signal may end the program at any point: the finishing
// runs in a small program of its own, the finisher (vantlor-finish), started before the file's temporary
// is made (TWholeFileOptions::FinishApart), so that its process is named in the temporary's name beside
// the program's: no sweep, however the folder is reached, takes the file while either lives. It is
// handed the file (and so its lock) once the temporary is made, takes it to the disk as it grows, and
// waits for the program's one-byte word "complete". Right after the last byte the program gives the file
// its complete name itself where the machine answers its file system (one call, answered as the writes
// were, with no other process to be run first) and says the word (TWholeFileWriter::Complete); the
// finisher takes the complete name where the program did not, and does every slow thing after (the
// flush, the name, the folder's flush), and tells the program where the file ended. So the proof that
// the file is complete comes first, a kill of the program at any moment after it loses nothing, and
// nothing of the finish runs in the program's process on a file system it does not answer itself, not
// even the close of its descriptor (a served file system's close waits for its daemon, and nothing ends
// a process waiting so): there the program lets go of the file as soon as the finisher holds it, its
// file system having just answered its making. A program ended before its word
// finishes the file all the same where it gave it its complete name; otherwise (the file not known
// complete) the finisher has nothing to do: it lets go of the file (and its lock) and ends, and the next
// sweep there removes the file. Where no finisher can be started (a limit on processes), or it ended
// before it said where the file is (killed, or it failed), the program, which holds the proof and the
// file, finishes the file itself (on a thread of its own), and tells how its finisher ended.
//
// The finisher holds nothing of the program's: it is started with posix_spawn, whatever the program's
// size, in a session of its own (a terminal's Ctrl+C does not reach it), in the root folder (it pins no
// mount, given the file's paths whole), with no descriptor but its own: the null device for its input
// and output, a pipe of its own for its standard error, whose words (a sanitizer's report among them)
// the program passes on to its own, the socket to the program, the records' memory, and once handed, the
// file. It ignores the signals that end the program. The program waits for it once it ends, at once,
// and tells an end other than its own (a signal, a failure).
//
// The program tells the user where the complete result lies from what it knows, with no call on any
// file system: a signal's handler only writes a note made beforehand for the step the finishing has
// reached, and the finishing, once it sees the program ended, does no further step (it ends the one
// under way, and a file that was refused even its complete name loses the mark of a file being
// written). The steps and the notes lie in memory the program shares with its finishers (a memory
// file handed to each); a step is taken only where no handler has ended the program, in one atomic
// exchange with the handler's, so that the note told is the step's. The first step is the encoder's
// close, the last bytes: the record is taken before it, so that a signal meanwhile is answered for the
// file (a file whose close was cut short is no result, and is told so). A handler that ends the program
// once the file is complete and before the word was said says the word first: the file is complete, and
// its record says so.
#include "platform/core/SignalNote.h"
#include "platform/core/WholeFile.h"

#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>

class TFinishingFile {
public:
    // On an ordinary thread: the file finishing is Final, written at Temporary, open at Fd (-1: this
    // process let go of it). From now on it is taking its complete name, unless it has it (Done), or,
    // where Closing, its encoder is still writing its last bytes and closing it (Completing follows). Word
    // is the socket its finisher waits on for the word "complete" (-1: none, or said).
    void Begin(const std::string& Final, const std::string& Temporary, int Fd, bool Done, int Word,
               bool Closing = false) noexcept;
    // Its encoder closed it: it is complete, and taking its complete name.
    void Completing() noexcept;
    // Notes of the caller's own: Heard at a signal that does not end the program, Cut at one that does.
    void BeginNotes(std::string_view Heard, std::string_view Cut) noexcept;
    // In the finisher: the record the program began for the file Final, written at Temporary, open at
    // Fd here.
    void Attach(const std::string& Final, const std::string& Temporary, int Fd) noexcept;
    // No finisher hears the word any more (it ended, or said where the file ended): the file is open at
    // Fd here (-1: not open).
    void NoFinisher(int Fd) noexcept;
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
    int FWord = -1;           // the finisher's socket, while the encoder closes the file
    bool FDone = false;       // it has its complete name
    std::string FFinal;       // the notes are made on the ordinary thread that takes the steps
    std::string FAt;          // where the file is
    std::string FTo;          // the name it is taking
};

// One of the program's finishing records, taken while it lives (the window and a tool each finish one
// file at a time). With a writer, the writer tells it how far the finishing got; with Closing, taken as
// the encoder begins to close the file (its last bytes), which is complete only once Completing says so.
class TFinishing {
public:
    TFinishing(const std::string& Final, TWholeFileWriter& Writer, bool Closing = false) noexcept;
    TFinishing(std::string_view Heard, std::string_view Cut) noexcept;
    // The encoder closed the file: it is complete.
    void Completing() noexcept;
    ~TFinishing();
    TFinishing(const TFinishing&) = delete;
    TFinishing& operator=(const TFinishing&) = delete;

private:
    TFinishingFile* FFile = nullptr;
    TWholeFileWriter* FWriter = nullptr;
};

// Starts a finisher for a file about to be made: its process is named in the file's temporary name, and
// it waits to be handed the file (HandFinisherTheFile). None (a pid of 0) where it cannot be started: the
// finisher program is not there, or no process can be made.
TWholeFileWriter::TFinisher StartFinisher();
// Hands the finisher the file open at Fd, written at Temporary for Target (Final asked for, the part of a
// name from KeepFrom kept where it must be shortened or numbered), which it takes to the disk as it grows
// where SyncBehind; false where it ended. Relative paths are handed whole (the finisher works in the root
// folder).
bool HandFinisherTheFile(const TWholeFileWriter::TFinisher& Finisher, int Fd, const std::string& Temporary,
                         const std::string& Target, const std::string& Final, std::size_t KeepFrom,
                         bool SyncBehind);
// This process talks to the finisher no more: what it still says on its standard error goes on to this
// process's, and once it ended it is waited for (on a thread of its own, at once) and an end other than
// its own told. Nothing waits for it here.
void LetFinisherEnd(const TWholeFileWriter::TFinisher& Finisher) noexcept;
// Says the word "complete" over Socket, for the record Record (null: none); false where the finisher
// is gone. A broken pipe ends nothing. Where the program could not give the file its complete name
// (WaitForName), it gives its processor to the finisher for a moment, which tries the name again.
bool TellFinisherComplete(int Socket, TFinishingFile* Record, bool WaitForName) noexcept;
// Waits for the finishers that ended whose end no thread awaits (none could be made), without waiting for
// any still ending (its last close may wait for a file system).
void ReapFinishers() noexcept;
// Where the finisher program lies: beside the program, or in the "bin" folder beside its folder (a
// build's tests and benchmarks); "" where it is in neither.
const std::string& FinisherProgram();
// The finisher's own work (vantlor-finish's main).
int RunFinisher(int Argc, char** Argv);

// KeepFinishedFile through the writer's finisher, which says what it did (where the file is) once it
// has: told the file is complete first where it was not yet; what it says on its standard error meanwhile
// goes on to this process's. Where it has no finisher, or the finisher ended before it said (killed, or
// it failed), here, from where the file lies, telling how the finisher ended (TKeptFile::FinisherEnd).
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
