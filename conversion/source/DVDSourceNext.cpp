// Next: the output settings dialog on top of the source dialog.
#include "conversion/source/DVDSourceForm.h"

#include "output/settings/OutputSettingsFrm.h"
#include "platform/win/Input.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"

void TDVDSourceForm::btnNextClick(TObject*) {
    delete SourceOutputSettings;
    SourceOutputSettings = new TOutputSettingsForm(this);
    TOutputSettingsForm* Output = SourceOutputSettings;
    if (SourceRates) Output->SetSourceRates(SourceRates());
    Output->SetLeft((Screen->Width() - Output->Width()) / 2);
    Output->SetTop((Screen->Height() - Output->Height()) / 2);
    Output->btnCancel->SetCaption("&Back");
    // The user's next step is almost always OK: the pointer waits on it.
    TspSkinButton* Ok = Output->btnOk;
    const TPoint Centre =
        Output->MainPanel->ClientToScreen(TPoint(Ok->Left() + Ok->Width() / 2, Ok->Top() + Ok->Height() / 2));
    win::SetCursorPos(Centre.X, Centre.Y);
    // Back leaves this dialog open with its source still valid.
    if (Output->ShowModal() == mrOk) SetModalResult(mrOk);
}

bool TDVDSourceForm::ChooseOutputSettings() {
    delete SourceOutputSettings;
    SourceOutputSettings = new TOutputSettingsForm(this);
    if (SourceRates) SourceOutputSettings->SetSourceRates(SourceRates());
    return SourceOutputSettings->ShowModal() == mrOk;
}
