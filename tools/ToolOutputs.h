// The files a conversion tool writes. Each is written beside its name (TWholeFileWriter), taken to the
// disk as it grows, and takes the name once it is whole: when the run goes on to its next file, or
// when the run ends as done. A whole file is never removed (KeepFinishedFile): where its name cannot
// be taken it is kept under another, or where it was written, and stderr says where; a file the disk
// refuses when it is flushed is no result, and stderr says it was removed. A run that fails leaves the
// file that stood under a name as it was; where nothing stood, the name keeps what was written (a title
// cut short by a read error keeps what was read). A run ended by a signal removes the file it was
// writing, and keeps the ones it finished.
#pragma once

#include "platform/core/Files.h"
#include "platform/core/KeptResults.h"
#include "platform/core/WholeFile.h"
#include "tools/ToolSignals.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// How a tool's run ended.
enum class TToolEnd {
    Done,   // completed: every file is whole
    Failed, // the last file keeps what was written where nothing stood under its name
    Ended,  // by a signal: the last file was not finished
};

class TToolOutputs {
public:
    explicit TToolOutputs(const char* Tool) : FTool(Tool) {}

    // The path the encoder writes Path's file at; "" (the cause told on stderr) when it cannot be made.
    // Where the name is too long for a file, the part of it from KeepFrom on (a clip's number) stays.
    std::string Begin(const std::string& Path, std::size_t KeepFrom = std::string::npos) {
        // The run went on: the files it closed before are whole.
        KeepClosed(true);
        FOpen = {Path, KeepFrom,
                 std::make_unique<TWholeFileWriter>(
                     Path, TWholeFileOptions{.KeepExtension = true, .SyncBehind = true})};
        if (!FOpen.Writer->Failed()) return FOpen.Writer->Path();
        Tell(Path, FOpen.Writer->Error());
        FOpen = {};
        return "";
    }
    // The encoder closed the open file without an error.
    void Closed() {
        if (FOpen.Writer) FClosed.push_back(std::move(FOpen));
        FOpen = {};
    }
    // Ends the run whose result Convert gave: the files are kept, left or removed as it ended, and
    // stderr says how it ended where it did not complete. The tool's exit status.
    int End(int Result) {
        if (const int Signal = tool_signals::EndingSignal(); Signal != 0 && Result != dcrDone) {
            Finish(TToolEnd::Ended);
            std::fprintf(stderr, "%s: ended by %s\n", FTool, tool_signals::SignalName(Signal));
            return tool_signals::kSignalExitBase + Signal;
        }
        if (!Finish(Result == dcrDone ? TToolEnd::Done : TToolEnd::Failed) && Result == dcrDone)
            Result = dcrEncodingError;
        if (Result != dcrDone) std::fprintf(stderr, "%s: the run ended with result %d\n", FTool, Result);
        return Result;
    }

private:
    // Ends the run; false when a file is not under the name it was asked for.
    bool Finish(TToolEnd End) {
        if (End == TToolEnd::Ended) {
            // Whether the run closed it or not, the last file is only part of its title: it goes.
            if (FOpen.Writer) FClosed.push_back(std::move(FOpen));
            FOpen = {};
            for (TFile& File : FClosed) {
                File.Writer->Abandon();
                std::fprintf(stderr, "%s: %s was not finished and was removed\n", FTool, File.Asked.c_str());
            }
            FClosed.clear();
            return false;
        }
        FOpen = {};
        KeepClosed(End == TToolEnd::Done);
        return FKept;
    }

    struct TFile {
        std::string Asked;
        std::size_t KeepFrom = std::string::npos;
        std::unique_ptr<TWholeFileWriter> Writer;
    };

    void KeepClosed(bool Whole) {
        for (TFile& File : FClosed) {
            if (Whole) {
                Keep(File);
                continue;
            }
            // What a failed run wrote stays where nothing stood; where something did, it stays as it was.
            TWholeFileWriter& Writer = *File.Writer;
            if (Writer.CommitBeside(Writer.Target()) || Writer.Error() == EEXIST) continue;
            const int Error = Writer.Error();
            const bool Marked = Writer.Leave();
            Tell(Writer.Target(), Error,
                 Writer.Path() + (Marked ? "" : UnmarkedResultNote(KeptResultsTrouble())));
        }
        FClosed.clear();
    }
    void Keep(TFile& File) {
        const TKeptFile Kept = KeepFinishedFile(*File.Writer, File.Asked, File.KeepFrom);
        if (Kept.Place == TKeptFile::Named) return;
        FKept = false;
        if (Kept.Place == TKeptFile::Lost)
            Tell(File.Asked, Kept.Error);
        else
            std::fprintf(stderr, "%s: %s\n", FTool, Kept.Note(File.Asked).c_str());
    }
    void Tell(const std::string& Path, int Error, const std::string& KeptIn = "") {
        const std::string Where = KeptIn.empty() ? "" : "; what was written is in " + KeptIn;
        std::fprintf(stderr, "%s: cannot write %s: %s%s\n", FTool, Path.c_str(),
                     SysErrorMessage(Error).c_str(), Where.c_str());
        FKept = false;
    }

    const char* FTool;
    TFile FOpen;
    std::vector<TFile> FClosed;
    bool FKept = true;
};
