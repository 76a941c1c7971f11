// The hold the tool tests put on a child's calls: a test holds the call it means in whichever shape
// the program makes it (a write as write, pwrite64, writev, pwritev or pwritev2; a flush as fsync or
// fdatasync; a read of whole disc blocks), and no call it did not ask for.

#include "tests/support/ChildProcess.h"
#include "tests/support/HeldReads.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace held_calls {

using testing_support::HeldReads;
using testing_support::TCallKind;
using testing_support::THeldCall;

// One disc block: the block-read case asks for exactly this many bytes, and the shorter read for
// 100.
constexpr std::size_t kBlock = 2048;

// Each case forks a child that puts the hold on itself and makes one call on a fresh file, while
// the parent waits until that call is held or the child has ended.
TEST(HeldCallsTest, EachShapeOfTheCallAskedForIsHeldAndNoOther) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::vector<char> bytes(kBlock, 'b');
    // Two 1024-byte halves of one buffer, so the vectored writes carry more than one part. The
    // casts are needed because iovec takes a non-const pointer; writing only reads through it.
    iovec parts[] = {{const_cast<char*>(bytes.data()), kBlock / 2},
                     {const_cast<char*>(bytes.data()) + kBlock / 2, kBlock / 2}};
    std::vector<char> into(kBlock);
    struct Case {
        const char* Name;
        // A mask of the kinds to hold, which may combine several with |.
        unsigned Calls;
        std::function<void(int Fd)> Make;
        std::optional<TCallKind> Held; // none: the call goes on
    };
    // The writes vary in length and offset, such as 3 bytes at the start or 2048 at offset 5:
    // neither has to fall on a block boundary for the call to be held.
    const Case cases[] = {
        {"write", testing_support::hcWrites, [&](int fd) { (void)::write(fd, bytes.data(), 3); },
         TCallKind::Write},
        {"pwrite64", testing_support::hcWrites, [&](int fd) { (void)::pwrite(fd, bytes.data(), kBlock, 5); },
         TCallKind::Write},
        {"writev", testing_support::hcWrites, [&](int fd) { (void)::writev(fd, parts, 2); },
         TCallKind::Write},
        {"pwritev", testing_support::hcWrites, [&](int fd) { (void)::pwritev(fd, parts, 2, 7); },
         TCallKind::Write},
        {"pwritev2", testing_support::hcWrites, [&](int fd) { (void)::pwritev2(fd, parts, 2, 7, 0); },
         TCallKind::Write},
        {"fsync", testing_support::hcFlushes, [](int fd) { (void)::fsync(fd); }, TCallKind::Flush},
        {"fdatasync", testing_support::hcFlushes, [](int fd) { (void)::fdatasync(fd); }, TCallKind::Flush},
        {"a read of a block", testing_support::hcBlockReads,
         [&](int fd) { (void)::read(fd, into.data(), kBlock); }, TCallKind::Read},
        {"a read of less", testing_support::hcWrites | testing_support::hcFlushes,
         [&](int fd) { (void)::read(fd, into.data(), 100); }, std::nullopt},
        {"a write, flushes asked", testing_support::hcFlushes,
         [&](int fd) { (void)::pwrite(fd, bytes.data(), kBlock, 0); }, std::nullopt},
        {"a flush, writes asked", testing_support::hcWrites, [](int fd) { (void)::fdatasync(fd); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string file = folder / "file";
        // The unnamed stream closes at the end of the statement, so all 4096 bytes are in the file
        // before it is opened below.
        std::ofstream(file, std::ios::binary) << std::string(2 * kBlock, 'a');
        std::atomic<int> kind{-1};
        // Only calls on this case's file are accepted, and the accepted kind is kept for the
        // comparison after the wait.
        HeldReads held([&](const THeldCall& call) {
            if (call.File != file) return false;
            kind = static_cast<int>(call.Kind);
            return true;
        });
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) {
            // Status 126 keeps a hold that could not be set up apart from a call that went
            // through. _exit skips the destructors and exit handlers the child copied from the
            // test.
            if (!held.HoldCallsInChild(c.Calls).empty()) ::_exit(126);
            c.Make(fd);
            ::_exit(0);
        }
        ::close(fd);
        ASSERT_GE(child, 0);
        ASSERT_TRUE(held.Take(child));
        const bool wasHeld = held.WaitUntilHeld();
        EXPECT_EQ(wasHeld, c.Held.has_value());
        if (wasHeld) {
            // A held child never reaches its own exit, so it is killed and reaped here.
            EXPECT_EQ(kind, static_cast<int>(*c.Held));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        } else {
            EXPECT_TRUE(WIFEXITED(held.Status()) && WEXITSTATUS(held.Status()) == 0) << held.Status();
        }
    }
}

} // namespace held_calls
