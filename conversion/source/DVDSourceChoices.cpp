/*
 * Builds the dialog's labels, its three source choices and the check box, and tells the rest of
 * the form which of them are set. PlaceChoices has to run first, as StartChoices and the queries
 * use its controls without a test for null. The choices themselves hold the state: no copy of it
 * is kept here.
 */
#include "conversion/source/DVDSourceForm.h"

#include "app/VantlorSettings.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"

namespace {

constexpr int TextLeft = 176;
constexpr int ChoiceLeft = 186;

} // namespace

void TDVDSourceForm::PlaceChoices() {
    auto Label = [this](const char* Name, int Top) {
        auto* L = new TRzLabel(this);
        L->SetName(Name);
        L->SetBounds(TextLeft, Top, 340, 16);
        // The skin paints the client area: the texts sit on it.
        L->SetTransparent(true);
        L->SetParent(this);
        return L;
    };
    lblWelcome = Label("lblWelcome", 16);
    lblWelcome->Font()->SetStyle({fsBold});
    lblSelectSource = Label("lblSelectSource", 48);
    lblSelectSource->SetCaption("Select DVD Source:");

    auto Radio = [this](const char* Name, const char* Caption, int Top) {
        auto* R = new TRzRadioButton(this);
        R->SetName(Name);
        R->SetCaption(Caption);
        R->SetBounds(ChoiceLeft, Top, 220, 17);
        R->SetTransparent(true);
        R->SetParent(this);
        return R;
    };
    rbFromDVD = Radio("rbFromDVD", "&From DVD ROM", 74);
    rbOpenIFOFile = Radio("rbOpenIFOFile", "&Open IFO file", 128);
    rbOpenVOBFile = Radio("rbOpenVOBFile", "&Open VOB, VRO files", 182);
    // Set before the click handlers below are attached, so that this cannot run rbFromDVDClick too
    // early: PlaceControls calls PlaceChoices before it makes the drive list, the Browse buttons
    // and Next, which that handler uses.
    rbFromDVD->SetChecked(true);

    chkClearExistsTasks = new TRzCheckBox(this);
    chkClearExistsTasks->SetName("chkClearExistsTasks");
    chkClearExistsTasks->SetCaption("Clear exists tasks");
    chkClearExistsTasks->SetBounds(ChoiceLeft, 240, 220, 17);
    chkClearExistsTasks->SetTransparent(true);
    chkClearExistsTasks->SetParent(this);

    // One handler serves all three: it ignores the sender and asks which button is checked.
    for (TRzRadioButton* R : {rbFromDVD, rbOpenIFOFile, rbOpenVOBFile})
        R->OnClick = [this](TObject* S) { rbFromDVDClick(S); };
}

void TDVDSourceForm::StartChoices() {
    lblWelcome->SetCaption(std::string("Welcome to ") + AppTitle);
    // Only the choice's start comes from the setting; the check box never writes it back.
    chkClearExistsTasks->SetChecked(GetVantlorSettings()->ClearExistsTasks);
}

bool TDVDSourceForm::ClearExistsTasksChecked() const {
    return chkClearExistsTasks->GetChecked();
}
bool TDVDSourceForm::DriveChosen() const {
    return rbFromDVD->GetChecked();
}
bool TDVDSourceForm::IFOChosen() const {
    return rbOpenIFOFile->GetChecked();
}
bool TDVDSourceForm::VOBChosen() const {
    return rbOpenVOBFile->GetChecked();
}
