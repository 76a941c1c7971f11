#pragma once
// The skin and picture generator's two halves.

#include <string>

// Draws the skin pictures into SkinFolder (ending in a separator) and writes Skin.ini and
// MainFormSkin.ini there.
void WriteSkins(const std::string& SkinFolder);
// Draws the pictures the forms carry (below BinDir/Resources/) and the pictures the environment file
// names (beside the executable, in BinDir), at the sizes the forms show them.
void WritePictures(const std::string& BinDir, const std::string& EnvIniFile);
