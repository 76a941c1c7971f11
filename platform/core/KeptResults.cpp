#include "platform/core/KeptResults.h"

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kProgramFolder = "/vantlor";
constexpr const char* kListName = "/kept-results";
// The list is the user's own business.
constexpr mode_t kListMode = 0600;

// What stays with a file however it is named.
struct TIdentity {
    std::uintmax_t Device = 0;
    std::uintmax_t Inode = 0;
    std::intmax_t Size = 0;
    std::intmax_t Seconds = 0;
    long Nanoseconds = 0;

    bool operator==(const TIdentity&) const = default;
};

TIdentity IdentityOf(const struct stat& Info) {
    return {static_cast<std::uintmax_t>(Info.st_dev), static_cast<std::uintmax_t>(Info.st_ino),
            static_cast<std::intmax_t>(Info.st_size), static_cast<std::intmax_t>(Info.st_mtim.tv_sec),
            Info.st_mtim.tv_nsec};
}

// A path on one line: "\" and a line break are written "\\" and "\n".
std::string Escaped(const std::string& Path) {
    std::string Text;
    for (char C : Path)
        Text += C == '\\' ? std::string("\\\\") : C == '\n' ? std::string("\\n") : std::string(1, C);
    return Text;
}

std::string Unescaped(const std::string& Text) {
    std::string Path;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size()) {
            Path += Text[++I] == 'n' ? '\n' : Text[I];
            continue;
        }
        Path += Text[I];
    }
    return Path;
}

// "DEVICE INODE SIZE SECONDS NANOSECONDS PATH"
std::string LineOf(const TIdentity& Id, const std::string& Path) {
    char Numbers[128];
    std::snprintf(Numbers, sizeof Numbers, "%ju %ju %jd %jd %ld ", Id.Device, Id.Inode, Id.Size, Id.Seconds,
                  Id.Nanoseconds);
    return Numbers + Escaped(Path) + "\n";
}

bool ParseLine(const std::string& Line, TIdentity& Id, std::string& Path) {
    int PathAt = -1;
    if (std::sscanf(Line.c_str(), "%ju %ju %jd %jd %ld %n", &Id.Device, &Id.Inode, &Id.Size, &Id.Seconds,
                    &Id.Nanoseconds, &PathAt) != 5 ||
        PathAt < 0)
        return false;
    Path = Unescaped(Line.substr(static_cast<std::size_t>(PathAt)));
    return true;
}

std::string ReadList(const std::string& List) {
    std::ifstream In(List, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Calls Each(identity, path) for every entry of the list's text.
template <class TEach> void ForEachEntry(const std::string& Text, TEach&& Each) {
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);) {
        TIdentity Id;
        std::string Path;
        if (ParseLine(Line, Id, Path) && Each(Id, Path)) return;
    }
}

} // namespace

std::string KeptResultsFileName() {
    // A relative $XDG_STATE_HOME is to be ignored.
    const char* State = std::getenv("XDG_STATE_HOME");
    if (State && State[0] == '/') return ExcludeTrailingPathDelimiter(State) + kProgramFolder + kListName;
    const char* Home = std::getenv("HOME");
    if (!Home || Home[0] != '/') return "";
    return ExcludeTrailingPathDelimiter(Home) + "/.local/state" + kProgramFolder + kListName;
}

bool RememberKeptResult(int Fd, const std::string& Path) {
    struct stat Info;
    if (::fstat(Fd, &Info) != 0) return false;
    const std::string List = KeptResultsFileName();
    if (List.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string Folder = ExtractFileDir(List);
    if (!ForceDirectories(Folder)) return false;
    // One writer of the list at a time: runs that keep results at once each add theirs.
    const int Lock = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Lock < 0) return false;
    (void)::flock(Lock, LOCK_EX);
    const TIdentity Kept = IdentityOf(Info);
    std::string Text;
    ForEachEntry(ReadList(List), [&](const TIdentity& Id, const std::string& Named) {
        struct stat Now;
        if (Id != Kept && ::lstat(Named.c_str(), &Now) == 0 && IdentityOf(Now) == Id)
            Text += LineOf(Id, Named);
        return false;
    });
    Text += LineOf(Kept, ExpandFileName(Path));
    TWholeFileWriter Writer(List, TWholeFileOptions{.NewFileMode = kListMode});
    const bool Written = Writer.Write(Text) && Writer.Commit(true);
    const int Error = errno;
    ::close(Lock);
    errno = Error;
    return Written;
}

bool TKeptResults::Holds(const struct stat& Info) {
    if (!FRead) {
        FRead = true;
        if (const std::string List = KeptResultsFileName(); !List.empty()) FList = ReadList(List);
    }
    bool Found = false;
    const TIdentity Wanted = IdentityOf(Info);
    ForEachEntry(FList, [&](const TIdentity& Id, const std::string&) { return Found = Id == Wanted; });
    return Found;
}
