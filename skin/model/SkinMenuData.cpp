/*
 * Maps menu item, popup window, hint window and system colour descriptions to the keys of a skin
 * file. Menu items belong to the family of skin objects, so their tables chain to that family's
 * root table and are attached to the classes by macros. The two windows and the colours stand
 * alone: each has a complete table of its own and a fixed section name. Loading, saving, copying
 * and comparing all go through that one table, so a member missing from it is skipped by all four.
 */
#include "skin/model/SkinMenuData.h"

#include "platform/gdi/Color.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinObjectFields.h"

namespace {

using Root = TspDataSkinObject;
using F = TspFields<Root>;
using Layer = TspFieldLayer<Root>;

// The looks of a selected item fall back to the normal ones when the skin gives none.
void ActiveImagesFallBack(Root& R) {
    // An unchecked cast, valid because this function is set only in the table of the menu item
    // class.
    auto& M = static_cast<TspDataSkinMenuItem&>(R);
    // Each of the three pairs is handled by itself. With a check image of (0, 0, 12, 12), no
    // active check image and an active arrow given, the active check image becomes (0, 0, 12, 12)
    // and the arrow stays as the skin has it. If both rectangles of a pair are null, the active
    // one stays null. The value is copied once, so a later change to the normal rectangle does not
    // carry over.
    if (IsNullRect(M.ActiveCheckImageRect)) M.ActiveCheckImageRect = M.CheckImageRect;
    if (IsNullRect(M.ActiveRadioImageRect)) M.ActiveRadioImageRect = M.RadioImageRect;
    if (IsNullRect(M.ActiveArrowImageRect)) M.ActiveArrowImageRect = M.ArrowImageRect;
}

// Shared font and animation groups are instantiated for this class and spliced between its own
// keys, so the class must keep the member names those groups use.
const Layer& MenuItemLayer() {
    using C = TspDataSkinMenuItem;
    // The parent table is taken from the class description of the root record, since this table
    // has no access by name to the root's own accessor. The empty list before the last argument
    // only holds its place, so that the fallback function lands in the right position.
    static const Layer L{TspDataSkinObject::Class().Layer,
                         JoinFields<Root>({{
                                               F::Integer<&C::ItemLeftOffset>("itemleftoffset", 0),
                                               F::Integer<&C::ItemRightOffset>("itemrightoffset", 0),
                                               F::Rect<&C::DividerRect>("dividerrect"),
                                               F::Integer<&C::DividerLeftOffset>("dividerleftoffset", 0),
                                               F::Integer<&C::DividerRightOffset>("dividerrightoffset", 0),
                                               F::Rect<&C::TextRect>("textrect"),
                                               F::Rect<&C::ImageRect>("imagerect"),
                                           },
                                           SkinObjectFields::FontKeys<C>(),
                                           {
                                               F::Colour<&C::UnEnabledFontColor>("unenabledfontcolor"),
                                               F::Boolean<&C::StretchEffect>("stretcheffect"),
                                               F::Boolean<&C::InActiveStretchEffect>("inactivestretcheffect"),
                                               F::Boolean<&C::DividerStretchEffect>("dividerstretcheffect"),
                                           },
                                           SkinObjectFields::AnimationKeys<C>(),
                                           {
                                               F::Boolean<&C::UseImageColor>("useimagecolor"),
                                               F::Colour<&C::ImageColor>("imagecolor"),
                                               F::Colour<&C::ActiveImageColor>("activeimagecolor"),
                                               F::Boolean<&C::InActiveTransparent>("inactivetransparent"),
                                               F::Rect<&C::CheckImageRect>("checkimagerect"),
                                               F::Rect<&C::ActiveCheckImageRect>("activecheckimagerect"),
                                               F::Rect<&C::RadioImageRect>("radioimagerect"),
                                               F::Rect<&C::ActiveRadioImageRect>("activeradioimagerect"),
                                               F::Rect<&C::ArrowImageRect>("arrowimagerect"),
                                               F::Rect<&C::ActiveArrowImageRect>("activearrowimagerect"),
                                           }}),
                         {},
                         &ActiveImagesFallBack};
    return L;
}

// Serves both the main menu item and the main menu bar item. The member pointers refer to the item
// class, and the bar item derives from it, so they fit both; a key added here appears in both
// kinds of record.
const Layer& MainMenuItemLayer() {
    using C = TspDataSkinMainMenuItem;
    // No fallback function is given, so a DownRect that the skin leaves out is not replaced by
    // another rectangle here.
    static const Layer L{TspDataSkinObject::Class().Layer,
                         JoinFields<Root>({{
                                               F::Integer<&C::ItemLeftOffset>("itemleftoffset", 0),
                                               F::Integer<&C::ItemRightOffset>("itemrightoffset", 0),
                                               F::Rect<&C::DownRect>("downrect"),
                                               F::Rect<&C::TextRect>("textrect"),
                                           },
                                           SkinObjectFields::FontKeys<C>(),
                                           {
                                               F::Colour<&C::DownFontColor>("downfontcolor"),
                                               // Written with this spelling; read without regard to case.
                                               F::Colour<&C::UnEnabledFontColor>("unenabledfontColor"),
                                               F::Boolean<&C::StretchEffect>("stretcheffect"),
                                           },
                                           SkinObjectFields::AnimationKeys<C>()})};
    return L;
}

} // namespace

// The bar item class adds no members and therefore reuses the main menu item's accessor. Once it
// gets a member of its own it needs a table of its own, with this one as parent.
SP_RECORD_CLASS_DEF(Root, TspDataSkinMenuItem, MenuItemLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMainMenuItem, MainMenuItemLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMainMenuBarItem, MainMenuItemLayer)

// ---- popup window ---------------------------------------------------------------------------------

const TspFieldLayer<TspDataSkinPopupWindow>& TspDataSkinPopupWindow::Fields() {
    using C = TspDataSkinPopupWindow;
    using P = TspFields<C>;
    // There is no parent table, because the window description is not part of the skin object
    // family; the table is typed on the class itself. The last list repeats all sixteen keys but
    // puts itemsrect before cursorindex, the reverse of the field order, so a new key has to be
    // placed in both lists. The three indexes read as -1 when absent, which matches the
    // initialisers in the class.
    static const TspFieldLayer<C> L{
        nullptr,
        {
            P::Integer<&C::WindowPictureIndex>("windowpictureindex", -1),
            P::Integer<&C::MaskPictureIndex>("maskpictureindex", -1),
            P::Point<&C::LTPoint>("lefttoppoint"),
            P::Point<&C::RTPoint>("righttoppoint"),
            P::Point<&C::LBPoint>("leftbottompoint"),
            P::Point<&C::RBPoint>("rightbottompoint"),
            P::Integer<&C::CursorIndex>("cursorindex", -1),
            P::Rect<&C::ItemsRect>("itemsrect"),
            P::Colour<&C::ScrollArrowColor>("scrollmarkercolor"),
            P::Colour<&C::ScrollArrowActiveColor>("scrollmarkeractivecolor"),
            P::Boolean<&C::LeftStretch>("leftstretch"),
            P::Boolean<&C::RightStretch>("rightstretch"),
            P::Boolean<&C::TopStretch>("topstretch"),
            P::Boolean<&C::BottomStretch>("bottomstretch"),
            P::Boolean<&C::StretchEffect>("stretcheffect"),
            P::Word<&C::StretchType>("stretchtype", SkinWords::kStretch, spstFull),
        },
        {"windowpictureindex", "maskpictureindex", "lefttoppoint", "righttoppoint", "leftbottompoint",
         "rightbottompoint", "itemsrect", "cursorindex", "scrollmarkercolor", "scrollmarkeractivecolor",
         "leftstretch", "rightstretch", "topstretch", "bottomstretch", "stretcheffect", "stretchtype"}};
    return L;
}

// Needs no entry name, unlike a record that is one of many: the section name is fixed, so a file
// holds one popup window description. Values already in the object give way to those read, or to
// the defaults of the table.
void TspDataSkinPopupWindow::LoadFromFile(TCustomIniFile* IniFile) {
    ReadFields(Fields(), *this, IniFile, kSectionName);
}
// Uses the same table and section as LoadFromFile, so the keys written are the ones a later load
// looks for.
void TspDataSkinPopupWindow::SaveToFile(TCustomIniFile* IniFile) {
    WriteFields(Fields(), *this, IniFile, kSectionName);
}

// ---- hint window ----------------------------------------------------------------------------------

const TspFieldLayer<TspDataSkinHintWindow>& TspDataSkinHintWindow::Fields() {
    using C = TspDataSkinHintWindow;
    using P = TspFields<C>;
    // Unlike the popup table it has font keys and a clientrect, and it gives no separate key list.
    // An absent stretchtype gives spstFull; a word that is present is looked up in
    // SkinWords::kStretch, so a new stretch type must be added to that table before a skin can
    // name it.
    static const TspFieldLayer<C> L{
        nullptr,
        {
            P::Integer<&C::WindowPictureIndex>("windowpictureindex", -1),
            P::Integer<&C::MaskPictureIndex>("maskpictureindex", -1),
            P::Point<&C::LTPoint>("lefttoppoint"),
            P::Point<&C::RTPoint>("righttoppoint"),
            P::Point<&C::LBPoint>("leftbottompoint"),
            P::Point<&C::RBPoint>("rightbottompoint"),
            P::Rect<&C::ClientRect>("clientrect"),
            P::Text<&C::FontName>("fontname", SkinDefaults::kFontName),
            P::Integer<&C::FontHeight>("fontheight", SkinDefaults::kFontHeight),
            P::FontStyles<&C::FontStyle>("fontstyle"),
            P::Colour<&C::FontColor>("fontcolor"),
            P::Boolean<&C::LeftStretch>("leftstretch"),
            P::Boolean<&C::RightStretch>("rightstretch"),
            P::Boolean<&C::TopStretch>("topstretch"),
            P::Boolean<&C::BottomStretch>("bottomstretch"),
            P::Boolean<&C::StretchEffect>("stretcheffect"),
            P::Word<&C::StretchType>("stretchtype", SkinWords::kStretch, spstFull),
        }};
    return L;
}

// Loading replaces the font the object was built with even when the skin says nothing about fonts:
// a height of 12 becomes SkinDefaults::kFontHeight.
void TspDataSkinHintWindow::LoadFromFile(TCustomIniFile* IniFile) {
    ReadFields(Fields(), *this, IniFile, kSectionName);
}
void TspDataSkinHintWindow::SaveToFile(TCustomIniFile* IniFile) {
    WriteFields(Fields(), *this, IniFile, kSectionName);
}

// ---- skin colours ---------------------------------------------------------------------------------

const TspFieldLayer<TspSkinColors>& TspSkinColors::Fields() {
    using C = TspSkinColors;
    using P = TspFields<C>;
    // No entry carries a default of its own. The key names are the member names in lower case, and
    // they are what existing skin files contain, so a member can be renamed freely but its key
    // cannot.
    static const TspFieldLayer<C> L{nullptr,
                                    {
                                        P::Colour<&C::cBtnFace>("cbtnface"),
                                        P::Colour<&C::cBtnText>("cbtntext"),
                                        P::Colour<&C::cWindow>("cwindow"),
                                        P::Colour<&C::cWindowText>("cwindowtext"),
                                        P::Colour<&C::cHighLight>("chighlight"),
                                        P::Colour<&C::cHighLightText>("chighlighttext"),
                                        P::Colour<&C::cBtnHighLight>("cbtnhighlight"),
                                        P::Colour<&C::cBtnShadow>("cbtnshadow"),
                                        P::Colour<&C::c3DLight>("c3dlight"),
                                        P::Colour<&C::c3DDkShadow>("c3ddkshadow"),
                                    }};
    return L;
}

// Overwrites all ten colours, whether or not the section has a key for each. Calling
// SetColorsToDefault first therefore does not supply values for missing keys; system colours have
// to be set after the load or in place of it.
void TspSkinColors::LoadFromFile(TCustomIniFile* IniFile) {
    ReadFields(Fields(), *this, IniFile, kSectionName);
}
// Writes whatever the members hold at that moment, including values put there by
// SetColorsToDefault.
void TspSkinColors::SaveToFile(TCustomIniFile* IniFile) {
    WriteFields(Fields(), *this, IniFile, kSectionName);
}

// Assigns every member by hand and does not go through Fields(), so a colour added to the table
// must also be added here or it keeps its previous value. Nothing is read from or written to a
// file.
void TspSkinColors::SetColorsToDefault() {
    cBtnFace = clBtnFace;
    cBtnText = clBtnText;
    cWindow = clWindow;
    cWindowText = clWindowText;
    cHighLight = clHighlight;
    cHighLightText = clHighlightText;
    cBtnHighLight = clBtnHighlight;
    cBtnShadow = clBtnShadow;
    c3DLight = cl3DLight;
    c3DDkShadow = cl3DDkShadow;
}
