// The application as a user meets it, on the real engine and the sample DVD: open the DVD through the
// source dialog and the output dialog by clicks, open it again from the drive menu without clearing,
// close the window by its frame's close button.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/core/IniFiles.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using Strings = std::vector<std::string>;

// A row's caption and its cells, from the duration to the destination.
Strings Row(TMainForm* F, int Index) {
    TListItem* Item = F->lvTitles->Items()->Item(Index);
    Strings Cells{Item->Caption()};
    for (int Sub = 0; Sub < Item->SubItems()->Count() && Sub < 5; ++Sub)
        Cells.push_back(Item->SubItems()->Get(Sub));
    return Cells;
}

TPoint Centre(TControl* C) {
    return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
}

class EndToEndTest : public ::testing::Test {
protected:
    void Click(TControl* C) {
        const TPoint P = Centre(C);
        H.Display().Click(P.X, P.Y);
        H.Pump();
    }
    AppHarness H;
};

TEST_F(EndToEndTest, OpeningTheSampleDVDByClicksListsItsTitlesAndTheSettingsSurviveTheExit) {
    H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
        // The drive entry, picked from the drive box's open list.
        auto* Drives = dynamic_cast<TspSkinCustomComboBox*>(Source->FindComponent("cbCDDVDRom"));
        ASSERT_NE(Drives, nullptr);
        Click(Drives);
        TspListBox* List = Drives->ListBox()->ListBox();
        const TRect R = List->ItemRect(0);
        const TPoint P = List->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        H.Display().Click(P.X, P.Y);
        H.Pump();
        EXPECT_EQ(Drives->Text(), "(D:) SAMPLE_DVD");
        H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
    });
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
        H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
    });
    std::string Folder;
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        Folder = GetVantlorSettings()->DefaultOutputFolder;
        Click(F->btnOpenDVD);
        ASSERT_EQ(F->lvTitles->Items()->Count(), 3);
        EXPECT_EQ(F->lvTitles->Items()->Item(0)->Caption(), "SAMPLE_DVD(D:\\)");
        EXPECT_EQ(Row(F, 1), (Strings{"Title 01(Main Movie)", "00:02:30 ", "MP3", "Ready", "-",
                                      Folder + "SAMPLE_DVD_T01.mp3"}));
        EXPECT_EQ(Row(F, 2),
                  (Strings{"Title 02", "00:01:30 ", "MP3", "Ready", "-", Folder + "SAMPLE_DVD_T02.mp3"}));
        H.SavePng(F, "end-to-end-titles.png");

        // The drive menu, not clearing: a second group after the first.
        GetVantlorSettings()->ClearExistsTasks = false;
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
            H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
        });
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        H.Pump();
        ASSERT_EQ(F->lvTitles->Items()->Count(), 6);
        EXPECT_EQ(F->lvTitles->Items()->Item(3)->Caption(), "SAMPLE_DVD(D:\\)");
        EXPECT_NE(F->TaskList[0]->GroupId, F->TaskList[2]->GroupId);

        // The frame's close button.
        TRect Close{};
        for (const auto& Object : F->DSF->ObjectList)
            if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(Object.get()); B && B->Command == cmClose)
                Close = B->ScreenObjectRect();
        ASSERT_GT(Close.Right, Close.Left);
        const TPoint P{(Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2};
        H.Display().MouseMove(P.X, P.Y);
        H.Pump();
        H.Display().Click(P.X, P.Y);
        H.Pump();
        EXPECT_TRUE(Application->Terminated() || !F->Visible());
    });
    EXPECT_EQ(Status, 0);
    TIniFile Ini(H.Folder().Bin() + "Vantlor.ini");
    EXPECT_EQ(Ini.ReadString("Settings", "DefaultOutputFolder", ""), Folder);
    EXPECT_EQ(Ini.ReadString("Settings", "ClearExistsTasks", ""), "0");
}

} // namespace
