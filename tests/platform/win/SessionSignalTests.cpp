// Signals always end a program, also one whose window refuses to let the session end: the first signal
// asks every window (and is refused here), a second one ends the program at once with that signal, and
// without a second one the first ends it once its grace has passed. A program that agreed and is
// ending its own way is left to finish, however long that takes, and so is one that is still starting
// when the signal comes: its windows hear the signal once its loop runs. While a program holds the
// session's end (taking a finished file to the disk), no signal ends it: the grace counts from the end
// of the hold, and a second signal ends it only then; but a hold that never goes (a flush that does not
// return) gives way to the third signal, or to any that comes the hold's limit after the first.
// Ended its own way, its private folders go with it; ended by a signal, whose handler touches no file
// system (one may have stopped answering), they go with the next program's sweep.
#include "tests/platform/win/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::RunUntil;

// Longer than any test waits: the grace of the cases that end by their second signal.
constexpr const char* kGraceBeyondTheTest = "3600000";
// Short: the agreeing program lingers several of them after its loop ended.
constexpr const char* kShortGrace = "200";

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

using wintest::LookAgainSoon;

// The private folders of the process Pid (the child's, for which nothing lets go).
std::vector<std::string> PrivateFoldersOf(pid_t Pid) {
    const std::string Start = "vantlor-session-" + std::to_string(Pid) + "-";
    std::vector<std::string> Found;
    for (const std::string& Entry : testing_support::EntriesOf(std::filesystem::temp_directory_path()))
        if (Entry.rfind(Start, 0) == 0) Found.push_back(Entry);
    return Found;
}

TEST(SessionSignalTest, ASecondSignalOrTheGraceEndsAProgramThatDoesNotEndItsLoop) {
    struct Case {
        const char* Name;
        const char* Window; // "refuse" or "agree"
        std::vector<int> Signals;
        const char* Grace;                // nullptr: the window system's own
        std::string Marks;                // once the first signal has been heard
        int EndsBy;                       // the signal that ends it, 0: it returns 0 itself
        std::string SignalAt = "ready\n"; // the marks at which the first signal is sent
        std::string AtEnd = "";           // how the marks end once it ended (a hold let go last)
    } const Cases[] = {
        {"a second SIGTERM", "refuse", {SIGTERM, SIGTERM}, kGraceBeyondTheTest, "ready\nrefused\n", SIGTERM},
        {"Ctrl+C after SIGTERM",
         "refuse",
         {SIGTERM, SIGINT},
         kGraceBeyondTheTest,
         "ready\nrefused\n",
         SIGINT},
        {"no second signal: the grace runs out", "refuse", {SIGTERM}, nullptr, "ready\nrefused\n", SIGTERM},
        {"agreed: its end outlasts the grace", "agree", {SIGTERM}, kShortGrace, "ready\nended\n", 0},
        {"signalled while starting: its start outlasts the grace",
         "slow",
         {SIGTERM},
         kShortGrace,
         "starting\nready\nended\n",
         0,
         "starting\n"},
        {"a second signal under a hold ends it once the hold goes",
         "hold",
         {SIGTERM, SIGTERM},
         kGraceBeyondTheTest,
         "ready\nrefused\n",
         SIGTERM,
         "ready\n",
         "released\n"},
        {"under a hold the grace counts from its end",
         "hold",
         {SIGHUP},
         kShortGrace,
         "ready\nrefused\n",
         SIGHUP,
         "ready\n",
         "released\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Scratch;
        const std::string Marks = Scratch.Path() + "/marks";
        std::vector<std::string> Args{VANTLOR_SESSION_CHILD, Marks, C.Window};
        if (C.Grace) Args.push_back(C.Grace);
        wintest::ChildProcess Child;
        ASSERT_TRUE(Child.Start(Args, {"VANTLOR_BACKEND=headless"}));
        ASSERT_TRUE(RunUntil([&] { return ReadAll(Marks) == C.SignalAt; }, LookAgainSoon));
        const pid_t Pid = Child.Pid();
        EXPECT_EQ(PrivateFoldersOf(Pid).size(), 1u);
        Child.Signal(C.Signals[0]);
        // The marks may grow on meanwhile (a hold goes): they begin with those of the first signal.
        const auto Heard = [&] { return ReadAll(Marks).rfind(C.Marks, 0) == 0; };
        ASSERT_TRUE(RunUntil([&] { return Heard() || Child.Ended(); }, LookAgainSoon));
        EXPECT_TRUE(Heard()) << ReadAll(Marks);
        if (C.Signals.size() > 1) {
            EXPECT_FALSE(Child.Ended()) << "the refusal keeps it running";
            Child.Signal(C.Signals[1]);
        }
        if (!RunUntil([&] { return Child.Ended(); }, LookAgainSoon)) Child.Stop(SIGKILL);
        EXPECT_EQ(Child.EndSignal(), C.EndsBy);
        if (!C.AtEnd.empty()) {
            const std::string Seen = ReadAll(Marks);
            EXPECT_TRUE(Seen.size() >= C.AtEnd.size() &&
                        Seen.compare(Seen.size() - C.AtEnd.size(), C.AtEnd.size(), C.AtEnd) == 0)
                << Seen;
        }
        if (!C.EndsBy) EXPECT_EQ(Child.Wait(), 0);
        EXPECT_EQ(PrivateFoldersOf(Pid).size(), C.EndsBy ? 1u : 0u);
        RemoveDeadPrivateFolders("session");
        EXPECT_EQ(PrivateFoldersOf(Pid), std::vector<std::string>{});
    }
}

// How many times Text holds Part.
std::size_t Count(const std::string& Text, const std::string& Part) {
    std::size_t N = 0;
    for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        ++N;
    return N;
}

// A program whose hold never goes: each signal that does not end it says so ("heard", as a program
// says which file it is finishing); the one that ends it says where the result is ("kept") and by
// which signal it ends, and ends it with that signal.
TEST(SessionSignalTest, AHoldThatNeverGoesGivesWayToTheThirdSignalOrOnePastItsLimit) {
    constexpr const char* kShortLimit = "300";
    struct Case {
        const char* Name;
        std::vector<int> Signals;
        const char* Limit;
        bool PastTheLimit; // the last signal comes the limit after the first was heard
    } const Cases[] = {
        {"the third signal", {SIGTERM, SIGINT, SIGHUP}, kGraceBeyondTheTest, false},
        {"a second one past the limit", {SIGHUP, SIGTERM}, kShortLimit, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Scratch;
        const std::string Marks = Scratch.Path() + "/marks";
        wintest::ChildProcess Child;
        ASSERT_TRUE(Child.Start({VANTLOR_SESSION_CHILD, Marks, "stuck", kGraceBeyondTheTest, C.Limit},
                                {"VANTLOR_BACKEND=headless"}));
        ASSERT_TRUE(RunUntil([&] { return ReadAll(Marks) == "ready\n"; }, LookAgainSoon));
        std::chrono::steady_clock::time_point FirstHeard;
        for (std::size_t I = 0; I + 1 < C.Signals.size(); ++I) {
            Child.Signal(C.Signals[I]);
            ASSERT_TRUE(RunUntil([&] { return Count(ReadAll(Marks), "heard\n") == I + 1 || Child.Ended(); },
                                 LookAgainSoon));
            if (I == 0) FirstHeard = std::chrono::steady_clock::now();
            EXPECT_FALSE(Child.Ended()) << ReadAll(Marks);
        }
        if (C.PastTheLimit) {
            const auto Limit = std::chrono::milliseconds(std::stoi(C.Limit));
            RunUntil([&] { return std::chrono::steady_clock::now() >= FirstHeard + Limit; }, LookAgainSoon);
        }
        Child.Signal(C.Signals.back());
        if (!RunUntil([&] { return Child.Ended(); }, LookAgainSoon)) Child.Stop(SIGKILL);
        EXPECT_EQ(Child.EndSignal(), C.Signals.back());
        const std::string Seen = ReadAll(Marks);
        const int Last = C.Signals.back();
        const std::string End = std::string("kept\nwin_session_child: ended by ") +
                                (Last == SIGTERM  ? "SIGTERM"
                                 : Last == SIGINT ? "SIGINT"
                                                  : "SIGHUP") +
                                "\n";
        EXPECT_EQ(Count(Seen, "heard\n"), C.Signals.size() - 1) << Seen;
        EXPECT_EQ(Count(Seen, "kept\n"), 1u) << Seen;
        EXPECT_TRUE(Seen.size() >= End.size() && Seen.compare(Seen.size() - End.size(), End.size(), End) == 0)
            << Seen;
        // Ended by the signal, its private folder goes with the next sweep.
        RemoveDeadPrivateFolders("session");
    }
}

} // namespace
