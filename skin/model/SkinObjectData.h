#pragma once
// Descriptions of the objects a skin draws on a form's frame (SKINOBJECTS entries) and of the named
// picture areas (SKINAREAS). Each description reads and writes its own INI section, named by its
// IDName; it holds values only and draws nothing.

#include "skin/model/SkinRecord.h"

#include "platform/core/Object.h"

#include <memory>
#include <string>

class TCustomIniFile;
class TStringList;

class TspDataSkinObject : public TObject {
public:
    explicit TspDataSkinObject(const std::string& AIDName);

    // Reads the section named IDName; missing keys take their defaults.
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    // Erases the section named IDName and writes every key.
    virtual void SaveToFile(TCustomIniFile* IniFile);

    static const TspRecordClass<TspDataSkinObject>& Class();
    virtual const TspRecordClass<TspDataSkinObject>& RecordClass() const { return Class(); }
    // Copies every value of a description of the same class (EConvertError for another class).
    void Assign(const TspDataSkinObject& Source);
    // Whether Other is of the same class with the same name and values.
    bool SameValues(const TspDataSkinObject& Other) const;

    std::string IDName;
    std::string Hint;
    bool RollUp = false;
    int ActivePictureIndex = -1;
    int ActiveMaskPictureIndex = -1;
    bool SkinRectInAPicture = false;
    int CursorIndex = -1;
    TRect SkinRect{};
    TRect ActiveSkinRect{};
    TRect InActiveSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    int GlowLayerPictureIndex = -1;
    int GlowLayerMaskPictureIndex = -1;
    int GlowLayerOffsetX = 0;
    int GlowLayerOffsetY = 0;
    int GlowLayerAlphaBlendValue = 255;
};

// An object the application draws itself: only its place, its roll-up flag and its cursor are read.
class TspDataUserObject : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
};

class TspDataSkinButton : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    TRect DownRect{};
    TRect DisableSkinRect{};
    int GroupIndex = -1;
};

class TspDataSkinStdButton : public TspDataSkinButton {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinButton::TspDataSkinButton;
    TStdCommand Command = cmClose;
    TRect RestoreRect{};
    TRect RestoreActiveRect{};
    TRect RestoreDownRect{};
    TRect RestoreInActiveRect{};
    std::string RestoreHint;
};

class TspDataSkinMainMenuBarButton : public TspDataSkinStdButton {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinStdButton::TspDataSkinStdButton;
};

class TspDataSkinCaption : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    bool DefaultCaption = false;
    TRect TextRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TAlignment Alignment = TAlignment(0);
    bool Shadow = false;
    TColor ShadowColor = 0;
    bool Light = false;
    TColor LightColor = 0;
    TColor ActiveLightColor = 0;
    TColor ActiveShadowColor = 0;
    TRect FrameRect{};
    TRect ActiveFrameRect{};
    TRect FrameTextRect{};
    int FrameLeftOffset = 0;
    int FrameRightOffset = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 0;
    bool InActiveAnimation = false;
    bool FullFrame = false;
    bool VistaGlowEffect = false;
    bool VistaGlowInActiveEffect = false;
    bool GlowEffect = false;
    bool GlowInActiveEffect = false;
    int GlowSize = 0;
    TColor GlowColor = 0;
    TColor GlowActiveColor = 0;
    int GlowOffset = 0;
    bool ReflectionEffect = false;
    TColor ReflectionColor = 0;
    TColor ReflectionActiveColor = 0;
    int ReflectionOffset = 0;
};

// A track bar on the frame; its looks never morph.
class TspDataSkinTrackBar : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TPoint BeginPoint{};
    TPoint EndPoint{};
    int MinValue = 0;
    int MaxValue = 0;
    bool MouseDownChangeValue = false;
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
};

class TspDataSkinGauge : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int MinValue = 0;
    int MaxValue = 0;
    bool Vertical = false;
};

class TspDataSkinFrameGaugeObject : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int MinValue = 0;
    int MaxValue = 0;
    int CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;
};

class TspDataSkinFrameRegulatorObject : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int MinValue = 0;
    int MaxValue = 0;
    int CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;
    TRegulatorKind Kind = rkRound;
};

class TspDataSkinLabel : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TAlignment Alignment = TAlignment(0);
    std::string TextValue;
};

// Text drawn from a strip of symbol pictures; it never morphs.
class TspDataSkinBitLabel : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    explicit TspDataSkinBitLabel(const std::string& AIDName);
    ~TspDataSkinBitLabel() override;
    std::string TextValue;
    int SymbolWidth = 0;
    int SymbolHeight = 0;
    std::unique_ptr<TStringList> Symbols; // the characters of each row of the strip
    bool Transparent = false;
    TColor TransparentColor = 0xFF00FF;
};

class TspDataSkinSwitch : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
};

// An animated object that can also act as a caption button; it never morphs.
class TspDataSkinAnimate : public TspDataSkinObject {
    SP_RECORD_CLASS_DECL(TspDataSkinObject)
public:
    using TspDataSkinObject::TspDataSkinObject;
    int CountFrames = 0;
    bool Cycle = false;
    bool ButtonStyle = false;
    int TimerInterval = 0;
    TStdCommand Command = cmClose;
    TRect DownSkinRect{};
    TRect RestoreRect{};
    TRect RestoreActiveRect{};
    TRect RestoreDownRect{};
    TRect RestoreInActiveRect{};
    std::string RestoreHint;
};

// A named rectangle of the frame picture (SKINAREAS entry).
class TspDataSkinArea : public TObject {
public:
    TspDataSkinArea(const std::string& AIDName, const TRect& AR) : IDName(AIDName), AreaRect(AR) {}
    std::string IDName;
    TRect AreaRect{};
};

// The hint a button shows while its form is in the state the button reverses, when the skin gives
// none: "Restore" for the maximize, minimize and roll-up buttons with their usual hints.
std::string DefaultRestoreHint(const std::string& Hint, TStdCommand Command);
