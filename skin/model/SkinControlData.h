#pragma once
// Descriptions of skinned controls (SKINCONTROLS entries): the two base records and the records of
// buttons, check and radio boxes, labels, panels, bevels, splitters, gauges, track bars and the
// frame-strip controls. A control finds its record by its SkinDataName and copies what it needs.

#include "skin/model/SkinRecord.h"

#include "platform/core/Object.h"

#include <memory>
#include <string>

class TCustomIniFile;
class TStringList;

class TspDataSkinControl : public TObject {
public:
    explicit TspDataSkinControl(const std::string& AIDName);

    // Reads the section named IDName; missing keys take their defaults.
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    // Erases the section named IDName and writes every key.
    virtual void SaveToFile(TCustomIniFile* IniFile);

    static const TspRecordClass<TspDataSkinControl>& Class();
    virtual const TspRecordClass<TspDataSkinControl>& RecordClass() const { return Class(); }
    // Copies every value of a record of the same class (EConvertError for another class).
    void Assign(const TspDataSkinControl& Source);
    // Whether Other is of the same class with the same name and values.
    bool SameValues(const TspDataSkinControl& Other) const;

    std::string IDName;
    int PictureIndex = -1;
    int MaskPictureIndex = -1;
    int CursorIndex = -1;
    TRect SkinRect{};
};

// Base of the records whose controls resize their image by the nine-slice rules.
class TspDataSkinCustomControl : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClientRect{};
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
};

class TspDataSkinButtonControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DisabledFontColor = 0;
    TColor DownFontColor = 0;
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ActiveSkinRect{};
    TRect DownSkinRect{};
    TRect FocusedSkinRect{};
    TRect DisabledSkinRect{};
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 0;
    bool ShowFocus = false;
    TRect MenuMarkerFlatRect{};
    TRect MenuMarkerRect{};
    TRect MenuMarkerActiveRect{};
    TRect MenuMarkerDownRect{};
    TColor MenuMarkerTransparentColor = 0;
    int GlowLayerPictureIndex = 0;
    int GlowLayerMaskPictureIndex = 0;
    int GlowLayerOffsetLeft = 0;
    int GlowLayerOffsetTop = 0;
    int GlowLayerOffsetRight = 0;
    int GlowLayerOffsetBottom = 0;
    int GlowLayerShowOffsetX = 0;
    int GlowLayerShowOffsetY = 0;
    int GlowLayerAlphaBlendValue = 0;
};

class TspDataSkinMenuButtonControl : public TspDataSkinButtonControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinButtonControl::TspDataSkinButtonControl;
    TRect TrackButtonRect{};
};

// One record kind serves check boxes and radio boxes.
class TspDataSkinCheckRadioControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor UnEnabledFontColor = 0;
    TColor FrameFontColor = 0;
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ActiveSkinRect{};
    TRect CheckImageArea{};
    TRect TextArea{};
    TRect CheckImageRect{};
    TRect UnCheckImageRect{};
    TRect ActiveCheckImageRect{};
    TRect ActiveUnCheckImageRect{};
    TRect UnEnabledCheckImageRect{};
    TRect UnEnabledUnCheckImageRect{};
    TRect GrayedCheckImageRect{};
    TRect ActiveGrayedCheckImageRect{};
};

class TspDataSkinStdLabelControl : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
};

class TspDataSkinLabelControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
};

// A label whose characters are cut from a strip of symbol images.
class TspDataSkinBitLabelControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    explicit TspDataSkinBitLabelControl(const std::string& AIDName);
    ~TspDataSkinBitLabelControl() override;
    TRect SkinTextRect{};
    int SymbolWidth = 0;
    int SymbolHeight = 0;
    std::unique_ptr<TStringList> Symbols;
};

class TspDataSkinPanelControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    int BGPictureIndex = 0;
    TRect CaptionRect{};
    TAlignment Alignment = TAlignment(0);
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TRect CheckImageRect{};
    TRect UnCheckImageRect{};
    TRect MarkFrameRect{};
    TRect FrameRect{};
    TRect FrameTextRect{};
    int FrameLeftOffset = 0;
    int FrameRightOffset = 0;
    TRect GripperRect{};
    bool GripperTransparent = false;
    TColor GripperTransparentColor = 0;
};

class TspDataSkinBevel : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TColor LightColor = 0;
    TColor DarkColor = 0;
};

class TspDataSkinSplitterControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect GripperRect{};
    bool GripperTransparent = false;
    TColor GripperTransparentColor = 0;
};

class TspDataSkinGaugeControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ProgressArea{};
    TRect ProgressRect{};
    int BeginOffset = 0;
    int EndOffset = 0;
    bool Vertical = false;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool ProgressTransparent = false;
    TColor ProgressTransparentColor = 0;
    bool ProgressStretch = false;
    TRect AnimationSkinRect{};
    int AnimationCountFrames = 0;
    int AnimationTimerInterval = 0;
    TRect ProgressAnimationSkinRect{};
    int ProgressAnimationCountFrames = 0;
    int ProgressAnimationTimerInterval = 0;
    int AnimationBeginOffset = 0;
    int AnimationEndOffset = 0;
};

class TspDataSkinTrackBarControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ActiveSkinRect{};
    TRect TrackArea{};
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    bool Vertical = false;
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
};

// Base of the records whose control images are the frames of one strip in the picture.
class TspDataSkinFrameControl : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    int FramesCount = 0; // at least 1 once read
    TFramesPlacement FramesPlacement = fpHorizontal;
};

class TspDataSkinAnimateControl : public TspDataSkinFrameControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

class TspDataSkinSwitchControl : public TspDataSkinFrameControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

class TspDataSkinFrameGauge : public TspDataSkinFrameControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

class TspDataSkinFrameRegulator : public TspDataSkinFrameControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinFrameControl::TspDataSkinFrameControl;
    TRegulatorKind Kind = rkRound;
};

// The layers of the base records, which the records of the other control families inherit.
const TspFieldLayer<TspDataSkinControl>& ControlLayer();
const TspFieldLayer<TspDataSkinControl>& CustomControlLayer();
