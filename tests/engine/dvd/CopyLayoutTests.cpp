// Copies of a DVD folder whose first title set's title VOBs are cut into parts as a disc cuts them, each
// with parts cut short, missing, longer than their place, zeroed at their start, swapped, duplicated or
// another set's, a cell moved past the title set's end or running over the next one, or the set's length
// in its information file too short; and an image of each, made with the system's ISO tool. Every title
// of the set is converted from the folder and from the image, by an audio run and by a video run, and
// held against the same title of the whole copy: its sound sample by sample (the titles' sound is noise,
// so that a stretch shifted by any number of samples differs) and its pictures picture by picture (each
// carries its number). Where a file holds the title's sectors, its sound and pictures are the whole
// title's, at their own time; where none does, the sound is silent for as long as the stretch plays and
// the picture before it holds, and nowhere else; a title none of whose sectors any file holds cannot be
// read, naming the file. A part whose first sectors a drive cannot read, after a part cut short, is
// placed by the packs further in.

#include "engine/dvd/GapLog.h"
#include "tests/engine/dvd/ClockTitle.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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

// The test DVD "parts": titles 1 (three cells) and 2 (one cell) of its first title set, cut into parts
// of this many sectors; what a part loses or gains, and what a copy fills with zeros at a part's start.
constexpr std::int64_t kPart = 112;
constexpr std::int64_t kChange = 64;
constexpr std::int64_t kZeroed = 16;
// The sectors an image's entry of a part may start before the part.
constexpr std::int64_t kEarly = 7;
// A file that holds the other title set's VOB in a part's place.
constexpr int kOtherSet = -1;
constexpr std::uint8_t kAc3First = 0x80;
constexpr std::uint8_t kPrivateStream1 = 0xbd;
// A silence shorter than this is no gap; around a gap the decoder settles.
constexpr double kShortestGap = 0.01;
constexpr double kSettleBefore = 0.05, kSettleAfter = 0.15;
// How far a gap's length may lie from the time its sectors play: an audio frame each side.
constexpr double kGapTolerance = 0.07;
// How much a window of the sound may differ from the whole title's (see Residual).
constexpr double kResidualWindow = 0.1;
constexpr double kMostResidual = 0.05;
// Frames at a stretch's start that tell where it lies in the whole title.
constexpr std::size_t kLagProbe = 1024;
// Where the picture before a lost stretch may hold: from before the stretch's sound, as a moment's
// picture lies in the stream before its sound, to the first picture after it that stands on its own
// (groups of pictures of 0.48 s, one cut by the stretch).
constexpr double kHeldBefore = 1.0, kHeldAfter = 1.1;

fs::path PartsVideoTs() {
    return fs::path(Folder()) / "parts" / "VIDEO_TS";
}

// The first audio stream's time stamp in each block of the whole copy's title VOB that carries one.
const std::map<std::int64_t, std::int64_t>& AudioStamps() {
    static const std::map<std::int64_t, std::int64_t> stamps = [] {
        std::map<std::int64_t, std::int64_t> found;
        const std::vector<std::uint8_t> vob = ReadBytes(PartsVideoTs() / "VTS_01_1.VOB");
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
    std::vector<std::int64_t> Cut{};    // sectors each part loses at its end (none: the whole part)
    std::vector<bool> Missing{};        // parts left out
    std::vector<std::int64_t> Extra{};  // sectors of title 2's end appended to each part
    std::vector<std::int64_t> Zeroed{}; // sectors zeroed at each part's start, as a copy fills what it lost
    std::vector<int> Holds{};           // the part (from 1) each file holds instead of its own; kOtherSet
    // A change to the set's information (in both copies), and the sectors of its titles it loses.
    std::function<void(const fs::path& VideoTs)> Information{};
    std::function<std::vector<Stretch>(const std::vector<std::uint8_t>& Vts)> Loses{};
    // A change to the image (where set, the layout is read from its image alone): the sectors it loses.
    std::function<std::vector<Stretch>(const fs::path& Image)> Image{};
};

// The stretches of [0, Sectors) that Held does not cover.
std::vector<Stretch> NotHeld(const std::vector<bool>& Held) {
    std::vector<Stretch> lost;
    for (std::size_t s = 0; s < Held.size(); ++s) {
        if (Held[s]) continue;
        if (!lost.empty() && lost.back().second == std::int64_t(s))
            ++lost.back().second;
        else
            lost.emplace_back(s, s + 1);
    }
    return lost;
}

// The copy Layout describes, in Root; the title set's sectors no file of it holds for its titles.
std::pair<fs::path, std::vector<Stretch>> MakeCopy(const fs::path& Root, const Layout& L) {
    const fs::path dvd = Root / "dvd", videoTs = dvd / "VIDEO_TS";
    fs::create_directories(videoTs);
    for (const auto& entry : fs::directory_iterator(PartsVideoTs()))
        if (entry.path().filename() != "VTS_01_1.VOB")
            fs::copy_file(entry.path(), videoTs / entry.path().filename());
    const std::vector<std::uint8_t> vob = ReadBytes(PartsVideoTs() / "VTS_01_1.VOB");
    const std::int64_t sectors = std::int64_t(vob.size() / kSectorSize);
    const auto at = [&](std::int64_t Sector) { return vob.begin() + std::ptrdiff_t(Sector * kSectorSize); };
    const auto of = [](const auto& List, std::size_t K, auto None) {
        return K < List.size() ? List[K] : None;
    };
    std::vector<bool> held(std::size_t(sectors), false);
    for (std::int64_t part = 0; part * kPart < sectors; ++part) {
        const std::size_t k = std::size_t(part);
        if (of(L.Missing, k, false)) continue;
        const fs::path file = videoTs / ("VTS_01_" + std::to_string(part + 1) + ".VOB");
        const int holds = of(L.Holds, k, 0);
        if (holds == kOtherSet) {
            fs::copy_file(PartsVideoTs() / "VTS_02_1.VOB", file);
            continue;
        }
        const std::int64_t first = (holds > 0 ? holds - 1 : part) * kPart,
                           end = std::min(first + kPart, sectors);
        const std::int64_t cut = of(L.Cut, k, std::int64_t(0)), zeroed = of(L.Zeroed, k, std::int64_t(0));
        std::vector<std::uint8_t> bytes(at(first), at(end - cut));
        std::fill_n(bytes.begin(), std::size_t(zeroed * kSectorSize), 0);
        std::fill(held.begin() + first + zeroed, held.begin() + end - cut, true);
        // What is added comes from the set's end: title 2's, never title 1's or the sectors after it.
        if (const std::int64_t extra = of(L.Extra, k, std::int64_t(0)))
            bytes.insert(bytes.end(), at(sectors - extra), at(sectors));
        WriteBytes(file, bytes);
    }
    std::vector<Stretch> lost = NotHeld(held);
    if (L.Loses) {
        const auto more = L.Loses(ReadBytes(videoTs / "VTS_01_0.IFO"));
        lost.insert(lost.end(), more.begin(), more.end());
    }
    if (L.Information) L.Information(videoTs);
    return {dvd, lost};
}

// An image of the DVD folder Dvd made with the system's ISO tool, as a DVD's image is made where the
// folder's files say how (the tool refuses a folder whose files and information disagree: then as any
// folder's).
fs::path ImageOf(const fs::path& Dvd) {
    const fs::path image = Dvd.string() + ".iso";
    for (const char* kind : {"-dvd-video", "-udf"}) {
        const std::string command = std::string("genisoimage -quiet -follow-links ") + kind + " -o '" +
                                    image.string() + "' '" + Dvd.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0) return image;
    }
    ADD_FAILURE() << "no image of " << Dvd;
    return {};
}

// Where the image holds the first sector of the whole copy's title VOB.
std::int64_t VobSectorIn(const fs::path& Image) {
    const std::vector<std::uint8_t> image = ReadBytes(Image),
                                    vob = ReadBytes(PartsVideoTs() / "VTS_01_1.VOB");
    for (std::size_t at = 0; at + kSectorSize <= image.size(); at += kSectorSize)
        if (std::equal(vob.begin(), vob.begin() + kSectorSize, image.begin() + std::ptrdiff_t(at)))
            return std::int64_t(at / kSectorSize);
    return -1;
}

struct CopyConverted {
    OutputFile Sound;    // of an audio run
    OutputFile Pictures; // of a video run
    std::string Failure; // why the title cannot be read; empty where it can
};

// Title (from 0) of the DVD (folder or image) at Dvd, converted by an audio run and, with Pictures, a
// video run.
CopyConverted Convert(const std::string& Dvd, int Title, bool Pictures = true) {
    CopyConverted c;
    std::string error;
    const std::unique_ptr<dvd::Source> source = dvd::OpenDiscSource(Dvd, error);
    EXPECT_NE(source, nullptr) << error;
    if (!source) return c;
    c.Failure = source->TitleFailure(Title);
    if (!c.Failure.empty()) return c;
    dvd::RunSettings settings;
    settings.Title = Title;
    testing::internal::CaptureStderr();
    for (int kind : {kOutputKindAudio, kOutputKindVideo}) {
        if (kind == kOutputKindVideo && !Pictures) continue;
        ConvertHarness h;
        settings.Callbacks = h.Callbacks();
        settings.OutputKind = kind;
        std::uint8_t result;
        std::string failure;
        if (kind == kOutputKindAudio) {
            dvd::ConvertRun run(*source, settings);
            result = run.Execute();
            failure = run.Failure();
        } else {
            dvd::VideoRun run(*source, settings);
            result = run.Execute();
            failure = run.Failure();
        }
        // A title of which too little can be read fails its run, saying so.
        if (result == dcrDecodingError && !failure.empty()) {
            c.Failure = failure;
            break;
        }
        EXPECT_EQ(result, dcrDone) << failure;
        EXPECT_EQ(h.Files.size(), 1u);
        if (h.Files.size() == 1) (kind == kOutputKindAudio ? c.Sound : c.Pictures) = std::move(h.Files[0]);
    }
    testing::internal::GetCapturedStderr();
    return c;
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

// How much the left channel of Got from First to End differs from Whole's Lag frames later (Lag may be
// negative): the energy of the difference to the energy of Whole's there. The sound after a stretch
// that was not read is decoded anew, and a decoder's dither differs from the whole title's in the last
// bits (under 2 % of the noise's energy); the same noise a sample off differs by a quarter of it.
double Residual(const OutputFile& Got, const OutputFile& Whole, std::size_t First, std::size_t End,
                long Lag) {
    double differ = 0, whole = 0;
    for (std::size_t i = First; i < End; ++i) {
        const long j = long(i) + Lag;
        const double w =
            j < 0 || std::size_t(j) * 2 >= Whole.Samples.size() ? 0.0 : Whole.Samples[2 * std::size_t(j)];
        differ += (Got.Samples[2 * i] - w) * (Got.Samples[2 * i] - w);
        whole += w * w;
    }
    return whole > 0 ? differ / whole : differ;
}

// The title seconds the lost stretches of the title (whose cells lie at Cells) play, merged where they
// meet.
std::vector<std::pair<double, double>> GapsOf(const std::vector<Stretch>& Cells,
                                              const std::vector<Stretch>& Lost, double Duration) {
    std::vector<std::pair<double, double>> gaps;
    for (const Stretch& cell : Cells)
        for (const Stretch& lost : Lost) {
            const std::int64_t first = std::max(lost.first, cell.first),
                               end = std::min(lost.second, cell.second);
            if (first >= end) continue;
            const double from = TitleSeconds(first, Cells, Duration), to = TitleSeconds(end, Cells, Duration);
            if (!gaps.empty() && std::abs(gaps.back().second - from) < kGapTolerance)
                gaps.back().second = std::max(gaps.back().second, to);
            else
                gaps.emplace_back(from, to);
        }
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

// Holds the sound of the title converted from a copy against the whole copy's: as long; silent as long
// as its lost stretches play, there and nowhere else; and between its gaps sample for sample the same,
// each stretch at most a picture off where a gap came before it (a cell's time is given in pictures,
// and a stretch whose cell's start was lost is placed by its own pictures' times).
void ExpectReadableSound(const OutputFile& Got, const OutputFile& Whole,
                         const std::vector<std::pair<double, double>>& Gaps, double Duration) {
    ASSERT_GT(Whole.Audio.SampleRate, 0);
    const double rate = Whole.Audio.SampleRate;
    EXPECT_NEAR(Got.Seconds(), Whole.Seconds(), 0.05);
    const auto silences = Silences(Got);
    double silent = 0, expected = 0;
    for (const auto& [from, to] : Gaps)
        expected += to - from;
    for (const auto& [first, end] : silences) {
        const double from = double(first) / rate, to = double(end) / rate;
        silent += to - from;
        EXPECT_TRUE(std::any_of(
            Gaps.begin(), Gaps.end(),
            [&](const auto& G) { return from > G.first - kGapTolerance && to < G.second + kGapTolerance; }))
            << "silent from " << from << " s to " << to << " s, where every sector was read";
    }
    EXPECT_NEAR(silent, expected, kGapTolerance * double(std::max<std::size_t>(Gaps.size(), 1)));
    EXPECT_LE(silences.size(), Gaps.size());
    // The stretches between the silences, each held against the whole title at the lag that fits it,
    // window by window.
    const std::size_t frames =
        std::min(Got.Samples.size() / 2, std::size_t((Duration - kSettleAfter) * rate));
    const long mostLag = long(kPictureMs * rate / 1000);
    const std::size_t window = std::size_t(kResidualWindow * rate);
    for (std::size_t s = 0; s <= silences.size(); ++s) {
        const std::size_t from = s == 0 ? 0 : silences[s - 1].second + std::size_t(kSettleAfter * rate);
        const std::size_t before = std::size_t(kSettleBefore * rate);
        const std::size_t until =
            s < silences.size() ? (silences[s].first > before ? silences[s].first - before : 0) : frames;
        if (until <= from + std::size_t(kSettleAfter * rate)) continue;
        const std::size_t probe = std::min(until, from + kLagProbe);
        long lag = 0;
        double least = Residual(Got, Whole, from, probe, 0);
        for (long l = s == 0 ? 0 : -mostLag; l <= (s == 0 ? 0 : mostLag); ++l)
            if (const double differ = Residual(Got, Whole, from, probe, l); differ < least)
                least = differ, lag = l;
        std::size_t off = 0;
        for (std::size_t at = from; at < until; at += window)
            off += Residual(Got, Whole, at, std::min(until, at + window), lag) > kMostResidual;
        EXPECT_EQ(off, 0u) << "windows of " << kResidualWindow << " s that differ, from "
                           << double(from) / rate << " s to " << double(until) / rate << " s, " << lag
                           << " frames off";
    }
}

// Holds the pictures of the title converted from a copy against the whole copy's: as many, at the same
// times; each the whole copy's picture at its time, but around a lost stretch, where the last good
// picture before it holds (the first one after it, over a stretch lost at the title's start): never a
// picture the title does not show there.
void ExpectReadablePictures(const OutputFile& Got, const OutputFile& Whole,
                            const std::vector<std::pair<double, double>>& Gaps) {
    ASSERT_EQ(Got.Pictures.size(), Whole.Pictures.size());
    const std::size_t count = Got.Numbers.size();
    // The title's first picture read, shown from its start where that was lost.
    std::size_t opening = 0;
    while (opening < count && Got.Numbers[opening] == Got.Numbers.front())
        ++opening;
    if (opening == 0 || Got.Numbers.front() != Whole.Numbers[opening - 1]) opening = 0;
    std::size_t wrong = 0, heldOutside = 0;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(Got.Pictures[i].first, Whole.Pictures[i].first) << "picture " << i;
        if (Got.Numbers[i] == Whole.Numbers[i]) continue;
        const double t = Got.Pictures[i].first / 1000.0;
        const bool nearGap = std::any_of(Gaps.begin(), Gaps.end(), [&](const auto& G) {
            return t > G.first - kHeldBefore && t < G.second + kHeldAfter;
        });
        const bool held = i < opening || (i > 0 && Got.Numbers[i] == Got.Numbers[i - 1]);
        wrong += !held;
        heldOutside += held && !nearGap;
    }
    EXPECT_EQ(wrong, 0u) << "pictures that the title does not show there";
    EXPECT_EQ(heldOutside, 0u) << "pictures held where nothing was lost";
}

// The layouts: each part cut short, missing, longer than its place; a part's start zeroed after a part
// cut short; parts swapped, duplicated, another set's; cells past the set's end or running over the next
// one; the set's length too short; an image's entry starting early.
std::vector<Layout> Layouts(std::int64_t Parts) {
    std::vector<Layout> layouts = {{"whole parts"}};
    for (std::int64_t part = 0; part < Parts; ++part) {
        std::vector<std::int64_t> changed(std::size_t(part) + 1, 0);
        changed.back() = kChange;
        std::vector<bool> missing(std::size_t(part) + 1, false);
        missing.back() = true;
        const std::string name = "part " + std::to_string(part + 1);
        layouts.push_back({name + " cut short", changed});
        layouts.push_back({name + " missing", {}, missing});
        layouts.push_back({name + " longer than its place", {}, {}, changed});
    }
    layouts.push_back({"parts 3 and 4 missing", {}, {false, false, true, true}});
    layouts.push_back({"part 2's start zeroed after part 1 cut short", {kChange}, {}, {}, {0, kZeroed}});
    layouts.push_back({"parts 1 and 2 swapped", {}, {}, {}, {}, {2, 1}});
    layouts.push_back({"part 2 in part 4's place", {}, {}, {}, {}, {0, 0, 0, 2}});
    layouts.push_back({"the other title set's VOB in part 2's place", {}, {}, {}, {}, {0, kOtherSet}});
    for (const auto& [chain, cell] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}})
        layouts.push_back(
            {"title " + std::to_string(chain + 1) + "'s cell " + std::to_string(cell + 1) +
                 " past the set's end",
             {},
             {},
             {},
             {},
             {},
             [chain, cell](const fs::path& V) {
                 MoveCell(V, chain, cell,
                          std::uint32_t(2 * fs::file_size(PartsVideoTs() / "VTS_01_1.VOB") / kSectorSize));
             },
             [chain, cell](const std::vector<std::uint8_t>& Vts) {
                 return std::vector<Stretch>{ChainCells(Vts, chain)[std::size_t(cell)]};
             }});
    // A cell that names the next cell's sectors too, and one that starts inside the cell before: each
    // cell plays its own time.
    layouts.push_back({"title 1's cell 2 running on over cell 3", {}, {}, {}, {}, {}, [](const fs::path& V) {
                           const auto cells = ChainCells(ReadBytes(V / "VTS_01_0.IFO"), 0);
                           ChangeCell(V, 0, 1, [&](std::vector<std::uint8_t>& Vts, std::size_t At) {
                               PutU32(Vts, At + kCellLastSector,
                                      std::uint32_t((cells[2].first + cells[2].second) / 2));
                           });
                       }});
    layouts.push_back({"title 1's cell 3 starting inside cell 2", {}, {}, {}, {}, {}, [](const fs::path& V) {
                           ChangeCell(V, 0, 2, [&](std::vector<std::uint8_t>& Vts, std::size_t At) {
                               PutU32(Vts, At + kCellFirstSector, U32(Vts, At + kCellFirstSector) - kChange);
                           });
                       }});
    // The set's length in its information ending in title 1's second cell: the files hold the rest.
    layouts.push_back(
        {"the set's length in its information too short", {}, {}, {}, {}, {}, [](const fs::path& V) {
             for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
                 std::vector<std::uint8_t> vts = ReadBytes(V / name);
                 PutU32(vts, kVmgLastSector, U32(vts, kVmgLastSector) - std::uint32_t(2 * kPart));
                 WriteBytes(V / name, vts);
             }
         }});
    layouts.push_back({"an image whose entry of the title VOB starts early",
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       [](const fs::path& Image) {
                           const std::int64_t at = VobSectorIn(Image);
                           EXPECT_GE(at, kEarly);
                           CraftedImage(Image).SetExtent("VTS_01_1.VOB", std::uint64_t(at - kEarly),
                                                         std::uint32_t(kPart * kSectorSize));
                           return std::vector<Stretch>{};
                       }});
    return layouts;
}

TEST(CopyLayoutTest, EachTitleReadsItsOwnSectorsWhereTheyLie) {
    const Manifest manifest = ReadManifest("parts");
    const std::vector<std::uint8_t> vts = ReadBytes(PartsVideoTs() / "VTS_01_0.IFO");
    const std::int64_t sectors = std::int64_t(fs::file_size(PartsVideoTs() / "VTS_01_1.VOB") / kSectorSize);
    const CopyConverted whole[] = {Convert(Folder() + "parts", 0), Convert(Folder() + "parts", 1)};
    for (const Layout& layout : Layouts((sectors + kPart - 1) / kPart)) {
        SCOPED_TRACE(layout.Name);
        TempDir temp;
        auto [dvd, lost] = MakeCopy(temp.Path(), layout);
        const fs::path image = ImageOf(dvd);
        std::vector<std::pair<std::string, fs::path>> sources = {{"image", image}};
        if (layout.Image) {
            const auto more = layout.Image(image);
            lost.insert(lost.end(), more.begin(), more.end());
        } else {
            sources.insert(sources.begin(), {"folder", dvd});
        }
        // The image's parts are read as the folder's once placed: its titles' pictures tell nothing the
        // folder's do not, and only its sound is held against the whole copy's.
        for (const auto& [kind, source] : sources) {
            SCOPED_TRACE(kind);
            const bool pictures = source == sources.front().second;
            for (int title = 0; title < 2; ++title) {
                SCOPED_TRACE("title " + std::to_string(title + 1));
                const std::vector<Stretch> titleCells = ChainCells(vts, title);
                const bool none = std::all_of(titleCells.begin(), titleCells.end(), [&](const Stretch& C) {
                    return std::any_of(lost.begin(), lost.end(), [&](const Stretch& L) {
                        return L.first <= C.first && L.second >= C.second;
                    });
                });
                const CopyConverted got = Convert(source.string(), title, pictures);
                if (none) {
                    EXPECT_NE(got.Failure, "") << "nothing of it can be read";
                    EXPECT_TRUE(got.Failure.find("does not exist") != std::string::npos ||
                                got.Failure.find("past the end") != std::string::npos ||
                                got.Failure.find("holds the same sectors as") != std::string::npos)
                        << got.Failure;
                    // Where parts were lost, the first of them is named as not there, not a part before
                    // it as cut short.
                    const auto gone = std::find(layout.Missing.begin(), layout.Missing.end(), true);
                    if (gone != layout.Missing.end()) {
                        const std::string name = "VTS_01_" +
                                                 std::to_string(gone - layout.Missing.begin() + 1) + ".VOB" +
                                                 (kind == "image" ? " of " + source.string() : "");
                        EXPECT_NE(got.Failure.find(name + " does not exist"), std::string::npos)
                            << got.Failure;
                    }
                    continue;
                }
                const double duration = manifest.Titles[std::size_t(title)].Duration;
                const auto gaps = GapsOf(titleCells, lost, duration);
                // Less than a second of it left: no conversion (ReadTooLittle), and told so.
                if (got.Failure.starts_with("less than a second of the title could be read")) {
                    double left = duration;
                    for (const auto& [from, to] : gaps)
                        left -= to - from;
                    EXPECT_TRUE(dvd::ReadTooLittle(left, duration)) << left << " s left: " << got.Failure;
                    continue;
                }
                EXPECT_EQ(got.Failure, "");
                {
                    SCOPED_TRACE("audio run");
                    ExpectReadableSound(got.Sound, whole[title].Sound, gaps, duration);
                }
                if (!pictures) continue;
                SCOPED_TRACE("video run");
                ExpectReadableSound(got.Pictures, whole[title].Pictures, gaps, duration);
                ExpectReadablePictures(got.Pictures, whole[title].Pictures, gaps);
            }
        }
    }
}

// An image cut short within the first title set's VOBs: the first title reads as far as the image holds
// it and is silent after, its length kept; the second, all of it past the cut, cannot be read, telling
// how much of its part the image holds.
TEST(CopyLayoutTest, AnImageCutShortIsReadAsFarAsItHolds) {
    constexpr std::int64_t kHeld = 300; // sectors of the set's VOBs the image keeps
    TempDir temp;
    const fs::path whole = ImageOf(CopyDvdFolderTo(Folder() + "parts", fs::path(temp.Path()) / "whole"));
    const std::vector<std::uint8_t> image = ReadBytes(whole);
    const std::int64_t set = VobSectorIn(whole);
    ASSERT_GE(set, 0);
    const fs::path cut = fs::path(temp.Path()) / "cut.iso";
    WriteBytes(cut, std::vector<std::uint8_t>(image.begin(),
                                              image.begin() + std::ptrdiff_t((set + kHeld) * kSectorSize)));
    const std::int64_t sectors = std::int64_t(fs::file_size(PartsVideoTs() / "VTS_01_1.VOB") / kSectorSize);
    const std::vector<std::uint8_t> vts = ReadBytes(PartsVideoTs() / "VTS_01_0.IFO");
    const double duration = ReadManifest("parts").Titles[0].Duration;
    const CopyConverted got = Convert(cut.string(), 0), full = Convert(Folder() + "parts", 0);
    EXPECT_EQ(got.Failure, "");
    const auto gaps = GapsOf(ChainCells(vts, 0), {{kHeld, sectors}}, duration);
    ExpectReadableSound(got.Sound, full.Sound, gaps, duration);
    ExpectReadablePictures(got.Pictures, full.Pictures, gaps);
    EXPECT_EQ(Convert(cut.string(), 1).Failure,
              "VTS_01_1.VOB of " + cut.string() + " is cut short: it holds " + std::to_string(kHeld) +
                  " of the " + std::to_string(sectors) + " blocks of its part of title set 1's VOBs");
}

// What the cases below hand the test program they start afresh: the folder the copies lie in.
constexpr const char* kCopiesVariable = "VANTLOR_TEST_COPIES";
// The sectors at a part's start the drive cannot read.
constexpr std::int64_t kUnreadable = 16;

// Parts 1 and 2 cut short and part 2's first sectors unreadable, in a folder and in its image, both
// served by a daemon of the test's own that fails every read of those sectors, as a drive fails them:
// part 2 lies where its packs further in place it, not right after what part 1 holds nor ending where
// part 3 begins, and what could not be read is a gap where it lies. Each case in a process of its own,
// whose mounts no other process sees.
TEST(CopyLayoutTest, APartWhoseStartCannotBeReadLiesWherePacksFurtherInPlaceIt) {
    TempDir temp;
    const fs::path copies = fs::path(temp.Path()) / "copies", mount = fs::path(temp.Path()) / "mount";
    fs::create_directories(mount);
    if (const std::string why = testing_support::WhyNotInChild([&] {
            const std::string own = testing_support::MakeMountsPrivate();
            return own.empty() ? testing_support::TServedFolder(temp.Path(), mount).Why() : own;
        });
        !why.empty())
        GTEST_SKIP() << why;
    ImageOf(MakeCopy(copies, {"parts 1 and 2 cut short", {kChange, kChange / 2}}).first);
    testing_support::ExpectTestAgain("CopyLayoutTest.DISABLED_AServedPartWhoseStartCannotBeRead",
                                     {std::string(kCopiesVariable) + "=" + copies.string()}, {},
                                     testing_support::MakeMountsPrivate);
}

TEST(CopyLayoutTest, DISABLED_AServedPartWhoseStartCannotBeRead) {
    const char* copies = std::getenv(kCopiesVariable);
    ASSERT_NE(copies, nullptr) << "run by the case above alone";
    TempDir temp;
    const fs::path mount = fs::path(temp.Path()) / "mount";
    fs::create_directories(mount);
    // Where part 2's first sector lies in the folder's file and in the image.
    const std::vector<std::uint8_t> vob = ReadBytes(PartsVideoTs() / "VTS_01_1.VOB"),
                                    image = ReadBytes(fs::path(copies) / "dvd.iso");
    std::int64_t inImage = -1;
    for (std::size_t at = 0; inImage < 0 && at + kSectorSize <= image.size(); at += kSectorSize)
        if (std::equal(vob.begin() + kPart * kSectorSize, vob.begin() + (kPart + 1) * kSectorSize,
                       image.begin() + std::ptrdiff_t(at)))
            inImage = std::int64_t(at / kSectorSize);
    ASSERT_GE(inImage, 0);
    // A disc's drive fails whole error-correction blocks: the image's that hold part 2's first sectors,
    // and of part 1 what lies in them (the tool lays the parts end to end).
    const std::int64_t failFrom = inImage / dvd::kEccBlocks * dvd::kEccBlocks,
                       failTo =
                           (inImage + kUnreadable + dvd::kEccBlocks - 1) / dvd::kEccBlocks * dvd::kEccBlocks;
    struct Source {
        const char* Path;
        std::int64_t Offset, End; // the bytes of the file that fail
        std::vector<Stretch> Lost;
    } const sources[] = {
        {"dvd/VIDEO_TS/VTS_01_2.VOB",
         0,
         kUnreadable * kSectorSize,
         {{kPart - kChange, kPart + kUnreadable}, {2 * kPart - kChange / 2, 2 * kPart}}},
        {"dvd.iso",
         failFrom * std::int64_t(kSectorSize),
         failTo * std::int64_t(kSectorSize),
         {{kPart - kChange - (inImage - failFrom), kPart + (failTo - inImage)},
          {2 * kPart - kChange / 2, 2 * kPart}}},
    };
    testing_support::TServedFolder served(copies, mount.string());
    ASSERT_EQ(served.Why(), "");
    served.AnswerReads([&](const testing_support::TServedFolder::TRead& R) {
        for (const Source& source : sources)
            if (R.Path == source.Path && R.Offset < source.End &&
                source.Offset < R.Offset + std::int64_t(R.Size))
                return EIO;
        return 0;
    });
    const Manifest manifest = ReadManifest("parts");
    const std::vector<std::uint8_t> vts = ReadBytes(PartsVideoTs() / "VTS_01_0.IFO");
    for (const Source& source : sources) {
        SCOPED_TRACE(source.Path);
        for (int title = 0; title < 2; ++title) {
            SCOPED_TRACE("title " + std::to_string(title + 1));
            const std::string dvd = (mount / fs::path(source.Path).begin()->string()).string();
            const CopyConverted whole = Convert(Folder() + "parts", title), got = Convert(dvd, title);
            ASSERT_EQ(got.Failure, "");
            const double duration = manifest.Titles[std::size_t(title)].Duration;
            const auto gaps = GapsOf(ChainCells(vts, title), source.Lost, duration);
            ExpectReadableSound(got.Sound, whole.Sound, gaps, duration);
            ExpectReadableSound(got.Pictures, whole.Pictures, gaps, duration);
            ExpectReadablePictures(got.Pictures, whole.Pictures, gaps);
        }
    }
}

} // namespace
