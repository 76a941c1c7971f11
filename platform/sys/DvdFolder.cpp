#include "platform/sys/DvdFolder.h"

#include "platform/core/Text.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>

namespace {

constexpr const char* kVideoTs = "VIDEO_TS";
// The spellings the disc library opens by itself, in its order.
constexpr const char* kLibrarySpellings[] = {"VIDEO_TS", "video_ts"};

using DirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

DirPtr OpenDir(const std::string& Path) {
    return DirPtr(::opendir(Path.c_str()), ::closedir);
}

// A folder that is not there is looked for elsewhere; one that does not answer tells why.
void NoteListFailure(int& Error) {
    if (errno != ENOENT && errno != ENOTDIR && Error == 0) Error = errno;
}

bool IsFolderAt(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool IsVideoTsName(const std::string& Name) {
    return ::strcasecmp(Name.c_str(), kVideoTs) == 0;
}

std::vector<std::string> DvdFilePlaces(const std::string& Folder, int& Error) {
    Error = 0;
    std::vector<std::string> places{Folder};
    DirPtr dir = OpenDir(Folder);
    if (!dir) {
        NoteListFailure(Error);
        return places;
    }
    std::vector<std::string> found; // the VIDEO_TS folders it lists, in its order
    while (const dirent* entry = ::readdir(dir.get()))
        if (IsVideoTsName(entry->d_name) && IsFolderAt(Folder + "/" + entry->d_name))
            found.push_back(entry->d_name);
    const auto spelledByLibrary = [](const std::string& Name) {
        return std::find(std::begin(kLibrarySpellings), std::end(kLibrarySpellings), Name) !=
               std::end(kLibrarySpellings);
    };
    for (const char* spelling : kLibrarySpellings)
        if (std::find(found.begin(), found.end(), spelling) != found.end())
            places.push_back(Folder + "/" + spelling);
    for (const std::string& name : found)
        if (!spelledByLibrary(name)) places.push_back(Folder + "/" + name);
    return places;
}

std::string FindDvdFile(const std::string& Folder, const std::string& Name, int& Error) {
    std::vector<std::string> places = DvdFilePlaces(Folder, Error);
    for (const std::string& place : places) {
        DirPtr dir = OpenDir(place);
        if (!dir) {
            NoteListFailure(Error);
            continue;
        }
        // The first entry the folder lists whose name matches whatever its case, as the library takes it.
        while (const dirent* entry = ::readdir(dir.get()))
            if (::strcasecmp(entry->d_name, Name.c_str()) == 0) return place + "/" + entry->d_name;
    }
    if (Error == 0) Error = ENOENT;
    return {};
}

std::vector<std::string> DvdFolderFiles(const std::string& Folder) {
    int error = 0;
    std::vector<std::string> files;
    std::set<std::string> seen; // upper-case names
    for (const std::string& place : DvdFilePlaces(Folder, error)) {
        DirPtr dir = OpenDir(place);
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string path = place + "/" + entry->d_name;
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (seen.insert(UpperCase(entry->d_name)).second) files.push_back(path);
        }
    }
    return files;
}
