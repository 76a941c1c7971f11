// The files one conversion task writes. Each is written under a temporary name in the folder of its
// final name (TWholeFileWriter) and takes the final name only when it is complete, so that
// - a task that is stopped, fails or is killed never replaces or damages a file that stood under the
//   final name before it began with a piece it did not finish, and leaves no half file under a final
//   name that held something; one that ends with the program leaves no half file under any name;
// - a piece a task stopped or failed in keeps what was written under its name where nothing stood, as
//   the command-line tools keep it, and the note names it as partial; but not a piece that holds
//   nothing of the title (a header alone), nor one whose encoder failed or could not write all it was
//   given (a full disk) or did not close it: that goes;
// - a finished file is never deleted (KeepFinishedFile): it takes its final name or, where that
//   cannot be taken, a shortened or numbered name beside it, or, where the folder takes no name at
//   all, stays where it was written; the note (for a file left so, the cause) names the file that
//   holds the result;
// - a file the disk refuses when it is flushed (a full disk or quota, a failing device) is not whole:
//   the task fails with that cause, which says whether the file was removed;
// - a piece its encoder closed at its end, nothing having stopped or failed the run, is complete: its
//   finisher (FinishingFile.h) is told so at once and takes the complete name right after the last
//   byte, so that a task killed or failing later keeps it; the flush and the name follow while the run
//   goes on, and the run waits for them once it goes on to its next piece or the task ends. From the
//   encoder's close on (its last bytes), a signal is answered for the file and does not end the program
//   before the proof. A piece closed as the run was cut short is complete only once the run goes on to
//   its next piece;
// - two writers of one name (two instances of the program) never mix their bytes in one file: each
//   writes a temporary file of its own, and the later to complete replaces the earlier whole;
// - the temporary files of processes that have ended (killed while they wrote) go when the task
//   first begins writing in their folder; a complete file never does, by its name (WholeFile.h);
// - a complete file that could not take a name of its own (left under its temporary name) is whole all
//   the same: nothing of the conversion failed, and the note says where the result is;
// - taking a complete file to the disk may take long (a slow stick, a network share): the wait for it
//   runs through a runner the window gives, which keeps the window answering meanwhile, and the flush
//   runs in the file's finisher (FinishingFile.h); a signal meanwhile is told of it;
// - the first time a task writes into a folder, complete results of earlier runs lying there under
//   hidden names (their runs could not name them) are told in its note, and left as they are.
#pragma once

#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// How a task ended: completed, stopped by the user, failed (its source could not be read on), failed
// on the side of its output (an encoder, a write: what it wrote is no part of a result), or ended with
// the program (a signal, the end of the session) before it completed.
enum class TTaskEnd { Completed, Stopped, Failed, OutputFailed, Ended };

// Runs Flush (the keeping of a complete file from the sweep, its flush and the taking of its name) and
// returns once it has run; what the user hears of the file should a signal come meanwhile is the
// finishing record's, taken before (FinishingFile.h).
using TFlushRunner = std::function<void(const std::function<void()>& Flush)>;

// What a task's end left on the disk: the names of the files it wrote, as its note names them (a
// piece kept partial marked so), the pieces (as Begin was told them) whose files are whole, and the
// paths of the complete files left under their hidden temporary names (their folders took no name),
// by piece, which a user cannot find by the name asked for.
struct TTaskFiles {
    std::vector<std::string> Written;
    std::set<int> WholePieces;
    std::vector<std::pair<int, std::string>> Hidden;
};

class TTaskOutputs {
public:
    TTaskOutputs() = default;
    ~TTaskOutputs();
    TTaskOutputs(const TTaskOutputs&) = delete;
    TTaskOutputs& operator=(const TTaskOutputs&) = delete;

    // First keeps the outputs the run closed before (they are complete: the run went on). Then
    // reserves the temporary file for FinalPath beside it (made empty, under a name no other writer
    // holds, and held for this process until the task ends) and returns its path; "" with the
    // system's reason in Cause when it cannot be made. A FinalPath too long for a folder entry is
    // shortened in place first, keeping its extension and the part of its name from KeepFrom on (the
    // piece's counter). The folder's temporary files of ended processes go at the task's first
    // output there. What is written to the file is taken to the disk as it grows, so that flushing it
    // when it is kept waits for little. Piece names the piece the file holds (a chapter), which Finish
    // tells of once the file is whole.
    std::string Begin(std::string& FinalPath, std::string& Cause, std::size_t KeepFrom = std::string::npos,
                      int Piece = -1);
    // The temporary file of an output that could not be opened: removed and forgotten.
    void Drop(const std::string& TemporaryPath);
    // The encoder is about to close the output written to TemporaryPath, writing its last bytes, its
    // piece having ended as it should (nothing cut the run short so far): it is being completed from now
    // on, and a signal meanwhile is answered for it (it is not complete until the close returns) and does
    // not end the program between the close and the proof (EndingSignals.h), until Closed.
    void Closing(const std::string& TemporaryPath);
    // The encoder closed the output written to TemporaryPath (Done: without an error). Whole (its piece
    // ended as it should, nothing cut the run short), it is kept at once, however the task ends: the
    // proof first, then its flush and its name. A run closes its open output when it ends early too: such
    // an output counts as whole only once the run goes on to its next output (a piece ends where the next
    // begins) or the task completes. Not done, it is no result.
    void Closed(const std::string& TemporaryPath, bool Done = true, bool Whole = false);
    // Whether the output written to TemporaryPath lost its name (its folder was removed meanwhile), where
    // that can be told without a call on a file system this machine does not answer itself (whose daemon
    // may have stopped: its finish tells then).
    bool Unnamed(const std::string& TemporaryPath) const;
    // The encoder took (Written) or could not take what the run gave it for the output being written.
    void Took(bool Written);
    // Ends the task; true when it completed and every file is kept whole.
    // A file that is not complete: Completed - every file is (the task's end says so); Stopped or
    // Failed - a file whose final name held nothing when it began keeps what was written under that
    // name, where its encoder took some of the title, wrote all it took and closed it, and the note
    // names it as partial; otherwise, and always where the task failed on its output's side, it is
    // removed, and what stood under its name stays as it was. Ended: the note says of each file that
    // was not finished that it was removed, or that the earlier file stays.
    // Note tells of every complete file that did not take the name asked for (where it is, and why),
    // and, where a task that did not complete kept some files, which were written and which not;
    // Cause gives why a complete file was lost: the system's reason where its folder or the file
    // vanished; where the disk refused it, "NAME could not be written to the disk: REASON" and whether
    // the file was removed. Files, when given, learns what the task left on the disk.
    bool Finish(TTaskEnd End, std::string& Note, std::string& Cause, TTaskFiles* Files = nullptr);
    bool Empty() const { return FOutputs.empty() && FWritten.empty(); }
    // The flushes of complete files run through Runner (by default, on the caller's thread).
    void RunFlushesWith(TFlushRunner Runner) { FRunFlush = std::move(Runner); }

private:
    struct TOutput {
        std::string Asked; // the name asked for
        std::string Final; // that name, made to fit a folder entry
        std::size_t KeepFrom = std::string::npos;
        int Piece = -1;
        std::unique_ptr<TWholeFileWriter> Writer;
        bool Replaces = false;                // something stood under the final name when the output began
        bool Closed = false;                  // its encoder closed it without an error
        bool Content = false;                 // its encoder took some of the title
        bool Refused = false;                 // its encoder could not take all it was given
        bool Proven = false;                  // whole, and its finisher told so: kept however the task ends
        std::unique_ptr<TFinishing> Record{}; // what a signal tells of it from its encoder's close on
        bool Held = false;                    // the hold taken as its encoder closes it
    };
    // Keeps a complete output, or tells why it was lost.
    void Keep(TOutput& Output);

    std::vector<TOutput> FOutputs;        // not kept yet
    std::vector<std::string> FWritten;    // the names of the files kept, as written
    std::vector<std::string> FNotWritten; // the names of the files lost or left out
    std::set<int> FWholePieces;           // the pieces of the files kept whole
    std::string FNote;                    // what became of the files kept
    std::string FLost;                    // why a complete file was lost or may be incomplete
    std::set<std::string> FSwept;         // the folders whose leftovers this task removed
    std::set<std::string> FLooked;        // the folders whose earlier results were told
    // The complete files left under their hidden temporary names, by piece.
    std::vector<std::pair<int, std::string>> FHidden;
    TFlushRunner FRunFlush;
};

// The reason the file under FinalPath cannot be replaced, where that shows before anything is written
// (a folder under the name, a file the user may not change, a folder with the sticky bit that holds
// another user's file); "" when nothing stands in the way.
std::string ForeseenReplaceFailure(const std::string& FinalPath);
