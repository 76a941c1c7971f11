// The conversion tools as they start, run as child processes: the private folders that ended processes
// left under TMPDIR go (a live process's stays), and a source gone before it is opened (a file system
// whose daemon died) is told with the system's cause rather than as missing.

#include "platform/core/PrivateFolder.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tool_start {

using testing_support::RunTool;

TEST(ToolStartTest, AStartSweepsThePrivateFoldersOfEndedProcesses) {
    testing_support::TempFolder folder;
    const std::string tmp = folder / "tmp";
    std::filesystem::create_directories(tmp);
    const std::string ended = "vantlor-dvd-" + std::to_string(testing_support::EndedProcess()) + "-a1B2c3";
    std::filesystem::create_directories(tmp + "/" + ended + "/VIDEO_TS");
    std::unique_ptr<TPrivateFolder> live;
    {
        const testing_support::ScopedEnv in("TMPDIR", tmp);
        live = std::make_unique<TPrivateFolder>("dvd");
    }
    const auto [exit, told] = RunTool("dvdinfo", {testing_support::DvdDir() + "/tests/cells"}, folder / "log",
                                      [&] { ::setenv("TMPDIR", tmp.c_str(), 1); });
    EXPECT_EQ(exit, 0) << told;
    EXPECT_EQ(testing_support::EntriesOf(tmp),
              std::vector<std::string>{std::filesystem::path(live->Path()).filename().string()});
}

// In a process whose mounts no other process sees; skipped where this machine gives it none.
TEST(ToolStartTest, ASourceGoneFromTheStartIsToldWithItsCause) {
    testing_support::TempFolder folder;
    const std::string gone = folder / "gone";
    std::filesystem::create_directories(gone);
    const auto mountGone = [&] {
        const std::string why = testing_support::MakeMountsPrivate();
        return why.empty() ? testing_support::MountGoneFileSystem(gone) : why;
    };
    if (const std::string why = testing_support::WhyNotInChild(mountGone); !why.empty()) GTEST_SKIP() << why;
    const std::string dvd = gone + "/dvd";
    const std::string out = folder / "title.wav";
    const struct {
        const char* Tool;
        std::vector<std::string> Args;
    } cases[] = {
        {"dvdinfo", {dvd}},
        {"dvdconvert", {dvd, "1", "1", "Encoder_WAVE.dll", out}},
        {"dvdvideoconvert", {dvd, "1", "1", testing_support::BinDir() + "/profiles/3GP_Mobile.pf", out}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tool);
        const auto [exit, told] = RunTool(c.Tool, c.Args, folder / "log", [&] {
            if (!mountGone().empty()) ::_exit(126);
        });
        EXPECT_EQ(exit, 1) << told;
        // The source named once, by the cause.
        EXPECT_EQ(told, std::string(c.Tool) + ": not a readable DVD source: " + dvd +
                            " is gone: Transport endpoint is not connected\n");
    }
}

} // namespace tool_start
