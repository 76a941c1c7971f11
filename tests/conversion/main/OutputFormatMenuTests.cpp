// The tasks' output format from the main window: the quick menu under Output Format (its entries, the
// tasks an entry goes to, list files that are empty or unreadable) and the Output Format button's
// dialog, preset from a single selected task.
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/TitleRows.h"
#include "output/AudioPreset.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Menus.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/TitleFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

using namespace testing_support;

namespace {

constexpr const char* kSelectFirst = "Select the titles to change first";

class OutputFormatMenuTest : public TitleTest {
protected:
    static void Select(TMainForm* F, const std::vector<int>& Rows) {
        F->lvTitles->ClearSelection();
        for (int I : Rows)
            F->lvTitles->Items()->Item(I)->SetSelected(true);
    }
    static TMenuItem* Entry(TMainForm* F, const std::string& Top, const std::string& Preset) {
        TMenuItem* Format = F->OutputFormatPopupMenu->Items()->Find(Top);
        if (Format == nullptr) return nullptr;
        for (int I = 0; I < Format->Count(); ++I)
            if (Format->Items(I)->Caption() == Preset) return Format->Items(I);
        return nullptr;
    }
    // Builds the menu and clicks one preset entry.
    static void Apply(TMainForm* F, const std::string& Top, const std::string& Preset) {
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        TMenuItem* E = Entry(F, Top, Preset);
        ASSERT_NE(E, nullptr) << Top << " / " << Preset;
        E->Click();
    }
    // Output Format, a format's button in the dialog, then OK.
    void ChooseInDialog(TMainForm* F, int Format) {
        H.WhenForm("OutputSettingsForm", [&, Format](TCustomForm* D) {
            auto* Dialog = dynamic_cast<TOutputSettingsForm*>(D);
            H.ClickCentre(Dialog->FormatButton(Format));
            H.ClickCentre(Dialog->btnOk);
        });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();
    }
    static std::unique_ptr<TVideoProfile> AnyProfile() {
        return std::make_unique<TMP4Profile>("A video", "");
    }
};

// Every opening rebuilds the ten formats with their presets; the entries and records of the opening
// before are freed.
TEST_F(OutputFormatMenuTest, EachOpeningRebuildsTheTenFormats) {
    RunMain([&](TMainForm* F, const auto&) {
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        const int Components = F->ComponentCount();
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        EXPECT_EQ(F->ComponentCount(), Components);
        TMenuItem* Items = F->OutputFormatPopupMenu->Items();
        Strings Tops;
        for (int I = 0; I < Items->Count(); ++I)
            Tops.push_back(Items->Items(I)->Caption());
        EXPECT_EQ(Tops, (Strings{"To MP3", "To WMA", "To WAV", "To OGG", "To RA", "To AAC", "To M4A",
                                 "To APE", "To MPC", "To FLAC"}));
        OggPreset Ogg;
        ASSERT_EQ(Items->Items(3)->Count(), Ogg.GetPresetCount());
        for (int I = 0; I < Ogg.GetPresetCount(); ++I)
            EXPECT_EQ(Items->Items(3)->Items(I)->Caption(), Ogg.GetPresetName(I));
    });
}

// A preset entry gives each target task a scheme of its own and makes it ready again.
TEST_F(OutputFormatMenuTest, AnEntryGivesEverySelectedTaskItsOwnScheme) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(60), Title(70), Title(80)});
        F->TaskList[1]->ReleaseOutputSettings();
        F->TaskList[1]->VideoProfile = AnyProfile();
        F->TaskList[2]->Status = tsCompleted;
        F->RebuildTitleList();
        Select(F, {1, 2, 3});
        Apply(F, "To OGG", "VBR Quality-4(128 kbit/s)");
        std::set<const TAudioEncoderScheme*> Seen;
        for (DVDConvertTask* T : F->TaskList) {
            SCOPED_TRACE(T->Name);
            ASSERT_NE(T->AudioScheme, nullptr);
            EXPECT_EQ(T->VideoProfile, nullptr);
            Seen.insert(T->AudioScheme.get());
            EXPECT_EQ(T->AudioScheme->PluginPath, ExecutableFolder() + "Encoder_OggVorbis.dll");
            EXPECT_EQ(T->AudioScheme->PresetName, "VBR Quality-4(128 kbit/s)");
            ASSERT_EQ(T->AudioScheme->Params.PairCount, 2);
            EXPECT_EQ(T->AudioScheme->Params.Pairs[0].Id, 0);
            EXPECT_EQ(T->AudioScheme->Params.Pairs[0].Value, 0);
            EXPECT_EQ(T->AudioScheme->Params.Pairs[1].Id, 1);
            EXPECT_EQ(T->AudioScheme->Params.Pairs[1].Value, 400);
            EXPECT_EQ(T->OutputFormatName, "OGG");
            EXPECT_EQ(T->OutputFileExt, "ogg");
            EXPECT_EQ(T->Status, tsReady);
        }
        EXPECT_EQ(Seen.size(), 3u);
    });
}

// Which tasks an entry reaches: the selected task rows, else the shown task; a lone chapter row
// reaches none, yet the list is built again, and the status bar says why nothing changed.
TEST_F(OutputFormatMenuTest, AnEntryReachesTheSelectedTaskRowsOrTheShownTask) {
    FakeTitle Chaptered = Title(60);
    Chaptered.Chapters = {20, 20, 20};
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(60), Chaptered});
        F->TaskList[1]->SplitMode = tsmByChapter;
        F->RebuildTitleList();
        // Rows: group, task 1, task 2 (by chapters), its three chapters.
        ASSERT_EQ(F->lvTitles->Items()->Count(), 6);
        struct Case {
            const char* Name;
            std::vector<int> Rows;
            int Current;               // index into TaskList, -1 for none
            std::vector<bool> Changed; // with none, the status bar asks for a selection
        } Cases[] = {
            {"nothing selected: the shown task", {}, 1, {false, true}},
            {"a lone chapter row", {4}, 0, {false, false}},
            {"the group and a chapter task", {0, 2}, 0, {false, true}},
            {"nothing selected, no shown task", {}, -1, {false, false}},
        };
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            for (DVDConvertTask* T : F->TaskList)
                T->OutputFormatName = "before";
            F->RebuildTitleList();
            Select(F, C.Rows);
            F->CurrentTask = C.Current < 0 ? nullptr : F->TaskList[static_cast<size_t>(C.Current)];
            // A stray row shows whether the list is built again.
            F->lvTitles->Items()->Add();
            F->SetStatusText("");
            Apply(F, "To M4A", Mp4Preset().GetPresetName(0));
            EXPECT_EQ(F->lvTitles->Items()->Count(), 6);
            for (size_t I = 0; I < F->TaskList.size(); ++I)
                EXPECT_EQ(F->TaskList[I]->OutputFormatName, C.Changed[I] ? "M4A" : "before") << I;
            const bool NoneChanged = std::count(C.Changed.begin(), C.Changed.end(), true) == 0;
            EXPECT_EQ(F->StatusPanel->Caption(), NoneChanged ? kSelectFirst : "");
        }
        EXPECT_EQ(F->TaskList[1]->OutputFileExt, "mp4");
        EXPECT_EQ(F->TaskList[1]->AudioScheme->Extension, "mp4");
    });
}

// Tells the program of the case below that the case started it.
constexpr const char* kLockedListVariable = "VANTLOR_LOCKED_LIST";
// The temporary folder this program started with, before a harness set one of its own.
const std::string kStartingTemporaryFolder = std::filesystem::temp_directory_path().string();

// The opening of the case below that fails, in the test program started afresh by it: the window with
// the empty list file of that case opens the menu, and opens it again as an ordinary user once one list
// file is one no one may read.
TEST_F(OutputFormatMenuTest, DISABLED_OpensAgainWithAListFileNoOneMayRead) {
    ASSERT_NE(std::getenv(kLockedListVariable), nullptr) << "run by the case below alone";
    RunMain([&](TMainForm* F, const auto&) {
        H.Folder().Write("WMA9Format.Lst", "");
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        const std::string Locked = H.Folder().Bin() + "Audiences.Lst";
        const std::filesystem::path Root =
            std::filesystem::path(H.Folder().Bin()).parent_path().parent_path();
        std::filesystem::permissions(Locked, std::filesystem::perms::none);
        [&] {
            BecomeOrdinaryUser({Root.string()});
            EXPECT_THROW(F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu), Exception);
            TMenuItem* Items = F->OutputFormatPopupMenu->Items();
            ASSERT_EQ(Items->Count(), 5); // built up to "To RA"
            EXPECT_EQ(Items->Items(4)->Caption(), "To RA");
        }();
        // The ordinary user cannot remove what the superuser made: the process ends here, and its
        // starter removes its folders.
        std::cout.flush();
        std::fflush(stdout);
        std::_Exit(HasFailure() ? 1 : 0);
    });
}

// The list files are read at each opening: an empty one gives a format without presets, an unreadable
// one stops the building with the platform's error.
TEST_F(OutputFormatMenuTest, TheListFilesAreReadAtEachOpening) {
    RunMain([&](TMainForm* F, const auto&) {
        H.Folder().Write("WMA9Format.Lst", "");
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        TMenuItem* Wma = F->OutputFormatPopupMenu->Items()->Find("To WMA");
        ASSERT_NE(Wma, nullptr);
        EXPECT_EQ(Wma->Count(), 0);
        EXPECT_GT(F->OutputFormatPopupMenu->Items()->Find("To RA")->Count(), 0);
    });
    // Rights do not stop the superuser: the opening that fails runs as an ordinary user, in a process of
    // its own (the test program started afresh, whose threads are all its own), with the runtime folder
    // its own, made where the ordinary user may go (not in this harness's folder); the folders it leaves,
    // ended, go after it.
    ExpectTestAgain("OutputFormatMenuTest.DISABLED_OpensAgainWithAListFileNoOneMayRead",
                    {std::string(kLockedListVariable) + "=1", "TMPDIR=" + kStartingTemporaryFolder});
    const ScopedEnv Starting("TMPDIR", kStartingTemporaryFolder);
    TempFolder::RemoveThoseOfEndedProcesses();
}

// Output Format with one selected row shows that task's choice; Cancel changes nothing; a video
// profile chosen for two rows gives each its own clone.
TEST_F(OutputFormatMenuTest, TheOutputFormatButtonShowsAndHandsOutTheChoice) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(60), Title(70)});
        F->RebuildTitleList();
        Select(F, {2});
        F->CurrentTask = F->TaskList[1];
        Apply(F, "To OGG", "VBR Quality-4(128 kbit/s)");
        const TAudioEncoderScheme* Before = F->TaskList[1]->AudioScheme.get();
        Select(F, {2});
        int Pressed = -1;
        std::string Preset;
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* D) {
            auto* Dialog = dynamic_cast<TOutputSettingsForm*>(D);
            Pressed = Dialog->PressedFormat();
            Preset = Dialog->lbAudioPreset->Items()->Get(Dialog->lbAudioPreset->ItemIndex());
            H.ClickCentre(Dialog->btnCancel);
        });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();
        EXPECT_EQ(Pressed, ofcOGG);
        EXPECT_EQ(Preset, "VBR Quality-4(128 kbit/s)");
        EXPECT_EQ(F->TaskList[1]->AudioScheme.get(), Before);
        EXPECT_EQ(F->TaskList[1]->OutputFormatName, "OGG");

        std::unique_ptr<TVideoProfile> Video = AnyProfile();
        Select(F, {1, 2});
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* D) {
            auto* Dialog = dynamic_cast<TOutputSettingsForm*>(D);
            Dialog->SelectVideoProfile(Video.get());
            H.ClickCentre(Dialog->btnOk);
        });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();
        for (DVDConvertTask* T : F->TaskList) {
            SCOPED_TRACE(T->Name);
            ASSERT_NE(T->VideoProfile, nullptr);
            EXPECT_EQ(T->VideoProfile->ProfileName, "A video");
            EXPECT_EQ(T->AudioScheme, nullptr);
            EXPECT_EQ(T->OutputFormatName, "MP4");
            EXPECT_EQ(T->OutputFileExt, "mp4");
        }
        EXPECT_NE(F->TaskList[0]->VideoProfile.get(), F->TaskList[1]->VideoProfile.get());
    });
}

// Two titles chosen by click and Ctrl+click both take a quick-menu entry and both keep it through
// a rebuild and a later click on one of them; the Output Format dialog reaches both the same way.
TEST_F(OutputFormatMenuTest, TitlesChosenWithCtrlClickAllTakeTheFormat) {
    RunMain([&](TMainForm* F, const auto& Load) {
        GetVantlorSettings()->OnlySelectMainMovie = false;
        Load({Title(60), Title(70), Title(80)});
        F->RebuildTitleList();
        H.Pump();
        auto Formats = [F] {
            Strings Out;
            for (DVDConvertTask* T : F->TaskList)
                Out.push_back(T->OutputFormatName);
            return Out;
        };
        ClickRow(F, 1);
        ClickRow(F, 3, {win::VK_CONTROL});
        ASSERT_EQ(SelectedRows(F), (std::vector<int>{1, 3}));
        Apply(F, "To OGG", "VBR Quality-4(128 kbit/s)");
        EXPECT_EQ(Formats(), (Strings{"OGG", "MP3", "OGG"}));
        F->RebuildTitleList();
        ClickRow(F, 3);
        ClickRow(F, 1);
        EXPECT_EQ(Formats(), (Strings{"OGG", "MP3", "OGG"}));
        EXPECT_EQ(F->lvTitles->Items()->Item(3)->SubItems()->Get(1), "OGG");

        ClickRow(F, 2, {win::VK_CONTROL});
        ASSERT_EQ(SelectedRows(F), (std::vector<int>{1, 2}));
        ChooseInDialog(F, ofcFLAC);
        EXPECT_EQ(Formats(), (Strings{"FLAC", "FLAC", "OGG"}));
    });
}

// After a batch no task is shown: Output Format's choice with nothing selected goes to no task, and
// the status bar says so instead of Start converting the old settings again without a word.
TEST_F(OutputFormatMenuTest, AfterABatchAChoiceWithNothingSelectedAsksForTheTitles) {
    RunMain([&](TMainForm* F, const auto& Load) {
        Load({Title(60)});
        F->RebuildTitleList();
        RunBatch(F);
        ASSERT_EQ(F->TaskList[0]->Status, tsCompleted);
        ASSERT_EQ(F->CurrentTask, nullptr);
        Select(F, {});
        ChooseInDialog(F, ofcFLAC);
        EXPECT_EQ(F->TaskList[0]->OutputFormatName, "MP3");
        EXPECT_EQ(F->TaskList[0]->Status, tsCompleted);
        EXPECT_EQ(F->StatusPanel->Caption(), kSelectFirst);
        H.Pump();
        H.SavePng(F, "main-output-format-no-target.png");
    });
}

} // namespace
