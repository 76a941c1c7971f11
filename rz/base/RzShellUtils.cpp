/*
 * Gives shell-style services over a plain file system: folders, item-identifier lists, icon
 * indexes, shortcuts, file-type class identifiers, command-line text helpers and device-change
 * notices. A path is parsed by TFileSystemFolder into a list with one item per path component,
 * relative to the folder, with "/" as the desktop; most shell functions turn lists back into paths
 * or compare them by components. Lists come from MakeList and belong to the caller, who frees them
 * through the allocator that made them. A static object at the end starts COM before the program's
 * main code and shuts it down at exit, together with the shared device handler.
 */
#include "rz/base/RzShellUtils.h"

#include "platform/core/Files.h"
#include "platform/core/Module.h"
#include "platform/core/OsVersion.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/gui/MessageWindow.h"
#include "platform/gui/ShellImageList.h"
#include "platform/sys/Com.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Shell.h"
#include "platform/sys/ShellLink.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// The size the record reports of itself on the system the library was written for.
constexpr win::DWORD kShellExecuteInfoSize = 60;
// Builds above this one of the first consumer system carry its second service release.
constexpr int kOSR2Build = 1000;
// Longest name, in bytes and before it is joined to a folder, that ParseDisplayName accepts.
constexpr int kMaxParseChars = 260;
constexpr int kMaxFormatStrings = 50;
// Each item begins with a two-byte size that counts itself; a size of zero ends the list.
constexpr int kItemSizeBytes = 2;

TRzFileVersion ReadVersion(const std::string& FileName) {
    TRzFileVersion version;
    // The result is ignored: for a module without a version the record stays as it was
    // constructed.
    GetModuleVersion(FileName, version);
    return version;
}

win::TOSVersionInfo OsVersion() {
    win::TOSVersionInfo info;
    win::GetVersionEx(info);
    return info;
}

class TShellAllocator : public IMalloc {
public:
    void* Alloc(std::size_t Size) override { return std::malloc(Size); }
    void* Realloc(void* Block, std::size_t Size) override {
        // A null block yields null, whereas std::realloc would allocate a new one.
        return Block ? std::realloc(Block, Size) : nullptr;
    }
    void Free(void* Block) override { std::free(Block); }
};

int ItemSize(const std::uint8_t* Item) {
    // The size is stored low byte first and read byte by byte, so items need no alignment. The
    // bytes 05 00 mean 5: the size field and three characters.
    return Item[0] | (Item[1] << 8);
}

// The items of a list, one path component each.
std::vector<std::string> Components(const std::uint8_t* List) {
    std::vector<std::string> out;
    // The list 05 00 "usr" 05 00 "bin" 00 00 gives {"usr", "bin"}; a null list gives no parts.
    // Each size must be at least 2, the length of the size field itself.
    for (const std::uint8_t* p = List; p && ItemSize(p) != 0; p += ItemSize(p))
        out.emplace_back(reinterpret_cast<const char*>(p + kItemSizeBytes), ItemSize(p) - kItemSizeBytes);
    return out;
}

// Builds a list in one block: {"usr", "bin"} takes 5 + 5 + 2 = 12 bytes. No parts give a list that
// is only the terminator, not null. The caller frees the block through the same allocator, which
// is the shell's when none is passed. A part must fit the two-byte size, so at most 65533 bytes.
PItemIDList MakeList(const std::vector<std::string>& Parts, IMalloc* Allocator = nullptr) {
    std::size_t size = kItemSizeBytes;
    for (const std::string& part : Parts)
        size += part.size() + kItemSizeBytes;
    auto* list = static_cast<std::uint8_t*>((Allocator ? Allocator : ShellIMalloc())->Alloc(size));
    std::uint8_t* p = list;
    for (const std::string& part : Parts) {
        const std::size_t n = part.size() + kItemSizeBytes;
        p[0] = static_cast<std::uint8_t>(n & 0xFF);
        p[1] = static_cast<std::uint8_t>(n >> 8);
        std::memcpy(p + kItemSizeBytes, part.data(), part.size());
        p += n;
    }
    p[0] = p[1] = 0;
    return list;
}

// A null list and one holding just the terminator mean the same: the desktop.
bool IsEmptyList(const std::uint8_t* List) {
    return !List || ItemSize(List) == 0;
}

std::string JoinPath(const std::string& Base, const std::vector<std::string>& Parts) {
    // The root is dropped before joining so that "/" and {"usr"} give "/usr" and not "//usr"; with
    // nothing to join, the root is put back.
    std::string path = Base == "/" ? "" : Base;
    for (const std::string& part : Parts)
        path += "/" + part;
    return path.empty() ? "/" : path;
}

// Takes each wchar_t as a whole code point, without joining surrogate pairs. For example U+20AC
// becomes E2 82 AC. Null gives an empty string.
std::string WideToUtf8(const wchar_t* Text) {
    std::string out;
    for (; Text && *Text; ++Text) {
        const auto c = static_cast<std::uint32_t>(*Text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A folder of the file system; the desktop is the root.
class TFileSystemFolder : public IShellFolder {
public:
    explicit TFileSystemFolder(std::string Path) : FPath(std::move(Path)) {}

    win::HRESULT CompareIDs(win::LPARAM, const std::uint8_t* A, const std::uint8_t* B) override {
        // Compares component by component in byte order, so case matters and the folder's own path
        // plays no part.
        const std::vector<std::string> a = Components(A), b = Components(B);
        const int order = a < b ? -1 : (b < a ? 1 : 0);
        // The order travels in the low 16 bits: -1 becomes 0xFFFF, which is not a negative result
        // and so does not look like a failure. Callers cast back to 16 signed bits.
        return static_cast<win::HRESULT>(static_cast<std::uint16_t>(static_cast<std::int16_t>(order)));
    }

    // An existing absolute path ("/" or "\" separators); "." and ".." and doubled separators are
    // resolved, so the list names the folder or file the shortest way.
    win::HRESULT ParseDisplayName(const std::string& Name, PItemIDList& List) {
        // Cleared first, so a caller that gets an error has no list to free.
        List = nullptr;
        if (Name.empty() || static_cast<int>(Name.size()) > kMaxParseChars) return win::E_INVALIDARG;
        std::string path = Name;
        std::replace(path.begin(), path.end(), '\\', '/');
        // A name without a leading separator is taken relative to this folder.
        if (path[0] != '/') path = JoinPath(FPath, {path});
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, end - start);
            // ".." is resolved in the text, before the file system is asked, and has no effect at
            // the root: "/usr//lib/../bin/." becomes {"usr", "bin"}.
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            // When no separator is left, end is the path's length, so start passes it and the loop
            // stops.
            start = end + 1;
        }
        struct stat st;
        // Parsing fails for a path that does not exist, which includes a link whose target is
        // missing.
        if (::stat(JoinPath("/", parts).c_str(), &st) != 0) return win::E_FAIL;
        // The list is relative to this folder.
        std::vector<std::string> own = SplitPath(FPath);
        // The path must lie in this folder or be it. In "/usr", the name "/usr/bin" gives {"bin"}
        // and "/etc" is refused.
        if (parts.size() < own.size() || !std::equal(own.begin(), own.end(), parts.begin()))
            return win::E_INVALIDARG;
        List = MakeList({parts.begin() + static_cast<std::ptrdiff_t>(own.size()), parts.end()});
        return win::S_OK;
    }
    win::HRESULT ParseDisplayName(const std::wstring& Name, PItemIDList& List) override {
        // The length limit therefore applies to the UTF-8 bytes, not to the wide characters.
        return ParseDisplayName(WideToUtf8(Name.c_str()), List);
    }

    // An empty list names the folder itself. In the root, {"usr", "bin"} reads "/usr/bin" for
    // parsing or as a normal name, and "bin" within its folder.
    win::HRESULT GetDisplayNameOf(const std::uint8_t* List, unsigned Flags, STRRET& Name) override {
        const std::vector<std::string> parts = Components(List);
        std::string text;
        if (Flags & SHGDN_FORPARSING)
            text = JoinPath(FPath, parts);
        else if (parts.empty())
            text = FPath == "/" ? "Desktop" : SplitPath(FPath).back();
        else
            text = (Flags & SHGDN_INFOLDER) || parts.size() == 1 ? parts.back() : JoinPath(FPath, parts);
        // The record is cleared and the last byte left alone, so the copied text stays terminated;
        // a name longer than the buffer is cut.
        Name = STRRET{};
        Name.uType = STRRET_CSTR;
        std::strncpy(Name.cStr, text.c_str(), sizeof(Name.cStr) - 1);
        return win::S_OK;
    }

    win::HRESULT BindToObject(const std::uint8_t* List, IShellFolderPtr& Folder) override {
        const std::string path = JoinPath(FPath, Components(List));
        // Binds only to an existing directory. A list of several items is followed in one step,
        // and an empty one gives a new object for this same folder.
        if (!DirectoryExists(path)) return win::E_FAIL;
        Folder = std::make_shared<TFileSystemFolder>(path);
        return win::S_OK;
    }

    // Empty parts are skipped, so "/" gives none and a trailing separator changes nothing.
    static std::vector<std::string> SplitPath(const std::string& Path) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start < Path.size()) {
            const std::size_t end = std::min(Path.find('/', start), Path.size());
            if (end > start) parts.push_back(Path.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }

private:
    std::string FPath;
};

// The platform's folder for each special folder it knows; the others have none here.
int PlatformFolder(TCSIDL Folder) {
    switch (Folder) {
    case csidlPersonal:
        return win::CSIDL_PERSONAL;
    case csidlDesktopDirectory:
        return win::CSIDL_DESKTOP;
    case csidlProfile:
        return win::CSIDL_PROFILE;
    default:
        return -1;
    }
}

int GFlushLocks = 0;
// Made by RzDeviceChangeHandler on first use and deleted in RzShellUtilsShutDown.
TRzDeviceChangeHandler* GDeviceChangeHandler = nullptr;

} // namespace

bool GetModuleVersion(const std::string&, TRzFileVersion&) {
    // The platform's modules are shared objects without version resources.
    return false;
}

const TRzFileVersion COMCTL32_VER = ReadVersion("comctl32.dll");
const TRzFileVersion SHELL32_VER = ReadVersion("shell32.dll");

// Returns whether the launch succeeded. The shell is told to show no messages, so telling the user
// about a failure is left to the caller.
bool RzShellOpen(const std::string& Target) {
    win::SHELLEXECUTEINFO info;
    info.cbSize = kShellExecuteInfoSize;
    // No process handle is asked for: nothing would wait on it or close it.
    info.fMask = win::SEE_MASK_FLAG_NO_UI | win::SEE_MASK_FLAG_DDEWAIT;
    info.lpVerb = "Open";
    info.lpFile = Target.c_str();
    info.nShow = win::SW_SHOWNORMAL;
    return win::ShellExecuteEx(&info);
}

// ---- operating system ----

bool IsWin95() {
    return OsVersion().dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS;
}

bool IsOSR2OrGreater() {
    // Build 1000 itself does not count; the number must be above it.
    return IsWin95() && OsVersion().dwBuildNumber > kOSR2Build;
}

bool IsWinNT() {
    return OsVersion().dwPlatformId == win::VER_PLATFORM_WIN32_NT;
}

bool IsWin2000() {
    // Holds for major version 5 and for each later one.
    return IsWinNT() && OsVersion().dwMajorVersion > 4;
}

bool HasWin95Shell() {
    const win::TOSVersionInfo info = OsVersion();
    // Any version of the consumer system qualifies, but the NT line only from major version 4.
    return info.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS ||
           (info.dwPlatformId == win::VER_PLATFORM_WIN32_NT && info.dwMajorVersion > 3);
}

// ---- shell memory ----

IMalloc* ShellIMalloc() {
    // Made on the first call, so it can be used while other static objects are still being
    // constructed. The allocator is shared and must not be deleted by callers.
    static TShellAllocator allocator;
    return &allocator;
}

void* ShellMemAlloc(std::size_t Size) {
    return ShellIMalloc()->Alloc(Size);
}

void* ShellMemRealloc(void* Block, std::size_t Size) {
    return ShellIMalloc()->Realloc(Block, Size);
}

void ShellMemFree(void* Block) {
    if (Block) ShellIMalloc()->Free(Block);
}

// ---- item-identifier lists ----

int IdListLen(const std::uint8_t* List) {
    // The length in bytes, terminator included: 12 for {"usr", "bin"}, 2 for an empty list and 0
    // for null.
    if (!List) return 0;
    int length = 0;
    for (const std::uint8_t* p = List; ItemSize(p) != 0; p += ItemSize(p))
        length += ItemSize(p);
    return length + kItemSizeBytes;
}

// Copies by taking the list apart and building it again, so a null list comes back as an empty
// one. A null allocator means the shell's.
PItemIDList CopyIdList(IMalloc* Allocator, const std::uint8_t* List) {
    return MakeList(Components(List), Allocator);
}

// Either list may be null or empty and then adds nothing. The inputs are left to their owners.
PItemIDList ConcatIdLists(IMalloc* Allocator, const std::uint8_t* First, const std::uint8_t* Second) {
    std::vector<std::string> parts = Components(First);
    const std::vector<std::string> more = Components(Second);
    parts.insert(parts.end(), more.begin(), more.end());
    return MakeList(parts, Allocator);
}

int CompareAbsIdLists(const std::uint8_t* A, const std::uint8_t* B) {
    const bool noA = IsEmptyList(A), noB = IsEmptyList(B);
    if (noA && noB) return 0;
    // A missing list sorts first whichever side it is on, so that the order stays antisymmetric.
    if (noA) return -1;
    if (noB) return 1;
    IShellFolderPtr desktop;
    ShellGetDesktopFolder(desktop);
    const win::HRESULT result = desktop->CompareIDs(0, A, B);
    // A failed comparison must not pass for equality, so it returns a value that no real order
    // has.
    if (result < 0) return INT_MAX;
    // Sign-extends the low word: 0xFFFF becomes -1 again.
    return static_cast<std::int16_t>(result & 0xFFFF);
}

// ---- list views and lists of lists ----

TRzIdListArray::TRzIdListArray(const std::uint8_t* List) {
    // Stores pointers into the caller's list rather than copies, so that list must outlive this
    // object.
    for (const std::uint8_t* p = List; p && ItemSize(p) != 0; p += ItemSize(p))
        FItems.push_back(p);
}

TRzIdListArray::~TRzIdListArray() {
    ShellMemFree(FLast);
}

const std::uint8_t* TRzIdListArray::Hand(PItemIDList List) {
    // The object owns the list it handed out last and frees it here. A pointer from Items or GoUp
    // is therefore good only until the next call of either, or until the object is destroyed.
    ShellMemFree(FLast);
    FLast = List;
    return List;
}

const std::uint8_t* TRzIdListArray::Items(int Index) {
    // An index out of range returns null, and it too releases the list handed out before.
    if (Index < 0 || Index >= Count()) return Hand(nullptr);
    const std::uint8_t* item = FItems[static_cast<std::size_t>(Index)];
    // The item is copied into a list of its own, because in the original it is followed by the
    // next item and not by a terminator.
    return Hand(MakeList({std::string(reinterpret_cast<const char*>(item + kItemSizeBytes),
                                      static_cast<std::size_t>(ItemSize(item) - kItemSizeBytes))}));
}

const std::uint8_t* TRzIdListArray::GoUp(int N) {
    // Drops the last N items: with three items, N = 1 keeps two, N = 5 keeps none and gives an
    // empty list, and a negative N keeps all three.
    const int keep = std::clamp(Count() - N, 0, Count());
    std::vector<std::string> parts;
    for (int i = 0; i < keep; ++i) {
        const std::uint8_t* item = FItems[static_cast<std::size_t>(i)];
        parts.emplace_back(reinterpret_cast<const char*>(item + kItemSizeBytes),
                           static_cast<std::size_t>(ItemSize(item) - kItemSizeBytes));
    }
    return Hand(MakeList(parts));
}

TRzPidlList::~TRzPidlList() {
    Clear();
}

int TRzPidlList::Compare(const std::uint8_t* A, const std::uint8_t* B) {
    // With a folder set, the folder decides the order, again in the low 16 bits.
    if (ShellFolder) return static_cast<std::int16_t>(ShellFolder->CompareIDs(0, A, B) & 0xFFFF);
    const int lengthA = IdListLen(A), lengthB = IdListLen(B);
    const int common = std::min(lengthA, lengthB);
    // Without a folder the raw bytes are compared, size fields included, so the order is
    // consistent but not alphabetical: an item of 3 bytes comes before one of 4 whatever the
    // letters.
    const int bytes = common > 0 ? std::memcmp(A, B, static_cast<std::size_t>(common)) : 0;
    if (bytes != 0) return bytes < 0 ? -1 : 1;
    return lengthA - lengthB;
}

// Binary search, valid only while the items are in Compare's order. When nothing matches, Index is
// where the list belongs: looking for d in a, c, e ends with 2.
bool TRzPidlList::Find(const std::uint8_t* List, int& Index) {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int order = Compare(FItems[static_cast<std::size_t>(mid)].first, List);
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (order == 0) {
                found = true;
                // With duplicates accepted the search goes on to the first of the equal items.
                // Otherwise setting lo to mid, with hi already below it, ends the loop at this
                // match.
                if (Duplicates != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

int TRzPidlList::AddObject(PItemIDList List, TObject* Object) {
    int index = Count();
    // Duplicates are looked for only in a sorted list; an unsorted one just appends.
    if (FSorted && Find(List, index)) {
        // The index of the item already present is returned. The list passed in is neither stored
        // nor freed, so it stays with the caller.
        if (Duplicates == dupIgnore) return index;
        if (Duplicates == dupError) throw EListError("TRzPidlList: Duplicate PIDL");
    }
    InsertObject(index, List, Object);
    return index;
}

void TRzPidlList::InsertObject(int Index, PItemIDList List, TObject* Object) {
    // An index equal to the count appends. The order is not checked, so inserting directly into a
    // sorted list must respect it or Find will miss items.
    if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (%d)", {Index});
    FItems.insert(FItems.begin() + Index, {List, Object});
}

void TRzPidlList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
    // Lists are freed only when an allocator is set; without one they still belong to whoever made
    // them. The attached object is not freed in either case.
    if (Allocator) Allocator->Free(FItems[static_cast<std::size_t>(Index)].first);
    FItems.erase(FItems.begin() + Index);
}

void TRzPidlList::Clear() {
    if (Allocator)
        for (auto& item : FItems)
            Allocator->Free(item.first);
    FItems.clear();
}

// Returns the position, or -1 when absent. An unsorted list is searched from the front and gives
// the first match.
int TRzPidlList::IndexOf(const std::uint8_t* List) {
    if (FSorted) {
        int index = 0;
        return Find(List, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[static_cast<std::size_t>(i)].first, List) == 0) return i;
    return -1;
}

void TRzPidlList::Sort() {
    // A stable sort keeps equal lists in the order in which they were added.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const auto& A, const auto& B) { return Compare(A.first, B.first) < 0; });
}

void TRzPidlList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Sorting comes before the flag is set, since Find relies on the order as soon as the flag is
    // on. Switching the flag off leaves the items where they are.
    if (Value) Sort();
    FSorted = Value;
}

win::HRESULT ShellGetDesktopFolder(IShellFolderPtr& Folder) {
    // Each call makes a new folder object, which lives as long as its shared pointers.
    Folder = std::make_shared<TFileSystemFolder>("/");
    return win::S_OK;
}

// An empty or null list gives the desktop; any other must name an existing directory, or the call
// fails.
win::HRESULT ShellGetFolderFromIdList(const std::uint8_t* List, IShellFolderPtr& Folder) {
    IShellFolderPtr desktop;
    ShellGetDesktopFolder(desktop);
    if (IsEmptyList(List)) {
        Folder = desktop;
        return win::S_OK;
    }
    return desktop->BindToObject(List, Folder);
}

// Names are resolved from the root, even those without a leading separator. On success the caller
// frees List with ShellMemFree.
win::HRESULT ShellGetIdListFromPath(const std::string& Path, PItemIDList& List) {
    TFileSystemFolder desktop("/");
    return desktop.ParseDisplayName(Path, List);
}

// Works on the list alone, without asking whether the path exists; null gives "/".
std::string ShellGetPathFromIdList(const std::uint8_t* List) {
    return JoinPath("/", Components(List));
}

// A round trip through a list brings the path to its shortest form: "/usr//lib/.." becomes "/usr".
// A path that cannot be parsed, such as one that does not exist, gives an empty string.
std::string ShellGetDisplayPathName(const std::string& Path) {
    PItemIDList list = nullptr;
    if (ShellGetIdListFromPath(Path, list) != win::S_OK) return {};
    std::string result = ShellGetPathFromIdList(list);
    ShellMemFree(list);
    return result;
}

std::string ShellGetSpecialFolderPath(const void* Owner, TCSIDL Folder) {
    // Must agree with ShellGetDesktopFolder, where the desktop is the root.
    if (Folder == csidlDesktop) return "/";
    const int platform = PlatformFolder(Folder);
    return platform < 0 ? std::string() : win::SHGetSpecialFolderPath(Owner, platform, false);
}

win::HRESULT ShellGetSpecialFolderIdList(const void* Owner, TCSIDL Folder, PItemIDList& List) {
    List = nullptr;
    const std::string path = ShellGetSpecialFolderPath(Owner, Folder);
    // An empty path means that no such folder is known here; a known one must still exist to be
    // parsed.
    if (path.empty()) return win::E_FAIL;
    return ShellGetIdListFromPath(path, List);
}

std::string StrretToString(const std::uint8_t* List, const STRRET& Str) {
    switch (Str.uType) {
    case STRRET_WSTR:
        // The wide text is converted but not freed; StrretFree does that.
        return WideToUtf8(Str.pOleStr);
    case STRRET_OFFSET:
        // The text lies inside the list itself, so this must be the list the name was asked for.
        return List ? std::string(reinterpret_cast<const char*>(List + Str.uOffset)) : std::string();
    case STRRET_CSTR:
        // The length is bounded by the buffer, in case the text fills it without a terminator.
        return std::string(Str.cStr, strnlen(Str.cStr, sizeof(Str.cStr)));
    default:
        return {};
    }
}

void StrretFree(STRRET& Str) {
    // Only the wide form owns separate memory. The pointer is cleared afterwards, so a second call
    // frees nothing.
    if (Str.uType != STRRET_WSTR) return;
    ShellMemFree(Str.pOleStr);
    Str.pOleStr = nullptr;
}

std::string ShellGetFriendlyNameFromIdList(IShellFolderPtr Folder, const std::uint8_t* List,
                                           TRzFriendlyNameFlags Flags) {
    // Indexed by the value of Flags, so the order must match the constants of
    // TRzFriendlyNameFlags.
    static constexpr unsigned kFlags[] = {SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FORPARSING,
                                          SHGDN_FOREDITING | SHGDN_INFOLDER};
    if (!Folder) ShellGetDesktopFolder(Folder);
    STRRET name;
    if (Folder->GetDisplayNameOf(List, kFlags[Flags], name) != win::S_OK) {
        // A second attempt presets the type to plain characters, for a folder that takes it as the
        // wanted form.
        name = STRRET{};
        name.uType = STRRET_CSTR;
        if (Folder->GetDisplayNameOf(List, kFlags[Flags], name) != win::S_OK) return {};
    }
    std::string result = StrretToString(List, name);
    StrretFree(name);
    return result;
}

std::string ShellGetFriendlyNameForLastIdListElement(const std::uint8_t* List) {
    std::vector<std::string> parts = Components(List);
    IShellFolderPtr parent;
    // A single item, or none, is named by the desktop directly.
    if (parts.size() <= 1) {
        ShellGetDesktopFolder(parent);
        return ShellGetFriendlyNameFromIdList(parent, List, fnInFolder);
    }
    const std::string last = parts.back();
    parts.pop_back();
    // The list is split into parent and item: {"usr", "bin"} asks the folder "/usr" for the name
    // of {"bin"}. If the parent is not a directory the result stays empty; both lists are freed
    // either way.
    PItemIDList parentList = MakeList(parts), item = MakeList({last});
    std::string result;
    if (ShellGetFolderFromIdList(parentList, parent) == win::S_OK)
        result = ShellGetFriendlyNameFromIdList(parent, item, fnInFolder);
    ShellMemFree(parentList);
    ShellMemFree(item);
    return result;
}

// ---- icons: the system image lists, filled from the desktop's icon theme ----

namespace {

// The index of Path's icon, 0 when it has none (the path does not exist).
int IconIndexOf(const std::string& Path, unsigned Flags) {
    return std::max(win::ShellIconIndex(Path, (Flags & SHGFI_USEFILEATTRIBUTES) != 0), 0);
}

} // namespace

int ShellGetIconIndex(const std::uint8_t* List, unsigned Flags) {
    return IconIndexOf(ShellGetPathFromIdList(List), Flags);
}

int ShellGetIconIndexFromPath(const std::string& Path, unsigned Flags) {
    std::string path = Path;
    // Unlike a path parsed into a list, this one only has its separators changed.
    std::replace(path.begin(), path.end(), '\\', '/');
    return IconIndexOf(path, Flags);
}

int ShellGetIconIndexFromExt(const std::string& Ext, unsigned Flags) {
    // An extension names no existing file, so the lookup must go by attributes.
    return IconIndexOf(Ext, Flags | SHGFI_USEFILEATTRIBUTES);
}

int ShellGetSpecialFolderIconIndex(TCSIDL Folder, unsigned Flags) {
    PItemIDList list = nullptr;
    // A folder without a list here gets index 0, the same as a path without an icon.
    if (ShellGetSpecialFolderIdList(nullptr, Folder, list) != win::S_OK) return 0;
    const int index = ShellGetIconIndex(list, Flags);
    ShellMemFree(list);
    return index;
}

bool ShellCSIDLEqualsIdList(const std::uint8_t* List, TCSIDL Folder) {
    PItemIDList folderList = nullptr;
    if (ShellGetSpecialFolderIdList(nullptr, Folder, folderList) != win::S_OK) return false;
    // The desktop's list is empty, so a null or empty List equals csidlDesktop.
    const bool equal = CompareAbsIdLists(List, folderList) == 0;
    ShellMemFree(folderList);
    return equal;
}

TCSIDL ShellFindCSIDLFromIdList(const std::uint8_t* List) {
    // The first match in enumeration order wins, which matters when two constants lead to the same
    // path. Each step resolves its folder afresh.
    for (int folder = csidlDesktop; folder <= csidlNone; ++folder)
        if (ShellCSIDLEqualsIdList(List, static_cast<TCSIDL>(folder))) return static_cast<TCSIDL>(folder);
    return csidlNone;
}

win::HANDLE ShellGetSystemImageList(TRzShellIconSize Size) {
    // The shell's overlay icons are added only for a common-controls library above 4.70; this
    // system has no such library (its version reads 0), so the lists carry no overlays.
    return win::ShellImageList(Size == iszSmall);
}

void LockFlushDriveInfoCache() {
    ++GFlushLocks;
}

void UnlockFlushDriveInfoCache() {
    // The count stops at zero, so a surplus unlock does not cancel a later lock.
    if (GFlushLocks > 0) --GFlushLocks;
}

void FlushDriveInfoCache() {
    // The file system is read afresh on every query; there is no drive information to refresh.
    if (GFlushLocks > 0) return;
}

// ---- shortcuts: the desktop's shortcuts are desktop entries ----

namespace {

win::HRESULT LinkResult(sys::ShellLinkResult Result) {
    switch (Result) {
    case sys::ShellLinkResult::Done:
        return win::S_OK;
    case sys::ShellLinkResult::NotFound:
        return STG_E_FILENOTFOUND;
    case sys::ShellLinkResult::Unreadable:
    // Failure to read and failure to write both become "access denied".
    case sys::ShellLinkResult::CannotWrite:
        return E_ACCESSDENIED;
    default:
        return win::E_FAIL;
    }
}

} // namespace

win::HRESULT CreateShortcut(const std::string& LinkFile, const TLinkData& Data) {
    // A shortcut to nothing could never be resolved.
    if (Data.PathName.empty()) return win::E_INVALIDARG;
    // Fields whose option is not set keep the defaults of the link record, even if Data has a
    // value for them.
    sys::ShellLink link;
    link.Target = Data.PathName;
    if (Data.Options.Contains(ldoUseDesc)) link.Description = Data.Desc;
    if (Data.Options.Contains(ldoUseArgs)) link.Arguments = Data.Args;
    if (Data.Options.Contains(ldoUseIcon)) {
        link.IconPath = Data.IconPath;
        link.IconIndex = Data.IconIndex;
    }
    if (Data.Options.Contains(ldoUseWorkDir)) link.WorkingDir = Data.WorkingDir;
    if (Data.Options.Contains(ldoUseHotKey)) link.HotKey = Data.HotKey;
    if (Data.Options.Contains(ldoUseShowCmd)) link.ShowCmd = Data.ShowCmd;
    return LinkResult(sys::SaveShellLink(LinkFile, link));
}

win::HRESULT CreateQuickShortcut(const std::string& LinkFile, const std::string& Target) {
    TLinkData data;
    data.PathName = Target;
    data.Desc = Target;
    data.WorkingDir = ExtractFileDir(Target);
    // CreateShortcut ignores fields without their option, so the two set above must be announced
    // here.
    data.Options = TLinkDataOptions{ldoUseDesc, ldoUseWorkDir};
    return CreateShortcut(LinkFile, data);
}

win::HRESULT ResolveShortcut(const std::string& LinkFile, TLinkData& Data, bool WantIdList) {
    sys::ShellLink link;
    // Up to the check of the target, a failure leaves Data as it was.
    if (const win::HRESULT loaded = LinkResult(sys::LoadShellLink(LinkFile, link)); loaded != win::S_OK)
        return loaded;
    // Resolving finds the target; nothing is ever asked of the user on the way, whatever NoUI says.
    const std::string target = sys::ShellLinkTargetPath(link);
    if (target.empty()) return STG_E_FILENOTFOUND;
    // PathName is the target as written in the link, while FindDataName comes from the target as
    // resolved.
    Data.PathName = link.Target;
    Data.FindDataName = ExtractFileName(target);
    Data.Args = link.Arguments;
    Data.Desc = link.Description;
    Data.IconPath = link.IconPath;
    Data.IconIndex = link.IconIndex;
    Data.WorkingDir = link.WorkingDir;
    Data.ShowCmd = link.ShowCmd;
    Data.HotKey = static_cast<std::uint16_t>(link.HotKey);
    // All of these options are set, so the record can go back into CreateShortcut without losing
    // the fields.
    Data.Options =
        TLinkDataOptions{ldoUseDesc, ldoUseArgs, ldoUseIcon, ldoUseWorkDir, ldoUseHotKey, ldoUseShowCmd};
    Data.IdList = nullptr;
    // A failure here is returned although the other fields are already filled. On success the
    // caller owns the list.
    if (WantIdList) return ShellGetIdListFromPath(target, Data.IdList);
    return win::S_OK;
}

// ---- other ----

namespace {

// Returns -1 for a character that is no hexadecimal digit, which TextToGuid uses as its test; 'c'
// gives 12.
int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
bool TextToGuid(const std::string& Text, TGUID& Guid) {
    static constexpr int kGuidChars = 38;
    if (static_cast<int>(Text.size()) != kGuidChars || Text.front() != '{' || Text.back() != '}')
        return false;
    // Collects the 32 digits without the dashes. Guid is written only after the whole text has
    // passed, so a refused text leaves it unchanged.
    std::string hex;
    for (std::size_t i = 1; i + 1 < Text.size(); ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (Text[i] != '-') return false;
            continue;
        }
        if (HexDigit(Text[i]) < 0) return false;
        hex += Text[i];
    }
    // Reads Digits digits from position At: "1F" gives 1 * 16 + 15 = 31.
    auto value = [&](int At, int Digits) {
        std::uint32_t v = 0;
        for (int i = 0; i < Digits; ++i)
            v = v * 16 + static_cast<std::uint32_t>(HexDigit(hex[At + i]));
        return v;
    };
    Guid.D1 = value(0, 8);
    Guid.D2 = static_cast<std::uint16_t>(value(8, 4));
    Guid.D3 = static_cast<std::uint16_t>(value(12, 4));
    // The last eight bytes take two digits each from digit 16 on, so byte 3 comes from digits 22
    // and 23.
    for (int i = 0; i < 8; ++i)
        Guid.D4[i] = static_cast<std::uint8_t>(value(16 + 2 * i, 2));
    return true;
}

std::string DefaultValue(TRegistry& Registry, const std::string& Key) {
    // The leading backslash makes the key absolute under the root key. A key that cannot be opened
    // gives empty text, which TextToGuid refuses.
    if (!Registry.OpenKeyReadOnly("\\" + Key)) return {};
    std::string value = Registry.ReadString("");
    Registry.CloseKey();
    return value;
}

} // namespace

bool RzClsidFromFileType(const std::string& Extension, TGUID& ClassId) {
    TRegistry registry;
    registry.SetRootKey(win::HKEY_CLASSES_ROOT);
    if (!registry.KeyExists("\\" + Extension) || !registry.OpenKeyReadOnly("\\" + Extension)) return false;
    const std::string fileType = registry.ReadString("");
    // Asked relative to the extension's key, so it must come before that key is closed.
    const bool ownClsid = registry.KeyExists("CLSID");
    registry.CloseKey();
    static const std::string kPrefix = "clsid\\";
    std::string text;
    // The class is sought in three places: in the file type itself when it reads "clsid\{...}" in
    // any letter case, else in the extension's own CLSID key, else in the file type's.
    if (fileType.size() > kPrefix.size() && SameText(fileType.substr(0, kPrefix.size()), kPrefix))
        text = fileType.substr(kPrefix.size());
    else
        text = DefaultValue(registry, (ownClsid ? Extension : fileType) + "\\CLSID");
    return TextToGuid(text, ClassId);
}

std::string FormatStrPos(const std::string& Format, const std::vector<std::string>& Strings) {
    if (static_cast<int>(Strings.size()) > kMaxFormatStrings)
        throw Exception("FormatStrPos: Too many substitution strings");
    std::string out;
    for (std::size_t i = 0; i < Format.size(); ++i) {
        // A "%" at the very end stands for itself.
        if (Format[i] != '%' || i + 1 >= Format.size()) {
            out += Format[i];
            continue;
        }
        if (Format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int number = 0;
        // The formatter reads at most two digits: "%10" is the tenth string, "%100" the tenth and a 0.
        while (j < Format.size() && j < i + 3 && Format[j] >= '0' && Format[j] <= '9')
            number = number * 10 + (Format[j++] - '0');
        // No digit follows, so the "%" is kept and the next character is handled on the next pass.
        if (j == i + 1) {
            out += Format[i];
            continue;
        }
        // A number without a string, such as "%0" or "%3" with two strings, leaves nothing in the
        // output. With {"a", "b"}, "%2-%1" gives "b-a".
        if (number >= 1 && number <= static_cast<int>(Strings.size())) out += Strings[number - 1];
        // The loop adds one, which leads to the first character after the number.
        i = j - 1;
    }
    return out;
}

namespace {

// The system's 8-bit code page is a single-byte one: no byte starts a two-byte character.
bool LeadByte(char) {
    return false;
}

} // namespace

// Appends the character at Index, counted from 0, and moves Index past it. At or beyond the end
// neither changes, so a calling loop must check the length itself.
void CopyCharDB(int& Index, const std::string& Text, std::string& Dest) {
    const std::size_t i = static_cast<std::size_t>(Index);
    if (i >= Text.size()) return;
    const int n = LeadByte(Text[i]) && i + 1 < Text.size() ? 2 : 1;
    Dest.append(Text, i, static_cast<std::size_t>(n));
    Index += n;
}

std::string TrimRightDB(const std::string& Text) {
    // Only the last character is looked at as a whole, so a trail byte that happens to be a blank is
    // never cut from its double-byte character.
    std::vector<std::size_t> starts;
    // Characters are found from the front, since a byte can be told from a trail byte only by what
    // precedes it.
    for (int i = 0; i < static_cast<int>(Text.size());) {
        starts.push_back(static_cast<std::size_t>(i));
        std::string ignored;
        CopyCharDB(i, Text, ignored);
    }
    std::size_t end = Text.size();
    // Control characters go as well as blanks: "ab", a blank and a tab are cut back to "ab".
    while (!starts.empty() && end - starts.back() == 1 &&
           static_cast<std::uint8_t>(Text[starts.back()]) <= ' ') {
        end = starts.back();
        starts.pop_back();
    }
    return Text.substr(0, end);
}

std::string EnsureTrailingCharDB(const std::string& Text, char Ch) {
    // Empty text stays empty and does not become a lone Ch.
    if (Text.empty()) return Text;
    std::size_t last = 0;
    for (int i = 0; i < static_cast<int>(Text.size());) {
        last = static_cast<std::size_t>(i);
        std::string ignored;
        CopyCharDB(i, Text, ignored);
    }
    // In a two-byte last character the second byte may equal Ch by chance, so Ch is appended all
    // the same.
    const bool doubleByte = Text.size() - last == 2;
    if (!doubleByte && Text.back() == Ch) return Text;
    return Text + Ch;
}

// Splits at blanks and tabs outside quotes: a "b c" d gives three arguments. They are added to
// what List already holds.
void ParametizeCmdLineDB(const std::string& CmdLine, TStrings* List) {
    std::string arg;
    bool quoted = false;
    auto flush = [&] {
        arg = TrimRightDB(arg);
        // Empty arguments are dropped, so runs of blanks and an empty pair of quotes add nothing.
        if (!arg.empty()) List->Add(arg);
        arg.clear();
    };
    for (int i = 0; i < static_cast<int>(CmdLine.size());) {
        const char c = CmdLine[static_cast<std::size_t>(i)];
        if (c == '"') {
            // A quote ends what came before it and starts or ends a quoted argument.
            flush();
            quoted = !quoted;
            ++i;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            flush();
            ++i;
        } else {
            CopyCharDB(i, CmdLine, arg);
        }
    }
    // Adds the last argument, which no blank ended; a quote left open runs to the end of the line.
    flush();
}

// ---- device changes ----

TRzDeviceChangeHandler::TRzDeviceChangeHandler() {
    // The window procedure holds a pointer to this object, so the object must stay at its address
    // until the destructor removes the window.
    FHandle = AllocateHWnd([this](TMessage& M) { WndProc(M); });
}

TRzDeviceChangeHandler::~TRzDeviceChangeHandler() {
    DeallocateHWnd(FHandle);
}

void TRzDeviceChangeHandler::AddMethod(TRzDeviceChangeMethod Method) {
    FHandlers.push_back(std::move(Method));
}

void TRzDeviceChangeHandler::RemoveMethod(const void* Object, const void* Code) {
    // Removes each entry with this pair of object and code, so a method added twice is gone after
    // one call.
    std::erase_if(FHandlers,
                  [&](const TRzDeviceChangeMethod& M) { return M.Object == Object && M.Code == Code; });
}

void TRzDeviceChangeHandler::WndProc(TMessage& Msg) {
    if (Msg.Msg == win::WM_DEVICECHANGE) {
        Msg.Result = win::DefWindowProc(FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
        // The notice is posted back to the same window, so handlers run from the message loop and
        // do not hold up the system's message.
        win::PostMessage(FHandle, CM_DEVICECHANGED, Msg.WParam, Msg.LParam);
        return;
    }
    if (Msg.Msg == CM_DEVICECHANGED) {
        // Checked on delivery, so clearing Active also silences a notice that is already posted.
        if (!Active) return;
        // A handler may remove itself or others while being called.
        const std::vector<TRzDeviceChangeMethod> handlers = FHandlers;
        // Since the copy is walked, a handler removed during this round may still be called once
        // more.
        for (const TRzDeviceChangeMethod& handler : handlers)
            handler.Call(this, Msg);
        return;
    }
    Msg.Result = win::DefWindowProc(FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
}

TRzDeviceChangeHandler* RzDeviceChangeHandler() {
    // After a shut-down the pointer is null, and a further call would make a new handler.
    if (!GDeviceChangeHandler) GDeviceChangeHandler = new TRzDeviceChangeHandler;
    return GDeviceChangeHandler;
}

// ---- network drives ----

namespace {

constexpr int kUseInfoLevel = 1;
constexpr win::DWORD kUseConnected = 0;

// Must keep the field order and types of the network library's level 1 record, because ui1_status
// is read straight from the library's buffer.
struct USE_INFO_1 {
    const char* ui1_local;
    const char* ui1_remote;
    const char* ui1_password;
    win::DWORD ui1_status;
    win::DWORD ui1_asg_type;
    win::DWORD ui1_refcount;
    win::DWORD ui1_usecount;
};
using TNetUseGetInfo = win::DWORD (*)(const char* Server, const char* Name, win::DWORD Level, void** Buffer);
using TNetApiBufferFree = win::DWORD (*)(void* Buffer);

} // namespace

bool IsNetworkDriveConnected(char Drive) {
    // The library and its two functions are looked up once, on the first call, and kept.
    static win::HMODULE library = win::LoadLibrary("netapi32.dll");
    static auto getInfo = reinterpret_cast<TNetUseGetInfo>(win::GetProcAddress(library, "NetUseGetInfo"));
    static auto bufferFree =
        reinterpret_cast<TNetApiBufferFree>(win::GetProcAddress(library, "NetApiBufferFree"));
    // Without the network library nothing can be said against the drive.
    if (!getInfo || !bufferFree) return true;
    const std::string local = std::string(1, Drive) + ":";
    void* buffer = nullptr;
    // Any error, such as a drive letter without a network connection, counts as not connected.
    // Drive 'F' is asked for as "F:".
    if (getInfo(nullptr, local.c_str(), kUseInfoLevel, &buffer) != 0) return false;
    const bool connected = static_cast<USE_INFO_1*>(buffer)->ui1_status == kUseConnected;
    // The buffer belongs to the network library and must go back through its own function, after
    // the status has been read.
    bufferFree(buffer);
    return connected;
}

// ---- start-up and shut-down ----

void RzShellUtilsStartUp() {
    win::CoInitialize(nullptr);
}

void RzShellUtilsShutDown() {
    // The handler goes before COM is closed; the cleared pointer keeps a second call from deleting
    // it twice.
    delete GDeviceChangeHandler;
    GDeviceChangeHandler = nullptr;
    win::CoUninitialize();
}

namespace {

// Ties start-up and shut-down to the life of one static object, so each CoInitialize has its
// CoUninitialize.
struct TShellUnit {
    TShellUnit() { RzShellUtilsStartUp(); }
    ~TShellUnit() { RzShellUtilsShutDown(); }
} GShellUnit;

} // namespace
