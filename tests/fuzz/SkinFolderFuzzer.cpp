// A skin folder's description: the INI text is the input; the folder holds a few small pictures
// under the names the seeds use, so that descriptions that name them load them.
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "skin/model/SkinData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string_view>

namespace {

const std::filesystem::path& SkinFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = fuzz::ScratchFolder() / "skin";
        std::filesystem::create_directories(f / "sub");
        auto write = [&](const char* name, int w, int h, bool jpeg) {
            gdi::Surface s(w, h, 24);
            s.Fill(0xFF336699);
            TFileStream out((f / name).string(), fmCreate);
            if (jpeg)
                gdi::WriteJpeg(out, s);
            else
                gdi::WriteBmp(out, s);
        };
        write("frame.bmp", 8, 6, false);
        write("mask.bmp", 8, 6, false);
        write("parts.bmp", 4, 4, false);
        write("sub/photo.jpg", 5, 3, true);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // Names that leave the folder could reach devices and pipes, which wait instead of failing.
    if (std::string_view(reinterpret_cast<const char*>(Data), Size).find("..") != std::string_view::npos)
        return 0;
    const std::string path = (SkinFolder() / "Skin.ini").string();
    fuzz::WriteFile(path, Data, Size);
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
