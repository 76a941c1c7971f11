// Title sets whose information files lie at one place (one file of a folder under several names, one
// extent of an image under several entries): an open reads and checks such a file once and has the
// disc library parse it once, however many sets name it, and every set's titles are still offered. A
// copy of the test DVD whose four title sets each have their own files is read once a set.

#include "engine/dvd/DvdSource.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

constexpr int kTitleSets = 4;
constexpr int kTitles = 5;

std::string SetFile(int Set, const char* Extension) {
    char name[32];
    std::snprintf(name, sizeof name, "VTS_%02d_0.%s", Set, Extension);
    return name;
}

// A copy of the test DVD "multi" in Temp; Shared: every title set's information file and backup copy
// is the first set's, under its own name (a hard link), and so are its title VOBs (the set's own would
// be no part of the set the information describes). Its titles then all read the first set's.
fs::path CopyMulti(const TempDir& Temp, bool Shared) {
    const fs::path dvd = CopyDvdFolder(Folder() + "multi", Temp);
    const fs::path files = dvd / "VIDEO_TS";
    for (int set = 2; Shared && set <= kTitleSets; ++set)
        for (const char* extension : {"0.IFO", "0.BUP", "1.VOB"}) {
            const std::string name = "VTS_0" + std::to_string(set) + "_" + extension;
            fs::remove(files / name);
            fs::create_hard_link(files / ("VTS_01_" + std::string(extension)), files / name);
        }
    return dvd;
}

struct Opened {
    std::map<std::string, int> Reads; // by file name
    int Parses = 0;                   // of title sets by the disc library
    std::string Error;
    std::unique_ptr<dvd::Source> Source;
};

// Opens Dvd counting its information files' reads (failing the reads of Failed) and the library's
// parses of them.
Opened OpenCounting(const fs::path& Dvd, const std::string& Failed = "") {
    Opened opened;
    dvd::WatchInfoReads([&](const std::string& Name) {
        ++opened.Reads[Name];
        return Name != Failed;
    });
    dvd::WatchInfoParses([&](int) { ++opened.Parses; });
    testing::internal::CaptureStderr();
    opened.Source = dvd::OpenDiscSource(Dvd.string(), opened.Error);
    testing::internal::GetCapturedStderr();
    dvd::WatchInfoReads({});
    dvd::WatchInfoParses({});
    return opened;
}

TEST(SharedIfoTest, AnInformationFileAtOnePlaceIsReadAndParsedOnceAnOpen) {
    const std::map<std::string, int> once = {{"VIDEO_TS.IFO", 1}, {"VTS_01_0.IFO", 1}};
    std::map<std::string, int> eachSet = {{"VIDEO_TS.IFO", 1}};
    for (int set = 1; set <= kTitleSets; ++set)
        eachSet[SetFile(set, "IFO")] = 1;
    for (const bool image : {false, true})
        for (const bool shared : {true, false}) {
            SCOPED_TRACE(std::string(image ? "image" : "folder") + (shared ? ", shared" : ", own files"));
            TempDir temp;
            fs::path dvd = CopyMulti(temp, shared);
            if (image) ASSERT_FALSE((dvd = ImageOfFolder(dvd)).empty()) << "genisoimage makes the image";
            const Opened opened = OpenCounting(dvd);
            ASSERT_TRUE(opened.Source) << opened.Error;
            EXPECT_EQ(opened.Reads, shared ? once : eachSet);
            EXPECT_EQ(opened.Parses, shared ? 1 : kTitleSets);
            ASSERT_EQ(opened.Source->TitleCount(), kTitles);
            for (int t = 0; t < kTitles; ++t)
                EXPECT_EQ(opened.Source->TitleFailure(t), "") << "title " << t + 1;
            // Title 3 (the second set's first title) is the first set's first title where they share.
            EXPECT_EQ(opened.Source->TitleInfo(2).Duration == opened.Source->TitleInfo(0).Duration, shared);
        }
}

// The shared file fails its read in an image: its backup copy, shared too, is read once for the check
// and once more for the copy the library is shown in its place, which every set's name leads to.
TEST(SharedIfoTest, ASharedFileThatFailsIsReplacedByItsBackupCopyOnce) {
    TempDir temp;
    const fs::path image = ImageOfFolder(CopyMulti(temp, true));
    ASSERT_FALSE(image.empty()) << "genisoimage makes the image";
    const Opened opened = OpenCounting(image, "VTS_01_0.IFO");
    ASSERT_TRUE(opened.Source) << opened.Error;
    const std::map<std::string, int> reads = {{"VIDEO_TS.IFO", 2}, {"VTS_01_0.IFO", 1}, {"VTS_01_0.BUP", 2}};
    EXPECT_EQ(opened.Reads, reads);
    EXPECT_EQ(opened.Parses, 1);
    ASSERT_EQ(opened.Source->TitleCount(), kTitles);
    for (int t = 0; t < kTitles; ++t)
        EXPECT_EQ(opened.Source->TitleFailure(t), "") << "title " << t + 1;
    // The titles of the other sets are the first set's first title.
    for (int t = 2; t < kTitles; ++t)
        EXPECT_EQ(opened.Source->TitleInfo(t).Duration, opened.Source->TitleInfo(0).Duration) << t + 1;
}

} // namespace
