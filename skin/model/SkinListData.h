/*
 * Plain value records for nine kinds of control, each holding the rectangles, fonts, colours and
 * flags that one skin entry gives. Apart from the memo, which extends the edit, and the check-list
 * box, which extends the list box, they derive directly from the custom control record and repeat
 * the members they have in common. The initialisers apply only until a record is read; the
 * defaults for absent keys are kept with the field tables in the source file and can differ from
 * them.
 */
#pragma once
// Descriptions of scroll bars, edits, memos, spin edits, up-down controls, list boxes, check-list
// boxes, combo boxes and scroll boxes. A list box names the scroll bar records it uses, a combo box
// the list box record of its drop-down list.

#include "skin/model/SkinControlData.h"

// The six up and down button members carry the same names as in the spin edit, up-down and list
// box records, because one shared template of keys serves all four. DownUpButtonRect belongs to
// the up button and DownDownButtonRect to the down button.
class TspDataSkinScrollBarControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect TrackArea{};
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
    TRect ThumbRect{};
    TRect ActiveThumbRect{};
    TRect DownThumbRect{};
    int ThumbOffset1 = 0;
    int ThumbOffset2 = 0;
    bool ThumbTransparent = false;
    TColor ThumbTransparentColor = 0;
    bool ThumbStretchEffect = false;
    int ThumbMinSize = 0;
    int ThumbMinPageSize = 0;
    TRect GlyphRect{};
    TRect ActiveGlyphRect{};
    TRect DownGlyphRect{};
    bool GlyphTransparent = false;
    TColor GlyphTransparentColor = 0;
};

// Here DownButtonRect belongs to the ButtonRect group of a single button. The scroll bar and list
// box records use the same name for a member of the down button's group, so the two are not
// interchangeable.
class TspDataSkinEditControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ActiveSkinRect{};
    // Empty, with a height of 0, until the record is read, so a freshly made record has no usable
    // font.
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor DisabledFontColor = 0;
    TColor ActiveFontColor = 0;
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TRect DownButtonRect{};
    TRect UnEnabledButtonRect{};
};

// The macro takes the root of the record family, not the direct base, which is why it names the
// same class here as in the edit record.
class TspDataSkinMemoControl : public TspDataSkinEditControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinEditControl::TspDataSkinEditControl;
    TColor BGColor = 0;
    TColor ActiveBGColor = 0;
};

// Repeats the edit's active rectangle and font members without deriving from it, so code that
// takes an edit record cannot be given this one.
class TspDataSkinSpinEditControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ActiveSkinRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DisabledFontColor = 0;
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
};

// An up-down record never keeps nine-slice geometry: its corner points and client rectangle are
// zeroed after reading and before writing.
class TspDataSkinUpDownControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
};

class TspDataSkinListBox : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ItemRect{};
    TRect ActiveItemRect{};
    TRect FocusItemRect{};
    int ItemLeftOffset = 0;
    int ItemRightOffset = 0;
    TRect ItemTextRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor FocusFontColor = 0;
    TRect CaptionRect{};
    // Independent of FontName and FontHeight. When the skin leaves the caption keys out, the
    // general defaults apply, not the item font.
    std::string CaptionFontName;
    int CaptionFontHeight = 0;
    TFontStyles CaptionFontStyle;
    TColor CaptionFontColor = 0;
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
    TRect CheckButtonRect{};
    TRect ActiveCheckButtonRect{};
    TRect DownCheckButtonRect{};
    // These hold names, not pointers, so copying a list box record neither shares nor owns a
    // scroll bar record.
    std::string VScrollBarName;
    std::string HScrollBarName;
    std::string BothHScrollBarName;
    bool ShowFocus = false;
    TRect DisabledButtonsRect{};
    TRect ButtonsArea{};
};

// Its three image rectangles are separate from the CheckButtonRect group inherited from the list
// box, and setting one group leaves the other untouched.
class TspDataSkinCheckListBox : public TspDataSkinListBox {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinListBox::TspDataSkinListBox;
    TRect CheckImageRect{};
    TRect ItemCheckRect{};
    TRect UnCheckImageRect{};
};

class TspDataSkinComboBox : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    TRect ActiveSkinRect{};
    TRect ItemRect{};
    TRect ActiveItemRect{};
    TRect FocusItemRect{};
    int ItemLeftOffset = 0;
    int ItemRightOffset = 0;
    TRect ItemTextRect{};
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor FocusFontColor = 0;
    TColor ActiveFontColor = 0;
    // A reference by name to a list box record. Unlike the scroll bar names of a list box, its
    // table entry supplies no default name.
    std::string ListBoxName;
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TRect DownButtonRect{};
    TRect UnEnabledButtonRect{};
    bool ItemStretchEffect = false;
    bool FocusItemStretchEffect = false;
    bool ShowFocus = false;
};

class TspDataSkinScrollBoxControl : public TspDataSkinCustomControl {
    SP_RECORD_CLASS_DECL(TspDataSkinControl)
public:
    using TspDataSkinCustomControl::TspDataSkinCustomControl;
    // A new record starts at 0, while reading a skin without the key gives -1.
    int BGPictureIndex = 0;
};
