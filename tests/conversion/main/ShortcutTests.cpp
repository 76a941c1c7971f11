// Every key of the main window that acts on one of its controls from elsewhere (the actions' short cuts,
// the buttons' accelerators "&x"), pressed as a user presses it, with a disc loaded and again during a
// run: each acts where a click on its button or menu item would, and not where that control is greyed or
// hidden (Open DVD, Output Format and the player's buttons during a run, Start while it runs, the crop and
// render actions this window keeps greyed).
#include "app/VantlorSettings.h"
#include "conversion/main/MainFrm.h"
#include "platform/win/Keys.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/conversion/main/TitleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// What a key did: the dialog it opened ("opens DVDSourceForm"), the engine call it made, the help it
// asked the shell for, the page or switch of the crop settings it changed.
using Effects = std::vector<std::string>;

struct Key {
    const char* What;
    unsigned Held; // 0, win::VK_MENU or win::VK_CONTROL
    unsigned Code;
    const char* Effect; // what it does where it acts
    bool AtRest;        // acts with a disc loaded and nothing running
    bool InRun;         // acts while a task is converted
};

class ShortcutTest : public TitleTest {
protected:
    void Press(TMainForm* F, const Key& K) {
        if (F->lvTitles->CanFocus()) F->lvTitles->SetFocus();
        H.Pump();
        if (K.Held) H.Display().KeyDown(K.Held);
        const bool Letter = std::isalpha(static_cast<int>(K.Code));
        H.Display().KeyPress(K.Code, Letter ? std::string(1, char(std::tolower(int(K.Code)))) : "");
        if (K.Held) H.Display().KeyUp(K.Held);
        H.Pump();
    }
    // The dialogs a key may open are closed as they open, each time, and said.
    void CloseDialogsSaying(Effects& Seen) {
        for (const char* Name : {"DVDSourceForm", "OutputSettingsForm", "JumpToForm"})
            CloseEachTime(Name, Seen);
    }
    void CloseEachTime(const std::string& Name, Effects& Seen) {
        H.WhenForm(Name, [this, Name, &Seen](TCustomForm* Dialog) {
            Seen.push_back("opens " + Name);
            Dialog->SetModalResult(mrCancel);
            CloseEachTime(Name, Seen);
        });
    }
    // Presses each key and holds what it did against what the row says for the state given.
    void PressEach(TMainForm* F, const std::vector<Key>& Keys, bool InRun, Effects& Seen) {
        for (const Key& K : Keys) {
            SCOPED_TRACE(std::string(K.What) + (InRun ? " during the run" : " at rest"));
            const bool Acts = InRun ? K.InRun : K.AtRest;
            const auto Crop = [F] {
                return std::vector<bool>{F->pcSettings->ActivePage() == F->tsCrop,
                                         F->chkResumeDVDSize->Checked(), F->chkFixAspectRatio->Checked(),
                                         F->rbSourceMovie->Checked()};
            };
            F->pcSettings->SetActivePage(F->tsInputSettings);
            const std::vector<bool> CropBefore = Crop();
            Seen.clear();
            Press(F, K);
            if (Crop() != CropBefore) Seen.push_back("crop");
            // The shell's recording is waited for only where the help is to come: nothing else asks it.
            if (Acts && std::string(K.Effect) == "help" && !H.ShellOpened().empty()) Seen.push_back("help");
            EXPECT_EQ(Seen, Acts ? Effects{K.Effect} : Effects{});
        }
    }
};

TEST_F(ShortcutTest, EachKeyActsOnlyWhereAClickOnItsControlWould) {
    using namespace win;
    // Alt+S starts the run, and so comes last at rest; during the run Start is hidden.
    const std::vector<Key> Keys = {
        {"Alt+D, Open DVD", VK_MENU, 'D', "opens DVDSourceForm", true, false},
        {"Alt+O, the Open DVD button", VK_MENU, 'O', "opens DVDSourceForm", true, false},
        {"Alt+F, the Output Format button", VK_MENU, 'F', "opens OutputSettingsForm", true, false},
        {"Alt+H, the Help button", VK_MENU, 'H', "help", true, true},
        // The player's buttons are greyed while a task is converted.
        {"Alt+P, Previous Chapter", VK_MENU, 'P', "SeekToChapter 0", true, false},
        {"Alt+N, Next Chapter", VK_MENU, 'N', "SeekToChapter 1", true, false},
        {"Alt+J, Jump to", VK_MENU, 'J', "opens JumpToForm", true, false},
        {"F5, Auto Crop", 0, VK_F5, "crop", false, false},
        {"F6, Rest Crop", 0, VK_F6, "crop", false, false},
        {"Ctrl+D, Unsqueeze", VK_CONTROL, 'D', "crop", false, false},
        {"Ctrl+K, Keep Output Aspect Ratio", VK_CONTROL, 'K', "crop", false, false},
        {"Alt+S, Start", VK_MENU, 'S', "Convert", true, false},
    };
    FakeTitle Movie = Title(120);
    Movie.Chapters = {60, 60};
    Effects Seen;
    Engine.DuringCall = [&Seen](const std::string& Call) {
        if (Call == "Convert" || Call.rfind("SeekToChapter", 0) == 0) Seen.push_back(Call);
    };
    RunMain([&](TMainForm* F, const auto& Load) {
        H.Folder().Write("VantlorHelp.chm", "help");
        GetVantlorSettings()->OnlySelectMainMovie = false;
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        F->edtOutputFolder->SetText(Out.Path());
        Load({Movie, Title(60)});
        F->RebuildTitleList();
        F->LoadTaskSettings(F->CurrentTask);
        F->OpenTaskForPreview(F->CurrentTask, false);
        CloseDialogsSaying(Seen);
        bool RanDuring = false;
        Engine.DuringConvert = [&] {
            RanDuring = true;
            PressEach(F, Keys, true, Seen);
            Seen = {"Convert"}; // what the key that started the run did
        };
        PressEach(F, Keys, false, Seen);
        EXPECT_TRUE(RanDuring);
        H.Advance(kPastTheResultTimer);
        H.Pump();
    });
}

} // namespace
