#pragma once
// What the label, status bar and bevel tests share: the fixture skin with label descriptions, a
// bitmap's colours and a PNG of a rendering under build/pngs/.

#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Codec.h"

#include <filesystem>
#include <set>

namespace skin_controls_test {

// The skin's button colours, distinct from the system's. The section follows a suite's last
// description (the fixture writes the descriptions' sections last).
constexpr TColor kSkinHighlight = 0xF0F0E0;
constexpr TColor kSkinShadow = 0x606070;
constexpr TColor kSkinFace = 0xC0D0D0;
inline std::string SkinColoursSection() {
    return "\n[SKINCOLORS]\ncbtnhighlight=" + std::to_string(kSkinHighlight) +
           "\ncbtnshadow=" + std::to_string(kSkinShadow) + "\ncbtnface=" + std::to_string(kSkinFace) + "\n";
}

// Every colour of a bitmap.
inline std::set<TColor> Colours(TBitmap& B) {
    std::set<TColor> S;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            S.insert(B.Canvas()->Pixels(X, Y));
    return S;
}

// Whether two bitmaps of the same size hold the same pixels.
inline bool SamePixels(TBitmap& A, TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            if (A.Canvas()->Pixels(X, Y) != B.Canvas()->Pixels(X, Y)) return false;
    return true;
}

inline void SaveRenderPng(TBitmap& B, const std::string& Name) {
    const std::string Folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Folder);
    TBitmap Opaque;
    Opaque.Assign(&B);
    Opaque.SetPixelFormat(pf24bit);
    TFileStream Out(Folder + "/" + Name, fmCreate);
    gdi::WritePng(Out, *Opaque.Surface());
}

} // namespace skin_controls_test
