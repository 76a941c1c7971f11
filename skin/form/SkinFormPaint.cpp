// What the skin shows of a form: the frame as four bands cut from the skin picture at the form's size
// with the frame objects drawn on them, the client background and, in shaped-form mode, the whole
// window. Every piece is composed off screen and handed to the device context in block copies.
#include "skin/form/SkinBackground.h"
#include "skin/form/SkinForm.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

using namespace win;

namespace {

// The window's device context, or the one the caller gives; released at the end of the scope.
class TFrameDC {
public:
    // With a context given by the caller, FWindow stays null, and that null is what keeps the
    // destructor from releasing a context it did not get. Otherwise GetWindowDC supplies one that
    // covers the frame as well as the client, with its origin at the window's top left corner.
    TFrameDC(TCustomForm* Form, HDC Given, bool UseGiven)
        : FWindow(UseGiven ? nullptr : Form->Handle()), FDC(UseGiven ? Given : GetWindowDC(FWindow)) {}
    ~TFrameDC() {
        if (FWindow && FDC) ReleaseDC(FWindow, FDC);
    }
    // A copy would hold the same context and release it a second time.
    TFrameDC(const TFrameDC&) = delete;
    TFrameDC& operator=(const TFrameDC&) = delete;
    HDC DC() const { return FDC; }

private:
    // Must stay declared before FDC: members are initialised in declaration order, and the
    // initialiser of FDC passes FWindow to GetWindowDC.
    HWND FWindow;
    HDC FDC;
};

void Blit(HDC DC, int X, int Y, TBitmap* B) {
    if (B->Width() > 0 && B->Height() > 0)
        BitBlt(DC, X, Y, B->Width(), B->Height(), B->Canvas()->Handle(), 0, 0, SRCCOPY);
}

} // namespace

// The inactive picture is chosen only for an inactive form whose skin has a non-empty one; every
// other case gets the normal picture.
TBitmap* TspSkinForm::FramePicture() {
    TspSkinData& S = *FSkinData;
    if (GetFormActive() || !S.InActivePicture || S.InActivePicture->Empty()) return S.Picture.get();
    return S.InActivePicture.get();
}

// Works in a fixed order: the form's size, then the rectangles that follow from it, then the four
// bands, the objects on them, and last the copy to the context. A form whose recorded size fails
// FrameFits is left unpainted.
void TspSkinForm::PaintNCSkin(HDC GivenDC, bool AUseExternalDC) {
    if (!CanNCSupport() || !FSkinData->Picture) return;
    if (FFormWidth == 0 || FFormHeight == 0) RecordSize();
    if (!FrameFits(FFormWidth, FFormHeight)) return;
    CalcRects();
    CalcAllRealObjectRect();
    if (!AUseExternalDC && !FForm->HandleAllocated()) return;
    TFrameDC Frame(FForm, GivenDC, AUseExternalDC);
    HDC DC = Frame.DC();
    if (!DC) return;
    TspSkinData& S = *FSkinData;
    TBitmap* Source = FramePicture();
    TBitmap LeftB, TopB, RightB, BottomB;
    for (TBitmap* B : {&LeftB, &TopB, &RightB, &BottomB})
        B->SetPixelFormat(pf24bit);
    // The source rectangle and the skin points describe S.Picture even when Source is the inactive
    // picture, so the two pictures have to share one size and layout.
    CreateSkinBorderImages(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClientRect, NewLTPoint, NewRTPoint,
                           NewLBPoint, NewRBPoint, NewClRect, &LeftB, &TopB, &RightB, &BottomB, Source,
                           TRect{0, 0, S.Picture->Width(), S.Picture->Height()}, FFormWidth, FFormHeight,
                           S.LeftStretch, S.TopStretch, S.RightStretch, S.BottomStretch);
    for (auto& O : ObjectList) {
        if (!CanObjectTest(O->RollUp) || !O->Visible) continue;
        O->LayOut(TopB.Canvas());
        // An object that ends at or above the client's top belongs to the top band; any other goes
        // to the bottom band, none to the side bands. With NewClRect from 30 to 270, an object
        // ending at 26 is drawn on TopB, and one ending at 290 on BottomB, which is given 270 as
        // the client's bottom edge.
        if (O->ObjectRect.Bottom <= NewClRect.Top)
            O->Draw(TopB.Canvas(), false);
        else
            O->DrawOnBottomBand(BottomB.Canvas(), NewClRect.Bottom);
    }
    // The clip set below has to be undone, since the context may be the caller's and be used again
    // after this call.
    int SavedDC = SaveDC(DC);
    // Cutting the client out of the clip keeps the bands from painting over it. A client of no
    // height leaves nothing to protect.
    if (RectHeight(NewClRect) > 0)
        ExcludeClipRect(DC, NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
    TBitmap* Bands[4] = {&TopB, &LeftB, &RightB, &BottomB};
    // Same order as Bands, because both are read with one index. For a 400 by 300 form with a top
    // band 30 high, a right band 4 wide and a bottom band 5 high, the places are (0,0), (0,30),
    // (396,30) and (0,295).
    const TPoint Places[4] = {TPoint{0, 0}, TPoint{0, TopB.Height()},
                              TPoint{FFormWidth - RightB.Width(), TopB.Height()},
                              TPoint{0, FFormHeight - BottomB.Height()}};
    if (GetFormActive() || !S.AutoRenderingInActiveImage) {
        for (int I = 0; I < 4; ++I)
            Blit(DC, Places[I].X, Places[I].Y, Bands[I]);
    } else {
        DrawBandsInActive(DC, Bands, Places);
    }
    RestoreDC(DC, SavedDC);
}

// Takes the place of the plain copy for an inactive form: each non-empty band passes through its
// own effect bitmap, and that is what gets drawn at the band's place.
void TspSkinForm::DrawBandsInActive(HDC DC, TBitmap* Bands[4], const TPoint Places[4]) {
    for (int I = 0; I < 4; ++I) {
        TBitmap* B = Bands[I];
        if (B->Width() <= 0 || B->Height() <= 0) continue;
        TspEffectBmp E(B->Handle());
        ApplyInActiveEffect(E);
        E.Draw(DC, Places[I].X, Places[I].Y);
    }
}

// Changes E in place. Grey scale serves both as the effect when there is no skin data and as the
// fallback for a value without a case of its own.
void TspSkinForm::ApplyInActiveEffect(TspEffectBmp& E) const {
    switch (FSkinData ? FSkinData->InActiveEffect : ieGrayScale) {
    case ieBrightness:
        E.ChangeBrightness(0.5);
        break;
    case ieDarkness:
        E.ChangeDarkness(0.3);
        break;
    case ieNoise:
        E.AddMonoNoise(50);
        break;
    case ieSplitBlur:
        E.SplitBlur(1);
        break;
    case ieInvert:
        E.Invert();
        break;
    default:
        E.GrayScale();
        break;
    }
}

bool TspSkinForm::InActiveRendering() {
    return GetAutoRenderingInActiveImage() && !GetFormActive();
}

void TspSkinForm::PaintClientPicture(HDC DC, TBitmap* B, bool AStretch, TspStretchType AType) {
    int CW = FForm->ClientWidth();
    int CH = FForm->ClientHeight();
    if (CW <= 0 || CH <= 0) return;
    TCanvas C;
    C.SetHandle(DC);
    if (AStretch) {
        // The strips run over the window's size, wider than the client: what lies beyond is clipped.
        int WW = FFormWidth > 0 ? FFormWidth : FForm->Width();
        int WH = FFormHeight > 0 ? FFormHeight : FForm->Height();
        DrawSkinBackground(&C, B, WW, WH, true, AType);
    } else {
        DrawSkinBackground(&C, B, CW, CH, false, AType);
    }
    // Detaches the canvas from the caller's context, which stays the caller's to release.
    C.SetHandle(nullptr);
}

// Without a skin picture or a client rectangle the client is filled with the button face colour.
// Otherwise the client part of the picture is cut into a bitmap of its own, which
// PaintClientPicture spreads over the client, and the logo goes on top.
void TspSkinForm::PaintBG(HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    if (!FSkinData || !FSkinData->Picture || IsNullRect(FSkinData->ClientRect)) {
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(FForm->ClientRect());
        C.SetHandle(nullptr);
        return;
    }
    const TRect& R = FSkinData->ClientRect;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(RectWidth(R), RectHeight(R));
    B.Canvas()->CopyRect(TRect{0, 0, B.Width(), B.Height()}, FSkinData->Picture->Canvas(), R);
    // PaintClientPicture attaches a canvas of its own to the same context, so this one lets go
    // first and comes back for the logo.
    C.SetHandle(nullptr);
    PaintClientPicture(DC, &B, FSkinData->StretchEffect, FSkinData->StretchType);
    C.SetHandle(DC);
    DrawLogoBitMap(&C);
    C.SetHandle(nullptr);
}

void TspSkinForm::PaintBGPicture(HDC DC, int Index, bool AStretch, TspStretchType AType) {
    if (!FSkinData || FSkinData->Empty) return;
    // An index the skin's picture list does not hold, or a picture that failed to load, falls back to
    // the client part of the frame picture: the erase is reported done, so it must cover the client.
    TBitmap* B = Index >= 0 && Index < static_cast<int>(FSkinData->ActivePictures.size())
                     ? FSkinData->ActivePictures[static_cast<size_t>(Index)].get()
                     : nullptr;
    // PaintBG uses the skin's general stretch settings instead of AStretch and AType, and draws
    // the logo itself, hence the return.
    if (!B || B->Width() <= 0 || B->Height() <= 0) {
        PaintBG(DC);
        return;
    }
    PaintClientPicture(DC, B, AStretch, AType);
    TCanvas C;
    C.SetHandle(DC);
    DrawLogoBitMap(&C);
    C.SetHandle(nullptr);
}

void TspSkinForm::PaintBG2(HDC DC) {
    if (FSkinData)
        PaintBGPicture(DC, FSkinData->BGPictureIndex, FSkinData->StretchEffect, FSkinData->StretchType);
}

void TspSkinForm::PaintBG3(HDC DC) {
    if (FSkinData)
        PaintBGPicture(DC, FSkinData->MDIBGPictureIndex, FSkinData->MDIBGStretchEffect,
                       FSkinData->MDIBGStretchType);
}

void TspSkinForm::DrawLogoBitMap(TCanvas* C) {
    if (FLogoBitMap->Empty()) return;
    // Centres the logo, but never starts left of the client: a client 400 wide and a logo 100 wide
    // give 150, while a logo 500 wide would give -50 and is held at 0, so its left part stays in
    // view. Y follows the same rule.
    int X = std::max(0, FForm->ClientWidth() / 2 - FLogoBitMap->Width() / 2);
    int Y = std::max(0, FForm->ClientHeight() / 2 - FLogoBitMap->Height() / 2);
    // Set at each draw, so a changed LogoBitMapTransparent shows at the next paint.
    FLogoBitMap->SetTransparent(LogoBitMapTransparent);
    C->Draw(X, Y, FLogoBitMap.get());
}

// Size and rectangles are renewed first because CreateSkinImage takes the New points and the form
// size from them. FSkinData must be set.
void TspSkinForm::CreateRealBitMap(TBitmap* B, TBitmap* SB) {
    TspSkinData& S = *FSkinData;
    RecordSize();
    CalcRects();
    B->SetPixelFormat(pf24bit);
    CreateSkinImage(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.ClientRect, NewLTPoint, NewRTPoint,
                    NewLBPoint, NewRBPoint, NewClRect, B, SB, TRect{0, 0, SB->Width(), SB->Height()},
                    FFormWidth, FFormHeight, true, S.LeftStretch, S.TopStretch, S.RightStretch,
                    S.BottomStretch, S.StretchEffect, S.StretchType);
}

// Builds the whole window in B, first the skin or roll-up picture, then the objects, then the size
// grip, and shows it with a single draw so that no half-finished stage appears on screen.
void TspSkinForm::Paint(HDC DC) {
    if (FFormWidth == 0) RecordSize();
    TCanvas C;
    C.SetHandle(DC);
    if (!FSkinInUse) {
        C.Brush()->SetColor(clBtnFace);
        C.Pen()->SetColor(clBlack);
        C.Rectangle(FForm->ClientRect());
        C.SetHandle(nullptr);
        return;
    }
    TspSkinData& S = *FSkinData;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    bool RolledPicture = RollUpState && S.RollUpPicture && !S.RollUpPicture->Empty();
    if (!RolledPicture) {
        // With both corner points at zero there is nothing to fit to the form's size, and the
        // picture is used as it is.
        if (S.LTPoint.X || S.LTPoint.Y || S.RBPoint.X || S.RBPoint.Y)
            CreateRealBitMap(&B, S.Picture.get());
        else
            B.Assign(S.Picture.get());
    } else if (S.RollUpLeftPoint.X < S.RollUpRightPoint.X) {
        // The second argument is the width of the right end, not a position: for a picture 200
        // wide with roll-up points at 20 and 170, the ends passed are 20 and 30. Only the form's
        // width is used; the height remains the picture's.
        CreateHSkinImage(S.RollUpLeftPoint.X, S.RollUpPicture->Width() - S.RollUpRightPoint.X, &B,
                         S.RollUpPicture.get(),
                         TRect{0, 0, S.RollUpPicture->Width(), S.RollUpPicture->Height()}, FForm->Width(),
                         S.RollUpPicture->Height(), true);
    } else {
        B.Assign(S.RollUpPicture.get());
    }
    for (auto& O : ObjectList)
        if (O->Visible && CanObjectTest(O->RollUp)) O->Draw(B.Canvas(), false);
    if (WindowState == wsNormal && !S.StatusBarName.empty() && !IsNullRect(SizeGripRect)) {
        int I = S.GetControlIndex(S.StatusBarName);
        if (I >= 0) {
            const auto* D = S.CtrlList[static_cast<size_t>(I)].get();
            // Null when the named control is of another type, in which case no grip is drawn.
            const auto* SB = dynamic_cast<const TspDataSkinPanelControl*>(D);
            if (SB && !IsNullRect(SB->GripperRect) && D->PictureIndex >= 0 &&
                D->PictureIndex < static_cast<int>(S.ActivePictures.size())) {
                TBitmap G;
                G.SetPixelFormat(pf24bit);
                G.SetSize(RectWidth(SB->GripperRect), RectHeight(SB->GripperRect));
                G.Canvas()->CopyRect(TRect{0, 0, G.Width(), G.Height()},
                                     S.ActivePictures[static_cast<size_t>(D->PictureIndex)]->Canvas(),
                                     SB->GripperRect);
                if (SB->GripperTransparent) {
                    G.SetTransparent(true);
                    G.SetTransparentColor(SB->GripperTransparentColor);
                }
                B.Canvas()->Draw(SizeGripRect.Left, SizeGripRect.Top, &G);
            }
        }
    }
    C.Draw(0, 0, &B);
    C.SetHandle(nullptr);
}

// Redraws one object straight on the window, without composing the frame again. A form with a
// skinned frame needs the window context to reach outside the client; a shaped form draws through
// its client context.
void TspSkinForm::DrawSkinObject(TspActiveSkinObject* AObject) {
    if (!CanObjectTest(AObject->RollUp) || !FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        if ((IsMDIChild() && WindowState == wsMaximized) || FForm->BorderStyle() == bsNone) return;
        // Declared before the canvas so that it is destroyed after it, and the context outlives
        // its user.
        TFrameDC Frame(FForm, nullptr, false);
        TCanvas C;
        C.SetHandle(Frame.DC());
        AObject->Draw(&C, true);
        C.SetHandle(nullptr);
    } else {
        HDC DC = GetDC(FForm->Handle());
        TCanvas C;
        C.SetHandle(DC);
        AObject->Draw(&C, true);
        C.SetHandle(nullptr);
        ReleaseDC(FForm->Handle(), DC);
    }
}

void TspSkinForm::GetIconSize(int& IX, int& IY) {
    IX = GetSystemMetrics(SM_CXSMICON);
    IY = GetSystemMetrics(SM_CYSMICON);
    // GetSystemMetrics gives 0 when it fails; the size of a caption button then stands in, for
    // each direction separately.
    if (IX == 0) IX = GetSystemMetrics(SM_CXSIZE);
    if (IY == 0) IY = GetSystemMetrics(SM_CYSIZE);
}

// The icon is made once and kept. FIconMade is set before the attempt, so a failed one is not
// repeated and later calls return whatever FIcon holds.
HICON TspSkinForm::GetIcon() {
    if (FIconMade) return FIcon;
    FIconMade = true;
    int W, H;
    GetIconSize(W, H);
    HICON Source = FForm->Icon();
    bool Owned = false;
    if (!Source && Application) Source = Application->Icon();
    if (!Source) {
        Source = LoadIcon(0, IDI_APPLICATION);
        Owned = true;
    }
    // A copy at the small icon size, so FIcon does not depend on the form's or application's icon
    // staying alive. The flag lets the system reload the image from its resource in the size
    // nearest to W by H rather than scale the loaded one.
    if (Source) FIcon = static_cast<HICON>(CopyImage(Source, IMAGE_ICON, W, H, LR_COPYFROMRESOURCE));
    if (Owned && Source) DestroyIcon(Source);
    return FIcon;
}

// Asks for the same size GetIcon copied to, so the icon is normally drawn without scaling; with no
// icon nothing is drawn.
void TspSkinForm::DrawFormIcon(TCanvas* C, int X, int Y) {
    HICON I = GetIcon();
    if (!I) return;
    int W, H;
    GetIconSize(W, H);
    DrawIconEx(C->Handle(), X, Y, I, W, H, 0, nullptr, DI_NORMAL);
}

void TspSkinForm::CorrectCaptionText(TCanvas* C, std::string& S, int W) {
    CorrectTextbyWidthW(C, S, W);
}
