#pragma once
// Building blocks of the control record tables: the key groups several records share.

#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDefaults.h"

namespace SkinControlFields {

using Root = TspDataSkinControl;
using F = TspFields<Root>;
using Layer = TspFieldLayer<Root>;
using Fields = std::vector<TspField<Root>>;

// "fontname", "fontheight", "fontstyle", "fontcolor".
template <class C> Fields FontKeys() {
    return {F::Text<&C::FontName>("fontname", SkinDefaults::kFontName),
            F::Integer<&C::FontHeight>("fontheight", SkinDefaults::kFontHeight),
            F::FontStyles<&C::FontStyle>("fontstyle"), F::Colour<&C::FontColor>("fontcolor")};
}

// The six rects of an up button and a down button in their normal, active and pressed looks.
template <class C> Fields UpDownButtonKeys() {
    return {F::Rect<&C::UpButtonRect>("upbuttonrect"),
            F::Rect<&C::ActiveUpButtonRect>("activeupbuttonrect"),
            F::Rect<&C::DownUpButtonRect>("downupbuttonrect"),
            F::Rect<&C::DownButtonRect>("downbuttonrect"),
            F::Rect<&C::ActiveDownButtonRect>("activedownbuttonrect"),
            F::Rect<&C::DownDownButtonRect>("downdownbuttonrect")};
}

// The item looks of list-like records: "itemrect", "activeitemrect", "focusitemrect", "itemleftoffset",
// "itemrightoffset", "itemtextrect".
template <class C> Fields ItemKeys() {
    return {F::Rect<&C::ItemRect>("itemrect"),
            F::Rect<&C::ActiveItemRect>("activeitemrect"),
            F::Rect<&C::FocusItemRect>("focusitemrect"),
            F::Integer<&C::ItemLeftOffset>("itemleftoffset", 0),
            F::Integer<&C::ItemRightOffset>("itemrightoffset", 0),
            F::Rect<&C::ItemTextRect>("itemtextrect")};
}

// The font keys of the tree view, list view and rich edit records, then "bgcolor".
template <class C> Fields FontAndBGKeys() {
    Fields R = FontKeys<C>();
    R.push_back(F::Colour<&C::BGColor>("bgcolor"));
    return R;
}

inline Fields Join(std::initializer_list<Fields> Parts) {
    return JoinFields<Root>(Parts);
}

} // namespace SkinControlFields
