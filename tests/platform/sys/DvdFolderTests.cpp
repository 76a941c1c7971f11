// Where a DVD folder's files are found: in the one place that holds a DVD's files, the folder itself or
// one of its VIDEO_TS folders of any case; a folder whose places hold more than one disc's files, or one
// file in two spellings, is in conflict, naming both. Whether the disc library, left to look by itself,
// would take exactly those files: it looks in the folder, VIDEO_TS and video_ts only, and takes any
// entry of a file's name.

#include "platform/sys/DvdFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// Makes an entry under Folder from Spec: "NAME" a file, "NAME/" a folder, "NAME|" a pipe, "NAME ->
// TARGET" a link.
void Make(const TempFolder& Folder, const std::string& Spec) {
    const std::size_t arrow = Spec.find(" -> ");
    const std::string name = arrow == std::string::npos ? Spec : Spec.substr(0, arrow);
    const fs::path path = fs::path(Folder.Path()) /
                          (name.back() == '/' || name.back() == '|' ? name.substr(0, name.size() - 1) : name);
    fs::create_directories(path.parent_path());
    if (arrow != std::string::npos)
        fs::create_symlink(Spec.substr(arrow + 4), path);
    else if (name.back() == '/')
        fs::create_directories(path);
    else if (name.back() == '|')
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        std::ofstream(path) << name;
}

TEST(DvdFolderTest, TheDiscsFilesComeFromOnePlaceOrTheFolderIsInConflict) {
    struct Case {
        const char* Name;
        std::vector<std::string> Made;
        std::string Found;    // where VTS_01_0.IFO is found; empty: nowhere
        std::string Conflict; // empty: none
        bool LibraryFindsThem;
    } const cases[] = {
        {"an upper-case VIDEO_TS folder", {"VIDEO_TS/VTS_01_0.IFO"}, "VIDEO_TS/VTS_01_0.IFO", "", true},
        {"a lower-case one", {"video_ts/vts_01_0.ifo"}, "video_ts/vts_01_0.ifo", "", true},
        {"a mixed-case one", {"Video_ts/vts_01_0.IFO"}, "Video_ts/vts_01_0.IFO", "", false},
        {"the folder itself", {"Vts_01_0.Ifo"}, "Vts_01_0.Ifo", "", true},
        {"a link to a file",
         {"VIDEO_TS/VTS_01_0.IFO -> ../elsewhere.ifo", "elsewhere.ifo"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         true},
        {"another title set's file only", {"VIDEO_TS/VTS_02_0.IFO"}, "", "", true},
        {"an empty second VIDEO_TS folder",
         {"VIDEO_TS/VTS_01_0.IFO", "video_ts/"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         true},
        {"a second VIDEO_TS folder without a DVD's files",
         {"VIDEO_TS/VTS_01_0.IFO", "Video_Ts/notes.txt", "video_ts/VTS_01_0.IFO.old"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         true},
        {"a VIDEO_TS folder that is the folder itself",
         {"VTS_01_0.IFO", "VIDEO_TS -> ."},
         "VTS_01_0.IFO",
         "",
         true},
        {"two links to one VIDEO_TS folder",
         {"disc/VTS_01_0.IFO", "VIDEO_TS -> disc", "Video_Ts -> disc"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         true},
        {"a manager in VIDEO_TS, a whole disc in video_ts",
         {"VIDEO_TS/VIDEO_TS.IFO", "video_ts/VIDEO_TS.IFO", "video_ts/VTS_01_0.IFO"},
         "",
         "VIDEO_TS and video_ts each hold a DVD's files",
         false},
        {"the folder itself and its VIDEO_TS folder",
         {"VIDEO_TS.IFO", "Video_Ts/VTS_01_0.IFO"},
         "",
         "the folder itself and Video_Ts each hold a DVD's files",
         false},
        {"three VIDEO_TS folders",
         {"VIDEO_TS/VIDEO_TS.VOB", "video_ts/VTS_01_1.VOB", "Video_Ts/VIDEO_TS.BUP"},
         "",
         "VIDEO_TS, video_ts and Video_Ts each hold a DVD's files",
         false},
        {"one file in two spellings",
         {"VIDEO_TS/VTS_01_0.IFO", "VIDEO_TS/vts_01_0.ifo"},
         "",
         "VIDEO_TS holds both VTS_01_0.IFO and vts_01_0.ifo",
         false},
        {"one file in two spellings in the folder itself",
         {"VIDEO_TS.IFO", "video_ts.ifo"},
         "",
         "the folder holds both VIDEO_TS.IFO and video_ts.ifo",
         false},
        // The library would take these entries before the files, or in their place.
        {"a folder of a file's name before it",
         {"VTS_01_0.IFO/", "VIDEO_TS/VTS_01_0.IFO"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         false},
        {"a link that leads nowhere",
         {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VTS_01_0.IFO -> gone"},
         "",
         "",
         false},
        {"a pipe of a file's name", {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VTS_01_0.BUP|"}, "", "", false},
        {"a pipe in a VIDEO_TS folder the library looks in",
         {"VIDEO_TS/VTS_01_0.IFO", "video_ts/VTS_02_0.IFO|"},
         "VIDEO_TS/VTS_01_0.IFO",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        for (const std::string& spec : c.Made)
            Make(folder, spec);
        const TDvdFolder dvd(folder.Path());
        EXPECT_EQ(dvd.Find("vts_01_0.ifo"), c.Found.empty() ? "" : folder / c.Found);
        if (c.Conflict.empty())
            EXPECT_EQ(dvd.Conflict(), "");
        else
            EXPECT_EQ(dvd.Conflict().rfind(c.Conflict, 0), 0u) << dvd.Conflict();
        EXPECT_EQ(dvd.Error(), 0);
        // The disc's files are what Find finds, and nothing else: regular files of a DVD's names.
        for (const std::string& file : dvd.Files())
            EXPECT_EQ(dvd.Find(fs::path(file).filename().string()), file);
        if (c.Conflict.empty()) EXPECT_EQ(dvd.LibraryFindsThem(), c.LibraryFindsThem);
    }
}

TEST(DvdFolderTest, OnlyTheNamesOfADvdsFilesCount) {
    for (const char* name :
         {"VIDEO_TS.IFO", "video_ts.bup", "Video_Ts.Vob", "VTS_01_0.IFO", "vts_99_9.vob", "VTS_07_3.BUP"})
        EXPECT_TRUE(IsDvdFileName(name)) << name;
    for (const char* name : {"VIDEO_TS", "VIDEO_TS.IFO.old", "VTS_1_0.IFO", "VTS_01_0.DAT", "VTS_0A_0.IFO",
                             "VTS-01-0.IFO", "AUDIO_TS.IFO", ""})
        EXPECT_FALSE(IsDvdFileName(name)) << name;
}

// Every folder is listed once a look, however often a file is asked for.
TEST(DvdFolderTest, ALookListsEachFolderOnce) {
    TempFolder folder;
    for (const char* spec :
         {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VTS_01_0.IFO", "Video_Ts/", "video_ts -> VIDEO_TS"})
        Make(folder, spec);
    std::vector<std::string> listed;
    WatchDvdFolderListings([&listed](const std::string& Folder) { listed.push_back(Folder); });
    const TDvdFolder dvd(folder.Path());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(dvd.Find("VTS_01_0.IFO"), "");
        EXPECT_EQ(dvd.Files().size(), 2u);
        dvd.LibraryFindsThem();
    }
    WatchDvdFolderListings({});
    const std::vector<std::string> once = {folder.Path(), folder / "VIDEO_TS", folder / "Video_Ts"};
    EXPECT_EQ(listed, once);
}

} // namespace
