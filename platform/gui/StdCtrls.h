// Labels: windowless text with alignment, layout, word wrap and an accelerator that focuses a control.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/ExtCtrls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return !ControlStyle.Contains(csOpaque); }
    void SetTransparent(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    void SetAutoSize(bool Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual std::string GetLabelText() { return Caption(); }
    virtual void DoDrawText(TRect& Rect, win::UINT Flags);
    // With AutoSize: the size of the text (the right edge stays for right-aligned text).
    virtual void AdjustBounds();
    void Paint() override;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

// A control that is pressed: the base of push buttons.
class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* AOwner);
};

// A push button drawn by the platform. Default: Enter clicks it unless another button has the
// focus; Cancel: Escape clicks it; ModalResult: clicking it sets the form's.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel = false;
    int ModalResult = 0;
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;

private:
    bool FDefault = false;
    // Enter clicks this button now: it has the focus, or it is the default and no button has.
    bool FActive = false;
};

// The states of a check box (the pieces that keep one per item store its ordinal).
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
