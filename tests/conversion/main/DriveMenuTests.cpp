// The drive menu under "Open DVD": its drives, the clear-tasks switch, and an opening from it.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "platform/gui/Menus.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/TitleFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using DriveMenuTest = TitleTest;

// Drives the popup menu on a scripted engine, with drives written by the harness. Each test calls
// the popup handler before it reads or clicks the entries, so that they reflect the current drives
// and setting. The captions are gathered in menu order, separator included, so one comparison
// covers both content and order.
Strings MenuCaptions(TMainForm* F) {
    Strings C;
    TMenuItem* Items = F->OpenDVDPopupMenu->Items();
    for (int I = 0; I < Items->Count(); ++I)
        C.push_back(Items->Items(I)->Caption());
    return C;
}

TEST_F(DriveMenuTest, TheMenuListsTheDrivesAndItsSwitchFollowsTheSetting) {
    H.WriteDrives({{'D', H.Folder().Home()}, {'G', H.Folder().Tmp()}}, {{'D', "SAMPLE_DVD"}, {'G', "SPARE"}});
    RunMain([&](TMainForm* F, const auto&) {
        for (bool Clear : {true, false}) {
            // Set before the popup handler runs, since the check mark is expected to match the
            // setting at that moment. Starting from both values shows that the click below flips
            // the setting rather than just setting or clearing it.
            GetVantlorSettings()->ClearExistsTasks = Clear;
            F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
            EXPECT_EQ(MenuCaptions(F), (Strings{"(D:) SAMPLE_DVD", "(G:) SPARE", "-", "Clear exists tasks"}));
            EXPECT_EQ(F->mnuClearExistsTasks->Checked(), Clear);
            EXPECT_EQ(F->OpenDVDPopupMenu->Items()->Items(0)->ImageIndex(), 0);
            F->mnuClearExistsTasks->Click();
            EXPECT_EQ(GetVantlorSettings()->ClearExistsTasks, !Clear);
        }
    });
}

TEST_F(DriveMenuTest, ADriveEntryLoadsThroughTheOutputDialogAndAnUnreadableDriveIsToldAndLoadsNothing) {
    H.WriteDrives({{'D', H.Folder().Home()}, {'G', H.Folder().Tmp()}}, {{'D', "SAMPLE_DVD"}});
    RunMain([&](TMainForm* F, const auto&) {
        GetVantlorSettings()->ClearExistsTasks = false;
        // Only D: gets titles in the engine. G: is in the drive list all the same, which makes it
        // the unreadable drive further down.
        Engine.Sources["D:\\"] = {Title(60), Title(90)};
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        bool OutputShown = false;
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
            OutputShown = true;
            H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
        });
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        EXPECT_TRUE(OutputShown);
        ASSERT_EQ(F->TaskList.size(), 2u);
        EXPECT_EQ(F->CurrentTask, F->TaskList[0]);
        // One row for the disc and one for each of its two titles.
        EXPECT_EQ(F->lvTitles->Items()->Count(), 3);

        // G: is listed but the engine cannot read it: the user is told, no output dialog, nothing
        // loaded.
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        // The answer has to be in place before the click, which does not return until the message
        // box is closed.
        H.AnswerMessageBox("Vantlor", "OK");
        F->OpenDVDPopupMenu->Items()->Items(1)->Click();
        ASSERT_EQ(H.Messages.size(), 1u);
        EXPECT_EQ(H.Messages[0].Text, "G:\\ is not a readable DVD source.");
        EXPECT_EQ(F->TaskList.size(), 2u);
        // Still 1 from the D: opening: the failed one neither added tasks nor counted as a source.
        EXPECT_EQ(F->SourceCounter, 1);
    });
}

} // namespace
