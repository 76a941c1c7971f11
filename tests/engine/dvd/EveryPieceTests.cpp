// Every piece a run is asked for is written, at its length, by audio and video runs alike: a clip,
// chapter or time piece wholly or partly inside damage (silence where nothing could be read, and a
// picture held there: the one before it, the one after it, or black where none could be read; told),
// also where the run read nothing of the title before it, and clips in any order, also after one that
// reaches the title's end.

#include "DamagedStream.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/dvd/ConvertHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testdvd::BadStretch;
using testdvd::DamagedSource;

constexpr int kChapterSeconds = 10;
// A file is as long as its piece within a picture's time.
constexpr double kPieceLengthTolerance = 0.04;
// The stand-in's hum is far louder than this; silence is none.
constexpr double kSoundLevel = 100;

// The blocks of the stand-in's stream from From to To seconds.
BadStretch Seconds(double From, double To) {
    return {std::int64_t(From * testdvd::kStreamUnit), std::int64_t(To * testdvd::kStreamUnit)};
}

struct Split {
    int Mode = 0;
    int Value = 0;
    std::vector<SplitClip> Clips;   // mode 0
    std::vector<int> Chapters = {}; // mode 2: those asked for, from 1 (none: every one)
};

// What a conversion of the stand-in's title through the engine did.
struct ConvertedPieces {
    std::uint8_t Result = 0;
    std::string Told;
    std::string Log;
    testdvd::ConvertHarness Out;
};

void ConvertThroughEngine(std::unique_ptr<DamagedSource> Source, int Kind, const Split& How,
                          ConvertedPieces& Did) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenSource(std::move(Source)));
    testdvd::Prepare(engine, Did.Out, 0, 0);
    engine.SetOutputKind(Kind);
    engine.SetSplitMode(How.Mode, How.Value);
    std::uint8_t chapters[kSplitChapterFlagCount];
    std::fill_n(chapters, kSplitChapterFlagCount, How.Chapters.empty());
    for (const int c : How.Chapters)
        chapters[c - 1] = 1;
    engine.SetSplitChapters(chapters);
    if (!How.Clips.empty()) engine.SetClips(int(How.Clips.size()), How.Clips.data());
    testing::internal::CaptureStderr();
    Did.Result = engine.Convert();
    Did.Log = testing::internal::GetCapturedStderr();
    Did.Told = engine.GetLastGaps();
}

const char* RunKindName(int Kind) {
    return Kind == kOutputKindAudio ? "audio run" : "video run";
}

// The files of a run, one a piece in the pieces' order: each closed, numbered, as long as its piece
// in its sound (and its pictures, without a gap), and silent exactly where the case says.
void ExpectPieces(const ConvertedPieces& Did, int Kind, const std::vector<double>& Lengths,
                  const std::vector<bool>& Silent) {
    ASSERT_EQ(Did.Out.Files.size(), Lengths.size()) << Did.Log;
    EXPECT_FALSE(Did.Out.CloseWithoutOpen);
    for (std::size_t i = 0; i < Lengths.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const testdvd::OutputFile& file = Did.Out.Files[i];
        EXPECT_TRUE(file.Closed);
        EXPECT_EQ(file.Name.ClipsNumber, int(i + 1));
        EXPECT_NEAR(file.Seconds(), Lengths[i], kPieceLengthTolerance);
        if (Silent[i])
            EXPECT_EQ(testdvd::Rms(file.Samples), 0.0);
        else
            EXPECT_GT(testdvd::Rms(file.Samples), kSoundLevel);
        if (Kind != kOutputKindVideo) continue;
        testdvd::ExpectPicturesWithoutGaps(file, Lengths[i]);
        // Every file of a title has its pictures' size, however little of it could be read.
        EXPECT_EQ(file.Video.Width, Did.Out.Files[0].Video.Width);
        EXPECT_EQ(file.Video.Height, Did.Out.Files[0].Video.Height);
    }
}

struct PieceDamageCase {
    const char* Name;
    int TitleSeconds;
    std::vector<BadStretch> Bad;
    Split How;
    std::vector<double> Lengths; // of the files, in order
    std::vector<bool> Silent;    // whole files of silence
    const char* Told;
    // The title's map names its units every so many seconds, as a disc's time map does (0: none).
    std::int64_t TimePointSeconds = 0;
};

// Titles in chapters of 10 seconds; the damage lies inside them, or runs to their end.
TEST(EveryPieceTest, APieceInsideDamageIsWrittenAtItsLengthAndTold) {
    const PieceDamageCase cases[] = {
        {"a clip wholly inside, between two readable ones",
         30,
         {Seconds(11, 19)},
         {0, 0, {{0, 5}, {12, 17}, {25, 30}}},
         {5, 5, 5},
         {false, true, false},
         "0:12\u20130:17 could not be read and is silent"},
        {"clips inside damage an earlier clip found",
         30,
         {Seconds(11, 19)},
         {0, 0, {{9, 12}, {16, 18}}},
         {3, 2},
         {false, true},
         "0:10\u20130:12 and 0:16\u20130:18 could not be read and are silent"},
        {"a clip partly inside",
         30,
         {Seconds(11, 19)},
         {0, 0, {{8, 14}}},
         {6},
         {false},
         "0:10\u20130:14 could not be read and is silent"},
        {"a chapter wholly inside",
         30,
         {Seconds(9.5, 20.5)},
         {2, 0, {}},
         {10, 10, 10},
         {false, true, false},
         "0:09\u20130:21 could not be read and is silent"},
        {"a chapter wholly inside damage an earlier chapter found",
         40,
         {Seconds(8, 32)},
         {2, 0, {}, {1, 3, 4}},
         {10, 10, 10},
         {false, true, false},
         "0:07\u20130:10 and 0:20\u20130:32 could not be read and are silent"},
        {"a time piece wholly inside",
         30,
         {Seconds(9.5, 20.5)},
         {3, kChapterSeconds, {}},
         {10, 10, 10},
         {false, true, false},
         "0:09\u20130:21 could not be read and is silent"},
        {"a clip inside damage to the title's end that an earlier clip found",
         20,
         {Seconds(10, 20)},
         {0, 0, {{8, 11}, {14, 18}}},
         {3, 4},
         {false, true},
         "0:09\u20130:11 and 0:14\u20130:18 could not be read and are silent"},
        {"a clip inside damage that runs to the title's end, then one before it",
         20,
         {Seconds(12, 20)},
         {0, 0, {{14, 18}, {2, 4}}},
         {4, 2},
         {true, false},
         "0:14\u20130:18 could not be read and is silent"},
        {"the same, the units named by time",
         20,
         {Seconds(12, 20)},
         {0, 0, {{14, 18}, {2, 4}}},
         {4, 2},
         {true, false},
         "0:14\u20130:18 could not be read and is silent",
         2},
        {"a clip inside damage that runs to the title's end, between two before it",
         20,
         {Seconds(12, 20)},
         {0, 0, {{2, 4}, {14, 18}, {5, 6}}},
         {2, 4, 1},
         {false, true, false},
         "0:14\u20130:18 could not be read and is silent"},
        {"a chapter wholly inside damage that runs to the title's end, the units named by time",
         30,
         {Seconds(18, 30)},
         {2, 0, {}, {1, 3}},
         {10, 10},
         {false, true},
         "0:20\u20130:30 could not be read and is silent",
         2},
    };
    for (const PieceDamageCase& c : cases)
        for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + RunKindName(kind));
            ConvertedPieces did;
            auto source = std::make_unique<DamagedSource>(c.TitleSeconds, kChapterSeconds, c.Bad);
            source->TimePointSeconds = c.TimePointSeconds;
            ConvertThroughEngine(std::move(source), kind, c.How, did);
            ASSERT_EQ(did.Result, dcrDone) << did.Log;
            ExpectPieces(did, kind, c.Lengths, c.Silent);
            EXPECT_EQ(did.Told, c.Told);
        }
}

// Clips come in the order the user made them: a clip that reaches the title's end may come first.
TEST(EveryPieceTest, ClipsInAnyOrderAreEachWritten) {
    struct PieceOrderCase {
        const char* Name;
        int TitleSeconds;
        std::vector<SplitClip> Clips;
        std::vector<double> Lengths;
    };
    const PieceOrderCase cases[] = {
        {"the title's end, then an earlier clip", 20, {{15, 20}, {2, 4}}, {5, 2}},
        {"the whole title twice", 3, {{0, 3}, {0, 3}}, {3, 3}},
        {"a clip up to the end with none given, then the start", 20, {{16, -1}, {0, 1}}, {4, 1}},
        {"a clip after the title's end holds nothing of it, as an empty one", 20, {{2, 4}, {25, 30}}, {2}},
    };
    for (const PieceOrderCase& c : cases)
        for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + RunKindName(kind));
            ConvertedPieces did;
            ConvertThroughEngine(
                std::make_unique<DamagedSource>(c.TitleSeconds, kChapterSeconds, std::vector<BadStretch>{}),
                kind, {0, 0, c.Clips}, did);
            ASSERT_EQ(did.Result, dcrDone) << did.Log;
            ExpectPieces(did, kind, c.Lengths, std::vector<bool>(c.Lengths.size(), false));
            EXPECT_EQ(did.Told, "");
        }
}

} // namespace
