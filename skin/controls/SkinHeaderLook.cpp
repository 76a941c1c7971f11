#include "skin/controls/SkinHeaderLook.h"

#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"

TBitmap* HeaderPicture(TspSkinData* SD, int Index) {
    if (!SD || Index < 0 || Index >= static_cast<int>(SD->ActivePictures.size())) return nullptr;
    return SD->ActivePictures[static_cast<size_t>(Index)].get();
}

// Composes the area R of the picture to W x H: nine slices when the description has bottom corners,
// else a horizontal strip of the picture's height stretched onto the target. Open composes without
// a right end (the header's empty rest).
void ComposeHeaderPicture(TBitmap* B, TBitmap* Picture, const TspDataSkinButtonControl& D, const TRect& R,
                          int W, int H, bool Open) {
    B->SetSize(W, H);
    if (!Picture || IsNullRect(R)) return;
    const int Dx = W - R.Width(), Dy = H - R.Height();
    if (D.LBPoint.X != 0 || D.LBPoint.Y != 0) {
        const TPoint NewRT{D.RTPoint.X + Dx, D.RTPoint.Y};
        const TPoint NewLB{D.LBPoint.X, D.LBPoint.Y + Dy};
        const TPoint NewRB{D.RBPoint.X + Dx, D.RBPoint.Y + Dy};
        const TRect NewCl{D.ClientRect.Left, D.ClientRect.Top, D.ClientRect.Right + Dx,
                          D.ClientRect.Bottom + Dy};
        auto Compose = Open ? CreateSkinImage2 : CreateSkinImage;
        Compose(D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClientRect, D.LTPoint, NewRT, NewLB, NewRB,
                NewCl, B, Picture, R, W, H, true, D.LeftStretch, D.TopStretch, D.RightStretch,
                D.BottomStretch, D.StretchEffect, D.StretchType);
        return;
    }
    TBitmap Strip;
    Strip.SetSize(W, R.Height());
    if (Open)
        CreateHSkinImage2(D.LTPoint.X, R.Width() - D.RTPoint.X, &Strip, Picture, R, W, R.Height(),
                          D.StretchEffect);
    else
        CreateHSkinImage(D.LTPoint.X, R.Width() - D.RTPoint.X, &Strip, Picture, R, W, R.Height(),
                         D.StretchEffect);
    B->Canvas()->StretchDraw(TRect{0, 0, W, H}, &Strip);
}

void FramedFill(TCanvas* C, const TRect& R, TColor Frame, TColor Fill) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Fill);
    C->FillRect(R);
    C->Brush()->SetColor(Frame);
    C->FrameRect(R);
}
