#include "app/base/PictureFile.h"

#include "platform/core/Files.h"
#include "platform/gui/Image.h"

#include <string>

void LoadPictureFile(TImage* Image, const char* RelativePath) {
    const std::string Path = ExecutableFolder() + RelativePath;
    if (!FileExists(Path)) return;
    // The picture's clear parts show the control behind it: a skinned panel paints its face only
    // around the controls that say they cover their place.
    Image->SetTransparent(true);
    Image->Picture()->LoadFromFile(Path);
}
