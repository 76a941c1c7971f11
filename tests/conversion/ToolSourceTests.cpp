// The conversion tools never write over the DVD they convert, run as child processes on a copy of a
// test DVD: an output that is one of its files or lies in its VIDEO_TS folder is refused before
// anything is written, saying why, and the DVD is left byte for byte as it was; an output beside it
// is written as any other.

#include "tests/conversion/ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderViews.h"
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

// The DVD's folder seen through a second view, as a share or a FUSE mount shows it: a bind mount of it
// and a FUSE mount of it served by a daemon, whose files have another device and other inodes, which no
// identity tells from a copy. Through either, the tools refuse an output named as the DVD's
// information file and one in its VIDEO_TS folder (a clip of a video too) before anything is written:
// the FUSE view is read-only, so a tool that tried to write would tell a write's failure, not why it
// refused. The DVD stays byte for byte. In a process whose mounts are its own; skipped where this
// machine gives it none.
TEST(ToolSourceTest, AnOutputThroughAnotherViewOfTheDvdsFolderIsRefused) {
    constexpr int kRefused = 2;
    testing_support::TempFolder Folder;
    const fs::path Dvd = Folder / "dvd", Bound = Folder / "bound", Served = Folder / "served";
    fs::copy(testing_support::DvdDir() + "/tests/multi", Dvd, fs::copy_options::recursive);
    fs::create_directories(Bound);
    fs::create_directories(Served);
    const auto MakeViews = [&] {
        return testing_support::TFolderViews(Dvd.string(), Bound.string(), Served.string()).Why();
    };
    if (const std::string Why = testing_support::WhyNotInChild(MakeViews); !Why.empty()) GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        testing_support::TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
        ASSERT_EQ(Views.Why(), "");
        const auto Before = testing_support::SnapshotOf(Dvd.string());
        for (const fs::path& View : {Bound, Served}) {
            SCOPED_TRACE(View.filename().string());
            const fs::path Ifo = View / "VIDEO_TS" / "VTS_01_0.IFO";
            const fs::path Clip = View / "VIDEO_TS" / "clip-1.mp4";
            const struct {
                const char* Tool;
                std::vector<std::string> Args;
                std::string Output; // the path refused
                std::string Why;    // through the FUSE view
            } Cases[] = {
                {"dvdconvert",
                 {Dvd.string(), "1", "1", "Encoder_WAVE.dll", Ifo.string()},
                 Ifo.string(),
                 " has the name of a DVD's file: a conversion never writes under a DVD file's name"},
                {"dvdvideoconvert",
                 {Dvd.string(), "1", "1", "MP4_H264", (View / "VIDEO_TS" / "clip.mp4").string(), "0-1"},
                 Clip.string(),
                 " lies in " + (View / "VIDEO_TS").string() +
                     ", which holds a DVD's files (VIDEO_TS.IFO): a conversion never writes into a DVD's "
                     "folder, whichever way it is reached"},
            };
            for (const auto& C : Cases) {
                SCOPED_TRACE(C.Tool);
                const auto [Exit, Told] = RunTool(C.Tool, C.Args, Folder / "log");
                EXPECT_EQ(Exit, kRefused) << Told;
                EXPECT_EQ(Told.rfind(std::string(C.Tool) + ": " + C.Output + " ", 0), 0u) << Told;
                // The bind mount shows the DVD's own inodes: the DVD itself is named.
                if (View == Served) EXPECT_EQ(Told, std::string(C.Tool) + ": " + C.Output + C.Why + "\n");
                fs::remove(Folder / "log");
            }
        }
        EXPECT_EQ(testing_support::SnapshotOf(Dvd.string()), Before) << "the DVD was changed";
    });
}

} // namespace
