// The engine object: its setters, languages, chapter seeking and the block readers of titles.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/Languages.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";

// Both calls must give the same pointer, so whatever one caller sets on this engine is seen by the
// next. Tests that need a fresh state build their own DvdEngineImpl on the stack instead.
TEST(EngineObjectTest, CreatedOnceForTheProcess) {
    DVDEngine* first = CreateDVDEngine();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CreateDVDEngine(), first);
}

// The process-wide engine is never released by its users; the disc it still holds at exit is closed
// then, so the sanitizer build sees nothing of the disc reader left behind.
TEST(EngineObjectTest, DiscStillOpenAtExitIsClosed) {
    DVDEngine* engine = CreateDVDEngine();
    // The folder stays open in the shared engine after this test ends, so a later CreateDVDEngine
    // in the same process returns an engine that already has a source.
    ASSERT_TRUE(engine->OpenDVDFolder(kMulti.c_str()));
    EXPECT_GT(engine->GetTitleCount(), 0);
}

TEST(EngineObjectTest, SettersKeepTheirValuesForTheNextOperation) {
    dvd::DvdEngineImpl engine;
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, 2.5};
    int user = 0;
    DVDEngineCallbacks callbacks{};
    callbacks.User = &user;
    callbacks.Progress = [](void*, const ConvertProgress*) {};
    // Only the first and the hundredth flag are set; the initializer clears the others. Checking
    // entries 0, 1 and 99 later shows that the flags keep their places up to index 99.
    std::uint8_t chapters[kSplitChapterFlagCount] = {};
    chapters[0] = chapters[99] = 1;
    SplitClip clips[] = {{1.0, 2.0}, {5.5, 9.25}};

    engine.SetConvertOptions(&options);
    engine.SetCallbacks(&callbacks);
    // From here on the caller's structures are changed after they were handed over. If the engine
    // held a pointer instead of a copy, the later checks would see User as null and the first clip
    // starting at 99 instead of 1.0.
    options.Volume = 0; // the engine keeps its own copies
    callbacks.User = nullptr;
    engine.SetSplitMode(3, 1200);
    engine.SetSplitChapters(chapters);
    engine.SetClips(2, clips);
    clips[0].Start = 99;
    engine.SetTitle(4);
    engine.SetAudioStream(1);
    engine.SetSubtitleStream(2);
    engine.SetAngle(1);
    engine.SetLuminanceGain(200);
    engine.SetLuminanceOffset(-150);
    engine.SetSubtitleOffset(-500);
    engine.SetOutputKind(kOutputKindVideo);
    engine.SetVolume(1.5);
    engine.Seek(42.5);

    const dvd::RunSettings& s = engine.Settings();
    // The length is given because the expected bytes contain zeros: a string comparison would stop
    // at the fourth byte. The 255 of the options comes back as 0xff.
    EXPECT_EQ(std::memcmp(s.OptionBytes.data(), "\x01\x01\xff\x00\x01\x00", 6), 0);
    EXPECT_EQ(s.Callbacks.User, &user);
    EXPECT_NE(s.Callbacks.Progress, nullptr);
    // A callback the caller left null is kept as null, since the structure was value-initialized
    // and only User and Progress were filled in.
    EXPECT_EQ(s.Callbacks.OpenOutput, nullptr);
    EXPECT_EQ(s.SplitMode, 3);
    EXPECT_EQ(s.SplitValue, 1200);
    EXPECT_EQ(s.SplitChapters[0], 1);
    EXPECT_EQ(s.SplitChapters[1], 0);
    EXPECT_EQ(s.SplitChapters[99], 1);
    ASSERT_EQ(s.Clips.size(), 2u);
    EXPECT_EQ(s.Clips[0].Start, 1.0);
    EXPECT_EQ(s.Clips[1].End, 9.25);
    EXPECT_EQ(s.Title, 4);
    EXPECT_EQ(s.AudioStream, 1);
    EXPECT_EQ(s.SubtitleStream, 2);
    EXPECT_EQ(s.Angle, 1);
    EXPECT_EQ(s.LuminanceGain, 200);
    EXPECT_EQ(s.LuminanceOffset, -150);
    EXPECT_EQ(s.SubtitleOffset, -500);
    EXPECT_EQ(s.OutputKind, kOutputKindVideo);
    // The value comes from SetVolume, which was called after SetConvertOptions.
    EXPECT_EQ(s.Volume, 1.5);
    // No source was opened, so Seek keeps the position as given, with no title length to limit it.
    EXPECT_EQ(engine.GetPosition(), 42.5);
}

// More clips than a run takes are not cut to the first ones: the run refuses them, says why and writes
// nothing; the next list is taken again, and an empty one means no clips.
TEST(EngineObjectTest, MoreClipsThanARunTakesAreRefusedAndAnEmptyListMeansNoClips) {
    constexpr int kShortTitle = 1; // 3 seconds
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness out;
    Prepare(engine, out, kShortTitle, 0);
    // One clip above the limit. The message looked for below says 101 clips, which makes the limit
    // 100.
    std::vector<SplitClip> many(kMaxSplitClips + 1, SplitClip{0, 1});
    engine.SetClips(int(many.size()), many.data());
    // Keeps what the refused run prints to stderr out of the test log. The capture has to be ended
    // by GetCapturedStderr before another one can start; the text itself is dropped, as the reason
    // is read from GetLastFailure.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string(engine.GetLastFailure()).find("101 clips"), std::string::npos)
        << engine.GetLastFailure();
    EXPECT_TRUE(out.Files.empty());

    // The same list one clip shorter is exactly at the limit and is stored whole, so the refusal
    // starts at the limit plus one.
    engine.SetClips(kMaxSplitClips, many.data());
    EXPECT_EQ(engine.Settings().Clips.size(), static_cast<std::size_t>(kMaxSplitClips));
    engine.SetClips(0, nullptr);
    // An empty list is not stored as an empty vector but as a single clip from -1 to -1. Code that
    // reads Clips has to treat that pair as no clips, not as a range.
    ASSERT_EQ(engine.Settings().Clips.size(), 1u);
    EXPECT_EQ(engine.Settings().Clips[0].Start, -1.0);
    EXPECT_EQ(engine.Settings().Clips[0].End, -1.0);
    // The same engine and harness are used after the refusal, so this also shows that a refused
    // run does not block the next one. The single file of about 3 seconds is the whole title.
    EXPECT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(out.Files.size(), 1u);
    EXPECT_NEAR(out.Files[0].Seconds(), 3.0, 0.05);
}

TEST(EngineObjectTest, PlayNeedsATitleThatCanBeRead) {
    dvd::DvdEngineImpl engine;
    engine.Play(true); // no source
    EXPECT_FALSE(engine.IsPlaying());
    // Nothing is checked after this call: with no source and nothing playing, it only has to
    // return.
    engine.RefreshFrame();
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    // The two indexes just outside the valid range: titles count from 0, so the title count itself
    // is already one too far.
    for (int title : {-1, engine.GetTitleCount()}) {
        engine.SetTitle(title);
        engine.Play(true);
        EXPECT_FALSE(engine.IsPlaying()) << "title " << title;
    }
    engine.SetTitle(0);
    // Angles count from 0 too, so with one angle only 0 can be played. The title is valid here,
    // which leaves the angle as the sole reason for Play to be refused.
    engine.SetAngle(1); // the title has one angle
    engine.Play(true);
    EXPECT_FALSE(engine.IsPlaying());
    engine.SetAngle(0);
    engine.Play(true);
    // The engine goes out of scope while it is still playing, so its destructor has to end the
    // playback.
    EXPECT_TRUE(engine.IsPlaying());
}

TEST(EngineObjectTest, WithoutASourceThereAreNoTitles) {
    dvd::DvdEngineImpl engine;
    EXPECT_EQ(engine.GetTitleCount(), 0);
    DVDTitleInfo info;
    // Filled with a non-zero pattern so that the zeros checked below can only have been written by
    // GetTitleInfo.
    std::memset(&info, 0xcc, sizeof info);
    engine.GetTitleInfo(0, &info);
    EXPECT_EQ(info.AudioCount, 0);
    EXPECT_EQ(info.Duration, 0.0);
}

TEST(EngineObjectTest, SeekToChapterGoesToTheChapterStart) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    Manifest m = ReadManifest("multi");
    engine.SetTitle(3); // chapters of 1.2, 2 and 2.4 seconds
    const std::vector<double>& lengths = m.Titles[3].Chapters;
    double start = 0;
    // The expected start is the sum of the chapters before: 0, then 1.2, then 3.2 seconds. The
    // length is added after the check, so after the loop start holds the end of the last chapter,
    // 5.6.
    for (int c = 0; c < static_cast<int>(lengths.size()); ++c) {
        engine.SeekToChapter(c);
        EXPECT_NEAR(engine.GetPosition(), start, kFrameSeconds) << "chapter " << c;
        start += lengths[c];
    }
    engine.SeekToChapter(7); // no such chapter: the position stays
    // 5.6 less the last length of 2.4 gives 3.2, the start of the last chapter, where the loop
    // left the position.
    EXPECT_NEAR(engine.GetPosition(), start - lengths.back(), kFrameSeconds);
}

TEST(LanguageTest, ListHoldsUniqueEnglishNamesInAlphabeticalOrder) {
    dvd::DvdEngineImpl engine;
    int count = engine.GetLanguageCount();
    ASSERT_GT(count, 150);
    std::set<std::string> names;
    std::string previous;
    for (int i = 0; i < count; ++i) {
        std::string name = engine.GetLanguageName(i);
        EXPECT_FALSE(name.empty());
        // The strict comparison with the name before proves order and uniqueness at once. It goes
        // by bytes, so a name with a lower-case first letter would have to come after the
        // capitalized ones.
        EXPECT_LT(previous, name);
        names.insert(name);
        previous = name;
    }
    EXPECT_EQ(static_cast<int>(names.size()), count);
    for (const char* expected : {"English", "French", "German", "Japanese", "Spanish", "Chinese", "Dutch"})
        EXPECT_TRUE(names.count(expected)) << expected;
    // An index outside the list gives an empty string and not a null pointer, on both sides of the
    // range.
    EXPECT_STREQ(engine.GetLanguageName(-1), "");
    EXPECT_STREQ(engine.GetLanguageName(count), "");
}

TEST(LanguageTest, CodesGiveTheNamesOfTheList) {
    // Letters of either case find a name, and the former codes iw, ji and in still give Hebrew,
    // Yiddish and Indonesian. An unknown code comes back as it was written, case included, and two
    // zero bytes give an empty name.
    struct Case {
        char First, Second;
        const char* Name;
    } cases[] = {
        {'e', 'n', "English"},
        {'F', 'R', "French"},
        {'d', 'e', "German"},
        {'n', 'l', "Dutch"},
        {'e', 's', "Spanish"},
        {'i', 'w', "Hebrew"},
        {'j', 'i', "Yiddish"},
        {'i', 'n', "Indonesian"},
        {'q', 'q', "qq"},
        {'X', 'y', "Xy"},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dvd::LanguageNameOfCode(c.First, c.Second), c.Name) << c.Name;

    // Every name the title information can carry is a name of the list, byte for byte, so that
    // streams can be chosen by a language picked from the list.
    dvd::DvdEngineImpl engine;
    std::set<std::string> listed;
    for (int i = 0; i < engine.GetLanguageCount(); ++i)
        listed.insert(engine.GetLanguageName(i));
    for (const Title& t : ReadManifest("multi").Titles) {
        for (const AudioStream& a : t.Audio) {
            if (a.Language == "qq") continue; // an unknown code stands for itself
            EXPECT_TRUE(listed.count(a.Language)) << a.Language;
        }
    }
}

// Every program-stream packet id met in the blocks: PES stream ids, and private stream 1
// sub-stream numbers.
std::set<int> StreamIdsIn(const std::vector<std::uint8_t>& Blocks) {
    std::set<int> ids;
    // Steps by whole blocks; a rest shorter than a block is left out.
    for (std::size_t b = 0; b + dvd::kBlockSize <= Blocks.size(); b += dvd::kBlockSize) {
        const std::uint8_t* block = Blocks.data() + b;
        // The pack header takes 14 bytes plus the stuffing counted in the low three bits of its
        // last byte: 0xf8 means none, so the first packet starts at 14.
        std::size_t pos = 14 + (block[13] & 7);
        while (pos + 6 <= dvd::kBlockSize && block[pos] == 0 && block[pos + 1] == 0 && block[pos + 2] == 1) {
            int id = block[pos + 3];
            // The big-endian length counts the bytes after these six. A packet at 14 with length
            // 0x07ec, 2028, ends at 14 + 6 + 2028 = 2048, the end of the block, and the loop
            // stops.
            std::size_t length = block[pos + 4] << 8 | block[pos + 5];
            // In private stream 1 the sub-stream number is the first payload byte, after nine
            // header bytes and the optional ones counted in byte 8: with 5 of those it is byte 14
            // of the packet. System headers (0xbb) and private stream 2 (0xbf) are left out.
            if (id == 0xbd)
                ids.insert(block[pos + 9 + block[pos + 8]]);
            else if (id != 0xbb && id != 0xbf)
                ids.insert(id);
            pos += 6 + length;
        }
    }
    return ids;
}

std::vector<std::uint8_t> ReadAll(dvd::TitleReader& Reader) {
    std::vector<std::uint8_t> data(Reader.TotalBlocks() * dvd::kBlockSize);
    std::int64_t done = 0;
    int n;
    // Asks for at most 37 blocks and never for more than the buffer has left: 100 blocks could
    // come as 37, 37 and 26. Short reads are fine, as done moves by what was delivered. The last
    // call asks for 0 blocks.
    while ((n = Reader.Read(data.data() + done * dvd::kBlockSize,
                            static_cast<int>(std::min<std::int64_t>(37, Reader.TotalBlocks() - done)))) > 0)
        done += n;
    // A negative answer ends the loop as well, so this tells a failed read from the regular end.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(done, Reader.TotalBlocks());
    EXPECT_EQ(Reader.BlocksRead(), done);
    return data;
}

bool IsNavigationPack(const std::uint8_t* Block) {
    // The offsets are fixed: a pack header without stuffing ends at 14, and a system header of 24
    // bytes puts the next start code at 38, which is 0x26. The caller must pass at least 0x2a
    // bytes.
    return Block[14] == 0 && Block[15] == 0 && Block[16] == 1 && Block[17] == 0xbb && Block[0x26] == 0 &&
           Block[0x27] == 0 && Block[0x28] == 1 && Block[0x29] == 0xbf;
}

TEST(TitleReaderTest, DiscTitlesDeliverTheirBlocksWithTheAnnouncedStreams) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    // Refers to the engine's own source, so it must not be used after the engine opens another
    // one.
    dvd::Source& source = *engine.CurrentSource();
    // Title indexes count from 0. Streams of private stream 1 are listed by sub-stream number
    // (0x20 and up, 0x80 and up), MPEG audio by its PES stream id. The order within each list is
    // checked too.
    struct Case {
        int Title;
        std::vector<int> Audio;
        std::vector<int> Subtitles;
    } cases[] = {
        {0, {0x80, 0x81}, {0x20, 0x21}},
        {1, {0x80, 0x81}, {0x20, 0x21}},
        {2, {0xc0, 0xc1}, {}},
        {3, {0xa0, 0xa1}, {0x20}},
        {4, {0x88}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("title " + std::to_string(c.Title + 1));
        EXPECT_EQ(source.Streams(c.Title).Audio, c.Audio);
        EXPECT_EQ(source.Streams(c.Title).Subtitles, c.Subtitles);
        auto reader = source.OpenTitle(c.Title, 0);
        ASSERT_NE(reader, nullptr);
        std::vector<std::uint8_t> data = ReadAll(*reader);
        for (std::size_t b = 0; b < data.size(); b += dvd::kBlockSize)
            ASSERT_EQ(std::memcmp(data.data() + b, "\x00\x00\x01\xba", 4), 0)
                << "block " << b / dvd::kBlockSize;
        const auto& starts = reader->ChapterStarts();
        ASSERT_EQ(static_cast<int>(starts.size()), source.TitleInfo(c.Title).ChapterCount);
        // Chapter starts are block numbers counted from the title's own first block, so they index
        // the data just read. Each must be a navigation pack, where reading can begin.
        for (std::int64_t start : starts)
            EXPECT_TRUE(IsNavigationPack(data.data() + start * dvd::kBlockSize))
                << "chapter at block " << start;
        std::set<int> ids = StreamIdsIn(data);
        EXPECT_TRUE(ids.count(0xe0));
        for (int id : c.Audio)
            EXPECT_TRUE(ids.count(id)) << std::hex << id;
        for (int id : c.Subtitles)
            EXPECT_TRUE(ids.count(id)) << std::hex << id;
    }
    // The disc has titles 0 to 4, so index 5 is the first that does not exist; it gives a null
    // reader.
    EXPECT_EQ(source.OpenTitle(5, 0), nullptr);
}

TEST(TitleReaderTest, VobSetDeliversItsFilesInOrder) {
    std::vector<std::string> files = {Folder() + "vobset/PART_1.VOB", Folder() + "vobset/PART_2.VOB"};
    const char* paths[] = {files[0].c_str(), files[1].c_str()};
    dvd::DvdEngineImpl engine;
    // All scan callbacks and their context are null: a set can be opened without showing any
    // progress.
    ASSERT_TRUE(engine.OpenVOBFiles(paths, 2, nullptr, nullptr, nullptr, nullptr));
    dvd::Source& source = *engine.CurrentSource();
    auto reader = source.OpenTitle(0, 0);
    ASSERT_NE(reader, nullptr);
    std::int64_t first = std::filesystem::file_size(files[0]) / dvd::kBlockSize;
    std::int64_t second = std::filesystem::file_size(files[1]) / dvd::kBlockSize;
    EXPECT_EQ(reader->TotalBlocks(), first + second);
    // Each file opens a chapter: the second one starts at the block count of the first file.
    EXPECT_EQ(reader->ChapterStarts(), (std::vector<std::int64_t>{0, first}));
    std::vector<std::uint8_t> data = ReadAll(*reader);
    std::set<int> ids = StreamIdsIn(data);
    for (int id : source.Streams(0).Audio)
        EXPECT_TRUE(ids.count(id)) << std::hex << id;
    EXPECT_EQ(source.Streams(0).Audio, (std::vector<int>{0x80, 0xc0}));
}

} // namespace
