// The run's window-free pieces: the VOB file list, the status a result gives, the progress line,
// the batch's unique output names and the geometry of a video output.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/RunSupport.h"
#include "platform/core/WholeFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testing_support;

namespace {

TEST(RunPieces, SplitFileListDropsEmptyEntries) {
    using Files = std::vector<std::string>;
    EXPECT_EQ(SplitFileList("a;b"), (Files{"a", "b"}));
    EXPECT_EQ(SplitFileList(""), Files{});
    EXPECT_EQ(SplitFileList("a;"), Files{"a"});
    EXPECT_EQ(SplitFileList(";x\\VTS_01_1.VOB;;y"), (Files{"x\\VTS_01_1.VOB", "y"}));
}

TEST(RunPieces, ResultsBecomeStatusesAndUnknownResultsStayProcessing) {
    const std::pair<int, const char*> Cases[] = {
        {0, "Completed"},
        {1, "Decoder initialization failure"},
        {2, "Encoder initialization failure"},
        {3, "An error occurs when decoding"},
        {4, "An error occurs when encoding"},
        {5, "Interrupted by user"},
        {6, "Processing"},
        {255, "Processing"},
    };
    for (const auto& [Result, Text] : Cases)
        EXPECT_STREQ(TaskStatusText(StatusOfConvertResult(static_cast<std::uint8_t>(Result))), Text)
            << Result;
}

TEST(RunPieces, ProgressLineShowsTheEnginesNumbers) {
    ConvertProgress P{};
    P.Percent = 45.5f;
    P.SecondsPassed = 61;
    P.SecondsRemaining = 3725;
    P.FramesDone = 1200;
    P.FramesTotal = 4000;
    P.MediaTime = 40.9;
    P.FramesPerSecond = 87;
    EXPECT_EQ(ProgressText(P),
              "Frames:1200/4000  Time:00:00:40   Passed:00:01:01   Remain:01:02:05   FPS:87  "
              "Percent:45.50%");
}

// One batch never writes over its own output; a file from before the batch is left to the encoder.
// Names are told apart as the files get them: a numbered name too long for a file is shortened before
// its number (and before the piece's counter), and KeepFrom then points at the part kept.
TEST(RunPieces, BatchOutputNamesGetANumberBeforeTheExtension) {
    const auto Unique = [](const std::string& Path, const std::set<std::string>& Written,
                           std::size_t KeepFrom = std::string::npos) {
        return UniqueBatchOutputPath(Path, Written, KeepFrom);
    };
    TempFolder Dir;
    const std::string A = Dir.Path() + "/Title 1.mp3";
    EXPECT_EQ(Unique(A, {}), A);
    std::ofstream(Dir.Path() + "/Title 1 (2).mp3") << "older";
    EXPECT_EQ(Unique(A, {A}), Dir.Path() + "/Title 1 (3).mp3");
    EXPECT_EQ(Unique(A, {A, Dir.Path() + "/Title 1 (3).mp3"}), Dir.Path() + "/Title 1 (4).mp3");
    EXPECT_EQ(Unique(Dir.Path() + "/plain", {Dir.Path() + "/plain"}), Dir.Path() + "/plain (2)");

    // 247 bytes and ".mp3": " (9)" still fits, " (10)" does not.
    const std::string Long = Dir.Path() + "/" + std::string(243, 'L') + "_C03";
    std::set<std::string> Written{Long + ".mp3"};
    for (int N = 2; N <= 9; ++N)
        Written.insert(Long + " (" + std::to_string(N) + ").mp3");
    std::size_t KeepFrom = 245; // the counter "03"
    EXPECT_EQ(UniqueBatchOutputPath(Long + ".mp3", Written, KeepFrom), Long + " (10).mp3")
        << "the name asked for, which its file shortens";
    EXPECT_EQ(KeepFrom, 245u);
    EXPECT_EQ(ShortenFileName(Long + " (10).mp3", kMaxFileNameBytes, KeepFrom),
              Dir.Path() + "/" + std::string(243, 'L') + "_03 (10).mp3");
    Written.insert(ShortenFileName(Long + " (10).mp3", kMaxFileNameBytes, KeepFrom));
    KeepFrom = 245;
    EXPECT_EQ(UniqueBatchOutputPath(Long + ".mp3", Written, KeepFrom), Long + " (11).mp3");
}

TEST(RunPieces, OutputGeometry) {
    struct Case {
        const char* Name;
        int W, H;
        double A;
        int L, R, T, B;
        bool U;
        int PW, PH;
        OutputGeometry Want;
    };
    const Case Cases[] = {
        // trunc(480 x 1.7778) = 853 -> 848; the encoder gets the source size for a 0 x 0 profile.
        {"worked example", 720, 480, 1.7778, 0, 0, 0, 0, false, 0, 0, {848, 480, 848, 480, 1.0, 720, 480}},
        // Unsqueezed: the target is the cropped display size, the crop scales with the output.
        {"unsqueezed with crop",
         720,
         576,
         16.0 / 9,
         8,
         8,
         4,
         4,
         true,
         0,
         0,
         {1024, 576, 1008, 568, 568.0 / 576, 992, 560}},
        // A fixed profile size is the target; the output keeps the aspect.
        {"fixed profile size",
         720,
         480,
         1.5,
         0,
         0,
         0,
         0,
         true,
         320,
         240,
         {720, 480, 360, 240, 0.5, 320, 240}},
        // No aspect from the engine: the frame's own W / H.
        {"aspect 0", 720, 480, 0.0, 0, 0, 0, 0, false, 0, 0, {720, 480, 720, 480, 1.0, 720, 480}},
        {"aspect below 0", 640, 480, -2.0, 0, 0, 0, 0, true, 0, 0, {640, 480, 640, 480, 1.0, 640, 480}},
        {"no frame size", 0, 0, 0.0, 0, 0, 0, 0, true, 0, 0, {0, 0, 0, 0, 1.0, 0, 0}},
    };
    for (const Case& C : Cases) {
        const OutputGeometry G =
            ComputeOutputGeometry(C.W, C.H, C.A, C.L, C.R, C.T, C.B, C.U, true, C.PW, C.PH);
        EXPECT_EQ(G.DisplayWidth, C.Want.DisplayWidth) << C.Name;
        EXPECT_EQ(G.DisplayHeight, C.Want.DisplayHeight) << C.Name;
        EXPECT_EQ(G.OutputWidth, C.Want.OutputWidth) << C.Name;
        EXPECT_EQ(G.OutputHeight, C.Want.OutputHeight) << C.Name;
        EXPECT_DOUBLE_EQ(G.Scale, C.Want.Scale) << C.Name;
        EXPECT_EQ(G.EncoderWidth, C.Want.EncoderWidth) << C.Name;
        EXPECT_EQ(G.EncoderHeight, C.Want.EncoderHeight) << C.Name;
    }
}

} // namespace
