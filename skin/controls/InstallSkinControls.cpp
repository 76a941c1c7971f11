/*
 * Calls one install routine per control family in turn, so that a single call from the program
 * covers the whole set; the function keeps no state and gets no result back, and a new family
 * takes effect through it once its include and its install call are both added here.
 */
#include "skin/controls/InstallSkinControls.h"

#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinButtonLabel.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/SkinSplitter.h"
#include "skin/controls/SkinControlBar.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/controls/SkinCoolBar.h"
#include "skin/controls/SkinToolBar.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTextLabel.h"
#include "skin/controls/SkinTreeView.h"

void InstallSkinControls() {
    // Each control family registers itself here as it lands.
    InstallSkinPanels();
    InstallSkinListViews();
    InstallSkinLabels();
    InstallSkinBevels();
    InstallSkinStatusBars();
    InstallSkinTreeViews();
    InstallSkinRichEdits();
    InstallSkinSplitters();
    InstallSkinControlBars();
    InstallSkinHeaderControls();
    InstallSkinCoolBars();
    InstallSkinToolBars();
    InstallSkinButtonLabels();
    InstallSkinTextLabels();
}
