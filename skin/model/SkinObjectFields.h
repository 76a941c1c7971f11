#pragma once
// Building blocks of the frame object tables: the key groups the caption and the menu items share.

#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinObjectData.h"

namespace SkinObjectFields {

using Root = TspDataSkinObject;
using F = TspFields<Root>;
using Fields = std::vector<TspField<Root>>;

// "fontname", "fontheight", "fontstyle", "fontcolor", "activefontcolor".
template <class C> Fields FontKeys() {
    return {F::Text<&C::FontName>("fontname", SkinDefaults::kFontName),
            F::Integer<&C::FontHeight>("fontheight", SkinDefaults::kFontHeight),
            F::FontStyles<&C::FontStyle>("fontstyle"), F::Colour<&C::FontColor>("fontcolor"),
            F::Colour<&C::ActiveFontColor>("activefontcolor")};
}

// The animation strip: "animateskinrect", "framecount", "animateinterval", "inactiveanimation".
template <class C> Fields AnimationKeys() {
    return {F::Rect<&C::AnimateSkinRect>("animateskinrect"), F::Integer<&C::FrameCount>("framecount", 0),
            F::Integer<&C::AnimateInterval>("animateinterval", SkinDefaults::kAnimateInterval),
            F::Boolean<&C::InActiveAnimation>("inactiveanimation")};
}

} // namespace SkinObjectFields
