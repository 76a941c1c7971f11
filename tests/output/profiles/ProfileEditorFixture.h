// A profile editor on the headless display over a temporary executable folder: its own profiles
// folder and manager, the vendor encoders' lists, and an answerer that plays the user's part in the
// editor's message boxes and keeps what each box said.
#pragma once

#include "app/EnvLoader.h"
#include "conversion/Profilemanager.h"
#include "output/profiles/EditProfileFrm.h"
#include "platform/core/Files.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// One message box as the user saw it.
struct TSeenBox {
    std::string Caption, Text;
    // Lets the tests compare whole boxes, caption and text together, with ElementsAre.
    bool operator==(const TSeenBox&) const = default;
};

// The calls have an order: WriteProfile puts files in place, OpenEditor loads them and opens the
// editor, and Answer queues the replies before the action that raises a box. The timer made in
// SetUp then presses the buttons from inside the box's modal loop, while the test's own code is
// waiting, and FSeen holds what was asked.
class ProfileEditorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetExecutableFolderForTesting(FFolder.Path() + "/");
        // Kept because the loader's setting outlives the test; TearDown puts the path back.
        FSavedProfilePath = EnvLoader().ProfilePath;
        EnvLoader().ProfilePath = "profiles/";
        std::filesystem::create_directories(FFolder / "profiles");
        FWMVAudio.Add("64 kbps, 44 kHz, stereo CBR");
        FWMVAudio.Add("128 kbps, 44 kHz, stereo CBR");
        FRealAudio.Add("44 Kbps Music - RealAudio");
        FRealAudio.Add("64 Kbps Music - RealAudio");
        FSystemProfiles.Add("Video for broadband (340 Kbps)");
        FSystemProfiles.Add("Video for dial-up (56 Kbps)");
        // Answers the editor's boxes while any modal loop waits.
        auto* T = new TTimer(FOwner.get());
        T->SetInterval(kTick);
        T->SetOnTimer([this](TObject*) { AnswerBox(); });
    }
    void TearDown() override {
        FEditor = nullptr;
        // The owner goes first: it takes the editor and the timer with it while the manager the
        // editor works on still exists. The static sources are cleared after both, as they hold
        // pointers to the manager and to this fixture's lists.
        FOwner.reset();
        FManager.reset();
        TEditProfileForm::SetSources({});
        EnvLoader().ProfilePath = FSavedProfilePath;
        SetExecutableFolderForTesting("");
        DialogTest::TearDown();
    }

    // Writes a profile file into the profiles folder.
    void WriteProfile(TVideoProfile& P) {
        // With the file name cleared, Save picks one from the profile's name; a second profile
        // called Same goes to "Same (2).pf" rather than over the first.
        P.FileName.clear();
        ASSERT_TRUE(P.Save(""));
    }
    // Loads the folder into a new manager and opens an editor on it (shown unless Hidden).
    TEditProfileForm* OpenEditor(bool Hidden = false, bool VendorLists = true) {
        // Call this once per test: a second call would free the manager the first editor works on.
        // The failure handler is set before loading so that a bad file fails the test, and the
        // sources are set before the editor is built.
        FManager = std::make_unique<TProfileManager>(FFolder / "profiles/");
        FManager->OnLoadFailure = [](const std::string& Text) { ADD_FAILURE() << Text; };
        FManager->LoadProfiles();
        TEditProfileForm::SetSources({FManager.get(), VendorLists ? &FSystemProfiles : nullptr,
                                      VendorLists ? &FWMVAudio : nullptr,
                                      VendorLists ? &FRealAudio : nullptr});
        FEditor = new TEditProfileForm(FOwner.get());
        if (!Hidden) FEditor->Show();
        Pump();
        return FEditor;
    }

    // The answers to the next boxes, in order ("Yes", "No", "OK").
    void Answer(std::initializer_list<const char*> Buttons) {
        FAnswers.insert(FAnswers.end(), Buttons.begin(), Buttons.end());
    }

    std::vector<std::string> ProfileNames() const {
        std::vector<std::string> Names;
        for (int I = 0; I < FManager->GetCount(); ++I)
            Names.push_back(FManager->GetProfile(I)->ProfileName);
        return Names;
    }
    std::vector<std::string> ListTexts() const {
        std::vector<std::string> Texts;
        for (int I = 0; I < FEditor->cbProfiles->Items()->Count(); ++I)
            Texts.push_back(FEditor->cbProfiles->Items()->Get(I));
        return Texts;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(FFolder / "profiles"))
            Names.push_back(E.path().filename().string());
        // Directory order is unspecified, hence the sort. It goes by character code: a space comes
        // before a dot, so "Same (2).pf" stands before "Same.pf".
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    std::string ProfileFile(const std::string& Name) const { return FFolder.Read("profiles/" + Name); }
    void SelectInList(const std::string& Text) {
        const int I = FEditor->cbProfiles->Items()->IndexOf(Text);
        ASSERT_GE(I, 0) << Text;
        // Choosing an entry runs the editor's own change handling, so with unsaved changes it asks
        // first; the answer must be queued by then.
        FEditor->cbProfiles->SetItemIndex(I);
    }
    void SelectSheet(TspSkinTabSheet* Sheet) {
        FEditor->pcFormats->SetActivePage(Sheet);
        FEditor->pcFormatsChange(FEditor->pcFormats);
    }

    testing_support::TempFolder FFolder;
    std::unique_ptr<TProfileManager> FManager;
    TEditProfileForm* FEditor = nullptr;
    TStringList FSystemProfiles, FWMVAudio, FRealAudio;
    std::deque<std::string> FAnswers;
    std::vector<TSeenBox> FSeen;

private:
    void AnswerBox() {
        TCustomForm* Box = Screen->ActiveForm();
        if (!Box || Box == FEditor || !Box->Visible()) return;
        TButton* Yes = nullptr;
        TButton* Choice = nullptr;
        std::string Text;
        for (int I = 0; I < Box->ComponentCount(); ++I) {
            if (auto* L = dynamic_cast<TLabel*>(Box->Components(I)); L && Text.empty()) Text = L->Caption();
            if (auto* B = dynamic_cast<TButton*>(Box->Components(I))) {
                std::string Plain;
                // Captions carry a shortcut mark: "&Yes" must match the queued "Yes".
                for (char C : B->Caption())
                    if (C != '&') Plain += C;
                if (!FAnswers.empty() && Plain == FAnswers.front()) Choice = B;
                if (Plain == "Yes") Yes = B;
            }
        }
        if (Text.empty() && !Yes && !Choice) return; // not a message box
        FSeen.push_back({Box->Caption(), Text});
        // A box nobody expected is cancelled after the failure is noted; left open, it would keep
        // its modal loop and the test waiting.
        if (!Choice) {
            ADD_FAILURE() << "unexpected box: " << Text;
            Box->SetModalResult(mrCancel);
            return;
        }
        // Taken off before the click, because the click can lead straight to the next box: with
        // Yes and No queued, the overwrite question must already find No in front.
        FAnswers.pop_front();
        ClickCentre(Choice);
    }

    std::string FSavedProfilePath;
};
