// The shell library's string table stand-in: the edit texts by number, and nothing for other numbers,
// other modules or no room.
#include "platform/sys/ShellStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

TEST(ShellStrings, TheEditTextsComeByTheirNumbersAndOthersAreEmpty) {
    struct TCase {
        UINT Id;
        const char* Text;
    } Cases[] = {
        {33563, "Undo"},   {33560, "Cut"},       {33561, "Copy"}, {33562, "Paste"},
        {33553, "Delete"}, {4171, "Select All"}, {1, ""},         {33564, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Id);
        EXPECT_EQ(sys::LoadShellString(C.Id), C.Text);
    }
}

TEST(ShellStrings, OnlyTheShellModuleHasTheTableAndTheBufferLimitHolds) {
    HMODULE Shell = LoadShellLibrary("SHELL32.DLL");
    ASSERT_NE(Shell, nullptr);
    EXPECT_EQ(LoadShellLibrary("user32.dll"), nullptr);
    char Buffer[5] = "xxxx";
    EXPECT_EQ(LoadString(Shell, IDS_SHELL_SELECTALL, Buffer, 5), 4);
    EXPECT_STREQ(Buffer, "Sele");
    EXPECT_EQ(LoadString(nullptr, IDS_SHELL_COPY, Buffer, 5), 0);
    EXPECT_STREQ(Buffer, "");
    EXPECT_EQ(LoadString(Shell, IDS_SHELL_COPY, Buffer, 0), 0);
    FreeShellLibrary(Shell);
}

} // namespace
