#pragma once
// The drop-down list: a skinned list box turned into a borderless top-level tool window with a drop
// shadow that never takes the activation or the focus. Its owner (a combo box, or any other drop-down
// control) places it, holds the mouse capture while the user drags over it, and decides accept or
// cancel. Translucency and its fade-in are the drop-down window's.

#include "skin/boxes/SkinDropDown.h"
#include "skin/boxes/SkinListBox.h"

#include <cstdint>
#include <functional>

class TspPopupListBox : public TspSkinListBox {
public:
    explicit TspPopupListBox(TComponent* AOwner);
    // A drop-down over a list that keeps more per item (a check list).
    TspPopupListBox(TComponent* AOwner, const TListFactory& MakeList);

    // Shows it with its top-left corner at the screen point, or hides it (TspDropDownWindow).
    void Show(const TPoint& Origin) { FWindow.Show(Origin); }
    void Hide() { FWindow.Hide(); }
    // Its translucency, set by the owner before Show.
    TspDropDownWindow& DropDownWindow() { return FWindow; }
    std::uint8_t AppliedOpacity() const { return FWindow.AppliedOpacity(); }
    bool Layered() const { return FWindow.Layered(); }
    bool Fading() const { return FWindow.Fading(); }

    // The owner's hook on the inner list's messages (mouse activation, presses): clearing Continue
    // stops a message there.
    std::function<void(TMessage& Message, bool& Continue)> OnListMessage;

    void ListBoxWProc(TMessage& Message, bool& Continue) override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TspDropDownWindow FWindow{this};
};
