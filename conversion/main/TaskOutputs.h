// The files one conversion task writes. Each is written under a temporary name in the folder of its
// final name and takes the final name only when the task has completed, so that
// - a task that is stopped, fails or is killed never replaces or damages a file that stood under the
//   final name before it began, and a task that fails leaves no half file under a final name;
// - a file is reported complete only when it exists, whole and flushed to the disk, under its final
//   name, or, where the file under that name cannot be replaced, under a free name beside it: a
//   finished conversion is never deleted;
// - two writers of one name (two instances of the program) never mix their bytes in one file: each
//   writes a temporary file of its own, and the later to complete replaces the earlier whole;
// - the temporary file of a process that has ended (killed while it wrote) goes when the next task
//   begins writing in its folder.
#pragma once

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
    // folder are removed first.
    std::string Begin(const std::string& FinalPath, std::string& Cause);
    // The temporary file of an output that could not be opened: removed and forgotten.
    void Drop(const std::string& TemporaryPath);
    // Ends the task; true when its files are complete under their names.
    // Completed: each file is flushed to the disk and takes its final name, replacing what stood
    // there; one that cannot replace it takes the first free "name (n).ext" beside it instead, and
    // Note tells which and why. False, with the cause in Note, when a file cannot be kept (its folder
    // or the file vanished, the disk failed): the task has not completed, and its files then go as a
    // failed task's.
    // Stopped: a file whose final name held nothing when it began keeps what was written under that
    // name; the others are removed, so the files that stood there before stay as they were.
    // Failed: every file is removed; nothing is written under a final name.
    bool Finish(TTaskEnd End, std::string& Note);
    bool Empty() const { return FOutputs.empty(); }

private:
    struct TOutput {
        std::string Final;
        std::string Temporary;
        bool Replaces = false; // something stood under the final name when the output began
        int Lock = -1;         // holds the temporary file for this process while it is written
    };
    // Gives the finished file its final name or, failing that, a free one beside it (told in Note).
    static bool Keep(const TOutput& Output, std::string& Note);
    static void Release(TOutput& Output, TTaskEnd End);

    std::vector<TOutput> FOutputs;
};

// The reason the file under FinalPath cannot be replaced, where that shows before anything is written
// (a folder under the name, a folder with the sticky bit that holds another user's file); "" when
// nothing stands in the way.
std::string ForeseenReplaceFailure(const std::string& FinalPath);

// "name (N).ext" for "name.ext": the name a batch gives a file whose own name it cannot use.
std::string NumberedOutputPath(const std::string& Path, int N);

// The temporary name Begin tries for FinalPath: hidden, in the same folder, the final extension kept
// (the encoders choose their container by it), Serial (the process's id, "-" and a number) making it
// unique, and the name part no longer than a file name may be.
std::string TemporaryOutputPath(const std::string& FinalPath, const std::string& Serial);
