// A skin folder's description: the INI text is the input, read from the shared skin folder
// (SkinFuzzFolder.h) so that descriptions that name its pictures load them.
#include "platform/core/Exception.h"
#include "skin/model/SkinData.h"
#include "tests/fuzz/SkinFuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = fuzz::WriteSkinIni(Data, Size);
    if (path.empty()) return 0;
    try {
        TspSkinData skin(nullptr);
        skin.LoadFromFile(path);
        TMemIniFile written("");
        skin.SaveToCustomIniFile(&written);
    } catch (const Exception&) {
    }
    try {
        TspCompressedStoredSkin stored(nullptr);
        stored.LoadFromIniFile(path);
    } catch (const Exception&) {
    }
    return 0;
}
