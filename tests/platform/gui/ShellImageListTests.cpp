// The desktop theme the system image lists draw from is read once per process, from $HOME/.icons
// first: this test puts a theme of its own there before anything asks for an icon.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/ShellImageList.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

constexpr gdi::Pixel kRed = 0xFFFF0000;
constexpr gdi::Pixel kClearGreen = 0x0000FF00;

} // namespace

// The theme has the picture only at 48 pixels, its left half red and its right half a transparent
// green: each list gets it scaled to its size, with no green in any pixel and the edge kept; it has
// no picture for a file of unknown type, so index 0 is clear.
TEST(ShellImageListTest, APictureOfAnotherSizeIsScaledToEachList) {
    TempFolder home;
    const fs::path theme = home / ".icons/Adwaita";
    fs::create_directories(theme / "48/mimetypes");
    std::ofstream(theme / "index.theme") << "[Icon Theme]\nDirectories=48/mimetypes\n"
                                            "[48/mimetypes]\nSize=48\nType=Fixed\n";
    gdi::Surface picture(48, 48, 32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            picture.SetPixel(x, y, x < 24 ? kRed : kClearGreen);
    {
        TFileStream out((theme / "48/mimetypes/image-x-generic.png").string(), fmCreate);
        gdi::WritePng(out, picture);
    }
    ScopedEnv h("HOME", home.Path());

    const int index = win::ShellIconIndex("photo.png", true);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(win::ShellIconIndex(home / "missing.png", false), -1);
    for (bool small : {true, false}) {
        TCustomImageList* list = win::ShellImageList(small);
        const int size = small ? win::kSmallShellIconSize : win::kLargeShellIconSize;
        SCOPED_TRACE(size);
        ASSERT_EQ(list->Count(), 2);
        ASSERT_EQ(list->Width(), size);
        TIcon unknown, icon;
        list->GetIcon(0, &unknown);
        list->GetIcon(index, &icon);
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                wrong += unknown.Image(size)->Image->GetPixel(x, y) >> 24 != 0;
                const gdi::Pixel p = icon.Image(size)->Image->GetPixel(x, y);
                wrong += x < size / 2 ? p != kRed : (p >> 24) != 0;
            }
        EXPECT_EQ(wrong, 0);
    }
}
