#pragma once
// Test helpers shared by every test folder: a fresh folder under the system's temporary folder,
// removed with everything in it when the test ends; and an environment variable set for the length of
// a test.
#include "platform/core/PrivateFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The names of the entries right in Folder, in order (none where it cannot be listed).
inline std::vector<std::string> EntriesOf(const std::string& Folder) {
    std::vector<std::string> Names;
    std::error_code Ignored;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ignored))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// The bytes of the file at Path ("" where it cannot be read), read in one piece: a character at a time,
// a disc's files took seconds under the sanitizers.
inline std::string FileBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary | std::ios::ate);
    const std::streamoff Size = In ? std::streamoff(In.tellg()) : 0;
    std::string Bytes(Size > 0 ? std::size_t(Size) : 0, '\0');
    In.seekg(0);
    if (!In.read(Bytes.data(), std::streamsize(Bytes.size()))) Bytes.clear();
    return Bytes;
}

// Every entry below Folder with its bytes (a folder as "<folder>"): what must be left as it was found.
inline std::map<std::string, std::string> SnapshotOf(const std::string& Folder) {
    std::map<std::string, std::string> Entries;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder)) {
        std::string& Bytes = Entries[Entry.path().string()] = "<folder>";
        if (Entry.is_regular_file()) Bytes = FileBytes(Entry.path().string());
    }
    return Entries;
}

// The names and files of a folder a test works in, which this object does not own: the folder of the
// test that started this process afresh, say (TempFolder owns one).
class TFolderNames {
public:
    explicit TFolderNames(std::string Path) : FPath(std::move(Path)) {}

    // The folder without a trailing separator, and a name inside it.
    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

    // Writes Content to Name (below the folder), making the parent folders; returns the full name.
    std::string Write(const std::string& Name, const std::string& Content) const {
        std::filesystem::path path = *this / Name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Content;
        return path.string();
    }
    // The names of the entries right in the folder, in order.
    std::vector<std::string> Entries() const { return EntriesOf(FPath); }
    // The bytes of Name below the folder ("" when there is no such file).
    std::string Read(const std::string& Name) const { return FileBytes(*this / Name); }

private:
    std::string FPath;
};

namespace detail {
// The private folder a TempFolder owns: made before the names of it.
class TTestFolder {
protected:
    TTestFolder() : FFolder(kTestFolderKind, false) {
        static const bool Swept = (RemoveDeadPrivateFolders(kTestFolderKind), true);
        (void)Swept;
        if (FFolder.Path().empty()) throw std::runtime_error("cannot make a temp folder");
    }
    static constexpr const char* kTestFolderKind = "test";
    TPrivateFolder FFolder;
};
} // namespace detail

// A test's folder is a private folder of the test process that goes with its object alone (tests end
// the process's private folders themselves); where a crash or a timeout's kill left one, the next test
// process sweeps it.
class TempFolder : private detail::TTestFolder, public TFolderNames {
public:
    TempFolder() : TFolderNames(FFolder.Path()) {}
    ~TempFolder() {
        // Emptied here whatever its depth; the private folder itself goes with FFolder.
        std::error_code ignored;
        std::filesystem::directory_iterator Entry(Path(), ignored), End;
        for (; Entry != End; Entry.increment(ignored))
            std::filesystem::remove_all(Entry->path(), ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Removes the folders of test processes that have ended, as the first folder of a process does: a
    // process that ended without its objects' end (an _exit) leaves its own.
    static void RemoveThoseOfEndedProcesses() { RemoveDeadPrivateFolders(kTestFolderKind); }
};

class ScopedEnv {
public:
    // Sets the variable, or removes it for an empty optional.
    ScopedEnv(const char* Name, std::optional<std::string> Value) : FName(Name) {
        if (const char* old = std::getenv(Name)) FOld = old;
        if (Value)
            setenv(Name, Value->c_str(), 1);
        else
            unsetenv(Name);
    }
    ~ScopedEnv() {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

} // namespace testing_support
