#pragma once
// How the skin model reads and writes its pictures: files whose own name (not their folder's path) is
// a JPEG name (IsJpegFile) are JPEG files, all others BMP files; pictures inside compressed skins are BMP
// file images.

#include <memory>
#include <string>

class TBitmap;
class TStream;

std::unique_ptr<TBitmap> NewSkinPicture();
// Raises the platform's picture or file error when the file is missing or not of its kind.
void LoadSkinPicture(TBitmap* Bitmap, const std::string& FileName);
void SaveSkinPicture(TBitmap* Bitmap, const std::string& FileName);
// One BMP file image at the stream's position; the stream is left right after it.
void ReadBitmapImage(TBitmap* Bitmap, TStream* Stream);
void WriteBitmapImage(TBitmap* Bitmap, TStream* Stream);
bool IsPictureEmpty(const TBitmap* Bitmap);
void EmptyPicture(TBitmap* Bitmap);
