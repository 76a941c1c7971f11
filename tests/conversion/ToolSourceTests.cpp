// The conversion tools never write over the DVD they convert, run as child processes on a copy of a
// test DVD: an output that is one of its files or lies in its VIDEO_TS folder is refused before
// anything is written, saying why, and the DVD is left byte for byte as it was; an output beside it
// is written as any other.

#include "tests/conversion/ToolProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::RunTool;

TEST(ToolSourceTest, AnOutputOverTheDvdIsRefusedAndTheDvdIsLeftAsItWas) {
    constexpr int kRefused = 2;
    testing_support::TempFolder Folder;
    const fs::path Dvd = Folder / "dvd";
    fs::copy(testing_support::DvdDir() + "/tests/multi", Dvd, fs::copy_options::recursive);
    const fs::path Image = Folder / "multi.iso";
    fs::copy_file(testing_support::DvdDir() + "/tests/multi.iso", Image);
    const fs::path VideoTs = Dvd / "VIDEO_TS";
    const std::string Never = ": a conversion never writes over its DVD\n";
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        std::string Told;
    } Cases[] = {
        {"its information file",
         {Dvd.string(), "1", "1", "Encoder_WAVE.dll", (VideoTs / "VTS_01_0.IFO").string()},
         "dvdconvert: " + (VideoTs / "VTS_01_0.IFO").string() + " is a file of the DVD being converted" +
             Never},
        {"a new file in its VIDEO_TS folder, the source given as that folder",
         {VideoTs.string(), "1", "1", "Encoder_lame.dll", (VideoTs / "title.mp3").string()},
         "dvdconvert: " + (VideoTs / "title.mp3").string() + " lies in " + VideoTs.string() +
             ", the folder of the DVD being converted" + Never},
        {"the image itself",
         {Image.string(), "1", "1", "Encoder_WAVE.dll", Image.string()},
         "dvdconvert: " + Image.string() + " is a file of the DVD being converted" + Never},
        {"a clip of a video into its VIDEO_TS folder",
         {Dvd.string(), "1", "1", "MP4_H264", (VideoTs / "clip.mp4").string(), "0-1,2-3"},
         "dvdvideoconvert: " + (VideoTs / "clip-1.mp4").string() + " lies in " + VideoTs.string() +
             ", the folder of the DVD being converted" + Never},
    };
    const auto Before = testing_support::SnapshotOf(Folder.Path());
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const char* Tool = C.Args.size() > 5 ? "dvdvideoconvert" : "dvdconvert";
        const auto [Exit, Told] = RunTool(Tool, C.Args, Folder / "log");
        EXPECT_EQ(Exit, kRefused) << Told;
        EXPECT_EQ(Told, C.Told);
        fs::remove(Folder / "log");
        EXPECT_EQ(testing_support::SnapshotOf(Folder.Path()), Before) << "the DVD or the image was changed";
    }
    // Beside the DVD's VIDEO_TS folder, the source given as that folder: written.
    const fs::path Beside = Dvd / "title.wav";
    const auto [Exit, Told] = RunTool(
        "dvdconvert", {VideoTs.string(), "2", "1", "Encoder_WAVE.dll", Beside.string()}, Folder / "log");
    EXPECT_EQ(Exit, 0) << Told;
    EXPECT_GT(fs::file_size(Beside), 0u);
}

} // namespace
