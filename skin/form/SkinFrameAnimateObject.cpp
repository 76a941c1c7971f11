/*
 * Plays a strip of equally sized pictures by moving Frame on timer ticks and copying the matching
 * slice to the form. Start, MouseEnter and MouseLeave set the direction or the playing flag and
 * switch on the form's animation timer; ChangeFrame then counts ticks, steps through SetFrame and
 * clears MouseIn when the run is over. MouseIn therefore means that the strip is playing, while
 * Active tells whether the pointer is over the object. Clicks end in DoCommand, which opens the
 * linked menu or passes the command to the form.
 */
#include "skin/form/SkinFrameAnimateObject.h"

#include "platform/gui/Menus.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinObjectData.h"

TspSkinAnimateObject::TspSkinAnimateObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    Morphing = false;
    const auto* D = dynamic_cast<const TspDataSkinAnimate*>(AData);
    if (!D) return;
    CountFrames = D->CountFrames;
    Cycle = D->Cycle;
    ButtonStyle = D->ButtonStyle;
    // An interval below one tick is raised to it: 10 becomes 25.
    TimerInterval = std::max(D->TimerInterval, kAnimateTick);
    Command = D->Command;
    DownSkinRect = D->DownSkinRect;
    RestoreRect = D->RestoreRect;
    RestoreActiveRect = D->RestoreActiveRect;
    RestoreInActiveRect = D->RestoreInActiveRect;
    RestoreDownRect = D->RestoreDownRect;
    RestoreHint = D->RestoreHint;
    NormalHint = D->Hint;
}

bool TspSkinAnimateObject::RestoreState() const {
    if (!Parent) return false;
    return (Command == cmMaximize && Parent->WindowState == wsMaximized) ||
           (Command == cmMinimize && Parent->WindowState == wsMinimized) ||
           (Command == cmRollUp && Parent->RollUpState);
}

void TspSkinAnimateObject::StartTimer() {
    if (Parent && !Parent->AnimateTimer()->Enabled()) Parent->AnimateTimer()->SetEnabled(true);
}

// Only the end that lies in the direction of play is checked. With four pictures, 5 going forward
// becomes 1, and 0 going backward becomes 4.
void TspSkinAnimateObject::SetFrame(int N) {
    if (Forward)
        Frame = N > CountFrames ? 1 : N;
    else
        Frame = N <= 0 ? CountFrames : N;
    if (Parent) Parent->DrawSkinObject(this);
}

void TspSkinAnimateObject::Start() {
    AnimateTick = kAnimateTick;
    Frame = 1;
    MouseIn = true;
    StartTimer();
}

void TspSkinAnimateObject::Stop() {
    SetFrame(1);
    MouseIn = false;
    AnimateTick = kAnimateTick;
}

// AnimateTick starts at one tick, so an interval of 50 steps on every second call: 25 is raised to
// 50, then the picture moves. An interval that is not a multiple of 25 is rounded up, so 60
// behaves like 75.
void TspSkinAnimateObject::ChangeFrame() {
    if (AnimateTick < TimerInterval) {
        AnimateTick += kAnimateTick;
        return;
    }
    if (Forward) {
        SetFrame(Frame + 1);
        // Cycle matters only going forward; a backward run ends at picture 1 either way.
        if (!Cycle && Frame >= CountFrames) MouseIn = false;
    } else {
        SetFrame(Frame - 1);
        if (Frame <= 1) MouseIn = false;
    }
    AnimateTick = kAnimateTick;
}

void TspSkinAnimateObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable() || !ActivePicture) return;
    bool Restore = !IsNullRect(RestoreRect) && RestoreState();
    const TRect& First = Restore ? RestoreRect : SkinRect;
    const TRect& Strip = Restore ? RestoreActiveRect : ActiveSkinRect;
    const TRect& DownR = Restore ? RestoreDownRect : DownSkinRect;
    const TRect& InActiveR = Restore ? RestoreInActiveRect : InActiveSkinRect;
    int W = RectWidth(First), H = RectHeight(First);
    auto StripPicture = [&](int N) {
        // Pictures lie side by side and N counts from 1: with Strip.Left 100 and W 20, picture 3
        // spans 140 to 160. The size comes from First, not from the strip.
        return TRect{Strip.Left + W * (N - 1), Strip.Top, Strip.Left + W * N, Strip.Top + H};
    };
    TRect Src;
    // The order is the priority: an open menu beats an inactive form, which beats the pressed
    // picture, and the strip is what remains.
    if (MenuTracking) {
        if (!IsNullRect(DownR)) {
            Src = DownR;
        } else {
            // Frame itself moves to the last picture, so later play continues from there.
            Frame = CountFrames;
            Src = StripPicture(Frame);
        }
    } else if (!Parent->GetFormActive() && !IsNullRect(InActiveR)) {
        Src = InActiveR;
    } else if (Pressed && Active && !IsNullRect(DownR)) {
        Src = DownR;
    } else {
        Src = StripPicture(Frame);
    }
    // A strip without pictures has nothing to show.
    if (IsNullRect(Src) || IsNullRect(ObjectRect)) return;
    Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), Src);
}

void TspSkinAnimateObject::MouseEnter() {
    if (Command != cmDefault) Hint = !RestoreHint.empty() && RestoreState() ? RestoreHint : NormalHint;
    Active = true;
    if (MenuTracking) return;
    if (ButtonStyle) {
        MouseIn = true;
        Forward = true;
        // A held button shows its down picture, which hides the strip, so one redraw replaces the
        // animation.
        if (Pressed && !IsNullRect(DownSkinRect)) {
            if (Parent) Parent->DrawSkinObject(this);
        } else {
            StartTimer();
        }
    }
    if (Parent) Parent->MouseEnterEvent(IDName);
    ShowLayer();
}

void TspSkinAnimateObject::MouseLeave() {
    if (!Active) return;
    Active = false;
    if (MenuTracking) return;
    if (ButtonStyle) {
        // Set although the pointer has gone, because the strip now has to play back to picture 1.
        MouseIn = true;
        Forward = false;
        if (Pressed && !IsNullRect(DownSkinRect)) {
            if (Parent) Parent->DrawSkinObject(this);
        } else {
            StartTimer();
        }
    }
    if (Parent) Parent->MouseLeaveEvent(IDName);
    HideLayer();
}

void TspSkinAnimateObject::MouseDown(int X, int Y, TMouseButton Button) {
    TspActiveSkinObject::MouseDown(X, Y, Button);
    if (Button == mbLeft && !IsNullRect(DownSkinRect)) {
        Frame = CountFrames;
        Pressed = true;
        if (Parent) Parent->DrawSkinObject(this);
    }
    // The system menu opens on the press; the other commands wait for MouseUp.
    if (Command == cmSysMenu && Active && ButtonStyle && Button == mbLeft) DoCommand();
}

void TspSkinAnimateObject::MouseUp(int X, int Y, TMouseButton Button) {
    TspActiveSkinObject::MouseUp(X, Y, Button);
    if (MenuTracking) return;
    if (Button == mbLeft && !IsNullRect(DownSkinRect)) {
        Pressed = false;
        if (Parent) Parent->DrawSkinObject(this);
        StartTimer();
    }
    // Active is cleared by MouseLeave, so dragging off the button before the release cancels the
    // command.
    if (Command != cmSysMenu && Active && ButtonStyle && Button == mbLeft) DoCommand();
}

void TspSkinAnimateObject::ShowLayer() {
    if (Parent) ShowLayerOn(MenuItem ? Parent->GlowLayer2() : Parent->GlowLayer1());
}

void TspSkinAnimateObject::HideLayer() {
    if (Parent) HideLayerOn(MenuItem ? Parent->GlowLayer2() : Parent->GlowLayer1());
}

void TspSkinAnimateObject::DblClick() {
    if (Command == cmSysMenu && Parent && Parent->Form()) Parent->Form()->Close();
}

void TspSkinAnimateObject::TrackMenu() {
    if (!MenuItem || MenuItem->Count() == 0) return;
    // Raised before the menu opens, so that draws and mouse events arriving meanwhile already
    // treat it as open.
    MenuTracking = true;
    OpenMenu(MenuItem, PopupUp);
}

void TspSkinAnimateObject::DoClose() {
    if (Parent) Parent->CommandStep(cmClose);
}
void TspSkinAnimateObject::DoMax() {
    if (Parent) Parent->CommandStep(cmMaximize);
}
void TspSkinAnimateObject::DoMin() {
    if (Parent) Parent->CommandStep(cmMinimize);
}
void TspSkinAnimateObject::DoRollUp() {
    if (Parent) Parent->CommandStep(cmRollUp);
}
void TspSkinAnimateObject::DoMinToTray() {
    if (Parent) Parent->CommandStep(cmMinimizeToTray);
}

void TspSkinAnimateObject::DoCommand() {
    if (!Parent || !Parent->Form()) return;
    if (Command == cmDefault) {
        TrackMenu();
        return;
    }
    // The window-state commands and the system menu run through the form's command seam.
    Parent->RunObjectCommand(this, Command);
}
