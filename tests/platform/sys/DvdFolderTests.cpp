// Where a DVD folder's files are found: in the folder itself first, then in its VIDEO_TS folders of any
// case, the two spellings the disc library opens itself before the others; of two files whose names
// differ only in case, the list of the folder's files holds the one a look-up by name finds.

#include "platform/sys/DvdFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

TEST(DvdFolderTest, FilesAreFoundInTheFolderThenItsVideoTsFoldersOfAnyCase) {
    struct Case {
        const char* Name;
        std::vector<std::string> Files; // made, in this order, under the folder given
        std::string Found;              // where VTS_01_0.IFO is found
    } const cases[] = {
        {"a mixed-case VIDEO_TS folder", {"Video_ts/vts_01_0.ifo"}, "Video_ts/vts_01_0.ifo"},
        {"the folder itself before its VIDEO_TS folder",
         {"Video_Ts/VTS_01_0.IFO", "vts_01_0.IFO"},
         "vts_01_0.IFO"},
        {"the library's spellings before others",
         {"Video_ts/VTS_01_0.IFO", "video_ts/VTS_01_0.IFO"},
         "video_ts/VTS_01_0.IFO"},
        {"another title set's file only", {"VIDEO_TS/VTS_02_0.IFO"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        for (const std::string& file : c.Files) {
            std::filesystem::create_directories(std::filesystem::path(folder / file).parent_path());
            std::ofstream(folder / file) << file;
        }
        int error = 0;
        const std::string found = FindDvdFile(folder.Path(), "VTS_01_0.IFO", error);
        EXPECT_EQ(found, c.Found.empty() ? "" : folder / c.Found);
        EXPECT_EQ(error, c.Found.empty() ? ENOENT : 0);
        // The list of the folder's files holds what the look-up finds, and no other spelling of it.
        std::vector<std::string> spellings;
        for (const std::string& file : DvdFolderFiles(folder.Path()))
            if (::strcasecmp(std::filesystem::path(file).filename().c_str(), "VTS_01_0.IFO") == 0)
                spellings.push_back(file);
        EXPECT_EQ(spellings, c.Found.empty() ? std::vector<std::string>{} : std::vector<std::string>{found});
    }
}

} // namespace
