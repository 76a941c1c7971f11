// An application on the X11 backend against the test X server: the display fixture with an
// application whose loop the pump runs, clicks and keys sent as another program would, and a check
// that a form holds the keyboard focus before a test types into it.
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "tests/support/TestPaths.h"
#include "tests/support/X11DisplayTest.h"

#include <filesystem>
#include <functional>

class X11AppTest : public X11DisplayTest {
protected:
    void SetUp() override {
        X11DisplayTest::SetUp();
        if (!FX11) return;
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        if (!FX11) return;
        FApp.reset();
        X11DisplayTest::TearDown();
    }
    // The application's loop: the fixture's own, or the one a test started in its place.
    void Pump() override {
        Sync();
        if (Application) Application->ProcessMessages();
        Sync();
    }
    // The top-level X window shown at a screen point, and at the middle of a control.
    unsigned long WindowAt(TPoint P) { return FProbe->WindowAt(P.X, P.Y); }
    static TPoint Centre(TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); }
    // Waits until the form is the active window and its X window holds the server's keyboard focus:
    // a key sent before that finds the focus wherever the last window left it.
    bool HoldsFocus(TCustomForm* Form) {
        const unsigned long Native = WindowAt(Centre(Form));
        return PumpUntil(
            [&] { return win::GetActiveWindow() == Form->Handle() && FProbe->FocusWindow() == Native; });
    }
    // A left click at a screen point, sent to the top-level window shown there.
    void Click(TPoint P) {
        const unsigned long Window = WindowAt(P);
        FProbe->SendMotion(Window, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, true, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, false, P.X, P.Y, x11test::Probe::Button1State());
        FProbe->Sync();
    }
    // A key pressed and released on an X window.
    void Key(unsigned long Window, const char* Keysym) {
        FProbe->SendKey(Window, x11test::Probe::Keysym(Keysym), true, 0);
        FProbe->SendKey(Window, x11test::Probe::Keysym(Keysym), false, 0);
    }
    // Looks at When on every turn of whatever loop runs next (a pop-up's or a drop-down's own, which
    // the test cannot pump), and runs Act once, when When holds or, with When still false, when the
    // deadline has passed: a test waiting inside a modal loop neither acts early nor hangs.
    void WhenInsideTheLoop(TComponent* Owner, std::function<bool()> When, std::function<void(bool)> Act) {
        auto* Look = new TTimer(Owner);
        Look->SetInterval(1); // every turn of the loop, as soon as timers run
        Look->SetOnTimer([this, Look, When, Act, Limit = testing_support::Deadline()](TObject*) {
            Sync();
            const bool Holds = When();
            if (!Holds && !Limit.Passed()) return;
            Look->SetEnabled(false);
            Act(Holds);
        });
    }
    // What the server shows, into build/pngs to look at.
    static void SaveScreen(const std::string& Name) {
        win::FlushDisplay();
        win::RECT R{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
        auto Shot = win::CurrentBackend().CaptureScreen(R);
        ASSERT_TRUE(Shot);
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        TFileStream Out(Folder + "/" + Name, fmCreate);
        gdi::WritePng(Out, *Shot, gdi::PNG_COLOR_RGB);
    }

    std::unique_ptr<TApplication> FApp;
};
