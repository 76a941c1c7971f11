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
        : home_("HOME", root_ / "home"), config_("XDG_CONFIG_HOME", root_ / "home/.config"),
          documents_("XDG_DOCUMENTS_DIR", std::nullopt), tmp_("TMPDIR", root_ / "tmp") {
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(root_ / "home");
        std::filesystem::create_directories(root_ / "tmp");
        SetExecutableFolderForTesting(Bin());
    }
    ~AppFolder() { SetExecutableFolderForTesting(""); }

    // The stand-in executable folder, with a trailing separator.
    std::string Bin() const { return root_ / "bin/"; }
    std::string Home() const { return root_ / "home"; }
    std::string Tmp() const { return root_ / "tmp"; }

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
    TempFolder root_;
    ScopedEnv home_, config_, documents_, tmp_;
};

} // namespace testing_support
