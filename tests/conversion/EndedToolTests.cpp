// The conversion tools ended by a signal (Ctrl+C, a logout, a closed terminal), run as child processes:
// what they finished stays whole under its name, what they were writing goes, and the earlier file
// under its name stays; stderr says which is which, and the exit status is 128 + the signal's number.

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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ended_tool {

using testing_support::Count;
using testing_support::FileBeingWrittenFor;
using testing_support::ReadLog;
using testing_support::StartTool;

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

// A tool whose flushes of a finished file are held (as on a slow USB stick), signalled while the first
// is held: it runs C's tool into "out" of Folder, where C's file holds an earlier file; Then runs with
// the flush held again after the first signal (the handler ran), the tool's log so far, and the
// listener. The tool's wait status.
int SignalDuringAFlush(
    const testing_support::TempFolder& Folder, const FlushCase& C,
    const std::function<void(testing_support::HeldFlushes& Held, const std::string& Told)>& Then) {
    const std::string out = Folder / "out";
    const std::vector<std::string> args =
        RunInto(out, testing_support::DvdDir() + "/tests/cells", C.Title, C.Encoder, C.Clips, C.Kept);
    const std::string log = Folder / "log.txt";
    testing_support::HeldFlushes held;
    const pid_t child = StartTool(C.Tool, args, log, [&] {
        if (!held.HoldInChild().empty()) ::_exit(126);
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
    // The flush goes on after the handler ran: the system holds it again.
    if (!held.NextFlush()) {
        ADD_FAILURE() << "the signal cut the flush short:\n" << ReadLog(log);
        return held.Status();
    }
    Then(held, ReadLog(log));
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
        const std::string finishing = c.Tool + std::string(": finishing ") + kept +
                                      ": it is complete, and takes its name once it is on the disk\n";
        std::string toldWhileHeld;
        const int status = SignalDuringAFlush(
            folder, c, [&](testing_support::HeldFlushes&, const std::string& told) { toldWhileHeld = told; });
        EXPECT_NE(toldWhileHeld.find(finishing), std::string::npos) << "not said at once:\n" << toldWhileHeld;
        const std::string told = ReadLog(folder / "log.txt");
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[0]) << told;
        EXPECT_NE(told.find(finishing), std::string::npos) << told;
        EXPECT_NE(told.find(kept + " is complete and was kept\n"), std::string::npos) << told;
        EXPECT_NE(told.find(Said(c.Tool, c.Signals[0])), std::string::npos) << told;
        EXPECT_EQ(testing_support::EntriesOf(folder / "out"), std::vector<std::string>{c.Kept});
        const testing_support::AudioProbe whole = testing_support::ProbeAudio(kept);
        EXPECT_EQ(whole.Error, "");
        EXPECT_NEAR(whole.Seconds, c.Seconds, 0.1);
    }
}

// A second signal while the finished file is flushed ("end it now") ends the tool at once with 128 +
// its number: the name still holds the earlier file, never part of the new one, and the complete
// result stays under its temporary name, which stderr tells; the next run in that folder, which
// removes the temporaries of ended runs, leaves it.
TEST(EndedToolTest, ASecondSignalDuringAFlushEndsTheToolKeepingTheWholeFile) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    const std::string wave = "Encoder_WAVE.dll";
    const FlushCase cases[] = {
        {"audio, SIGTERM twice", "dvdconvert", wave, "2", nullptr, "title.wav", 6.0, {SIGTERM, SIGTERM}},
        {"video, two signals", "dvdvideoconvert", Profile, "2", nullptr, "title.3gp", 6.0, {SIGINT, SIGHUP}},
    };
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder;
        const std::string out = folder / "out";
        const int status =
            SignalDuringAFlush(folder, c, [&](testing_support::HeldFlushes& held, const std::string&) {
                ::kill(held.Child(), c.Signals[1]);
            });
        const std::string told = ReadLog(folder / "log.txt");
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[1]) << told;
        EXPECT_EQ(folder.Read("out/" + std::string(c.Kept)), Earlier);
        const std::string result = FileBeingWrittenFor(out, c.Kept);
        ASSERT_NE(result, "") << "the complete result is gone:\n" << told;
        EXPECT_NE(told.find(std::string(c.Tool) + ": " + out + "/" + c.Kept +
                            " had not taken its name when the program ended: the complete result is in " +
                            result + "\n" + Said(c.Tool, c.Signals[1])),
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

// Whether /proc/locks shows Pid waiting for a lock.
bool WaitsForALock(pid_t Pid) {
    std::ifstream Locks("/proc/locks");
    for (std::string Line; std::getline(Locks, Line);)
        if (Line.find("->") != std::string::npos &&
            Line.find(" " + std::to_string(Pid) + " ") != std::string::npos)
            return true;
    return false;
}

// Two signals while a finished file is kept from the sweep or given its name, on a medium without the
// mark where the list of kept results is written: while the list's flush is held, and while its lock
// is held by another run; and once the file has its name, while its folder's entry is flushed. The
// first signal says at once which file is being finished; the second ends the tool with 128 + its
// number and tells the truth: the complete result under its temporary name, listed, which the next
// run's sweep leaves; or the result under its name, with no mark and no word of a temporary.
TEST(EndedToolTest, ASecondSignalWhileTheFileIsKeptOrNamedTellsWhereTheResultIs) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    enum class THold { ListFlush, ListLock, FolderFlush };
    struct Case {
        const char* Name;
        THold Hold;
        int Signals[2];
    };
    const Case cases[] = {
        {"the list's flush held", THold::ListFlush, {SIGTERM, SIGINT}},
        {"the list's lock held by another run", THold::ListLock, {SIGINT, SIGTERM}},
        {"the folder's entry flushed after the rename", THold::FolderFlush, {SIGHUP, SIGTERM}},
    };
    const std::string tool = "dvdconvert";
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TempFolder folder, state;
        const testing_support::ScopedEnv stateHome("XDG_STATE_HOME", state.Path());
        const std::string out = folder / "out";
        const std::string named = out + "/title.wav";
        const std::string finishing = tool + ": finishing " + named;
        const bool onList = c.Hold != THold::FolderFlush;
        const std::string list = std::filesystem::canonical(state.Path()).string() + "/vantlor/kept-results";
        std::filesystem::create_directories(state / "vantlor");
        const int lock = ::open((state / "vantlor").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        if (c.Hold == THold::ListLock) ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const std::string log = folder / "log.txt";
        testing_support::HeldFlushes held;
        const pid_t child =
            StartTool(tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), log, [&] {
                if (onList && !testing_support::DropStickyBits().empty()) ::_exit(125);
                if (c.Hold != THold::ListLock && !held.HoldInChild().empty()) ::_exit(126);
            });
        ASSERT_GE(child, 0);
        int status = 0;
        if (c.Hold == THold::ListLock) {
            ASSERT_TRUE(testing_support::RunUntil(
                [&] { return WaitsForALock(child) || ::waitpid(child, &status, WNOHANG) == child; },
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
            ASSERT_TRUE(WaitsForALock(child)) << ReadLog(log);
            ::kill(child, c.Signals[0]);
            ASSERT_TRUE(
                testing_support::RunUntil([&] { return ReadLog(log).find(finishing) != std::string::npos; },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }))
                << ReadLog(log);
            ::kill(child, c.Signals[1]);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        } else {
            ASSERT_TRUE(held.Take(child)) << ReadLog(log);
            const std::string meant =
                c.Hold == THold::ListFlush ? list : std::filesystem::canonical(out).string();
            bool reached = false;
            while (!reached && held.NextFlush()) {
                reached = held.HeldFile() == meant;
                if (!reached) held.Release();
            }
            ASSERT_TRUE(reached) << "no flush of " << meant << ":\n" << ReadLog(log);
            ::kill(child, c.Signals[0]);
            ASSERT_TRUE(held.NextFlush()) << "the signal cut the flush short:\n" << ReadLog(log);
            EXPECT_NE(ReadLog(log).find(finishing), std::string::npos) << "not said at once:\n"
                                                                       << ReadLog(log);
            ::kill(child, c.Signals[1]);
            held.Release();
            status = held.Finish();
        }
        ::close(lock);
        const std::string told = ReadLog(log);
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << told;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signals[1]) << told;
        EXPECT_NE(told.find(finishing), std::string::npos) << told;
        if (!onList) {
            EXPECT_NE(told.find(tool + ": " + named +
                                " took its name when the program ended: the complete result is in " + named +
                                "\n" + Said(tool, c.Signals[1])),
                      std::string::npos)
                << told;
            EXPECT_EQ(told.find(".~vantlor-"), std::string::npos) << told;
            EXPECT_EQ(testing_support::EntriesOf(out), std::vector<std::string>{"title.wav"});
            struct stat info {};
            ASSERT_EQ(::stat(named.c_str(), &info), 0);
            EXPECT_FALSE(info.st_mode & S_ISVTX) << "the user's file kept the mark";
            EXPECT_NEAR(testing_support::ProbeAudio(named).Seconds, 6.0, 0.1);
            continue;
        }
        EXPECT_EQ(folder.Read("out/title.wav"), Earlier);
        const std::string result = FileBeingWrittenFor(out, "title.wav");
        ASSERT_NE(result, "") << "the complete result is gone:\n" << told;
        EXPECT_NE(told.find(tool + ": " + named +
                            " had not taken its name when the program ended: the complete result is in " +
                            result + "\n" + Said(tool, c.Signals[1])),
                  std::string::npos)
            << told;
        std::ifstream listed(list);
        const std::string entries((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
        EXPECT_NE(entries.find(result + "\n"), std::string::npos) << entries;

        const pid_t again = StartTool(
            tool, RunInto(out, cells, "2", "Encoder_WAVE.dll", nullptr, "title.wav"), folder / "again.txt");
        int second = 0;
        ASSERT_EQ(::waitpid(again, &second, 0), again);
        EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << ReadLog(folder / "again.txt");
        ASSERT_TRUE(std::filesystem::exists(result)) << "the next run swept the result away";
        EXPECT_NEAR(testing_support::ProbeAudio(result).Seconds, 6.0, 0.1);
    }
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
// sanitizer build no report of the disc's tables, which the hung read still holds, as leaked); by two
// at once. Either way the private folder of the backup copies goes with it.
TEST(EndedToolTest, ASignalWhileAReadHangsLeavesNoPrivateFolder) {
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
        EXPECT_EQ(PrivateFolders(tmp), std::vector<std::string>{}) << told;
    }
}

} // namespace ended_tool
