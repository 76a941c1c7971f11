// The conversion tools under faults, run as child processes. A conversion onto a full disk: the
// tools' files may not grow past a limit (the tools ignore the signal such a write raises, so the
// write itself fails, as it does on a full disk). For every audio plug-in and every video family,
// writes that fail while encoding and writes that fail only when the file is finished both end the run
// with the encoding-failure result, and the log names the cause once, with no status line after it;
// the file that stood under the output's name stays as it was, and no temporary file is left beside it. So it
// is where the disk refuses the file only when it is flushed. A folder made read-only, a title cut short,
// requests the tools refuse and a clip ending past the title follow.

#include "tests/conversion/ToolProcess.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/BuiltPlugins.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeldReads.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::ReadLog;
using testing_support::StartTool;

const std::string Bin = testing_support::BinDir();
const std::string Dvd = testing_support::DvdDir() + "/tests/multi";
constexpr int kDone = 0; // the engine's results, as the tools' exit code
constexpr int kEncodingError = 4;
constexpr std::uintmax_t kNoLimit = 0;
// Far less than any title's file: the writes fail while encoding.
constexpr std::uintmax_t kEarlyLimit = 16 * 1024;
// The video encoders run on several threads, and their files' sizes differ from run to run by a few
// kilobytes: a limit this far below one run's size is still reached near the end of the next.
constexpr std::uintmax_t kVideoSizeSpread = 16 * 1024;
constexpr const char* kFullDiskCause = "File too large"; // the system's text for the failed write

struct ToolRun {
    int ExitCode = -1;
    std::string Log; // what the tool wrote to its output and error streams
};

// A copy of the test DVD whose first title's VOB is cut to its half while a tool reads it, at the first
// read of it that is a run's (a file cut under the reading: what the disc was opened with is not there
// any more): the tool opens the disc on its main thread, and its run reads on a thread of its own. The
// tool's reads are looked at as the system makes them (HeldReads); none is held.
class CutWhileRead {
public:
    // The copy is made in Folder.
    explicit CutWhileRead(const std::string& Folder) : FDisc(Folder + "/dvd") {
        std::filesystem::create_directories(FDisc / "VIDEO_TS");
        for (const auto& entry : std::filesystem::directory_iterator(Dvd + "/VIDEO_TS"))
            std::filesystem::copy_file(entry.path(), FDisc / "VIDEO_TS" / entry.path().filename());
        FVob = std::filesystem::canonical(FDisc / "VIDEO_TS" / "VTS_01_1.VOB");
    }
    std::string Disc() const { return FDisc.string(); }
    // In the tool's process, before it starts.
    void InChild() {
        if (!FHeld.HoldInChild().empty()) ::_exit(kCannotBeHeld);
    }
    // Once the tool runs.
    bool Take(pid_t Child) {
        FTool = Child;
        return FHeld.Take(Child);
    }
    bool Cut() const { return FCut; }

private:
    static constexpr int kCannotBeHeld = 126;
    std::filesystem::path FDisc, FVob;
    std::atomic<pid_t> FTool{0};
    std::atomic<bool> FCut{false};
    testing_support::HeldReads FHeld{[this](const testing_support::THeldCall& Call) {
        if (!FCut && Call.Kind == testing_support::TCallKind::Read && Call.File == FVob.string() &&
            Call.Thread != FTool) {
            std::filesystem::resize_file(FVob, std::filesystem::file_size(FVob) / 2 / 2048 * 2048);
            FCut = true;
        }
        return false;
    }};
};

// Runs the tool on title 1, audio stream 1 of Disc with the encoder into Output; the child's files
// may not grow past Limit bytes (kNoLimit: no limit), and Prepare runs in it first. With Cut, the disc
// is Cut's, cut while the tool reads it.
ToolRun Convert(const std::string& Tool, const std::string& Encoder, const std::string& Output,
                std::uintmax_t Limit, const std::string& LogPath, const std::string& Disc = Dvd,
                const std::function<void()>& Prepare = {}, CutWhileRead* Cut = nullptr) {
    ToolRun run;
    const pid_t child = StartTool(Tool, {Cut ? Cut->Disc() : Disc, "1", "1", Encoder, Output}, LogPath, [&] {
        if (Limit != kNoLimit) {
            rlimit limit{Limit, Limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (Prepare) Prepare();
        if (Cut) Cut->InChild();
    });
    if (Cut && child > 0) EXPECT_TRUE(Cut->Take(child)) << "the tool's reads cannot be looked at";
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << Tool << " did not run to its end (a signal ended it)";
        return run;
    }
    run.ExitCode = WEXITSTATUS(status);
    run.Log = ReadLog(LogPath);
    return run;
}

struct Target {
    const char* Tool;
    std::string Encoder; // a plug-in name or a profile file
    const char* Extension;
    std::uintmax_t EndMargin = 1; // how far below a finished file's size the late limit lies
};

std::vector<Target> Targets() {
    const std::string profiles = Bin + "/profiles/";
    std::vector<Target> targets = {
        {"dvdconvert", "Encoder_lame.dll", "mp3"},           {"dvdconvert", "Encoder_OggVorbis.dll", "ogg"},
        {"dvdconvert", "Encoder_WAVE.dll", "wav"},           {"dvdconvert", "Encoder_FLAC.dll", "flac"},
        {"dvdconvert", "Encoder_AacMp4.dll", "aac"},         {"dvdconvert", "Encoder_AacMp4.dll", "m4a"},
        {"dvdconvert", "Encoder_WindowsMediaV9.dll", "wma"}, {"dvdconvert", "Encoder_RealMedia.dll", "ra"},
        {"dvdconvert", "Encoder_Musepack.dll", "mpc"},       {"dvdconvert", "Encoder_APE.dll", "ape"},
    };
    // One shipped profile of every video family.
    const std::pair<const char*, const char*> videos[] = {
        {"AVI_MPEG4.pf", "avi"},    {"MP4_H264.pf", "mp4"},     {"MOV_MPEG4.pf", "mov"},
        {"3GP_Mobile.pf", "3gp"},   {"FLV_Standard.pf", "flv"}, {"MPEG2_DVD.pf", "mpg"},
        {"WMV_Standard.pf", "wmv"}, {"Real_Standard.pf", "rm"},
    };
    for (const auto& [profile, extension] : videos)
        targets.push_back({"dvdvideoconvert", profiles + profile, extension, kVideoSizeSpread});
    return targets;
}

TEST(FullDiskTargets, HoldEveryPluginBuilt) {
    std::vector<std::string> Plugins;
    for (const Target& T : Targets())
        if (std::string(T.Tool) == "dvdconvert") Plugins.push_back(T.Encoder);
    testing_support::ExpectEveryBuiltPlugin(Plugins, "the full disk's tool runs");
}

// One case per target, so that a parallel run spreads them; each converts its title whole once, for
// the size the late limit is taken from.
class FullDiskTest : public ::testing::TestWithParam<Target> {};

TEST_P(FullDiskTest, FailedWritesEndTheRunWithTheEncodingFailureAndTheirCause) {
    const Target& target = GetParam();
    testing_support::TempFolder folder;
    const std::string log = folder.Path() + "/log.txt";
    const std::string output = folder.Path() + "/title." + target.Extension;
    ToolRun unlimited = Convert(target.Tool, target.Encoder, output, kNoLimit, log);
    ASSERT_EQ(unlimited.ExitCode, kDone) << unlimited.Log;
    const std::uintmax_t complete = std::filesystem::file_size(output);
    ASSERT_GT(complete, kEarlyLimit + target.EndMargin);

    // Just short of the whole file: only the writes that finish the file fail.
    const std::pair<const char*, std::uintmax_t> limits[] = {
        {"while encoding", kEarlyLimit}, {"at the end of the file", complete - target.EndMargin}};
    for (const auto& [name, limit] : limits) {
        SCOPED_TRACE(name);
        const std::string earlier = "an earlier file of that name";
        std::ofstream(output, std::ios::binary | std::ios::trunc) << earlier;
        ToolRun run = Convert(target.Tool, target.Encoder, output, limit, log);
        EXPECT_EQ(run.ExitCode, kEncodingError) << run.Log;
        EXPECT_EQ(testing_support::Count(run.Log, kFullDiskCause), 1u) << run.Log;
        EXPECT_EQ(testing_support::Count(run.Log, "An error occurs when encoding"), 0u) << run.Log;
        std::ifstream in(output, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FullDiskTest, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<Target>& I) {
                             return testing_support::CaseName(I.param.Extension);
                         });

// A disk that refuses the file only when it is flushed (a network share over its quota, a
// thin-provisioned disk, a failing device): the finished file is no result. The tool says so, with the
// file and the cause and that the file was removed, and ends with the encoding-failure result; the
// file is not given another name as if its own were taken, and the earlier file under it stays.
TEST(FailedFlushTest, AFileTheDiskRefusesAtItsFlushIsAWriteFailure) {
    if (const std::string why = testing_support::WhyCallsCannotBeFiltered(); !why.empty())
        GTEST_SKIP() << why;
    const std::pair<int, const char*> refusals[] = {
        {ENOSPC, "No space left on device"}, {EDQUOT, "Disk quota exceeded"}, {EIO, "Input/output error"}};
    for (const auto& [error, why] : refusals) {
        SCOPED_TRACE(why);
        testing_support::TempFolder folder;
        const std::string output = folder / "title.wav";
        const std::string earlier = "an earlier file of that name";
        std::ofstream(output, std::ios::binary) << earlier;
        ToolRun run = Convert("dvdconvert", "Encoder_WAVE.dll", output, kNoLimit, folder / "log.txt", Dvd,
                              [error = error] {
                                  if (testing_support::FailFileFlushes(error) != "") ::_exit(126);
                              });
        EXPECT_EQ(run.ExitCode, kEncodingError) << run.Log;
        EXPECT_EQ(run.Log, std::string("dvdconvert: title.wav could not be written to the disk: ") + why +
                               "; the incomplete file was removed\n");
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"log.txt", "title.wav"}));
        EXPECT_EQ(folder.Read("title.wav"), earlier);
    }
}

// The hidden file a tool writes in Folder, once there ("" before).
std::string FileBeingWritten(const std::string& Folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder, ignored))
        if (entry.path().filename().string().front() == '.') return entry.path().string();
    return "";
}

// A tool whose folder is made read-only while it writes (by its user, say): the finished title cannot
// take its name, stays where it was written, whole, and stderr names it, as the one thing it says; the
// tool exits with the status of a result kept under another name (nothing failed in the encoding); a
// second run in that folder, writable again, removes nothing of it. The tool runs as an
// ordinary user (permission bits do not stop the superuser) and is held still while the folder is
// closed, so that it cannot end first.
TEST(ReadOnlyFolderTest, AFinishedFileThatCannotTakeItsNameIsKeptAndNamed) {
    testing_support::TempFolder folder;
    const std::string out = folder.Path() + "/out";
    const std::string output = out + "/title.wav";
    const std::string log = folder.Path() + "/log.txt";
    std::filesystem::create_directories(out);
    if (::geteuid() == 0) testing_support::HandOver({folder.Path()});
    // A short title may end before the folder is closed: then it is converted again.
    constexpr int kTries = 20;
    std::string kept;
    int status = 0;
    for (int attempt = 0; attempt < kTries && kept.empty(); ++attempt) {
        std::filesystem::remove(output);
        const pid_t child = StartTool("dvdconvert", {Dvd, "1", "1", "Encoder_WAVE.dll", output}, log,
                                      [] { testing_support::BecomeOrdinaryUser(); });
        ASSERT_GE(child, 0);
        std::string writing;
        testing_support::RunUntil(
            [&] {
                writing = FileBeingWritten(out);
                return !writing.empty() || ::waitpid(child, &status, WNOHANG) == child;
            },
            [] {});
        if (!writing.empty()) {
            ::kill(child, SIGSTOP);
            if (std::filesystem::exists(writing) && !std::filesystem::exists(output)) {
                ASSERT_EQ(::chmod(out.c_str(), 0555), 0);
                kept = writing;
            }
            ::kill(child, SIGCONT);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "a signal ended the tool";
    }
    ASSERT_NE(kept, "") << "every run ended before its folder could be closed";
    ASSERT_EQ(::chmod(out.c_str(), 0755), 0);
    std::ifstream said(log);
    const std::string told((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    constexpr int kKeptElsewhere = 6;
    EXPECT_EQ(WEXITSTATUS(status), kKeptElsewhere) << told;
    EXPECT_EQ(told,
              "dvdconvert: title.wav could not be given its name (Permission denied): the result is in " +
                  kept + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));

    ToolRun second = Convert("dvdconvert", "Encoder_WAVE.dll", output, kNoLimit, log);
    EXPECT_EQ(second.ExitCode, kDone) << second.Log;
    ASSERT_TRUE(std::filesystem::exists(kept)) << "the first result was swept";
    std::ifstream first(kept, std::ios::binary), again(output, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(first), {}) ==
                std::string(std::istreambuf_iterator<char>(again), {}))
        << "the first result is the whole title, as the second run wrote it";
}

// A title whose VOB ends early while it is read (a file cut under the reading): the run fails with the
// decoding result and says why, and the file keeps what was read, finished so that its header tells its
// true length; a clip finished before the damage is whole. (A copy cut before it is opened is read with
// the gap it leaves, as ToolGapTests tell.)
TEST(ReadErrorTest, ATitleCutByAReadErrorKeepsWhatWasReadAndFails) {
    if (const std::string why = testing_support::WhyCallsCannotBeHeld(); !why.empty()) GTEST_SKIP() << why;
    testing_support::TempFolder folder;

    constexpr int kDecodingError = 3;
    const std::string log = folder.Path() + "/log.txt";
    const Target targets[] = {{"dvdconvert", "Encoder_WAVE.dll", "wav"},
                              {"dvdvideoconvert", Bin + "/profiles/MP4_H264.pf", "mp4"}};
    for (const Target& target : targets) {
        SCOPED_TRACE(target.Extension);
        const std::string output = folder.Path() + "/title." + target.Extension;
        CutWhileRead cut(folder / target.Extension);
        ToolRun run = Convert(target.Tool, target.Encoder, output, kNoLimit, log, "", {}, &cut);
        EXPECT_TRUE(cut.Cut()) << "the run read the title";
        EXPECT_EQ(run.ExitCode, kDecodingError) << run.Log;
        EXPECT_NE(run.Log.find("be read"), std::string::npos)
            << run.Log; // the cause: the title cannot be read
        testing_support::AudioProbe probe = testing_support::ProbeAudio(output);
        ASSERT_EQ(probe.Error, "");
        EXPECT_GT(probe.Seconds, 1.0);
        if (std::string(target.Extension) == "wav") {
            // The RIFF and data sizes are those of the samples written.
            std::ifstream in(output, std::ios::binary);
            std::vector<unsigned char> head(44);
            in.read(reinterpret_cast<char*>(head.data()), 44);
            auto le32 = [&](int At) {
                return head[At] | head[At + 1] << 8 | head[At + 2] << 16 | head[At + 3] << 24;
            };
            EXPECT_EQ(std::uintmax_t(le32(4)) + 8, std::filesystem::file_size(output));
            EXPECT_EQ(std::uintmax_t(le32(40)) + 44, std::filesystem::file_size(output));
            EXPECT_NEAR(probe.Seconds, double(le32(40)) / 4 / probe.SampleRate, 0.001);
        }
    }

    // A clip finished before the read error, met on the way to the next clip, is whole: it takes its
    // name over the earlier file, as it would in a run that completed.
    SCOPED_TRACE("clips");
    const std::string out = folder.Path() + "/clips";
    std::filesystem::create_directories(out);
    std::ofstream(out + "/title-1.3gp") << "an earlier file of that name";
    CutWhileRead cut(folder / "clips-dvd");
    const pid_t child =
        StartTool("dvdvideoconvert",
                  {cut.Disc(), "1", "1", Bin + "/profiles/3GP_Mobile.pf", out + "/title.3gp", "0-1,10-11"},
                  log, [&] { cut.InChild(); });
    ASSERT_TRUE(cut.Take(child));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(cut.Cut());
    const std::string told = ReadLog(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDecodingError) << status << "\n" << told;
    EXPECT_EQ(testing_support::EntriesOf(out), std::vector<std::string>{"title-1.3gp"}) << told;
    EXPECT_NE(told.find(out + "/title-1.3gp is complete and was kept\n"), std::string::npos) << told;
    const testing_support::AudioProbe clip = testing_support::ProbeAudio(out + "/title-1.3gp");
    EXPECT_EQ(clip.Error, "") << told;
    EXPECT_NEAR(clip.Seconds, 1.0, 0.1);
}

// A clip run whose disk fills at its third clip fails with the encoding-failure result, and names the
// two clips it finished, kept whole under their names, beside the cause; the third goes.
TEST(FullDiskClipsTest, AClipRunThatFailsNamesTheClipsItFinished) {
    testing_support::TempFolder folder;
    const std::string out = folder.Path() + "/clips";
    std::filesystem::create_directories(out);
    const std::string log = folder.Path() + "/log.txt";
    // The two short clips fit; the long third one does not.
    constexpr rlim_t kLimit = 64 * 1024;
    const pid_t child = StartTool("dvdvideoconvert",
                                  {testing_support::DvdDir() + "/tests/cells", "1", "1",
                                   Bin + "/profiles/3GP_Mobile.pf", out + "/title.3gp", "0-1,1-2,2-6"},
                                  log, [] {
                                      rlimit limit{kLimit, kLimit};
                                      ::setrlimit(RLIMIT_FSIZE, &limit);
                                  });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string told = ReadLog(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kEncodingError) << status << "\n" << told;
    EXPECT_NE(told.find(kFullDiskCause), std::string::npos) << told;
    for (const char* clip : {"title-1.3gp", "title-2.3gp"}) {
        EXPECT_NE(told.find(out + "/" + clip + " is complete and was kept\n"), std::string::npos) << told;
        EXPECT_NEAR(testing_support::ProbeAudio(out + "/" + clip).Seconds, 1.0, 0.1) << clip;
    }
    EXPECT_EQ(testing_support::EntriesOf(out), (std::vector<std::string>{"title-1.3gp", "title-2.3gp"}))
        << told;
}

// Whether a process here may mount a small disk of its own (it is the superuser, or may make a user
// namespace): a child tries.
bool SmallDisksAllowed() {
    testing_support::TempFolder folder;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(testing_support::MountSmallDisk(folder.Path(), 64 * 1024).empty() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A run that fails (its source ends mid-title, its disk is full or fills) leaves under the name asked
// for, where nothing stood, only a part that holds some of the title as its encoder wrote it, and
// stderr names it as partial; a file its encoder could not write whole (a full disk), such as a lone
// header, is removed, and stderr says so, and tells the full disk once. An earlier file under the name stays
// as it was. Each case runs in a process of its own, with its small disk mounted for it alone.
TEST(FailedRunTest, AFailedRunNamesThePartialFileItKeepsAndLeavesNoneWithoutSound) {
    enum class Left { Partial, Nothing, Earlier };
    struct Case {
        const char* Name;
        const char* Tool;
        std::string Encoder;
        const char* Extension;
        bool CutSource;        // the title's VOB is cut halfway while it is read
        std::size_t DiskBytes; // a disk of this size holds the output (0: the usual folder)
        std::size_t FreeBytes; // of which this much is free when the run starts
        bool Earlier;          // a file stands under the name before the run
        int Exit;
        Left Under;
    };
    constexpr int kDecodingError = 3;
    constexpr std::size_t kDisk = 64 * 1024;
    constexpr std::size_t kTitleDisk = 256 * 1024; // fills a few seconds into the title
    const std::string video = Bin + "/profiles/MP4_H264.pf";
    const Case cases[] = {
        {"the source ends mid-title", "dvdconvert", "Encoder_WAVE.dll", "wav", true, 0, 0, false,
         kDecodingError, Left::Partial},
        {"the source ends mid-title, over an earlier file", "dvdconvert", "Encoder_lame.dll", "mp3", true, 0,
         0, true, kDecodingError, Left::Earlier},
        {"video: the source ends mid-title", "dvdvideoconvert", video, "mp4", true, 0, 0, false,
         kDecodingError, Left::Partial},
        {"8 KB free: a header and no sound", "dvdconvert", "Encoder_WAVE.dll", "wav", false, kDisk, 8 * 1024,
         false, kEncodingError, Left::Nothing},
        {"the disk fills mid-title", "dvdconvert", "Encoder_WAVE.dll", "wav", false, kTitleDisk, kTitleDisk,
         false, kEncodingError, Left::Nothing},
        {"video: the disk fills mid-title", "dvdvideoconvert", video, "mp4", false, kTitleDisk, kTitleDisk,
         false, kEncodingError, Left::Nothing},
    };
    const bool disks = SmallDisksAllowed();
    const std::string unheld = testing_support::WhyCallsCannotBeHeld();
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if ((c.DiskBytes && !disks) || (c.CutSource && !unheld.empty())) {
            skipped = true;
            continue;
        }
        testing_support::TempFolder folder;
        const std::string out = folder.Path() + "/out";
        std::filesystem::create_directories(out);

        const std::string name = std::string("title.") + c.Extension;
        const std::string earlier = "an earlier file of that name";
        testing_support::ExpectInChild([&] {
            std::optional<CutWhileRead> cut;
            if (c.CutSource) cut.emplace(folder.Path());
            if (c.DiskBytes) {
                ASSERT_EQ(testing_support::MountSmallDisk(out, c.DiskBytes), "");
                std::ofstream(out + "/filler", std::ios::binary)
                    << std::string(c.DiskBytes - c.FreeBytes, 'f');
            }
            if (c.Earlier) std::ofstream(out + "/" + name, std::ios::binary) << earlier;
            ToolRun run = Convert(c.Tool, c.Encoder, out + "/" + name, kNoLimit, folder.Path() + "/log.txt",
                                  Dvd, {}, cut ? &*cut : nullptr);
            if (cut) EXPECT_TRUE(cut->Cut()) << "the run read the title";
            EXPECT_EQ(run.ExitCode, c.Exit) << run.Log;
            const std::string partial = c.Tool + std::string(": ") + out + "/" + name +
                                        " is partial: it holds what was converted before the run failed\n";
            const std::string removed =
                c.Tool + std::string(": ") + out + "/" + name + " was not finished and was removed\n";
            std::vector<std::string> left = {name};
            switch (c.Under) {
            case Left::Partial: {
                EXPECT_NE(run.Log.find(partial), std::string::npos) << run.Log;
                const testing_support::AudioProbe probe = testing_support::ProbeAudio(out + "/" + name);
                EXPECT_EQ(probe.Error, "");
                EXPECT_GT(probe.Seconds, 1.0) << "the part read before the source ended";
                break;
            }
            case Left::Earlier:
                EXPECT_NE(run.Log.find(c.Tool + std::string(": ") + out + "/" + name +
                                       " was not finished: the earlier file stays as it was\n"),
                          std::string::npos)
                    << run.Log;
                EXPECT_EQ(folder.Read("out/" + name), earlier);
                break;
            case Left::Nothing:
                EXPECT_NE(run.Log.find(removed), std::string::npos) << run.Log;
                left.clear();
                break;
            }
            if (c.DiskBytes) left.insert(left.begin(), "filler");
            EXPECT_EQ(testing_support::EntriesOf(out), left) << run.Log;
            // The full disk is told once, though the writes after the first meet it too.
            if (c.DiskBytes)
                EXPECT_EQ(testing_support::Count(run.Log, "No space left on device"), 1u) << run.Log;
        });
    }
    if (skipped)
        GTEST_SKIP()
            << "the cases of a full disk need a disk of their own, and those of a source cut while it "
               "is read a look at the tool's reads; one cannot be had here: "
            << (unheld.empty() ? "no disk of its own can be mounted" : unheld);
}

// 101 clips of a tenth of a second: one more than the engine takes.
std::string TooManyClips() {
    std::string clips;
    for (int i = 0; i < 101; ++i)
        clips += (i ? "," : "") + std::to_string(i / 10.0) + "-" + std::to_string((i + 1) / 10.0);
    return clips;
}

// A title, an audio stream, a subtitle or a clip the DVD does not have, or more than the engine can do, is
// refused before anything is written, the tool saying which: a run for it would write no file, a file of
// nothing, fewer files than asked for, or a clip cut short at the title's end without a word.
TEST(BadRequestTest, ATitleOrClipTheDvdDoesNotHaveIsToldAndNothingIsWritten) {
    constexpr int kRefused = 2;
    const std::string kTitleOneHas =
        "(it has 2: 1 Dolby AC-3(48KHz) 2 Channels - English, 2 Dolby AC-3(48KHz) 5.1 Channels - French"
        "(Director's Comments))";
    struct Case {
        const char* Tool;
        const char* Title;
        const char* Audio;
        std::string Clips; // dvdvideoconvert's ("": none)
        std::string Told;
        const char* Subtitle = nullptr; // dvdvideoconvert's, after the clips
    };
    const std::string kTitleOneSubtitles = "(it has 2: 1 English(Normal Captions), 2 German(Big Captions))";
    const Case cases[] = {
        {"dvdconvert", "6", "1", "", "dvdconvert: the DVD has no title 6 (it has 5)"},
        {"dvdconvert", "first", "1", "", "dvdconvert: the DVD has no title first (it has 5)"},
        {"dvdconvert", "1", "9", "", "dvdconvert: title 1 has no audio stream 9 " + kTitleOneHas},
        {"dvdconvert", "1", "x", "", "dvdconvert: title 1 has no audio stream x " + kTitleOneHas},
        {"dvdconvert", "1", "-2147483648", "",
         "dvdconvert: title 1 has no audio stream -2147483648 " + kTitleOneHas},
        {"dvdconvert", "1", "4294967297", "",
         "dvdconvert: title 1 has no audio stream 4294967297 " + kTitleOneHas},
        {"dvdvideoconvert", "0", "1", "-", "dvdvideoconvert: the DVD has no title 0 (it has 5)"},
        {"dvdvideoconvert", "1", "-2147483648", "-",
         "dvdvideoconvert: title 1 has no audio stream -2147483648 " + kTitleOneHas},
        {"dvdvideoconvert", "2", "1", "5", "dvdvideoconvert: \"5\" is no clip START-END in seconds"},
        {"dvdvideoconvert", "2", "1", "0-1,2-1.5",
         "dvdvideoconvert: clip 2 ends at 1.5 s, before it starts (2 s)"},
        {"dvdvideoconvert", "2", "1", "1-1",
         "dvdvideoconvert: clip 1 ends where it starts (1 s): it holds nothing"},
        {"dvdvideoconvert", "2", "1", "0-1,2-999",
         "dvdvideoconvert: clip 2 ends at 999 s, past the title's end (3 s)"},
        {"dvdvideoconvert", "2", "1", "0-1e300",
         "dvdvideoconvert: clip 1 ends at 1e+300 s, past the title's end (3 s)"},
        {"dvdvideoconvert", "2", "1", "nan-1", "dvdvideoconvert: \"nan-1\" is no clip START-END in seconds"},
        {"dvdvideoconvert", "2", "1", "0-1,3-",
         "dvdvideoconvert: clip 2 starts at 3 s, at or past the title's end (3 s)"},
        {"dvdvideoconvert", "2", "1", "0-1,0-0.0000001",
         "dvdvideoconvert: clip 2 holds less of the title than a picture (0.0333667 s)"},
        {"dvdvideoconvert", "2", "1", "2.99-",
         "dvdvideoconvert: clip 1 holds less of the title than a picture (0.0333667 s)"},
        {"dvdvideoconvert", "2", "1", TooManyClips(),
         "dvdvideoconvert: 101 clips, and a run takes at most 100"},
        {"dvdvideoconvert", "1", "1", "-", "dvdvideoconvert: title 1 has no subtitle 3 " + kTitleOneSubtitles,
         "3"},
        {"dvdvideoconvert", "1", "1", "-", "dvdvideoconvert: title 1 has no subtitle 0 " + kTitleOneSubtitles,
         "0"},
    };
    testing_support::TempFolder folder;
    const std::string log = folder.Path() + "/log.txt";
    const std::string out = folder.Path() + "/out";
    std::filesystem::create_directories(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Tool) + " " + c.Title + " " + c.Audio + " " + c.Clips.substr(0, 20));
        const bool video = std::string(c.Tool) == "dvdvideoconvert";
        std::vector<std::string> args = {Dvd, c.Title, c.Audio,
                                         video ? Bin + "/profiles/MP4_H264.pf" : "Encoder_WAVE.dll",
                                         out + (video ? "/title.mp4" : "/title.wav")};
        if (!c.Clips.empty()) args.push_back(c.Clips);
        if (c.Subtitle) args.push_back(c.Subtitle);
        const pid_t child = StartTool(c.Tool, args, log);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string told = ReadLog(log);
        EXPECT_EQ(WEXITSTATUS(status), kRefused) << told;
        EXPECT_NE(told.find(c.Told + "\n"), std::string::npos) << told;
        EXPECT_EQ(testing_support::EntriesOf(out), std::vector<std::string>{});
    }
}

} // namespace
