// The application's X11 tests: the skinned-window fixture's window system and probe, with the loop
// pumped until the state a test checks holds, and clicks sent as another program would.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"

class AppX11Test : public SkinX11Test {
protected:
    // Waits for a modal form to be up and active on the server, then clicks its named control.
    void ClickOnceShown(TCustomForm* Form, const char* Name) {
        auto* C = dynamic_cast<TControl*>(Form->FindComponent(Name));
        ASSERT_NE(C, nullptr) << Name;
        ASSERT_TRUE(HoldsFocus(Form)) << Form->Name();
        Click(Centre(C));
    }
};
