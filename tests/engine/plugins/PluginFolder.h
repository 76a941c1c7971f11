#pragma once
// A stand-in for the executable's folder holding the built plug-ins and the shipped format lists,
// so that presets name the plug-ins and read the lists as the application does, and every file a
// test writes stays in a temporary folder.
#include "app/Multilang.h"
#include "tests/app/AppFolder.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <string>

namespace testing_support {

class PluginFolder : public AppFolder {
public:
    PluginFolder() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(testing_support::BinDir())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("Encoder_", 0) == 0 || entry.path().extension() == ".Lst")
                fs::create_symlink(entry.path(), Bin() + name);
        }
    }
    // The language manager reads and writes in this folder; it goes with it.
    ~PluginFolder() { FreeLangManager(); }

    std::string Output(const std::string& Name) const { return Tmp() + "/" + Name; }
};

} // namespace testing_support
