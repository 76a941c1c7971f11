#include "skin/model/SkinPictures.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"

namespace {
constexpr int kStoredJpegQuality = 95;
} // namespace

std::unique_ptr<TBitmap> NewSkinPicture() {
    return std::make_unique<TBitmap>();
}

namespace {
// The kind is the picture's own: a ".jpg" in the skin folder's path says nothing about it.
bool IsJpegPicture(const std::string& FileName) {
    return IsJpegFile(ExtractFileName(FileName));
}
} // namespace

void LoadSkinPicture(TBitmap* Bitmap, const std::string& FileName) {
    if (IsJpegPicture(FileName))
        LoadFromJpegFile(Bitmap, FileName);
    else
        Bitmap->LoadFromFile(FileName);
}

void SaveSkinPicture(TBitmap* Bitmap, const std::string& FileName) {
    // Names may hold a sub-folder of the skin folder.
    ForceDirectories(ExtractFilePath(FileName));
    if (!IsJpegPicture(FileName)) {
        Bitmap->SaveToFile(FileName);
        return;
    }
    // A picture stored under a JPEG name is a JPEG file, so that the folder loads again.
    TFileStream F(FileName, fmCreate);
    gdi::WriteJpeg(F, *Bitmap->Surface(), kStoredJpegQuality);
}

void ReadBitmapImage(TBitmap* Bitmap, TStream* Stream) {
    Bitmap->LoadFromStream(Stream);
}

void WriteBitmapImage(TBitmap* Bitmap, TStream* Stream) {
    Bitmap->SaveToStream(Stream);
}

bool IsPictureEmpty(const TBitmap* Bitmap) {
    return Bitmap->Empty();
}

void EmptyPicture(TBitmap* Bitmap) {
    Bitmap->SetSize(0, 0);
}
