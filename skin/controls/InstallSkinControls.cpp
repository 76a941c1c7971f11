#include "skin/controls/InstallSkinControls.h"

#include "skin/controls/SkinListView.h"

void InstallSkinControls() {
    // Each control family registers itself here as it lands.
    InstallSkinListViews();
}
