// A loose VOB file scanned as a title through the engine, and the preview moved to the title's start,
// middle and end, so that the runs of time stamps the scan found are searched by the packs' clocks.
#include "engine/dvd/DVDEngine.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = (fuzz::ScratchFolder() / "VTS_01_1.VOB").string();
    fuzz::WriteFile(path, Data, Size);
    const char* paths[] = {path.c_str()};
    DVDEngine* engine = CreateDVDEngine();
    if (engine->OpenVOBFiles(paths, 1, nullptr, nullptr, nullptr, nullptr)) {
        DVDTitleInfo info{};
        engine->GetTitleInfo(0, &info);
        engine->SetTitle(0);
        for (double share : {0.0, 0.5, 1.0}) {
            engine->Seek(info.Duration * share);
            engine->RefreshFrame();
        }
    }
    return 0;
}
