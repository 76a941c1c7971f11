// A program's run ended by a signal or a kill at a step across the end of its output file (its last
// bytes, the proof that it is complete, its flush, its name), as the tests of the tools and of the
// window step it: the step counts from the moment the file being written holds most of its bytes, the
// flushes may be slow (a slow stick), and after the run (and the finisher it left) ended and the next
// run's sweep, what had its complete name is kept and every place told holds the result.
#pragma once

#include "platform/core/WholeFile.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

using EndClock = std::chrono::steady_clock;

// How far apart the steps across the end lie: around the proof (the complete name) as a run no signal
// ends measured it, from the moment the file holds kEndMarkAt of its bytes. How many steps each way of
// ending takes: Steps, or VANTLOR_END_STEPS (a longer look than CI's).
inline constexpr auto kEndStep = std::chrono::microseconds(1500);
inline constexpr double kEndMarkAt = 0.9;
// How often the file and the folder are looked at meanwhile.
inline constexpr auto kEndLook = std::chrono::microseconds(700);
inline int EndSteps(int Steps) {
    const char* Asked = std::getenv("VANTLOR_END_STEPS");
    return Asked && std::atoi(Asked) > 0 ? std::atoi(Asked) : Steps;
}
// A slow stick: each flush is answered this much later.
inline constexpr auto kSlowFlush = std::chrono::milliseconds(40);

inline std::string BytesOf(const std::string& Path) {
    std::error_code Missing;
    const auto Size = std::filesystem::file_size(Path, Missing);
    if (Missing) return "";
    std::string Bytes(Size, '\0');
    std::ifstream(Path, std::ios::binary).read(Bytes.data(), std::streamsize(Size));
    return Bytes;
}

// Every flush of a child (and of the programs it starts) answered only kSlowFlush later, as on a slow
// medium. Made before the fork; HoldInChild runs in the child, Take in the test.
class TSlowFlushes : public SupervisedChild {
public:
    std::string HoldInChild() {
        int Listener = -1;
        const std::string Installed = FilterFileFlushes(SECCOMP_RET_USER_NOTIF, true, &Listener);
        return HandOver(Installed, Listener);
    }
    bool Take(pid_t Child) {
        if (!SupervisedChild::Take(Child)) return false;
        FAnswering = std::thread([this] {
            while (!FStop) {
                pollfd Ready{FListener, POLLIN, 0};
                if (::poll(&Ready, 1, 1) != 1) continue;
                if (!(Ready.revents & POLLIN)) return;
                seccomp_notif Call{};
                if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Call) != 0) continue;
                std::this_thread::sleep_for(kSlowFlush);
                (void)LetHeldCallGo(FListener, Call.id);
            }
        });
        return true;
    }
    ~TSlowFlushes() {
        FStop = true;
        if (FAnswering.joinable()) FAnswering.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::thread FAnswering;
};

// The names that came into Folder (made or renamed there) while it is watched.
class TFolderEvents {
public:
    explicit TFolderEvents(const std::string& Folder) : FEvents(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        ::inotify_add_watch(FEvents, Folder.c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~TFolderEvents() { ::close(FEvents); }
    TFolderEvents(const TFolderEvents&) = delete;
    TFolderEvents& operator=(const TFolderEvents&) = delete;
    const std::set<std::string>& Names() {
        alignas(inotify_event) char Buffer[4096];
        for (ssize_t N; (N = ::read(FEvents, Buffer, sizeof Buffer)) > 0;)
            for (char* P = Buffer; P < Buffer + N;) {
                const auto* Event = reinterpret_cast<const inotify_event*>(P);
                if (Event->len > 0) FNames.insert(Event->name);
                P += sizeof(inotify_event) + Event->len;
            }
        return FNames;
    }

private:
    int FEvents;
    std::set<std::string> FNames;
};

// Reaps this process's children until none is left: the program, and the finisher it left behind
// (which comes to this process, a subreaper).
inline bool AllChildrenEnded() {
    return RunUntil(
        [] {
            pid_t Ended;
            while ((Ended = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
            }
            return Ended < 0 && errno == ECHILD;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

// How a run is ended: its signals, sent a millisecond apart (SIGKILL alone: killed).
struct TEnding {
    const char* Name;
    std::vector<int> Signals;
};

inline const std::vector<TEnding>& EndingsAcrossTheEnd() {
    static const std::vector<TEnding> Endings = {
        {"kill -9", {SIGKILL}},
        {"SIGTERM", {SIGTERM}},
        {"SIGTERM twice", {SIGTERM, SIGTERM}},
        {"SIGTERM three times", {SIGTERM, SIGTERM, SIGTERM}},
    };
    return Endings;
}

// Starts the program whose run writes Final and is ended, its output and error streams going to Log;
// Prepare runs in its process first ("" or why not). Its number, or -1.
using TStartRun = std::function<pid_t(const std::string& Final, const std::string& Log,
                                      const std::function<std::string()>& Prepare)>;

// One run that writes Final (whose whole content is Whole), ended by E's signals at Delay after its file
// holds kEndStepsFrom of its bytes (a negative Delay: none is sent); Slow: its flushes are slow. The
// next run's sweep follows, and what had its complete name, what every place told and the name itself
// are checked. This process must be a subreaper. Returns the time from that mark to the proof (the
// complete name), where it came.
inline EndClock::duration RunAcrossTheEnd(const TStartRun& Start, const std::string& Final,
                                          const std::string& Whole, const TEnding& E,
                                          EndClock::duration Delay, bool Slow, const std::string& Log) {
    const std::string Folder = std::filesystem::path(Final).parent_path().string();
    TFolderEvents Events(Folder);
    TSlowFlushes Flushes;
    const pid_t Child = Start(Final, Log, [&] { return Slow ? Flushes.HoldInChild() : std::string(); });
    if (Child < 0 || (Slow && !Flushes.Take(Child))) {
        int Ended = 0;
        if (Child > 0) ::waitpid(Child, &Ended, 0);
        ADD_FAILURE() << "the program did not start (status " << Ended << "):\n" << ReadLog(Log);
        return {};
    }
    const std::size_t Mark = static_cast<std::size_t>(double(Whole.size()) * kEndMarkAt);
    EndClock::time_point MarkAt{};
    int Status = 0;
    bool Exited = false;
    std::string Writing;
    RunUntilChildGetsThere(
        Child,
        [&] {
            if (Writing.empty())
                for (const std::string& Name : EntriesOf(Folder))
                    if (Name[0] == '.') Writing = Folder + "/" + Name;
            struct stat Info {};
            if (!Writing.empty() && ::stat(Writing.c_str(), &Info) == 0 && std::size_t(Info.st_size) >= Mark)
                return (MarkAt = EndClock::now(), true);
            return Exited = ::waitpid(Child, &Status, WNOHANG) == Child;
        },
        [] { std::this_thread::sleep_for(kEndLook); }, "most of its file");
    if (MarkAt == EndClock::time_point{}) MarkAt = EndClock::now();
    if (!Exited && Delay >= EndClock::duration::zero()) {
        std::this_thread::sleep_until(MarkAt + Delay);
        for (std::size_t I = 0; I < E.Signals.size(); ++I) {
            if (I > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(Child, E.Signals[I]);
        }
    }
    // The proof, as the folder saw it come.
    EndClock::time_point ProofAt{};
    RunUntilChildGetsThere(
        Child,
        [&] {
            for (const std::string& Name : Events.Names())
                if (Name.find(".written.") != std::string::npos && ProofAt == EndClock::time_point{})
                    ProofAt = EndClock::now();
            return Exited || (Exited = ::waitpid(Child, &Status, WNOHANG) == Child);
        },
        [] { std::this_thread::sleep_for(kEndLook); }, "its end");
    EXPECT_TRUE(AllChildrenEnded()) << "a finisher did not end";
    const std::string Told = ReadLog(Log);
    const std::set<std::string> Came = Events.Names();
    // The next run there sweeps the folder first.
    RemoveDeadTemporaries(Folder);
    const auto Holds = [&](const std::string& Path) {
        std::error_code Missing;
        return std::filesystem::file_size(Path, Missing) == Whole.size() && !Missing && BytesOf(Path) == Whole;
    };
    // Whatever had its complete name is kept, under it or under the name asked for.
    for (const std::string& Name : Came)
        if (Name.find(".written.") != std::string::npos)
            EXPECT_TRUE(Holds(Folder + "/" + Name) || Holds(Final)) << Name << " was complete, and is lost\n"
                                                                    << Told;
    // Every place told holds the result.
    if (const std::vector<std::string> Places = ToldPlaces(Told); !Places.empty())
        EXPECT_TRUE(std::any_of(Places.begin(), Places.end(), Holds)) << "no place told holds it:\n" << Told;
    if (Told.find(Final + " is complete and was kept") != std::string::npos)
        EXPECT_TRUE(Holds(Final)) << Told;
    // Never part of a result under the name.
    if (std::filesystem::exists(Final))
        EXPECT_TRUE(Holds(Final)) << "a part stands under the name:\n" << Told;
    return ProofAt == EndClock::time_point{} ? EndClock::duration::zero() : ProofAt - MarkAt;
}

// Steps each ending across the end of runs that write FinalName in Root's folders, with and without slow
// flushes: EndSteps(Steps) steps kEndStep apart, centred on the proof as a run no signal ends measured
// it. The number of runs.
inline int StepAcrossTheEnd(const TStartRun& Start, const std::string& Root, const std::string& FinalName,
                            const std::string& Whole, int Steps) {
    namespace fs = std::filesystem;
    Steps = EndSteps(Steps);
    int Runs = 0;
    for (const bool Slow : {false, true}) {
        if (Slow && !WhyCallsCannotBeHeld().empty()) continue;
        const std::string Measured = Root + "/measure";
        fs::create_directories(Measured);
        const EndClock::duration ToProof =
            RunAcrossTheEnd(Start, Measured + "/" + FinalName, Whole, {"none", {}}, EndClock::duration(-1),
                            Slow, Root + "/log");
        fs::remove_all(Measured);
        for (const TEnding& E : EndingsAcrossTheEnd())
            for (int K = 0; K < Steps && !testing::Test::HasFatalFailure(); ++K) {
                const EndClock::duration Delay = std::max<EndClock::duration>(
                    ToProof + kEndStep * (K - Steps / 2), EndClock::duration::zero());
                SCOPED_TRACE(
                    std::string(E.Name) + (Slow ? ", slow flushes" : "") + ", " +
                    std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(Delay).count()) +
                    " us after the mark");
                const std::string Folder = Root + "/run-" + std::to_string(Runs++);
                fs::create_directories(Folder);
                RunAcrossTheEnd(Start, Folder + "/" + FinalName, Whole, E, Delay, Slow, Root + "/log");
                fs::remove_all(Folder);
            }
    }
    return Runs;
}

} // namespace testing_support
