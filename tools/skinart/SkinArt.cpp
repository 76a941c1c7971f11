// vantlor_skinart ENVFILE BINDIR: draws the application's skin into BINDIR/Skins/Vantlor/ and its
// pictures into BINDIR (the controls' own under BINDIR/Pictures/), then checks the result with the skin lint; any problem fails the build.
#include "tools/skinart/SkinArt.h"

#include "platform/core/Exception.h"
#include "tools/skinlint/SkinLint.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>

namespace {
// Hands back what cairo and fontconfig keep for the process, so that a leak check of the build
// sees only our own allocations.
struct TReleaseFontCaches {
    ~TReleaseFontCaches() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantlor_skinart ENVFILE BINDIR\n");
        return 2;
    }
    const TReleaseFontCaches Release;
    try {
        std::string Bin = argv[2];
        if (Bin.back() != '/') Bin += '/';
        WriteSkins(Bin + kSkinFolder);
        WritePictures(Bin, argv[1]);
        WriteControlPictures(Bin + kControlPictureFolder);
        auto Problems = LintSkinFolder(Bin + kSkinFolder);
        const auto More = LintRuntimePictures(Bin, argv[1]);
        Problems.insert(Problems.end(), More.begin(), More.end());
        for (const auto& P : Problems)
            std::fprintf(stderr, "vantlor_skinart: %s\n", P.c_str());
        return Problems.empty() ? 0 : 1;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "vantlor_skinart: %s\n", E.what());
        return 1;
    }
}
