#include "conversion/main/TaskOutputs.h"

#include "platform/core/Files.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest name a folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
// How far " (n)" counts before a finished file is left where it was written instead.
constexpr int kMaxBesideNumber = 9999;

bool IsStickyForMe(const struct stat& Folder, const struct stat& File) {
    const uid_t Me = ::geteuid();
    return (Folder.st_mode & S_ISVTX) && Me != 0 && File.st_uid != Me && Folder.st_uid != Me;
}

// "name (N).ext" with the name shortened, by whole characters, so that the whole fits a folder entry.
std::string BesideName(const std::string& Final, int N) {
    const std::size_t Number = NumberedOutputPath("", N).size();
    return NumberedOutputPath(ShortenFileName(Final, kMaxFileNameBytes - Number), N);
}

std::string Joined(const std::vector<std::string>& Names) {
    std::string Text;
    for (const std::string& Name : Names)
        Text += (Text.empty() ? "" : ", ") + Name;
    return Text;
}

void AddNote(std::string& Note, const std::string& Text) {
    Note += (Note.empty() ? "" : "; ") + Text;
}

} // namespace

std::string NumberedOutputPath(const std::string& Path, int N) {
    const std::string Ext = ExtractFileExt(Path);
    return Path.substr(0, Path.size() - Ext.size()) + " (" + std::to_string(N) + ")" + Ext;
}

std::string ForeseenReplaceFailure(const std::string& FinalPath) {
    const std::string Final = NormalizePath(FinalPath);
    struct stat File, Folder;
    if (::lstat(Final.c_str(), &File) != 0) return "";
    if (S_ISDIR(File.st_mode)) return SysErrorMessage(EISDIR);
    const std::string Dir = ExtractFilePath(Final);
    if (::stat(Dir.empty() ? "." : Dir.c_str(), &Folder) == 0 && IsStickyForMe(Folder, File))
        return SysErrorMessage(EPERM);
    if (S_ISREG(File.st_mode) && !MayWriteFile(Final)) return SysErrorMessage(EACCES);
    return "";
}

TTaskOutputs::~TTaskOutputs() = default;

std::string TTaskOutputs::Begin(const std::string& FinalPath, std::string& Cause) {
    const std::string Final = NormalizePath(FinalPath);
    // The temporary name may be shortened; the final one could never be made.
    if (ExtractFileName(Final).size() > kMaxFileNameBytes) {
        Cause = SysErrorMessage(ENAMETOOLONG);
        return "";
    }
    // The run went on to this output: the ones it closed before ended where they should.
    for (TOutput& Output : FOutputs)
        Output.Complete = Output.Complete || Output.Closed;
    RemoveDeadTemporaries(ExtractFilePath(Final));
    struct stat Earlier;
    const bool Replaces = ::lstat(Final.c_str(), &Earlier) == 0;
    TWholeFileOptions Options;
    Options.KeepExtension = true; // the encoders choose their container by it
    Options.MayEndBeside = true;
    // A conversion's output is large: taken to the disk as it grows, its end waits for little.
    Options.SyncBehind = true;
    auto Writer = std::make_unique<TWholeFileWriter>(Final, Options);
    if (Writer->Failed()) {
        Cause = SysErrorMessage(Writer->Error());
        return "";
    }
    const std::string Temporary = Writer->Path();
    FOutputs.push_back({Final, std::move(Writer), Replaces, false});
    return Temporary;
}

void TTaskOutputs::Drop(const std::string& TemporaryPath) {
    for (auto It = FOutputs.begin(); It != FOutputs.end(); ++It)
        if (It->Writer->Path() == TemporaryPath) {
            FOutputs.erase(It); // the writer removes its temporary file
            return;
        }
}

void TTaskOutputs::Closed(const std::string& TemporaryPath) {
    for (TOutput& Output : FOutputs)
        if (Output.Writer->Path() == TemporaryPath) Output.Closed = true;
}

bool TTaskOutputs::Keep(TOutput& Output, std::string& Note) {
    TWholeFileWriter& Writer = *Output.Writer;
    if (Writer.Commit(true)) return true;
    const int Error = Writer.Error();
    // Gone with its folder, or not on the disk: there is nothing whole to keep.
    if (Error == ENOENT || Error == EIO) return false;
    const std::string Why = SysErrorMessage(Error);
    const std::string Name = ExtractFileName(Output.Final);
    for (int N = 2; N <= kMaxBesideNumber; ++N) {
        const std::string Beside = BesideName(Output.Final, N);
        if (Writer.CommitBeside(Beside)) {
            AddNote(Note, Name + " could not be replaced (" + Why + "): written as " + Beside);
            return true;
        }
        if (Writer.Error() != EEXIST) break;
    }
    // The folder takes no new name (it became read-only, say): the result stays where it was written.
    Writer.Leave();
    AddNote(Note, Name + " could not be given its name (" + Why + "): the result is in " + Writer.Path());
    return true;
}

bool TTaskOutputs::Finish(TTaskEnd End, std::string& Note, std::string& Cause) {
    std::vector<TOutput> Outputs;
    Outputs.swap(FOutputs);
    std::vector<std::string> Written, NotWritten;
    bool Whole = End == TTaskEnd::Completed;
    std::set<std::string> Folders;
    for (TOutput& Output : Outputs) {
        TWholeFileWriter& Writer = *Output.Writer;
        const bool Complete = Output.Complete || End == TTaskEnd::Completed;
        // A file must still be there, and on the disk, before it replaces an earlier one.
        if (Complete && Writer.Sync() && Keep(Output, Note)) {
            Written.push_back(ExtractFileName(Writer.Path()));
            continue;
        }
        if (Complete) {
            Whole = false;
            if (Cause.empty()) Cause = SysErrorMessage(Writer.Error());
        } else if (End == TTaskEnd::Stopped && !Output.Replaces && Writer.CommitBeside(Output.Final, false)) {
            // Stopped: what was written stays where nothing stood, as the user asked it to stop there.
            continue;
        }
        NotWritten.push_back(ExtractFileName(Output.Final));
        Writer.Abandon();
    }
    // Said where the task did not complete as a whole but left files: never "nothing was written".
    if (!Whole && !Written.empty()) {
        std::string Files = "Written: " + Joined(Written);
        if (!NotWritten.empty()) Files += "; not written: " + Joined(NotWritten);
        AddNote(Note, Files);
    }
    return Whole;
}
