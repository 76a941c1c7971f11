#include "engine/dvd/MediumRead.h"

#include "engine/dvd/ProgramStream.h"
#include "platform/core/SystemErrorText.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace dvd {
namespace {

// What a read past the cache asks of its buffer's address: a page covers every device's sector.
constexpr std::size_t kDirectAlignment = 4096;

struct FreeDeleter {
    void operator()(void* Memory) const { std::free(Memory); }
};

class Descriptor {
public:
    explicit Descriptor(int Fd) : FFd(Fd) {}
    ~Descriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Reads the block at Offset of Fd into Buffer: 0, or the system's error.
int ReadBlockAt(int Fd, std::int64_t Offset, void* Buffer) {
    for (;;) {
        const ssize_t got = ::pread(Fd, Buffer, std::size_t(kBlockSize), off_t(Offset));
        if (got == kBlockSize) return 0;
        if (got >= 0) return EIO;
        if (errno != EINTR) return errno;
    }
}

} // namespace

int ReadFromMedium(const std::string& Path, std::int64_t Offset) {
    // The name looked up again: a file system whose daemon died, a share gone, a disc taken out or a
    // drive unplugged answers here, before any read.
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return errno;
    if (Offset < 0) {
        Descriptor opened(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
        return opened.Get() >= 0 ? 0 : errno;
    }
    Descriptor direct(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT));
    if (direct.Get() < 0 && errno != EINVAL) return errno;
    std::unique_ptr<void, FreeDeleter> buffer(std::aligned_alloc(kDirectAlignment, kDirectAlignment));
    if (!buffer) return ENOMEM;
    if (direct.Get() >= 0) {
        const int error = ReadBlockAt(direct.Get(), Offset, buffer.get());
        // A file system that takes O_DIRECT at the open may still refuse it at the read.
        if (error != EINVAL) return error;
    }
    // Without O_DIRECT: the block's cached pages are dropped first, so that the read goes to the medium.
    Descriptor plain(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (plain.Get() < 0) return errno;
    ::posix_fadvise(plain.Get(), off_t(Offset), off_t(kBlockSize), POSIX_FADV_DONTNEED);
    return ReadBlockAt(plain.Get(), Offset, buffer.get());
}

namespace {

std::string PlaceOf(const std::string& Path, const struct stat& St) {
    return Path + " " + std::to_string(St.st_dev) + ":" + std::to_string(St.st_ino);
}

} // namespace

std::string MediaStamp(const std::string& Path) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return Path;
    // A device's node tells nothing of the disc in it; the disc's size, which the system keeps from
    // what the drive told when the disc came in, tells another disc of another size.
    std::uint64_t bytes = std::uint64_t(st.st_size);
    if (S_ISBLK(st.st_mode)) {
        Descriptor device(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (device.Get() < 0 || ::ioctl(device.Get(), BLKGETSIZE64, &bytes) != 0) bytes = 0;
    }
    return PlaceOf(Path, st) + " " + std::to_string(bytes) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

std::string MediaPlace(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 ? PlaceOf(Path, st) : Path;
}

int FoundAt(const std::string& Path, const std::string& Place) {
    if (const int error = ReadFromMedium(Path, -1); error != 0) return error;
    return MediaPlace(Path) == Place ? 0 : ESTALE;
}

std::string StoppedAnswering(int Error) {
    const std::string stopped = "the disc stopped answering";
    return Error != 0 ? stopped + ": " + std::strerror(Error) : stopped;
}

bool OutOfFiles(int Error) {
    return ::OutOfFiles(Error);
}

std::string OutOfFilesCause(int Error) {
    return SystemErrorText(Error == ENFILE ? ENFILE : EMFILE);
}

} // namespace dvd
