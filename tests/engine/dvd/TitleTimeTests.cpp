// Runs keep to the title's time: across a cell whose program stream starts its time stamps again, over
// a stretch of a VOB file that was zeroed (also across a chapter's start, the title's start and its
// end), and over blocks the reader cannot read, which it passes over to the next readable navigation
// pack. What is missing becomes silence and the picture before it (the first picture after it at the
// title's start), so every output keeps its length and what follows the damage stays where it belongs.

#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PsDemuxer.h"
#include "tests/engine/dvd/ClockTitle.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace testdvd;
namespace fs = std::filesystem;

namespace {

const std::string kMultiDvd = Folder() + "multi";
const std::string kCellsDvd = Folder() + "cells";
// The DVD "cells": its second title is two program streams of 3 seconds, a cell and a chapter each.
constexpr int kJoinedTitle = 1;
constexpr double kJoinedCellSeconds = 3.0;
constexpr double kLengthTolerance = 0.05;
// The end of a title's sound compared between damaged and undamaged runs, and how far apart the two
// may be placed: a muxer's stamps stray from its samples by up to 10 ms, and the engine leaves a stray
// of up to 20 ms be.
constexpr double kSettleSeconds = 0.25;
constexpr double kMaxShiftSeconds = 0.03;

void PrepareRun(DVDEngine& Engine, ConvertHarness& Harness, int Title, int OutputKind,
                bool ByChapter = false) {
    Prepare(Engine, Harness, Title, 0);
    if (ByChapter) {
        Engine.SetSplitMode(2, 0);
        std::vector<std::uint8_t> chapters(kSplitChapterFlagCount, 1);
        Engine.SetSplitChapters(chapters.data());
    }
    Engine.SetOutputKind(OutputKind);
}

// The damaged run's output against the undamaged one's: as long, a stretch of silence where the data
// went missing, and after it the same samples at the same places, give or take what the engine lets a
// stream's stamps stray from its samples.
void ExpectGapFilled(const OutputFile& Damaged, const OutputFile& Whole, double MinSilence) {
    EXPECT_NEAR(Damaged.Seconds(), Whole.Seconds(), kLengthTolerance);
    EXPECT_GE(Damaged.LongestSilence(), MinSilence);
    const auto rate = std::ptrdiff_t(Whole.Audio.SampleRate);
    const auto tail = std::ptrdiff_t(rate * kSettleSeconds), shift = std::ptrdiff_t(rate * kMaxShiftSeconds);
    const auto whole = std::ptrdiff_t(Whole.Samples.size() / 2),
               damaged = std::ptrdiff_t(Damaged.Samples.size() / 2);
    ASSERT_GT(whole, tail);
    auto sameAt = [&](std::ptrdiff_t Offset) {
        for (std::ptrdiff_t i = 2 * (whole - tail); i < 2 * whole; ++i)
            if (std::abs(Damaged.Samples[std::size_t(i + 2 * Offset)] - Whole.Samples[std::size_t(i)]) > 1)
                return false;
        return true;
    };
    bool found = false;
    for (std::ptrdiff_t d = -shift; d <= shift && !found; ++d)
        found = whole - tail + d >= 0 && whole + d <= damaged && sameAt(d);
    EXPECT_TRUE(found) << "the end of the title moved";
}

TEST(TitleTimeTest, AProgramStreamThatStartsItsTimeAgainFollowsTheCellBefore) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kCellsDvd.c_str()));
    for (int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(kind == kOutputKindAudio ? "audio" : "video");
        ConvertHarness h;
        PrepareRun(engine, h, kJoinedTitle, kind, true);
        ASSERT_EQ(engine.Convert(), dcrDone);
        ASSERT_EQ(h.Files.size(), 2u);
        for (const OutputFile& file : h.Files) {
            EXPECT_NEAR(file.Seconds(), kJoinedCellSeconds, kLengthTolerance);
            if (kind == kOutputKindVideo) ExpectPicturesWithoutGaps(file, kJoinedCellSeconds);
        }
    }
}

// The sound of a moment comes later in the stream than its picture: a video file that ends inside a
// program stream (at a clip's end, at its size) still gets the sound up to its last picture's end,
// and the next one starts with the sound of its first.
TEST(TitleTimeTest, EveryVideoPieceHasTheSoundOfItsPictures) {
    struct Case {
        const char* Name;
        const std::string& Dvd;
        int Mode;
        int Value;
        std::vector<SplitClip> Clips;
        std::size_t Files;
    } cases[] = {{"clips", kCellsDvd, 0, 0, {{0.0, 8.0}, {8.0, 12.0}}, 2},
                 {"by size", kMultiDvd, 1, 1, {}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(c.Dvd.c_str()));
        ConvertHarness h;
        h.SizeCallback = true;
        PrepareRun(engine, h, 0, kOutputKindVideo);
        engine.SetSplitMode(c.Mode, c.Value);
        if (!c.Clips.empty()) engine.SetClips(static_cast<int>(c.Clips.size()), c.Clips.data());
        ASSERT_EQ(engine.Convert(), dcrDone);
        ASSERT_EQ(h.Files.size(), c.Files);
        for (const OutputFile& file : h.Files) {
            ASSERT_FALSE(file.Pictures.empty());
            const auto& last = file.Pictures.back();
            EXPECT_NEAR(file.Seconds(), (last.first + last.second) / 1000.0, kLengthTolerance);
        }
    }
}

// A copy of the DVD "multi" whose VOB file Vob has the bytes between the fractions From and To of its
// length zeroed (the other files linked).
fs::path ZeroedCopy(const TempDir& Temp, const std::string& Vob, double From, double To) {
    fs::path dvd = fs::path(Temp.Path()) / "multi";
    fs::create_directories(dvd / "VIDEO_TS");
    for (const auto& entry : fs::directory_iterator(fs::path(kMultiDvd) / "VIDEO_TS")) {
        fs::path target = dvd / "VIDEO_TS" / entry.path().filename();
        if (entry.path().filename() == Vob)
            fs::copy_file(entry.path(), target);
        else
            fs::create_symlink(entry.path(), target);
    }
    fs::path vob = dvd / "VIDEO_TS" / Vob;
    const auto size = fs::file_size(vob);
    const auto first = std::uintmax_t(size * From) / dvd::kBlockSize * dvd::kBlockSize;
    const auto end = std::uintmax_t(size * To) / dvd::kBlockSize * dvd::kBlockSize;
    std::fstream file(vob, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(first));
    const std::vector<char> zeros(end - first, 0);
    file.write(zeros.data(), std::streamsize(zeros.size()));
    return dvd;
}

struct HoleCase {
    const char* Name;
    const char* Vob;
    int Title;
    double From, To; // of the VOB file
    double MinSilence;
};

void PrintTo(const HoleCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ZeroedStretchTest : public testing::TestWithParam<HoleCase> {};

TEST_P(ZeroedStretchTest, BecomesSilenceOfItsLength) {
    const HoleCase& c = GetParam();
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMultiDvd.c_str()));
    ConvertHarness whole;
    PrepareRun(engine, whole, c.Title, kOutputKindAudio);
    ASSERT_EQ(engine.Convert(), dcrDone);

    TempDir temp;
    ASSERT_TRUE(engine.OpenDVDFolder(ZeroedCopy(temp, c.Vob, c.From, c.To).c_str()));
    ConvertHarness damaged;
    PrepareRun(engine, damaged, c.Title, kOutputKindAudio);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(whole.Files.size(), 1u);
    ASSERT_EQ(damaged.Files.size(), 1u);
    ExpectGapFilled(damaged.Files[0], whole.Files[0], c.MinSilence);
}

// Each codec's frames are tied to their time stamps their own way (a parser's frames for AC-3, MPEG
// audio and DTS, whole packets for LPCM).
INSTANTIATE_TEST_SUITE_P(Codecs, ZeroedStretchTest,
                         testing::Values(HoleCase{"Ac3", "VTS_01_1.VOB", 0, 0.3, 0.5, 1.0},
                                         HoleCase{"MpegAudio", "VTS_02_1.VOB", 2, 0.35, 0.6, 1.0},
                                         HoleCase{"Lpcm", "VTS_03_1.VOB", 3, 0.35, 0.6, 1.0},
                                         HoleCase{"Dts", "VTS_04_1.VOB", 4, 0.35, 0.6, 0.5}),
                         testing_support::NamedBy<&HoleCase::Name>{});

TEST(TitleTimeTest, PicturesMissingFromAZeroedStretchAreThePictureBefore) {
    TempDir temp;
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(ZeroedCopy(temp, "VTS_01_1.VOB", 0.3, 0.5).c_str()));
    ConvertHarness h;
    PrepareRun(engine, h, 0, kOutputKindVideo);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(h.Files.size(), 1u);
    DVDTitleInfo info{};
    engine.GetTitleInfo(0, &info);
    const double seconds = info.Duration;
    ExpectPicturesWithoutGaps(h.Files[0], seconds);
    EXPECT_NEAR(h.Files[0].Seconds(), seconds, kLengthTolerance);
}

// ---- Damage over a chapter's start, the title's start and its end

// A stretch of the NTSC title that shows its own time read as zeros: Seconds of the title from where
// its chapter Chapter starts (Before seconds earlier), or from its start, or to its end.
struct ClockDamage {
    const char* Name;
    int Chapter;   // the damage lies around its start; -1: at the title's end
    double Before; // seconds of the damage before that start
    double Seconds;
};

void PrintTo(const ClockDamage& C, std::ostream* Os) {
    *Os << C.Name;
}

class ClockDamageTest : public testing::TestWithParam<ClockDamage> {};

// Both kinds of run, one file each: as long as the title; what the damage took is silence and the
// picture before it (the first after it at the title's start); after it every picture shows its own
// number at its own time and the tone steps where the title's does.
TEST_P(ClockDamageTest, WhatFollowsTheDamageStaysInPlace) {
    const ClockDamage& c = GetParam();
    const Title title = ReadManifest("clockntsc").Titles.at(0);
    const double rate = title.Clock.Rate;
    std::string error;
    auto disc = dvd::OpenDiscSource(Folder() + "clockntsc", error);
    ASSERT_TRUE(disc) << error;
    const dvd::TitleMap map = disc->OpenTitle(0, 0)->Map();
    const std::int64_t total = disc->OpenTitle(0, 0)->TotalBlocks();
    const double blocksPerSecond = double(total) / title.Duration;
    double from = 0; // title seconds where the damage starts, and where it ends
    if (c.Chapter < 0)
        from = title.Duration - c.Seconds;
    else if (c.Chapter > 0)
        from = map.Segments.at(std::size_t(c.Chapter)).Start - c.Before;
    const double to = std::min(from + c.Seconds, title.Duration);
    const auto first = std::int64_t(from * blocksPerSecond);
    const std::int64_t end = c.Chapter < 0 ? total : std::int64_t(to * blocksPerSecond);
    WatchedSource damaged(*disc, {nullptr, nullptr, 0, first, end});
    // The damage is placed by the title's blocks a second: the stream's own data may go on a little
    // past it, and the picture before it stays until the first whole picture after it (a group of
    // pictures later); the tone is listened to after that.
    constexpr double kSettle = 1.5;
    // Times are handed over in whole milliseconds.
    constexpr double kSameTimeInMs = 0.001;
    for (int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(kind == kOutputKindAudio ? "audio" : "video");
        ConvertHarness h;
        ASSERT_EQ(ConvertAs(kind, damaged, {}, h), dcrDone);
        ASSERT_EQ(h.Files.size(), 1u);
        const OutputFile& file = h.Files[0];
        EXPECT_NEAR(file.Seconds(), title.Duration, kLengthTolerance);
        if (to + kSettle + 1 < title.Duration) {
            const double step = std::ceil(to + kSettle);
            EXPECT_NEAR(ToneStep(file.Samples, file.Audio.SampleRate, title.Clock.ToneAt(step - 0.5),
                                 title.Clock.ToneAt(step + 0.5), step - 0.2, step + 0.2),
                        step, 1 / rate);
        }
        if (kind == kOutputKindAudio) continue;
        ExpectPicturesWithoutGaps(file, title.Duration, 1 / rate);
        // Each picture shows its own number at its time, or stays on from the one before; away from the
        // damage every one shows its own.
        std::size_t misplaced = 0;
        for (std::size_t i = 0; i < file.Numbers.size(); ++i) {
            const double at = file.Pictures[i].first / 1000.0;
            const bool own = file.Numbers[i] == PictureAt(at + kSameTimeInMs, rate);
            const bool stays = i > 0 ? file.Numbers[i] == file.Numbers[i - 1] : from == 0;
            const bool nearDamage = at >= from - 1 / rate && at < to + kSettle;
            misplaced += !own && (!stays || !nearDamage);
        }
        EXPECT_EQ(misplaced, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Stretches, ClockDamageTest,
                         testing::Values(ClockDamage{"AcrossAChaptersStart", 11, 1.5, 4.0},
                                         ClockDamage{"AtTheTitlesStart", 0, 0, 4.0},
                                         ClockDamage{"OverTheTitlesEnd", -1, 0, 6.0}),
                         testing_support::NamedBy<&ClockDamage::Name>{});

// ---- Blocks the reader cannot read

// A title's blocks held in memory, of which the blocks from BadFirst to BadEnd cannot be read.
class UnreadableStretch final : public dvd::BlockTitleReader {
public:
    UnreadableStretch(dvd::TitleReader& Disc, std::int64_t BadFirst, std::int64_t BadEnd)
        : BlockTitleReader(Disc.TotalBlocks(), Disc.ChapterStarts(), Disc.Map()), FBadFirst(BadFirst),
          FBadEnd(BadEnd) {
        FBlocks.resize(std::size_t(Disc.TotalBlocks()) * dvd::kBlockSize);
        std::int64_t done = 0;
        for (int got; (got = Disc.Read(FBlocks.data() + done * dvd::kBlockSize,
                                       int(std::min<std::int64_t>(256, Disc.TotalBlocks() - done)))) > 0;)
            done += got;
        EXPECT_EQ(done, Disc.TotalBlocks());
    }

protected:
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        int n = 0;
        while (n < Count && (First + n < FBadFirst || First + n >= FBadEnd))
            ++n;
        std::memcpy(Buffer, FBlocks.data() + First * dvd::kBlockSize, std::size_t(n) * dvd::kBlockSize);
        return n;
    }

private:
    std::vector<std::uint8_t> FBlocks;
    std::int64_t FBadFirst, FBadEnd;
};

// The disc's titles, read by UnreadableStretch readers.
class DamagedDisc final : public dvd::Source {
public:
    DamagedDisc(dvd::Source& Disc, std::int64_t BadFirst, std::int64_t BadEnd)
        : FDisc(Disc), FBadFirst(BadFirst), FBadEnd(BadEnd) {}
    int TitleCount() const override { return FDisc.TitleCount(); }
    const DVDTitleInfo& TitleInfo(int Title) const override { return FDisc.TitleInfo(Title); }
    const dvd::TitleStreams& Streams(int Title) const override { return FDisc.Streams(Title); }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        auto disc = FDisc.OpenTitle(Title, Angle);
        if (!disc) return nullptr;
        return std::make_unique<UnreadableStretch>(*disc, FBadFirst, FBadEnd);
    }

private:
    dvd::Source& FDisc;
    std::int64_t FBadFirst, FBadEnd;
};

struct ReadRun {
    std::uint8_t Result;
    ConvertHarness Harness;
};

// Converts the first title of the DVD "multi" with the blocks from BadFirst to BadEnd unreadable.
void ConvertUnreadable(std::int64_t BadFirst, std::int64_t BadEnd, ReadRun& Run) {
    std::string error;
    auto disc = dvd::OpenDiscSource(kMultiDvd, error);
    ASSERT_TRUE(disc) << error;
    DamagedDisc damaged(*disc, BadFirst, BadEnd);
    dvd::RunSettings settings;
    settings.Callbacks = Run.Harness.Callbacks();
    dvd::ConvertRun run(damaged, settings);
    Run.Result = run.Execute();
}

TEST(UnreadableBlocksTest, AreSkippedToTheNextReadableUnitAndBecomeSilence) {
    ReadRun whole, damaged;
    ConvertUnreadable(0, 0, whole);
    ConvertUnreadable(400, 700, damaged);
    ASSERT_EQ(whole.Result, dcrDone);
    ASSERT_EQ(damaged.Result, dcrDone);
    ASSERT_EQ(damaged.Harness.Files.size(), 1u);
    ExpectGapFilled(damaged.Harness.Files[0], whole.Harness.Files[0], 1.0);
}

// With nothing readable after them up to the title's end, while the disc still answers, the damage is
// a gap like any other: the title is converted to its length, its end silent. A title none of whose
// blocks can be read cannot be converted: that is a decoding error, and nothing is written.
TEST(UnreadableBlocksTest, ToTheTitlesEndAreSilenceAndNoneReadableFails) {
    ReadRun whole, end, none;
    ConvertUnreadable(0, 0, whole);
    ConvertUnreadable(700, std::numeric_limits<std::int64_t>::max(), end);
    ConvertUnreadable(0, std::numeric_limits<std::int64_t>::max(), none);
    ASSERT_EQ(whole.Result, dcrDone);
    EXPECT_EQ(end.Result, dcrDone);
    ASSERT_EQ(end.Harness.Files.size(), 1u);
    const OutputFile& damaged = end.Harness.Files[0];
    const OutputFile& full = whole.Harness.Files[0];
    EXPECT_NEAR(damaged.Seconds(), full.Seconds(), kLengthTolerance);
    // What was read before the damage is there: the file is not silence from its start.
    EXPECT_LT(damaged.LongestSilence(), damaged.Seconds() - 1.0);
    EXPECT_GE(damaged.LongestSilence(), 1.0);
    EXPECT_EQ(none.Result, dcrDecodingError);
    EXPECT_EQ(none.Harness.Files.size(), 0u);
}

} // namespace
