/*
 * Finds PNG icons by name and size in the desktop's icon themes. A search starts in the chosen
 * theme, goes through the themes it inherits from, then the fallback theme, and ends with loose
 * pictures lying directly in the base folders. Each theme's index is read on first use and kept,
 * including the fact that a theme does not exist, so themes installed later are not seen by the
 * same object. Whether a picture exists is checked on disk at each search.
 */
#include "platform/sys/IconTheme.h"

#include "platform/core/IniFiles.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace sys {

namespace {

constexpr const char* kFallbackTheme = "hicolor";
constexpr const char* kDesktopTheme = "Adwaita";
constexpr const char* kIndexFile = "/index.theme";
constexpr const char* kThemeSection = "Icon Theme";
constexpr const char* kPictureExtension = ".png";
// A folder's size range around its size when the theme says no other.
constexpr int kDefaultThreshold = 2;

bool IsFile(const std::string& Path) {
    struct stat st;
    return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& Path) {
    struct stat st;
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> SplitList(const std::string& Text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= Text.size()) {
        // A missing comma gives npos, which is cut to the text's length; the next start then lies
        // past the end and stops the loop. "a,,b" gives a and b, as empty parts are dropped.
        const std::size_t end = std::min(Text.find(',', start), Text.size());
        std::string part = Trim(Text.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

} // namespace

// One picture folder of a theme, as its index describes it.
struct IconFolder {
    std::string Name;
    enum Kind { Fixed, Scalable, Ranged } Type = Ranged; // "Threshold" in the index
    int Size = 0;
    int MinSize = 0;
    int MaxSize = 0;
    int Reach = kDefaultThreshold; // a ranged folder serves sizes this far from its own

    // A ranged folder of size 48 with a reach of 2 serves 46 to 50. A scalable one goes by its own
    // limits and ignores its nominal size.
    bool Matches(int Want) const {
        switch (Type) {
        case Fixed:
            return Want == Size;
        case Scalable:
            return Want >= MinSize && Want <= MaxSize;
        default:
            return Want >= Size - Reach && Want <= Size + Reach;
        }
    }
    // Zero inside the folder's range, else the gap to its nearer end. For the ranged folder 46 to
    // 50, a wanted 64 gives 14 and a wanted 32 gives 14 as well.
    int Distance(int Want) const {
        const int low = Type == Scalable ? MinSize : Type == Ranged ? Size - Reach : Size;
        const int high = Type == Scalable ? MaxSize : Type == Ranged ? Size + Reach : Size;
        return Want < low ? low - Want : Want > high ? Want - high : 0;
    }
};

struct IconTheme::Theme {
    std::vector<std::string> Roots; // the theme's folder under each base that holds it
    std::vector<IconFolder> Folders;
    std::vector<std::string> Parents;
};

IconTheme::IconTheme(std::string Theme, std::vector<std::string> Bases)
    : FTheme(std::move(Theme)), FBases(std::move(Bases)) {}

IconTheme::~IconTheme() = default;

const IconTheme::Theme* IconTheme::Load(const std::string& Name) {
    auto known = FThemes.find(Name);
    // May return null: a theme found under no base is remembered that way, which saves looking for
    // it again.
    if (known != FThemes.end()) return known->second.get();
    auto theme = std::make_unique<Theme>();
    std::string index;
    for (const std::string& base : FBases) {
        const std::string root = base + "/" + Name;
        if (!IsFolder(root)) continue;
        theme->Roots.push_back(root);
        // The first base with an index decides the theme's description, while every base holding
        // the theme's folder stays a root. Pictures added to a theme under the home folder are
        // thus found through the index of the system's copy.
        if (index.empty() && IsFile(root + kIndexFile)) index = root + kIndexFile;
    }
    if (!index.empty()) {
        TMemIniFile ini(index);
        theme->Parents = SplitList(ini.ReadString(kThemeSection, "Inherits", ""));
        for (const std::string& name : SplitList(ini.ReadString(kThemeSection, "Directories", ""))) {
            // Pictures for screens of a higher scale are drawn at a multiple of the size they stand for.
            if (ini.ReadInteger(name, "Scale", 1) != 1) continue;
            IconFolder folder;
            folder.Name = name;
            folder.Size = ini.ReadInteger(name, "Size", 0);
            const std::string type = ini.ReadString(name, "Type", "Threshold");
            folder.Type = SameText(type, "Fixed")      ? IconFolder::Fixed
                          : SameText(type, "Scalable") ? IconFolder::Scalable
                                                       : IconFolder::Ranged;
            // Size must be read before this, since it stands in for limits the index leaves out. A
            // scalable folder without limits then serves just its own size.
            folder.MinSize = ini.ReadInteger(name, "MinSize", folder.Size);
            folder.MaxSize = ini.ReadInteger(name, "MaxSize", folder.Size);
            folder.Reach = ini.ReadInteger(name, "Threshold", kDefaultThreshold);
            // A folder without a usable size cannot be matched or measured, so it is left out.
            if (folder.Size > 0) theme->Folders.push_back(folder);
        }
    }
    if (theme->Roots.empty()) theme.reset();
    // The cache owns the theme and the caller gets a plain pointer. FindIn still walks the parents
    // of one theme while others are loaded, so loaded themes must not be dropped or replaced.
    return (FThemes[Name] = std::move(theme)).get();
}

std::string IconTheme::FindIn(const std::string& ThemeName, const std::vector<std::string>& Names, int Size,
                              std::vector<std::string>& Visited) {
    // Stops themes that inherit from each other in a circle. It also keeps a theme reached by two
    // ways from being searched twice.
    if (std::find(Visited.begin(), Visited.end(), ThemeName) != Visited.end()) return {};
    Visited.push_back(ThemeName);
    const Theme* theme = Load(ThemeName);
    if (!theme) return {};
    // The order of names outranks size: the first name found at any size in this theme beats an
    // exact match for a later name.
    for (const std::string& name : Names) {
        std::string closest;
        int distance = INT_MAX;
        for (const IconFolder& folder : theme->Folders)
            for (const std::string& root : theme->Roots) {
                const std::string path = root + "/" + folder.Name + "/" + name + kPictureExtension;
                // The size is tested before the disk, so folders that could not improve the result
                // cost no file check. On equal distance the folder found first stays.
                if ((folder.Matches(Size) || folder.Distance(Size) < distance) && IsFile(path)) {
                    if (folder.Matches(Size)) return path;
                    closest = path;
                    distance = folder.Distance(Size);
                }
            }
        // The nearest size in this theme is taken before any parent is asked, even when a parent
        // has the exact size.
        if (!closest.empty()) return closest;
    }
    for (const std::string& parent : theme->Parents) {
        // Each parent is searched with its own ancestors before the next parent gets its turn.
        std::string found = FindIn(parent, Names, Size, Visited);
        if (!found.empty()) return found;
    }
    return {};
}

// Sizes play no part here: the first name that exists in any base is taken, with bases tried in
// their order.
std::string IconTheme::FindLoose(const std::vector<std::string>& Names) const {
    for (const std::string& name : Names)
        for (const std::string& base : FBases)
            if (IsFile(base + "/" + name + kPictureExtension)) return base + "/" + name + kPictureExtension;
    return {};
}

std::string IconTheme::Find(const std::vector<std::string>& Names, int Size) {
    std::vector<std::string> visited;
    std::string found = FindIn(FTheme, Names, Size, visited);
    // The visited list is passed on, so if the fallback theme was already reached by inheritance
    // this returns at once.
    if (found.empty()) found = FindIn(kFallbackTheme, Names, Size, visited);
    return found.empty() ? FindLoose(Names) : found;
}

IconTheme& DesktopIconTheme() {
    // Built once, at the first call. Later changes to HOME or XDG_DATA_DIRS have no effect on it.
    static IconTheme theme = [] {
        std::vector<std::string> bases;
        // The user's own icons come first, so they win over the system's for loose pictures and
        // for the theme's index.
        if (const char* home = std::getenv("HOME"); home && *home)
            bases.push_back(std::string(home) + "/.icons");
        const char* data = std::getenv("XDG_DATA_DIRS");
        const std::string dirs = data && *data ? data : "/usr/local/share:/usr/share";
        std::size_t start = 0;
        while (start <= dirs.size()) {
            // Empty parts, as in "/a::/b", are skipped; they would otherwise add "/icons" at the
            // root as a base.
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            if (end > start) bases.push_back(dirs.substr(start, end - start) + "/icons");
            start = end + 1;
        }
        bases.push_back("/usr/share/pixmaps");
        return IconTheme(kDesktopTheme, std::move(bases));
    }();
    return theme;
}

} // namespace sys
