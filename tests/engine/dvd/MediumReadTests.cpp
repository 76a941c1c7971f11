// Asking a source's medium whether it still answers: a block is read on a descriptor opened anew, past
// the system's cache, wherever the file system takes such a read or not (the test's temporary folder
// may refuse O_DIRECT); a file gone, or a block past a file's end, does not answer. A DVD folder's
// title VOBs are asked in the file that holds the sector, whatever case the folder writes their
// names in.

#include "engine/dvd/MediumRead.h"
#include "engine/dvd/ProgramStream.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing_support::TempFolder;

void WriteBlocks(const std::string& Path, int Blocks) {
    std::ofstream out(Path, std::ios::binary);
    const std::string block(std::size_t(dvd::kBlockSize), 'v');
    for (int b = 0; b < Blocks; ++b)
        out << block;
}

TEST(MediumReadTest, AnswersWhereTheBlockReadsFromItsMedium) {
    TempFolder folder;
    const std::string file = folder / "image.iso";
    WriteBlocks(file, 4);
    struct Case {
        const char* Name;
        std::string Path;
        std::int64_t Offset;
        int Error;
    } cases[] = {
        {"a block of the file", file, 3 * dvd::kBlockSize, 0},
        {"the file opened anew", file, -1, 0},
        {"past the file's end", file, 4 * dvd::kBlockSize, EIO},
        {"a file gone", folder / "gone.iso", 0, ENOENT},
        {"a file gone, opened anew", folder / "gone.iso", -1, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(dvd::ReadFromMedium(c.Path, c.Offset), c.Error);
    }
}

TEST(MediumReadTest, AFoldersTitleVobsAreAskedInTheFileThatHoldsTheSector) {
    for (const bool lower : {false, true}) {
        SCOPED_TRACE(lower ? "lower-case names" : "upper-case names");
        TempFolder folder;
        const std::filesystem::path videoTs = folder / (lower ? "video_ts" : "VIDEO_TS");
        std::filesystem::create_directory(videoTs);
        WriteBlocks((videoTs / (lower ? "vts_02_1.vob" : "VTS_02_1.VOB")).string(), 3);
        WriteBlocks((videoTs / (lower ? "vts_02_2.vob" : "VTS_02_2.VOB")).string(), 2);
        EXPECT_EQ(dvd::ReadTitleVobsFromMedium(folder.Path(), 2, 4), 0) << "in the second file";
        EXPECT_EQ(dvd::ReadTitleVobsFromMedium(videoTs.string(), 2, 0), 0) << "the VIDEO_TS folder given";
        EXPECT_EQ(dvd::ReadTitleVobsFromMedium(folder.Path(), 2, -1), 0);
        EXPECT_NE(dvd::ReadTitleVobsFromMedium(folder.Path(), 2, 5), 0) << "past the last file";
        EXPECT_EQ(dvd::ReadTitleVobsFromMedium(folder.Path(), 3, 0), ENOENT) << "a title set without files";
    }
}

} // namespace
