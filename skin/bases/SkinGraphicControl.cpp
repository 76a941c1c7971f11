/*
 * Forwards the owner to the shared skin bases and adds nothing else.
 */
#include "skin/bases/SkinGraphicControl.h"

TspGraphicSkinControl::TspGraphicSkinControl(TComponent* AOwner) : TspSkinControlBase(AOwner) {}

TspGraphicSkinCustomControl::TspGraphicSkinCustomControl(TComponent* AOwner)
    : TspSkinCustomControlBase(AOwner) {}
