// Which of the resource form's two skins each window's skinned components wear: the main window's
// top strip, tool buttons, arrow strips and its two bottom panels wear the main window's skin, every
// other skinned component of the main window and of the dialogs the dialogs' skin.
#include "app/base/AppSkins.h"
#include "app/start/ResourceFrm.h"
#include "conversion/main/MainFrm.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Compares a table of form, component and expected skin with the live windows of one application
// run. The fixture's check picks the rows of the form it is given, finds each component by name
// and compares its skin data with one of the resource form's two. The main window is checked
// first; a click on its open button then brings up the source dialog and after it the output
// dialog, each checked by a handler registered before the run starts.
enum class TSkin { Dialog, MainWindow };

// Form and Component are the names the lookups use, so a component renamed in a form must be
// renamed here too. The form decides nothing about the skin: btnAVI, btnMP3 and btnFLAC sit in the
// output dialog and yet expect the main window's skin.
struct TSkinCase {
    const char* Form;
    const char* Component;
    TSkin Skin;
};

// One or more of every skinned class each form places, and every main-window one.
const TSkinCase kCases[] = {
    {"MainForm", "DSF", TSkin::MainWindow},
    {"MainForm", "TopPanel", TSkin::MainWindow},
    {"MainForm", "btnOpenDVD", TSkin::MainWindow},
    {"MainForm", "btnOutputFormat", TSkin::MainWindow},
    {"MainForm", "btnOption", TSkin::MainWindow},
    {"MainForm", "btnHelp", TSkin::MainWindow},
    {"MainForm", "btnOpenDVDMenu", TSkin::MainWindow},
    {"MainForm", "btnOutputFormatMenu", TSkin::MainWindow},
    {"MainForm", "btnOptionMenu", TSkin::MainWindow},
    {"MainForm", "btnHelpMenu", TSkin::MainWindow},
    {"MainForm", "OutputFolderPanel", TSkin::MainWindow},
    {"MainForm", "StartConvertPanel", TSkin::MainWindow},
    {"MainForm", "btnStartConvert", TSkin::Dialog},
    {"MainForm", "chkAutoShutdown", TSkin::Dialog},
    {"MainForm", "edtOutputFolder", TSkin::Dialog},
    {"MainForm", "btnBrowse", TSkin::Dialog},
    {"MainForm", "lvTitles", TSkin::Dialog},
    {"MainForm", "spSkinScrollBarH", TSkin::Dialog},
    {"MainForm", "spSkinScrollBarV", TSkin::Dialog},
    {"MainForm", "pcSettings", TSkin::Dialog},
    {"MainForm", "lbAudioStreams", TSkin::Dialog},
    {"MainForm", "cbAudioStreams", TSkin::Dialog},
    {"MainForm", "tbVolume", TSkin::Dialog},
    {"MainForm", "edtVolume", TSkin::Dialog},
    {"MainForm", "tbPreview", TSkin::Dialog},
    {"MainForm", "spSkinStatusBar1", TSkin::Dialog},
    {"MainForm", "StatusPanel", TSkin::Dialog},
    {"DVDSourceForm", "DSF", TSkin::Dialog},
    {"DVDSourceForm", "cbCDDVDRom", TSkin::Dialog},
    {"DVDSourceForm", "edtIFOFile", TSkin::Dialog},
    {"DVDSourceForm", "btnIFOBrowse", TSkin::Dialog},
    {"DVDSourceForm", "btnNext", TSkin::Dialog},
    {"OutputSettingsForm", "DSF", TSkin::Dialog},
    {"OutputSettingsForm", "MainPanel", TSkin::Dialog},
    {"OutputSettingsForm", "btnOk", TSkin::Dialog},
    {"OutputSettingsForm", "Notebook", TSkin::Dialog},
    {"OutputSettingsForm", "lbAudioPreset", TSkin::Dialog},
    {"OutputSettingsForm", "cbProfiles", TSkin::Dialog},
    {"OutputSettingsForm", "btnAVI", TSkin::MainWindow},
    {"OutputSettingsForm", "btnMP3", TSkin::MainWindow},
    {"OutputSettingsForm", "btnFLAC", TSkin::MainWindow},
};

class AppSkinsTest : public ::testing::Test {
protected:
    // Rows of other forms are skipped, so a form with no row in the table passes without a single
    // check. A component that is not found ends this helper at once, leaving the form's later rows
    // unchecked, while the calling test goes on.
    void ExpectSkins(TCustomForm* Form) {
        ASSERT_NE(ResourceForm, nullptr);
        for (const TSkinCase& C : kCases) {
            if (Form->Name() != C.Form) continue;
            SCOPED_TRACE(std::string(C.Form) + "." + C.Component);
            TComponent* Component = Form->FindComponent(C.Component);
            ASSERT_NE(Component, nullptr);
            // Pointers are compared, not contents: the component must refer to the very skin data
            // object the resource form holds.
            EXPECT_EQ(SkinDataOf(Component), C.Skin == TSkin::MainWindow ? ResourceForm->MainFormSkinData
                                                                         : ResourceForm->FormSkinData);
        }
    }

    AppHarness H;
};

TEST_F(AppSkinsTest, EachSkinnedComponentWearsTheSkinOfItsPlace) {
    std::vector<std::string> Seen;
    H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
        Seen.push_back(Source->Name());
        ExpectSkins(Source);
        H.SavePng(Source, "source-dialog-skinned.png");
        // Ends the source dialog, which lets the opening go on to the output dialog handled below.
        H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
    });
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
        Seen.push_back(Output->Name());
        ExpectSkins(Output);
        H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
    });
    EXPECT_EQ(H.Run([&] {
        TCustomForm* Main = H.FindForm("MainForm");
        ASSERT_NE(Main, nullptr);
        ExpectSkins(Main);
        H.SavePng(Main, "main-window-skinned.png");
        // Both dialogs run and are answered within this click, so the second picture shows the
        // window after they have closed.
        H.ClickCentre(H.Find<TControl>("MainForm", "btnOpenDVD"));
        H.Pump();
        H.SavePng(Main, "main-window-skinned-titles.png");
    }),
              0);
    // The handlers run only if their dialogs appear. Without this check a dialog that never opened
    // would leave its skins untested and the test still green; it also fixes the order of the two.
    EXPECT_EQ(Seen, (std::vector<std::string>{"DVDSourceForm", "OutputSettingsForm"}));
}

} // namespace
