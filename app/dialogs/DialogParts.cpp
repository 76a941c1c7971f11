/*
 * Makes the frame, buttons and labels from which the small dialogs are put together. MakeFrame
 * comes first, since its panel is the parent on which the other two place their controls.
 */
#include "app/dialogs/DialogParts.h"

#include "app/base/BaseForm.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"
#include "skin/form/SkinForm.h"

namespace dialog_parts {

TspSkinPanel* MakeFrame(TBaseForm* Form, TspSkinForm*& DSF, const char* Name, const char* Caption, int Width,
                        int Height) {
    Form->SetName(Name);
    Form->SetCaption(Caption);
    Form->SetWidth(Width);
    Form->SetHeight(Height);
    Form->Position = poScreenCenter;
    Form->SetBorderIcons({biSystemMenu});
    DSF = new TspSkinForm(Form);
    DSF->SetName("DSF");
    DSF->Sizeable = false;
    DSF->SetBorderIcons({TspBorderIcon::biSystemMenu});
    auto* P = new TspSkinPanel(Form);
    P->SetName("MainPanel");
    P->SkinDataName = "panel";
    // Parent and alignment are set before the return because callers measure the panel's client
    // area straight away.
    P->SetParent(Form);
    P->SetAlign(alClient);
    return P;
}

TspSkinButton* MakeButton(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption,
                          int Right, TModalResult Result) {
    auto* B = new TspSkinButton(Owner);
    B->SetName(Name);
    B->SkinDataName = "button";
    B->SetParent(Parent);
    // With a client width of 400 and Right 12, the left edge is 400 - 12 - 75 = 313.
    B->SetBounds(Parent->ClientWidth() - Right - kButtonWidth,
                 Parent->ClientHeight() - kButtonMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    // With no left or top anchor the button moves with the corner instead of stretching, so the
    // bounds above must be set first.
    B->SetAnchors({akRight, akBottom});
    B->SetCaption(Caption);
    B->ModalResult = Result;
    return B;
}

TspSkinStdLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption,
                           int Left, int Top, bool Bold) {
    auto* L = new TspSkinStdLabel(Owner);
    L->SetName(Name);
    L->SetParent(Parent);
    L->SetLeft(Left);
    L->SetTop(Top);
    if (Bold) {
        // The skin's font is turned off so that the bold style set here takes effect.
        L->UseSkinFont = false;
        L->DefaultFont()->SetStyle({fsBold});
        L->Font()->SetStyle({fsBold});
    }
    L->SetCaption(Caption);
    return L;
}

} // namespace dialog_parts
