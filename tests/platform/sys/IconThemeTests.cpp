/*
 * Small icon themes are laid out over two base folders and searched by name and size, which shows
 * the order in which folders, inherited themes, the hicolor fallback and loose files are tried.
 * The second test types files by their kind, name and content, and turns types into icon names.
 * Those names come most specific first, the order in which the theme search takes its list of
 * names.
 */
#include "platform/sys/IconTheme.h"
#include "platform/sys/MimeTypes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Makes the missing parent folders first, because opening a stream does not create them and would
// fail without a word.
void Write(const fs::path& Path, const std::string& Text) {
    fs::create_directories(Path.parent_path());
    std::ofstream(Path) << Text;
}

} // namespace

// Two bases: the theme "Test" (which inherits "Parent", which inherits "Test" again) spread over
// both, and "hicolor" and a loose picture in the second.
TEST(IconThemeTest, NamesAreFoundBySizeThroughTheThemesItInherits) {
    TempFolder tmp;
    const fs::path user = tmp / "user", shared = tmp / "shared";
    // Only the first base has this index, yet it also governs Test's folders in the second base,
    // where sheet.png lies.
    Write(user / "Test/index.theme", "[Icon Theme]\nInherits=Parent\n"
                                     "Directories=16/mime,22/mime,40/mime,32@2/mime,scalable/mime\n"
                                     "[16/mime]\nSize=16\nType=Fixed\n"
                                     "[22/mime]\nSize=22\n"
                                     "[40/mime]\nSize=40\nType=Fixed\n"
                                     "[32@2/mime]\nSize=32\nScale=2\nType=Fixed\n"
                                     "[scalable/mime]\nSize=64\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    // Inheriting Test closes a loop. The search for "nothing" below can only end if themes already
    // visited are skipped.
    Write(shared / "Parent/index.theme", "[Icon Theme]\nInherits=Test\nDirectories=32/mime\n"
                                         "[32/mime]\nSize=32\nType=Fixed\n");
    // No theme here names hicolor as a parent, so finding "fallback" shows that it is searched
    // without being inherited.
    Write(shared / "hicolor/index.theme",
          "[Icon Theme]\nDirectories=32/apps\n[32/apps]\nSize=32\nType=Fixed\n");
    // The files hold plain text rather than image data, so the search must go by path alone.
    for (const char* file :
         {"16/mime/doc.png", "40/mime/doc.png", "32@2/mime/doc.png", "scalable/mime/doc.svg"})
        Write(user / "Test" / file, "picture");
    Write(shared / "Test/22/mime/sheet.png", "picture");
    Write(shared / "Parent/32/mime/parented.png", "picture");
    Write(shared / "hicolor/32/apps/fallback.png", "picture");
    // This one lies directly in a base, outside any theme.
    Write(shared / "loose.png", "picture");

    sys::IconTheme theme("Test", {user.string(), shared.string()});
    struct Case {
        std::vector<std::string> Names;
        int Size;
        fs::path Found; // empty: none
    } cases[] = {
        {{"doc"}, 16, user / "Test/16/mime/doc.png"},
        // 40 is nearer 32 than 16 is, though listed later; the double-scale folder and the scalable picture
        // do not count.
        {{"doc"}, 32, user / "Test/40/mime/doc.png"},
        // A folder of size 22 serves 20 to 24, in whichever base it lies.
        {{"sheet"}, 24, shared / "Test/22/mime/sheet.png"},
        {{"missing", "sheet"}, 22, shared / "Test/22/mime/sheet.png"},
        {{"parented"}, 16, shared / "Parent/32/mime/parented.png"},
        {{"fallback"}, 32, shared / "hicolor/32/apps/fallback.png"},
        {{"loose"}, 16, shared / "loose.png"},
        {{"nothing"}, 16, {}},
    };
    // An inexact size is better than no picture: "parented" exists only at 32 and is still the
    // answer for 16. For {"missing", "sheet"} the second name is used because the first is found
    // nowhere.
    for (const Case& c : cases)
        EXPECT_EQ(theme.Find(c.Names, c.Size), c.Found.string()) << c.Names.front() << " " << c.Size;
}

TEST(MimeTypeTest, FilesAreTypedByNameThenByContent) {
    TempFolder tmp;
    // The text contains zero bytes, so it is written with an explicit length; sizeof less one
    // leaves out the literal's own terminator. Its 16 bytes are the PNG signature, the length 13
    // and the chunk name IHDR.
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    std::ofstream(tmp / "picture", std::ios::binary).write(kPngSignature, sizeof kPngSignature - 1);
    std::ofstream(tmp / "named.txt", std::ios::binary).write(kPngSignature, sizeof kPngSignature - 1);
    std::ofstream(tmp / "blank", std::ios::binary).write("\0\1\2\3", 4);
    // A folder with a picture's extension, to show that the kind of entry is checked before its
    // name.
    fs::create_directories(tmp / "folder.png");
    struct Case {
        std::string Path;
        std::string Type;
    } cases[] = {
        {tmp / "picture", "image/png"},         // no name to go by: the bytes tell
        {tmp / "named.txt", "text/plain"},      // the name decides
        {tmp / "blank", sys::kUnknownMimeType}, // neither tells
        {tmp / "folder.png", sys::kFolderMimeType},
        {tmp / "missing.png", ""},
        {"/dev/null", sys::kCharDeviceMimeType}, // a device is typed by its kind, never opened
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::MimeTypeOfFile(c.Path), c.Type) << c.Path;
    // Typing by name needs no file to exist, and the extension's case does not matter.
    EXPECT_EQ(sys::MimeTypeOfName("/nowhere/shot.PNG"), "image/png");
    // A name that is nothing but an extension still counts as having one, unlike std::filesystem's
    // extension(), which is empty for ".png".
    EXPECT_EQ(sys::MimeTypeOfName(".png"), "image/png");
    EXPECT_EQ(sys::MimeTypeOfName("no-extension"), sys::kUnknownMimeType);
    // The exact name swaps the slash for a dash, and the generic name for the media type follows
    // as a fallback. Folders get "folder" instead of a generic name.
    EXPECT_EQ(sys::MimeTypeIconNames("image/png"),
              (std::vector<std::string>{"image-png", "image-x-generic"}));
    EXPECT_EQ(sys::MimeTypeIconNames(sys::kFolderMimeType),
              (std::vector<std::string>{"inode-directory", "folder"}));
}
