#pragma once
// The shell routines of the library: operating-system tests, shell memory, item-identifier lists and
// the shell namespace, display names, icons, special folders, shortcuts, a file type's class id, the
// device-change broadcaster, command-line splitting and positional formatting.
//
// The namespace here is the file system: the desktop is the root folder and an item-identifier list
// carries one path component per item. Every item is a 16-bit size (counting itself) followed by the
// component's bytes; a zero size ends the list.
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Strings.h"
#include "platform/gui/Messages.h"
#include "platform/win/System.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

struct TRzFileVersion {
    std::uint32_t MS = 0; // major in the high word, minor in the low word
    std::uint32_t LS = 0; // release and build
};

// Reads the fixed file information of the file's version resource; false (Version untouched) when
// the file has none, which is always: the system's programs and libraries are ELF files, which carry
// no version record.
bool GetModuleVersion(const std::string& FileName, TRzFileVersion& Version);

extern const TRzFileVersion COMCTL32_VER;
extern const TRzFileVersion SHELL32_VER;

// Opens Target (a file, folder or address) with the shell's "Open" verb: no user interface, no wait
// for the started program, no process handle kept. True when the opener was started.
bool RzShellOpen(const std::string& Target);

// ---- operating system ----

bool IsWin95();
bool IsOSR2OrGreater();
bool IsWinNT();
bool IsWin2000();
bool HasWin95Shell();

// ---- shell memory ----

class IMalloc {
public:
    virtual ~IMalloc() = default;
    virtual void* Alloc(std::size_t Size) = 0;
    virtual void* Realloc(void* Block, std::size_t Size) = 0;
    virtual void Free(void* Block) = 0;
};

IMalloc* ShellIMalloc();
void* ShellMemAlloc(std::size_t Size);
void* ShellMemRealloc(void* Block, std::size_t Size);
void ShellMemFree(void* Block);

// ---- item-identifier lists ----

using PItemIDList = std::uint8_t*;

int IdListLen(const std::uint8_t* List);
PItemIDList CopyIdList(IMalloc* Allocator, const std::uint8_t* List);
PItemIDList ConcatIdLists(IMalloc* Allocator, const std::uint8_t* First, const std::uint8_t* Second);

enum TCSIDL {
    csidlDesktop,
    csidl_None1,
    csidlPrograms,
    csidlControls,
    csidlPrinters,
    csidlPersonal,
    csidlFavorites,
    csidlStartup,
    csidlRecent,
    csidlSendTo,
    csidlBitBucket,
    csidlStartMenu,
    csidl_None2,
    csidlMyMusic,
    csidlMyVideo,
    csidl_None3,
    csidlDesktopDirectory,
    csidlDrives,
    csidlNetwork,
    csidlNetHood,
    csidlFonts,
    csidlTemplates,
    csidlCommonStartMenu,
    csidlCommonPrograms,
    csidlCommonStartup,
    csidlCommonDesktopDirectory,
    csidlAppData,
    csidlPrintHood,
    csidlLocalAppData,
    csidlAltStartup,
    csidlCommonAltStartup,
    csidlCommonFavorites,
    csidlInternetCache,
    csidlCookies,
    csidlHistory,
    csidlCommonAppData,
    csidlWindows,
    csidlSystem,
    csidlProgramFiles,
    csidlMyPictures,
    csidlProfile,
    csidlSystemX86,
    csidlProgramFilesX86,
    csidlProgramFilesCommon,
    csidlProgramFilesCommonX86,
    csidlCommonTemplates,
    csidlCommonDocuments,
    csidlCommonAdminTools,
    csidlAdminTools,
    csidlConnections,
    csidlNone
};

enum TRzFriendlyNameFlags { fnNormal, fnInFolder, fnForParsing, fnForEditing };
enum TRzShellIconSize { iszSmall, iszLarge };

// A shell string result: a wide string from shell memory, an offset into the item, or 8-bit text.
constexpr unsigned STRRET_WSTR = 0;
constexpr unsigned STRRET_OFFSET = 1;
constexpr unsigned STRRET_CSTR = 2;
struct STRRET {
    unsigned uType = STRRET_WSTR;
    wchar_t* pOleStr = nullptr;
    unsigned uOffset = 0;
    char cStr[260] = {};
};
std::string StrretToString(const std::uint8_t* List, const STRRET& Str);
void StrretFree(STRRET& Str);

// Display-name flags.
constexpr unsigned SHGDN_NORMAL = 0;
constexpr unsigned SHGDN_INFOLDER = 1;
constexpr unsigned SHGDN_FORPARSING = 0x8000;
constexpr unsigned SHGDN_FOREDITING = 0x1000;

// A folder of the namespace: the file-system folder at Path ("/" for the desktop).
class IShellFolder {
public:
    virtual ~IShellFolder() = default;
    // The comparison in the result's low 16 bits (negative, 0, positive) on success.
    virtual win::HRESULT CompareIDs(win::LPARAM Param, const std::uint8_t* A, const std::uint8_t* B) = 0;
    virtual win::HRESULT ParseDisplayName(const std::wstring& Name, PItemIDList& List) = 0;
    virtual win::HRESULT GetDisplayNameOf(const std::uint8_t* List, unsigned Flags, STRRET& Name) = 0;
    virtual win::HRESULT BindToObject(const std::uint8_t* List, std::shared_ptr<IShellFolder>& Folder) = 0;
};
using IShellFolderPtr = std::shared_ptr<IShellFolder>;

int CompareAbsIdLists(const std::uint8_t* A, const std::uint8_t* B);

// One list seen as an array of its items. Each list it hands out replaces and frees the one before;
// the last is freed with the array.
class TRzIdListArray : public TObject {
public:
    explicit TRzIdListArray(const std::uint8_t* List);
    ~TRzIdListArray() override;
    int Count() const { return static_cast<int>(FItems.size()); }
    // A new single-item list of item Index; null outside 0..Count-1.
    const std::uint8_t* Items(int Index);
    // A new list of the first Count - N items.
    const std::uint8_t* GoUp(int N);

private:
    const std::uint8_t* Hand(PItemIDList List);
    std::vector<const std::uint8_t*> FItems;
    PItemIDList FLast = nullptr;
};

// Item-identifier lists with an object each, optionally sorted.
class TRzPidlList : public TObject {
public:
    ~TRzPidlList() override;

    int Add(PItemIDList List) { return AddObject(List, nullptr); }
    int AddObject(PItemIDList List, TObject* Object);
    void Insert(int Index, PItemIDList List) { InsertObject(Index, List, nullptr); }
    void InsertObject(int Index, PItemIDList List, TObject* Object);
    void Delete(int Index);
    void Clear();
    int IndexOf(const std::uint8_t* List);
    // The position of List in a sorted list, or where it would go; true when it is there.
    bool Find(const std::uint8_t* List, int& Index);
    void Sort();
    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int Value) { FItems.reserve(static_cast<std::size_t>(Value)); }
    PItemIDList GetPIDL(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).first; }
    void SetPIDL(int Index, PItemIDList List) { FItems.at(static_cast<std::size_t>(Index)).first = List; }
    TObject* GetObject(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).second; }
    void SetObject(int Index, TObject* Object) { FItems.at(static_cast<std::size_t>(Index)).second = Object; }

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates = dupError;
    // Compares the lists when set, else their bytes.
    std::shared_ptr<class IShellFolder> ShellFolder;
    // Frees the lists on Delete and Clear when set.
    IMalloc* Allocator = nullptr;

private:
    int Compare(const std::uint8_t* A, const std::uint8_t* B);
    std::vector<std::pair<PItemIDList, TObject*>> FItems;
    bool FSorted = false;
};

win::HRESULT ShellGetDesktopFolder(IShellFolderPtr& Folder);
win::HRESULT ShellGetFolderFromIdList(const std::uint8_t* List, IShellFolderPtr& Folder);
win::HRESULT ShellGetIdListFromPath(const std::string& Path, PItemIDList& List);
std::string ShellGetPathFromIdList(const std::uint8_t* List);
std::string ShellGetDisplayPathName(const std::string& Path);
std::string ShellGetSpecialFolderPath(const void* Owner, TCSIDL Folder);
win::HRESULT ShellGetSpecialFolderIdList(const void* Owner, TCSIDL Folder, PItemIDList& List);
std::string ShellGetFriendlyNameFromIdList(IShellFolderPtr Folder, const std::uint8_t* List,
                                           TRzFriendlyNameFlags Flags);
std::string ShellGetFriendlyNameForLastIdListElement(const std::uint8_t* List);

// ---- icons ----

constexpr unsigned SHGFI_LARGEICON = 0x000;
constexpr unsigned SHGFI_SMALLICON = 0x001;
constexpr unsigned SHGFI_USEFILEATTRIBUTES = 0x010;

int ShellGetIconIndex(const std::uint8_t* List, unsigned Flags);
int ShellGetIconIndexFromPath(const std::string& Path, unsigned Flags);
int ShellGetIconIndexFromExt(const std::string& Ext, unsigned Flags);
int ShellGetSpecialFolderIconIndex(TCSIDL Folder, unsigned Flags);
TCSIDL ShellFindCSIDLFromIdList(const std::uint8_t* List);
bool ShellCSIDLEqualsIdList(const std::uint8_t* List, TCSIDL Folder);
win::HANDLE ShellGetSystemImageList(TRzShellIconSize Size);
void FlushDriveInfoCache();
void LockFlushDriveInfoCache();
void UnlockFlushDriveInfoCache();

// ---- shortcuts ----

enum TLinkDataOption { ldoUseDesc, ldoUseArgs, ldoUseIcon, ldoUseWorkDir, ldoUseHotKey, ldoUseShowCmd };
using TLinkDataOptions = TSet<TLinkDataOption>;

struct TLinkData {
    std::string PathName;
    std::string Args;
    std::string Desc;
    std::string IconPath;
    int IconIndex = 0;
    std::string WorkingDir;
    std::uint16_t HotKey = 0;
    int ShowCmd = 0;
    TLinkDataOptions Options;
    PItemIDList IdList = nullptr;
    bool NoUI = false;
    std::string FindDataName; // the target's file name as the link found it
};

// The link file, or the target it names, does not exist.
constexpr win::HRESULT STG_E_FILENOTFOUND = static_cast<win::HRESULT>(0x80030002);
// The link file cannot be read, or cannot be written.
constexpr win::HRESULT E_ACCESSDENIED = static_cast<win::HRESULT>(0x80070005);

// Shortcuts are the desktop's: desktop entries (sys/ShellLink.h). A link file that exists but cannot
// be read is not written over, and a shortcut without a target is refused (E_INVALIDARG). A file that
// is no desktop entry does not load (E_FAIL).
win::HRESULT CreateShortcut(const std::string& LinkFile, const TLinkData& Data);
win::HRESULT CreateQuickShortcut(const std::string& LinkFile, const std::string& Target);
// The list, when asked for, is the shell's to free (ShellMemFree).
win::HRESULT ResolveShortcut(const std::string& LinkFile, TLinkData& Data, bool WantIdList);

// ---- other ----

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0, D3 = 0;
    std::uint8_t D4[8] = {};
};
bool RzClsidFromFileType(const std::string& Extension, TGUID& ClassId);

// %1, %2, ... refer to Strings; %% is a percent sign.
std::string FormatStrPos(const std::string& Format, const std::vector<std::string>& Strings);
void ParametizeCmdLineDB(const std::string& CmdLine, TStrings* List);
void CopyCharDB(int& Index, const std::string& Text, std::string& Dest);
std::string EnsureTrailingCharDB(const std::string& Text, char Ch);
std::string TrimRightDB(const std::string& Text);

// A method handler of device changes: the handler object and its method tell handlers apart.
struct TRzDeviceChangeMethod {
    const void* Object = nullptr;
    const void* Code = nullptr;
    std::function<void(TObject* Sender, TMessage& Msg)> Call;
};

class TRzDeviceChangeHandler : public TObject {
public:
    // The message the window posts itself for each device change, handled once the system's own
    // processing is done.
    static constexpr win::UINT CM_DEVICECHANGED = 0x0464;

    TRzDeviceChangeHandler();
    ~TRzDeviceChangeHandler() override;

    template <class T> void Add(T* Object, void (T::*Method)(TObject*, TMessage&)) {
        AddMethod({Object, MethodKey(Method),
                   [Object, Method](TObject* S, TMessage& M) { (Object->*Method)(S, M); }});
    }
    template <class T> void Remove(T* Object, void (T::*Method)(TObject*, TMessage&)) {
        RemoveMethod(Object, MethodKey(Method));
    }
    bool Active = true;
    win::HWND Handle() const { return FHandle; }

private:
    template <class M> static const void* MethodKey(M Method) {
        // Each distinct method gets one static slot whose address names it.
        static std::list<M> known;
        for (const M& k : known)
            if (k == Method) return &k;
        known.push_back(Method);
        return &known.back();
    }
    void AddMethod(TRzDeviceChangeMethod Method);
    void RemoveMethod(const void* Object, const void* Code);
    void WndProc(TMessage& Msg);

    win::HWND FHandle = nullptr;
    std::vector<TRzDeviceChangeMethod> FHandlers;
};

TRzDeviceChangeHandler* RzDeviceChangeHandler();

bool IsNetworkDriveConnected(char Drive);

// Start-up and shut-down of the shell unit: COM for the main thread, the device-change handler.
void RzShellUtilsStartUp();
void RzShellUtilsShutDown();
