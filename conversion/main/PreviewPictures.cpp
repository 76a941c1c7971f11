#include "conversion/main/PreviewPictures.h"

#include "platform/gdi/Bitmap32.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/Image.h"

void FitBannerPicture(TImage* Strip, TGraphic* Picture) {
    if (Picture == nullptr || Picture->Empty()) return;
    const int Width = Strip->Width(), Own = Picture->Width(), Height = Picture->Height();
    // Never scaled: a strip's height is the picture's, so any scaling would squeeze it, and scaling
    // what was shown before blurs it a little more at each size.
    Strip->SetStretch(false);
    if (Width <= Own) {
        if (Strip->Picture()->Graphic() == nullptr || Strip->Picture()->Width() != Own)
            Strip->Picture()->Assign(Picture);
        return;
    }
    if (Strip->Picture()->Width() == Width) return;
    TBitmap Wide;
    Wide.SetSize(Width, Height);
    Wide.Canvas()->Draw(0, 0, Picture);
    Wide.Canvas()->CopyRect(TRect(Own, 0, Width, Height), Wide.Canvas(), TRect(Own - 1, 0, Own, Height));
    Strip->Picture()->Assign(&Wide);
}

void CentrePicture(TBitmap32& Out, const TspPngImage& Picture, int Width, int Height) {
    TBitmap32 Own(Picture.Width(), Picture.Height());
    for (int Y = 0; Y < Picture.Height(); ++Y)
        for (int X = 0; X < Picture.Width(); ++X)
            Own.SetPixel(X, Y, Picture.Pixel32(X, Y) | 0xFF000000u);
    Out.SetSize(Width, Height);
    Out.Clear(Own.Pixel(0, 0));
    Out.Draw((Width - Own.Width()) / 2, (Height - Own.Height()) / 2, Own);
}
