// The base of the main window and of the dialogs: a form that previews keys and carries a soft drop
// shadow while it is shown.
#pragma once

#include "app/base/WndShadow.h"
#include "platform/gui/Forms.h"

class TBaseForm : public TForm {
public:
    explicit TBaseForm(TComponent* AOwner);

    // The shadow's look for every form; descendants call it from their show handler.
    void ShowShadow();
    // Descendants call it from their close handler.
    void HideShadow();

    CWndShadow& Shadow() { return FShadow; }

    static constexpr int ShadowSize = 10;
    static constexpr unsigned ShadowSharpness = 15;
    static constexpr unsigned ShadowDarkness = 120;
    static constexpr int ShadowXOffset = 2;
    static constexpr int ShadowYOffset = 3;

private:
    CWndShadow FShadow;
};
