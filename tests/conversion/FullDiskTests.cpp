// A conversion onto a full disk: the conversion tool runs as a child process whose files may not
// grow past a limit (the signal such a write raises is ignored, so the write itself fails, as it
// does on a full disk). Writes that fail while encoding and writes that fail only when the file is
// finished both end the run with the encoding-failure result, and the log names the cause.

#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string Tool = testing_support::BinDir() + "/dvdconvert";
const std::string Dvd = testing_support::DvdDir() + "/tests/multi";
constexpr int kDone = 0; // the engine's results, as the tool's exit code
constexpr int kEncodingError = 4;
constexpr std::uintmax_t kNoLimit = 0;
// Far less than the title's samples: the writes fail while encoding.
constexpr std::uintmax_t kEarlyLimit = 64 * 1024;
constexpr const char* kFullDiskCause = "File too large"; // the system's text for the failed write

struct ToolRun {
    int ExitCode = -1;
    std::string Log; // what the tool wrote to its error stream
};

// Converts title 1, audio stream 1 of the test DVD into Output with the WAVE plug-in; the child's
// files may not grow past Limit bytes (kNoLimit: no limit).
ToolRun Convert(const std::string& Output, std::uintmax_t Limit, const std::string& LogPath) {
    ToolRun run;
    int log = ::open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0) {
        ADD_FAILURE() << "cannot create " << LogPath;
        return run;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(log, STDERR_FILENO);
        ::dup2(log, STDOUT_FILENO);
        if (Limit != kNoLimit) {
            rlimit limit{Limit, Limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        }
        ::execl(Tool.c_str(), Tool.c_str(), Dvd.c_str(), "1", "1", "Encoder_WAVE.dll", Output.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(log);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the conversion tool did not run to its end";
        return run;
    }
    run.ExitCode = WEXITSTATUS(status);
    std::ifstream in(LogPath);
    std::ostringstream text;
    text << in.rdbuf();
    run.Log = text.str();
    return run;
}

TEST(FullDiskTest, FailedWritesEndTheRunWithTheEncodingFailureAndTheirCause) {
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "/title.wav";
    const std::string log = folder.Path() + "/log.txt";

    ToolRun unlimited = Convert(output, kNoLimit, log);
    ASSERT_EQ(unlimited.ExitCode, kDone) << unlimited.Log;
    const std::uintmax_t complete = std::filesystem::file_size(output);
    ASSERT_GT(complete, kEarlyLimit);

    struct Case {
        const char* Name;
        std::uintmax_t Limit;
        const char* FailingCall; // the plug-in call whose failure the log reports
    };
    // One byte short of the whole file: every block of samples is taken (the file's buffer holds
    // the tail), and only the writes that finish the file fail.
    const Case cases[] = {
        {"while encoding", kEarlyLimit, "Encode failed"},
        {"at the end of the file", complete - 1, "Close failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(output);
        ToolRun run = Convert(output, c.Limit, log);
        EXPECT_EQ(run.ExitCode, kEncodingError) << run.Log;
        EXPECT_NE(run.Log.find(c.FailingCall), std::string::npos) << run.Log;
        EXPECT_NE(run.Log.find(kFullDiskCause), std::string::npos) << run.Log;
        EXPECT_LE(std::filesystem::file_size(output), c.Limit);
    }
}

} // namespace
