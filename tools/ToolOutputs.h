// The files a conversion tool writes. Each is written beside its name (TWholeFileWriter), taken to the
// disk as it grows, and takes the name as soon as it is whole: when the encoder closes it at the end of
// its piece (a clip, a chapter, a time piece or the title), before the run goes on. From then on it is
// finished, and nothing that ends the run later (a signal, a failure of a later piece) takes it back. A
// whole file is never removed (KeepFinishedFile): where its name cannot be taken it is kept under
// another, or where it was written, stderr says where, and the tool exits with a status of its own
// (nothing failed in the encoding); a file the disk refuses when it is flushed is no result, and stderr
// says it was removed. A run that fails leaves the file that stood under a name as
// it was; where nothing stood, the name keeps what was written (a title cut short by a read error keeps
// what was read), and stderr names it as partial; but a file that holds nothing of the title (a header
// alone), or whose encoder failed or could not write all it was given (a full disk), is no part of a
// result: it is removed, and stderr says so. A run ended by a signal removes the file it was writing;
// a run that does not complete names the files it finished, kept whole; a signal that comes while the last
// file is closed by its encoder or flushed lets the close and the flush end and the file take its name,
// and then ends the tool as well, while a
// third one (or one ten seconds after the first) ends it at once with the complete file kept where it is,
// under its temporary name or the name it took (ToolSignals.h). Each cause is told once: a file's first
// failure, not the ones that follow from it on the same file (a seek after a write the disk refused), and no
// general status line after a cause told in words. Nothing is written over the DVD being converted
// (SourceGuard.h).
#pragma once

#include "conversion/Dvdconverttask.h"
#include "conversion/SourceGuard.h"
#include "platform/core/EndingSignals.h"
#include "platform/core/Files.h"
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"
#include "tools/ToolArgs.h"
#include "tools/ToolSignals.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

// How a tool's run ended.
enum class TToolEnd {
    Done,         // completed: every file is whole
    Failed,       // the source could not be read on: the last file keeps what was written where
                  // nothing stood under its name
    OutputFailed, // an encoder or a write failed: what the last file holds is no part of a result
    Ended,        // by a signal: the last file was not finished
};

class TToolOutputs {
public:
    explicit TToolOutputs(const char* Tool) : FTool(Tool) {}

    // The DVD being converted, which nothing is written over.
    void Guard(const std::string& Source) { FSource = Source; }
    // Whether Path may be written: false, told on stderr, where it is a file of the DVD or lies in its
    // folder.
    bool MayWrite(const std::string& Path) {
        const std::string Why = FSource.empty() ? "" : OutputOverSource(Path, {FSource});
        if (!Why.empty()) Noted(Why);
        return Why.empty();
    }
    // The path the encoder writes Path's file at; "" (the cause told on stderr) when it cannot be made.
    // Where the name is too long for a file, the part of it from KeepFrom on (a clip's number) stays.
    std::string Begin(const std::string& Path, std::size_t KeepFrom = std::string::npos) {
        if (!MayWrite(Path)) return "";
        TellEarlierResults(Path);
        FOpen = {Path, KeepFrom,
                 std::make_unique<TWholeFileWriter>(Path, TWholeFileOptions{.KeepExtension = true,
                                                                            .SyncBehind = true,
                                                                            .FinishApart = true,
                                                                            .KeepFrom = KeepFrom})};
        // As the window decides it: anything under the name, a link too, is an earlier file.
        struct stat Standing;
        FOpen.Earlier = ::lstat(Path.c_str(), &Standing) == 0;
        if (!FOpen.Writer->Failed()) return FOpen.Writer->Path();
        Tell(Path, FOpen.Writer->Error());
        FOpen = {};
        return "";
    }
    // The encoder could not begin the open file (Cause, told on stderr): it goes, and the run writes
    // nothing under its name, so nothing more is said of it.
    void Drop(const std::string& Cause) {
        FOpen = {};
        Noted(Cause);
    }
    // Cause is why the run fails (an encoder's, a write's), told on stderr once: of the open file only
    // its first (what fails after it on that file follows from it), and End tells the engine's cause
    // only where the tool told none.
    void Noted(const std::string& Cause) {
        FOutOfFiles = FOutOfFiles || ToldOutOfFiles(Cause);
        if (FOpen.Writer && FOpen.Told) return;
        std::fprintf(stderr, "%s: %s\n", FTool, Cause.c_str());
        FOpen.Told = FOpen.Writer != nullptr;
        FTold = true;
    }
    // The encoder took (Written) or could not take what the run gave it for the open file.
    void Took(bool Written) {
        if (!FOpen.Writer) return;
        (Written ? FOpen.Content : FOpen.Refused) = true;
    }
    // The encoder is about to close the open file, writing its last bytes. Where nothing cut the run
    // short it is being completed from now on: a signal meanwhile is answered for it (it is not complete
    // until the close returns) and does not end the tool between the close and the proof (EndingSignals.h).
    void Closing() {
        if (!FOpen.Writer || FOpen.Record || !FOpen.Writer->FinishedApart() || tool_signals::RunCutShort())
            return;
        FOpen.Record = std::make_unique<TFinishing>(FOpen.Asked, *FOpen.Writer, true);
        HoldForFinishing();
    }
    // The encoder closed the open file (Done: without an error). Closed at the end of its piece, the file
    // is whole and takes its name now; closed because the run was cut short, it waits for End. Not done,
    // it is no result (End removes it).
    void Closed(bool Done = true) {
        if (!FOpen.Writer) return;
        const bool Held = FOpen.Record != nullptr;
        if (!Done) {
            FOpen.Record.reset();
        } else {
            TFile File = std::move(FOpen);
            FOpen = {};
            if (tool_signals::RunCutShort()) {
                File.Record.reset();
                FCut.push_back(std::move(File));
            } else {
                if (File.Record) File.Record->Completing();
                Keep(File);
                File.Record.reset();
            }
        }
        if (Held) ReleaseFinishing();
    }
    // Ends the run whose result Convert gave, EngineCause the engine's account of a failure: the files
    // are kept, left or removed as it ended, and stderr says how it ended where it did not complete, in
    // the words of the window's status with the engine's cause, unless the tool told a cause already.
    // The tool's exit status: the run's result, a finished file lost failing it as a write does;
    // kExitKeptElsewhere where it completed with a file under another name than asked; kExitOutOfFiles
    // where it failed for a limit on open files, wherever that struck.
    int End(int Result, const std::string& EngineCause = "") {
        TToolEnd How = Result == dcrDone ? TToolEnd::Done
                       : Result == dcrEncoderInitFailure || Result == dcrEncodingError
                           ? TToolEnd::OutputFailed
                           : TToolEnd::Failed;
        if (How != TToolEnd::Done && tool_signals::EndingSignal() != 0) How = TToolEnd::Ended;
        Finish(How);
        if (FLost && Result == dcrDone) Result = dcrEncodingError;
        // Read again: a signal that came while the last file was flushed ends the tool too, now that
        // the file is whole under its name. A run that did not complete names what it finished.
        const int Signal = tool_signals::EndingSignal();
        if (Signal != 0 || Result != dcrDone)
            for (const std::string& Path : FNamed)
                std::fprintf(stderr, "%s: %s is complete and was kept\n", FTool, Path.c_str());
        for (const std::string& Path : FPartial)
            std::fprintf(stderr, "%s: %s is partial: it holds what was converted before the run failed\n",
                         FTool, Path.c_str());
        for (const std::string& Note : FRemoved)
            std::fprintf(stderr, "%s: %s\n", FTool, Note.c_str());
        if (Signal != 0) {
            std::fprintf(stderr, "%s: ended by %s\n", FTool, tool_signals::SignalName(Signal));
            return tool_signals::kSignalExitBase + Signal;
        }
        FOutOfFiles = FOutOfFiles || ToldOutOfFiles(EngineCause);
        // A cause told in words stands alone: a status line after it would only say it again, in general.
        if (Result != dcrDone && !FTold) {
            const char* Status =
                Result > dcrDone && Result <= dcrInterrupted ? TaskStatusText(tsCompleted + Result) : "";
            const char* Between = *Status && !EngineCause.empty() ? ": " : "";
            if (*Status || !EngineCause.empty())
                std::fprintf(stderr, "%s: %s%s%s\n", FTool, Status, Between, EngineCause.c_str());
        }
        if (Result != dcrDone && FOutOfFiles) return kExitOutOfFiles;
        return Result == dcrDone && FElsewhere ? kExitKeptElsewhere : Result;
    }

private:
    struct TFile {
        std::string Asked;
        std::size_t KeepFrom = std::string::npos;
        std::unique_ptr<TWholeFileWriter> Writer;
        bool Content = false;                 // the encoder took some of the title
        bool Refused = false;                 // the encoder could not take all it was given
        bool Earlier = false;                 // a file stood under its name when it began
        bool Told = false;                    // a cause of its failure was told
        std::unique_ptr<TFinishing> Record{}; // from the encoder's close on, what a signal tells of it
    };

    // Ends the run: each file kept, left or removed as it ended.
    void Finish(TToolEnd End) {
        // A file the encoder did not close is not whole: its temporary goes with its writer.
        if (FOpen.Writer) FRemoved.push_back(UnfinishedFileNote(FOpen.Asked, FOpen.Earlier));
        FOpen = {};
        for (TFile& File : FCut) {
            if (End == TToolEnd::Done) {
                Keep(File);
                continue;
            }
            TWholeFileWriter& Writer = *File.Writer;
            // Only part of its piece: it goes, and what stood under its name stays, where the run was
            // ended, where it holds nothing of the title, where its encoder failed it.
            if (End != TToolEnd::Failed || !File.Content || File.Refused) {
                Writer.Abandon();
                FRemoved.push_back(UnfinishedFileNote(File.Asked, File.Earlier));
                continue;
            }
            // What a failed run wrote stays where nothing stood; where something did, it stays as it was.
            if (Writer.CommitBeside(Writer.Target())) {
                FPartial.push_back(File.Asked);
                continue;
            }
            if (Writer.Error() == EEXIST) {
                FRemoved.push_back(UnfinishedFileNote(File.Asked, true));
                continue;
            }
            const int Error = Writer.Error();
            const bool Marked = Writer.Leave();
            Tell(Writer.Target(), Error, Writer.Path() + (Marked ? "" : UnmarkedResultNote()));
        }
        FCut.clear();
    }
    void Keep(TFile& File) {
        // The proof first, right after the last byte; the flush and the name after it.
        const TKeptFile Kept = FinishCompleteFile(*File.Writer, File.Asked, File.KeepFrom);
        switch (Kept.Place) {
        case TKeptFile::Named:
            FNamed.push_back(File.Asked);
            // Named by this process where its finisher ended first: how the finisher ended is told.
            if (!Kept.FinisherEnd.empty())
                std::fprintf(stderr, "%s: %s\n", FTool, Kept.Note(File.Asked).c_str());
            return;
        // Whole, under another name: where it is, which is no failure.
        case TKeptFile::Renamed:
        case TKeptFile::Left:
            FElsewhere = true;
            std::fprintf(stderr, "%s: %s\n", FTool, Kept.Note(File.Asked).c_str());
            return;
        case TKeptFile::Unwritten:
            FLost = true;
            Noted(Kept.Note(File.Asked));
            return;
        case TKeptFile::Lost:
            Tell(File.Asked, Kept.Error);
            return;
        }
    }
    // Says once for the folder of Path what earlier runs, or runs this one cannot see, left there under
    // hidden names (complete results their runs did not name, files of runs it cannot judge), touching none.
    void TellEarlierResults(const std::string& Path) {
        std::string Folder = ExtractFilePath(NormalizePath(Path));
        if (Folder.empty()) Folder = "./";
        if (!FLooked.insert(Folder).second) return;
        for (const std::string& Note : LeftoversNotes(LeftoversIn(Folder)))
            std::fprintf(stderr, "%s: %s\n", FTool, Note.c_str());
    }
    void Tell(const std::string& Path, int Error, const std::string& KeptIn = "") {
        const std::string Where = KeptIn.empty() ? "" : "; what was written is in " + KeptIn;
        std::fprintf(stderr, "%s: cannot write %s: %s%s\n", FTool, Path.c_str(),
                     SysErrorMessage(Error).c_str(), Where.c_str());
        FOutOfFiles = FOutOfFiles || OutOfFiles(Error);
        FLost = true;
        FTold = true;
    }

    const char* FTool;
    std::string FSource; // the DVD being converted
    TFile FOpen;
    std::vector<TFile> FCut;           // closed after the run was cut short
    std::vector<std::string> FNamed;   // finished, under the names asked for
    std::vector<std::string> FRemoved; // not finished: what became of each, told
    std::vector<std::string> FPartial; // not finished, and kept under its name
    bool FLost = false;                // a file could not be written, or a finished one was lost
    bool FElsewhere = false;           // a finished file is kept under another name than asked
    bool FTold = false;                // a cause of the run's failure was told
    bool FOutOfFiles = false;          // a cause told was a limit on open files
    std::set<std::string> FLooked;     // the folders whose earlier results were looked for
};
