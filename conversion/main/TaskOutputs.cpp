#include "conversion/main/TaskOutputs.h"

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest name a folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr const char* kTemporaryMark = ".part";

bool IsUtf8Continuation(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// Something stands under the name (a file, a folder, a link).
bool NameTaken(const std::string& Path) {
    struct stat info;
    return ::lstat(Path.c_str(), &info) == 0;
}

// The serials of this process, so that two tasks of one process never meet either.
std::atomic<unsigned> NextSerial{1};

bool AllDigits(const std::string& Text) {
    if (Text.empty()) return false;
    for (char C : Text)
        if (!std::isdigit(static_cast<unsigned char>(C))) return false;
    return true;
}

// The process that wrote a temporary output file, by the file's name (TemporaryOutputPath's form:
// ".stem.<pid>-<n>.part.ext"); 0 for a name of any other form.
pid_t WriterOf(const std::string& Name) {
    if (Name.size() < 2 || Name.front() != '.') return 0;
    const std::size_t Mark = Name.rfind(kTemporaryMark);
    if (Mark == std::string::npos) return 0;
    const std::string Ext = Name.substr(Mark + std::char_traits<char>::length(kTemporaryMark));
    if (!Ext.empty() && (Ext.front() != '.' || Ext.find('.', 1) != std::string::npos)) return 0;
    const std::size_t Dot = Name.rfind('.', Mark - 1);
    if (Dot == std::string::npos || Dot == 0) return 0;
    const std::string Serial = Name.substr(Dot + 1, Mark - Dot - 1);
    const std::size_t Dash = Serial.find('-');
    if (Dash == std::string::npos || !AllDigits(Serial.substr(0, Dash)) ||
        !AllDigits(Serial.substr(Dash + 1)))
        return 0;
    try {
        return static_cast<pid_t>(std::stol(Serial.substr(0, Dash)));
    } catch (const std::exception&) {
        return 0;
    }
}

bool ProcessEnded(pid_t Pid) {
    return Pid > 0 && ::kill(Pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary output files in Folder whose process has ended. A file whose process number
// another machine or container may hold is left while a writer still holds it.
void RemoveDeadTemporaryOutputs(const std::string& Folder) {
    DIR* Dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
    if (!Dir) return;
    std::vector<std::string> Dead;
    while (const dirent* Entry = ::readdir(Dir))
        if (ProcessEnded(WriterOf(Entry->d_name))) Dead.push_back(Folder + Entry->d_name);
    ::closedir(Dir);
    for (const std::string& Path : Dead) {
        const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (Fd < 0) continue;
        struct stat Info;
        if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(Path.c_str());
        ::close(Fd);
    }
}

bool IsStickyForMe(const struct stat& Folder, const struct stat& File) {
    const uid_t Me = ::geteuid();
    return (Folder.st_mode & S_ISVTX) && Me != 0 && File.st_uid != Me && Folder.st_uid != Me;
}

} // namespace

std::string TemporaryOutputPath(const std::string& FinalPath, const std::string& Serial) {
    const std::string Folder = ExtractFilePath(FinalPath);
    const std::string Name = ExtractFileName(FinalPath);
    const std::string Ext = ExtractFileExt(Name);
    std::string Stem = Name.substr(0, Name.size() - Ext.size());
    const std::size_t Fixed =
        1 + 1 + Serial.size() + std::char_traits<char>::length(kTemporaryMark) + Ext.size();
    if (Fixed + Stem.size() > kMaxFileNameBytes) {
        Stem.resize(Fixed < kMaxFileNameBytes ? kMaxFileNameBytes - Fixed : 0);
        // Never half a character.
        while (!Stem.empty() && IsUtf8Continuation(Stem.back()))
            Stem.pop_back();
        if (!Stem.empty() && static_cast<unsigned char>(Stem.back()) >= 0xC0) Stem.pop_back();
    }
    return Folder + "." + Stem + "." + Serial + kTemporaryMark + Ext;
}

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
    return "";
}

TTaskOutputs::~TTaskOutputs() {
    for (TOutput& Output : FOutputs)
        if (Output.Lock >= 0) ::close(Output.Lock);
}

std::string TTaskOutputs::Begin(const std::string& FinalPath, std::string& Cause) {
    const std::string Final = NormalizePath(FinalPath);
    // The temporary name may be shortened; the final one could never be made.
    if (ExtractFileName(Final).size() > kMaxFileNameBytes) {
        Cause = SysErrorMessage(ENAMETOOLONG);
        return "";
    }
    RemoveDeadTemporaryOutputs(ExtractFilePath(Final));
    const bool Replaces = NameTaken(Final);
    for (;;) {
        const std::string Serial = std::to_string(::getpid()) + "-" + std::to_string(NextSerial++);
        const std::string Temporary = TemporaryOutputPath(Final, Serial);
        // Created here, exclusively: a name another writer holds is passed over.
        const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && errno == EEXIST) continue;
        if (Fd < 0) {
            Cause = SysErrorMessage(errno);
            return "";
        }
        // Held while this process lives: no other process takes it for one whose writer has ended.
        ::flock(Fd, LOCK_EX | LOCK_NB);
        FOutputs.push_back({Final, Temporary, Replaces, Fd});
        return Temporary;
    }
}

void TTaskOutputs::Drop(const std::string& TemporaryPath) {
    for (auto It = FOutputs.begin(); It != FOutputs.end(); ++It) {
        if (It->Temporary != TemporaryPath) continue;
        Release(*It, TTaskEnd::Failed);
        FOutputs.erase(It);
        return;
    }
}

void TTaskOutputs::Release(TOutput& Output, TTaskEnd End) {
    // Stopped: what was written stays where nothing stood, as the user asked it to stop there.
    if (End != TTaskEnd::Stopped || Output.Replaces || !RenameFile(Output.Temporary, Output.Final))
        ::unlink(Output.Temporary.c_str());
    if (Output.Lock >= 0) ::close(Output.Lock);
    Output.Lock = -1;
}

bool TTaskOutputs::Keep(const TOutput& Output, std::string& Note) {
    if (RenameFileReplacing(Output.Temporary, Output.Final)) return true;
    const std::string Why = SysErrorMessage(errno);
    for (int N = 2;; ++N) {
        const std::string Beside = NumberedOutputPath(Output.Final, N);
        if (RenameFile(Output.Temporary, Beside)) {
            Note += (Note.empty() ? "" : "; ") + ExtractFileName(Output.Final) + " could not be replaced (" +
                    Why + "): written as " + Beside;
            return true;
        }
        if (errno != EEXIST) return false;
    }
}

bool TTaskOutputs::Finish(TTaskEnd End, std::string& Note) {
    std::vector<TOutput> Outputs;
    Outputs.swap(FOutputs);
    std::size_t Done = 0;
    bool Whole = End == TTaskEnd::Completed;
    if (Whole) {
        // Every file must still be there, and on the disk, before any replaces an earlier one: a
        // task whose folder was removed meanwhile has not completed.
        for (const TOutput& Output : Outputs) {
            const int Error = !FileExists(Output.Temporary) ? ENOENT : SyncFile(Output.Temporary) ? 0 : errno;
            if (Error != 0) {
                Note = SysErrorMessage(Error);
                Whole = false;
                break;
            }
        }
        std::set<std::string> Folders;
        for (; Whole && Done < Outputs.size(); ++Done) {
            TOutput& Output = Outputs[Done];
            if (!Keep(Output, Note)) {
                Note = SysErrorMessage(errno);
                Whole = false;
                break;
            }
            if (Output.Lock >= 0) ::close(Output.Lock);
            Output.Lock = -1;
            Folders.insert(ExtractFilePath(Output.Final));
        }
        // The new names reach the disk too, as far as the disk allows: the files are in place by now.
        for (const std::string& Folder : Folders)
            SyncFolder(Folder.empty() ? "." : Folder);
        if (Whole) return true;
    }
    for (std::size_t I = Done; I < Outputs.size(); ++I)
        Release(Outputs[I], End == TTaskEnd::Stopped ? End : TTaskEnd::Failed);
    return false;
}
