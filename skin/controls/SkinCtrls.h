#pragma once
// The skinned controls.

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/controls/InstallSkinControls.h"

// Panels, group boxes and paint panels.
#include "skin/controls/SkinPanel.h"

// Check boxes and radio buttons.
#include "skin/controls/SkinCheckRadioBox.h"

// Push and speed buttons, with their faces, hover effects and the press-and-hold repeat.
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinRepeat.h"
#include "skin/controls/SkinSpeedButton.h"

// Labels, the status bar with its panels, the bevel and the notebook.
#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/controls/SkinStatusBar.h"

// Scroll bars, the host side of attached scroll bars, and track bars.
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/controls/SkinTrackBar.h"

// The list view with its skinned header and attached scroll bars.
#include "skin/controls/SkinListView.h"

// Splitters: the class library's with a skinned face, and the live-resizing one.
#include "skin/controls/SkinSplitter.h"

// Bars of bands: the control bar (and the cool bar on its look).
#include "skin/controls/SkinControlBar.h"
#include "skin/controls/SkinCoolBar.h"

// The header control painted from a push-button description.
#include "skin/controls/SkinHeaderControl.h"

// The buttons bar: sections of large item buttons.
#include "skin/controls/SkinButtonsBar.h"

// The tool bar with its scroll buttons.
#include "skin/controls/SkinToolBar.h"

// Menu buttons, push and speed.
#include "skin/controls/SkinMenuButton.h"
#include "skin/controls/SkinMenuSpeedButton.h"

// Picker buttons of gradients, brushes, pens and shadows.
#include "skin/controls/SkinGraphicButton.h"

// The button label.
#include "skin/controls/SkinButtonLabel.h"

// The text label of several lines.
#include "skin/controls/SkinTextLabel.h"

// The collapsible panel.
#include "skin/controls/SkinExPanel.h"

// The gauge.
#include "skin/controls/SkinGauge.h"

// The scroll box.
#include "skin/controls/SkinScrollBox.h"

// Radio and check groups.
#include "skin/controls/SkinButtonGroup.h"

// The scroll panel with its arrow buttons.
#include "skin/controls/SkinScrollPanel.h"

// The slider.
#include "skin/controls/SkinSlider.h"
