// A DVD folder's information files opened through the engine, every title's information read, and
// the preview moved to the start, the middle and the end of each title, so that the title sets'
// cells, address maps and time maps are taken in and searched. The input is a run of records, each
// a 4-byte little-endian length and that many bytes: the first is VIDEO_TS.IFO, the next ones
// VTS_01_0.IFO, VTS_02_0.IFO and so on (the last record takes what is left when its length claims
// more). Each title set's title VOBs come in two parts, each looked at to place it in the set as its
// navigation packs would: a first of blank blocks followed by the bytes of the set's information file
// (looked at past blocks that are no packs), and a second of those bytes alone. The seeds are cut so
// from the generated test DVDs, each title set's record its information file followed by the start of
// its title VOBs: the parts carry the set's own navigation packs, where they do not lie.
#include "engine/dvd/DVDEngine.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
constexpr int kMaxTitleSets = 9;
constexpr std::size_t kBlankVobBytes = 8 * 2048;
// The moments moved to, as shares of a title's length, and the titles looked at.
constexpr double kMoments[] = {0.0, 0.5, 1.0};
constexpr int kMaxTitlesMoved = 4;
constexpr int kThreadEndPollMs = 1;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::filesystem::path folder = fuzz::ScratchFolder() / "VIDEO_TS";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::size_t at = 0;
    for (int file = 0; file <= kMaxTitleSets && at + 4 <= Size; ++file) {
        const std::size_t declared =
            Data[at] | (Data[at + 1] << 8) | (Data[at + 2] << 16) | (std::size_t(Data[at + 3]) << 24);
        at += 4;
        const std::size_t size = std::min(declared, Size - at);
        char name[32];
        if (file == 0)
            std::snprintf(name, sizeof(name), "VIDEO_TS.IFO");
        else
            std::snprintf(name, sizeof(name), "VTS_%02d_0.IFO", file);
        fuzz::WriteFile(folder / name, Data + at, size);
        if (file > 0) {
            std::vector<std::uint8_t> first(kBlankVobBytes, 0);
            first.insert(first.end(), Data + at, Data + at + size);
            std::snprintf(name, sizeof(name), "VTS_%02d_1.VOB", file);
            fuzz::WriteFile(folder / name, first.data(), first.size());
            std::snprintf(name, sizeof(name), "VTS_%02d_2.VOB", file);
            fuzz::WriteFile(folder / name, Data + at, size);
        }
        at += size;
    }

    DVDEngine* engine = CreateDVDEngine();
    if (engine->OpenIFOFile((folder / "VIDEO_TS.IFO").c_str())) {
        const int titles = engine->GetTitleCount();
        for (int t = 0; t < titles; ++t) {
            DVDTitleInfo info{};
            engine->GetTitleInfo(t, &info);
            if (t >= kMaxTitlesMoved) continue;
            engine->SetTitle(t);
            for (double share : kMoments) {
                engine->Seek(info.Duration * share);
                engine->RefreshFrame();
            }
        }
        engine->GetLanguageCount();
    }
    // The preview's threads end with the input: what one of them still held when the next input's leak
    // check ran was taken for a leak of that input.
    static_cast<dvd::DvdEngineImpl*>(engine)->CloseSource();
    while (dvd::JoinEndedReadingThreads() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(kThreadEndPollMs));
    return 0;
}
