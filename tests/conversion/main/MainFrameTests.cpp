// The main window's frame, run through the real start-up: what construction sets up, the tool
// buttons and their strips, the help entries, the output folder strip, the splitter's two
// arrangements and the teardown.
#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/core/Files.h"
#include "platform/gui/DialogList.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSplit.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/support/TestNames.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

// Fixture for the tests below: the framework builds a new object for every test, so each one
// starts the program afresh through its own harness. The window exists only while the harness
// runs, which is why the checks on its controls sit in the script handed to RunMain and not after
// it.
class MainFrameTest : public ::testing::Test {
protected:
    // The cast gives null for a missing form as well as for one of another class, so the caller
    // tests the result once before using it.
    TMainForm* Main() { return dynamic_cast<TMainForm*>(H.FindForm("MainForm")); }
    // Start-up, Script with the main window in place of the event loop, and the exit.
    int RunMain(const std::function<void(TMainForm*)>& Script) {
        // An ASSERT leaves only the function it stands in. A missing window therefore skips
        // Script, and a fatal failure inside Script ends Script alone; in both cases the harness
        // still gets control back and RunMain still returns its status. The lambdas must return
        // void for ASSERT to compile.
        return H.Run([&] {
            TMainForm* F = Main();
            ASSERT_NE(F, nullptr);
            Script(F);
        });
    }

    // The display takes its mouse points in screen coordinates, so the middle is worked out in the
    // control's own coordinates and then converted. The halves are whole numbers: a control 25
    // wide is hit at 12.
    TPoint Centre(TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); }

    void ClickHotSpot(TMainForm* F) {
        // The rectangle is read anew at every call, because switching the arrangement may move the
        // spot; a point kept from the first click could miss it on the way back. It is relative to
        // the splitter: Left 200 and Right 208 give X 204 before the conversion to the screen.
        const TRect R = F->RzSplitter->HotSpotRect();
        const TPoint P =
            F->RzSplitter->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        // The click has to be followed by a pump before anything is checked, as the callers look
        // at the new arrangement directly after this returns.
        H.Display().Click(P.X, P.Y);
        H.Pump();
    }

    AppHarness H;
};

TEST_F(MainFrameTest, ConstructionRegistersThePreviewCallbackAndShowsTheAudioSurface) {
    // The fake is made before the start-up and outlives the whole run, so the window finds it
    // during construction and can still reach it in its teardown. The check on TheDVDEngine()
    // below proves that the program really uses this object.
    FakeDVDEngine Engine;
    RunMain([&](TMainForm* F) {
        EXPECT_EQ(F->Caption(), "Vantlor v5.8.5");
        EXPECT_EQ(F->lblTemp->Caption(), "Input Settings");
        EXPECT_EQ(F->edtOutputFolder->Text(), GetVantlorSettings()->DefaultOutputFolder);
        EXPECT_EQ(TheDVDEngine(), &Engine);

        // Only the preview slot is filled, with the window and the window itself as user pointer.
        EXPECT_EQ(std::count(Engine.Trace.begin(), Engine.Trace.end(), "SetCallbacks"), 1);
        // This is the window's own record of the callbacks, while the trace above only proves that
        // a single registration took place. The slots expected to be null pin that the idle window
        // offers the engine no output functions.
        const DVDEngineCallbacks& C = F->Callbacks;
        EXPECT_EQ(C.Window, reinterpret_cast<void*>(F->Handle()));
        EXPECT_EQ(C.User, F);
        EXPECT_NE(C.PreviewFrame, nullptr);
        EXPECT_EQ(C.OpenOutput, nullptr);
        EXPECT_EQ(C.CloseOutput, nullptr);
        EXPECT_EQ(C.OutputSize, nullptr);
        EXPECT_EQ(C.VideoFrame, nullptr);
        EXPECT_EQ(C.AudioSamples, nullptr);
        EXPECT_EQ(C.Progress, nullptr);

        // The video-only controls, pages, menu entries and actions are out of reach.
        for (TControl* Hidden : std::initializer_list<TControl*>{
                 F->btnOptionMenu, F->rbSourceMovie, F->rbOutputMovie, F->lblSubtitleStream,
                 F->cbSubtitleStreams, F->cbAudioStreams, F->GainImage, F->OffsetImage,
                 F->SubtitleVOffsetImage, F->tbLuminanceGain, F->tbLuminanceOffset, F->tbVSubtitleOffset,
                 F->edtLuminanceGain, F->edtLuminanceOffset, F->edtVSubtitleOffset, F->chkPreviewMovie,
                 F->cbDevice, F->btnPauseConvert})
            EXPECT_FALSE(Hidden->Visible()) << Hidden->Name();
        // The audio surface offers the streams in this list box; the combo box cbAudioStreams is
        // among the hidden controls above. The list is visible here yet still disabled, as the
        // check further down shows.
        EXPECT_TRUE(F->lbAudioStreams->Visible());
        EXPECT_EQ(F->chkAutoShutdown->Top(), TMainForm::AutoShutdownTopAudioOnly);
        EXPECT_FALSE(F->tsCrop->TabVisible());
        EXPECT_FALSE(F->tsMetadata->TabVisible());
        EXPECT_TRUE(F->tsAudioMetadata->TabVisible());
        EXPECT_EQ(F->pcSettings->ActivePage(), F->tsInputSettings);
        for (TMenuItem* I : {F->N7, F->AutoCrop1, F->RestCrop1, F->N9, F->mnuRenderSourceMovie,
                             F->mnuRenderOutputMovie, F->N6, F->mnuResumeDVDSize, F->mnuFixAspectRatio})
            EXPECT_FALSE(I->Visible()) << I->Name();
        // An action has its own state beside that of its menu entry, so hiding the entries above
        // is not enough proof: the actions themselves must be off too.
        for (TAction* A : {F->actAutoCrop, F->actRestCrop, F->actRenderSourceMovie, F->actRenderOutputMovie,
                           F->actResumeDVDSize, F->actFixAspectRatio})
            EXPECT_FALSE(A->Enabled()) << A->Name();
        // The action stays enabled without a task although btnPlay is disabled below, so its state
        // does not tell whether there is something to play.
        EXPECT_TRUE(F->actPlayPreview->Enabled());

        // Loading no task leaves the panel, its audio stream list included, and the player disabled.
        for (TControl* Off :
             std::initializer_list<TControl*>{F->tbPreview, F->btnPlay, F->tbVolume, F->edtVolume,
                                              F->rbByTime, F->edtAudioTagName, F->lbAudioStreams})
            EXPECT_FALSE(Off->Enabled()) << Off->Name();
        EXPECT_EQ(F->btnPlay->Caption(), "");

        // Without a task the preview shows the no-preview picture, made at the image's size.
        ASSERT_FALSE(F->NoPreviewImage->Picture()->Graphic() == nullptr);
        EXPECT_EQ(F->PreviewImage->Bitmap()->Width(), F->PreviewImage->Width());
        // With the bitmap as wide as the control, stretching leaves the picture's width unscaled.
        EXPECT_EQ(F->PreviewImage->ScaleMode(), smStretch);
        EXPECT_EQ(F->PreviewImage->PopupMenu, nullptr);
        for (TControl* Handle :
             std::initializer_list<TControl*>{F->imgStartTime, F->StartEndTimeShape, F->imgEndTime})
            EXPECT_FALSE(Handle->Visible()) << Handle->Name();
        EXPECT_TRUE(F->ADImage->Visible());
        // The mask drops the top byte, so that opaque black, 0xFF000000, counts as 0 and fails.
        // This looks at the bitmap; the check after it looks at the screen, which would catch a
        // filled bitmap that is never painted.
        EXPECT_NE(F->PreviewImage->Bitmap()->Pixel(10, 10) & 0xFFFFFF, 0u);
        const TPoint Mid = Centre(F->PreviewImage);
        EXPECT_NE(H.Display().PixelAt(Mid.X, Mid.Y) & 0xFFFFFF, 0u);
    });
}

TEST_F(MainFrameTest, TypingInTheOutputFolderChangesTheSettingAtEveryKeystroke) {
    RunMain([&](TMainForm* F) {
        // Start-up fills the edit with the default folder. Emptying it first lets Typed, which
        // also begins empty, match the setting after each key: "/", "/o", "/ou", "/out".
        F->edtOutputFolder->SetText("");
        H.ClickCentre(F->edtOutputFolder);
        std::string Typed;
        for (char Ch : std::string("/out")) {
            // A key press carries a key code and the text it produces. Letter keys have the code
            // of the capital, so 'o' is sent as code 'O' with the text "o"; toupper leaves '/' as
            // it is.
            H.Display().KeyPress(static_cast<unsigned char>(std::toupper(Ch)), std::string(1, Ch));
            H.Pump();
            Typed += Ch;
            EXPECT_EQ(GetVantlorSettings()->DefaultOutputFolder, Typed);
        }
        // Ctrl+A takes the whole folder, so that what is typed next replaces it.
        H.Display().KeyDown(win::VK_CONTROL);
        // No text goes with this key, since with Control held it is a command. If the selection
        // failed, the 'm' would be added to the folder, giving "/outm", and the next check would
        // fail.
        H.Display().KeyPress('A');
        H.Display().KeyUp(win::VK_CONTROL);
        H.Display().KeyPress('M', "m");
        H.Pump();
        EXPECT_EQ(F->edtOutputFolder->Text(), "m");
        EXPECT_EQ(GetVantlorSettings()->DefaultOutputFolder, "m");
        // The option button's last step puts the setting back into the edit, whatever the dialog did.
        GetVantlorSettings()->DefaultOutputFolder = "/elsewhere/";
        // The reaction is arranged first because the dialog opens inside the click handler, which
        // is called directly here. The setting was changed behind the edit's back, so the edit
        // still holds "m" and can show the new folder only if the handler copies it.
        H.WhenForm("OptionForm", [](TCustomForm* Options) { Options->Close(); });
        F->btnOptionClick(F->btnOption);
        EXPECT_EQ(F->edtOutputFolder->Text(), "/elsewhere/");
    });
}

TEST_F(MainFrameTest, HoveringOneHalfOfAToolButtonShowsTheOtherPressed) {
    RunMain([&](TMainForm* F) {
        const std::pair<TspSkinButton*, TspSkinButton*> Pairs[] = {
            {F->btnOpenDVD, F->btnOpenDVDMenu},
            {F->btnOutputFormat, F->btnOutputFormatMenu},
            {F->btnHelp, F->btnHelpMenu}};
        // A resting point over the preview, off the tool buttons. The mouse returns here after
        // every hover, so that no pressed state is carried into the next one.
        const TPoint Away = Centre(F->PreviewPanel);
        for (auto [Button, Strip] : Pairs) {
            // Each pair is tried in both directions, the button hovered and then its strip, which
            // makes six hovers for the three pairs.
            for (auto [Hovered, Partner] : {std::pair{Button, Strip}, std::pair{Strip, Button}}) {
                SCOPED_TRACE(Hovered->Name());
                const TPoint P = Centre(Hovered);
                H.Display().MouseMove(P.X, P.Y);
                H.Pump();
                EXPECT_TRUE(Partner->Down());
                H.Display().MouseMove(Away.X, Away.Y);
                H.Pump();
                EXPECT_FALSE(Partner->Down());
            }
        }
    });
}

TEST_F(MainFrameTest, EachArrowStripPopsItsMenuAtItsTopLeftCorner) {
    RunMain([&](TMainForm* F) {
        const std::tuple<TspSkinButton*, TspSkinPopupMenu*> Strips[] = {
            {F->btnOpenDVDMenu, F->OpenDVDPopupMenu},
            {F->btnOutputFormatMenu, F->OutputFormatPopupMenu},
            {F->btnHelpMenu, F->HelpPopupMenu}};
        for (auto [Strip, Popup] : Strips) {
            SCOPED_TRACE(Strip->Name());
            // A menu with nothing to show does not open; the output formats arrive with their own work.
            if (Popup->Items()->Count() == 0) continue;
            H.ClickCentre(Strip);
            H.Pump();
            TspSkinMenu* Menu = SkinMenuHost().SkinMenu(F->DSF);
            ASSERT_NE(Menu, nullptr);
            ASSERT_TRUE(Menu->Visible);
            ASSERT_FALSE(Menu->LevelList.empty());
            // The popup's first level is compared in screen coordinates, so the strip's own origin
            // has to be converted before it can be matched with Left and Top.
            const TPoint Corner = Strip->ClientToScreen(TPoint{0, 0});
            EXPECT_EQ(Menu->LevelList[0]->Left(), Corner.X);
            EXPECT_EQ(Menu->LevelList[0]->Top(), Corner.Y);
            EXPECT_EQ(Menu->LevelList[0]->ItemList.size(), static_cast<size_t>(Popup->Items()->Count()));
            // The menu must be gone before the next strip is clicked, or the click would meet an
            // open menu. Escape is repeated until then, so the test relies on no fixed number of
            // presses.
            while (Menu->Visible) {
                H.Display().KeyPress(win::VK_ESCAPE);
                H.Pump();
            }
        }
    });
}

// Help opens the help file beside the program; Support the product's mail address, Home Site its web
// page, both neutral placeholders.
struct ShellEntry {
    // Becomes part of the generated test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    // A pointer to member, because the table is built before any window exists; the test applies
    // it to the running window with F->*E.Item.
    TMenuItem* TMainForm::*Item;
    const char* Target; // nullptr: the help file beside the program
};

const ShellEntry kShellEntries[] = {
    {"HelpContent", &TMainForm::HelpContent1, nullptr},
    {"Support", &TMainForm::Support1, "mailto:support@vantlor.example"},
    {"HomeSite", &TMainForm::VantlorHomeSite1, "https://www.vantlor.example/"},
};

// Adds a parameter to the fixture above without turning its plain tests into parameterised ones;
// RunMain and the harness are inherited.
class MainFrameShellTest : public MainFrameTest, public ::testing::WithParamInterface<ShellEntry> {};

TEST_P(MainFrameShellTest, TheEntryOpensItsTargetThroughTheShell) {
    RunMain([&](TMainForm* F) {
        const std::string Help = H.Folder().Bin() + "VantlorHelp.chm";
        H.Folder().Write("VantlorHelp.chm", "help");
        const ShellEntry& E = GetParam();
        TMenuItem* Item = F->*E.Item;
        Item->Click();
        // The target is searched for within the recorded text, so anything recorded around it does
        // not matter. An entry with a null Target is compared with the help file's full path
        // instead.
        EXPECT_NE(H.ShellOpened().find(E.Target ? E.Target : Help), std::string::npos) << H.ShellOpened();
    });
}

INSTANTIATE_TEST_SUITE_P(HelpSupportAndHomeSite, MainFrameShellTest, ::testing::ValuesIn(kShellEntries),
                         testing_support::NamedBy<&ShellEntry::Name>());

TEST_F(MainFrameTest, OpenCreatesTheOutputFolderWithItsParentsAndOpensIt) {
    RunMain([&](TMainForm* F) {
        // Several levels are asked for at once and the test creates none of them, so making only
        // the last folder would not be enough.
        const std::string Folder = H.Folder().Tmp() + "/out/a/b/";
        F->edtOutputFolder->SetText(Folder);
        H.ClickCentre(F->btnOpenOutputFolder);
        H.Pump();
        EXPECT_TRUE(std::filesystem::is_directory(Folder));
        // Only the middle of the path is looked for, which leaves open how its beginning and its
        // final separator are written.
        EXPECT_NE(H.ShellOpened().find("out/a/b"), std::string::npos);
    });
}

TEST_F(MainFrameTest, TheHotSpotSwitchesToTheCompactArrangementAndBack) {
    RunMain([&](TMainForm* F) {
        ClickHotSpot(F);
        ASSERT_TRUE(F->RzSplitter->HotSpotClosed());
        for (TControl* Strip :
             std::initializer_list<TControl*>{F->TopPanel, F->StartConvertPanel, F->OutputFolderPanel})
            EXPECT_FALSE(Strip->Visible()) << Strip->Name();
        // The panels are moved and not copied: the same objects get a new parent, so pointers to
        // them and to their children stay valid through the switch.
        EXPECT_EQ(F->PreviewControlPanel->Parent(), F->FloatPreviewPanel);
        EXPECT_EQ(F->SettingsPanel->Parent(), F->FloatSettingsPanel);
        EXPECT_EQ(F->FloatSettingsPanel->Width(), TMainForm::FloatSettingsWidth);
        EXPECT_EQ(F->FloatPreviewPanel->Height(), TMainForm::FloatPreviewHeight);
        EXPECT_TRUE(F->LayoutEnabled);
        H.SavePng(F, "main-window-compact.png");

        ClickHotSpot(F);
        ASSERT_FALSE(F->RzSplitter->HotSpotClosed());
        for (TControl* Strip :
             std::initializer_list<TControl*>{F->TopPanel, F->StartConvertPanel, F->OutputFolderPanel})
            EXPECT_TRUE(Strip->Visible()) << Strip->Name();
        EXPECT_EQ(F->PreviewControlPanel->Parent(), F->PreviewParentPanel);
        EXPECT_EQ(F->SettingsPanel->Parent(), F->RightPanel);
        EXPECT_FALSE(F->FloatPreviewPanel->Visible());
        EXPECT_FALSE(F->FloatSettingsPanel->Visible());
        // Going back hides the floating panels but destroys nothing; this one stays a child of the
        // splitter, ready for the next switch.
        EXPECT_EQ(F->FloatSettingsPanel->Parent(), F->RzSplitter);
    });
}

TEST_F(MainFrameTest, TheEmptyMainWindowHasItsFrameSizes) {
    RunMain([&](TMainForm* F) {
        EXPECT_EQ(F->DSF->MinWidth, TMainForm::MinWindowWidth);
        EXPECT_EQ(F->DSF->MinHeight, TMainForm::MinWindowHeight);
        EXPECT_GE(F->Width(), TMainForm::MinWindowWidth);
        EXPECT_GE(F->Height(), TMainForm::MinWindowHeight);
        EXPECT_EQ(F->TopPanel->Height(), TMainForm::TopPanelHeight);
        EXPECT_EQ(F->OutputFolderPanel->Height(), TMainForm::OutputFolderPanelHeight);
        EXPECT_EQ(F->StartConvertPanel->Height(), TMainForm::StartConvertPanelHeight);
        EXPECT_EQ(F->pcSettings->Height(), TMainForm::SettingsPageHeight);
        EXPECT_EQ(F->RzSplitter->Percent(), TMainForm::SplitterPercent);
        // The output folder strip sits above the start strip.
        EXPECT_LT(F->OutputFolderPanel->Top(), F->StartConvertPanel->Top());
        for (int I = 0; I < 4; ++I) {
            // The list's array lives only until the end of this statement. Copying the pointer out
            // of it here is fine, whereas keeping begin() for a later line would leave it
            // dangling.
            TspSkinButton* B = std::initializer_list<TspSkinButton*>{F->btnOpenDVD, F->btnOutputFormat,
                                                                     F->btnOption, F->btnHelp}
                                   .begin()[I];
            EXPECT_EQ(B->Left(), TMainForm::ToolButtonLefts[I]);
            EXPECT_EQ(B->Width(), TMainForm::ToolButtonWidth);
            EXPECT_EQ(B->Height(), TMainForm::ToolButtonHeight);
        }
        EXPECT_EQ(F->edtAudioTagGenre->Items()->Count(), 148);
        EXPECT_EQ(F->edtAudioTagGenre->Items()->Strings(0), "A Capella");
        H.SavePng(F, "main-window-empty.png");
    });
}

// The window owns its tasks: closing it with tasks destroys every one (the sanitizer build sees a leak
// otherwise).
TEST_F(MainFrameTest, ClosingWithTasksDestroysThem) {
    const int Status = RunMain([&](TMainForm* F) {
        for (int I = 0; I < 3; ++I)
            F->TaskList.push_back(new DVDConvertTask());
        // CurrentTask is a second pointer to the first task and does not own it. The teardown has
        // to delete the tasks through the list alone; deleting this one as well would free it
        // twice.
        F->CurrentTask = F->TaskList.front();
    });
    // Checked after RunMain returns, when the window and its tasks have been through the teardown.
    EXPECT_EQ(Status, 0);
}

} // namespace

namespace {

// A folder picked in the browser goes into the edit and the setting with the separator appended.
TEST_F(MainFrameTest, BrowseAppendsTheSeparator) {
    RunMain([&](TMainForm* F) {
        H.WhenForm("Select Directory", [&](TCustomForm* Browser) {
            // Open the top folder, take its first subfolder and confirm.
            auto* Tree = dynamic_cast<TDialogList*>(Browser->FindComponent("FolderTree"));
            ASSERT_NE(Tree, nullptr);
            // The subfolders become rows only once the top folder is expanded. Row 1 is then its
            // first subfolder, and the size check guards that index.
            Tree->SetExpanded(0, true);
            ASSERT_GT(Tree->Items().size(), 1u);
            Tree->SetItemIndex(1);
            H.ClickCentre(dynamic_cast<TControl*>(Browser->FindComponent("OkButton")));
        });
        F->edtOutputFolder->SetText("");
        H.ClickCentre(F->btnBrowse);
        H.Pump();
        const std::string Folder = F->edtOutputFolder->Text();
        // Guards the index Size - 2 below and rules out a bare root: "/a/" is the shortest result
        // that passes.
        ASSERT_GT(Folder.size(), 2u);
        EXPECT_EQ(Folder.back(), '/');
        // Together with the check before it, this says that exactly one separator ends the folder:
        // "/home/" passes, "/home//" does not.
        EXPECT_NE(Folder[Folder.size() - 2], '/');
        EXPECT_TRUE(std::filesystem::is_directory(Folder)) << Folder;
        EXPECT_EQ(GetVantlorSettings()->DefaultOutputFolder, Folder);
    });
}

// Before any batch Stop has nothing to stop: it is disabled, and a click on it asks nothing and
// leaves the engine alone. The volume row shows its picture and the bar's 100 % within the edit's
// range, disabled until a task is loaded.
TEST_F(MainFrameTest, BeforeABatchStopIsOffAndTheVolumeRowShowsFullVolume) {
    FakeDVDEngine Engine;
    RunMain([&](TMainForm* F) {
        EXPECT_FALSE(F->btnStopConvert->Enabled());
        // Should a question appear after all, it is answered with No and shows up in Messages, so
        // the test fails on its check.
        H.AnswerMessageBox("Vantlor", "No");
        // Start-up has already left calls such as SetCallbacks in the trace. Once it is cleared,
        // whatever it holds after the click came later.
        Engine.Trace.clear();
        H.ClickCentre(F->btnStopConvert);
        H.Pump();
        EXPECT_TRUE(H.Messages.empty());
        EXPECT_TRUE(Engine.Trace.empty());
        // A listed task alone must not enable Stop, which depends on a running batch. The window
        // takes ownership of the task, so the test does not delete it.
        F->TaskList.push_back(new DVDConvertTask());
        F->RebuildTitleList();
        EXPECT_FALSE(F->btnStopConvert->Enabled());

        EXPECT_EQ(F->tbVolume->Value(), TMainForm::VolumeBarFull);
        EXPECT_EQ(F->edtVolume->Value(), 100);
        EXPECT_FALSE(F->edtVolume->Enabled());
        // The first three pictures belong to rows hidden on the audio surface, but they must be
        // loaded all the same. Equal sizes mean that each one fits its control without scaling or
        // clipping.
        for (TImage* Row : {F->GainImage, F->OffsetImage, F->SubtitleVOffsetImage, F->VolumeImage}) {
            ASSERT_NE(Row->Picture()->Graphic(), nullptr) << Row->Name();
            EXPECT_EQ(Row->Picture()->Width(), Row->Width()) << Row->Name();
            EXPECT_EQ(Row->Picture()->Height(), Row->Height()) << Row->Name();
        }
        EXPECT_TRUE(H.SavePng(F, "main-window-idle.png"));
    });
}

} // namespace
