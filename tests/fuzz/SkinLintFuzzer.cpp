// The skin lint on a skin folder's description: the INI text is the input, written as the Skin.ini of
// the shared skin folder (SkinFuzzFolder.h). The lint reads what the loader reads and more (counts,
// rectangles, pictures), and must end on any text in about the loader's time.
#include "platform/core/Exception.h"
#include "tests/fuzz/SkinFuzzFolder.h"
#include "tools/skinlint/SkinLint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = fuzz::WriteSkinIni(Data, Size);
    if (path.empty()) return 0;
    try {
        LintSkinFile(path, false);
    } catch (const Exception&) {
    }
    return 0;
}
