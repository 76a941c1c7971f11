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

void TspActiveSkinObject::DrawMorph(TCanvas* Cnvs, TCanvas* NormalFrom, TRect NormalRect, TCanvas* ActiveFrom,
                                    TRect ActiveRect) {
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
    EA.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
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

TspSkinButtonObject::TspSkinButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* B = dynamic_cast<const TspDataSkinButton*>(AData)) {
        GroupIndex = B->GroupIndex;
        DownRect = B->DownRect;
        DisableSkinRect = B->DisableSkinRect;
    }
}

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

bool TspSkinButtonObject::CanMorphing() {
    if (MenuItem && Down) return false;
    return TspActiveSkinObject::CanMorphing();
}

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

void TspSkinButtonObject::SetDown(bool Value) {
    Down = Value;
    auto DrawNow = [this] {
        if (Parent) Parent->DrawSkinObject(this);
    };
    if (MenuItem && !HasDownLook()) {
        // A menu button shows its hover look while its menu is open.
        if (Value) {
            Active = MouseIn = true;
            if (EnableMorphing()) MorphKf = 1;
            DrawNow();
        } else {
            DrawNow();
            if (EnableMorphing()) Redraw();
        }
        return;
    }
    if (!HasDownLook()) {
        if (Value) ReleaseGroup();
        return;
    }
    if (Value) {
        if (EnableMorphing()) MorphKf = 1;
        DrawNow();
        ReleaseGroup();
        return;
    }
    if (GroupIndex != -1 || MenuItem) MouseIn = false;
    if (EnableMorphing()) DrawNow();
    Redraw();
}

void TspSkinButtonObject::TrackMenu() {
    if (!MenuItem || !Parent) return;
    if (Parent->OnObjectCommand) Parent->OnObjectCommand(this, cmDefault);
}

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

void TspSkinButtonObject::MouseEnter() {
    Active = MouseIn = true;
    if (!HasDownLook() || !Down) {
        if (HasActiveLook()) Redraw();
        if (MenuItem) ShowLayer();
    } else if (GroupIndex == -1 && Parent) {
        Parent->DrawSkinObject(this);
    }
    if (Parent) Parent->MouseEnterEvent(IDName);
    if (!MenuItem) ShowLayer();
}

void TspSkinButtonObject::MouseLeave() {
    Active = false;
    if (MenuItem && Down && !HasDownLook()) {
        MouseIn = false;
    } else if (!(Down && HasDownLook() && (MenuItem || GroupIndex != -1))) {
        MouseIn = false;
        if (EnableMorphing() && Down) MorphKf = 1;
        if (HasActiveLook() || (HasDownLook() && GroupIndex == -1)) Redraw();
        if (MenuItem) HideLayer();
    }
    if (Parent) Parent->MouseLeaveEvent(IDName);
    if (!MenuItem) HideLayer();
}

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
    NormalHint = Hint;
}

bool TspSkinStdButtonObject::RestoreState() const {
    if (!Parent) return false;
    return (Command == cmMaximize && Parent->WindowState == wsMaximized) ||
           (Command == cmMinimize && Parent->WindowState == wsMinimized) ||
           (Command == cmRollUp && Parent->RollUpState);
}

bool TspSkinStdButtonObject::IsFormIcon() const {
    return Command == cmSysMenu && Skinned && SkinRectInAPicture && Parent && Parent->ShowIcon();
}

bool TspSkinStdButtonObject::InActiveMask(int X, int Y) {
    return IsFormIcon() || TspSkinButtonObject::InActiveMask(X, Y);
}

bool TspSkinStdButtonObject::CanMorphing() {
    return !IsFormIcon() && TspSkinButtonObject::CanMorphing();
}

void TspSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!Skinned || !Parent || !Parent->SkinInUse()) {
        DefaultDraw(Cnvs);
        return;
    }
    if (!SkinUsable()) return;
    if (IsFormIcon()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        MorphKf = 0;
        return;
    }
    if (!RestoreState() || IsNullRect(RestoreRect) || !Enabled || !ActivePicture) {
        TspSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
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
    Cnvs->CopyRect(ObjectRect, From,
                   MouseIn && !IsNullRect(RestoreActiveRect) ? RestoreActiveRect : RestoreRect);
}

void TspSkinStdButtonObject::DoCommand() {
    if (!Parent || !Parent->Form()) return;
    if (Parent->OnObjectCommand)
        Parent->OnObjectCommand(this, Command);
    else if (Command == cmClose)
        Parent->Form()->Close();
}

void TspSkinStdButtonObject::MouseDown(int, int, TMouseButton Button) {
    if (!Enabled || Button != mbLeft || Down) return;
    SetDown(true);
    // The system menu opens on the press.
    if (Command == cmSysMenu && Parent && Parent->OnObjectCommand) Parent->OnObjectCommand(this, cmSysMenu);
}

void TspSkinStdButtonObject::MouseUp(int X, int Y, TMouseButton Button) {
    bool Run = MouseIn && Button == mbLeft && Command != cmSysMenu && Command != cmDefault;
    if (Command == cmClose) {
        // The release is reported before the form goes.
        TspSkinButtonObject::MouseUp(X, Y, Button);
        if (Run) DoCommand();
        return;
    }
    if (Run) DoCommand();
    TspSkinButtonObject::MouseUp(X, Y, Button);
}

void TspSkinStdButtonObject::DblClick() {
    if (Command == cmSysMenu && Parent && Parent->Form()) Parent->Form()->Close();
}

void TspSkinStdButtonObject::MouseEnter() {
    if (Command != cmDefault) Hint = !RestoreHint.empty() && RestoreState() ? RestoreHint : NormalHint;
    TspSkinButtonObject::MouseEnter();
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
