// A DVD folder is read as one disc. A folder that holds the files of a DVD in more than one place (the
// folder itself, VIDEO_TS, video_ts, Video_Ts...), or one file of a DVD in two spellings, is refused
// naming both: which files are the disc cannot be told, and reading some of each made one disc of two
// (one disc's manager with another's title sets). The one meant, opened itself, is read. Entries the
// disc library would take in place of the disc's files (a folder or a pipe of a file's name) are never
// shown to it. Every folder of a DVD folder is listed once an open, and not again while its titles
// are read.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/DvdSource.h"
#include "platform/sys/DvdFolder.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

std::string AsNamed(const std::string& Name) {
    return Name;
}

std::string LowerCased(const std::string& Name) {
    std::string lower = Name;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The DVD Dvd's files copied into the folder Into (made), named as Rename names them; only its
// manager where ManagerOnly.
void CopyFilesInto(const std::string& Dvd, const fs::path& Into, std::string (*Rename)(const std::string&),
                   bool ManagerOnly = false) {
    fs::create_directories(Into);
    for (const auto& entry : fs::directory_iterator(fs::path(Folder()) / Dvd / "VIDEO_TS")) {
        const std::string name = entry.path().filename().string();
        if (ManagerOnly && !name.starts_with("VIDEO_TS.")) continue;
        if (name.ends_with(".VOB"))
            fs::create_symlink(entry.path(), Into / Rename(name));
        else
            fs::copy_file(entry.path(), Into / Rename(name));
    }
}

struct OpenedFolder {
    std::unique_ptr<dvd::Source> Source;
    std::string Error;
};

OpenedFolder OpenFolder(const fs::path& Dvd) {
    OpenedFolder opened;
    testing::internal::CaptureStderr();
    opened.Source = dvd::OpenDiscSource(Dvd.string(), opened.Error);
    testing::internal::GetCapturedStderr();
    return opened;
}

TEST(OneDiscFolderTest, AFolderThatHoldsTwoDiscsIsRefusedNamingBoth) {
    struct Case {
        const char* Name;
        void (*Make)(const fs::path& Root);
        std::string Told;
        const char* Meant; // the one of them that is "multi", opened itself; empty: none
    } const cases[] = {
        {"one disc's manager in VIDEO_TS, another whole disc in video_ts",
         [](const fs::path& Root) {
             CopyFilesInto("cells", Root / "VIDEO_TS", AsNamed, true);
             CopyFilesInto("multi", Root / "video_ts", LowerCased);
         },
         "VIDEO_TS and video_ts each hold a DVD's files", "video_ts"},
        {"two whole discs, in VIDEO_TS and Video_Ts",
         [](const fs::path& Root) {
             CopyFilesInto("cells", Root / "VIDEO_TS", AsNamed);
             CopyFilesInto("multi", Root / "Video_Ts", AsNamed);
         },
         "VIDEO_TS and Video_Ts each hold a DVD's files", "Video_Ts"},
        {"a disc in the folder itself and one in its video_ts",
         [](const fs::path& Root) {
             CopyFilesInto("cells", Root, LowerCased);
             CopyFilesInto("multi", Root / "video_ts", AsNamed);
         },
         "the folder itself and video_ts each hold a DVD's files", "video_ts"},
        {"two managers of one name in one folder",
         [](const fs::path& Root) {
             CopyFilesInto("multi", Root / "VIDEO_TS", AsNamed);
             fs::copy_file(fs::path(Folder()) / "cells" / "VIDEO_TS" / "VIDEO_TS.IFO",
                           Root / "VIDEO_TS" / "video_ts.ifo");
         },
         "VIDEO_TS holds both VIDEO_TS.IFO and video_ts.ifo", nullptr},
    };
    const int multiTitles = static_cast<int>(ReadManifest("multi").Titles.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir temp;
        const fs::path root = fs::path(temp.Path()) / "dvd";
        c.Make(root);
        const OpenedFolder opened = OpenFolder(root);
        EXPECT_FALSE(opened.Source);
        EXPECT_EQ(opened.Error.find(root.string() + ": " + c.Told), 0u) << opened.Error;
        dvd::DvdEngineImpl engine;
        EXPECT_FALSE(engine.OpenDVDFolder(root.string().c_str()));
        EXPECT_EQ(std::string(engine.GetLastFailure()), opened.Error);
        if (!c.Meant) continue;
        const OpenedFolder meant = OpenFolder(root / c.Meant);
        ASSERT_TRUE(meant.Source) << meant.Error;
        EXPECT_EQ(meant.Source->TitleCount(), multiTitles);
    }
}

// Entries of a file's name that are no file, in the places the library looks: the disc opens with
// every title, read from its files alone, and no read waits on the pipe.
TEST(OneDiscFolderTest, EntriesTheLibraryWouldTakeForFilesAreNotShownToIt) {
    struct Case {
        const char* Name;
        const char* Entry; // made under the folder; "|" ends a pipe's name
    } const cases[] = {
        {"a folder of a title set's name beside VIDEO_TS", "VTS_02_0.IFO/"},
        {"a pipe of a title set's name beside VIDEO_TS", "VTS_03_0.IFO|"},
        {"a pipe of a title VOB's next part in a video_ts folder", "video_ts/VTS_01_2.VOB|"},
        {"a link that leads nowhere beside VIDEO_TS", "VTS_04_0.BUP -> gone"},
    };
    const Manifest manifest = ReadManifest("multi");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir temp;
        const fs::path root = CopyDvdFolder(Folder() + "multi", temp);
        const std::string entry = c.Entry;
        const std::size_t arrow = entry.find(" -> ");
        if (arrow != std::string::npos) {
            fs::create_symlink(entry.substr(arrow + 4), root / entry.substr(0, arrow));
        } else if (entry.back() == '/') {
            fs::create_directories(root / entry);
        } else {
            const fs::path pipe = root / entry.substr(0, entry.size() - 1);
            fs::create_directories(pipe.parent_path());
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        }
        const OpenedFolder opened = OpenFolder(root);
        ASSERT_TRUE(opened.Source) << opened.Error;
        ASSERT_EQ(opened.Source->TitleCount(), static_cast<int>(manifest.Titles.size()));
        for (int t = 0; t < opened.Source->TitleCount(); ++t) {
            ExpectTitleMatches(opened.Source->TitleInfo(t), manifest.Titles[t],
                               "title " + std::to_string(t + 1));
            auto reader = opened.Source->OpenTitle(t, 0);
            ASSERT_TRUE(reader);
            std::vector<std::uint8_t> block(kSectorSize);
            EXPECT_EQ(reader->Read(block.data(), 1), 1);
        }
    }
}

// A copy whose files the library cannot find by itself (a mixed-case VIDEO_TS folder, lower-case
// names): opening it lists each of its folders once; reading its titles, and asking its medium
// whether it still answers where a read fails, lists none again.
TEST(OneDiscFolderTest, AnOpenListsEachFolderOnce) {
    TempDir temp;
    const fs::path root = fs::path(temp.Path()) / "dvd";
    CopyFilesInto("multi", root / "Video_Ts", LowerCased);
    std::vector<std::string> listed;
    WatchDvdFolderListings([&listed](const std::string& Folder) { listed.push_back(Folder); });
    const OpenedFolder opened = OpenFolder(root);
    const std::vector<std::string> atOpen = listed;
    if (opened.Source) {
        auto reader = opened.Source->OpenTitle(0, 0);
        std::vector<std::uint8_t> block(kSectorSize);
        if (reader) reader->Read(block.data(), 1);
        // A read that fails asks the medium whether it still answers.
        dvd::WatchDiscReads([](std::int64_t, int) { return 0; });
        if (reader) reader->ReadAt(reader->TotalBlocks() / 2, block.data(), 1);
        dvd::WatchDiscReads({});
    }
    WatchDvdFolderListings({});
    ASSERT_TRUE(opened.Source) << opened.Error;
    EXPECT_EQ(atOpen, (std::vector<std::string>{root.string(), (root / "Video_Ts").string()}));
    EXPECT_EQ(listed, atOpen);
}

} // namespace
