// Copies of a DVD folder whose title VOBs are cut into parts as a disc cuts them, each with one part cut
// short, missing or longer than its place, or one cell moved past the title set's end: every title of
// the set is converted and held against the same title of the whole copy, sample by sample. Where a
// file holds the title's sectors its sound is the whole title's, at its own time (a part shifted onto
// other data would sound another title's tone, or this one's late); where none does, the sound is
// silent for as long as the stretch plays, and nowhere else; a title none of whose sectors any file
// holds cannot be read, naming the file. An image cut short is read as far as it holds.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/NavPack.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;
using Stretch = std::pair<std::int64_t, std::int64_t>; // sectors of the title set, [first, end)

// The test DVD's first title set: titles 1 (three cells) and 2 (one cell), cut into parts of this many
// sectors; what a part loses or gains.
constexpr std::int64_t kPart = 256;
constexpr std::int64_t kChange = 64;
constexpr std::uint8_t kAc3First = 0x80;
constexpr std::uint8_t kPrivateStream1 = 0xbd;
// A silence shorter than this is no gap (the tones cross zero); around a gap the decoder settles.
constexpr double kShortestGap = 0.01;
constexpr double kSettleBefore = 0.05, kSettleAfter = 0.15;
// How far a gap's length may lie from the time its sectors play: an audio frame each side.
constexpr double kGapTolerance = 0.07;
constexpr int kSampleTolerance = 2;
// Frames at a stretch's start that tell where it lies in the whole title.
constexpr std::size_t kLagProbe = 1024;

fs::path MultiVideoTs() {
    return fs::path(Folder()) / "multi" / "VIDEO_TS";
}

// The first audio stream's time stamp in each block of the whole copy's title VOB that carries one.
const std::map<std::int64_t, std::int64_t>& AudioStamps() {
    static const std::map<std::int64_t, std::int64_t> stamps = [] {
        std::map<std::int64_t, std::int64_t> found;
        const std::vector<std::uint8_t> vob = ReadBytes(MultiVideoTs() / "VTS_01_1.VOB");
        for (std::size_t b = 0; b + dvd::kBlockSize <= vob.size(); b += dvd::kBlockSize) {
            const std::uint8_t* block = vob.data() + b;
            int pos = dvd::PackHeaderEnd(block);
            while (pos >= 0 && pos + dvd::kPesHeaderSize <= dvd::kBlockSize &&
                   dvd::IsStartCode(block + pos)) {
                const int start = pos + dvd::kPesHeaderSize,
                          end = std::min(start + (block[pos + 4] << 8 | block[pos + 5]), dvd::kBlockSize);
                std::int64_t pts = dvd::kNoPts;
                const int payload = dvd::PesPayload(block, start, end, pts);
                if (block[pos + 3] == kPrivateStream1 && payload >= 0 && payload < end &&
                    block[payload] == kAc3First && pts != dvd::kNoPts) {
                    found.emplace(std::int64_t(b / dvd::kBlockSize), pts);
                    break;
                }
                pos = end;
            }
        }
        return found;
    }();
    return stamps;
}

// The seconds of the title (whose cells lie at Cells, playing Duration seconds) that its sectors from
// Sector on start at, as its audio's stamps tell.
double TitleSeconds(std::int64_t Sector, const std::vector<Stretch>& Cells, double Duration) {
    const auto& stamps = AudioStamps();
    const auto first = stamps.lower_bound(Cells.front().first);
    const auto at = stamps.lower_bound(Sector);
    if (at == stamps.end() || at->first >= Cells.back().second) return Duration;
    return double(at->second - first->second) / dvd::kPtsClock;
}

struct Layout {
    std::string Name;
    std::vector<std::int64_t> Cut;   // sectors each part loses at its end (none: the whole part)
    std::vector<bool> Missing;       // parts left out
    std::vector<std::int64_t> Extra; // sectors of another title appended to each part
    int MovedChain = -1, MovedCell = -1;
};

// The copy Layout describes, in Root; the title set's sectors it no longer holds for its titles.
std::pair<fs::path, std::vector<Stretch>> MakeCopy(const fs::path& Root, const Layout& L) {
    const fs::path dvd = Root / "dvd", videoTs = dvd / "VIDEO_TS";
    fs::create_directories(videoTs);
    for (const auto& entry : fs::directory_iterator(MultiVideoTs()))
        if (entry.path().extension() != ".VOB")
            fs::copy_file(entry.path(), videoTs / entry.path().filename());
    for (const char* other : {"VTS_02_1.VOB", "VTS_03_1.VOB", "VTS_04_1.VOB"})
        fs::create_symlink(MultiVideoTs() / other, videoTs / other);
    const std::vector<std::uint8_t> vob = ReadBytes(MultiVideoTs() / "VTS_01_1.VOB");
    const std::int64_t sectors = std::int64_t(vob.size() / kSectorSize);
    std::vector<Stretch> lost;
    for (std::int64_t part = 0; part * kPart < sectors; ++part) {
        const std::int64_t first = part * kPart, end = std::min(first + kPart, sectors);
        const auto at = [&](std::int64_t Sector) {
            return vob.begin() + std::ptrdiff_t(Sector * kSectorSize);
        };
        const std::size_t k = std::size_t(part);
        if (k < L.Missing.size() && L.Missing[k]) {
            lost.emplace_back(first, end);
            continue;
        }
        const std::int64_t cut = k < L.Cut.size() ? L.Cut[k] : 0;
        if (cut) lost.emplace_back(end - cut, end);
        std::vector<std::uint8_t> bytes(at(first), at(end - cut));
        // What is added comes from the set's end: title 2's, never title 1's or the sectors after it.
        if (const std::int64_t extra = k < L.Extra.size() ? L.Extra[k] : 0)
            bytes.insert(bytes.end(), at(sectors - extra), at(sectors));
        WriteBytes(videoTs / ("VTS_01_" + std::to_string(part + 1) + ".VOB"), bytes);
    }
    if (L.MovedChain >= 0) {
        const auto cells = ChainCells(ReadBytes(videoTs / "VTS_01_0.IFO"), L.MovedChain);
        lost.push_back(cells[std::size_t(L.MovedCell)]);
        MoveCell(videoTs, L.MovedChain, L.MovedCell, std::uint32_t(2 * sectors));
    }
    return {dvd, lost};
}

// The title's sound from the DVD (folder or image) at Dvd (title from 0, its first stream); empty where
// it cannot be read, Failure telling why.
OutputFile Convert(const std::string& Dvd, int Title, std::string* Failure = nullptr) {
    dvd::DvdEngineImpl engine;
    EXPECT_TRUE(engine.OpenDVDFolder(Dvd.c_str())) << engine.GetLastFailure();
    if (Failure) *Failure = engine.GetTitleFailure(Title);
    ConvertHarness h;
    Prepare(engine, h, Title, 0);
    testing::internal::CaptureStderr();
    const std::uint8_t result = engine.Convert();
    testing::internal::GetCapturedStderr();
    if (Failure && !Failure->empty()) return {};
    // A title of which too little can be read fails its run, saying so.
    if (Failure && result == dcrDecodingError) *Failure = engine.GetLastFailure();
    if (Failure && !Failure->empty()) return {};
    EXPECT_EQ(result, dcrDone) << engine.GetLastFailure();
    return h.Files.size() == 1 ? h.Files[0] : OutputFile{};
}

// The silent stretches of the left channel of File longer than kShortestGap: [first, end) in frames.
std::vector<std::pair<std::size_t, std::size_t>> Silences(const OutputFile& File) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::size_t frames = File.Samples.size() / 2,
                      shortest = std::size_t(kShortestGap * File.Audio.SampleRate);
    for (std::size_t i = 0; i < frames;) {
        std::size_t end = i;
        while (end < frames && File.Samples[2 * end] == 0 && File.Samples[2 * end + 1] == 0)
            ++end;
        if (end - i >= shortest) found.emplace_back(i, end);
        i = end + 1;
    }
    return found;
}

// The frames of Got from First on match Whole's Lag frames later (Lag may be negative), up to End.
std::size_t Mismatches(const OutputFile& Got, const OutputFile& Whole, std::size_t First, std::size_t End,
                       long Lag) {
    std::size_t differ = 0;
    for (std::size_t i = First; i < End; ++i) {
        const long j = long(i) + Lag;
        if (j < 0 || std::size_t(j) * 2 >= Whole.Samples.size()) continue;
        differ += std::abs(Got.Samples[2 * i] - Whole.Samples[2 * std::size_t(j)]) > kSampleTolerance;
    }
    return differ;
}

// The stretches of the title (title seconds, merged where they meet) that its cells Cells lose where the
// sectors Lost are lost.
std::vector<std::pair<double, double>> LostSeconds(const std::vector<Stretch>& Cells,
                                                   const std::vector<Stretch>& Lost, double Duration) {
    std::vector<std::pair<double, double>> gaps;
    for (const Stretch& lost : Lost)
        for (const Stretch& cell : Cells) {
            const std::int64_t first = std::max(lost.first, cell.first),
                               end = std::min(lost.second, cell.second);
            if (first >= end) continue;
            const double from = TitleSeconds(first, Cells, Duration), to = TitleSeconds(end, Cells, Duration);
            if (!gaps.empty() && std::abs(gaps.back().second - from) < kGapTolerance)
                gaps.back().second = to;
            else
                gaps.emplace_back(from, to);
        }
    return gaps;
}

// Holds the title converted from a copy against the whole copy's: as long; silent as long as its lost
// stretches play, there and nowhere else; and between its gaps sample for sample the same, each
// stretch at most a picture off where a gap came before it (a cell's time is given in pictures, and a
// stretch whose cell's start was lost is placed by its own pictures' times).
void ExpectReadableSound(const OutputFile& Got, const OutputFile& Whole, const std::vector<Stretch>& Cells,
                         const std::vector<Stretch>& Lost, double Duration) {
    ASSERT_GT(Whole.Audio.SampleRate, 0);
    const double rate = Whole.Audio.SampleRate;
    EXPECT_NEAR(Got.Seconds(), Whole.Seconds(), 0.05);
    const auto gaps = LostSeconds(Cells, Lost, Duration);
    const auto silences = Silences(Got);
    double silent = 0, expected = 0;
    for (const auto& [from, to] : gaps)
        expected += to - from;
    for (const auto& [first, end] : silences) {
        const double from = double(first) / rate, to = double(end) / rate;
        silent += to - from;
        EXPECT_TRUE(std::any_of(
            gaps.begin(), gaps.end(),
            [&](const auto& G) { return from > G.first - kGapTolerance && to < G.second + kGapTolerance; }))
            << "silent from " << from << " s to " << to << " s, where every sector was read";
    }
    EXPECT_NEAR(silent, expected, kGapTolerance * double(std::max<std::size_t>(gaps.size(), 1)));
    EXPECT_LE(silences.size(), gaps.size());
    // The stretches between the silences, each held against the whole title at the lag that fits it.
    const std::size_t frames =
        std::min(Got.Samples.size() / 2, std::size_t((Duration - kSettleAfter) * rate));
    const long mostLag = long(kPictureMs * rate / 1000);
    std::size_t from = 0;
    for (std::size_t s = 0; s <= silences.size(); ++s) {
        const std::size_t settled = s == 0 ? 0 : silences[s - 1].second + std::size_t(kSettleAfter * rate);
        const std::size_t before = std::size_t(kSettleBefore * rate);
        const std::size_t until =
            s < silences.size() ? (silences[s].first > before ? silences[s].first - before : 0) : frames;
        from = settled;
        if (until <= from + std::size_t(kSettleAfter * rate)) continue;
        const std::size_t probe = std::min(until, from + kLagProbe);
        long lag = 0;
        std::size_t fewest = Mismatches(Got, Whole, from, probe, 0);
        for (long l = s == 0 ? 0 : -mostLag; l <= (s == 0 ? 0 : mostLag) && fewest > 0; ++l)
            if (const std::size_t differ = Mismatches(Got, Whole, from, probe, l); differ < fewest)
                fewest = differ, lag = l;
        EXPECT_EQ(Mismatches(Got, Whole, from, until, lag), 0u)
            << "from " << double(from) / rate << " s to " << double(until) / rate << " s, " << lag
            << " frames off";
    }
}

TEST(CopyLayoutTest, EachTitleReadsItsOwnSectorsWhereTheyLie) {
    std::vector<Layout> layouts = {{"whole parts", {}, {}, {}}};
    for (int part = 0; part < 5; ++part) {
        std::vector<std::int64_t> changed(std::size_t(part) + 1, 0);
        changed.back() = kChange;
        std::vector<bool> missing(std::size_t(part) + 1, false);
        missing.back() = true;
        const std::string name = "part " + std::to_string(part + 1);
        layouts.push_back({name + " cut short", changed, {}, {}});
        layouts.push_back({name + " missing", {}, missing, {}});
        layouts.push_back({name + " longer than its place", {}, {}, changed});
    }
    for (const auto& [chain, cell] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}})
        layouts.push_back({"title " + std::to_string(chain + 1) + "'s cell " + std::to_string(cell + 1) +
                               " past the set's end",
                           {},
                           {},
                           {},
                           chain,
                           cell});

    const Manifest manifest = ReadManifest("multi");
    const std::vector<std::uint8_t> vts = ReadBytes(MultiVideoTs() / "VTS_01_0.IFO");
    const OutputFile whole[] = {Convert(Folder() + "multi", 0), Convert(Folder() + "multi", 1)};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        TempDir temp;
        const auto [dvd, lost] = MakeCopy(temp.Path(), layout);
        for (int title = 0; title < 2; ++title) {
            SCOPED_TRACE("title " + std::to_string(title + 1));
            const std::vector<Stretch> titleCells = ChainCells(vts, title);
            const bool none = std::all_of(titleCells.begin(), titleCells.end(), [&](const Stretch& C) {
                return std::any_of(lost.begin(), lost.end(), [&](const Stretch& L) {
                    return L.first <= C.first && L.second >= C.second;
                });
            });
            std::string failure;
            const OutputFile got = Convert(dvd.string(), title, &failure);
            if (none) {
                EXPECT_NE(failure, "") << "nothing of it can be read";
                EXPECT_TRUE(failure.find("does not exist") != std::string::npos ||
                            failure.find("past the end") != std::string::npos)
                    << failure;
                continue;
            }
            const double duration = manifest.Titles[std::size_t(title)].Duration;
            // Less than a second of it left: no conversion (ReadTooLittle), and told so.
            if (failure.starts_with("less than a second of the title could be read")) {
                double left = duration;
                for (const auto& [from, to] : LostSeconds(titleCells, lost, duration))
                    left -= to - from;
                EXPECT_TRUE(dvd::ReadTooLittle(left, duration)) << left << " s left: " << failure;
                continue;
            }
            EXPECT_EQ(failure, "");
            ExpectReadableSound(got, whole[title], titleCells, lost, duration);
        }
    }
}

// An image cut short within the first title set's VOBs: the first title reads as far as the image holds
// it and is silent after, its length kept; the second, all of it past the cut, cannot be read, telling
// how much of its part the image holds.
TEST(CopyLayoutTest, AnImageCutShortIsReadAsFarAsItHolds) {
    constexpr std::int64_t kHeld = 600; // sectors of the set's VOBs the image keeps
    const fs::path whole = fs::path(Folder()) / "multi.iso";
    const std::vector<std::uint8_t> image = ReadBytes(whole),
                                    vob = ReadBytes(MultiVideoTs() / "VTS_01_1.VOB");
    // Where the image holds the set's first sector.
    std::int64_t set = -1;
    for (std::size_t at = 0; set < 0 && at + kSectorSize <= image.size(); at += kSectorSize)
        if (std::equal(vob.begin(), vob.begin() + kSectorSize, image.begin() + std::ptrdiff_t(at)))
            set = std::int64_t(at / kSectorSize);
    ASSERT_GE(set, 0);
    TempDir temp;
    const fs::path cut = fs::path(temp.Path()) / "cut.iso";
    WriteBytes(cut, std::vector<std::uint8_t>(image.begin(),
                                              image.begin() + std::ptrdiff_t((set + kHeld) * kSectorSize)));
    const std::int64_t sectors = std::int64_t(vob.size() / kSectorSize);
    const std::vector<std::uint8_t> vts = ReadBytes(MultiVideoTs() / "VTS_01_0.IFO");
    std::string failure;
    ExpectReadableSound(Convert(cut.string(), 0, &failure), Convert(Folder() + "multi", 0),
                        ChainCells(vts, 0), {{kHeld, sectors}}, ReadManifest("multi").Titles[0].Duration);
    EXPECT_EQ(failure, "");
    Convert(cut.string(), 1, &failure);
    EXPECT_EQ(failure, "VTS_01_1.VOB of " + cut.string() + " is cut short: it holds " +
                           std::to_string(kHeld) + " of the " + std::to_string(sectors) +
                           " blocks of its part of title set 1's VOBs");
}

} // namespace
