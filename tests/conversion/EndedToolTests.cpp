// The conversion tools ended by a signal (Ctrl+C, a logout, a closed terminal), run as child processes:
// what they finished stays whole under its name, what they were writing goes, and the earlier file
// under its name stays; stderr says which is which, and the exit status is 128 + the signal's number.

#include "platform/core/WholeFile.h"
#include "tests/conversion/EndSteps.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeldReads.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace ended_tool {

using testing_support::Count;
using testing_support::FileBeingWrittenFor;
using testing_support::Finishing;
using testing_support::HeldRenames;
using testing_support::ReadLog;
using testing_support::SignalInTurn;
using testing_support::StartTool;
using testing_support::WaitForNote;

const std::string Bin = testing_support::BinDir();
const std::string Profile = Bin + "/profiles/3GP_Mobile.pf";
const std::string Earlier = "an earlier file of that name";

std::string Said(const std::string& Tool, int Signal) {
    return Tool + ": ended by " +
           (Signal == SIGINT    ? "SIGINT"
            : Signal == SIGTERM ? "SIGTERM"
                                : "SIGHUP") +
           "\n";
}

// The arguments that convert Title of Disc with Encoder (as Clips where given) to "title" in the folder
// Out, made here; Name, a file the run writes there, holds an earlier file.
std::vector<std::string> RunInto(const std::string& Out, const std::string& Disc, const char* Title,
                                 const std::string& Encoder, const char* Clips, const std::string& Name) {
    std::filesystem::create_directories(Out);
    std::ofstream(Out + "/" + Name, std::ios::binary) << Earlier;
    const std::string extension = std::filesystem::path(Name).extension().string();
    std::vector<std::string> args = {Disc, Title, "1", Encoder, Out + "/title" + extension};
    if (Clips) args.push_back(Clips);
    return args;
}

// A tool signalled while it writes a file, or between two clips far apart once the first clip's file
// has its name and the run has gone on to the second: the file being written goes (the earlier file
// under its name stays), the clip finished before stays whole, and stderr says which. The tool is held
// at the very moment meant until the signal has come: at its first write to the file's temporary, or
// at its first read of the disc once the first clip has its name; the 90-second title then ends at the
// signal, however busy the machine.
TEST(EndedToolTest, ASignalRemovesTheFileBeingWrittenAndKeepsTheFinishedOnes) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* Name;
        const char* Tool;
        std::string Encoder;
        const char* Clips;      // nullptr: the whole title into one file
        const char* SignalWhen; // the file whose temporary is written, or that has its name
        bool Named;             // once it has its name (it was finished)
        const char* Unfinished; // the file begun last, not finished: it holds the earlier file
        bool Begun;             // whether the unfinished file was surely begun when the signal came
        const char* Finished;   // a clip finished before (nullptr: none)
        int Signal;
    };
    const std::string wave = "Encoder_WAVE.dll";
    const Case cases[] = {
        {"audio, SIGTERM", "dvdconvert", wave, nullptr, "title.wav", false, "title.wav", true, nullptr,
         SIGTERM},
        {"audio, SIGINT", "dvdconvert", wave, nullptr, "title.wav", false, "title.wav", true, nullptr,
         SIGINT},
        {"audio, SIGHUP", "dvdconvert", wave, nullptr, "title.wav", false, "title.wav", true, nullptr,
         SIGHUP},
        {"during the second clip, SIGINT", "dvdvideoconvert", Profile, "0-1,1-90", "title-2.3gp", false,
         "title-2.3gp", true, "title-1.3gp", SIGINT},
        {"between clips, SIGINT", "dvdvideoconvert", Profile, "0-1,60-90", "title-1.3gp", true, "title-2.3gp",
         false, "title-1.3gp", SIGINT},
        {"between clips, SIGTERM", "dvdvideoconvert", Profile, "0-1,60-90", "title-1.3gp", true,
         "title-2.3gp", false, "title-1.3gp", SIGTERM},
        {"between clips, SIGHUP", "dvdvideoconvert", Profile, "0-1,60-90", "title-1.3gp", true, "title-2.3gp",
         false, "title-1.3gp", SIGHUP},
    };
    const std::string sample = testing_support::DvdDir() + "/sample/sample";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const std::vector<std::string> args = RunInto(out, sample, "2", c.Encoder, c.Clips, c.Unfinished);
        const std::string log = folder / "log.txt";
        // As the system names the files the tool's calls are of.
        const std::string disc = std::filesystem::canonical(sample).string();
        const std::string temporary = std::filesystem::canonical(out).string() + "/." +
                                      std::filesystem::path(c.SignalWhen).stem().string() + ".~vantlor-";
        std::atomic<bool> signalled{false};
        testing_support::HeldReads held([&](const std::string& file) {
            if (signalled) return false;
            if (c.Named) return file.rfind(disc, 0) == 0 && std::filesystem::exists(out + "/" + c.SignalWhen);
            return file.rfind(temporary, 0) == 0;
        });
        const pid_t child = StartTool(c.Tool, args, log, [&] {
            if (!held.HoldWritesInChild().empty()) ::_exit(126);
        });
        ASSERT_GE(child, 0);
        ASSERT_TRUE(held.Take(child)) << "nothing can be held here:\n" << ReadLog(log);
        ASSERT_TRUE(held.WaitUntilHeld()) << "the tool never got there:\n" << ReadLog(log);
        EXPECT_EQ(folder.Read(std::string("out/") + c.Unfinished), Earlier);
        // The held call, cut short by the signal's handler, is made again, and goes on.
        signalled = true;
        ::kill(child, c.Signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string told = ReadLog(log);
        ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the tool at once:\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signal) << told;
        EXPECT_NE(told.find(Said(c.Tool, c.Signal)), std::string::npos) << told;
        // Named only as not finished, the earlier file under its name staying: said surely where it
        // was begun before the signal.
        const std::string removed =
            out + "/" + c.Unfinished + " was not finished: the earlier file stays as it was\n";
        EXPECT_EQ(Count(told, c.Unfinished), Count(told, removed)) << told;
        if (c.Begun) EXPECT_EQ(Count(told, removed), 1u) << told;
        std::vector<std::string> left = {c.Unfinished};
        if (c.Finished) {
            left.insert(left.begin(), c.Finished);
            EXPECT_NE(told.find(out + "/" + c.Finished + " is complete and was kept\n"), std::string::npos)
                << told;
            const testing_support::AudioProbe clip = testing_support::ProbeAudio(out + "/" + c.Finished);
            EXPECT_EQ(clip.Error, "");
            EXPECT_NEAR(clip.Seconds, 1.0, 0.1) << "the first clip, whole";
        }
        EXPECT_EQ(testing_support::EntriesOf(out), left);
        EXPECT_EQ(folder.Read(std::string("out/") + c.Unfinished), Earlier);
    }
}

// The cells DVD: a 6-second title 2, and a 64-second title 1 whose clips lie far apart.
struct FlushCase {
    const char* Name;
    const char* Tool;
    std::string Encoder;
    const char* Title;
    const char* Clips; // nullptr: the whole title into one file
    const char* Kept;  // the file flushed when the signal comes
    double Seconds;    // its length
    std::vector<int> Signals;
};

// A tool whose flushes of a finished file are held (as on a slow USB stick, or Unheeding, as a file
// system whose daemon stopped answering), signalled while the first is held: it runs C's tool into
// "out" of Folder, where C's file holds an earlier file; Then runs once the first signal was heard
// (the tool's note of the file being finished), with the listener. The flushes are let go after, and
// the tool's wait status returned.
int SignalDuringAFlush(const testing_support::TempFolder& Folder, const FlushCase& C,
                       const std::function<void(testing_support::HeldFlushes& Held)>& Then,
                       bool Unheeding = false) {
    const std::string out = Folder / "out";
    const std::vector<std::string> args =
        RunInto(out, testing_support::DvdDir() + "/tests/cells", C.Title, C.Encoder, C.Clips, C.Kept);
    const std::string log = Folder / "log.txt";
    testing_support::HeldFlushes held;
    const pid_t child = StartTool(C.Tool, args, log, [&] {
        if (!held.HoldInChild(Unheeding).empty()) ::_exit(126);
    });
    if (child < 0) return -1;
    if (!held.Take(child)) {
        ADD_FAILURE() << "no flush can be held here:\n" << ReadLog(log);
        return -1;
    }
    if (!held.NextFlush()) {
        ADD_FAILURE() << "the tool ended without a flush:\n" << ReadLog(log);
        return held.Status();
    }
    EXPECT_EQ(Folder.Read("out/" + std::string(C.Kept)), Earlier) << "the held flush is the file's first";
    ::kill(child, C.Signals[0]);
    // Said at once, the flush still held.
    EXPECT_TRUE(WaitForNote(log, Finishing(C.Tool, out + "/" + C.Kept), 1, child)) << "not said at once:\n"
                                                                                   << ReadLog(log);
    Then(held);
    held.Release();
    return held.Finish();
}

// A tool signalled while it takes a finished file to the disk says at once which file it is finishing
// and that it is complete; the flush ends, the whole file takes its name, and the tool says so and ends
// with 128 + the signal's number, rather than exiting as if nothing had come; a clip's flush ends the
// run before the next clip.
TEST(EndedToolTest, ASignalDuringAFlushKeepsTheWholeFile) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::string wave = "Encoder_WAVE.dll";
    const FlushCase cases[] = {
        {"audio, SIGTERM", "dvdconvert", wave, "2", nullptr, "title.wav", 6.0, {SIGTERM}},
        {"audio, SIGHUP", "dvdconvert", wave, "2", nullptr, "title.wav", 6.0, {SIGHUP}},
        {"video, SIGINT", "dvdvideoconvert", Profile, "2", nullptr, "title.3gp", 6.0, {SIGINT}},
        {"clip 1 of 2, SIGTERM", "dvdvideoconvert", Profile, "1", "0-1,40-64", "title-1.3gp", 1.0, {SIGTERM}},
    };
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string kept = folder / "out" + "/" + c.Kept;
        const int status = SignalDuringAFlush(folder, c, [](testing_support::HeldFlushes&) {});
        const std::string told = ReadLog(folder / "log.txt");
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[0]) << told;
        EXPECT_EQ(Count(told, Finishing(c.Tool, kept)), 1u) << told;
        EXPECT_NE(told.find(kept + " is complete and was kept\n"), std::string::npos) << told;
        EXPECT_NE(told.find(Said(c.Tool, c.Signals[0])), std::string::npos) << told;
        EXPECT_EQ(testing_support::EntriesOf(folder / "out"), std::vector<std::string>{c.Kept});
        const testing_support::AudioProbe whole = testing_support::ProbeAudio(kept);
        EXPECT_EQ(whole.Error, "");
        EXPECT_NEAR(whole.Seconds, c.Seconds, 0.1);
    }
}

// While the finished file is flushed, signals are counted as the window counts them: each says which
// file is being finished, and the third ends the tool at once with 128 + its number, also where the
// flush never returns and no signal can cut it short (a file system's daemon that stopped answering,
// whose flush ends only with the process): the name still holds the earlier file, never part of the
// new one, and the complete result stays under its temporary name, which stderr tells; the next run
// in that folder, which removes the temporaries of ended runs, leaves it.
TEST(EndedToolTest, TheThirdSignalDuringAFlushEndsTheToolKeepingTheWholeFile) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::string wave = "Encoder_WAVE.dll";
    struct Case {
        FlushCase Flush;
        bool Unheeding;
    };
    const Case cases[] = {
        {{"audio", "dvdconvert", wave, "2", nullptr, "title.wav", 6.0, {SIGTERM, SIGINT, SIGTERM}}, false},
        {{"video", "dvdvideoconvert", Profile, "2", nullptr, "title.3gp", 6.0, {SIGINT, SIGHUP, SIGTERM}},
         false},
        {{"audio, a flush that never returns",
          "dvdconvert",
          wave,
          "2",
          nullptr,
          "title.wav",
          6.0,
          {SIGHUP, SIGTERM, SIGINT}},
         true},
    };
    // A hold no signal cuts short needs a system that holds a call so (Linux 5.19 and later).
    const std::string unheedingWhyNot = testing_support::WhyNotInChild([] {
        int listener = -1;
        return testing_support::FilterFileFlushes(SECCOMP_RET_USER_NOTIF, false, &listener,
                                                  SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV);
    });
    for (const Case& k : cases) {
        const FlushCase& c = k.Flush;
        SCOPED_TRACE(c.Name);
        if (k.Unheeding && !unheedingWhyNot.empty()) {
            std::cout << "skipped \"" << c.Name << "\": " << unheedingWhyNot << "\n";
            continue;
        }
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const std::string log = folder / "log.txt";
        const int status = SignalDuringAFlush(
            folder, c,
            [&](testing_support::HeldFlushes& held) {
                std::vector<int> rest(c.Signals.begin() + 1, c.Signals.end());
                ::kill(held.Child(), rest[0]);
                ASSERT_TRUE(WaitForNote(log, Finishing(c.Tool, out + "/" + c.Kept), 2, held.Child()))
                    << ReadLog(log);
                ::kill(held.Child(), rest[1]);
                // Ended by it, the flush still held.
                ASSERT_TRUE(testing_support::RunUntil(
                    [&] { return ReadLog(log).find(Said(c.Tool, rest[1])) != std::string::npos; },
                    [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }))
                    << "the third signal did not end the tool:\n"
                    << ReadLog(log);
            },
            k.Unheeding);
        const std::string told = ReadLog(log);
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[2]) << told;
        EXPECT_EQ(folder.Read("out/" + std::string(c.Kept)), Earlier);
        const std::string result = FileBeingWrittenFor(out, c.Kept);
        ASSERT_NE(result, "") << "the complete result is gone:\n" << told;
        EXPECT_NE(told.find(std::string(c.Tool) + ": " + out + "/" + c.Kept +
                            " had not taken its name when the program ended: the complete result is in " +
                            result + "\n" + Said(c.Tool, c.Signals[2])),
                  std::string::npos)
            << told;

        const pid_t again = StartTool(
            c.Tool,
            RunInto(out, testing_support::DvdDir() + "/tests/cells", c.Title, c.Encoder, c.Clips, c.Kept),
            folder / "again.txt");
        int second = 0;
        ASSERT_EQ(::waitpid(again, &second, 0), again);
        EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << ReadLog(folder / "again.txt");
        ASSERT_TRUE(std::filesystem::exists(result)) << "the next run swept the result away";
        const testing_support::AudioProbe whole = testing_support::ProbeAudio(result);
        EXPECT_EQ(whole.Error, "");
        EXPECT_NEAR(whole.Seconds, c.Seconds, 0.1);
    }
}

// Signals once the finished file has its name, while its folder's entry is flushed: the first says at
// once which file is being finished; the third ends the tool with 128 + its number and tells the truth:
// the result under its name, with no sticky bit and no word of a temporary.
TEST(EndedToolTest, TheThirdSignalWhileTheFolderIsFlushedTellsTheResultHasItsName) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::vector<int> signals = {SIGHUP, SIGTERM, SIGINT};
    const std::string tool = "dvdconvert";
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    testing_support::TempFolder folder;
    const std::string out = folder / "out";
    const std::string named = out + "/title.wav";
    const std::string finishing = Finishing(tool, named);
    const std::string log = folder / "log.txt";
    testing_support::HeldFlushes held;
    const pid_t child =
        StartTool(tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), log, [&] {
            if (!held.HoldInChild().empty()) ::_exit(126);
        });
    ASSERT_GE(child, 0);
    ASSERT_TRUE(held.Take(child)) << ReadLog(log);
    bool reached = false;
    while (!reached && held.NextFlush()) {
        reached = held.HeldFile() == std::filesystem::canonical(out).string();
        if (!reached) held.Release();
    }
    ASSERT_TRUE(reached) << "no such flush:\n" << ReadLog(log);
    ASSERT_TRUE(SignalInTurn(child, signals, log, finishing)) << ReadLog(log);
    held.Release();
    const int status = held.Finish();
    const std::string told = ReadLog(log);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signals[2]) << told;
    EXPECT_EQ(Count(told, finishing), 2u) << told;
    EXPECT_NE(told.find(tool + ": " + named +
                        " took its name when the program ended: the complete result is in " + named + "\n" +
                        Said(tool, signals[2])),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find(".~vantlor-"), std::string::npos) << told;
    EXPECT_EQ(testing_support::EntriesOf(out), std::vector<std::string>{"title.wav"});
    struct stat info {};
    ASSERT_EQ(::stat(named.c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_ISVTX) << "the user's file carries the sticky bit";
    EXPECT_NEAR(testing_support::ProbeAudio(named).Seconds, 6.0, 0.1);
}

// The third signal comes while the finished file takes its name, and the renaming is slow (a stick, a
// share), or never returns: the tool ends at once, without waiting for it, and tells both
// places, the complete temporary and the name; whatever the renaming does after, one of them holds the
// complete result: the name, where it returns done; the temporary, where it fails or never returns (the
// next run leaves it). The renaming held first is the one to the complete name, let go at once.
TEST(EndedToolTest, WhileTheFileTakesItsNameEveryPathToldHoldsTheResult) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    enum class TRenaming { Done, Failed, Never };
    struct Case {
        const char* Name;
        TRenaming Renaming;
        std::vector<int> Signals;
    };
    const Case cases[] = {
        {"it returns done after the tool ended", TRenaming::Done, {SIGTERM, SIGINT, SIGHUP}},
        {"it fails after the tool ended", TRenaming::Failed, {SIGHUP, SIGINT, SIGTERM}},
        {"it never returns", TRenaming::Never, {SIGINT, SIGTERM, SIGHUP}},
    };
    const std::string tool = "dvdconvert";
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const std::string named = out + "/title.wav";
        const std::string log = folder / "log.txt";
        std::string temporary;
        {
            HeldRenames held;
            const pid_t child =
                StartTool(tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), log, [&] {
                    if (!held.HoldInChild().empty()) ::_exit(126);
                });
            ASSERT_GE(child, 0);
            ASSERT_TRUE(held.Take(child)) << "no renaming can be held here:\n" << ReadLog(log);
            ASSERT_TRUE(held.Next()) << "the tool ended without a renaming:\n" << ReadLog(log);
            held.Answer(0);
            ASSERT_TRUE(held.Next()) << "the tool ended without a second renaming:\n" << ReadLog(log);
            temporary = FileBeingWrittenFor(out, "title.wav");
            EXPECT_TRUE(temporary.ends_with(".written.wav")) << temporary;
            ASSERT_TRUE(SignalInTurn(child, c.Signals, log, Finishing(tool, named))) << ReadLog(log);
            // Ended at once, the renaming still held.
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const std::string told = ReadLog(log);
            ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
            EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[2]) << told;
            EXPECT_NE(told.find(tool + ": " + named +
                                " was taking its name when the program ended: the complete "
                                "result is in " +
                                temporary + ", or in " + named + " where that went through\n"),
                      std::string::npos)
                << told;
            if (c.Renaming != TRenaming::Never) held.Answer(c.Renaming == TRenaming::Done ? 0 : EACCES);
            // The finishing goes no further: no renaming follows.
            if (c.Renaming != TRenaming::Never) EXPECT_TRUE(held.EndWithNoOther());
        }
        const std::string result = c.Renaming == TRenaming::Done ? named : temporary;
        ASSERT_TRUE(
            testing_support::RunUntil([&] { return std::filesystem::exists(result); },
                                      [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }));
        EXPECT_NEAR(testing_support::ProbeAudio(result).Seconds, 6.0, 0.1);
        if (c.Renaming == TRenaming::Done) continue;
        const pid_t again = StartTool(
            tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), folder / "again.txt");
        int second = 0;
        ASSERT_EQ(::waitpid(again, &second, 0), again);
        EXPECT_TRUE(std::filesystem::exists(temporary)) << "the next run swept the result away";
    }
}

// A child whose closes of a descriptor wait until the test lets each go: the test finds the one it means
// by the file the descriptor stands for. Made before the fork; HoldInChild runs in the child.
class THeldCloses : public testing_support::SupervisedChild {
public:
    std::string HoldInChild() {
        int Listener = -1;
        const std::string Installed = testing_support::InstallSystemCallFilter(
            testing_support::CallFilter({__NR_close}, {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}),
            &Listener);
        return HandOver(Installed, Listener);
    }
    // Lets every close go on until one of a descriptor of a file whose path begins with Prefix, which
    // stays held; false where the child ended first.
    bool HoldTheCloseOf(const std::string& Prefix) {
        bool Held = false;
        return testing_support::RunUntilChildGetsThere(
                   FChild,
                   [&] {
                       pollfd Ready{FListener, POLLIN, 0};
                       if (::poll(&Ready, 1, kLook) != 1 || !(Ready.revents & POLLIN))
                           return (Ready.revents & POLLHUP) != 0;
                       FHeld = {};
                       if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &FHeld) != 0) return false;
                       std::error_code Gone;
                       const std::string File =
                           std::filesystem::read_symlink("/proc/" + std::to_string(FHeld.pid) + "/fd/" +
                                                             std::to_string(int(FHeld.data.args[0])),
                                                         Gone)
                               .string();
                       Held = File.rfind(Prefix, 0) == 0;
                       if (!Held) (void)testing_support::LetHeldCallGo(FListener, FHeld.id);
                       return Held;
                   },
                   [] {}, "the close meant") &&
               Held;
    }
    void Release() { (void)testing_support::LetHeldCallGo(FListener, FHeld.id); }

private:
    seccomp_notif FHeld{};
};

// Signals aimed at the encoder's close, which writes the file's last bytes: under the hold taken before
// them, two say the file's last bytes are being written and let them be, the file being whole then and
// kept under its name, the tool ending by the first signal; a third ends the tool at once,
// telling that the file was not finished (its close cut short), which the next run's sweep takes, the
// earlier file under its name staying as it was. Never does a second signal end the tool between the
// close and the complete name with nothing said.
TEST(EndedToolTest, SignalsAtTheEncodersCloseAreAnsweredForTheFile) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::string tool = "dvdconvert";
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    const std::vector<int> all = {SIGTERM, SIGINT, SIGHUP};
    // The finisher a tool leaves behind comes to this process, which waits for it.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (std::size_t sent = all.size() - 1; sent <= all.size(); ++sent) {
        SCOPED_TRACE(std::to_string(sent) + " signals at the close");
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const std::string named = out + "/title.wav";
        const std::string log = folder / "log.txt";
        const std::string closing = tool + ": finishing " + named + ": its last bytes are being written\n";
        THeldCloses held;
        const pid_t child =
            StartTool(tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), log, [&] {
                if (!held.HoldInChild().empty()) ::_exit(126);
            });
        ASSERT_GE(child, 0);
        ASSERT_TRUE(held.Take(child)) << ReadLog(log);
        ASSERT_TRUE(held.HoldTheCloseOf(std::filesystem::canonical(out).string() + "/.title.~vantlor-"))
            << ReadLog(log);
        const std::vector<int> signals(all.begin(), all.begin() + long(sent));
        ASSERT_TRUE(SignalInTurn(child, signals, log, closing)) << ReadLog(log);
        if (sent == all.size())
            ASSERT_TRUE(WaitForNote(log, Said(tool, all.back()), 1, child)) << ReadLog(log);
        held.Release();
        EXPECT_TRUE(held.LetEveryOtherGo());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string told = ReadLog(log);
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(Count(told, closing), std::min(sent, all.size() - 1)) << told;
        // The next run's sweep, once the tool's processes ended.
        ASSERT_TRUE(testing_support::AllChildrenEnded());
        RemoveDeadTemporaries(out);
        if (sent < all.size()) {
            EXPECT_EQ(WEXITSTATUS(status), 128 + all[0]) << told;
            EXPECT_NE(told.find(tool + ": " + named + " is complete and was kept\n"), std::string::npos)
                << told;
            EXPECT_NEAR(testing_support::ProbeAudio(named).Seconds, 6.0, 0.1);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 128 + all.back()) << told;
            EXPECT_NE(
                told.find(tool + ": " + named +
                          " was not finished when the program ended: its last bytes were being written\n" +
                          Said(tool, all.back())),
                std::string::npos)
                << told;
            EXPECT_EQ(testing_support::FileBytes(named), Earlier);
        }
        EXPECT_EQ(testing_support::EntriesOf(out), std::vector<std::string>{"title.wav"}) << told;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The private folders the engine makes under TMPDIR (the backup copies of a disc's damaged information
// files), of every process.
std::vector<std::string> PrivateFolders(const std::string& Tmp) {
    std::vector<std::string> found;
    for (const std::string& entry : testing_support::EntriesOf(Tmp))
        if (entry.rfind("vantlor-dvd-", 0) == 0) found.push_back(entry);
    return found;
}

// A copy of the DVD folder Dvd in Folder whose VIDEO_TS.IFO is cut to its first sector: the engine
// reads the disc through a private folder that shows the backup copy in its place.
std::string DiscReadFromItsBackups(const std::string& Dvd, const std::string& Folder) {
    const std::filesystem::path copy = testdvd::CopyDvdFolderTo(Dvd, std::filesystem::path(Folder) / "disc");
    std::filesystem::resize_file(copy / "VIDEO_TS" / "VIDEO_TS.IFO", testdvd::kSectorSize);
    return copy.string();
}

// A tool ended while a read of the disc hangs (a source that stopped answering), the disc read from
// its backup copies: by one signal it ends as one does (exit status 128 + its number, and in the
// sanitizer build no report of the disc's tables, which the hung read still holds, as leaked), and the
// private folder of the backup copies goes with it; by two at once it ends at once, touching no file
// system, and the folder goes with the next run.
TEST(EndedToolTest, ASignalWhileAReadHangsLeavesNoPrivateFolderPastTheNextRun) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* Name;
        std::vector<int> Signals; // sent together, while the tool is held still
        int Exit;                 // its exit status, or 0 when one of the signals ends it
    };
    const Case cases[] = {
        {"SIGTERM", {SIGTERM}, 128 + SIGTERM},
        {"SIGINT and SIGTERM", {SIGINT, SIGTERM}, 0},
    };
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const std::string tmp = folder / "tmp";
        std::filesystem::create_directories(tmp);
        const std::string disc = DiscReadFromItsBackups(cells, folder.Path());
        const std::vector<std::string> args =
            RunInto(out, disc, "1", "Encoder_WAVE.dll", nullptr, "title.wav");
        const std::string log = folder / "log.txt";
        // Once the run writes, the drive stops answering.
        testing_support::HeldReads held([&](const std::string& File) {
            return File.ends_with(".VOB") && !FileBeingWrittenFor(out, "title.wav").empty();
        });
        const pid_t child = StartTool("dvdconvert", args, log, [&] {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            // As started from a terminal, whatever ran the tests.
            for (const int signal : c.Signals)
                std::signal(signal, SIG_DFL);
            if (!held.HoldInChild().empty()) ::_exit(126);
        });
        ASSERT_GE(child, 0);
        ASSERT_TRUE(held.Take(child)) << "no read can be held here:\n" << ReadLog(log);
        ASSERT_TRUE(held.WaitUntilHeld())
            << "the tool ended without the read (status " << held.Status() << "):\n"
            << ReadLog(log);
        EXPECT_EQ(PrivateFolders(tmp).size(), 1u) << "the disc is not read from its backups";
        ::kill(child, SIGSTOP);
        for (const int signal : c.Signals)
            ::kill(child, signal);
        ::kill(child, SIGCONT);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string told = ReadLog(log);
        // Two signals that come together may be handled at once on two threads: either ends the tool.
        const bool sent = WIFSIGNALED(status) &&
                          std::find(c.Signals.begin(), c.Signals.end(), WTERMSIG(status)) != c.Signals.end();
        if (c.Exit != 0)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Exit) << status << "\n" << told;
        else
            EXPECT_TRUE(sent) << status << "\n" << told;
        EXPECT_EQ(PrivateFolders(tmp).size(), c.Exit != 0 ? 0u : 1u) << told;
        const pid_t next =
            StartTool("dvdinfo", {disc}, folder / "next.txt", [&] { ::setenv("TMPDIR", tmp.c_str(), 1); });
        ASSERT_GE(next, 0);
        ASSERT_EQ(::waitpid(next, nullptr, 0), next);
        EXPECT_EQ(PrivateFolders(tmp), std::vector<std::string>{}) << ReadLog(folder / "next.txt");
    }
}

} // namespace ended_tool
