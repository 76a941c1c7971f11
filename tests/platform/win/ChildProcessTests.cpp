// The processes a test starts (X servers, window managers, the program) end with the test process,
// also where it is killed (a test runner's timeout kills a test program that hangs).
#include "tests/platform/win/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using testing_support::RunUntil;

constexpr const char* kPidFileVariable = "VANTLOR_TEST_CHILD_PID_FILE";

using wintest::LookAgainSoon;

// Ended: no such process, or one that has ended and waits for its parent (now the system's) to take
// its status.
bool Gone(pid_t Pid) {
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Skipped, State;
    if (!(Stat >> Skipped >> Skipped >> State)) return true;
    return State == "Z" || State == "X";
}

// The test program, run as a test runner runs it, with a program started and running while the test
// waits for ever: the runner's timeout kills it. The program goes with it instead of running on.
TEST(ChildProcess, EndsWithTheTestProcessKilledWhileItRuns) {
    testing_support::TempFolder Scratch;
    const std::string PidFile = Scratch / "child.pid";
    wintest::ChildProcess Test;
    ASSERT_TRUE(Test.Start(
        {"/proc/self/exe", "--gtest_also_run_disabled_tests",
         "--gtest_filter=ChildProcess.DISABLED_StartsAProgramAndWaitsForEver"},
        {std::string(kPidFileVariable) + "=" + PidFile, "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"},
        true));
    pid_t Program = 0;
    ASSERT_TRUE(RunUntil([&] { return (std::ifstream(PidFile) >> Program) && Program > 0; }, LookAgainSoon))
        << "the test program never started its program";
    ASSERT_FALSE(Gone(Program));
    Test.Signal(SIGKILL);
    Test.Wait();
    const bool Ended = RunUntil([&] { return Gone(Program); }, LookAgainSoon);
    EXPECT_TRUE(Ended) << "the program outlived the test process that started it";
    if (!Ended) ::kill(Program, SIGKILL);
}

TEST(ChildProcess, DISABLED_StartsAProgramAndWaitsForEver) {
    const char* PidFile = std::getenv(kPidFileVariable);
    ASSERT_NE(PidFile, nullptr);
    wintest::ChildProcess Program;
    ASSERT_TRUE(Program.Start({"sleep", "600"}, {}));
    // Whole or not at all: written aside and renamed into place.
    const std::string Aside = std::string(PidFile) + ".part";
    std::ofstream(Aside) << Program.Pid() << "\n";
    ASSERT_EQ(std::rename(Aside.c_str(), PidFile), 0) << errno;
    for (;;)
        ::pause();
}

// A program that is not there is no process: the callers skip what needs it.
TEST(ChildProcess, AProgramNotInstalledDoesNotStart) {
    wintest::ChildProcess Program;
    EXPECT_FALSE(Program.Start({"vantlor-no-such-program"}, {}));
    EXPECT_FALSE(Program.Start({"/nonexistent/vantlor-no-such-program"}, {}));
    EXPECT_TRUE(Program.Ended());
}

} // namespace
