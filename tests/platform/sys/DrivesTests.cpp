/*
 * Disc images are built here byte by byte and written to a temporary folder, so that volume labels
 * can be read back from known ISO 9660 and UDF descriptors. The drive table is then loaded from a
 * small Drives.ini, to show which letters the listed drives keep and which ones the devices get.
 * The fixture joins the two: it writes folders, an image and a drive list, points the executable
 * folder at them, and asks the Windows-style calls and the path mapping about the resulting
 * letters.
 */
#include "platform/sys/Drives.h"

#include "platform/core/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using testing_support::TempFolder;

namespace {

// Descriptor positions are counted in sectors of this size: sector 16 is byte 32768 and sector 256
// is byte 524288.
constexpr int kSector = 2048;

// An image file of Sectors sectors, with the given sectors filled in.
void WriteImage(const std::string& Path, int Sectors,
                const std::vector<std::pair<int, std::vector<unsigned char>>>& Filled) {
    // Sectors that are not filled in stay zero. The copy below has no bounds check, so each sector
    // number must be less than Sectors and its bytes must fit before the image's end.
    std::vector<unsigned char> image(std::size_t(Sectors) * kSector);
    for (const auto& [sector, bytes] : Filled)
        std::memcpy(image.data() + std::size_t(sector) * kSector, bytes.data(), bytes.size());
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
}

// The label field is 32 bytes at offset 40, padded with spaces, so Label must not be longer than
// 32. "MY_DVD" is stored with 26 spaces after it, and the test expects them gone when it is read
// back.
std::vector<unsigned char> IsoPrimaryDescriptor(const std::string& Label) {
    std::vector<unsigned char> s(kSector, 0);
    s[0] = 1;
    std::memcpy(&s[1], "CD001", 5);
    std::memset(&s[40], ' ', 32);
    std::memcpy(&s[40], Label.data(), Label.size());
    return s;
}

// Only the low byte of the tag's identifier is written. The tag's checksum and CRC stay zero, so
// these images suit only a reader that does not verify them.
std::vector<unsigned char> UdfTag(int Id) {
    std::vector<unsigned char> s(kSector, 0);
    s[0] = static_cast<unsigned char>(Id);
    return s;
}

// Anchor at sector 256 pointing at a two-sector sequence at 257: a logical volume descriptor
// with the dstring Label (compression Compression) and a terminator.
std::vector<std::pair<int, std::vector<unsigned char>>> UdfVolume(const std::vector<unsigned char>& DString) {
    auto anchor = UdfTag(2);
    // Both numbers are little-endian: bytes 0x00, 0x10 make 0x1000 = 4096, which is two sectors,
    // and bytes 1, 1 make 1 + 256 = 257. If the sequence below moves or grows, these have to
    // change with it.
    anchor[16] = 0x00, anchor[17] = 0x10; // 4096 bytes
    anchor[20] = 1, anchor[21] = 1;       // sector 257
    auto lvd = UdfTag(6);
    std::memcpy(&lvd[84], DString.data(), DString.size());
    // The label's field is 128 bytes, and its last byte holds the used length, counting the
    // leading compression byte: 3 for {8, 'C', 0xe9}. The text must therefore stay within 127
    // bytes.
    lvd[84 + 127] = static_cast<unsigned char>(DString.size());
    return {{256, anchor}, {257, lvd}, {258, UdfTag(8)}};
}

TEST(VolumeLabelTest, ReadFromUdfOrIso9660Descriptors) {
    TempFolder dir;
    struct Case {
        const char* Name;
        std::vector<std::pair<int, std::vector<unsigned char>>> Sectors;
        const char* Label;
    };
    std::vector<unsigned char> eight = {8, 'U', 'D', 'F', '_', 'L', 'A', 'B', 'E', 'L'};
    // After compression 16 come big-endian byte pairs, so 0x01, 0x7e is U+017E and is expected
    // back as the UTF-8 bytes c5 be. After compression 8 each byte is one character, so 0xe9 has
    // to become two bytes, c3 a9.
    std::vector<unsigned char> sixteen = {16, 0, 'W', 0, 'i', 0x01, 0x7e}; // "Wi" and U+017E
    std::vector<unsigned char> latin1 = {8, 'C', 0xe9};                    // "C" and U+00E9
    // U+1F600 as a surrogate pair, and a high surrogate with no low one after it.
    std::vector<unsigned char> pair = {16, 0, 'A', 0xd8, 0x3d, 0xde, 0x00};
    // 0xd83d has no partner here, since 0x0042 is not a low surrogate. It is expected to turn into
    // U+FFFD while the 'B' after it survives. The expected text is split in two literals because
    // "\xbdB" would be read as one hex escape.
    std::vector<unsigned char> lone = {16, 0xd8, 0x3d, 0, 'B'};
    // The two descriptors carry different labels, so the answer shows which one was used.
    auto both = UdfVolume(eight);
    both.push_back({16, IsoPrimaryDescriptor("ISO_LABEL")});
    Case cases[] = {
        {"iso only", {{16, IsoPrimaryDescriptor("MY_DVD")}}, "MY_DVD"},
        {"udf before iso", both, "UDF_LABEL"},
        {"udf two-byte characters", UdfVolume(sixteen), "Wi\xc5\xbe"},
        {"udf one-byte characters", UdfVolume(latin1), "C\xc3\xa9"},
        {"udf surrogate pair", UdfVolume(pair), "A\xf0\x9f\x98\x80"},
        {"udf lone surrogate", UdfVolume(lone),
         "\xef\xbf\xbd"
         "B"},
        {"no descriptors", {}, ""},
        {"udf anchor without volume descriptor",
         {{256, UdfTag(2)}, {16, IsoPrimaryDescriptor("FALLBACK")}},
         "FALLBACK"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file. The stream truncates it and closes at the end of its
        // statement, so nothing of the previous case is left when the label is read. 300 sectors
        // leave room for the last descriptor, at 258.
        std::string path = dir / "image.iso";
        WriteImage(path, 300, c.Sectors);
        EXPECT_EQ(ReadVolumeLabel(path), c.Label) << c.Name;
    }
    // Three sectors are 6144 bytes, so the file ends before either place a descriptor is looked
    // for. A short file and a missing one both give an empty label.
    WriteImage(dir / "short.iso", 3, {});
    EXPECT_EQ(ReadVolumeLabel(dir / "short.iso"), "");
    EXPECT_EQ(ReadVolumeLabel(dir / "missing.iso"), "");
}

TEST(DriveTableTest, ListedDrivesKeepTheirLettersAndDevicesTakeTheFreeOnes) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "discs/MOVIE/VIDEO_TS");
    std::ofstream(dir / "Drives.ini") << "[Drives]\n"
                                         "E=discs/MOVIE\n"    // relative to the file's folder
                                         "g=/data/film.iso\n" // lower-case letter
                                         "C=/not/allowed\n"   // before D: ignored
                                         "DD=/not/a/letter\n"
                                         "H=\n" // empty: ignored
                                         "[Labels]\nE=FILM\n";
    // Devices are handed out in order from D, skipping listed letters: sr0 takes D, E is listed,
    // sr1 takes F, G is listed, and sr2 takes H because the empty H entry does not reserve it.
    TDriveTable table = TDriveTable::Load(dir / "Drives.ini", {"/dev/sr0", "/dev/sr1", "/dev/sr2"});
    std::vector<std::pair<char, std::string>> expected = {{'D', "/dev/sr0"},
                                                          {'E', dir / "discs/MOVIE"},
                                                          {'F', "/dev/sr1"},
                                                          {'G', "/data/film.iso"},
                                                          {'H', "/dev/sr2"}};
    ASSERT_EQ(table.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.Entries()[i].Letter, expected[i].first);
        EXPECT_EQ(table.Entries()[i].Path, expected[i].second);
    }
    // Lookup ignores the letter's case, just as the "g" entry was stored as 'G'.
    EXPECT_TRUE(table.Find('d')->Device);
    EXPECT_FALSE(table.Find('E')->Device);
    EXPECT_EQ(table.Find('E')->Label, "FILM");
    EXPECT_EQ(table.Find('C'), nullptr);

    TDriveTable none = TDriveTable::Load(dir / "missing.ini", {});
    EXPECT_TRUE(none.Entries().empty());
}

// Gives each test four listed drives: a folder holding VIDEO_TS, a VIDEO_TS folder itself, an
// image, and an image that does not exist.
class DriveLettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(FDir / "Holiday/VIDEO_TS");
        std::filesystem::create_directories(FDir / "Other/VIDEO_TS");
        auto sectors =
            std::vector<std::pair<int, std::vector<unsigned char>>>{{16, IsoPrimaryDescriptor("DISC_LABEL")}};
        WriteImage(FDir / "disc.iso", 40, sectors);
        std::ofstream(FDir / kDrivesFileName)
            << "[Drives]\nD=" << FDir.Path() << "/Holiday\nE=" << FDir.Path()
            << "/Other/VIDEO_TS\nF=disc.iso\nG=missing.iso\n[Labels]\nD=MY_HOLIDAY\n";
        // Drives.ini is looked up in the executable's folder, so that is redirected to the
        // temporary one. The setting outlives the test, which is why TearDown has to undo it.
        SetExecutableFolderForTesting(FDir.Path() + "/");
    }
    void TearDown() override { SetExecutableFolderForTesting(""); }

    std::string Label(const char* Root) {
        char buffer[256];
        std::memset(buffer, 'x', sizeof buffer);
        if (!win::GetVolumeInformation(Root, buffer, 255, nullptr, nullptr, nullptr, nullptr, 0))
            return "<none>";
        return buffer;
    }

    TempFolder FDir;
};

TEST_F(DriveLettersTest, ListedDrivesAreOpticalWithTheirLabels) {
    // The machine's own optical drives take letters after the listed ones, so only the listed
    // letters are checked.
    for (const char* root : {"D:\\", "e:", "F:/", "G:\\"})
        EXPECT_EQ(win::GetDriveType(root), win::DRIVE_CDROM) << root;
    // A root needs a letter followed by a colon at its very start, and C comes before the first
    // letter a listed drive may have.
    for (const char* root : {"C:\\", "", "D", "/D:\\", "1:\\"})
        EXPECT_EQ(win::GetDriveType(root), win::DRIVE_NO_ROOT_DIR) << root;
    EXPECT_EQ(win::GetDriveType(nullptr), win::DRIVE_NO_ROOT_DIR);

    EXPECT_EQ(Label("D:\\"), "MY_HOLIDAY"); // from Drives.ini
    EXPECT_EQ(Label("E:\\"), "Other");      // a VIDEO_TS folder goes by its parent's name
    EXPECT_EQ(Label("F:\\"), "DISC_LABEL"); // from the image
    // G still counts as an optical drive above. Only its volume information fails, much like a
    // drive with no disc in it.
    EXPECT_EQ(Label("G:\\"), "<none>");     // an image that is not there
    EXPECT_EQ(Label("C:\\"), "<none>");
}

TEST_F(DriveLettersTest, VolumeInformationCutsTheLabelAndFillsTheOtherOutputs) {
    // Five bytes hold four characters and the terminator, so "DISC_LABEL" is cut to "DISC" and the
    // call still succeeds.
    char label[5];
    char system[8];
    // Serial and flags start at 7 so that the zeros expected below prove the call wrote them.
    win::DWORD serial = 7, length = 0, flags = 7;
    ASSERT_TRUE(win::GetVolumeInformation("F:\\", label, sizeof label, &serial, &length, &flags, system,
                                          sizeof system));
    EXPECT_STREQ(label, "DISC");
    EXPECT_STREQ(system, "UDF");
    EXPECT_EQ(length, 255u);
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(flags, 0u);
}

// The letter is matched in either case and backslashes become slashes. A bare root maps to the
// folder or image with no slash added, while a trailing slash after a subfolder is kept.
TEST_F(DriveLettersTest, DrivePathsMapToRealPaths) {
    struct Case {
        std::string Path, Real;
    } cases[] = {
        {"D:\\", FDir / "Holiday"},
        {"d:", FDir / "Holiday"},
        {"D:\\VIDEO_TS\\VTS_01_0.IFO", FDir / "Holiday/VIDEO_TS/VTS_01_0.IFO"},
        {"D:/VIDEO_TS/", FDir / "Holiday/VIDEO_TS/"},
        {"F:\\", FDir / "disc.iso"},
        {"Q:\\VIDEO_TS", "Q:\\VIDEO_TS"}, // not a drive of ours: unchanged
        {"/plain/path", "/plain/path"},
        {"DX:\\", "DX:\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDrivePath(c.Path), c.Real) << c.Path;
}

} // namespace
