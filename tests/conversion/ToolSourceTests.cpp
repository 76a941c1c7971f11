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
#include <iostream>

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

// The DVD's folder seen through other views, as a share or a FUSE mount shows it: a bind mount of it, a
// read-only FUSE mount served by a daemon of the test's own, and a writable one through bindfs, whose
// files have another device (and for the test's daemon other inodes), which no identity tells from a
// copy. Through each, the tools refuse before anything is written an output named as the DVD's
// information file, one in its VIDEO_TS folder (a clip of a video too), and the image of the DVD
// being converted, under its own name and seen the other way round (the image read through the view,
// the output naming it in the folder). The DVD and its image stay byte for byte. In a process whose
// mounts are its own; skipped where this machine gives it none.
TEST(ToolSourceTest, AnOutputThroughAnotherViewOfTheDvdsFolderIsRefused) {
    constexpr int kRefused = 2;
    testing_support::TempFolder Folder;
    const fs::path Dvd = Folder / "dvd", Bound = Folder / "bound", Served = Folder / "served",
                   BindFs = Folder / "bindfs", Sshfs = Folder / "sshfs", Keys = Folder / "ssh";
    fs::copy(testing_support::DvdDir() + "/tests/multi", Dvd, fs::copy_options::recursive);
    fs::copy_file(testing_support::DvdDir() + "/tests/multi.iso", Dvd / "multi.iso");
    for (const fs::path& View : {Bound, Served, BindFs, Sshfs, Keys})
        fs::create_directories(View);
    const auto MakeViews = [&] {
        const testing_support::TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
        if (!Views.Why().empty()) return Views.Why();
        return testing_support::TBindFsView(Dvd.string(), BindFs.string()).Why();
    };
    if (const std::string Why = testing_support::WhyNotInChild(MakeViews); !Why.empty()) GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        testing_support::TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
        ASSERT_EQ(Views.Why(), "");
        testing_support::TBindFsView ByBindFs(Dvd.string(), BindFs.string());
        ASSERT_EQ(ByBindFs.Why(), "");
        // Through sshfs, which tells its files' times to the second, where it can be made here.
        std::vector<fs::path> Seen = {Bound, Served, BindFs};
        const testing_support::TSshfsView BySsh(Dvd.string(), Sshfs.string(), Keys.string());
        if (BySsh.Why().empty())
            Seen.push_back(Sshfs);
        else
            std::cout << "no sshfs view: " << BySsh.Why() << "\n";
        const auto Before = testing_support::SnapshotOf(Dvd.string());
        const std::string Image = (Dvd / "multi.iso").string();
        const std::string Never = ": a conversion never writes over its DVD";
        for (const fs::path& View : Seen) {
            SCOPED_TRACE(View.filename().string());
            // The bind mount shows the DVD's own inodes: the DVD itself is named.
            const bool Own = View == Bound;
            const fs::path Ifo = View / "VIDEO_TS" / "VTS_01_0.IFO";
            const fs::path Clip = View / "VIDEO_TS" / "clip-1.mp4";
            const std::string Seen = (View / "multi.iso").string();
            // A file of the DVD under its own name: told as one where the view shows its own inode, else
            // by what the view shows of it.
            const auto Over = [&](const std::string& Source) {
                return Own ? " is a file of the DVD being converted" + Never
                           : " shows " + Source +
                                 " of the DVD being converted, another way or as a copy (the same size, "
                                 "modification time and content)" +
                                 Never;
            };
            const struct {
                const char* Name;
                const char* Tool;
                std::vector<std::string> Args;
                std::string Output; // the path refused
                std::string Why;    // after the path refused
            } Cases[] = {
                {"the information file",
                 "dvdconvert",
                 {Dvd.string(), "1", "1", "Encoder_WAVE.dll", Ifo.string()},
                 Ifo.string(),
                 Over((Dvd / "VIDEO_TS" / "VTS_01_0.IFO").string())},
                {"a clip into VIDEO_TS",
                 "dvdvideoconvert",
                 {Dvd.string(), "1", "1", "MP4_H264", (View / "VIDEO_TS" / "clip.mp4").string(), "0-1"},
                 Clip.string(),
                 Own ? " lies in " + (Dvd / "VIDEO_TS").string() + ", the folder of the DVD being converted" +
                           Never
                     : " lies in " + (View / "VIDEO_TS").string() +
                           ", which holds a DVD's files (VIDEO_TS.IFO): a conversion never writes into a "
                           "DVD's "
                           "folder, whichever way it is reached"},
                {"the image through the view",
                 "dvdconvert",
                 {Image, "2", "1", "Encoder_WAVE.dll", Seen},
                 Seen,
                 Over(Image)},
                {"the image through the view, as a video",
                 "dvdvideoconvert",
                 {Image, "1", "1", "MP4_H264", Seen},
                 Seen,
                 Over(Image)},
                {"the image read through the view, written in the folder",
                 "dvdconvert",
                 {Seen, "2", "1", "Encoder_WAVE.dll", Image},
                 Image,
                 Over(Seen)},
            };
            for (const auto& C : Cases) {
                // Through sshfs, what its times change: the files of the DVD, each under its own name.
                if (View == Sshfs && std::string(C.Tool) != "dvdconvert") continue;
                SCOPED_TRACE(C.Name);
                const auto [Exit, Told] = RunTool(C.Tool, C.Args, Folder / "log");
                EXPECT_EQ(Exit, kRefused) << Told;
                EXPECT_EQ(Told, std::string(C.Tool) + ": " + C.Output + C.Why + "\n");
                fs::remove(Folder / "log");
            }
        }
        EXPECT_EQ(testing_support::SnapshotOf(Dvd.string()), Before) << "the DVD or its image was changed";
    });
}

} // namespace
