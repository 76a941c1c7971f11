#include "skin/controls/InstallSkinControls.h"

#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/SkinStatusBar.h"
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
}
