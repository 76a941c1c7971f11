#include "skin/form/SkinFrameObjects.h"

#include "skin/form/SkinForm.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinText.h"

using namespace win;

TspActiveSkinObject::TspActiveSkinObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : Parent(AParent), Data(AData) {
    if (!AData) return;
    IDName = AData->IDName;
    SkinRect = AData->SkinRect;
    ObjectRect = AData->SkinRect;
    SkinRectInAPicture = AData->SkinRectInAPicture;
    RollUp = AData->RollUp;
}

TBitmap* TspActiveSkinObject::OwnPicture() const {
    TspSkinData* S = Parent ? Parent->SkinData() : nullptr;
    if (!S || !Data) return nullptr;
    int I = Data->ActivePictureIndex;
    if (I < 0 || I >= static_cast<int>(S->ActivePictures.size())) return nullptr;
    return S->ActivePictures[static_cast<size_t>(I)].get();
}

void TspActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate) {
    // The resting look of an object that lies on the frame picture is already part of the bands; only
    // an object drawn from a picture of its own, or drawn alone, copies its piece.
    TspSkinData* S = Parent ? Parent->SkinData() : nullptr;
    if (!S || !Data || IsNullRect(SkinRect)) return;
    TBitmap* Source = SkinRectInAPicture ? OwnPicture() : (UpDate ? S->Picture.get() : nullptr);
    if (!Source) return;
    Cnvs->CopyRect(ObjectRect, Source->Canvas(), SkinRect);
}

TspSkinStdButtonObject::TspSkinStdButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData,
                                               TStdCommand ACommand)
    : TspActiveSkinObject(AParent, AData), Command(ACommand) {}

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

// The base object is a plain rectangle that shows hover and press; the object kinds refine this.
bool TspActiveSkinObject::InActiveMask(int, int) {
    return true;
}
void TspActiveSkinObject::MouseEnter() {
    Active = true;
}
void TspActiveSkinObject::MouseLeave() {
    Active = false;
    Down = false;
}
void TspActiveSkinObject::MouseDown(int, int, TMouseButton Button) {
    if (Button == mbLeft) Down = true;
}
void TspActiveSkinObject::MouseUp(int, int, TMouseButton Button) {
    if (Button == mbLeft) Down = false;
}
void TspActiveSkinObject::MouseMove(int, int) {}
void TspActiveSkinObject::DblClick() {}
