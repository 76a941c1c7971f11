// The skin's cursors go into the screen's numbered cursors.
#include "skin/model/SkinScreen.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"
#include "platform/win/Input.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace win;

// Builds a small cursor file and a text file posing as one, then installs both through the shared
// TspSkinScreen and checks, against the stock arrow, which cursor the global Screen holds under
// each number.
TEST(SkinScreenTest, CursorFilesBecomeScreenCursorsAndAnUnloadableOneLeavesItsNumberWithout) {
    backend::HeadlessSession Session;
    testing_support::TempFolder Folder;
    gdi::IconFile File;
    File.Cursor = true;
    gdi::IconImage Image;
    Image.Image = std::make_unique<gdi::Surface>(32, 32, 32);
    Image.Image->Fill(0xFF00FF00u);
    File.Images.push_back(std::move(Image));
    const std::string Good = Folder.Path() + "/hand.cur", Bad = Folder.Path() + "/broken.cur";
    {
        // The block closes the file stream before InstallCursor opens the same path.
        TFileStream Stream(Good, fmCreate);
        gdi::WriteIcon(Stream, File);
    }
    std::ofstream(Bad) << "broken";

    auto& SkinScreen = TspSkinScreen::Instance();
    const HCURSOR Arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_TRUE(SkinScreen.InstallCursor(7, Good));
    EXPECT_TRUE(SkinScreen.InstallCursor(8, Good));
    EXPECT_NE(Screen->Cursors(7), Arrow);
    EXPECT_NE(Screen->Cursors(8), Screen->Cursors(7)) << "each number has a cursor of its own";

    // A failed install does not keep the earlier cursor: number 7 falls back to the arrow.
    EXPECT_FALSE(SkinScreen.InstallCursor(7, Bad));
    EXPECT_EQ(Screen->Cursors(7), Arrow);
    EXPECT_NE(Screen->Cursors(8), Arrow) << "the other numbers keep theirs";
    // Screen is global, so the entry is cleared before the test ends.
    Screen->SetCursors(8, nullptr);
}

} // namespace
