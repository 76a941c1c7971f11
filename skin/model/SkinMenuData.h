#pragma once
// Looks of popup menu items and main menu bar items (SKINOBJECTS entries), of the popup menu and hint
// windows (POPUPWINDOW, HINTWINDOW) and the ten system colours of a skin (SKINCOLORS).

#include "skin/model/SkinObjectData.h"

class TspDataSkinMenuItem : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int ItemLeftOffset = 0;
    int ItemRightOffset = 0;
    TRect DividerRect{};
    int DividerLeftOffset = 0;
    int DividerRightOffset = 0;
    TRect TextRect{};
    TRect ImageRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor UnEnabledFontColor = 0;
    bool StretchEffect = false;
    bool InActiveStretchEffect = false;
    bool DividerStretchEffect = false;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 0;
    bool InActiveAnimation = false;
    bool UseImageColor = false;
    TColor ImageColor = 0;
    TColor ActiveImageColor = 0;
    bool InActiveTransparent = false;
    TRect CheckImageRect{};
    TRect ActiveCheckImageRect{}; // the normal check image when the skin gives none
    TRect RadioImageRect{};
    TRect ActiveRadioImageRect{}; // likewise
    TRect ArrowImageRect{};
    TRect ActiveArrowImageRect{}; // likewise
};

class TspDataSkinMainMenuItem : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int ItemLeftOffset = 0;
    int ItemRightOffset = 0;
    TRect DownRect{};
    TRect TextRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DownFontColor = 0;
    TColor UnEnabledFontColor = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 0;
    bool InActiveAnimation = false;
};

class TspDataSkinMainMenuBarItem : public TspDataSkinMainMenuItem {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinMainMenuItem::TspDataSkinMainMenuItem;
};

// The frame of popup menu windows (section POPUPWINDOW).
class TspDataSkinPopupWindow : public TObject {
public:
    static constexpr const char* kSectionName = "POPUPWINDOW";
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    static const TspFieldLayer<TspDataSkinPopupWindow>& Fields();
    void Assign(const TspDataSkinPopupWindow& Source) { CopyFields(Fields(), *this, Source); }
    bool SameValues(const TspDataSkinPopupWindow& Other) const { return EqualFields(Fields(), *this, Other); }

    int WindowPictureIndex = -1;
    int MaskPictureIndex = -1;
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    int CursorIndex = -1;
    TRect ItemsRect{};
    TColor ScrollArrowColor = 0;
    TColor ScrollArrowActiveColor = 0;
    bool LeftStretch = false;
    bool RightStretch = false;
    bool TopStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
};

// The frame and font of hint windows (section HINTWINDOW).
class TspDataSkinHintWindow : public TObject {
public:
    static constexpr const char* kSectionName = "HINTWINDOW";
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    static const TspFieldLayer<TspDataSkinHintWindow>& Fields();
    void Assign(const TspDataSkinHintWindow& Source) { CopyFields(Fields(), *this, Source); }
    bool SameValues(const TspDataSkinHintWindow& Other) const { return EqualFields(Fields(), *this, Other); }

    int WindowPictureIndex = -1;
    int MaskPictureIndex = -1;
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClientRect{};
    std::string FontName = "Arial";
    int FontHeight = 12; // before any skin is loaded; a skin without the key gives 14
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool LeftStretch = false;
    bool RightStretch = false;
    bool TopStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
};

// The ten system colours of a skin (section SKINCOLORS). A skin that lacks a key gets black for it.
class TspSkinColors : public TObject {
public:
    static constexpr const char* kSectionName = "SKINCOLORS";
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    // The platform's system colours of the same names.
    void SetColorsToDefault();
    static const TspFieldLayer<TspSkinColors>& Fields();
    void Assign(const TspSkinColors& Source) { CopyFields(Fields(), *this, Source); }
    bool SameValues(const TspSkinColors& Other) const { return EqualFields(Fields(), *this, Other); }

    TColor cBtnFace = 0;
    TColor cBtnText = 0;
    TColor cWindow = 0;
    TColor cWindowText = 0;
    TColor cHighLight = 0;
    TColor cHighLightText = 0;
    TColor cBtnHighLight = 0;
    TColor cBtnShadow = 0;
    TColor c3DLight = 0;
    TColor c3DDkShadow = 0;
};
