// Where the parts of a title set's title VOBs are placed in the set, and what is told of a stretch no
// part holds: each part where its own navigation packs place it, or, where none tells, where the set's
// length and the part before place it; a folder's parts found whatever the case of their names and read
// from the file that holds the sector; the words that name why nothing of a stretch can be read.

#include "engine/dvd/ProgramStream.h"
#include "engine/dvd/VobParts.h"
#include "platform/sys/DvdFolder.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

TEST(VobPartsTest, EachPartLiesWhereTheDiscPlacesIt) {
    constexpr std::int64_t F = dvd::kFullVobPartSectors;
    struct Case {
        const char* Name;
        std::int64_t Extent;
        std::vector<dvd::FoundPart> Found; // There, sectors, where its packs place it
        std::vector<std::int64_t> Places;
    } const cases[] = {
        {"whole parts, end to end", 10, {{true, 4, -1}, {true, 4, 4}, {true, 2, 8}}, {0, 4, 8}},
        {"a part cut short: the next where its packs place it",
         10,
         {{true, 3, -1}, {true, 4, 4}, {true, 2, 8}},
         {0, 4, 8}},
        {"a part longer than its place", 10, {{true, 6, -1}, {true, 4, 4}, {true, 2, 8}}, {0, 4, 8}},
        {"a part missing", 10, {{true, 4, -1}, {false, 0, -1}, {true, 2, 8}}, {0, 4, 8}},
        {"a part cut short, no packs: the last part ends where the set does",
         10,
         {{true, 3, -1}, {true, 6, -1}},
         {0, 4}},
        {"a part missing, no packs: a full part in its place",
         -1,
         {{true, 4, -1}, {false, 0, -1}, {true, 2, -1}},
         {0, 4, 4 + F}},
        {"no packs, no length: as the files hold them",
         -1,
         {{true, 4, -1}, {true, 4, -1}, {true, 2, -1}},
         {0, 4, 8}},
        {"packs that place a part before the one before are not taken",
         10,
         {{true, 4, -1}, {true, 4, 6}, {true, 2, 3}},
         {0, 6, 8}},
        {"packs that place a part past the set's end are not taken",
         10,
         {{true, 4, -1}, {true, 6, 12}},
         {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(dvd::PlaceVobParts(c.Extent, c.Found), c.Places);
    }
}

void WriteBlocks(const std::filesystem::path& Path, int Blocks, char Fill) {
    std::ofstream(Path, std::ios::binary) << std::string(std::size_t(Blocks) * dvd::kBlockSize, Fill);
}

// How a folder may write the names of its files.
struct Spelling {
    const char* Name;
    const char* VideoTs; // the VIDEO_TS folder's name; empty: the files lie in the folder given
    const char* Vob;     // the title VOBs' names, as a format of the title set and the part
    bool GivenItself;    // the VIDEO_TS folder is what is given, as a drive may name it
};

const Spelling kSpellings[] = {
    {"upper case", "VIDEO_TS", "VTS_%02d_%d.VOB", false},
    {"lower case", "video_ts", "vts_%02d_%d.vob", false},
    {"a lower-case extension", "VIDEO_TS", "VTS_%02d_%d.vob", false},
    {"a lower-case name, an upper-case extension", "VIDEO_TS", "vts_%02d_%d.VOB", false},
    {"a mixed-case VIDEO_TS folder, given itself", "Video_Ts", "VTS_%02d_%d.VOB", true},
    {"a mixed-case VIDEO_TS folder, given its parent", "Video_ts", "vts_%02d_%d.VOB", false},
    {"the files in the folder given", "", "Vts_%02d_%d.Vob", false},
};

std::string VobName(const char* Format, int TitleSet, int Part) {
    char name[32];
    std::snprintf(name, sizeof name, Format, TitleSet, Part);
    return name;
}

// Parts of blank blocks carry no navigation packs: the set's length places them.
TEST(VobPartsTest, AFoldersPartsAreReadFromTheFileThatHoldsTheSector) {
    for (const Spelling& s : kSpellings) {
        SCOPED_TRACE(s.Name);
        TempFolder folder;
        const std::filesystem::path videoTs = *s.VideoTs ? folder / s.VideoTs : folder.Path();
        std::filesystem::create_directories(videoTs);
        WriteBlocks(videoTs / VobName(s.Vob, 2, 1), 3, 'a');
        WriteBlocks(videoTs / VobName(s.Vob, 2, 2), 2, 'b');
        const TDvdFolder dvd(s.GivenItself ? videoTs.string() : folder.Path());
        const auto layout = std::make_shared<const dvd::VobSetLayout>(dvd::FolderVobLayout(dvd, 2, 5, {}));
        EXPECT_EQ(layout->Missing(0, 5), (std::vector<std::pair<std::int64_t, std::int64_t>>{}));
        dvd::VobSetFiles files(layout);
        std::vector<std::uint8_t> blocks(std::size_t(3) * dvd::kBlockSize);
        const dvd::VobSetFiles::Got got = files.Read(2, 3, blocks.data());
        EXPECT_EQ(got.Sectors, 3);
        EXPECT_EQ(got.Error, 0) << "the set's end";
        EXPECT_EQ(std::string(blocks.begin(), blocks.end()),
                  std::string(dvd::kBlockSize, 'a') + std::string(2 * dvd::kBlockSize, 'b'));
        EXPECT_EQ(files.Read(5, 1, blocks.data()).Sectors, 0) << "past the set's end";
    }
}

// What is told of a stretch that no part holds names the part whose place holds it and why, in the
// words of the other messages on files.
TEST(VobPartsTest, WhatHoldsNothingOfAStretchIsNamed) {
    struct Case {
        const char* Name;
        std::function<void(const std::filesystem::path& VideoTs)> Lay;
        std::int64_t Sector; // of a set of 8 sectors, parts of 4
        std::string Told;    // after the part's path ("" for a stretch past the set's end)
    } const cases[] = {
        {"an empty part", [](const auto& V) { std::ofstream(V / "VTS_01_1.VOB"); }, 0, " is empty"},
        {"a part shorter than a block", [](const auto& V) { std::ofstream(V / "VTS_01_1.VOB") << "partial"; },
         0, " is shorter than one block"},
        {"a part missing before a later one", [](const auto& V) { WriteBlocks(V / "VTS_01_2.VOB", 4, 'b'); },
         0, " does not exist"},
        {"a pipe in a part's place",
         [](const auto& V) {
             ::mkfifo((V / "VTS_01_1.VOB").c_str(), 0644);
             WriteBlocks(V / "VTS_01_2.VOB", 4, 'b');
         },
         0, " is a FIFO (a named pipe), not a file"},
        {"a part cut short", [](const auto& V) { WriteBlocks(V / "VTS_01_1.VOB", 6, 'a'); }, 7,
         " is cut short: it holds 6 of the 8 blocks of its part of title set 1's VOBs"},
        {"past the set's end", [](const auto& V) { WriteBlocks(V / "VTS_01_1.VOB", 8, 'a'); }, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::filesystem::path videoTs = folder / "VIDEO_TS";
        std::filesystem::create_directories(videoTs);
        c.Lay(videoTs);
        const dvd::VobSetLayout layout = dvd::FolderVobLayout(TDvdFolder(folder.Path()), 1, 8, {});
        const std::string told = layout.WhyMissing(c.Sector);
        EXPECT_EQ(told, c.Told.empty() ? "its cells lie past the end of title set 1's VOBs"
                                       : (videoTs / "VTS_01_1.VOB").string() + c.Told);
    }
}

} // namespace
