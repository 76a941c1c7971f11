/*
 * Draws the objects that sit on a skinned form's frame (buttons, standard command buttons, the
 * caption and two kinds of label) and turns mouse input into changes of look. Constructors copy
 * the loaded description into the object, so later state changes leave the shared description
 * alone. Mouse handlers set Active, MouseIn and Down first, then either ask the parent form to
 * draw the object or start its morph timer; DoMorphing moves MorphKf between 0 (resting look) and
 * 1 (active look). Draw picks the look from that state, and its UpDate argument is false when the
 * object is painted onto frame bands that already hold the resting background. State must
 * therefore be set before a redraw is requested, and ObjectRect must be restored wherever it is
 * shifted for off-screen drawing.
 */
#include "skin/form/SkinFrameObjects.h"

#include "platform/core/Strings.h"
#include "platform/gui/Menus.h"
#include "platform/win/Geometry.h"
#include "skin/form/SkinForm.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"
#include "skin/model/SpEffectText.h"

#include <algorithm>
#include <string>

using namespace win;

namespace {

// Gives a borrowed pointer: the bitmap stays owned by the skin data. A missing skin, a negative
// index and an index past the end give null, so callers can pass -1 for "no picture" and test only
// the result.
TBitmap* PictureAt(TspSkinData* S, int Index) {
    if (!S || Index < 0 || Index >= static_cast<int>(S->ActivePictures.size())) return nullptr;
    return S->ActivePictures[static_cast<size_t>(Index)].get();
}

} // namespace

// A null AData is allowed and leaves the members at their defaults; the standard buttons use this
// when the skin does not describe them. SkinData is cached here, while SkinUsable asks the parent
// again at the time of the call.
TspActiveSkinObject::TspActiveSkinObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : Parent(AParent), Data(AData) {
    SkinData = Parent ? Parent->SkinData() : nullptr;
    if (!AData) return;
    IDName = AData->IDName;
    Hint = AData->Hint;
    SkinRectInAPicture = AData->SkinRectInAPicture;
    SkinRect = AData->SkinRect;
    ActiveSkinRect = AData->ActiveSkinRect;
    InActiveSkinRect = AData->InActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    CursorIndex = AData->CursorIndex;
    RollUp = AData->RollUp;
    GlowLayerPictureIndex = AData->GlowLayerPictureIndex;
    GlowLayerMaskPictureIndex = AData->GlowLayerMaskPictureIndex;
    GlowLayerOffsetX = AData->GlowLayerOffsetX;
    GlowLayerOffsetY = AData->GlowLayerOffsetY;
    GlowLayerAlphaBlendValue = AData->GlowLayerAlphaBlendValue;
    // Without its picture the object has no active look; the shared description stays as loaded.
    ActivePicture = PictureAt(SkinData, AData->ActivePictureIndex);
    if (!ActivePicture) ActiveSkinRect = TRect{};
    ActiveMaskPicture = PictureAt(SkinData, AData->ActiveMaskPictureIndex);
    // ObjectRect is where the object is drawn and SkinRect is where its resting look is read from.
    // They start equal, but the drawing code allows them to differ in place and size.
    ObjectRect = SkinRect;
    // An object marked RollUp takes its resting look from the picture used for the rolled-up form,
    // so its SkinRect refers to that picture.
    if (SkinData) Picture = RollUp ? SkinData->RollUpPicture.get() : SkinData->Picture.get();
}

// Copies both looks into bitmaps of the object's size, blends the second into the first by MorphKf
// and paints the result at ObjectRect. CopyRect stretches, so the two source rectangles may have
// other sizes than the object. ObjectRect must not be empty; callers test this first.
void TspActiveSkinObject::DrawMorph(TCanvas* Cnvs, TCanvas* NormalFrom, TRect NormalRect, TCanvas* ActiveFrom,
                                    TRect ActiveRect, bool InActive) {
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TBitmap A, B;
    for (TBitmap* Bm : {&A, &B}) {
        Bm->SetPixelFormat(pf24bit);
        Bm->SetSize(W, H);
    }
    A.Canvas()->CopyRect(TRect{0, 0, W, H}, NormalFrom, NormalRect);
    B.Canvas()->CopyRect(TRect{0, 0, W, H}, ActiveFrom, ActiveRect);
    TspEffectBmp EA(A.Handle()), EB(B.Handle());
    switch (MorphKind) {
    case mkGradient:
        EA.MorphGrad(EB, MorphKf);
        break;
    case mkLeftGradient:
        EA.MorphLeftGrad(EB, MorphKf);
        break;
    case mkRightGradient:
        EA.MorphRightGrad(EB, MorphKf);
        break;
    case mkLeftSlide:
        EA.MorphLeftSlide(EB, MorphKf);
        break;
    case mkRightSlide:
        EA.MorphRightSlide(EB, MorphKf);
        break;
    case mkPush:
        EA.MorphPush(EB, MorphKf);
        break;
    default:
        EA.Morph(EB, MorphKf);
        break;
    }
    // The inactive effect goes on after the blend, so it tones the finished picture once instead
    // of each look separately.
    if (InActive && Parent) Parent->ApplyInActiveEffect(EA);
    EA.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}

// Object rectangles are measured from the window's outer top left corner, not from the client
// area, hence GetWindowRect. With ObjectRect.Left 10 and the window at 200 the result is 210.
// Without a window handle the rectangle is returned unshifted.
TRect TspActiveSkinObject::ScreenObjectRect() const {
    TRect R = ObjectRect;
    if (!Parent || !Parent->Form() || !Parent->Form()->HandleAllocated()) return R;
    RECT W{};
    GetWindowRect(Parent->Form()->Handle(), &W);
    return TRect{R.Left + W.left, R.Top + W.top, R.Right + W.left, R.Bottom + W.top};
}

// The SkinUsable test has to come before the skin data is read through Parent, because it is what
// proves both pointers non-null. An object without a glow picture leaves the layer as it is.
void TspActiveSkinObject::ShowLayerOn(TspLayerManager* Layer) {
    if (!Layer || !SkinUsable() || GlowLayerPictureIndex == -1 || !CheckW2KWXP() ||
        !Parent->SkinData()->ShowCaptionButtonGlowFrames)
        return;
    TBitmap* Glow = PictureAt(SkinData, GlowLayerPictureIndex);
    if (!Glow) return; // an index past the skin's pictures shows no glow
    // The offsets say how far the glow reaches out beyond the object, so they are subtracted: an
    // object at 100 with offset 8 puts the layer at 92.
    TRect R = ScreenObjectRect();
    Layer->Show(R.Left - GlowLayerOffsetX, R.Top - GlowLayerOffsetY, Glow,
                PictureAt(SkinData, GlowLayerMaskPictureIndex), GlowLayerAlphaBlendValue);
}

// Uses the same conditions as ShowLayerOn. The layer is shared by the form's objects, so an object
// that has no glow of its own must not hide one that another object has shown.
void TspActiveSkinObject::HideLayerOn(TspLayerManager* Layer) {
    if (!Layer || !SkinUsable() || GlowLayerPictureIndex == -1 || !CheckW2KWXP() ||
        !Parent->SkinData()->ShowCaptionButtonGlowFrames)
        return;
    Layer->Hide();
}

// Draws onto a bitmap whose first row is row DY of the window. ObjectRect is moved up for the
// call, so Top 480 with DY 470 draws at 10, and is put back because hit events and redraws use
// window coordinates.
void TspActiveSkinObject::DrawOnBottomBand(TCanvas* Cnvs, int DY) {
    const TRect Saved = ObjectRect;
    ObjectRect = TRect{Saved.Left, Saved.Top - DY, Saved.Right, Saved.Bottom - DY};
    Draw(Cnvs, false);
    ObjectRect = Saved;
}

// Returns false when there is nothing to open: no item, an empty item or no parent. True means
// that the menu was offered to OnTrackObjectMenu, even if no handler is set.
bool TspActiveSkinObject::OpenMenu(TMenuItem* Item, bool PopupUp) {
    if (!Item || Item->Count() == 0 || !Parent) return false;
    // Only the opening object keeps its glow while its menu is open.
    for (TspLayerManager* L : {Parent->GlowLayer1(), Parent->GlowLayer2()})
        if (L && L->Shown()) L->Hide();
    // The second layer belongs to menu openers. Plain objects show and hide the first one, so
    // moving over them does not disturb this glow.
    if (Active) ShowLayerOn(Parent->GlowLayer2());
    if (Parent->OnTrackObjectMenu) Parent->OnTrackObjectMenu(this, Item, ScreenObjectRect(), PopupUp);
    return true;
}

void TspActiveSkinObject::ShowLayer() {
    ShowLayerOn(Parent ? Parent->GlowLayer1() : nullptr);
}
void TspActiveSkinObject::HideLayer() {
    HideLayerOn(Parent ? Parent->GlowLayer1() : nullptr);
}

// Reads the skin through Parent rather than the cached SkinData member. A true result guarantees
// that Parent and its skin data may be dereferenced, and many methods here rely on that.
bool TspActiveSkinObject::SkinUsable() const {
    return Parent && Parent->SkinData() && !Parent->SkinData()->Empty;
}

// X and Y are pixels of the mask picture. Black means inside the shape; a point beyond the mask
// counts as white and so as outside. Without a mask the whole rectangle is inside.
bool TspActiveSkinObject::InActiveMask(int X, int Y) {
    if (!SkinUsable() || !ActiveMaskPicture) return true;
    TColor C = clWhite;
    if (X >= 0 && Y >= 0 && X < ActiveMaskPicture->Width() && Y < ActiveMaskPicture->Height())
        C = ActiveMaskPicture->Canvas()->Pixels(X, Y) & 0xFFFFFF;
    return C == 0;
}

// Morphing needs both the object's own flag and the skin-wide switch for effects, so turning the
// switch off makes Redraw draw at once.
bool TspActiveSkinObject::EnableMorphing() const {
    return Morphing && Parent && Parent->SkinData() && Parent->SkinData()->EnableSkinEffects;
}

// True while MorphKf has not reached the end that MouseIn points to: 1 with the pointer in, 0 with
// it out.
bool TspActiveSkinObject::CanMorphing() {
    return (MouseIn && MorphKf < 1) || (!MouseIn && MorphKf > 0);
}

void TspActiveSkinObject::SetMorphKf(double Value) {
    MorphKf = std::clamp(Value, 0.0, 1.0);
}

// With morphing on, nothing is drawn here: the timer is started and the picture changes in the
// DoMorphing steps. A caller that needs the new look at once has to call DrawSkinObject itself, as
// SetDown does.
void TspActiveSkinObject::Redraw() {
    if (!Parent) return;
    if (EnableMorphing())
        Parent->MorphTimer()->SetEnabled(true);
    else
        Parent->DrawSkinObject(this);
}

void TspActiveSkinObject::DoMorphing() {
    // The step is added in extended precision, so a whole change takes six ticks.
    long double K = static_cast<long double>(MorphKf) + (MouseIn ? 0.2L : -0.2L);
    // The clamp turns an overshoot into exactly 0 or 1. The AtRest tests and CanMorphing compare
    // against these ends, so the animation could not settle without it.
    SetMorphKf(static_cast<double>(K));
    if (Parent) Parent->DrawSkinObject(this);
}

// MouseIn is set before Redraw because it chooses both the look and the direction of the morph.
void TspActiveSkinObject::MouseEnter() {
    Active = true;
    MouseIn = true;
    if (HasActiveLook()) Redraw();
    if (Parent) Parent->MouseEnterEvent(IDName);
    ShowLayer();
}

void TspActiveSkinObject::MouseLeave() {
    Active = false;
    MouseIn = false;
    if (HasActiveLook()) Redraw();
    if (Parent) Parent->MouseLeaveEvent(IDName);
    HideLayer();
}

void TspActiveSkinObject::MouseDown(int X, int Y, TMouseButton Button) {
    if (Parent) Parent->MouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

// The release is reported only while the pointer is still over the object, since MouseLeave clears
// Active.
void TspActiveSkinObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (Parent && Active) Parent->MouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TspActiveSkinObject::MouseMove(int X, int Y) {
    if (Parent) Parent->MouseMoveEvent(IDName, X, Y, ObjectRect);
}

// Looks are tried in order: the inactive form's look, a morph in progress, the active look, then
// the resting look. The first that applies is drawn and ends the method, so an inactive form with
// an InActiveSkinRect shows no hover look on enabled objects.
void TspActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!SkinUsable()) return;
    if (Enabled && !Parent->GetFormActive() && !IsNullRect(InActiveSkinRect) && ActivePicture) {
        Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), InActiveSkinRect);
        return;
    }
    // SkinRect refers to the active picture when SkinRectInAPicture is set. Such a resting look is
    // not part of the frame picture, so it is drawn even when UpDate is false.
    TBitmap* Normal = SkinRectInAPicture ? ActivePicture : Picture;
    bool AtRest = (MouseIn && MorphKf >= 1) || (!MouseIn && MorphKf <= 0);
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    if (EnableMorphing() && !AtRest && HasActiveLook() && Normal && W > 0 && H > 0) {
        DrawMorph(Cnvs, Normal->Canvas(), SkinRect, ActivePicture->Canvas(), ActiveSkinRect);
        return;
    }
    if (MouseIn && HasActiveLook()) {
        Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), ActiveSkinRect);
        return;
    }
    // The resting look of an object that lies on the frame picture is already part of the bands.
    if (!UpDate && !SkinRectInAPicture) return;
    if (Normal && !IsNullRect(SkinRect)) Cnvs->CopyRect(ObjectRect, Normal->Canvas(), SkinRect);
}

// A description that is null or of another type makes the cast give null, and the button fields
// then keep their defaults. The other constructors below work in the same way.
TspSkinButtonObject::TspSkinButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* B = dynamic_cast<const TspDataSkinButton*>(AData)) {
        GroupIndex = B->GroupIndex;
        DownRect = B->DownRect;
        DisableSkinRect = B->DisableSkinRect;
    }
}

// The disabled look wins over the down look, and the down look over the base class's looks. A
// group button shows DownRect wherever the pointer is; an ungrouped one only while Active, so
// dragging off a pressed button shows it released.
void TspSkinButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!SkinUsable()) return;
    if (!Enabled && !IsNullRect(DisableSkinRect) && ActivePicture) {
        Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), DisableSkinRect);
        return;
    }
    if (Down && HasDownLook() && (GroupIndex != -1 || Active) && ActivePicture) {
        Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), DownRect);
        return;
    }
    TspActiveSkinObject::Draw(Cnvs, UpDate);
}

// Buttons with a menu glow on the second layer, the one OpenMenu lights again. HideLayer must make
// the same choice or the glow would stay behind.
void TspSkinButtonObject::ShowLayer() {
    if (Parent) ShowLayerOn(MenuItem ? Parent->GlowLayer2() : Parent->GlowLayer1());
}

void TspSkinButtonObject::HideLayer() {
    if (Parent) HideLayerOn(MenuItem ? Parent->GlowLayer2() : Parent->GlowLayer1());
}

// While its menu is open the button keeps its present look, so the morph is held until
// SetDown(false).
bool TspSkinButtonObject::CanMorphing() {
    if (MenuItem && Down) return false;
    return TspActiveSkinObject::CanMorphing();
}

// Releases the button of the same group that is down. The search ends at the first one found,
// which relies on a group having at most one other button down. Objects with the same IDName are
// passed over. SetDown(false) does not call back into this method, so there is no recursion.
void TspSkinButtonObject::ReleaseGroup() {
    if (GroupIndex == -1 || !Parent) return;
    for (auto& O : Parent->ObjectList) {
        auto* B = dynamic_cast<TspSkinButtonObject*>(O.get());
        if (B && B != this && B->IDName != IDName && B->GroupIndex == GroupIndex && B->Down) {
            B->SetDown(false);
            return;
        }
    }
}

// Splits into three cases: a menu button without a down look, another button without a down look,
// and a button with one. Down is stored first because drawing and CanMorphing read it.
void TspSkinButtonObject::SetDown(bool Value) {
    Down = Value;
    auto DrawNow = [this] {
        if (Parent) Parent->DrawSkinObject(this);
    };
    if (MenuItem && !HasDownLook()) {
        // A menu button shows its hover look while its menu is open.
        if (Value) {
            Active = MouseIn = true;
            // Starting at 1 shows the full hover look at once and gives the fade after the menu
            // closes its full length.
            if (EnableMorphing()) MorphKf = 1;
            DrawNow();
        } else {
            DrawNow();
            // If the pointer left while the menu was open, MouseIn is already false and MorphKf
            // still 1, so the timer now fades the button to rest. Without morphing the drawing
            // just done is already final.
            if (EnableMorphing()) Redraw();
        }
        return;
    }
    if (!HasDownLook()) {
        // There is no down look to paint, but the group's other button still has to come up.
        if (Value) ReleaseGroup();
        return;
    }
    if (Value) {
        // Puts the morph at the active end, so that a later release fades from there instead of
        // from a half-finished step.
        if (EnableMorphing()) MorphKf = 1;
        DrawNow();
        ReleaseGroup();
        return;
    }
    // A group button is released by a press on another one, and a menu button may be released with
    // the pointer elsewhere. MouseLeave kept MouseIn set while they were down, so it is cleared
    // here to let them go to rest.
    if (GroupIndex != -1 || MenuItem) MouseIn = false;
    // With morphing on, Redraw only starts the timer, so the down look is replaced by this
    // immediate drawing. With morphing off, Redraw draws by itself and a second drawing would be
    // wasted.
    if (EnableMorphing()) DrawNow();
    Redraw();
}

// May be called for a button without a menu: OpenMenu refuses a null or empty item and the result
// is ignored.
void TspSkinButtonObject::TrackMenu() {
    OpenMenu(MenuItem, PopupUp);
}

// A press on a button that is already down changes nothing and opens no second menu, but is still
// reported. SetDown comes before TrackMenu so the button shows its pressed state when the menu is
// offered.
void TspSkinButtonObject::MouseDown(int X, int Y, TMouseButton Button) {
    if (!Enabled) return;
    if (Button == mbLeft && !Down) {
        SetDown(true);
        TrackMenu();
    }
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

void TspSkinButtonObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (!Enabled) return;
    // A group button stays down; a menu button stays down until its menu closes.
    if (Button == mbLeft && !MenuItem && Down && GroupIndex == -1) SetDown(false);
    TspActiveSkinObject::MouseUp(X, Y, Button);
}

// A button that is down and has a down look is not morphed. An ungrouped one is redrawn, because
// its down look depends on Active and returns when the pointer is dragged back over it.
void TspSkinButtonObject::MouseEnter() {
    Active = MouseIn = true;
    if (!HasDownLook() || !Down) {
        if (HasActiveLook()) Redraw();
        // A menu button showing its down look does not light its glow again here; OpenMenu has
        // already dealt with that layer.
        if (MenuItem) ShowLayer();
    } else if (GroupIndex == -1 && Parent) {
        Parent->DrawSkinObject(this);
    }
    if (Parent) Parent->MouseEnterEvent(IDName);
    if (!MenuItem) ShowLayer();
}

// What happens depends on whether the button stays down without the pointer. A menu or group
// button showing its down look keeps even MouseIn, and SetDown(false) clears it later.
void TspSkinButtonObject::MouseLeave() {
    Active = false;
    // The menu is open and the hover look stands for "down". Only MouseIn is cleared; the picture
    // and the glow stay until SetDown(false) starts the fade.
    if (MenuItem && Down && !HasDownLook()) {
        MouseIn = false;
    } else if (!(Down && HasDownLook() && (MenuItem || GroupIndex != -1))) {
        MouseIn = false;
        // The pointer was dragged off a pressed button, so the fade begins from the full active
        // look.
        if (EnableMorphing() && Down) MorphKf = 1;
        // An ungrouped button with a down look needs redrawing even without an active look,
        // because Draw stops using DownRect once Active is false.
        if (HasActiveLook() || (HasDownLook() && GroupIndex == -1)) Redraw();
        if (MenuItem) HideLayer();
    }
    if (Parent) Parent->MouseLeaveEvent(IDName);
    if (!MenuItem) HideLayer();
}

// Skinned records whether the skin describes this button at all; without a description Draw paints
// the default look even under a skin.
TspSkinStdButtonObject::TspSkinStdButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData,
                                               TStdCommand ACommand)
    : TspSkinButtonObject(AParent, AData), Skinned(AData != nullptr), Command(ACommand) {
    if (const auto* B = dynamic_cast<const TspDataSkinStdButton*>(AData)) {
        RestoreRect = B->RestoreRect;
        RestoreActiveRect = B->RestoreActiveRect;
        RestoreDownRect = B->RestoreDownRect;
        RestoreInActiveRect = B->RestoreInActiveRect;
        RestoreHint = B->RestoreHint;
    }
    // MouseEnter overwrites Hint with the restore text at times, so the ordinary text is kept
    // apart.
    NormalHint = Hint;
}

// True when the window is already in the state this button leads to, so that the button now stands
// for going back. It selects the Restore rectangles and RestoreHint.
bool TspSkinStdButtonObject::RestoreState() const {
    if (!Parent) return false;
    return (Command == cmMaximize && Parent->WindowState == wsMaximized) ||
           (Command == cmMinimize && Parent->WindowState == wsMinimized) ||
           (Command == cmRollUp && Parent->RollUpState);
}

// True when the system menu button is shown as the form's icon instead of skin art. The icon then
// takes hits over its whole rectangle and has neither glow nor morph.
bool TspSkinStdButtonObject::IsFormIcon() const {
    return Command == cmSysMenu && Skinned && SkinRectInAPicture && Parent && Parent->ShowIcon();
}

bool TspSkinStdButtonObject::InActiveMask(int X, int Y) {
    return IsFormIcon() || TspSkinButtonObject::InActiveMask(X, Y);
}

void TspSkinStdButtonObject::ShowLayer() {
    if (!IsFormIcon()) TspSkinButtonObject::ShowLayer();
}

void TspSkinStdButtonObject::HideLayer() {
    if (!IsFormIcon()) TspSkinButtonObject::HideLayer();
}

bool TspSkinStdButtonObject::CanMorphing() {
    return !IsFormIcon() && TspSkinButtonObject::CanMorphing();
}

// Falls back step by step: the default look without a skin, the form icon, the ordinary button
// looks, and last the restore looks. The restore branch is used only when the skin has a
// RestoreRect and the button is enabled.
void TspSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!Skinned || !Parent || !Parent->SkinInUse()) {
        DefaultDraw(Cnvs);
        return;
    }
    if (!SkinUsable()) return;
    if (IsFormIcon()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        // The icon has no blended look, so progress left from an earlier state is dropped.
        MorphKf = 0;
        return;
    }
    if (!RestoreState() || IsNullRect(RestoreRect) || !Enabled || !ActivePicture) {
        TspSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    // The restore looks lie on the active picture and are not in the frame bands, so they are
    // painted whatever UpDate says.
    TCanvas* From = ActivePicture->Canvas();
    if (!Parent->DrawnActive() && !IsNullRect(RestoreInActiveRect)) {
        Cnvs->CopyRect(ObjectRect, From, RestoreInActiveRect);
        return;
    }
    if (Down && !IsNullRect(RestoreDownRect) && Active) {
        Cnvs->CopyRect(ObjectRect, From, RestoreDownRect);
        return;
    }
    bool AtRest = (MouseIn && MorphKf >= 1) || (!MouseIn && MorphKf <= 0);
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    if (EnableMorphing() && !AtRest && !IsNullRect(RestoreActiveRect) && W > 0 && H > 0) {
        DrawMorph(Cnvs, From, RestoreRect, From, RestoreActiveRect);
        return;
    }
    // A skin without an active restore look keeps RestoreRect under the pointer.
    Cnvs->CopyRect(ObjectRect, From,
                   MouseIn && !IsNullRect(RestoreActiveRect) ? RestoreActiveRect : RestoreRect);
}

void TspSkinStdButtonObject::DoCommand() {
    if (!Parent || !Parent->Form()) return;
    Parent->RunObjectCommand(this, Command);
}

// This method and the similar ones after it pass a fixed command to CommandStep, whatever Command
// the object holds. DoCommand instead passes the object's own Command to RunObjectCommand.
void TspSkinStdButtonObject::DoClose() {
    if (Parent) Parent->CommandStep(cmClose);
}
void TspSkinStdButtonObject::DoMax() {
    if (Parent) Parent->CommandStep(cmMaximize);
}
void TspSkinStdButtonObject::DoMin() {
    if (Parent) Parent->CommandStep(cmMinimize);
}
void TspSkinStdButtonObject::DoRollUp() {
    if (Parent) Parent->CommandStep(cmRollUp);
}
void TspSkinStdButtonObject::DoMinimizeToTray() {
    if (Parent) Parent->CommandStep(cmMinimizeToTray);
}

// Replaces the inherited handler without calling it, so the press is not reported through
// MouseDownEvent. The other commands wait for MouseUp, which lets the user drag off the button to
// cancel.
void TspSkinStdButtonObject::MouseDown(int, int, TMouseButton Button) {
    if (!Enabled || Button != mbLeft || Down) return;
    SetDown(true);
    // The system menu opens on the press.
    if (Command == cmSysMenu && Parent) Parent->RunObjectCommand(this, cmSysMenu);
}

void TspSkinStdButtonObject::MouseUp(int X, int Y, TMouseButton Button) {
    // The command, or the form's handlers it runs, may change the skin and so take this object off
    // the list.
    TspSkinForm::TBusy Busy(Parent);
    // MouseLeave clears MouseIn on an ungrouped button without a menu, so releasing outside it
    // runs nothing. The system menu is left out because it has already opened on the press.
    bool Run = MouseIn && Button == mbLeft && Command != cmSysMenu && Command != cmDefault;
    if (Command == cmClose) {
        // The release is reported before the form goes.
        TspSkinButtonObject::MouseUp(X, Y, Button);
        if (Run) DoCommand();
        return;
    }
    // Here the command runs before the button is released and the event reported, the reverse of
    // the close button's order.
    if (Run) DoCommand();
    TspSkinButtonObject::MouseUp(X, Y, Button);
}

// Follows the Windows habit that a double click on the system menu icon closes the window.
void TspSkinStdButtonObject::DblClick() {
    if (Command == cmSysMenu && Parent && Parent->Form()) Parent->Form()->Close();
}

// The hint is chosen at each entry because the window state may have changed since the last one. A
// cmDefault button keeps whatever Hint it holds.
void TspSkinStdButtonObject::MouseEnter() {
    if (Command != cmDefault) Hint = !RestoreHint.empty() && RestoreState() ? RestoreHint : NormalHint;
    TspSkinButtonObject::MouseEnter();
}

// Paints without any skin art. The button is built in a bitmap and copied in one step, which
// avoids flicker between background, frame and glyph.
void TspSkinStdButtonObject::DefaultDraw(TCanvas* Cnvs) {
    int W = RectWidth(ObjectRect);
    int H = RectHeight(ObjectRect);
    if (W <= 0 || H <= 0) return;
    if (Command == cmSysMenu && Parent && Parent->ShowIcon()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    bool Pressed = Down && Active;
    C->Brush()->SetColor(Pressed ? kDefaultButtonDownColor : Active ? kDefaultButtonHoverColor : clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    if (Active) {
        C->Brush()->SetColor(clNavy);
        C->FrameRect(TRect{0, 0, W, H});
    }
    // The glyph is placed around the middle and moves one pixel right and down when pressed: with
    // W 20 and H 18 it starts at 5,5, or at 6,6 when pressed.
    int X = W / 2 - 5 + (Pressed ? 1 : 0);
    int Y = H / 2 - 4 + (Pressed ? 1 : 0);
    TColor G = Enabled ? clBtnText : clBtnShadow;
    bool Maximized = Parent && Parent->WindowState == wsMaximized;
    bool Minimized = Parent && Parent->WindowState == wsMinimized;
    bool Rolled = Parent && Parent->RollUpState;
    switch (Command) {
    case cmClose:
        DrawCloseImage(C, X, Y, G);
        break;
    case cmMaximize:
        Maximized ? DrawRestoreImage(C, X, Y, G) : DrawMaximizeImage(C, X, Y, G);
        break;
    case cmMinimize:
        Minimized ? DrawRestoreImage(C, X, Y, G) : DrawMinimizeImage(C, X, Y, G);
        break;
    case cmSysMenu:
        DrawSysMenuImage(C, X, Y, G);
        break;
    case cmRollUp:
        Rolled ? DrawRestoreRollUpImage(C, X, Y, G) : DrawRollUpImage(C, X, Y, G);
        break;
    case cmMinimizeToTray:
        DrawMTImage(C, X, Y, G);
        break;
    default:
        break;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
}

TspSkinCaptionObject::TspSkinCaptionObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* D = dynamic_cast<const TspDataSkinCaption*>(AData)) {
        FontName = D->FontName;
        FontStyle = D->FontStyle;
        FontHeight = D->FontHeight;
        FontColor = D->FontColor;
        ActiveFontColor = D->ActiveFontColor;
        ShadowColor = D->ShadowColor;
        ActiveShadowColor = D->ActiveShadowColor;
        Shadow = D->Shadow;
        Alignment = D->Alignment;
        TextRect = D->TextRect;
        DefaultCaption = D->DefaultCaption;
        FrameRect = D->FrameRect;
        ActiveFrameRect = D->ActiveFrameRect;
        FrameLeftOffset = D->FrameLeftOffset;
        FrameRightOffset = D->FrameRightOffset;
        FrameTextRect = D->FrameTextRect;
        LightColor = D->LightColor;
        ActiveLightColor = D->ActiveLightColor;
        Light = D->Light;
        StretchEffect = D->StretchEffect;
        FullFrame = D->FullFrame;
        VistaGlowEffect = D->VistaGlowEffect;
        VistaGlowInActiveEffect = D->VistaGlowInActiveEffect;
        GlowEffect = D->GlowEffect;
        GlowInActiveEffect = D->GlowInActiveEffect;
        GlowSize = D->GlowSize;
        GlowColor = D->GlowColor;
        GlowActiveColor = D->GlowActiveColor;
        GlowOffset = D->GlowOffset;
        ReflectionEffect = D->ReflectionEffect;
        ReflactionColor = D->ReflectionColor;
        ReflactionActiveColor = D->ReflectionActiveColor;
        ReflectionOffset = D->ReflectionOffset;
        AnimateSkinRect = D->AnimateSkinRect;
        FrameCount = D->FrameCount;
        InActiveAnimation = D->InActiveAnimation;
        // A zero or negative interval in the description keeps the class's own value.
        if (D->AnimateInterval > 0) AnimateInterval = D->AnimateInterval;
    }
}

void TspSkinCaptionObject::SetTextValue(const std::string& Value) {
    TextValue = Value;
    Parent->DrawSkinObject(this);
}

// The FrameCount test also protects the division in AnimateFrameRect.
bool TspSkinCaptionObject::EnableAnimation() const {
    return SkinUsable() && Parent->SkinData()->EnableSkinEffects && !IsNullRect(AnimateSkinRect) &&
           FrameCount > 0;
}

// N counts from 1. A strip taller than the caption holds its frames one below another, otherwise
// side by side. With a strip 120 high, a caption 30 high and 4 frames, frame 2 covers rows 30 to
// 60 of the strip.
TRect TspSkinCaptionObject::AnimateFrameRect(int N) const {
    const TRect& A = AnimateSkinRect;
    if (FrameCount <= 0) return TRect{};
    if (RectHeight(A) > RectHeight(SkinRect)) {
        int H = RectHeight(A) / FrameCount;
        return TRect{A.Left, A.Top + H * (N - 1), A.Right, A.Top + H * N};
    }
    int W = RectWidth(A) / FrameCount;
    return TRect{A.Left + W * (N - 1), A.Top, A.Left + W * N, A.Bottom};
}

// AnimateFrame runs from 0 to FrameCount + 1, and both ends mean that no frame is shown: with 4
// frames, 0 is the state before the strip and 5 the state after it. The result tells whether this
// call still had something to do, counting a waiting tick as work.
bool TspSkinCaptionObject::AnimateStep() {
    if (!EnableAnimation()) return false;
    bool Forward = MouseIn && AnimateFrame <= FrameCount;
    bool Back = !MouseIn && AnimateFrame > 0;
    if (!Forward && !Back) return false;
    if (AnimateTick < AnimateInterval) {
        AnimateTick += kDefCaptionAnimateInterval;
        return true;
    }
    AnimateFrame += Forward ? 1 : -1;
    if (Parent) Parent->DrawSkinObject(this);
    // Restarts at one step instead of 0 because the call that changes the frame counts as a tick.
    // With a step of 20 and an interval of 60, the frame would change on every third call.
    AnimateTick = kDefCaptionAnimateInterval;
    return true;
}

// Leaves MouseIn alone: for a caption that flag follows the form's active state, set in Draw, so
// the pointer does not change its look.
void TspSkinCaptionObject::MouseEnter() {
    Active = true;
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TspSkinCaptionObject::MouseLeave() {
    Active = false;
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

void TspSkinCaptionObject::MouseDown(int X, int Y, TMouseButton Button) {
    // A shaped form has no system caption: its skin caption is what moves it.
    if (Parent && !Parent->SupportNCArea() && Parent->WindowState != wsMaximized) Parent->StartDragg(X, Y);
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

void TspSkinCaptionObject::MouseUp(int X, int Y, TMouseButton Button) {
    // Reported whether or not the pointer is still over the caption.
    if (Parent) Parent->MouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

// Tells which edge of the frame a resized caption lies on, by comparing SkinRect with the skin's
// corner points: 1 top, 2 bottom, 3 left, reaching past both left corner points, and 4 for the
// rest, which Fit treats as the right edge. 0 means that the size is unchanged or there is no
// skin.
int TspSkinCaptionObject::StretchKind() const {
    if (RectWidth(ObjectRect) == RectWidth(SkinRect) && RectHeight(ObjectRect) == RectHeight(SkinRect))
        return 0;
    const TspSkinData* S = SkinData;
    if (!S) return 0;
    const TRect& R = SkinRect;
    if (R.Top <= S->LTPoint.Y && R.Bottom < S->RTPoint.Y) return 1;
    if (R.Top >= S->LBPoint.Y && R.Bottom > S->RBPoint.Y) return 2;
    if (R.Top <= S->LTPoint.Y && R.Bottom > S->LBPoint.Y) return 3;
    return 4;
}

// Builds the caption background at the object's present size. Where an edge is known, the parts
// outside the corner points are passed on as end sizes; otherwise the source is simply stretched.
// Parent must be set, which the SkinUsable test in Draw ensures.
std::unique_ptr<TBitmap> TspSkinCaptionObject::Fit(TBitmap* Src, TRect SrcRect, bool HorizontalOnly) {
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    const TspSkinData* S = SkinData;
    // HorizontalOnly asks for edge handling even when the form cannot scale, but then accepts only
    // the top and bottom edges.
    int K = (HorizontalOnly || Parent->CanScale()) && S ? StretchKind() : -1;
    if (HorizontalOnly && K > 2) K = -1;
    const TRect& R = SkinRect;
    int A = 0, Z = 0;
    switch (K) {
    case 1:
        // With SkinRect from 10 to 190 and corner points at 40 and 150, the left end A is 30 wide
        // and the right end Z is 40.
        A = S->LTPoint.X - R.Left, Z = R.Right - S->RTPoint.X;
        break;
    case 2:
        A = S->LBPoint.X - R.Left, Z = R.Right - S->RBPoint.X;
        break;
    case 3:
        A = S->LTPoint.Y - R.Top, Z = R.Bottom - S->LBPoint.Y;
        break;
    case 4:
        A = S->RTPoint.Y - R.Top, Z = R.Bottom - S->RBPoint.Y;
        break;
    default:
        break;
    }
    // A caption that starts beyond the corner point gives a negative end, which means it has no
    // fixed end on that side.
    A = std::max(A, 0);
    Z = std::max(Z, 0);
    if (K >= 1 && (A > 0 || Z > 0)) {
        if (K <= 2)
            CreateHSkinImage(A, Z, B.get(), Src, SrcRect, W, H, StretchEffect);
        else
            CreateVSkinImage(A, Z, B.get(), Src, SrcRect, W, H, StretchEffect);
    } else {
        B->Canvas()->CopyRect(TRect{0, 0, W, H}, Src->Canvas(), SrcRect);
    }
    return B;
}

// Puts background and text together in a bitmap and shows them in one step, so the text does not
// flicker.
void TspSkinCaptionObject::DrawComposed(TCanvas* Cnvs, TBitmap* Src, TRect SrcRect, bool HorizontalOnly,
                                        bool TextActive, bool InActive) {
    auto B = Fit(Src, SrcRect, HorizontalOnly);
    TRect Saved = ObjectRect;
    // DrawText adds the object's position to its coordinates, so the object is moved to 0,0 while
    // it draws into the bitmap. The real position must be back before the bitmap is copied to
    // Cnvs.
    ObjectRect = TRect{0, 0, RectWidth(Saved), RectHeight(Saved)};
    DrawText(B->Canvas(), TextActive);
    ObjectRect = Saved;
    if (InActive) {
        TspEffectBmp E(B->Handle());
        Parent->ApplyInActiveEffect(E);
        E.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
        return;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
}

void TspSkinCaptionObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!SkinUsable() || IsNullRect(ObjectRect)) return;
    // For a caption MouseIn means "the form is active". The inherited CanMorphing and DoMorphing,
    // and AnimateStep, then move towards the active look without code of their own.
    MouseIn = Parent->GetFormActive();
    bool NC = Parent->SupportNCArea();
    if (EnableAnimation() && AnimateFrame >= 1 && AnimateFrame <= FrameCount && ActivePicture) {
        // While the strip plays the text keeps the look being left.
        DrawComposed(Cnvs, ActivePicture, AnimateFrameRect(AnimateFrame), NC, !MouseIn);
        return;
    }
    if (HasActiveLook() && (MouseIn || (EnableMorphing() && MorphKf != 0))) {
        // The active look is final when the morph has reached 1, or when morphing is off and never
        // started. Without a resting picture there is nothing to blend from, so the active look is
        // used then too.
        bool AtRest = (MouseIn && MorphKf >= 1) || (MouseIn && MorphKf <= 0 && !EnableMorphing());
        if (AtRest || !Picture || IsNullRect(SkinRect)) {
            DrawComposed(Cnvs, ActivePicture, ActiveSkinRect, false, true,
                         UpDate && Parent->InActiveRendering());
            return;
        }
        // Both looks are fitted and given their text before blending, so DrawMorph copies them at
        // their own size and the text colors blend along with the background.
        auto N = Fit(Picture, SkinRect, false);
        auto A = Fit(ActivePicture, ActiveSkinRect, false);
        TRect Saved = ObjectRect;
        ObjectRect = TRect{0, 0, RectWidth(Saved), RectHeight(Saved)};
        DrawText(N->Canvas(), false);
        DrawText(A->Canvas(), true);
        ObjectRect = Saved;
        // An inactive form's frame bands carry the skin's inactive effect: the caption morphing
        // away from its active look takes it too. Drawn onto a band during whole-frame painting, it
        // gets the effect with the band, and only once.
        DrawMorph(Cnvs, N->Canvas(), TRect{0, 0, RectWidth(Saved), RectHeight(Saved)}, A->Canvas(),
                  TRect{0, 0, RectWidth(Saved), RectHeight(Saved)}, UpDate && Parent->InActiveRendering());
        return;
    }
    // During whole-frame painting the bands already hold the background. Drawn alone, the background
    // goes under the text too, so a changed text never lands on the old one.
    if (!UpDate || !Picture || IsNullRect(SkinRect)) {
        DrawText(Cnvs, MouseIn);
        return;
    }
    DrawComposed(Cnvs, Picture, SkinRect, false, MouseIn, Parent->InActiveRendering());
}

// Computes the text area relative to the object, then draws the optional frame, the light and
// shadow copies and last the text itself. An OnCaptionPaint handler replaces all of this and gets
// the object's rectangle.
void TspSkinCaptionObject::DrawText(TCanvas* Cnvs, bool FormActive) {
    if (!dynamic_cast<const TspDataSkinCaption*>(Data) || IsNullRect(ObjectRect)) return;
    if (Parent && Parent->OnCaptionPaint) {
        Parent->OnCaptionPaint(Cnvs, ObjectRect, FormActive);
        return;
    }
    if (TextValue.empty() || IsNullRect(TextRect)) return;
    // The text area keeps its right margin as the object grows with the form.
    TRect T = TextRect;
    // With a SkinRect 200 wide, TextRect.Right 190 and an object 300 wide, the text area ends at
    // 290.
    T.Right = RectWidth(ObjectRect) - (RectWidth(SkinRect) - TextRect.Right);
    const bool HasFrame = !IsNullRect(FrameRect);
    if (HasFrame) {
        // The text must leave room for the frame's borders. FrameTextRect is relative to the
        // frame, so a frame 50 wide whose text part ends at 44 takes 6 from the right.
        T.Left += FrameTextRect.Left;
        T.Top += FrameTextRect.Top;
        T.Right -= RectWidth(FrameRect) - FrameTextRect.Right;
    }
    if (RectWidth(T) <= 0 || RectHeight(T) <= 0) return;
    Cnvs->Font()->SetName(FontName.empty() ? SkinDefaults::kFontName : FontName);
    if (FontHeight) Cnvs->Font()->SetHeight(FontHeight);
    Cnvs->Font()->SetStyle(FontStyle);
    if (SkinData && SkinData->ResourceStrData())
        Cnvs->Font()->SetCharSet(SkinData->ResourceStrData()->CharSet);
    else if (Parent)
        Cnvs->Font()->SetCharSet(Parent->DefCaptionFont()->CharSet());
    const TColor Color = FormActive ? ActiveFontColor : FontColor;
    Cnvs->Font()->SetColor(Color);
    std::string Text = DefaultCaption && Parent ? Parent->CaptionText(TextValue) : TextValue;
    // Shortens Text to the available width. It needs the font set above and has to precede the
    // measuring below, which positions the text and sizes the frame.
    CorrectTextbyWidthW(Cnvs, Text, RectWidth(T));
    const int W = Cnvs->TextWidth(Text), H = Cnvs->TextHeight(Text);
    // Centered text 60 wide in an area that starts at 10 and is 180 wide begins at 10 + 90 - 30 =
    // 70.
    int X = Alignment == taRightJustify ? T.Right - W
            : Alignment == taCenter     ? T.Left + RectWidth(T) / 2 - W / 2
                                        : T.Left;
    int Y = T.Top + RectHeight(T) / 2 - H / 2;
    X += ObjectRect.Left;
    Y += ObjectRect.Top;
    Cnvs->Brush()->SetStyle(bsClear);
    if (HasFrame && ActivePicture) {
        TRect Src = FormActive && !IsNullRect(ActiveFrameRect) ? ActiveFrameRect : FrameRect;
        int Offset = SkinData ? SkinData->ButtonsOffset : 0;
        // A full frame spans the object less the buttons' offset on both sides. Otherwise the
        // frame grows with the text: a frame 50 wide with a text part of 30 becomes 120 wide for
        // text of 100.
        int FW = FullFrame ? RectWidth(ObjectRect) - 2 * Offset
                           : RectWidth(FrameRect) + W - RectWidth(FrameTextRect);
        if (FW > 0) {
            TBitmap F;
            F.SetPixelFormat(pf24bit);
            F.SetSize(FW, RectHeight(FrameRect));
            CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &F, ActivePicture, Src, FW,
                             RectHeight(FrameRect), false);
            // Shifting by FrameTextRect places the frame so that the text, whose position is
            // already fixed, falls into the frame's text part.
            int FX = FullFrame ? ObjectRect.Left + Offset : X - FrameTextRect.Left;
            Cnvs->Draw(FX, Y - FrameTextRect.Top, &F);
        }
    }
    const win::UINT Format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | (Parent ? Parent->FormReadingFlag() : 0);
    // Sets the font color back after drawing, because the effect calls below are passed only their
    // glow or reflection color and not the text color.
    auto Plain = [&](int PX, int PY, TColor C) {
        Cnvs->Font()->SetColor(C);
        TRect R{PX, PY, PX + W, PY + H};
        SPDrawSkinText(Cnvs, Text, R, Format);
        Cnvs->Font()->SetColor(Color);
    };
    // The light copy one pixel up and left and the shadow one pixel down and right go first, so
    // the main text covers them.
    if (Light) Plain(X - 1, Y - 1, FormActive ? ActiveLightColor : LightColor);
    if (Shadow) Plain(X + 1, Y + 1, FormActive ? ActiveShadowColor : ShadowColor);
    const TRect R{X, Y, X + W, Y + H};
    const TColor Glow = FormActive ? GlowActiveColor : GlowColor;
    // At most one effect is used, tried in this order: reflection, Vista glow, plain glow. The two
    // glows need their own flag to appear on an inactive form.
    if (ReflectionEffect)
        DrawReflectionTextW(Cnvs, R, Text, Format, ReflectionOffset,
                            FormActive ? ReflactionActiveColor : ReflactionColor);
    else if (VistaGlowEffect && (FormActive || VistaGlowInActiveEffect))
        DrawVistaEffectTextW(Cnvs, R, Text, Format, Glow);
    else if (GlowEffect && (FormActive || GlowInActiveEffect))
        DrawEffectTextW(Cnvs, R, Text, Format, GlowOffset, Glow, GlowSize);
    else
        Plain(X, Y, Color);
}

TspSkinLabelObject::TspSkinLabelObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* L = dynamic_cast<const TspDataSkinLabel*>(AData)) {
        TextValue = L->TextValue;
        FontName = L->FontName;
        FontHeight = L->FontHeight;
        FontStyle = L->FontStyle;
        FontColor = L->FontColor;
        ActiveFontColor = L->ActiveFontColor;
        Alignment = L->Alignment;
    }
}

// The Redraw parameter hides the method of the same name here. Passing false stores the text
// without drawing it.
void TspSkinLabelObject::SetTextValue(const std::string& Value, bool Redraw) {
    TextValue = Value;
    if (Redraw && Parent) Parent->DrawSkinObject(this);
}

// A label may differ under the pointer by text color alone, so a color change is reason enough to
// redraw.
void TspSkinLabelObject::MouseEnter() {
    Active = MouseIn = true;
    if (HasActiveLook() || ActiveFontColor != FontColor) Redraw();
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TspSkinLabelObject::MouseLeave() {
    Active = MouseIn = false;
    if (HasActiveLook() || ActiveFontColor != FontColor) Redraw();
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

// Makes one complete look, background and text, at the object's size. A request for the active
// look without an active picture falls back to the resting background.
std::unique_ptr<TBitmap> TspSkinLabelObject::MakePicture(bool ActiveLook, TColor Color) {
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    TCanvas* C = B->Canvas();
    TRect All{0, 0, W, H};
    if (ActiveLook && ActivePicture)
        C->CopyRect(All, ActivePicture->Canvas(), ActiveSkinRect);
    else if (Picture && !IsNullRect(SkinRect))
        C->CopyRect(All, Picture->Canvas(), SkinRect);
    C->Font()->SetName(FontName.empty() ? SkinDefaults::kFontName : FontName);
    if (FontHeight) C->Font()->SetHeight(FontHeight);
    C->Font()->SetStyle(FontStyle);
    C->Font()->SetColor(Color);
    int TW = C->TextWidth(TextValue), TH = C->TextHeight(TextValue);
    int X = Alignment == taRightJustify ? W - TW : Alignment == taCenter ? W / 2 - TW / 2 : 0;
    int Y = H / 2 - TH / 2;
    C->Brush()->SetStyle(bsClear);
    // TextRect clips to the bitmap area, and the clear brush keeps the background visible behind
    // the letters.
    C->TextRect(All, X, Y, TextValue);
    return B;
}

// The label is drawn whole, background included, so UpDate is not needed.
void TspSkinLabelObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable() || IsNullRect(ObjectRect)) return;
    bool AtRest = !EnableMorphing() || (MouseIn && MorphKf >= 1) || (!MouseIn && MorphKf <= 0);
    if (AtRest) {
        if (MouseIn && !HasActiveLook() && ActiveFontColor == FontColor) return; // nothing changes
        auto B = MouseIn ? MakePicture(HasActiveLook(), ActiveFontColor) : MakePicture(false, FontColor);
        Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
        return;
    }
    auto N = MakePicture(false, FontColor);
    // Without an active look both pictures share the same background, and only the text color
    // changes during the morph.
    auto A = MakePicture(HasActiveLook(), ActiveFontColor);
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TRect Saved = ObjectRect;
    DrawMorph(Cnvs, N->Canvas(), TRect{0, 0, W, H}, A->Canvas(), TRect{0, 0, W, H});
    ObjectRect = Saved;
}

TspSkinBitLabelObject::TspSkinBitLabelObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    // Draw has no blended look for this label, so the description's morphing flag is overridden
    // and Redraw draws at once.
    Morphing = false;
    if (const auto* B = dynamic_cast<const TspDataSkinBitLabel*>(AData)) {
        TextValue = B->TextValue;
        SymbolWidth = B->SymbolWidth;
        SymbolHeight = B->SymbolHeight;
        // A borrowed pointer: the list belongs to the description, which has to live as long as
        // this object.
        Symbols = B->Symbols.get();
        Transparent = B->Transparent;
        TransparentColor = B->TransparentColor;
    }
}

void TspSkinBitLabelObject::SetTextValue(const std::string& Value, bool Redraw) {
    TextValue = Value;
    if (Redraw && Parent) Parent->DrawSkinObject(this);
}

// Builds the text from symbol images on the active picture, one cell of SymbolWidth for each char
// of TextValue. The size comes from SkinRect; ObjectRect gives only the position.
void TspSkinBitLabelObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable() || !Picture) return;
    int W = RectWidth(SkinRect), H = RectHeight(SkinRect);
    if (W <= 0 || H <= 0) return;
    auto MakeBackground = [&] {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf24bit);
        B->SetSize(W, H);
        B->Canvas()->CopyRect(TRect{0, 0, W, H}, Picture->Canvas(), SkinRect);
        return B;
    };
    auto B = MakeBackground();
    if (Symbols && ActivePicture && SymbolWidth > 0)
        for (size_t I = 0; I < TextValue.size(); ++I) {
            int Row = -1;
            size_t Col = std::string::npos;
            // The row and column where the char is found in Symbols are also its place in the
            // symbol image. With rows "0123456789" and "ABC", 'B' is row 1, column 1. The first
            // row that contains the char wins.
            for (int R = 0; R < Symbols->Count() && Row < 0; ++R)
                if ((Col = Symbols->Strings(R).find(TextValue[I])) != std::string::npos) Row = R;
            if (Row < 0) continue; // no symbol: the cell keeps the background
            // Over is how far this cell passes the right edge. With a width of 50 and symbols 20
            // wide, the third symbol would end at 60, so Over is 10 and only its left 10 pixels
            // are copied.
            int Over = std::max(0, static_cast<int>(I + 1) * SymbolWidth - W);
            int CW = SymbolWidth - Over;
            if (CW > 0) {
                int SX = ActiveSkinRect.Left + SymbolWidth * static_cast<int>(Col);
                int SY = ActiveSkinRect.Top + SymbolHeight * Row;
                int DX = static_cast<int>(I) * SymbolWidth;
                B->Canvas()->CopyRect(TRect{DX, 0, DX + CW, SymbolHeight}, ActivePicture->Canvas(),
                                      TRect{SX, SY, SX + CW, SY + SymbolHeight});
            }
            if (Over > 0) break; // the last, cut symbol
        }
    if (!Transparent) {
        Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
        return;
    }
    // The symbols were drawn with their own background color. Laying the bitmap over a fresh
    // background with that color transparent lets the frame picture show through, and the result
    // still reaches Cnvs in one step.
    auto Under = MakeBackground();
    // The fixed mode makes the given color the transparent one, instead of a color picked from the
    // bitmap itself.
    B->SetTransparentMode(tmFixed);
    B->SetTransparentColor(TransparentColor);
    B->SetTransparent(true);
    Under->Canvas()->Draw(0, 0, B.get());
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, Under.get());
}
