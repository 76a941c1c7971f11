// The files one conversion task writes. Each is written under a temporary name in the folder of its
// final name and takes the final name only when the task has completed, so that
// - a task that is stopped, fails or is killed never replaces or damages a file that stood under the
//   final name before it began;
// - a file is reported complete only when it exists, whole, under its final name;
// - two writers of one name (two instances of the program) never mix their bytes in one file: each
//   writes a temporary file of its own, and the later to complete replaces the earlier whole.
#pragma once

#include <string>
#include <vector>

class TTaskOutputs {
public:
    // Reserves the temporary file for FinalPath beside it (made empty, under a name no other writer
    // holds) and returns its path; "" with the system's reason in Cause when it cannot be made.
    std::string Begin(const std::string& FinalPath, std::string& Cause);
    // The temporary file of an output that could not be opened: removed and forgotten.
    void Drop(const std::string& TemporaryPath);
    // Ends the task; true when its files are complete under their final names. Completed: every file
    // takes its final name, replacing what stood there; false
    // with the cause when one cannot (its folder or its file vanished, the rename failed), and the
    // rest then go as for a task that did not complete. Not completed: a file whose final name held
    // nothing when it began keeps what was written under that name; the others are removed, so the
    // files that stood there before stay as they were.
    bool Finish(bool Completed, std::string& Cause);
    bool Empty() const { return FOutputs.empty(); }

private:
    struct TOutput {
        std::string Final;
        std::string Temporary;
        bool Replaces = false; // something stood under the final name when the output began
    };
    // Removes the file, or gives it its final name where that name is still free.
    static void Abandon(const TOutput& Output);

    std::vector<TOutput> FOutputs;
};

// The temporary name Begin tries for FinalPath: hidden, in the same folder, the final extension kept
// (the encoders choose their container by it), Serial making it unique, and the name part no longer
// than a file name may be.
std::string TemporaryOutputPath(const std::string& FinalPath, const std::string& Serial);
