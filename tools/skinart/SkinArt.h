#pragma once
// The skin and picture generator's two halves.

#include <string>

// Draws the skin pictures into SkinFolder (ending in a separator) and writes Skin.ini and
// MainFormSkin.ini there.
void WriteSkins(const std::string& SkinFolder);
// Draws the pictures the forms carry (below BinDir/Resources/) and the pictures the environment file
// names (beside the executable, in BinDir), at the sizes the forms show them.
void WritePictures(const std::string& BinDir, const std::string& EnvIniFile);
// Where the program looks for pictures by resource name, below its own folder (PictureFolder()).
inline constexpr const char* kControlPictureFolder = "Pictures/";
// Draws the pictures the skinned controls load by resource name into Folder (ending in a separator).
void WriteControlPictures(const std::string& Folder);
