// Pictures of the main window with an opening listed, in the normal and the compact arrangement, and
// of the title list's popup menu opened by a right click on a task row.
#include "app/VantlorSettings.h"
#include "app/start/FormPicture.h"
#include "conversion/Dvdconverttask.h"
#include "rz/controls/RzSplit.h"
#include "skin/controls/SkinListView.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

using MainPicturesTest = TitleTest;

TEST_F(MainPicturesTest, TitlesInBothArrangementsAndTheTitleListPopup) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(150), Title(90), Title(3)});
        F->RebuildTitleList();
        H.Pump();
        ASSERT_EQ(F->lvTitles->Items()->Count(), 4);
        EXPECT_TRUE(H.SavePng(F, "main-window-titles.png"));

        // A right click on the second task's row opens the popup there.
        const TRect Row = F->lvTitles->Items()->Item(2)->DisplayRect(drBounds);
        const TPoint P = F->lvTitles->ClientToScreen(TPoint{60, (Row.Top + Row.Bottom) / 2});
        H.Display().Click(P.X, P.Y, win::backend::MouseButton::Right);
        H.Advance(100);
        TspSkinMenu* Menu = ExistingSkinMenu(F->DSF);
        ASSERT_NE(Menu, nullptr);
        EXPECT_TRUE(Menu->Visible);
        ASSERT_FALSE(Menu->LevelList.empty());
        EXPECT_TRUE(F->mnuRemove->Enabled());
        EXPECT_TRUE(
            SaveWindowPicture(Menu->LevelList[0]->Handle(), BinaryDir() + "/pngs/title-list-popup.png"));
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();

        const TRect Spot = F->RzSplitter->HotSpotRect();
        const TPoint S =
            F->RzSplitter->ClientToScreen(TPoint{(Spot.Left + Spot.Right) / 2, (Spot.Top + Spot.Bottom) / 2});
        H.Display().Click(S.X, S.Y);
        H.Pump();
        ASSERT_TRUE(F->RzSplitter->HotSpotClosed());
        EXPECT_TRUE(H.SavePng(F, "main-window-titles-compact.png"));
    });
}

} // namespace
