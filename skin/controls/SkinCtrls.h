#pragma once
// The skinned controls.

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/controls/InstallSkinControls.h"

// Push and speed buttons, with their faces, hover effects and the press-and-hold repeat.
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinRepeat.h"
#include "skin/controls/SkinSpeedButton.h"

// Scroll bars, the host side of attached scroll bars, and track bars.
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/controls/SkinTrackBar.h"

// The list view with its skinned header and attached scroll bars.
#include "skin/controls/SkinListView.h"
