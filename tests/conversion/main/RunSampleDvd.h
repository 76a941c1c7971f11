// Opens the sample DVD (drive D:) the way a person does: Open DVD, Next in the source dialog, OK in
// the output settings; and the other steps of a conversion through the real forms.
#pragma once

#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/MainFrm.h"
#include "conversion/main/TitleRows.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// The test DVD "cells": a title of 64 seconds in four chapters of 16 (tone 440 Hz) and one of 6 seconds
// in two chapters of 3 (tone 660 Hz), each alone in its title set. Its short title is what a run needs
// where the length of the title proves nothing.
inline const std::string& CellsDvd() {
    static const std::string Dvd = BinaryDir() + "/dvd/tests/cells";
    return Dvd;
}
inline constexpr const char* kCellsLabel = "VANTLOR_CELLS";
inline constexpr double kCellsShortTitleSeconds = 6.0;
inline constexpr double kCellsShortTitleTone = 660.0;

// Drive D: holds the cells DVD instead of the sample DVD.
inline void InsertCellsDvd(AppHarness& H) {
    H.WriteDrives({{'D', CellsDvd()}}, {{'D', kCellsLabel}});
}

// Drive D: holds the test DVD "multi": five titles in several audio formats, the first of 12 seconds in
// three chapters of 4 with a stereo stream of 440 Hz and a 5.1 stream of 660 Hz.
inline void InsertMultiDvd(AppHarness& H) {
    H.WriteDrives({{'D', BinaryDir() + "/dvd/tests/multi"}}, {{'D', "VANTLOR_TEST"}});
}

inline void ClickOk(AppHarness& H, TCustomForm* Form, const char* Ok) {
    H.ClickCentre(dynamic_cast<TControl*>(Form->FindComponent(Ok)));
}

// Open DVD, Next, the choice Choose makes in the output settings dialog (none: what it offers), OK.
inline void OpenSampleDvd(AppHarness& H, TMainForm* F,
                          std::function<void(TOutputSettingsForm*)> Choose = {}) {
    H.WhenForm("DVDSourceForm", [&H, Choose](TCustomForm* Source) {
        H.WhenForm("OutputSettingsForm", [&H, Choose](TCustomForm* Output) {
            // The dialog puts the pointer on OK; it enters the button anew, as a hand would.
            H.Display().MouseMove(0, 0);
            if (Choose) Choose(dynamic_cast<TOutputSettingsForm*>(Output));
            ClickOk(H, Output, "btnOk");
        });
        ClickOk(H, Source, "btnNext");
    });
    H.ClickCentre(F->btnOpenDVD);
    H.Pump();
}

// Presses a format button of the output settings dialog with the mouse and lets the dialog take the
// click.
inline void PressFormat(AppHarness& H, TOutputSettingsForm* D, int Code) {
    H.ClickCentre(D->FormatButton(Code));
    H.Pump();
}

// Picks the entry Index of the preset list as a click on it does.
inline void PickPreset(TOutputSettingsForm* D, int Index) {
    D->lbAudioPreset->SetItemIndex(Index);
    D->lbAudioPresetListBoxClick(D->lbAudioPreset);
}

inline void PickPreset(TOutputSettingsForm* D, const std::string& Name) {
    const int Index = D->lbAudioPreset->Items()->IndexOf(Name);
    ASSERT_GE(Index, 0) << Name;
    PickPreset(D, Index);
}

// Picks "Custom..." with the setting dialog Form adjusted by Adjust and closed with OK.
inline void PickCustom(AppHarness& H, TOutputSettingsForm* D, const char* Form,
                       std::function<void(TCustomForm*)> Adjust) {
    H.WhenForm(Form, [&H, Adjust](TCustomForm* S) {
        Adjust(S);
        ClickOk(H, S, "btnOK");
    });
    PickPreset(D, D->lbAudioPreset->Items()->GetCount() - 1);
}

// Converts the checked tasks into Out with Start; the statuses of the converted tasks.
inline std::vector<std::string> ConvertChecked(AppHarness& H, TMainForm* F, const std::string& Out) {
    F->edtOutputFolder->SetText(Out);
    GetVantlorSettings()->DefaultOutputFolder = Out;
    H.FollowRealTime([&] {
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
    });
    std::vector<std::string> Statuses;
    for (DVDConvertTask* T : F->TaskList)
        if (T->Checked) Statuses.push_back(TaskStatusText(T->Status));
    return Statuses;
}

// The files below Folder, in the order of their names.
inline std::vector<std::string> FilesIn(const std::string& Folder) {
    std::vector<std::string> Files;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
        if (E.is_regular_file()) Files.push_back(E.path().string());
    std::sort(Files.begin(), Files.end());
    return Files;
}

// The cells DVD opened with the choice Choose makes in the output settings dialog, and its short
// title alone converted into Out; Look sees that title's task before the run. The run's statuses.
inline std::vector<std::string>
ConvertShortTitle(AppHarness& H, const std::string& Out,
                  const std::function<void(TOutputSettingsForm*)>& Choose,
                  const std::function<void(const DVDConvertTask&)>& Look = {}) {
    InsertCellsDvd(H);
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, Choose);
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 1;
        if (Look) Look(*F->TaskList[1]);
        Statuses = ConvertChecked(H, F, Out);
    });
    return Statuses;
}

// The one file below Folder, which must have the extension Ext; empty where there is not one such.
inline std::string TheOnlyFile(const std::string& Folder, const std::string& Ext) {
    const std::vector<std::string> Files = FilesIn(Folder);
    EXPECT_EQ(Files.size(), 1u);
    if (Files.size() != 1) return "";
    EXPECT_EQ(std::filesystem::path(Files[0]).extension(), "." + Ext);
    return Files[0];
}

// The title list's row of Task, or of its chapter of that index (null: not listed).
inline TListItem* TitleRow(TMainForm* F, const DVDConvertTask* Task, int Chapter = -1) {
    TListItems* Items = F->lvTitles->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        const auto* Row = static_cast<const TitleRowData*>(Items->Item(I)->Data());
        if (Row == nullptr || Row->Task != Task) continue;
        if (Chapter < 0 ? Row->IsTask() : Row->Kind == trkChapter && Row->Chapter == Chapter)
            return Items->Item(I);
    }
    return nullptr;
}

// Clicks a title row X pixels from its left, halfway down: 8 is its plus box, 26 its check box, 120
// its text.
inline void ClickTitleRow(AppHarness& H, TMainForm* F, TListItem* Item, int X) {
    ASSERT_NE(Item, nullptr);
    const TRect R = Item->DisplayRect(drBounds);
    const TPoint P = F->lvTitles->ClientToScreen(TPoint{R.Left + X, (R.Top + R.Bottom) / 2});
    H.Display().Click(P.X, P.Y);
    H.Pump();
}

// Clicks the tab of a page of the settings panel.
inline void ClickSettingsTab(AppHarness& H, TMainForm* F, TTabSheet* Page) {
    const TRect R = F->pcSettings->TabRect(Page->TabIndex());
    const TPoint P = F->pcSettings->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    H.Display().Click(P.X, P.Y);
    H.Pump();
}

// Clicks into an edit, deletes what it holds and types Text, key by key.
inline void TypeInto(AppHarness& H, TControl* Edit, const std::string& Text) {
    H.ClickCentre(Edit);
    H.Pump();
    H.Display().KeyPress(win::VK_END);
    for (std::size_t I = 0; I < Edit->Caption().size() + 8; ++I)
        H.Display().KeyPress(win::VK_BACK);
    for (char Ch : Text) {
        const unsigned Key = std::isalpha(static_cast<unsigned char>(Ch))
                                 ? static_cast<unsigned>(std::toupper(static_cast<unsigned char>(Ch)))
                             : Ch == ' ' ? win::VK_SPACE
                                         : static_cast<unsigned char>(Ch);
        H.Display().KeyPress(Key, std::string(1, Ch));
    }
    H.Pump();
}

// Moves the position bar to a whole second through the player's Jump to dialog.
inline void JumpTo(AppHarness& H, TMainForm* F, int Seconds) {
    H.WhenForm("JumpToForm", [&H, Seconds](TCustomForm* J) {
        const std::pair<const char*, int> Fields[] = {
            {"edtHour", Seconds / 3600}, {"edtMin", Seconds / 60 % 60}, {"edtSec", Seconds % 60}};
        for (const auto& [Name, Value] : Fields)
            TypeInto(H, dynamic_cast<TControl*>(J->FindComponent(Name)), std::to_string(Value));
        H.ClickCentre(dynamic_cast<TControl*>(J->FindComponent("btnJump")));
    });
    H.ClickCentre(F->btnJumpTo);
    H.Pump();
}

enum class RunFormat { Mp3, Flac, Mp4 };
enum class RunSplit { OneFile, ByChapter, ByTime };

// The runtime folder's settings make the output dialog open on Format: MP3 as it does by itself, or
// the video formats with the MP4 profile last chosen; FLAC is pressed in the dialog (ChooseFormat).
inline void PrepareFormat(AppHarness& H, RunFormat Format) {
    if (Format != RunFormat::Mp4) return;
    H.Folder().Write("Vantlor.ini",
                     "[LastSettings]\nLastOutputFormat=3\nLastMP4Profile=MP4 - MPEG-4 Video\n");
    H.Folder().Write("LastVideoProfile.pf", "");
}

inline void ChooseFormat(AppHarness& H, TOutputSettingsForm* D, RunFormat Format) {
    if (Format == RunFormat::Flac) PressFormat(H, D, ofcFLAC);
}

// The task's row selected and its title split as Kind asks, by clicks and keys: by chapter with the
// row's plus box (every chapter checked), by time in pieces of Minutes on the split page.
inline void ChooseSplit(AppHarness& H, TMainForm* F, DVDConvertTask& Task, RunSplit Kind, int Minutes = 1) {
    ClickTitleRow(H, F, TitleRow(F, &Task), 120);
    ASSERT_EQ(F->CurrentTask, &Task);
    if (Kind == RunSplit::ByChapter) {
        ClickTitleRow(H, F, TitleRow(F, &Task), 8);
        ASSERT_EQ(Task.SplitMode, tsmByChapter);
    } else if (Kind == RunSplit::ByTime) {
        ClickSettingsTab(H, F, F->tsSplit);
        H.ClickCentre(F->rbByTime);
        H.Pump();
        TypeInto(H, F->edtByDurationValue, std::to_string(Minutes));
    }
}

// A stretch of a title that a file holds, in seconds.
struct RunPiece {
    double Start;
    double Length;
};

// Pieces of Length seconds over a title of Seconds, as splitting by time cuts it: a rest shorter than
// half a second joins the piece before it.
inline std::vector<RunPiece> TimePieces(double Seconds, double Length) {
    constexpr double kShortestRest = 0.5;
    std::vector<RunPiece> Pieces;
    for (double Start = 0;; Start += Length) {
        const bool Last = Start + Length >= Seconds - kShortestRest;
        Pieces.push_back({Start, Last ? Seconds - Start : Length});
        if (Last) return Pieces;
    }
}

// A title's chapters of these lengths, as pieces.
inline std::vector<RunPiece> ChapterPieces(const std::vector<double>& Lengths) {
    std::vector<RunPiece> Pieces;
    double Start = 0;
    for (double Length : Lengths) {
        Pieces.push_back({Start, Length});
        Start += Length;
    }
    return Pieces;
}

// The shipped video profile of that name, loaded by Manager from the runtime folder (null: none).
inline TVideoProfile* ShippedProfile(TProfileManager& Manager, const std::string& Name) {
    Manager.LoadProfiles();
    for (int I = 0; I < Manager.GetCount(); ++I)
        if (Manager.GetProfile(I)->ProfileName == Name) return Manager.GetProfile(I);
    return nullptr;
}

} // namespace testing_support
