// A borderless form on the headless display for the tab and page control tests.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/Tabs.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessGuiTest.h"

#include <memory>
#include <string>

class TabFormTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 320, 240);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        HeadlessGuiTest::TearDown();
    }
    // A tab control at (0, 0, 300, 200) of the form with Count tabs "Tab0".. of fixed size 60 x 20
    // (0 x 0 keeps the automatic size).
    TTabControl* MakeTabs(int Count, int Width = 60, int Height = 20) {
        auto* T = Child<TTabControl>(Form, "Tabs", Bounds(0, 0, 300, 200));
        T->SetTabWidth(Width);
        T->SetTabHeight(Height);
        for (int I = 0; I < Count; ++I)
            T->Tabs()->Add("Tab" + std::to_string(I));
        Pump();
        return T;
    }
    // A click at a client point of a control.
    void ClickAt(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().Click(P.X, P.Y);
        Pump();
    }
    // The spinner child of a tab window, or null.
    static win::HWND Spinner(win::HWND Tab) {
        for (win::HWND H = win::GetWindow(Tab, win::GW_CHILD); H; H = win::GetWindow(H, win::GW_HWNDNEXT)) {
            char Name[64] = {};
            win::GetClassName(H, Name, sizeof(Name));
            if (std::string(Name) == win::UPDOWN_CLASS) return H;
        }
        return nullptr;
    }

    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};
