/*
 * Declares data records with public fields, one class for each kind of control entry, which the
 * layers in SkinViewData.cpp bind to key names. The records inherit their constructors and add no
 * logic of their own; SP_RECORD_CLASS_DECL gives them the class object through which the type word
 * tables create and recognise them. A new record starts with zero, false or empty fields. Some
 * keys have other defaults, so a record built in code can differ from one filled through its
 * layer.
 */
#pragma once
// Descriptions of tab and page controls, grids, tree and list views, rich edits, sliders, control
// bars, the main menu bar and the extended (roll-up) panel.

#include "skin/model/SkinControlData.h"

// Tabs carry nine-slice keys of their own although their base is the plain control record.
class TspDataSkinTabControl : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TRect TabRect{};
    TRect ActiveTabRect{};
    TRect FocusTabRect{};
    TRect MouseInTabRect{};
    TRect ClientRect{};
    // Starts at 0 here, but the bgpictureindex key defaults to -1. Code that builds the record by
    // hand has to set the field itself if it wants the key's default.
    int BGPictureIndex = 0;
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    int TabLeftOffset = 0;
    int TabRightOffset = 0;
    TRect TabsBGRect{};
    bool TabStretchEffect = false;
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
    // FontName, FontHeight, FontStyle and FontColor have no rows of their own in TabLayer;
    // FontKeys binds them, so their names have to stay the same as in the other records that use
    // it.
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor FocusFontColor = 0;
    TColor MouseInFontColor = 0;
    std::string UpDown; // IDName of the up-down record of the tab scroll buttons
    bool ShowFocus = false;
    int FocusOffsetX = 0;
    int FocusOffsetY = 0;
    // The same button in three looks: plain, active and pressed down.
    TRect CloseButtonRect{};
    TRect CloseButtonActiveRect{};
    TRect CloseButtonDownRect{};
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
};

// Fixed and ordinary cells have parallel sets of fields: a pair of offsets, a text rect, a font
// and a stretch flag. The selected and focused looks have a rect and a font colour each, but no
// offsets or text rect of their own.
class TspDataSkinGridControl : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TRect FixedCellRect{};
    TRect SelectCellRect{};
    TRect FocusCellRect{};
    int FixedCellLeftOffset = 0;
    int FixedCellRightOffset = 0;
    TRect FixedCellTextRect{};
    int CellLeftOffset = 0;
    int CellRightOffset = 0;
    TRect CellTextRect{};
    TColor LinesColor = 0;
    TColor BGColor = 0;
    int BGPictureIndex = 0;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor SelectFontColor = 0;
    TColor FocusFontColor = 0;
    // Empty until set; the default font name and height come from the fixedfontname and
    // fixedfontheight rows in GridLayer, not from these initialisers.
    std::string FixedFontName;
    int FixedFontHeight = 0;
    TFontStyles FixedFontStyle;
    TColor FixedFontColor = 0;
    bool CellStretchEffect = false;
    bool FixedCellStretchEffect = false;
    bool ShowFocus = false;
};

// The tree view, list view and rich edit records share their keys.
class TspDataSkinTreeView : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor BGColor = 0;
};

// Repeats the tree view's fields instead of deriving from it, so a class test for a tree view does
// not match a list view and each gets its own type word.
class TspDataSkinListView : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor BGColor = 0;
};

class TspDataSkinRichEdit : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor BGColor = 0;
};

// Keeps separate rects for the horizontal and the vertical slider, so one entry can describe both.
class TspDataSkinSlider : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TColor BGColor = 0;
    TRect HRulerRect{};
    TRect HThumbRect{};
    TRect VRulerRect{};
    TRect VThumbRect{};
    int EdgeSize = 0;
    TColor PointsColor = 0;
};

class TspDataSkinControlBar : public TspDataSkinCustomControl {
    // The argument is the root of the control records, not the direct base, which is
    // TspDataSkinCustomControl. The control type table needs this, because its rows hold functions
    // returning a TspRecordClass of TspDataSkinControl.
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ItemRect{};
    int BGPictureIndex = 0;
    TRect HGripRect{};
    TRect VGripRect{};
    int GripOffset1 = 0;
    int GripOffset2 = 0;
    bool ItemStretchEffect = false;
    // Both item offsets start at 0, whereas their keys default to 3.
    int ItemOffset1 = 0;
    int ItemOffset2 = 0;
    bool ItemTransparent = false;
    TColor ItemTransparentColor = 0;
    bool GripTransparent = false;
    TColor GripTransparentColor = 0;
};

// Names the SKINOBJECTS descriptions of the bar's items and buttons.
class TspDataSkinMainMenuBar : public TspDataSkinControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinControl::TspDataSkinControl;
    TRect ItemsRect{};
    // These five strings are names, not pointers, so the record does not own or keep alive the
    // descriptions they refer to.
    std::string MenuBarItem;
    std::string CloseButton;
    std::string MinButton;
    std::string MaxButton;
    std::string SysMenuButton;
    TColor TrackMarkColor = 0;
    TColor TrackMarkActiveColor = 0;
    bool StretchEffect = false;
    bool ItemTransparent = false;
};

// The panel that rolls up to a horizontal or vertical strip.
class TspDataSkinExPanelControl : public TspDataSkinCustomControl {
    // As with the control bar, the root class is named here although the panel derives from
    // TspDataSkinCustomControl.
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect RollHSkinRect{};
    TRect RollVSkinRect{};
    int RollLeftOffset = 0;
    int RollRightOffset = 0;
    int RollTopOffset = 0;
    int RollBottomOffset = 0;
    TRect RollVCaptionRect{};
    TRect RollHCaptionRect{};
    TRect CloseButtonRect{};
    TRect CloseButtonActiveRect{};
    TRect CloseButtonDownRect{};
    TRect HRollButtonRect{};
    TRect HRollButtonActiveRect{};
    TRect HRollButtonDownRect{};
    TRect HRestoreButtonRect{};
    TRect HRestoreButtonActiveRect{};
    TRect HRestoreButtonDownRect{};
    TRect VRollButtonRect{};
    TRect VRollButtonActiveRect{};
    TRect VRollButtonDownRect{};
    TRect VRestoreButtonRect{};
    TRect VRestoreButtonActiveRect{};
    TRect VRestoreButtonDownRect{};
    TRect CaptionRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool ButtonsTransparent = false;
    TColor ButtonsTransparentColor = 0;
};
