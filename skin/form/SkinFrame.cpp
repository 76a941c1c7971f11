/*
 * Puts a procedure in front of the owner frame's own, so that erase messages are answered with the
 * skin's background and the rest still reach the old procedure. Two skins are held apart: the
 * inherited one supplies the background, while FCtrlsSkinData is only handed on to the skinned
 * controls. Changing the first invalidates the frame; changing the second walks the components the
 * frame owns. The hook and the hand-over on assignment work at run time only.
 */
#include "skin/form/SkinFrame.h"

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/form/SkinBackground.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Frame.h"
#include "platform/gui/Messages.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowApi.h"

using namespace win;

TspSkinFrame::TspSkinFrame(TComponent* AOwner) : TspSkinComponent(AOwner) {
    // Null for an owner that is not a frame. NewWndProc uses FFrame untested because the hook goes
    // in only once this cast has succeeded.
    FFrame = dynamic_cast<TCustomFrame*>(AOwner);
    if (!FFrame) return;
    FFrame->SetAutoScroll(false);
    FFrame->SetAutoSize(false);
    if (!Designing()) FWndProcHook.Install(FFrame, [this](TMessage& M) { NewWndProc(M); });
}

TspSkinFrame::~TspSkinFrame() {
    // A frame being destroyed takes its procedure with it; only a living frame gets its own back.
    const bool FrameLives = FFrame && !FFrame->ComponentState().Contains(csDestroying);
    FWndProcHook.Release(FrameLives);
    if (FrameLives && !Designing() && FFrame->HandleAllocated()) FFrame->Invalidate();
}

bool TspSkinFrame::WndProcInstalled() const {
    return FWndProcHook.Installed();
}

void TspSkinFrame::SetSkinData(TspSkinData* Value) {
    TspSkinComponent::SetSkinData(Value);
    ChangeSkinData();
}

void TspSkinFrame::SetCtrlsSkinData(TspSkinData* Value) {
    // The notification moves along with the pointer: the old skin stops reporting here and the new
    // one starts, so Notification can clear FCtrlsSkinData when that skin is destroyed.
    if (FCtrlsSkinData) FCtrlsSkinData->RemoveFreeNotification(this);
    FCtrlsSkinData = Value;
    if (FCtrlsSkinData) FCtrlsSkinData->FreeNotification(this);
    if (!Designing() && FFrame) UpdateSkinCtrls(FFrame);
}

void TspSkinFrame::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCtrlsSkinData) FCtrlsSkinData = nullptr;
}

void TspSkinFrame::ChangeSkinData() {
    TspSkinComponent::ChangeSkinData();
    if (!Designing() && FFrame && FFrame->HandleAllocated()) FFrame->Invalidate();
}

// Goes by ownership, not by parent, and one level deep: what a nested component owns is not
// reached. The class registry is asked only for controls that derive from neither skin base class.
void TspSkinFrame::UpdateSkinCtrls(TComponent* Control) {
    for (int I = 0; I < Control->ComponentCount(); ++I) {
        auto* C = dynamic_cast<TControl*>(Control->Components(I));
        if (!C) continue;
        if (auto* W = dynamic_cast<TspSkinControl*>(C))
            W->SetSkinData(FCtrlsSkinData);
        else if (auto* G = dynamic_cast<TspGraphicSkinControl*>(C))
            G->SetSkinData(FCtrlsSkinData);
        else if (const auto* Ops = TspSkinnedClasses::Find(C, kSkinHandOverOrder))
            Ops->SetSkinData(C, FCtrlsSkinData);
    }
}

void TspSkinFrame::CheckControlsBackground() {
    if (!FFrame) return;
    for (int I = 0; I < FFrame->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(FFrame->Controls(I)); W && W->HandleAllocated())
            SendMessage(W->Handle(), WM_CHECKPARENTBG, 0, 0);
}

void TspSkinFrame::PaintBG(HDC DC) {
    if (!FFrame) return;
    TCanvas C;
    C.SetHandle(DC);
    const TRect Client = FFrame->ClientRect();
    // Both this fallback and the normal path end by detaching the handle, because the DC belongs
    // to the caller.
    auto Plain = [&] {
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(Client);
        C.SetHandle(nullptr);
    };
    TspSkinData* S = SkinData();
    if (!S || S->Empty) return Plain();
    TBitmap Part;
    TBitmap* Source = nullptr;
    const int Index = S->BGPictureIndex;
    if (Index >= 0 && Index < static_cast<int>(S->ActivePictures.size()))
        Source = S->ActivePictures[static_cast<size_t>(Index)].get();
    if (!Source || Source->Width() <= 0 || Source->Height() <= 0) {
        // A background picture index the skin's list does not hold, or a picture that failed to load,
        // falls back to the client part of the frame picture: the erase is reported done.
        if (IsNullRect(S->ClientRect) || !S->Picture) return Plain();
        const TRect& R = S->ClientRect;
        // Copies the client part into a bitmap of its own size: a ClientRect from 10,30 to 210,180
        // gives 200 by 150. Part is declared outside this block because Source points at it until
        // the drawing is done.
        Part.SetPixelFormat(pf24bit);
        Part.SetSize(RectWidth(R), RectHeight(R));
        Part.Canvas()->CopyRect(TRect{0, 0, Part.Width(), Part.Height()}, S->Picture->Canvas(), R);
        Source = &Part;
    }
    DrawSkinBackground(&C, Source, RectWidth(Client), RectHeight(Client), S->StretchEffect, S->StretchType);
    C.SetHandle(nullptr);
}

void TspSkinFrame::NewWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (DrawBackground) PaintBG(reinterpret_cast<HDC>(Message.WParam));
        // A nonzero result tells Windows that the erase is handled. The old procedure is skipped,
        // so it cannot paint over the skin.
        Message.Result = 1;
        return;
    case CM_CANCELMODE:
        for (int I = 0; I < FFrame->ControlCount(); ++I)
            FFrame->Controls(I)->Perform(CM_CANCELMODE, 0, 0);
        break;
    default:
        break;
    }
    // The old procedure runs first, so a WM_SIZE is fully processed before the repaint below. A
    // stretched background depends on the whole client size, so uncovering a strip is not enough,
    // and child windows are told to check their parent's background again.
    FWndProcHook.CallOld(Message);
    if (Message.Msg == WM_SIZE && SkinData() && SkinData()->StretchEffect) {
        FFrame->Repaint();
        CheckControlsBackground();
    }
}
