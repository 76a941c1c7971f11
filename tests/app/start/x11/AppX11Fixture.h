// The application's X11 tests: the skinned-window fixture's window system and probe, with the loop
// pumped until the server and the application agree, and clicks sent as another program would.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"

class AppX11Test : public SkinX11Test {
protected:
    void Pump() {
        for (int I = 0; I < 3; ++I) {
            FProbe->Sync();
            FX11->Connection().Sync();
            Application->ProcessMessages();
            win::FlushDisplay();
        }
    }
    // A left click at a screen point, sent to the top-level window shown there.
    void Click(TPoint P) {
        const unsigned long Window = FProbe->WindowAt(P.X, P.Y);
        FProbe->SendMotion(Window, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, true, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, false, P.X, P.Y, x11test::Probe::Button1State());
        FProbe->Sync();
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); }
};
