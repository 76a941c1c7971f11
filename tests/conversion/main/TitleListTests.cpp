// The title list: rows and cells of openings, the check and plus boxes at their edges, keys, the
// popup commands, the mended faults and the drawn rows.
#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/TitleRows.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/ScrollBar.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/StatusHint.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

using namespace testing_support;

namespace {

TEST(TitleSizeTextTest, KilobytesUpTo1024ThenWholeMegabytes) {
    const std::pair<int, const char*> Cases[] = {
        {0, "0 KB"}, {1024, "1024 KB"}, {1025, "1 MB"}, {2047, "1 MB"}, {2048, "2 MB"}};
    for (const auto& [Kilobytes, Text] : Cases)
        EXPECT_EQ(TitleSizeText(Kilobytes), Text) << Kilobytes;
}

class TitleListTest : public TitleTest {
protected:
    static TitleRowData* Row(TMainForm* F, int I) {
        return static_cast<TitleRowData*>(F->lvTitles->Items()->Item(I)->Data());
    }
    static Strings Captions(TMainForm* F) {
        Strings C;
        for (int I = 0; I < F->lvTitles->Items()->Count(); ++I)
            C.push_back(F->lvTitles->Items()->Item(I)->Caption());
        return C;
    }
    static std::string Cell(TMainForm* F, int Row, int Sub) {
        return F->lvTitles->Items()->Item(Row)->SubItems()->Get(Sub);
    }
    // Releases the left button at (DX, DY) from the row's box origin: its left edge and the top of
    // its vertically centred 16-pixel pictures.
    void ReleaseAt(TMainForm* F, int RowIndex, int DX, int DY) {
        const TRect R = F->lvTitles->Items()->Item(RowIndex)->DisplayRect(drBounds);
        const int Y0 = R.Top + (R.Height() - 16) / 2;
        F->lvTitlesMouseUp(F->lvTitles, mbLeft, {}, R.Left + DX, Y0 + DY);
    }
    void Select(TMainForm* F, const std::vector<int>& Rows) {
        F->lvTitles->ClearSelection();
        for (int I : Rows)
            F->lvTitles->Items()->Item(I)->SetSelected(true);
    }
};

TEST_F(TitleListTest, OpeningsGiveGroupRowsWithTheirTasksAndCells) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->ClearExistsTasks = false;
        GetVantlorSettings()->DefaultOutputFolder = "/out/";
        Load({Title(3725.9), Title(3)});
        Load({Title(60)});
        F->TaskList[1]->Status = tsCompleted;
        F->RebuildTitleList();
        EXPECT_EQ(Captions(F),
                  (Strings{"SAMPLE_DVD(D:\\)", "Title 01(Main Movie)", "Title 02 - Not Available",
                           "SAMPLE_DVD(D:\\)", "Title 01(Main Movie)"}));
        EXPECT_TRUE(Row(F, 0)->IsGroup());
        EXPECT_EQ(F->lvTitles->Items()->Item(0)->ImageIndex(), tliDisc);
        EXPECT_EQ(F->lvTitles->Items()->Item(1)->ImageIndex(), tliFilm);
        EXPECT_EQ(F->lvTitles->Items()->Item(2)->ImageIndex(), tliCross);
        EXPECT_EQ(Row(F, 0)->Children->size(), 2u);
        EXPECT_EQ(Cell(F, 1, 0), FormatSecondsHMS(3725));
        EXPECT_EQ(Cell(F, 1, 1), "MP3");
        EXPECT_EQ(Cell(F, 1, 2), "Ready");
        // A rebuild shows each task's own status, not "Ready" for all.
        EXPECT_EQ(Cell(F, 2, 2), TaskStatusText(tsCompleted));
        EXPECT_EQ(Cell(F, 1, 3), "-"); // no video profile to estimate with
        EXPECT_EQ(Cell(F, 1, 4), "/out/SAMPLE_DVD_T01.mp3");
        EXPECT_EQ(Cell(F, 1, 5), "MP3 - " + F->TaskList[0]->AudioScheme->PresetName);
        EXPECT_TRUE(F->btnStartConvert->Enabled());
    });
}

TEST_F(TitleListTest, ThePlusBoxSplitsByChaptersAndTheBoxesHitInsideTheirEdgesOnly) {
    FakeTitle Movie = Title(100);
    Movie.Chapters = {30, 30, 40};
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = true;
        Load({Title(20), Movie});
        F->RebuildTitleList();
        DVDConvertTask* Task = F->TaskList[0]; // unchecked: not the main movie
        ASSERT_FALSE(Task->Checked);
        // The check box: [20, 33) x [3, 15).
        struct Hit {
            int DX, DY;
            bool Toggles;
        } const CheckHits[] = {
            {20, 3, true}, {32, 14, true}, {33, 8, false}, {26, 15, false}, {19, 8, false}};
        for (const Hit& H : CheckHits) {
            const bool Before = Task->Checked;
            ReleaseAt(F, 1, H.DX, H.DY);
            EXPECT_EQ(Task->Checked != Before, H.Toggles) << H.DX << "," << H.DY;
        }
        Task->Checked = false;
        // The plus box: [2, 15) x [2, 15); its far edges miss.
        ReleaseAt(F, 1, 15, 8);
        ReleaseAt(F, 1, 8, 15);
        EXPECT_EQ(Task->SplitMode, tsmCustomClips);
        ReleaseAt(F, 1, 2, 2);
        EXPECT_EQ(Task->SplitMode, tsmByChapter);
        EXPECT_TRUE(Task->Checked);
        EXPECT_EQ(F->pcSettings->ActivePage(), F->tsSplit);
        EXPECT_EQ(Captions(F),
                  (Strings{"SAMPLE_DVD(D:\\)", "Title 01", "Chapter 1", "Title 02(Main Movie)"}));
        EXPECT_EQ(Row(F, 1)->Kind, trkChapterTask);
        EXPECT_EQ(Cell(F, 1, 3), "...");
        EXPECT_EQ(Cell(F, 1, 4), "...");
        // The minus box goes back to clips.
        ReleaseAt(F, 1, 14, 14);
        EXPECT_EQ(Task->SplitMode, tsmCustomClips);
        EXPECT_EQ(F->lvTitles->Items()->Count(), 3);
    });
}

TEST_F(TitleListTest, AnUnavailableTasksBoxesNeitherReactNorSplit) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(60), Title(3)});
        F->RebuildTitleList();
        DVDConvertTask* Off = F->TaskList[1];
        ReleaseAt(F, 2, 25, 8);
        ReleaseAt(F, 2, 5, 5);
        EXPECT_FALSE(Off->Checked);
        EXPECT_EQ(Off->SplitMode, tsmCustomClips);
    });
}

TEST_F(TitleListTest, ChapterRowsStopAtTheFlagsTheTaskHas) {
    FakeTitle Long = Title(1000);
    Long.Chapters.assign(150, 5.0);
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Long});
        F->TaskList[0]->SplitMode = tsmByChapter;
        F->RebuildTitleList();
        EXPECT_EQ(F->lvTitles->Items()->Count(), 2 + kTaskChapterFlagCount);
        EXPECT_EQ(Row(F, 1)->Children->size(), static_cast<size_t>(kTaskChapterFlagCount));
        EXPECT_EQ(F->lvTitles->Items()->Item(2 + kTaskChapterFlagCount - 1)->Caption(), "Chapter 100");
    });
}

TEST_F(TitleListTest, ATaskWithoutSubtitleNamesNoSubtitleLanguage) {
    FakeTitle Movie = Title(60);
    Movie.Subtitles = {{"French", 1}};
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->DefaultSubtitleLang = "none wanted";
        GetVantlorSettings()->SingleFileSymbols = "<volumelabel>_<subtitle_lang>_<subtitle_ext>";
        Load({Movie});
        DVDConvertTask* Task = F->TaskList[0];
        ASSERT_EQ(Task->SubtitleStream, 0);
        OutputNameInfo Expected{};
        Expected.ClipsNumber = 1;
        SetOutputNameLangText(Expected.AudioLanguage, sizeof Expected.AudioLanguage, "English");
        const std::string Name =
            BuildOutputFileName(GetVantlorSettings()->SingleFileSymbols, "SAMPLE_DVD", Expected);
        EXPECT_EQ(TitleDestination(*Task, -1), GetVantlorSettings()->DefaultOutputFolder + Name + ".mp3");
        EXPECT_EQ(TitleDestination(*Task, -1).find("French"), std::string::npos);
    });
}

TEST_F(TitleListTest, SpaceTogglesTheSelectedRowsAndEnterWithTwoSelectedDoesNothing) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(60), Title(90), Title(3)});
        F->RebuildTitleList();
        Select(F, {1, 2, 3});
        char Space = ' ';
        F->lvTitlesKeyPress(F->lvTitles, Space);
        EXPECT_FALSE(F->TaskList[0]->Checked);
        EXPECT_FALSE(F->TaskList[1]->Checked);
        EXPECT_FALSE(F->TaskList[2]->Checked); // unavailable: never checked
        DVDConvertTask* Current = F->CurrentTask;
        Select(F, {2, 3});
        char Enter = '\r';
        F->lvTitlesKeyPress(F->lvTitles, Enter);
        EXPECT_EQ(F->CurrentTask, Current);
        Select(F, {2});
        F->lvTitlesKeyPress(F->lvTitles, Enter);
        EXPECT_EQ(F->CurrentTask, F->TaskList[1]);
    });
}

// Clicks with Ctrl and Shift held select as a desktop's lists do, and the release keeps what they
// selected: with several rows the panels show no task and the current task's row only has the focus;
// back to one row, that row's task is shown again.
TEST_F(TitleListTest, CtrlAndShiftClicksKeepSeveralRowsSelected) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(60), Title(90), Title(120), Title(30)});
        F->RebuildTitleList();
        H.Pump();
        const unsigned Ctrl = win::VK_CONTROL, Shift = win::VK_SHIFT;
        struct Step {
            const char* What;
            int Row;
            std::vector<unsigned> Keys;
            std::vector<int> Selected;
            int Current; // the current task's index
            bool PanelsShowIt;
        } const Steps[] = {
            {"click", 1, {}, {1}, 0, true},
            {"ctrl+click adds", 2, {Ctrl}, {1, 2}, 0, false},
            {"ctrl+click again removes", 2, {Ctrl}, {1}, 0, true},
            {"shift+click takes the range from the anchor", 3, {Shift}, {1, 2, 3}, 0, false},
            {"click selects one row again", 4, {}, {4}, 3, true},
            {"ctrl+click on a task that is not current", 2, {Ctrl}, {2, 4}, 3, false},
            {"shift+ctrl+click adds the range", 1, {Shift, Ctrl}, {1, 2, 4}, 3, false},
            {"shift+click replaces the selection", 3, {Shift}, {2, 3}, 3, false},
            {"ctrl+click leaving one row follows it", 3, {Ctrl}, {2}, 1, true},
        };
        for (const Step& S : Steps) {
            SCOPED_TRACE(S.What);
            ClickRow(F, S.Row, S.Keys);
            EXPECT_EQ(SelectedRows(F), S.Selected);
            EXPECT_EQ(F->CurrentTask, F->TaskList[static_cast<size_t>(S.Current)]);
            EXPECT_EQ(F->PanelTask, S.PanelsShowIt ? F->CurrentTask : nullptr);
            ASSERT_NE(F->lvTitles->ItemFocused(), nullptr);
            EXPECT_EQ(Row(F, F->lvTitles->ItemFocused()->Index())->Task, F->CurrentTask);
        }
    });
}

// Space and Remove reach every row chosen with Ctrl, and only those.
TEST_F(TitleListTest, SpaceAndRemoveActOnEveryRowChosenWithCtrl) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(60), Title(90), Title(120)});
        F->RebuildTitleList();
        H.Pump();
        ClickRow(F, 1);
        ClickRow(F, 3, {win::VK_CONTROL});
        H.Display().KeyPress(win::VK_SPACE, " ");
        H.Pump();
        EXPECT_EQ(Checked(F), (std::vector<bool>{false, true, false}));
        F->mnuRemoveClick(nullptr);
        EXPECT_EQ(Names(F), (Strings{"Title 02"}));
    });
}

TEST_F(TitleListTest, PopupCommandsAndTheirEnabledStates) {
    FakeTitle Movie = Title(100);
    Movie.Chapters = {50, 50};
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->ClearExistsTasks = false;
        Load({Movie, Title(30)});
        Load({Title(40)});
        F->TaskList[0]->SplitMode = tsmByChapter;
        F->RebuildTitleList();
        // Rows: 0 group, 1 chapter task, 2-3 chapters, 4 task, 5 group, 6 task.
        struct State {
            std::vector<int> Selected;
            bool Remove, Subitems;
        } const States[] = {{{}, false, false}, {{0}, true, true}, {{1}, true, true}, {{4}, true, false}};
        for (const State& S : States) {
            Select(F, S.Selected);
            F->TitlesPopupMenuPopup(F->TitlesPopupMenu);
            EXPECT_EQ(F->mnuRemove->Enabled(), S.Remove);
            EXPECT_EQ(F->mnuCheck->Enabled(), S.Remove);
            EXPECT_EQ(F->mnuCheckAllChapters->Enabled(), S.Subitems);
            EXPECT_EQ(F->mnuSelectAllChildren->Enabled(), S.Subitems);
            EXPECT_TRUE(F->mnuClear->Enabled());
            EXPECT_TRUE(F->mnuSelectAll->Enabled());
        }

        F->mnuUncheckAllClick(nullptr);
        EXPECT_FALSE(F->TaskList[1]->Checked);
        EXPECT_FALSE(F->TaskList[0]->ChapterFlags[0]);
        EXPECT_TRUE(F->TaskList[0]->Checked); // a chapter task's own check is left alone
        Select(F, {0});
        F->mnuCheckAllChaptersClick(nullptr);
        EXPECT_TRUE(F->TaskList[1]->Checked);
        EXPECT_TRUE(F->TaskList[0]->ChapterFlags[1]);
        F->mnuSelectAllChildrenClick(nullptr);
        EXPECT_EQ(F->lvTitles->SelCount(), 4); // the group, its chapters and its plain task

        // A lone chapter row removes nothing, yet no task stays current.
        Select(F, {2});
        F->mnuRemoveClick(nullptr);
        EXPECT_EQ(F->TaskList.size(), 3u);
        EXPECT_EQ(F->CurrentTask, nullptr);
        // A group row removes its opening's tasks.
        Select(F, {0});
        F->mnuRemoveClick(nullptr);
        ASSERT_EQ(F->TaskList.size(), 1u);
        EXPECT_EQ(F->TaskList[0]->GroupId, 1);
        EXPECT_EQ(Captions(F), (Strings{"SAMPLE_DVD(D:\\)", "Title 01(Main Movie)"}));
        F->mnuClearClick(nullptr);
        EXPECT_TRUE(F->TaskList.empty());
        EXPECT_EQ(F->lvTitles->Items()->Count(), 0);
        F->TitlesPopupMenuPopup(F->TitlesPopupMenu);
        EXPECT_FALSE(F->mnuClear->Enabled());
        EXPECT_FALSE(F->btnStartConvert->Enabled());
    });
}

TEST_F(TitleListTest, PaintingTheHeaderRepaintsTheRowsAndSettles) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(120), Title(60)});
        F->RebuildTitleList();
        H.Pump();
        int Rows = 0, Sections = 0;
        const auto DrawItem = F->lvTitles->OnDrawItem;
        const auto DrawSection = F->lvTitles->OnDrawHeaderSection;
        F->lvTitles->OnDrawItem = [&](auto... Args) {
            ++Rows;
            DrawItem(Args...);
        };
        F->lvTitles->OnDrawHeaderSection = [&](auto... Args) {
            ++Sections;
            DrawSection(Args...);
        };
        const win::HWND Header = F->lvTitles->HeaderHandle();
        ASSERT_NE(Header, nullptr);
        win::InvalidateRect(Header, nullptr, true);
        win::UpdateWindow(Header);
        EXPECT_GT(Sections, 0);
        EXPECT_GT(Rows, 0) << "the rows under the header are repainted first";
        // No paint asks for another: the list and its header come to rest.
        const int SectionsDrawn = Sections, RowsDrawn = Rows;
        H.Advance(500);
        H.Pump();
        EXPECT_EQ(Sections, SectionsDrawn);
        EXPECT_EQ(Rows, RowsDrawn);
    });
}

class TitleListPictureTest : public TitleTest {
protected:
    // The screen colour (0xRRGGBB) of a point of the list's client area.
    std::uint32_t At(TMainForm* F, int X, int Y) {
        const TPoint P = F->lvTitles->ClientToScreen(TPoint{X, Y});
        return H.Display().PixelAt(P.X, P.Y) & 0xFFFFFF;
    }
    // A row's colour, in the blank part of its "Estimated Size" cell.
    std::uint32_t RowColour(TMainForm* F, int RowIndex) {
        const TRect R = F->lvTitles->Items()->Item(RowIndex)->DisplayRect(drBounds);
        return At(F, ColumnLeft(F, 4) + 60, (R.Top + R.Bottom) / 2);
    }
    static int ColumnLeft(TMainForm* F, int Column) {
        int Left = 0;
        for (int C = 0; C < Column; ++C)
            Left += F->lvTitles->Columns()->Items(C)->Width();
        return Left;
    }
};

TEST_F(TitleListPictureTest, CurrentSelectedAndUnavailableRowsAndTheRunningTasksProgress) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(120), Title(60), Title(3)});
        F->TaskList[0]->Status = tsProcessing;
        F->TaskList[0]->Progress = 42.7;
        F->RebuildTitleList();
        // Narrow first columns bring the status and size cells into the list's width.
        for (auto [Column, Width] : {std::pair{0, 100}, {1, 30}, {2, 30}, {3, 80}})
            F->lvTitles->Columns()->Items(Column)->SetWidth(Width);
        ASSERT_GT(F->lvTitles->ClientWidth(), ColumnLeft(F, 5)) << F->lvTitles->ClientWidth();
        F->lvTitles->ClearSelection();
        F->lvTitles->Items()->Item(2)->SetSelected(true);
        F->lvTitles->Repaint();
        H.Pump();
        EXPECT_EQ(RowColour(F, 1), 0x3D80DFu); // the current task
        EXPECT_EQ(RowColour(F, 2), 0xFFCC00u); // selected
        EXPECT_EQ(RowColour(F, 3), 0xD9FFD9u); // not available
        // The running task's status cell: the bar's green from its left, white beyond its end.
        const int StatusLeft = ColumnLeft(F, 3);
        const int StatusWidth = F->lvTitles->Columns()->Items(3)->Width();
        const TRect R = F->lvTitles->Items()->Item(1)->DisplayRect(drBounds);
        const int BarEnd = StatusLeft + 1 + StatusWidth * 42 / 100;
        EXPECT_EQ(At(F, StatusLeft + 3, R.Top + 2), 0x008000u);
        EXPECT_EQ(At(F, BarEnd + 2, R.Top + 2), 0xFFFFFFu);
        // Its percent, written by exclusive or: the bar's inverse over the bar, black over white.
        bool OverBar = false, OverWhite = false;
        for (int X = StatusLeft + 1; X < StatusLeft + StatusWidth - 1; ++X)
            for (int Y = R.Top; Y < R.Bottom - 1; ++Y) {
                OverBar = OverBar || At(F, X, Y) == (0x008000u ^ 0xFFFFFFu);
                OverWhite = OverWhite || (X > BarEnd && At(F, X, Y) == 0u);
            }
        EXPECT_TRUE(OverBar);
        EXPECT_TRUE(OverWhite);
        H.SavePng(F, "title-list.png");
    });
}

// Two titles chosen with Ctrl: the current task's row is drawn as the current one, the other as a
// selected row, and the row between them as an unselected one.
TEST_F(TitleListPictureTest, TwoRowsChosenWithCtrlAreDrawnAsCurrentAndSelected) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(120), Title(60), Title(90)});
        F->RebuildTitleList();
        for (auto [Column, Width] : {std::pair{0, 100}, {1, 30}, {2, 30}, {3, 80}})
            F->lvTitles->Columns()->Items(Column)->SetWidth(Width);
        ClickRow(F, 1);
        ClickRow(F, 3, {win::VK_CONTROL});
        ASSERT_EQ(SelectedRows(F), (std::vector<int>{1, 3}));
        F->lvTitles->Repaint();
        H.Pump();
        EXPECT_EQ(RowColour(F, 1), 0x3D80DFu); // the current task
        EXPECT_NE(RowColour(F, 2), 0x3D80DFu);
        EXPECT_NE(RowColour(F, 2), 0xFFCC00u);
        EXPECT_EQ(RowColour(F, 3), 0xFFCC00u); // selected
        H.SavePng(F, "title-list-two-selected.png");
    });
}

// A disc loaded through Open DVD: its first title is drawn selected, and it is. Ctrl and Shift clicks and
// the keys go on from it, and after each gesture every row is drawn selected exactly where the list holds
// it selected; a format from the quick menu goes to every row drawn selected.
TEST_F(TitleListPictureTest, WhatIsDrawnSelectedAfterALoadIsSelectedForTheMouseAndTheKeys) {
    Engine.Sources["D:\\"] = {Title(60), Title(90), Title(120)};
    const auto Keys = [this](std::vector<unsigned> Held, unsigned Key, const char* Text = "") {
        for (unsigned K : Held)
            H.Display().KeyDown(K);
        H.Display().KeyPress(Key, Text);
        for (unsigned K : Held)
            H.Display().KeyUp(K);
        H.Pump();
    };
    const unsigned Ctrl = win::VK_CONTROL, Shift = win::VK_SHIFT;
    struct Step {
        const char* What;
        std::function<void(TMainForm*)> Do;
        std::vector<int> Selected; // rows: 0 the disc, 1 to 3 its titles
    } const Steps[] = {
        {"the load alone", [](TMainForm*) {}, {1}},
        {"ctrl+click", [&](TMainForm* F) { ClickRow(F, 2, {Ctrl}); }, {1, 2}},
        {"shift+click", [&](TMainForm* F) { ClickRow(F, 3, {Shift}); }, {1, 2, 3}},
        {"shift+down", [&](TMainForm*) { Keys({Shift}, win::VK_DOWN); }, {1, 2}},
        {"down", [&](TMainForm*) { Keys({}, win::VK_DOWN); }, {2}},
        {"space", [&](TMainForm*) { Keys({}, win::VK_SPACE, " "); }, {1}},
    };
    RunMain([&](TMainForm* F, const auto&) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        const auto Load = [&] {
            OpenSampleDvd(H, F);
            ASSERT_EQ(F->TaskList.size(), 3u);
            for (auto [Column, Width] : {std::pair{0, 100}, {1, 30}, {2, 30}, {3, 80}})
                F->lvTitles->Columns()->Items(Column)->SetWidth(Width);
        };
        for (const Step& S : Steps) {
            SCOPED_TRACE(S.What);
            Load();
            S.Do(F);
            EXPECT_EQ(SelectedRows(F), S.Selected);
            F->lvTitles->Repaint();
            H.Pump();
            for (int I = 1; I <= 3; ++I) {
                const std::uint32_t Colour = RowColour(F, I);
                const bool Drawn = Colour == 0x3D80DFu || Colour == 0xFFCC00u;
                EXPECT_EQ(Drawn, F->lvTitles->Items()->Item(I)->Selected()) << "row " << I;
            }
        }
        EXPECT_FALSE(F->TaskList[0]->Checked) << "space checks what is selected";
        Load();
        ClickRow(F, 2, {Ctrl});
        H.SavePng(F, "title-list-loaded-then-ctrl.png");
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        TMenuItem* Ogg = F->OutputFormatPopupMenu->Items()->Find("To OGG");
        ASSERT_NE(Ogg, nullptr);
        Ogg->Items(0)->Click();
        std::vector<std::string> Formats;
        for (DVDConvertTask* T : F->TaskList)
            Formats.push_back(T->OutputFormatName);
        EXPECT_EQ(Formats[0], Formats[1]);
        EXPECT_NE(Formats[1], Formats[2]) << "the format went to the rows drawn selected alone";
    });
}

// At the window's default size (800 x 580) every status a row can show reads without scrolling, and
// every title's source reads whole beside it. The status column fits the texts the list shows and
// the source column gives way to it, down to what shows the titles whole; the other columns keep their
// widths. A status longer than the room left shows what fits in its cell, and the row's hint, like the
// status bar, says the whole status and why. Maximised, every status reads whole in its column; back
// to "Ready", the source is at its full width again.
// Where a row's source text starts: the band's edge, the row's picture and the gap before the text,
// after one picture step for each box (a title's plus and check box, a chapter task's one).
constexpr int kSourceTextInset = 2 + 16 + 4;
constexpr int kRowImageStep = 16;

TEST_F(TitleListPictureTest, EveryStatusReadsWithoutScrollingAtTheDefaultSize) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load(std::vector<FakeTitle>(4, Title(120)));
        F->RebuildTitleList();
        ASSERT_EQ(F->Width(), 800);
        ASSERT_EQ(F->Height(), 580);
        TListColumns* Columns = F->lvTitles->Columns();
        TBitmap Measure;
        Measure.Canvas()->Font()->Assign(F->lvTitles->Font());
        auto ReadsWhole = [&](const std::string& Text) {
            const int TextLeft = ColumnLeft(F, TMainForm::TitleListStatusColumn) + 4;
            return TextLeft + Measure.Canvas()->TextWidth(Text) <= F->lvTitles->ClientWidth() - 2;
        };
        auto KeptWidths = [&] {
            const std::pair<int, int> Kept[] = {{1, 60}, {2, 50}, {4, 88}, {5, 300}, {6, 300}};
            for (auto [Column, Width] : Kept)
                EXPECT_EQ(Columns->Items(Column)->Width(), Width) << Columns->Items(Column)->Caption();
        };
        // Every status cell's text ends inside the list, where the rows' cells end.
        auto StatusesReadWhole = [&] {
            for (int I = 0; I < F->lvTitles->Items()->Count(); ++I) {
                TStrings* Cells = F->lvTitles->Items()->Item(I)->SubItems();
                if (Cells->Count() > 2) EXPECT_TRUE(ReadsWhole(Cells->Get(2))) << Cells->Get(2);
            }
            KeptWidths();
        };
        // Every task row's source text ends inside the source column.
        auto SourcesReadWhole = [&] {
            for (int I = 0; I < F->lvTitles->Items()->Count(); ++I) {
                TListItem* Item = F->lvTitles->Items()->Item(I);
                const auto* Row = static_cast<const TitleRowData*>(Item->Data());
                if (Row == nullptr || Row->IsGroup()) continue;
                const int Boxes = Row->Kind == trkChapterTask ? 1 : 2;
                const int TextLeft = kSourceTextInset + Boxes * kRowImageStep;
                EXPECT_LE(TextLeft + Measure.Canvas()->TextWidth(Item->Caption()), Columns->Items(0)->Width())
                    << Item->Caption();
            }
        };
        auto Statuses = [&] {
            Strings Shown;
            for (int I = 0; I < F->lvTitles->Items()->Count(); ++I)
                if (F->lvTitles->Items()->Item(I)->SubItems()->Count() > 2)
                    Shown.push_back(F->lvTitles->Items()->Item(I)->SubItems()->Get(2));
            return Shown;
        };
        // Batches write their results into the rows, each task converted alone with the engine's
        // answer of its case.
        auto RunEach = [&](const std::vector<std::pair<std::size_t, std::uint8_t>>& Results) {
            for (auto [Task, Result] : Results) {
                for (DVDConvertTask* T : F->TaskList)
                    T->Checked = false;
                F->TaskList[Task]->Checked = true;
                Engine.Result = Result;
                RunBatch(F);
            }
        };
        EXPECT_EQ(Columns->Items(0)->Width(), TMainForm::TitleListSourceWidth)
            << "all ready: the source whole";
        StatusesReadWhole();

        auto RowOf = [&](const DVDConvertTask* T) -> TListItem* {
            for (int I = 0; I < F->lvTitles->Items()->Count(); ++I) {
                TListItem* Item = F->lvTitles->Items()->Item(I);
                const auto* Row = static_cast<const TitleRowData*>(Item->Data());
                if (Row && Row->Kind == trkTask && Row->Task == T) return Item;
            }
            return nullptr;
        };
        // A status that does not read whole in its cell is told whole by the row's hint, with its
        // cause; the first such hint's picture goes to Picture.
        auto StatusesShownOrHinted = [&](std::string Picture = "") {
            for (const DVDConvertTask* T : F->TaskList) {
                const std::string Status = TaskStatusText(T->Status);
                SCOPED_TRACE(Status);
                if (ReadsWhole(Status)) continue;
                const std::string Whole = T->StatusCause.empty() ? Status : Status + ": " + T->StatusCause;
                EXPECT_EQ(HintOnStatus(H, F, RowOf(T), std::exchange(Picture, "")), Whole);
            }
        };
        ASSERT_NE(RowOf(F->TaskList[0]), nullptr);
        ASSERT_EQ(RowOf(F->TaskList[0])->Caption(), "Title 01(Main Movie)");
        RunEach({{0, dcrDone}, {1, dcrDone}, {2, dcrInterrupted}});
        EXPECT_EQ(Statuses(), (Strings{"Completed", "Completed", "Interrupted by user", "Ready"}));
        SourcesReadWhole();
        KeptWidths();
        EXPECT_LT(Columns->Items(0)->Width(), TMainForm::TitleListSourceWidth);
        F->lvTitles->ClearSelection();
        H.Pump();
        H.SavePng(F, "title-list-status-800x580.png");
        StatusesShownOrHinted();

        const std::string Failures[] = {"Decoder initialization failure", "Encoder initialization failure",
                                        "An error occurs when decoding", "An error occurs when encoding"};
        RunEach({{0, dcrDecoderInitFailure},
                 {1, dcrEncoderInitFailure},
                 {2, dcrDecodingError},
                 {3, dcrEncodingError}});
        EXPECT_EQ(Statuses(), Strings(std::begin(Failures), std::end(Failures)));
        SourcesReadWhole();
        KeptWidths();
        F->lvTitles->ClearSelection();
        H.Pump();
        const DVDConvertTask* Last = F->TaskList.back();
        ASSERT_FALSE(Last->StatusCause.empty());
        EXPECT_EQ(F->StatusPanel->Caption(), Failures[3] + ": " + Last->StatusCause);
        StatusesShownOrHinted(BinaryDir() + "/pngs/title-list-failure-hint-800x580.png");
        H.SavePng(F, "title-list-failures-800x580.png");

        F->DSF->SetWindowState(wsMaximized);
        H.Pump();
        SourcesReadWhole();
        StatusesShownOrHinted();
        H.SavePng(F, "title-list-failures-maximised.png");
        F->DSF->SetWindowState(wsNormal);
        H.Pump();

        for (DVDConvertTask* T : F->TaskList)
            T->Status = tsReady;
        F->RebuildTitleList();
        EXPECT_EQ(Columns->Items(0)->Width(), TMainForm::TitleListSourceWidth);
    });
}

// A status line longer than the bar at the default size is shortened to end in an ellipsis inside
// the bar (see the picture), and the bar's hint says it whole.
TEST_F(TitleListPictureTest, AStatusLineLongerThanTheBarIsShortenedAndHintedWhole) {
    RunMain([&](TMainForm* F, const auto&) {
        const std::string Long = "title.wav could not be replaced (Operation not permitted): written as " +
                                 std::string(60, 'x') + "/a folder of the user's/title (2).wav";
        F->SetStatusText(Long);
        H.Pump();
        TspSkinStatusPanel* Bar = F->StatusPanel;
        EXPECT_TRUE(H.SavePng(F, "status-bar-shortened-800x580.png"));
        EXPECT_EQ(HintAt(H, Bar->ClientToScreen(TPoint{Bar->Width() / 2, Bar->Height() / 2})), Long);
    });
}

// Columns wider than the list: the horizontal bar shows, and moving it scrolls the rows and the
// header together.
TEST_F(TitleListPictureTest, ColumnsWiderThanTheListScrollWithTheBarAndTheHeader) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(120), Title(60)});
        F->RebuildTitleList();
        H.Pump();
        ASSERT_GT(ColumnLeft(F, F->lvTitles->Columns()->Count()), F->lvTitles->ClientWidth());
        ASSERT_EQ(F->lvTitles->HScrollBar(), F->spSkinScrollBarH);
        EXPECT_TRUE(F->spSkinScrollBarH->Visible());
        EXPECT_FALSE(F->spSkinScrollBarV->Visible()) << "the rows fit";
        EXPECT_LE(F->lvTitles->BoundsRect().Bottom, F->spSkinScrollBarH->Top())
            << "the bar is below the list";

        F->spSkinScrollBarH->SetPosition(F->spSkinScrollBarH->Max());
        H.Pump();
        const int Scrolled = win::GetScrollPos(F->lvTitles->Handle(), win::SB_HORZ);
        EXPECT_EQ(Scrolled, ColumnLeft(F, F->lvTitles->Columns()->Count()) - F->lvTitles->ClientWidth())
            << "at the end of the columns";
        EXPECT_EQ(F->lvTitles->Items()->Item(1)->DisplayRect(drBounds).Left, -Scrolled);
        win::RECT Header;
        win::GetWindowRect(F->lvTitles->HeaderHandle(), &Header);
        EXPECT_EQ(Header.left - F->lvTitles->ClientToScreen(TPoint{0, 0}).X, -Scrolled);
        // The last column's right edge meets the list's.
        const TRect Row = F->lvTitles->Items()->Item(1)->DisplayRect(drBounds);
        EXPECT_EQ(Row.Left + ColumnLeft(F, F->lvTitles->Columns()->Count()), F->lvTitles->ClientWidth());
        H.SavePng(F, "title-list-scrolled.png");
    });
}

} // namespace
