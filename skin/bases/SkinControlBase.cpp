/*
 * Holds the shared core of the skinned controls: the reference to a skin, the look-up of a
 * description in it, and painting through an off-screen bitmap. GetSkinData turns the name into
 * ControlIndex, and Paint repeats that look-up before choosing between the skin image and the
 * default one. Descendants supply the images and may extend the look-up, which is virtual. Skin
 * and hint images are not owned; free notifications clear the pointers when either is destroyed.
 */
#include "skin/bases/SkinControlBase.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpEffectBmp.h"

template <class TBase> TspSkinControlBase<TBase>::TspSkinControlBase(TComponent* AOwner) : TBase(AOwner) {}

template <class TBase> TspSkinControlBase<TBase>::~TspSkinControlBase() = default;

// The notification request moves from the old list to the new one, so that Notification hears of
// the list's destruction and no dangling pointer stays behind.
template <class TBase> void TspSkinControlBase<TBase>::SetHintImageList(TCustomImageList* Value) {
    if (FHintImageList == Value) return;
    if (FHintImageList) this->RemoveFreeNotification(FHintImageList);
    FHintImageList = Value;
    if (Value) this->FreeNotification(Value);
}

template <class TBase> void TspSkinControlBase<TBase>::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) this->RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) this->FreeNotification(Value);
    }
    // This stands outside the comparison on purpose of effect: assigning the same loaded skin
    // again still refreshes the control. A null or empty skin, or design time, triggers no refresh
    // here.
    if (FSkinData && !FSkinData->Empty && !Designing()) ChangeSkinData();
}

template <class TBase> void TspSkinControlBase<TBase>::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    this->Repaint();
}

template <class TBase> void TspSkinControlBase<TBase>::SetAlphaBlendValue(std::uint8_t Value) {
    FAlphaBlendValue = Value;
    this->Repaint();
}

template <class TBase> void TspSkinControlBase<TBase>::GetSkinData() {
    if (!FSkinData || FSkinData->Empty)
        ControlIndex = -1;
    else
        ControlIndex = FSkinData->GetControlIndex(SkinDataName);
}

template <class TBase> void TspSkinControlBase<TBase>::BeforeChangeSkinData() {
    ControlIndex = -1;
}

template <class TBase> void TspSkinControlBase<TBase>::ApplySkinCursor() {
    if (!UseSkinCursor) return;
    // Without a skin there is no cursor numbering to add the description's cursor to.
    if (CursorIndex == -1 || !FSkinData)
        this->SetCursor(crDefault);
    else
        this->SetCursor(FSkinData->StartCursorIndex + CursorIndex);
}

template <class TBase> void TspSkinControlBase<TBase>::ChangeSkinData() {
    // The look-up comes first, since the cursor and the repaint both depend on what it finds.
    GetSkinData();
    ApplySkinCursor();
    this->Repaint();
}

template <class TBase> void TspSkinControlBase<TBase>::CheckParentBackground() {
    if (FAlphaBlend) this->Repaint();
}

template <class TBase>
void TspSkinControlBase<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinData) {
        // The pointer is cleared before the look-up, so GetSkinData sees no skin and sets
        // ControlIndex to -1. A control that is itself being destroyed skips the virtual call.
        FSkinData = nullptr;
        // Nothing read from the freed skin (its description, pictures and mask) may stay in use.
        if (!this->ComponentState().Contains(csDestroying)) GetSkinData();
    }
    if (AComponent == FHintImageList) FHintImageList = nullptr;
}

template <class TBase> void TspSkinControlBase<TBase>::Paint() {
    const int W = this->Width();
    const int H = this->Height();
    // A bitmap without area cannot be drawn into, so an empty control paints nothing.
    if (W <= 0 || H <= 0) return;
    GetSkinData();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    if (ControlIndex != -1)
        CreateControlSkinImage(&B);
    else if (DrawDefault)
        CreateControlDefaultImage(&B);
    if (!FAlphaBlend) {
        this->Canvas()->Draw(0, 0, &B);
        return;
    }
    TBitmap Behind;
    Behind.SetPixelFormat(pf32bit);
    Behind.SetSize(W, H);
    GetParentImage(this, Behind.Canvas());
    TspEffectBmp Own(B.Handle());
    const TspEffectBmp Parent(Behind.Handle());
    // The second argument is the background's share. The default value of 200 gives 1 - 200/255,
    // about 0.22; 255 gives 0, which leaves the control opaque.
    Own.Morph(Parent, 1.0 - FAlphaBlendValue / 255.0);
    Own.Draw(this->Canvas()->Handle(), 0, 0);
}

template <class TBase> void TspSkinControlBase<TBase>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_ERASEBKGND:
        // Paint covers the whole control; erasing first would only flicker.
        Message.Result = 1;
        return;
    case win::WM_MOVE:
        // The base class handles the move first, so the repaint picks up the background at the new
        // position.
        TBase::Dispatch(Message);
        // What lies behind the control changed.
        if (FAlphaBlend) this->Repaint();
        return;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
        if (Designing() && Message.LParam == 0) {
            // The events are the running program's; a designer only passes the message on.
            TNotifyEvent Enter = std::move(this->OnMouseEnter);
            TNotifyEvent Leave = std::move(this->OnMouseLeave);
            // Moving a handler out does not promise to leave it empty, so both are cleared
            // explicitly. They are put back once the base class has handled the message.
            this->OnMouseEnter = nullptr;
            this->OnMouseLeave = nullptr;
            TBase::Dispatch(Message);
            this->OnMouseEnter = std::move(Enter);
            this->OnMouseLeave = std::move(Leave);
            return;
        }
        TBase::Dispatch(Message);
        return;
    case WM_CHECKPARENTBG:
        // The call is virtual: a windowed descendant also passes the notice on to its children.
        CheckParentBackground();
        return;
    default:
        TBase::Dispatch(Message);
    }
}

// The member bodies are visible only in this source file, so the two instances are built here to
// match the header's extern declarations. A further TBase would need its own line in both places,
// or linking fails.
template class TspSkinControlBase<TCustomControl>;
template class TspSkinControlBase<TGraphicControl>;
