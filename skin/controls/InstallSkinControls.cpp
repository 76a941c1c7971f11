#include "skin/controls/InstallSkinControls.h"

void InstallSkinControls() {
    // Each control family registers itself here as it lands.
}
