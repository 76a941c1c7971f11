/*
 * Holds the constant tables that turn a drawing value, such as a hot push button, into the theme
 * class, part number and state number the styles library works with. ElementOf derives the element
 * from the type of a value; ElementDetails in RzThemeSrv.cpp uses an element to index
 * kThemedElementLayouts and looks for the part whose range holds the value's ordinal.
 * Enumerations, part-start arrays and layout rows are tied together by position alone, so a value
 * added, removed or moved in one has to be matched in the others.
 */
#pragma once
// The visual-styles elements: one enumeration per element listing its values in the order the
// styles library numbers them (the don't-care and root values, then the states of part 1, of part 2,
// and so on), the theme class of each element and where each part's states begin.
#include <cstdint>

// The numeric value doubles as the index into kThemedElementLayouts and into the service's cache
// of theme handles, so this order must match the order of the layout rows: teButton is 0, teWindow
// is 23.
enum TThemedElement : std::uint8_t {
    teButton,
    teClock,
    teComboBox,
    teEdit,
    teExplorerBar,
    teHeader,
    teListView,
    teMenu,
    tePage,
    teProgress,
    teRebar,
    teScrollBar,
    teSpin,
    teStartPanel,
    teStatus,
    teTab,
    teTaskBand,
    teTaskBar,
    teToolBar,
    teToolTip,
    teTrackBar,
    teTrayNotify,
    teTreeview,
    teWindow,
};
// Has to equal the number of enumerators above. It sizes kThemedElementLayouts: with more rows
// than this the table does not compile, while with fewer the last rows would be zeroed, with a
// null class name and no parts.
constexpr int kThemedElementCount = 24;

// Push button is part 1 (ordinals 2 to 6), radio button part 2 (7 to 14), check box part 3 (15 to
// 26), group box part 4 (27 and 28) and user button part 5 (29). The state is the distance from
// the part's first value plus one, so tbCheckBoxMixedHot, ordinal 24, is part 3, state 24 - 15 + 1
// = 10.
enum TThemedButton {
    tbButtonDontCare,
    tbButtonRoot,
    tbPushButtonNormal,
    tbPushButtonHot,
    tbPushButtonPressed,
    tbPushButtonDisabled,
    tbPushButtonDefaulted,
    tbRadioButtonUncheckedNormal,
    tbRadioButtonUncheckedHot,
    tbRadioButtonUncheckedPressed,
    tbRadioButtonUncheckedDisabled,
    tbRadioButtonCheckedNormal,
    tbRadioButtonCheckedHot,
    tbRadioButtonCheckedPressed,
    tbRadioButtonCheckedDisabled,
    // The three check values follow one another in blocks of four within one part: unchecked gives
    // states 1 to 4, checked 5 to 8 and mixed 9 to 12.
    tbCheckBoxUncheckedNormal,
    tbCheckBoxUncheckedHot,
    tbCheckBoxUncheckedPressed,
    tbCheckBoxUncheckedDisabled,
    tbCheckBoxCheckedNormal,
    tbCheckBoxCheckedHot,
    tbCheckBoxCheckedPressed,
    tbCheckBoxCheckedDisabled,
    tbCheckBoxMixedNormal,
    tbCheckBoxMixedHot,
    tbCheckBoxMixedPressed,
    tbCheckBoxMixedDisabled,
    tbGroupBoxNormal,
    tbGroupBoxDisabled,
    tbUserButton
};

// A single part with a single state: tcTimeNormal has ordinal 2, which gives part 1, state 1.
enum TThemedClock { tcClockDontCare, tcClockRoot, tcTimeNormal };

// The drop-down button is the one part here, with its four states at ordinals 2 to 5.
enum TThemedComboBox {
    tcComboBoxDontCare,
    tcComboBoxRoot,
    tcDropDownButtonNormal,
    tcDropDownButtonHot,
    tcDropDownButtonPressed,
    tcDropDownButtonDisabled
};

// The text part takes seven states, ordinals 2 to 8, and the caret is part 2 by itself at 9. The
// te prefix is shared with TThemedElement; both enumerations are unscoped, so their names land in
// the same scope and must stay distinct.
enum TThemedEdit {
    teEditDontCare,
    teEditRoot,
    teEditTextNormal,
    teEditTextHot,
    teEditTextSelected,
    teEditTextDisabled,
    teEditTextFocused,
    teEditTextReadOnly,
    teEditTextAssist,
    teEditCaret
};

// Twelve parts of uneven size, so a part cannot be computed by division here; it has to be looked
// up in kExplorerBarPartStarts.
enum TThemedExplorerBar {
    tebExplorerBarDontCare,
    tebExplorerBarRoot,
    tebHeaderBackgroundNormal,
    tebHeaderBackgroundHot,
    tebHeaderBackgroundPressed,
    tebHeaderCloseNormal,
    tebHeaderCloseHot,
    tebHeaderClosePressed,
    tebHeaderPinNormal,
    tebHeaderPinHot,
    tebHeaderPinPressed,
    // The selected pin is not a part of its own. These three continue the header pin's states as 4
    // to 6, which is why part 3 runs from ordinal 8 to 13.
    tebHeaderPinSelectedNormal,
    tebHeaderPinSelectedHot,
    tebHeaderPinSelectedPressed,
    tebIEBarMenuNormal,
    tebIEBarMenuHot,
    tebIEBarMenuPressed,
    tebNormalGroupBackground,
    tebNormalGroupCollapseNormal,
    tebNormalGroupCollapseHot,
    tebNormalGroupCollapsePressed,
    tebNormalGroupExpandNormal,
    tebNormalGroupExpandHot,
    tebNormalGroupExpandPressed,
    tebNormalGroupHead,
    // Parts 9 to 12 repeat the layout of the normal group, parts 5 to 8, eight ordinals further
    // on: this background is 25 where the normal one is 17.
    tebSpecialGroupBackground,
    tebSpecialGroupCollapseNormal,
    tebSpecialGroupCollapseHot,
    tebSpecialGroupCollapsePressed,
    tebSpecialGroupExpandNormal,
    tebSpecialGroupExpandHot,
    tebSpecialGroupExpandPressed,
    tebSpecialGroupHead
};

// Plain, left and right items have three states each, starting at 2, 5 and 8. The sort arrow is
// part 4, where sorted up is state 1 and sorted down state 2.
enum TThemedHeader {
    thHeaderDontCare,
    thHeaderRoot,
    thHeaderItemNormal,
    thHeaderItemHot,
    thHeaderItemPressed,
    thHeaderItemLeftNormal,
    thHeaderItemLeftHot,
    thHeaderItemLeftPressed,
    thHeaderItemRightNormal,
    thHeaderItemRightHot,
    thHeaderItemRightPressed,
    thHeaderSortArrowSortedUp,
    thHeaderSortArrowSortedDown
};

// The list item has five states at ordinals 2 to 6. Group, detail, sort detail and empty text are
// parts with one state, so each ordinal from 7 to 10 begins a new part.
enum TThemedListview {
    tlListviewDontCare,
    tlListviewRoot,
    tlListItemNormal,
    tlListItemHot,
    tlListItemSelected,
    tlListItemDisabled,
    tlListItemSelectedNotFocus,
    tlListGroup,
    tlListDetail,
    tlListSortDetail,
    tlEmptyText
};

// Three item states come first, then five parts of one state each; tmSeparator, ordinal 9, is
// therefore part 6, state 1.
enum TThemedMenu {
    tmMenuDontCare,
    tmMenuRoot,
    tmMenuItemNormal,
    tmMenuItemSelected,
    tmMenuItemDemoted,
    tmMenuDropDown,
    tmMenuBarItem,
    tmMenuBarDropDown,
    tmChevron,
    tmSeparator
};

// Four parts repeat the same four states in the same order. tpDownHorzHot has ordinal 15 and its
// part starts at 14, which gives part 4, state 2.
enum TThemedPage {
    tpPageDontCare,
    tpPageRoot,
    tpUpNormal,
    tpUpHot,
    tpUpPressed,
    tpUpDisabled,
    tpDownNormal,
    tpDownHot,
    tpDownPressed,
    tpDownDisabled,
    tpUpHorzNormal,
    tpUpHorzHot,
    tpUpHorzPressed,
    tpUpHorzDisabled,
    tpDownHorzNormal,
    tpDownHorzHot,
    tpDownHorzPressed,
    tpDownHorzDisabled
};

// No part has more than one state, so from tpBar on the part number is the ordinal minus one:
// tpChunk, ordinal 4, is part 3.
enum TThemedProgress { tpProgressDontCare, tpProgressRoot, tpBar, tpBarVert, tpChunk, tpChunkVert };

// The two grippers are parts of one state at 2 and 3. The band follows with six states from 4,
// then the two chevrons with four each from 10 and 14.
enum TThemedRebar {
    trRebarDontCare,
    trRebarRoot,
    trGripper,
    trGripperVert,
    trBandNormal,
    trBandHot,
    trBandPressed,
    trBandDisabled,
    trBandChecked,
    trBandHotChecked,
    trChevronNormal,
    trChevronHot,
    trChevronPressed,
    trChevronDisabled,
    trChevronVertNormal,
    trChevronVertHot,
    trChevronVertPressed,
    trChevronVertDisabled
};

// The four arrow directions together form part 1, with sixteen states at ordinals 2 to 17:
// tsArrowBtnLeftHot, ordinal 11, is part 1, state 10. Thumbs, tracks and grippers, in contrast,
// have a separate part for each direction, with four states.
enum TThemedScrollBar {
    tsScrollBarDontCare,
    tsScrollBarRoot,
    tsArrowBtnUpNormal,
    tsArrowBtnUpHot,
    tsArrowBtnUpPressed,
    tsArrowBtnUpDisabled,
    tsArrowBtnDownNormal,
    tsArrowBtnDownHot,
    tsArrowBtnDownPressed,
    tsArrowBtnDownDisabled,
    tsArrowBtnLeftNormal,
    tsArrowBtnLeftHot,
    tsArrowBtnLeftPressed,
    tsArrowBtnLeftDisabled,
    tsArrowBtnRightNormal,
    tsArrowBtnRightHot,
    tsArrowBtnRightPressed,
    tsArrowBtnRightDisabled,
    tsThumbBtnHorzNormal,
    tsThumbBtnHorzHot,
    tsThumbBtnHorzPressed,
    tsThumbBtnHorzDisabled,
    tsThumbBtnVertNormal,
    tsThumbBtnVertHot,
    tsThumbBtnVertPressed,
    tsThumbBtnVertDisabled,
    tsLowerTrackHorzNormal,
    tsLowerTrackHorzHot,
    tsLowerTrackHorzPressed,
    tsLowerTrackHorzDisabled,
    tsUpperTrackHorzNormal,
    tsUpperTrackHorzHot,
    tsUpperTrackHorzPressed,
    tsUpperTrackHorzDisabled,
    tsLowerTrackVertNormal,
    tsLowerTrackVertHot,
    tsLowerTrackVertPressed,
    tsLowerTrackVertDisabled,
    tsUpperTrackVertNormal,
    tsUpperTrackVertHot,
    tsUpperTrackVertPressed,
    tsUpperTrackVertDisabled,
    tsGripperHorzNormal,
    tsGripperHorzHot,
    tsGripperHorzPressed,
    tsGripperHorzDisabled,
    tsGripperVertNormal,
    tsGripperVertHot,
    tsGripperVertPressed,
    tsGripperVertDisabled,
    // The size box, part 10, has two alignment values in place of the normal, hot, pressed and
    // disabled states, at ordinals 50 and 51.
    tsSizeBoxRightAlign,
    tsSizeBoxLeftAlign
};

// Has the same shape as TThemedPage, and the two part-start arrays are equal too. The separate
// type is what lets ElementOf tell a spin button from a page button with the same ordinal.
enum TThemedSpin {
    tsSpinDontCare,
    tsSpinRoot,
    tsUpNormal,
    tsUpHot,
    tsUpPressed,
    tsUpDisabled,
    tsDownNormal,
    tsDownHot,
    tsDownPressed,
    tsDownDisabled,
    tsUpHorzNormal,
    tsUpHorzHot,
    tsUpHorzPressed,
    tsUpHorzDisabled,
    tsDownHorzNormal,
    tsDownHorzHot,
    tsDownHorzPressed,
    tsDownHorzDisabled
};

// Eleven parts, of which just the more-programs arrow (4 to 6) and the log-off buttons (12 to 14)
// have three states; the others have one.
enum TThemedStartPanel {
    tspStartPanelDontCare,
    tspStartPanelRoot,
    tspUserPane,
    tspMorePrograms,
    tspMoreProgramsArrowNormal,
    tspMoreProgramsArrowHot,
    tspMoreProgramsArrowPressed,
    tspProgList,
    tspProgListSeparator,
    tspPlacesList,
    tspPlacesListSeparator,
    tspLogOff,
    tspLogOffButtonsNormal,
    tspLogOffButtonsHot,
    tspLogOffButtonsPressed,
    tspUserPicture,
    tspPreview
};

// Three parts of one state each. The ts prefix is shared with the scroll bar and spin
// enumerations, so a new name here must not repeat one of theirs.
enum TThemedStatus { tsStatusDontCare, tsStatusRoot, tsPane, tsGripperPane, tsGripper };

// Eight tab item parts of five states each fill ordinals 2 to 41: four edge variants for ordinary
// tabs, then the same four for top tabs. ttTopTabItemHot, ordinal 23, is part 5, state 2. The pane
// and the body close the list as parts 9 and 10.
enum TThemedTab {
    ttTabDontCare,
    ttTabRoot,
    ttTabItemNormal,
    ttTabItemHot,
    ttTabItemSelected,
    ttTabItemDisabled,
    ttTabItemFocused,
    ttTabItemLeftEdgeNormal,
    ttTabItemLeftEdgeHot,
    ttTabItemLeftEdgeSelected,
    ttTabItemLeftEdgeDisabled,
    ttTabItemLeftEdgeFocused,
    ttTabItemRightEdgeNormal,
    ttTabItemRightEdgeHot,
    ttTabItemRightEdgeSelected,
    ttTabItemRightEdgeDisabled,
    ttTabItemRightEdgeFocused,
    ttTabItemBothEdgeNormal,
    ttTabItemBothEdgeHot,
    ttTabItemBothEdgeSelected,
    ttTabItemBothEdgeDisabled,
    ttTabItemBothEdgeFocused,
    ttTopTabItemNormal,
    ttTopTabItemHot,
    ttTopTabItemSelected,
    ttTopTabItemDisabled,
    ttTopTabItemFocused,
    ttTopTabItemLeftEdgeNormal,
    ttTopTabItemLeftEdgeHot,
    ttTopTabItemLeftEdgeSelected,
    ttTopTabItemLeftEdgeDisabled,
    ttTopTabItemLeftEdgeFocused,
    ttTopTabItemRightEdgeNormal,
    ttTopTabItemRightEdgeHot,
    ttTopTabItemRightEdgeSelected,
    ttTopTabItemRightEdgeDisabled,
    ttTopTabItemRightEdgeFocused,
    ttTopTabItemBothEdgeNormal,
    ttTopTabItemBothEdgeHot,
    ttTopTabItemBothEdgeSelected,
    ttTopTabItemBothEdgeDisabled,
    ttTopTabItemBothEdgeFocused,
    ttPane,
    ttBody
};

// Three parts of one state each, at ordinals 2, 3 and 4.
enum TThemedTaskBand {
    ttbTaskBandDontCare,
    ttbTaskBandRoot,
    ttbGroupCount,
    ttbFlashButton,
    ttbFlashButtonGroupMenu
};

// The one value past the root uses the ttb prefix, as do the task band, tool bar and track bar
// values, so it must differ from their names.
enum TThemedTaskBar { ttTaskBarDontCare, ttTaskBarRoot, ttbTimeNormal };

// Six parts of six states each. ttbSplitButtonDropDownChecked has ordinal 24 and its part starts
// at 20, which gives part 4, state 5.
enum TThemedToolBar {
    ttbToolBarDontCare,
    ttbToolBarRoot,
    ttbButtonNormal,
    ttbButtonHot,
    ttbButtonPressed,
    ttbButtonDisabled,
    ttbButtonChecked,
    ttbButtonCheckedHot,
    ttbDropDownButtonNormal,
    ttbDropDownButtonHot,
    ttbDropDownButtonPressed,
    ttbDropDownButtonDisabled,
    ttbDropDownButtonChecked,
    ttbDropDownButtonCheckedHot,
    ttbSplitButtonNormal,
    ttbSplitButtonHot,
    ttbSplitButtonPressed,
    ttbSplitButtonDisabled,
    ttbSplitButtonChecked,
    ttbSplitButtonCheckedHot,
    ttbSplitButtonDropDownNormal,
    ttbSplitButtonDropDownHot,
    ttbSplitButtonDropDownPressed,
    ttbSplitButtonDropDownDisabled,
    ttbSplitButtonDropDownChecked,
    ttbSplitButtonDropDownCheckedHot,
    ttbSeparatorNormal,
    ttbSeparatorHot,
    ttbSeparatorPressed,
    ttbSeparatorDisabled,
    ttbSeparatorChecked,
    ttbSeparatorCheckedHot,
    ttbSeparatorVertNormal,
    ttbSeparatorVertHot,
    ttbSeparatorVertPressed,
    ttbSeparatorVertDisabled,
    ttbSeparatorVertChecked,
    ttbSeparatorVertCheckedHot
};

// The four text parts pair a normal state with a link state, at 2, 4, 6 and 8; the close button is
// part 5 with three states from 10.
enum TThemedToolTip {
    tttToolTipDontCare,
    tttToolTipRoot,
    tttStandardNormal,
    tttStandardLink,
    tttStandardTitleNormal,
    tttStandardTitleLink,
    tttBaloonNormal,
    tttBaloonLink,
    tttBaloonTitleNormal,
    tttBaloonTitleLink,
    tttCloseNormal,
    tttCloseHot,
    tttClosePressed
};

// The two tracks and the two tick parts have one state; the six thumb parts between them have
// five. Focused is state 4 and disabled state 5 here, the reverse of the tab items, so states
// cannot be carried over from one enumeration to the other.
enum TThemedTrackBar {
    ttbTrackBarDontCare,
    ttbTrackBarRoot,
    ttbTrack,
    ttbTrackVert,
    ttbThumbNormal,
    ttbThumbHot,
    ttbThumbPressed,
    ttbThumbFocused,
    ttbThumbDisabled,
    ttbThumbBottomNormal,
    ttbThumbBottomHot,
    ttbThumbBottomPressed,
    ttbThumbBottomFocused,
    ttbThumbBottomDisabled,
    ttbThumbTopNormal,
    ttbThumbTopHot,
    ttbThumbTopPressed,
    ttbThumbTopFocused,
    ttbThumbTopDisabled,
    ttbThumbVertNormal,
    ttbThumbVertHot,
    ttbThumbVertPressed,
    ttbThumbVertFocused,
    ttbThumbVertDisabled,
    ttbThumbLeftNormal,
    ttbThumbLeftHot,
    ttbThumbLeftPressed,
    ttbThumbLeftFocused,
    ttbThumbLeftDisabled,
    ttbThumbRightNormal,
    ttbThumbRightHot,
    ttbThumbRightPressed,
    ttbThumbRightFocused,
    ttbThumbRightDisabled,
    ttbThumbTics,
    ttbThumbTicsVert
};

// Background and animated background are parts 1 and 2, with one state each.
enum TThemedTrayNotify { ttnTrayNotifyDontCare, ttnTrayNotifyRoot, ttnBackground, ttnAnimBackground };

// The item has five states from 2, the glyph two (closed, then opened) from 7, and the branch one
// at 9.
enum TThemedTreeview {
    ttTreeviewDontCare,
    ttTreeviewRoot,
    ttItemNormal,
    ttItemHot,
    ttItemSelected,
    ttItemDisabled,
    ttItemSelectedNotFocus,
    ttGlyphClosed,
    ttGlyphOpened,
    ttBranch
};

// The longest list, with 37 parts. The number of states changes by group: three for captions, two
// for frames, four for buttons and scroll pieces, one for the dialog and the sizing templates.
enum TThemedWindow {
    twWindowDontCare,
    twWindowRoot,
    twCaptionActive,
    twCaptionInactive,
    twCaptionDisabled,
    twSmallCaptionActive,
    twSmallCaptionInactive,
    twSmallCaptionDisabled,
    twMinCaptionActive,
    twMinCaptionInactive,
    twMinCaptionDisabled,
    twSmallMinCaptionActive,
    twSmallMinCaptionInactive,
    twSmallMinCaptionDisabled,
    twMaxCaptionActive,
    twMaxCaptionInactive,
    twMaxCaptionDisabled,
    twSmallMaxCaptionActive,
    twSmallMaxCaptionInactive,
    twSmallMaxCaptionDisabled,
    // Frames have no disabled state, so from here to ordinal 31 a new part begins every two
    // values.
    twFrameLeftActive,
    twFrameLeftInactive,
    twFrameRightActive,
    twFrameRightInactive,
    twFrameBottomActive,
    twFrameBottomInactive,
    twSmallFrameLeftActive,
    twSmallFrameLeftInactive,
    twSmallFrameRightActive,
    twSmallFrameRightInactive,
    twSmallFrameBottomActive,
    twSmallFrameBottomInactive,
    twSysButtonNormal,
    twSysButtonHot,
    twSysButtonPushed,
    twSysButtonDisabled,
    twMDISysButtonNormal,
    twMDISysButtonHot,
    twMDISysButtonPushed,
    twMDISysButtonDisabled,
    twMinButtonNormal,
    twMinButtonHot,
    twMinButtonPushed,
    twMinButtonDisabled,
    twMDIMinButtonNormal,
    twMDIMinButtonHot,
    twMDIMinButtonPushed,
    twMDIMinButtonDisabled,
    // The maximize button, part 17, has no MDI counterpart after it, unlike the system and
    // minimize buttons. The close button follows directly as part 18.
    twMaxButtonNormal,
    twMaxButtonHot,
    twMaxButtonPushed,
    twMaxButtonDisabled,
    twCloseButtonNormal,
    twCloseButtonHot,
    twCloseButtonPushed,
    twCloseButtonDisabled,
    twSmallCloseButtonNormal,
    twSmallCloseButtonHot,
    twSmallCloseButtonPushed,
    twSmallCloseButtonDisabled,
    twMDICloseButtonNormal,
    twMDICloseButtonHot,
    twMDICloseButtonPushed,
    twMDICloseButtonDisabled,
    twRestoreButtonNormal,
    twRestoreButtonHot,
    twRestoreButtonPushed,
    twRestoreButtonDisabled,
    twMDIRestoreButtonNormal,
    twMDIRestoreButtonHot,
    twMDIRestoreButtonPushed,
    twMDIRestoreButtonDisabled,
    twHelpButtonNormal,
    twHelpButtonHot,
    twHelpButtonPushed,
    twHelpButtonDisabled,
    twMDIHelpButtonNormal,
    twMDIHelpButtonHot,
    twMDIHelpButtonPushed,
    twMDIHelpButtonDisabled,
    twHorzScrollNormal,
    twHorzScrollHot,
    twHorzScrollPushed,
    twHorzScrollDisabled,
    twHorzThumbNormal,
    twHorzThumbHot,
    twHorzThumbPushed,
    twHorzThumbDisabled,
    twVertScrollNormal,
    twVertScrollHot,
    twVertScrollPushed,
    twVertScrollDisabled,
    twVertThumbNormal,
    twVertThumbHot,
    twVertThumbPushed,
    twVertThumbDisabled,
    // From ordinal 96 on each value is a part of its own: the dialog is part 29 and the last
    // template, ordinal 104, is part 37.
    twDialog,
    twCaptionSizingTemplate,
    twSmallCaptionSizingTemplate,
    twFrameLeftSizingTemplate,
    twSmallFrameLeftSizingTemplate,
    twFrameRightSizingTemplate,
    twSmallFrameRightSizingTemplate,
    twFrameBottomSizingTemplate,
    twSmallFrameBottomSizingTemplate
};

// Per element: its theme class, how many values its enumeration has and the first value of each part
// (part N starts at PartStarts[N - 1] and ends where the next one starts, or at Count).
struct TThemedElementLayout {
    // Handed to OpenThemeData when the element's theme handle is first needed.
    const wchar_t* ClassName;
    // Counts the don't-care and root values too, so it is the last ordinal plus one and serves as
    // the end of the last part.
    int Count;
    // The length of PartStarts, stated separately because the pointer carries no size.
    int Parts;
    // Points at one of the constant arrays below, so there is nothing to free. The starts must
    // ascend, and the first is 2 because ordinals 0 and 1 belong to no part.
    const int* PartStarts;
};

// Read as ranges: 2 to 6, 7 to 14, 15 to 26, 27 to 28, and 29 up to the Count of 30. The numbers
// are literals, so an enumerator inserted into the push button block means raising every later
// start and the Count by one.
inline constexpr int kButtonPartStarts[] = {2, 7, 15, 27, 29};
inline constexpr int kClockPartStarts[] = {2};
inline constexpr int kComboBoxPartStarts[] = {2};
inline constexpr int kEditPartStarts[] = {2, 9};
// Neighbouring starts that differ by one, such as 17 and 18, mark a part with a single state.
inline constexpr int kExplorerBarPartStarts[] = {2, 5, 8, 14, 17, 18, 21, 24, 25, 26, 29, 32};
inline constexpr int kHeaderPartStarts[] = {2, 5, 8, 11};
inline constexpr int kListViewPartStarts[] = {2, 7, 8, 9, 10};
inline constexpr int kMenuPartStarts[] = {2, 5, 6, 7, 8, 9};
inline constexpr int kPagePartStarts[] = {2, 6, 10, 14};
inline constexpr int kProgressPartStarts[] = {2, 3, 4, 5};
inline constexpr int kRebarPartStarts[] = {2, 3, 4, 10, 14};
// The jump from 2 to 18 is the sixteen arrow states of part 1.
inline constexpr int kScrollBarPartStarts[] = {2, 18, 22, 26, 30, 34, 38, 42, 46, 50};
inline constexpr int kSpinPartStarts[] = {2, 6, 10, 14};
inline constexpr int kStartPanelPartStarts[] = {2, 3, 4, 7, 8, 9, 10, 11, 12, 15, 16};
inline constexpr int kStatusPartStarts[] = {2, 3, 4};
inline constexpr int kTabPartStarts[] = {2, 7, 12, 17, 22, 27, 32, 37, 42, 43};
inline constexpr int kTaskBandPartStarts[] = {2, 3, 4};
inline constexpr int kTaskBarPartStarts[] = {2};
inline constexpr int kToolBarPartStarts[] = {2, 8, 14, 20, 26, 32};
inline constexpr int kToolTipPartStarts[] = {2, 4, 6, 8, 10};
inline constexpr int kTrackBarPartStarts[] = {2, 3, 4, 9, 14, 19, 24, 29, 34, 35};
inline constexpr int kTrayNotifyPartStarts[] = {2, 3};
inline constexpr int kTreeviewPartStarts[] = {2, 7, 9};
// The steps of 3, 2, 4 and 1 follow the captions, frames, buttons and scroll pieces, and the
// single-state parts.
inline constexpr int kWindowPartStarts[] = {2,  5,  8,  11, 14, 17, 20,  22,  24,  26,  28, 30, 32,
                                            36, 40, 44, 48, 52, 56, 60,  64,  68,  72,  76, 80, 84,
                                            88, 92, 96, 97, 98, 99, 100, 101, 102, 103, 104};

// Indexed directly by TThemedElement, so rows must stay in that order; a swapped pair would
// compile and then open the wrong theme class. The second number is the enumeration's size and the
// third the length of the array beside it.
inline constexpr TThemedElementLayout kThemedElementLayouts[kThemedElementCount] = {
    {L"button", 30, 5, kButtonPartStarts},
    {L"clock", 3, 1, kClockPartStarts},
    {L"combobox", 6, 1, kComboBoxPartStarts},
    {L"edit", 10, 2, kEditPartStarts},
    {L"explorerbar", 33, 12, kExplorerBarPartStarts},
    {L"header", 13, 4, kHeaderPartStarts},
    {L"listview", 11, 5, kListViewPartStarts},
    {L"menu", 10, 6, kMenuPartStarts},
    {L"page", 18, 4, kPagePartStarts},
    {L"progress", 6, 4, kProgressPartStarts},
    {L"rebar", 18, 5, kRebarPartStarts},
    {L"scrollbar", 52, 10, kScrollBarPartStarts},
    {L"spin", 18, 4, kSpinPartStarts},
    {L"startpanel", 17, 11, kStartPanelPartStarts},
    {L"status", 5, 3, kStatusPartStarts},
    {L"tab", 44, 10, kTabPartStarts},
    {L"taskband", 5, 3, kTaskBandPartStarts},
    {L"taskbar", 3, 1, kTaskBarPartStarts},
    {L"toolbar", 38, 6, kToolBarPartStarts},
    {L"tooltip", 13, 5, kToolTipPartStarts},
    {L"trackbar", 36, 10, kTrackBarPartStarts},
    {L"traynotify", 4, 2, kTrayNotifyPartStarts},
    {L"treeview", 10, 3, kTreeviewPartStarts},
    {L"window", 105, 37, kWindowPartStarts},
};

// The element each enumeration belongs to.
inline constexpr TThemedElement ElementOf(TThemedButton) {
    // The argument's value is ignored; its type alone selects the overload. A bare integer
    // converts to none of these enumerations, so a caller has to pass a typed value.
    return teButton;
}
// A further enumeration needs an overload of its own, since one unscoped enumeration does not
// convert to another.
inline constexpr TThemedElement ElementOf(TThemedClock) {
    return teClock;
}
inline constexpr TThemedElement ElementOf(TThemedComboBox) {
    return teComboBox;
}
inline constexpr TThemedElement ElementOf(TThemedEdit) {
    return teEdit;
}
inline constexpr TThemedElement ElementOf(TThemedExplorerBar) {
    return teExplorerBar;
}
inline constexpr TThemedElement ElementOf(TThemedHeader) {
    return teHeader;
}
inline constexpr TThemedElement ElementOf(TThemedListview) {
    return teListView;
}
inline constexpr TThemedElement ElementOf(TThemedMenu) {
    return teMenu;
}
inline constexpr TThemedElement ElementOf(TThemedPage) {
    return tePage;
}
inline constexpr TThemedElement ElementOf(TThemedProgress) {
    return teProgress;
}
inline constexpr TThemedElement ElementOf(TThemedRebar) {
    return teRebar;
}
inline constexpr TThemedElement ElementOf(TThemedScrollBar) {
    return teScrollBar;
}
inline constexpr TThemedElement ElementOf(TThemedSpin) {
    return teSpin;
}
inline constexpr TThemedElement ElementOf(TThemedStartPanel) {
    return teStartPanel;
}
inline constexpr TThemedElement ElementOf(TThemedStatus) {
    return teStatus;
}
inline constexpr TThemedElement ElementOf(TThemedTab) {
    return teTab;
}
inline constexpr TThemedElement ElementOf(TThemedTaskBand) {
    return teTaskBand;
}
inline constexpr TThemedElement ElementOf(TThemedTaskBar) {
    return teTaskBar;
}
inline constexpr TThemedElement ElementOf(TThemedToolBar) {
    return teToolBar;
}
inline constexpr TThemedElement ElementOf(TThemedToolTip) {
    return teToolTip;
}
inline constexpr TThemedElement ElementOf(TThemedTrackBar) {
    return teTrackBar;
}
inline constexpr TThemedElement ElementOf(TThemedTrayNotify) {
    return teTrayNotify;
}
inline constexpr TThemedElement ElementOf(TThemedTreeview) {
    return teTreeview;
}
// Together with the ordinal this is what ElementDetails needs: twDialog gives teWindow and 96,
// hence part 29, state 1.
inline constexpr TThemedElement ElementOf(TThemedWindow) {
    return teWindow;
}
