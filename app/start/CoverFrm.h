// The splash shown while the application starts: its picture, the version and a status line the
// start-up sets as it goes.
#pragma once

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Image.h"
#include "platform/gui/StdCtrls.h"

class TCoverForm : public TForm {
public:
    explicit TCoverForm(TComponent* AOwner);

    TImage* BGImage = nullptr;
    TLabel* lblVersion = nullptr;
    TLabel* lblInfoText = nullptr;
    TImage* StdImage = nullptr;

    // Sets the status line and repaints at once: the start-up handles no messages meanwhile.
    void ShowStatus(const std::string& Text);
    // Paints at once and puts the picture on the screen: the window system shows what a window painted
    // when its loop runs, and the start-up runs none while the splash is up.
    void Repaint() override;

    static constexpr int FormWidth = 553;
    static constexpr int FormHeight = 260;
    static constexpr int InfoTextWidth = 177;
    static constexpr int InfoTextHeight = 13;
    static constexpr int StdImageTop = 34;

protected:
    // A window of its own, not one owned by the application's: the window system then stacks it as
    // any form, and a message box shown while it is up (a profile that cannot be read) comes above
    // it instead of beneath it. It never takes the keyboard focus: nothing on it answers a key, and a
    // splash that took the focus at its map would take it from a program the user went to after the
    // launch (a window manager focuses a new window whose program gives no sign against it), and hand
    // it to the main window next.
    void CreateParams(TCreateParams& Params) override;
};
