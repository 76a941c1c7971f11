#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"

void LoadFromJpegStream(TBitmap* Bitmap, TStream* Stream) {
    // The decoded 24-bit picture reaches the bitmap as a bitmap image, so the bitmap takes its size
    // and pixels exactly.
    const auto Picture = gdi::ReadJpeg(*Stream);
    TMemoryStream Image;
    gdi::WriteBmp(Image, *Picture);
    Image.SetPosition(0);
    Bitmap->LoadFromStream(&Image);
}

void LoadFromJpegFile(TBitmap* Bitmap, const std::string& FileName) {
    WithFileNamedInErrors(FileName, [&] {
        TFileStream F(FileName, fmOpenRead);
        LoadFromJpegStream(Bitmap, &F);
    });
}
