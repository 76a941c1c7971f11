// Opening generated DVDs, image files and VOB sets, and the title information the engine reports.

#include "engine/dvd/DvdEngineImpl.h"
#include "platform/core/Files.h"
#include "platform/sys/Drives.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
const std::string kMultiIso = Folder() + "multi.iso";
const std::string kVobSet = Folder() + "vobset";

// The order matters: it gives the order of the files in the title, and the first file lasts 4
// seconds, the second 3.
std::vector<std::string> VobFiles() {
    return {kVobSet + "/PART_1.VOB", kVobSet + "/PART_2.VOB"};
}

bool OpenVobs(dvd::DvdEngineImpl& Engine, const std::vector<std::string>& Files) {
    // The pointers lead into the strings of Files, so Files has to stay unchanged until the call
    // returns.
    std::vector<const char*> paths;
    for (const auto& f : Files)
        paths.push_back(f.c_str());
    return Engine.OpenVOBFiles(paths.data(), static_cast<int>(paths.size()), nullptr, nullptr, nullptr,
                               nullptr);
}

void ExpectAllTitles(dvd::DvdEngineImpl& Engine, const Manifest& Expected) {
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed here
    // because the loop indexes the expected titles by the engine's count.
    ASSERT_EQ(Engine.GetTitleCount(), static_cast<int>(Expected.Titles.size()));
    for (int t = 0; t < Engine.GetTitleCount(); ++t) {
        DVDTitleInfo info;
        // A non-zero pattern, so that a field GetTitleInfo does not write shows up as a mismatch
        // instead of passing as zero.
        std::memset(&info, 0xcc, sizeof info);
        Engine.GetTitleInfo(t, &info);
        ExpectTitleMatches(info, Expected.Titles[t], "title " + std::to_string(t + 1));
    }
}

// Drives.ini beside a stand-in executable folder, for drive letters in tests.
class DrivesFixture {
public:
    explicit DrivesFixture(const std::string& Content) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the folder is announced in the next one.
        std::ofstream(FDir / kDrivesFileName) << Content;
        SetExecutableFolderForTesting(FDir.Path() + "/");
    }
    // The destructor's body runs before FDir is destroyed, so the setting is changed while the
    // folder object still exists. The setting is not held per fixture, so two fixtures must not be
    // alive at once.
    ~DrivesFixture() { SetExecutableFolderForTesting(""); }

private:
    TempDir FDir;
};

struct OpenCase {
    const char* Name;
    std::function<bool(dvd::DvdEngineImpl&)> Open;
};

// GoogleTest finds this by the type of its argument and prints the case's name in messages instead
// of its raw bytes.
void PrintTo(const OpenCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class OpenDvdTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenDvdTest, ReportsEveryTitleAsGenerated) {
    // F: is the image and G: the folder of the same disc. The fixture is declared before the
    // engine, so the drives outlive it.
    DrivesFixture drives("[Drives]\nF=" + kMultiIso + "\nG=" + kMulti + "\n");
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(GetParam().Open(engine));
    // The same expectation holds for each way of opening: even the information file of a single
    // title set opens the whole disc with its five titles.
    ExpectAllTitles(engine, ReadManifest("multi"));
}

// The last argument turns each case into a test name, so the names must be unique and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sources, OpenDvdTest,
    ::testing::Values(
        OpenCase{"Folder", [](dvd::DvdEngineImpl& e) { return e.OpenDVDFolder(kMulti.c_str()); }},
        OpenCase{"VideoTsFolder",
                 [](dvd::DvdEngineImpl& e) { return e.OpenDVDFolder((kMulti + "/VIDEO_TS").c_str()); }},
        OpenCase{"ImageFile", [](dvd::DvdEngineImpl& e) { return e.OpenDVDFolder(kMultiIso.c_str()); }},
        OpenCase{"ImageDriveRoot", [](dvd::DvdEngineImpl& e) { return e.OpenDVDFolder("F:\\"); }},
        OpenCase{"FolderDriveLowerCase", [](dvd::DvdEngineImpl& e) { return e.OpenDVDFolder("g:\\"); }},
        OpenCase{
            "VmgIfo",
            [](dvd::DvdEngineImpl& e) { return e.OpenIFOFile((kMulti + "/VIDEO_TS/VIDEO_TS.IFO").c_str()); }},
        OpenCase{
            "VtsIfo",
            [](dvd::DvdEngineImpl& e) { return e.OpenIFOFile((kMulti + "/VIDEO_TS/VTS_02_0.IFO").c_str()); }},
        OpenCase{"IfoOnDrive",
                 [](dvd::DvdEngineImpl& e) { return e.OpenIFOFile("G:\\VIDEO_TS\\VTS_01_0.IFO"); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(VobSetTest, ScanReportsOneTitleWithAChapterPerFile) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(OpenVobs(engine, VobFiles()));
    Manifest expected = ReadManifest("vobset");
    ExpectAllTitles(engine, expected);
}

// What the scan callbacks saw, in order.
struct ScanLog {
    std::vector<std::string> Events;
    std::vector<DVDScanProgress> Progress;
    // Counting from 1 lets 0 stand for no stop, because the count is at least 1 when it is
    // compared.
    int StopAtCall = 0; // answer 0 at this progress call (from 1); 0 never

    // Static, as the engine takes plain function pointers; the log comes back through the context
    // pointer, which ScanVobs passes last.
    static int Show(void* Context) {
        static_cast<ScanLog*>(Context)->Events.push_back("show");
        return 1;
    }
    static int OnProgress(void* Context, const DVDScanProgress* P) {
        auto* log = static_cast<ScanLog*>(Context);
        log->Events.push_back("progress");
        log->Progress.push_back(*P);
        // The call was added to Progress above, so the size is this call's own number: with
        // StopAtCall at 2 the first call answers 1 and the second 0, which asks the scan to stop.
        return static_cast<int>(log->Progress.size()) == log->StopAtCall ? 0 : 1;
    }
    static int Close(void* Context) {
        static_cast<ScanLog*>(Context)->Events.push_back("close");
        return 1;
    }
};

bool ScanVobs(dvd::DvdEngineImpl& Engine, const std::vector<std::string>& Files, ScanLog& Log) {
    std::vector<const char*> paths;
    for (const auto& f : Files)
        paths.push_back(f.c_str());
    return Engine.OpenVOBFiles(paths.data(), static_cast<int>(paths.size()), ScanLog::Show,
                               ScanLog::OnProgress, ScanLog::Close, &Log);
}

TEST(VobSetTest, ScanShowsProgressThroughEveryFileAndCloses) {
    dvd::DvdEngineImpl engine;
    ScanLog log;
    ASSERT_TRUE(ScanVobs(engine, VobFiles(), log));
    // The test that stops the scan at calls 1, 2 and 3 also relies on these files giving at least
    // three progress calls.
    ASSERT_GE(log.Progress.size(), 3u);
    EXPECT_EQ(log.Events.front(), "show");
    EXPECT_EQ(log.Events.back(), "close");
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "show"), 1);
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "close"), 1);
    // Start values for the comparisons in the loop: file numbers count from 1, positions from 0.
    // Position must not fall back when the next file begins, so it runs through the whole set and
    // not through each file.
    int lastPosition = 0, lastFile = 1;
    for (const DVDScanProgress& p : log.Progress) {
        EXPECT_EQ(p.FileCount, 2);
        EXPECT_GE(p.Position, lastPosition);
        EXPECT_LE(p.Position, p.Maximum);
        EXPECT_GE(p.FileNumber, lastFile);
        EXPECT_EQ(std::string(p.FileName), VobFiles()[p.FileNumber - 1]);
        lastPosition = p.Position;
        lastFile = p.FileNumber;
    }
    EXPECT_EQ(log.Progress.back().FileNumber, 2);
    EXPECT_EQ(log.Progress.back().Position, log.Progress.back().Maximum);
    std::int64_t total = fs::file_size(VobFiles()[0]) + fs::file_size(VobFiles()[1]);
    // Progress is counted in units of 1024 bytes over all files together, so one block of 2048
    // bytes is two units. The sizes are added before the division.
    EXPECT_EQ(log.Progress.back().Maximum, total / 1024);
}

TEST(VobSetTest, ProgressAnswerOfZeroStopsTheScanAndKeepsThePreviousSource) {
    for (int stopAt : {1, 2, 3}) {
        SCOPED_TRACE("stop at progress call " + std::to_string(stopAt));
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        ScanLog log;
        log.StopAtCall = stopAt;
        EXPECT_FALSE(ScanVobs(engine, VobFiles(), log));
        // An exact count: a further call after the answer of 0 would make the log longer than
        // stopAt.
        EXPECT_EQ(static_cast<int>(log.Progress.size()), stopAt) << "no progress after the stop";
        // Close is called after a stopped scan too, so a caller can rely on it to take down what
        // Show put up.
        EXPECT_EQ(log.Events.back(), "close");
        // The disc has five titles and a VOB set only one, so the count tells which source the
        // engine holds.
        EXPECT_EQ(engine.GetTitleCount(), 5);
    }
}

TEST(VobSetTest, OnlyTheFirstTwentyFilesAreScanned) {
    // File 1 is the 4-second part and the other 24 are the 3-second part.
    std::vector<std::string> files(25, VobFiles()[1]);
    files[0] = VobFiles()[0];
    // Index 20 is the twenty-first file. A missing file among those scanned makes the opening
    // fail, so success shows that this one was not opened.
    files[kMaxVOBFiles] = "/nonexistent/ignored.vob"; // beyond the twentieth: never looked at
    dvd::DvdEngineImpl engine;
    ScanLog log;
    ASSERT_TRUE(ScanVobs(engine, files, log));
    EXPECT_EQ(log.Progress.back().FileCount, kMaxVOBFiles);
    DVDTitleInfo info;
    engine.GetTitleInfo(0, &info);
    EXPECT_EQ(info.ChapterCount, kMaxVOBFiles);
    // One file of 4 seconds and nineteen of 3 give 61 seconds, with one frame of tolerance for
    // each file.
    EXPECT_NEAR(info.Duration, 4 + 19 * 3, kMaxVOBFiles * kFrameSeconds);
}

// Copies the multi DVD into a temporary folder for damaging.
fs::path CopyOfMulti(const TempDir& Dir) {
    fs::path copy = fs::path(Dir.Path()) / "multi";
    // Real copies, VOBs included, and no links: the tests cut or overwrite these files, and
    // through a link they would change the disc the other tests read.
    fs::copy(kMulti, copy, fs::copy_options::recursive);
    return copy;
}

void Truncate(const fs::path& File, std::uintmax_t Size) {
    // Sets the size exactly, so a file shorter than Size would be lengthened with zeros. It throws
    // if the file is missing, which ends the test instead of letting it pass undamaged.
    fs::resize_file(File, Size);
}

struct FailureCase {
    const char* Name;
    // The temporary folder belongs to the test and lasts until its checks are done, so a case can
    // put damaged files there and need not clean up.
    std::function<bool(dvd::DvdEngineImpl&, const TempDir&)> Open;
};

void PrintTo(const FailureCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class OpenFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OpenFailureTest, FailsAndKeepsThePreviousSource) {
    TempDir dir;
    dvd::DvdEngineImpl engine;
    // A source with one title and two chapters is opened first. The checks after the failed
    // opening look for just these numbers, which the five-title disc would not give.
    ASSERT_TRUE(OpenVobs(engine, VobFiles()));
    EXPECT_FALSE(GetParam().Open(engine, dir));
    ASSERT_EQ(engine.GetTitleCount(), 1);
    DVDTitleInfo info;
    engine.GetTitleInfo(0, &info);
    EXPECT_EQ(info.ChapterCount, 2) << "the VOB set opened before is still the source";
}

bool WriteText(const std::string& Path) {
    std::ofstream(Path) << "This is a text file, not a DVD.\n";
    // The constant answer lets a case chain the writing and the opening with &&, so a false result
    // can only come from the opening.
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OpenFailureTest,
    ::testing::Values(
        FailureCase{"MissingFolder", [](auto& e, auto&) { return e.OpenDVDFolder("/nonexistent/dvd"); }},
        FailureCase{"EmptyPath", [](auto& e, auto&) { return e.OpenDVDFolder(""); }},
        FailureCase{"NullPath", [](auto& e, auto&) { return e.OpenIFOFile(nullptr); }},
        FailureCase{"UnknownDriveLetter", [](auto& e, auto&) { return e.OpenDVDFolder("Q:\\"); }},
        FailureCase{"FolderWithoutDvd", [](auto& e, auto& d) { return e.OpenDVDFolder(d.Path().c_str()); }},
        FailureCase{"TextFileAsImage",
                    [](auto& e, auto& d) {
                        return WriteText(d / "a.iso") && e.OpenDVDFolder((d / "a.iso").c_str());
                    }},
        FailureCase{"TextFileAsIfo",
                    [](auto& e, auto& d) {
                        return WriteText(d / "VTS_01_0.IFO") && e.OpenIFOFile((d / "VTS_01_0.IFO").c_str());
                    }},
        FailureCase{
            "MissingIfo",
            [](auto& e, auto&) { return e.OpenIFOFile((kMulti + "/VIDEO_TS/VTS_09_0.IFO").c_str()); }},
        FailureCase{
            "VobGivenAsIfo",
            [](auto& e, auto&) { return e.OpenIFOFile((kMulti + "/VIDEO_TS/VTS_01_1.VOB").c_str()); }},
        FailureCase{"TruncatedVmgIfoAndBackup",
                    [](auto& e, auto& d) {
                        fs::path copy = CopyOfMulti(d);
                        // Both the file and its backup are cut, because a damaged information file
                        // alone is read from its backup. The title set file named below is whole,
                        // yet opening through it must fail without the disc's main file.
                        Truncate(copy / "VIDEO_TS/VIDEO_TS.IFO", 100);
                        Truncate(copy / "VIDEO_TS/VIDEO_TS.BUP", 100);
                        return e.OpenIFOFile((copy / "VIDEO_TS/VTS_01_0.IFO").c_str());
                    }},
        // One title set costs only its own titles; with every one of them gone nothing is left to open.
        FailureCase{"EveryTruncatedVtsIfoAndBackup",
                    [](auto& e, auto& d) {
                        fs::path copy = CopyOfMulti(d);
                        // Four title sets with two files each: eight files are cut to 1000 bytes,
                        // while VIDEO_TS.IFO stays whole.
                        for (const char* set : {"01", "02", "03", "04"})
                            for (const char* ext : {".IFO", ".BUP"})
                                Truncate(copy / "VIDEO_TS" / (std::string("VTS_") + set + "_0" + ext), 1000);
                        return e.OpenDVDFolder(copy.c_str());
                    }},
        FailureCase{
            "NoVobFiles",
            [](auto& e, auto&) { return e.OpenVOBFiles(nullptr, 0, nullptr, nullptr, nullptr, nullptr); }},
        FailureCase{"MissingVobFile",
                    [](auto& e, auto&) {
                        // The first file is good, so this shows that one bad file fails the whole
                        // set instead of being skipped.
                        return OpenVobs(e, {VobFiles()[0], kVobSet + "/PART_9.VOB"});
                    }},
        FailureCase{"VobSetWithATextFile",
                    [](auto& e, auto& d) {
                        return WriteText(d / "B.VOB") && OpenVobs(e, {VobFiles()[0], d / "B.VOB"});
                    }},
        FailureCase{"VobSetWithAnIfo",
                    [](auto& e, auto&) {
                        return OpenVobs(e, {VobFiles()[0], kMulti + "/VIDEO_TS/VIDEO_TS.IFO"});
                    }},
        FailureCase{"VobSetWithAnEmptyFile",
                    [](auto& e, auto& d) {
                        // Opening the stream for writing creates the file with no bytes in it. It
                        // is the only file of the set, so there is no good one beside it.
                        std::ofstream(d / "C.VOB").flush();
                        return OpenVobs(e, {d / "C.VOB"});
                    }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(DamagedDvdTest, TruncatedInformationFileIsReadFromItsBackup) {
    TempDir dir;
    fs::path copy = CopyOfMulti(dir);
    // 1000 bytes is less than one sector of 2048, so not even the first sector is complete. The
    // backup is left whole, and every title must come out as on the undamaged disc.
    Truncate(copy / "VIDEO_TS/VTS_01_0.IFO", 1000);
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(copy.c_str()));
    ExpectAllTitles(engine, ReadManifest("multi"));
}

TEST(DamagedDvdTest, EncryptedDiscFailsToOpen) {
    // Mark the PES packets of the first blocks as scrambled, as on a protected disc.
    TempDir dir;
    fs::path copy = CopyOfMulti(dir);
    // Opened for reading and writing together, which keeps the existing content; for writing alone
    // the file would be emptied.
    std::fstream vob(copy / "VIDEO_TS/VTS_01_1.VOB", std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> block(dvd::kBlockSize);
    int marked = 0;
    for (int b = 0; b < 32; ++b) {
        vob.seekg(std::streamoff(b) * dvd::kBlockSize);
        vob.read(block.data(), dvd::kBlockSize);
        // After a pack header of 14 bytes the start code's stream id is at 14 + 3 = 0x11. Blocks
        // that begin with another packet, such as a navigation pack, stay as they are.
        if (static_cast<unsigned char>(block[0x11]) != 0xe0) continue; // a video PES packet
        // Byte 14 + 6 = 0x14 holds the two scrambling control bits, 0x30. Setting 0x10 marks the
        // packet as scrambled, as in 0x81 becoming 0x91; the payload itself is unchanged.
        block[0x14] = static_cast<char>(block[0x14] | 0x10);
        // Reading moved the position to the next block, so it has to go back. A file stream also
        // needs a seek between a read and a write.
        vob.seekp(std::streamoff(b) * dvd::kBlockSize);
        vob.write(block.data(), dvd::kBlockSize);
        ++marked;
    }
    // Closed before the engine opens the copy, so that no marked block is still waiting in the
    // stream's buffer.
    vob.close();
    // Without a single marked block the copy would be a plain disc, and the test would check
    // nothing about scrambling.
    ASSERT_GT(marked, 0);
    dvd::DvdEngineImpl engine;
    EXPECT_FALSE(engine.OpenDVDFolder(copy.c_str()));
    EXPECT_EQ(engine.GetTitleCount(), 0);
}

TEST(DriveTest, ImageAndFolderDrivesReportOpticalTypeAndVolumeLabel) {
    // Only G: has an entry under Labels. The label of F: therefore has to come from the image
    // itself and is compared with the one in the manifest.
    DrivesFixture drives("[Drives]\nF=" + kMultiIso + "\nG=" + kMulti + "\n[Labels]\nG=MY_FOLDER\n");
    char label[256] = {};
    EXPECT_EQ(win::GetDriveType("F:\\"), win::DRIVE_CDROM);
    ASSERT_TRUE(win::GetVolumeInformation("F:\\", label, 255, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, ReadManifest("multi").Label.c_str());
    // Uses the same buffer again, so the label of F: must be overwritten in full, with its end
    // marked.
    ASSERT_TRUE(win::GetVolumeInformation("G:\\", label, 255, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "MY_FOLDER");
}

} // namespace

TEST(DiscReaderTest, ATitleReaderKeepsTheDiscOpenAfterItsSourceIsGone) {
    // The preview or a run may still be reading when the source is closed (a new disc, the exit).
    std::string error;
    std::unique_ptr<dvd::Source> source = dvd::OpenDiscSource(Folder() + "multi", error);
    ASSERT_TRUE(source) << error;
    std::unique_ptr<dvd::TitleReader> reader = source->OpenTitle(1, 0);
    ASSERT_TRUE(reader);
    // The source goes before the first read, so the reader must itself hold whatever it needs of
    // the disc.
    source.reset();
    std::vector<std::uint8_t> buffer(std::size_t(64) * dvd::kBlockSize);
    std::int64_t blocks = 0;
    // The loop ends on 0 and on a negative answer alike; comparing with TotalBlocks afterwards
    // catches a read that broke off early.
    for (int n; (n = reader->Read(buffer.data(), 64)) > 0;)
        blocks += n;
    EXPECT_EQ(blocks, reader->TotalBlocks());
    // Rules out a reader that announces no blocks and delivers none, which would pass the
    // comparison above.
    EXPECT_GT(blocks, 0);
}
