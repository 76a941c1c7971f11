#include "platform/core/Registry.h"
#include "platform/sys/Com.h"
#include "platform/win/WindowApi.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "rz/base/RzShellUtils.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// A list in the item layout, built by hand: size-prefixed components and a two-byte terminator.
std::vector<std::uint8_t> Bytes(const std::vector<std::string>& Parts) {
    std::vector<std::uint8_t> out;
    for (const std::string& p : Parts) {
        const auto n = static_cast<std::uint8_t>(p.size() + 2);
        out.insert(out.end(), {n, 0});
        out.insert(out.end(), p.begin(), p.end());
    }
    out.insert(out.end(), {0, 0});
    return out;
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* List) {
    return {List, List + IdListLen(List)};
}

// Owns a list from the shell's allocator.
struct Owned {
    PItemIDList List = nullptr;
    ~Owned() { ShellMemFree(List); }
};

class CountingMalloc : public IMalloc {
public:
    void* Alloc(std::size_t Size) override {
        ++Live;
        return ShellMemAlloc(Size);
    }
    void* Realloc(void* Block, std::size_t Size) override { return ShellMemRealloc(Block, Size); }
    void Free(void* Block) override {
        --Live;
        ShellMemFree(Block);
    }
    int Live = 0;
};

} // namespace

TEST(RzShellUtilsTest, SystemVersionTests) {
    EXPECT_TRUE(IsWinNT());
    EXPECT_TRUE(IsWin2000());
    EXPECT_TRUE(HasWin95Shell());
    EXPECT_FALSE(IsWin95());
    EXPECT_FALSE(IsOSR2OrGreater());
    TRzFileVersion version;
    EXPECT_FALSE(GetModuleVersion("shell32.dll", version));
    EXPECT_EQ(SHELL32_VER.MS, 0u);
    EXPECT_EQ(COMCTL32_VER.MS, 0u);
}

TEST(RzShellUtilsTest, ListLengthCopyAndConcatenation) {
    const auto ab = Bytes({"a", "bc"});
    EXPECT_EQ(IdListLen(ab.data()), 9);
    EXPECT_EQ(IdListLen(Bytes(std::vector<std::string>{}).data()), 2);
    EXPECT_EQ(IdListLen(nullptr), 0);

    CountingMalloc counting;
    PItemIDList copy = CopyIdList(&counting, ab.data());
    EXPECT_EQ(counting.Live, 1);
    EXPECT_EQ(Bytes(copy), ab);
    const auto d = Bytes({"d"});
    Owned joined{ConcatIdLists(nullptr, copy, d.data())};
    EXPECT_EQ(Bytes(joined.List), Bytes({"a", "bc", "d"}));
    Owned onlySecond{ConcatIdLists(nullptr, nullptr, d.data())};
    EXPECT_EQ(Bytes(onlySecond.List), d);
    counting.Free(copy);
    EXPECT_EQ(counting.Live, 0);
}

// A missing or empty list sorts before any other on either side of the comparison.
TEST(RzShellUtilsTest, AbsoluteListComparisonIsAntisymmetric) {
    const auto empty = Bytes(std::vector<std::string>{});
    const auto a = Bytes({"usr", "a"}), b = Bytes({"usr", "b"});
    struct Case {
        const std::uint8_t *x, *y;
        int sign;
    } cases[] = {{nullptr, nullptr, 0},   {empty.data(), nullptr, 0},   {nullptr, a.data(), -1},
                 {a.data(), nullptr, 1},  {empty.data(), a.data(), -1}, {a.data(), empty.data(), 1},
                 {a.data(), a.data(), 0}, {a.data(), b.data(), -1},     {b.data(), a.data(), 1}};
    for (const Case& c : cases) {
        const int r = CompareAbsIdLists(c.x, c.y);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.x ? "x" : "null") << " " << (c.y ? "y" : "null");
    }
}

TEST(RzShellUtilsTest, IdListArrayItemsAndGoingUp) {
    const auto list = Bytes({"usr", "share", "doc"});
    TRzIdListArray array(list.data());
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(Bytes(array.Items(1)), Bytes({"share"}));
    EXPECT_EQ(Bytes(array.Items(0)), Bytes({"usr"}));
    EXPECT_EQ(array.Items(-1), nullptr);
    EXPECT_EQ(array.Items(3), nullptr);
    EXPECT_EQ(Bytes(array.GoUp(1)), Bytes({"usr", "share"}));
    EXPECT_EQ(Bytes(array.GoUp(3)), Bytes(std::vector<std::string>{}));
    EXPECT_EQ(Bytes(array.GoUp(0)), list);
}

TEST(RzShellUtilsTest, SortedPidlListUnderEachDuplicatesPolicy) {
    const auto a = Bytes({"a"}), ab = Bytes({"ab"}), b = Bytes({"b"}), a2 = Bytes({"a"});
    struct Case {
        TDuplicates policy;
        int count;
        bool throws;
    } cases[] = {{dupIgnore, 3, false}, {dupAccept, 4, false}, {dupError, 3, true}};
    for (const Case& c : cases) {
        TRzPidlList list;
        list.Duplicates = c.policy;
        list.SetSorted(true);
        for (const auto* l : {&b, &a, &ab})
            list.Add(const_cast<std::uint8_t*>(l->data()));
        // Byte order: an item's size comes first, so the longer name sorts last.
        EXPECT_EQ(list.GetPIDL(0), a.data());
        EXPECT_EQ(list.GetPIDL(1), b.data());
        EXPECT_EQ(list.GetPIDL(2), ab.data());
        if (c.throws) {
            try {
                list.Add(const_cast<std::uint8_t*>(a2.data()));
                ADD_FAILURE() << "no exception";
            } catch (const EListError& e) {
                EXPECT_STREQ(e.what(), "TRzPidlList: Duplicate PIDL");
            }
        } else {
            const int at = list.Add(const_cast<std::uint8_t*>(a2.data()));
            EXPECT_EQ(at, 0);
        }
        EXPECT_EQ(list.Count(), c.count) << c.policy;
        EXPECT_EQ(list.IndexOf(ab.data()), c.count - 1);
        EXPECT_EQ(list.IndexOf(Bytes({"zz"}).data()), -1);
    }
}

TEST(RzShellUtilsTest, PidlListFreesWithItsAllocator) {
    CountingMalloc counting;
    TRzPidlList list;
    list.Allocator = &counting;
    for (const char* name : {"c", "a", "b"})
        list.Add(CopyIdList(&counting, Bytes({name}).data()));
    EXPECT_EQ(list.IndexOf(Bytes({"a"}).data()), 1); // unsorted: found by a linear search
    list.SetSorted(true);
    EXPECT_EQ(Bytes(list.GetPIDL(0)), Bytes({"a"}));
    list.Delete(0);
    EXPECT_EQ(counting.Live, 2);
    list.Clear();
    EXPECT_EQ(counting.Live, 0);
}

TEST(RzShellUtilsTest, PathsRoundTripThroughLists) {
    TempFolder tmp;
    fs::create_directories(tmp / "sub dir");
    std::ofstream(tmp / "sub dir/file.txt") << "x";
    const std::string file = tmp / "sub dir/file.txt";
    struct Case {
        std::string path;
        win::HRESULT result;
        std::string back;
    } cases[] = {{file, win::S_OK, file},
                 {tmp / "sub dir/../sub dir/./file.txt", win::S_OK, file},
                 {tmp.Path() + "//sub dir\\file.txt", win::S_OK, file},
                 {tmp / "sub dir/", win::S_OK, tmp / "sub dir"},
                 {"/", win::S_OK, "/"},
                 {tmp / "missing", win::E_FAIL, ""},
                 {"/" + std::string(300, 'x'), win::E_INVALIDARG, ""}};
    for (const Case& c : cases) {
        Owned list;
        EXPECT_EQ(ShellGetIdListFromPath(c.path, list.List), c.result) << c.path;
        if (c.result == win::S_OK) EXPECT_EQ(ShellGetPathFromIdList(list.List), c.back) << c.path;
        EXPECT_EQ(ShellGetDisplayPathName(c.path), c.back) << c.path;
    }
    EXPECT_EQ(ShellGetPathFromIdList(nullptr), "/");

    Owned list;
    ASSERT_EQ(ShellGetIdListFromPath(file, list.List), win::S_OK);
    EXPECT_EQ(ShellGetFriendlyNameForLastIdListElement(list.List), "file.txt");
    EXPECT_EQ(ShellGetFriendlyNameFromIdList(nullptr, list.List, fnForParsing), file);
    IShellFolderPtr folder;
    EXPECT_EQ(ShellGetFolderFromIdList(list.List, folder), win::E_FAIL); // a file is no folder
    TRzIdListArray array(list.List);
    EXPECT_EQ(ShellGetFolderFromIdList(array.GoUp(1), folder), win::S_OK);
    EXPECT_EQ(ShellGetFriendlyNameFromIdList(folder, Bytes({"file.txt"}).data(), fnNormal), "file.txt");
}

TEST(RzShellUtilsTest, SpecialFoldersMapToTheSystemsFolders) {
    TempFolder home;
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "Desktop");
    ScopedEnv h("HOME", home.Path());
    ScopedEnv cfg("XDG_CONFIG_HOME", home / "config");
    ScopedEnv docs("XDG_DOCUMENTS_DIR", std::nullopt);
    ScopedEnv desk("XDG_DESKTOP_DIR", std::nullopt);
    struct Case {
        TCSIDL folder;
        std::string path; // "" fails
    } cases[] = {{csidlDesktop, "/"},
                 {csidlPersonal, home / "Documents"},
                 {csidlDesktopDirectory, home / "Desktop"},
                 {csidlProfile, home.Path()},
                 {csidlFonts, ""},
                 {csidlDrives, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShellGetSpecialFolderPath(nullptr, c.folder), c.path) << c.folder;
        Owned list;
        EXPECT_EQ(ShellGetSpecialFolderIdList(nullptr, c.folder, list.List),
                  c.path.empty() ? win::E_FAIL : win::S_OK)
            << c.folder;
        if (c.path.empty()) continue;
        EXPECT_EQ(ShellFindCSIDLFromIdList(list.List), c.folder);
        EXPECT_TRUE(ShellCSIDLEqualsIdList(list.List, c.folder));
    }
    Owned home2, tmp;
    ASSERT_EQ(ShellGetIdListFromPath(home / "config/..", home2.List), win::S_OK);
    EXPECT_EQ(ShellFindCSIDLFromIdList(home2.List), csidlProfile);
    ASSERT_EQ(ShellGetIdListFromPath("/tmp", tmp.List), win::S_OK);
    EXPECT_EQ(ShellFindCSIDLFromIdList(tmp.List), csidlNone);
}

// Icons, shortcuts and file types answer as a system without those services does.
TEST(RzShellUtilsTest, MissingServicesGiveTheirFailureResults) {
    EXPECT_EQ(ShellGetIconIndexFromPath("/", SHGFI_SMALLICON), 0);
    EXPECT_EQ(ShellGetIconIndexFromExt(".txt", SHGFI_LARGEICON), 0);
    EXPECT_EQ(ShellGetSpecialFolderIconIndex(csidlFonts, 0), 0);
    EXPECT_EQ(CreateQuickShortcut("/tmp/x.lnk", "/bin/sh"), REGDB_E_CLASSNOTREG);
    TLinkData data;
    EXPECT_EQ(ResolveShortcut("/tmp/x.lnk", data, true), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(IsNetworkDriveConnected('Z'));
}

TEST(RzShellUtilsTest, ClassIdOfAFileType) {
    TempFolder config;
    ScopedEnv cfg("XDG_CONFIG_HOME", config.Path());
    TRegistry reg;
    reg.SetRootKey(win::HKEY_CLASSES_ROOT);
    auto put = [&](const std::string& Key, const std::string& Value) {
        ASSERT_TRUE(reg.OpenKey("\\" + Key, true));
        reg.WriteString("", Value);
        reg.CloseKey();
    };
    const std::string id = "{00020906-0000-0000-C000-000000000046}";
    put(".direct", "CLSID\\" + id);
    put(".own", "ownfile");
    put(".own\\CLSID", id);
    put(".typed", "typedfile");
    put("typedfile\\CLSID", id);
    put(".bad", "badfile");
    put("badfile\\CLSID", "not a class id");
    struct Case {
        const char* ext;
        bool found;
    } cases[] = {{".direct", true}, {".own", true}, {".typed", true}, {".bad", false}, {".none", false}};
    for (const Case& c : cases) {
        TGUID guid;
        EXPECT_EQ(RzClsidFromFileType(c.ext, guid), c.found) << c.ext;
        if (!c.found) continue;
        EXPECT_EQ(guid.D1, 0x00020906u) << c.ext;
        EXPECT_EQ(guid.D4[0], 0xC0) << c.ext;
        EXPECT_EQ(guid.D4[7], 0x46) << c.ext;
    }
}

TEST(RzShellUtilsTest, PositionalFormatting) {
    struct Case {
        std::string format;
        std::vector<std::string> strings;
        std::string result;
    } cases[] = {{"%1 and %2", {"one", "two"}, "one and two"},
                 {"%2%1!", {"a", "b"}, "ba!"},
                 {"100%% of %1", {"it"}, "100% of it"},
                 {"", {"unused"}, ""},
                 {"%3 missing", {"a"}, " missing"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatStrPos(c.format, c.strings), c.result) << c.format;
    std::vector<std::string> fifty(50, "x");
    fifty[49] = "last";
    EXPECT_EQ(FormatStrPos("%50", fifty), "last");
    fifty.push_back("over");
    try {
        FormatStrPos("%1", fifty);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "FormatStrPos: Too many substitution strings");
    }
}

TEST(RzShellUtilsTest, CommandLineSplitting) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
    } cases[] = {{"prog \"a b\" c", {"prog", "a b", "c"}},
                 {"x\"y z\"w", {"x", "y z", "w"}},
                 {"  one\ttwo   ", {"one", "two"}},
                 {"\"  \" \" lead\" \"trail  \"", {" lead", "trail"}},
                 {"\"unterminated arg  ", {"unterminated arg"}},
                 {"", {}}};
    for (const Case& c : cases) {
        TStringList list;
        ParametizeCmdLineDB(c.line, &list);
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list.Strings(i));
        EXPECT_EQ(got, c.args) << c.line;
    }
    struct Trailing {
        std::string text, result;
    } trailing[] = {{"", ""}, {"C:", "C:\\"}, {"C:\\", "C:\\"}};
    for (const Trailing& t : trailing)
        EXPECT_EQ(EnsureTrailingCharDB(t.text, '\\'), t.result) << t.text;
}

namespace {

class DeviceListener : public TObject {
public:
    void Changed(TObject*, TMessage& M) { Seen.push_back(M.WParam); }
    void Other(TObject*, TMessage&) { ++OtherCalls; }
    std::vector<win::WPARAM> Seen;
    int OtherCalls = 0;
};

} // namespace

// The window answers at once and passes the change on through its queue.
TEST(RzShellUtilsTest, DeviceChangesReachAddedHandlersOnly) {
    win::backend::HeadlessSession session;
    TRzDeviceChangeHandler handler;
    DeviceListener kept, removed;
    handler.Add(&kept, &DeviceListener::Changed);
    handler.Add(&kept, &DeviceListener::Other);
    handler.Add(&removed, &DeviceListener::Changed);
    handler.Remove(&removed, &DeviceListener::Changed);
    handler.Remove(&kept, &DeviceListener::Other);
    handler.Remove(&removed, &DeviceListener::Other); // never added: nothing happens

    win::SendMessage(handler.Handle(), win::WM_DEVICECHANGE, 0x8000, 0);
    EXPECT_TRUE(kept.Seen.empty());
    win::ProcessPendingMessages();
    EXPECT_EQ(kept.Seen, std::vector<win::WPARAM>{0x8000});
    EXPECT_EQ(kept.OtherCalls, 0);
    EXPECT_TRUE(removed.Seen.empty());

    handler.Active = false;
    win::SendMessage(handler.Handle(), win::WM_DEVICECHANGE, 0x8004, 0);
    win::ProcessPendingMessages();
    EXPECT_EQ(kept.Seen.size(), 1u);
}

// The unit's start-up counted one COM initialisation; start-up and shut-down pair off.
TEST(RzShellUtilsTest, ComStartUpAndShutDownBalance) {
    const int running = sys::ComInitCount();
    EXPECT_GE(running, 1);
    RzShellUtilsStartUp();
    EXPECT_EQ(sys::ComInitCount(), running + 1);
    RzShellUtilsShutDown();
    EXPECT_EQ(sys::ComInitCount(), running);
}
