#include "skin/extra/InstallSkinExtras.h"

#include "skin/extra/SkinColorPickers.h"
#include "skin/extra/SkinTabs.h"
#include "skin/extra/SkinMDITabsBar.h"

void InstallSkinExtras() {
    // Each family registers itself here as it lands.
    InstallSkinTabs();
    InstallSkinColorPickers();
    InstallSkinMDITabsBar();
}
