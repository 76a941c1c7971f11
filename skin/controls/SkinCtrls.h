#pragma once
// The skinned controls.

#include "skin/controls/SkinControl.h"
#include "skin/controls/SkinGraphicControl.h"
#include "skin/controls/SkinToolBarSeam.h"
