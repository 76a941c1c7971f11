/*
 * Exercises shell helpers that are built on item lists, byte strings which name a place in the
 * shell's tree one component at a time. The first tests build such lists by hand and check their
 * length, joining, order and ownership; later ones turn real paths into lists and back and use
 * them for folders, icons and shortcuts. Files are made in temporary folders, and environment
 * variables are redirected where a result depends on them. The rest covers class ids, text
 * helpers, device-change messages in a headless session and the COM start-up count.
 */
#include "platform/core/Registry.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/ImgList.h"
#include "platform/sys/Com.h"
#include "platform/sys/IconTheme.h"
#include "platform/sys/MimeTypes.h"
#include "platform/win/WindowApi.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "rz/base/RzShellUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// A list in the item layout, built by hand: size-prefixed components and a two-byte terminator.
std::vector<std::uint8_t> Bytes(const std::vector<std::string>& Parts) {
    std::vector<std::uint8_t> out;
    for (const std::string& p : Parts) {
        // The size counts its own two bytes, so "a" becomes 3, 0, 'a'. Only the low byte is filled
        // in, which limits a part to 253 characters.
        const auto n = static_cast<std::uint8_t>(p.size() + 2);
        out.insert(out.end(), {n, 0});
        out.insert(out.end(), p.begin(), p.end());
    }
    out.insert(out.end(), {0, 0});
    return out;
}

// Copies a list out, terminator included, so that lists can be compared by value. A null list has
// length 0 and gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::uint8_t* List) {
    return {List, List + IdListLen(List)};
}

// Owns a list from the shell's allocator.
struct Owned {
    // Must not be copied while it holds a list, since both copies would free the same block.
    PItemIDList List = nullptr;
    ~Owned() { ShellMemFree(List); }
};

// Counts the blocks in use: up on Alloc, down on Free, unchanged by Realloc. A count of 0 at the
// end shows that each block went back through the allocator it came from.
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
    // No version can be read for shell32.dll, and the two library version records stay at 0, so
    // code that asks for a minimum version sees the lowest one possible.
    TRzFileVersion version;
    EXPECT_FALSE(GetModuleVersion("shell32.dll", version));
    EXPECT_EQ(SHELL32_VER.MS, 0u);
    EXPECT_EQ(COMCTL32_VER.MS, 0u);
}

TEST(RzShellUtilsTest, ListLengthCopyAndConcatenation) {
    const auto ab = Bytes({"a", "bc"});
    // "a" takes 2 + 1 bytes, "bc" takes 2 + 2 and the terminator 2, which makes 9. An empty list
    // is still its 2-byte terminator, while a null one has no length at all.
    EXPECT_EQ(IdListLen(ab.data()), 9);
    EXPECT_EQ(IdListLen(Bytes(std::vector<std::string>{}).data()), 2);
    EXPECT_EQ(IdListLen(nullptr), 0);

    CountingMalloc counting;
    PItemIDList copy = CopyIdList(&counting, ab.data());
    EXPECT_EQ(counting.Live, 1);
    EXPECT_EQ(Bytes(copy), ab);
    const auto d = Bytes({"d"});
    // The null allocator stands for the shell's own, which is why Owned may free the result. The
    // inputs may come from elsewhere, as copy does.
    Owned joined{ConcatIdLists(nullptr, copy, d.data())};
    EXPECT_EQ(Bytes(joined.List), Bytes({"a", "bc", "d"}));
    Owned onlySecond{ConcatIdLists(nullptr, nullptr, d.data())};
    EXPECT_EQ(Bytes(onlySecond.List), d);
    // Freed by hand through the allocator that made it; Owned would go past the counter.
    counting.Free(copy);
    EXPECT_EQ(counting.Live, 0);
}

// A missing or empty list sorts before any other on either side of the comparison.
TEST(RzShellUtilsTest, AbsoluteListComparisonIsAntisymmetric) {
    const auto empty = Bytes(std::vector<std::string>{});
    const auto a = Bytes({"usr", "a"}), b = Bytes({"usr", "b"});
    struct Case {
        const std::uint8_t *x, *y;
        // A null list and an empty one count as equal, so swapping them gives 0 both ways.
        int sign;
    } cases[] = {{nullptr, nullptr, 0},   {empty.data(), nullptr, 0},   {nullptr, a.data(), -1},
                 {a.data(), nullptr, 1},  {empty.data(), a.data(), -1}, {a.data(), empty.data(), 1},
                 {a.data(), a.data(), 0}, {a.data(), b.data(), -1},     {b.data(), a.data(), 1}};
    for (const Case& c : cases) {
        const int r = CompareAbsIdLists(c.x, c.y);
        // Only the sign of the result matters, so it is folded to -1, 0 or 1: a result of 5 gives
        // 1 - 0 = 1, and -5 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.x ? "x" : "null") << " " << (c.y ? "y" : "null");
    }
}

TEST(RzShellUtilsTest, IdListArrayItemsAndGoingUp) {
    const auto list = Bytes({"usr", "share", "doc"});
    TRzIdListArray array(list.data());
    EXPECT_EQ(array.Count(), 3);
    // Each result is copied by Bytes before the next call, so nothing here relies on an earlier
    // pointer staying valid. Asking for item 0 after item 1 shows that taking one item out leaves
    // those before it intact.
    EXPECT_EQ(Bytes(array.Items(1)), Bytes({"share"}));
    EXPECT_EQ(Bytes(array.Items(0)), Bytes({"usr"}));
    // An index outside 0 to Count() - 1 gives null instead of an exception.
    EXPECT_EQ(array.Items(-1), nullptr);
    EXPECT_EQ(array.Items(3), nullptr);
    EXPECT_EQ(Bytes(array.GoUp(1)), Bytes({"usr", "share"}));
    EXPECT_EQ(Bytes(array.GoUp(3)), Bytes(std::vector<std::string>{}));
    // Asked for last, after GoUp(3) gave the empty list: going up must not shorten the array
    // itself.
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
        // No allocator is set, and the vectors above own the bytes, so the list must not free its
        // entries. It keeps the pointers it is given, which is why GetPIDL can be compared with
        // data() directly.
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
            // The refused duplicate must also leave the list as it was, with 3 entries.
            try {
                list.Add(const_cast<std::uint8_t*>(a2.data()));
                ADD_FAILURE() << "no exception";
            } catch (const EListError& e) {
                EXPECT_STREQ(e.what(), "TRzPidlList: Duplicate PIDL");
            }
        } else {
            const int at = list.Add(const_cast<std::uint8_t*>(a2.data()));
            // Both policies answer 0: dupIgnore names the entry that is already there, dupAccept
            // the place where the second one went in.
            EXPECT_EQ(at, 0);
        }
        EXPECT_EQ(list.Count(), c.count) << c.policy;
        // "ab" stays last whatever the policy, at index 2 of 3 entries or 3 of 4.
        EXPECT_EQ(list.IndexOf(ab.data()), c.count - 1);
        EXPECT_EQ(list.IndexOf(Bytes({"zz"}).data()), -1);
    }
}

TEST(RzShellUtilsTest, PidlListFreesWithItsAllocator) {
    CountingMalloc counting;
    TRzPidlList list;
    // Delete and Clear free entries through this allocator, so it has to be the one that made each
    // list added below.
    list.Allocator = &counting;
    for (const char* name : {"c", "a", "b"})
        list.Add(CopyIdList(&counting, Bytes({name}).data()));
    EXPECT_EQ(list.IndexOf(Bytes({"a"}).data()), 1); // unsorted: found by a linear search
    // Switching sorting on also reorders the entries already held: c, a, b becomes a, b, c.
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
    // Dot parts, doubled slashes, a backslash and a closing slash are all folded away, so these
    // spellings read back as the plain path. A missing file and a name of 300 characters both
    // fail, but with different results.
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
        // Has no result code of its own; a path that cannot be turned into a list gives an empty
        // string.
        EXPECT_EQ(ShellGetDisplayPathName(c.path), c.back) << c.path;
    }
    // A null list stands for the root of the tree, the same "/" that the desktop maps to in the
    // next test.
    EXPECT_EQ(ShellGetPathFromIdList(nullptr), "/");

    Owned list;
    ASSERT_EQ(ShellGetIdListFromPath(file, list.List), win::S_OK);
    EXPECT_EQ(ShellGetFriendlyNameForLastIdListElement(list.List), "file.txt");
    // Without a folder the list is taken from the root, and the parsing form of its name is the
    // whole path.
    EXPECT_EQ(ShellGetFriendlyNameFromIdList(nullptr, list.List, fnForParsing), file);
    IShellFolderPtr folder;
    EXPECT_EQ(ShellGetFolderFromIdList(list.List, folder), win::E_FAIL); // a file is no folder
    TRzIdListArray array(list.List);
    // One step up from the file is "sub dir". Its folder object can then name a list of one item
    // that is relative to that folder.
    EXPECT_EQ(ShellGetFolderFromIdList(array.GoUp(1), folder), win::S_OK);
    EXPECT_EQ(ShellGetFriendlyNameFromIdList(folder, Bytes({"file.txt"}).data(), fnNormal), "file.txt");
}

TEST(RzShellUtilsTest, SpecialFoldersMapToTheSystemsFolders) {
    TempFolder home;
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "Desktop");
    ScopedEnv h("HOME", home.Path());
    ScopedEnv cfg("XDG_CONFIG_HOME", home / "config");
    // Both variables are taken out of the environment, so the two folders have to be found under
    // HOME by their usual names.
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
        // A folder without a path gives no list, so there is nothing to look up in reverse.
        if (c.path.empty()) continue;
        EXPECT_EQ(ShellFindCSIDLFromIdList(list.List), c.folder);
        EXPECT_TRUE(ShellCSIDLEqualsIdList(list.List, c.folder));
    }
    Owned home2, tmp;
    // The roundabout spelling folds to the home folder itself, so it must still be recognised as
    // the profile.
    ASSERT_EQ(ShellGetIdListFromPath(home / "config/..", home2.List), win::S_OK);
    EXPECT_EQ(ShellFindCSIDLFromIdList(home2.List), csidlProfile);
    ASSERT_EQ(ShellGetIdListFromPath("/tmp", tmp.List), win::S_OK);
    // An ordinary folder that is none of the special ones gives csidlNone, not the nearest match.
    EXPECT_EQ(ShellFindCSIDLFromIdList(tmp.List), csidlNone);
}

// Without the network library nothing can be said against a drive.
TEST(RzShellUtilsTest, NetworkDrivesCountAsConnectedWithoutTheNetworkLibrary) {
    EXPECT_TRUE(IsNetworkDriveConnected('Z'));
}

namespace {

// The picture of image Index of List, as the list holds it.
std::unique_ptr<gdi::Surface> ListPicture(TCustomImageList& List, int Index) {
    TIcon icon;
    List.GetIcon(Index, &icon);
    // The pixels are copied into a surface of their own, since the icon they come from ends with
    // this function.
    auto out = std::make_unique<gdi::Surface>(List.Width(), List.Height(), 32);
    for (int y = 0; y < List.Height(); ++y)
        for (int x = 0; x < List.Width(); ++x)
            out->SetPixel(x, y, icon.Image(List.Width())->Image->GetPixel(x, y));
    return out;
}

std::unique_ptr<gdi::Surface> ReadPngFile(const std::string& Path) {
    TFileStream in(Path, fmOpenRead);
    return gdi::ReadPng(in);
}

// Every icon of both lists side by side over a light ground, the small ones above the large ones.
void SaveListsPicture(TCustomImageList& Small, TCustomImageList& Large, const std::string& Path) {
    constexpr int kGap = 4;
    constexpr gdi::Pixel kGround = 0xFFE8E8E8;
    // With lists of 16 and 32 pixels a column is 32 + 4 = 36 wide and the sheet 16 + 32 + 3 * 4 =
    // 60 high. Both lists need the same count, because the columns are counted on Small alone.
    const int cell = Large.Width() + kGap;
    gdi::Surface sheet(Small.Count() * cell + kGap, Small.Height() + Large.Height() + 3 * kGap, 32);
    sheet.Fill(kGround);
    auto paste = [&](const gdi::Surface& Picture, int Left, int Top) {
        for (int y = 0; y < Picture.Height(); ++y)
            for (int x = 0; x < Picture.Width(); ++x) {
                const gdi::Pixel p = Picture.GetPixel(x, y);
                // Alpha weighs the picture against the ground in each 8-bit channel: 255 keeps the
                // picture, 0 leaves 0xE8 (232). A channel of 0 at alpha 128 gives 232 * 127 / 255
                // = 115.
                const unsigned a = p >> 24;
                gdi::Pixel out = 0xFF000000;
                for (int c = 0; c < 24; c += 8)
                    out |= (((p >> c) & 0xFF) * a + ((kGround >> c) & 0xFF) * (255 - a)) / 255 << c;
                sheet.SetPixel(Left + x, Top + y, out);
            }
    };
    for (int i = 0; i < Small.Count(); ++i) {
        paste(*ListPicture(Small, i), kGap + i * cell, kGap);
        paste(*ListPicture(Large, i), kGap + i * cell, Small.Height() + 2 * kGap);
    }
    TFileStream out(Path, fmCreate);
    // The blended sheet is opaque throughout, so the file can do without an alpha channel.
    gdi::WritePng(out, sheet, gdi::PNG_COLOR_RGB);
}

} // namespace

// A PNG file's icon is the desktop theme's picture for its type, in both lists at one index, found
// by its name or, without one, by its bytes; index 0 is the unknown type's, and a missing file's.
TEST(RzShellUtilsTest, FilesGetTheirTypesIconFromTheDesktopTheme) {
    TempFolder tmp;
    gdi::Surface dot(2, 2, 32);
    // The second file has no extension, so only its contents can show that it is a PNG.
    for (const char* name : {"photo.png", "photo"}) {
        TFileStream out(tmp / name, fmCreate);
        gdi::WritePng(out, dot);
    }
    std::ofstream(tmp / "notes.txt") << "notes";
    fs::create_directories(tmp / "sub");

    const int png = ShellGetIconIndexFromPath(tmp / "photo.png", SHGFI_SMALLICON);
    EXPECT_GT(png, 0);
    EXPECT_EQ(ShellGetIconIndexFromPath(tmp / "photo", SHGFI_LARGEICON), png);
    EXPECT_EQ(ShellGetIconIndexFromExt(".png", SHGFI_SMALLICON), png);
    Owned list;
    ASSERT_EQ(ShellGetIdListFromPath(tmp / "photo.png", list.List), win::S_OK);
    EXPECT_EQ(ShellGetIconIndex(list.List, SHGFI_LARGEICON), png);
    const int text = ShellGetIconIndexFromPath(tmp / "notes.txt", SHGFI_SMALLICON);
    const int folder = ShellGetIconIndexFromPath(tmp / "sub", SHGFI_SMALLICON);
    EXPECT_GT(text, 0);
    EXPECT_GT(folder, 0);
    EXPECT_NE(text, png);
    EXPECT_NE(folder, png);
    EXPECT_NE(folder, text);
    EXPECT_EQ(ShellGetIconIndexFromPath(tmp / "missing.png", SHGFI_SMALLICON), 0);
    // With this flag the name alone decides and the file need not exist; without it, as in the
    // line above, a missing file gets index 0.
    EXPECT_EQ(ShellGetIconIndexFromPath(tmp / "missing.png", SHGFI_USEFILEATTRIBUTES), png);
    EXPECT_EQ(ShellGetIconIndexFromExt(".no-such-type", SHGFI_SMALLICON), 0);

    // The handles are the image lists themselves. They are only borrowed here and not freed.
    auto* small = static_cast<TCustomImageList*>(ShellGetSystemImageList(iszSmall));
    auto* large = static_cast<TCustomImageList*>(ShellGetSystemImageList(iszLarge));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->Width(), 16);
    EXPECT_EQ(large->Width(), 32);
    // One index has to fit both lists, so they must grow together.
    ASSERT_EQ(small->Count(), large->Count());
    // Stops the test before an index beyond the lists is used to fetch pictures further down.
    ASSERT_GT(small->Count(), std::max({png, text, folder}));
    SaveListsPicture(*small, *large, testing_support::BinaryDir() + "/shell_icons.png");

    // The theme has the picture in both sizes: the lists hold it pixel for pixel (what is fully
    // transparent keeps no colour).
    for (TCustomImageList* images : {small, large}) {
        SCOPED_TRACE(images->Width());
        const std::string file =
            sys::DesktopIconTheme().Find({"image-png", "image-x-generic"}, images->Width());
        const std::string size = std::to_string(images->Width());
        // The file has to come from the folder of exactly this size. A scaled picture could not be
        // compared pixel for pixel.
        EXPECT_NE(file.find("/icons/Adwaita/" + size + "x" + size + "/"), std::string::npos) << file;
        auto theme = ReadPngFile(file);
        auto held = ListPicture(*images, png);
        ASSERT_EQ(theme->Width(), held->Width());
        int differ = 0, opaque = 0;
        for (int y = 0; y < held->Height(); ++y)
            for (int x = 0; x < held->Width(); ++x) {
                const gdi::Pixel want = theme->GetPixel(x, y), got = held->GetPixel(x, y);
                // Where the theme is fully transparent only the held alpha has to be 0 as well;
                // elsewhere the whole pixel has to match.
                differ += (want >> 24) == 0 ? (got >> 24) != 0 : got != want;
                opaque += (want >> 24) == 0xFF;
            }
        EXPECT_EQ(differ, 0);
        // Without this a picture that is blank on both sides would pass, as its difference is 0
        // too.
        EXPECT_GT(opaque, 0);
    }
}

// A shortcut is a desktop entry: what one holds reads back as it was, with every option set, the
// target's file name and, when asked for, its list.
// A named pipe gets its kind's icon without being opened: a reader's open would wait for ever for
// a writer. A helper stands in as that writer, which a write-only open that does not wait finds
// only while some reader has the pipe open, so a lookup that opens it is seen and let go, and the
// test fails instead of hanging.
TEST(RzShellUtilsTest, ANamedPipeIsTypedWithoutBeingOpened) {
    TempFolder tmp;
    const std::string pipe = tmp / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> looked{false}, opened{false};
    std::thread writer([&] {
        // Tries for as long as the lookup runs, since a reader could open the pipe at any moment
        // of it.
        while (!looked) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Success means that a reader has the pipe open. This open releases a reader that is
            // waiting, and the close then gives it an end of file, so the lookup can return.
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::yield();
        }
    });
    const int index = ShellGetIconIndexFromPath(pipe, SHGFI_SMALLICON);
    // Set only after the lookup has returned, so that the writer watches all of it, and before the
    // join, which would otherwise never end.
    looked = true;
    writer.join();
    EXPECT_FALSE(opened);
    // The helper is gone by now, so this call would hang if it opened the pipe and waited for a
    // writer.
    EXPECT_EQ(sys::MimeTypeOfFile(pipe), sys::kFifoMimeType);
    EXPECT_GE(index, 0);
}

TEST(RzShellUtilsTest, ShortcutsRoundTripThroughDesktopEntries) {
    TempFolder tmp;
    fs::create_directories(tmp / "my apps");
    const std::string program = tmp / "my apps/run.sh", document = tmp / "my apps/read me.txt";
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all);
    std::ofstream(document) << "text";

    TLinkData full;
    full.PathName = program;
    // Quotes, blanks and a dollar sign here, and the tab in the description, have a meaning of
    // their own in a desktop entry. They come back unchanged only if writing escapes them and
    // reading undoes it.
    full.Args = "--open \"my file.txt\" $HOME";
    full.Desc = "Runs\tit";
    full.IconPath = "/icons/run.ico";
    full.IconIndex = 2;
    full.WorkingDir = tmp / "my apps";
    full.HotKey = 0x0652;
    full.ShowCmd = 3;
    full.Options = {ldoUseDesc, ldoUseArgs, ldoUseIcon, ldoUseWorkDir, ldoUseHotKey, ldoUseShowCmd};
    // All the fields stay filled in, but only one option is set, so the others must not reach the
    // entry. The expected result therefore has just the path and the description, with defaults
    // elsewhere.
    TLinkData onlyDesc = full;
    onlyDesc.Options = {ldoUseDesc};
    struct Case {
        const char* Name;
        TLinkData Data;
        TLinkData Expected;
    } cases[] = {{"every field", full, full}, {"the description alone", onlyDesc, [&] {
                                                   TLinkData d;
                                                   d.PathName = program;
                                                   d.Desc = full.Desc;
                                                   return d;
                                               }()}};
    const std::string link = tmp / "Run.desktop";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both cases write to the same path, so the second also shows that nothing of the first is
        // left in the file.
        ASSERT_EQ(CreateShortcut(link, c.Data), win::S_OK);
        TLinkData back;
        ASSERT_EQ(ResolveShortcut(link, back, true), win::S_OK);
        EXPECT_EQ(back.PathName, c.Expected.PathName);
        EXPECT_EQ(back.Args, c.Expected.Args);
        EXPECT_EQ(back.Desc, c.Expected.Desc);
        EXPECT_EQ(back.IconPath, c.Expected.IconPath);
        EXPECT_EQ(back.IconIndex, c.Expected.IconIndex);
        EXPECT_EQ(back.WorkingDir, c.Expected.WorkingDir);
        EXPECT_EQ(back.HotKey, c.Expected.HotKey);
        EXPECT_EQ(back.ShowCmd, c.Expected.ShowCmd);
        // Reading sets every option, whichever ones were written, so the second case is compared
        // with the full set too.
        EXPECT_EQ(back.Options, full.Options);
        EXPECT_EQ(back.FindDataName, "run.sh");
        ASSERT_NE(back.IdList, nullptr);
        EXPECT_EQ(ShellGetPathFromIdList(back.IdList), program);
        // TLinkData does not free its list; whoever asks for one has to do so.
        ShellMemFree(back.IdList);
    }

    ASSERT_EQ(CreateQuickShortcut(tmp / "Read me.desktop", document), win::S_OK);
    TLinkData quick;
    // This is stack memory, so resolving has to overwrite the pointer without freeing what it
    // points to.
    std::uint8_t stale[2] = {};
    quick.IdList = stale; // not asked for: cleared
    ASSERT_EQ(ResolveShortcut(tmp / "Read me.desktop", quick, false), win::S_OK);
    EXPECT_EQ(quick.PathName, document);
    // A quick shortcut fills in two fields from its target: the description is the full path, the
    // working folder the one that holds the file.
    EXPECT_EQ(quick.Desc, document);
    EXPECT_EQ(quick.WorkingDir, tmp / "my apps");
    EXPECT_EQ(quick.Args, "");
    EXPECT_EQ(quick.IdList, nullptr);
}

TEST(RzShellUtilsTest, ShortcutsThatCannotServeGiveTheFailingStepsResult) {
    TempFolder tmp;
    std::ofstream(tmp / "text.desktop") << "not an entry";
    std::ofstream(tmp / "gone.txt") << "soon gone";
    ASSERT_EQ(CreateQuickShortcut(tmp / "dangling.desktop", tmp / "gone.txt"), win::S_OK);
    // The target goes only after the shortcut is made, so the entry itself is well formed and the
    // failure comes from looking for its target.
    fs::remove(tmp / "gone.txt");
    struct Case {
        std::string Link;
        win::HRESULT Result;
    } cases[] = {{tmp / "missing.desktop", STG_E_FILENOTFOUND},
                 {tmp / "text.desktop", win::E_FAIL},
                 {tmp / "dangling.desktop", STG_E_FILENOTFOUND}};
    for (const Case& c : cases) {
        TLinkData data;
        // Set beforehand to show that a failed call leaves the caller's data as it was.
        data.Desc = "kept";
        EXPECT_EQ(ResolveShortcut(c.Link, data, true), c.Result) << c.Link;
        EXPECT_EQ(data.Desc, "kept") << c.Link;
    }
    EXPECT_EQ(CreateQuickShortcut(tmp / "no folder/x.desktop", "/bin/sh"), E_ACCESSDENIED);
    EXPECT_EQ(CreateQuickShortcut(tmp / "nothing.desktop", ""), win::E_INVALIDARG);
    // The empty target is refused before a file is created, so no half-made entry stays behind.
    EXPECT_FALSE(fs::exists(tmp / "nothing.desktop"));
}

TEST(RzShellUtilsTest, ClassIdOfAFileType) {
    TempFolder config;
    ScopedEnv cfg("XDG_CONFIG_HOME", config.Path());
    TRegistry reg;
    reg.SetRootKey(win::HKEY_CLASSES_ROOT);
    // Writes the unnamed value of a key, creating the key if need be. The leading backslash counts
    // the path from the root key, and closing it lets the next call start afresh. A failed ASSERT
    // leaves only this lambda, not the test.
    auto put = [&](const std::string& Key, const std::string& Value) {
        ASSERT_TRUE(reg.OpenKey("\\" + Key, true));
        reg.WriteString("", Value);
        reg.CloseKey();
    };
    const std::string id = "{00020906-0000-0000-C000-000000000046}";
    // The class id can be reached in three ways: in the extension's own value after "CLSID\", in a
    // CLSID key below the extension, or in one below the type that the extension names. For .own
    // the type has no key at all, so the extension's key must be enough.
    put(".direct", "CLSID\\" + id);
    put(".own", "ownfile");
    put(".own\\CLSID", id);
    put(".typed", "typedfile");
    put("typedfile\\CLSID", id);
    put(".bad", "badfile");
    // The way to this value is complete, so it is the text itself that has to be turned down.
    put("badfile\\CLSID", "not a class id");
    struct Case {
        const char* ext;
        bool found;
    } cases[] = {{".direct", true}, {".own", true}, {".typed", true}, {".bad", false}, {".none", false}};
    for (const Case& c : cases) {
        TGUID guid;
        EXPECT_EQ(RzClsidFromFileType(c.ext, guid), c.found) << c.ext;
        if (!c.found) continue;
        // Checks the first group and both ends of the last eight bytes, which would show a mix-up
        // in the byte order.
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
    // Both digits have to be read: taken as %5 followed by a 0, the format would give "x0".
    EXPECT_EQ(FormatStrPos("%50", fifty), "last");
    // Fifty strings are the limit. The 51st is refused even though the format uses only the first.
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
    // A quote also ends the argument before it, so x"y z"w gives three. Quoted text keeps its
    // leading blanks but loses the trailing ones, and a quoted part of blanks alone gives no
    // argument. An unclosed quote runs to the end of the line.
    for (const Case& c : cases) {
        TStringList list;
        ParametizeCmdLineDB(c.line, &list);
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list.Strings(i));
        EXPECT_EQ(got, c.args) << c.line;
    }
    // Empty text stays empty instead of becoming a lone separator, and a separator already there
    // is not doubled.
    struct Trailing {
        std::string text, result;
    } trailing[] = {{"", ""}, {"C:", "C:\\"}, {"C:\\", "C:\\"}};
    for (const Trailing& t : trailing)
        EXPECT_EQ(EnsureTrailingCharDB(t.text, '\\'), t.result) << t.text;
}

namespace {

// Two handlers on one object let the test show that a handler is known by its object and its
// method together.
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
    // Has to exist before the handler makes its window, and as the first local it also outlives
    // it.
    win::backend::HeadlessSession session;
    TRzDeviceChangeHandler handler;
    DeviceListener kept, removed;
    handler.Add(&kept, &DeviceListener::Changed);
    handler.Add(&kept, &DeviceListener::Other);
    handler.Add(&removed, &DeviceListener::Changed);
    handler.Remove(&removed, &DeviceListener::Changed);
    // Takes away one method of kept; its other handler has to go on receiving messages.
    handler.Remove(&kept, &DeviceListener::Other);
    handler.Remove(&removed, &DeviceListener::Other); // never added: nothing happens

    win::SendMessage(handler.Handle(), win::WM_DEVICECHANGE, 0x8000, 0);
    EXPECT_TRUE(kept.Seen.empty());
    win::ProcessPendingMessages();
    EXPECT_EQ(kept.Seen, std::vector<win::WPARAM>{0x8000});
    EXPECT_EQ(kept.OtherCalls, 0);
    EXPECT_TRUE(removed.Seen.empty());

    // While inactive, a change is dropped and not saved up: after the pump only the earlier entry
    // is there.
    handler.Active = false;
    win::SendMessage(handler.Handle(), win::WM_DEVICECHANGE, 0x8004, 0);
    win::ProcessPendingMessages();
    EXPECT_EQ(kept.Seen.size(), 1u);
}

// The unit's start-up counted one COM initialisation; start-up and shut-down pair off.
TEST(RzShellUtilsTest, ComStartUpAndShutDownBalance) {
    // Other code may hold initialisations as well, so the test compares with the count it finds
    // and not with a fixed number.
    const int running = sys::ComInitCount();
    EXPECT_GE(running, 1);
    RzShellUtilsStartUp();
    EXPECT_EQ(sys::ComInitCount(), running + 1);
    // Each start-up needs its own shut-down; without this one the count would stay one too high
    // for whatever runs next in the process.
    RzShellUtilsShutDown();
    EXPECT_EQ(sys::ComInitCount(), running);
}
