#include "conversion/main/TaskOutputs.h"

#include "platform/core/EndingSignals.h"
#include "platform/core/Files.h"
#include "platform/core/FinishingFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How the note names a piece that keeps what was written of it.
constexpr const char* kPartialMark = " (partial)";

std::string Joined(const std::vector<std::string>& Names) {
    std::string Text;
    for (const std::string& Name : Names)
        Text += (Text.empty() ? "" : ", ") + Name;
    return Text;
}

void AddNote(std::string& Note, const std::string& Text) {
    if (!Text.empty()) Note += (Note.empty() ? "" : "; ") + Text;
}

} // namespace

std::string ForeseenReplaceFailure(const std::string& FinalPath) {
    const std::string Final = NormalizePath(FinalPath);
    struct stat File, Folder;
    if (::lstat(Final.c_str(), &File) != 0) return "";
    if (S_ISDIR(File.st_mode)) return SysErrorMessage(EISDIR);
    const std::string Dir = ExtractFilePath(Final);
    if (::geteuid() != 0 && ::stat(Dir.empty() ? "." : Dir.c_str(), &Folder) == 0 &&
        StickyFolderBars(Folder, File.st_uid))
        return SysErrorMessage(EPERM);
    if (S_ISREG(File.st_mode) && !MayWriteFile(Final)) return SysErrorMessage(EACCES);
    return "";
}

TTaskOutputs::~TTaskOutputs() = default;

void TTaskOutputs::Keep(TOutput& Output) {
    // The proof first, at once; the flush and the name after it, through the runner.
    TKeptFile Kept = FinishCompleteFile(
        *Output.Writer, Output.Final, Output.KeepFrom,
        FRunFlush ? FRunFlush : [](const std::function<void()>& Rest) { Rest(); });
    Output.Record.reset();
    if (Kept.Place == TKeptFile::Lost) {
        if (FLost.empty()) FLost = SysErrorMessage(Kept.Error);
        FNotWritten.push_back(ExtractFileName(Output.Final));
        return;
    }
    // Not whole on the disk: the task fails with it, and the note says whether the file was removed.
    if (Kept.Place == TKeptFile::Unwritten) {
        if (FLost.empty()) FLost = Kept.Note(Output.Asked);
        if (Kept.Path.empty())
            FNotWritten.push_back(ExtractFileName(Output.Final));
        else
            FWritten.push_back(ExtractFileName(Kept.Path));
        return;
    }
    FWritten.push_back(ExtractFileName(Kept.Path));
    if (Output.Piece >= 0) FWholePieces.insert(Output.Piece);
    // Whole, under its temporary name where the folder takes no name: nothing of the conversion failed,
    // and the note says where the result is, as it does of a file written under a name beside its own.
    if (Kept.Place == TKeptFile::Left) {
        AddNote(FNote, Kept.Note(Output.Asked));
        FHidden.emplace_back(Output.Piece, Kept.Path);
        return;
    }
    // Shortened when it began, a file under its name still did not take the name asked for.
    if (Kept.Place == TKeptFile::Named && Output.Final != Output.Asked) {
        Kept.Place = TKeptFile::Renamed;
        Kept.Error = ENAMETOOLONG;
        AddNote(FNote, Kept.Note(Output.Asked));
        return;
    }
    AddNote(FNote, Kept.Note(Output.Final));
}

std::string TTaskOutputs::Begin(std::string& FinalPath, std::string& Cause, std::size_t KeepFrom, int Piece) {
    // The run went on to this output: the ones it closed before ended where they should, and take
    // their names now, before anything of this one can fail.
    std::vector<TOutput> Open;
    for (TOutput& Output : FOutputs)
        if (!Output.Closed)
            Open.push_back(std::move(Output));
        else
            Keep(Output);
    FOutputs = std::move(Open);

    const std::string Asked = NormalizePath(FinalPath);
    FinalPath = ShortenFileName(Asked, kMaxFileNameBytes, KeepFrom);
    const std::string Folder = ExtractFilePath(FinalPath);
    if (FSwept.insert(Folder).second) {
        RemoveDeadTemporaries(Folder);
        // Said once: what earlier runs, or runs this one cannot see, left there under hidden names.
        if (FLooked.insert(Folder).second)
            for (const std::string& Note : LeftoversNotes(LeftoversIn(Folder)))
                AddNote(FNote, Note);
    }
    struct stat Earlier;
    const bool Replaces = ::lstat(FinalPath.c_str(), &Earlier) == 0;
    TWholeFileOptions Options;
    Options.KeepExtension = true; // the encoders choose their container by it
    Options.MayEndBeside = true;
    Options.SweepFolder = false; // swept above, once for the task
    // A conversion's output is large: taken to the disk as it grows, its end waits for little.
    Options.SyncBehind = true;
    // Finished by a finisher of its own, which holds it from now on: the proof comes at once.
    Options.FinishApart = true;
    Options.KeepFrom = KeepFrom;
    auto Writer = std::make_unique<TWholeFileWriter>(FinalPath, Options);
    if (Writer->Failed()) {
        Cause = SysErrorMessage(Writer->Error());
        return "";
    }
    const std::string Temporary = Writer->Path();
    FOutputs.push_back({Asked, FinalPath, KeepFrom, Piece, std::move(Writer), Replaces, false});
    return Temporary;
}

void TTaskOutputs::Drop(const std::string& TemporaryPath) {
    for (auto It = FOutputs.begin(); It != FOutputs.end(); ++It)
        if (It->Writer->Path() == TemporaryPath) {
            FOutputs.erase(It); // the writer removes its temporary file
            return;
        }
}

void TTaskOutputs::Closing(const std::string& TemporaryPath) {
    for (TOutput& Output : FOutputs)
        if (Output.Writer->Path() == TemporaryPath && !Output.Record && Output.Writer->FinishedApart()) {
            Output.Record = std::make_unique<TFinishing>(Output.Final, *Output.Writer, true);
            HoldForFinishing();
            Output.Held = true;
            return;
        }
}

void TTaskOutputs::Closed(const std::string& TemporaryPath, bool Done, bool Whole) {
    for (TOutput& Output : FOutputs) {
        if (Output.Writer->Path() != TemporaryPath) continue;
        Output.Closed = Done;
        // Whole: the proof at once, right after its last byte (its finisher takes the complete name
        // and finishes it while the run goes on); where it has no finisher, once the run goes on.
        if (Done && Whole && Output.Writer->FinishedApart()) {
            if (Output.Record)
                Output.Record->Completing();
            else
                Output.Record = std::make_unique<TFinishing>(Output.Final, *Output.Writer);
            if (!Output.Held) HoldForFinishing();
            Output.Held = true;
            Output.Proven = Output.Writer->Complete();
        } else {
            Output.Record.reset();
        }
        if (Output.Held) ReleaseFinishing();
        Output.Held = false;
        return;
    }
}

bool TTaskOutputs::Unnamed(const std::string& TemporaryPath) const {
    for (const TOutput& Output : FOutputs)
        if (Output.Writer->Path() == TemporaryPath)
            return (!Output.Writer->FinishedApart() || Output.Writer->AnsweredHere()) &&
                   !Output.Writer->IsFileAt(TemporaryPath);
    return false;
}

void TTaskOutputs::Took(bool Written) {
    for (auto It = FOutputs.rbegin(); It != FOutputs.rend(); ++It)
        if (!It->Closed) {
            (Written ? It->Content : It->Refused) = true;
            return;
        }
}

bool TTaskOutputs::Finish(TTaskEnd End, std::string& Note, std::string& Cause, TTaskFiles* Files) {
    std::vector<TOutput> Outputs;
    Outputs.swap(FOutputs);
    std::string Unfinished; // what the program's end cut short, told as it ends
    for (TOutput& Output : Outputs) {
        // A whole piece proven complete is kept however the task ends.
        if (End == TTaskEnd::Completed || Output.Proven) {
            Keep(Output);
            continue;
        }
        // Stopped or failed: what was written stays where nothing stood, if it is some of the title as
        // its encoder meant it.
        if ((End == TTaskEnd::Stopped || End == TTaskEnd::Failed) && !Output.Replaces && Output.Closed &&
            Output.Content && !Output.Refused && Output.Writer->CommitBeside(Output.Final, false)) {
            FWritten.push_back(ExtractFileName(Output.Final) + kPartialMark);
            continue;
        }
        const std::string Name = ExtractFileName(Output.Final);
        Output.Writer->Abandon();
        if (End != TTaskEnd::Ended)
            FNotWritten.push_back(Name);
        else
            AddNote(Unfinished, UnfinishedFileNote(Name, Output.Replaces));
    }
    const bool Whole = End == TTaskEnd::Completed && FLost.empty();
    Note = std::move(FNote);
    AddNote(Note, Unfinished);
    // Said where the task did not complete as a whole but left files: never "nothing was written".
    if (!Whole && !FWritten.empty()) {
        std::string Files = "Written: " + Joined(FWritten);
        if (!FNotWritten.empty()) Files += "; not written: " + Joined(FNotWritten);
        AddNote(Note, Files);
    }
    if (Cause.empty()) Cause = FLost;
    if (Files) *Files = {FWritten, FWholePieces, FHidden};
    FHidden.clear();
    FNote.clear();
    FWritten.clear();
    FWholePieces.clear();
    FNotWritten.clear();
    FLost.clear();
    FSwept.clear();
    return Whole;
}
