// Building blocks shared by the standard dialogs' forms.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <memory>
#include <string>

namespace gui_detail {
// A dialog's form, freed however Execute ends (a handler may raise inside the modal loop).
struct TFreeForm {
    void operator()(TCustomForm* Form) const { Form->Free(); }
};
template <class T> using TDialogFormPtr = std::unique_ptr<T, TFreeForm>;

// A fixed-frame dialog form centred on the screen.
void SetupDialogForm(TCustomForm* Form, const std::string& Caption);
// Gives the form this client size (the frame comes on top).
void SizeDialogForm(TCustomForm* Form, int ClientWidth, int ClientHeight);
TButton* AddDialogButton(TWinControl* Parent, const char* Name, const std::string& Caption, const TRect& R,
                         TModalResult Result);
TLabel* AddDialogLabel(TWinControl* Parent, const std::string& Caption, int X, int Y);
} // namespace gui_detail
