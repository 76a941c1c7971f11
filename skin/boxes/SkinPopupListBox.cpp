/*
 * Turns the skinned list box into a drop-down: hidden when built, given drop-down window
 * parameters at creation, and not activated by the mouse.
 */
#include "skin/boxes/SkinPopupListBox.h"

#include "platform/win/Windows.h"

TspPopupListBox::TspPopupListBox(TComponent* AOwner)
    : TspPopupListBox(AOwner, [](TComponent* Owner) { return new TspListBox(Owner); }) {}

TspPopupListBox::TspPopupListBox(TComponent* AOwner, const TListFactory& MakeList)
    : TspSkinListBox(AOwner, MakeList) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Include(csNoDesignVisible);
    ControlStyle.Include(csReplicatable);
    SetCtl3D(false);
    SetParentCtl3D(false);
    SetVisible(false);
}

void TspPopupListBox::CreateParams(TCreateParams& Params) {
    // The base fills Params first; the drop-down's changes go on top.
    TspSkinListBox::CreateParams(Params);
    DropDownCreateParams(Params);
}

void TspPopupListBox::Dispatch(TMessage& Message) {
    // MA_NOACTIVATE still delivers the click but leaves the active window alone. Returning here
    // keeps the base handler from changing the answer.
    if (Message.Msg == win::WM_MOUSEACTIVATE) {
        Message.Result = win::MA_NOACTIVATE;
        return;
    }
    TspSkinListBox::Dispatch(Message);
}

void TspPopupListBox::ListBoxWProc(TMessage& Message, bool& Continue) {
    if (OnListMessage) OnListMessage(Message, Continue);
}
