/*
 * Binds key names to the members of the view records, so that the fields of each record are
 * described by data instead of by hand-written code per class. Each layer function builds one
 * static Layer, which names the layer of the base record and adds the keys of its own record, some
 * with a default value. The SP_RECORD_CLASS_DEF lines at the end join each record class to its
 * layer. A new field therefore needs both a member in the header and a row in the matching layer.
 */
#include "skin/model/SkinViewData.h"

#include "skin/model/SkinControlFields.h"

using namespace SkinControlFields;

namespace {

// Used for itemoffset1 and itemoffset2 of the control bar; the other offset keys in these layers
// default to 0.
constexpr int kDefaultItemOffset = 3;

// The member in each row is a template argument, so the compiler catches a renamed or missing
// member. The key string has no such check: a changed spelling still builds, but no longer matches
// the entries that use the old one.
const Layer& TabLayer() {
    using C = TspDataSkinTabControl;
    // Built on the first call and shared by later ones. Join is needed because the list has three
    // parts: FontKeys<C>() returns a ready list, which cannot stand among single rows, so the rows
    // before and after it form lists of their own. The stretchtype row names spstFull as its
    // default, while kStretch falls back to spstHorz for a word it does not know, so a missing key
    // and a misspelt word are two different cases.
    static const Layer L{&ControlLayer,
                         Join({{
                                   F::Rect<&C::TabRect>("tabrect"),
                                   F::Rect<&C::ActiveTabRect>("activetabrect"),
                                   F::Rect<&C::FocusTabRect>("focustabrect"),
                                   F::Rect<&C::MouseInTabRect>("mouseintabrect"),
                                   F::Rect<&C::ClientRect>("clientrect"),
                                   F::Integer<&C::BGPictureIndex>("bgpictureindex", -1),
                                   F::Point<&C::LTPoint>("lefttoppoint"),
                                   F::Point<&C::RTPoint>("righttoppoint"),
                                   F::Point<&C::LBPoint>("leftbottompoint"),
                                   F::Point<&C::RBPoint>("rightbottompoint"),
                                   F::Integer<&C::TabLeftOffset>("tableftoffset", 0),
                                   F::Integer<&C::TabRightOffset>("tabrightoffset", 0),
                                   F::Rect<&C::TabsBGRect>("tabsbgrect"),
                                   F::Boolean<&C::TabStretchEffect>("tabstretcheffect"),
                                   F::Boolean<&C::LeftStretch>("leftstretch"),
                                   F::Boolean<&C::TopStretch>("topstretch"),
                                   F::Boolean<&C::RightStretch>("rightstretch"),
                                   F::Boolean<&C::BottomStretch>("bottomstretch"),
                                   F::Boolean<&C::StretchEffect>("stretcheffect"),
                                   F::Word<&C::StretchType>("stretchtype", SkinWords::kStretch, spstFull),
                               },
                               FontKeys<C>(),
                               {
                                   F::Colour<&C::ActiveFontColor>("activefontcolor"),
                                   F::Colour<&C::FocusFontColor>("focusfontcolor"),
                                   F::Colour<&C::MouseInFontColor>("mouseinfontcolor"),
                                   F::Text<&C::UpDown>("updown"),
                                   F::Boolean<&C::ShowFocus>("showfocus"),
                                   F::Integer<&C::FocusOffsetX>("focusoffsetx", 0),
                                   F::Integer<&C::FocusOffsetY>("focusoffsety", 0),
                                   F::Rect<&C::CloseButtonRect>("closebuttonrect"),
                                   F::Rect<&C::CloseButtonActiveRect>("closebuttonactiverect"),
                                   F::Rect<&C::CloseButtonDownRect>("closebuttondownrect"),
                                   F::Boolean<&C::ButtonTransparent>("buttontransparent"),
                                   F::Colour<&C::ButtonTransparentColor>("buttontransparentcolor"),
                               }})};
    return L;
}

// The grid has two fonts. FontKeys<C>() is chosen by record type alone and so can serve one set of
// members, FontName and its companions. The fixed cells' font is therefore spelled out row by row,
// with the SkinDefaults name and height as defaults.
const Layer& GridLayer() {
    using C = TspDataSkinGridControl;
    // bgcolor has a row of its own because this layer takes FontKeys, not the FontAndBGKeys that
    // the tree view, list view and rich edit use. For bgpictureindex the default is -1 and not 0,
    // which keeps index 0 distinct from a key that was left out.
    static const Layer L{
        &ControlLayer,
        Join({{
                  F::Rect<&C::FixedCellRect>("fixedcellrect"),
                  F::Rect<&C::SelectCellRect>("selectcellrect"),
                  F::Rect<&C::FocusCellRect>("focuscellrect"),
                  F::Integer<&C::FixedCellLeftOffset>("fixedcellleftoffset", 0),
                  F::Integer<&C::FixedCellRightOffset>("fixedcellrightoffset", 0),
                  F::Rect<&C::FixedCellTextRect>("fixedcelltextrect"),
                  F::Integer<&C::CellLeftOffset>("cellleftoffset", 0),
                  F::Integer<&C::CellRightOffset>("cellrightoffset", 0),
                  F::Rect<&C::CellTextRect>("celltextrect"),
                  F::Colour<&C::LinesColor>("linescolor"),
                  F::Colour<&C::BGColor>("bgcolor"),
                  F::Integer<&C::BGPictureIndex>("bgpictureindex", -1),
              },
              FontKeys<C>(),
              {
                  F::Colour<&C::SelectFontColor>("selectfontcolor"),
                  F::Colour<&C::FocusFontColor>("focusfontcolor"),
                  F::Text<&C::FixedFontName>("fixedfontname", SkinDefaults::kFontName),
                  F::Integer<&C::FixedFontHeight>("fixedfontheight", SkinDefaults::kFontHeight),
                  F::FontStyles<&C::FixedFontStyle>("fixedfontstyle"),
                  F::Colour<&C::FixedFontColor>("fixedfontcolor"),
                  F::Boolean<&C::CellStretchEffect>("cellstretcheffect"),
                  F::Boolean<&C::FixedCellStretchEffect>("fixedcellstretcheffect"),
                  F::Boolean<&C::ShowFocus>("showfocus"),
              }})};
    return L;
}

// The whole key list comes from the FontAndBGKeys template, so the record has to declare its font
// and background members under the names the template expects.
const Layer& TreeViewLayer() {
    static const Layer L{&ControlLayer, FontAndBGKeys<TspDataSkinTreeView>()};
    return L;
}

// Separate from the tree view's layer although the keys are the same: the rows are bound to
// members of one class, and the two records are unrelated apart from their base.
const Layer& ListViewLayer() {
    static const Layer L{&ControlLayer, FontAndBGKeys<TspDataSkinListView>()};
    return L;
}

// A key added to FontAndBGKeys reaches this layer, the tree view's and the list view's together,
// and each of the three records then needs the member.
const Layer& RichEditLayer() {
    static const Layer L{&ControlLayer, FontAndBGKeys<TspDataSkinRichEdit>()};
    return L;
}

// The slider record has no font members, so the rows go straight into the Layer without Join or
// FontKeys.
const Layer& SliderLayer() {
    using C = TspDataSkinSlider;
    // The ruler and thumb each have a horizontal and a vertical rect, bound to separate keys, so
    // neither direction is derived from the other here.
    static const Layer L{&ControlLayer,
                         {
                             F::Colour<&C::BGColor>("bgcolor"),
                             F::Rect<&C::HRulerRect>("hrulerrect"),
                             F::Rect<&C::HThumbRect>("hthumbrect"),
                             F::Rect<&C::VRulerRect>("vrulerrect"),
                             F::Rect<&C::VThumbRect>("vthumbrect"),
                             F::Integer<&C::EdgeSize>("edgesize", 0),
                             F::Colour<&C::PointsColor>("pointscolor"),
                         }};
    return L;
}

// Starts from CustomControlLayer because the record derives from TspDataSkinCustomControl. The
// base layer has to follow the C++ base class: with ControlLayer here, the keys that the custom
// control adds would be left out.
const Layer& ControlBarLayer() {
    using C = TspDataSkinControlBar;
    // The last argument lists the same 13 keys by name in a second order: itemstretcheffect comes
    // after itemoffset2 there, but before itemoffset1 in the rows. A key that is added, renamed or
    // removed has to be changed in both lists, and since the names are plain strings the compiler
    // does not notice a difference between them.
    static const Layer L{&CustomControlLayer,
                         {
                             F::Rect<&C::ItemRect>("itemrect"),
                             F::Integer<&C::BGPictureIndex>("bgpictureindex", -1),
                             F::Rect<&C::HGripRect>("hgriprect"),
                             F::Rect<&C::VGripRect>("vgriprect"),
                             F::Integer<&C::GripOffset1>("gripoffset1", 0),
                             F::Integer<&C::GripOffset2>("gripoffset2", 0),
                             F::Boolean<&C::ItemStretchEffect>("itemstretcheffect"),
                             F::Integer<&C::ItemOffset1>("itemoffset1", kDefaultItemOffset),
                             F::Integer<&C::ItemOffset2>("itemoffset2", kDefaultItemOffset),
                             F::Boolean<&C::ItemTransparent>("itemtransparent"),
                             F::Colour<&C::ItemTransparentColor>("itemtransparentcolor"),
                             F::Boolean<&C::GripTransparent>("griptransparent"),
                             F::Colour<&C::GripTransparentColor>("griptransparentcolor"),
                         },
                         {"itemrect", "bgpictureindex", "hgriprect", "vgriprect", "gripoffset1",
                          "gripoffset2", "itemoffset1", "itemoffset2", "itemstretcheffect", "itemtransparent",
                          "itemtransparentcolor", "griptransparent", "griptransparentcolor"}};
    return L;
}

// The menubaritem row and the four button rows store plain text. Nothing here checks that a
// description with that name exists, so an empty or unmatched name is left for the code that looks
// it up.
const Layer& MainMenuBarLayer() {
    using C = TspDataSkinMainMenuBar;
    // The base is the plain ControlLayer, in step with the record, so keys introduced by
    // CustomControlLayer are not part of a menu bar entry.
    static const Layer L{&ControlLayer,
                         {
                             F::Rect<&C::ItemsRect>("itemsrect"),
                             F::Text<&C::MenuBarItem>("menubaritem"),
                             F::Text<&C::CloseButton>("closebutton"),
                             F::Text<&C::MinButton>("minbutton"),
                             F::Text<&C::MaxButton>("maxbutton"),
                             F::Text<&C::SysMenuButton>("sysmenubutton"),
                             F::Colour<&C::TrackMarkColor>("trackmarkcolor"),
                             F::Colour<&C::TrackMarkActiveColor>("trackmarkactivecolor"),
                             F::Boolean<&C::StretchEffect>("stretcheffect"),
                             F::Boolean<&C::ItemTransparent>("itemtransparent"),
                         }};
    return L;
}

// Like the control bar, the panel extends the custom control, so the layer starts from
// CustomControlLayer and adds only what the rolled-up state, the buttons and the caption need.
const Layer& ExPanelLayer() {
    using C = TspDataSkinExPanelControl;
    // The roll and restore buttons each have a horizontal and a vertical version, and each version
    // has a plain, an active and a down rect, which makes 12 rows. The close button has a single
    // set of three for both directions. With so many similar names, check that the H or V in the
    // member agrees with the h or v in the key, since a crossed pair still compiles.
    static const Layer L{&CustomControlLayer,
                         Join({{
                                   F::Rect<&C::RollHSkinRect>("rollhskinrect"),
                                   F::Rect<&C::RollVSkinRect>("rollvskinrect"),
                                   F::Integer<&C::RollLeftOffset>("rollleftoffset", 0),
                                   F::Integer<&C::RollRightOffset>("rollrightoffset", 0),
                                   F::Integer<&C::RollTopOffset>("rolltopoffset", 0),
                                   F::Integer<&C::RollBottomOffset>("rollbottomoffset", 0),
                                   F::Rect<&C::RollVCaptionRect>("rollvcaptionrect"),
                                   F::Rect<&C::RollHCaptionRect>("rollhcaptionrect"),
                                   F::Rect<&C::CloseButtonRect>("closebuttonrect"),
                                   F::Rect<&C::CloseButtonActiveRect>("closebuttonactiverect"),
                                   F::Rect<&C::CloseButtonDownRect>("closebuttondownrect"),
                                   F::Rect<&C::HRollButtonRect>("hrollbuttonrect"),
                                   F::Rect<&C::HRollButtonActiveRect>("hrollbuttonactiverect"),
                                   F::Rect<&C::HRollButtonDownRect>("hrollbuttondownrect"),
                                   F::Rect<&C::HRestoreButtonRect>("hrestorebuttonrect"),
                                   F::Rect<&C::HRestoreButtonActiveRect>("hrestorebuttonactiverect"),
                                   F::Rect<&C::HRestoreButtonDownRect>("hrestorebuttondownrect"),
                                   F::Rect<&C::VRollButtonRect>("vrollbuttonrect"),
                                   F::Rect<&C::VRollButtonActiveRect>("vrollbuttonactiverect"),
                                   F::Rect<&C::VRollButtonDownRect>("vrollbuttondownrect"),
                                   F::Rect<&C::VRestoreButtonRect>("vrestorebuttonrect"),
                                   F::Rect<&C::VRestoreButtonActiveRect>("vrestorebuttonactiverect"),
                                   F::Rect<&C::VRestoreButtonDownRect>("vrestorebuttondownrect"),
                                   F::Rect<&C::CaptionRect>("captionrect"),
                               },
                               FontKeys<C>(),
                               {
                                   F::Boolean<&C::ButtonsTransparent>("buttonstransparent"),
                                   F::Colour<&C::ButtonsTransparentColor>("buttonstransparentcolor"),
                               }})};
    return L;
}

} // namespace

// Each class that uses SP_RECORD_CLASS_DECL in the header has its line here. The layer functions
// are in the unnamed namespace above, so these lines have to stay in this file and after them. The
// layer named must be the one whose rows point at members of the same class.
SP_RECORD_CLASS_DEF(Root, TspDataSkinTabControl, TabLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinGridControl, GridLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinTreeView, TreeViewLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinListView, ListViewLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinRichEdit, RichEditLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinSlider, SliderLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinControlBar, ControlBarLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMainMenuBar, MainMenuBarLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinExPanelControl, ExPanelLayer)
