// A complete result the conversion tools kept under its temporary name (its folder took no name for
// it, or its run ended while it was finished) is known for one by its name alone, wherever and by whomever it
// is looked at: the next run in its folder keeps it in every environment a run can have, after whatever the
// user does with it, and a tool ended while the file system it writes to stopped answering ends at once and
// says truly where the result is. The tools run as a shell starts them.
#include "platform/core/WholeFile.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FinishWatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WritableMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kept_result {

namespace fs = std::filesystem;
using testing_support::Count;
using testing_support::Finishing;
using testing_support::ReadLog;
using testing_support::SignalInTurn;
using testing_support::StartTool;
using testing_support::TempFolder;

const std::string Tool = "dvdconvert";
// The cells DVD's title 2: six seconds of sound.
constexpr double kSeconds = 6.0;
const std::vector<int> kThreeSignals = {SIGTERM, SIGTERM, SIGTERM};

std::vector<std::string> WaveInto(const std::string& Output) {
    return {testing_support::DvdDir() + "/tests/cells", "2", "1", "Encoder_WAVE.dll", Output};
}

bool WholeResult(const std::string& Path) {
    const testing_support::AudioProbe Probe = testing_support::ProbeAudio(Path);
    return Probe.Error.empty() && std::abs(Probe.Seconds - kSeconds) < 0.1;
}

std::string Bytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// A complete result as the tool keeps it under its complete temporary name: its run into Folder
// completes, but the folder takes no name for the file (the name and the name beside it are refused, as
// a folder made read-only refuses them). Its name in Folder; "" where the run did not leave one (told
// as a failure).
std::string KeptByTheTool(const TempFolder& Logs, const std::string& Folder) {
    const std::string Log = Logs / "kept.txt";
    testing_support::HeldRenames Held;
    const pid_t Child = StartTool(Tool, WaveInto(Folder + "/title.wav"), Log, [&] {
        if (!Held.HoldInChild().empty()) ::_exit(126);
    });
    if (Child < 0 || !Held.Take(Child)) return "";
    for (int Renaming = 0; Held.Next(); ++Renaming)
        Held.Answer(Renaming == 0 ? 0 : EACCES);
    constexpr int kKeptElsewhere = 6; // the exit status of a run that completed, a file under another name
    EXPECT_TRUE(WIFEXITED(Held.Status()) && WEXITSTATUS(Held.Status()) == kKeptElsewhere)
        << Held.Status() << ReadLog(Log);
    for (const std::string& Name : testing_support::EntriesOf(Folder))
        if (Name.ends_with(".written.wav")) {
            EXPECT_NE(ReadLog(Log).find("the result is in " + Folder + "/" + Name), std::string::npos)
                << ReadLog(Log);
            return Name;
        }
    ADD_FAILURE() << "no complete result was kept:\n" << ReadLog(Log);
    return "";
}

// Runs the tool into Folder as Prepare sets its process up (its environment, its user), writing Name;
// it completes.
// Where complete results of earlier runs lie there, it says so once, naming them, and nothing else.
void RunThere(const TempFolder& Logs, const std::string& Folder, const std::function<void()>& Prepare = {},
              const std::string& Name = "other.wav") {
    const std::string Log = Logs / "next.txt";
    std::string Earlier;
    for (const std::string& Note : LeftoversNotes(LeftoversIn(Folder)))
        Earlier += Tool + ": " + Note + "\n";
    const auto [Status, Told] = testing_support::RunTool(Tool, WaveInto(Folder + "/" + Name), Log, Prepare);
    EXPECT_EQ(Status, 0) << Told;
    EXPECT_EQ(Told, Earlier);
    EXPECT_TRUE(WholeResult(Folder + "/" + Name));
}

// Lays out Folder as a killed run and earlier releases leave it beside a kept result: the file a run
// killed while it wrote left (which the next run removes, so that its sweep shows it ran) and an
// earlier release's temporary (kept: only its lost records could tell it from a result).
void LeftBeside(const std::string& Folder, pid_t Ended) {
    const std::string Serial = std::to_string(Ended);
    const std::string Cut = Folder + "/.title.~vantlor-" + Serial + "-7-" + WriterPlace() + ".writing.wav";
    std::ofstream(Cut) << "cut short";
    ::chmod(Cut.c_str(), 0644 | S_ISVTX); // the mark of a file being written
    std::ofstream(Folder + "/.title.~vantlor-" + Serial + "-8.part.wav") << "an earlier release's";
}

// Every environment a run can have, as a cron job, a service, sudo or another user start it: the next
// run in the folder keeps the complete result, byte for byte, and removes only the killed run's file.
TEST(KeptResultTest, ACompleteResultSurvivesTheNextRunInEveryEnvironment) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    TempFolder Made, Logs;
    const std::string Kept = KeptByTheTool(Logs, Made.Path());
    ASSERT_NE(Kept, "");
    const std::string Result = Bytes(Made / Kept);
    ASSERT_TRUE(WholeResult(Made / Kept));
    const pid_t Ended = testing_support::EndedProcess();
    struct Case {
        const char* Name;
        std::function<void()> Prepare; // in the tool's process
        bool Ordinary = false;         // the folder is an ordinary user's
    };
    const auto Unset = [](const char* Name) { return [Name] { ::unsetenv(Name); }; };
    const auto Set = [](const char* Name, std::string Value) {
        return [Name, Value] { ::setenv(Name, Value.c_str(), 1); };
    };
    const Case Cases[] = {
        {"HOME unset", Unset("HOME")},
        {"HOME relative", Set("HOME", "relative/home")},
        {"another user's HOME (sudo)", Set("HOME", "/home/nobody-else")},
        {"an ordinary user with the superuser's HOME", [] { testing_support::BecomeOrdinaryUser(); }, true},
        {"XDG_STATE_HOME unset", Unset("XDG_STATE_HOME")},
        {"XDG_STATE_HOME relative", Set("XDG_STATE_HOME", "state")},
        {"XDG_STATE_HOME unwritable", Set("XDG_STATE_HOME", "/proc/version/state")},
        {"env -i", [] { ::clearenv(); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Out;
        fs::copy_file(Made / Kept, Out / Kept);
        LeftBeside(Out.Path(), Ended);
        const std::vector<std::string> Left = {
            Kept, ".title.~vantlor-" + std::to_string(Ended) + "-8.part.wav", "other.wav"};
        if (C.Ordinary) testing_support::HandOver({Out.Path()});
        RunThere(Logs, Out.Path(), C.Prepare);
        std::vector<std::string> Want = Left;
        std::sort(Want.begin(), Want.end());
        EXPECT_EQ(testing_support::EntriesOf(Out.Path()), Want);
        EXPECT_TRUE(Bytes(Out / Kept) == Result) << "the kept result changed";
    }
}

// Two media mounted in turn at one folder, as sticks without a label are: two small file-system images.
// "" where this process may mount them, else why not.
std::string MountImage(const std::string& Image, const std::string& At) {
    const std::string Mount = "mount -o loop '" + Image + "' '" + At + "' >/dev/null 2>&1";
    return std::system(Mount.c_str()) == 0 ? "" : "cannot mount a file-system image here";
}

// Every user action on a kept result the README names, then a run where it lies (its sweep): moved
// into another folder keeping its name; its folder renamed; its medium taken out while another medium
// stood at its mount point and a run wrote there, then mounted again; deleted, which leaves nothing
// of it and no word of it.
TEST(KeptResultTest, ACompleteResultSurvivesWhatTheUserDoesWithIt) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    TempFolder Made, Logs;
    const std::string Kept = KeptByTheTool(Logs, Made.Path());
    ASSERT_NE(Kept, "");
    const std::string Result = Bytes(Made / Kept);
    const auto Survived = [&](const std::string& Folder) {
        EXPECT_TRUE(Bytes(Folder + "/" + Kept) == Result) << "the kept result is not in " << Folder;
    };
    {
        SCOPED_TRACE("moved into another folder, keeping its name");
        TempFolder Root;
        fs::create_directories(Root / "first");
        fs::create_directories(Root / "second");
        fs::copy_file(Made / Kept, Root / ("first/" + Kept));
        fs::rename(Root / ("first/" + Kept), Root / ("second/" + Kept));
        RunThere(Logs, Root / "first");
        RunThere(Logs, Root / "second");
        Survived(Root / "second");
    }
    {
        SCOPED_TRACE("its folder renamed");
        TempFolder Root;
        fs::create_directories(Root / "before");
        fs::copy_file(Made / Kept, Root / ("before/" + Kept));
        fs::rename(Root / "before", Root / "after");
        fs::create_directories(Root / "before");
        RunThere(Logs, Root / "before");
        RunThere(Logs, Root / "after");
        Survived(Root / "after");
    }
    {
        SCOPED_TRACE("deleted");
        TempFolder Out;
        fs::copy_file(Made / Kept, Out / Kept);
        fs::remove(Out / Kept);
        RunThere(Logs, Out.Path());
        EXPECT_EQ(testing_support::EntriesOf(Out.Path()), std::vector<std::string>{"other.wav"});
    }
    if (::geteuid() != 0) return; // mounting a medium needs the superuser
    SCOPED_TRACE("its medium mounted again after another stood at its mount point");
    TempFolder Root;
    const std::string Stick = Root / "NO NAME";
    fs::create_directories(Stick);
    for (const char* Image : {"a.img", "b.img"}) {
        std::ofstream(Root / Image) << "";
        fs::resize_file(Root / Image, std::uintmax_t{4} << 20);
        const std::string Make = "mkfs.ext2 -q -F '" + (Root / Image) + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(Make.c_str()), 0) << "no mkfs.ext2 (scripts/setup installs e2fsprogs)";
    }
    const std::string Skipped = Root / "skipped";
    testing_support::ExpectInChild([&] {
        if (!testing_support::MakeMountsPrivate().empty() || !MountImage(Root / "a.img", Stick).empty()) {
            std::ofstream(Skipped) << "";
            return;
        }
        fs::copy_file(Made / Kept, Stick + "/" + Kept);
        RunThere(Logs, Stick);
        ASSERT_EQ(::umount(Stick.c_str()), 0);
        ASSERT_EQ(MountImage(Root / "b.img", Stick), "");
        RunThere(Logs, Stick);
        ASSERT_EQ(::umount(Stick.c_str()), 0);
        ASSERT_EQ(MountImage(Root / "a.img", Stick), "");
        RunThere(Logs, Stick);
        Survived(Stick);
        EXPECT_EQ(::umount(Stick.c_str()), 0);
    });
    if (fs::exists(Skipped)) GTEST_SKIP() << "this process may not mount a medium";
}

// The finish of a tool's output on a file system served by a daemon (a share, a folder shown through a
// FUSE daemon) whose daemon stops answering at one of the finish's calls, from the renaming to the
// complete name to the last close: at the first call of each kind the finish makes (a renaming, a look,
// a flush of the file, of its folder...), in turn. Three SIGTERMs end the tool while the daemon is still
// stopped, without a SIGKILL, and it says where the complete result is; once the daemon goes on, a
// place told holds the whole result, which the later runs in that folder keep.
TEST(KeptResultTest, TheThirdSignalEndsTheToolAtEveryCallOfTheFinishOnAStoppedMount) {
    TempFolder Root;
    const std::string Backing = Root / "backing";
    const std::string Mount = Root / "mount";
    fs::create_directories(Backing);
    fs::create_directories(Mount);
    if (const std::string Why = testing_support::WhyNotInChild([&] {
            const std::string Private = testing_support::MakeMountsPrivate();
            return Private.empty() ? testing_support::TWritableMount(Backing, Mount).Why() : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        ASSERT_EQ(testing_support::MakeMountsPrivate(), "");
        // The finishing a tool leaves behind when it ends comes to this process, which waits for it.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const pid_t Test = ::getpid(); // whose looks at the results are no calls of the finish
        testing_support::TFinishWatch Watch([Test](pid_t Thread) { return Thread == Test; });
        testing_support::TWritableMount Served(Backing, Mount,
                                               [&](const auto& Call) { return Watch.Answer(Call); });
        ASSERT_EQ(Served.Why(), "");
        const auto Pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        TempFolder Logs;
        // The finish's calls, watched through a run that ends as it should.
        Watch.Watch("first", -1);
        RunThere(Logs, Mount, {}, "first.wav");
        const std::vector<int> Stops = Watch.FirstOfEachKind();
        EXPECT_GE(Stops.size(), 4u) << "the finish made fewer kinds of call than it must";
        std::chrono::steady_clock::duration Longest{};
        std::map<std::string, std::string> Kept; // each result told, and its bytes
        for (const int K : Stops) {
            SCOPED_TRACE("stopped at the finish's call " + std::to_string(K) + ", of kind " +
                         std::to_string(Watch.KindOf(K)));
            const std::string Name = "title-" + std::to_string(K);
            const std::string Named = Mount + "/" + Name + ".wav";
            const std::string Log = Logs / Name;
            Watch.Watch(Name, K);
            const pid_t Child = StartTool(Tool, WaveInto(Named), Log);
            int Status = 0;
            ASSERT_TRUE(testing_support::RunUntil(
                [&] { return Served.Stopped() || ::waitpid(Child, &Status, WNOHANG) == Child; }, Pause));
            ASSERT_TRUE(Served.Stopped()) << "the tool ended without the call:\n" << ReadLog(Log);
            ASSERT_TRUE(SignalInTurn(Child, kThreeSignals, Log, Finishing(Tool, Named))) << ReadLog(Log);
            const auto Signalled = std::chrono::steady_clock::now();
            ASSERT_TRUE(
                testing_support::RunUntil([&] { return ::waitpid(Child, &Status, WNOHANG) == Child; }, Pause))
                << "the tool did not end:\n"
                << ReadLog(Log);
            Longest = std::max(Longest, std::chrono::steady_clock::now() - Signalled);
            EXPECT_TRUE(Served.Stopped()) << "the tool waited for the daemon";
            const std::string Told = ReadLog(Log);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGTERM) << Status << Told;
            EXPECT_EQ(Count(Told, Finishing(Tool, Named)), 2u) << Told;
            const std::vector<std::string> Places = testing_support::ToldPlaces(Told);
            ASSERT_FALSE(Places.empty()) << Told;
            // No SIGKILL: the daemon goes on, and the finishing left behind ends its step and stops.
            Watch.Watch("", -1);
            Served.Continue();
            ASSERT_TRUE(testing_support::RunUntil(
                [&] {
                    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                    }
                    return testing_support::ChildrenOf(::getpid()) == std::vector<pid_t>{Served.Daemon()};
                },
                Pause));
            std::string Holder;
            for (const std::string& Place : Places)
                if (Holder.empty() && fs::exists(Place)) Holder = Place;
            ASSERT_NE(Holder, "") << "no place told holds the result:\n" << Told;
            EXPECT_TRUE(WholeResult(Holder)) << Holder;
            Kept[Holder] = Bytes(Holder);
        }
        // Each run after the first swept the folder; one more does.
        RunThere(Logs, Mount);
        for (const auto& [Path, Result] : Kept)
            EXPECT_TRUE(Bytes(Path) == Result) << "a later run did not keep " << Path;
        std::cout << "stopped at " << Stops.size() << " kinds of call of the finish; the tool ended at most "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Longest).count()
                  << " ms after the third signal\n";
    });
}

} // namespace kept_result
