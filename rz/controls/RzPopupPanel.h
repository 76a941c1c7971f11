#pragma once
// Drop-down content: a panel whose child controls are lent, while it is dropped down, to a borderless
// pop-up window under a control. The pop-up runs its own message loop until the content accepts a
// value (Close), the user clicks elsewhere, presses Escape or leaves the application.

#include "rz/controls/RzPanel.h"

#include <memory>

// Ends a pop-up's loop; handled by the pop-up window, which then goes away.
constexpr win::UINT WM_RZPOPUPCLOSE = 0x2423;

class TRzCustomPopup : public TRzCustomPanel {
public:
    explicit TRzCustomPopup(TComponent* AOwner);

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
};

class TRzPopup;

class TRzPopupPanel : public TRzCustomPopup {
public:
    static constexpr int kCreatedSize = 100;
    explicit TRzPopupPanel(TComponent* AOwner);
    ~TRzPopupPanel() override;

    // How the pop-up lines up with the control it drops from.
    TAlignment PopupAlignment = taRightJustify;
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

    // Shows the children under Control and returns once the pop-up closed: true when Close ended it,
    // false when it was dismissed or another pop-up of this panel is showing.
    bool Popup(TControl* Control);
    // Accepts and closes the pop-up showing; nothing when none is.
    void Close(TObject* Sender);
    bool Active() const { return FPopup != nullptr; }
    // The pop-up window while one is showing.
    TRzPopup* PopupWindow() const { return FPopup.get(); }

protected:
    virtual void DoPopup();
    virtual void DoClose();
    void DestroyWnd() override;

private:
    TControl* FControl = nullptr;
    std::unique_ptr<TRzPopup> FPopup;
};

class TRzPopup : public TRzCustomPopup {
public:
    TRzPopup(TRzPopupPanel* Content);
    // Shows at Control lined up by Alignment and runs the loop; true when the pop-up was accepted.
    bool ShowAt(TControl* Control, TAlignment Alignment);
    // Marks the pop-up accepted and ends its loop.
    void Accept();
    // Ends the loop without accepting.
    void PostClose();
    TWinControl* KeyboardControl() const { return FKeyboardControl; }
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    void RunLoop();
    // Hides the window and gives the children back to the panel.
    void Restore();
    bool Inside(win::HWND Window);
    TRzPopupPanel* FContent;
    TWinControl* FKeyboardControl = nullptr;
    bool FDismissed = true;
    bool FRestored = true;
    bool FEnded = false;
};
