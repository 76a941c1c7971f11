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

TEST(VobPartsTest, EachPartLiesWhereItsOwnPacksPlaceIt) {
    constexpr std::int64_t F = dvd::kFullVobPartSectors;
    // What a look at each part found: whether it is there, its sectors, how many of its packs agree on
    // where its first sector lies (0: none), where, and whether they are units of the set's map.
    struct Found {
        bool There;
        std::int64_t Sectors;
        int Packs = 0;
        std::int64_t Named = 0;
        bool Mapped = true;
    };
    struct Case {
        const char* Name;
        std::int64_t Extent;
        std::vector<Found> Parts;
        std::vector<std::int64_t> Places;
        std::vector<bool> Own = {}; // all where empty
    } const cases[] = {
        {"whole parts, end to end", 10, {{true, 4, 2, 0}, {true, 4, 2, 4}, {true, 2, 2, 8}}, {0, 4, 8}},
        {"a part cut short: the next where its packs place it",
         10,
         {{true, 3, 2, 0}, {true, 4, 2, 4}, {true, 2, 2, 8}},
         {0, 4, 8}},
        {"a part longer than its place", 10, {{true, 6, 2, 0}, {true, 4, 2, 4}, {true, 2, 2, 8}}, {0, 4, 8}},
        {"a part missing", 10, {{true, 4, 2, 0}, {false, 0}, {true, 2, 2, 8}}, {0, 4, 8}},
        {"parts swapped", 8, {{true, 4, 2, 4}, {true, 4, 2, 0}}, {4, 0}},
        {"a part's copy in a later part's place: read nowhere",
         12,
         {{true, 4, 2, 0}, {true, 4, 2, 4}, {true, 4, 2, 4}},
         {0, 4, 8},
         {true, true, false}},
        {"another set's part: its packs no units of the set, and over one that is: read nowhere",
         12,
         {{true, 4, 2, 0}, {true, 4, 2, 0, false}, {true, 4, 2, 8}},
         {0, 4, 8},
         {true, false, true}},
        {"a damaged address map: each part where its own packs say",
         8,
         {{true, 4, 2, 0, false}, {true, 4, 2, 4, false}},
         {0, 4}},
        {"a first part whose extent starts early", 10, {{true, 10, 2, -7}}, {-7}},
        {"packs past the set's end (its information short)",
         10,
         {{true, 4, 2, 0}, {true, 6, 2, 12}},
         {0, 12}},
        // A lone pack that names a place inside the full length of the part before is not believed
        // alone; where it names a place the parts around confirm, it is.
        {"a lone pack inside the part before's full length",
         12,
         {{true, 3, 2, 0}, {true, 4, 1, 3}, {true, 4, 2, 8}},
         {0, 4, 8}},
        {"a lone pack where the part ends at the next one's place",
         12,
         {{true, 3, 2, 0}, {true, 4, 1, 4}, {true, 4, 2, 8}},
         {0, 4, 8}},
        {"a lone pack a full part on", -1, {{true, 3, 2, 0}, {true, 4, 1, F}}, {0, F}},
        // Where no pack tells: a full part after the one before where it fits before the next part,
        // else ending where the next begins (the last where the set ends), else right after what the
        // part before holds.
        {"a part cut short, no packs: the last part ends where the set does",
         10,
         {{true, 3}, {true, 6}},
         {0, 4}},
        {"a part cut short, then one without packs: ends where the next begins",
         12,
         {{true, 3, 2, 0}, {true, 4}, {true, 4, 2, 8}},
         {0, 4, 8}},
        {"no packs, the set's length: as the files hold them",
         10,
         {{true, 4}, {true, 4}, {true, 2}},
         {0, 4, 8}},
        {"a part missing, no packs, no length: full parts",
         -1,
         {{true, 4}, {false, 0}, {true, 2}},
         {0, F, 2 * F}},
        {"never over what a part placed by its packs holds", -1, {{true, 4}, {true, 4, 2, 0}}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<dvd::FoundPart> found;
        for (const Found& f : c.Parts)
            found.push_back({f.There, f.Sectors, f.Packs, f.Named, f.Mapped});
        std::vector<std::int64_t> places;
        std::vector<bool> own;
        for (const dvd::PartPlace& place : dvd::PlaceVobParts(c.Extent, found)) {
            places.push_back(place.At);
            own.push_back(place.Own);
        }
        EXPECT_EQ(places, c.Places);
        EXPECT_EQ(own, c.Own.empty() ? std::vector<bool>(c.Places.size(), true) : c.Own);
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
        std::string Told;    // after the part's path ("" for a stretch past the set's end); {2}: part 2's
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
        {"the last part short: it is cut short, or the part after it lost",
         [](const auto& V) { WriteBlocks(V / "VTS_01_1.VOB", 6, 'a'); }, 7,
         " holds 6 of the 8 blocks from its place to the end of title set 1's VOBs, and {2} does not exist"},
        {"a part cut short before another",
         [](const auto& V) {
             WriteBlocks(V / "VTS_01_1.VOB", 3, 'a');
             WriteBlocks(V / "VTS_01_2.VOB", 4, 'b');
         },
         3, " is cut short: it holds 3 of the 4 blocks of its part of title set 1's VOBs"},
        {"past the set's end", [](const auto& V) { WriteBlocks(V / "VTS_01_1.VOB", 8, 'a'); }, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::filesystem::path videoTs = folder / "VIDEO_TS";
        std::filesystem::create_directories(videoTs);
        c.Lay(videoTs);
        const dvd::VobSetLayout layout = dvd::FolderVobLayout(TDvdFolder(folder.Path()), 1, 8, {});
        std::string expected = c.Told.empty() ? "its cells lie past the end of title set 1's VOBs"
                                              : (videoTs / "VTS_01_1.VOB").string() + c.Told;
        if (const auto second = expected.find("{2}"); second != std::string::npos)
            expected.replace(second, 3, (videoTs / "VTS_01_2.VOB").string());
        EXPECT_EQ(layout.WhyMissing(c.Sector), expected);
    }
}

} // namespace
