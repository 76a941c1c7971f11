#include "platform/core/Files.h"

#include "platform/core/SystemErrorText.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <mutex>
#include <vector>

bool IsPathDelimiter(char C) {
    return C == '/' || C == '\\';
}

std::string NormalizePath(const std::string& FileName) {
    std::string result = FileName;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

namespace {

// Index just past the last separator (0 when there is none).
std::size_t NameStart(const std::string& FileName) {
    std::size_t i = FileName.size();
    while (i > 0 && !IsPathDelimiter(FileName[i - 1]))
        --i;
    return i;
}

} // namespace

std::string ExtractFilePath(const std::string& FileName) {
    return FileName.substr(0, NameStart(FileName));
}

std::string ExtractFileDir(const std::string& FileName) {
    std::size_t start = NameStart(FileName);
    if (start > 1) --start; // drop the separator unless it is the root
    return FileName.substr(0, start);
}

std::string ExtractFileName(const std::string& FileName) {
    return FileName.substr(NameStart(FileName));
}

std::string ExtractFileExt(const std::string& FileName) {
    std::size_t start = NameStart(FileName);
    std::size_t dot = FileName.rfind('.');
    if (dot == std::string::npos || dot < start) return "";
    return FileName.substr(dot);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
    std::size_t start = NameStart(FileName);
    std::size_t dot = FileName.rfind('.');
    if (dot == std::string::npos || dot < start) return FileName + Extension;
    return FileName.substr(0, dot) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
    if (Path.empty() || IsPathDelimiter(Path.back())) return Path;
    return Path + PathDelim;
}

std::string IncludeTrailingBackslash(const std::string& Path) {
    return IncludeTrailingPathDelimiter(Path);
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
    if (Path.size() > 1 && IsPathDelimiter(Path.back())) return Path.substr(0, Path.size() - 1);
    return Path;
}

std::string ExcludeTrailingBackslash(const std::string& Path) {
    return ExcludeTrailingPathDelimiter(Path);
}

std::string ExpandFileName(const std::string& FileName) {
    std::string path = NormalizePath(FileName);
    if (path.empty() || path[0] != '/') path = IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t next = path.find('/', i);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(i, next - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = next + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    if (result.empty()) return "/";
    // A name that ended in a separator names a folder; keep the separator.
    if (IsPathDelimiter(path.back())) result += '/';
    return result;
}

namespace {

bool StatOf(const std::string& Name, struct stat& Info) {
    return !Name.empty() && ::stat(NormalizePath(Name).c_str(), &Info) == 0;
}

} // namespace

bool FileExists(const std::string& FileName) {
    struct stat info;
    return StatOf(FileName, info) && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& Dir) {
    struct stat info;
    return StatOf(Dir, info) && S_ISDIR(info.st_mode);
}

bool CreateDir(const std::string& Dir) {
    return !Dir.empty() && ::mkdir(NormalizePath(Dir).c_str(), 0777) == 0;
}

bool ForceDirectories(const std::string& Dir) {
    std::string dir = ExcludeTrailingPathDelimiter(NormalizePath(Dir));
    if (dir.empty()) {
        errno = ENOENT;
        return false;
    }
    if (DirectoryExists(dir)) return true;
    // Only a missing parent is made: where anything else stands in the way, the folder's own
    // creation tells what.
    std::string parent = ExtractFileDir(dir);
    struct stat info;
    if (parent != dir && !parent.empty() && !StatOf(parent, info) && errno == ENOENT &&
        !ForceDirectories(parent))
        return false;
    if (CreateDir(dir)) return true;
    // Another process may create it between the check and the call. Else the cause is the
    // creation's, not that of the look after it.
    const int Error = errno;
    if (DirectoryExists(dir)) return true;
    errno = Error;
    return false;
}

bool RemoveDir(const std::string& Dir) {
    return !Dir.empty() && ::rmdir(NormalizePath(Dir).c_str()) == 0;
}

bool DeleteFile(const std::string& FileName) {
    struct stat info;
    if (!StatOf(FileName, info) || S_ISDIR(info.st_mode)) return false;
    return ::unlink(NormalizePath(FileName).c_str()) == 0;
}

bool RenamePath(const char* OldName, const char* NewName, bool Replace) {
    if (!*OldName || !*NewName) {
        errno = ENOENT;
        return false;
    }
    if (Replace) return ::rename(OldName, NewName) == 0;
    // In one step where the file system can, so that a name taken meanwhile is never replaced.
    if (::renameat2(AT_FDCWD, OldName, AT_FDCWD, NewName, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Where it takes no such step (an older FUSE daemon, a share): the file's second name, which a name
    // taken meanwhile refuses, then its first goes; no other file is ever replaced. Where the second name
    // shows a file of its own (a file system that numbers its files by their names, as sshfs does), the
    // file would no longer be known by what it is once its first name went: the second goes again.
    if (::link(OldName, NewName) == 0) {
        struct stat old, made;
        if (::lstat(OldName, &old) == 0 && ::lstat(NewName, &made) == 0 && old.st_dev == made.st_dev &&
            old.st_ino == made.st_ino) {
            if (::unlink(OldName) == 0) return true;
            const int error = errno;
            ::unlink(NewName);
            errno = error;
            return false;
        }
        ::unlink(NewName);
    } else if (errno == EEXIST ||
               (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)) {
        return false;
    }
    // Where it holds no second name of the file either (FAT, some shares): a look, then the renaming.
    struct stat info;
    if (::lstat(NewName, &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(OldName, NewName) == 0;
}

namespace {

bool Rename(const std::string& OldName, const std::string& NewName, bool Replace) {
    return RenamePath(NormalizePath(OldName).c_str(), NormalizePath(NewName).c_str(), Replace);
}

} // namespace

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    return Rename(OldName, NewName, false);
}

bool RenameFileReplacing(const std::string& OldName, const std::string& NewName) {
    return Rename(OldName, NewName, true);
}

std::string SysErrorMessage(int ErrorCode) {
    return SystemErrorText(ErrorCode);
}

std::int64_t FileSize(const std::string& FileName) {
    struct stat info;
    if (!StatOf(FileName, info) || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

namespace {

int PackedTime(std::time_t Seconds) {
    std::tm local{};
    localtime_r(&Seconds, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) return (1 << 5) | 1; // the packed form starts at 1 January 1980
    if (year > 2107) year = 2107;
    unsigned date = static_cast<unsigned>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    unsigned time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return static_cast<int>((date << 16) | time);
}

} // namespace

int FileAge(const std::string& FileName) {
    struct stat info;
    if (!StatOf(FileName, info)) return -1;
    return PackedTime(info.st_mtime);
}

TDateTime FileDateToDateTime(int FileDate) {
    unsigned packed = static_cast<unsigned>(FileDate);
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    TDateTime day = 0, clock = 0;
    if (!TryEncodeDate(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15),
                       static_cast<int>(date & 31), day))
        return 0;
    TryEncodeTime(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 63),
                  static_cast<int>((time & 31) * 2), 0, clock);
    return day + clock;
}

int DateTimeToFileDate(TDateTime Value) {
    int year, month, day, hour, min, sec, msec;
    DecodeDate(Value, year, month, day);
    DecodeTime(Value, hour, min, sec, msec);
    if (year < 1980 || year > 2107) return 0;
    unsigned date = static_cast<unsigned>(((year - 1980) << 9) | (month << 5) | day);
    unsigned time = static_cast<unsigned>((hour << 11) | (min << 5) | (sec / 2));
    return static_cast<int>((date << 16) | time);
}

std::string GetCurrentDir() {
    std::vector<char> buffer(PATH_MAX);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool SetCurrentDir(const std::string& Dir) {
    return !Dir.empty() && ::chdir(NormalizePath(Dir).c_str()) == 0;
}

namespace {

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::string RealExecutableFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return IncludeTrailingPathDelimiter(GetCurrentDir());
        if (static_cast<std::size_t>(n) < buffer.size())
            return ExtractFilePath(std::string(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string ExecutableFolder() {
    {
        std::lock_guard<std::mutex> guard(FolderLock());
        if (!FolderOverride().empty()) return FolderOverride();
    }
    static const std::string folder = RealExecutableFolder();
    return folder;
}

void SetExecutableFolderForTesting(const std::string& Folder) {
    std::lock_guard<std::mutex> guard(FolderLock());
    FolderOverride() = Folder.empty() ? Folder : IncludeTrailingPathDelimiter(NormalizePath(Folder));
}

namespace {

bool SameLetter(char A, char B) {
    return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
}

bool MatchFrom(const char* Name, const char* Mask) {
    // Greedy matching with one back-tracking point for the latest "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*Name) {
        if (*Mask == '*') {
            star = Mask++;
            resume = Name;
        } else if (*Mask == '?' || (*Mask && SameLetter(*Mask, *Name))) {
            ++Mask;
            ++Name;
        } else if (star) {
            Mask = star + 1;
            Name = ++resume;
        } else {
            return false;
        }
    }
    while (*Mask == '*')
        ++Mask;
    return *Mask == 0;
}

int AttributesOf(const std::string& Name, const struct stat& Info, const std::string& FullName) {
    int attr = 0;
    if (S_ISDIR(Info.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(Info.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile; // devices, pipes, sockets
    if (Name.size() > 1 && Name[0] == '.' && Name != "..") attr |= faHidden;
    if (::access(FullName.c_str(), W_OK) != 0) attr |= faReadOnly;
    return attr;
}

constexpr int kErrorNoMoreFiles = 18;
constexpr int kErrorPathNotFound = 3;

} // namespace

bool MatchesFileMask(const std::string& Name, const std::string& Mask) {
    if (Mask == "*.*" || Mask == "*") return true;
    return MatchFrom(Name.c_str(), Mask.c_str());
}

// The names are read and sorted when the search starts (letter case ignored, as the platform's
// disks list them), so a search reports the same order everywhere; the details of each entry are
// read when it is reported.
struct SearchState {
    std::string folder; // with a trailing "/" (or empty for the current folder)
    std::vector<std::string> names;
    std::size_t next = 0;
};

int FindNext(TSearchRec& F) {
    SearchState* state = F.FindHandle.get();
    if (!state) return kErrorNoMoreFiles;
    while (state->next < state->names.size()) {
        const std::string& name = state->names[state->next++];
        std::string full = (state->folder.empty() ? std::string("./") : state->folder) + name;
        struct stat info;
        if (::stat(full.c_str(), &info) != 0) continue; // a dangling link or an entry removed meanwhile
        int attr = AttributesOf(name, info, full);
        if (attr & F.ExcludeAttr) continue;
        F.Name = name;
        F.Attr = attr;
        F.Size = S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : 0;
        F.Time = PackedTime(info.st_mtime);
        return 0;
    }
    return kErrorNoMoreFiles;
}

int FindFirst(const std::string& Path, int Attr, TSearchRec& F) {
    FindClose(F);
    std::string path = NormalizePath(Path);
    auto state = std::make_shared<SearchState>();
    state->folder = ExtractFilePath(path);
    std::string mask = ExtractFileName(path);
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    if (mask.empty()) return kErrorNoMoreFiles;
    DIR* dir = ::opendir(state->folder.empty() ? "." : state->folder.c_str());
    if (!dir) return kErrorPathNotFound;
    while (dirent* entry = ::readdir(dir))
        if (MatchesFileMask(entry->d_name, mask)) state->names.push_back(entry->d_name);
    ::closedir(dir);
    std::sort(state->names.begin(), state->names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
        });
    });
    F.FindHandle = state;
    int result = FindNext(F);
    if (result != 0) FindClose(F);
    return result;
}

void FindClose(TSearchRec& F) {
    F.FindHandle.reset();
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
