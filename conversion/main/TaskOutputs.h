// The files one conversion task writes. Each is written under a temporary name in the folder of its
// final name (TWholeFileWriter) and takes the final name only when it is complete, so that
// - a task that is stopped, fails or is killed never replaces or damages a file that stood under the
//   final name before it began with a piece it did not finish, and leaves no half file under a final
//   name that held something;
// - a finished file is never deleted: it takes its final name or, where that cannot be replaced, a
//   free name beside it, or, where the folder takes no name at all, stays where it was written; the
//   note names the file that holds the result;
// - two writers of one name (two instances of the program) never mix their bytes in one file: each
//   writes a temporary file of its own, and the later to complete replaces the earlier whole;
// - the temporary file of a process that has ended (killed while it wrote) goes when the next task
//   begins writing in its folder.
#pragma once

#include "platform/core/WholeFile.h"

#include <memory>
#include <string>
#include <vector>

// How a task ended: completed, stopped by the user, or failed.
enum class TTaskEnd { Completed, Stopped, Failed };

class TTaskOutputs {
public:
    TTaskOutputs() = default;
    ~TTaskOutputs();
    TTaskOutputs(const TTaskOutputs&) = delete;
    TTaskOutputs& operator=(const TTaskOutputs&) = delete;

    // Reserves the temporary file for FinalPath beside it (made empty, under a name no other writer
    // holds, and held for this process until the task ends) and returns its path; "" with the
    // system's reason in Cause when it cannot be made. Temporary files of ended processes in that
    // folder are removed first. What is written to the file is taken to the disk as it grows, so that
    // flushing it when the task ends waits for little.
    std::string Begin(const std::string& FinalPath, std::string& Cause);
    // The temporary file of an output that could not be opened: removed and forgotten.
    void Drop(const std::string& TemporaryPath);
    // The encoder closed the output written to TemporaryPath without an error. A run closes its open
    // output when it ends early too, so the output counts as whole once the run goes on to its next
    // output (a piece ends where the next begins) or the task completes; whole, it is kept however the
    // task ends.
    void Closed(const std::string& TemporaryPath);
    // Ends the task; true when it completed and every file is kept.
    // Each complete file is flushed to the disk and takes its final name, replacing what stood there;
    // one that cannot replace it takes the first free "name (n).ext" beside it (the name shortened
    // where the number makes it too long), and one whose folder takes no new name stays under its
    // temporary name: Note tells which file holds the result, and why.
    // A file that is not complete: Completed - every file is (the task's end says so); Stopped - a
    // file whose final name held nothing when it began keeps what was written under that name;
    // otherwise it is removed, and what stood under its name stays as it was.
    // Where a task that did not complete kept some files, Note says which were written and which not;
    // Cause gives the system's reason where a file of a completed task was lost (its folder or the
    // file vanished, the disk failed).
    bool Finish(TTaskEnd End, std::string& Note, std::string& Cause);
    bool Empty() const { return FOutputs.empty(); }

private:
    struct TOutput {
        std::string Final;
        std::unique_ptr<TWholeFileWriter> Writer;
        bool Replaces = false; // something stood under the final name when the output began
        bool Closed = false;   // its encoder closed it without an error
        bool Complete = false; // closed, and the run went on past it
    };
    static bool Keep(TOutput& Output, std::string& Note);

    std::vector<TOutput> FOutputs;
};

// The reason the file under FinalPath cannot be replaced, where that shows before anything is written
// (a folder under the name, a file the user may not change, a folder with the sticky bit that holds
// another user's file); "" when nothing stands in the way.
std::string ForeseenReplaceFailure(const std::string& FinalPath);

// "name (N).ext" for "name.ext": the name a batch gives a file whose own name it cannot use.
std::string NumberedOutputPath(const std::string& Path, int N);
