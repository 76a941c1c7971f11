// skinlint FOLDER: lists what the skin in FOLDER lacks for the application, one problem a line.
// Exit status 0 when the skin is complete, 1 when problems were found, 2 on wrong use.
#include "tools/skinlint/SkinLint.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: skinlint FOLDER\n"
                     "Checks %s and %s in FOLDER and prints one line per problem.\n",
                     kFormSkinFile, kMainFormSkinFile);
        return 2;
    }
    const auto Problems = LintSkinFolder(argv[1]);
    for (const auto& P : Problems)
        std::printf("%s\n", P.c_str());
    return Problems.empty() ? 0 : 1;
}
