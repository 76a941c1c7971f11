// A loose VOB file scanned as a title through the engine.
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
    }
    return 0;
}
