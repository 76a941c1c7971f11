// The preview prompt with the settings file behind it, the shutdown countdown on the virtual clock,
// the jump-to ranges and the about texts.
#include "app/VantlorSettings.h"
#include "app/dialogs/AboutFrm.h"
#include "app/dialogs/JumpToFrm.h"
#include "app/dialogs/PreviewPromptFrm.h"
#include "app/dialogs/ShutDownFrm.h"
#include "app/start/FormPicture.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/sys/Shutdown.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

// Each test gets its own temporary folder as the executable folder, with two dialog pictures
// copied in and a shutdown requester that only counts. Tests script the clicks first and then call
// the code that shows the dialog, because that call does not return until the dialog has closed.
class SmallDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetExecutableFolderForTesting(FFolder.Path() + "/");
        // The dialogs' own pictures, from the program's resources.
        std::filesystem::create_directories(FFolder.Path() + "/Resources");
        for (const char* Picture : {"previewprompt.png", "shutdown.png"})
            std::filesystem::copy_file(testing_support::BinDir() + "/Resources/" + Picture,
                                       FFolder.Path() + "/Resources/" + Picture);
        // Takes the place of the real shutdown. The file is read back inside the request, so the
        // flag tells whether Shutdown=true was on disk by that moment and not merely some time
        // later.
        sys::SetShutdownRequester([this] {
            ++ShutdownRequests;
            SettingsSavedBeforeShutdown =
                std::filesystem::exists(GetSettingsFilePath()) &&
                TIniFile(GetSettingsFilePath()).ReadBool(kSettingsSection, "Shutdown", false);
            return true;
        });
    }
    void TearDown() override {
        // The requester holds this fixture's address, so it has to be replaced before the fixture
        // is destroyed.
        sys::SetShutdownRequester({});
        FreeVantlorSettings();
        SetExecutableFolderForTesting("");
        DialogTest::TearDown();
    }
    // A file that does not exist reads as "", the same as an empty one. The first row of the
    // prompt test relies on that.
    std::string SettingsText() {
        std::ifstream In(GetSettingsFilePath());
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    // A failed ASSERT leaves only this helper: the click is skipped, but the script step that
    // called it goes on.
    void ClickOn(const char* Name) {
        auto* B = Part<TControl>(Name);
        ASSERT_NE(B, nullptr) << Name;
        ClickCentre(B);
    }

    testing_support::TempFolder FFolder;
    int ShutdownRequests = 0;
    // Stays false if no request came, if the file was missing, or if the key was absent, since
    // ReadBool falls back to false.
    bool SettingsSavedBeforeShutdown = false;
};

// What the user does in the prompt, or nullopt when it is not expected to show.
struct PromptAnswer {
    const char* Button; // null: closed through the frame
    bool DontAskAgain;
};

// The rows depend on their order. "frame keeps video" ticks the box and then closes through the
// frame: neither the tick nor a new mode is stored, so the 0 from the row before is both returned
// and kept in the file.
TEST_F(SmallDialogsTest, PreviewPromptStoresTheAnswerAndTheModeIsReadAfterIt) {
    struct Case {
        const char* Name;
        std::optional<PromptAnswer> Answer;
        bool Mode;
        const char* Stored; // the LastSettings lines afterwards, "" for none
    };
    // One settings file across the rows: each starts from what the row before it left.
    const Case Cases[] = {
        {"frame, no file", PromptAnswer{nullptr, false}, true, ""},
        {"play, ask again", PromptAnswer{"btnPlay", false}, true, "ShowPreviewPrompt=1\nPreviewMode=1\n"},
        {"video, ask again", PromptAnswer{"btnPlayOnlyVideo", false}, false,
         "ShowPreviewPrompt=1\nPreviewMode=0\n"},
        {"frame keeps video", PromptAnswer{nullptr, true}, false, "ShowPreviewPrompt=1\nPreviewMode=0\n"},
        {"play, never again", PromptAnswer{"btnPlay", true}, true, "ShowPreviewPrompt=0\nPreviewMode=1\n"},
        {"no prompt", std::nullopt, true, "ShowPreviewPrompt=0\nPreviewMode=1\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        bool Shown = false;
        // Without an expected answer no script is set, and Shown can only stay false. Otherwise
        // the first step looks at the dialog and ticks the box, and the second one closes it.
        if (C.Answer)
            Script({[&] {
                        Shown = dynamic_cast<TPreviewPromptForm*>(Dialog()) != nullptr;
                        EXPECT_EQ(Dialog()->Caption(), "Vantlor");
                        if (C.Answer->DontAskAgain) ClickOn("chkPrompt");
                    },
                    [&] {
                        if (C.Answer->Button)
                            ClickOn(C.Answer->Button);
                        else
                            Dialog()->Close();
                    }});
        // This call shows the prompt and plays the script, so Shown has its final value only after
        // it.
        EXPECT_EQ(GetPreviewMode(), C.Mode);
        EXPECT_EQ(Shown, C.Answer.has_value());
        const std::string Text = SettingsText();
        // Tests the first character of Stored: for "" the expected text is wholly empty, without
        // even the section header.
        const std::string Expected = *C.Stored ? std::string("[LastSettings]\n") + C.Stored : "";
        EXPECT_EQ(Text, Expected);
    }
}

// The second call has no script, so the answer must come from what was stored. False is the
// telling value here, because with no file the mode is true.
TEST_F(SmallDialogsTest, OnlyVideoNeverAgainAnswersWithoutAPromptNextTime) {
    Script({[&] { ClickOn("chkPrompt"); }, [&] { ClickOn("btnPlayOnlyVideo"); }});
    EXPECT_FALSE(GetPreviewMode());
    EXPECT_EQ(SettingsText(), "[LastSettings]\nShowPreviewPrompt=0\nPreviewMode=0\n");
    EXPECT_FALSE(GetPreviewMode());
}

// The countdown runs on the virtual clock: 14 after the first second down to 1, then the settings
// reach the file and the shutdown is requested on the fifteenth tick.
TEST_F(SmallDialogsTest, ShutdownCountsDownThenSavesTheSettingsAndShutsDown) {
    // Set in memory only. The requester looks for it in the file, so the form has to save before
    // it asks for the shutdown.
    GetVantlorSettings()->Shutdown = true;
    TShutDownForm Form(FOwner.get());
    EXPECT_EQ(Form.lblInfo->Caption(), "System will shutdown in 15 seconds");
    EXPECT_FALSE(Form.Timer->Enabled());
    std::vector<std::string> Captions;
    std::vector<std::uint64_t> Times;
    // The form's own handler is copied before it is replaced. The wrapper runs it first and then
    // records, so each caption is the one that tick produced.
    const TNotifyEvent Tick = Form.Timer->OnTimer();
    Form.Timer->SetOnTimer([&](TObject* S) {
        Tick(S);
        Captions.push_back(Form.lblInfo->Caption());
        Times.push_back(FSession->Clock().Peek());
    });
    const std::uint64_t Start = FSession->Clock().Peek();
    Form.ShowModal();
    // Has to stop the test on a wrong count, since the lines below index Captions up to 13 and
    // read Times.back().
    ASSERT_EQ(Captions.size(), 15u);
    // Index 0 expects 14 seconds and index 13 expects 1. The caption after the fifteenth tick is
    // left unchecked.
    for (int I = 0; I < 14; ++I)
        EXPECT_EQ(Captions[I], "System will shutdown in " + std::to_string(14 - I) + " seconds");
    EXPECT_EQ(ShutdownRequests, 1);
    EXPECT_TRUE(SettingsSavedBeforeShutdown);
    // Fifteen ticks one second apart end at 15000 ms; the upper limit would catch a sixteenth
    // second.
    EXPECT_GE(Times.back() - Start, 15000u);
    EXPECT_LT(Times.back() - Start, 16000u);
    EXPECT_FALSE(Form.Timer->Enabled());
}

TEST_F(SmallDialogsTest, ShutdownButtonActsAtOnceWhileCancelAndTheFrameGiveUp) {
    struct Case {
        const char* Name;
        const char* Button; // null: the frame
        int Requests;
    };
    for (const Case& C :
         {Case{"Shutdown", "btnOk", 1}, Case{"Cancel", "btnCancel", 0}, Case{"frame", nullptr, 0}}) {
        SCOPED_TRACE(C.Name);
        // The counter belongs to the fixture and would otherwise carry the "Shutdown" row's
        // request into the "Cancel" row.
        ShutdownRequests = 0;
        TShutDownForm Form(FOwner.get());
        Script({[&] {
            if (C.Button)
                ClickOn(C.Button);
            else
                Dialog()->Close();
        }});
        Form.ShowModal();
        EXPECT_EQ(ShutdownRequests, C.Requests);
        EXPECT_FALSE(Form.Timer->Enabled());
        // Nothing more happens once it is closed.
        FSession->Clock().Advance(20000);
        // The 20000 ms just added outlast the whole fifteen-second countdown, so a timer still
        // running would show up as an extra request. The form is still alive at this point.
        Pump();
        EXPECT_EQ(ShutdownRequests, C.Requests);
    }
}

TEST_F(SmallDialogsTest, JumpToHoldsEachFieldInItsRange) {
    TJumpToForm Form(FOwner.get());
    EXPECT_EQ(Form.Caption(), "Jump to");
    struct Case {
        TspSkinSpinEdit* Edit;
        int Max;
    };
    for (const Case& C : {Case{Form.edtHour, 99}, Case{Form.edtMin, 59}, Case{Form.edtSec, 59}}) {
        SCOPED_TRACE(C.Edit->Name());
        // Two digits still allow 99, so for minutes and seconds the length alone is not enough and
        // the value has to be limited too.
        EXPECT_EQ(C.Edit->MaxLength(), 2);
        // For minutes, Max is 59: -1 is held as 0, 60 as 59, while 0, 59 and 7 stay as they are.
        for (auto [Set, Held] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{C.Max, C.Max},
                                 std::pair{C.Max + 1, C.Max}, std::pair{7, 7}}) {
            C.Edit->SetValue(Set);
            EXPECT_EQ(C.Edit->Value(), Held) << Set;
        }
    }
    // The same form is shown twice, so the result of the first showing must not linger into the
    // second. B copies the button name because structured bindings cannot be captured directly
    // before C++20.
    for (auto [Button, Result] : {std::pair{"btnJump", mrOk}, std::pair{"btnCancel", mrCancel}}) {
        Script({[&, B = Button] { ClickOn(B); }});
        EXPECT_EQ(Form.ShowModal(), Result);
    }
    EXPECT_EQ(Form.btnCancel->Caption(), "Close");
}

TEST_F(SmallDialogsTest, AboutShowsTheNameAndVersion) {
    TAboutForm Form(FOwner.get());
    EXPECT_EQ(Form.Caption(), "About Vantlor");
    EXPECT_EQ(Form.lblNameAndCopy->Caption(), "Vantlor");
    EXPECT_EQ(Form.lblVersion->Caption(), "Version: 5.8.5(Build: 20090224)");
    EXPECT_EQ(Form.Width(), 455);
    EXPECT_EQ(Form.Height(), 295);
    // Closing here gives mrOk, unlike the "Close" button of the jump-to form, which gives
    // mrCancel.
    Script({[&] { ClickOn("btnClose"); }});
    EXPECT_EQ(Form.ShowModal(), mrOk);
}

// Pictures of the four dialogs as they show, for a look by eye; the prompt and the shutdown dialog
// show their own picture at its full size.
TEST_F(SmallDialogsTest, PicturesOfTheDialogs) {
    // Written below the build directory and not into FFolder, so the pictures outlast the test.
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    TPreviewPromptForm Prompt(FOwner.get());
    TJumpToForm JumpTo(FOwner.get());
    TShutDownForm ShutDown(FOwner.get());
    TAboutForm About(FOwner.get());
    // Compares both the loaded picture and the control showing it, so a picture that loads but is
    // scaled or cropped by its control fails as well.
    for (auto [Form, Image, Width, Height] :
         {std::tuple{"prompt", Prompt.Image1, 64, 64}, std::tuple{"shutdown", ShutDown.Image, 68, 69}}) {
        SCOPED_TRACE(Form);
        ASSERT_NE(Image->Picture()->Graphic(), nullptr);
        EXPECT_EQ(Image->Picture()->Width(), Width);
        EXPECT_EQ(Image->Picture()->Height(), Height);
        EXPECT_EQ(Image->Width(), Width);
        EXPECT_EQ(Image->Height(), Height);
    }
    // The first pair spells out its type and the others take it over; the common base pointer lets
    // four different form classes share one list.
    for (auto [Form, Name] : {std::pair<TCustomForm*, const char*>{&Prompt, "dialog-preview-prompt.png"},
                              {&JumpTo, "dialog-jump-to.png"},
                              {&ShutDown, "dialog-shutdown.png"},
                              {&About, "dialog-about.png"}}) {
        Script({[&, F = Form, N = Name] {
            // Saved while the form is showing. EXPECT rather than ASSERT matters: after a failed
            // save the step still reaches Close, without which ShowModal would keep waiting.
            EXPECT_TRUE(SaveFormPicture(F, Dir + "/" + N));
            F->Close();
        }});
        Form->ShowModal();
    }
}

} // namespace
