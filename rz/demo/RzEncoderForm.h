#pragma once
// The demo's encoder settings form: the look of the application's audio encoder dialogs, made of the
// component library's input controls — a flat group box of check boxes and radio buttons in the
// application's colours, a two-column radio group, two framed drop-down lists and three spin edits.

#include "platform/gui/Forms.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzRadioGroup.h"
#include "rz/controls/RzSpinEdit.h"

struct TRzEncoderDemo {
    TForm* Form = nullptr;
    TRzGroupBox* Options = nullptr;
    TRzCheckBox* Stereo = nullptr;
    TRzCheckBox* Filter = nullptr;
    TRzCheckBox* Disabled = nullptr;
    TRzRadioButton* Fast = nullptr;
    TRzRadioButton* Best = nullptr;
    TRzRadioGroup* Method = nullptr;
    TRzComboBox* Bitrate = nullptr;
    TRzComboBox* Mode = nullptr;
    TRzSpinEdit* LowPass = nullptr;
    TRzSpinEdit* HighPass = nullptr;
    TRzSpinEdit* Threshold = nullptr;
};

constexpr int kRzEncoderClientWidth = 420;
constexpr int kRzEncoderClientHeight = 250;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzEncoderDemo BuildRzEncoderForm(TComponent* Owner);
