// The looks at a source that rests (SourceWatch): a look that waits on a file system that stopped
// answering holds no one who lets the source go, and the first look that does not find the source ends
// the looks with its error, and a process forked from the watching one lets the watch go without its
// thread; and what a look finds: a DVD folder is found where it was opened whatever
// happens to its entries, and not once it is gone or another folder stands under its name.

#include "engine/dvd/MediumRead.h"
#include "engine/dvd/SourceWatch.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "tests/engine/dvd/ReadGate.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::RunUntil;

constexpr std::chrono::milliseconds kPeriod{5};

TEST(SourceWatchTest, ALookThatHangsHoldsNoOneAndTheFirstThatFailsEndsTheLooks) {
    auto gate = std::make_shared<testdvd::ReadGate>();
    auto watch = std::make_unique<dvd::SourceWatch>(
        [gate] {
            gate->Hang();
            return 0;
        },
        kPeriod);
    ASSERT_TRUE(RunUntil([&] { return gate->WasEntered(); }, [] {}));
    // Should the end of the watch wait for the look, the look is let go at the deadline: the test fails,
    // and does not hang.
    std::atomic<bool> ended{false};
    std::thread guard([&] {
        if (!RunUntil([&] { return ended.load(); }, [] {})) gate->Release();
    });
    watch.reset();
    EXPECT_FALSE(gate->WasReleased()) << "the end of the watch waited for its look";
    ended = true;
    guard.join();
    gate->Release();
    EXPECT_TRUE(RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));

    std::atomic<int> looks{0};
    dvd::SourceWatch failing([&] { return ++looks < 3 ? 0 : ENOTCONN; }, kPeriod);
    EXPECT_TRUE(RunUntil([&] { return failing.Gone() != 0; }, [] {}));
    EXPECT_EQ(failing.Gone(), ENOTCONN);
    EXPECT_EQ(looks.load(), 3) << "the looks go on after the source was not found";
}

// A process forked while the looks go on (a test's child, a helper the program starts) has the watch but
// not its thread: there the watch is let go without a thread to end, and the looks go on in the parent.
TEST(SourceWatchTest, AProcessForkedFromTheWatchingOneLetsTheWatchGo) {
    std::atomic<int> looks{0};
    auto watch = std::make_unique<dvd::SourceWatch>([&] { return ++looks, 0; }, kPeriod);
    ASSERT_TRUE(RunUntil([&] { return looks.load() > 0; }, [] {}));
    testing_support::ExpectInChild([&] {
        EXPECT_FALSE(watch->Here());
        watch.reset();
    });
    EXPECT_TRUE(watch->Here());
    const int before = looks.load();
    EXPECT_TRUE(RunUntil([&] { return looks.load() > before; }, [] {}));
}

TEST(SourceWatchTest, AFolderIsFoundWhereItWasOpenedUntilItGoesOrAnotherStandsThere) {
    testdvd::TempDir temp;
    const std::string folder = temp / "dvd";
    fs::create_directories(fs::path(folder) / "VIDEO_TS");
    const std::string place = dvd::MediaPlace(folder);
    const auto lookup = [&] { return dvd::FoundAt(folder, place); };
    EXPECT_EQ(lookup(), 0);
    // Entries come and go, and the folder's time of change with them: the same folder.
    std::ofstream(fs::path(folder) / "notes.txt") << "x";
    fs::remove(fs::path(folder) / "VIDEO_TS");
    EXPECT_EQ(lookup(), 0);
    // Another folder under its name (a mount let go with its folder left behind shows that folder).
    fs::rename(folder, temp / "moved");
    EXPECT_EQ(lookup(), ENOENT);
    fs::create_directories(folder);
    EXPECT_EQ(lookup(), ESTALE);
}

} // namespace
