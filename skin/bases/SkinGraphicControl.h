#pragma once
// The bases of the skinned controls without a window of their own (speed buttons, picker buttons,
// section buttons, effect labels): they paint on their parent's canvas inside their bounds, have no
// window region and no children.

#include "skin/bases/SkinControlBase.h"
#include "skin/bases/SkinCustomControlBase.h"

class TspGraphicSkinControl : public TspSkinControlBase<TGraphicControl> {
public:
    explicit TspGraphicSkinControl(TComponent* AOwner);
};

extern template class TspSkinCustomControlBase<TspGraphicSkinControl>;

class TspGraphicSkinCustomControl : public TspSkinCustomControlBase<TspGraphicSkinControl> {
public:
    explicit TspGraphicSkinCustomControl(TComponent* AOwner);
};
