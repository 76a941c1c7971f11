// A form on the headless display for edit-like controls, with typing helpers that go through the
// display's synthetic keyboard (so TranslateMessage makes the characters, Ctrl+letters included).
#pragma once

#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessGuiTest.h"

#include <cctype>
#include <memory>
#include <string>

class EditFormTest : public HeadlessGuiTest {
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
    // Types printable text character by character.
    void Type(const std::string& S) {
        for (char C : S) {
            auto U = static_cast<unsigned char>(C);
            unsigned Vk = std::isalpha(U) ? static_cast<unsigned>(std::toupper(U)) : U;
            Display().KeyPress(Vk, std::string(1, C));
        }
        Pump();
    }
    // Presses a key with Shift and/or Ctrl held.
    void Press(unsigned Vk, bool Shift = false, bool Ctrl = false) {
        if (Shift) Display().KeyDown(win::VK_SHIFT);
        if (Ctrl) Display().KeyDown(win::VK_CONTROL);
        std::string Text;
        if (Vk == win::VK_BACK) Text = "\b";
        if (Vk == win::VK_RETURN) Text = "\r";
        if (Vk == win::VK_TAB) Text = "\t";
        Display().KeyPress(Vk, Text);
        if (Ctrl) Display().KeyUp(win::VK_CONTROL);
        if (Shift) Display().KeyUp(win::VK_SHIFT);
        Pump();
    }
    // The screen point of a client point of a control.
    TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }

    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};
