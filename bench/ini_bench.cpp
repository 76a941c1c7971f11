// Settings files and skin descriptions at sizes a damaged or very large skin reaches: listing the
// keys of a 50,000-key section, reading every one of them, and loading a 900 KB skin description.
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "skin/model/SkinData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Builds large ini inputs and times reading them back. The two section benchmarks share one
// in-memory section, made before timing starts, and differ in whether they list its keys or look
// each one up by name. The skin benchmark goes through a real file in the temporary directory,
// which it writes first, loads in the timed loop and removes at the end.
constexpr int kSectionKeys = 50000;
constexpr int kSkinControls = 3500; // about 900 KB of description

std::unique_ptr<TMemIniFile> LargeSection() {
    TStringList lines;
    lines.Add("[Big]");
    for (int i = 0; i < kSectionKeys; ++i)
        lines.Add("key" + std::to_string(i) + "=value " + std::to_string(i));
    auto ini = std::make_unique<TMemIniFile>("");
    ini->SetStrings(&lines);
    return ini;
}

void BM_ReadSection50000Keys(benchmark::State& state) {
    auto ini = LargeSection();
    TStringList keys;
    for (auto _ : state) {
        ini->ReadSection("Big", &keys);
        benchmark::DoNotOptimize(keys.Count());
    }
}
BENCHMARK(BM_ReadSection50000Keys)->Unit(benchmark::kMillisecond);

void BM_ReadEveryKeyOf50000(benchmark::State& state) {
    auto ini = LargeSection();
    for (auto _ : state) {
        // Summing the lengths makes each lookup count towards a result that is used. With every
        // value found whole the total is 538,890: 50,000 times the 6 characters of "value " plus
        // 238,890 digits. Building the key names is part of the measured time.
        std::size_t total = 0;
        for (int i = 0; i < kSectionKeys; ++i)
            total += ini->ReadString("Big", "key" + std::to_string(i), "").size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadEveryKeyOf50000)->Unit(benchmark::kMillisecond);

// A skin description without pictures: thousands of areas, objects and controls, each control with
// a section of its own.
std::string LargeSkinFile() {
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vantlor-bench-skin-" + std::to_string(::getpid()) + ".ini"))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    out << "[VERSION]\nskinname=Large\n[PICTURES]\npicture=\n[CURSORS]\n[FORMINFO]\nclientrect=5,35,205,"
           "140\n";
    // Each count has to match the number of entries its loop writes; the objects list is left
    // empty.
    out << "[SKINAREAS]\ncount=" << kSkinControls << "\n";
    for (int i = 0; i < kSkinControls; ++i)
        out << i << "=area" << i << ":1,2,30,40\n";
    out << "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=" << kSkinControls << "\n";
    for (int i = 0; i < kSkinControls; ++i)
        out << i << "=control" << i << ":button\n";
    // The section name repeats the name given in the controls list: entry "7=control7:button" goes
    // with [control7]. For a four-digit index this section is 208 bytes, and its two list entries
    // add 24 each.
    for (int i = 0; i < kSkinControls; ++i)
        out << "[control" << i << "]\npictureindex=0\nskinrect=0,0,40,20\nfontname=Verdana\n"
            << "fontheight=14\nfontcolor=0\nactivefontcolor=255\ndownfontcolor=65280\n"
            << "disabledfontcolor=8421504\nactiveskinrect=40,0,80,20\ndownskinrect=80,0,120,20\n";
    // The stream is flushed and closed by its destructor on return, so the caller can take the
    // file's size at once.
    return path;
}

void BM_LoadLargeSkinDescription(benchmark::State& state) {
    const std::string path = LargeSkinFile();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        // A new object for each load, so nothing is left over from an earlier one; its
        // construction and destruction are timed too.
        TspSkinData skin(nullptr);
        skin.LoadFromFile(path);
        benchmark::DoNotOptimize(skin.CtrlList.size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargeSkinDescription)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
