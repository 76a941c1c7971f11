// vantlor_skinart ENVFILE BINDIR: draws the application's skin into BINDIR/Skins/Vantlor/ and its
// pictures into BINDIR, then checks the result with the skin lint; any problem fails the build.
#include "tools/skinart/SkinArt.h"

#include "platform/core/Exception.h"
#include "tools/skinlint/SkinLint.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantlor_skinart ENVFILE BINDIR\n");
        return 2;
    }
    try {
        std::string Bin = argv[2];
        if (Bin.back() != '/') Bin += '/';
        WriteSkins(Bin + kSkinFolder);
        WritePictures(Bin, argv[1]);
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
