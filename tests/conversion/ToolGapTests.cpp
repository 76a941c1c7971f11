// What a conversion tool writes of a title whose information a copy got wrong, run as a child process
// and decoded: a cell that ends before it begins holds no sound, and the silence stands where its sound
// was, with what follows at its own time.

#include "tests/conversion/ToolProcess.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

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

// The cells DVD's long title (four cells of 16 s) with its second cell ending before it begins, in both
// copies of its information, converted to WAV: the file lasts the whole title; it is silent for the
// sixteen seconds that cell held (its blocks also carry the last half second of the first cell's sound)
// and nowhere else; after the silence it holds, sample for sample, what the undamaged title's WAV
// holds there. stderr tells the gap where it lies, not at the title's end.
TEST(ToolGapTest, ACellThatEndsBeforeItBeginsIsSilentWhereItLies) {
    namespace fs = std::filesystem;
    constexpr double kTitleSeconds = 64, kCellSeconds = 16;
    constexpr double kDecoderSettles = 0.1; // the sound decoder's first frames after a jump
    testing_support::TempFolder folder;
    const fs::path cells = testing_support::DvdDir() + "/tests/cells", dvd = folder / "dvd";
    fs::copy(cells, dvd, fs::copy_options::recursive);
    testdvd::CellEndsBeforeItBegins(dvd / "VIDEO_TS", 1);
    const std::string whole = folder / "whole.wav", gap = folder / "gap.wav";
    std::string toldOfGap;
    for (const auto& [from, to] : {std::pair{cells.string(), whole}, std::pair{dvd.string(), gap}}) {
        const auto [exit, told] =
            RunTool("dvdconvert", {from, "1", "1", "Encoder_WAVE.dll", to}, folder / "log");
        ASSERT_EQ(exit, 0) << told;
        if (to == gap) toldOfGap = told;
    }
    const testing_support::AudioProbe undamaged = testing_support::ProbeAudio(whole);
    const testing_support::AudioProbe damaged = testing_support::ProbeAudio(gap);
    ASSERT_EQ(damaged.Error, "");
    ASSERT_EQ(undamaged.Left.size(), damaged.Left.size());
    EXPECT_NEAR(damaged.Seconds, kTitleSeconds, 0.05);
    const double rate = damaged.SampleRate;
    const auto [start, length] = LongestSilence(damaged.Left);
    EXPECT_GT(start / rate, kCellSeconds - 1);
    EXPECT_LT(start / rate, kCellSeconds);
    EXPECT_NEAR(length / rate, kCellSeconds, 0.05);
    // Told once, with the time the silence stands at in the file.
    const std::string line = "the audio has a gap of ";
    const std::size_t at = toldOfGap.find(line);
    ASSERT_NE(at, std::string::npos) << toldOfGap;
    EXPECT_EQ(toldOfGap.find(line, at + 1), std::string::npos) << toldOfGap;
    double toldLength = 0, toldStart = 0;
    ASSERT_EQ(std::sscanf(toldOfGap.c_str() + at + line.size(), "%lf s at %lf s", &toldLength, &toldStart), 2)
        << toldOfGap;
    EXPECT_NEAR(toldLength, kCellSeconds, 0.05);
    EXPECT_NEAR(toldStart, start / rate, 0.05) << toldOfGap;
    const std::size_t after = start + length + std::size_t(kDecoderSettles * rate);
    std::size_t differ = 0;
    for (std::size_t i = after; i < damaged.Left.size(); ++i)
        differ += std::fabs(damaged.Left[i] - undamaged.Left[i]) > 1e-3f;
    EXPECT_EQ(differ, 0u) << "of " << damaged.Left.size() - after << " samples after the silence";
}

} // namespace tool_gaps
