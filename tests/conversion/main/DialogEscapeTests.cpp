// Escape ends every dialog of the application that has a Cancel button as a click on Cancel does:
// the dialogs of the application frame, the source dialog and its scan window, the output settings,
// the six encoder settings, the codec options, and the platform's dialogs they open; the key is
// pressed as the user presses it, on whatever control the dialog gave the focus.
#include "app/base/AppSkins.h"
#include "app/dialogs/JumpToFrm.h"
#include "app/dialogs/OptionFrm.h"
#include "app/dialogs/ShutDownFrm.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/DVDSourceForm.h"
#include "conversion/source/WaitScanForm.h"
#include "output/encoders/SettingBaseFrm.h"
#include "output/encoders/SettingForms.h"
#include "output/profiles/ProfileAdvancedSettingsFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/Dialogs.h"
#include "platform/win/Keys.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// How a dialog is shown and what Cancel ends it with.
struct EscapeCase {
    const char* Form; // the dialog's Name, or its caption
    // Shows the dialog modally and returns true when it ended as Cancel ends it.
    std::function<bool()> Show;
};

bool EndsAsCancel(TCustomForm* F) {
    std::unique_ptr<TCustomForm> Owned(F);
    return Owned->ShowModal() == mrCancel;
}

TEST(DialogEscapeTest, EscapeEndsEveryDialogWithACancelButtonAsCancelDoes) {
    AppHarness H;
    H.Run([&] {
        auto* Main = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(Main, nullptr);
        std::vector<EscapeCase> Cases = {
            {"OptionForm", [&] { return EndsAsCancel(new TOptionForm(Main, TheDVDEngine())); }},
            {"JumpToForm", [&] { return EndsAsCancel(new TJumpToForm(Main)); }},
            // Its Cancel closes it without shutting down.
            {"ShutDownForm",
             [&] { return EndsAsCancel(new TShutDownForm(nullptr)) && H.ShutdownRequests == 0; }},
            {"DVDSourceForm",
             [&] { return EndsAsCancel(new TDVDSourceForm(Main, TheDVDEngine(), DialogSkin())); }},
            {"OutputSettingsForm", [&] { return EndsAsCancel(new TOutputSettingsForm(Main)); }},
            {"ProfileAdvancedSettingsForm",
             [&] { return EndsAsCancel(new TProfileAdvancedSettingsForm(Main)); }},
            {"Open",
             [] {
                 TOpenDialog Open(nullptr);
                 Open.Filter = "VOB, VRO Files(*.vob, *.vro)|*.vob;*.vro";
                 return !Open.Execute();
             }},
            {"Select Directory",
             [] {
                 std::string Folder;
                 return !SelectDirectory("Select Directory", "", Folder);
             }},
            {"Color",
             [] {
                 TColorDialog Color(nullptr);
                 return !Color.Execute();
             }},
            {"Vantlor question",
             [] {
                 return Application->MessageBox("Go on?", "Vantlor question", win::MB_OKCANCEL) ==
                        win::IDCANCEL;
             }},
        };
        const struct {
            const char* Form;
            TSettingFormKind Kind;
        } Encoders[] = {
            {"LameSettingForm", TSettingFormKind::Lame}, {"OggSettingForm", TSettingFormKind::Ogg},
            {"WaveSettingForm", TSettingFormKind::Wave}, {"AACSettingForm", TSettingFormKind::AAC},
            {"APESettingForm", TSettingFormKind::APE},   {"MusePackSettingForm", TSettingFormKind::MusePack}};
        for (const auto& E : Encoders)
            Cases.push_back({E.Form, [Kind = E.Kind] {
                                 return EndsAsCancel(CreateAudioSettingForm(Kind, kNoFixedMpegVersion));
                             }});
        for (const EscapeCase& C : Cases) {
            SCOPED_TRACE(C.Form);
            bool Pressed = false;
            H.WhenForm(C.Form, [&](TCustomForm* F) {
                Pressed = true;
                H.Display().KeyPress(win::VK_ESCAPE);
                H.Pump();
                if (F->ModalResult() != mrNone) return;
                ADD_FAILURE() << "Escape left the dialog open";
                F->SetModalResult(mrCancel);
            });
            EXPECT_TRUE(C.Show());
            EXPECT_TRUE(Pressed);
        }

        // The scan window is shown, not modal, while the engine scans: Escape cancels the scan as its
        // Cancel button does.
        TWaitScanForm Scan(Main, DialogSkin());
        Scan.Show();
        win::SetActiveWindow(Scan.Handle());
        H.Pump();
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();
        EXPECT_TRUE(Scan.Cancelled);
    });
}

} // namespace
