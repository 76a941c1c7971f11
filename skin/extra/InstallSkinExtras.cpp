#include "skin/extra/InstallSkinExtras.h"

#include "skin/extra/SkinColorPickers.h"
#include "skin/extra/SkinLinkControls.h"
#include "skin/extra/SkinMDITabsBar.h"
#include "skin/extra/SkinTabs.h"

void InstallSkinExtras() {
    // Each family registers itself here as it lands.
    InstallSkinTabs();
    InstallSkinColorPickers();
    InstallSkinMDITabsBar();
    InstallSkinLinks();
}
