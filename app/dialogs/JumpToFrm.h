// The preview player's "Jump to" time: hours, minutes and seconds that the caller fills before the
// showing and reads after OK. The dialog has no logic of its own; the spin edits hold their ranges.
#pragma once

#include "app/base/BaseForm.h"

class TspSkinButton;
class TspSkinForm;
class TspSkinGroupBox;
class TspSkinPanel;
class TspSkinSpinEdit;

class TJumpToForm : public TBaseForm {
public:
    explicit TJumpToForm(TComponent* AOwner);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* MainPanel = nullptr;
    TspSkinGroupBox* spSkinGroupBox3 = nullptr;
    TspSkinSpinEdit* edtHour = nullptr;
    TspSkinSpinEdit* edtMin = nullptr;
    TspSkinSpinEdit* edtSec = nullptr;
    TspSkinButton* btnJump = nullptr;
    TspSkinButton* btnCancel = nullptr;

    static constexpr int FormWidth = 234;
    static constexpr int FormHeight = 216;
    static constexpr int MaxHours = 99;
    static constexpr int MaxMinutes = 59;
    static constexpr int MaxSeconds = 59;
};
