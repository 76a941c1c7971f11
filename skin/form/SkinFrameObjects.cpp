#include "skin/form/SkinFrameObjects.h"

#include "skin/form/SkinForm.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

using namespace win;

namespace {

TBitmap* PictureAt(TspSkinData* S, int Index) {
    if (!S || Index < 0 || Index >= static_cast<int>(S->ActivePictures.size())) return nullptr;
    return S->ActivePictures[static_cast<size_t>(Index)].get();
}

} // namespace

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
    // Without its picture the object has no active look; the shared description stays as loaded.
    ActivePicture = PictureAt(SkinData, AData->ActivePictureIndex);
    if (!ActivePicture) ActiveSkinRect = TRect{};
    ActiveMaskPicture = PictureAt(SkinData, AData->ActiveMaskPictureIndex);
    ObjectRect = SkinRect;
    if (SkinData) Picture = RollUp ? SkinData->RollUpPicture.get() : SkinData->Picture.get();
}

bool TspActiveSkinObject::SkinUsable() const {
    return Parent && Parent->SkinData() && !Parent->SkinData()->Empty;
}

bool TspActiveSkinObject::InActiveMask(int X, int Y) {
    if (!SkinUsable() || !ActiveMaskPicture) return true;
    TColor C = clWhite;
    if (X >= 0 && Y >= 0 && X < ActiveMaskPicture->Width() && Y < ActiveMaskPicture->Height())
        C = ActiveMaskPicture->Canvas()->Pixels(X, Y) & 0xFFFFFF;
    return C == 0;
}

bool TspActiveSkinObject::EnableMorphing() const {
    return Morphing && Parent && Parent->SkinData() && Parent->SkinData()->EnableSkinEffects;
}

bool TspActiveSkinObject::CanMorphing() {
    return (MouseIn && MorphKf < 1) || (!MouseIn && MorphKf > 0);
}

void TspActiveSkinObject::SetMorphKf(double Value) {
    MorphKf = std::clamp(Value, 0.0, 1.0);
}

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
    SetMorphKf(static_cast<double>(K));
    if (Parent) Parent->DrawSkinObject(this);
}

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

void TspActiveSkinObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (Parent && Active) Parent->MouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TspActiveSkinObject::MouseMove(int X, int Y) {
    if (Parent) Parent->MouseMoveEvent(IDName, X, Y, ObjectRect);
}

void TspActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!SkinUsable()) return;
    if (Enabled && !Parent->GetFormActive() && !IsNullRect(InActiveSkinRect) && ActivePicture) {
        Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), InActiveSkinRect);
        return;
    }
    TBitmap* Normal = SkinRectInAPicture ? ActivePicture : Picture;
    bool AtRest = (MouseIn && MorphKf >= 1) || (!MouseIn && MorphKf <= 0);
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    if (EnableMorphing() && !AtRest && HasActiveLook() && Normal && W > 0 && H > 0) {
        TBitmap A, B;
        for (TBitmap* Bm : {&A, &B}) {
            Bm->SetPixelFormat(pf24bit);
            Bm->SetSize(W, H);
        }
        A.Canvas()->CopyRect(TRect{0, 0, W, H}, Normal->Canvas(), SkinRect);
        B.Canvas()->CopyRect(TRect{0, 0, W, H}, ActivePicture->Canvas(), ActiveSkinRect);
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
        EA.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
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

TspSkinButtonObject::TspSkinButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* B = dynamic_cast<const TspDataSkinButton*>(AData)) GroupIndex = B->GroupIndex;
}

void TspSkinButtonObject::SetDown(bool Value) {
    if (Down == Value) return;
    Down = Value;
    if (Parent) Parent->DrawSkinObject(this);
}

TspSkinStdButtonObject::TspSkinStdButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData,
                                               TStdCommand ACommand)
    : TspSkinButtonObject(AParent, AData), Command(ACommand) {}

void TspSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!Data || !Parent || !Parent->SkinInUse()) {
        DefaultDraw(Cnvs);
        return;
    }
    TspActiveSkinObject::Draw(Cnvs, UpDate);
}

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

void TspSkinCaptionObject::Draw(TCanvas* Cnvs, bool UpDate) {
    TspActiveSkinObject::Draw(Cnvs, UpDate);
    const auto* D = dynamic_cast<const TspDataSkinCaption*>(Data);
    if (!D || Caption.empty() || IsNullRect(ObjectRect)) return;
    // The caption's own drawing (stretch kinds, light and shadow copies, glows) builds on this: the text
    // in the description's font, in the object's text area, shortened to fit.
    // The text area keeps its right margin as the object grows with the form.
    if (IsNullRect(D->TextRect)) return;
    TRect R = D->TextRect;
    R.Right = RectWidth(ObjectRect) - (RectWidth(SkinRect) - D->TextRect.Right);
    R = TRect{ObjectRect.Left + R.Left, ObjectRect.Top + R.Top, ObjectRect.Left + R.Right,
              ObjectRect.Top + R.Bottom};
    if (RectWidth(R) <= 0 || RectHeight(R) <= 0) return;
    Cnvs->Font()->SetName(D->FontName.empty() ? SkinDefaults::kFontName : D->FontName);
    if (D->FontHeight) Cnvs->Font()->SetHeight(D->FontHeight);
    Cnvs->Font()->SetStyle(D->FontStyle);
    bool Active = Parent && Parent->GetFormActive();
    Cnvs->Font()->SetColor(Active ? D->ActiveFontColor : D->FontColor);
    std::string Text = Caption;
    CorrectTextbyWidthW(Cnvs, Text, RectWidth(R));
    Cnvs->Brush()->SetStyle(bsClear);
    win::UINT Align = D->Alignment == taCenter         ? DT_CENTER
                      : D->Alignment == taRightJustify ? DT_RIGHT
                                                       : DT_LEFT;
    SPDrawSkinText(Cnvs, Text, R, Align | DT_VCENTER | DT_SINGLELINE);
}

TspSkinLabelObject::TspSkinLabelObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* L = dynamic_cast<const TspDataSkinLabel*>(AData))
        TextValue = L->TextValue;
    else if (const auto* B = dynamic_cast<const TspDataSkinBitLabel*>(AData))
        TextValue = B->TextValue;
}

void TspSkinLabelObject::SetTextValue(const std::string& Value, bool Redraw) {
    TextValue = Value;
    if (Redraw && Parent) Parent->DrawSkinObject(this);
}
