#include "skin/controls/InstallSkinControls.h"

#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"

void InstallSkinControls() {
    // Each control family registers itself here as it lands.
    InstallSkinPanels();
    InstallSkinListViews();
}
