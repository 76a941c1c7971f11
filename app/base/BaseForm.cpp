/*
 * Gives its forms key preview and one common shadow look.
 */
#include "app/base/BaseForm.h"

TBaseForm::TBaseForm(TComponent* AOwner) : TForm(AOwner) {
    KeyPreview = true;
    SetCaption("BaseForm");
}

void TBaseForm::ShowShadow() {
    // The look is set before Attach, which may paint the shadow at once.
    FShadow.SetShadowSize(ShadowSize);
    FShadow.SetShadowSharpness(ShadowSharpness);
    FShadow.SetShadowDarkness(ShadowDarkness);
    FShadow.SetShadowOffset(ShadowXOffset, ShadowYOffset);
    FShadow.Attach(Handle());
}

void TBaseForm::HideShadow() {
    if (HandleAllocated()) FShadow.Detach(Handle());
}
