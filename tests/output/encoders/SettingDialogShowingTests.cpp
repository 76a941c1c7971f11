// The six dialogs shown modally as the presets make them: Help opens the help file and leaves the
// dialog open, Cancel and OK end it with their results, and a picture of each as it shows.
#include "app/Myshelllib.h"
#include "app/start/FormPicture.h"
#include "output/encoders/SettingForms.h"
#include "platform/gui/StdCtrls.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace {

// Runs each of the six dialogs modally while scripted steps act as the user. ShowModal does not
// return until the dialog ends, so the steps are queued first and run inside it, and its return
// value is then checked. One table supplies the kind to create and the picture's file name, which
// also names the case when a check fails.
struct Kind {
    TSettingFormKind Value;
    const char* Picture;
};
const Kind kKinds[] = {{TSettingFormKind::Lame, "setting-dialog-mp3.png"},
                       {TSettingFormKind::Ogg, "setting-dialog-ogg.png"},
                       {TSettingFormKind::Wave, "setting-dialog-wav.png"},
                       {TSettingFormKind::AAC, "setting-dialog-aac.png"},
                       {TSettingFormKind::APE, "setting-dialog-ape.png"},
                       {TSettingFormKind::MusePack, "setting-dialog-mpc.png"}};

class SettingDialogShowingTest : public SettingDialogTest {
protected:
    // The pump lets the click take effect before the script reads the dialog's state.
    void Press(TButton* B) {
        ClickCentre(B);
        Pump();
    }
};

TEST_F(SettingDialogShowingTest, HelpOpensTheHelpFileAndCancelEnds) {
    const std::string Help = GetHelpFilePath();
    FFolder->Write(Help.substr(Help.rfind('/') + 1), "help");
    for (const Kind& K : kKinds) {
        SCOPED_TRACE(K.Picture);
        testing_support::TempFolder Scratch;
        testing_support::RecordingOpener Opener(Scratch.Path()); // one recording each
        std::unique_ptr<TSettingBaseForm> F(CreateAudioSettingForm(K.Value, kNoFixedMpegVersion));
        ASSERT_NE(F, nullptr);
        bool StayedOpen = false;
        // The second step looks at the dialog after Help and before Cancel. Checking after
        // ShowModal would be too late, as the dialog is closed by then; hence the flag, which
        // outlives the steps that refer to it.
        Script({[&] { Press(F->btnHelp); },
                [&] {
                    StayedOpen = F->Visible() && Screen->ActiveForm() == F.get();
                    Press(F->btnCancel);
                }});
        EXPECT_EQ(F->ShowModal(), mrCancel);
        EXPECT_TRUE(StayedOpen);
        const std::string Opened = Opener.Received();
        EXPECT_NE(Opened.find(Help), std::string::npos) << Opened;
    }
}

TEST_F(SettingDialogShowingTest, EnterConfirmsAndThePicturesAreTaken) {
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    for (const Kind& K : kKinds) {
        SCOPED_TRACE(K.Picture);
        std::unique_ptr<TSettingBaseForm> F(CreateAudioSettingForm(K.Value, kNoFixedMpegVersion));
        // The picture has to come first, because Enter closes the dialog. Enter works without a
        // click since OK is the default button.
        Script({[&] { EXPECT_TRUE(SaveFormPicture(F.get(), Dir + "/" + K.Picture)); },
                [&] {
                    Display().KeyPress(win::VK_RETURN);
                    Pump();
                }});
        EXPECT_EQ(F->ShowModal(), mrOk);
    }
}

} // namespace
