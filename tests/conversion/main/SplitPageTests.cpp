// The split page of the main window: new and deleted clips, In and Out Point within the title, the
// handles' track and their dragging, and what the mode buttons change with and without a task.
#include "app/Myshelllib.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/Image.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

constexpr double kDuration = 600.0;

class SplitPageTest : public ::testing::Test {
protected:
    void RunMain(const std::function<void(TMainForm*)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            Task.TitleInfo.Duration = kDuration;
            Task.SplitMode = 0;
            F->LoadTaskSettings(&Task);
            F->CurrentTask = &Task;
            F->rbCustomSplit->SetChecked(true);
            Script(F);
            F->CurrentTask = nullptr;
        });
    }
    SplitClip& Selected(TMainForm* F) { return *Task.Clips.at(F->lvCustomSplitList->Selected()->Index()); }
    AppHarness H;
    FakeDVDEngine Engine;
    DVDConvertTask Task;
};

TEST_F(SplitPageTest, NewClipsCoverTheTitleUpToOneHundred) {
    RunMain([&](TMainForm* F) {
        F->btnNewClipClick(nullptr);
        ASSERT_EQ(Task.Clips.size(), 1u);
        EXPECT_EQ(Task.Clips[0]->Start, 0.0);
        EXPECT_EQ(Task.Clips[0]->End, kDuration);
        TListItem* Row = F->lvCustomSplitList->Items()->Item(0);
        EXPECT_TRUE(Row->Selected());
        EXPECT_EQ(Row->Caption(), FormatSecondsHMS(0));
        EXPECT_EQ(Row->SubItems()->Strings(0), FormatSecondsHMS(600));
        EXPECT_EQ(Row->SubItems()->Strings(1), FormatSecondsHMS(600));
        for (int I = 1; I < 101; ++I)
            F->btnNewClipClick(nullptr);
        EXPECT_EQ(Task.Clips.size(), 100u);
        EXPECT_EQ(F->lvCustomSplitList->Items()->Count(), 100);
        F->btnDelClipClick(nullptr);
        EXPECT_EQ(Task.Clips.size(), 99u);
        EXPECT_EQ(F->lvCustomSplitList->Items()->Count(), 99);
    });
}

// In Point past the end gives end - 1, Out Point before the start gives start + 1, an equal value
// stands, and neither end leaves the title: no start below 0, no end past the duration.
TEST_F(SplitPageTest, InAndOutPointsStayInOrderAndWithinTheTitle) {
    struct Case {
        const char* Name;
        bool In;
        double Start, End;
        int PositionMs;
        double Expected;
    };
    const Case Cases[] = {
        {"in inside", true, 0, 100, 40000, 40},
        {"in past end", true, 0, 100, 150000, 99},
        {"in at end", true, 0, 100, 100000, 100},
        {"in past tiny end", true, 0, 0.5, 1000, 0},
        {"in past zero end", true, 0, 0, 1000, 0},
        {"out inside", false, 10, 100, 50000, 50},
        {"out before start", false, 60, 100, 30000, 61},
        {"out at start", false, 60, 100, 60000, 60},
        {"out before last second", false, 599.5, 600, 0, kDuration},
    };
    RunMain([&](TMainForm* F) {
        F->btnNewClipClick(nullptr);
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            Selected(F) = {C.Start, C.End};
            F->tbPreview->SetValue(C.PositionMs);
            (C.In ? F->btnSetInPointClick(nullptr) : F->btnOutPointClick(nullptr));
            EXPECT_DOUBLE_EQ(C.In ? Selected(F).Start : Selected(F).End, C.Expected);
        }
    });
}

// A clip its In Point set at the title's end, where its Out Point is, holds nothing of the title: Start
// refuses the batch in the tools' words, naming the task and the clip, before the output folder is made
// or the engine is asked for anything.
TEST_F(SplitPageTest, StartRefusesAClipTheTitleDoesNotHold) {
    TempFolder Out;
    const std::string Folder = Out / "new";
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        auto* Task = new DVDConvertTask;
        Task->Name = "Title 01";
        Task->Checked = true;
        Task->TitleInfo.Duration = kDuration;
        Task->OutputFileExt = "wav";
        F->TaskList.push_back(Task);
        F->LoadTaskSettings(Task);
        F->CurrentTask = Task;
        F->rbCustomSplit->SetChecked(true);
        F->btnNewClipClick(nullptr);
        F->tbPreview->SetValue(static_cast<int>(kDuration * 1000));
        F->btnSetInPointClick(nullptr);
        F->edtOutputFolder->SetText(Folder);
        Engine.Trace.clear();
        H.AnswerMessageBox("Vantlor", "OK");
        F->btnStartConvertClick(nullptr);
        ASSERT_EQ(H.Messages.size(), 1u);
        EXPECT_EQ(H.Messages[0].Text, "Title 01: clip 1 ends where it starts (600 s): it holds nothing");
        EXPECT_FALSE(std::filesystem::exists(Folder));
        EXPECT_EQ(std::count(Engine.Trace.begin(), Engine.Trace.end(), "Convert"), 0);
        EXPECT_EQ(Task->Status, tsReady);
        F->CurrentTask = nullptr;
    });
}

TEST_F(SplitPageTest, DraggedHandlesStopOneSecondFromEachOther) {
    RunMain([&](TMainForm* F) {
        F->tbPreviewResize(F->tbPreview);
        F->btnNewClipClick(nullptr);
        F->lvCustomSplitListSelectItem(F->lvCustomSplitList, F->lvCustomSplitList->Selected(), true);
        ASSERT_TRUE(F->imgStartTime->Visible());
        ASSERT_GT(F->ClipTrackRight, F->ClipTrackLeft);
        Selected(F) = {100, 200};
        F->PlaceClipHandles();
        auto Drag = [&](TImage* Handle, int ToX) {
            const TPoint From = Handle->ClientToScreen(TPoint{4, 4});
            H.Display().MouseMove(From.X, From.Y);
            H.Display().MouseDown();
            H.Pump();
            const TPoint To = Handle->Parent()->ClientToScreen(TPoint{ToX + 4, Handle->Top() + 4});
            H.Display().MouseMove(To.X, To.Y);
            H.Pump();
            H.Display().MouseUp();
            H.Pump();
        };
        const double SecondsPerPixel = kDuration / (F->ClipTrackRight - F->ClipTrackLeft);
        // The start handle pulled far right stops one second before the end (within a pixel).
        Drag(F->imgStartTime, F->ClipTrackRight);
        EXPECT_NEAR(Selected(F).Start, 199, SecondsPerPixel);
        EXPECT_LE(Selected(F).Start, 199.0);
        EXPECT_EQ(F->tbPreview->Value(), static_cast<int>(Selected(F).Start * 1000));
        // The end handle pulled far left stops one second after the start, even where a pixel is
        // longer than a second.
        Drag(F->imgEndTime, 0);
        EXPECT_DOUBLE_EQ(Selected(F).End, Selected(F).Start + 1);
        EXPECT_EQ(F->imgStartTime->Tag, 0);
        // Time and handle x map onto each other within a pixel's worth of time.
        Selected(F) = {123, 456};
        F->PlaceClipHandles();
        const double Back = static_cast<double>(F->imgStartTime->Left() - F->ClipTrackLeft) /
                            (F->ClipTrackRight - F->ClipTrackLeft) * kDuration;
        EXPECT_NEAR(Back, 123, SecondsPerPixel);
        EXPECT_EQ(F->StartEndTimeShape->Left(), F->imgStartTime->Left() + F->imgStartTime->Width() + 1);
    });
}

TEST_F(SplitPageTest, ModeButtonsSetTheTaskOnlyWhenThereIsOne) {
    RunMain([&](TMainForm* F) {
        Task.Checked = false;
        F->rbByChapter->SetChecked(true);
        EXPECT_EQ(Task.SplitMode, 2);
        EXPECT_TRUE(Task.Checked);
        F->rbByTime->SetChecked(true);
        EXPECT_FALSE(F->rbByChapter->Checked());
        EXPECT_EQ(Task.SplitMode, 3);
        EXPECT_TRUE(F->edtByDurationValue->Enabled());
        EXPECT_FALSE(F->btnNewClip->Enabled());
        F->CurrentTask = nullptr;
        F->rbByOutputSize->SetChecked(true);
        EXPECT_EQ(Task.SplitMode, 3);
        EXPECT_TRUE(F->edtByOutputSizeValue->Enabled());
        EXPECT_FALSE(F->edtByDurationValue->Enabled());
    });
}

// A listed task switched to "By Chapter" by a click on the page is checked and gets a row per
// chapter under its own row in the title list; "Custom Split" takes the chapter rows away again.
TEST_F(SplitPageTest, ByChapterShowsTheListedTasksChapters) {
    RunMain([&](TMainForm* F) {
        auto* Listed = new DVDConvertTask;
        Listed->Name = "Title 01";
        Listed->VolumeLabel = "SAMPLE_DVD";
        Listed->SourcePath = "D:\\";
        Listed->TitleInfo.Duration = 100;
        Listed->TitleInfo.ChapterCount = 3;
        Listed->TitleInfo.ChapterLengths[0] = 30, Listed->TitleInfo.ChapterLengths[1] = 30;
        Listed->TitleInfo.ChapterLengths[2] = 40;
        F->TaskList.push_back(Listed); // the window owns it from here
        F->LoadTaskSettings(Listed);
        F->CurrentTask = Listed;
        F->RebuildTitleList();
        auto Captions = [&] {
            std::vector<std::string> C;
            for (int I = 0; I < F->lvTitles->Items()->Count(); ++I)
                C.push_back(F->lvTitles->Items()->Item(I)->Caption());
            return C;
        };
        using Strings = std::vector<std::string>;
        ASSERT_EQ(Captions(), (Strings{"SAMPLE_DVD(D:\\)", "Title 01"}));
        F->pcSettings->SetActivePage(F->tsSplit);
        H.Pump();
        H.ClickCentre(F->rbByChapter);
        H.Pump();
        EXPECT_TRUE(F->rbByChapter->Checked());
        EXPECT_EQ(Listed->SplitMode, tsmByChapter);
        EXPECT_TRUE(Listed->Checked);
        ASSERT_EQ(Captions(),
                  (Strings{"SAMPLE_DVD(D:\\)", "Title 01", "Chapter 1", "Chapter 2", "Chapter 3"}));
        EXPECT_TRUE(F->lvTitles->Items()->Item(1)->Checked());
        // The summary row shows "..." for the size and the destination; each chapter has its length.
        EXPECT_EQ(F->lvTitles->Items()->Item(1)->SubItems()->Strings(3), "...");
        EXPECT_EQ(F->lvTitles->Items()->Item(4)->SubItems()->Strings(0), FormatSecondsHMS(40));
        H.ClickCentre(F->rbCustomSplit);
        H.Pump();
        EXPECT_EQ(Listed->SplitMode, tsmCustomClips);
        EXPECT_EQ(Captions(), (Strings{"SAMPLE_DVD(D:\\)", "Title 01"}));
    });
}

// A selected row is filled from one pixel right of its left edge in red 61, green 128, blue 223 and
// written in white; a plain row keeps the list's colour and is written in black.
TEST_F(SplitPageTest, ClipRowsDrawSelectedAndPlain) {
    RunMain([&](TMainForm* F) {
        F->pcSettings->SetActivePage(F->tsSplit);
        F->btnNewClipClick(nullptr);
        F->btnNewClipClick(nullptr);
        F->lvCustomSplitList->ClearSelection();
        F->lvCustomSplitList->Items()->Item(0)->SetSelected(true);
        // The picture shows the selected clip's handles on the position bar as well.
        F->tbPreviewResize(F->tbPreview);
        F->lvCustomSplitListSelectItem(F->lvCustomSplitList, F->lvCustomSplitList->Selected(), true);
        F->tbPreview->SetValue(120000);
        F->btnSetInPointClick(nullptr);
        F->tbPreview->SetValue(420000);
        F->btnOutPointClick(nullptr);
        F->lvCustomSplitList->Repaint();
        F->Repaint();
        H.Pump();
        H.SavePng(F, "main-split-page.png");
        auto PixelIn = [&](TListItem* Row, int X, int DY) {
            const TRect R = Row->DisplayRect(drBounds);
            const TPoint P = F->lvCustomSplitList->ClientToScreen(TPoint{R.Left + X, R.Top + DY});
            return H.Display().PixelAt(P.X, P.Y) & 0xFFFFFFu;
        };
        TListItem* Selected = F->lvCustomSplitList->Items()->Item(0);
        TListItem* Plain = F->lvCustomSplitList->Items()->Item(1);
        const std::uint32_t Blue = 0x3D80DFu; // as the display stores it: red, green, blue
        EXPECT_EQ(PixelIn(Selected, 1, 1), Blue);
        EXPECT_NE(PixelIn(Plain, 1, 1), Blue);
        // Some text is drawn in each row: white on the selected one, black on the plain one.
        bool White = false, Black = false;
        const TRect R = Selected->DisplayRect(drBounds);
        for (int X = 6; X < 60; ++X)
            for (int Y = 0; Y < R.Bottom - R.Top; ++Y) {
                const std::uint32_t S = PixelIn(Selected, X, Y), P = PixelIn(Plain, X, Y);
                White = White || ((S >> 16) > 0xE0 && ((S >> 8) & 0xFF) > 0xE0 && (S & 0xFF) > 0xE0);
                Black = Black || ((P >> 16) < 0x40 && ((P >> 8) & 0xFF) < 0x40 && (P & 0xFF) < 0x40);
            }
        EXPECT_TRUE(White);
        EXPECT_TRUE(Black);
    });
}

} // namespace
