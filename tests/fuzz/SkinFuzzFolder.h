// The skin folder the skin fuzz targets share: the input becomes its Skin.ini, next to a few small
// pictures under the names the seeds use, so that descriptions that name them load them.
//   frame.bmp 8 x 6, mask.bmp 8 x 6, parts.bmp 4 x 4, sub/photo.jpg 5 x 3: flat colour;
//   look.bmp 120 x 80: each pixel carries its coordinates, so every part cut from it differs;
//   lookmask.bmp 120 x 80: black with white corners (the corners are cut off where it is a mask).
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "tests/fuzz/FuzzSupport.h"

#include <functional>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::filesystem::path& SkinFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = ScratchFolder() / "skin";
        std::filesystem::create_directories(f / "sub");
        auto write = [&](const char* name, int w, int h, bool jpeg,
                         const std::function<std::uint32_t(int, int)>& colour) {
            gdi::Surface s(w, h, 24);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    s.SetPixel(x, y, colour(x, y));
            TFileStream out((f / name).string(), fmCreate);
            if (jpeg)
                gdi::WriteJpeg(out, s);
            else
                gdi::WriteBmp(out, s);
        };
        auto flat = [](int, int) { return 0xFF336699u; };
        write("frame.bmp", 8, 6, false, flat);
        write("mask.bmp", 8, 6, false, flat);
        write("parts.bmp", 4, 4, false, flat);
        write("sub/photo.jpg", 5, 3, true, flat);
        constexpr int kW = 120, kH = 80;
        write("look.bmp", kW, kH, false, [](int x, int y) {
            return 0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 |
                   static_cast<std::uint32_t>(y * 3) << 8 | 0x40u;
        });
        write("lookmask.bmp", kW, kH, false, [](int x, int y) {
            const bool corner = (x < 3 || x >= kW - 3) && (y < 3 || y >= kH - 3);
            return corner ? 0xFFFFFFFFu : 0xFF000000u;
        });
        return f;
    }();
    return folder;
}

// Writes the input as the folder's Skin.ini and gives its path; empty for an input that names
// something outside the folder (a device or a pipe there would wait instead of failing).
inline std::string WriteSkinIni(const std::uint8_t* Data, std::size_t Size) {
    if (std::string_view(reinterpret_cast<const char*>(Data), Size).find("..") != std::string_view::npos)
        return {};
    const std::filesystem::path path = SkinFolder() / "Skin.ini";
    WriteFile(path, Data, Size);
    return path.string();
}

} // namespace fuzz
