// How a run ends while its files are being finished, through the real forms with the real engine: a
// clip of the sample DVD's second title converted to WAV. The flush of the finished file is held (a slow
// stick, a network share): the window's loop goes on meanwhile, Stop is answered at once and the whole
// file is kept under its name. A signal (a logout, a closed terminal) ends the program with only whole
// files under real names: the piece being written goes, or the earlier file stays; a finished file whose
// flush outlasts the signal's grace still gets its name; the settings are written as on a close. A
// result left under its temporary name is no completed task, and the window says where it is.
#include "app/start/FormPicture.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/core/WholeFile.h"
#include "platform/win/WindowSystem.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/conversion/EndSteps.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/conversion/main/RunFaultSupport.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/StatusHint.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileManagerOnBus.h"
#include "tests/support/FinishWatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

constexpr double ClipSeconds = 2.0;
// The signals' grace in the programs these tests end: the held flush outlasts it several times.
constexpr unsigned TestGraceMs = 200;
constexpr unsigned HeldGraces = 3;

// The flush of a file in HeldFolder waits, as on a slow disk, until the test lets it go; Held tells
// that one waits. OnHeld runs once, where the file is flushed, when the first flush is held. The
// flush runs in a process of its own (FinishingFile.h): what it and the test share lies in memory
// mapped shared, and the window is the process that made the hold. That process is forked from the
// window's threads and must allocate nothing (an allocator's lock another thread held at the fork is
// never let go there), so neither does the hold nor what it calls: names are kept in fixed buffers.
// Where the window runs in a test program started afresh, the memory is a file's, which the test names
// to it in kHeldStateVariable and maps itself.
char HeldFolder[PATH_MAX] = {};
struct THeldState {
    std::atomic<bool> Held{false};
    std::atomic<bool> LetGo{false};
};
constexpr const char* kHeldStateVariable = "VANTLOR_ENDING_HELD_STATE";
// What a case hands the program it starts afresh (TTestAgain): the folder it writes in, which of the
// case's table it runs, the file it makes once its flush is held, the name of the file it writes.
constexpr const char* kEndingOutVariable = "VANTLOR_ENDING_OUT";
constexpr const char* kEndingCaseVariable = "VANTLOR_ENDING_CASE";
constexpr const char* kEndingMarkVariable = "VANTLOR_ENDING_MARK";
constexpr const char* kEndingNameVariable = "VANTLOR_ENDING_NAME";
constexpr const char* kEndingClipVariable = "VANTLOR_ENDING_CLIP";
// A clip whose WAV file passes the 4 MiB that start a background flush, and the steps across its end.
constexpr int kLargeClipSeconds = 25;
constexpr int kWindowSteps = 1;
// The state in memory mapped shared: File's where one is named (made the state's size), else of no file.
THeldState* MapHeldState(const char* File) {
    const int Fd = File ? ::open(File, O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (File && (Fd < 0 || ::ftruncate(Fd, sizeof(THeldState)) != 0)) {
        if (Fd >= 0) ::close(Fd);
        return nullptr;
    }
    void* Memory = ::mmap(nullptr, sizeof(THeldState), PROT_READ | PROT_WRITE,
                          File ? MAP_SHARED : MAP_SHARED | MAP_ANONYMOUS, Fd, 0);
    if (Fd >= 0) ::close(Fd);
    return Memory == MAP_FAILED ? nullptr : new (Memory) THeldState;
}
struct TUnmapHeldState {
    void operator()(THeldState* State) const { ::munmap(State, sizeof(THeldState)); }
};
THeldState& Shared() {
    static THeldState* State = MapHeldState(std::getenv(kHeldStateVariable));
    return *State;
}
std::atomic<bool>& FlushHeld = Shared().Held;
std::atomic<bool>& FlushLetGo = Shared().LetGo;
void (*OnHeld)() = nullptr;
pid_t Window = 0;

int HeldFlush(int Fd) {
    char Link[64], Path[PATH_MAX] = {};
    std::snprintf(Link, sizeof Link, "/proc/self/fd/%d", Fd);
    const bool Ours = ::readlink(Link, Path, sizeof Path - 1) > 0 &&
                      std::strncmp(Path, HeldFolder, std::strlen(HeldFolder)) == 0;
    if (Ours && !FlushLetGo) {
        if (!FlushHeld.exchange(true) && OnHeld) OnHeld();
        // Let go by the test, or when the test has failed and must not hang.
        RunUntil([] { return FlushLetGo.load(); },
                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    return ::fsync(Fd);
}

// Holds the flushes of Folder's files until the test lets them go; later flushes go as before.
class THeldFlushes {
public:
    explicit THeldFlushes(const std::string& Folder, void (*Then)() = nullptr) {
        std::snprintf(HeldFolder, sizeof HeldFolder, "%s", Folder.c_str());
        Window = ::getpid();
        FlushHeld = false;
        FlushLetGo = false;
        OnHeld = Then;
        SetFileFlushForTesting(HeldFlush);
    }
    ~THeldFlushes() {
        FlushLetGo = true;
        SetFileFlushForTesting(nullptr);
    }
};

// A WAV file as a whole: its header counts every byte that follows it.
bool WholeWav(const std::string& Path) {
    const std::string Bytes = ReadFile(Path);
    if (Bytes.size() < 44 || Bytes.compare(0, 4, "RIFF") != 0) return false;
    std::uint32_t Counted = 0;
    std::memcpy(&Counted, Bytes.data() + 4, sizeof Counted);
    return Counted + 8 == Bytes.size() && Bytes.size() > 44;
}

// The sample DVD's two titles, each a short clip, the second checked and written at Final.
DVDConvertTask& OpenClips(AppHarness& H, TMainForm* F, const std::string& Final) {
    DVDConvertTask& Task = OpenForWav(H, F, Final);
    for (DVDConvertTask* T : F->TaskList)
        T->Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, ClipSeconds}));
    return Task;
}

// Stop, confirmed while the flush of the finished file is held: the box comes and goes while the flush
// waits, the row still shows the task processing, and once the file is on the disk it is whole under its
// name, over the earlier file too; the task says it was kept, and the batch goes no further.
TEST(RunEndings, StopWhileTheFinishedFileIsFlushedIsAnsweredAtOnceAndKeepsItWhole) {
    for (const bool Earlier : {false, true}) {
        SCOPED_TRACE(Earlier ? "over an earlier file" : "where nothing stood");
        AppHarness H;
        TempFolder Out;
        const std::string Final = Out / "title.wav";
        if (Earlier) std::ofstream(Final, std::ios::binary) << EarlierBytes();
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            // The first task's flush is held; the second would come after it.
            DVDConvertTask& Second = OpenClips(H, F, Out / "second.wav");
            DVDConvertTask& First = *F->TaskList[0];
            First.Checked = true;
            First.OutputPath = Final;
            int TicksWhileHeld = 0;
            std::string RowWhileHeld;
            bool StopAnswered = false;
            TTimer Watch(nullptr);
            Watch.SetInterval(WatchInterval);
            Watch.SetOnTimer([&](TObject*) {
                if (!FlushHeld || FlushLetGo) return;
                if (++TicksWhileHeld == 1) {
                    RowWhileHeld = TitleRow(F, &First)->SubItems()->Get(StatusColumn);
                    H.AnswerMessageBox("Vantlor", "Yes");
                    F->btnStopConvertClick(F->btnStopConvert);
                    StopAnswered = F->Stopped;
                } else {
                    FlushLetGo = true; // the loop came round again after the Stop
                }
            });
            {
                THeldFlushes Held(Out.Path());
                ConvertStriking(H, F, Out.Path(), {});
            }
            EXPECT_GE(TicksWhileHeld, 2) << "the window's loop stood still during the flush";
            EXPECT_TRUE(StopAnswered);
            EXPECT_EQ(RowWhileHeld, "Processing");
            EXPECT_EQ(TaskStatusText(First.Status), std::string("Completed"));
            EXPECT_EQ(First.StatusCause, "Stopped once the conversion was complete: its files are kept");
            EXPECT_EQ(F->StatusPanel->Caption(), "Completed: " + First.StatusCause);
            EXPECT_TRUE(WholeWav(Final)) << "the file under the name is not the whole clip";
            EXPECT_NE(TaskStatusText(Second.Status), std::string("Completed")) << "the batch went on";
            EXPECT_EQ(EntriesOf(Out.Path()), std::vector<std::string>{"title.wav"});
            H.Advance(600);
            H.Pump();
        });
    }
}

void MakeHeldFolderReadOnly() {
    ::chmod(HeldFolder, 0555);
    FlushLetGo = true;
}

// The program of the case below, started afresh by it as an ordinary user: it converts a clip into the
// folder it is handed, which is made read-only once the file is finished, before it takes its name.
// Its pictures go into that folder (the build's is not the ordinary user's), for the case to keep.
TEST(RunEndings, DISABLED_ConvertsIntoAFolderMadeReadOnly) {
    const char* Folder = std::getenv(kEndingOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Pictures = std::string(Folder) + "/../pictures";
    BecomeOrdinaryUser({Folder, Pictures});
    // A session bus with a file manager on it, as a desktop has (its socket's path short enough for
    // one).
    TempFolder BusFolder;
    TBusDaemon Bus(BusFolder / "bus");
    ASSERT_EQ(Bus.Why(), "");
    TSessionBus Session(Bus.Address());
    auto Manager = std::make_unique<TFileManager>(Bus.Address());
    ASSERT_TRUE(Manager->Ready());
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, std::string(Folder) + "/title.wav");
        Task.Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, ClipSeconds}));
        // The box that tells where the result lies comes as the batch ends.
        H.AnswerMessageBox("Vantlor", "OK", [&](TCustomForm* Box) {
            EXPECT_TRUE(SaveFormPicture(Box, Pictures + "/hidden-result-box.png"));
        });
        {
            // Once the file is finished, before it takes its name.
            THeldFlushes Held(Folder, &MakeHeldFolderReadOnly);
            ConvertStriking(H, F, Folder, {});
        }
        ASSERT_TRUE(FlushHeld);
        const std::vector<std::string> Left = HiddenEntries(Folder);
        ASSERT_EQ(Left.size(), 1u) << "the result";
        const std::string Writing = std::string(Folder) + "/" + Left[0];
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Completed"));
        const std::string Told =
            "title.wav could not be given its name (Permission denied): the result is in " + Writing;
        EXPECT_EQ(Task.StatusCause.rfind(Told, 0), 0u) << Task.StatusCause;
        EXPECT_EQ(F->StatusPanel->Caption(), "Completed: " + Task.StatusCause);
        const std::string Hint = HintOnStatus(H, F, TitleRow(F, &Task));
        EXPECT_TRUE(Hint.ends_with(Task.StatusCause)) << Hint;
        // Where the user reads it: the box names the whole path, the row's destination is the file, and
        // the bar, too narrow for the line, keeps the path whole.
        ASSERT_EQ(H.Messages.size(), 1u);
        EXPECT_EQ(H.Messages[0].Text,
                  "Complete results were kept under hidden names, as their folders took no name. They are "
                  "here:\n" +
                      Writing + "\nOpen... beside the output folder shows them selected.");
        EXPECT_EQ(TitleRow(F, &Task)->SubItems()->Get(StatusColumn + 2), Writing);
        EXPECT_EQ(F->StatusPanel->KeptWhole, Writing);
        H.Pump();
        EXPECT_TRUE(SaveFormPicture(F, Pictures + "/hidden-result-window.png"));
        // The batch's end, and Open Output Folder, have the file manager show the result selected; with
        // no file manager on the bus, the button opens the folder.
        const auto ShownFile = [&](std::size_t Call) {
            gchar* Shown = g_filename_from_uri(Manager->Shown().at(Call).c_str(), nullptr, nullptr);
            const std::string Path = Shown ? Shown : "";
            g_free(Shown);
            return Path;
        };
        H.Advance(600);
        EXPECT_TRUE(RunUntil([&] { return Manager->Shown().size() == 1; }, [&] { H.Pump(); }));
        H.ClickCentre(F->btnOpenOutputFolder);
        EXPECT_TRUE(RunUntil([&] { return Manager->Shown().size() == 2; }, [&] { H.Pump(); }));
        EXPECT_EQ(ShownFile(0), Writing);
        EXPECT_EQ(ShownFile(1), Writing);
        Manager.reset();
        F->edtOutputFolder->SetText(Folder);
        H.ClickCentre(F->btnOpenOutputFolder);
        H.Pump();
        EXPECT_EQ(H.ShellOpened(), "1|" + std::string(Folder) + "|");
        H.Pump();
    });
}

// The folder made read-only once the file is finished: the file keeps its temporary name, and the task
// is completed all the same, as nothing of the conversion failed (the command-line tools exit with a
// status of its own for it); the row's hint and the status bar say where the result is, and so do a
// box at the batch's end and the row's destination, with its whole path, deep as the folder lies.
// Permission bits do not stop the superuser, so the run is an ordinary user's, in a process of its own
// (the test program started afresh, whose threads are all its own).
TEST(RunEndings, AResultLeftUnderItsTemporaryNameIsCompletedAndToldWhereItIs) {
    TempFolder Out;
    const std::string Folder =
        Out / "music from the living room of a friend/the whole concert, second night/out";
    fs::create_directories(Folder);
    const fs::path Pictures = fs::path(Folder).parent_path() / "pictures";
    fs::create_directories(Pictures);
    for (fs::path At = Folder; At != fs::path(Out.Path()).parent_path(); At = At.parent_path())
        ASSERT_EQ(::chmod(At.c_str(), 0755), 0);
    ExpectTestAgain("RunEndings.DISABLED_ConvertsIntoAFolderMadeReadOnly",
                    {std::string(kEndingOutVariable) + "=" + Folder});
    ASSERT_EQ(::chmod(Folder.c_str(), 0755), 0);
    const std::vector<std::string> Left = HiddenEntries(Folder);
    ASSERT_EQ(Left.size(), 1u) << "the result";
    EXPECT_TRUE(WholeWav(Folder + "/" + Left[0]));
    EXPECT_FALSE(fs::exists(Folder + "/title.wav"));
    fs::create_directories(BinaryDir() + "/pngs");
    for (const char* Picture : {"hidden-result-box.png", "hidden-result-window.png"})
        fs::copy_file(Pictures / Picture, BinaryDir() + "/pngs/" + Picture,
                      fs::copy_options::overwrite_existing);
}

struct TSignalCase {
    const char* Name;
    int Signal;
    bool Earlier;  // a file stands under the final name before the run
    bool Flushing; // the signal comes while the finished file is flushed, else while it is written
    const char* Status;
    const char* Told; // on stderr
};

std::chrono::steady_clock::time_point SignalledAt;
int SignalToSend = 0;

void SignalWhileFlushing() {
    SignalledAt = std::chrono::steady_clock::now();
    ::kill(Window, SignalToSend);
    // The flush outlasts the grace several times before it lets go.
    const auto Until = SignalledAt + std::chrono::milliseconds(HeldGraces * TestGraceMs);
    RunUntil([&] { return std::chrono::steady_clock::now() >= Until; },
             [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    FlushLetGo = true;
}

const TSignalCase kSignalCases[] = {
    {"SIGTERM while writing where nothing stood", SIGTERM, false, false, "Interrupted by user",
     "the session ended during a conversion: Interrupted by user: title.wav was not finished and was "
     "removed"},
    {"SIGHUP while writing over an earlier file", SIGHUP, true, false, "Interrupted by user",
     "the session ended during a conversion: Interrupted by user: title.wav was not finished: the "
     "earlier "
     "file stays as it was"},
    {"SIGTERM while the finished file is flushed, beyond the grace", SIGTERM, true, true, "Completed",
     "the session ended during a conversion: Completed: Stopped once the conversion was complete: its "
     "files are kept"},
};

// The program of a case below, started afresh by it: it converts into the folder it is handed until the
// case's signal comes, and ends with status 0, its settings written.
TEST(RunEndings, DISABLED_ConvertsUntilASignalComes) {
    const char* Out = std::getenv(kEndingOutVariable);
    const char* Index = std::getenv(kEndingCaseVariable);
    ASSERT_TRUE(Out && Index) << "run by the case below alone";
    const TSignalCase& C = kSignalCases[std::stoul(Index) % std::size(kSignalCases)];
    SCOPED_TRACE(C.Name);
    win::EndSessionOnSignals(TestGraceMs);
    AppHarness H;
    SignalToSend = C.Signal;
    std::unique_ptr<THeldFlushes> Held;
    if (C.Flushing) Held = std::make_unique<THeldFlushes>(Out, &SignalWhileFlushing);
    std::string Status;
    const int Exit = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, std::string(Out) + "/title.wav");
        if (C.Flushing) Task.Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, ClipSeconds}));
        ConvertStriking(H, F, Out, [&](const std::string&) {
            if (!C.Flushing) ::kill(::getpid(), C.Signal);
        });
        Status = TaskStatusText(Task.Status);
    });
    Held.reset();
    EXPECT_EQ(Exit, 0);
    EXPECT_EQ(Status, C.Status);
    EXPECT_NE(std::find(H.Trace.begin(), H.Trace.end(), "stores written"), H.Trace.end())
        << "the settings were not written";
}

// Each case runs in a process of its own, which the signal would end (the test program started afresh,
// whose threads are all its own). It ends with status 0, its settings written; under the final name
// stands a whole file or the earlier one, nothing else is left in the folder, and stderr tells what
// became of the file that was cut short.
TEST(RunEndings, ASignalLeavesOnlyWholeFilesUnderRealNamesAndWritesTheSettings) {
    for (std::size_t I = 0; I < std::size(kSignalCases); ++I) {
        const TSignalCase& C = kSignalCases[I];
        SCOPED_TRACE(C.Name);
        TempFolder Out, Logs;
        const std::string Final = Out / "title.wav";
        const std::string Earlier = EarlierBytes();
        if (C.Earlier) std::ofstream(Final, std::ios::binary) << Earlier;
        const std::string Stderr = Logs / "stderr";
        ExpectTestAgain("RunEndings.DISABLED_ConvertsUntilASignalComes",
                        {std::string(kEndingOutVariable) + "=" + Out.Path(),
                         std::string(kEndingCaseVariable) + "=" + std::to_string(I)},
                        Stderr);
        const std::string Told = ReadFile(Stderr);
        EXPECT_NE(Told.find(C.Told), std::string::npos) << Told;
        if (C.Flushing)
            EXPECT_TRUE(WholeWav(Final)) << "the finished file is not whole under its name";
        else if (C.Earlier)
            EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
        else
            EXPECT_FALSE(fs::exists(Final)) << "a piece that was not finished stands under the name";
        EXPECT_EQ(HiddenEntries(Out.Path()), std::vector<std::string>{}) << "a temporary file is left";
    }
}

// The file whose flush is held has been seen held: the test signals the program then.
char HeldMark[PATH_MAX] = {};
void MarkHeld() {
    const int Fd = ::open(HeldMark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd >= 0) ::close(Fd);
}

// The program of the case below, started afresh by it: the window converts a clip into the folder it is
// handed, whose flush never returns, until the test's third signal ends it.
TEST(RunEndings, DISABLED_ConvertsUnderAFlushThatNeverReturns) {
    const char* Out = std::getenv(kEndingOutVariable);
    const char* Mark = std::getenv(kEndingMarkVariable);
    ASSERT_TRUE(Out && Mark && std::getenv(kHeldStateVariable)) << "run by the case below alone";
    std::snprintf(HeldMark, sizeof HeldMark, "%s", Mark);
    win::EndSessionOnSignals(TestGraceMs);
    AppHarness H;
    THeldFlushes Held(Out, &MarkHeld);
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, std::string(Out) + "/title.wav");
        Task.Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, ClipSeconds}));
        ConvertStriking(H, F, Out, {});
    });
    ADD_FAILURE() << "the flush was let go";
}

// A flush that never returns (a share gone away, a stick that stopped answering) does not make the
// program deaf to signals: each of the first two says which file is being finished, and the third ends
// the program at once, saying where the complete result is: under its complete temporary name, which
// the next sweep of its folder (a later task there) leaves. The program runs in a process of its own,
// which the signal ends: the test program started afresh, whose threads are all its own.
TEST(RunEndings, UnderAFlushThatNeverReturnsTheThirdSignalEndsTheProgramKeepingTheResult) {
    {
        TempFolder Out, Logs;
        const std::string Final = Out / "title.wav";
        const std::string Stderr = Logs / "stderr";
        const std::string HeldAt = Logs / "held";
        const std::string StateFile = Logs / "state";
        const std::unique_ptr<THeldState, TUnmapHeldState> State(MapHeldState(StateFile.c_str()));
        ASSERT_TRUE(State) << std::strerror(errno);
        const pid_t Child = StartTestAgain("RunEndings.DISABLED_ConvertsUnderAFlushThatNeverReturns",
                                           {std::string(kEndingOutVariable) + "=" + Out.Path(),
                                            std::string(kEndingMarkVariable) + "=" + HeldAt,
                                            std::string(kHeldStateVariable) + "=" + StateFile},
                                           Stderr);
        ASSERT_GE(Child, 0) << std::strerror(errno);
        int Status = 0;
        bool Reaped = false;
        const auto Ended = [&] { return Reaped = Reaped || ::waitpid(Child, &Status, WNOHANG) == Child; };
        // A case that failed on the way leaves no program behind it.
        const std::unique_ptr<const pid_t, void (*)(const pid_t*)> EndChild(&Child, [](const pid_t* Pid) {
            if (::waitpid(*Pid, nullptr, WNOHANG) == 0) {
                ::kill(*Pid, SIGKILL);
                ::waitpid(*Pid, nullptr, 0);
            }
        });
        const auto Pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
        // Starting the window and converting is most of the work: on a busy machine it takes what it takes.
        const auto Await = [&](auto&& Done) { return RunUntilChildGetsThere(Child, Done, Pause); };
        bool Gone = false;
        ASSERT_TRUE(Await([&] { return fs::exists(HeldAt) || (Gone = Ended()); }));
        ASSERT_FALSE(Gone) << ReadFile(Stderr);
        const std::string Finishing =
            ": finishing " + Final + ": it is complete, and takes its name once it is on the disk\n";
        const int Signals[] = {SIGTERM, SIGINT, SIGHUP};
        for (std::size_t I = 0; I < 2; ++I) {
            ::kill(Child, Signals[I]);
            const auto Heard = [&] {
                const std::string Told = ReadFile(Stderr);
                std::size_t N = 0;
                for (std::size_t At = Told.find(Finishing); At != std::string::npos;
                     At = Told.find(Finishing, At + 1))
                    ++N;
                return N == I + 1;
            };
            ASSERT_TRUE(Await([&] { return Heard() || (Gone = Ended()); })) << ReadFile(Stderr);
            ASSERT_FALSE(Gone) << "ended by signal " << I + 1 << ":\n" << ReadFile(Stderr);
        }
        ::kill(Child, SIGHUP);
        if (!Await(Ended)) {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, &Status, 0);
        }
        const std::string Told = ReadFile(Stderr);
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGHUP) << Status << "\n" << Told;
        const std::vector<std::string> Left = HiddenEntries(Out.Path());
        ASSERT_EQ(Left.size(), 1u) << "the complete result:\n" << Told;
        const std::string Result = Out / Left[0];
        EXPECT_NE(Told.find(": " + Final +
                            " had not taken its name when the program ended: the complete result is in " +
                            Result + "\n"),
                  std::string::npos)
            << Told;
        EXPECT_NE(Told.find(": ended by SIGHUP\n"), std::string::npos) << Told;
        EXPECT_TRUE(WholeWav(Result));
        EXPECT_FALSE(fs::exists(Final));
        // The flush that never returned ends now, and its finishing with it.
        State->LetGo = true;
        RemoveDeadTemporaries(Out.Path());
        EXPECT_TRUE(fs::exists(Result)) << "the sweep took the result";
    }
}

// The program of the case below, started afresh by it: the window converts a clip into the named file
// of the folder it is handed, and ends as the conversion or a signal ends it.
TEST(RunEndings, DISABLED_ConvertsIntoAServedFolder) {
    const char* Out = std::getenv(kEndingOutVariable);
    const char* Name = std::getenv(kEndingNameVariable);
    const char* Seconds = std::getenv(kEndingClipVariable);
    ASSERT_TRUE(Out && Name) << "run by the case below alone";
    win::EndSessionOnSignals(TestGraceMs);
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, std::string(Out) + "/" + Name);
        Task.Clips.push_back(
            std::make_unique<SplitClip>(SplitClip{0.0, Seconds ? std::atof(Seconds) : ClipSeconds}));
        ConvertStriking(H, F, Out, {});
    });
}

// The window's run ended by a kill or one to three SIGTERMs at steps across the end of its file (a
// clip whose WAV file passes the 4 MiB that start a background flush), with and without slow flushes:
// whatever had its complete name is kept after the next sweep there, and every place the program told
// holds the result (EndSteps.h). The window runs in the test program started afresh.
TEST(RunEndings, NoCompleteResultIsLostWhereverASignalOrAKillFallsAcrossTheEnd) {
    TempFolder Root;
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TStartRun Start = [](const std::string& Final, const std::string& Log,
                               const std::function<std::string()>& Prepare) {
        return StartTestAgain("RunEndings.DISABLED_ConvertsIntoAServedFolder",
                              {std::string(kEndingOutVariable) + "=" + fs::path(Final).parent_path().string(),
                               std::string(kEndingNameVariable) + "=" + fs::path(Final).filename().string(),
                               std::string(kEndingClipVariable) + "=" + std::to_string(kLargeClipSeconds)},
                              Log, Prepare);
    };
    fs::create_directories(Root / "reference");
    const std::string Reference = Root / "reference/title.wav";
    const pid_t First = Start(Reference, Root / "log", {});
    ASSERT_GT(First, 0);
    ASSERT_EQ(::waitpid(First, nullptr, 0), First);
    ASSERT_TRUE(AllChildrenEnded());
    const std::string Whole = BytesOf(Reference);
    ASSERT_TRUE(WholeWav(Reference)) << ReadLog(Root / "log");
    ASSERT_GT(Whole.size(), std::size_t{4} << 20) << "the output must pass the background flush's threshold";
    const int Runs = StepAcrossTheEnd(Start, Root.Path(), "title.wav", Whole, kWindowSteps);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::cout << Runs << " window runs ended across the end\n";
}

// The window's output on a file system served by a daemon (a share, a folder shown through a FUSE
// daemon) whose daemon stops answering at one of the finish's calls: at the first call of each kind
// the finishing process makes, from the renaming to the complete name on, in turn. The window's loop
// hears each signal and says which file is being finished; the third ends the program while the daemon
// is still stopped (nothing of the window waits for the mount), saying where the complete result is;
// once the daemon goes on, the finishing left behind ends its step, and a place told holds the whole
// file. In a process whose mounts are its own; skipped where this machine gives it none.
TEST(RunEndings, TheThirdSignalEndsTheWindowAtEveryCallOfTheFinishOnAStoppedMount) {
    TempFolder Root, Logs;
    const std::string Backing = Root / "backing";
    const std::string Mount = Root / "mount";
    fs::create_directories(Backing);
    fs::create_directories(Mount);
    if (const std::string Why = WhyNotInChild([&] {
            const std::string Private = MakeMountsPrivate();
            return Private.empty() ? TWritableMount(Backing, Mount).Why() : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    ExpectInChild([&] {
        ASSERT_EQ(MakeMountsPrivate(), "");
        // The finishing processes the window leaves behind when it ends come to this process.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        std::atomic<pid_t> Program{0}; // the window's process: its own calls are none of the finish's,
        const pid_t Test = ::getpid(); // nor are the test's looks at the results
        TFinishWatch Watch([&](pid_t Thread) {
            const pid_t Of = ProcessOfThread(Thread);
            return Of == Program || Of == Test;
        });
        TWritableMount Served(Backing, Mount, [&](const auto& Call) { return Watch.Answer(Call); });
        ASSERT_EQ(Served.Why(), "");
        // The window converting the sample's clip into Name on the mount, its stderr at Log: the test
        // program started afresh (this process has the daemon's and the watch's threads). It begins once
        // the watch knows its process.
        const auto StartWindow = [&](const std::string& Name, int Call, const std::string& Log) {
            int Go[2];
            if (::pipe2(Go, O_CLOEXEC) != 0) return pid_t(-1);
            const int Wait = Go[0];
            const pid_t Child = StartTestAgain("RunEndings.DISABLED_ConvertsIntoAServedFolder",
                                               {std::string(kEndingOutVariable) + "=" + Mount,
                                                std::string(kEndingNameVariable) + "=" + Name + ".wav"},
                                               Log, [Wait] {
                                                   char Word = 0;
                                                   return ::read(Wait, &Word, 1) == 1
                                                              ? std::string()
                                                              : std::string("not let begin");
                                               });
            ::close(Go[0]);
            Program = Child;
            Watch.Watch(Name, Call);
            const char Word = 'g';
            if (Child > 0 && ::write(Go[1], &Word, 1) != 1) ADD_FAILURE() << "the window was not let begin";
            ::close(Go[1]);
            return Child;
        };
        // Reaps every process this one has but the daemon: the window and the finishing it left.
        const auto AllEnded = [&] {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            return ChildrenOf(::getpid()) == std::vector<pid_t>{Served.Daemon()};
        };
        const auto Pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        // The finish's calls, watched through a run that ends as it should.
        const pid_t First = StartWindow("first", -1, Logs / "first");
        ASSERT_GT(First, 0);
        int Status = 0;
        ASSERT_TRUE(RunUntilChildGetsThere(
            First, [&] { return ::waitpid(First, &Status, WNOHANG) == First; }, Pause,
            "the end of a run that completes"));
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << ReadLog(Logs / "first");
        ASSERT_TRUE(WholeWav(Mount + "/first.wav")) << ReadLog(Logs / "first");
        ASSERT_TRUE(RunUntil(AllEnded, Pause));
        const std::vector<int> Stops = Watch.FirstOfEachKind();
        EXPECT_GE(Stops.size(), 4u) << "the finish made fewer kinds of call than it must";
        std::map<std::string, std::string> Kept; // each result told, and its bytes
        std::chrono::steady_clock::duration Longest{};
        for (const int K : Stops) {
            SCOPED_TRACE("stopped at the finish's call " + std::to_string(K) + ", of kind " +
                         std::to_string(Watch.KindOf(K)));
            const std::string Name = "title-" + std::to_string(K);
            const std::string Final = Mount + "/" + Name + ".wav";
            const std::string Log = Logs / Name;
            const pid_t Child = StartWindow(Name, K, Log);
            ASSERT_GT(Child, 0);
            bool Gone = false;
            ASSERT_TRUE(RunUntilChildGetsThere(
                Child,
                [&] { return Served.Stopped() || (Gone = ::waitpid(Child, &Status, WNOHANG) == Child); },
                Pause, "the daemon's stop"));
            ASSERT_FALSE(Gone) << "the window ended without the call:\n" << ReadLog(Log);
            const std::string Heard =
                ": finishing " + Final + ": it is complete, and takes its name once it is on the disk\n";
            ASSERT_TRUE(SignalInTurn(Child, {SIGTERM, SIGINT, SIGHUP}, Log, Heard)) << ReadLog(Log);
            const auto Signalled = std::chrono::steady_clock::now();
            ASSERT_TRUE(RunUntil([&] { return ::waitpid(Child, &Status, WNOHANG) == Child; }, Pause))
                << "the window did not end:\n"
                << ReadLog(Log);
            Longest = std::max(Longest, std::chrono::steady_clock::now() - Signalled);
            EXPECT_TRUE(Served.Stopped()) << "the window waited for the daemon";
            const std::string Told = ReadLog(Log);
            EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGHUP) << Status << "\n" << Told;
            EXPECT_EQ(Count(Told, Heard), 2u) << Told;
            EXPECT_NE(Told.find(": ended by SIGHUP\n"), std::string::npos) << Told;
            const std::vector<std::string> Places = ToldPlaces(Told);
            ASSERT_FALSE(Places.empty()) << Told;
            // No SIGKILL: the daemon goes on, and the finishing left behind ends its step and stops.
            Watch.Watch("", -1);
            Served.Continue();
            ASSERT_TRUE(RunUntil(AllEnded, Pause));
            std::string Holder;
            for (const std::string& Place : Places)
                if (Holder.empty() && fs::exists(Place)) Holder = Place;
            ASSERT_NE(Holder, "") << "no place told holds the result:\n" << Told;
            EXPECT_TRUE(WholeWav(Holder)) << Holder;
            Kept[Holder] = ReadFile(Holder);
        }
        // A later run in the folder sweeps it: every result told stays.
        const pid_t Last = StartWindow("last", -1, Logs / "last");
        ASSERT_TRUE(RunUntilChildGetsThere(
            Last, [&] { return ::waitpid(Last, &Status, WNOHANG) == Last; }, Pause,
            "the end of a run that completes"));
        ASSERT_TRUE(RunUntil(AllEnded, Pause));
        for (const auto& [Path, Result] : Kept)
            EXPECT_TRUE(ReadFile(Path) == Result) << "a later run did not keep " << Path;
        std::cout << "stopped at " << Stops.size()
                  << " kinds of call of the finish; the window ended at most "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Longest).count()
                  << " ms after the third signal\n";
    });
}

} // namespace
