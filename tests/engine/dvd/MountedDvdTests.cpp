// DVDs on mounts, each case in a process of its own whose mounts no other process sees: a DVD folder at
// the root of a mount whose source is a folder (a FUSE file system of a folder, a bind mount) opens as a
// folder, though the disc library takes such a folder for the device it is mounted from; a source gone
// before it is opened (a file system whose daemon died) is told with the system's cause; and a run that
// failed because its source stopped answering lets the source go, with the information files it held
// open, so that the dead mount can be let go. Where this machine gives no process mounts of its own,
// the cases are skipped.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

const std::string Cells = Folder() + "cells";
// Room for the information files of the test DVD (its VOBs are linked).
constexpr std::size_t kDiskBytes = 1 << 20;
const std::string kGone = "Transport endpoint is not connected";

// Why no process gets mounts of its own here, tried with a small disk on Folder ("" when it does).
std::string WhyNoMounts(const std::string& Folder) {
    return testing_support::WhyNotInChild(
        [&] { return testing_support::MountSmallDisk(Folder, kDiskBytes); });
}

// The files of the disc Device this process holds open.
int FilesOpenOn(dev_t Device) {
    int open = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error))
        if (struct stat file{}; ::stat(entry.path().c_str(), &file) == 0 && file.st_dev == Device) ++open;
    return open;
}

// The environment variables that hand a test program started afresh by a case below the case's folder,
// and the mount it runs on.
constexpr const char* kTempVariable = "VANTLOR_TEST_TEMP";
constexpr const char* kMountVariable = "VANTLOR_TEST_MOUNT";

// The reads of the case below, in the test program started afresh by it with the disk mounted in the
// folder "mount" of the folder it is handed.
TEST(MountedDvdTest, DISABLED_ReadsAFolderAtTheRootOfAMount) {
    const auto handed = testing_support::HandedFolder(kTempVariable);
    ASSERT_TRUE(handed) << "run by the case below alone";
    const testing_support::TFolderNames& temp = *handed;
    const std::string mount = temp / "mount";
    const std::string bound = temp / "bound";
    const Manifest manifest = ReadManifest("cells");
    CopyDvdFolderTo(Cells, mount);
    // A bind mount of it names the same source.
    ASSERT_EQ(::mount(mount.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr), 0);
    for (const std::string& dvd : {mount, bound, bound + "/VIDEO_TS"}) {
        SCOPED_TRACE(dvd);
        dvd::DvdEngineImpl engine;
        testing::internal::CaptureStderr();
        const bool opened = engine.OpenDVDFolder(dvd.c_str());
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened) << told;
        ASSERT_EQ(engine.GetTitleCount(), static_cast<int>(manifest.Titles.size()));
        DVDTitleInfo info;
        engine.GetTitleInfo(0, &info);
        EXPECT_NEAR(info.Duration, manifest.Titles[0].Duration, kFrameSeconds);
        auto reader = engine.CurrentSource()->OpenTitle(0, 0);
        ASSERT_TRUE(reader);
        std::vector<std::uint8_t> block(dvd::kBlockSize + dvd::kDecoderInputPadding);
        EXPECT_EQ(reader->Read(block.data(), 1), 1);
    }
}

// The folder is read as a folder where the library took it for its mount's source: every title of the
// DVD is there, and its blocks read. The reads run in a process of its own (the test
// program started afresh, whose threads are all its own), with the disk mounted there alone.
TEST(MountedDvdTest, ADvdFolderAtTheRootOfAMountOpensAsAFolder) {
    TempDir temp;
    const std::string mount = temp / "mount";
    const std::string bound = temp / "bound";
    fs::create_directories(mount);
    fs::create_directories(bound);
    if (const std::string why = WhyNoMounts(mount); !why.empty()) GTEST_SKIP() << why;
    // Its source named by a folder, as a FUSE file system of a folder names the folder it serves.
    testing_support::ExpectTestAgain(
        "MountedDvdTest.DISABLED_ReadsAFolderAtTheRootOfAMount",
        {std::string(kTempVariable) + "=" + temp.Path()}, {},
        [&] { return testing_support::MountSmallDisk(mount, kDiskBytes, temp.Path().c_str()); });
}

// The opens of the case below, in the test program started afresh by it with the gone file system
// mounted in the folder "gone" of the folder it is handed.
TEST(MountedDvdTest, DISABLED_OpensOnAGoneFileSystem) {
    const auto handed = testing_support::HandedFolder(kTempVariable);
    ASSERT_TRUE(handed) << "run by the case below alone";
    const testing_support::TFolderNames& temp = *handed;
    const std::string gone = temp / "gone";
    const std::string dvd = gone + "/dvd";
    const std::string missing = temp / "missing";
    struct Case {
        const char* Name;
        std::string Path;
        std::function<bool(DVDEngine&)> Open;
        std::string Told;
    } const cases[] = {
        {"the mount", gone, [&](DVDEngine& E) { return E.OpenDVDFolder(gone.c_str()); },
         gone + " is gone: " + kGone},
        {"a folder in it", dvd, [&](DVDEngine& E) { return E.OpenDVDFolder(dvd.c_str()); },
         dvd + " is gone: " + kGone},
        {"an information file", dvd + "/VIDEO_TS/VIDEO_TS.IFO",
         [&](DVDEngine& E) { return E.OpenIFOFile((dvd + "/VIDEO_TS/VIDEO_TS.IFO").c_str()); },
         dvd + "/VIDEO_TS/VIDEO_TS.IFO is gone: " + kGone},
        {"a VOB file", dvd + "/VIDEO_TS/VTS_01_1.VOB",
         [&](DVDEngine& E) {
             const std::string vob = dvd + "/VIDEO_TS/VTS_01_1.VOB";
             const char* paths[] = {vob.c_str()};
             return E.OpenVOBFiles(paths, 1, nullptr, nullptr, nullptr, nullptr);
         },
         dvd + "/VIDEO_TS/VTS_01_1.VOB is gone: " + kGone},
        {"a folder that is not there", missing,
         [&](DVDEngine& E) { return E.OpenDVDFolder(missing.c_str()); }, missing + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        // The open before, which succeeded, tells nothing.
        ASSERT_TRUE(engine.OpenDVDFolder(Cells.c_str()));
        EXPECT_STREQ(engine.GetLastFailure(), "");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.Open(engine));
        EXPECT_EQ(engine.GetLastFailure(), c.Told);
        DVDEngineCallbacks callbacks = AcceptingCallbacks();
        engine.SetCallbacks(&callbacks);
        EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine.GetLastFailure(), "the source of the run could not be opened: " + c.Told);
    }
}

// Every way in to a source on a file system whose daemon died tells the lookup's cause, and so does the
// run that follows; a source that is not there at all does not exist. The opens run in a process of its own
// (the test program started afresh, whose threads are all its own), with the file system mounted there alone.
TEST(MountedDvdTest, ASourceGoneFromTheStartIsToldWithItsCause) {
    TempDir temp;
    const std::string gone = temp / "gone";
    fs::create_directories(gone);
    const auto mountGone = [&] {
        const std::string why = testing_support::MakeMountsPrivate();
        return why.empty() ? testing_support::MountGoneFileSystem(gone) : why;
    };
    if (const std::string why = testing_support::WhyNotInChild(mountGone); !why.empty()) GTEST_SKIP() << why;
    testing_support::ExpectTestAgain("MountedDvdTest.DISABLED_OpensOnAGoneFileSystem",
                                     {std::string(kTempVariable) + "=" + temp.Path()}, {}, mountGone);
}

// The run reads its title after the disc's mount went (a stick pulled and let go, a daemon that died):
// it fails, and the source is let go with the information files it held open, even while a reader
// walked away from still holds the disc; the next run opens it again. A run that fails with its source
// still there keeps it. Its runs start threads: it runs in a process of its own, made by the test below
// with the mount.
TEST(MountedDvdTest, DISABLED_RunsOnAMountThatGoes) {
    const char* variable = std::getenv(kMountVariable);
    ASSERT_NE(variable, nullptr);
    const std::string mount = variable;
    const fs::path dvd = CopyDvdFolderTo(Cells, fs::path(mount) / "dvd");
    struct stat disk {};
    ASSERT_EQ(::stat(mount.c_str(), &disk), 0);
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the mount gone" : "the output refused");
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(dvd.c_str()));
        ASSERT_GT(FilesOpenOn(disk.st_dev), 0);
        const auto walkedAway = engine.CurrentSource()->OpenTitle(1, 0);
        ASSERT_TRUE(walkedAway);
        DVDEngineCallbacks callbacks = AcceptingCallbacks();
        if (!gone)
            callbacks.OpenOutput = [](void*, const VideoFrameDesc*, const AudioStreamDesc*,
                                      const OutputNameInfo*) { return false; };
        engine.SetCallbacks(&callbacks);
        engine.SetTitle(1);
        engine.SetOutputKind(kOutputKindAudio);
        if (gone) ASSERT_EQ(::umount2(mount.c_str(), MNT_DETACH), 0);
        testing::internal::CaptureStderr();
        EXPECT_NE(engine.Convert(), dcrDone);
        EXPECT_EQ(engine.CurrentSource() == nullptr, gone);
        EXPECT_EQ(FilesOpenOn(disk.st_dev) == 0, gone);
        if (gone) {
            EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
            EXPECT_EQ(engine.GetLastFailure(),
                      "the source of the run could not be opened: " + dvd.string() + " does not exist");
        }
        testing::internal::GetCapturedStderr();
    }
}

TEST(MountedDvdTest, ARunWhoseSourceStoppedAnsweringLetsItGo) {
    TempDir temp;
    const std::string mount = temp / "mount";
    fs::create_directories(mount);
    if (const std::string why = WhyNoMounts(mount); !why.empty()) GTEST_SKIP() << why;
    testing_support::ExpectTestAgain("MountedDvdTest.DISABLED_RunsOnAMountThatGoes",
                                     {std::string(kMountVariable) + "=" + mount}, {},
                                     [&] { return testing_support::MountSmallDisk(mount, kDiskBytes); });
}

// The DVD's file system is served by a daemon, which is killed while the preview shows the DVD: every
// way in to it (its folder, an information file, its VOB files) opened again then fails with the
// lookup's cause, and the source opened before on that mount is let go with the preview's reader, so
// that nothing of the mount stays open and it goes. The preview and its reading threads start threads:
// it runs in a process of its own, made by the test below in a mount namespace of its own.
TEST(MountedDvdTest, DISABLED_AnyOpenThatFindsTheDaemonKilledLetsItsSourceGo) {
    const char* variable = std::getenv(kMountVariable);
    ASSERT_NE(variable, nullptr);
    const std::string mount = variable;
    const std::string vob = mount + "/VIDEO_TS/VTS_02_1.VOB";
    const std::string ifo = mount + "/VIDEO_TS/VTS_02_0.IFO";
    struct Case {
        const char* Name;
        std::function<bool(DVDEngine&)> Open;
    } const cases[] = {
        {"the folder", [&](DVDEngine& E) { return E.OpenDVDFolder(mount.c_str()); }},
        {"an information file", [&](DVDEngine& E) { return E.OpenIFOFile(ifo.c_str()); }},
        {"its VOB files",
         [&](DVDEngine& E) {
             const char* paths[] = {vob.c_str()};
             return E.OpenVOBFiles(paths, 1, nullptr, nullptr, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TServedFolder served(Cells, mount);
        ASSERT_EQ(served.Why(), "");
        dvd::DvdEngineImpl engine;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(c.Open(engine));
        DVDEngineCallbacks preview{};
        preview.PreviewFrame = [](void*, const std::uint8_t*, const VideoFrameDesc*) { return true; };
        engine.SetCallbacks(&preview);
        engine.SetTitle(engine.GetTitleCount() - 1);
        engine.RefreshFrame();
        ASSERT_TRUE(testing_support::RunUntil([&] { return !engine.PreviewPending(); },
                                              [&] { engine.PumpPreview(); }));
        ASSERT_FALSE(testing_support::FilesOpenIn(mount).empty()) << "the preview holds the title";
        served.Kill();
        EXPECT_FALSE(c.Open(engine));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine.CurrentSource(), nullptr);
        EXPECT_TRUE(testing_support::RunUntil(
            [&] {
                return dvd::JoinEndedReadingThreads() == 0 && testing_support::FilesOpenIn(mount).empty();
            },
            [] {}));
        EXPECT_EQ(::umount2(mount.c_str(), 0), 0) << std::strerror(errno);
    }
}

TEST(MountedDvdTest, AnyOpenThatFindsTheDaemonKilledLetsItsSourceGo) {
    TempDir temp;
    const std::string mount = temp / "mount";
    fs::create_directories(mount);
    if (const std::string why = testing_support::WhyNotInChild([&] {
            const std::string own = testing_support::MakeMountsPrivate();
            return own.empty() ? testing_support::TServedFolder(Cells, mount).Why() : own;
        });
        !why.empty())
        GTEST_SKIP() << why;
    testing_support::ExpectTestAgain("MountedDvdTest.DISABLED_AnyOpenThatFindsTheDaemonKilledLetsItsSourceGo",
                                     {std::string(kMountVariable) + "=" + mount}, {},
                                     testing_support::MakeMountsPrivate);
}

} // namespace
