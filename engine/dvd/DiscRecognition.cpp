/*
 * Loads a whole information file into memory and puts it through the same CheckIfo that opening a
 * disc uses, turning the first obstacle met into a phrase to follow the file's name.
 */
#include "engine/dvd/DiscRecognition.h"

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/IfoCheck.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {
namespace {

struct FdCloser {
    void operator()(const int* Fd) const { ::close(*Fd); }
};

} // namespace

std::string InformationFileTrouble(const std::string& Path) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return "cannot be read: " + SysErrorMessage(errno);
    // Holds the address of Fd, so it must be declared after it; every return below closes the
    // descriptor, once the message has been built from errno.
    const std::unique_ptr<const int, FdCloser> Closer(&Fd);
    struct stat Info {};
    if (::fstat(Fd, &Info) != 0) return "cannot be read: " + SysErrorMessage(errno);
    if (!S_ISREG(Info.st_mode)) return "is no file";
    // No disc's information file comes near the most an open reads of them all.
    if (std::uint64_t(Info.st_size) > kMaxInfoBytes)
        return "is " + std::to_string(Info.st_size) + " bytes, more than any DVD's information file";
    std::vector<std::uint8_t> Bytes(std::size_t(Info.st_size));
    std::size_t Got = 0;
    while (Got < Bytes.size()) {
        const ssize_t Read = ::read(Fd, Bytes.data() + Got, Bytes.size() - Got);
        if (Read < 0 && errno == EINTR) continue;
        if (Read < 0) return "cannot be read: " + SysErrorMessage(errno);
        if (Read == 0) break;
        Got += std::size_t(Read);
    }
    // Drops the zero-filled tail when the file ended before the size fstat gave: with 4096 bytes
    // expected and 2048 read, 2048 are checked.
    Bytes.resize(Got);
    if (Bytes.empty()) return "is empty";
    // Case does not matter and either copy matches: video_ts.bup is checked as the manager,
    // VTS_01_0.IFO as a title set.
    const bool Manager = UpperCase(ExtractFileName(Path)).starts_with("VIDEO_TS.");
    const IfoFindings Found = CheckIfo(Bytes.data(), Bytes.size(),
                                       Manager ? IfoKind::VideoManager : IfoKind::TitleSet, kMaxInfoBytes);
    if (Found.Trouble.empty()) return "";
    return "is " + std::to_string(Bytes.size()) + (Bytes.size() == 1 ? " byte: " : " bytes: ") +
           Found.Trouble;
}

} // namespace dvd
