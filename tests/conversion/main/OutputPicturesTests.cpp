// Pictures of the output settings dialog on every audio format and on its video family, and of the
// quick output-format menu with one format's presets open.
#include "app/base/AppProfiles.h"
#include "app/start/FormPicture.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "platform/win/Keys.h"
#include "skin/controls/SkinButton.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

using OutputPicturesTest = TitleTest;

TEST_F(OutputPicturesTest, TheOutputDialogOnEachFormatAndTheQuickMenu) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(150), Title(90)});
        F->RebuildTitleList();
        H.Pump();
        std::vector<std::string> Titles;
        // The handler is set before the click on btnOutputFormat that brings the dialog up, and it
        // ends by clicking Cancel, so the dialog is closed before the menu part begins.
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* Form) {
            auto* D = dynamic_cast<TOutputSettingsForm*>(Form);
            for (int Code = kFirstAudioFormat; Code < kOutputFormatCount; ++Code) {
                H.ClickCentre(D->FormatButton(Code));
                H.Pump();
                EXPECT_EQ(D->PressedFormat(), Code);
                // Drops the first three characters of the button's component name and uses the
                // rest in the picture's file name; substr throws if the name is shorter than that.
                const std::string Name = D->FormatButton(Code)->Name().substr(3);
                EXPECT_TRUE(H.SavePng(D, "output-settings-" + Name + ".png"));
            }
            TProfileManager* Profiles = AppProfileManager();
            ASSERT_NE(Profiles, nullptr);
            // Guards the index below: with no profiles, GetCount() - 1 would be -1.
            ASSERT_GT(Profiles->GetCount(), 0);
            D->SelectVideoProfile(Profiles->GetProfile(Profiles->GetCount() - 1));
            H.Pump();
            EXPECT_TRUE(H.SavePng(D, "output-settings-video.png"));
            H.ClickCentre(D->btnCancel);
        });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();

        // The menu, then "To OGG" (the fourth format) opened by the keys.
        H.ClickCentre(F->btnOutputFormatMenu);
        H.Advance(100);
        // The first Down lands on the first entry, so four presses reach the fourth; a format
        // added above it in the menu would need one more.
        for (int I = 0; I < 4; ++I) {
            H.Display().KeyPress(win::VK_DOWN);
            H.Advance(50);
        }
        H.Display().KeyPress(win::VK_RIGHT);
        H.Advance(300);
        TspSkinMenu* Menu = ExistingSkinMenu(F->DSF);
        ASSERT_NE(Menu, nullptr);
        // Level 0 is the menu and level 1 the presets opened from it; the indexing below relies on
        // both being there.
        ASSERT_EQ(Menu->LevelList.size(), 2u);
        // The level opened is the one the keys asked for: OGG's presets.
        ASSERT_FALSE(Menu->LevelList[1]->ItemList.empty());
        // A preset's parent item is the format entry it hangs under, so this identifies the
        // submenu whatever its presets are called.
        const TMenuItem* Opened = Menu->LevelList[1]->ItemList[0]->SourceItem->Parent();
        ASSERT_NE(Opened, nullptr);
        EXPECT_EQ(Opened->Caption(), "To OGG");
        const std::string Dir = BinaryDir() + "/pngs";
        std::filesystem::create_directories(Dir);
        EXPECT_TRUE(SaveWindowPicture(Menu->LevelList[0]->Handle(), Dir + "/output-format-quick-menu.png"));
        EXPECT_TRUE(
            SaveWindowPicture(Menu->LevelList[1]->Handle(), Dir + "/output-format-quick-menu-ogg.png"));
        // One Escape for each of the two open levels.
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();
    });
}

} // namespace
