#pragma once
// A temporary folder standing in for the executable's folder, with the user's home (and so the
// documents folder) and the temporary folder inside it, so that nothing is written elsewhere.
#include "platform/core/Files.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class AppFolder {
public:
    AppFolder()
        : FHome("HOME", FRoot / "home"), FConfig("XDG_CONFIG_HOME", FRoot / "home/.config"),
          FDocuments("XDG_DOCUMENTS_DIR", std::nullopt), FTmp("TMPDIR", FRoot / "tmp") {
        std::filesystem::create_directories(FRoot / "bin");
        std::filesystem::create_directories(FRoot / "home");
        std::filesystem::create_directories(FRoot / "tmp");
        SetExecutableFolderForTesting(Bin());
    }
    ~AppFolder() { SetExecutableFolderForTesting(""); }

    // The stand-in executable folder, with a trailing separator.
    std::string Bin() const { return FRoot / "bin/"; }
    std::string Home() const { return FRoot / "home"; }
    std::string Tmp() const { return FRoot / "tmp"; }

    void Write(const std::string& RelativeToBin, const std::string& Content) const {
        std::filesystem::path path = Bin() + RelativeToBin;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Content;
    }
    std::string Read(const std::string& RelativeToBin) const {
        std::ifstream in(Bin() + RelativeToBin, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    TempFolder FRoot;
    ScopedEnv FHome, FConfig, FDocuments, FTmp;
};

} // namespace testing_support
