#pragma once
// What every drop-down window shares, whatever it shows (a list, a check list, a track bar): a
// borderless top-level tool window with a drop shadow that never takes the activation, its place
// beside the owner inside the work area, and its translucency with a fade-in that runs on a timer,
// so nothing is dispatched from inside the owner's opening code.

#include "platform/gui/Controls.h"

#include <cstdint>
#include <memory>

class TTimer;

constexpr unsigned kPopupFadeStepMs = 6; // the fade takes a step once more than 5 ms have passed
constexpr int kPopupFadeStep = 10;

// The window style of a drop-down, over whatever the control's own parameters were.
void DropDownCreateParams(TCreateParams& Params);

// The top-left corner of a drop-down of Size for an owner whose top-left screen corner is Anchor and
// whose height is OwnerHeight: below the owner, else above it when it would pass the work area's
// bottom; kept inside Work on every side.
TPoint DropDownOrigin(const TPoint& Anchor, int OwnerHeight, const TPoint& Size, const TRect& Work);

// Shows and hides a drop-down window, layered and faded in when asked for.
class TspDropDownWindow {
public:
    explicit TspDropDownWindow(TWinControl* Window);
    ~TspDropDownWindow();

    // Translucency, set by the owner before Show.
    bool AlphaBlendOn = false;
    bool AlphaBlendAnimation = false;
    std::uint8_t AlphaBlendTarget = 200;
    std::uint8_t AppliedOpacity() const { return FOpacity; }
    bool Layered() const { return FLayered; }
    bool Fading() const;

    // Places the window's top-left corner at the screen point (size unchanged), on top, without
    // activating it, and shows it; then fades it in when asked for.
    void Show(const TPoint& Origin);
    // Hides the window where it is and stops a fade.
    void Hide();

private:
    void ApplyOpacity(std::uint8_t Value);
    void FadeStep();

    TWinControl* FWindow;
    bool FLayered = false;
    std::uint8_t FOpacity = 0;  // applied now
    std::uint8_t FRecorded = 0; // what the last opening set
    std::unique_ptr<TTimer> FFade;
};

// A control of kind TBase turned into a drop-down window: hidden until shown, never activated by a
// click, shown and faded through its DropDownWindow.
template <class TBase> class TspDropDownControl : public TBase {
public:
    explicit TspDropDownControl(TComponent* AOwner) : TBase(AOwner) {
        this->ControlStyle.Include(csNoDesignVisible);
        this->ControlStyle.Include(csReplicatable);
        this->SetVisible(false);
    }
    TspDropDownWindow& DropDownWindow() { return FWindow; }
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == win::WM_MOUSEACTIVATE) {
            Message.Result = win::MA_NOACTIVATE;
            return;
        }
        TBase::Dispatch(Message);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TBase::CreateParams(Params);
        DropDownCreateParams(Params);
    }

private:
    TspDropDownWindow FWindow{this};
};
