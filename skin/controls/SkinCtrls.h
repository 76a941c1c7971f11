#pragma once
// The skinned controls.

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/controls/InstallSkinControls.h"

// Scroll bars, the host side of attached scroll bars, and track bars.
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/controls/SkinTrackBar.h"
