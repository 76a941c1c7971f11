// Damaged information files, made from the test DVD in each case: files cut short and program
// chains whose tables overrun. The disc reader library frees memory twice on such files, so the
// engine checks every file before the library parses it: a DVD folder is read from the sound
// backup copies; a disc whose manager's copies are both damaged, or an image file with a damaged
// manager, is refused with a message naming the file; a title set whose copies both fail costs only
// its own titles, told by the files' names.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/IfoCheck.h"
#include "tests/engine/dvd/ConvertHarness.h"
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
            EXPECT_EQ(dvd::CheckIfo(bytes.data(), bytes.size(), kind), "") << name;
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
        EXPECT_NE(dvd::CheckIfo(bytes.data(), bytes.size(), kind), "");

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
// An image cannot show the library the backup copy in place of the file: the file alone costs the
// set's titles too.
TEST(DamagedIfoTest, AnImageWithAnUnreadableTitleSetOpensWithTheOtherTitles) {
    constexpr int kUnreadableSet = 2; // title 3
    constexpr int kShortTitle = 1;    // title 2, 3 seconds in title set 1
    struct Case {
        const char* Name;
        std::vector<std::string> Failing;
        std::vector<std::string> Told;
    } const cases[] = {
        {"both copies",
         {"VTS_02_0.IFO", "VTS_02_0.BUP"},
         {"VTS_02_0.IFO cannot be read, and VTS_02_0.BUP cannot be read"}},
        {"the file alone", {"VTS_02_0.IFO"}, {"VTS_02_0.IFO cannot be read", "backup copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::WatchInfoReads([&c](const std::string& Name) {
            return std::find(c.Failing.begin(), c.Failing.end(), Name) == c.Failing.end();
        });
        dvd::DvdEngineImpl engine;
        const bool opened = engine.OpenDVDFolder((Multi + ".iso").c_str());
        dvd::WatchInfoReads({});
        ASSERT_TRUE(opened);
        ExpectTitlesBut(engine, kUnreadableSet, c.Told);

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
}

// An image file cannot be shown to the library with its backup copy in place: it is refused.
TEST(DamagedIfoTest, AnImageWithADamagedManagerIsRefused) {
    TempDir temp;
    auto image = ReadBytes(Multi + ".iso");
    const std::string signature = "DVDVIDEO-VMG";
    auto at = std::search(image.begin(), image.end(), signature.begin(), signature.end());
    ASSERT_NE(at, image.end());
    std::vector<std::uint8_t> ifo(at, at + 2048 * 4);
    std::size_t commands = FirstPlayCommands(ifo);
    PutU16(image, std::size_t(at - image.begin()) + commands + kCellCommandsField, 0x1600);
    fs::path damaged = fs::path(temp.Path()) / "damaged.iso";
    WriteBytes(damaged, image);
    std::string error;
    EXPECT_EQ(dvd::OpenDiscSource(damaged.string(), error), nullptr);
    EXPECT_NE(error.find("VIDEO_TS.IFO"), std::string::npos) << error;
}

} // namespace
