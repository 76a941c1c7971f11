/*
 * Runs a check box or radio button, from input through its state to its picture. Mouse, space key
 * and accelerator lead to SetCheckState, and SetChecked then stores the state, clears the other
 * boxes of the group and fires the click. Hover and focus steer FMorphFactor, which a timer moves
 * between 0 for the resting look and 1 for the active one. Each paint first reads the skin
 * description again, then takes either the framed path, with a skinned background and morphing, or
 * the flat path, which draws over the parent's picture.
 */
#include "skin/controls/SkinCheckRadioBox.h"

#include "skin/controls/SkinPictureParts.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

using spparts::CopyPart;
using spparts::IsEmpty;

namespace {
// The default look's box and state sign, relative to the vertical middle.
constexpr int kBoxLeft = 3;
constexpr int kBoxRight = 17;
// From 3 to 17 the box is 14 wide, and 7 on either side of the middle makes it 14 high, a square.
constexpr int kBoxHalf = 7;
constexpr int kSignLeft = 7;
// Two pixels right of the box, which ends at 17; the flat look leaves five.
constexpr int kDefaultTextLeft = 19;
constexpr int kFlatTextLeft = 22;
// Colour values carry blue in their high byte, so this is a dark blue and not a red.
constexpr int kNavy = 0x800000;
// The grayed picture is blended halfway towards white.
constexpr double kGrayedBlend = 0.5;

TRect Offset(TRect R, int DX) {
    return TRect{R.Left + DX, R.Top, R.Right + DX, R.Bottom};
}

} // namespace

TspSkinCheckRadioBox::TspSkinCheckRadioBox(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    SetBounds(Left(), Top(), kspCheckRadioBoxWidth, kspCheckRadioBoxHeight);
    SkinDataName = "checkbox";
}

// Stops the timer before the members go, so that no tick reaches a box being destroyed.
TspSkinCheckRadioBox::~TspSkinCheckRadioBox() {
    StopMorph();
}

// ---- properties -----------------------------------------------------------------------------------

void TspSkinCheckRadioBox::SetFlat(bool Value) {
    FFlat = Value;
    Repaint();
}

void TspSkinCheckRadioBox::SetRadio(bool Value) {
    FRadio = Value;
    // With a skin at run time the pictures come from the description and do not depend on FRadio,
    // so there is nothing to redraw.
    if (!HasDescription() || Designing()) Repaint();
    // A convenience of the designer: skin name and group follow the kind. It is left out while
    // loading so that stored values are not overwritten, and at run time the caller sets both
    // itself. Group 0 means no group.
    if (Designing() && !ComponentState().Contains(csLoading)) {
        SkinDataName = Value ? "radiobox" : "checkbox";
        GroupIndex = Value ? 1 : 0;
    }
}

// Read by MouseUp when it picks the next state; a box that is already grayed keeps its state when
// this is switched off.
void TspSkinCheckRadioBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    Repaint();
}

void TspSkinCheckRadioBox::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    // Wrapping is applied by PaintFlat, while the framed look draws its caption without asking for
    // it.
    if (FFlat) Repaint();
}

// The registration has Notification clear FImages when the list is freed elsewhere, so painting
// does not use a dead list.
void TspSkinCheckRadioBox::SetImages(TCustomImageList* Value) {
    if (FImages) RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value) FreeNotification(Value);
    Repaint();
}

void TspSkinCheckRadioBox::SetImageIndex(int Value) {
    FImageIndex = Value;
    Repaint();
}

// The tab stop follows, so a box that may not take the focus is not reached with the Tab key
// either.
void TspSkinCheckRadioBox::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TspSkinCheckRadioBox::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// ---- the checked state ----------------------------------------------------------------------------

void TspSkinCheckRadioBox::FireClick() {
    if (OnClick) OnClick(this);
}

// The group is cleared before the click fires, so a handler finds at most this box checked among
// its group. Setting the value it already has repaints and goes through the same steps again.
void TspSkinCheckRadioBox::SetChecked(bool Value) {
    FChecked = Value;
    // A grayed box that is unchecked stays grayed.
    if (Value || FState == cbChecked) FState = Value ? cbChecked : cbUnchecked;
    Repaint();
    if (Value && GroupIndex != 0) UnCheckAll();
    // A radio button that loses its check stays silent, so a change within a radio group gives one
    // click, from the button now checked. A check box reports both directions.
    if (!FRadio || Value) FireClick();
}

// Unlike SetChecked, fires for every value, also for a radio button being unchecked. A grayed box
// counts as not checked.
void TspSkinCheckRadioBox::SetState(TCheckBoxState Value) {
    FState = Value;
    FChecked = Value == cbChecked;
    Repaint();
    // Checked through its state, a box leaves its group as checked through SetChecked does.
    if (FChecked && GroupIndex != 0) UnCheckAll();
    FireClick();
}

// The user's toggle: a radio button can be switched on but not off again. A grayed box is not
// checked, so it becomes checked.
void TspSkinCheckRadioBox::SetCheckState() {
    if (!FRadio)
        SetChecked(!FChecked);
    else if (!FChecked)
        SetChecked(true);
}

// A group is the set of boxes with the same parent and the same nonzero index. Boxes that are not
// checked are passed over, which spares them a repaint and a click. SetChecked(false) does not
// come back here, so there is no recursion.
void TspSkinCheckRadioBox::UnCheckAll() {
    TWinControl* P = Parent();
    if (!P || GroupIndex == 0) return;
    for (int I = 0; I < P->ControlCount(); ++I) {
        auto* Other = dynamic_cast<TspSkinCheckRadioBox*>(P->Controls(I));
        if (Other && Other != this && Other->GroupIndex == GroupIndex && Other->Checked())
            Other->SetChecked(false);
    }
}

bool TspSkinCheckRadioBox::IsFocused() {
    return FCanFocused && Focused();
}

void TspSkinCheckRadioBox::ActionChange(TObject* Sender, bool CheckDefaults) {
    TspSkinCustomControl::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults set, the action's value is taken only while the box is still unchecked,
    // so a check set beforehand is kept.
    if (auto* A = dynamic_cast<TCustomAction*>(Sender); A && (!CheckDefaults || !FChecked))
        SetChecked(A->Checked());
}

// ---- hover and morphing ---------------------------------------------------------------------------

bool TspSkinCheckRadioBox::EnableMorphing() const {
    const TspSkinData* S = SkinData();
    return SkinMorphing && S && !S->Empty && S->EnableSkinEffects;
}

// With morphing the timer's ticks do the repainting; otherwise the new look is drawn in one step.
void TspSkinCheckRadioBox::ReDrawControl() {
    if (EnableMorphing() && HasDescription())
        StartMorph();
    else
        Invalidate();
}

void TspSkinCheckRadioBox::StartMorph() {
    // A running timer is kept, because DoMorph looks up the direction at each tick: a pointer that
    // leaves halfway simply turns the change around from the present factor.
    if (FMorphTimer) return;
    // The timer of the last run is freed now, when a new change begins, and no longer under its
    // own tick.
    FRetiredTimer.reset();
    FMorphTimer = std::make_unique<TTimer>(nullptr);
    FMorphTimer->SetInterval(kspCheckBoxMorphInterval);
    FMorphTimer->SetOnTimer([this](TObject*) { DoMorph(); });
    FMorphTimer->SetEnabled(true);
}

void TspSkinCheckRadioBox::StopMorph() {
    if (!FMorphTimer) return;
    FMorphTimer->SetEnabled(false);
    // The last tick stops the timer from inside its own handler: it is freed later, not under it.
    FRetiredTimer = std::move(FMorphTimer);
}

// Moves the factor one step towards the state that hover and focus ask for. If the skin or its
// effects have gone meanwhile, it jumps straight to the end value.
void TspSkinCheckRadioBox::DoMorph() {
    const bool Active = FHot || IsFocused();
    if (!HasDescription() || !EnableMorphing()) {
        FMorphFactor = Active ? 1 : 0;
        StopMorph();
        return;
    }
    if (Active && FMorphFactor < 1) {
        // Limited to exactly 1, and to 0 on the way back, because PaintFramed compares with these
        // values to choose the plain picture. The tick that reaches the end still repaints; the
        // next one stops the timer.
        FMorphFactor = std::min(1.0, FMorphFactor + kspCheckBoxMorphStep);
    } else if (!Active && FMorphFactor > 0) {
        FMorphFactor = std::max(0.0, FMorphFactor - kspCheckBoxMorphStep);
    } else {
        FMorphFactor = Active ? 1 : 0;
        StopMorph();
        return;
    }
    Repaint();
}

// ---- input ----------------------------------------------------------------------------------------

void TspSkinCheckRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press counts as hover even if no enter message came first; MouseUp ignores a release while
    // FHot is false.
    if (!FHot) {
        FHot = true;
        ReDrawControl();
    }
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinCheckRadioBox::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    // While the press holds the mouse, the pointer's leaving and coming back are seen here.
    if (!Shift.Contains(ssLeft) || !MouseCapture()) return;
    // The right and bottom edges are outside: at a width of 100, X runs from 0 to 99. Dragging out
    // clears FHot and so cancels the click, and dragging back in restores it.
    const bool Inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Inside == FHot) return;
    FHot = Inside;
    ReDrawControl();
}

void TspSkinCheckRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FHot) return;
    // With graying allowed, the mouse goes from unchecked to grayed, then to checked and back to
    // unchecked. This step sets FState alone, as FChecked is already false, and fires the click
    // itself because SetChecked is not involved.
    if (FAllowGrayed && !FRadio && FState == cbUnchecked) {
        FState = cbGrayed;
        Repaint();
        FireClick();
    } else {
        SetCheckState();
    }
}

void TspSkinCheckRadioBox::WndProc(TMessage& Message) {
    if (FCanFocused) {
        switch (Message.Msg) {
        // Toggles on release: a held key repeats its down message but sends a single up message,
        // so one press gives one change.
        case win::WM_KEYUP:
            if (Message.WParam == win::VK_SPACE && IsFocused()) SetCheckState();
            break;
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONDBLCLK:
            // The focus is taken before the base class handles the press, so focus events of the
            // control left behind run first. FFocusing marks this span for the CN_COMMAND case
            // below.
            if (!Designing() && !Focused()) {
                FFocusing = true;
                SetFocus();
                FFocusing = false;
                // The click is dropped when the box could not take the focus.
                if (!Focused()) return;
            }
            break;
        case win::CN_COMMAND:
            // A command notification that arrives while the focus is being moved is swallowed, so
            // it does not count as a click.
            if (FFocusing) return;
            break;
        default:
            break;
        }
    }
    TspSkinCustomControl::WndProc(Message);
}

void TspSkinCheckRadioBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_DIALOGCHAR:
        // The caption's accelerator focuses the box and toggles it. A result of 1 tells the sender
        // that the key has been used.
        if (FCanFocused && IsAccel(Message.WParam, Caption()) && CanFocus()) {
            SetFocus();
            SetCheckState();
            Message.Result = 1;
            return;
        }
        return TspSkinCustomControl::Dispatch(Message);
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // The base goes first, so that Focused() already gives the new answer when the look is
        // chosen.
        TspSkinCustomControl::Dispatch(Message);
        if (FCanFocused) ReDrawControl();
        return;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        if (!Designing()) {
            FHot = Message.Msg == win::CM_MOUSEENTER;
            ReDrawControl();
        }
        return;
    case win::CM_ENABLEDCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        // A running morph is cut off and set to rest, so the box shows its enabled or disabled
        // look at once.
        if (EnableMorphing()) {
            StopMorph();
            FMorphFactor = 0;
        }
        FHot = false;
        Repaint();
        return;
    case win::CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (HasDescription() || Designing() || DrawDefault) Repaint();
        return;
    case win::WM_MOVE:
        TspSkinCustomControl::Dispatch(Message);
        // The flat and the alpha-blended look contain the parent's picture behind the box, which
        // differs at the new place.
        Invalidate();
        return;
    case win::WM_ERASEBKGND:
        // WParam carries the device context, and the finished picture is painted into it in place
        // of an erased background, which avoids flicker. InPaint keeps this from happening in the
        // middle of a paint; a flat box leaves erasing to the base.
        if (!InPaint && !FFlat && Message.WParam != 0) {
            PaintWindow(reinterpret_cast<win::HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        return TspSkinCustomControl::Dispatch(Message);
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}

void TspSkinCheckRadioBox::CheckParentBackground() {
    // The flat picture includes a copy of the parent's background, so it is out of date as soon as
    // that changes.
    if (FFlat) Repaint();
}

// ---- skin -----------------------------------------------------------------------------------------

void TspSkinCheckRadioBox::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // Cleared first, so that both early returns below leave morphing off.
    SkinMorphing = false;
    if (ControlIndex == -1) {
        FMorphFactor = 0;
        return;
    }
    const TspDataSkinControl* Raw = SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get();
    const auto* D = dynamic_cast<const TspDataSkinCheckRadioControl*>(Raw);
    if (!D) {
        // Without check pictures and text areas a description of another family draws nothing useful.
        ControlIndex = -1;
        FMorphFactor = 0;
        Picture = nullptr;
        MaskPicture = nullptr;
        return;
    }
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    ActiveFontColor = D->ActiveFontColor;
    FrameFontColor = D->FrameFontColor;
    UnEnabledFontColor = D->UnEnabledFontColor;
    SkinMorphing = D->Morphing && !FFlat;
    MorphKind = D->MorphKind;
    // A skin may leave out the active background; the resting one then serves for both states.
    ActiveSkinRect = IsEmpty(D->ActiveSkinRect) ? SkinRect : D->ActiveSkinRect;
    CheckImageArea = D->CheckImageArea;
    TextArea = D->TextArea;
    CheckImageRect = D->CheckImageRect;
    UnCheckImageRect = D->UnCheckImageRect;
    // Missing active and disabled pictures fall back to the plain ones. The two grayed rectangles
    // are copied as they are, since SkinDrawGrayedCheckImage takes an empty one as the sign to
    // make its own picture.
    auto Or = [](const TRect& R, const TRect& Else) { return IsEmpty(R) ? Else : R; };
    ActiveCheckImageRect = Or(D->ActiveCheckImageRect, CheckImageRect);
    ActiveUnCheckImageRect = Or(D->ActiveUnCheckImageRect, UnCheckImageRect);
    UnEnabledCheckImageRect = Or(D->UnEnabledCheckImageRect, CheckImageRect);
    UnEnabledUnCheckImageRect = Or(D->UnEnabledUnCheckImageRect, UnCheckImageRect);
    GrayedCheckImageRect = D->GrayedCheckImageRect;
    ActiveGrayedCheckImageRect = D->ActiveGrayedCheckImageRect;
    if (FFlat) MaskPicture = nullptr;
}

// Leaves NewTextArea and NewCheckRect for CreateImage, so it must run before that. A flat box
// keeps its size and uses neither.
void TspSkinCheckRadioBox::CalcSize(int& AWidth, int& AHeight) {
    if (FFlat) return;
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    // The amount by which the control is wider than the skin picture: 160 against 100 gives 60.
    // The text area grows by it, and a check area to the right of the text moves by it, while one
    // on the left stays.
    const int D = AWidth - RectWidth(SkinRect);
    NewTextArea = TextArea;
    NewTextArea.Right += D;
    TRect Area = CheckImageArea;
    if (Area.Right > TextArea.Right) Area = Offset(Area, D);
    // Centres the picture in its area: with a left edge of 4, an area 20 wide and a picture 13
    // wide, 4 + 10 - 6 gives 8.
    const int W = RectWidth(CheckImageRect), H = RectHeight(CheckImageRect);
    const int L = Area.Left + RectWidth(Area) / 2 - W / 2;
    const int T = Area.Top + RectHeight(Area) / 2 - H / 2;
    NewCheckRect = TRect{L, T, L + W, T + H};
}

void TspSkinCheckRadioBox::ChangeSkinData() {
    // A flat box has no skinned frame to size, so reading the description again and repainting is
    // enough.
    if (FFlat) {
        GetSkinData();
        Repaint();
        return;
    }
    StopMorph();
    TspSkinCustomControl::ChangeSkinData();
    // A box that is already hot or focused starts in the full active look of the new skin instead
    // of fading in from rest.
    if (EnableMorphing() && HasDescription() && (IsFocused() || FHot)) FMorphFactor = 1;
}

// ---- check pictures -------------------------------------------------------------------------------

void TspSkinCheckRadioBox::SkinDrawCheckImage(int X, int Y, TCanvas* Target, const TRect& Source) {
    spparts::DrawTransparentPart(Target, X, Y, Picture, Source);
}

void TspSkinCheckRadioBox::SkinDrawGrayedCheckImage(int X, int Y, TCanvas* Target, const TRect& Source) {
    if (!Picture) return;
    // A skin with its own grayed picture has it drawn as it is, in the active form while hot if
    // there is one. Otherwise the picture passed in is lightened.
    if (!IsEmpty(GrayedCheckImageRect)) {
        const bool Hot = FHot && !IsEmpty(ActiveGrayedCheckImageRect);
        return SkinDrawCheckImage(X, Y, Target, Hot ? ActiveGrayedCheckImageRect : GrayedCheckImageRect);
    }
    if (IsEmpty(Source)) return;
    // Works on a copy, since the brightness change would otherwise alter the skin's shared picture
    // for later paints.
    TBitmap B;
    CopyPart(B, Picture, Source);
    TspEffectBmp E(B.Handle());
    E.ChangeBrightness(kGrayedBlend);
    E.Draw(B.Canvas()->Handle(), 0, 0);
    spparts::DrawTransparent(Target, X, Y, B);
}

// Being disabled outranks hover. A grayed state takes the checked rectangle, from which a
// lightened version can be made. Focus alone does not select the active picture, though it does
// affect the caption colour and background.
void TspSkinCheckRadioBox::DrawCheckPicture(TCanvas* C, int X, int Y) {
    const bool Grayed = FState == cbGrayed;
    TRect R;
    if (!Enabled())
        R = Grayed || FChecked ? UnEnabledCheckImageRect : UnEnabledUnCheckImageRect;
    else if (FHot)
        R = Grayed || FChecked ? ActiveCheckImageRect : ActiveUnCheckImageRect;
    else
        R = Grayed || FChecked ? CheckImageRect : UnCheckImageRect;
    if (Grayed)
        SkinDrawGrayedCheckImage(X, Y, C, R);
    else
        SkinDrawCheckImage(X, Y, C, R);
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinCheckRadioBox::SetCaptionFont(TCanvas* C, bool FromSkin) {
    TFont* F = C->Font();
    F->Assign(DefaultFont());
    if (FromSkin && UseSkinFont) {
        F->SetName(FontName);
        F->SetHeight(FontHeight);
        F->SetStyle(FontStyle);
    }
    // Comes last because Assign brings along the default font's character set.
    if (SkinData() && SkinData()->ResourceStrData()) F->SetCharSet(SkinData()->ResourceStrData()->CharSet);
}

void TspSkinCheckRadioBox::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    // Read on each paint, so changes such as switching FFlat take effect without a separate
    // notification.
    GetSkinData();
    if (FFlat)
        PaintFlat();
    else
        PaintFramed();
}

// Renders the complete control in one look. Active selects the caption colour and R the
// background; the check picture follows FHot, so the two images of a morph show the same mark.
// CalcSize must have set the target rectangles.
void TspSkinCheckRadioBox::CreateImage(TBitmap* B, const TRect& R, bool Active) {
    B->SetPixelFormat(pf32bit);
    B->SetSize(Width(), Height());
    CreateSkinControlImage(B, Picture, R);
    TCanvas* C = B->Canvas();
    DrawCheckPicture(C, NewCheckRect.Left, NewCheckRect.Top);
    SetCaptionFont(C, true);
    C->Font()->SetColor(!Enabled() ? UnEnabledFontColor : (Active ? ActiveFontColor : FontColor));
    C->Brush()->SetStyle(bsClear);
    SPDrawText(C, Caption(), NewTextArea);
}

void TspSkinCheckRadioBox::PaintFramed() {
    if (!HasDescription() || !Picture) return TspSkinCustomControl::Paint();
    int W = Width(), H = Height();
    CalcSize(W, H);
    TBitmap Image;
    const bool Active = FHot || IsFocused();
    // In between, both looks are drawn at the same size and mixed by the factor: at 0.3 the change
    // from resting to active is 30 percent done. At exactly 0 or 1 a single image is enough.
    if (EnableMorphing() && FMorphFactor != 0 && FMorphFactor != 1) {
        TBitmap Other;
        CreateImage(&Image, SkinRect, false);
        CreateImage(&Other, ActiveSkinRect, true);
        TspEffectBmp A(Image.Handle());
        const TspEffectBmp Bm(Other.Handle());
        switch (MorphKind) {
        case mkGradient:
            A.MorphGrad(Bm, FMorphFactor);
            break;
        case mkLeftGradient:
            A.MorphLeftGrad(Bm, FMorphFactor);
            break;
        case mkRightGradient:
            A.MorphRightGrad(Bm, FMorphFactor);
            break;
        case mkLeftSlide:
            A.MorphLeftSlide(Bm, FMorphFactor);
            break;
        case mkRightSlide:
            A.MorphRightSlide(Bm, FMorphFactor);
            break;
        case mkPush:
            A.MorphPush(Bm, FMorphFactor);
            break;
        default:
            A.Morph(Bm, FMorphFactor);
            break;
        }
        A.Draw(Image.Canvas()->Handle(), 0, 0);
    } else {
        CreateImage(&Image, Active ? ActiveSkinRect : SkinRect, Active);
    }
    // The blend value says how much of the box itself remains: 255 gives a parent share of 0, and
    // 51 gives 1 - 0.2 = 0.8. The parent's picture is fetched because the finished image is
    // opaque.
    if (AlphaBlend()) {
        TBitmap Behind;
        Behind.SetPixelFormat(pf32bit);
        Behind.SetSize(W, H);
        GetParentImage(this, Behind.Canvas());
        TspEffectBmp Own(Image.Handle());
        Own.Morph(TspEffectBmp(Behind.Handle()), 1.0 - AlphaBlendValue() / 255.0);
        Own.Draw(Canvas()->Handle(), 0, 0);
        return;
    }
    Canvas()->Draw(0, 0, &Image);
}

// Places everything from the vertical middle: at a height of 20 the box runs from 3 to 17. The
// frame is the same for both kinds, and only the sign tells a radio button from a check box.
void TspSkinCheckRadioBox::DrawDefaultBox(TCanvas* C) {
    const int M = Height() / 2;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FHot ? TColor(kNavy) : clBtnShadow);
    C->FrameRect(TRect{kBoxLeft, M - kBoxHalf, kBoxRight, M + kBoxHalf});
    // A grayed check box shows its mark in gray although FChecked is false, so this case has to
    // come before the checked one.
    if (FState == cbGrayed && !FRadio) {
        DrawCheckImage(C, kSignLeft, M - 4, clGrayText);
    } else if (FChecked) {
        const TColor Sign = Enabled() ? clBlack : clBtnShadow;
        if (FRadio)
            DrawRadioImage(C, kSignLeft, M - 3, Sign);
        else
            DrawCheckImage(C, kSignLeft, M - 4, Sign);
    }
}

// Does not size the bitmap, so the caller must pass one as large as the control.
void TspSkinCheckRadioBox::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect All{0, 0, Width(), Height()};
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(All);
    if (IsFocused() || FHot) {
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(All);
    }
    SetCaptionFont(C, false);
    // The disabled colour must follow SetCaptionFont, which assigns the whole default font.
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsClear);
    SPDrawText(C, Caption(), TRect{kDefaultTextLeft, 0, Width(), Height()});
    DrawDefaultBox(C);
}

void TspSkinCheckRadioBox::PaintFlat() {
    const int W = Width(), H = Height();
    // Everything is put together off screen over a copy of the parent's picture and shown in one
    // draw, so no half-painted state is visible.
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(W, H);
    GetParentImage(this, B.Canvas());
    TCanvas* C = B.Canvas();
    const bool Skinned = HasDescription() && Picture;
    int X0 = kFlatTextLeft;
    if (Skinned) {
        DrawCheckPicture(C, kBoxLeft, H / 2 - RectHeight(CheckImageRect) / 2);
        // The picture begins at 3, so adding 7 to its width leaves a gap of four pixels: a picture
        // 13 wide ends at 16 and the content starts at 20.
        X0 = RectWidth(CheckImageRect) + 7;
    }
    SetCaptionFont(C, Skinned);
    C->Brush()->SetStyle(bsClear);
    const bool Image = FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
    const std::string Text = Caption();

    TRect TR;
    if (FWordWrap) {
        TR = TRect{X0 + (Image ? FImages->Width() : 0), 0, W, H};
        // This call only measures: it sets TR to the size of the wrapped text and draws nothing.
        SPDrawSkinText(C, Text, TR, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_EXPANDTABS);
        const int BH = RectHeight(TR);
        // Centres the block, but text taller than the control starts at the top: at height 20 and
        // text height 30 the sum gives -5, which becomes 0, so the first lines stay readable.
        TR.Top = std::max(0, H / 2 - BH / 2);
        TR.Bottom = TR.Top + BH;
    } else {
        const int TW = C->TextWidth(Text), TH = C->TextHeight(Text);
        TR = TRect{X0, H / 2 - TH / 2, X0 + TW, H / 2 - TH / 2 + TH};
    }
    TR.Right = std::min(TR.Right, W - 2);
    if (Image) {
        const int ImageLeft = TR.Left;
        FImages->Draw(C, ImageLeft, H / 2 - FImages->Height() / 2, FImageIndex, Enabled());
        if (!FWordWrap) {
            // Moves the caption past the image and a small gap: an image 16 wide shifts it by 24
            // with a skin and by 21 without. The right edge is limited again because the shift may
            // carry it out of the control.
            const int Shift = FImages->Width() + (Skinned ? 8 : 5);
            TR = Offset(TR, Shift);
            TR.Right = std::min(TR.Right, W - 2);
        }
    }
    TColor Colour = DefaultFont()->Color();
    if (Skinned) {
        // If the skin's colour is not wanted, the default font's colour stays, for a disabled box
        // as well.
        if (UseSkinFontColor) Colour = Enabled() ? FrameFontColor : UnEnabledFontColor;
    } else if (!Enabled()) {
        Colour = clBtnShadow;
    }
    C->Font()->SetColor(Colour);
    if (FWordWrap) {
        // Draws with a copy, since the function may change the rectangle it is given and TR is
        // still needed for the focus frame.
        TRect R = TR;
        SPDrawSkinText(C, Text, R, win::DT_WORDBREAK | win::DT_EXPANDTABS);
    } else {
        SPDrawText(C, Text, TR);
    }
    if (!Skinned) DrawDefaultBox(C);
    if (IsFocused()) {
        TRect F = TR;
        if (Text.empty() && Image) {
            F = TRect{TR.Left - 1, H / 2 - FImages->Height() / 2 - 1, TR.Left + FImages->Width() + 1,
                      H / 2 - FImages->Height() / 2 + FImages->Height() + 1};
        } else {
            F = TRect{TR.Left - 2, TR.Top - 1, TR.Right + 2 + (FWordWrap ? 0 : 1), TR.Bottom + 1};
        }
        // The focus frame takes the skin's own button-face colour where the skin supplies a colour
        // set, and the system's otherwise.
        C->Brush()->SetColor(Skinned && SkinData()->SkinColors ? SkinData()->SkinColors->cBtnFace
                                                               : clBtnFace);
        DrawSkinFocusRect(C, F);
    }
    Canvas()->Draw(0, 0, &B);
}
