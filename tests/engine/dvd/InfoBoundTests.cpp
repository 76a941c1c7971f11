// What one open reads of a disc's information files, its own check's reads and the disc library's
// reads when it parses them together, has one bound for the whole disc, whatever the layout: title sets
// each with a file of their own (sparse past their tables), one file under every name, the files of an
// image that overlap, start at one sector with other lengths or claim a gigabyte, a title set whose
// chains overlap thousands of times, a folder that is its own VIDEO_TS folder. Each crafted disc is
// opened or refused, and a refusal says why; either way the process reads no more than the bound and a
// little for the disc's file system and the mount table, as the system counts its reads
// (/proc/self/io): the crafted discs' title VOBs hold nothing.

#include "engine/dvd/DvdSource.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

// What an open reads besides the information files: the mount table, the image's file system (the
// library reads the entry of each file of the VIDEO_TS folder once).
constexpr std::uint64_t kBesideInformation = 1024 * 1024;

// The bytes the process has read so far, as the system counts them.
std::uint64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

TEST(InfoBoundTest, EveryLayoutIsOpenedOrRefusedWithinTheBound) {
    for (const CraftedLayout& layout : CraftedLayouts()) {
        SCOPED_TRACE(layout.Name);
        TempDir temp;
        const fs::path dvd = layout.Make(temp.Path());
        ASSERT_FALSE(dvd.empty()) << "genisoimage makes the image";
        std::string error;
        testing::internal::CaptureStderr();
        const std::uint64_t before = BytesRead();
        auto source = dvd::OpenDiscSource(dvd.string(), error);
        const std::uint64_t read = BytesRead() - before;
        testing::internal::GetCapturedStderr();
        EXPECT_LE(read, dvd::kMaxInfoBytes + kBesideInformation);
        if (layout.Expected == CraftedOutcome::Refused) {
            EXPECT_FALSE(source);
            EXPECT_NE(error.find("would take more than " + std::to_string(dvd::kMaxInfoBytes >> 20) + " MiB"),
                      std::string::npos)
                << error;
            continue;
        }
        ASSERT_TRUE(source) << error;
        for (int t = 0; t < source->TitleCount(); ++t)
            EXPECT_EQ(source->TitleFailure(t), "") << "title " << t + 1;
    }
}

} // namespace
