// A process's private folders under the temporary folder: they go with their objects and at once when
// the process ends by a signal (its own end: a child forked since leaves them), taking what they hold
// but never what a link in them points at; and the sweep takes only those of processes that ended and
// whose lock no one holds.
#include "platform/core/PrivateFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::EntriesOf;

constexpr const char* kKind = "test";

// A private folder filled as the engine fills its own: a folder in it, files and a link to a file
// outside; and a deeper tree, as a test process lays out its own.
void Fill(const std::string& Folder, const std::string& Outside) {
    fs::create_directory(Folder + "/VIDEO_TS");
    std::ofstream(Folder + "/VIDEO_TS/VIDEO_TS.IFO") << "information";
    std::ofstream(Folder + "/loose") << "file";
    fs::create_symlink(Outside, Folder + "/VIDEO_TS/VTS_01_1.VOB");
    fs::create_directories(Folder + "/home/Documents/Output/Title 1");
    std::ofstream(Folder + "/home/Documents/Output/Title 1/a.wav") << "result";
}

TEST(PrivateFolderTest, GoesWithItsObjectOrAtOnceAtTheEndOfTheProcess) {
    for (const bool AtOnce : {false, true}) {
        SCOPED_TRACE(AtOnce ? "at the end of the process" : "with its object");
        testing_support::TempFolder Temp;
        const testing_support::ScopedEnv Tmp("TMPDIR", Temp.Path());
        const std::string Outside = Temp.Write("outside/VTS_01_1.VOB", "the title");
        auto Folder = std::make_unique<TPrivateFolder>(kKind);
        ASSERT_FALSE(Folder->Path().empty());
        const std::string Name = fs::path(Folder->Path()).filename().string();
        EXPECT_EQ(Name.rfind(std::string("vantlor-test-") + std::to_string(::getpid()) + "-", 0), 0u) << Name;
        Fill(Folder->Path(), Outside);
        if (AtOnce) {
            // A child forked since ends on its own: the maker's folders stay.
            testing_support::ExpectInChild([] { RemovePrivateFoldersNow(); });
            EXPECT_TRUE(fs::is_directory(Folder->Path()));
            RemovePrivateFoldersNow();
            EXPECT_FALSE(fs::exists(Folder->Path()));
            // A folder made since takes its place; the object that goes later leaves it alone.
            TPrivateFolder Later(kKind);
            Folder.reset();
            EXPECT_TRUE(fs::is_directory(Later.Path()));
        }
        Folder.reset();
        EXPECT_EQ(EntriesOf(Temp.Path()), std::vector<std::string>{"outside"});
        EXPECT_EQ(Temp.Read("outside/VTS_01_1.VOB"), "the title") << "a link was followed";
    }
}

// Each folder is named for a process; what the sweep takes of them.
TEST(PrivateFolderTest, TheSweepTakesOnlyTheFoldersOfEndedProcessesThatNoOneHolds) {
    testing_support::TempFolder Temp;
    const testing_support::ScopedEnv Tmp("TMPDIR", Temp.Path());
    const std::string Ended = std::to_string(testing_support::EndedProcess());
    const std::string Alive = std::to_string(::getpid());
    struct Case {
        std::string Name;
        bool Locked; // its lock held (its process lives on in another process namespace)
        bool Swept;
    } const Cases[] = {
        {"vantlor-test-" + Ended + "-a1B2c3", false, true},
        {"vantlor-test-" + Ended + "-d4E5f6", true, false},
        {"vantlor-test-" + Alive + "-g7H8i9", false, false},
        {"vantlor-other-" + Ended + "-j1K2l3", false, false},
        {"vantlor-test-" + Ended, false, false},
        {"vantlor-test-x" + Ended + "-m4N5o6", false, false},
    };
    std::vector<int> Locks;
    for (const Case& C : Cases) {
        fs::create_directory(Temp / C.Name);
        Fill(Temp / C.Name, Temp / "missing");
        if (!C.Locked) continue;
        Locks.push_back(::open((Temp / C.Name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_EQ(::flock(Locks.back(), LOCK_EX | LOCK_NB), 0);
    }
    RemoveDeadPrivateFolders(kKind);
    for (const Case& C : Cases)
        EXPECT_EQ(!fs::exists(Temp / C.Name), C.Swept) << C.Name;
    for (const int Lock : Locks)
        ::close(Lock);
}

} // namespace
