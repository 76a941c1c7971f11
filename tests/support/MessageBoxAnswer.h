// Answers the message box a call shows on the headless display: a timer, started by Arm, reads the
// active form's caption and text at its next tick and presses Enter, so the call that showed the box
// returns and the test can look at what it said.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <string>

class MessageBoxAnswer {
public:
    MessageBoxAnswer(TComponent* Owner, win::backend::HeadlessSession& Session) : FTimer(new TTimer(Owner)) {
        FTimer->SetInterval(kTickMs);
        FTimer->SetOnTimer([this, &Session](TObject*) {
            FTimer->SetEnabled(false);
            TCustomForm* box = Screen->ActiveForm();
            ASSERT_NE(box, nullptr);
            Caption = box->Caption();
            // The text stands in the box's labels; its buttons are windows.
            for (int i = 0; i < box->ControlCount(); ++i)
                if (!box->Controls(i)->IsWindowed()) Text += box->Controls(i)->Caption();
            Session.Display().KeyPress(win::VK_RETURN);
        });
    }

    // Answers the next box shown; Disarm before a call that must show none.
    void Arm() { FTimer->SetEnabled(true); }
    void Disarm() { FTimer->SetEnabled(false); }

    std::string Caption, Text;

private:
    static constexpr unsigned kTickMs = 10;
    TTimer* FTimer;
};
