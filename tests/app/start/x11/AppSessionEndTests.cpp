// The end of the session with the real vantlor as a child process: SIGTERM (a desktop's logout or a
// kill), SIGINT (Ctrl+C), SIGHUP (its terminal closed) and the loss of its X server each close it as its
// close button does, so it ends with status 0 and has written its settings file. In the sanitizer build the
// program's leak check runs at its end, the lost server's case too: whatever the shutdown leaves behind fails
// it.
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SessionEndCase {
    const char* Name;
    int Signal; // sent once the program runs; 0: its X server is stopped instead
    bool OnX11; // on a private X server of its own, else on the in-memory display
};

void PrintTo(const SessionEndCase& C, std::ostream* Out) {
    *Out << C.Name;
}

std::string ReadAll(const fs::path& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// True once the process has its own handler for the signal (bit sig - 1 of SigCgt).
bool Catches(pid_t Pid, int Signal) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(Line.substr(7), nullptr, 16) >> (Signal - 1)) & 1;
    return false;
}

class SessionEndTest : public ::testing::TestWithParam<SessionEndCase> {
protected:
    // The runtime folder's settings file is the program's: kept aside and put back afterwards.
    void SetUp() override {
        if (fs::exists(FSettings)) FSaved = ReadAll(FSettings);
        fs::remove(FSettings);
    }
    void TearDown() override {
        fs::remove(FSettings);
        if (FSaved) std::ofstream(FSettings) << *FSaved;
    }
    const fs::path FSettings = fs::path(testing_support::BinDir()) / "Vantlor.ini";
    std::optional<std::string> FSaved;
};

TEST_P(SessionEndTest, ClosesAsTheCloseButtonDoes) {
    const SessionEndCase& C = GetParam();
    x11test::PrivateDisplay Server;
    std::vector<std::string> Env{"VANTLOR_BACKEND=headless"};
    if (C.OnX11) {
        const std::string Name = Server.Start(false);
        if (Name.empty()) GTEST_SKIP() << "no X server (scripts/setup installs Xvfb)";
        Env = {"VANTLOR_BACKEND=x11", "DISPLAY=" + Name};
    }
    wintest::ChildProcess Vantlor;
    ASSERT_TRUE(Vantlor.Start({testing_support::BinDir() + "/vantlor"}, Env));
    if (C.OnX11) {
        // Connected once one of its windows shows; the probe leaves before the server goes.
        x11test::Probe Probe(Server.Name());
        ASSERT_TRUE(testing_support::RunUntil([&] { return Probe.WindowAt(512, 384) != 0; },
                                              x11test::LookAgainLater));
    } else {
        ASSERT_TRUE(testing_support::RunUntil([&] { return Catches(Vantlor.Pid(), SIGTERM); },
                                              x11test::LookAgainLater));
    }
    if (C.Signal)
        Vantlor.Signal(C.Signal);
    else
        Server.StopServer();
    if (!testing_support::RunUntil([&] { return Vantlor.Ended(); }, x11test::LookAgainLater))
        Vantlor.Stop(SIGKILL);
    EXPECT_EQ(Vantlor.Wait(), 0);
    const std::string Settings = ReadAll(FSettings);
    EXPECT_NE(Settings.find("[Settings]"), std::string::npos) << "the settings file was not written";
    EXPECT_NE(Settings.find("LangIndex="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndTest,
                         ::testing::Values(SessionEndCase{"Terminate", SIGTERM, false},
                                           SessionEndCase{"Interrupt", SIGINT, false},
                                           SessionEndCase{"Hangup", SIGHUP, false},
                                           SessionEndCase{"DisplayLost", 0, true}),
                         testing_support::NamedBy<&SessionEndCase::Name>());

} // namespace
