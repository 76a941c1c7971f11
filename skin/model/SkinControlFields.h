#pragma once
// Building blocks of the control record tables: the key groups several records share.

#include "skin/model/SkinControlData.h"

namespace SkinControlFields {

using Root = TspDataSkinControl;
using F = TspFields<Root>;
using Layer = TspFieldLayer<Root>;
using Fields = std::vector<TspField<Root>>;

constexpr int DefaultFontHeight = 14;
constexpr const char* DefaultFontName = "Arial";

// "fontname", "fontheight", "fontstyle", "fontcolor".
template <class C> Fields FontKeys() {
    return {F::Text<&C::FontName>("fontname", DefaultFontName),
            F::Integer<&C::FontHeight>("fontheight", DefaultFontHeight),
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

// The font keys of the tree view, list view and rich edit records, then "bgcolor".
template <class C> Fields FontAndBGKeys() {
    Fields R = FontKeys<C>();
    R.push_back(F::Colour<&C::BGColor>("bgcolor"));
    return R;
}

inline Fields Join(std::initializer_list<Fields> Parts) {
    Fields R;
    for (const auto& P : Parts)
        R.insert(R.end(), P.begin(), P.end());
    return R;
}

} // namespace SkinControlFields
