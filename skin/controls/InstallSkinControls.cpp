#include "skin/controls/InstallSkinControls.h"

#include "skin/controls/SkinCtrls.h"

void InstallSkinControls() {
    // Each control family registers itself here as it lands.
    InstallSkinLabels();
    InstallSkinBevels();
}
