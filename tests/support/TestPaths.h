#pragma once
// Where a test finds the build: the folders are worked out at run time from the test program's own
// place, so that no absolute path is compiled into a test and a clone in another folder reuses what
// the compiler cache holds.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

// The build folder: the nearest folder above the running program that holds CMakeCache.txt.
inline const std::string& BinaryDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        fs::path at = fs::read_symlink("/proc/self/exe").parent_path();
        for (; !at.empty() && at != at.root_path(); at = at.parent_path()) {
            if (fs::exists(at / "CMakeCache.txt")) return at.string();
        }
        throw std::runtime_error("the test program does not lie inside a build folder");
    }();
    return dir;
}

// The source tree the build was configured from.
inline const std::string& SourceDir() {
    static const std::string dir = [] {
        std::ifstream cache(BinaryDir() + "/CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);) {
            if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
        }
        throw std::runtime_error("CMakeCache.txt names no source folder");
    }();
    return dir;
}

// The runtime folder: the executables, their data files and the plug-in modules.
inline std::string BinDir() { return BinaryDir() + "/bin"; }

// The generated DVDs.
inline std::string DvdDir() { return BinaryDir() + "/dvd"; }

} // namespace testing_support
