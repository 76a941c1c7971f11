#include "platform/core/WholeFile.h"

#include "platform/core/Files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the system follows in one name before it gives up.
constexpr int kMaxLinks = 40;
// The longest name a folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr const char* kTemporaryMark = ".new";
constexpr mode_t kNewFileMode = 0666; // less what the user's mask takes away
constexpr mode_t kPermissionBits = 07777;

std::atomic<unsigned> NextSerial{1};

std::string FolderOf(const std::string& Path) {
    const std::string Folder = ExtractFilePath(Path);
    return Folder.empty() ? std::string("./") : Folder;
}

// Hidden, beside Target, unique to this process and this write, and no longer than a name may be.
std::string TemporaryName(const std::string& Target) {
    const std::string Serial = "." + std::to_string(::getpid()) + "-" + std::to_string(NextSerial++);
    std::string Name = ExtractFileName(Target);
    const std::size_t Fixed = 1 + Serial.size() + std::char_traits<char>::length(kTemporaryMark);
    if (Fixed + Name.size() > kMaxFileNameBytes) Name.resize(kMaxFileNameBytes - Fixed);
    return ExtractFilePath(Target) + "." + Name + Serial + kTemporaryMark;
}

} // namespace

std::string ResolveFileLinks(const std::string& FileName) {
    std::string Path = NormalizePath(FileName);
    for (int Hop = 0; Hop < kMaxLinks; ++Hop) {
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
        std::vector<char> Buffer(PATH_MAX);
        const ssize_t N = ::readlink(Path.c_str(), Buffer.data(), Buffer.size());
        if (N <= 0 || static_cast<std::size_t>(N) >= Buffer.size()) return Path;
        const std::string Target(Buffer.data(), static_cast<std::size_t>(N));
        Path = Target.front() == '/' ? Target : ExtractFilePath(Path) + Target;
    }
    return Path;
}

bool SyncFile(const std::string& FileName) {
    const int Fd = ::open(NormalizePath(FileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return false;
    const bool Synced = ::fsync(Fd) == 0;
    const int Error = errno;
    ::close(Fd);
    errno = Error;
    return Synced;
}

bool SyncFolder(const std::string& Folder) {
    const int Fd = ::open(NormalizePath(Folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return false;
    // A file system that cannot flush a folder by itself (EINVAL) keeps its entries with the files.
    const bool Synced = ::fsync(Fd) == 0 || errno == EINVAL;
    const int Error = errno;
    ::close(Fd);
    errno = Error;
    return Synced;
}

TWholeFileWriter::TWholeFileWriter(const std::string& FileName) : FTarget(ResolveFileLinks(FileName)) {
    struct stat Earlier;
    const bool Replaces = ::stat(FTarget.c_str(), &Earlier) == 0;
    if (Replaces && !S_ISREG(Earlier.st_mode)) {
        // Only a file is replaced: a folder, a device or a pipe under the name stays what it is.
        errno = S_ISDIR(Earlier.st_mode) ? EISDIR : EINVAL;
        return;
    }
    // Never more open to others than the file it replaces, not even for a moment.
    const mode_t Mode = Replaces ? (Earlier.st_mode & 0777) : kNewFileMode;
    for (;;) {
        const std::string Temporary = TemporaryName(FTarget);
        FFd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        if (FFd >= 0) {
            FTemporary = Temporary;
            break;
        }
        if (errno != EEXIST) return;
    }
    if (!Replaces) return;
    if (Earlier.st_uid != ::geteuid() || Earlier.st_gid != ::getegid())
        (void)::fchown(FFd, Earlier.st_uid, Earlier.st_gid); // the owner stays where the system allows
    // After the owner: a change of owner clears the set-id bits.
    (void)::fchmod(FFd, Earlier.st_mode & kPermissionBits);
}

TWholeFileWriter::~TWholeFileWriter() {
    const int Error = errno;
    if (FFd >= 0) ::close(FFd);
    if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
    errno = Error;
}

bool TWholeFileWriter::Write(std::string_view Bytes) {
    if (FFd < 0) return false;
    while (!Bytes.empty()) {
        const ssize_t N = ::write(FFd, Bytes.data(), Bytes.size());
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return false;
        if (N == 0) {
            errno = ENOSPC;
            return false;
        }
        Bytes.remove_prefix(static_cast<std::size_t>(N));
    }
    return true;
}

bool TWholeFileWriter::Commit(bool Durable) {
    if (FFd < 0 || FTemporary.empty()) return false;
    if (Durable && ::fsync(FFd) != 0) return false;
    if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0) return false;
    FTemporary.clear();
    return !Durable || SyncFolder(FolderOf(FTarget));
}
