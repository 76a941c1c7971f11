// The files a conversion tool writes. Each is written beside its name (TWholeFileWriter), taken to the
// disk as it grows, and takes the name once it is whole: when the run goes on to its next file, or
// when the run ends as done. A run that fails leaves the file that stood under a name as it was; where
// nothing stood, the name keeps what was written (a title cut short by a read error keeps what was read).
#pragma once

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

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
    // Ends the run; false when a file that was whole could not take its name.
    bool Finish(bool Done) {
        FOpen.reset();
        return KeepClosed(Done);
    }

private:
    bool KeepClosed(bool Whole) {
        bool Kept = true;
        for (const auto& File : FClosed) {
            if (Whole ? File->Commit(true) : (File->CommitBeside(File->Target()) || File->Error() == EEXIST))
                continue;
            Tell(File->Target(), File->Error());
            Kept = false;
        }
        FClosed.clear();
        return Kept;
    }
    void Tell(const std::string& Path, int Error) const {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", FTool, Path.c_str(),
                     SysErrorMessage(Error).c_str());
    }

    const char* FTool;
    std::unique_ptr<TWholeFileWriter> FOpen;
    std::vector<std::unique_ptr<TWholeFileWriter>> FClosed;
};
