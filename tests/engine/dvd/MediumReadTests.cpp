// Asking a source's medium whether it still answers: a block is read on a descriptor opened anew, past
// the system's cache, wherever the file system takes such a read or not (the test's temporary folder
// may refuse O_DIRECT); a file gone, or a block past a file's end, does not answer. A device whose
// blocks the cache still holds is asked itself.

#include "engine/dvd/MediumRead.h"
#include "engine/dvd/ProgramStream.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

void WriteBlocks(const std::string& Path, int Blocks) {
    std::ofstream out(Path, std::ios::binary);
    const std::string block(std::size_t(dvd::kBlockSize), 'v');
    for (int b = 0; b < Blocks; ++b)
        out << block;
}

TEST(MediumReadTest, AnswersWhereTheBlockReadsFromItsMedium) {
    TempFolder folder;
    const std::string file = folder / "image.iso";
    WriteBlocks(file, 4);
    struct Case {
        const char* Name;
        std::string Path;
        std::int64_t Offset;
        int Error;
    } cases[] = {
        {"a block of the file", file, 3 * dvd::kBlockSize, 0},
        {"the file opened anew", file, -1, 0},
        {"past the file's end", file, 4 * dvd::kBlockSize, EIO},
        {"a file gone", folder / "gone.iso", 0, ENOENT},
        {"a file gone, opened anew", folder / "gone.iso", -1, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(dvd::ReadFromMedium(c.Path, c.Offset), c.Error);
    }
}

// A loop device over a file of the test's: a block device whose blocks, once read, the system keeps in
// its cache as it keeps a drive's, and whose medium fails every read once its file is cut short. None
// where the system offers no loop device to this process.
class LoopDevice {
public:
    explicit LoopDevice(const std::string& Backing) {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int file = ::open(Backing.c_str(), O_RDONLY | O_CLOEXEC);
        constexpr int kTries = 8; // another process may take the free device first
        for (int attempt = 0; control >= 0 && file >= 0 && FFd < 0 && attempt < kTries; ++attempt) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0) break;
            const std::string path = "/dev/loop" + std::to_string(number);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) break;
            loop_config config{};
            config.fd = static_cast<std::uint32_t>(file);
            // Detached when the last descriptor of it closes, however the test ends.
            config.info.lo_flags = LO_FLAGS_READ_ONLY | LO_FLAGS_AUTOCLEAR;
            if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
                FFd = fd;
                FPath = path;
            } else {
                ::close(fd);
            }
        }
        if (file >= 0) ::close(file);
        if (control >= 0) ::close(control);
    }
    ~LoopDevice() {
        if (FFd >= 0) ::close(FFd);
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    explicit operator bool() const { return FFd >= 0; }
    const std::string& Path() const { return FPath; }
    // Held open for the test's length: the system keeps the device's cached blocks while it is open.
    int Fd() const { return FFd; }

private:
    int FFd = -1;
    std::string FPath;
};

// A block read a moment ago is still served from the system's cache after the medium stopped reading
// it: the medium is asked past the cache, and fails.
TEST(MediumReadTest, AsksTheMediumWhereTheCacheStillHoldsTheBlock) {
    TempFolder folder;
    const std::string image = folder / "disc.img";
    constexpr int kBlocks = 64;
    WriteBlocks(image, kBlocks);
    LoopDevice drive(image);
    if (!drive) GTEST_SKIP() << "no loop device can be set up here to stand for a drive";
    constexpr std::int64_t kOffset = 40 * dvd::kBlockSize;
    std::vector<char> block(std::size_t(dvd::kBlockSize));
    const auto cached = [&] {
        return ::pread(drive.Fd(), block.data(), block.size(), kOffset) == dvd::kBlockSize;
    };
    ASSERT_TRUE(cached());
    EXPECT_EQ(dvd::ReadFromMedium(drive.Path(), kOffset), 0);

    // The medium fails every read from now on; what was read stays in the cache.
    ASSERT_EQ(::truncate(image.c_str(), 0), 0);
    ASSERT_TRUE(cached()) << "the cache no longer holds the block: nothing here shows what is asked";
    EXPECT_EQ(dvd::ReadFromMedium(drive.Path(), kOffset), EIO);
    EXPECT_EQ(dvd::ReadFromMedium(drive.Path(), -1), 0) << "the device is still there";
}

} // namespace
