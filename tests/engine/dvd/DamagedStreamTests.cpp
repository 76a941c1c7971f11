// Runs over the damaged-title stand-in with a stream they decode: what a completed run tells is what
// could not be read and nothing else (a stream read whole whose stamps step tells nothing); damage is
// found once for every search of the source (a seek, a clip or a chapter starting inside it costs no
// more failed reads than reading through it, and is logged once); the disc opened again tries what the
// last open found with one read a stretch, and reads what reads now; a source that stopped answering
// fails the run with its cause, and what it failed is no damage; and an end that could not be read,
// however little of it, is padded to the title's length and told.

#include "DamagedStream.h"
#include "TestDvds.h"
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PreviewPlayer.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using testdvd::BadStretch;
using testdvd::DamagedSource;

// What a run of Kind (audio or video) over From did: its result, what it told, what it logged.
struct Ran {
    std::uint8_t Result = 0;
    std::string Told;
    std::string Failure;
    std::string Log;
};

Ran RunOn(dvd::Source& From, int Kind, dvd::RunSettings Settings, testdvd::ConvertHarness& Out) {
    Settings.Callbacks = Out.Callbacks();
    Settings.OutputKind = Kind;
    Ran ran;
    testing::internal::CaptureStderr();
    if (Kind == kOutputKindAudio) {
        dvd::ConvertRun run(From, Settings);
        ran.Result = run.Execute();
        ran.Told = run.ToldGaps();
        ran.Failure = run.Failure();
    } else {
        dvd::VideoRun run(From, Settings);
        ran.Result = run.Execute();
        ran.Told = run.ToldGaps();
        ran.Failure = run.Failure();
    }
    ran.Log = testing::internal::GetCapturedStderr();
    return ran;
}

// The lines of Log that tell a stretch that cannot be read.
int StretchLines(const std::string& Log) {
    int lines = 0;
    for (std::size_t at = 0; (at = Log.find("cannot be read", at)) != std::string::npos; ++at)
        ++lines;
    return lines;
}

const char* KindName(int Kind) {
    return Kind == kOutputKindAudio ? "audio run" : "video run";
}

// Clips encoded apart, as a title authored from them: sound that ends 32 and 80 ms before the picture
// where the cells join (AC-3 comes in 32 ms frames), and a still picture of two seconds.
TEST(DamagedStreamTest, AStreamReadWholeTellsNothing) {
    testdvd::StreamShape shape;
    shape.SoundShort = {0.032, 0.080, 0.0};
    shape.StillFrom = 14.0;
    shape.StillTo = 16.0;
    for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(KindName(kind));
        DamagedSource source(30, 10, {}, shape);
        testdvd::ConvertHarness out;
        const Ran ran = RunOn(source, kind, {}, out);
        ASSERT_EQ(ran.Result, dcrDone) << ran.Log;
        EXPECT_EQ(ran.Told, "");
        // The steps were there, and filled as ever: the log says so.
        EXPECT_NE(ran.Log.find("the audio has a gap of 0.032 s"), std::string::npos) << ran.Log;
        EXPECT_NE(ran.Log.find("the audio has a gap of 0.080 s"), std::string::npos) << ran.Log;
        if (kind == kOutputKindVideo) EXPECT_NE(ran.Log.find("the picture has a gap"), std::string::npos);
        ASSERT_EQ(out.Files.size(), 1u);
        EXPECT_NEAR(out.Files[0].Seconds(), 30.0, 0.1);
    }
}

// 8 MB that cannot be read across the start of the second cell (at 20 s of a minute's title).
constexpr int kTitleSeconds = 60;
constexpr int kCellSeconds = 20;
constexpr std::int64_t kEightMegabytes = 4096;
const BadStretch kAcrossACell{kCellSeconds * testdvd::kStreamUnit - kEightMegabytes / 2,
                              kCellSeconds* testdvd::kStreamUnit + kEightMegabytes / 2};

// The gaps of one kind ("audio" or "picture") Log tells, as title stretches (start, end).
std::vector<std::pair<double, double>> LoggedGaps(const std::string& Log, const std::string& Kind) {
    std::vector<std::pair<double, double>> gaps;
    const std::string line = "the " + Kind + " has a gap of ";
    for (std::size_t at = 0; (at = Log.find(line, at)) != std::string::npos; ++at) {
        double length = 0, start = 0;
        if (std::sscanf(Log.c_str() + at + line.size(), "%lf s at %lf s", &length, &start) == 2)
            gaps.emplace_back(start, start + length);
    }
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

// Video pieces over the damage: each stretch filled is logged once, in one line, not once a picture
// nor once for the picture after it and again for the one before it.
TEST(DamagedStreamTest, AVideoRunLogsEachGapOnce) {
    const struct Case {
        const char* Name;
        std::vector<SplitClip> Clips;
    } cases[] = {
        {"a clip inside the damage, after one that reads", {{2.0, 4.0}, {10.0, 25.0}}},
        {"clips into and out of the damage", {{2.0, 12.0}, {12.0, 27.0}, {27.0, 40.0}}},
        {"the whole title", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamagedSource source(kTitleSeconds, kCellSeconds, {kAcrossACell});
        dvd::RunSettings settings;
        if (!c.Clips.empty()) settings.Clips = c.Clips;
        testdvd::ConvertHarness out;
        const Ran ran = RunOn(source, kOutputKindVideo, settings, out);
        ASSERT_EQ(ran.Result, dcrDone) << ran.Log;
        for (const char* kind : {"audio", "picture"}) {
            SCOPED_TRACE(kind);
            const auto gaps = LoggedGaps(ran.Log, kind);
            EXPECT_FALSE(gaps.empty()) << ran.Log;
            for (std::size_t i = 1; i < gaps.size(); ++i)
                EXPECT_GT(gaps[i].first, gaps[i - 1].second + 0.001) << ran.Log;
        }
    }
}

TEST(DamagedStreamTest, ASearchStartingInsideDamageCostsNoMoreThanReadingThrough) {
    DamagedSource whole(kTitleSeconds, kCellSeconds, {kAcrossACell});
    testdvd::ConvertHarness wholeOut;
    const Ran through = RunOn(whole, kOutputKindAudio, {}, wholeOut);
    ASSERT_EQ(through.Result, dcrDone) << through.Log;
    const std::int64_t readThrough = whole.FailedReads();
    ASSERT_GT(readThrough, 0);
    EXPECT_EQ(StretchLines(through.Log), 1) << through.Log;

    // Inside the damage: 22 s, the second chapter's start at 20 s.
    constexpr double kInside = 22.0;
    dvd::RunSettings clip;
    clip.Clips = {{kInside, 45.0}};
    dvd::RunSettings chapter;
    chapter.SplitMode = 2;
    chapter.SplitChapters[1] = 1;
    struct Case {
        const char* Name;
        std::function<std::string(DamagedSource&)> Search; // the log it wrote
    };
    const Case cases[] = {
        {"a seek",
         [](DamagedSource& S) {
             dvd::PreviewPlayer player(S, 0, 0);
             testing::internal::CaptureStderr();
             EXPECT_TRUE(player.MoveTo(kInside));
             return testing::internal::GetCapturedStderr();
         }},
        {"a clip",
         [&clip](DamagedSource& S) {
             testdvd::ConvertHarness out;
             const Ran ran = RunOn(S, kOutputKindAudio, clip, out);
             EXPECT_EQ(ran.Result, dcrDone);
             EXPECT_EQ(ran.Told, "0:22\u20130:34 could not be read and is silent");
             return ran.Log;
         }},
        {"a chapter",
         [&chapter](DamagedSource& S) {
             testdvd::ConvertHarness out;
             const Ran ran = RunOn(S, kOutputKindVideo, chapter, out);
             EXPECT_EQ(ran.Result, dcrDone);
             return ran.Log;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DamagedSource source(kTitleSeconds, kCellSeconds, {kAcrossACell});
        const std::string first = c.Search(source);
        EXPECT_LE(source.FailedReads(), readThrough);
        // Found once: the same search again fails no read.
        const std::int64_t found = source.FailedReads();
        const std::string again = c.Search(source);
        EXPECT_EQ(source.FailedReads(), found);
        // The whole title read after it costs no more than reading it through alone, and the stretch is
        // told once in all.
        testdvd::ConvertHarness out;
        const Ran after = RunOn(source, kOutputKindAudio, {}, out);
        EXPECT_EQ(after.Result, dcrDone);
        EXPECT_LE(source.FailedReads() - found, readThrough);
        EXPECT_EQ(StretchLines(first + again + after.Log), 1) << first << again << after.Log;
    }
}

// What a search into the damage of a source does to it: a run (of an output kind, with settings), or a
// seek of the preview.
using Search = std::function<void(DamagedSource&)>;

Search Converting(int Kind, dvd::RunSettings Settings = {}) {
    return [Kind, Settings](DamagedSource& Source) {
        testdvd::ConvertHarness out;
        // A clip wholly inside the damage reads nothing of its title, which fails its run as one that read
        // too little; what its search cost is what counts here.
        const Ran ran = RunOn(Source, Kind, Settings, out);
        EXPECT_TRUE(ran.Result == dcrDone ||
                    ran.Failure.starts_with("less than a second of the title could be read"))
            << ran.Failure;
    };
}

Search Seek(double Seconds) {
    return [Seconds](DamagedSource& Source) {
        dvd::PreviewPlayer player(Source, 0, 0);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(player.MoveTo(Seconds));
        testing::internal::GetCapturedStderr();
    };
}

// Wherever in the damage a seek of the preview, a clip or the chapter whose start lies in it starts,
// and whether the title's map names its units by time (as a disc's time map does) or not, it costs no
// more failed reads than reading the title through the damage.
TEST(DamagedStreamTest, WhereverASearchStartsInDamageItCostsNoMoreThanReadingThrough) {
    constexpr int kSeconds = 36; // the damage ends at 33.6 s
    constexpr double kClipSeconds = 2.0;
    constexpr std::int64_t kTimePointSeconds = 2;
    dvd::RunSettings chapter;
    chapter.SplitMode = 2;
    chapter.SplitChapters[1] = 1;
    for (const std::int64_t timePoints : {std::int64_t(0), kTimePointSeconds}) {
        SCOPED_TRACE(timePoints ? "units named by time" : "units not named by time");
        // The failed reads of a search on a source of its own.
        auto failedReads = [timePoints](const Search& What) {
            DamagedSource source(kSeconds, kCellSeconds, {kAcrossACell});
            source.TimePointSeconds = timePoints;
            What(source);
            return source.FailedReads();
        };
        const std::int64_t readThrough = failedReads(Converting(kOutputKindAudio));
        for (const double start : {7.0, 19.5, 27.0, 33.0}) {
            SCOPED_TRACE("from " + std::to_string(start) + " s");
            dvd::RunSettings clip;
            clip.Clips = {{start, start + kClipSeconds}};
            const std::int64_t clipped = failedReads(Converting(kOutputKindAudio, clip));
            EXPECT_LE(clipped, readThrough) << "a clip";
            const std::int64_t sought = failedReads(Seek(start));
            EXPECT_LE(sought, readThrough) << "a seek";
        }
        const std::int64_t chaptered = failedReads(Converting(kOutputKindVideo, chapter));
        EXPECT_LE(chaptered, readThrough) << "the chapter";
    }
}

// What converting the title of the engine's open source gave.
struct Converted {
    std::uint8_t Result = 0;
    std::string Told;
    std::string Failure;
    std::string Log; // what it wrote on stderr
    double Seconds = 0;
    double Silence = 0; // the longest
};

Converted ConvertThroughEngine(dvd::DvdEngineImpl& Engine) {
    testdvd::ConvertHarness out;
    const DVDEngineCallbacks callbacks = out.Callbacks();
    Engine.SetCallbacks(&callbacks);
    Converted c;
    testing::internal::CaptureStderr();
    c.Result = Engine.Convert();
    c.Log = testing::internal::GetCapturedStderr();
    c.Told = Engine.GetLastGaps();
    c.Failure = Engine.GetLastFailure();
    if (!out.Files.empty()) {
        c.Seconds = out.Files[0].Seconds();
        c.Silence = out.Files[0].LongestSilence();
    }
    return c;
}

// Every task opens its disc anew, and the disc may read now what it failed before (cleaned, a drive
// whose retry succeeds): what reads is written and nothing is told. Damage that comes back after it
// was read is found again, at the cost of finding it the first time; damage still there when the disc
// is opened again costs two reads, its first unit and its last.
TEST(DamagedStreamTest, ADiscOpenedAgainIsReadAgain) {
    const std::string image = testdvd::Folder() + "multi.iso";
    constexpr double kTitleSeconds = 12.0;
    std::int64_t blocks = 0;
    {
        std::string error;
        auto source = dvd::OpenDiscSource(image, error);
        ASSERT_TRUE(source) << error;
        blocks = source->OpenTitle(0, 0)->TotalBlocks();
    }
    dvd::DvdEngineImpl engine;
    std::atomic<int> failed{0};
    // Converts the title of the image opened again, with the blocks [First, End) of the title failing.
    auto convert = [&](std::int64_t First, std::int64_t End) {
        failed = 0;
        dvd::WatchDiscReads([&, First, End](std::int64_t At, int Count) {
            const int readable =
                At + Count <= First || At >= End ? Count : int(std::max<std::int64_t>(0, First - At));
            failed += readable < Count;
            return readable;
        });
        EXPECT_TRUE(engine.OpenDVDFolder(image.c_str()));
        const Converted c = ConvertThroughEngine(engine);
        dvd::WatchDiscReads({});
        return std::make_pair(c, failed.load());
    };
    const auto [damaged, damagedFailed] = convert(blocks / 3, blocks / 2);
    ASSERT_EQ(damaged.Result, dcrDone);
    EXPECT_GT(damagedFailed, 0);
    EXPECT_NE(damaged.Told, "");
    EXPECT_GT(damaged.Silence, 1.0);

    const auto [cleaned, cleanedFailed] = convert(0, 0);
    ASSERT_EQ(cleaned.Result, dcrDone);
    EXPECT_EQ(cleanedFailed, 0);
    EXPECT_EQ(cleaned.Told, "");
    EXPECT_NEAR(cleaned.Seconds, kTitleSeconds, 0.1);
    EXPECT_LT(cleaned.Silence, 0.01);

    const auto [again, againFailed] = convert(blocks / 3, blocks / 2);
    ASSERT_EQ(again.Result, dcrDone);
    EXPECT_EQ(again.Told, damaged.Told);
    EXPECT_EQ(againFailed, damagedFailed);

    const auto [still, stillFailed] = convert(blocks / 3, blocks / 2);
    ASSERT_EQ(still.Result, dcrDone);
    EXPECT_EQ(still.Told, damaged.Told);
    EXPECT_EQ(stillFailed, 2);
}

// A batch of tasks over one damaged title, each opening the disc anew in the same program run: the first
// finds its 8 MB of damage, every later one is offered what the one before found and pays two failed
// reads to try it again where it still fails at both ends. Where the stretch reads again by the later
// tasks (a cleaned disc), or all of it but its first unit does, the later task writes and tells what a
// fresh open of that disc writes and tells, at no more failed reads.
TEST(DamagedStreamTest, ALaterTaskOfTheSameDiscPaysTwoReadsForKnownDamage) {
    constexpr int kSeconds = 32, kCellSeconds = 16;
    constexpr std::int64_t kEightMegabytes = 4096;
    const BadStretch stretch{kCellSeconds * testdvd::kStreamUnit - kEightMegabytes / 2,
                             kCellSeconds * testdvd::kStreamUnit + kEightMegabytes / 2};
    constexpr std::int64_t kMostFailedReads = 2;
    struct Case {
        const char* Name;
        int Tasks;
        std::vector<BadStretch> Later; // what fails from the second task on
    } cases[] = {
        {"two tasks", 2, {stretch}},
        {"four tasks", 4, {stretch}},
        {"three tasks, the disc cleaned after the first", 3, {}},
        {"two tasks, healed after the first but for the first unit",
         2,
         {{stretch.First, stretch.First + dvd::kEccBlocks}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        const bool stillDamaged = c.Later.size() == 1 && c.Later[0].End == stretch.End;
        // What converting the later disc opened afresh writes, tells and costs, where it healed.
        Converted afresh;
        std::int64_t freshFailedReads = 0;
        if (!stillDamaged) {
            auto fresh = std::make_unique<DamagedSource>(kSeconds, kCellSeconds, c.Later);
            DamagedSource& freshSource = *fresh;
            ASSERT_TRUE(engine.OpenSource(std::move(fresh)));
            afresh = ConvertThroughEngine(engine);
            ASSERT_EQ(afresh.Result, dcrDone);
            freshFailedReads = freshSource.FailedReads(); // the source goes with the next open
        }
        std::string firstTold;
        for (int task = 0; task < c.Tasks; ++task) {
            SCOPED_TRACE("task " + std::to_string(task + 1));
            auto opened = std::make_unique<DamagedSource>(kSeconds, kCellSeconds,
                                                          task == 0 ? std::vector{stretch} : c.Later);
            DamagedSource& source = *opened;
            source.OpenedOn(std::string("damaged disc: ") + c.Name);
            ASSERT_TRUE(engine.OpenSource(std::move(opened)));
            const Converted converted = ConvertThroughEngine(engine);
            ASSERT_EQ(converted.Result, dcrDone);
            EXPECT_NEAR(converted.Seconds, kSeconds, 0.1);
            if (task == 0) {
                firstTold = converted.Told;
                EXPECT_NE(firstTold, "");
                EXPECT_GT(source.FailedReads(), kMostFailedReads);
            } else if (stillDamaged) {
                EXPECT_EQ(converted.Told, firstTold);
                EXPECT_LE(source.FailedReads(), kMostFailedReads);
            } else {
                EXPECT_EQ(converted.Told, afresh.Told);
                EXPECT_LE(source.FailedReads(), freshFailedReads);
                EXPECT_NEAR(converted.Silence, afresh.Silence, 0.01);
                EXPECT_LT(converted.Silence, 1.0);
            }
        }
    }
}

// A source that stops answering part way (a drive unplugged or reset, its disc taken out, a file system
// whose daemon died) fails the run with the cause, though the blocks it read before are still served
// from the system's cache; and what it failed is no damage: once it answers again, the next run of the
// same open reads it all, and tells nothing. A source that fails every read from its first block on is
// told so after a few failed reads, not after a search of the whole title, and each run of it after
// that after one. A stretch that fails while the rest of the source answers is damage, at the title's
// start too.
TEST(DamagedStreamTest, WhatASourceThatStoppedAnsweringFailedIsNoDamage) {
    struct Case {
        const char* Name;
        int Answer;        // what the source answers every read once it stopped answering
        int GoneError;     // the system's error where it answers -1
        int StopsAtFifths; // of the title
        const char* Cause; // empty: only a stretch of two seconds fails, and the rest answers
    } cases[] = {
        {"every read failing as a bad sector does", 0, ENODEV, 2,
         "the disc stopped answering: Input/output error"},
        {"the system telling the drive gone", -1, ENODEV, 2, "the disc stopped answering: No such device"},
        {"a file system whose daemon died", -1, ENOTCONN, 2,
         "the disc stopped answering: Transport endpoint is not connected"},
        {"a file system whose daemon died before the run", -1, ENOTCONN, 0,
         "the disc stopped answering: Transport endpoint is not connected"},
        {"every read failing as a bad sector does from the first", 0, ENODEV, 0,
         "the disc stopped answering: Input/output error"},
        {"a stretch failing as a bad sector does", 0, ENODEV, 2, ""},
        {"a stretch at the title's start failing as a bad sector does", 0, ENODEV, 0, ""},
    };
    // The read that failed, and the blocks far from it asked of the medium: the title's last and the one
    // halfway, and one of the disc's that is none of the title's.
    constexpr std::int64_t kFewFailedReads = 4;
    constexpr int kSeconds = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        auto opened = std::make_unique<DamagedSource>(kSeconds, kSeconds / 2, std::vector<BadStretch>{});
        DamagedSource& source = *opened;
        source.GoneError = c.GoneError;
        ASSERT_TRUE(engine.OpenSource(std::move(opened)));
        const std::int64_t stopsAt = source.Blocks() * c.StopsAtFifths / 5;
        const std::int64_t stretchEnd = *c.Cause ? source.Blocks() : stopsAt + 2 * testdvd::kStreamUnit;
        auto answering = std::make_shared<std::atomic<bool>>(true);
        source.Watch = [answering, stopsAt, stretchEnd, &c](std::int64_t First, int Count) {
            const bool meets = First + Count > stopsAt && First < stretchEnd;
            if (meets && *c.Cause) *answering = false;
            if (!*c.Cause) return meets ? int(std::max<std::int64_t>(0, stopsAt - First)) : Count;
            return *answering ? Count : c.Answer;
        };
        const Converted stopped = ConvertThroughEngine(engine);
        auto reader = source.OpenTitle(0, 0);
        const std::int64_t known = reader->Damage()->UnreadableFrom(0, source.Blocks());
        if (!*c.Cause) {
            EXPECT_EQ(stopped.Result, dcrDone);
            EXPECT_EQ(stopped.Failure, "");
            EXPECT_NE(stopped.Told, "");
            EXPECT_EQ(known, stopsAt / dvd::kEccBlocks * dvd::kEccBlocks) << "the stretch is damage";
            continue;
        }
        EXPECT_EQ(stopped.Result, dcrDecodingError);
        EXPECT_EQ(stopped.Failure, c.Cause);
        EXPECT_EQ(known, source.Blocks()) << "nothing is damage";
        // A source gone from the start is told so at its first read, one that fails every read after a
        // few, not after a search for readable blocks.
        if (stopsAt == 0) EXPECT_LE(source.FailedReads(), c.Answer < 0 ? 0 : kFewFailedReads);
        // Still not answering, it costs the next run of it one read before the cause is told again; where
        // the blocks before still read from the cache, that read and the medium's answer for the last of
        // them.
        const std::int64_t failedFirst = source.FailedReads();
        const Converted again = ConvertThroughEngine(engine);
        EXPECT_EQ(again.Failure, c.Cause);
        EXPECT_LE(source.FailedReads() - failedFirst, stopsAt == 0 ? 1 : 2);

        *answering = true;
        source.Watch = {};
        const std::int64_t failedBefore = source.FailedReads();
        const Converted next = ConvertThroughEngine(engine);
        ASSERT_EQ(next.Result, dcrDone);
        EXPECT_EQ(source.FailedReads(), failedBefore);
        EXPECT_EQ(next.Told, "");
        EXPECT_NEAR(next.Seconds, kSeconds, 0.1);
        EXPECT_LT(next.Silence, 0.01);
    }
}

// A DVD folder that goes away before or part way through a run (its share or its file system gone):
// the reads that fail from there on are no damage, as the folder's files, looked up again, are gone;
// the run fails with that cause at the first read that fails, though the blocks read before still read
// from the system's cache, and searches no further. Once the folder is back, the next run of the same
// open reads it all.
TEST(DamagedStreamTest, AFolderGoneBeforeOrDuringARunFailsItWithTheCause) {
    namespace fs = std::filesystem;
    constexpr int kShortTitle = 1;
    for (const int goneAtHalves : {0, 1}) {
        SCOPED_TRACE(goneAtHalves ? "gone half way" : "gone before the run");
        testdvd::TempDir temp;
        const fs::path dvd = testdvd::CopyDvdFolder(testdvd::Folder() + "cells", temp);
        const fs::path away = fs::path(temp.Path()) / "away";
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(dvd.c_str()));
        engine.SetTitle(kShortTitle);
        std::int64_t goneAt = 0;
        {
            std::string error;
            auto source = dvd::OpenDiscSource(dvd.string(), error);
            ASSERT_TRUE(source) << error;
            goneAt = source->OpenTitle(kShortTitle, 0)->TotalBlocks() * goneAtHalves / 2;
        }
        std::atomic<int> failed{0};
        dvd::WatchDiscReads([&](std::int64_t At, int Count) {
            if (At + Count <= goneAt) return Count;
            std::error_code ignored;
            if (fs::exists(dvd)) fs::rename(dvd, away, ignored);
            ++failed;
            return int(std::max<std::int64_t>(0, goneAt - At));
        });
        const Converted gone = ConvertThroughEngine(engine);
        dvd::WatchDiscReads({});
        EXPECT_EQ(gone.Result, dcrDecodingError);
        // The folder's file is named: it is not there, not a disc that stopped answering.
        EXPECT_EQ(gone.Failure,
                  (dvd / "VIDEO_TS" / "VTS_02_1.VOB").string() + " is gone: No such file or directory");
        EXPECT_EQ(failed, 1);

        fs::rename(away, dvd);
        const Converted back = ConvertThroughEngine(engine);
        ASSERT_EQ(back.Result, dcrDone) << back.Failure;
        EXPECT_EQ(back.Told, "");
        EXPECT_LT(back.Silence, 0.01);
    }
}

// The cells DVD's long title (four cells of 16 s) whose second cell ends before it begins, in both
// copies of its information: an audio and a video run write the whole title, with the sound that cell
// held (its blocks also carry the last half second of the first cell's) told and silent where it lies,
// and what follows it at its own time; not the rest of the title 16 s early with the stretch told at
// its end.
TEST(DamagedStreamTest, ACellThatEndsBeforeItBeginsIsAGapWhereItLies) {
    constexpr int kLongTitle = 0;
    constexpr double kTitleSeconds = 64, kCellSeconds = 16;
    testdvd::TempDir temp;
    const std::filesystem::path dvd = testdvd::CopyDvdFolder(testdvd::Folder() + "cells", temp);
    testdvd::CellEndsBeforeItBegins(dvd / "VIDEO_TS", 1);
    for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(KindName(kind));
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(dvd.c_str()));
        engine.SetTitle(kLongTitle);
        engine.SetOutputKind(kind);
        const Converted gap = ConvertThroughEngine(engine);
        ASSERT_EQ(gap.Result, dcrDone) << gap.Failure;
        // From the last stamp before it (the picture's runs a little behind the sound's) to the first after.
        EXPECT_TRUE(
            std::regex_match(gap.Told, std::regex("0:1[45]\u20130:32 could not be read and is silent")))
            << gap.Told;
        EXPECT_NEAR(gap.Seconds, kTitleSeconds, 0.05);
        EXPECT_NEAR(gap.Silence, kCellSeconds, 0.05);
        const auto logged = LoggedGaps(gap.Log, "audio");
        ASSERT_EQ(logged.size(), 1u) << gap.Log;
        EXPECT_GT(logged[0].first, kCellSeconds - 1) << gap.Log;
        EXPECT_LT(logged[0].first, kCellSeconds) << gap.Log;
    }
}

// Name with the letters before its extension in upper case or in lower, and those of its extension.
std::string Cased(std::string Name, bool UpperName, bool UpperExtension) {
    const std::size_t dot = Name.rfind('.');
    for (std::size_t i = 0; i < Name.size(); ++i) {
        const auto letter = static_cast<unsigned char>(Name[i]);
        const bool upper = i < dot ? UpperName : UpperExtension;
        Name[i] = static_cast<char>(upper ? std::toupper(letter) : std::tolower(letter));
    }
    return Name;
}

// A damaged copy of a DVD folder whose names are written in any case: the disc library opens its files
// whatever their case, and so are they found where the source is asked whether it still answers. The
// copy reads through its damage, tells it and completes, as its upper-case copy does.
TEST(DamagedStreamTest, ADamagedFolderReadsThroughWhateverTheCaseOfItsNames) {
    namespace fs = std::filesystem;
    constexpr int kShortTitle = 1;
    using Rename = std::string (*)(const std::string&);
    struct Case {
        const char* Name;
        const char* VideoTs;
        Rename Names;
        bool GivenItself; // the VIDEO_TS folder is what is opened, as a drive may name it
    } cases[] = {
        {"upper case", "VIDEO_TS", [](const std::string& N) { return Cased(N, true, true); }, false},
        {"lower case", "video_ts", [](const std::string& N) { return Cased(N, false, false); }, false},
        {"VTS_02_1.vob", "VIDEO_TS", [](const std::string& N) { return Cased(N, true, false); }, false},
        {"vts_02_1.VOB", "VIDEO_TS", [](const std::string& N) { return Cased(N, false, true); }, false},
        {"a mixed-case VIDEO_TS folder", "Video_Ts",
         [](const std::string& N) { return Cased(N, false, true); }, true},
        {"a mixed-case VIDEO_TS folder, given its parent", "Video_ts",
         [](const std::string& N) { return Cased(N, true, false); }, false},
    };
    Converted upper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testdvd::TempDir temp;
        const fs::path copy = testdvd::CopyDvdFolderAs(
            testdvd::Folder() + "cells", std::filesystem::path(temp.Path()) / "dvd", c.VideoTs, c.Names);
        const std::string opened = c.GivenItself ? (copy / c.VideoTs).string() : copy.string();
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(opened.c_str()));
        engine.SetTitle(kShortTitle);
        std::int64_t blocks = 0;
        {
            std::string error;
            auto source = dvd::OpenDiscSource(opened, error);
            ASSERT_TRUE(source) << error;
            blocks = source->OpenTitle(kShortTitle, 0)->TotalBlocks();
        }
        dvd::WatchDiscReads([first = blocks / 3, end = blocks / 2](std::int64_t At, int Count) {
            return At + Count <= first || At >= end ? Count : int(std::max<std::int64_t>(0, first - At));
        });
        const Converted damaged = ConvertThroughEngine(engine);
        dvd::WatchDiscReads({});
        ASSERT_EQ(damaged.Result, dcrDone) << damaged.Failure;
        EXPECT_NE(damaged.Told, "");
        if (&c == &cases[0]) {
            upper = damaged;
            continue;
        }
        EXPECT_EQ(damaged.Told, upper.Told);
        EXPECT_DOUBLE_EQ(damaged.Seconds, upper.Seconds);
        EXPECT_DOUBLE_EQ(damaged.Silence, upper.Silence);
    }
}

// A damaged stretch cuts the sound's blocks, and the decoders' library has its own words for that
// ("[ac3 @ 0x55c1309acb80] exponent -1 is out-of-range"); the run tells the gap in the engine's words
// alone, in an audio run and in a video run.
TEST(DamagedStreamTest, ADamagedRunTellsItsGapInTheEnginesWordsAlone) {
    constexpr int kLongTitle = 0;
    std::int64_t blocks = 0;
    {
        std::string error;
        auto source = dvd::OpenDiscSource(testdvd::Folder() + "cells", error);
        ASSERT_TRUE(source) << error;
        blocks = source->OpenTitle(kLongTitle, 0)->TotalBlocks();
    }
    for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(KindName(kind));
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder((testdvd::Folder() + "cells").c_str()));
        engine.SetTitle(kLongTitle);
        engine.SetOutputKind(kind);
        // Stretches that end inside a sound frame, each a few blocks past the last.
        dvd::WatchDiscReads([blocks](std::int64_t At, int Count) {
            for (std::int64_t stretch = blocks / 5; stretch < blocks; stretch += blocks / 5) {
                const std::int64_t end = stretch + 7 + stretch % 13;
                if (At + Count > stretch && At < end) return int(std::max<std::int64_t>(0, stretch - At));
            }
            return Count;
        });
        const Converted damaged = ConvertThroughEngine(engine);
        dvd::WatchDiscReads({});
        ASSERT_EQ(damaged.Result, dcrDone) << damaged.Failure;
        EXPECT_NE(damaged.Told, "");
        EXPECT_NE(damaged.Log.find("cannot be read"), std::string::npos) << damaged.Log;
        EXPECT_EQ(damaged.Log.find(" @ 0x"), std::string::npos) << damaged.Log;
    }
}

// The last blocks of a title that cannot be read: the sound of its output lasts as long as the title,
// and the end is told.
TEST(DamagedStreamTest, AnUnreadableEndIsPaddedToTheTitlesLengthAndTold) {
    constexpr int kSeconds = 20;
    for (const std::int64_t last : {1, 2, 8, 9})
        for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
            SCOPED_TRACE(std::to_string(last) + " blocks, " + KindName(kind));
            constexpr std::int64_t kBlocks = kSeconds * testdvd::kStreamUnit;
            DamagedSource source(kSeconds, 10, {{kBlocks - last, kBlocks}});
            testdvd::ConvertHarness out;
            const Ran ran = RunOn(source, kind, {}, out);
            ASSERT_EQ(ran.Result, dcrDone) << ran.Log;
            EXPECT_EQ(ran.Told, "0:19\u20130:20 could not be read and is silent");
            ASSERT_EQ(out.Files.size(), 1u);
            EXPECT_EQ(out.Files[0].Samples.size() / 2, std::size_t(kSeconds * testdvd::kStreamRate));
            if (kind == kOutputKindVideo) {
                ASSERT_FALSE(out.Files[0].Pictures.empty());
                const auto& [at, length] = out.Files[0].Pictures.back();
                EXPECT_NEAR(at + length, kSeconds * 1000, 1);
            }
        }
}

// A run that could read less than a second of its title (of its sound; for a video, of its pictures or
// its sound), the rest of its files silence standing for what could not be read, converted nothing one
// would know the title by: it fails as a read does, saying what could not be read, whether nothing at
// all could be read or a little, at the title's start or its end. A run that reads more completes, its
// gaps told. A clip too short to hold a second fails only where less than half of it could be read. A
// run split by chapter that can read nothing writes no file.
TEST(DamagedStreamTest, ARunThatReadsLessThanASecondOfItsTitleFails) {
    constexpr int kSeconds = 20;
    constexpr std::int64_t kUnit = testdvd::kStreamUnit; // a second
    constexpr std::int64_t kBlocks = kSeconds * kUnit;
    const std::string kTooLittle = "less than a second of the title could be read: ";
    dvd::RunSettings byChapter;
    byChapter.SplitMode = 2;
    byChapter.SplitChapters[0] = byChapter.SplitChapters[1] = 1;
    dvd::RunSettings clip;
    clip.Clips = {{10.0, 11.5}};
    const struct Case {
        const char* Name;
        BadStretch Bad;
        dvd::RunSettings Settings;
        bool Fails;
        std::string Told; // what a run that fails says could not be read (its start), or what one that
                          // completes tells of its gaps
    } cases[] = {
        {"nothing readable", {0, kBlocks}, {}, true, "0:00\u20130:20"},
        {"half a second readable, at the start", {kUnit / 2, kBlocks}, {}, true, "0:00\u2013"},
        {"half a second readable, at the end", {0, kBlocks - kUnit / 2}, {}, true, "0:00\u2013"},
        {"two seconds readable",
         {2 * kUnit, kBlocks},
         {},
         false,
         "0:01\u20130:20 could not be read and is silent"},
        {"by chapter, nothing readable", {0, kBlocks}, byChapter, true, "0:00\u20130:10"},
        {"a clip of 1.5 s, half a second of it readable",
         {kUnit * 21 / 2, kBlocks},
         clip,
         true,
         "0:10\u2013"},
        {"a clip of 1.5 s, a second of it readable",
         {kUnit * 11, kBlocks},
         clip,
         false,
         "0:10\u20130:12 could not be read and is silent"},
    };
    for (const Case& c : cases)
        for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + KindName(kind));
            DamagedSource source(kSeconds, 10, {c.Bad});
            testdvd::ConvertHarness out;
            dvd::RunSettings settings = c.Settings;
            settings.Callbacks = out.Callbacks();
            settings.OutputKind = kind;
            testing::internal::CaptureStderr();
            std::uint8_t result;
            std::string failure, told;
            if (kind == kOutputKindAudio) {
                dvd::ConvertRun run(source, settings);
                result = run.Execute();
                failure = run.Failure();
                told = run.ToldGaps();
            } else {
                dvd::VideoRun run(source, settings);
                result = run.Execute();
                failure = run.Failure();
                told = run.ToldGaps();
            }
            const std::string log = testing::internal::GetCapturedStderr();
            if (c.Fails) {
                EXPECT_EQ(result, dcrDecodingError);
                EXPECT_EQ(failure.rfind(kTooLittle + c.Told, 0), 0u) << failure;
                EXPECT_TRUE(failure.ends_with(" could not be read")) << failure;
                if (c.Bad.First == 0 && c.Bad.End == kBlocks)
                    EXPECT_TRUE(out.Files.empty()) << "nothing written";
                continue;
            }
            EXPECT_EQ(result, dcrDone) << log;
            EXPECT_EQ(told, c.Told);
        }
}

} // namespace
