// Damaged information files, made from the test DVD in each case: files cut short and program
// chains whose tables overrun. The disc reader library frees memory twice on such files, so the
// engine checks every file before the library parses it: a DVD folder and an image are read from the
// sound backup copies; a disc whose manager's copies are both damaged is refused with a message naming
// the files; a title set whose copies both fail costs only its own titles, told by the files' names.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/IfoCheck.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testdvd;
namespace fs = std::filesystem;

namespace {

const std::string Multi = Folder() + "multi";
// The first-play program chain of the test DVD's VIDEO_TS.IFO, and fields of a program chain.
constexpr std::size_t kFirstPlayPgcField = 0x84;
constexpr std::size_t kCommandTableField = 0xe4;
constexpr std::size_t kPreCommandsField = 0; // in the command table
constexpr std::size_t kCellCommandsField = 4;
// Offset tables: the manager's title set attributes and a title set's chapter search (its time maps:
// kTimeMapTableField).
constexpr std::size_t kAttributeTableField = 0xd0;
constexpr std::size_t kChapterTableField = 0xc8;
constexpr std::size_t kOffsetTableHeader = 8; // count, zero, last byte

// Where the command table of the first-play program chain starts.
std::size_t FirstPlayCommands(const std::vector<std::uint8_t>& Ifo) {
    std::size_t pgc = U32(Ifo, kFirstPlayPgcField);
    return pgc + (std::size_t(Ifo.at(pgc + kCommandTableField)) << 8 | Ifo.at(pgc + kCommandTableField + 1));
}

// A copy of the test DVD folder: the information files copied, the VOBs linked.
fs::path CopyDvd(const TempDir& Temp) {
    return CopyDvdFolder(Multi, Temp);
}

using Damage = std::function<void(std::vector<std::uint8_t>&)>;

Damage CutTo(std::size_t Size) {
    return [Size](std::vector<std::uint8_t>& B) { B.resize(Size); };
}

// Damage of the first-play program chain's command table: one of its counts set to Count.
Damage FirstPlayCommandCount(std::size_t Field, std::uint16_t Count) {
    return [Field, Count](std::vector<std::uint8_t>& B) { PutU16(B, FirstPlayCommands(B) + Field, Count); };
}

// A table whose last byte lies inside its own header: the library takes the size of its entries as
// the difference and allocates what the wrapped-around value claims.
Damage AddressMapEndsInItsHeader() {
    return [](std::vector<std::uint8_t>& B) {
        PutU32(B, std::size_t(U32(B, kAddressMapField)) * kSectorSize, 0);
    };
}

// An offset table (its sector pointer in the header at Field) whose record Index lies Past bytes past
// the table's last byte: the library reads the record there and leaks the records it made before.
Damage RecordOffsetPastTheTable(std::size_t Field, std::size_t Index, std::uint32_t Past) {
    return [=](std::vector<std::uint8_t>& B) {
        std::size_t table = std::size_t(U32(B, Field)) * kSectorSize;
        PutU32(B, table + kOffsetTableHeader + Index * 4, U32(B, table + 4) + 1 + Past);
    };
}

struct DamageCase {
    const char* Name;
    const char* File;
    Damage Apply;
};

const DamageCase Damages[] = {
    {"manager cut to one sector", "VIDEO_TS.IFO", CutTo(2048)},
    {"manager cut inside its title table", "VIDEO_TS.IFO", CutTo(3000)},
    {"manager cut one byte short of two sectors", "VIDEO_TS.IFO", CutTo(4095)},
    {"manager cut before its last table", "VIDEO_TS.IFO", CutTo(4096)},
    {"first play with too many cell commands", "VIDEO_TS.IFO",
     FirstPlayCommandCount(kCellCommandsField, 0x1600)},
    {"first play with 65535 commands", "VIDEO_TS.IFO", FirstPlayCommandCount(kPreCommandsField, 0xffff)},
    {"title set cut to its first sector", "VTS_01_0.IFO", CutTo(2048)},
    {"title set cut inside its tables", "VTS_01_0.IFO", CutTo(5000)},
    {"title set whose address map ends inside its header", "VTS_01_0.IFO", AddressMapEndsInItsHeader()},
    {"title set attributes just past their table", "VIDEO_TS.IFO",
     RecordOffsetPastTheTable(kAttributeTableField, 1, 0)},
    {"title set attributes far past their table", "VIDEO_TS.IFO",
     RecordOffsetPastTheTable(kAttributeTableField, 3, 0x7fff0000)},
    {"title set attributes overlapping the offsets", "VIDEO_TS.IFO",
     [](std::vector<std::uint8_t>& B) {
         PutU32(B, std::size_t(U32(B, kAttributeTableField)) * kSectorSize + 8, 4);
     }},
    {"chapters past their table", "VTS_01_0.IFO", RecordOffsetPastTheTable(kChapterTableField, 1, 0)},
    {"time map past its table", "VTS_01_0.IFO", RecordOffsetPastTheTable(kTimeMapTableField, 0, 100)},
    // The library cannot open these, and then opens the other copy.
    {"title set without an address map", "VTS_01_0.IFO",
     [](std::vector<std::uint8_t>& B) { PutU32(B, kAddressMapField, 0); }},
    {"title set whose chapter search table lists no title", "VTS_01_0.IFO",
     [](std::vector<std::uint8_t>& B) {
         PutU16(B, std::size_t(U32(B, kChapterTableField)) * kSectorSize, 0);
     }},
    {"title set attributes listing no title set", "VIDEO_TS.IFO",
     [](std::vector<std::uint8_t>& B) {
         PutU16(B, std::size_t(U32(B, kAttributeTableField)) * kSectorSize, 0);
     }},
    {"manager declaring more title sets than a DVD holds", "VIDEO_TS.IFO",
     [](std::vector<std::uint8_t>& B) { PutU16(B, kTitleSetCount, kMostTitleSets + 1); }},
};

TEST(DamagedIfoTest, TheTestDvdsFilesPassTheCheck) {
    for (const char* dvd : {"multi", "vobset", "seek"}) {
        fs::path folder = fs::path(Folder()) / dvd / "VIDEO_TS";
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.ends_with(".VOB")) continue;
            auto bytes = ReadBytes(entry.path());
            auto kind = name.starts_with("VIDEO_TS") ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
            EXPECT_EQ(dvd::CheckIfo(bytes.data(), bytes.size(), kind).Trouble, "") << name;
        }
    }
}

// Each damage is one the library does not survive; the folder is read from the backup copy and
// gives the titles the manifest lists.
TEST(DamagedIfoTest, AFolderIsReadFromTheBackupOfADamagedFile) {
    Manifest manifest = ReadManifest("multi");
    for (const DamageCase& c : Damages) {
        SCOPED_TRACE(c.Name);
        TempDir temp;
        fs::path dvd = CopyDvd(temp);
        fs::path file = dvd / "VIDEO_TS" / c.File;
        auto bytes = ReadBytes(file);
        c.Apply(bytes);
        WriteBytes(file, bytes);
        auto kind =
            std::string(c.File).starts_with("VIDEO_TS") ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
        EXPECT_NE(dvd::CheckIfo(bytes.data(), bytes.size(), kind).Trouble, "");

        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(dvd.string().c_str()));
        ASSERT_EQ(engine.GetTitleCount(), static_cast<int>(manifest.Titles.size()));
        DVDTitleInfo info;
        for (int t = 0; t < engine.GetTitleCount(); ++t) {
            engine.GetTitleInfo(t, &info);
            ExpectTitleMatches(info, manifest.Titles[t], "title " + std::to_string(t + 1));
        }
        engine.CloseSource();
        // The view of the backup copies goes with the source.
        EXPECT_EQ(ReadBytes(file), bytes);
    }
}

constexpr int kNoSet = 0; // no title lies in the set of the manager

// The titles of the opened source: those of the title set Failed are told by the texts Told, with no
// length, streams or reader; every other one is the title the manifest lists.
void ExpectTitlesBut(dvd::DvdEngineImpl& Engine, int Failed, const std::vector<std::string>& Told) {
    Manifest manifest = ReadManifest("multi");
    ASSERT_EQ(Engine.GetTitleCount(), static_cast<int>(manifest.Titles.size()));
    DVDTitleInfo info;
    for (int t = 0; t < Engine.GetTitleCount(); ++t) {
        SCOPED_TRACE("title " + std::to_string(t + 1));
        Engine.GetTitleInfo(t, &info);
        const std::string failure = Engine.GetTitleFailure(t);
        if (manifest.Titles[t].TitleSet != Failed) {
            EXPECT_EQ(failure, "");
            ExpectTitleMatches(info, manifest.Titles[t], "");
            continue;
        }
        for (const std::string& told : Told)
            EXPECT_NE(failure.find(told), std::string::npos) << failure;
        EXPECT_EQ(info.Duration, 0.0);
        EXPECT_EQ(info.AudioCount, 0);
        EXPECT_EQ(info.ChapterCount, 0);
        EXPECT_EQ(Engine.CurrentSource()->OpenTitle(t, 0), nullptr);
    }
}

// Without the manager nothing of the disc can be found: the disc is refused by the file's name. A title
// set costs only its own titles: the disc opens with the others.
TEST(DamagedIfoTest, BothCopiesDamagedRefuseTheDiscOnlyForTheManager) {
    for (const DamageCase& c : Damages) {
        SCOPED_TRACE(c.Name);
        TempDir temp;
        fs::path dvd = CopyDvd(temp);
        for (const char* ext : {".IFO", ".BUP"}) {
            fs::path file = dvd / "VIDEO_TS" / (std::string(c.File).substr(0, 8) + ext);
            auto bytes = ReadBytes(file);
            c.Apply(bytes);
            WriteBytes(file, bytes);
        }
        dvd::DvdEngineImpl engine;
        if (std::string(c.File).starts_with("VIDEO_TS")) {
            std::string error;
            EXPECT_EQ(dvd::OpenDiscSource(dvd.string(), error), nullptr);
            EXPECT_NE(error.find(c.File), std::string::npos) << error;
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
            EXPECT_FALSE(engine.OpenDVDFolder(dvd.string().c_str()));
            EXPECT_EQ(engine.GetTitleCount(), 0);
            continue;
        }
        ASSERT_TRUE(engine.OpenDVDFolder(dvd.string().c_str()));
        ExpectTitlesBut(engine, 1, {"VTS_01_0.IFO is damaged (", "VTS_01_0.BUP is damaged ("});
    }
}

// An image whose sectors fail where one title set's information file lies, and its backup copy's: the
// other titles open and convert; the set's own are told by the files' names and cannot be converted.
TEST(DamagedIfoTest, AnImageWithAnUnreadableTitleSetOpensWithTheOtherTitles) {
    constexpr int kUnreadableSet = 2; // title 3
    constexpr int kShortTitle = 1;    // title 2, 3 seconds in title set 1
    dvd::WatchInfoReads([](const std::string& Name) { return !Name.starts_with("VTS_02_0."); });
    dvd::DvdEngineImpl engine;
    const bool opened = engine.OpenDVDFolder((Multi + ".iso").c_str());
    dvd::WatchInfoReads({});
    ASSERT_TRUE(opened);
    ExpectTitlesBut(engine, kUnreadableSet, {"VTS_02_0.IFO cannot be read, and VTS_02_0.BUP cannot be read"});

    ConvertHarness out;
    Prepare(engine, out, kShortTitle, 0);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(out.Files.size(), 1u);
    EXPECT_NEAR(out.Files[0].Seconds(), 3.0, 0.05);
    ConvertHarness none;
    Prepare(engine, none, kUnreadableSet, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(none.Files.empty());
}

// The information file File of the DVD Dvd (a copy of the folder or the image of the test DVD "multi")
// damaged by Apply, which keeps its size. An image of a DVD holds each information file before its
// backup copy, with the same bytes.
void DamageInformationFile(const fs::path& Dvd, const std::string& File, const Damage& Apply) {
    if (fs::is_directory(Dvd)) {
        auto bytes = ReadBytes(Dvd / "VIDEO_TS" / File);
        Apply(bytes);
        WriteBytes(Dvd / "VIDEO_TS" / File, bytes);
        return;
    }
    auto file = ReadBytes(fs::path(Multi) / "VIDEO_TS" / File);
    auto image = ReadBytes(Dvd);
    const auto at = std::search(image.begin(), image.end(), file.begin(), file.end());
    ASSERT_NE(at, image.end());
    ASSERT_EQ((at - image.begin()) % kSectorSize, 0);
    ASSERT_NE(std::search(at + 1, image.end(), file.begin(), file.end()), image.end()) << "its backup copy";
    Apply(file);
    std::copy(file.begin(), file.end(), at);
    WriteBytes(Dvd, image);
}

// An information file that cannot be read or is damaged, its backup copy sound, in a DVD folder and in
// an image (read as a disc is): every title opens as the manifest lists it, and a title of the file's
// set converts whole. An unreadable file's first sector is zeroed too, so that only its backup copy
// can give the titles; a damaged one is never shown to the library.
TEST(DamagedIfoTest, AFileThatCannotBeReadIsReadFromItsBackupCopyInAFolderAndAnImage) {
    const Damage zeroed = [](std::vector<std::uint8_t>& B) {
        std::fill(B.begin(), B.begin() + kSectorSize, 0);
    };
    struct Case {
        const char* File;
        bool Unreadable; // else damaged
        Damage Apply;
        int Title; // of the file's set
        double Seconds;
    } const cases[] = {
        {"VIDEO_TS.IFO", true, zeroed, 1, 3.0},
        {"VTS_01_0.IFO", true, zeroed, 1, 3.0},
        {"VTS_02_0.IFO", true, zeroed, 2, 6.0},
        {"VIDEO_TS.IFO", false, FirstPlayCommandCount(kCellCommandsField, 0x1600), 2, 6.0},
    };
    for (const bool image : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(image ? "image, " : "folder, ") + c.File +
                         (c.Unreadable ? "" : " damaged"));
            TempDir temp;
            fs::path dvd = fs::path(temp.Path()) / "multi.iso";
            if (image)
                fs::copy_file(Multi + ".iso", dvd);
            else
                dvd = CopyDvd(temp);
            ASSERT_NO_FATAL_FAILURE(DamageInformationFile(dvd, c.File, c.Apply));
            dvd::WatchInfoReads([&c](const std::string& Name) { return !c.Unreadable || Name != c.File; });
            dvd::DvdEngineImpl engine;
            testing::internal::CaptureStderr();
            const bool opened = engine.OpenDVDFolder(dvd.string().c_str());
            const std::string told = testing::internal::GetCapturedStderr();
            dvd::WatchInfoReads({});
            ASSERT_TRUE(opened) << told;
            EXPECT_NE(told.find("read from their backup copies"), std::string::npos) << told;
            ExpectTitlesBut(engine, kNoSet, {});

            ConvertHarness out;
            Prepare(engine, out, c.Title, 0);
            ASSERT_EQ(engine.Convert(), dcrDone);
            ASSERT_EQ(out.Files.size(), 1u);
            EXPECT_NEAR(out.Files[0].Seconds(), c.Seconds, 0.05);
        }
}

// A manager that declares fewer title sets than its titles name: the titles of the others are told, and
// the library never parses their files, which no check has seen (it leaked what it made of a damaged
// one).
TEST(DamagedIfoTest, TheTitlesOfATitleSetTheManagerDoesNotDeclareAreToldAndNotParsed) {
    constexpr int kDeclared = 1;
    TempDir temp;
    const fs::path dvd = CopyDvd(temp);
    for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
        auto bytes = ReadBytes(dvd / "VIDEO_TS" / name);
        PutU16(bytes, kTitleSetCount, kDeclared);
        WriteBytes(dvd / "VIDEO_TS" / name, bytes);
    }
    std::vector<int> parsed;
    dvd::WatchInfoParses([&parsed](int Set) { parsed.push_back(Set); });
    dvd::DvdEngineImpl engine;
    testing::internal::CaptureStderr();
    const bool opened = engine.OpenDVDFolder(dvd.string().c_str());
    testing::internal::GetCapturedStderr();
    dvd::WatchInfoParses({});
    ASSERT_TRUE(opened);
    EXPECT_EQ(parsed, std::vector<int>{kDeclared});
    const Manifest manifest = ReadManifest("multi");
    ASSERT_EQ(engine.GetTitleCount(), static_cast<int>(manifest.Titles.size()));
    for (int t = 0; t < engine.GetTitleCount(); ++t) {
        const std::string failure = engine.GetTitleFailure(t);
        if (manifest.Titles[t].TitleSet == kDeclared)
            EXPECT_EQ(failure, "") << "title " << t + 1;
        else
            EXPECT_NE(failure.find("which the disc does not declare"), std::string::npos) << failure;
    }
}

// The check counts what the library reads when it parses a file: chains that overlap are each read
// anew, a sector or more a table, and past the bound the check stops, the file neither sound nor
// damaged.
TEST(DamagedIfoTest, TheCheckCountsTheLibrarysReadsUpToTheBound) {
    constexpr std::uint64_t kChainBytes = 236 + 255 * 24;
    const auto largest = OverlappingChains(kLargestTableSeen);
    const dvd::IfoFindings sound = dvd::CheckIfo(largest.data(), largest.size(), dvd::IfoKind::TitleSet);
    EXPECT_TRUE(sound.Sound()) << sound.Trouble;
    EXPECT_GT(sound.LibraryReads, kLargestTableSeen * kChainBytes);
    EXPECT_LT(sound.LibraryReads, dvd::kMaxInfoBytes);
    const auto many = OverlappingChains(kManyChains);
    const dvd::IfoFindings past =
        dvd::CheckIfo(many.data(), many.size(), dvd::IfoKind::TitleSet, dvd::kMaxInfoBytes);
    EXPECT_TRUE(past.PastBound);
    EXPECT_EQ(past.Trouble, "");
    EXPECT_FALSE(past.Sound());
    EXPECT_GT(past.LibraryReads, dvd::kMaxInfoBytes);
    EXPECT_LT(past.LibraryReads, dvd::kMaxInfoBytes + kChainBytes + 4 * kSectorSize)
        << "it stops at the bound";
}

// Neither copy of an image's manager can be read: nothing of the disc can be found, and it is refused
// by the files' names.
TEST(DamagedIfoTest, AnImageWhoseManagerCopiesBothFailIsRefused) {
    dvd::WatchInfoReads([](const std::string& Name) { return !Name.starts_with("VIDEO_TS."); });
    std::string error;
    EXPECT_EQ(dvd::OpenDiscSource(Multi + ".iso", error), nullptr);
    dvd::WatchInfoReads({});
    EXPECT_NE(error.find("VIDEO_TS.IFO cannot be read, and VIDEO_TS.BUP cannot be read"), std::string::npos)
        << error;
}

} // namespace
