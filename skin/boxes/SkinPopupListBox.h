#pragma once
// The drop-down list: a skinned list box turned into a borderless top-level tool window with a drop
// shadow that never takes the activation or the focus. Its owner (a combo box, or any other drop-down
// control) places it, holds the mouse capture while the user drags over it, and decides accept or
// cancel. Translucency and its fade-in are the popup's own; the fade runs on a timer, so nothing is
// dispatched from inside the owner's opening code.

#include "skin/boxes/SkinListBox.h"

#include <cstdint>
#include <functional>
#include <memory>

class TTimer;

constexpr unsigned kPopupFadeStepMs = 6; // the fade takes a step once more than 5 ms have passed
constexpr int kPopupFadeStep = 10;

class TspPopupListBox : public TspSkinListBox {
public:
    explicit TspPopupListBox(TComponent* AOwner);
    // A drop-down over a list that keeps more per item (a check list).
    TspPopupListBox(TComponent* AOwner, const TListFactory& MakeList);
    ~TspPopupListBox() override;

    // Places the window's top-left corner at the screen point (size unchanged), on top, without
    // activating it, and shows it; then fades it in when asked for.
    void Show(const TPoint& Origin);
    // Hides the window where it is.
    void Hide();

    // Translucency, set by the owner before Show.
    bool AlphaBlendOn = false;
    bool AlphaBlendAnimation = false;
    std::uint8_t AlphaBlendTarget = 200;
    std::uint8_t AppliedOpacity() const { return FOpacity; }
    bool Layered() const { return FLayered; }
    bool Fading() const;

    // The owner's hook on the inner list's messages (mouse activation, presses): clearing Continue
    // stops a message there.
    std::function<void(TMessage& Message, bool& Continue)> OnListMessage;

    void ListBoxWProc(TMessage& Message, bool& Continue) override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    void ApplyOpacity(std::uint8_t Value);
    void FadeStep();

    bool FLayered = false;
    std::uint8_t FOpacity = 0;  // applied now
    std::uint8_t FRecorded = 0; // what the last opening set
    std::unique_ptr<TTimer> FFade;
};
