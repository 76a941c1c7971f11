// The environment file beside the executable, as scrambled on disk.
#include "app/EnvLoader.h"
#include "platform/core/Exception.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = (fuzz::ScratchFolder() / "Vantlor.dat").string();
    fuzz::WriteFile(path, Data, Size);
    try {
        TarselVCEnvLoader loader;
        loader.Load(path);
    } catch (const Exception&) {
    }
    return 0;
}
