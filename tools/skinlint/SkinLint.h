#pragma once
// Checks that a skin folder gives every look the application's forms ask for, and that its geometry
// is sound: the files load through the skin model, every name the forms use resolves to a record of
// the class its control expects, every rect lies inside its picture, state looks share one size,
// tiled middles have a length, and the frame's corner points agree with its client rect. Each
// problem is one line of text, so that people who make their own skins can read the list as it is.

#include <string>
#include <vector>

// A description the application looks up by name, with the type word of the record its control
// reads (a record of another class gives the control its default look, silently).
struct TAppSkinName {
    const char* Name;
    const char* TypeWord;
};
// Every SkinDataName the application's forms set, and the default names of the controls they place.
const std::vector<TAppSkinName>& AppSkinNames();
// Frame objects both skins carry; the main window's skin also has maximise and minimise buttons.
const std::vector<TAppSkinName>& AppFrameObjects(bool MainForm);

// The rect keys of a record of this type word that give a button's place in the control (relative to
// its skinrect) rather than a rect of the picture: the button at rest is part of the control's look.
const std::vector<const char*>& ButtonPlaceKeys(const std::string& TypeWord);

inline constexpr const char* kFormSkinFile = "Skin.ini";
inline constexpr const char* kMainFormSkinFile = "MainFormSkin.ini";
inline constexpr const char* kSkinFolder = "Skins/Vantlor/";

// A picture the application shows from a file in its runtime folder: an image list is one strip of
// Count pictures of Width x Height side by side.
struct TAppPicture {
    const char* File;
    int Width;
    int Height;
    int Count;
    const char* What;
};
// The pictures the forms carry, below the runtime folder (they are not named by the environment file).
const std::vector<TAppPicture>& AppFormPictures();
// The glyphs of the player buttons under the preview, in button order (play, stop, previous chapter,
// next chapter, jump to): each a strip of two square cells, the enabled and the disabled look.
inline constexpr int kPlayerGlyphSize = 12;
inline constexpr const char* kPlayerGlyphFiles[] = {"Resources/play.bmp", "Resources/stopplay.bmp",
                                                    "Resources/previouschapter.bmp",
                                                    "Resources/nextchapter.bmp", "Resources/jumpto.bmp"};
// The pictures in front of the settings page's bars, in the order luminance gain, luminance offset,
// subtitle offset, volume; a click on one puts its bar back to the default.
inline constexpr int kSettingRowPictureSize = 16;
inline constexpr const char* kSettingRowPictures[] = {"Resources/gain.png", "Resources/offset.png",
                                                      "Resources/subtitleoffset.png", "Resources/volume.png"};
// Sizes of the pictures the environment file names whose size no key gives.
inline constexpr int kCoverWidth = 553, kCoverHeight = 260;
inline constexpr int kDVDSourceImageWidth = 160, kDVDSourceImageHeight = 300;
inline constexpr int kMainBackgroundWidth = 400, kMainBackgroundHeight = 300;
inline constexpr int kAppIconSizes[] = {16, 32, 48};

// One line per problem of one skin file ("Skin.ini: ..."); empty when the file is complete.
std::vector<std::string> LintSkinFile(const std::string& IniFileName, bool MainForm);
// Both skin files of a skin folder.
std::vector<std::string> LintSkinFolder(const std::string& Folder);
// The environment file's pictures and the forms' pictures in the runtime folder BinDir (ending in a
// separator), with the sizes the forms need; EnvIniFile is the readable environment file.
std::vector<std::string> LintRuntimePictures(const std::string& BinDir, const std::string& EnvIniFile);
