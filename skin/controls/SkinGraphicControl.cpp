/*
 * Both constructors only hand the owner on to their respective base classes.
 */
#include "skin/controls/SkinGraphicControl.h"

TspGraphicSkinControl::TspGraphicSkinControl(TComponent* AOwner) : TspSkinControlBase(AOwner) {}

TspGraphicSkinCustomControl::TspGraphicSkinCustomControl(TComponent* AOwner)
    : TspSkinCustomControlBase(AOwner) {}
