// The files a conversion tool writes. Each is written beside its name (TWholeFileWriter), taken to the
// disk as it grows, and takes the name once it is whole: when the run goes on to its next file, or
// when the run ends as done. A whole file is never removed (KeepFinishedFile): where its name cannot
// be taken it is kept under another, or where it was written, and stderr says where. A run that fails
// leaves the file that stood under a name as it was; where nothing stood, the name keeps what was
// written (a title cut short by a read error keeps what was read).
#pragma once

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TToolOutputs {
public:
    explicit TToolOutputs(const char* Tool) : FTool(Tool) {}

    // The path the encoder writes Path's file at; "" (the cause told on stderr) when it cannot be made.
    std::string Begin(const std::string& Path) {
        // The run went on: the files it closed before are whole.
        KeepClosed(true);
        FOpen = std::make_unique<TWholeFileWriter>(
            Path, TWholeFileOptions{.KeepExtension = true, .SyncBehind = true});
        if (!FOpen->Failed()) return FOpen->Path();
        Tell(Path, FOpen->Error());
        FOpen.reset();
        return "";
    }
    // The encoder closed the open file without an error.
    void Closed() {
        if (FOpen) FClosed.push_back(std::move(FOpen));
    }
    // Ends the run; false when a file is not under the name it was asked for.
    bool Finish(bool Done) {
        FOpen.reset();
        KeepClosed(Done);
        return FKept;
    }

private:
    void KeepClosed(bool Whole) {
        for (const auto& File : FClosed) {
            if (Whole) {
                Keep(*File);
                continue;
            }
            // What a failed run wrote stays where nothing stood; where something did, it stays as it was.
            if (File->CommitBeside(File->Target()) || File->Error() == EEXIST) continue;
            const int Error = File->Error();
            File->Leave();
            Tell(File->Target(), Error, File->Path());
        }
        FClosed.clear();
    }
    void Keep(TWholeFileWriter& File) {
        const std::string Asked = File.Target();
        const TKeptFile Kept = KeepFinishedFile(File, Asked);
        if (Kept.Place == TKeptFile::Named) return;
        FKept = false;
        if (Kept.Place == TKeptFile::Lost)
            Tell(Asked, Kept.Error);
        else
            std::fprintf(stderr, "%s: %s\n", FTool, Kept.Note(Asked).c_str());
    }
    void Tell(const std::string& Path, int Error, const std::string& KeptIn = "") {
        const std::string Where = KeptIn.empty() ? "" : "; what was written is in " + KeptIn;
        std::fprintf(stderr, "%s: cannot write %s: %s%s\n", FTool, Path.c_str(),
                     SysErrorMessage(Error).c_str(), Where.c_str());
        FKept = false;
    }

    const char* FTool;
    std::unique_ptr<TWholeFileWriter> FOpen;
    std::vector<std::unique_ptr<TWholeFileWriter>> FClosed;
    bool FKept = true;
};
