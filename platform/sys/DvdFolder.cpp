/*
 * Finds out which folder holds a DVD's files and answers lookups from that one listing. The
 * constructor first lists the given folder and its VIDEO_TS folders into places, then chooses the
 * single place with regular DVD files or records a conflict. Later queries read only the stored
 * places, so they agree with each other but do not see changes made to the folder afterwards. When
 * no place is chosen, the lookups return empty results.
 */
#include "platform/sys/DvdFolder.h"

#include "platform/core/Text.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kVideoTs = "VIDEO_TS";
// The spellings of the VIDEO_TS folder the disc library looks in by itself, in its order.
constexpr const char* kLibrarySpellings[] = {"VIDEO_TS", "video_ts"};
// A DVD file's name: VIDEO_TS or VTS_nn_n, then one of the extensions.
constexpr std::size_t kDvdStemSize = 8;
constexpr const char* kTitleSetStart = "VTS_";
constexpr const char* kDvdExtensions[] = {".IFO", ".BUP", ".VOB"};
constexpr std::size_t kDvdExtensionSize = 4;

using DirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

// Guards the watch function, which tests may replace while another thread lists a folder.
std::mutex gListingWatchLock;
std::function<void(const std::string&)> gListingWatch;

DirPtr OpenDir(const std::string& Path) {
    {
        std::lock_guard<std::mutex> lock(gListingWatchLock);
        // The watch runs with the lock held, and std::mutex is not recursive. A watch must
        // therefore not list a DVD folder or replace itself from inside the call.
        if (gListingWatch) gListingWatch(Path);
    }
    return DirPtr(::opendir(Path.c_str()), ::closedir);
}

// A folder that is not there is no place; one that does not answer tells why.
void NoteListFailure(int& Error) {
    // Reads errno, so it must follow the failed call directly. The first error is kept, and later
    // ones do not replace it.
    if (errno != ENOENT && errno != ENOTDIR && Error == 0) Error = errno;
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

bool IsDotName(const char* Name) {
    return std::strcmp(Name, ".") == 0 || std::strcmp(Name, "..") == 0;
}

bool IsRegularAt(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Two items give "a and b", three give "a, b and c".
std::string JoinedWithAnd(const std::vector<std::string>& Items) {
    std::string text;
    for (std::size_t i = 0; i < Items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == Items.size() ? " and " : ", ") + Items[i];
    return text;
}

} // namespace

bool IsVideoTsName(const std::string& Name) {
    return ::strcasecmp(Name.c_str(), kVideoTs) == 0;
}

bool IsDvdFileName(const std::string& Name) {
    // The exact length of 12 is checked first, which makes the cuts and the fixed positions in the
    // stem below valid.
    if (Name.size() != kDvdStemSize + kDvdExtensionSize) return false;
    const std::string upper = UpperCase(Name);
    const std::string extension = upper.substr(kDvdStemSize);
    if (std::find(std::begin(kDvdExtensions), std::end(kDvdExtensions), extension) ==
        std::end(kDvdExtensions))
        return false;
    const std::string stem = upper.substr(0, kDvdStemSize);
    // In "VTS_01_0.IFO" the digits stand at positions 4, 5 and 7, with an underscore at 6.
    return stem == kVideoTs || (stem.compare(0, std::strlen(kTitleSetStart), kTitleSetStart) == 0 &&
                                IsDigit(stem[4]) && IsDigit(stem[5]) && stem[6] == '_' && IsDigit(stem[7]));
}

TDvdFolder::TDvdFolder(const std::string& Folder) {
    // Must come before the choice, which works on the places and entries gathered here.
    Look(Folder);
    Choose();
}

bool TDvdFolder::Place::HoldsFiles() const {
    return std::any_of(Entries.begin(), Entries.end(), [](const Entry& E) { return E.Regular; });
}

void TDvdFolder::Look(const std::string& Folder) {
    struct stat st {};
    DirPtr dir = OpenDir(Folder);
    if (::stat(Folder.c_str(), &st) != 0 || !dir) {
        NoteListFailure(FError);
        return;
    }
    // The entries of a place that bear a DVD file's name; the names of the VIDEO_TS folders.
    const auto list = [this](DIR* Dir, Place& Into, std::vector<std::string>* Folders) {
        while (const dirent* entry = ::readdir(Dir)) {
            const std::string name = entry->d_name;
            if (IsDotName(entry->d_name)) continue;
            if (IsDvdFileName(name))
                Into.Entries.push_back({name, IsRegularAt(Into.Path + "/" + name)});
            else if (Folders && IsVideoTsName(name))
                Folders->push_back(name);
        }
        // Sorting without regard to case puts "a.ifo" and "A.IFO" next to each other. The check
        // for duplicate names compares only neighbours and relies on this; the second key makes
        // the order repeatable.
        std::sort(Into.Entries.begin(), Into.Entries.end(), [](const Entry& A, const Entry& B) {
            const std::string a = UpperCase(A.Name), b = UpperCase(B.Name);
            return a != b ? a < b : A.Name < B.Name;
        });
    };
    // The given folder is always place 0 and has no names of its own. LibraryFindsThem counts on
    // that position.
    FPlaces.push_back({Folder, {}, st.st_dev, st.st_ino, {}});
    std::vector<std::string> folders;
    list(dir.get(), FPlaces.back(), &folders);
    dir.reset();
    // The library's spellings first, in its order; then the others by name.
    std::sort(folders.begin(), folders.end(), [](const std::string& A, const std::string& B) {
        const auto rank = [](const std::string& Name) {
            return std::find(std::begin(kLibrarySpellings), std::end(kLibrarySpellings), Name) -
                   std::begin(kLibrarySpellings);
        };
        // Spellings outside the library's list share the rank 2, one past its last index, and so
        // follow in name order.
        return rank(A) != rank(B) ? rank(A) < rank(B) : A < B;
    });
    for (const std::string& name : folders) {
        const std::string path = Folder + "/" + name;
        // A file named VIDEO_TS and a link that leads nowhere are passed over without an error.
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // A folder reached again (a link to the folder itself, two links to one folder) is one place.
        const auto same = std::find_if(FPlaces.begin(), FPlaces.end(), [&st](const Place& P) {
            return P.Device == st.st_dev && P.Inode == st.st_ino;
        });
        if (same != FPlaces.end()) {
            // Listing the same folder as a second place would make its files look like two discs
            // and cause a false conflict. The extra name is kept because the library may reach the
            // folder by it.
            same->Names.push_back(name);
            continue;
        }
        DirPtr inner = OpenDir(path);
        if (!inner) {
            NoteListFailure(FError);
            continue;
        }
        FPlaces.push_back({path, {name}, st.st_dev, st.st_ino, {}});
        list(inner.get(), FPlaces.back(), nullptr);
    }
}

void TDvdFolder::Choose() {
    std::vector<std::string> holders;
    // Only regular files make a place a holder. If there is none, the choice stays at -1 with no
    // conflict text, which means that no disc was found.
    for (std::size_t p = 0; p < FPlaces.size(); ++p)
        if (FPlaces[p].HoldsFiles()) {
            holders.push_back(Told(FPlaces[p]));
            FChosen = static_cast<int>(p);
        }
    if (holders.size() > 1) {
        // Takes back the index the loop left behind, so that every lookup returns nothing for a
        // folder in conflict.
        FChosen = -1;
        FConflict = JoinedWithAnd(holders) +
                    " each hold a DVD's files, and which of them is the disc cannot be told: open the one "
                    "meant itself";
        return;
    }
    if (FChosen < 0) return;
    const Place& place = FPlaces[std::size_t(FChosen)];
    const Entry* last = nullptr;
    for (const Entry& entry : place.Entries) {
        if (!entry.Regular) continue;
        // Entries that are not regular are skipped, so the comparison is between neighbouring
        // regular files. "VTS_01_0.IFO" beside "vts_01_0.ifo" makes the folder unreadable as one
        // disc.
        if (last && ::strcasecmp(last->Name.c_str(), entry.Name.c_str()) == 0) {
            FConflict = (place.Names.empty() ? std::string("the folder") : place.Names.front()) +
                        " holds both " + last->Name + " and " + entry.Name +
                        ", and which of them is the disc's cannot be told";
            FChosen = -1;
            return;
        }
        last = &entry;
    }
}

std::string TDvdFolder::Told(const Place& P) const {
    return P.Names.empty() ? "the folder itself" : P.Names.front();
}

std::string TDvdFolder::Find(const std::string& Name) const {
    if (FChosen < 0) return {};
    const Place& place = FPlaces[std::size_t(FChosen)];
    // At most one regular entry can match, since a place with two spellings of a name was turned
    // down when choosing.
    for (const Entry& entry : place.Entries)
        if (entry.Regular && ::strcasecmp(entry.Name.c_str(), Name.c_str()) == 0)
            return place.Path + "/" + entry.Name;
    return {};
}

std::string TDvdFolder::PlaceOf(const std::string& Name, bool* Listed) const {
    if (Listed) *Listed = false;
    if (FChosen < 0) return {};
    const Place& place = FPlaces[std::size_t(FChosen)];
    // Unlike Find, this also accepts entries that are not regular files, so a caller can see what
    // stands in the file's place.
    for (const Entry& entry : place.Entries)
        if (::strcasecmp(entry.Name.c_str(), Name.c_str()) == 0) {
            if (Listed) *Listed = true;
            return place.Path + "/" + entry.Name;
        }
    // Nothing of that name was listed, so the path is built with the name as the caller wrote it.
    return place.Path + "/" + Name;
}

std::vector<std::string> TDvdFolder::Files() const {
    std::vector<std::string> files;
    if (FChosen < 0) return files;
    const Place& place = FPlaces[std::size_t(FChosen)];
    for (const Entry& entry : place.Entries)
        if (entry.Regular) files.push_back(place.Path + "/" + entry.Name);
    return files;
}

bool TDvdFolder::LibraryFindsThem() const {
    // Without a chosen place there are no files that the library could miss.
    if (FChosen < 0) return true;
    // The places the library looks in, in its order, each once.
    std::vector<int> order{0};
    // Place 0 is already in the order. A folder known by both spellings is added once, at the
    // earlier one.
    for (const char* spelling : kLibrarySpellings)
        for (std::size_t p = 0; p < FPlaces.size(); ++p) {
            const std::vector<std::string>& names = FPlaces[p].Names;
            if (std::find(names.begin(), names.end(), spelling) != names.end() &&
                std::find(order.begin(), order.end(), int(p)) == order.end())
                order.push_back(int(p));
        }
    // Files in a folder spelled "Video_TS", for example, are out of the library's reach.
    if (std::find(order.begin(), order.end(), FChosen) == order.end()) return false;
    // Any DVD-named entry in another searched place counts, even one that is not a regular file or
    // comes later in the order, because the library might take it for a name the chosen place
    // lacks.
    for (int p : order)
        if (p != FChosen && !FPlaces[std::size_t(p)].Entries.empty()) return false;
    const std::vector<Entry>& entries = FPlaces[std::size_t(FChosen)].Entries;
    // An entry in the chosen place that is not regular would be taken by the library too, though
    // it is not one of the disc's files.
    return std::all_of(entries.begin(), entries.end(), [](const Entry& E) { return E.Regular; });
}

void WatchDvdFolderListings(std::function<void(const std::string& Folder)> Watch) {
    std::lock_guard<std::mutex> lock(gListingWatchLock);
    gListingWatch = std::move(Watch);
}
