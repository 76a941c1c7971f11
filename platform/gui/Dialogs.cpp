/*
 * Runs a dialog component's form modally, passing on its show and close events, and gives the
 * dialogs one way to set up such a form and fill it with buttons and labels.
 */
#include "platform/gui/Dialogs.h"

#include "platform/gui/DialogsInternal.h"

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The form's OnShow is replaced by a lambda that holds this, so handlers get the dialog as sender,
// not the form. OnClose runs after ShowModal returns, whatever the result.
bool TCommonDialog::RunModal(TCustomForm* Form) {
    Form->OnShow = [this](TObject*) {
        if (OnShow) OnShow(this);
    };
    TModalResult Result = Form->ShowModal();
    if (OnClose) OnClose(this);
    return Result == mrOk;
}

namespace gui_detail {

void SetupDialogForm(TCustomForm* Form, const std::string& Caption) {
    Form->SetBorderStyle(bsDialog);
    Form->SetBorderIcons({biSystemMenu});
    Form->Position = poScreenCenter;
    Form->SetColor(clBtnFace);
    Form->SetCaption(Caption);
}

void SizeDialogForm(TCustomForm* Form, int ClientWidth, int ClientHeight) {
    Form->SetClientWidth(ClientWidth);
    Form->SetClientHeight(ClientHeight);
}

// Parent owns the button as well as holding it, so the caller does not free it.
TButton* AddDialogButton(TWinControl* Parent, const char* Name, const std::string& Caption, const TRect& R,
                         TModalResult Result) {
    auto* B = new TButton(Parent);
    B->SetName(Name);
    B->SetCaption(Caption);
    B->SetBoundsRect(R);
    B->ModalResult = Result;
    B->SetParent(Parent);
    return B;
}

TLabel* AddDialogLabel(TWinControl* Parent, const std::string& Caption, int X, int Y) {
    auto* L = new TLabel(Parent);
    L->SetCaption(Caption);
    L->SetLeft(X);
    L->SetTop(Y);
    L->SetAutoSize(true);
    L->SetParent(Parent);
    return L;
}

} // namespace gui_detail
