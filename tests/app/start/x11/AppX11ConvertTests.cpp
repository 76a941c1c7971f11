// A conversion on the X11 backend against the test X server: the sample DVD opened from the drive menu,
// its shorter title alone checked, Start clicked as another program would, and the title list waited
// on until the task reads "Completed" and its MP3 lies in the output folder.
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/ListViews.h"
#include "platform/win/Windows.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace testing_support;
using x11test::Probe;

namespace {

constexpr int ShorterTitle = 1; // the sample DVD's second title, 90 seconds

class AppX11ConvertTest : public AppX11Test {
protected:
    // The status cells of the title list's task rows, in list order.
    static std::vector<std::string> StatusCells(TMainForm* F) {
        std::vector<std::string> Cells;
        TListItems* Rows = F->lvTitles->Items();
        for (int I = 0; I < Rows->Count(); ++I)
            if (Rows->Item(I)->SubItems()->Count() > 2) Cells.push_back(Rows->Item(I)->SubItems()->Get(2));
        return Cells;
    }
};

TEST_F(AppX11ConvertTest, TheSampleDVDsShorterTitleConvertsToMp3) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    TempFolder Out;
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) { ClickOnceShown(Output, "btnOk"); });
    std::vector<std::string> Cells;
    int Status = -1;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        ASSERT_GT(F->OpenDVDPopupMenu->Items()->Count(), 0);
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == ShorterTitle;
        F->edtOutputFolder->SetText(Out.Path() + "/");
        F->lvTitles->Invalidate();
        DVDConvertTask* Task = F->TaskList[1];
        ASSERT_EQ(Task->TitleIndex, ShorterTitle);
        Click(Centre(F->btnStartConvert));
        // The run ends by itself; the title list then shows what became of each task.
        PumpUntil([&] { return !F->IsConverting() && Task->Status == tsCompleted; });
        Status = Task->Status;
        Cells = StatusCells(F);
        EXPECT_TRUE(H.SavePng(F, "app-x11-converted.png"));
    });
    EXPECT_EQ(Status, tsCompleted);
    EXPECT_EQ(std::count(Cells.begin(), Cells.end(), "Completed"), 1);
    int Mp3s = 0;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Out.Path()))
        Mp3s += E.path().extension() == ".mp3" && std::filesystem::file_size(E.path()) > 0;
    EXPECT_EQ(Mp3s, 1);
}

} // namespace
