// What a conversion tool writes of a title that a copy got wrong, run as a child process and decoded:
// a cell that ends before it begins or lies past its title set's end, or a part of the title VOBs cut
// short, holds no sound, and the silence stands where its sound was, with what follows at its own time.

#include "tests/conversion/ToolProcess.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tool_gaps {

using testing_support::RunTool;

// The longest run of silent samples of Samples: its first sample and its length.
std::pair<std::size_t, std::size_t> LongestSilence(const std::vector<float>& Samples) {
    std::pair<std::size_t, std::size_t> longest{0, 0};
    std::size_t run = 0;
    for (std::size_t i = 0; i < Samples.size(); ++i) {
        run = Samples[i] == 0.0f ? run + 1 : 0;
        if (run > longest.second) longest = {i + 1 - run, run};
    }
    return longest;
}

// A copy of a test DVD whose information or files a copy got wrong, and where the silence of what it
// lost stands in its title.
struct WrongCopy {
    const char* Name;
    std::string Dvd; // the DVD copied
    std::function<void(const std::filesystem::path& VideoTs)> Damage;
    const char* Title;
    double GapFrom, GapTo;       // the silence starts between these (seconds of the title)
    double GapLeast, GapMost;    // and lasts this long
    const char* Whole = nullptr; // a title of the copy the damage does not touch (the DVD's title 2)
    double WholeSeconds = 0;     // its length
    bool Video = false;          // the title is also converted into a video file
    bool Image = false;          // read from an image of the copy, made as a DVD's image is made
};

// Each copy's title converted to WAV lasts the whole title; it is silent where the copy lost its sound
// and nowhere else; after the silence it holds, sample for sample, what the undamaged title's WAV holds
// there; and stderr tells the gap once, where it lies, not at the title's end. A title the damage does
// not touch lasts its length, silent nowhere, and no gap is told of it. A video file of the copy's
// title lasts the whole title too, as silent as the WAV, its picture held over the gap, both told once.
//
// The cells DVD's long title (four cells of 16 s): its second cell ending before it begins, in both
// copies of its information, or lying past the title set's end: the sixteen seconds it held are silent
// (its blocks also carry the last half second of the first cell's sound). The sample DVD's title VOB
// split into a part of 8 MiB and the rest, the first part then cut to 7 MiB (a copy cut by a read error,
// then the rest copied): the lost MiB of the first title is silent where it lies, and the rest of the
// title is read from the second part where its own packs place it, not shifted onto the second title;
// so also in an image of that copy made with the system's ISO tool, which lays the parts end to end.
TEST(ToolGapTest, WhatACopyLostIsSilentWhereItLies) {
    namespace fs = std::filesystem;
    constexpr double kDecoderSettles = 0.1; // the sound decoder's first frames after a jump
    constexpr double kShortestGap = 0.02;   // the tones cross zero for a sample or two, never longer
    constexpr std::uintmax_t kMebibyte = 1024 * 1024;
    const std::string cells = testing_support::DvdDir() + "/tests/cells";
    const std::string sample = testing_support::DvdDir() + "/sample/sample";
    const auto cutFirstPart = [](const fs::path& V) {
        const fs::path vob = V / "VTS_01_1.VOB";
        const std::vector<std::uint8_t> bytes = testdvd::ReadBytes(vob);
        testdvd::WriteBytes(V / "VTS_01_2.VOB",
                            std::vector<std::uint8_t>(bytes.begin() + 8 * kMebibyte, bytes.end()));
        testdvd::WriteBytes(vob, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7 * kMebibyte));
    };
    const WrongCopy copies[] = {
        {"a cell that ends before it begins", cells,
         [](const fs::path& V) { testdvd::CellEndsBeforeItBegins(V, 1); }, "1", 15, 16, 15.95, 16.05},
        {"a cell past the title set's end", cells,
         [](const fs::path& V) {
             testdvd::MoveCell(V, 0, 1,
                               std::uint32_t(2 * fs::file_size(V / "VTS_01_1.VOB") / testdvd::kSectorSize));
         },
         "1", 15, 16, 15.95, 16.05, nullptr, 0, true},
        {"a first part cut short, the rest copied", sample, cutFirstPart, "1", 30, 80, 4, 12, "2", 90},
        {"an image of a copy whose first part was cut short, the rest copied", sample, cutFirstPart, "1", 30,
         80, 4, 12, "2", 90, false, true},
    };
    testing_support::TempFolder folder;
    // The whole copy's title, converted once for every copy of it.
    std::map<std::pair<std::string, std::string>, std::string> wholes;
    for (const WrongCopy& c : copies) {
        SCOPED_TRACE(c.Name);
        fs::path dvd = folder / "dvd";
        fs::remove_all(dvd);
        fs::copy(c.Dvd, dvd, fs::copy_options::recursive);
        c.Damage(dvd / "VIDEO_TS");
        if (c.Image) {
            const fs::path image = folder / "dvd.iso";
            const std::string make =
                "genisoimage -quiet -dvd-video -o '" + image.string() + "' '" + dvd.string() + "'";
            ASSERT_EQ(std::system(make.c_str()), 0) << make;
            dvd = image;
        }
        const auto convert = [&](const std::string& From, const char* Title, const std::string& To) {
            const auto [exit, told] =
                RunTool("dvdconvert", {From, Title, "1", "Encoder_WAVE.dll", To}, folder / "log");
            EXPECT_EQ(exit, 0) << told;
            return told;
        };
        const std::string gap = folder / "gap.wav";
        std::string& whole = wholes[{c.Dvd, c.Title}];
        if (whole.empty())
            convert(c.Dvd, c.Title, whole = folder / ("whole" + std::to_string(wholes.size()) + ".wav"));
        const std::string toldOfGap = convert(dvd.string(), c.Title, gap);
        const testing_support::AudioProbe undamaged = testing_support::ProbeAudio(whole);
        const testing_support::AudioProbe damaged = testing_support::ProbeAudio(gap);
        ASSERT_EQ(damaged.Error, "");
        ASSERT_EQ(undamaged.Left.size(), damaged.Left.size());
        const double rate = damaged.SampleRate;
        const auto [start, length] = LongestSilence(damaged.Left);
        EXPECT_GT(start / rate, c.GapFrom);
        EXPECT_LT(start / rate, c.GapTo);
        EXPECT_GE(length / rate, c.GapLeast);
        EXPECT_LE(length / rate, c.GapMost);
        // Told once, with the time the silence stands at in the file.
        const std::string line = "the audio has a gap of ";
        const std::size_t at = toldOfGap.find(line);
        ASSERT_NE(at, std::string::npos) << toldOfGap;
        EXPECT_EQ(toldOfGap.find(line, at + 1), std::string::npos) << toldOfGap;
        double toldLength = 0, toldStart = 0;
        ASSERT_EQ(
            std::sscanf(toldOfGap.c_str() + at + line.size(), "%lf s at %lf s", &toldLength, &toldStart), 2)
            << toldOfGap;
        EXPECT_NEAR(toldLength, length / rate, 0.05);
        EXPECT_NEAR(toldStart, start / rate, 0.05) << toldOfGap;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < damaged.Left.size(); ++i)
            differ += (i < start || i >= start + length + std::size_t(kDecoderSettles * rate)) &&
                      std::fabs(damaged.Left[i] - undamaged.Left[i]) > 1e-3f;
        EXPECT_EQ(differ, 0u) << "of the samples before and after the silence";
        if (c.Video) {
            SCOPED_TRACE("video");
            const std::string video = folder / "gap.3gp";
            const auto [exit, told] =
                RunTool("dvdvideoconvert", {dvd.string(), c.Title, "1", "3GP_Mobile", video}, folder / "log");
            EXPECT_EQ(exit, 0) << told;
            const testing_support::AudioProbe sound = testing_support::ProbeAudio(video);
            EXPECT_NEAR(sound.Seconds, damaged.Seconds, 0.1);
            EXPECT_NEAR(double(LongestSilence(sound.Left).second) / sound.SampleRate, length / rate, 0.1);
            for (const char* gapOf : {"the audio has a gap of ", "the picture has a gap of "})
                EXPECT_EQ(testing_support::Count(told, gapOf), 1u) << told;
        }
        if (!c.Whole) continue;
        SCOPED_TRACE(std::string("title ") + c.Whole);
        EXPECT_EQ(convert(dvd.string(), c.Whole, gap), "") << "no gap";
        const testing_support::AudioProbe other = testing_support::ProbeAudio(gap);
        EXPECT_NEAR(other.Seconds, c.WholeSeconds, 0.05);
        EXPECT_LT(double(LongestSilence(other.Left).second) / other.SampleRate, kShortestGap);
    }
}

// The folder handed to the test run again below.
constexpr const char* kFolderVariable = "VANTLOR_TOOL_GAP_FOLDER";

// Both converting tools (the audio one alone where Video is false) run on the title Title of the DVD at
// Dvd into Folder: each exits with Exit; where that is 3 it says that less than a second of the title
// could be read, naming what could not be, and where it is 0 it tells the gap; none says the disc stopped
// answering.
void ExpectEveryConverter(const std::string& Dvd, const std::string& Title, const std::string& Folder,
                          int Exit, bool Video = true) {
    for (const auto& [tool, encoder, output] :
         {std::tuple<std::string, std::string, std::string>{"dvdconvert", "Encoder_WAVE.dll", "t.wav"},
          {"dvdvideoconvert", "3GP_Mobile", "t.3gp"}}) {
        if (!Video && tool == "dvdvideoconvert") continue;
        SCOPED_TRACE(Dvd + ", " + tool);
        const auto [exit, told] =
            RunTool(tool, {Dvd, Title, "1", encoder, Folder + "/" + output}, Folder + "/log");
        EXPECT_EQ(exit, Exit) << told;
        EXPECT_EQ(told.find("stopped answering"), std::string::npos) << told;
        if (Exit == 0)
            EXPECT_NE(told.find("has a gap of "), std::string::npos) << told;
        else
            EXPECT_NE(told.find(tool +
                                ": An error occurs when decoding: less than a second of the title could "
                                "be read: 0:00\u2013"),
                      std::string::npos)
                << told;
        std::filesystem::remove(Folder + "/" + output);
    }
}

// Where the image Image holds the file File: the byte its content starts at; -1 where it holds none.
std::int64_t PlaceInImage(const std::filesystem::path& Image, const std::filesystem::path& File) {
    const std::vector<std::uint8_t> image = testdvd::ReadBytes(Image), file = testdvd::ReadBytes(File);
    const std::size_t head = std::min<std::size_t>(file.size(), 4 * 2048);
    const auto at = std::search(image.begin(), image.end(),
                                std::boyer_moore_searcher(file.begin(), file.begin() + std::ptrdiff_t(head)));
    return file.empty() || at == image.end() ? -1 : std::int64_t(at - image.begin());
}

// Run again by the case below, in a mount namespace of its own: a copy of the cells DVD and its image,
// served by a daemon of the test's, whose reads of the short title's VOB (alone in its title set; in the
// image, of the sectors that hold it) fail past its first blocks, as a drive fails a disc scratched over
// that title, while the rest of the disc reads; and a disc of one title whose VOB fails every read.
TEST(ToolGapTest, DISABLED_ATitleOfWhichLessThanASecondCanBeReadOnAServedDisc) {
    namespace fs = std::filesystem;
    const char* Folder = std::getenv(kFolderVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const fs::path disc = fs::path(Folder) / "disc";
    const std::string mount = std::string(Folder) + "/mount";
    testing_support::TServedFolder served(disc, mount);
    ASSERT_EQ(served.Why(), "");
    const std::string vob = "cells/VIDEO_TS/VTS_02_1.VOB";
    const std::int64_t blocks = std::int64_t(fs::file_size(disc / vob) / 2048);
    const std::int64_t inImage = PlaceInImage(disc / "cells.iso", disc / vob);
    ASSERT_GE(inImage, 0);
    const struct {
        const char* Name;
        std::int64_t From, To; // the VOB's blocks that read
        int Exit;
        bool Image; // also on the image (its reading is the same in both tools: the audio one runs)
    } cases[] = {{"no block readable", 0, 0, 3, true},
                 {"its first 9 blocks readable", 0, 9, 3, true},
                 {"its last 20 blocks readable", blocks - 20, blocks, 3, false},
                 {"its first half readable", 0, blocks / 2, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& [dvd, file, vobAt] :
             {std::tuple<std::string, std::string, std::int64_t>{"cells", vob, 0},
              {"cells.iso", "cells.iso", inImage}}) {
            if (dvd == "cells.iso" && !c.Image) continue;
            served.AnswerReads([&](const testing_support::TServedFolder::TRead& R) {
                // The read's bytes, counted from the VOB's first.
                const std::int64_t from = R.Offset - vobAt, to = from + std::int64_t(R.Size);
                const bool inVob = from < blocks * 2048 && to > 0;
                return R.Path.ends_with(file) && inVob && (from < c.From * 2048 || to > c.To * 2048) ? EIO
                                                                                                     : 0;
            });
            ExpectEveryConverter(mount + "/" + dvd, "2", Folder, c.Exit, dvd == "cells");
        }
    }
    // A disc of one title, every read of whose VOB fails: the disc still reads elsewhere, its information
    // file in a folder, its first volume descriptor in an image.
    const std::string single = "seek/VIDEO_TS/VTS_01_1.VOB";
    const std::int64_t singleAt = PlaceInImage(disc / "seek.iso", disc / single);
    ASSERT_GE(singleAt, 0);
    const std::int64_t singleBytes = std::int64_t(fs::file_size(disc / single));
    for (const auto& [dvd, file, vobAt] :
         {std::tuple<std::string, std::string, std::int64_t>{"seek", single, 0},
          {"seek.iso", "seek.iso", singleAt}}) {
        SCOPED_TRACE("a disc of one title, no block readable");
        served.AnswerReads([&](const testing_support::TServedFolder::TRead& R) {
            const std::int64_t from = R.Offset - vobAt, to = from + std::int64_t(R.Size);
            return R.Path.ends_with(file) && from < singleBytes && to > 0 ? EIO : 0;
        });
        ExpectEveryConverter(mount + "/" + dvd, "1", Folder, 3, false);
    }
    served.Kill();
    ::umount2(mount.c_str(), MNT_DETACH);
}

// A title of which less than a second can be read is no completed conversion, in every converting tool
// and in the same words, whatever kept the rest from being read: its VOB holding its first 9 blocks
// alone (a copy cut short, and an image made of that copy), every read of its blocks failing as a drive
// fails a bad sector while the rest of the disc reads, or all but its first 9 or its last 20 failing (the
// case above, on a copy and its image served by a daemon, where this machine gives a test mounts of its
// own). Where half of it can be read, the tools complete and tell the gap.
TEST(ToolGapTest, ATitleOfWhichLessThanASecondCanBeReadFailsInEveryTool) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder;
    const fs::path cut = folder / "cut";
    fs::copy(testing_support::DvdDir() + "/tests/cells", cut, fs::copy_options::recursive);
    fs::resize_file(cut / "VIDEO_TS" / "VTS_02_1.VOB", 9 * 2048);
    ExpectEveryConverter(cut.string(), "2", folder.Path(), 3);
    const fs::path cutImage = testdvd::ImageOfFolder(cut);
    ASSERT_FALSE(cutImage.empty()) << "genisoimage makes the image";
    ExpectEveryConverter(cutImage.string(), "2", folder.Path(), 3, false);

    const fs::path disc = folder / "disc";
    fs::create_directories(disc);
    fs::copy(testing_support::DvdDir() + "/tests/cells", disc / "cells", fs::copy_options::recursive);
    fs::copy(testing_support::DvdDir() + "/tests/seek", disc / "seek", fs::copy_options::recursive);
    for (const char* dvd : {"cells", "seek"})
        ASSERT_FALSE(testdvd::ImageOfFolder(disc / dvd).empty()) << "genisoimage makes the image";
    const std::string mount = folder / "mount";
    fs::create_directories(mount);
    if (const std::string why = testing_support::WhyNotInChild([&] {
            const std::string own = testing_support::MakeMountsPrivate();
            return own.empty() ? testing_support::TServedFolder(disc, mount).Why() : own;
        });
        !why.empty())
        GTEST_SKIP() << why;
    testing_support::ExpectTestAgain(
        "ToolGapTest.DISABLED_ATitleOfWhichLessThanASecondCanBeReadOnAServedDisc",
        {std::string(kFolderVariable) + "=" + folder.Path()}, {}, testing_support::MakeMountsPrivate);
}

} // namespace tool_gaps
