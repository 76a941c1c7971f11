/*
 * Ties the members of nine kinds of control record to the keys under which a skin stores them.
 * Each kind has an accessor that builds one static table on its first call and returns that same
 * object on later calls. An entry pairs a key with a pointer to a member and, where one is given,
 * the value used when the key is absent. A table names its parent in its first argument, so the
 * keys of a record are those of the whole chain. The macros at the end attach a table to each
 * class.
 */
#include "skin/model/SkinListData.h"

#include "skin/model/SkinControlFields.h"

using namespace SkinControlFields;

namespace {

// Join flattens the braced groups and the shared button group into one list, keeping them in the
// order written. The shared group is a template over C, so it reaches the up and down button
// rectangles by their member names; renaming one of them in this class alone breaks the build.
const Layer& ScrollBarLayer() {
    using C = TspDataSkinScrollBarControl;
    static const Layer L{&CustomControlLayer,
                         Join({{F::Rect<&C::TrackArea>("trackarea")},
                               UpDownButtonKeys<C>(),
                               {
                                   F::Rect<&C::ThumbRect>("thumbrect"),
                                   F::Rect<&C::ActiveThumbRect>("activethumbrect"),
                                   F::Rect<&C::DownThumbRect>("downthumbrect"),
                                   F::Integer<&C::ThumbOffset1>("thumboffset1", 0),
                                   F::Integer<&C::ThumbOffset2>("thumboffset2", 0),
                                   F::Boolean<&C::ThumbTransparent>("thumbtransparent"),
                                   F::Colour<&C::ThumbTransparentColor>("thumbtransparentcolor"),
                                   F::Boolean<&C::ThumbStretchEffect>("thumbstretcheffect"),
                                   F::Integer<&C::ThumbMinSize>("thumbminsize", 0),
                                   F::Integer<&C::ThumbMinPageSize>("thumbminpagesize", 0),
                                   F::Rect<&C::GlyphRect>("glyphrect"),
                                   F::Rect<&C::ActiveGlyphRect>("activeglyphrect"),
                                   F::Rect<&C::DownGlyphRect>("downglyphrect"),
                                   F::Boolean<&C::GlyphTransparent>("glyphtransparent"),
                                   F::Colour<&C::GlyphTransparentColor>("glyphtransparentcolor"),
                               }})};
    return L;
}

// The keys of a one-line edit, which memos take over as their parent table. A key added here
// therefore reaches memo records too.
const Layer& EditLayer() {
    using C = TspDataSkinEditControl;
    // The last list names the same keys as the fields above but in another order: activefontcolor
    // comes before disabledfontcolor there and after it here. Keep the two lists in step when a
    // key is added, renamed or dropped.
    static const Layer L{&CustomControlLayer,
                         Join({{F::Rect<&C::ActiveSkinRect>("activeskinrect")},
                               FontKeys<C>(),
                               {
                                   F::Colour<&C::DisabledFontColor>("disabledfontcolor"),
                                   F::Colour<&C::ActiveFontColor>("activefontcolor"),
                                   F::Rect<&C::ButtonRect>("buttonrect"),
                                   F::Rect<&C::ActiveButtonRect>("activebuttonrect"),
                                   F::Rect<&C::DownButtonRect>("downbuttonrect"),
                                   F::Rect<&C::UnEnabledButtonRect>("unenabledbuttonrect"),
                               }}),
                         {"activeskinrect", "fontname", "fontheight", "fontstyle", "fontcolor",
                          "activefontcolor", "disabledfontcolor", "buttonrect", "activebuttonrect",
                          "downbuttonrect", "unenabledbuttonrect"}};
    return L;
}

// Holds just the two background colours. The active rectangle, font and button keys come from
// EditLayer, which works because the memo class derives from the edit class and so has those
// members.
const Layer& MemoLayer() {
    using C = TspDataSkinMemoControl;
    // The parent is given as the address of the accessor function, not as a finished table, so
    // this line does not depend on EditLayer having run before.
    static const Layer L{&EditLayer,
                         {F::Colour<&C::BGColor>("bgcolor"), F::Colour<&C::ActiveBGColor>("activebgcolor")}};
    return L;
}

// Chains straight to the custom control table, not to EditLayer, because the spin edit class does
// not derive from the edit class and pointers to edit members would not fit it. The active
// rectangle and font keys are therefore repeated, and the up and down button group takes the place
// of the single button's four rectangles.
const Layer& SpinEditLayer() {
    using C = TspDataSkinSpinEditControl;
    static const Layer L{&CustomControlLayer, Join({{F::Rect<&C::ActiveSkinRect>("activeskinrect")},
                                                    FontKeys<C>(),
                                                    {
                                                        F::Colour<&C::ActiveFontColor>("activefontcolor"),
                                                        F::Colour<&C::DisabledFontColor>("disabledfontcolor"),
                                                    },
                                                    UpDownButtonKeys<C>()})};
    return L;
}

// The up-down control is never resized by the nine-slice rules.
void ZeroGeometry(Root& R) {
    // The cast is unchecked. It holds because this function is handed only to UpDownLayer, whose
    // table belongs to the up-down class; do not reuse it in the table of another class.
    auto& U = static_cast<TspDataSkinUpDownControl&>(R);
    U.LTPoint = TPoint{0, 0};
    U.RTPoint = TPoint{0, 0};
    U.LBPoint = TPoint{0, 0};
    U.RBPoint = TPoint{0, 0};
    U.ClientRect = NullRect();
}

const Layer& UpDownLayer() {
    // The same function is given for both moments. After reading it discards whatever geometry the
    // skin held, and before writing it clears what code may have set since. It works on the record
    // itself, so saving also changes the object in memory.
    static const Layer L{
        &CustomControlLayer, UpDownButtonKeys<TspDataSkinUpDownControl>(), {}, &ZeroGeometry, &ZeroGeometry};
    return L;
}

// Besides its looks, a list box carries a second set of font keys for its caption. These have
// their own defaults and do not follow the item font: a skin that sets fontheight to 20 and leaves
// out captionfontheight still gets SkinDefaults::kFontHeight for the caption.
const Layer& ListBoxLayer() {
    using C = TspDataSkinListBox;
    // The three scroll bar names have defaults, so a skin that omits vscrollbarname yields a list
    // box that refers to the record called "vscrollbar". Changing such a default changes which
    // record those skins refer to.
    static const Layer L{
        &CustomControlLayer,
        Join({ItemKeys<C>(),
              FontKeys<C>(),
              {
                  F::Colour<&C::ActiveFontColor>("activefontcolor"),
                  F::Colour<&C::FocusFontColor>("focusfontcolor"),
                  F::Rect<&C::CaptionRect>("captionrect"),
                  F::Text<&C::CaptionFontName>("captionfontname", SkinDefaults::kFontName),
                  F::Integer<&C::CaptionFontHeight>("captionfontheight", SkinDefaults::kFontHeight),
                  F::FontStyles<&C::CaptionFontStyle>("captionfontstyle"),
                  F::Colour<&C::CaptionFontColor>("captionfontcolor"),
              },
              UpDownButtonKeys<C>(),
              {
                  F::Rect<&C::CheckButtonRect>("checkbuttonrect"),
                  F::Rect<&C::ActiveCheckButtonRect>("activecheckbuttonrect"),
                  F::Rect<&C::DownCheckButtonRect>("downcheckbuttonrect"),
                  F::Text<&C::VScrollBarName>("vscrollbarname", "vscrollbar"),
                  F::Text<&C::HScrollBarName>("hscrollbarname", "hscrollbar"),
                  F::Text<&C::BothHScrollBarName>("bothhscrollbarname", "bothhscrollbar"),
                  F::Boolean<&C::ShowFocus>("showfocus"),
                  F::Rect<&C::DisabledButtonsRect>("disabledbuttonsrect"),
                  F::Rect<&C::ButtonsArea>("buttonsarea"),
              }})};
    return L;
}

const Layer& CheckListBoxLayer() {
    using C = TspDataSkinCheckListBox;
    // Adds three rectangles to everything ListBoxLayer holds. The closing list repeats only these
    // three, not the inherited keys, and puts itemcheckrect first.
    static const Layer L{&ListBoxLayer,
                         {
                             F::Rect<&C::CheckImageRect>("checkimagerect"),
                             F::Rect<&C::ItemCheckRect>("itemcheckrect"),
                             F::Rect<&C::UnCheckImageRect>("uncheckimagerect"),
                         },
                         {"itemcheckrect", "uncheckimagerect", "checkimagerect"}};
    return L;
}

// The combo box shares the item and font groups with the list box but is not derived from it, so
// both groups are instantiated again for this class.
const Layer& ComboBoxLayer() {
    using C = TspDataSkinComboBox;
    // The key list at the end differs from the field order in one place: listboxname stands after
    // the four button rectangles there and before them here.
    static const Layer L{&CustomControlLayer,
                         Join({{
                                   F::Rect<&C::ActiveSkinRect>("activeskinrect"),
                               },
                               ItemKeys<C>(),
                               FontKeys<C>(),
                               {
                                   F::Colour<&C::FocusFontColor>("focusfontcolor"),
                                   F::Colour<&C::ActiveFontColor>("activefontcolor"),
                                   F::Text<&C::ListBoxName>("listboxname"),
                                   F::Rect<&C::ButtonRect>("buttonrect"),
                                   F::Rect<&C::ActiveButtonRect>("activebuttonrect"),
                                   F::Rect<&C::DownButtonRect>("downbuttonrect"),
                                   F::Rect<&C::UnEnabledButtonRect>("unenabledbuttonrect"),
                                   F::Boolean<&C::ItemStretchEffect>("itemstretcheffect"),
                                   F::Boolean<&C::FocusItemStretchEffect>("focusitemstretcheffect"),
                                   F::Boolean<&C::ShowFocus>("showfocus"),
                               }}),
                         {"activeskinrect",
                          "itemrect",
                          "activeitemrect",
                          "focusitemrect",
                          "itemleftoffset",
                          "itemrightoffset",
                          "itemtextrect",
                          "fontname",
                          "fontheight",
                          "fontstyle",
                          "fontcolor",
                          "focusfontcolor",
                          "activefontcolor",
                          "buttonrect",
                          "activebuttonrect",
                          "downbuttonrect",
                          "unenabledbuttonrect",
                          "listboxname",
                          "itemstretcheffect",
                          "focusitemstretcheffect",
                          "showfocus"}};
    return L;
}

const Layer& ScrollBoxLayer() {
    using C = TspDataSkinScrollBoxControl;
    // An absent key reads as -1, so it can be told from a stored 0.
    static const Layer L{&CustomControlLayer, {F::Integer<&C::BGPictureIndex>("bgpictureindex", -1)}};
    return L;
}

} // namespace

// Each line joins a class to the accessor of its own table. A class given its parent's accessor
// would still compile but would leave its own members out of reading and writing.
SP_RECORD_CLASS_DEF(Root, TspDataSkinScrollBarControl, ScrollBarLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinEditControl, EditLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMemoControl, MemoLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinSpinEditControl, SpinEditLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinUpDownControl, UpDownLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinListBox, ListBoxLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinCheckListBox, CheckListBoxLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinComboBox, ComboBoxLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinScrollBoxControl, ScrollBoxLayer)
