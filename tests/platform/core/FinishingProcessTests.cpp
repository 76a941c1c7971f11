// A complete file is finished by the finisher program (vantlor-finish), started as the temporary is made:
// never by a fork of the program, so the program's size costs nothing and nothing constrains what the
// finishing may do. Each way a finishing can end is taken there and told back; a program killed once it
// said the file is complete loses nothing (the finisher names it alone), and a program killed before it
// said so leaves no result and no finisher holding the file (the next sweep takes it).
#include "platform/core/EndingSignals.h"
#include "platform/core/Files.h"
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/PlacesTold.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WritableMount.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>

#include <cstdint>

#include <initializer_list>

#include <linux/seccomp.h>

#include <sys/syscall.h>

#include <sys/ioctl.h>

#include <poll.h>

#include <sstream>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kWhole = "the whole result";

// How a finishing is led to end, and where it must end.
struct TWay {
    const char* Name;
    std::string Asked;                      // the name asked for, in the test's folder
    void (*Before)(const std::string& Dir); // what happens to the folder once the file is written
    TKeptFile::TPlace Place;
    std::string EndsAs;       // the result's name ("": none)
    bool Ordinary = false;    // run as an ordinary user (a read-only folder holds for it)
    bool FlushesFail = false; // every flush of the program and its finisher fails
};

// Every way a finishing can end.
std::vector<TWay> FinishingWays() {
    const std::string Long = std::string(300, 'a') + ".mp3";
    return {
        {"named", "Title.mp3", nullptr, TKeptFile::Named, "Title.mp3"},
        {"too long a name: shortened", Long, nullptr, TKeptFile::Renamed, std::string(251, 'a') + ".mp3"},
        {"a folder took the name, and the first number: numbered", "Title.mp3",
         [](const std::string& Dir) {
             ::mkdir((Dir + "/Title.mp3").c_str(), 0755);
             std::ofstream(Dir + "/Title (2).mp3") << "another";
         },
         TKeptFile::Renamed, "Title (3).mp3"},
        {"the disk refused it", "Title.mp3", nullptr, TKeptFile::Unwritten, "", false, true},
        {"the folder refused every name: left where written", "Title.mp3",
         [](const std::string& Dir) { ::chmod(Dir.c_str(), 0555); }, TKeptFile::Left, "", true},
        {"a name a folder takes whole, its extension 253 bytes: named", "a." + std::string(253, 'e'), nullptr,
         TKeptFile::Named, "a." + std::string(253, 'e')},
    };
}

// What the cases below hand the program they start afresh: its folder, and which way, or which moment.
constexpr const char* kFinishingFolderVariable = "VANTLOR_FINISHING_FOLDER";
constexpr const char* kFinishingWayVariable = "VANTLOR_FINISHING_WAY";
constexpr const char* kFinishingWordVariable = "VANTLOR_FINISHING_WORD";

// The program of the case below, started afresh by it: it finishes the file of one way in the folder it
// is handed, as the programs do, and checks where it ended.
TEST(FinishingProcess, DISABLED_FinishesOneWay) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    const char* Index = std::getenv(kFinishingWayVariable);
    ASSERT_TRUE(Folder && Index) << "run by the case below alone";
    const std::vector<TWay> Ways = FinishingWays();
    const TWay& Way = Ways.at(std::stoul(Index));
    const std::string Dir = Folder;
    if (Way.Ordinary) testing_support::BecomeOrdinaryUser({Dir});
    if (Way.FlushesFail) ASSERT_EQ(testing_support::FailFileFlushes(EIO), "");
    const std::string Final = Dir + "/" + Way.Asked;
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(!Writer.Failed() && Writer.Write(kWhole));
    ASSERT_TRUE(Writer.FinishedApart()) << "no finisher started";
    // The finisher program itself, not a copy of this one.
    const std::string Exe = "/proc/" + std::to_string(Writer.Finisher().Pid) + "/exe";
    EXPECT_EQ(std::filesystem::read_symlink(Exe).string(), FinisherProgram());
    if (Way.Before) Way.Before(Dir);
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    EXPECT_EQ(Kept.Place, Way.Place) << Kept.Note(Final);
    if (!Way.EndsAs.empty()) EXPECT_EQ(Kept.Path, Dir + "/" + Way.EndsAs);
    // Refused even its complete name, it is kept without the mark of a file being written.
    if (Way.Place == TKeptFile::Left) {
        EXPECT_TRUE(Kept.Marked);
        struct stat Info {};
        ASSERT_EQ(::stat(Kept.Path.c_str(), &Info), 0) << Kept.Path;
        EXPECT_FALSE(Info.st_mode & S_ISVTX);
    }
}

TEST(FinishingProcess, EveryWayEndsInTheFinisherProgram) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    const std::vector<TWay> Ways = FinishingWays();
    for (std::size_t I = 0; I < Ways.size(); ++I) {
        const TWay& Way = Ways[I];
        SCOPED_TRACE(Way.Name);
        testing_support::TempFolder Dir;
        // Each in a process of its own (the test program started afresh): an ordinary user's, or one
        // whose flushes fail, as the way asks.
        testing_support::ExpectTestAgain("FinishingProcess.DISABLED_FinishesOneWay",
                                         {std::string(kFinishingFolderVariable) + "=" + Dir.Path(),
                                          std::string(kFinishingWayVariable) + "=" + std::to_string(I)});
        ::chmod(Dir.Path().c_str(), 0755);
        if (!Way.EndsAs.empty()) EXPECT_EQ(Dir.Read(Way.EndsAs), kWhole);
        if (Way.Place == TKeptFile::Unwritten)
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << "the refused file stays";
    }
}

// The program of the case below, started afresh by it: it writes a file larger than the finisher
// takes to the disk at once, says it is complete where told to ("1"), or only gives it its complete
// name ("named", as a program ended between the two does), or neither ("0"), makes "said" in its
// folder and waits to be killed.
TEST(FinishingProcess, DISABLED_WritesAndWaitsToBeKilled) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    const char* Word = std::getenv(kFinishingWordVariable);
    ASSERT_TRUE(Folder && Word) << "run by the case below alone";
    const std::string Dir = Folder;
    TWholeFileWriter Writer(
        Dir + "/Title.mp3",
        TWholeFileOptions{.KeepExtension = true, .SyncBehind = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart());
    ASSERT_TRUE(Writer.Write(std::string(std::size_t{6} << 20, 'w')));
    if (std::string(Word) == "1") ASSERT_TRUE(Writer.Complete());
    if (std::string(Word) == "named")
        ASSERT_TRUE(RenamePath(Writer.Path().c_str(), CompleteFileName(Writer.Path()).c_str(), false));
    std::ofstream(Dir + "/said") << "";
    for (;;)
        ::pause();
}

// A program killed (SIGKILL, a crash) right after it said the file is complete, or between giving it
// its complete name and saying so: the finisher, which holds the file and its lock, gives it its name
// alone, and ends. Killed before either: the file is not known complete, the finisher lets go of it and
// ends at once, and the next sweep there takes it; nothing stands under the name.
TEST(FinishingProcess, AProgramKilledAfterItsWordLosesNothingAndBeforeItLeavesNoResult) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    // The finisher comes to this process once the program is gone.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Case {
        const char* Name;
        const char* Word;
        bool Said; // the file is known complete
    };
    const Case Cases[] = {{"killed after its word", "1", true},
                          {"killed after the complete name, before its word", "named", true},
                          {"killed before its word", "0", false}};
    for (const auto& [Name, Word, Said] : Cases) {
        SCOPED_TRACE(Name);
        testing_support::TempFolder Dir;
        const pid_t Program =
            testing_support::StartTestAgain("FinishingProcess.DISABLED_WritesAndWaitsToBeKilled",
                                            {std::string(kFinishingFolderVariable) + "=" + Dir.Path(),
                                             std::string(kFinishingWordVariable) + "=" + Word});
        ASSERT_GT(Program, 0);
        ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
            Program, [&] { return std::filesystem::exists(Dir / "said"); },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, "its word"));
        ::kill(Program, SIGKILL);
        ASSERT_EQ(::waitpid(Program, nullptr, 0), Program);
        const bool Ended = testing_support::RunUntil(
            [] {
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                return testing_support::ChildrenOf(::getpid()).empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
        EXPECT_TRUE(Ended) << "the finisher still holds the file";
        for (const pid_t Left : testing_support::ChildrenOf(::getpid()))
            ::kill(Left, SIGKILL);
        std::filesystem::remove(Dir / "said");
        RemoveDeadTemporaries(Dir.Path());
        if (Said) {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});
            EXPECT_EQ(std::filesystem::file_size(Dir / "Title.mp3"), std::size_t{6} << 20);
        } else {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << "a file not known complete was kept";
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The proof that the file is complete is the program's own where its medium is one this machine answers
// itself: the complete name stands when the program says the file is complete, also while its finisher
// is given no processor at all (stopped, as a busy machine may leave it for a while); the finisher gives
// the file its name once it runs.
TEST(FinishingProcess, TheCompleteNameStandsBeforeTheFinisherRuns) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    testing_support::TempFolder Dir;
    const std::string Final = Dir / "Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart() && Writer.Write(kWhole));
    if (!AnsweredOnThisMachine(Writer.Handle())) GTEST_SKIP() << "the temporary folder is served";
    const std::string Temporary = Writer.Path();
    const pid_t Finisher = Writer.Finisher().Pid;
    ASSERT_EQ(::kill(Finisher, SIGSTOP), 0);
    int Status = 0;
    ASSERT_EQ(::waitpid(Finisher, &Status, WUNTRACED), Finisher);
    ASSERT_TRUE(WIFSTOPPED(Status));
    ASSERT_TRUE(Writer.Complete());
    const std::string Complete = CompleteFileName(Temporary);
    EXPECT_EQ(Writer.Path(), Complete);
    EXPECT_EQ(Dir.Read(std::filesystem::path(Complete).filename().string()), kWhole);
    struct stat Info {};
    ASSERT_EQ(::stat(Complete.c_str(), &Info), 0);
    EXPECT_FALSE(Info.st_mode & S_ISVTX) << "the complete file still carries the mark of one being written";
    ASSERT_EQ(::kill(Finisher, SIGCONT), 0);
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    EXPECT_EQ(Kept.Place, TKeptFile::Named) << Kept.Note(Final);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});
}

// A finisher that ended before it heard the word (killed): the program finishes the file itself, in the
// same order, and tells truly where it is; a broken pipe ends nothing. One killed once told, before it
// said where the file ended: the program tells the place that holds the file (given its complete name
// first where it had not taken it yet), which no sweep takes.
TEST(FinishingProcess, AProgramWhoseFinisherEndedFinishesTheFileItself) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    testing_support::TempFolder Dir;
    const std::string Final = Dir / "Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart() && Writer.Write(kWhole));
    const pid_t Finisher = Writer.Finisher().Pid;
    ASSERT_EQ(::kill(Finisher, SIGKILL), 0);
    ASSERT_TRUE(testing_support::RunUntil([&] { return ::waitpid(Finisher, nullptr, WNOHANG) == Finisher; },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    EXPECT_EQ(Kept.Place, TKeptFile::Named) << Kept.Note(Final);
    EXPECT_EQ(Dir.Read("Title.mp3"), kWhole);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});

    // Killed once told: the program, which holds the proof and the file, finishes it in its stead, and
    // says how the finisher ended (never that it has no child).
    const std::string Other = Dir / "Other.mp3";
    TWholeFileWriter Told(Other, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Told.FinishedApart() && Told.Write(kWhole));
    const pid_t Second = Told.Finisher().Pid;
    ASSERT_TRUE(Told.Complete());
    ::kill(Second, SIGKILL);
    const TKeptFile Left = KeepFinishedFileApart(Told, Other);
    EXPECT_EQ(Left.Place, TKeptFile::Named) << Left.Note(Other);
    EXPECT_EQ(Left.FinisherEnd, "ended by SIGKILL");
    const std::string Note = Left.Note(Other);
    EXPECT_EQ(
        Note,
        "the process that finished Other.mp3 ended by SIGKILL before it was done: the program finished it");
    EXPECT_EQ(Note.find(SysErrorMessage(ECHILD)), std::string::npos) << Note;
    RemoveDeadTemporaries(Dir.Path());
    EXPECT_EQ(Dir.Read("Other.mp3"), kWhole);
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Other.mp3", "Title.mp3"}));

    // Killed between the link and the unlink of its renaming to the complete name (where the file system
    // refuses RENAME_NOREPLACE): the file under both names. The program ends that step: no name of the
    // file being written is left beside the result.
    const std::string Cut = Dir / "Cut.mp3";
    TWholeFileWriter Linked(Cut, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Linked.FinishedApart() && Linked.Write(kWhole));
    const std::string Temporary = Linked.Path();
    // Stopped before it hears, so that it makes no step of its own.
    ASSERT_EQ(::kill(Linked.Finisher().Pid, SIGSTOP), 0);
    ASSERT_TRUE(Linked.Complete());
    if (Linked.Path() == Temporary)
        ASSERT_EQ(::link(Temporary.c_str(), CompleteFileName(Temporary).c_str()), 0);
    else
        ASSERT_EQ(::link(Linked.Path().c_str(), Temporary.c_str()), 0);
    ::kill(Linked.Finisher().Pid, SIGKILL);
    const TKeptFile Ended = KeepFinishedFileApart(Linked, Cut);
    EXPECT_EQ(Ended.Place, TKeptFile::Named) << Ended.Note(Cut);
    EXPECT_EQ(Dir.Read("Cut.mp3"), kWhole);
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Cut.mp3", "Other.mp3", "Title.mp3"}));
}

// The finisher holds nothing of the program's: only the null device for its input and output, a pipe of
// its own for its standard error (whose words reach the program's), its socket, the records' memory and
// the file; it works in the root folder, so that no medium the program works in (a disc's folder on a
// stick) is kept busy by it; and once it has said where the file ended it is waited for at once,
// leaving no process behind. The program here has descriptors of its own to spare (its test runner's,
// a pipe, a file) and works in a folder of its own.
TEST(FinishingProcess, TheFinisherHoldsNothingOfTheProgramsAndIsWaitedForAtOnce) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    testing_support::TempFolder Dir, Working;
    int Spare[2];
    ASSERT_EQ(::pipe(Spare), 0);
    const int Source = ::open((Working / "VIDEO_TS.IFO").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(Source, 0);
    char Before[PATH_MAX];
    ASSERT_NE(::getcwd(Before, sizeof Before), nullptr);
    ASSERT_EQ(::chdir(Working.Path().c_str()), 0);
    const std::string Final = Dir / "Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_EQ(::chdir(Before), 0);
    ASSERT_TRUE(Writer.FinishedApart() && Writer.Write(kWhole));
    const std::string Process = "/proc/" + std::to_string(Writer.Finisher().Pid);
    const auto Target = [&](int Fd) {
        std::error_code Gone;
        return std::filesystem::read_symlink(Process + "/fd/" + std::to_string(Fd), Gone).string();
    };
    // Handed the file once it was made.
    ASSERT_TRUE(testing_support::RunUntil([&] { return Target(5) == Writer.Path(); },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
    std::vector<std::string> Held;
    for (const auto& Entry : std::filesystem::directory_iterator(Process + "/fd"))
        Held.push_back(Entry.path().filename().string());
    std::sort(Held.begin(), Held.end());
    EXPECT_EQ(Held, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Target(0), "/dev/null");
    EXPECT_EQ(Target(1), "/dev/null");
    EXPECT_EQ(Target(2).rfind("pipe:", 0), 0u) << Target(2);
    EXPECT_EQ(Target(3).rfind("socket:", 0), 0u) << Target(3);
    EXPECT_EQ(std::filesystem::read_symlink(Process + "/cwd").string(), "/");
    // What it writes on its standard error (a sanitizer's report, say) reaches the program's.
    const int Errors = ::open((Process + "/fd/2").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(Errors, 0);
    const std::string Said = "vantlor-finish: a word of its own\n";
    ASSERT_EQ(::write(Errors, Said.data(), Said.size()), ssize_t(Said.size()));
    ::close(Errors);
    const pid_t Finisher = Writer.Finisher().Pid;
    testing::internal::CaptureStderr();
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    const bool Ended =
        testing_support::RunUntil([&] { return ProcessEnded(Finisher); },
                                  [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    const std::string Relayed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Kept.Place, TKeptFile::Named) << Kept.Note(Final);
    EXPECT_NE(Relayed.find(Said), std::string::npos) << Relayed;
    EXPECT_TRUE(Ended) << "the finisher was not waited for";
    for (const int Fd : {Spare[0], Spare[1], Source})
        ::close(Fd);
}

// What the case below hands the program it starts afresh: its folder, and the descriptor it hands its
// listener over on.
constexpr const char* kStepFolderVariable = "VANTLOR_FINISHER_STEP_FOLDER";
constexpr int kListenerHandOver = 100;
// The calls of the program and its finisher held for the test: their words to each other (but the one
// that hands over a descriptor, as the file and the listener are), and every renaming and flush.
const std::initializer_list<std::uint32_t> kHeldCalls = {__NR_sendto,    __NR_rename,   __NR_renameat,
                                                         __NR_renameat2, __NR_link,     __NR_linkat,
                                                         __NR_fsync,     __NR_fdatasync};
// The finisher's steps on a file system this machine answers itself, each a held call: its word that the
// complete name stands, the file's flush, its name, the folder's flush, its report.
constexpr int kFinisherSteps = 5;

// As a tool answers the ending signals: under a hold the third ends the program.
void EndAsAToolDoes(int Signal) {
    const int Error = errno;
    if (NoteEndingSignal(Signal) == TSignalAnswer::Ends) ::_exit(128 + Signal);
    errno = Error;
}

// The program of the case below, started afresh by it: every call of kHeldCalls it and its finisher make
// waits for the test; it finishes Title.mp3 in the folder it is handed as the programs do, and tells in
// "kept" there where the file ended and how its finisher did.
TEST(FinishingProcess, DISABLED_FinishesWhileItsCallsAreHeld) {
    const char* Folder = std::getenv(kStepFolderVariable);
    ASSERT_TRUE(Folder) << "run by the case below alone";
    struct sigaction Catch {};
    Catch.sa_handler = EndAsAToolDoes;
    Catch.sa_flags = SA_RESTART;
    Catch.sa_mask = EndingSignalsMask();
    for (const int Each : kEndingSignals)
        ::sigaction(Each, &Catch, nullptr);
    int Listener = -1;
    const std::string Why = testing_support::InstallSystemCallFilter(
        testing_support::CallFilter(kHeldCalls, {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}),
        &Listener);
    if (!Why.empty() || !testing_support::SendDescriptor(kListenerHandOver, Listener)) ::_exit(3);
    ::close(Listener);
    ::close(kListenerHandOver);
    const std::string Final = std::string(Folder) + "/Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart() && Writer.Write(kWhole));
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    std::ofstream(std::string(Folder) + "/kept") << Kept.Place << "\n"
                                                 << Kept.Path << "\n"
                                                 << Kept.FinisherEnd;
}

// How many times Text holds Part.
std::size_t Count(const std::string& Text, const std::string& Part) {
    std::size_t Found = 0;
    for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
        ++Found;
    return Found;
}

// The program of a run below: its calls and its finisher's held (kHeldCalls), its standard error in Log.
struct THeldProgram : testing_support::SupervisedChild {
    bool Start(const std::string& Folder, const std::string& Log) {
        const testing_support::TTestAgain Again("FinishingProcess.DISABLED_FinishesWhileItsCallsAreHeld",
                                                {std::string(kStepFolderVariable) + "=" + Folder});
        const int Errors = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::cout.flush();
        const pid_t Child = ::fork();
        if (Child == 0) {
            if (Errors < 0 || ::dup2(Errors, STDERR_FILENO) < 0 || ::dup2(FSockets[1], kListenerHandOver) < 0)
                ::_exit(4);
            Again.Run();
            ::_exit(5);
        }
        ::close(Errors);
        return Child > 0 && Take(Child);
    }
    // The next held call, of the program or its finisher; false once every process of it ended.
    bool Next(seccomp_notif& Call) {
        for (;;) {
            pollfd Ready{FListener, POLLIN, 0};
            if (::poll(&Ready, 1, -1) < 0) continue;
            if (!(Ready.revents & POLLIN)) return false;
            Call = {};
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Call) == 0) return true;
        }
    }
    void Let(const seccomp_notif& Call) { (void)testing_support::LetHeldCallGo(FListener, Call.id); }
    pid_t Pid() const { return FChild; }
};

// A finisher killed (SIGKILL, the system's memory killer, a failure) at each of its steps: the program,
// which holds the proof and the file, finishes the file in its stead, from wherever the finisher left it,
// and says how the finisher ended; the file is whole under its name, and nothing is left beside it. A
// finisher stopped at each step (SIGSTOP): the program waits for it, as for any finish that takes long
// (no time tells a stopped finisher from a slow disk); its signals say which file is being finished, and
// the third ends it, telling where the complete result is; once let go on, the finisher ends its step,
// and a place told holds the whole result, which the next sweep keeps.
TEST(FinishingProcess, AFinisherKilledOrStoppedAtAnyStepLosesNothing) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool Killed : {true, false})
        for (int Step = 0; Step < kFinisherSteps && !HasFatalFailure(); ++Step) {
            SCOPED_TRACE(std::string(Killed ? "killed" : "stopped") + " at its step " + std::to_string(Step));
            testing_support::TempFolder Dir, Logs;
            const std::string Log = Logs / "told";
            THeldProgram Program;
            ASSERT_TRUE(Program.Start(Dir.Path(), Log));
            pid_t Finisher = 0;
            int Steps = 0;
            seccomp_notif Call{};
            while (Program.Next(Call)) {
                if (testing_support::ProcessOfThread(pid_t(Call.pid)) == Program.Pid() || Steps++ != Step) {
                    Program.Let(Call);
                    continue;
                }
                Finisher = testing_support::ProcessOfThread(pid_t(Call.pid));
                if (Killed) {
                    ::kill(Finisher, SIGKILL);
                    continue;
                }
                // Stopped there: the program waits; its three signals end it.
                ::kill(Finisher, SIGSTOP);
                for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
                    const std::size_t Before = testing_support::FileBytes(Log).size();
                    ::kill(Program.Pid(), Signal);
                    ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
                        Program.Pid(), [&] { return testing_support::FileBytes(Log).size() > Before; },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, "its note"));
                }
                int Status = 0;
                ASSERT_EQ(::waitpid(Program.Pid(), &Status, 0), Program.Pid());
                EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGHUP) << Status;
                ::kill(Finisher, SIGCONT);
                Program.Let(Call);
            }
            ASSERT_NE(Finisher, 0) << "the finisher made fewer steps";
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            const std::string Told = testing_support::FileBytes(Log);
            RemoveDeadTemporaries(Dir.Path());
            if (Killed) {
                std::istringstream Kept(Dir.Read("kept"));
                int Place = -1;
                std::string Path, End;
                Kept >> Place;
                Kept.ignore();
                std::getline(Kept, Path);
                std::getline(Kept, End);
                EXPECT_EQ(Place, TKeptFile::Named) << Path << "\n" << Told;
                EXPECT_EQ(End, "ended by SIGKILL");
                EXPECT_EQ(Dir.Read("Title.mp3"), kWhole);
                EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Title.mp3", "kept"})) << Told;
                continue;
            }
            EXPECT_EQ(Count(Told, ": finishing " + Dir / "Title.mp3" + ": it is complete"), 2u) << Told;
            const std::vector<std::vector<std::string>> Places = testing_support::EveryPlaceTold(Told);
            ASSERT_EQ(Places.size(), 1u) << Told;
            bool Held = false;
            for (const std::string& Place : Places[0])
                Held = Held || testing_support::FileBytes(Place) == kWhole;
            EXPECT_TRUE(Held) << "no place told holds the result:\n" << Told;
        }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// What the case below hands the program it starts afresh: the folder it serves, and where.
constexpr const char* kBackingVariable = "VANTLOR_FINISHING_BACKING";
constexpr const char* kMountVariable = "VANTLOR_FINISHING_MOUNT";

// The program of the case below, started afresh by it with mounts of its own: it serves a folder (a
// daemon of its own, every call of it watched), writes a file there as an encoder does (by its name,
// through a descriptor of its own) and finishes it as the programs do, noting every call of its own
// process from its word on.
TEST(FinishingProcess, DISABLED_FinishesOnAServedFolder) {
    const char* Backing = std::getenv(kBackingVariable);
    const char* Mount = std::getenv(kMountVariable);
    ASSERT_TRUE(Backing && Mount) << "run by the case below alone";
    std::mutex Lock;
    std::atomic<bool> Watching{false};
    std::vector<std::string> Made;
    const pid_t Self = ::getpid();
    testing_support::TWritableMount Served(Backing, Mount, [&](const auto& Call) {
        if (Watching && testing_support::ProcessOfThread(Call.Pid) == Self) {
            const std::lock_guard Guard(Lock);
            Made.push_back("kind " + std::to_string(Call.Opcode) + " on " + Call.What);
        }
        return testing_support::TWritableMount::TAnswer::Go;
    });
    ASSERT_EQ(Served.Why(), "");
    const std::string Final = std::string(Mount) + "/Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart());
    EXPECT_FALSE(Writer.AnsweredHere());
    EXPECT_EQ(Writer.Handle(), -1) << "the program still holds the file";
    const int Encoder = ::open(Writer.Path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(Encoder, 0);
    ASSERT_EQ(::write(Encoder, kWhole, std::strlen(kWhole)), ssize_t(std::strlen(kWhole)));
    ASSERT_EQ(::close(Encoder), 0);
    Watching = true;
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    Watching = false;
    EXPECT_EQ(Kept.Place, TKeptFile::Named) << Kept.Note(Final);
    const std::lock_guard Guard(Lock);
    EXPECT_EQ(Made, std::vector<std::string>{})
        << "the program made calls of the finish on the served folder";
    EXPECT_EQ(testing_support::FileBytes(std::string(Backing) + "/Title.mp3"), kWhole);
}

// On a file system served by a daemon (a share, a FUSE folder), whose daemon may stop answering at any
// call (and whose close, waiting for it, no signal ends), nothing of the finish is the program's: it let
// go of the file once its finisher held it, and from its word that the file is complete to the
// finisher's report it makes no call there; the finisher does all of it, and the file takes its name.
TEST(FinishingProcess, OnAServedFileSystemTheProgramMakesNoCallOfTheFinish) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    testing_support::TempFolder Backing, Mount;
    if (const std::string Why = testing_support::WhyNotInChild([&] {
            const std::string Private = testing_support::MakeMountsPrivate();
            return Private.empty() ? testing_support::TWritableMount(Backing.Path(), Mount.Path()).Why()
                                   : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    testing_support::ExpectTestAgain("FinishingProcess.DISABLED_FinishesOnAServedFolder",
                                     {std::string(kBackingVariable) + "=" + Backing.Path(),
                                      std::string(kMountVariable) + "=" + Mount.Path()},
                                     {}, [] { return testing_support::MakeMountsPrivate(); });
}

} // namespace
